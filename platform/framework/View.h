#pragma once
// The view: a child window that shows a document in a frame (or a splitter pane). It
// is made from a create context (the frame or splitter creates it with a
// CCreateContext naming its document), joins that document's views, draws in OnDraw
// through OnPrepareDC, becomes the frame's active view when clicked, and hears the
// document's changes in OnUpdate. Commands reach the view first, then its document.
//
// Printing runs the framework's loop: OnPreparePrinting (which usually calls
// DoPreparePrinting: the print dialog), OnBeginPrinting, then per page OnPrepareDC and
// OnPrint (OnDraw by default), OnEndPrinting. Print preview runs the same calls into
// the preview window (ModalKind::PrintPreview) and ends with OnEndPrintPreview.

#include "platform/framework/PrintInfo.h"
#include "platform/window/Wnd.h"

class CDC;
class CDocument;
class CDocTemplate;
class CFrameWnd;
struct CRuntimeClass;

// What a frame or splitter passes when it makes a view (and a template when it makes a
// frame).
struct CCreateContext
{
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    class CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CView : public CWnd
{
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    // ---- Updates ----
    // After the frame and document are ready: the base calls OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // The document changed (hint says how); the base repaints the view.
    virtual void OnUpdate(CView* sender, LPARAM hint, void* hintObject);
    // The view became (activate) or stopped being the frame's active view.
    virtual void OnActivateView(bool activate, CView* activateView, CView* deactiveView);
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame);

    // ---- Drawing ----
    virtual void OnDraw(CDC* dc);
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);

    // ---- Printing ----
    virtual bool OnPreparePrinting(CPrintInfo* info);
    // Runs the print dialog (unless info->m_bDirect or preview); false when cancelled.
    bool DoPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info);
    // ID_FILE_PRINT (and ID_FILE_PRINT_DIRECT without the dialog) and
    // ID_FILE_PRINT_PREVIEW.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // The print loop on a context made by the caller (the pages info names); false when
    // a page could not be printed.
    bool PrintPages(CDC& dc, CPrintInfo& info);

    // A view made by a frame, splitter or template (from a runtime class) deletes
    // itself when its window is destroyed.
    bool m_bAutoDelete = false;

    // The view's own commands, then its document's.
    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override;

protected:
    // Maps ID_FILE_PRINT, ID_FILE_PRINT_DIRECT and ID_FILE_PRINT_PREVIEW to the print
    // commands above (for views that print).
    void EnablePrintCommands();
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    void OnPaint() override;
    int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    // WM_INITIALUPDATE (the frame's InitialUpdateFrame) runs OnInitialUpdate.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CDocument;
    void PrintJob(bool direct);
    CDocument* m_pDocument = nullptr;
};

// Makes a window of context->m_pNewViewClass (a view, or any window class) as a child
// of parent (a frame's pane or a splitter's); it deletes itself with its window. Null
// on failure.
CWnd* CreateViewFromContext(CCreateContext* context, CWnd* parent, UINT id, const CRect& rect, DWORD style,
                            DWORD exStyle = 0);

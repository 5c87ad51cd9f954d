#pragma once
// CTaxPrintView: the view that one print request prints or previews through the
// framework's print loop. It is made for that request as a child of the main frame
// and made the active view; it draws nothing of its own: its pages are the print
// list's. While it exists autosave is off; when it goes it empties the print list,
// gives the view before it back its active state and puts back a printer orientation
// changed for a landscape page.

#include "platform/framework/View.h"

#include <string>

class CHTMLWnd;

class CTaxPrintView : public CView
{
public:
    CTaxPrintView();
    ~CTaxPrintView() override;

    // Prints the print list on the application's printer (the request's print dialog
    // chose it); a job stopped or a printer that cannot be prepared sets
    // PrintOptions::Cancelled. The view's window goes afterwards.
    void OnFilePrint();
    // The hidden page window that a generated page (the report list) is loaded into;
    // null when it could not be made.
    CHTMLWnd* GetPageWindow() const { return m_pageWindow; }

    // The main frame's active view before printing; made active again when the view
    // goes (when it still exists).
    void SetPreviousView(CView* view);
    // The job's name on the printer, the title of a PDF the printer writes ("": the
    // program's name).
    void SetJobTitle(const std::string& title) { m_jobTitle = title; }

protected:
    void OnDraw(CDC* dc) override;
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
    void OnPrint(CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
    void OnEndPrintPreview(CDC* dc, CPrintInfo* info) override;
    void OnDestroy() override;

private:
    bool RunPrintJob();

    CHTMLWnd* m_pageWindow = nullptr;
    CView* m_previousView = nullptr;
    HWND m_previousHandle = nullptr;
    bool m_savedAutoSave = true;
    std::string m_jobTitle;
};

// The message of a printer that cannot be prepared; Yes opens the help on printer
// problems.
void ReportPrinterDriverProblem();

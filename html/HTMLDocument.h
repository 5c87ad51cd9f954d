#pragma once
// A parsed page: its blocks (the document is the top block list) and everything they
// share: the base font size and faces, the page colours, the background picture, the
// image cache, the page's forms, image maps and form controls, the scroll offset and the
// title. The parser fills it; the page view lays it out for its width, paints it with a
// scroll offset, asks it which link lies under the mouse, and clones it for printing.

#include "html/HTMLImageMap.h"
#include "html/SectionList.h"
#include "platform/draw/GdiObjects.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBitmap;
class CFormControl;
class CFormCopy;
class CFormField;
class CFormManager;
class CHTMLForm;
class CPageControlBinder;
class CPageHost;
class CSection;
class CTaxModule;

// The writer of a text export of the page's selection (nothing in the system starts one).
class CTextSink
{
public:
    virtual ~CTextSink() = default;
    // Writes count characters, leaving out the control and image placeholders.
    virtual void Write(const char* text, int count) = 0;
    virtual void WriteLine(const char* text, int count);
    virtual int Finish() = 0;
};

class CHTMLDocument : public CSectionList
{
public:
    using SubmitHook = std::function<void(CPageHost* view, const std::string& action, const std::string& method,
                                          const std::vector<std::string>& pairs)>;
    using ScriptHook = std::function<void(CHTMLDocument* doc, const std::string& language, const std::string& text)>;

    CHTMLDocument();
    // The clone a page is printed from: its blocks and style, without pictures, forms,
    // image maps, controls, title or hooks.
    CHTMLDocument(const CHTMLDocument& source);
    ~CHTMLDocument() override;
    CHTMLDocument& operator=(const CHTMLDocument&) = delete;

    // Prepares for a new page: drops the blocks, forms, image maps, pictures and title;
    // keeps the colours, faces, sizes, scroll top and the host. While the controls are
    // destroyed (their windows may move the focus and paint), the document paints
    // nothing and loads no picture.
    void Reset();
    bool IsBeingReset() const { return m_resetting; }
    void SetScrollTop(int top);
    int GetScrollTop() const { return m_scrollTop; }
    // Sizes every form's controls, then lays the blocks out.
    int Layout(CDC* dc, int top, int width, int* maxRight, int* charIndex) override;
    // Paints with the page end at the clip's bottom; a failure ends that paint.
    int Paint(CDC* dc, const CRect& clip, int viewWidth, int x, int y) override;
    void SetDocumentStyle(const std::string& face, const std::string& fixedFace, int baseSize, WORD styleBits,
                          COLORREF text, COLORREF link, COLORREF background);
    void SetControlFont(const std::string& face, int pointSize, WORD styleBits);
    bool GetControlFont(LOGFONT& font) const;
    void SetBackgroundColor(COLORREF color) { m_backgroundColor = color; }
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundBitmapName(const std::string& name);
    const std::string& GetBackgroundBitmapName() const { return m_backgroundName; }
    // The background picture, loaded on first use (a failed load is tried again later).
    const CBitmap* GetBackgroundBitmap();
    // The block at y, with a printed page's start moved to the top of the text line
    // there, so that a page never starts inside a line.
    CSectionBase* FindPageBreak(int y, int* blockTop, int* index) const;
    // Loads a picture by name through the cache: a bitmap file, else the program's bitmap
    // resource of that name, else the resource named by the file's base name.
    bool LoadImage(const CBitmap** image, const std::string& name, bool* fromCache);

    // ---- Style ----
    const std::string& GetFace() const { return m_face; }
    const std::string& GetFixedFace() const { return m_fixedFace; }
    int GetBaseSize() const { return baseSize; }
    WORD GetStyleBits() const { return m_styleBits; }
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetLinkColor() const { return m_linkColor; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetLinkColor(COLORREF color) { m_linkColor = color; }

    // ---- Page state ----
    void SetHost(CPageHost* host) { m_host = host; }
    CPageHost* GetHost() const { return m_host; }
    void SetShowPictures(bool show) { m_showPictures = show; }
    bool ShowsPictures() const { return m_showPictures; }
    void SetPrinting(bool printing) { m_printing = printing; }
    bool IsPrinting() const { return m_printing; }
    int GetPageEnd() const { return m_pageEnd; }
    void SetPageEnd(int y) { m_pageEnd = y; }
    // Lowers the printed page's end to y when y lies above it.
    void BreakPageAt(int y)
    {
        if (y < m_pageEnd)
            m_pageEnd = y;
    }
    std::string& Title() { return m_title; }
    const std::string& Title() const { return m_title; }
    std::vector<std::unique_ptr<CHTMLForm>>& Forms() { return m_forms; }
    std::vector<std::unique_ptr<CHTMLImageMap>>& ImageMaps() { return m_imageMaps; }
    const std::vector<std::unique_ptr<CHTMLImageMap>>& ImageMaps() const { return m_imageMaps; }
    const CHTMLImageMap* FindImageMap(const std::string& name) const;
    std::vector<CFormControl*>& FormControls() { return m_formControls; }
    CHTMLImageCache& ImageCache() { return m_imageCache; }
    SubmitHook submitHook;
    ScriptHook scriptHook;
    CTextSink* textSink = nullptr;
    // Where tax-bound page controls are made (a later part of the system installs it);
    // without one every input is a plain page control.
    void SetControlBinder(CPageControlBinder* binder) { m_binder = binder; }
    CPageControlBinder* GetControlBinder() const { return m_binder; }
    int GetSelectionStart() const { return m_selectionStart; }
    int GetSelectionEnd() const { return m_selectionEnd; }

    // ---- Form context: the form copy a page edits (set by the page view; any may be null) ----
    void SetFormContext(CTaxModule* module, CFormManager* forms, CFormCopy* copy)
    {
        m_formModule = module;
        m_formManager = forms;
        m_formCopy = copy;
    }
    CTaxModule* GetFormModule() const { return m_formModule; }
    CFormManager* GetFormManager() const { return m_formManager; }
    CFormCopy* GetFormCopy() const { return m_formCopy; }
    // The tax field and page control that last took the focus (Reset forgets them).
    void SetFocus(CFormField* field, CFormControl* control)
    {
        m_focusField = field;
        m_focusControl = control;
    }
    void SetFocusField(CFormField* field) { m_focusField = field; }
    CFormField* GetFocusField() const { return m_focusField; }
    CFormControl* GetFocusControl() const { return m_focusControl; }

    // Increases with every layout of the page; what blocks keep for one layout is keyed
    // by it.
    int GetLayoutGeneration() const { return m_layoutGeneration; }

private:
    bool m_showPictures = false;
    bool m_printing = false;
    int m_scrollTop = 0;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
    WORD m_styleBits = 0;
    std::string m_face = "Arial";
    std::string m_fixedFace = "Courier New";
    COLORREF m_textColor = 0;
    COLORREF m_linkColor = 0xFF0000;
    CPageHost* m_host = nullptr;
    COLORREF m_backgroundColor = 0xFFFFFF;
    const CBitmap* m_backgroundPicture = nullptr; // owned by the cache
    std::string m_backgroundName;
    bool m_backgroundLoaded = false;
    bool m_resetting = false;
    std::vector<std::unique_ptr<CHTMLForm>> m_forms;
    int m_pageEnd = 0;
    CHTMLImageCache m_imageCache;
    std::vector<std::unique_ptr<CHTMLImageMap>> m_imageMaps;
    std::vector<CFormControl*> m_formControls; // each form owns its own
    LOGFONT m_controlFont;
    bool m_hasControlFont = false;
    std::string m_title;
    CPageControlBinder* m_binder = nullptr;
    int m_layoutGeneration = 0;
    CTaxModule* m_formModule = nullptr;
    CFormManager* m_formManager = nullptr;
    CFormCopy* m_formCopy = nullptr;
    CFormField* m_focusField = nullptr;
    CFormControl* m_focusControl = nullptr;
};

#pragma once
// CHTMLWnd: the window that shows one page of the program's mark-up. It takes a page
// from a text, a file or an entry of a help archive, runs the page preprocessor over
// it, has the parser build it into its document, lays it out to its width, scrolls and
// paints it, tells its parent of link clicks (UWM_LINKCLICKED), hosts the windows of the
// page's links and controls and moves the focus between them, validates and stores what
// is typed into the page's tax fields, and prints itself.
//
// Owners create it, choose its look with the setters, then load pages any number of
// times; each load starts by clearing the page before.

#include "core/CopyTree.h"
#include "core/FieldValidation.h"
#include "core/TaxModuleInterface.h"
#include "html/HTMLDocument.h"
#include "html/HTMLParser.h"
#include "html/PageWindowHost.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CHTMLUrlWnd;
class CHintWnd;
class CModuleManager;
class CPageFieldEditor;
class CPagePreprocessor;
class CPageViewOwner;

class CHTMLWnd : public CPageWindowHost, public CCopyHolder
{
public:
    // Colours of the program's pages (palette-relative).
    static constexpr COLORREF kLinkBlue = 0x2AF5A07;
    static constexpr COLORREF kLightBlue = 0x2FFF6EB;
    static constexpr COLORREF kWhite = 0x2FFFFFF;
    // The page view of the learn-more popup: Esc closes the popup.
    static constexpr UINT kPopupPageId = 312;
    // The line-item-details button of an interview page.
    static constexpr UINT kDetailsButtonId = 1003;

    CHTMLWnd();
    ~CHTMLWnd() override;

    // A child window (visible, clipping, both scroll bars, a tab stop) at rect.
    BOOL Create(const CRect& rect, CWnd* parent, UINT id);

    // ---- Pages (TRUE when the page was parsed; FALSE leaves an empty page) ----
    void ClearPage();
    // A copy is being deleted: a page bound to it (its form context or a control's
    // field) lets it go; a page whose controls keep it is cleared, since none of them
    // may touch it again.
    void OnCopyGoing(CFormCopy* copy) override;
    BOOL LoadHTML(std::string_view text, BOOL unlinkGlossary = FALSE);
    BOOL LoadFile(const std::string& path);
    // The entry "FILE_" + page of a help archive; scrolls to the link's '#' anchor, and
    // marks the search phrase's words when one is given.
    BOOL LoadHelpPage(const std::string& archivePath, const std::string& pageLink, const char* searchPhrase = nullptr);
    void GoToAnchor(const std::string& name);
    void Relayout();

    // ---- Look ----
    void SetBackgroundBitmap(const std::string& bitmapName);
    void SetBackgroundColor(COLORREF color);
    void SetBaseFontSize(int points);
    void SetLinkColor(COLORREF color);

    // Binds the page to a form copy (a locator of no form, or of a module or copy that
    // is not loaded, means no form context).
    void SetFormContext(const FormLocator& locator);

    // Scrolls so that a child window is wholly visible.
    void ScrollIntoView(CWnd* child);
    void ScrollIntoView(CPageChildWindow& window) override;
    // Whether the focus is on this view's window of the link.
    bool IsLinkFocused(const CHTMLLink& link) const override;
    void SetFocusRect(const CRect& rect) override;
    void CreateLinkWindow(const std::string& target, short linkIndex, CSection* section) override;

    // Shows, moves or hides the line-item-details button beside the focused field.
    void PlaceDetailsButton(CWnd* focusWindow);
    // Presses the page's Yes ('y'), No ('n') or Continue ('c') button.
    void PressAnswerButton(char key);

    // ---- Printing (the page in one-inch margins, with a footer) ----
    int CountPrintPages(CDC* dc, BOOL letterPage);
    int DrawPrintPage(CDC* dc, int page, BOOL letterPage);
    int RenderPages(CDC* dc, int first, int last, BOOL letterPage);

    CHTMLDocument& GetDocument() { return m_document; }
    const CHTMLAnchorMap& GetAnchors() const { return m_anchors; }
    CPagePreprocessor& GetContext() { return *m_context; }
    int GetContentHeight() const { return m_nContentHeight; }
    bool IsInInterview() const { return m_bInInterview; }
    CHintWnd& GetHint() { return *m_hint; }
    CWnd* GetDetailsButton() const { return m_detailsButton.get(); }
    const std::vector<std::unique_ptr<CHTMLUrlWnd>>& LinkWindows() const { return m_linkWindows; }

    // The field edit a commit works on: the one whose last commit was refused, else the
    // focused page control's edit; null when neither exists any more.
    CPageFieldEditor* GetFocusedEditor() const;
    // Scrolls the content to a new vertical position (the window content moves with
    // its children).
    void ScrollVerticallyTo(int position);

    // Owners set these directly.
    bool m_bAutoDelete = false; // the object deletes itself after its window is gone
    int m_nFooterMode = 1;      // 0 none, 1 title, 2 taxpayer names, 3 both
    bool m_bCenterFooter = false;
    bool m_bPageNumbers = true;
    // Read by owners.
    std::string m_strTitle;
    std::string m_strArchivePath;
    std::string m_strHelpSetTitle;
    CRect m_rcFocus; // the focus frame of the focused link, in client coordinates

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
    bool OnMouseWheel(UINT flags, short zDelta, CPoint pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    UINT OnGetDlgCode() override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    bool OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnTimer(UINT_PTR id) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void RetireWindow(std::unique_ptr<CWnd> wnd) override;

    LRESULT OnNextField(WPARAM direction, CWnd* from);
    // Whether the focus came from the control after this one in its parent's tab order
    // (Shift+Tab), oldWnd being that control or a window inside it.
    bool CameBackwards(CWnd* oldWnd);
    // The first link window of the page (its last with last), or null.
    CHTMLUrlWnd* EdgeLink(bool last) const;
    LRESULT OnCommitField(WPARAM mode);
    // The limits a typed entry of the field is checked against (a decimal's places from
    // its form's layout).
    FieldLimits LimitsOf(CFormField& field, CFormCopy* copy) const;
    LRESULT OnInvalidEntry(WPARAM kind, LPARAM typedField);
    LRESULT OnGetFocusField();
    LRESULT OnSetFieldText(const char* text);

private:
    // The common frame of the three loads: clear, obtain, preprocess, parse, lay out.
    BOOL LoadPage(const std::function<std::string()>& obtain, const std::function<void(std::string&)>& post);
    void Scroll(int bar, UINT code);
    bool HitTest(CPoint client, CHTMLLink& link);
    CPageViewOwner* Owner() const;
    void FreeRetired();
    // The printed footer of the footer mode: title, taxpayer names (and print time).
    std::string FooterText() const;

    CModuleManager* m_pModules;
    // Windows of a cleared page, deleted once the message that cleared it is done (a
    // link or button may have cleared its own page). Declared first: it outlives the
    // document, whose controls retire their windows here.
    std::vector<std::unique_ptr<CWnd>> m_retired;
    std::unique_ptr<CPagePreprocessor> m_context;
    std::unique_ptr<CHintWnd> m_hint;
    std::unique_ptr<CWnd> m_detailsButton;
    bool m_bInInterview = false;
    bool m_bSsnWarned = false;
    bool m_focusFramed = false; // the view holds the focus itself and shows its frame
    int m_nContentHeight = 0;
    CHTMLUrlWnd* m_pPressedLink = nullptr;
    HWND m_pendingEdit = nullptr; // the edit whose last commit was refused; checked before use
    FormLocator m_focusLocator{};
    CHTMLDocument m_document;
    CHTMLAnchorMap m_anchors;
    std::vector<std::unique_ptr<CHTMLUrlWnd>> m_linkWindows;
};

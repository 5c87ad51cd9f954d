#pragma once
// Property sheets: a dialog of pages under tabs, with OK, Cancel, Apply (unless
// PSH_NOAPPLYNOW) and Help (PSH_HASHELP) buttons. A page is a child dialog made from
// its definition the first time it is shown; leaving it asks OnKillActive (false keeps
// it), showing it OnSetActive. OK asks the active page's OnKillActive, then OnApply of
// every page that has been shown, in page order (false stays on that page), and ends
// with IDOK; Apply does the same without closing and greys itself again; Cancel asks
// the active page's OnQueryCancel, then OnReset of every shown page, and ends with
// IDCANCEL.
//
// DoModal passes RunModal (ModalKind::PropertySheet) with request.window set to the
// sheet, which shows its start page (m_psh.nStartPage); a test may switch pages
// (SetActivePage), work the controls of the active page and press a button.

#include "platform/framework/Dialog.h"
#include "platform/window/TabCtrl.h"

#include <string>
#include <vector>

class CPropertySheet;

class CPropertyPage : public CDialog
{
public:
    // The platform's PROPSHEETPAGE fields the system sets (the tab title with PSP_USETITLE).
    struct PropSheetPage
    {
        DWORD dwFlags = 0;
        std::string pszTitle;
    };

    explicit CPropertyPage(UINT templateId, UINT captionId = 0);
    ~CPropertyPage() override;

    // The page became the active one; false refuses (the sheet stays where it was).
    virtual bool OnSetActive();
    // The page is about to be left (or OK pressed): the base exchanges its data out of
    // the controls; false keeps the page.
    virtual bool OnKillActive();
    // OK or Apply: the base calls OnOK and agrees.
    virtual bool OnApply();
    // Cancel: the base calls OnCancel.
    virtual void OnReset();
    // Cancel pressed on this page: false keeps the sheet open.
    virtual bool OnQueryCancel();
    // The page's own OK and Cancel (nothing by default: the sheet ends itself).
    void OnOK() override;
    void OnCancel() override;
    // The page's changes may be applied: Apply becomes available.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_modified; }
    CPropertySheet* GetSheet() const { return m_pSheet; }
    // The tab's text: m_psp.pszTitle with PSP_USETITLE, else the caption string or the
    // definition's caption.
    std::string GetTabTitle() const;

    PropSheetPage m_psp;

protected:
    bool OnInitDialog() override;
    // The sheet handles the dialog keys of its pages (Enter presses the sheet's button).
    bool PreTranslateMessage(MSG* msg) override;

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    UINT m_captionId;
    bool m_modified = false;
};

class CPropertySheet : public CDialog
{
public:
    // The platform's PROPSHEETHEADER fields the system sets.
    struct PropSheetHeader
    {
        DWORD dwFlags = 0;
        UINT nStartPage = 0;
    };

    explicit CPropertySheet(const std::string& caption = {}, CWnd* parent = nullptr, UINT selectPage = 0);
    CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
    ~CPropertySheet() override;

    // The sheet does not own its pages.
    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_active; }
    // Shows page index (the active page may refuse to be left).
    bool SetActivePage(int index);
    bool SetActivePage(CPropertyPage* page);
    void SetTitle(const std::string& title, UINT style = 0);
    // Presses a button as the user would (PSBTN_OK, PSBTN_CANCEL, PSBTN_APPLYNOW, PSBTN_HELP).
    bool PressButton(int button);
    CTabCtrl* GetTabControl() { return &m_tab; }

    INT_PTR DoModal() override;

    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override;

    PropSheetHeader m_psh;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCreateControls() override;
    bool PreTranslateMessage(MSG* msg) override;

private:
    friend class CPropertyPage;
    bool Apply();
    bool ShowPage(int index);
    void UpdateApply();
    CRect PageRect() const;
    DialogTemplate BuildTemplate() const;

    std::vector<CPropertyPage*> m_pages;
    std::string m_caption;
    CWnd* m_parent = nullptr;
    int m_active = -1;
    CTabCtrl m_tab;
    std::vector<std::unique_ptr<class CButton>> m_buttons;
};

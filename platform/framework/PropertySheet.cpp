/*
 * Runs a modal dialog whose pages share one area under a tab control. DoModal starts from a
 * template without controls, OnCreateControls sizes the sheet to its pages and adds tabs and
 * buttons, and OnInitDialog shows the start page. ShowPage creates a page on first need and makes
 * it active, but does not ask the old page, so SetActivePage and the tab's TCN_SELCHANGING handler
 * call OnKillActive first. m_active indexes both m_pages and the tabs, which must keep the same
 * order; it is -1 while no page is active.
 */
#include "platform/framework/PropertySheet.h"

#include "platform/draw/GdiObjects.h"
#include "platform/framework/Resources.h"
#include "platform/window/Button.h"

#include <algorithm>

namespace {

// The tab control's id inside the sheet.
constexpr UINT kTabId = 0x3020;
// Sheet layout in pixels: the margin around the tabs and buttons, and the buttons.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// A page's definition as a child of the sheet.
DialogTemplate ChildTemplate(const DialogTemplate& definition)
{
    // The frame and popup styles go because the page sits inside the sheet. WS_VISIBLE goes too,
    // so a new page stays hidden until its OnSetActive has agreed and ShowPage shows it.
    DialogTemplate child = definition;
    child.style = (definition.style &
                   ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_DISABLED | WS_VISIBLE | DS_MODALFRAME)) |
                  WS_CHILD;
    // Only the size is kept; ShowPage moves the page over the tab's display area.
    child.rect = CRect(0, 0, definition.rect.Width(), definition.rect.Height());
    return child;
}

CSize PagePixels(const DialogTemplate& definition)
{
    // Each page is measured with the base units of its own definition, so pages with different
    // fonts compare correctly in pixels.
    return CDialog::MapDialogUnits(CRect(0, 0, definition.rect.Width(), definition.rect.Height()),
                                   CDialog::BaseUnitsOf(definition))
        .Size();
}

} // namespace

// ---- CPropertyPage ----

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId), m_captionId(captionId) {}

CPropertyPage::~CPropertyPage() = default;

bool CPropertyPage::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

bool CPropertyPage::PreTranslateMessage(MSG* msg)
{
    // Bypasses CDialog's version, which would let the page act on the dialog keys itself.
    return CWnd::PreTranslateMessage(msg);
}

bool CPropertyPage::OnSetActive()
{
    return true;
}

bool CPropertyPage::OnKillActive()
{
    // UpdateData gives false when an entry fails validation, and that keeps the user on the page.
    return UpdateData(true);
}

bool CPropertyPage::OnApply()
{
    OnOK();
    return true;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

bool CPropertyPage::OnQueryCancel()
{
    return true;
}

void CPropertyPage::OnOK()
{
    m_modified = false;
}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(bool changed)
{
    // The flag is kept even without a sheet, but DoModal clears it on every page before a run.
    m_modified = changed;
    if (m_pSheet)
        m_pSheet->UpdateApply();
}

std::string CPropertyPage::GetTabTitle() const
{
    if (m_psp.dwFlags & PSP_USETITLE)
        return m_psp.pszTitle;
    if (m_captionId) {
        std::string text = LoadString(m_captionId);
        // Only the part before the first newline is the title: "Fonts\nChoose a font" gives
        // "Fonts".
        if (const size_t nl = text.find('\n'); nl != std::string::npos)
            text.erase(nl);
        // An empty string falls through to the definition's caption.
        if (!text.empty())
            return text;
    }
    const DialogTemplate* definition = GetTemplate();
    return definition ? definition->caption : std::string();
}

// ---- CPropertySheet ----

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* parent, UINT selectPage)
    : m_caption(caption), m_parent(parent)
{
    // Checked against the page count only in OnInitDialog, since pages are added later.
    m_psh.nStartPage = selectPage;
    m_pParentWnd = parent;
    m_modalKind = ModalKind::PropertySheet;
    // A result of 1 stops the tab from changing, so TCN_SELCHANGE can show the new page without
    // asking the old one again.
    MapNotify(TCN_SELCHANGING, kTabId, [this](NMHDR&, LRESULT& result) {
        CPropertyPage* page = GetActivePage();
        result = (page && !page->OnKillActive()) ? 1 : 0;
    });
    MapNotify(TCN_SELCHANGE, kTabId, [this](NMHDR&, LRESULT&) {
        const int wanted = m_tab.GetCurSel();
        // The tab has already moved by now; if the page cannot be shown, the selection goes back
        // to the page still active.
        if (!ShowPage(wanted))
            m_tab.SetCurSel(m_active);
    });
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(LoadString(captionId), parent, selectPage)
{}

CPropertySheet::~CPropertySheet()
{
    // Destroyed here while m_tab and m_buttons still exist; by the time the base destructor runs,
    // they are gone.
    if (GetSafeHwnd())
        DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    // A page may appear once only, because GetPageIndex finds the first match.
    if (!page || std::find(m_pages.begin(), m_pages.end(), page) != m_pages.end())
        return;
    page->m_pSheet = this;
    m_pages.push_back(page);
    // Before the window exists there is no tab to add; OnCreateControls makes the tabs from
    // m_pages.
    if (GetSafeHwnd())
        m_tab.InsertItem(static_cast<int>(m_pages.size()) - 1, page->GetTabTitle());
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    // A page that is not in the sheet gives -1, which the overload ignores.
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    // Only the window is destroyed; the page object stays with its owner.
    if (page->GetSafeHwnd())
        page->DestroyWindow();
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    if (GetSafeHwnd()) {
        m_tab.DeleteItem(index);
        if (m_active == index) {
            // Reset first, or ShowPage would take the page that slid into this index for the old
            // one. With A, B, C and B active, removing B shows C; with C active, removing C shows
            // B.
            m_active = -1;
            if (!m_pages.empty())
                ShowPage(std::min(index, GetPageCount() - 1));
        } else if (m_active > index) {
            // The same page stays active under its new index: with page 2 active, removing page 0
            // makes it 1.
            --m_active;
        }
    }
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    // An index of -1 gives null, so GetActivePage works while no page is active.
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(m_active);
}

bool CPropertySheet::SetActivePage(int index)
{
    // Without a window the index is remembered as the start page, and a negative one becomes 0.
    if (!GetSafeHwnd()) {
        m_psh.nStartPage = static_cast<UINT>(std::max(index, 0));
        return true;
    }
    // Asking for the current page succeeds without calling its OnKillActive or OnSetActive.
    if (index == m_active)
        return true;
    CPropertyPage* page = GetActivePage();
    if (page && !page->OnKillActive())
        return false;
    return ShowPage(index);
}

bool CPropertySheet::SetActivePage(CPropertyPage* page)
{
    return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::SetTitle(const std::string& title, UINT style)
{
    // With PSH_PROPTITLE, "Fonts" becomes "Properties for Fonts". Without a window, the caption is
    // picked up by BuildTemplate.
    m_caption = (style & PSH_PROPTITLE) ? "Properties for " + title : title;
    if (GetSafeHwnd())
        SetWindowText(m_caption);
}

CRect CPropertySheet::PageRect() const
{
    // Pages are children of the sheet and not of the tab control, so the display area is worked
    // out in the sheet's client coordinates.
    CRect area = m_tab.GetWindowRect();
    ScreenToClient(&area);
    m_tab.AdjustRect(false, &area);
    return area;
}

bool CPropertySheet::ShowPage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return false;
    // A failure to find the definition or create the window returns before m_active changes, so
    // the old page stays in place.
    if (!page->GetSafeHwnd()) {
        const DialogTemplate* definition = page->GetTemplate();
        if (!definition)
            return false;
        page->m_pSheet = this;
        if (!page->CreateIndirect(ChildTemplate(*definition), this))
            return false;
        // The page lies over the tab control's display area.
        page->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    const CRect area = PageRect();
    page->MoveWindow(area);
    CPropertyPage* old = GetActivePage();
    const int oldIndex = m_active;
    // Set before OnSetActive, so a page that asks the sheet for the active page from there finds
    // itself; put back if it refuses.
    m_active = index;
    if (!page->OnSetActive()) {
        m_active = oldIndex;
        return false;
    }
    // The old page is hidden only after the new one has agreed, so a refusal leaves it in view.
    if (old && old != page && old->GetSafeHwnd())
        old->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    // Brings the tab into step when the switch came from code and not from a click on a tab.
    m_tab.SetCurSel(index);
    return true;
}

bool CPropertySheet::Apply()
{
    // Stops at the first page that refuses; the pages before it have already applied their changes
    // and are not rolled back.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[static_cast<size_t>(i)];
        if (!page->GetSafeHwnd())
            continue; // never shown: nothing of it changed
        if (!page->OnApply()) {
            // Brings the refusing page to the front so the user sees what to correct; the page
            // being left is not asked.
            if (i != m_active)
                ShowPage(i);
            return false;
        }
        // Also covers a page whose OnApply override does not call the base.
        page->m_modified = false;
    }
    UpdateApply();
    return true;
}

void CPropertySheet::UpdateApply()
{
    // Null when PSH_NOAPPLYNOW left the button out, or before the controls are made.
    CWnd* apply = GetDlgItem(ID_APPLY_NOW);
    if (!apply)
        return;
    const bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->IsModified(); });
    apply->EnableWindow(any);
}

void CPropertySheet::OnOK()
{
    // OnKillActive must come before Apply: in the base it moves the active page's controls into
    // its members, which OnApply then works with.
    CPropertyPage* page = GetActivePage();
    if (page && !page->OnKillActive())
        return;
    if (!Apply())
        return;
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    // Asked before any OnReset, so a refused cancel leaves the pages untouched.
    CPropertyPage* page = GetActivePage();
    if (page && !page->OnQueryCancel())
        return;
    for (CPropertyPage* p : m_pages) {
        if (p->GetSafeHwnd())
            p->OnReset();
    }
    EndDialog(IDCANCEL);
}

bool CPropertySheet::PressButton(int button)
{
    UINT id = 0;
    switch (button) {
    case PSBTN_OK:
        id = IDOK;
        break;
    case PSBTN_CANCEL:
        id = IDCANCEL;
        break;
    case PSBTN_APPLYNOW:
        id = ID_APPLY_NOW;
        break;
    case PSBTN_HELP:
        id = IDHELP;
        break;
    default:
        return false;
    }
    CWnd* control = GetDlgItem(static_cast<int>(id));
    // A missing or greyed button cannot be pressed, as with Apply while no page is modified.
    if (!control || !control->IsWindowEnabled())
        return false;
    // Sent as the message a click produces, so it takes the same route through OnCmdMsg. The true
    // returned means the press was delivered, not that the sheet closed or the pages agreed.
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
    return true;
}

bool CPropertySheet::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query)
{
    // The active page sees commands first (its own buttons and menus).
    if (CPropertyPage* page = GetActivePage(); page && page->GetSafeHwnd() && id != IDOK && id != IDCANCEL) {
        // The qualified call runs CWnd's version and not an override in the page. IDOK and
        // IDCANCEL are kept from the page because it is a dialog with its own OnOK and OnCancel,
        // while these buttons must end the sheet.
        if (page->CWnd::OnCmdMsg(id, code, extra, query))
            return true;
    }
    if (CDialog::OnCmdMsg(id, code, extra, query))
        return true;
    if (code == CN_COMMAND && id == ID_APPLY_NOW) {
        // A query only asks who would handle the command, so nothing may be applied here.
        if (query) {
            query->target = this;
            return true;
        }
        CPropertyPage* page = GetActivePage();
        // The active page is asked first, as in OnOK; if it refuses, the command still counts as
        // handled.
        if (!page || page->OnKillActive())
            Apply();
        return true;
    }
    return false;
}

bool CPropertySheet::PreTranslateMessage(MSG* msg)
{
    // Ctrl+Tab shows the next page and Ctrl+Shift+Tab the one before, round the tabs; a
    // focus that was on the page goes to the new page's first control.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 &&
        GetKeyState(VK_MENU) >= 0) {
        const int count = GetPageCount();
        if (count > 1 && m_active >= 0) {
            CPropertyPage* old = GetActivePage();
            CWnd* focus = GetFocus();
            // Noted before the switch, because hiding the old page can move the focus.
            const bool focusOnPage = old && focus && old->IsChild(focus);
            // Going back adds count - 1 so the sum stays positive: with 3 pages, back from 0 gives
            // (0 + 2) % 3 = 2, and forward from 2 gives 0.
            const int next = (m_active + (GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1)) % count;
            if (SetActivePage(next) && focusOnPage) {
                CPropertyPage* page = GetActivePage();
                if (CWnd* first = page ? page->GetNextDlgTabItem(nullptr) : nullptr)
                    GotoDlgCtrl(first);
                else
                    m_tab.SetFocus();
            }
        }
        // The key is used up even with a single page or after a refusal; otherwise CDialog could
        // take it as a plain Tab.
        return true;
    }
    return CDialog::PreTranslateMessage(msg);
}

DialogTemplate CPropertySheet::BuildTemplate() const
{
    DialogTemplate t;
    t.id = 0;
    t.caption = m_caption;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.rect = CRect(0, 0, 0, 0); // sized once the pages are known (OnCreateControls)
    return t;
}

void CPropertySheet::OnCreateControls()
{
    // The largest width and height are found separately: pages of 200x100 and 150x180 give
    // 200x180. The definitions suffice, so no page window is created for this.
    CSize page(0, 0);
    for (CPropertyPage* p : m_pages) {
        if (const DialogTemplate* definition = p->GetTemplate()) {
            const CSize s = PagePixels(*definition);
            page.cx = std::max(page.cx, s.cx);
            page.cy = std::max(page.cy, s.cy);
        }
    }
    // The tab control around the pages.
    m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, CRect(0, 0, 100, 100), this, kTabId);
    m_tab.SetFont(GetDialogFont(), false);
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_tab.InsertItem(static_cast<int>(i), m_pages[i]->GetTabTitle());
    CRect tabRect(0, 0, page.cx, page.cy);
    // Grows the display area to the whole control, which depends on the font and tabs set above.
    // The result can start at negative coordinates: a corner at (-4, -24) is then moved by (11,
    // 31) to land on the margin at (7, 7).
    m_tab.AdjustRect(true, &tabRect);
    tabRect.OffsetRect(kMargin - tabRect.left, kMargin - tabRect.top);
    m_tab.MoveWindow(tabRect);

    struct ButtonSpec
    {
        int id;
        const char* text;
        DWORD style;
    };
    std::vector<ButtonSpec> specs = {{IDOK, "OK", BS_DEFPUSHBUTTON}, {IDCANCEL, "Cancel", BS_PUSHBUTTON}};
    // Starts greyed; SetModified enables it through UpdateApply.
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        specs.push_back({ID_APPLY_NOW, "&Apply", BS_PUSHBUTTON | WS_DISABLED});
    if (m_psh.dwFlags & PSH_HASHELP)
        specs.push_back({IDHELP, "Help", BS_PUSHBUTTON});
    const int count = static_cast<int>(specs.size());
    // Three buttons take 3 * 75 + 2 * 6 = 237 pixels, so with both margins the sheet is at least
    // 251 wide however narrow its pages are.
    const int rowWidth = count * kButtonWidth + (count - 1) * kButtonGap;
    const int width = std::max(tabRect.right + kMargin, rowWidth + 2 * kMargin);
    const int top = tabRect.bottom + kMargin;
    // The row is aligned to the right margin.
    int x = width - kMargin - rowWidth;
    // Drops the buttons of an earlier run, as the sheet can be run again.
    m_buttons.clear();
    for (const auto& spec : specs) {
        auto button = std::make_unique<CButton>();
        button->Create(spec.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | spec.style,
                       CRect(x, top, x + kButtonWidth, top + kButtonHeight), this, static_cast<UINT>(spec.id));
        button->SetFont(GetDialogFont(), false);
        m_buttons.push_back(std::move(button));
        x += kButtonWidth + kButtonGap;
    }
    CRect window(0, 0, width, top + kButtonHeight + kMargin);
    // The size so far is the client area; this adds the caption and frame.
    CalcWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_active = -1;
    int start = static_cast<int>(m_psh.nStartPage);
    // A sheet without pages also ends up with 0, which ShowPage refuses, and opens empty.
    if (start < 0 || start >= GetPageCount())
        start = 0;
    if (!ShowPage(start))
        return true;
    // The focus goes to the page's first control.
    if (CPropertyPage* page = GetActivePage()) {
        if (CWnd* first = page->GetNextDlgTabItem(nullptr)) {
            first->SetFocus();
            // False tells the dialog code that the focus is already set, so it does not move it to
            // the first control.
            return false;
        }
    }
    return true;
}

INT_PTR CPropertySheet::DoModal()
{
    m_active = -1;
    for (CPropertyPage* page : m_pages) {
        // Linked again for each run, with old changes forgotten so that Apply starts out greyed.
        page->m_pSheet = this;
        page->m_modified = false;
    }
    InitModalIndirect(BuildTemplate(), m_parent);
    const INT_PTR result = CDialog::DoModal();
    // After the run GetActivePage gives null, so a caller that needs the last page must note it
    // before the sheet closes.
    m_active = -1;
    return result;
}

/*
 * Makes a page's controls as real child windows and lets the page engine drive them through the
 * CPageChildWindow interface. CreateChildWindow and AdoptChildWindow wrap a window in a
 * CPageWindowChild that the caller owns, while the host keeps a bare pointer to find it again.
 * Either side may go first: a wrapper takes itself off the host's list, and a host that goes tells
 * its remaining wrappers to stop calling it. Requests that do not suit a control's class do
 * nothing or return a neutral value.
 */
#include "html/PageWindowHost.h"

#include "html/FormWindows.h"
#include "platform/draw/GdiObjects.h"
#include "platform/window/Button.h"
#include "platform/window/ListBox.h"

#include <algorithm>

// ---- A page control's real window ----

class CPageWindowChild : public CPageChildWindow
{
public:
    // The window must not be null, as the methods use it untested. The wrapper does not enter
    // itself in the host's list; its maker does that.
    CPageWindowChild(CPageWindowHost* host, PageChildKind kind, std::unique_ptr<CWnd> wnd)
        : m_host(host), m_kind(kind), m_wnd(std::move(wnd))
    {}
    ~CPageWindowChild() override
    {
        if (m_host) {
            // Comes first, so that FindChild no longer returns this half-destroyed wrapper while
            // DestroyWindow sends its messages.
            m_host->Forget(this);
            m_wnd->DestroyWindow(); // while its font is still there
            // The host may keep the object longer than m_font lives, which is why the window
            // itself is already destroyed. m_wnd is empty afterwards and the reset below does
            // nothing.
            m_host->RetireWindow(std::move(m_wnd));
        }
        m_wnd.reset(); // destroys the window while its font is still there
    }

    CWnd& Wnd() const { return *m_wnd; }
    // From here on the destructor deletes the window object itself instead of handing it to the
    // host.
    void LoseHost() { m_host = nullptr; }

    PageChildKind Kind() const override { return m_kind; }
    int GetDlgCtrlID() const override { return m_wnd->GetDlgCtrlID(); }
    DWORD GetStyle() const override { return m_wnd->GetStyle(); }
    // The window object can outlast its window, for instance after DestroyWindow or once the
    // parent window is gone.
    bool HasWindow() const override { return m_wnd->GetSafeHwnd() != nullptr; }
    void DestroyWindow() override { m_wnd->DestroyWindow(); }

    CRect GetWindowRect() const override
    {
        // Converted from screen to the parent's client coordinates, the ones MoveTo takes, so a
        // place read here can be passed back.
        CRect rect = m_wnd->GetWindowRect();
        if (CWnd* parent = m_wnd->GetParent())
            parent->ScreenToClient(&rect);
        return rect;
    }
    void MoveTo(int x, int y) override
    {
        m_wnd->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
    void SetSize(int width, int height) override
    {
        m_wnd->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
    // SW_SHOWNA shows the window without activating it, so painting a page does not move the
    // focus.
    void Show(bool show) override { m_wnd->ShowWindow(show ? SW_SHOWNA : SW_HIDE); }
    // Reads the control's own style bit, so it can be true while a parent is hidden.
    bool IsVisible() const override { return (m_wnd->GetStyle() & WS_VISIBLE) != 0; }
    void Enable(bool enable) override { m_wnd->EnableWindow(enable); }
    bool IsEnabled() const override { return m_wnd->IsWindowEnabled(); }
    // The system works out the frame again only with SWP_FRAMECHANGED; without it the new edge
    // would not take up its space yet.
    void AddClientEdge() override { m_wnd->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED); }
    CSize WindowSizeForClient(CSize client) const override
    {
        CRect rect(0, 0, client.cx, client.cy);
        // Adds the borders of the present styles, so a client edge counts only if it was added
        // before this call.
        m_wnd->CalcWindowRect(&rect);
        return rect.Size();
    }
    void SetFont(const LOGFONT& font) override
    {
        auto made = std::make_unique<CFont>();
        if (!made->CreateFontIndirect(font))
            return;
        // The window gets the new font before m_font lets go of the old one; the other way round
        // it would hold a deleted font for a moment. If creation fails, the old font stays in use.
        m_wnd->SetFont(made.get(), false);
        m_font = std::move(made); // the window no longer uses the one before
    }
    bool GetFont(LOGFONT& font) const override
    {
        // Null when no font was ever set; the caller's structure is then left untouched.
        const CFont* own = m_wnd->GetFont();
        if (!own)
            return false;
        font = own->LogFont();
        return true;
    }

    std::string GetText() const override { return m_wnd->GetWindowText(); }
    void SetText(std::string_view text) override { m_wnd->SetWindowText(std::string(text)); }

    void LimitText(int maxChars) override
    {
        if (CEdit* edit = Edit())
            edit->LimitText(maxChars);
    }
    void SetPasswordChar(char c) override
    {
        if (CEdit* edit = Edit())
            edit->SetPasswordChar(c);
    }
    int GetLineCount() const override
    {
        CEdit* edit = Edit();
        return edit ? edit->GetLineCount() : 0;
    }
    std::string GetLine(int line) const override
    {
        CEdit* edit = Edit();
        return edit ? edit->GetLine(line) : std::string();
    }
    void SetSel(int start, int end) override
    {
        if (CEdit* edit = Edit())
            edit->SetSel(start, end);
    }

    void SetCheck(int state) override
    {
        if (auto* button = dynamic_cast<CButton*>(m_wnd.get()))
            button->SetCheck(state);
    }
    int GetCheck() const override
    {
        auto* button = dynamic_cast<CButton*>(m_wnd.get());
        return button ? button->GetCheck() : 0;
    }

    void ResetContent() override
    {
        if (CListBox* list = List())
            list->ResetContent();
        else if (CComboBox* combo = Combo())
            combo->ResetContent();
    }
    int AddString(std::string_view text) override
    {
        if (CListBox* list = List())
            return list->AddString(std::string(text));
        if (CComboBox* combo = Combo())
            return combo->AddString(std::string(text));
        return -1;
    }
    int GetCount() const override
    {
        if (CListBox* list = List())
            return list->GetCount();
        if (CComboBox* combo = Combo())
            return combo->GetCount();
        return 0;
    }
    std::string GetItemText(int index) const override
    {
        // Past this test the count is above zero, so the window is a list or a combo box and
        // Combo() below cannot be null.
        if (index < 0 || index >= GetCount())
            return {};
        if (CListBox* list = List())
            return list->GetText(index);
        return Combo()->GetLBText(index);
    }
    void SetCurSel(int index) override
    {
        if (CListBox* list = List())
            list->SetCurSel(index);
        else if (CComboBox* combo = Combo())
            combo->SetCurSel(index);
    }
    int GetCurSel() const override
    {
        if (CListBox* list = List())
            return list->GetCurSel();
        if (CComboBox* combo = Combo())
            return combo->GetCurSel();
        return -1;
    }
    void SetItemSelected(int index, bool selected) override
    {
        // Meant for lists with multiple selection, the only ones LB_SETSEL works on; single
        // selection goes through SetCurSel.
        if (CListBox* list = List(); list && index >= 0 && index < list->GetCount())
            list->SetSel(index, selected);
    }
    bool IsItemSelected(int index) const override
    {
        if (index < 0 || index >= GetCount())
            return false;
        // In a multiple-selection list the current item is the one with the focus rectangle, not
        // the selection, so each item is asked. An error is negative and counts as not selected.
        if (CListBox* list = List(); list && (list->GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)))
            return list->GetSel(index) > 0;
        return GetCurSel() == index;
    }
    void SetTopIndex(int index) override
    {
        if (CListBox* list = List())
            list->SetTopIndex(index);
        else if (CComboBox* combo = Combo())
            combo->SetTopIndex(index);
    }
    int GetTopIndex() const override
    {
        if (CListBox* list = List())
            return list->GetTopIndex();
        if (CComboBox* combo = Combo())
            return combo->GetTopIndex();
        return 0;
    }

private:
    // The three casts go by the window's real class and not by m_kind, so an adopted window gets
    // the calls its class supports.
    CEdit* Edit() const { return dynamic_cast<CEdit*>(m_wnd.get()); }
    CListBox* List() const { return dynamic_cast<CListBox*>(m_wnd.get()); }
    CComboBox* Combo() const { return dynamic_cast<CComboBox*>(m_wnd.get()); }

    CPageWindowHost* m_host;
    PageChildKind m_kind;
    std::unique_ptr<CFont> m_font; // declared before the window: it outlives it
    std::unique_ptr<CWnd> m_wnd;
};

// ---- The host ----

CPageWindowHost::~CPageWindowHost()
{
    // Controls of documents that outlive this view keep their window objects (without
    // windows once this one goes); they must not call back.
    for (CPageWindowChild* child : m_children)
        child->LoseHost();
}

int CPageWindowHost::GetFreeChildId() const
{
    std::vector<int> used;
    // Walks the direct children, including windows that are not page controls, so their ids are
    // avoided too.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        used.push_back(child->GetDlgCtrlID());
    return FirstFreeChildId(std::move(used), m_links);
}

std::unique_ptr<CPageChildWindow> CPageWindowHost::CreateChildWindow(PageChildKind kind, DWORD style, const CRect& rect,
                                                                     int id, std::string_view text)
{
    // A child needs an existing parent window; callers have to expect null here and when creation
    // fails.
    if (!GetSafeHwnd())
        return nullptr;
    style &= ~WS_VISIBLE; // shown by painting, once placed
    const UINT uid = static_cast<UINT>(id);
    std::unique_ptr<CWnd> wnd;
    bool made = false;
    switch (kind) {
    case PageChildKind::Edit:
    case PageChildKind::TextArea: {
        auto edit = std::make_unique<CFormEdit>();
        made = edit->Create(style, rect, this, uid);
        wnd = std::move(edit);
        break;
    }
    case PageChildKind::Button:
    case PageChildKind::CheckBox:
    case PageChildKind::RadioButton: {
        // The button type is a number in the low bits, not a set of flags, so the old type is
        // cleared before the new one goes in. Otherwise 3 (auto check box) joined with 9 (auto
        // radio button) would give 11, an owner-drawn button.
        const DWORD type = kind == PageChildKind::CheckBox      ? BS_AUTOCHECKBOX
                           : kind == PageChildKind::RadioButton ? BS_AUTORADIOBUTTON
                                                                : BS_PUSHBUTTON;
        auto button = std::make_unique<CButton>();
        made = button->Create(std::string(text), (style & ~BS_TYPEMASK) | type, rect, this, uid);
        wnd = std::move(button);
        break;
    }
    case PageChildKind::ListBox: {
        auto list = std::make_unique<CListBox>();
        made = list->Create(style, rect, this, uid);
        wnd = std::move(list);
        break;
    }
    case PageChildKind::ComboBox: {
        auto combo = std::make_unique<CFormComboBox>();
        made = combo->Create(style, rect, this, uid);
        wnd = std::move(combo);
        break;
    }
    }
    // The unused window object is freed on return, and the host's list has not been touched.
    if (!made)
        return nullptr;
    // Buttons got their text when they were created; for list and combo boxes the text is ignored.
    if (!text.empty() && (kind == PageChildKind::Edit || kind == PageChildKind::TextArea))
        wnd->SetWindowText(std::string(text));
    auto child = std::make_unique<CPageWindowChild>(this, kind, std::move(wnd));
    m_children.push_back(child.get());
    return child;
}

std::unique_ptr<CPageChildWindow> CPageWindowHost::AdoptChildWindow(PageChildKind kind, std::unique_ptr<CWnd> wnd)
{
    // The window is taken over even when it is refused: it is then deleted on return.
    if (!wnd || !wnd->GetSafeHwnd())
        return nullptr;
    auto child = std::make_unique<CPageWindowChild>(this, kind, std::move(wnd));
    m_children.push_back(child.get());
    return child;
}

void CPageWindowHost::CreateLinkWindow(const std::string& target, short linkIndex, CSection* section)
{
    // The id is worked out before the entry is added, from the links recorded so far, so each link
    // gets one of its own.
    m_links.push_back({target, linkIndex, section, GetFreeChildId()});
}

void CPageWindowHost::ScrollIntoView(CPageChildWindow& /*window*/) {}

bool CPageWindowHost::IsLinkFocused(const CHTMLLink& /*link*/) const
{
    return false;
}

void CPageWindowHost::ChildGotFocus(CWnd& control)
{
    // A control that is not in the list is ignored. ScrollIntoView is virtual, so a derived view
    // does the scrolling.
    if (CPageChildWindow* child = FindChild(&control))
        ScrollIntoView(*child);
}

CPageChildWindow* CPageWindowHost::FindChild(const CWnd* wnd) const
{
    for (CPageWindowChild* child : m_children) {
        // Compares with the control's own window only; the edit inside a combo box is not found.
        if (&child->Wnd() == wnd)
            return child;
    }
    return nullptr;
}

CWnd* CPageWindowHost::WindowOf(CPageChildWindow* window)
{
    // Null, or a child window made by another kind of host, gives null.
    auto* child = dynamic_cast<CPageWindowChild*>(window);
    return child ? &child->Wnd() : nullptr;
}

void CPageWindowHost::Forget(CPageWindowChild* child)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    // Otherwise GetFocusChild would hand out a pointer to a deleted control.
    if (m_focusChild == child)
        m_focusChild = nullptr;
}

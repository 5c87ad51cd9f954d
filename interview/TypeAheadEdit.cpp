#include "interview/TypeAheadEdit.h"

#include "platform/window/MessageLoop.h"
#include "ui/Messages.h"

namespace {

// The list that is open in the program (one at most).
CTypeAheadList* g_current = nullptr;

// Search words are matched by their first 100 characters.
constexpr size_t kMaxSearchText = 100;

bool MakeSearchFont(CFont& font)
{
    return font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
}

} // namespace

// ---- The list ----

CTypeAheadList::CTypeAheadList() = default;

CTypeAheadList::~CTypeAheadList()
{
    Close();
}

CTypeAheadList* CTypeAheadList::Current()
{
    return g_current;
}

BOOL CTypeAheadList::Create(CWnd* owner, CTypeAheadEdit* edit)
{
    if (!owner || !edit)
        return FALSE;
    // A child of the owner standing over its other children: a list of its own window
    // would take the activation from the main window on some window systems, and with
    // it the focus from the edit the user types into.
    CRect editRect = edit->GetWindowRect();
    owner->ScreenToClient(&editRect);
    const CRect rect(editRect.right - 200, editRect.bottom, editRect.right, editRect.bottom + 200);
    if (!CWnd::CreateEx(0, "LISTBOX", "", WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, rect, owner, 0))
        return FALSE;
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (MakeSearchFont(m_font))
        SetFont(&m_font, false);
    m_pEdit = edit;
    m_pOwner = owner;
    m_bChosen = FALSE;
    if (g_current && g_current != this)
        g_current->Close();
    g_current = this;
    m_watcher = AddInputWatcher([this](const MSG& msg) { OnInput(msg); });
    return TRUE;
}

int CTypeAheadList::AddTerm(const std::string& term, const std::string& target)
{
    const int index = AddString(term);
    if (index < 0)
        return -1;
    m_targets.push_back(std::make_unique<std::string>(target));
    SetItemDataPtr(index, m_targets.back().get());
    return index;
}

const std::string* CTypeAheadList::TargetOf(int index) const
{
    return static_cast<const std::string*>(GetItemDataPtr(index));
}

void CTypeAheadList::SelectFor(const std::string& text)
{
    if (!GetSafeHwnd())
        return;
    if (text.empty()) {
        SetCurSel(0);
        return;
    }
    const int index = SelectString(-1, text.substr(0, kMaxSearchText));
    if (index >= 0)
        SetTopIndex(index);
}

void CTypeAheadList::Choose()
{
    const int index = GetSafeHwnd() ? GetCurSel() : -1;
    const std::string* target = index >= 0 ? TargetOf(index) : nullptr;
    if (!target || !m_pOwner)
        return;
    m_bChosen = TRUE;
    // The owner may close this list while it goes to the question: a copy travels.
    const std::string copy = *target;
    m_pOwner->SendMessage(UWM_SEARCHITEMCHOSEN, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

void CTypeAheadList::Close()
{
    if (m_watcher) {
        RemoveInputWatcher(m_watcher);
        m_watcher = 0;
    }
    if (GetSafeHwnd())
        DestroyWindow();
    m_targets.clear();
    if (g_current == this)
        g_current = nullptr;
    if (m_pEdit) {
        if (m_bChosen && m_pEdit->GetSafeHwnd())
            m_pEdit->SetWindowText("");
        m_bChosen = FALSE;
        if (m_pEdit->m_pList == this)
            m_pEdit->m_pList = nullptr;
        m_pEdit = nullptr;
    }
    m_font.DeleteObject();
}

void CTypeAheadList::OnInput(const MSG& msg)
{
    if (msg.message != WM_LBUTTONDOWN)
        return;
    const CPoint point = msg.pt;
    const bool inList = GetSafeHwnd() && GetWindowRect().PtInRect(point);
    const bool inEdit = m_pEdit && m_pEdit->GetSafeHwnd() && m_pEdit->GetWindowRect().PtInRect(point);
    if (!inList && !inEdit)
        Close();
}

void CTypeAheadList::OnLButtonDblClk(UINT flags, CPoint point)
{
    CListBox::OnLButtonDblClk(flags, point);
    Choose();
}

void CTypeAheadList::OnKillFocus(CWnd* newWnd)
{
    CListBox::OnKillFocus(newWnd);
    // The list lives until the focus goes to another window than its edit (a term
    // chosen in it takes the focus to the page).
    if (newWnd != m_pEdit && newWnd != this)
        Close();
}

UINT CTypeAheadList::OnGetDlgCode()
{
    return CListBox::OnGetDlgCode() | DLGC_WANTALLKEYS;
}

void CTypeAheadList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar) {
    case VK_RETURN:
        Choose();
        return;
    case VK_TAB:
        if (m_pEdit)
            m_pEdit->SetFocus();
        return;
    case VK_ESCAPE: {
        CTypeAheadEdit* edit = m_pEdit;
        if (edit)
            edit->SetFocus(); // the edit keeps its list open while it takes the focus from it
        Close();
        return;
    }
    default:
        CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

// ---- The edit ----

CTypeAheadEdit::CTypeAheadEdit()
{
    MapReflectedControl(EN_CHANGE, [this] {
        OnTextChanged();
        return false;
    });
}

CTypeAheadEdit::~CTypeAheadEdit()
{
    if (m_pList)
        m_pList->Close();
}

int CTypeAheadEdit::OnCreate(CREATESTRUCT* cs)
{
    if (CEdit::OnCreate(cs) == -1)
        return -1;
    if (!MakeSearchFont(m_font))
        return -1;
    SetFont(&m_font, true);
    // A pixel between the border and the text, as the page's entry fields keep: without
    // it the caret of the empty box blinks on the border.
    SetMargins(1, 1);
    return 0;
}

void CTypeAheadEdit::SelectForText()
{
    if (m_pList)
        m_pList->SelectFor(GetWindowText());
}

void CTypeAheadEdit::OnTextChanged()
{
    if (!m_pList) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(UWM_SEARCHTEXTCHANGED);
    }
    SelectForText();
}

void CTypeAheadEdit::OnSetFocus(CWnd* oldWnd)
{
    CEdit::OnSetFocus(oldWnd);
    if (!m_pList && GetWindowTextLength() > 0) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(UWM_SEARCHTEXTCHANGED);
        SelectForText();
    }
}

void CTypeAheadEdit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    if (!m_pList || !m_pList->GetSafeHwnd())
        return;
    if (newWnd == m_pList || newWnd == GetParent() || newWnd == this)
        return;
    m_pList->Close();
}

void CTypeAheadEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar == VK_DOWN || nChar == VK_UP) && m_pList && m_pList->GetSafeHwnd()) {
        m_pList->SetFocus();
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

bool CTypeAheadEdit::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && m_pList && m_pList->GetSafeHwnd()) {
        if (msg->wParam == VK_RETURN)
            m_pList->Choose();
        else if (msg->wParam == VK_ESCAPE)
            m_pList->Close();
        // Both keys are handled as usual as well.
    }
    return CEdit::PreTranslateMessage(msg);
}

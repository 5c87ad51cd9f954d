/*
 * Stores a clicked mark in the bound form field and moves the focus by keyboard among radio
 * buttons and check boxes. No group is kept in memory: the helpers work it out on each key press
 * from the sibling order of the windows, their C++ types and the WS_GROUP style, so changing any
 * of these changes what the arrows do. A click runs from OnChildNotify to the field, the choice
 * group, the entry record and last the view. The way back is UpdateFromField, which both focus
 * handlers call.
 */
#include "interview/TaxMarkButtons.h"

#include "core/FieldValidation.h"
#include "core/TaxModuleInterface.h"
#include "html/HTMLWnd.h"
#include "interview/TaxControlSupport.h"
#include "ui/Messages.h"

namespace {

bool StartsGroup(const CWnd* wnd)
{
    return (wnd->GetStyle() & WS_GROUP) != 0;
}

// Starts at the window after from, never from itself, and passes over windows of other types. It
// does not look at WS_GROUP; the callers must test that.
template <class T> T* Sibling(const CWnd* from, UINT direction)
{
    for (CWnd* w = from->GetWindow(direction); w; w = w->GetWindow(direction)) {
        if (auto* found = dynamic_cast<T*>(w))
            return found;
    }
    return nullptr;
}

// The first radio button of the group of button: back over radio buttons (other
// windows between them are skipped) to the one that starts the group.
CTaxRadioButton* GroupFirst(CTaxRadioButton* button)
{
    CTaxRadioButton* first = button;
    while (!StartsGroup(first)) {
        CTaxRadioButton* previous = Sibling<CTaxRadioButton>(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    return first;
}

// With radio buttons A, B, C, D where A and D carry WS_GROUP, C gives A as first and C as last,
// because D already opens the next group.
CTaxRadioButton* GroupLast(CTaxRadioButton* button)
{
    CTaxRadioButton* last = GroupFirst(button);
    for (CTaxRadioButton* next = Sibling<CTaxRadioButton>(last, GW_HWNDNEXT); next && !StartsGroup(next);
         next = Sibling<CTaxRadioButton>(next, GW_HWNDNEXT))
        last = next;
    return last;
}

// Check boxes: runs of adjacent check boxes, ended by any other window or WS_GROUP.
CTaxCheckBox* RunNeighbour(CTaxCheckBox* box, bool forward)
{
    CWnd* next = box->GetWindow(forward ? GW_HWNDNEXT : GW_HWNDPREV);
    auto* neighbour = dynamic_cast<CTaxCheckBox*>(next);
    if (!neighbour)
        return nullptr;
    // WS_GROUP marks the first box of a run, so the border is tested on whichever box comes later:
    // the neighbour going forward, this box going back.
    return StartsGroup(forward ? static_cast<CWnd*>(neighbour) : static_cast<CWnd*>(box)) ? nullptr : neighbour;
}

CTaxCheckBox* RunEnd(CTaxCheckBox* box, bool forward)
{
    CTaxCheckBox* end = box;
    for (CTaxCheckBox* next = RunNeighbour(end, forward); next; next = RunNeighbour(end, forward))
        end = next;
    return end;
}

// The search starts at from, which for a radio group need not be the button that has the focus.
void NextField(CWnd* button, bool previous, HWND from)
{
    if (CHTMLWnd* page = PageViewOf(button))
        page->SendMessage(UWM_NEXTFIELD, previous ? 1 : 0, reinterpret_cast<LPARAM>(from));
}

bool IsArrow(UINT key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

} // namespace

void CTaxMarkButton::UpdateFromField()
{
    // Any nonzero field value shows as marked. An unbound button, or one without a window, is left
    // as it is.
    if (m_pField && GetSafeHwnd())
        CDIBButton::SetCheck(m_pField->GetCheck() != 0);
}

void CTaxMarkButton::OnSetFocus(CWnd* oldWnd)
{
    CDIBButton::OnSetFocus(oldWnd);
    RecordFocus(this, m_pCopy, m_pField, m_pControl);
    UpdateFromField();
}

void CTaxMarkButton::OnKillFocus(CWnd* newWnd)
{
    CDIBButton::OnKillFocus(newWnd);
    RecordFocusLeft(this, newWnd);
    UpdateFromField();
}

UINT CTaxMarkButton::OnGetDlgCode()
{
    UINT code = CDIBButton::OnGetDlgCode();
    // A negative key state means the key is down now. Claiming all keys for that moment keeps the
    // dialog's own navigation from taking Tab and the arrows, so they reach OnKeyDown; at other
    // times the base class's code stands.
    for (UINT key : {VK_TAB, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
        if (GetKeyState(static_cast<int>(key)) < 0)
            code |= DLGC_WANTALLKEYS;
    }
    return code;
}

bool CTaxMarkButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED || !m_pField)
        return CDIBButton::OnChildNotify(message, wParam, lParam, result);
    const BOOL checked = GetCheck();
    m_pField->SetCheck(checked);
    // A checked member of a choice group: the module clears the other members.
    if (checked && m_pCopy && m_pCopy->IsGroupField(m_pField->GetFieldId()))
        m_pCopy->SelectGroupField(m_pField->GetFieldId(), 1);
    // Unchecking keeps the entry mark: "no" is an answer too.
    RecordFieldEntry(*m_pField, m_pCopy, false);
    // The view is told last, when the field, its group and the entry record already agree.
    NotifyFieldChanged(this, m_pCopy, m_pField, nullptr, 0);
    return false;
}

bool CTaxRadioButton::TakesBackItsMark() const
{
    // The cast is there only because the group helpers take non-const pointers; they change
    // nothing.
    auto* self = const_cast<CTaxRadioButton*>(this);
    return GroupFirst(self) == self && GroupLast(self) == self;
}

void CTaxRadioButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_TAB) {
        // The group is left as a whole.
        const bool previous = GetKeyState(VK_SHIFT) < 0;
        // Starting from the edge skips the other members: in a group A, B, C, Tab on B searches on
        // from C and Shift+Tab searches back from A.
        CTaxRadioButton* edge = previous ? GroupFirst(this) : GroupLast(this);
        NextField(this, previous, edge->GetSafeHwnd());
        return;
    }
    if (!IsArrow(nChar)) {
        CDIBButton::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    CTaxRadioButton* target = nullptr;
    if (nChar == VK_LEFT || nChar == VK_UP) {
        // The arrows wrap inside the group: in A, B, C, Left on A goes to C, and Right on C goes
        // to A.
        target = StartsGroup(this) ? GroupLast(this) : Sibling<CTaxRadioButton>(this, GW_HWNDPREV);
    } else {
        CTaxRadioButton* next = Sibling<CTaxRadioButton>(this, GW_HWNDNEXT);
        target = next && !StartsGroup(next) ? next : GroupFirst(this);
    }
    if (target && target != this)
        target->SetFocus();
}

void CTaxCheckBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_TAB) {
        NextField(this, GetKeyState(VK_SHIFT) < 0, GetSafeHwnd());
        return;
    }
    if (!IsArrow(nChar)) {
        CDIBButton::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool forward = nChar == VK_RIGHT || nChar == VK_DOWN;
    CTaxCheckBox* target = RunNeighbour(this, forward);
    // At the end of a run the focus wraps by walking the other way to the far end: with boxes 1,
    // 2, 3, Right on 3 gives 1. A box alone in its run finds itself and keeps the focus.
    if (!target)
        target = RunEnd(this, !forward);
    if (target && target != this)
        target->SetFocus();
}

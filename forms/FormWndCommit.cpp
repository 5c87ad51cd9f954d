// The form window's commit: a typed entry or a chosen list value checked by the
// field's type and range, stored through the field, the copy and the return marked,
// the parent told; a refusal beeps and shows why beside the field. Also the warning
// when the taxpayer's SSN is changed.

#include "forms/FormWnd.h"

#include "core/FieldValidation.h"
#include "core/ModuleHelpers.h"
#include "forms/FieldButtonPair.h"
#include "forms/FormDrawing.h"
#include "forms/FormFieldRules.h"
#include "platform/draw/DC.h"
#include "platform/system/Modal.h"
#include "ui/Messages.h"

#include <algorithm>
#include <vector>

BOOL CFormWnd::CommitItem(WORD item)
{
    BOOL accepted = TRUE;
    int found = -1;
    for (size_t i = 0; i < m_layout.items.size(); ++i)
        if (m_layout.items[i].IsField() && WORD(m_layout.items[i].item) == item) {
            found = static_cast<int>(i);
            break;
        }
    if (found >= 0) {
        const size_t index = static_cast<size_t>(found);
        const LayoutItem& record = m_layout.items[index];
        switch (record.type) {
        case kLayoutEntry:
            if (!record.IsExitPlace() && m_binding.FieldOf(index) && m_fieldEdit.GetModify() &&
                m_fieldEdit.GetField() == m_binding.FieldOf(index))
                accepted = CommitEntry(index, true);
            InvalidateRecord(index);
            InvalidateEditorShadow();
            // Leaving the back button's place takes the focus from the button back to
            // the form; the focus anywhere else stays (a form loaded below the
            // interview takes none).
            if (record.IsExitPlace() && GetFocus() == &m_backButton)
                SetFocus();
            break;
        case kLayoutChoice:
            accepted = CommitChoice(index, true);
            m_choiceBox.ShowWindow(SW_HIDE);
            InvalidateRecord(index);
            break;
        case kLayoutRadio:
        case kLayoutCheck:
            InvalidateRecord(index);
            UpdateWindow();
            break;
        default:
            InvalidateRecord(index);
            break;
        }
    }
    if (!accepted)
        ScrollBoxIntoView(found >= 0 ? size_t(found) : 0, true);
    return accepted;
}

BOOL CFormWnd::CommitEntry(size_t index, bool fromFocusMove)
{
    CFormField* field = m_binding.FieldOf(index);
    const LayoutItem& record = m_layout.items[index];
    if (!field)
        return TRUE;
    // Whether the taxpayer's SSN held an entry before this one: the store marks it.
    const bool watchSsn =
        fromFocusMove && m_hostKind == kFormsViewHost && !m_ssnWarned && field->GetType() == FIELD_SSN;
    bool enteredBefore = false;
    if (watchSsn) {
        CFormField* ssn = FindTaxpayerSsnField();
        enteredBefore = ssn && ssn == m_currentField && ssn->TestFlag(FLD_USERENTERED);
    }
    const FieldEntry entry = CheckFormEntry(m_fieldEdit.GetWindowText(), *field, record);
    if (!entry.accepted) {
        if (field->GetType() == FIELD_DATE && !entry.hint.empty())
            m_hint.SetText(entry.hint); // a day the month does not have: the entry names it
        Refuse(entry.refusalKind, field);
        return FALSE;
    }
    if (!fromFocusMove)
        m_fieldEdit.SetModify(false);
    StoreFieldEntry(*field, entry);
    RecordFieldEntry(*field, m_copy, entry.blank);
    AfterStore(fromFocusMove);
    if (watchSsn && enteredBefore) {
        m_ssnWarned = true;
        m_ssnWarningDue = true; // told by FocusItem once the move is done
    }
    return TRUE;
}

BOOL CFormWnd::CommitChoice(size_t index, bool fromFocusMove)
{
    CFormField* field = m_binding.FieldOf(index);
    if (!field || !m_choiceBox.IsChanged())
        return TRUE;
    // The list's text found among its items: exactly, else as the start of one.
    const int selected = m_choiceBox.GetCurSel();
    const std::string text = selected >= 0 ? m_choiceBox.GetLBText(selected) : std::string();
    int choice = text.empty() ? -1 : m_choiceBox.FindStringExact(-1, text);
    if (choice < 0 && !text.empty())
        choice = m_choiceBox.FindString(-1, text);
    field->SetChoiceIndex(choice);
    RecordFieldEntry(*field, m_copy, choice < 0);
    m_choiceBox.SetChanged(false);
    // Stored as an entry is, by either way: the parent hears of it (the forms tree names
    // the copy again), and the commit protocol's caller finds the values drawn.
    AfterStore(fromFocusMove);
    return TRUE;
}

void CFormWnd::AfterStore(bool post)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(UWM_FIELDCOMMITTED);
    if (post)
        PostMessage(UWM_REFRESHFORM);
    else
        RefreshValues();
}

void CFormWnd::Refuse(int kind, CFormField* field)
{
    Beep(10, 100);
    SendMessage(UWM_INVALIDENTRY, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(field));
}

LRESULT CFormWnd::OnCommitField(WPARAM wParam, LPARAM lParam)
{
    BOOL accepted = TRUE;
    const int index = FocusableRecord(m_currentItem);
    if (index >= 0) {
        const size_t at = static_cast<size_t>(index);
        const LayoutItem& record = m_layout.items[at];
        if (m_fieldEdit.IsWindowVisible() && record.type == kLayoutEntry) {
            if (m_fieldEdit.GetModify() && m_fieldEdit.GetField() == m_binding.FieldOf(at))
                accepted = CommitEntry(at, false);
        } else if (m_choiceBox.IsWindowVisible() && record.type == kLayoutChoice) {
            accepted = CommitChoice(at, false);
        }
    }
    if (accepted && wParam == 1 && m_copy)
        m_copy->SetFlag(COPY_SHOWN, FALSE);
    if (!accepted && lParam == 1 && index >= 0)
        ScrollBoxIntoView(size_t(index), true);
    return accepted;
}

LRESULT CFormWnd::OnInvalidEntry(WPARAM kind, LPARAM lParam)
{
    if (kind == 0 && lParam == -1)
        return 1;
    auto* field = reinterpret_cast<CFormField*>(lParam);
    if (!field)
        return 1;
    if (field->GetType() == FIELD_DATE)
        ThePopupCalendar().Close();
    if (std::string text = FormRefusalHint(*field, int(kind)); !text.empty() || field->GetType() != FIELD_DATE)
        m_hint.SetText(text);
    if (!(CWnd::GetFocus() == &m_fieldEdit || m_hostKind == kFormsViewHost))
        return 1;
    // Beside the editor, inside the window, where it covers none of the form's other
    // boxes: under the editor unless a box is there, as in a column of boxes, where the
    // user goes on typing into the next one (PlaceHintBeside).
    CRect place = m_fieldEdit.GetWindowRect();
    ScreenToClient(&place);
    const int index = FocusableRecord(m_currentItem);
    if (index >= 0) {
        CRect box = ClientRectOfRecord(size_t(index));
        box.NormalizeRect();
        place |= box;
    }
    // The field buttons beside the editor belong to it.
    if (CFieldButtonPair* buttons = FieldButtons(); buttons && buttons->IsWindowVisible()) {
        CRect pair = buttons->GetWindowRect();
        ScreenToClient(&pair);
        place |= pair;
    }
    // The boxes the user reads and types or ticks in; the next to take the focus (as
    // Tab goes) is the one to keep in sight above all.
    std::vector<CRect> boxes;
    for (size_t k = 0; k < m_layout.items.size(); ++k) {
        if (int(k) == index || !IsShadowFreeBox(k))
            continue;
        CRect box = ClientRectOfRecord(k);
        box.NormalizeRect();
        boxes.push_back(box);
    }
    CRect next;
    if (const int after = NextFocusableRecord(); after >= 0) {
        next = ClientRectOfRecord(size_t(after));
        next.NormalizeRect();
    }
    const CRect hint = m_hint.GetWindowRect();
    const CPoint at = PlaceHintBeside(place, hint.Size(), GetClientRect(), boxes, next);
    m_hint.MoveWindow(at.x, at.y, hint.Width(), hint.Height());
    m_hint.Show(TRUE);
    m_fieldEdit.SetFocus();
    return 1;
}

CBrush* CFormWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd == &m_fieldEdit || wnd == &m_choiceBox) {
        const bool windowView = m_hostKind == kWindowViewHost;
        dc->SetTextColor(FieldStateColor(m_currentField));
        dc->SetBkColor(windowView ? RGB(235, 246, 255) : RGB(255, 255, 255));
        return windowView ? &m_blueBrush : &m_whiteBrush;
    }
    return CWnd::OnCtlColor(dc, wnd, ctlColor);
}

// The form window's focus: which record is current, how the keyboard and the mouse move
// it, the in-place editors set up over an entry or a list, and marks toggled by a click.

#include "forms/FormWnd.h"

#include "core/FieldValidation.h"
#include "core/ModuleHelpers.h"
#include "forms/FieldButtonPair.h"
#include "forms/FormDrawing.h"
#include "forms/FormFieldRules.h"
#include "forms/FormMapping.h"
#include "forms/OrigFormDlg.h"
#include "forms/OverrideDlg.h"
#include "interview/FieldOverride.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/window/PaintDC.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kOpenSupportingForm = 1026;
constexpr int kOverrideValue = 1027;

bool TakesFocus(const LayoutItem& item, CFormField* field)
{
    switch (item.type) {
    case kLayoutEntry:
        return item.IsExitPlace() || (field && !field->TestFlag(FLD_NOFOCUS));
    case kLayoutChoice:
        return field != nullptr;
    case kLayoutRadio:
    case kLayoutCheck:
    case kLayoutHidden:
        return field && !field->TestFlag(FLD_NOFOCUS);
    default:
        return false;
    }
}

// Whether what the user types or ticks there goes into the field as it stands: a field
// neither protected nor worked out by the module (unless open to entry or overridden),
// where typing would be refused or ask the override question first.
bool OpenToEntry(const LayoutItem& item, CFormField* field)
{
    if (!field || !item.visible || item.IsExitPlace() || item.type == kLayoutHidden ||
        field->TestFlag(FLD_PROTECTED | FLD_NOFOCUS))
        return false;
    return !field->TestFlag(FLD_CALCULATED) || field->TestFlag(FLD_ENTERABLE | FLD_OVERRIDDEN);
}

} // namespace

WORD CFormWnd::FirstEntryItem() const
{
    // The first box the user types into (an entry or a list); else the first mark the
    // user ticks; else the first record that takes the focus at all.
    WORD typed = 0;
    WORD ticked = 0;
    WORD any = 0;
    const auto earlier = [](WORD& best, WORD item) {
        if (item != 0 && (best == 0 || item < best))
            best = item;
    };
    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        const LayoutItem& record = m_layout.items[i];
        const WORD item = WORD(record.item);
        if (!record.IsField() || FocusableRecord(item) != static_cast<int>(i))
            continue;
        earlier(any, item);
        if (!OpenToEntry(record, m_binding.FieldOf(i)))
            continue;
        earlier(record.type == kLayoutEntry || record.type == kLayoutChoice ? typed : ticked, item);
    }
    return typed ? typed : ticked ? ticked : any;
}

int CFormWnd::FocusableRecord(WORD item, bool* exists) const
{
    if (exists)
        *exists = false;
    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        const LayoutItem& record = m_layout.items[i];
        if (!record.IsField() || WORD(record.item) != item)
            continue;
        if (exists)
            *exists = true;
        // A record whose name the module does not know binds nothing and takes no entry.
        if (TakesFocus(record, m_binding.FieldOf(i)))
            return static_cast<int>(i);
    }
    return -1;
}

void CFormWnd::SetCurrentField(CFormField* field)
{
    m_currentField = field;
    m_locator.fieldId = field ? field->GetFieldId() : 0;
    if (m_hostKind == kFormsViewHost)
        AppServices().UpdateHistoryFormEntry(m_historyIndex, m_locator);
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(field));
}

BOOL CFormWnd::FocusItem(WORD item, BOOL scrollIntoView)
{
    const BOOL moved = MoveFocusTo(item, scrollIntoView);
    if (m_ssnWarningDue) {
        m_ssnWarningDue = false;
        AfxMessageBox(kSsnChangeWarning, MB_ICONINFORMATION);
    }
    return moved;
}

BOOL CFormWnd::MoveFocusTo(WORD item, BOOL scrollIntoView)
{
    const WORD remembered = m_currentItem;
    m_currentItem = item;
    if (!CommitItem(remembered)) {
        m_currentItem = remembered;
        return FALSE;
    }
    if (m_hint.IsWindowVisible())
        m_hint.Show(FALSE);
    ThePopupCalendar().Close();
    const int index = FocusableRecord(item);
    if (index < 0) {
        m_currentItem = remembered;
        return FALSE;
    }
    const size_t at = static_cast<size_t>(index);
    switch (m_layout.items[at].type) {
    case kLayoutEntry:
        FocusEntry(at, item);
        break;
    case kLayoutChoice:
        FocusChoice(at, item);
        break;
    default: // radio, check and hidden records: the window itself holds the focus
        SetCurrentField(m_binding.FieldOf(at));
        HideEditors();
        m_currentItem = item;
        InvalidateRecord(at);
        if (m_layout.items[at].type != kLayoutHidden && m_hostKind != kWindowViewHost)
            SetFocus();
        break;
    }
    if (scrollIntoView)
        ScrollBoxIntoView(at, false);
    // The calendar drops down under a date field once the field is in view (a field
    // out of view gets none).
    CFormField* field = m_binding.FieldOf(at);
    if (m_layout.items[at].type == kLayoutEntry && field && field->GetType() == FIELD_DATE &&
        m_hostKind != kWindowViewHost && !field->TestFlag(FLD_PROTECTED) &&
        (!field->TestFlag(FLD_CALCULATED) || field->TestFlag(FLD_ENTERABLE)))
        ThePopupCalendar().ShowForField(this, &m_fieldEdit, FALSE);
    return TRUE;
}

void CFormWnd::FocusEntry(size_t index, WORD item)
{
    const LayoutItem& record = m_layout.items[index];
    CFormField* field = m_binding.FieldOf(index);
    const bool exitPlace = record.IsExitPlace();
    SetCurrentField(field);
    m_currentItem = item;
    m_fieldEdit.SetField(field);
    m_fieldEdit.SetLayoutField(item);
    m_fieldEdit.SetLayoutWord(record.moneyFormat);
    m_fieldEdit.SetSel(0, -1);
    EditorSetup setup;
    if (field)
        setup = MakeEditorSetup(*field, record);
    m_fieldEdit.SetMask(setup.mask);
    m_fieldEdit.SetEntryType(setup.entryType);
    m_fieldEdit.LimitText(setup.limit);
    m_fieldEdit.SetText(setup.text);
    m_fieldEdit.SetModify(false);
    m_fieldEdit.SetSel(0, -1);
    m_choiceBox.ShowWindow(SW_HIDE);
    if (!m_editorOnField) {
        // The field is current, its value drawn in its box: no editor where the keyboard
        // is not (the form below the page).
        HideEditors();
        InvalidateRecord(index);
        return;
    }
    m_fieldEdit.ShowWindow(SW_SHOW);
    // Placed afresh, the buttons too (they show the new field's details and supporting
    // forms, and the values beside may have changed), even when the editor stays where
    // it is.
    m_editorRect = CRect();
    ForgetFieldButtonsPlace();
    PlaceEditor();
    if (m_hostKind == kFormsViewHost)
        m_fieldEdit.SetFocus();
    if (exitPlace) {
        HideEditors();
        m_backButton.SetFocus();
    }
}

void CFormWnd::FocusChoice(size_t index, WORD item)
{
    const LayoutItem& record = m_layout.items[index];
    CFormField* field = m_binding.FieldOf(index);
    SetCurrentField(field);
    m_fieldEdit.ShowWindow(SW_HIDE);
    if (auto* buttons = FieldButtons())
        buttons->ShowWindow(SW_HIDE);
    m_currentItem = item;
    InvalidateRecord(index);
    m_choiceBox.ResetContent();
    for (int k = 0; k < field->GetChoiceCount(); ++k) {
        char label[kChoiceLabelSize] = {};
        field->GetChoiceLabel(k, label, sizeof label);
        m_choiceBox.AddString(label);
    }
    m_choiceBox.SetCurSel(field->GetChoiceIndex());
    m_choiceBox.SetField(field);
    m_choiceBox.SetChanged(false);
    m_choiceBox.SetTakenIndex(field->GetChoiceIndex());
    PlaceChoiceBox(index, FitEditorFont(&record));
    if (!m_editorOnField)
        return;
    m_choiceBox.ShowWindow(SW_SHOW);
    if (m_hostKind == kFormsViewHost)
        m_choiceBox.SetFocus();
}

void CFormWnd::PlaceEditor()
{
    const int index = FocusableRecord(m_currentItem);
    if (!m_fieldEdit.GetSafeHwnd() || !m_fieldEdit.IsWindowVisible() || index < 0 ||
        m_layout.items[size_t(index)].type != kLayoutEntry)
        return;
    CRect box = DeviceRectOfBox(RecordRect(m_layout.items[size_t(index)]));
    box.top -= 2;
    CRect shown = box;
    shown.OffsetRect(-GetScrollPos(SB_HORZ), -GetScrollPos(SB_VERT));
    CRect editor = m_fieldEdit.GetWindowRect();
    ScreenToClient(&editor);
    CFieldButtonPair* buttons = FieldButtons();
    CRect editorPlace = shown;
    CRect pairPlace;
    bool buttonsPlaced = true;
    if (buttons) {
        pairPlace = FieldButtonsPlace(size_t(index), shown, editorPlace);
        CRect pair = buttons->GetWindowRect();
        ScreenToClient(&pair);
        buttonsPlaced = buttons->IsWindowVisible() && pair == pairPlace;
    }
    const bool resized = box.Size() != m_editorRect.Size();
    if (!resized && editor == editorPlace && buttonsPlaced)
        return;
    InvalidateEditorShadow(); // where they stood
    if (resized)
        FitEditorFont(nullptr);
    m_editorRect = box;
    m_fieldEdit.MoveWindow(editorPlace);
    FitEditorToText();
    if (buttons)
        buttons->PlaceAt(pairPlace, m_locator, m_currentField);
    InvalidateEditorShadow(); // where they stand now
}

void CFormWnd::FitEditorToText()
{
    const int index = FocusableRecord(m_currentItem);
    if (!m_fieldEdit.GetSafeHwnd() || index < 0 || m_layout.items[size_t(index)].type != kLayoutEntry ||
        m_editorFontHeight <= 0)
        return;
    // Letters of six pixels are still read; a text that needs smaller ones scrolls.
    const int least = std::min(m_editorFontHeight, 6);
    // The edit keeps two pixels each side of its text, and a pixel for the caret.
    const int room = m_fieldEdit.GetClientRect().Width() - 5;
    const std::string text = m_fieldEdit.GetWindowText();
    CClientDC dc(&m_fieldEdit);
    int height = m_editorFontHeight;
    for (; height > least; --height) {
        CFont font;
        font.CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New");
        CFont* old = dc.SelectObject(&font);
        const int width = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        if (width <= room)
            break;
    }
    if (height == m_editorTextHeight)
        return;
    m_fieldEdit.SetFont(nullptr, false);
    m_editorFont.DeleteObject();
    m_editorFont.CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New");
    m_fieldEdit.SetFont(&m_editorFont, true);
    m_choiceBox.SetFont(&m_editorFont, false);
    m_editorTextHeight = height;
}

int CFormWnd::FieldButtonsEdge() const
{
    const CRect client = GetClientRect();
    return client.right > 300 ? client.right : DeviceRectOfBox(CRect(0, 0, m_formWidth, 0)).right;
}

void CFormWnd::HideEditors()
{
    if (m_fieldEdit.GetSafeHwnd() && m_fieldEdit.IsWindowVisible()) {
        InvalidateEditorShadow();
        m_fieldEdit.ShowWindow(SW_HIDE);
    }
    if (m_choiceBox.GetSafeHwnd())
        m_choiceBox.ShowWindow(SW_HIDE);
    if (auto* buttons = FieldButtons())
        buttons->ShowWindow(SW_HIDE);
}

CFieldButtonPair* CFormWnd::FieldButtons() const
{
    if (!m_hasFieldButtons || !GetSafeHwnd())
        return nullptr;
    return dynamic_cast<CFieldButtonPair*>(GetDlgItem(kFieldButtonsId));
}

int CFormWnd::FitEditorFont(const LayoutItem* choice)
{
    CClientDC mapped(this);
    PrepareMapping(mapped);
    CSize value(0, 200);
    mapped.LPtoDP(&value);
    int height = std::max(1, std::abs(int(value.cy)) - 2);
    int width = 0;
    if (choice) {
        CFormField* field = m_currentField;
        CClientDC dc(this);
        const int client = GetClientRect().Width();
        for (;;) {
            CFont font;
            font.CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New");
            CFont* old = dc.SelectObject(&font);
            int widest = 10;
            for (int k = 0; field && k < field->GetChoiceCount(); ++k) {
                char label[kChoiceLabelSize] = {};
                field->GetChoiceLabel(k, label, sizeof label);
                widest = std::max(widest, int(dc.GetTextExtent(label).cx));
            }
            width = widest + GetSystemMetrics(SM_CXVSCROLL) + dc.GetTextExtent("X").cx;
            dc.SelectObject(old);
            // The list must fit in the window with 10 pixels to spare each side.
            if (width < client + 20 || height <= 1)
                break;
            --height;
        }
    }
    m_fieldEdit.SetFont(nullptr, false);
    m_choiceBox.SetFont(nullptr, false);
    m_editorFont.DeleteObject();
    m_editorFont.CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New");
    m_fieldEdit.SetFont(&m_editorFont, false);
    m_choiceBox.SetFont(&m_editorFont, false);
    m_editorFontHeight = m_editorTextHeight = height;
    return width;
}

void CFormWnd::PlaceChoiceBox(size_t index, int width)
{
    const LayoutItem& record = m_layout.items[index];
    CRect box = DeviceRectOfBox(RecordRect(record));
    box.OffsetRect(-GetScrollPos(SB_HORZ), -GetScrollPos(SB_VERT));
    // Closed, the list stands in its own box (as wide as its longest choice it covered
    // the boxes beside it); dropped down, it is as wide as its choices.
    CClientDC mapped(this);
    PrepareMapping(mapped);
    CSize value(0, 200);
    mapped.LPtoDP(&value);
    const int valueHeight = std::abs(int(value.cy));
    m_choiceBox.SetWindowPos(nullptr, box.left, box.top, box.Width(), box.Height() + 200,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_choiceBox.SetDroppedWidth(UINT(std::max(width + 10, int(box.Width()))));
    m_choiceBox.SetItemHeight(-1, UINT(valueHeight));
    m_choiceBox.SetItemHeight(0, UINT(valueHeight));
    m_choiceRect = CRect(box.left, box.top, box.left + (DeviceRectOfBox(RecordRect(record)).Width()), box.bottom);
    FitChoiceToField();
}

void CFormWnd::FitChoiceToField()
{
    CFormField* field = m_choiceBox.GetField();
    if (!field || !m_choiceBox.GetSafeHwnd() || m_editorFontHeight <= 0)
        return;
    std::vector<std::string> labels;
    std::vector<std::string> values;
    for (int k = 0; k < field->GetChoiceCount(); ++k) {
        char label[kChoiceLabelSize] = {};
        field->GetChoiceLabel(k, label, sizeof label);
        labels.emplace_back(label);
        char value[kChoiceValueSize] = {};
        field->GetChoiceValue(k, value, sizeof value);
        values.emplace_back(value);
    }
    // As the editor's letters: no smaller than six pixels, which are still read.
    const int least = std::min(m_editorFontHeight, 6);
    const int room = m_choiceBox.GetFieldTextRect().Width();
    CClientDC dc(&m_choiceBox);
    // The largest letters, from the editor's down to the least, in which the widest of
    // the texts fits the room, and that width.
    const auto fit = [&](const std::vector<std::string>& texts, int& widest) {
        int height = m_editorFontHeight;
        for (;; --height) {
            CFont font;
            font.CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New");
            CFont* old = dc.SelectObject(&font);
            widest = 0;
            for (const std::string& text : texts)
                widest = std::max(widest, int(dc.GetTextExtent(text).cx));
            dc.SelectObject(old);
            if (widest <= room || height <= least)
                return height;
        }
    };
    int widest = 0;
    int height = fit(labels, widest);
    // Choices too long even for the least letters and the blank beside the box (the
    // W-2's box 12 codes, sentences in a box for two letters): the closed box shows the
    // chosen value as the form prints it ("D"), in letters that fit, and the dropped
    // list the choices whole. The field stores the same choice either way.
    const bool byValue = widest > room && !WidenChoiceBox(widest - room);
    if (byValue) {
        height = fit(values, widest);
        if (widest > room)
            WidenChoiceBox(widest - room);
    }
    for (int k = 0; k < int(labels.size()); ++k)
        m_choiceBox.SetItemFieldText(k, byValue && values[size_t(k)] != labels[size_t(k)] ? values[size_t(k)] : "");
    if (height == m_editorTextHeight)
        return;
    m_fieldEdit.SetFont(nullptr, false);
    m_choiceBox.SetFont(nullptr, false);
    m_editorFont.DeleteObject();
    m_editorFont.CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New");
    m_fieldEdit.SetFont(&m_editorFont, false);
    m_choiceBox.SetFont(&m_editorFont, true);
    m_editorTextHeight = height;
}

bool CFormWnd::WidenChoiceBox(int extra)
{
    const int index = FocusableRecord(m_currentItem);
    if (index < 0 || m_layout.items[size_t(index)].type != kLayoutChoice)
        return false;
    // The blank beside the box on its line: up to the nearest record drawn either way
    // (a caption, another box, the side of a frame around it), a value margin clear of
    // it, within the form.
    const CRect box = NormalizedRecordRect(m_layout.items[size_t(index)]);
    int left = 0;
    int right = m_formWidth;
    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        const LayoutItem& item = m_layout.items[i];
        if (i == size_t(index) || item.type == kLayoutHeader || item.type == kLayoutHidden || !item.visible ||
            item.IsExitPlace())
            continue;
        const CRect other = NormalizedRecordRect(item);
        if (other.bottom <= box.top || other.top >= box.bottom)
            continue;
        if (other.left >= box.left && other.right <= box.right)
            continue; // within the box (its own border): the list stands over it
        if (other.right <= box.left) {
            left = std::max(left, int(other.right) + kValueMargin);
        } else if (other.left >= box.right) {
            right = std::min(right, int(other.left) - kValueMargin);
        } else if (item.type == kLayoutShape && other.left < box.left && other.right > box.right) {
            // A frame around the box (the W-2's around all its boxes): its sides bound
            // the blank.
            left = std::max(left, int(other.left) + kValueMargin);
            right = std::min(right, int(other.right) - kValueMargin);
        } else {
            return false; // something drawn across the box's line
        }
    }
    const CRect shown = DeviceRectOfBox(RecordRect(m_layout.items[size_t(index)]));
    const int freeLeft = std::max(0, int(shown.left - DeviceRectOfBox(CRect(left, 0, left, 0)).left));
    const int freeRight = std::max(0, int(DeviceRectOfBox(CRect(right, 0, right, 0)).left - shown.right));
    // Only where that lets every choice be read: a list whose choices are sentences (the
    // W-2's box 12 codes) stays in its box.
    if (extra > freeLeft + freeRight)
        return false;
    const int growLeft = std::min(extra, freeLeft);
    CRect place = m_choiceBox.GetWindowRect();
    ScreenToClient(&place);
    // As high as PlaceChoiceBox makes it, so that the list drops down as far.
    m_choiceBox.SetWindowPos(nullptr, place.left - growLeft, place.top, place.Width() + extra, shown.Height() + 200,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void CFormWnd::OnChoiceFocusLeft()
{
    if (!m_choiceBox.IsWindowVisible() || m_choiceBox.GetDroppedState())
        return;
    CWnd* focus = GetFocus();
    if (focus == &m_choiceBox || (focus && m_choiceBox.IsChild(focus)))
        return;
    const int index = FocusableRecord(m_currentItem);
    if (index >= 0 && m_layout.items[size_t(index)].type == kLayoutChoice)
        CommitChoice(size_t(index), true);
    m_choiceBox.ShowWindow(SW_HIDE);
    if (index >= 0)
        InvalidateRecord(size_t(index));
}

void CFormWnd::ScrollBoxIntoView(size_t index, bool refused)
{
    const CRect box = refused ? m_editorRect : DeviceRectOfBox(RecordRect(m_layout.items[index]));
    const int position = GetScrollPos(SB_VERT);
    const int height = GetClientRect().Height();
    ScrollTo(SB_VERT, refused ? RefusalScrollTarget(position, height, box.top, box.bottom)
                              : FocusScrollTarget(position, height, box.top, box.bottom));
    PlaceEditor();
}

int CFormWnd::NextFocusableRecord() const
{
    // Records that cannot take the focus are passed over; a number no record has ends
    // the way (the last item, or a gap in the numbers).
    bool exists = false;
    WORD n = WORD(m_currentItem + 1);
    while (FocusableRecord(n, &exists) < 0 && exists)
        ++n;
    return FocusableRecord(n);
}

LRESULT CFormWnd::OnNextField(WPARAM direction)
{
    bool exists = false;
    switch (direction) {
    case 0: {
        if (const int next = NextFocusableRecord(); next >= 0) {
            FocusItem(WORD(m_layout.items[size_t(next)].item), TRUE);
            break;
        }
        // The way ends here: the field takes its entry as any move would (stored, it is
        // shown as the form shows it), and Tab leaves the form for the control after it
        // in the parent's tab order (round to the bar's first button), as Shift+Tab on
        // the first field goes to the one before it. Enter and Down stay on the field.
        if (FocusItem(m_currentItem, TRUE) && GetKeyState(VK_TAB) < 0 && GetParent())
            GetParent()->SendMessage(WM_NEXTDLGCTL, 0, 0);
        break;
    }
    case 1: {
        WORD n = m_currentItem > 1 ? WORD(m_currentItem - 1) : WORD(0);
        while (n >= 1 && FocusableRecord(n, &exists) < 0 && exists)
            --n;
        if (n >= 1)
            FocusItem(n, TRUE);
        else if (GetKeyState(VK_TAB) < 0 && GetParent())
            // Shift+Tab on the first field leaves the form for the control before it in
            // the parent's tab order (the bar's buttons above it), as in a dialog; Up and
            // Left stay on the field.
            GetParent()->SendMessage(WM_NEXTDLGCTL, 1, 0);
        break;
    }
    case 2:
        FocusItem(m_currentItem, TRUE);
        break;
    default:
        break;
    }
    return 1;
}

LRESULT CFormWnd::OnGotoField(WPARAM field, LPARAM form)
{
    if (WORD(form) != m_formId || m_layout.IsEmpty())
        return 1;
    m_editorOnField = true;
    GoToField(WORD(field));
    return 1;
}

void CFormWnd::GoToField(WORD field)
{
    if (m_layout.IsEmpty())
        return;
    // The field asked for; else (none asked, or one the form does not show) the first
    // the user types into: item 1 may be a figure the module works out, or take no
    // focus at all.
    WORD item = 0;
    if (field != 0) {
        for (size_t i = 0; i < m_layout.items.size(); ++i) {
            CFormField* bound = m_binding.FieldOf(i);
            if (m_layout.items[i].IsField() && bound && bound->GetFieldId() == field) {
                item = WORD(m_layout.items[i].item);
                break;
            }
        }
    }
    if (item == 0 || FocusableRecord(item) < 0)
        item = FirstEntryItem();
    if (item != 0)
        FocusItem(item, TRUE);
}

void CFormWnd::DropEditor()
{
    m_editorOnField = false;
    HideEditors();
    if (const int index = FocusableRecord(m_currentItem); index >= 0)
        InvalidateRecord(size_t(index)); // the value is drawn in its box again
}

bool CFormWnd::HasKeyboard() const
{
    const CWnd* focus = GetFocus();
    return focus && GetSafeHwnd() && (focus == this || IsChild(focus));
}

// ---- Keys and the mouse ----

UINT CFormWnd::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
}

void CFormWnd::OnSetFocus(CWnd* oldWnd)
{
    CWnd::OnSetFocus(oldWnd);
    // Below the interview the current field may stand without its editor (the page had
    // the keyboard): it comes back there with the keyboard, once a click that brought the
    // keyboard has placed it on its own box or not.
    if (!m_editorOnField) {
        PostMessage(UWM_EDITORBACK);
        return;
    }
    GiveKeyboardToEditor();
}

void CFormWnd::GiveKeyboardToEditor()
{
    if (m_fieldEdit.IsWindowVisible())
        m_fieldEdit.SetFocus();
    else if (m_choiceBox.IsWindowVisible())
        m_choiceBox.SetFocus();
}

void CFormWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    m_hint.Show(FALSE);
    switch (nChar) {
    case VK_TAB:
        SendMessage(UWM_NEXTFIELD, GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
        return;
    case VK_RETURN:
    case VK_RIGHT:
    case VK_DOWN:
        SendMessage(UWM_NEXTFIELD, 0);
        return;
    case VK_LEFT:
    case VK_UP:
        SendMessage(UWM_NEXTFIELD, 1);
        return;
    case VK_SPACE: {
        const int index = FocusableRecord(m_currentItem);
        if (index >= 0 &&
            (m_layout.items[size_t(index)].type == kLayoutRadio || m_layout.items[size_t(index)].type == kLayoutCheck))
            ClickRecord(size_t(index));
        return;
    }
    case VK_PRIOR:
        OnVScroll(SB_PAGEUP, 0, nullptr);
        return;
    case VK_NEXT:
        OnVScroll(SB_PAGEDOWN, 0, nullptr);
        return;
    case VK_SHIFT:
    case VK_CONTROL:
        break;
    default:
        Beep(10, 100);
        break;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

int CFormWnd::RecordAtClientPoint(CPoint point) const
{
    const CPoint at = LayoutPointOfClient(point);
    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        const LayoutItem& item = m_layout.items[i];
        // Hidden records and records not drawn cannot be seen, so they are not clicked.
        if (!item.IsField() || item.type == kLayoutHidden || !item.visible || item.IsExitPlace())
            continue;
        const CRect box = NormalizedRecordRect(item);
        if (at.x >= box.left && at.x < box.right && at.y >= box.top && at.y < box.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

void CFormWnd::OnLButtonDown(UINT, CPoint point)
{
    m_hint.Show(FALSE);
    const int index = RecordAtClientPoint(point);
    if (index >= 0)
        ClickRecord(size_t(index));
}

void CFormWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    OnLButtonDown(flags, point);
}

void CFormWnd::OnRButtonDown(UINT, CPoint point)
{
    m_hint.Show(FALSE);
    const int index = RecordAtClientPoint(point);
    if (index < 0)
        return;
    const LayoutItem& item = m_layout.items[size_t(index)];
    m_editorOnField = true; // the click gives the form the keyboard
    // Only the focused field's editor stands on the form: any other field is drawn, and
    // the click reaches the window. A refused entry keeps the focus, and no menu opens.
    if (!FocusItem(WORD(item.item), TRUE))
        return;
    if (item.type == kLayoutEntry && m_fieldEdit.IsWindowVisible()) {
        m_fieldEdit.SetFocus();
        ClientToScreen(&point);
        m_fieldEdit.OpenFieldMenu(point, TPM_CENTERALIGN | TPM_RIGHTBUTTON);
    } else if (item.type == kLayoutChoice && m_choiceBox.IsWindowVisible()) {
        m_choiceBox.SetFocus();
    }
}

void CFormWnd::ClickRecord(size_t index)
{
    const LayoutItem& item = m_layout.items[index];
    m_editorOnField = true; // the click gives the form the keyboard
    const WORD number = WORD(item.item);
    switch (item.type) {
    case kLayoutEntry:
        if (FocusItem(number, TRUE) && m_fieldEdit.IsWindowVisible())
            m_fieldEdit.SetFocus();
        break;
    case kLayoutChoice:
        if (FocusItem(number, TRUE) && m_choiceBox.IsWindowVisible())
            m_choiceBox.SetFocus();
        break;
    case kLayoutRadio:
    case kLayoutCheck:
        if (!FocusItem(number, TRUE))
            return;
        HideEditors();
        ToggleMark(index);
        break;
    default:
        break;
    }
}

void CFormWnd::ToggleMark(size_t index)
{
    const LayoutItem& item = m_layout.items[index];
    CFormField* field = m_binding.FieldOf(index);
    if (!field || !m_copy)
        return;
    // Radio buttons pass the same gate as check boxes: a protected field never changes,
    // and a calculated one asks before it is overridden.
    if (field->TestFlag(FLD_PROTECTED)) {
        AfxMessageBox("You may not modify a protected field.", MB_OK);
        return;
    }
    if (field->TestFlag(FLD_CALCULATED) && !field->TestFlag(FLD_ENTERABLE | FLD_OVERRIDDEN)) {
        const int answer = ShowOverrideDialog(this, field, m_formId, FALSE);
        if (answer == kOverrideValue) {
            SetFieldOverride(field, TRUE);
        } else if (answer == kOpenSupportingForm) {
            const auto* locator = reinterpret_cast<const FormLocator*>(SendMessage(UWM_GETFOCUSFIELD));
            if (locator && OpenSupportingFormDialog(*locator))
                return;
        } else {
            return;
        }
    }
    if (!item.group.empty())
        m_copy->SelectGroupField(field->GetFieldId(), 1);
    else
        field->SetCheck(field->GetCheck() == 1 ? 0 : 1);
    RecordFieldEntry(*field, m_copy, false);
    RefreshValues();
}

/*
 * Runs each exchange in one pass over the dialog: RunDataExchange makes a CDataExchange and hands
 * it to the callback, whose DDX_ calls copy values in the direction m_bSaveAndValidate gives. The
 * DDX_ functions look up their control through PrepareCtrl or PrepareEditCtrl, which remember it.
 * That shared state is why a DDV_ check has to follow the DDX_ call of its own control: Fail
 * focuses the remembered control, and DDV_MaxChars limits it. A refused value travels as an
 * exception from Fail to RunDataExchange, so the calls after it do not run, while members stored
 * earlier in the pass keep their new values.
 */
#include "platform/framework/DataExchange.h"

#include "platform/framework/Resources.h"
#include "platform/system/Modal.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"
#include "platform/window/Wnd.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Strips spaces and tabs only: " 12 " gives a = 1 and b = 3, hence "12". For blank text a reaches
// b, the second loop stops at once and the result is empty.
std::string Trimmed(const std::string& text)
{
    size_t a = 0;
    size_t b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
        --b;
    return text.substr(a, b - a);
}

bool ParseLong(const std::string& text, long long& out)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(t.c_str(), &end, 10);
    // The whole text must be used up: "12a" stops at 'a' and is refused. out may have been written
    // even then, so callers parse into a local variable.
    return errno == 0 && end && *end == '\0';
}

bool ParseDouble(const std::string& text, double& out)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    // strtod accepts "inf" and "nan" as valid input; isfinite turns them down.
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

std::string TextOf(CDataExchange* dx, int id)
{
    CWnd* w = dx->PrepareEditCtrl(id);
    return w ? w->GetWindowText() : std::string();
}

void SetTextOf(CDataExchange* dx, int id, const std::string& text)
{
    if (CWnd* w = dx->PrepareEditCtrl(id))
        w->SetWindowText(text);
}

// The message comes first and the focus second, so that closing the message box cannot undo the
// focus Fail sets. It never returns, so callers may store the value straight after it.
[[noreturn]] void Refuse(CDataExchange* dx, const std::string& message)
{
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    dx->Fail();
}

std::string Number(double value)
{
    char buffer[64];
    // Fifteen significant digits hide binary rounding: 0.1 shows as "0.1", where seventeen digits
    // would show 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.*g", 15, value);
    return buffer;
}

// Shared by the integer DDX_Text overloads. Parsing in long long lets one range check serve them
// all: for a UINT, -1 and 4294967296 both parse but fall outside 0 to 4294967295 and are refused.
template <class T> void TextNumber(CDataExchange* dx, int id, T& value, long long min, long long max, UINT prompt)
{
    if (dx->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseLong(TextOf(dx, id), v) || v < min || v > max)
            Refuse(dx, LoadString(prompt));
        // Reached only when the value parsed and lies in range, so the cast keeps it intact and a
        // refused text leaves the member unchanged.
        value = static_cast<T>(v);
    } else {
        SetTextOf(dx, id, std::to_string(value));
    }
}

} // namespace

CDataExchange::CDataExchange(CWnd* dialog, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{}

CWnd* CDataExchange::PrepareCtrl(int id)
{
    m_last = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    m_lastEdit = false;
    if (!m_last)
        std::fprintf(stderr, "Data exchange: the dialog has no control %d\n", id);
    return m_last;
}

CWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CWnd* w = PrepareCtrl(id);
    // Must follow PrepareCtrl, which resets the flag. A null or non-edit control gives false, and
    // Fail then sets the focus without selecting text.
    m_lastEdit = dynamic_cast<CEdit*>(w) != nullptr;
    return w;
}

void CDataExchange::Fail()
{
    // The window is checked again because a message box may have run since the control was
    // prepared. When loading, or without a control, only the exception is thrown.
    if (m_bSaveAndValidate && m_last && IsWindow(m_last->GetSafeHwnd())) {
        m_last->SetFocus();
        if (m_lastEdit)
            m_last->SendMessage(EM_SETSEL, 0, -1);
    }
    throw DataExchangeFailure{};
}

// ---- Text ----

void DDX_Text(CDataExchange* dx, int id, std::string& value)
{
    if (dx->m_bSaveAndValidate)
        value = TextOf(dx, id);
    else
        SetTextOf(dx, id, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    TextNumber(dx, id, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    TextNumber(dx, id, value, 0, UINT32_MAX, AFX_IDP_PARSE_UINT);
}

// Keeps to the 32-bit range even where long is 64 bits wide, so 3000000000 is refused on saving.
void DDX_Text(CDataExchange* dx, int id, long& value)
{
    TextNumber(dx, id, value, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    if (dx->m_bSaveAndValidate) {
        double v = 0;
        if (!ParseDouble(TextOf(dx, id), v))
            Refuse(dx, LoadString(AFX_IDP_PARSE_REAL));
        value = v;
    } else {
        SetTextOf(dx, id, Number(value));
    }
}

// ---- Buttons ----

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    auto* button = dynamic_cast<CButton*>(dx->PrepareCtrl(id));
    if (!button)
        return;
    if (dx->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value);
}

// Goes through the int overload. An indeterminate box saves as false; if the control is missing, v
// keeps its starting value and the member does not change.
void DDX_Check(CDataExchange* dx, int id, bool& value)
{
    int v = value ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(dx, id, v);
    value = v == BST_CHECKED;
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    CWnd* first = dx->PrepareCtrl(id);
    if (!first)
        return;
    // Reset only once the first control is found, so a missing group leaves the member as it was.
    // The negative value also marks that no checked button has been met yet, which makes the first
    // one win.
    if (dx->m_bSaveAndValidate)
        value = -1;
    // The group: first and the controls after it up to the next WS_GROUP.
    int index = 0;
    for (CWnd* w = first; w; w = w->GetWindow(GW_HWNDNEXT)) {
        if (w != first && (w->GetStyle() & WS_GROUP))
            break;
        auto* radio = dynamic_cast<CButton*>(w);
        // Other controls in the group are passed over without raising index: for radio, label,
        // radio the second radio button has index 1. On loading, a value of -1 matches no index
        // and clears them all.
        if (!radio)
            continue;
        const UINT kind = radio->GetButtonStyle() & BS_TYPEMASK;
        if (kind != BS_RADIOBUTTON && kind != BS_AUTORADIOBUTTON)
            continue;
        if (dx->m_bSaveAndValidate) {
            if (radio->GetCheck() == BST_CHECKED && value < 0)
                value = index;
        } else {
            radio->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

// ---- Lists ----

void DDX_CBIndex(CDataExchange* dx, int id, int& index)
{
    auto* combo = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
    if (!combo)
        return;
    if (dx->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_CBString(CDataExchange* dx, int id, std::string& value)
{
    auto* combo = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
    if (!combo)
        return;
    if (dx->m_bSaveAndValidate) {
        value = combo->GetWindowText();
        return;
    }
    // Selects the first entry that begins with the text; an editable combo box shows
    // the text even when no entry matches.
    if (combo->SelectString(-1, value) == CB_ERR)
        combo->SetWindowText(value);
}

void DDX_CBStringExact(CDataExchange* dx, int id, std::string& value)
{
    auto* combo = dynamic_cast<CComboBox*>(dx->PrepareCtrl(id));
    if (!combo)
        return;
    if (dx->m_bSaveAndValidate) {
        value = combo->GetWindowText();
        return;
    }
    // An exact match matters where one entry begins with another: with "10" listed before "1", a
    // search by beginning for "1" would select "10".
    const int index = combo->FindStringExact(-1, value);
    if (index == CB_ERR)
        combo->SetWindowText(value);
    else
        combo->SetCurSel(index);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index)
{
    auto* list = dynamic_cast<CListBox*>(dx->PrepareCtrl(id));
    if (!list)
        return;
    if (dx->m_bSaveAndValidate)
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

void DDX_LBString(CDataExchange* dx, int id, std::string& value)
{
    auto* list = dynamic_cast<CListBox*>(dx->PrepareCtrl(id));
    if (!list)
        return;
    if (dx->m_bSaveAndValidate) {
        const int sel = list->GetCurSel();
        // With no selection the member becomes empty rather than keeping its old text.
        value = sel >= 0 ? list->GetText(sel) : std::string();
    } else if (list->SelectString(-1, value) == LB_ERR) {
        // No entry begins with the text, so the selection is cleared instead of leaving an
        // unrelated entry selected.
        list->SetCurSel(-1);
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // DoDataExchange runs on every load and save, but binding happens once. This early return does
    // not prepare the control, so LastControl still names the one before it.
    if (control.GetSafeHwnd())
        return;
    CWnd* w = dx->PrepareCtrl(id);
    if (!w || !control.SubclassWindow(w->GetSafeHwnd()))
        std::fprintf(stderr, "Data exchange: control %d could not be bound\n", id);
}

// ---- Validation ----

void DDV_MaxChars(CDataExchange* dx, const std::string& value, int max)
{
    if (dx->m_bSaveAndValidate) {
        // Counts the bytes of the string. The DDX_ call has already stored the text in the member
        // by the time it is refused here.
        if (static_cast<int>(value.size()) > max) {
            std::string message;
            AfxFormatString1(message, AFX_IDP_PARSE_STRING_SIZE, std::to_string(max));
            Refuse(dx, message);
        }
    } else if (auto* edit = dynamic_cast<CEdit*>(dx->LastControl())) {
        edit->LimitText(max);
    } else if (auto* combo = dynamic_cast<CComboBox*>(dx->LastControl())) {
        combo->LimitText(max);
    }
}

namespace {

// Both bounds are allowed: for 1 to 10, 10 passes and 11 is refused. The text function formats the
// bounds for the message, so the double check can show them as DDX_Text shows its values.
template <class T> void CheckRange(CDataExchange* dx, T value, T min, T max, UINT prompt, std::string (*text)(T))
{
    if (dx->m_bSaveAndValidate && (value < min || value > max)) {
        std::string message;
        AfxFormatString2(message, prompt, text(min), text(max));
        Refuse(dx, message);
    }
}

template <class T> std::string Decimal(T value)
{
    return std::to_string(value);
}

} // namespace

void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max)
{
    CheckRange(dx, value, min, max, AFX_IDP_PARSE_INT_RANGE, &Decimal<int>);
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max)
{
    CheckRange(dx, value, min, max, AFX_IDP_PARSE_INT_RANGE, &Decimal<UINT>);
}

void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max)
{
    CheckRange(dx, value, min, max, AFX_IDP_PARSE_INT_RANGE, &Decimal<long>);
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double min, double max)
{
    CheckRange(dx, value, min, max, AFX_IDP_PARSE_REAL_RANGE, &Number);
}

// Catches only DataExchangeFailure; other exceptions pass on to the caller. The CDataExchange
// lives for this one run, so no remembered control carries over to the next.
bool RunDataExchange(CWnd* wnd, bool saveAndValidate, const std::function<void(CDataExchange*)>& exchange)
{
    CDataExchange dx(wnd, saveAndValidate);
    try {
        exchange(&dx);
    } catch (const DataExchangeFailure&) {
        return false;
    }
    return true;
}

#include "interview/TaxEdit.h"

#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModuleInterface.h"
#include "html/HTMLWnd.h"
#include "html/PageViewSeams.h"
#include "interview/TaxControlSupport.h"
#include "interview/TaxFormControls.h"
#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"
#include "ui/HintWnd.h"
#include "ui/Messages.h"

#include <fmt/format.h>

namespace {

// The field's value as an edit shows it: amounts and numbers empty for 0; an amount
// with its cents, as every amount of a page is shown (a whole-dollar one's are .00).
std::string DisplayText(CFormField& field, CFormCopy* copy)
{
    switch (field.GetType()) {
    case FIELD_MONEY: {
        const int64_t cents = field.GetMoney();
        return cents == 0
                   ? std::string()
                   : FormatMoney(field.TestFlag(FLD_WHOLEDOLLARS) ? kMoneyWholeDollars | kMoneyZeroCents : 0, cents);
    }
    case FIELD_INTEGER: {
        const int32_t value = field.GetInteger();
        return value == 0 ? std::string() : fmt::format("{}", value);
    }
    case FIELD_DECIMAL: {
        const double value = field.GetDecimal();
        if (value == 0.0)
            return {};
        CFormManager* forms = copy ? copy->GetFormManager() : nullptr;
        CTaxModule* module = forms ? theModuleManager.FindModuleByFormManager(forms) : nullptr;
        std::string text;
        FormatDecimal(value, GetFieldDecimals(module, copy ? copy->GetFormId() : 0, field.GetFieldId()), text);
        return text;
    }
    default: {
        char text[256] = {};
        field.GetText(text, sizeof text);
        return text;
    }
    }
}

// The dialog, pop-up or main window a window lies in (itself when it is one); null for
// none (the focus in another program's window).
const CWnd* OuterWindow(const CWnd* window)
{
    while (window && (window->GetStyle() & WS_CHILD) && window->GetParent())
        window = window->GetParent();
    return window;
}

// Whether a window is the page's details button or lies in it.
bool InDetailsButton(const CHTMLWnd* page, const CWnd* window)
{
    const CWnd* details = page ? page->GetDetailsButton() : nullptr;
    return window && details && (window == details || details->IsChild(window));
}

} // namespace

void CTaxEdit::UpdateFromField()
{
    CFormField* field = GetField();
    if (!m_lastCommitAccepted || !field || !GetSafeHwnd())
        return;
    const std::string text = DisplayText(*field, m_pCopy);
    if (GetWindowText() != text)
        SetWindowText(text);
}

void CTaxEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CHTMLWnd* page = PageViewOf(this);
    switch (nChar) {
    case VK_TAB:
        if (page)
            page->SendMessage(UWM_NEXTFIELD, GetKeyState(VK_SHIFT) < 0 ? 1 : 0,
                              reinterpret_cast<LPARAM>(GetSafeHwnd()));
        return;
    case VK_RETURN:
        if (page)
            page->SendMessage(UWM_NEXTFIELD, 0, reinterpret_cast<LPARAM>(GetSafeHwnd()));
        return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        if (page)
            page->SendMessage(WM_KEYDOWN, nChar, 0);
        return;
    default:
        CFieldEdit::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CTaxEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Tab and Enter moved the focus when they went down; their characters are dropped,
    // or the page would move it a second time.
    if (nChar == VK_TAB || nChar == VK_RETURN)
        return;
    CFieldEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CTaxEdit::OnSetFocus(CWnd* oldWnd)
{
    CFieldEdit::OnSetFocus(oldWnd);
    if (RecordFocus(this, m_pCopy, GetField(), m_pControl) && IsInterviewView(ViewOf(this))) {
        if (CHTMLWnd* page = PageViewOf(this))
            page->PlaceDetailsButton(this);
    }
    // The field's value is shown again unless the box holds an entry not yet stored: the
    // details' total, put in while the box lacked the keyboard (a dialog had it), is the
    // entry, not the amount it replaces.
    if (!GetModify())
        UpdateFromField();
    CHTMLWnd* page = PageViewOf(this);
    if (GetField() && GetField()->GetType() == FIELD_DATE && page &&
        !(page->GetHint().GetSafeHwnd() && page->GetHint().IsWindowVisible()))
        ShowPageCalendar(page, this, false);
    // The focus back from another window (a dialog, a message box, a menu, the calendar,
    // another program, the details button's dialog) finds the entry as it was left: its
    // caret where it was, nothing selected that was not. Otherwise an accepted value is
    // selected whole, to be typed over; a refused one is left as it is, to be corrected.
    const bool back =
        m_left.forAnotherWindow && (OuterWindow(oldWnd) != OuterWindow(this) || InDetailsButton(page, oldWnd));
    m_left.forAnotherWindow = false;
    if (back && GetWindowText() == m_left.text)
        SetSel(m_left.start, m_left.end);
    else if (m_lastCommitAccepted)
        SetSel(0, -1);
    else
        SetSel(-1, 0);
}

void CTaxEdit::OnKillFocus(CWnd* newWnd)
{
    CHTMLWnd* page = PageViewOf(this);
    // The details button takes the keyboard with the picture button inside it: pressed,
    // it stays where it is, for the release to click it. Its dialog gives the keyboard
    // back to the field, which goes on as it was left, as from any other window.
    const bool toDetails = InDetailsButton(page, newWnd);
    m_left.forAnotherWindow = toDetails || OuterWindow(newWnd) != OuterWindow(this);
    GetSel(m_left.start, m_left.end);
    m_left.text = GetWindowText();
    CFieldEdit::OnKillFocus(newWnd);
    RecordFocusLeft(this, newWnd);
    if (!page)
        return;
    if (IsInterviewView(page->GetParent()) && !toDetails)
        page->PlaceDetailsButton(nullptr);
    // Every loss of the focus commits; an accepted value is shown as it was stored.
    const HWND self = GetSafeHwnd();
    const bool accepted = page->SendMessage(UWM_COMMITFIELD) != 0;
    if (!IsWindow(self))
        return;
    m_lastCommitAccepted = accepted;
    UpdateFromField();
    // The value shown as it was stored (an amount with its commas) has its caret at the end.
    if (const std::string shown = GetWindowText(); shown != m_left.text) {
        m_left.text = shown;
        m_left.start = m_left.end = static_cast<int>(shown.size());
    }
}

void CTaxEdit::OnTextChanged()
{
    m_keyRefused = IsHintShown();
    if (!IsHintShown()) {
        m_lastCommitAccepted = true;
        if (CHTMLWnd* page = PageViewOf(this); page && page->GetHint().GetSafeHwnd())
            page->GetHint().Show(FALSE);
    }
    if (GetModify()) {
        const std::string text = GetWindowText();
        NotifyFieldChanged(this, m_pCopy, GetField(), text.c_str(), 0);
    }
}

void CTaxEdit::AfterClearOverride()
{
    // No entry stands, refused or not: the page takes the field's own value, which
    // clears its hold on the field and the hint.
    m_keyRefused = false;
    m_lastCommitAccepted = true;
    UpdateFromField();
    if (CHTMLWnd* page = PageViewOf(this))
        page->SendMessage(UWM_COMMITFIELD);
    const std::string text = GetWindowText();
    NotifyFieldChanged(this, m_pCopy, GetField(), text.c_str(), 0);
}

void CTaxEdit::AfterEscToggle()
{
    // Esc put a whole text back: no refused key of the entry stands, nor its hint.
    m_keyRefused = false;
    if (CHTMLWnd* page = PageViewOf(this); page && page->GetHint().GetSafeHwnd())
        page->GetHint().Show(FALSE);
    const std::string text = GetWindowText();
    NotifyFieldChanged(this, m_pCopy, GetField(), text.c_str(), 0);
}

void CTaxEdit::AfterRefusedKey()
{
    m_keyRefused = GetModify();
}

bool CTaxEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_CTLCOLOREDIT || !GetField())
        return CFieldEdit::OnChildNotify(message, wParam, lParam, result);
    auto* dc = reinterpret_cast<CDC*>(wParam);
    CFormField* field = GetField();
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    if (field->TestFlag(FLD_PROTECTED))
        text = 0x808080;
    else if (field->TestFlag(FLD_OVERRIDDEN))
        text = RGB(255, 0, 0);
    else if (field->TestFlag(FLD_CALCULATED) && !field->TestFlag(FLD_ENTERABLE))
        text = RGB(0, 0, 255);
    dc->SetTextColor(text);
    const bool focused = GetFocus() == this;
    CBrush& brush = focused ? m_focusBrush : m_windowBrush;
    const COLORREF background = focused ? kFocusColor : GetSysColor(COLOR_WINDOW);
    if (!brush.IsCreated())
        brush.CreateSolidBrush(background);
    dc->SetBkColor(background);
    if (result)
        *result = reinterpret_cast<LRESULT>(&brush);
    return true;
}

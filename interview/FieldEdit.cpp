#include "interview/FieldEdit.h"

#include "core/DetailList.h"
#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/TaxModuleInterface.h"
#include "html/HTMLWnd.h"
#include "html/PageFieldEditor.h"
#include "html/PageViewSeams.h"
#include "interview/FieldEditSeams.h"
#include "interview/FieldMask.h"
#include "interview/FieldOverride.h"
#include "platform/framework/Menu.h"
#include "platform/system/Modal.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <fmt/format.h>

namespace {

constexpr char kProtectedMessage[] = "You may not modify a protected field";
constexpr char kDisplayOnlyMessage[] =
    "You can not enter information directly into forms 1040A and 1040EZ. These forms are for your reference "
    "only.\n\nThese forms will automatically calculate as you complete your return using either the Q&A or Forms "
    "method of entry.\n\nWhen it comes time to file your return, we will automatically print or electronically file "
    "the appropriate 1040 form based on information in your return.\n\n If you wish to see where a value is "
    "transfering from, click on the Get Supporting Form icon beside the field, or click on Get Supporting Form item "
    "under the Edit menu.";
constexpr DWORD kGetDlgCodeExtra = 0x87; // arrows, Tab, all keys and characters reach the edit

bool ShiftDown()
{
    return GetKeyState(VK_SHIFT) < 0;
}

bool ControlDown()
{
    return GetKeyState(VK_CONTROL) < 0;
}

// The window view below the interview: its form's editor asks its own questions before
// a calculated value changes and has no Esc switch.
bool IsLowerWindowView(const CWnd* wnd)
{
    return wnd && wnd == AppServices().GetLowerPane();
}

} // namespace

void CFieldEdit::SetText(const std::string& text)
{
    m_hintShown = false; // a text put in whole is no refused key
    SetWindowText(text);
}

bool CFieldEdit::NeedsConfirmation() const
{
    return m_pField && m_pField->TestFlag(FLD_CALCULATED) &&
           !m_pField->TestFlag(FLD_ENTERABLE | FLD_OVERRIDDEN | FLD_PROTECTED);
}

void CFieldEdit::RejectKey(int kind)
{
    Beep(10, 100);
    const HWND self = GetSafeHwnd();
    if (CWnd* parent = GetParent())
        parent->SendMessage(UWM_INVALIDENTRY, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(m_pField));
    if (!IsWindow(self))
        return;
    m_hintShown = true;
    AfterRefusedKey();
}

const FormLocator* CFieldEdit::AskFocusLocator()
{
    CWnd* parent = GetParent();
    return parent ? reinterpret_cast<const FormLocator*>(parent->SendMessage(UWM_GETFOCUSFIELD)) : nullptr;
}

void CFieldEdit::ShowProtectedMessage(const FormLocator* locator)
{
    CTaxModule* module = locator ? theModuleManager.GetModule(locator->moduleIndex) : nullptr;
    const std::string form = module ? module->GetFormName(locator->formId) : std::string();
    if (form == "USF1040EZ" || form == "USF1040A")
        MessageBox(kDisplayOnlyMessage, "Brelix 2007", MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(kProtectedMessage, MB_OK);
}

bool CFieldEdit::AllowChange()
{
    if (!m_pField)
        return true;
    const FormLocator* locator = AskFocusLocator();
    if (NeedsConfirmation()) {
        // The question takes the focus, and the selection with it; the key that asked
        // replaces what was selected, as it would have without the question.
        int selStart = 0;
        int selEnd = 0;
        GetSel(selStart, selEnd);
        CWnd* parent = GetParent();
        CWnd* grandparent = parent ? parent->GetParent() : nullptr;
        bool allowed = false;
        if (IsLowerWindowView(grandparent)) {
            CAlterValueDlg warning(this);
            allowed = warning.DoModal() == IDYES &&
                      (!IsEFileModule(ModuleNameOfField(m_pField)) ||
                       AfxMessageBox(kOverrideEFileQuestion, MB_ICONWARNING | MB_YESNO) == IDYES);
        } else {
            const int answer = RunOverrideDialog(this, m_pField, locator ? locator->formId : 0, false);
            if (answer == 1026) {
                // The supporting form instead; the edit keeps the focus when none opened.
                const FormLocator where = locator ? *locator : FormLocator{};
                if (!OpenSupportingForm(where))
                    SetFocus();
                return false;
            }
            allowed = answer == 1027;
        }
        if (allowed)
            SetFieldOverride(m_pField, TRUE);
        // Refused too, the field is as it was before the key: the next key again
        // replaces what was selected.
        SetFocus();
        SetSel(selStart, selEnd);
        return allowed;
    }
    if (m_pField->TestFlag(FLD_PROTECTED)) {
        ShowProtectedMessage(locator);
        return false;
    }
    return true;
}

// ---- Messages ----

LRESULT CFieldEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_GETEDITFIELD:
        return reinterpret_cast<LRESULT>(m_pField);
    case WM_CONTEXTMENU:
        // The menu key asks at no point (-1, -1): the field's own menu opens at the field.
        // A right click opened it when the button went down. The edit control's stock
        // menu never opens: it would change the text past the guard below.
        if (LOWORD(static_cast<uintptr_t>(lParam)) == 0xFFFF && HIWORD(static_cast<uintptr_t>(lParam)) == 0xFFFF)
            OpenFieldMenuAtField();
        return 0;
    case WM_PASTE:
        if (!m_mask.empty())
            return PasteShaped() ? 1 : 0;
        [[fallthrough]];
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
        // Every way of changing the text passes the same guard as typing, and Esc
        // brings back the text from before it, as after a key.
        if (!AllowChange())
            return 0;
        NoteEditBegins();
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

UINT CFieldEdit::OnGetDlgCode()
{
    return CEdit::OnGetDlgCode() | kGetDlgCodeExtra;
}

void CFieldEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_dropNextChar) {
        // The character of a Ctrl key that ran its command when it went down, before any
        // other meaning of it: Ctrl+M's is a carriage return, which would move on as Enter.
        m_dropNextChar = false;
        return;
    }
    CWnd* parent = GetParent();
    if (parent)
        parent->SendMessage(UWM_ENSUREVISIBLE);
    switch (nChar) {
    case VK_ESCAPE:
        if (parent)
            parent->SendMessage(UWM_CANCELENTRY);
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    case VK_RETURN:
        if (parent)
            parent->SendMessage(UWM_NEXTFIELD, 0, 0);
        return;
    case VK_TAB:
        if (parent)
            parent->SendMessage(UWM_NEXTFIELD, ShiftDown() ? 1 : 0, 0);
        return;
    default:
        break;
    }
    if (nChar < 0x20 && nChar != VK_BACK) {
        CEdit::OnChar(nChar, nRepCnt, nFlags); // Ctrl+C and the like: the edit's own shortcuts
        return;
    }
    if (nChar != VK_BACK && IsRefusedKey(static_cast<char>(nChar)))
        return; // judged before the override question: a refused key asks nothing
    if (!AllowChange())
        return;
    if (nChar == VK_BACK) {
        WithMaskOff([&] { CEdit::OnChar(nChar, nRepCnt, nFlags); });
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

bool CFieldEdit::WithMaskOff(const std::function<void()>& change)
{
    // The mask judges the character before the caret as one just typed: after a
    // deletion that is a character of the text as it was, and a shaped paste is shaped
    // already, so neither is judged or completed again.
    const HWND self = GetSafeHwnd();
    m_skipMask = true;
    change();
    if (!IsWindow(self))
        return false;
    m_skipMask = false;
    return true;
}

void CFieldEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    m_hintShown = false;
    m_dropNextChar = false;
    CWnd* parent = GetParent();
    switch (nChar) {
    case VK_UP:
        if (parent)
            parent->SendMessage(UWM_NEXTFIELD, 1, 0);
        return;
    case VK_DOWN:
        if (parent)
            parent->SendMessage(UWM_NEXTFIELD, 0, 0);
        return;
    case VK_NEXT:
        if (parent)
            parent->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        return;
    case VK_PRIOR:
        if (parent)
            parent->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
        return;
    case VK_ESCAPE:
        // The first Esc closes the field's open calendar, as the calendar's own Esc does.
        if (IsPageCalendarOpen()) {
            ClosePageCalendar();
            return;
        }
        EscToggle();
        return;
    case VK_DELETE: {
        int start = 0;
        int end = 0;
        GetSel(start, end);
        if (m_pField && m_pField->TestFlag(FLD_OVERRIDDEN) && start == 0 && end == GetWindowTextLength() && end > 0) {
            m_skipNextUpdate = true;
            ClearOverride();
            return;
        }
        if (ShiftDown()) {
            SendMessage(WM_CUT);
            return;
        }
        if (!AllowChange())
            return;
        NoteEditBegins();
        WithMaskOff([&] { CEdit::OnKeyDown(nChar, nRepCnt, nFlags); });
        return;
    }
    case VK_INSERT:
        if (ShiftDown()) {
            SendMessage(WM_PASTE);
            return;
        }
        break;
    case VK_F10:
        // Shift+F10, as the menu key: the field's menu from the keyboard.
        if (ShiftDown() && !ControlDown()) {
            OpenFieldMenuAtField();
            return;
        }
        break;
    default:
        if (ControlDown() && GetKeyState(VK_MENU) >= 0 && (nChar == 'D' || nChar == 'M')) {
            // The keys the field's menu names: Ctrl+D its details, Ctrl+M its supporting
            // form, when the menu offers them. Their characters (Ctrl+M is a carriage
            // return) type nothing.
            m_dropNextChar = true;
            RunMenuCommand(nChar == 'D' ? ID_EDIT_ADDDETAILS : ID_EDIT_OPENSUPPORTINGFORM);
            return;
        }
        break;
    }
    NoteEditBegins();
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFieldEdit::NoteEditBegins()
{
    if (!GetModify()) {
        m_textBefore = GetWindowText();
        m_editedText.reset();
    }
}

bool CFieldEdit::IsRefusedKey(char typed)
{
    int start = 0;
    int end = 0;
    GetSel(start, end);
    const std::string text = GetWindowText();
    const int limit = static_cast<int>(GetLimitText());
    const MaskResult result = TypeOverSelection(text, start, end, typed, !m_mask.empty(), limit,
                                                [this, limit](std::string_view after, int caret) {
                                                    return ApplyFieldMask(after, caret, m_mask, m_entryType, limit);
                                                });
    if (result.refusal >= 0) {
        RejectKey(result.refusal);
        return true;
    }
    if (result.full) {
        Beep(10, 100); // a text at its length: the platform's edit beeps too
        return true;
    }
    return false;
}

void CFieldEdit::EscToggle()
{
    CWnd* parent = GetParent();
    CWnd* grandparent = parent ? parent->GetParent() : nullptr;
    if (!grandparent || IsLowerWindowView(grandparent))
        return;
    if (!GetModify()) {
        // Nothing typed since the field took its value: only a refused key's hint may stand.
        AfterEscToggle();
        return;
    }
    // A calculated field holds nothing typed, unless it is overridden: then Esc switches
    // as in any field.
    if (m_pField && m_pField->TestFlag(FLD_CALCULATED) && !m_pField->TestFlag(FLD_ENTERABLE | FLD_OVERRIDDEN))
        return;
    const std::string current = GetWindowText();
    std::string shown;
    if (current != m_textBefore) {
        shown = m_textBefore;
        m_editedText = current;
    } else if (m_editedText) {
        shown = *m_editedText;
    } else {
        // The text is still what it was when typing began (only refused keys came since):
        // there is nothing to put aside or bring back, and nothing of the entry stands.
        SetModify(false);
        AfterEscToggle();
        return;
    }
    SetWindowText(shown);
    SetModify(true);
    const int end = static_cast<int>(shown.size());
    SetSel(end, end);
    AfterEscToggle();
}

bool CFieldEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_COMMAND) {
        if (HIWORD(wParam) == EN_UPDATE) {
            OnUpdate();
            return false;
        }
        if (HIWORD(wParam) == EN_CHANGE) {
            OnTextChanged();
            return false;
        }
    }
    return CEdit::OnChildNotify(message, wParam, lParam, result);
}

void CFieldEdit::OnUpdate()
{
    if (m_mask.empty() || m_skipMask)
        return;
    if (m_skipNextUpdate) {
        m_skipNextUpdate = false;
        return;
    }
    int caret = 0;
    int end = 0;
    GetSel(caret, end);
    const std::string text = GetWindowText();
    if (caret < 1 || caret > static_cast<int>(m_mask.size()))
        return;
    MaskResult result = ApplyFieldMask(text, caret, m_mask, m_entryType, static_cast<int>(GetLimitText()));
    if (result.beep)
        Beep(10, 100);
    if (result.askYear)
        ConfirmYear(result);
    if (result.refusal >= 0)
        RejectKey(result.refusal);
    if (result.text != text) {
        // Made inside the change notification, this rewrite sends no notification of its own.
        SetWindowText(result.text);
        SetModify(true);
    }
    SetSel(result.caret, result.caret, true);
}

void CFieldEdit::ConfirmYear(MaskResult& result)
{
    const std::string year = result.text.substr(6, 4);
    if (AfxMessageBox(fmt::format("Is {} the correct year?", year), MB_ICONQUESTION | MB_YESNO) != IDYES) {
        result.text.resize(std::min<size_t>(result.text.size(), 6));
        result.caret = std::min(result.caret, 6);
    }
}

bool CFieldEdit::PasteShaped()
{
    if (GetStyle() & ES_READONLY)
        return false;
    int start = 0;
    int end = 0;
    GetSel(start, end);
    const std::string text = GetWindowText();
    const std::string pasted = GetPasteText();
    const int limit = static_cast<int>(GetLimitText());
    // The filter judges only the character before the caret: the pasted text is typed
    // through it one character at a time, judged before the edit changes, as keys are.
    MaskResult result = PasteOverSelection(text, start, end, pasted, m_entryType == FIELD_MONEY, limit,
                                           [this, limit](std::string_view after, int caret) {
                                               return ApplyFieldMask(after, caret, m_mask, m_entryType, limit);
                                           });
    if (result.refusal >= 0) {
        // Refused as a key is: nothing changes, no question is asked, the hint says why.
        RejectKey(result.refusal);
        return false;
    }
    // An empty paste changes nothing either, but passes the guard as every paste does.
    if (!AllowChange())
        return false;
    NoteEditBegins();
    if (pasted.empty())
        return false;
    if (result.askYear)
        ConfirmYear(result);
    m_hintShown = false;
    // The whole text is replaced, as the filter may have written literals outside the
    // selection.
    SetSel(0, -1, true);
    if (WithMaskOff([&] { ReplaceSel(result.text, true); }))
        SetSel(result.caret, result.caret);
    return true;
}

bool CFieldEdit::PreTranslateMessage(MSG* msg)
{
    if (PageCalendarTakesKey(this, *msg))
        return true;
    return CEdit::PreTranslateMessage(msg);
}

void CFieldEdit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    // Only this field's calendar: a dialog opened from the field may have one of its own.
    if (newWnd && !IsPageCalendarWindow(newWnd) && PageCalendarField() == this)
        ClosePageCalendar();
}

void CFieldEdit::OnMove(int x, int y)
{
    CEdit::OnMove(x, y);
    if (m_entryType == FIELD_DATE && IsPageCalendarOpen())
        TrackPageCalendar();
}

void CFieldEdit::OnLButtonDblClk(UINT flags, CPoint point)
{
    CEdit::OnLButtonDblClk(flags, point);
    if (AppServices().QueryUpperPane().kind == UpperPaneView::Interview || !m_pField ||
        !m_pField->TestFlag(FLD_SUPPORTED))
        return;
    if (const FormLocator* locator = AskFocusLocator())
        OpenSupportingForm(*locator);
}

// ---- The right-button menu ----

bool CFieldEdit::HasFieldMenu() const
{
    // The form window's editor has no menu while the interview fills the upper pane.
    return !((!m_pField || !IsPageEdit()) && AppServices().QueryUpperPane().kind == UpperPaneView::Interview);
}

void CFieldEdit::RunMenuCommand(UINT id)
{
    if (!HasFieldMenu())
        return;
    CMenu menu;
    CMenu* popup = menu.LoadMenu(kContextMenuId) ? menu.GetSubMenu(1) : nullptr;
    if (!popup)
        return;
    PrepareContextMenu(*popup);
    if (popup->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))
        return;
    SendMessage(WM_COMMAND, id, 0);
}

void CFieldEdit::OnRButtonDown(UINT flags, CPoint point)
{
    if (!HasFieldMenu())
        return;
    CWnd* focus = GetFocus();
    if (focus != this) {
        if (auto* other = dynamic_cast<CFieldEdit*>(focus); other && other->IsPageEdit()) {
            CWnd* page = other->GetParent();
            if (page && page->SendMessage(UWM_COMMITFIELD) == 0)
                return; // a refused entry keeps the focus where it is
        }
        SetFocus();
    }
    // The toolkit gives the clicked edit the focus before this handler runs, so the field
    // left has been committed already: when it was refused, no menu opens here.
    if (auto* page = dynamic_cast<CHTMLWnd*>(GetParent())) {
        CPageFieldEditor* pending = page->GetFocusedEditor();
        if (pending && &pending->EditorWindow() != this && !pending->WasLastCommitAccepted())
            return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    if (!OpenFieldMenu(screen, TPM_CENTERALIGN | TPM_RIGHTBUTTON))
        CEdit::OnRButtonDown(flags, point);
}

bool CFieldEdit::OpenFieldMenu(CPoint screenPoint, UINT align)
{
    if (!HasFieldMenu())
        return true; // no menu here, and no other either
    CMenu menu;
    CMenu* popup = menu.LoadMenu(kContextMenuId) ? menu.GetSubMenu(1) : nullptr;
    if (!popup)
        return false;
    PrepareContextMenu(*popup);
    popup->TrackPopupMenu(align, screenPoint.x, screenPoint.y, this);
    return true;
}

void CFieldEdit::OpenFieldMenuAtField()
{
    // Under the field's left end, as the platform places an edit's menu asked for by the
    // keyboard: the menu covers neither the text nor the caret.
    CPoint corner(0, GetClientRect().Height());
    ClientToScreen(&corner);
    OpenFieldMenu(corner, 0); // left and top aligned
}

void CFieldEdit::PrepareContextMenu(CMenu& popup)
{
    const FormLocator* locator = AskFocusLocator();
    CTaxModule* module = locator ? theModuleManager.GetModule(locator->moduleIndex) : nullptr;
    if (!module || !m_pField)
        return;
    CFormManager* forms = module->GetFormManager();
    const WORD detailsForm = forms ? forms->FindForm("FDetails") : 0;
    auto enable = [&](UINT id, bool on) { popup.EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    const bool calculated = m_pField->TestFlag(FLD_CALCULATED) != 0;
    const bool isProtected = m_pField->TestFlag(FLD_PROTECTED) != 0;
    const bool overridden = m_pField->TestFlag(FLD_OVERRIDDEN) != 0;
    const bool enterable = m_pField->TestFlag(FLD_ENTERABLE) != 0;
    const bool supported = m_pField->TestFlag(FLD_SUPPORTED) != 0;
    if ((calculated || isProtected || overridden) && !enterable) {
        enable(ID_EDIT_MARKESTIMATE, false);
        enable(ID_EDIT_OPENSUPPORTINGFORM, supported);
        if (!calculated) {
            enable(ID_EDIT_OVERRIDE, false);
        } else if (isProtected) {
            enable(ID_EDIT_CLEAROVERRIDE, false);
            enable(ID_EDIT_OVERRIDE, false);
        } else {
            enable(ID_EDIT_OVERRIDE, !overridden);
            enable(ID_EDIT_CLEAROVERRIDE, overridden);
        }
    } else {
        enable(ID_EDIT_MARKESTIMATE, true);
        popup.CheckMenuItem(ID_EDIT_MARKESTIMATE,
                            MF_BYCOMMAND | (m_pField->TestFlag(FLD_ESTIMATED) ? MF_CHECKED : MF_UNCHECKED));
        enable(ID_EDIT_OVERRIDE, false);
        enable(ID_EDIT_CLEAROVERRIDE, false);
        enable(ID_EDIT_OPENSUPPORTINGFORM, supported);
    }
    if (locator->moduleIndex == 1 && detailsForm != 0 && locator->formId == detailsForm) {
        enable(ID_EDIT_MARKESTIMATE, false);
        enable(ID_EDIT_ADDDETAILS, false);
    }
    // Details add up to an amount: on any other field the item is greyed, as its key and
    // buttons do nothing there.
    if (!FieldTakesDetails(m_pField))
        enable(ID_EDIT_ADDDETAILS, false);
    int start = 0;
    int end = 0;
    GetSel(start, end);
    if (start >= end) {
        enable(ID_EDIT_CUT, false);
        enable(ID_EDIT_COPY, false);
    }
    // The calendar: only for a date the user may type, and not after a refused entry.
    const bool refused = WasLastCommitRefused();
    if (IsPageCalendarOpen())
        popup.ModifyMenu(ID_EDIT_SHOWCALENDAR, MF_BYCOMMAND | MF_STRING, ID_EDIT_SHOWCALENDAR, "&Hide Calendar");
    else if (m_entryType == FIELD_DATE && !isProtected && !(calculated && !enterable) && !refused)
        popup.ModifyMenu(ID_EDIT_SHOWCALENDAR, MF_BYCOMMAND | MF_STRING, ID_EDIT_SHOWCALENDAR, "&Show Calendar");
    enable(ID_EDIT_SHOWCALENDAR, m_entryType == FIELD_DATE && !isProtected && !calculated && !refused);
}

void CFieldEdit::ClearOverride()
{
    // The module works the field out again as the override goes (SetFieldOverride), and
    // what was typed over the calculated value goes with it: the edit holds no entry of
    // its own, so nothing is stored or refused, and its owner shows the calculated value.
    SetFieldOverride(m_pField, FALSE);
    ::SendMessage(HostShell().GetMainWindow(), UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(m_pField));
    SetModify(false);
    m_hintShown = false;
    m_editedText.reset();
    if (CWnd* parent = GetParent())
        parent->SendMessage(UWM_NEXTFIELD, 2, 0);
    AfterClearOverride();
    HostShell().SetReturnModified(true);
}

bool CFieldEdit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (lParam != 0)
        return CEdit::OnCommand(wParam, lParam);
    CWnd* parent = GetParent();
    switch (LOWORD(wParam)) {
    case ID_EDIT_CUT:
        SendMessage(WM_CUT);
        return true;
    case ID_EDIT_COPY:
        SendMessage(WM_COPY);
        return true;
    case ID_EDIT_PASTE:
        SendMessage(WM_PASTE);
        return true;
    case ID_EDIT_UNDO:
        SendMessage(EM_UNDO);
        return true;
    case ID_EDIT_DELETE:
        SendMessage(WM_CLEAR);
        return true;
    case ID_EDIT_OPENSUPPORTINGFORM:
    case ID_EDIT_ADDDETAILS:
        if (parent)
            parent->SendMessage(WM_COMMAND, wParam, 0);
        return true;
    case ID_EDIT_OVERRIDE:
        OverrideField(m_pField);
        if (parent)
            parent->SendMessage(UWM_NEXTFIELD, 2, 0);
        HostShell().SetReturnModified(true);
        return true;
    case ID_EDIT_CLEAROVERRIDE:
        ClearOverride();
        return true;
    case ID_EDIT_MARKESTIMATE:
        if (m_pField) {
            m_pField->SetFlag(FLD_ESTIMATED, !m_pField->TestFlag(FLD_ESTIMATED));
            HostShell().SetReturnModified(true);
            ::SendMessage(HostShell().GetMainWindow(), UWM_SHOWFIELDSTATE, 0, reinterpret_cast<LPARAM>(m_pField));
        }
        return true;
    case ID_EDIT_SHOWCALENDAR:
        if (IsPageCalendarOpen())
            ClosePageCalendar();
        else
            ShowPageCalendar(parent, this, true);
        return true;
    case ID_HELP_FORMINSTRUCTIONS:
        ::SendMessage(HostShell().GetMainWindow(), WM_COMMAND, ID_HELP_FORMINSTRUCTIONS, 0);
        return true;
    default:
        return CEdit::OnCommand(wParam, lParam);
    }
}

/*
 * Shapes what is typed or pasted into an edit by an input mask. A typed key is judged in OnChar on
 * a trial text before the edit changes; once accepted, the edit's EN_UPDATE notification leads to
 * Filter, which applies the same rules to the real text and writes the result back. A paste
 * instead runs through the rules as a whole and is written once. While m_filteringOff is set,
 * Filter does nothing, which keeps deletions and the class's own writes from being shaped again.
 */
#include "forms/MaskEdit.h"

#include "core/TaxModuleInterface.h"
#include "forms/PopupCalendar.h"
#include "interview/FieldMask.h"
#include "ui/Messages.h"

#include <cctype>

// A negative refusal means the character is accepted; zero or more is the number the parent
// receives. With mask "##/##/####", kind FIELD_DATE, text "a" and caret 1, an 'a' that
// ApplyFieldMask let through is neither a digit nor the mask's '#', so the result is an empty
// text, caret 0 and refusal 0.
MaskResult ApplyMaskEditRules(const std::string& text, int caret, const std::string& mask, WORD kind, int limit)
{
    MaskResult result = ApplyFieldMask(text, caret, mask, kind, limit);
    result.askYear = false;
    // The caret must lie within both strings, as text[0] and the character before the caret are
    // read below; an empty text fails this test.
    const bool inMask = caret >= 1 && caret <= int(mask.size()) && caret <= int(text.size());
    if (kind == FIELD_DATE && inMask && result.refusal < 0 && !std::isdigit(static_cast<unsigned char>(text[0]))) {
        // A date here is never a word: what does not start with a digit takes only the
        // mask's own literals.
        const char typed = text[size_t(caret - 1)];
        if (!std::isdigit(static_cast<unsigned char>(typed)) && typed != mask[size_t(caret - 1)]) {
            result.text = text;
            result.text.erase(size_t(caret - 1), 1);
            result.caret = caret - 1;
            result.refusal = 0;
            result.beep = false;
        }
    }
    return result;
}

// Runs after the text has changed and looks only at the character left of the caret. With the
// caret at 0 or past the mask's end the text stays as it is.
void CMaskEdit::Filter()
{
    if (m_filteringOff || m_mask.empty())
        return;
    int caret = 0;
    int end = 0;
    GetSel(caret, end);
    const std::string text = GetWindowText();
    if (caret < 1 || caret > static_cast<int>(m_mask.size()))
        return;
    const MaskResult result = ApplyMaskEditRules(text, caret, m_mask, m_kind, static_cast<int>(GetLimitText()));
    m_filteringOff = true;
    if (result.beep)
        Beep(10, 100);
    // The parent hears of the refusal while the edit still holds the refused character; the
    // corrected text is written after that.
    if (result.refusal >= 0)
        Refuse(result.refusal);
    if (result.text != text)
        SetWindowText(result.text);
    // These come after SetWindowText, because setting the whole text resets the caret and the
    // modified flag.
    SetSel(result.caret, result.caret);
    SetModify(true);
    m_filteringOff = false;
}

void CMaskEdit::Refuse(int refusal)
{
    Beep(10, 100);
    if (CWnd* parent = GetParent())
        parent->SendMessage(UWM_INVALIDENTRY, static_cast<WPARAM>(refusal), reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CMaskEdit::PasteShaped()
{
    // ReplaceSel writes even into a read-only edit, so the style has to be tested here.
    if (GetStyle() & ES_READONLY)
        return;
    int start = 0;
    int end = 0;
    GetSel(start, end);
    const std::string pasted = GetPasteText();
    if (pasted.empty())
        return;
    const int limit = static_cast<int>(GetLimitText());
    // The filter judges only the character before the caret: the pasted text is typed
    // through the rules one character at a time, judged before the edit changes.
    const MaskResult result = PasteOverSelection(GetWindowText(), start, end, pasted, m_kind == FIELD_MONEY, limit,
                                                 [this, limit](std::string_view after, int caret) {
                                                     return ApplyMaskEditRules(std::string(after), caret, m_mask,
                                                                               m_kind, limit);
                                                 });
    if (result.refusal >= 0) {
        Refuse(result.refusal);
        return;
    }
    // The whole text is replaced, as the rules may have written literals outside the
    // selection.
    m_filteringOff = true;
    // Replacing the selected whole with undo allowed lets one Undo take back the paste;
    // SetWindowText would empty the undo buffer.
    SetSel(0, -1);
    ReplaceSel(result.text, true);
    SetSel(result.caret, result.caret);
    SetModify(true);
    m_filteringOff = false;
}

LRESULT CMaskEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without a mask the edit's own paste runs.
    if (message == WM_PASTE && !m_mask.empty()) {
        PasteShaped();
        return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

bool CMaskEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // EN_UPDATE comes before the changed text is drawn, so the shaped text is the one that
    // appears.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_UPDATE) {
        Filter();
        return false;
    }
    return CEdit::OnChildNotify(message, wParam, lParam, result);
}

void CMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* parent = GetParent();
    switch (nChar) {
    // Esc still goes on to the base class, past the mask check because its code is below 0x20.
    // Enter ends here, as a single-line edit would only beep at it.
    case VK_ESCAPE:
        if (parent)
            parent->SendMessage(UWM_CANCELENTRY, 0, 0);
        break;
    case VK_RETURN:
        if (parent)
            parent->SendMessage(UWM_NEXTFIELD, 0, 0);
        return;
    case VK_BACK:
        // A deletion is never shaped.
        m_filteringOff = true;
        CEdit::OnChar(nChar, nRepCnt, nFlags);
        m_filteringOff = false;
        return;
    default:
        break;
    }
    // Control characters such as Ctrl+C (0x03) also arrive here and must reach the edit unjudged.
    if (nChar >= 0x20 && !m_mask.empty()) {
        // Judged before the edit changes: a refused key leaves the text as it was, also
        // when it was typed over a selection.
        int start = 0;
        int end = 0;
        GetSel(start, end);
        const int limit = static_cast<int>(GetLimitText());
        const MaskResult result =
            TypeOverSelection(GetWindowText(), start, end, static_cast<char>(nChar), true, limit,
                              [this, limit](std::string_view after, int caret) {
                                  return ApplyMaskEditRules(std::string(after), caret, m_mask, m_kind, limit);
                              });
        if (result.refusal >= 0) {
            Refuse(result.refusal);
            return;
        }
    }
    // The trial result is not written here: the edit inserts the key itself, and Filter then adds
    // the mask's literals.
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CMaskEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // As with Backspace, the character left of the caret is not a new one; shaping it could put
    // back a literal the user has just removed.
    if (nChar == VK_DELETE) {
        m_filteringOff = true;
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        m_filteringOff = false;
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

bool CMaskEdit::PreTranslateMessage(MSG* msg)
{
    if (ThePopupCalendar().TakeFieldKey(this, *msg))
        return true;
    return CEdit::PreTranslateMessage(msg);
}

void CMaskEdit::OnKillFocus(CWnd* newWnd)
{
    CEdit::OnKillFocus(newWnd);
    // A calendar dropped under this cell goes with the focus (unless into the calendar).
    CPopupCalendar& calendar = ThePopupCalendar();
    // When newWnd is null, the focus has gone to no window of this program, and the calendar stays
    // open.
    if (newWnd && calendar.IsOpen() && calendar.GetField() == this && newWnd != &calendar && !calendar.IsChild(newWnd))
        calendar.Close();
    // The commit is sent on each loss of focus, also when the focus moves into the calendar.
    if (CWnd* parent = GetParent())
        parent->SendMessage(UWM_COMMITFIELD, reinterpret_cast<WPARAM>(GetSafeHwnd()), 0);
}

bool CMaskEdit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case ID_EDIT_COPY:
        Copy();
        return true;
    case ID_EDIT_CUT:
        Cut();
        return true;
    // Paste sends WM_PASTE, so this command is shaped in WindowProc like a paste from the
    // keyboard.
    case ID_EDIT_PASTE:
        Paste();
        return true;
    case ID_EDIT_UNDO:
        Undo();
        return true;
    case ID_EDIT_DELETE:
        Clear();
        return true;
    default:
        return CEdit::OnCommand(wParam, lParam);
    }
}

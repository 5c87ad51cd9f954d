#pragma once
// CFieldEdit: the single-line edit in which the value of one tax field is typed; the
// page edit (CTaxEdit) and the form window's in-place editor are one. It shapes typing
// with the input mask of the field's type (interview/FieldMask.h), guards calculated
// and protected fields (the override question before a calculated value is altered by
// any path, refusal for a protected one) and offers the field commands on its
// right-button menu. It never stores a value: its owner does, on UWM_COMMITFIELD.

#include "platform/window/Edit.h"

#include <functional>
#include <optional>
#include <string>

class CFormField;
class CMenu;
struct FormLocator;
struct MaskResult;

class CFieldEdit : public CEdit
{
public:
    // The menu whose second popup is the field edit's right-button menu.
    static constexpr UINT kContextMenuId = 128;

    CFieldEdit() = default;

    void SetField(CFormField* field) { m_pField = field; }
    CFormField* GetField() const { return m_pField; }
    // For the owner's own use (the form window keeps its layout numbers here).
    void SetLayoutField(WORD n) { m_layoutField = n; }
    WORD GetLayoutField() const { return m_layoutField; }
    void SetLayoutWord(WORD w) { m_layoutWord = w; }
    WORD GetLayoutWord() const { return m_layoutWord; }
    // The field type code that shapes typing (FIELD_MONEY ... FIELD_PHONE).
    void SetEntryType(WORD type) { m_entryType = type; }
    WORD GetEntryType() const { return m_entryType; }
    // '#' a digit, 'c' a letter, anything else a literal; empty: no shaping.
    void SetMask(const std::string& mask) { m_mask = mask; }
    const std::string& GetMask() const { return m_mask; }
    // Sets the text (the drop-down calendar writes a picked date with it).
    void SetText(const std::string& text);

    // Refuses the character just typed: a beep, and the parent shows why
    // (UWM_INVALIDENTRY with the kind and the field).
    void RejectKey(int kind);
    bool IsHintShown() const { return m_hintShown; }
    // Typing into the field asks first: the module calculates it and it is neither
    // open to entry, overridden nor protected.
    bool NeedsConfirmation() const;
    // Whether the text may change now: a protected field says why not; a calculated
    // field asks whether to override it. Every path that changes the text asks.
    bool AllowChange();
    // Enables and checks the entries of the right-button menu for the field.
    void PrepareContextMenu(CMenu& popup);
    // Opens the field's menu at a point of the screen (TPM_ alignment flags); false when
    // the menu could not be loaded. Where the field has no menu, nothing opens.
    bool OpenFieldMenu(CPoint screenPoint, UINT align);
    // The field's menu asked for by the keyboard (the menu key, Shift+F10): under the field.
    void OpenFieldMenuAtField();
    void ClearOverride();

    // A page's edit rather than the form window's editor.
    virtual bool IsPageEdit() const { return false; }
    // A page edit whose last commit was refused.
    virtual bool WasLastCommitRefused() const { return false; }
    // The keys that move through the days of its open calendar go there while the
    // calendar holds them.
    bool PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    UINT OnGetDlgCode() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The field's drop-down calendar goes with the focus (unless the focus went into it).
    void OnKillFocus(CWnd* newWnd) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMove(int x, int y) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The mask filter, after each change of the text (EN_UPDATE).
    virtual void OnUpdate();
    // After the text changed (EN_CHANGE).
    virtual void OnTextChanged() {}
    // A page edit shows the field's value again after its override was cleared, and
    // tells the view of a text Esc brought back.
    virtual void AfterClearOverride() {}
    virtual void AfterEscToggle() {}
    // After a refused key (nothing of the text changed).
    virtual void AfterRefusedKey() {}
    // The FormLocator of the field being edited, as the parent gives it (may be null).
    const FormLocator* AskFocusLocator();

private:
    void EscToggle();
    // The text as it stands is the one Esc brings back, unless an edit is under way.
    void NoteEditBegins();
    // Whether the character, typed over the selection, is refused by the mask or the
    // length limit; a refused one is said (RejectKey, or a beep at the limit).
    bool IsRefusedKey(char typed);
    // A paste into a masked field, shaped as typing it would be; one the mask refuses
    // changes nothing and is said as a refused key is. Whether the text changed.
    bool PasteShaped();
    // A date's year below 1900 is asked about; when it is not right, the result keeps
    // only the month and the day.
    void ConfirmYear(MaskResult& result);
    // Runs a change the mask is not to judge (a deletion, a shaped paste); whether the
    // edit is still there after it.
    bool WithMaskOff(const std::function<void()>& change);
    // Whether the right button opens the field's menu here.
    bool HasFieldMenu() const;
    // A menu command chosen by its key: run as the menu runs it, when the menu has it
    // enabled for the field.
    void RunMenuCommand(UINT id);
    void ShowProtectedMessage(const FormLocator* locator);

    CFormField* m_pField = nullptr;
    WORD m_layoutField = 0;
    WORD m_entryType = 0;
    WORD m_layoutWord = 0;
    std::string m_mask;
    bool m_skipNextUpdate = false;
    bool m_skipMask = false;
    bool m_hintShown = false;
    bool m_dropNextChar = false;
    std::string m_textBefore;                // the text when typing began
    std::optional<std::string> m_editedText; // the text Esc put aside, none before the first Esc
};

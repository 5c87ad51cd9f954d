#pragma once
// CMaskEdit: an edit that lets the user type only what an input mask allows ('#' a
// digit, 'c' a letter, any other character a literal it writes itself), pads a date's
// month and day with a zero, and hands Esc, Enter and the loss of the focus to its
// parent as the system's messages, so that the owner (the line-item details grid, the
// calculators) can show a hint, move on or commit. A refused key beeps and is reported
// to the parent with UWM_INVALIDENTRY (the kind, the edit's window handle). A paste is
// typed through the mask a character at a time and refused whole as a key would be.

#include "platform/window/Edit.h"

#include <string>

struct MaskResult;

class CMaskEdit : public CEdit
{
public:
    CMaskEdit() = default;
    explicit CMaskEdit(std::string mask) : m_mask(std::move(mask)) {}

    // The field type codes: 1 money, 2 integer, 3 date, 4 decimal, 8 SSN; other kinds
    // take digits only where the mask wants them.
    void SetEntryKind(WORD kind) { m_kind = kind; }
    WORD GetEntryKind() const { return m_kind; }
    void SetMask(const std::string& mask) { m_mask = mask; }
    const std::string& GetMask() const { return m_mask; }

    // The keys that move through the days of its open calendar go there while the
    // calendar holds them.
    bool PreTranslateMessage(MSG* msg) override;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* newWnd) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Filter();
    void PasteShaped();
    void Refuse(int refusal);

    WORD m_kind = 0;
    std::string m_mask;
    bool m_filteringOff = false;
};

// The masked edit's rules for the character just typed (one past it is the caret): the
// field edit's, except that a date takes nothing but digits and separators, whatever it
// starts with, and no year is asked about.
MaskResult ApplyMaskEditRules(const std::string& text, int caret, const std::string& mask, WORD kind, int limit);

#pragma once
// The edit control: one line (ES_AUTOHSCROLL), or many (ES_MULTILINE, lines joined by
// CR LF in its text), with a text limit, password character, selection, modify flag,
// margins, clipboard and undo. It tells its parent EN_UPDATE and EN_CHANGE after every
// change of its text (for a multi-line edit only the user's changes), EN_SETFOCUS and
// EN_KILLFOCUS; it asks for its colours with WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when
// read-only). Character positions count CR LF as two, as the platform does.

#include "platform/window/Wnd.h"

#include <string>

class CEdit : public CWnd
{
public:
    bool Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
    bool CreateEx(DWORD exStyle, DWORD style, const CRect& rect, CWnd* parent, UINT id);

    // At most max characters can be typed or pasted (0: as many as the platform allows);
    // text set by the program is not cut.
    void LimitText(int max = 0);
    void SetLimitText(UINT max) { LimitText(static_cast<int>(max)); }
    UINT GetLimitText() const;

    // Selects start to end (end -1: to the end; start -1: no selection); the caret goes to end.
    void SetSel(int start, int end, bool noScroll = false);
    void SetSel(DWORD selection, bool noScroll = false);
    void GetSel(int& start, int& end) const;
    DWORD GetSel() const;
    void ReplaceSel(const std::string& text, bool canUndo = false);

    bool GetModify() const;
    void SetModify(bool modified = true);
    // 0 shows the characters again.
    void SetPasswordChar(char ch);
    char GetPasswordChar() const;
    void SetMargins(UINT left, UINT right);
    DWORD GetMargins() const; // MAKELONG(left, right)
    bool SetReadOnly(bool readOnly = true);

    void Copy();
    void Cut();
    void Paste();
    // The text a paste would put in: the clipboard's text, for a one-line edit up to its
    // first line break; not yet cut to the length limit.
    std::string GetPasteText() const;
    void Clear();
    bool Undo();
    bool CanUndo() const;
    void EmptyUndoBuffer();

    int GetLineCount() const;
    // Copies line index into buffer (at most maxLength characters, no terminator added);
    // returns the number copied.
    int GetLine(int index, char* buffer, int maxLength) const;
    std::string GetLine(int index) const;
    int LineIndex(int line = -1) const;
    int LineLength(int charIndex = -1) const;
    int LineFromChar(int charIndex = -1) const;

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "Edit"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

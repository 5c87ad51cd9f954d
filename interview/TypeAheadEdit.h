#pragma once
// The Q&A search of the interview view: CTypeAheadEdit, the edit box the user types
// search words into, and CTypeAheadList, the list of search terms that drops down under
// it (a window of the edit's parent standing over the page) and follows the typing. The edit asks its parent (the interview view) to open and fill the
// list (UWM_SEARCHTEXTCHANGED); a term chosen with Enter or a double click goes to the
// owner (UWM_SEARCHITEMCHOSEN, the term's target). The list closes when the focus moves
// elsewhere, on Esc, or on a click anywhere outside it and the edit (an input watcher
// while it is open); one list at most is open in the program.

#include "platform/draw/GdiObjects.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"

#include <memory>
#include <string>
#include <vector>

class CTypeAheadEdit;

class CTypeAheadList : public CListBox
{
public:
    CTypeAheadList();
    ~CTypeAheadList() override;

    // A hidden list, 200 x 200, its top-right corner at the edit's bottom-right corner,
    // over the other windows of owner; it becomes the program's open list. FALSE
    // without a window.
    BOOL Create(CWnd* owner, CTypeAheadEdit* edit);
    // A term (sorted into place) and the target it leads to; -1 when it cannot be added.
    int AddTerm(const std::string& term, const std::string& target);
    // The selected term's target goes to the owner.
    void Choose();
    // Frees the targets, destroys the window, detaches from the edit (whose text is
    // cleared when a term was chosen).
    void Close();

    // Selects the first term that begins with text (the first term for an empty text)
    // and scrolls it to the top.
    void SelectFor(const std::string& text);
    const std::string* TargetOf(int index) const;
    CTypeAheadEdit* GetEdit() const { return m_pEdit; }
    // The list that is open in the program, or null.
    static CTypeAheadList* Current();

protected:
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* newWnd) override;
    UINT OnGetDlgCode() override;

private:
    // The input watcher: a left-button press outside the list and its edit closes it.
    void OnInput(const MSG& msg);

    CFont m_font;
    CTypeAheadEdit* m_pEdit = nullptr;
    CWnd* m_pOwner = nullptr;
    std::vector<std::unique_ptr<std::string>> m_targets;
    BOOL m_bChosen = FALSE;
    int m_watcher = 0;
};

class CTypeAheadEdit : public CEdit
{
public:
    CTypeAheadEdit();
    ~CTypeAheadEdit() override;

    // The open list, or null.
    CTypeAheadList* m_pList = nullptr;

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool PreTranslateMessage(MSG* msg) override;

private:
    void OnTextChanged();
    // The list selects the term for the text (at most 100 characters of it).
    void SelectForText();

    CFont m_font;
};

#pragma once
// CAddStates, the "Select State(s)" dialog: where the user attaches and detaches the
// installed state modules. Removing a state deletes what was entered for it, so a
// removal is refused while the state's pages or forms are in use; every removal is
// checked before any is made, so a refusal leaves every state as it was. A state that
// holds the user's entries is removed only after a Yes to a question that names them.

#include "platform/framework/Dialog.h"
#include "platform/window/Button.h"
#include "platform/window/ListBox.h"
#include "platform/window/Static.h"

#include <string>

class CTaxModule;
struct ModuleEntries;

class CAddStates : public CDialog
{
public:
    static constexpr UINT IDD = 154;
    explicit CAddStates(CWnd* parent = nullptr);

    // Set by the main frame when it found a newly installed state: the dialog opens with
    // a note about it.
    BOOL m_bNewState = FALSE;

    CStatic m_note;
    CButton m_okButton;
    // Line k is the module at list position k + 2 (FEDERAL is never listed).
    CCheckListBox m_states;

    // Why removing the module (at its 1-based list position) is refused now, as the
    // view in the upper pane decides; empty when it is allowed.
    static std::string RemovalRefusal(const CTaxModule& module, int position);
    // The question asked before a state that holds the user's entries is removed: what
    // is lost with it.
    static std::string RemovalQuestion(const CTaxModule& module, const ModuleEntries& entries);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    // Marks the return modified; checks every removal; when none is refused, asks about
    // each state removed that holds entries (No checks its line again and keeps it),
    // resets the data of the states removed and attaches or detaches each state as its
    // line says. A refusal is shown, its line checked again, and the dialog ends as if
    // cancelled.
    void OnOK() override;
};

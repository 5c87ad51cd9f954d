#include "ui/AddStates.h"

#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModuleInterface.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "ui/AppServices.h"
#include "ui/DialogHelpers.h"
#include "ui/Messages.h"

#include <fmt/format.h>
#include <utility>
#include <vector>

namespace {

constexpr int kNote = 1030;
constexpr int kStateList = 1017;
// List position of the first state (1 is FEDERAL).
constexpr int kFirstState = 2;

constexpr char kNewStateNote[] = "We have detected that you have installed a new state. "
                                 "If you would like to include this state into your return "
                                 "place a check mark beside the state you wish to include and click on OK";

} // namespace

CAddStates::CAddStates(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
}

void CAddStates::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kNote, m_note);
    DDX_Control(dx, IDOK, m_okButton);
    DDX_Control(dx, kStateList, m_states);
}

bool CAddStates::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_bNewState)
        m_note.SetWindowText(kNewStateNote);
    for (int position = kFirstState; position <= theModuleManager.GetModuleCount(); ++position) {
        CTaxModule* module = theModuleManager.GetModule(position);
        const int line = m_states.AddString(module->GetTitle());
        m_states.SetCheck(line, module->IsAttached() ? BST_CHECKED : BST_UNCHECKED);
    }
    return true;
}

std::string CAddStates::RemovalRefusal(const CTaxModule& module, int position)
{
    const std::string& name = module.GetName();
    const UpperPaneState pane = AppServices().QueryUpperPane();
    switch (pane.kind) {
    case UpperPaneView::Interview:
        if (pane.lastHistoryPageModule > 1)
            return fmt::format("You can not remove the {} state module while in the Q&A process.\r\n You may only "
                               "remove state modules from Forms Explorer.",
                               name);
        if (pane.alertFormModule > 1)
            return fmt::format("You can not remove the {} state module while running the Alerts.\r\n You may only "
                               "remove state modules from Forms Explorer.",
                               name);
        return {};
    case UpperPaneView::Forms: {
        const auto* focused =
            pane.view ? reinterpret_cast<const FormLocator*>(pane.view->SendMessage(UWM_GETFOCUSFIELD)) : nullptr;
        if (focused && focused->moduleIndex == position)
            return fmt::format(
                "You must close all {} state forms before removing the {} state module from your return.", name, name);
        return {};
    }
    case UpperPaneView::FormsExplorer:
    case UpperPaneView::Other:
        return {};
    }
    return {};
}

std::string CAddStates::RemovalQuestion(const CTaxModule& module, const ModuleEntries& entries)
{
    const std::string title = module.GetTitle();
    std::string text = fmt::format("Removing the {} return deletes the data you have entered for it:\n\n", title);
    for (const std::string& copy : entries.copies)
        text += copy + "\n";
    if (entries.details)
        text += "line-item details\n";
    return text + fmt::format("\nDo you want to remove the {} return and delete this data?", title);
}

void CAddStates::OnOK()
{
    HostShell().SetReturnModified(true);
    // Every removal is checked first: a refused one leaves every state as it was.
    std::vector<std::pair<CTaxModule*, int>> removed; // with their lines
    for (int line = 0; line < m_states.GetCount(); ++line) {
        CTaxModule* module = theModuleManager.GetModule(line + kFirstState);
        if (!module || !module->IsAttached() || m_states.GetCheck(line) == BST_CHECKED)
            continue;
        const std::string refusal = RemovalRefusal(*module, line + kFirstState);
        if (!refusal.empty()) {
            AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
            m_states.SetCheck(line, BST_CHECKED);
            EndDialog(IDCANCEL);
            return;
        }
        removed.emplace_back(module, line);
    }
    // A state that holds the user's entries goes only when the user says so, told what
    // is lost with it; No keeps it with everything entered.
    for (auto [module, line] : removed) {
        if (const ModuleEntries entries = FindModuleEntries(*module);
            !entries.Empty() &&
            AfxMessageBox(RemovalQuestion(*module, entries), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) {
            m_states.SetCheck(line, BST_CHECKED);
            continue;
        }
        ResetModuleData(*module);
    }
    for (int line = 0; line < m_states.GetCount(); ++line)
        if (CTaxModule* module = theModuleManager.GetModule(line + kFirstState))
            module->SetAttached(m_states.GetCheck(line) == BST_CHECKED ? TRUE : FALSE);
    EndDialog(IDOK);
}

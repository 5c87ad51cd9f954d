// The application's menu and toolbar commands that lead somewhere in the return: the
// steps of the interview, the forms the reports and worksheets live on, the state
// return's commands, filing on paper or electronically, the site map, the history and
// backing out of the interview. Commands whose targets are other parts of the program
// (the Print Center, reports, the web, updates, e-file dialogs) are mapped by those
// parts on the application object.

#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "forms/ResetStateDataDlg.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "online/EFileCopy.h"
#include "platform/system/Path.h"
#include "platform/system/Text.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/Cursor.h"
#include "shell/HistoryItem.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "shell/WindowView.h"
#include "ui/Messages.h"

namespace {

// Entries of a per-state submenu.
constexpr UINT kStateMenuEntries = 43;

struct PageCommand
{
    UINT id;
    const char* script;
    const char* question;
};

// Commands that show an interview page.
constexpr PageCommand kPageCommands[] = {
    {ID_RETURN_BASICINFO, "IV_USInterview", "Step1"},   {ID_RETURN_LIFEEVENTS, "IV_USInterview", "Step2"},
    {ID_RETURN_QNAREVIEW, "IV_USInterview", "Step5"},   {ID_RETURN_NEXTYEAR, "IV_USInterview", "Step7"},
    {ID_RETURN_EXTENSIONQNA, "IV_USF4868", "Q1"},       {ID_RETURN_AMENDEDQNA, "IV_USF1040X", "Q1"},
    {ID_FILE_IMPORT_W2, "IV_USSTEP3", "IMPORTWAGES"},   {ID_FILE_IMPORT_GAINSKEEPER, "IV_USInvestment", "Q10b"},
    {ID_FILE_IMPORT_PRIORYEAR, "IV_USStep1", "Import"},
};

struct FormCommand
{
    UINT id;
    const char* form;
};

// Commands that show a federal form (the worksheets of the reports among them).
constexpr FormCommand kFormCommands[] = {
    {ID_RETURN_W4, "USDW4"},
    {ID_RETURN_EXTENSIONFORM, "USF4868"},
    {ID_RETURN_AMENDEDFORM, "USF1040X"},
    {ID_REPORTS_COLLEGEAID, "USWFAFSAIntro"},
    {ID_REPORTS_JOINTVSSEPARATE, "USWJtVsSep"},
    {ID_REPORTS_PRIORYEAR, "USWPriorYr"},
    {ID_REPORTS_TAXCALCULATOR, "USWTaxCalc"},
};

// The state step's question for a client living in the state (the first value set wins).
struct ResidentState
{
    const char* value;
    const char* question;
};

constexpr ResidentState kResidentStates[] = {
    {"LivesInAL", "Step4al"}, {"LivesInAR", "Step4ar"}, {"LivesInAZ", "Step4az"}, {"LivesInCA", "Step4ca"},
    {"LivesInCO", "Step4co"}, {"LivesInCT", "Step4ct"}, {"LivesInDC", "Step4dc"}, {"LivesInDE", "Step4de"},
    {"LivesInGA", "Step4ga"}, {"LivesInHI", "Step4hi"}, {"LivesInIA", "Step4ia"}, {"LivesInID", "Step4id"},
    {"LivesInIL", "Step4il"}, {"LivesInIN", "Step4in"}, {"LivesInKS", "Step4ks"}, {"LivesInKY", "Step4ky"},
    {"LivesInLA", "Step4la"}, {"LivesInMA", "Step4ma"}, {"LivesInMD", "Step4md"}, {"LivesInME", "Step4me"},
    {"LivesInMI", "Step4mi"}, {"LivesInMO", "Step4mo"}, {"LivesInMS", "Step4ms"}, {"LivesInMT", "Step4mt"},
    {"LivesInNC", "Step4nc"}, {"LivesInND", "Step4nd"}, {"LivesInNE", "Step4ne"}, {"LivesInNH", "Step4nh"},
    {"LivesInNJ", "Step4nj"}, {"LivesInNM", "Step4nm"}, {"LivesInNY", "Step4ny"}, {"LivesInOH", "Step4oh"},
    {"LivesInOK", "Step4ok"}, {"LivesInOR", "Step4or"}, {"LivesInPA", "Step4pa"}, {"LivesInRI", "Step4ri"},
    {"LivesInSC", "Step4SC"}, {"LivesInUT", "Step4ut"}, {"LivesInVA", "Step4va"}, {"LivesInVT", "Step4vt"},
    {"LivesInWI", "Step4wi"}, {"LivesInWV", "Step4wv"},
};

} // namespace

void CTaxApp::MapApplicationCommands()
{
    for (const PageCommand& command : kPageCommands)
        MapCommand(command.id, [this, command] { PageJump(command.script, command.question, TRUE); });
    for (const FormCommand& command : kFormCommands)
        MapCommand(command.id, [this, command] { FormJump(command.form); });
    MapCommand(ID_RETURN_FILEPAPER, [this] { OnFilePaper(); });
    MapCommand(ID_RETURN_FILEELECTRONIC, [this] { OnFileElectronic(); });
    MapCommand(ID_STATE_QNA, [this] { OnStateQnA(); });
    MapCommand(ID_STATE_QNAINTRO, [this] { OnStateQnAIntro(); });
    MapCommand(ID_STATE_ALERTS, [this] { OnStateAlerts(); });
    MapCommand(ID_STATE_RESETDATA, [this] { OnResetStateData(); });
    MapCommandRange(ID_STATE_FILEPAPER_FIRST, ID_STATE_FILEPAPER_FIRST + kStateMenuEntries - 1,
                    [this](UINT id) { OnStateFilePaper(static_cast<BYTE>(id - ID_STATE_FILEPAPER_FIRST + 2)); });
    MapCommandRange(ID_STATE_FILEEFILE_FIRST, ID_STATE_FILEEFILE_FIRST + kStateMenuEntries - 1,
                    [this](UINT) { OnStateFileElectronic(); });
    MapCommand(ID_TOOLS_SITEMAP, [this] { OnSiteMap(); });
    MapCommand(ID_TOOLS_HISTORY, [this] { OnHistory(); });
    MapUpdateCommandUI(ID_TOOLS_HISTORY, [this](CCmdUI& ui) { ui.Enable(GetHistoryCount() > 0); });
    MapCommand(ID_FORMS_LASTFIELDFORM, [this] { OnBackOutOfInterview(); });
    MapUpdateCommandUI(ID_TOOLS_AUTOSAVE,
                       [this](CCmdUI& ui) { ui.SetCheck(GetSettingInt("DATA", "AUTOSAVE", 0) != 0 ? 1 : 0); });
    // Carried by pages and toolbars that want a button without an action.
    for (UINT id : {ID_STATE_PROMO, ID_GO_BOOKMARK, ID_GO_NOTHING})
        MapCommand(id, [] {});
    MapCommand(ID_TOOLS_TOOLBAR, [this] { OnToolbar(); });
    MapUpdateCommandUI(ID_TOOLS_TOOLBAR, [this](CCmdUI& ui) { ui.SetCheck(m_bToolbarShown ? 1 : 0); });
    MapCommand(ID_TOOLS_STATUSBAR, [this] { OnStatusBar(); });
    MapUpdateCommandUI(ID_TOOLS_STATUSBAR, [this](CCmdUI& ui) { ui.SetCheck(m_bStatusBarWanted ? 1 : 0); });
    MapToolsCommands();
}

void CTaxApp::FormJump(const char* formName)
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    if (!forms)
        return;
    const WORD form = forms->FindForm(formName);
    if (!form) {
        // A module without the form has no title for it: its name says which.
        AfxMessageBox("Unable to create and open form " + federal->GetTitle() + " " + formName,
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The copy the return has (the one the form's questions filled, whatever its
    // number); copy 1, made now, when it has none.
    CFormCopy* first = forms->GetCopyAt(form, 1);
    GoToForm(FormLocator{1, 0, form, first ? first->GetCopyNumber() : WORD{1}, 0}, TRUE, 0, FALSE);
}

BOOL CTaxApp::AreAllStatesAttached()
{
    const int count = theModuleManager.GetModuleCount();
    if (count <= 1)
        return FALSE;
    for (int i = 2; i <= count; ++i) {
        CTaxModule* module = theModuleManager.GetModule(i);
        if (!module || !module->IsAttached())
            return FALSE;
    }
    return TRUE;
}

void CTaxApp::OnFilePaper()
{
    PageJump("IV_USINTERVIEW", "Paper", FALSE);
}

void CTaxApp::OnFileElectronic()
{
    CTaxModule* federal = theModuleManager.GetFederal();
    if (federal) {
        SetFlagField(federal, "EFAlerted", 1);
        SetFlagField(federal, "PiggyBackN", 1);
    }
    // An e-file that File Later kept is offered to be sent (or the step started again)
    // rather than the whole step walked once more.
    if (federal && FileExists(KeptEFilePath())) {
        PageJump("IV_USStep6", "EFKept", FALSE);
        return;
    }
    const int64_t refundOwe = federal ? federal->GetFieldMoney("RefundOwe") : 0;
    PageJump("IV_USStep6", refundOwe < 0 ? "BalDue" : "Refund", FALSE);
}

void CTaxApp::OnStateQnA()
{
    if (theModuleManager.GetModuleCount() <= 1) {
        PromptForStateModule(0, 1);
        return;
    }
    if (IsAnyStateAttached()) {
        PageJump("IV_USInterview", "StateQnA", TRUE);
        return;
    }
    PromptForStateModule(1, 0);
    std::string question = "Step4NoState";
    if (CTaxModule* federal = theModuleManager.GetFederal()) {
        for (const ResidentState& state : kResidentStates) {
            if (federal->GetFieldInt(state.value) != 0) {
                question = state.question;
                break;
            }
        }
    }
    if (theModuleManager.GetAttachedCount() > 1)
        question = "StateQnA";
    PageJump("IV_USInterview", question, TRUE);
}

void CTaxApp::OnStateQnAIntro()
{
    // "IV_USINTERVIEW_STEP4DESKTOP" is the script "IV_USINTERVIEW", question "STEP4DESKTOP".
    const std::string name = GetStateQnAScript();
    PageJump(GetToken(name, 1, '_') + "_" + GetToken(name, 2, '_'), GetToken(name, 3, '_'), TRUE);
}

void CTaxApp::OnStateAlerts()
{
    CWaitCursor wait;
    if (theModuleManager.GetModuleCount() <= 1) {
        PromptForStateModule(0, 1);
        return;
    }
    if (!IsAnyStateAttached()) {
        PromptForStateModule(1, 0);
        return;
    }
    if (CFormField* field = FindFederalField("USFInterview", "AlertsFromIV")) {
        field->SetCheck(0);
        field->Changed();
    }
    PageJump("IV_USStateAlerts", "Intro", FALSE);
}

void CTaxApp::OnResetStateData()
{
    if (theModuleManager.GetModuleCount() <= 1) {
        PromptForStateModule(0, 1);
        return;
    }
    CResetStateDataDlg dialog(GetMainFrame());
    dialog.DoModal();
    if (CTaxDoc* doc = GetActiveDocument())
        doc->UpdateAllViews(nullptr, kHintStates);
}

void CTaxApp::OnStateFilePaper(BYTE k)
{
    CMainFrame* frame = GetMainFrame();
    if (frame && !frame->CommitActiveField(0, 1))
        return;
    if (CTaxModule* module = theModuleManager.GetAttachedModule(k))
        PageJump("IV_" + module->GetName() + "Paper", "Step1", FALSE);
}

void CTaxApp::OnStateFileElectronic()
{
    CMainFrame* frame = GetMainFrame();
    if (frame && !frame->CommitActiveField(0, 1))
        return;
    // No autosave while the state's electronic return is prepared; the switch comes back
    // when the interview leaves the filing step (EndStateEFileFlow).
    const BOOL previous = SetAutoSave(FALSE);
    if (!m_autoSaveBeforeStateEFile)
        m_autoSaveBeforeStateEFile = previous;
    if (!theModuleManager.GetFederal())
        return;
    std::string question = "ChooseState";
    if (theModuleManager.GetAttachedCount() == 2) {
        for (int i = 2; i <= theModuleManager.GetModuleCount(); ++i) {
            CTaxModule* module = theModuleManager.GetModule(i);
            if (module && module->IsAttached()) {
                question = "Fed" + module->GetName() + "Options";
                break;
            }
        }
    }
    PageJump("IV_USStep6", question, FALSE);
}

void CTaxApp::EndStateEFileFlow(const std::string& pageScript)
{
    if (!m_autoSaveBeforeStateEFile)
        return;
    if (MakeUpper(pageScript).find("STEP6") != std::string::npos)
        return;
    SetAutoSave(*m_autoSaveBeforeStateEFile);
    m_autoSaveBeforeStateEFile.reset();
}

void CTaxApp::ShowInterviewPane(LPARAM hint)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    if (!dynamic_cast<CTaxView*>(frame->GetUpperPane()))
        ResumeLastQuestion();
    if (dynamic_cast<CTaxView*>(frame->GetUpperPane()))
        WriteSettingInt("DATA", "WINDOWVIEW", 0);
    if (CTaxDoc* doc = GetActiveDocument())
        doc->UpdateAllViews(nullptr, hint);
    // The pane asked for by its key takes the keyboard (the window view gives it to its
    // tree or list), as F6 would give it.
    if (CWnd* lower = frame->GetLowerPane(); lower && lower->IsWindowVisible())
        lower->SetFocus();
}

// The pane shown by its key is the tab chosen, as its button makes it: the window view
// shows it again with the pages that follow.
void CTaxApp::OnSiteMap()
{
    WriteSettingInt("DATA", "SELECTED HTMLWND", CWindowView::kSiteMapPane);
    ShowInterviewPane(kHintSiteMap);
}

void CTaxApp::OnHistory()
{
    WriteSettingInt("DATA", "SELECTED HTMLWND", CWindowView::kHistoryPane);
    ShowInterviewPane(kHintHistory);
}

void CTaxApp::OnBackOutOfInterview()
{
    CMainFrame* frame = GetMainFrame();
    if (CWnd* pane = frame ? frame->GetUpperPane() : nullptr)
        pane->SendMessage(UWM_COMMITFIELD);
    for (int index = GetHistoryCount() - 1; index >= 0; --index) {
        CHistoryItem* item = GetHistoryItem(index);
        if (item->GetKind() == CHistoryItem::kQuestion)
            continue;
        if (item->GetKind() == CHistoryItem::kRelatedForm && !FindFormCopy(item->GetLocator()))
            continue;
        item->GoTo(1);
        return;
    }
    OnGoHome();
}

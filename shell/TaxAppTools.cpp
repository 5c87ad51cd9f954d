// The Tools commands of CTaxApp (the desktop calculator and the hidden switches reached
// by keys: encryption type, navigation menus, logging), the import of last year's
// return, and the reading of the marketing source code the web server hands out.

#include "core/LogFile.h"
#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "interview/PageCommands.h"
#include "interview/TaxView.h"
#include "online/GainsKeeperImport.h"
#include "online/W2Import.h"
#include "platform/framework/FileDialog.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/system/Profile.h"
#include "platform/window/Cursor.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "ui/Messages.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// The ten-key calculator, a program installed apart from this one: its INI file names
// its folder.
constexpr char kTenKeyIni[] = "TenKey.ini";
constexpr char kTenKeyProgram[] = "tenkey";
// The helper that starts the program again once it has ended, and the program itself.
constexpr char kRestartProgram[] = "bxrestart";
constexpr char kProgramFile[] = "brelix";
// The calculators of the Linux desktops, tried in this order when the setting names none.
constexpr const char* kDesktopCalculators[] = {"gnome-calculator", "kcalc",         "galculator",
                                               "mate-calc",        "qalculate-gtk", "xcalc"};
// Said before the user is asked for a calculator program.
constexpr char kNoCalculator[] =
    "No calculator program was found.\n\nPlease select the calculator program you want to use.";
// The remedy said after a chosen calculator was refused (the setting keeps its value).
constexpr char kChooseAnotherCalculator[] =
    "\n\nPlease choose Tools > Calculator again and select a calculator program.";
// Said when the electronic W-2 import wrote nothing.
constexpr char kW2ImportFailed[] = "An error occurred during the import process.  Your information was not "
                                   "imported!\r\n\r\nNote:  First verify the data you have entered in the fields "
                                   "given is correct.";

// The first desktop calculator found on the search path, else the last one named.
std::string DefaultCalculator()
{
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    for (const char* program : kDesktopCalculators) {
        size_t start = 0;
        while (start <= folders.size()) {
            const size_t end = std::min(folders.find(':', start), folders.size());
            const std::string folder = folders.substr(start, end - start);
            if (!folder.empty() && FileExists(PathJoin(folder, program)))
                return program;
            start = end + 1;
        }
    }
    return kDesktopCalculators[std::size(kDesktopCalculators) - 1];
}

} // namespace

void CTaxApp::MapToolsCommands()
{
    MapCommand(ID_TOOLS_CALCULATOR, [this] { OnCalculator(); });
    MapCommand(ID_TOOLS_CALCULATOR2, [this] { OnCalculator(); });
    MapCommand(ID_TOOLS_ENCRYPTIONTYPE, [this] { OnEncryptionType(); });
    MapCommand(ID_TOOLS_NAVMENUS, [this] { OnNavMenus(); });
    MapCommand(ID_TOOLS_LOGGING, [this] { OnLogging(); });
}

void CTaxApp::OnCalculator()
{
    // The ten-key calculator first, when it is installed.
    const std::string tenKeyFolder = GetPrivateProfileString("TenKey", "Folder", "", kTenKeyIni);
    if (!tenKeyFolder.empty() && FileExists(PathJoin(tenKeyFolder, kTenKeyProgram))) {
        StartProgram(PathJoin(tenKeyFolder, kTenKeyProgram), {});
        return;
    }
    std::string calculator = GetSettingString("DATA", "CALCULATOR", "");
    if (calculator.empty())
        calculator = DefaultCalculator();
    if (StartProgram(calculator, {}).started)
        return;
    // The calculator named cannot be started: the user is told so and picks one. The
    // choice is kept only once it has started, so a file that is no program never
    // stands in for the calculator.
    AfxMessageBox(kNoCalculator, MB_OK | MB_ICONINFORMATION);
    CFileDialog dialog(true, nullptr, "*", OFN_READONLY | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                       "Calculator Application Files (*)|*||", GetMainFrame());
    dialog.m_ofn.lpstrTitle = "Select a calculator application file";
    if (dialog.DoModal() != IDOK)
        return;
    const std::string chosen = dialog.GetPathName();
    // A program is a file its user may run: a return or a document the desktop would
    // open in another program is refused before anything is started.
    if (!FileExists(chosen) || ::access(chosen.c_str(), X_OK) != 0) {
        AfxMessageBox("Unable to use \"" + PathToText(chosen) + "\" as the calculator: it is not a program." +
                          kChooseAnotherCalculator,
                      MB_OK | MB_ICONWARNING);
        return;
    }
    const ProcessResult started = StartProgram(chosen, {});
    if (!started.started) {
        WriteLog(kLogError, started.error.c_str());
        AfxMessageBox("Unable to start the calculator \"" + PathToText(chosen) + "\"." + kChooseAnotherCalculator,
                      MB_OK | MB_ICONWARNING);
        return;
    }
    WriteSettingString("DATA", "CALCULATOR", chosen.c_str());
}

void CTaxApp::OnEncryptionType()
{
    const int type = GetSettingInt("DATA", "ENCRYPTION_TYPE1", 0);
    const std::string question = std::string("Would you like to use Encryption Type ") + (type ? "2?" : "1?");
    if (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES)
        WriteSettingInt("DATA", "ENCRYPTION_TYPE1", type ? 0 : 1);
}

void CTaxApp::OnNavMenus()
{
    const bool shown = GetSettingInt("DATA", "SHOWNAVMENUS", 1) != 0;
    const char* question =
        shown ? "Do you wish to turn the Navigation Menus off?" : "Do you wish to turn the Navigation Menus on?";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        WriteSettingInt("DATA", "SHOWNAVMENUS", shown ? 0 : 1);
}

void CTaxApp::OnLogging()
{
    const bool full = m_pLog && m_pLog->GetTypeMask() == kLogMaskFull;
    const char* question = full ? "Do you wish to turn logging off?  Clicking Yes will restart the application."
                                : "Do you wish to turn logging on?  Clicking Yes will restart the application.";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    WriteSettingInt("DATA", "LOGGING", full ? 0 : 1);
    // The new logging takes effect at the next start: the return is offered for saving
    // first, and a cancel keeps the program running.
    CTaxDoc* doc = GetActiveDocument();
    if (doc && !doc->SaveModified())
        return;
    const ProcessResult restart =
        StartProgram(PathJoin(Places::Program(), kRestartProgram),
                     {std::to_string(CurrentProcessId()), PathJoin(Places::Program(), kProgramFile)});
    if (!restart.started) {
        AfxMessageBox("Unable to restart program.\n\nPlease shut down, then re-start Brelix.", MB_OK | MB_ICONWARNING);
        return;
    }
    if (CMainFrame* frame = GetMainFrame())
        frame->PostMessage(WM_CLOSE);
}

BOOL CTaxApp::ImportPriorYearReturn()
{
    CWaitCursor wait;
    const std::string path = theModuleManager.BrowsePriorYearReturn();
    if (path.empty())
        return FALSE;
    if (!theModuleManager.ImportPriorYearFile(path, TRUE))
        return FALSE;
    // The form windows that close while the views follow leave the copies alone: they
    // were the replaced return's.
    m_bKeepFormCopies = TRUE;
    if (CTaxDoc* doc = GetActiveDocument())
        doc->UpdateAllViews(nullptr, kHintPriorYearImport);
    m_bKeepFormCopies = FALSE;
    SetReturnModified(TRUE);
    AfxMessageBox("Your return has been successfully imported!", MB_OK | MB_ICONINFORMATION);
    PageJump("IV_USStep1", "Q1", TRUE);
    return TRUE;
}

void CTaxApp::InstallImportCommands(bool install)
{
    if (!install) {
        SetPageCommandHandler(PageCommandFamily::Downloads, {});
        return;
    }
    SetPageCommandHandler(PageCommandFamily::Downloads,
                          [this](CTaxView& view, const std::string& command, const std::string&) {
                              return RunDownloadCommand(view, command);
                          });
}

LRESULT CTaxApp::RunDownloadCommand(CTaxView& view, const std::string& command)
{
    if (command == "IDC_IMPORT") {
        ImportPriorYearReturn();
        return 1;
    }
    if (command == "IDC_IMPORTOFX") {
        // The download marks the return, tells the views and says so itself.
        if (RunGainsKeeperImport())
            view.OnContinue();
        return 1;
    }
    if (command != "IDC_IMPORT_W2")
        return 1;
    // The page's entries (the payroll service's user, company and PIN) are read by the
    // import: the one being typed is stored first, and a refused one stops here.
    CMainFrame* frame = GetMainFrame();
    if (frame && !frame->CommitActiveField(0, 1))
        return 0;
    BOOL imported = FALSE;
    bool cancelled = false;
    {
        CWaitCursor wait;
        imported = ImportElectronicW2(&cancelled);
    }
    if (imported) {
        view.OnContinue();
        return 1;
    }
    // A download the user cancelled changed nothing and says nothing.
    if (!cancelled)
        AfxMessageBox(kW2ImportFailed, MB_OK);
    // The page is shown again in place, so the PIN emptied by the import asks to be typed anew.
    if (const QuestionRecord* current = view.GetEngine().GetCurrentQuestion())
        view.SendMessage(UWM_GOTOQUESTION, kGoToQuestionReplace, reinterpret_cast<LPARAM>(current));
    return 1;
}

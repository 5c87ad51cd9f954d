#pragma once
// What the shell's small dialogs need of parts of the program that are built on top of
// the shell (the help center, the browser choice, the main frame's upper pane, the
// interview's reset of a state's data). Those parts install their answers here at
// start-up; until they do, each seam does the plain thing said beside it.

#include "platform/system/Constants.h"

#include <functional>
#include <string>

class CTaxModule;
class CWnd;

// The program help at a topic ("License Agreement"): sets the program help topic and
// shows the program help. Without a handler nothing is shown.
void SetProgramHelpHandler(std::function<void(const std::string& topic)> handler);
void ShowProgramHelpAt(const std::string& topic);

// The dialog in which the user picks the web browser. Without a handler nothing is shown.
void SetBrowserDialogHandler(std::function<void()> handler);
void ShowBrowserDialog();

// The view in the main frame's upper pane, as the state selection dialog needs to know
// it before it removes a state's data.
enum class UpperPaneView
{
    Other,         // anything else: a removal is allowed
    FormsExplorer, // the Forms Explorer: a removal is allowed
    Interview,     // the interview view
    Forms,         // the forms view (tree and form)
};

struct UpperPaneState
{
    UpperPaneView kind = UpperPaneView::Other;
    // The forms view: asked for its focused field (UWM_GETFOCUSFIELD).
    CWnd* view = nullptr;
    // The interview: the module index of the form of the last navigation history entry
    // when that entry is an interview page, else 0.
    int lastHistoryPageModule = 0;
    // The interview: the module index of the second form location its interview engine
    // keeps (the form of the alert being reviewed), else 0.
    int alertFormModule = 0;
};

// Without a query the upper pane counts as "Other".
void SetUpperPaneQuery(std::function<UpperPaneState()> query);
UpperPaneState QueryUpperPane();

// Deletes every line-item detail entry of a module ("DL_" and "DN_" followed by its
// name and "_") from the open return and starts its data afresh; TRUE when every deletion
// succeeded. The interview installs its own; without one the shell does exactly that.
void SetResetModuleDataHandler(std::function<BOOL(CTaxModule& module)> handler);
BOOL ResetModuleData(CTaxModule& module);

// The tax summary of one state's return (the state's full name), as the main toolbar's
// refund/owe panel asks for it. Without a handler nothing is shown.
void SetTaxSummaryHandler(std::function<void(const std::string& stateName)> handler);
void ShowTaxSummaryFor(const std::string& stateName);

// The automatic update check after the first return of a run is opened ("NO": only
// report an update). Without a handler nothing is checked.
void SetAutoUpdateHandler(std::function<void(const std::string& argument)> handler);
void RunAutoUpdate(const std::string& argument);

// The interview's two downloads, installed by the online part: the electronic W-2 import
// (TRUE when W-2s were written; the return is then marked modified and the views told)
// and the capital-gains download (1 when sales were written, the return marked, the
// views told and the success said). Without a handler nothing is imported (FALSE, 0).
void SetDownloadHandlers(std::function<BOOL()> w2Import, std::function<int()> gainsDownload);
BOOL RunElectronicW2Import();
int RunGainsKeeperDownload();

// The reminder to check for updates after an installation from the disc, and the check
// when the user asks for it. Without a handler nothing is shown.
void SetUpdateReminderHandler(std::function<void()> handler);
void ShowUpdateReminder();

// Printing the open return without a dialog (the command line's /p and /pt): true when
// it printed. Without a handler the program says, in its log and on its error output,
// that it cannot print yet, and answers false.
void SetPrintReturnHandler(std::function<bool()> handler);
bool PrintReturnDirect();

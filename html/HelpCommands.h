#pragma once
// The Help menu and the help keys: F1 (Program Help), F2 (Form Instructions) and F3
// (Expert Tax Help) open the Help Center at a topic that fits what the user is looking
// at. The topic builders read that from a HelpContext, which the application fills in
// (the view in the upper pane, the field in focus, the interview's question); the
// dialog in front, when there is one, names the Program Help topic by its class.
//
// MapHelpCommands puts the Help menu's commands on the application object; the Help
// Center calls the topic builders itself when its window starts.

#include "platform/system/Constants.h"

#include <functional>
#include <string>
#include <vector>

class CCmdTarget;
class CWnd;

// What the upper pane of the main window shows.
enum class HelpPane
{
    None,
    FormsExplorer,
    FormsEntry, // the forms view (tree and form)
    Interview,
    Reports,
};

struct HelpContext
{
    // The main window's last active pop-up other than itself (null when none).
    CWnd* popup = nullptr;
    // For the calculator dialog: its kind (2 the savings calculator).
    int calculatorKind = 0;
    HelpPane pane = HelpPane::None;
    // The upper pane's view, asked for the field in focus (UWM_GETFOCUSFIELD).
    CWnd* paneView = nullptr;
    // The forms view: the name of the form it shows.
    std::string formName;
    // The interview: the step the site map has selected (1 to 7), and the current
    // question's help id ("FEDERAL INSTRUCTIONS/USF1040_L7"), tax tip and expert-help topics.
    int siteMapStep = 0;
    std::string questionHelpId;
    std::string questionTaxTip;
    std::vector<std::string> questionExpertTopics;
};

// The application installs its provider at start-up; without one the context holds
// only the main window's pop-up.
void SetHelpContextProvider(std::function<HelpContext()> provider);
HelpContext CurrentHelpContext();
// The main window's last active pop-up other than itself, or null.
CWnd* MainWindowPopup();
// The name of a window's class without its namespace ("COptionsDlg"): the Program Help
// topic of a dialog in front is chosen by it.
std::string HelpClassName(const CWnd& wnd);

// Hands the four topics of what the user is looking at to the help-topic state (the
// expert-help link given, or the built one).
void SetHelpTopicsFromContext(const char* expertLink = nullptr);

// The topic builders.
void GetHelpContextTopic(std::string& topic);
void GetInstructionsTopic(std::string& helpSet, std::string& topic);
void GetExpertHelpTopic(std::string& link);
void GetDefaultExpertTopic(std::string& topic);

// The commands of the Help menu.
void OnHelpProgram();
void OnHelpFormInstructions();
void OnHelpExpert();
void OnHelpGlossary();
void OnHelpTechSupport();
void OnHelpTour();
void OnHelpTaxpayerSupport();
void OnHelpIRSPubs();
void OnHelpSearch();
void OnHelpAccuracyGuarantee();
void OnHelpSystemInfo();

// Maps the Help menu's commands (ID_HELP_PROGRAMHELP ... ID_HELP_SYSTEMINFO) on target.
void MapHelpCommands(CCmdTarget& target);

// Where Taxpayer Support goes when the setting "Online"/"LiveAdvice" is not set.
inline constexpr char kDefaultOnlineAddress[] = "https://www.halvornstead.example/";

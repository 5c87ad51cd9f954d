/*
 * Works out which help fits the user's current place in the program and carries out the Help
 * menu's commands. A HelpContext, taken from the installed provider or else built from the main
 * window's pop-up alone, feeds the builders of the program-help, instructions and expert-help
 * topics. SetHelpTopicsFromContext runs these builders and stores their results; the
 * context-dependent commands call it first and their Show function second. The three builders
 * fetch a context of their own and fall back to a default topic when nothing fits.
 */
#include "html/HelpCommands.h"

#include "core/ExpertHelpPage.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "html/HelpIndexDlg.h"
#include "html/HelpSearchDlg.h"
#include "html/HelpTopics.h"
#include "html/LinkDispatcher.h"
#include "html/LinkTargets.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Text.h"
#include "platform/window/Wnd.h"
#include "ui/Messages.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// Made on the first call, so it can be used whatever the order in which static objects are set up.
// It stays empty until SetHelpContextProvider fills it.
std::function<HelpContext()>& Provider()
{
    static std::function<HelpContext()> provider;
    return provider;
}

// The Program Help topic of a dialog in front, by its class; the first row that names
// the class decides.
struct PopupTopic
{
    const char* className;
    const char* topic;
};
constexpr PopupTopic kPopupTopics[] = {
    {"CAddPassword", "Passwords"},
    {"CCheckPasswordDlg", "Passwords"},
    {"CParentDialog", "Create Supporting Form"},
    {"CDeleteDlg", "Deleting a Form"},
    {"CInstallDialog", "Install"},
    {"CTaxPrintDialog", "Custom Print"},
    {"COrigFormDlg", "Supporting forms"},
    {"CDetailedInfoDlg", "Add Line Item Details"},
    {"COverrideDlg", "Override calculated fields"},
    {"CBrowserDlg", "Optional Settings"},
    {"COptionsDlg", "Optional Settings"},
    {"CResetStateDataDlg", "Reset State Data"},
    {"CTaxSummary", "Tax Summary"},
    {"CPrintCtrPropSheet", "Print Center"},
    {"CPrintCtrPrintDlg", "Print Center"},
    {"CPrintCtrPrintWPDFDlg", "Print Center"},
    {"CEFileCenterDlg", "EFile Center"},
    {"PrintCHome", "Print Center"},
    {"CAddStates", "Selecting a State"},
    {"CDownloadState", "Selecting a State"},
    {"CNoStateDlg", "Selecting a State"},
    {"CStatusDialog", "GainsKeeper"},
    {"CSummaryDlg", "GainsKeeper"},
    {"CUserInfoDlg", "GainsKeeper"},
};

// The interview's steps as the site map numbers them.
constexpr const char* kStepTopics[] = {
    "Step 1. Basic Information", "Step 2. Life Events", "Step 3. Federal Q&A",
    "Step 4. State Q&A",         "Step 5. Review",      "Step 6. Filing",
    "Step 7. Next Year",
};

// The forms view shows these worksheets as reports of their own.
struct FormTopic
{
    // Compared with HelpContext::formName exactly, case included.
    const char* formName;
    const char* topic;
};
constexpr FormTopic kFormTopics[] = {
    {"USWJTVSSEP", "Joint vs Separate Return Report"},
    {"USWPRIORYR", "Prior Year Comparison Report"},
    {"USWTAXCALC", "Tax Calculator"},
};

// The page name after the slash is also what CHelpDialog::SelectHelpSet looks for, at the start of
// a link, to mark the glossary row.
constexpr char kGlossaryLink[] = "EXPERT HELP/BAPP06_GLSRY_PAGE_1.HTM";

// Reports and None are left out, so their views are not sent UWM_GETFOCUSFIELD.
bool AsksForFocusField(HelpPane pane)
{
    return pane == HelpPane::FormsEntry || pane == HelpPane::FormsExplorer || pane == HelpPane::Interview;
}

// The field in focus in the upper pane, when it names a form.
const FormLocator* FocusFormOf(const HelpContext& context)
{
    if (!AsksForFocusField(context.pane) || !context.paneView || !context.paneView->GetSafeHwnd())
        return nullptr;
    // The message result carries a pointer to the locator. It is not freed here, and callers read
    // it straight away instead of storing it. A null pointer or a formId of zero or less counts as
    // no form in focus.
    const auto* locator = reinterpret_cast<const FormLocator*>(context.paneView->SendMessage(UWM_GETFOCUSFIELD));
    return locator && locator->formId > 0 ? locator : nullptr;
}

// Passes a null module through as null, so callers need one test for both a missing module and a
// missing form manager.
CFormManager* FormsOf(CTaxModule* module)
{
    return module ? module->GetFormManager() : nullptr;
}

std::string ExpertKeyOfFocusForm(const HelpContext& context)
{
    const FormLocator* locator = FocusFormOf(context);
    CFormManager* forms = locator ? FormsOf(theModuleManager.GetModule(locator->moduleIndex)) : nullptr;
    if (!forms)
        return {};
    char key[kLongTextSize] = {};
    forms->GetFormExpertHelpTopic(key, locator->formId);
    // The last byte is forced to NUL so that the conversion to a string ends inside the buffer,
    // even if the call filled it completely.
    key[sizeof key - 1] = '\0';
    return key;
}

// The help commands leave the topics alone while the help index or the help search is
// in front: those keep their own.
bool SetUpHelpTopics(const char* expertLink = nullptr)
{
    // With no pop-up the pointer is null; both casts then give null and the topics are set. The
    // callers skip their Show function when this returns false.
    CWnd* popup = CurrentHelpContext().popup;
    if (dynamic_cast<CHelpIndexDlg*>(popup) || dynamic_cast<CHelpSearchDlg*>(popup))
        return false;
    SetHelpTopicsFromContext(expertLink);
    return true;
}

void FollowInHelpCenter(const std::string& link)
{
    int kind = 0;
    FollowLink(link, &kind, nullptr);
}

} // namespace

void SetHelpTopicsFromContext(const char* expertLink)
{
    std::string topic;
    // One string serves for several topics in turn. This works because each builder clears or
    // overwrites its output, and each value is handed on before the next builder runs.
    GetHelpContextTopic(topic);
    SetProgramHelpTopic(topic);
    std::string helpSet;
    GetInstructionsTopic(helpSet, topic);
    SetInstructionsTopic(helpSet, topic);
    // A given link replaces the built one for expert help alone; the other three topics still come
    // from the context. OnHelpGlossary uses this.
    if (expertLink) {
        SetExpertHelpLink(expertLink);
    } else {
        GetExpertHelpTopic(topic);
        SetExpertHelpLink(topic);
    }
    GetDefaultExpertTopic(topic);
    SetTaxGuideTopic(topic);
}

void SetHelpContextProvider(std::function<HelpContext()> provider)
{
    Provider() = std::move(provider);
}

CWnd* MainWindowPopup()
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd())
        return nullptr;
    CWnd* popup = main->GetLastActivePopup();
    // GetLastActivePopup returns the window itself when it has no active pop-up, which is turned
    // into null here.
    return popup == main ? nullptr : popup;
}

HelpContext CurrentHelpContext()
{
    // A provider's context is returned as it is. The main window's pop-up is not added to it, so a
    // provider must fill in popup itself for a dialog to decide the topic.
    if (Provider())
        return Provider()();
    HelpContext context;
    context.popup = MainWindowPopup();
    return context;
}

std::string HelpClassName(const CWnd& wnd)
{
    // typeid on a reference to a polymorphic class gives the class of the actual object, so a
    // dialog passed as CWnd is still named by its own class.
    const char* mangled = typeid(wnd).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter. When it fails,
    // the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // A name such as "ui::COptionsDlg" becomes "COptionsDlg", the bare form in which kPopupTopics
    // lists its classes.
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void GetHelpContextTopic(std::string& topic)
{
    topic.clear();
    const HelpContext context = CurrentHelpContext();
    // A dialog in front takes precedence: the pane below is considered only when there is no
    // pop-up.
    if (!context.popup) {
        switch (context.pane) {
        case HelpPane::FormsExplorer:
            topic = "Forms Explorer";
            break;
        case HelpPane::FormsEntry:
            // The general topic is set first and then replaced if the form shown is one of the
            // worksheets in kFormTopics.
            topic = "Forms Entry Method";
            for (const FormTopic& form : kFormTopics)
                if (context.formName == form.formName)
                    topic = form.topic;
            break;
        case HelpPane::Interview:
            // Steps count from 1 and the array from 0, so step 3 reads kStepTopics[2], "Step 3.
            // Federal Q&A". The range test guards the index; step 0, the initial value, gives
            // "Default".
            topic =
                context.siteMapStep >= 1 && context.siteMapStep <= 7 ? kStepTopics[context.siteMapStep - 1] : "Default";
            break;
        case HelpPane::Reports:
            topic = "Reports Menu";
            break;
        case HelpPane::None:
            break;
        }
    } else {
        const std::string name = HelpClassName(*context.popup);
        if (name == "CCalculatorDlg")
            topic = context.calculatorKind == 2 ? "Savings Calculator" : "Loan Calculator";
        // The test for an empty topic makes the first matching row win and keeps a calculator
        // topic chosen just above.
        for (const PopupTopic& row : kPopupTopics)
            if (topic.empty() && name == row.className)
                topic = row.topic;
    }
    // Reached with an empty topic by a dialog that has no row in the table, and by HelpPane::None.
    if (topic.empty())
        topic = "default";
}

void GetInstructionsTopic(std::string& helpSet, std::string& topic)
{
    helpSet.clear();
    topic.clear();
    std::string fieldTopic;
    std::string formTopic;
    std::string pageTopic;
    const HelpContext context = CurrentHelpContext();
    if (const FormLocator* locator = FocusFormOf(context)) {
        CTaxModule* module = theModuleManager.GetModule(locator->moduleIndex);
        if (CFormManager* forms = FormsOf(module)) {
            // A module named "CA" gives the help set "CA INSTRUCTIONS".
            helpSet = module->GetName() + " INSTRUCTIONS";
            char text[kLongTextSize] = {};
            if (locator->fieldId != 0) {
                forms->GetFieldHelpTopic(text, locator->formId, locator->fieldId);
                text[sizeof text - 1] = '\0';
                fieldTopic = SelectStateInstructions(module, text);
            }
            // Emptied so that the field's text cannot be taken for the form's if the next call
            // writes nothing.
            text[0] = '\0';
            forms->GetFormHelpTopic(text, locator->formId);
            text[sizeof text - 1] = '\0';
            formTopic = SelectStateInstructions(module, text);
        }
    }
    if (context.pane == HelpPane::Interview && !context.questionHelpId.empty()) {
        const std::string id = MakeUpper(context.questionHelpId);
        // A forward slash is preferred; a backslash is looked for only when there is none.
        // "FEDERAL INSTRUCTIONS/USF1040_L7" splits into that help set and the page "USF1040_L7".
        // An id without a separator is all page and keeps the help set of the form in focus, if
        // one was found.
        const size_t separator = id.find(id.find('/') != std::string::npos ? '/' : '\\');
        if (separator != std::string::npos) {
            helpSet = id.substr(0, separator);
            pageTopic = id.substr(separator + 1);
        } else {
            pageTopic = id;
        }
        if (const FormLocator* locator = FocusFormOf(context))
            pageTopic = SelectStateInstructions(theModuleManager.GetModule(locator->moduleIndex), pageTopic);
    }
    // The most specific topic wins: the field's own, then the interview question's, then the
    // form's.
    topic = !fieldTopic.empty() ? fieldTopic : !pageTopic.empty() ? pageTopic : formTopic;
    if (helpSet.empty())
        helpSet = "FEDERAL INSTRUCTIONS";
    if (topic.empty())
        topic = "default";
}

void GetExpertHelpTopic(std::string& link)
{
    link.clear();
    const HelpContext context = CurrentHelpContext();
    if (context.pane == HelpPane::FormsEntry || context.pane == HelpPane::FormsExplorer ||
        context.pane == HelpPane::Interview) {
        // A question's own expert topics come before the form in focus. Without them the interview
        // is treated like the forms panes, where a form key "X" gives "topic:EXPERT HELP/X".
        if (context.pane == HelpPane::Interview && !context.questionExpertTopics.empty()) {
            link = BuildExpertHelpPage(context.questionTaxTip, context.questionExpertTopics, 1);
        } else if (const std::string key = ExpertKeyOfFocusForm(context); !key.empty()) {
            link = "topic:EXPERT HELP/" + key;
        }
    }
    if (link.empty())
        link = "topic:EXPERT HELP/default";
}

void GetDefaultExpertTopic(std::string& topic)
{
    topic = "default";
}

void OnHelpProgram()
{
    // While the help index or search is in front, nothing is shown and the stored topics stay as
    // they are. OnHelpFormInstructions, OnHelpExpert and OnHelpGlossary behave the same way.
    if (SetUpHelpTopics())
        ShowProgramHelp();
}

void OnHelpFormInstructions()
{
    if (SetUpHelpTopics())
        ShowFormInstructions();
}

void OnHelpExpert()
{
    if (SetUpHelpTopics())
        ShowExpertHelp();
}

void OnHelpGlossary()
{
    if (SetUpHelpTopics(kGlossaryLink))
        ShowExpertHelp();
}

void OnHelpTechSupport()
{
    // A fixed topic is stored without consulting the context, so this works from every dialog, the
    // help index and search included. The instructions and expert-help topics keep their earlier
    // values.
    SetProgramHelpTopic("Contact Us");
    ShowProgramHelp();
}

void OnHelpTour()
{
    SetProgramHelpTopic("Tour");
    ShowProgramHelp();
}

void OnHelpTaxpayerSupport()
{
    OpenLinkWebPage(Settings().GetSettingString("Online", "LiveAdvice", kDefaultOnlineAddress));
}

void OnHelpIRSPubs()
{
    // Does nothing while the setting is empty. The Help Center's contents column uses the same
    // test to decide whether to list the publications.
    if (!Settings().GetSettingString("IRS Pubs", "Location", "").empty())
        FollowInHelpCenter("program help/additionalpubs.htm");
}

void OnHelpSearch()
{
    ShowHelpSearch();
}

void OnHelpAccuracyGuarantee()
{
    FollowInHelpCenter("Program Help/accuracy.htm");
}

void OnHelpSystemInfo()
{
    ShowSystemInformation();
}

void MapHelpCommands(CCmdTarget& target)
{
    // The handlers are free functions that capture nothing, so the mapping puts no lifetime
    // demands on other objects.
    target.MapCommand(ID_HELP_PROGRAMHELP, OnHelpProgram);
    target.MapCommand(ID_HELP_FORMINSTRUCTIONS, OnHelpFormInstructions);
    target.MapCommand(ID_HELP_EXPERTHELP, OnHelpExpert);
    target.MapCommand(ID_HELP_GLOSSARY, OnHelpGlossary);
    target.MapCommand(ID_HELP_TECHSUPPORT, OnHelpTechSupport);
    target.MapCommand(ID_HELP_TOUR, OnHelpTour);
    target.MapCommand(ID_HELP_TAXPAYERSUPPORT, OnHelpTaxpayerSupport);
    target.MapCommand(ID_HELP_IRSPUBS, OnHelpIRSPubs);
    target.MapCommand(ID_HELP_SEARCH, OnHelpSearch);
    target.MapCommand(ID_HELP_ACCURACYGUARANTEE, OnHelpAccuracyGuarantee);
    target.MapCommand(ID_HELP_SYSTEMINFO, OnHelpSystemInfo);
}

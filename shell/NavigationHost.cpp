/*
 * Carries requests from the interview and the forms views to theApp. Interview calls arrive
 * through a CInterviewHost object whose overrides pass straight on; forms calls arrive through a
 * table of functions that do the same, except printing a form copy, which goes to the print code.
 * InstallNavigationHost puts both in place together with the target for form links, and later
 * takes them out again.
 */
#include "shell/NavigationHost.h"

#include "forms/FormsNavigation.h"
#include "html/LinkTargets.h"
#include "interview/ViewInterviewHost.h"
#include "print/PrintEntryPoints.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"
#include "shell/WindowView.h"
#include "ui/Messages.h"

namespace {

class CNavigationHost : public CViewInterviewHost
{
public:
    int AddQuestionHistory(const QuestionRecord& record) override { return theApp.AddQuestionHistory(record); }
    void SetHistoryQuestionLocator(int id, const FormLocator& locator) override
    {
        theApp.SetHistoryQuestionLocator(id, locator);
    }
    void SetHistoryCaption(int id, const std::string& script, const std::string& question,
                           const std::string& caption) override
    {
        theApp.SetHistoryQuestionCaption(id, script, question, caption);
    }
    int GetHistoryCount() override { return theApp.GetHistoryCount(); }
    void ReturnToLastPosition() override { theApp.ReturnToLastPosition(); }
    void GoToQuestion(const QuestionRecord& target, int push, BOOL initial, int replace) override
    {
        theApp.GoToQuestion(target, push, initial, replace);
    }
    // A jump asked for by the interview is recorded in the history with parent mode 0; the forms
    // views choose both values themselves through goToForm below.
    void GoToForm(const FormLocator& locator) override { theApp.GoToForm(locator, TRUE, 0, FALSE); }
    CFormField* GetWindowViewField() override
    {
        // Null comes back when there is no main frame, when the lower pane is not a CWindowView or
        // when its form pane has no window, so callers must expect null.
        CMainFrame* frame = theApp.GetMainFrame();
        auto* windowView = frame ? dynamic_cast<CWindowView*>(frame->GetLowerPane()) : nullptr;
        return windowView && windowView->GetFormPane().GetSafeHwnd() ? windowView->GetFormPane().GetCurrentField()
                                                                     : nullptr;
    }
};

CNavigationHost g_host;
CInterviewHost* g_previous = nullptr;
bool g_installed = false;

// What the forms views ask of the navigation.
FormsNavigation MakeFormsNavigation()
{
    FormsNavigation navigation;
    navigation.goToForm = [](const FormLocator& locator, BOOL addHistory, int parentMode) {
        theApp.GoToForm(locator, addHistory, parentMode, FALSE);
    };
    // The forms views have no say in the third argument: it is fixed at TRUE here, while the
    // interview host passes on its caller's value.
    navigation.goToQuestion = [](const QuestionRecord& question, BOOL push, BOOL replace) {
        theApp.GoToQuestion(question, push, TRUE, replace);
    };
    navigation.reviewFormFromForm = [](const QuestionRecord& question) { theApp.ReviewFormFromForm(question); };
    navigation.resumeLastQuestion = [] { theApp.ResumeLastQuestion(); };
    navigation.setHistoryLocator = [](int index, const FormLocator& locator) {
        theApp.SetHistoryLocator(index, locator);
    };
    navigation.addFormHistory = [](const FormLocator& locator, int relation) {
        return theApp.AddFormHistory(locator, relation);
    };
    navigation.goBack = [] { theApp.OnGoBack(); };
    navigation.showForms = [] { theApp.OnForms(); };
    // The forms view's calculator and form instructions are the application's own
    // commands (the view takes them first, so it hands them on here).
    navigation.calculator = [] { theApp.OnCalculator(); };
    // Dispatched to theApp directly, because a command sent by way of the frame could reach the
    // forms view again and come straight back here.
    navigation.formInstructions = [] { theApp.OnCmdMsg(ID_HELP_FORMINSTRUCTIONS, CN_COMMAND, nullptr, nullptr); };
    navigation.printFormCopy = [](const FormLocator& copy) { PrintFormCopy(copy, TRUE); };
    return navigation;
}

} // namespace

void InstallNavigationHost(bool install)
{
    // The flag lets a repeated call change nothing. A second install would otherwise save g_host
    // itself as the previous host, and removal would then leave it in place.
    if (install && !g_installed) {
        g_previous = SetInterviewHost(&g_host);
        SetFormsNavigation(MakeFormsNavigation());
        // A "taxform:" link goes to its copy and is recorded in the history.
        LinkTargets targets = SetLinkTargets({});
        // SetLinkTargets hands back the targets in force, so they are taken out, changed in this
        // one member and put back; targets set by other code survive.
        targets.goToForm = [](const FormLocator& locator) { theApp.GoToForm(locator, TRUE, 0, FALSE); };
        SetLinkTargets(std::move(targets));
        g_installed = true;
    } else if (!install && g_installed) {
        SetInterviewHost(g_previous);
        // Only the interview host goes back to an earlier one; the forms navigation is left empty
        // and goToForm null.
        SetFormsNavigation({});
        LinkTargets targets = SetLinkTargets({});
        targets.goToForm = nullptr;
        SetLinkTargets(std::move(targets));
        g_previous = nullptr;
        g_installed = false;
    }
}

/*
 * Holds one set of navigation callbacks, replaced as a whole on installation, and forwards calls
 * to those that are set; of the forwarding calls, only going to a form has a fallback.
 */
#include "forms/FormsNavigation.h"

#include "forms/FormsSplitterView.h"

namespace {

// Built on first use, so callers always find a set, at first an empty one.
FormsNavigation& Navigation()
{
    static FormsNavigation navigation;
    return navigation;
}

} // namespace

void SetFormsNavigation(FormsNavigation navigation)
{
    Navigation() = std::move(navigation);
}

const FormsNavigation& GetFormsNavigation()
{
    return Navigation();
}

void NavigateToForm(const FormLocator& locator, BOOL addHistory, int parentMode)
{
    if (Navigation().goToForm)
        Navigation().goToForm(locator, addHistory, parentMode);
    else
        ShowFormInUpperPane(locator, parentMode);
}

void NavigateToQuestion(const QuestionRecord& question, BOOL push, BOOL replace)
{
    if (Navigation().goToQuestion)
        Navigation().goToQuestion(question, push, replace);
}

void ReviewFormFromForm(const QuestionRecord& question)
{
    if (Navigation().reviewFormFromForm)
        Navigation().reviewFormFromForm(question);
}

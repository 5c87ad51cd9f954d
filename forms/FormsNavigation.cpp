#include "forms/FormsNavigation.h"

#include "forms/FormsSplitterView.h"

namespace {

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

namespace {

std::function<void(CFormCopy*)>& CopyPrinter()
{
    static std::function<void(CFormCopy*)> printer;
    return printer;
}

} // namespace

void SetFormCopyPrinter(std::function<void(CFormCopy* copy)> print)
{
    CopyPrinter() = std::move(print);
}

const std::function<void(CFormCopy* copy)>& GetFormCopyPrinter()
{
    return CopyPrinter();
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

#pragma once
// What the forms views need of the application's navigation: going to a form copy or
// an interview page, the history entries of forms and of the explorer, and the
// commands that leave the forms. The application installs its answers at start-up;
// until it does, each does nothing (and a history entry is 0).

#include "core/TaxModuleInterface.h"

#include <functional>

class CHistoryItem;
struct QuestionRecord;

struct FormsNavigation
{
    // Shows the copy the locator names in the forms view (copy 0: a new copy; parent
    // mode 1 makes it a child of the copy being shown, 2 of that copy's parent, 0 a
    // copy of its own), recorded in the history when addHistory is set.
    std::function<void(const FormLocator& locator, BOOL addHistory, int parentMode)> goToForm;
    // The interview goes to a page (push: keep the current page in the history;
    // replace: take its place).
    std::function<void(const QuestionRecord& question, BOOL push, BOOL replace)> goToQuestion;
    // The interview reviews a form from its page.
    std::function<void(const QuestionRecord& question)> reviewFormFromForm;
    // Back to the last interview page.
    std::function<void()> resumeLastQuestion;
    // The history entry of the explorer (index) now opens at this form.
    std::function<void(int historyIndex, const FormLocator& locator)> setHistoryLocator;
    // Records a form in the history; the entry's index (0 when none).
    std::function<int(const FormLocator& locator, int flags)> addFormHistory;
    // The forms view's commands that leave it: back in the history, the Forms Explorer,
    // the calculator, the form's instructions.
    std::function<void()> goBack;
    std::function<void()> showForms;
    std::function<void()> calculator;
    std::function<void()> formInstructions;
    // Prints a copy (the print dialog, offering the preview).
    std::function<void(const FormLocator& copy)> printFormCopy;
};
void SetFormsNavigation(FormsNavigation navigation);
const FormsNavigation& GetFormsNavigation();

// The calls, each doing nothing without its answer; without one, going to a form puts
// the forms into the upper pane and shows the copy (no history entry).
void NavigateToForm(const FormLocator& locator, BOOL addHistory, int parentMode);
void NavigateToQuestion(const QuestionRecord& question, BOOL push, BOOL replace);
void ReviewFormFromForm(const QuestionRecord& question);

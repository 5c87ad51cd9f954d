#pragma once
// Open, Open Q&A and Delete of the items of the forms tree and of the Forms Explorer's
// Contents list (a form, one of its copies, or its new-copy item, each named by a
// locator), and the states of their buttons; the steps both views share.

#include "core/TaxModuleInterface.h"

#include <string>
#include <string_view>

class CTaxModule;
class CWnd;

// A form's interview page: "script_question" split at its last underscore.
struct QnATarget
{
    std::string script;
    std::string question;
    bool IsValid() const { return !script.empty() && !question.empty(); }
};
QnATarget SplitQnAEntry(std::string_view entry);
// The form's review page for a copy that holds data (flag 0x40000 or 2), else its
// interview page.
QnATarget FormQnATarget(CTaxModule* module, WORD form, CFormCopy* copy);

// The explorer's position settings (DATA/ExpMod ... ExpField).
void WriteExplorerPosition(const FormLocator& locator);

struct FormItemStates
{
    bool openQnA = false;
    bool canDelete = false;
};
// The states of an item: Open Q&A for a federal copy of an official form or document
// with a page to go to, or a federal form or new-copy item of such a form; Delete for
// a copy that is not shown (and, with checkRequired, not required). A copy item with
// children cannot be deleted.
FormItemStates GetFormItemStates(const FormLocator& record, bool hasChildren, bool checkRequired);

// The form only parent copies can make (in its own module or the federal one).
bool HasParentForms(CFormManager* forms, WORD form);
// The parent-form notice of a form that cannot be opened on its own.
void ShowParentFormsNotice(const FormLocator& locator);

// Goes to the copy the locator names (copy 0: a new one); copy is the one found so far
// (null: looked up). A new copy of a form only parents make goes under the copy shown
// in formsPane when that copy may hold it, else shows the parent-form notice; the capital
// gains summaries open as reports. With formsPane (the tree's forms splitter), an empty
// copy shown in the forms view stays, and its children wait until it holds data.
// With explorerHistory (0 or more), the explorer's history entry opens at the form next
// time.
void OpenFormLocator(FormLocator locator, CFormCopy* copy, CWnd* formsPane, int explorerHistory = -1);
// Open Q&A of an item without children.
void OpenQnAForItem(const FormLocator& record);

struct DeleteOutcome
{
    bool deleted = false;
    bool recreated = false; // the module made the copy again
};
// Delete of a copy item: the refusals (shown, required), the delete-forms dialog for a
// copy with related copies, else the question; the recreated-forms notice when the
// module made the copy again. A copy shown in a form window is refused.
DeleteOutcome DeleteFormItem(const FormLocator& record);

inline constexpr char kCannotDeleteOpenForm[] = "You cannot delete a form you have open.";
inline constexpr char kEnterDataFirst[] = "You cannot open this form until you've entered data on your current form.";

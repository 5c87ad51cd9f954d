#pragma once
// What the field edit and the tax-bound page controls need of parts of the program
// built after them: the forms' override and supporting-form dialogs, the copy
// dialogs, and the online part's list of modules that file electronically. Each part installs its answer at start-up;
// until it does, each seam does the plain thing said beside it.

#include "core/TaxModuleInterface.h"

#include <functional>
#include <string>

class CWnd;

// How the line-item details dialog ended.
struct FieldDetailsResult
{
    bool ok = false;      // ended with OK
    bool changed = false; // the details changed (also when cancelled)
    bool hasRows = false; // it holds detail rows
    std::string total;    // the rows' total as the dialog shows it ("1,234.00")
};

struct FieldEditHooks
{
    // The override dialog of a calculated field (the forms' dialog 242): 1027 override,
    // 1026 open a supporting form, anything else cancel. Without it: cancel.
    std::function<int(CWnd* parent, CFormField* field, WORD formNumber, bool inWindowView)> overrideDialog;
    // Opens a supporting form of the field; TRUE when one was opened. Without it: FALSE.
    std::function<BOOL(const FormLocator& field)> openSupportingForm;
    // The module files electronically. Without it: the e-file part's answer, or, before
    // that part is installed, the federal module only.
    std::function<bool(const std::string& moduleName)> isEFileModule;
    // The dialog that deletes a copy with its related copies (dialog 441): 1 when it did.
    // Without it: nothing is deleted (0).
    std::function<int(const std::string& message, const FormLocator& copy)> deleteDialog;
    // The list of the forms that recreate a deleted form (dialog 536, second mode).
    // Without it: nothing is shown.
    std::function<void(const std::string& message, const FormLocator& copy)> recreatedDialog;
    // Hands the interview view the page of a form copy. Without it: UWM_SETPAGEFORM with a
    // question record naming the copy, the script and the question.
    std::function<void(CWnd* view, const FormLocator& copy, const std::string& script, const std::string& question)>
        setPageForm;
    // The line-item details of a field (the forms' dialog 157). Without it: cancelled.
    std::function<FieldDetailsResult(CWnd* parent, const FormLocator& field)> detailsDialog;
    // The supporting form of a field chosen (the forms' dialog 162): true with the copy
    // chosen. Without it: none.
    std::function<bool(CWnd* parent, const FormLocator& field, FormLocator& chosen)> supportingFormDialog;
};
void SetFieldEditHooks(FieldEditHooks hooks);

int RunOverrideDialog(CWnd* parent, CFormField* field, WORD formNumber, bool inWindowView);
BOOL OpenSupportingForm(const FormLocator& field);
bool IsEFileModule(const std::string& moduleName);
int RunDeleteCopiesDialog(const std::string& message, const FormLocator& copy);
void ShowRecreatedFormsDialog(const std::string& message, const FormLocator& copy);
// The script text is split at its last '_': the script before it, the question after.
void SetPageForm(CWnd* view, const FormLocator& copy, const std::string& scriptText);
FieldDetailsResult RunDetailsDialog(CWnd* parent, const FormLocator& field);
bool RunSupportingFormDialog(CWnd* parent, const FormLocator& field, FormLocator& chosen);

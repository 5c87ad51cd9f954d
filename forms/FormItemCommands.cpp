/*
 * Works out what can be done with a form or copy named by a locator, and does it: opening it,
 * starting its questions or deleting it. Each command looks up the module and its form manager
 * again from the locator and stops quietly when either is missing. Opening and questions both turn
 * to a notice about parent forms when there is no copy to work on and the form depends on a
 * parent. Both also store the explorer's position in the settings on their way to navigation,
 * while deletion leaves it alone.
 */
#include "forms/FormItemCommands.h"

#include "core/ChildForms.h"
#include "core/CopyTree.h"
#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "forms/DeleteDlg.h"
#include "forms/FormCopyNames.h"
#include "forms/FormsNavigation.h"
#include "forms/ParentDialog.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/window/Cursor.h"
#include "platform/window/Wnd.h"
#include "ui/Messages.h"

#include <fmt/format.h>

QnATarget SplitQnAEntry(std::string_view entry)
{
    QnATarget target;
    // Split at the last underscore, so "A_B_C" gives script "A_B" and question "C". Without an
    // underscore the whole entry is the question and the script stays empty.
    const size_t split = entry.rfind('_');
    if (split == std::string_view::npos) {
        target.question = std::string(entry);
        return target;
    }
    target.script = std::string(entry.substr(0, split));
    target.question = std::string(entry.substr(split + 1));
    return target;
}

QnATarget FormQnATarget(CTaxModule* module, WORD form, CFormCopy* copy)
{
    if (!module)
        return {};
    // A copy that is entered or required gets the form's alternate entry; without a copy the
    // ordinary entry is used.
    const bool review = copy && (copy->TestFlag(COPY_ENTERED) || copy->TestFlag(COPY_REQUIRED));
    return SplitQnAEntry(review ? module->GetFormAltQnAEntry(form) : module->GetFormQnAEntry(form));
}

void WriteExplorerPosition(const FormLocator& locator)
{
    Settings().WriteSettingInt("DATA", "ExpMod", locator.moduleIndex);
    Settings().WriteSettingInt("DATA", "ExpCat", locator.category);
    Settings().WriteSettingInt("DATA", "ExpForm", locator.formId);
    Settings().WriteSettingInt("DATA", "ExpCopy", locator.copyNumber);
    Settings().WriteSettingInt("DATA", "ExpField", locator.fieldId);
}

// Parents in the form's own module and federal parents both count; a null manager gives false.
bool HasParentForms(CFormManager* forms, WORD form)
{
    return forms && (forms->HasParentForms(form) || forms->HasFederalParentForms(form));
}

// Any failed lookup returns the default states. The caller says whether the item has children and
// whether being required should block deletion.
FormItemStates GetFormItemStates(const FormLocator& record, bool hasChildren, bool checkRequired)
{
    FormItemStates states;
    CTaxModule* module = theModuleManager.GetModule(record.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms || record.formId == 0)
        return states;
    // A positive copy number means a copy; otherwise the item is the form itself, for which only
    // the questions state is worked out.
    if (record.copyNumber > 0) {
        CFormCopy* copy = forms->GetCopy(record.formId, record.copyNumber);
        if (!copy)
            return states;
        states.openQnA = module->IsFederal() && (copy->TestFlag(COPY_KINDFORM) || copy->TestFlag(COPY_KINDDOCUMENT)) &&
                         FormQnATarget(module, record.formId, copy).IsValid();
        // All three conditions must hold. A required copy with no children that is not shown can
        // be deleted when checkRequired is false, but not when it is true.
        states.canDelete =
            !hasChildren && !copy->TestFlag(COPY_SHOWN) && !(checkRequired && copy->TestFlag(COPY_REQUIRED));
        return states;
    }
    states.openQnA =
        module->IsFederal() &&
        (forms->TestFormKind(record.formId, FORMKIND_FORM) || forms->TestFormKind(record.formId, FORMKIND_DOCUMENT)) &&
        FormQnATarget(module, record.formId, nullptr).IsValid();
    return states;
}

void ShowParentFormsNotice(const FormLocator& locator)
{
    CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
    RunParentDialog(CParentDialog::kParentForms, ParentFormsMessage(FormMessageName(module, locator.formId)), locator);
}

void OpenFormLocator(FormLocator locator, CFormCopy* copy, CWnd* formsPane, int explorerHistory)
{
    CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return;
    // The caller may pass a copy it already has; the lookup runs only when there is none and both
    // numbers are positive.
    if (!copy && locator.formId > 0 && locator.copyNumber > 0)
        copy = forms->GetCopy(locator.formId, locator.copyNumber);
    if (!copy && HasParentForms(forms, locator.formId)) {
        // A form made only under a parent: its new copy goes under the copy the forms
        // view shows when that copy may hold one more (its module's tables say so),
        // else the notice names the forms to complete first.
        const auto* shownLocator =
            formsPane ? reinterpret_cast<const FormLocator*>(formsPane->SendMessage(UWM_GETFOCUSFIELD)) : nullptr;
        // Without a forms pane, or when it reports no locator, there is no shown copy and the
        // notice below is used.
        CFormCopy* shown = shownLocator ? FindFormCopy(*shownLocator) : nullptr;
        if (locator.copyNumber == 0 && shown &&
            MaxChildCopiesUnder(forms, shown, locator.formId) > forms->GetChildCopyCount(shown, locator.formId)) {
            // This way out writes neither the explorer position nor the history.
            NavigateToForm(locator, TRUE, 1);
            return;
        }
        ShowParentFormsNotice(locator);
        return;
    }
    // The two report names are compared before the position is written, so opening a report leaves
    // the stored position as it was. The command is posted, not sent, so it runs after this
    // function has returned.
    const std::string name = module->GetFormName(locator.formId);
    if (name == "USWD1P1" || name == "USWD1P2") {
        // Summaries that open as reports.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, name == "USWD1P1" ? ID_REPORTS_SHORTTERMGAINS : ID_REPORTS_LONGTERMGAINS);
        return;
    }
    // Written before the checks below, so the position moves to the requested item even if the
    // opening is then refused.
    WriteExplorerPosition(locator);
    if (locator.copyNumber > 0 && formsPane) {
        const auto* shownLocator = reinterpret_cast<const FormLocator*>(formsPane->SendMessage(UWM_GETFOCUSFIELD));
        CFormCopy* shown = shownLocator ? FindFormCopy(*shownLocator) : nullptr;
        // A shown copy that is neither entered nor required counts as empty. One with either flag
        // skips these checks and may be left freely.
        if (shown && !shown->TestFlag(COPY_ENTERED) && !shown->TestFlag(COPY_REQUIRED)) {
            // An empty copy goes when its window lets it go: not while its own child is
            // being opened.
            if (copy == shown)
                return;
            // Climbs the whole chain of parents, not just the first. If A is shown and empty, B is
            // under A and C is under B, opening C meets B, then A, and stops with the message.
            for (CFormCopy* up = copy ? copy->GetParent() : nullptr; up; up = up->GetParent())
                if (up == shown) {
                    AfxMessageBox(kEnterDataFirst, MB_OK);
                    return;
                }
        }
    }
    // A negative explorerHistory means no history entry, and the hook may be unset. Coming after
    // the checks, this records no refused opening.
    if (explorerHistory >= 0 && GetFormsNavigation().setHistoryLocator)
        GetFormsNavigation().setHistoryLocator(explorerHistory, locator);
    NavigateToForm(locator, TRUE, 0);
}

void OpenQnAForItem(const FormLocator& record)
{
    CTaxModule* module = theModuleManager.GetModule(record.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return;
    // The copy is changed for the lookup, while the notice and the stored position keep the record
    // the user picked.
    FormLocator target = record;
    target.fieldId = 0;
    // A form id of 0 never counts as a match, whatever FindForm returns.
    const bool w2c = record.formId != 0 && record.formId == forms->FindForm("USDW2C");
    if (!w2c && record.formId != 0 &&
        (record.formId == forms->FindForm("USF1040A") || record.formId == forms->FindForm("USF1040EZ"))) {
        // These two forms have their questions looked up under USF1040, copy 1.
        target.formId = forms->FindForm("USF1040");
        target.copyNumber = 1;
    }
    // With copy number 0 this stays null, and FormQnATarget then picks the ordinary entry.
    CFormCopy* copy = target.copyNumber > 0 ? forms->GetCopy(target.formId, target.copyNumber) : nullptr;
    // The USDW2C form is exempt and goes on to its questions even without a copy.
    if (!copy && HasParentForms(forms, target.formId) && !w2c) {
        ShowParentFormsNotice(record);
        return;
    }
    const QnATarget page = FormQnATarget(module, target.formId, copy);
    QuestionRecord question;
    // The flags are all set here rather than left to the record's defaults.
    question.m_bStop = 0;
    question.m_bCompiled = 1;
    question.m_bRevisited = 0;
    question.m_bClosed = 1;
    question.m_bBranch = 0;
    question.m_bReopened = 0;
    question.m_strParent.clear();
    question.m_locator = target;
    question.m_strScript = page.script;
    question.m_strName = page.question;
    // Stored before the page is checked, so the position follows the item even when it has no
    // questions to open.
    WriteExplorerPosition(record);
    if (!page.IsValid())
        return;
    if (w2c)
        NavigateToQuestion(question, FALSE, TRUE);
    else
        ReviewFormFromForm(question);
}

DeleteOutcome DeleteFormItem(const FormLocator& record)
{
    DeleteOutcome outcome;
    CTaxModule* module = theModuleManager.GetModule(record.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    CFormCopy* copy = forms ? forms->GetCopy(record.formId, record.copyNumber) : nullptr;
    if (!copy)
        return outcome;
    // Asked now, whatever the button said when it was enabled.
    if (FindShownCopy(copy) == copy) {
        AfxMessageBox(kCannotDeleteOpenForm, MB_OK);
        return outcome;
    }
    // Taken before anything is deleted, for the comparison at the end.
    const WORD countBefore = forms->GetCopyCount(record.formId);
    // Fetched while the copy still exists; the messages below all use this text.
    const std::string name = CopyDisplayName(copy);
    if (IsRequiredCopy(copy)) {
        AfxMessageBox(fmt::format("{} is a required form and may not be deleted.", name), MB_OK);
        return outcome;
    }
    // A copy with children is handed to the dialog by locator, and OK is taken to mean the
    // deletion was done. DeleteCopyTree is called here only for a copy without children.
    if (forms->GetChildCount(copy) > 0) {
        CDeleteDlg dialog;
        dialog.m_strMessage = fmt::format("You have elected to delete your {}. \n\n", name) +
                              "By doing so you will also delete all of the forms related to it. \nPlease review the "
                              "forms in the list below before deleting.";
        dialog.m_locator = record;
        outcome.deleted = dialog.DoModal() == IDOK;
    } else {
        // No is the default button, so pressing Enter straight away deletes nothing.
        if (AfxMessageBox(fmt::format("Do you wish to delete {}?", name), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
            IDYES)
            return outcome;
        // Lives until the end of this branch, so the wait cursor is gone before the
        // recreated-forms list opens.
        CWaitCursor wait;
        outcome.deleted = DeleteCopyTree(module, copy, theModuleManager);
        if (outcome.deleted)
            HostShell().SetReturnModified(true);
    }
    // An unchanged count after a deletion means a copy was made again: 2 before and 2 after
    // reports it, 2 before and 1 after does not. From here on only the record is used, since the
    // copy pointer may no longer be valid.
    if (outcome.deleted && forms->GetCopyCount(record.formId) == countBefore) {
        outcome.recreated = true;
        RunParentDialog(CParentDialog::kRecreatedForms, RecreatedFormMessage(FormMessageName(module, record.formId)),
                        record);
    }
    return outcome;
}

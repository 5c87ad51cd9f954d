#include "interview/ReviewCommands.h"

#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnFileHost.h"
#include "interview/PageCommands.h"
#include "interview/ReviewScripts.h"
#include "interview/TaxView.h"
#include "platform/window/Cursor.h"

#include <cstring>

namespace {

struct AuditCommand
{
    const char* name;
    bool saveFirst;
    BOOL questions;             // overrides, estimates and details alike
    const char* answer = nullptr; // the review's answer (USFInterview) the command stands for
};

// The tax-saving audit writes scripts without questions, so that earlier review
// questions are gone. The review step's two buttons choose their answer again once the
// return is saved: the save prepares the page anew, whose own choice is to go on
// without a review.
constexpr AuditCommand kAuditCommands[] = {
    {"IDC_STARTTAXSAVINGAUDITS", true, FALSE, "TaxSavingYes"},
    {"IDC_STARTEFAUDITS", true, TRUE},
    {"IDC_STARTHSBCAUDITS", true, TRUE},
    {"IDC_STARTEXTENSIONAUDITS", true, TRUE},
    {"IDC_STARTAUDITS", false, TRUE, "ReviewYes"},
};

// Chooses a yes-or-no answer of the interview form (one of its choice group).
void ChooseAnswer(CTaxModule* federal, const char* name)
{
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    const WORD form = forms ? forms->FindForm("USFInterview") : 0;
    const WORD field = form ? forms->FindField(form, name, 0) : 0;
    CFormCopy* copy = field ? forms->GetCopyAt(form, 1) : nullptr;
    if (!copy)
        return;
    copy->GetField(field)->SetCheck(1);
    copy->SelectGroupField(field, 1);
}

LRESULT RunAudit(CTaxView& view, const std::string& command)
{
    const AuditCommand* audit = nullptr;
    for (const AuditCommand& row : kAuditCommands)
        if (command == row.name)
            audit = &row;
    if (!audit)
        return 1;
    {
        CWaitCursor wait;
        if (audit->saveFirst) {
            if (HWND main = HostShell().GetMainWindow())
                ::SendMessage(main, WM_COMMAND, ID_FILE_SAVE, 0);
        }
        ReturnFileHost().SetAutoSave(false);
        WriteReviewScripts(audit->questions, audit->questions, audit->questions);
        CTaxModule* federal = theModuleManager.GetModule(1);
        CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
        const WORD auditForm = forms ? forms->FindForm("USFAudit") : 0;
        if (CFormCopy* copy = auditForm ? forms->GetCopy(auditForm, 1) : nullptr)
            copy->Calculate();
        if (federal) {
            SetFlagField(federal, "Modified", 0);
            SetFlagField(federal, "EFAlerted", 0);
            if (audit->answer)
                ChooseAnswer(federal, audit->answer);
        }
    }
    view.OnContinue();
    return 1;
}

} // namespace

void InstallReviewCommands(bool install)
{
    if (!install) {
        SetPageCommandHandler(PageCommandFamily::Review, {});
        return;
    }
    SetPageCommandHandler(PageCommandFamily::Review, [](CTaxView& view, const std::string& command,
                                                        const std::string&) { return RunAudit(view, command); });
}

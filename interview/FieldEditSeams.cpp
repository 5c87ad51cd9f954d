/*
 * Passes requests of the field edit and page controls to callbacks held in one table shared by the
 * whole program. SetFieldEditHooks fills that table, and every other function looks its slot up at
 * the moment of the call, so a callback installed later takes effect at once. An empty slot gives
 * a cancel, a zero or FALSE, except that the e-file question and the page change have working
 * fallbacks.
 */
#include "interview/FieldEditSeams.h"

#include "interview/EFileServices.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/window/Wnd.h"
#include "ui/Messages.h"

namespace {
FieldEditHooks& Hooks()
{
    // Built on first use, so hooks can be installed even while other static objects are still
    // being constructed.
    static FieldEditHooks hooks;
    return hooks;
}
} // namespace

void SetFieldEditHooks(FieldEditHooks hooks)
{
    // The whole table is replaced: a slot left empty in the new one loses its earlier callback.
    Hooks() = std::move(hooks);
}

int RunOverrideDialog(CWnd* parent, CFormField* field, WORD formNumber, bool inWindowView)
{
    return Hooks().overrideDialog ? Hooks().overrideDialog(parent, field, formNumber, inWindowView) : 0;
}

BOOL OpenSupportingForm(const FormLocator& field)
{
    return Hooks().openSupportingForm ? Hooks().openSupportingForm(field) : FALSE;
}

bool IsEFileModule(const std::string& moduleName)
{
    if (Hooks().isEFileModule)
        return Hooks().isEFileModule(moduleName);
    if (CEFileServices* services = EFileServices())
        return services->IsEFileModule(moduleName) != 0;
    return moduleName == "FEDERAL";
}

int RunDeleteCopiesDialog(const std::string& message, const FormLocator& copy)
{
    return Hooks().deleteDialog ? Hooks().deleteDialog(message, copy) : 0;
}

void ShowRecreatedFormsDialog(const std::string& message, const FormLocator& copy)
{
    if (Hooks().recreatedDialog)
        Hooks().recreatedDialog(message, copy);
}

void SetPageForm(CWnd* view, const FormLocator& copy, const std::string& scriptText)
{
    // "A_B_Q1" gives script "A_B" and question "Q1"; "Q1" alone gives an empty script.
    const size_t cut = scriptText.rfind('_');
    const std::string script = cut == std::string::npos ? std::string() : scriptText.substr(0, cut);
    const std::string question = cut == std::string::npos ? scriptText : scriptText.substr(cut + 1);
    if (Hooks().setPageForm) {
        Hooks().setPageForm(view, copy, script, question);
        return;
    }
    if (!view)
        return;
    QuestionRecord record;
    record.m_locator = copy;
    record.m_strScript = script;
    record.m_strName = question;
    // The record lives on this stack frame, so a receiver must copy whatever it keeps after the
    // message returns.
    view->SendMessage(UWM_SETPAGEFORM, 0, reinterpret_cast<LPARAM>(&record));
}

FieldDetailsResult RunDetailsDialog(CWnd* parent, const FormLocator& field)
{
    return Hooks().detailsDialog ? Hooks().detailsDialog(parent, field) : FieldDetailsResult{};
}

bool RunSupportingFormDialog(CWnd* parent, const FormLocator& field, FormLocator& chosen)
{
    return Hooks().supportingFormDialog && Hooks().supportingFormDialog(parent, field, chosen);
}

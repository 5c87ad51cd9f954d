#include "interview/FieldEditSeams.h"

namespace {
FieldEditHooks& Hooks()
{
    static FieldEditHooks hooks;
    return hooks;
}
} // namespace

void SetFieldEditHooks(FieldEditHooks hooks)
{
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

bool IsWindowView(const CWnd* wnd)
{
    return wnd && Hooks().isWindowView && Hooks().isWindowView(wnd);
}

bool IsEFileModule(const std::string& moduleName)
{
    return Hooks().isEFileModule ? Hooks().isEFileModule(moduleName) : moduleName == "FEDERAL";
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
    if (!Hooks().setPageForm)
        return;
    const size_t cut = scriptText.rfind('_');
    const std::string script = cut == std::string::npos ? std::string() : scriptText.substr(0, cut);
    const std::string question = cut == std::string::npos ? scriptText : scriptText.substr(cut + 1);
    Hooks().setPageForm(view, copy, script, question);
}

#include "interview/AlertList.h"

#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "core/TaxModuleInterface.h"
#include "platform/system/Text.h"

#include <cstring>

namespace {

// "FORM.FIELD" upper-cased into its two names; false without both.
bool SplitFieldReference(std::string_view text, std::string& form, std::string& field)
{
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= text.size())
        return false;
    form = MakeUpper(Trim(std::string(text.substr(0, dot))));
    field = MakeUpper(Trim(std::string(text.substr(dot + 1))));
    return !form.empty() && !field.empty();
}

bool IsEmpty(CFormField* field)
{
    if (!field)
        return true;
    switch (field->GetType()) {
    case FIELD_CHECK:
    case FIELD_GROUPCHECK:
        return field->GetCheck() == 0;
    default:
        return field->GetTextLength() == 0;
    }
}

bool IsRaised(CFormField* field)
{
    if (!field)
        return false;
    switch (field->GetType()) {
    case FIELD_CHECK:
    case FIELD_GROUPCHECK:
        return field->GetCheck() != 0;
    case FIELD_INTEGER:
        return field->GetInteger() != 0;
    default:
        return field->GetTextLength() != 0;
    }
}

void AppendModuleAlerts(CTaxModule& module, std::string& items)
{
    CFormManager* forms = module.GetFormManager();
    std::string bytes;
    if (!forms || !module.GetArchive().ReadEntry("ALERTS", bytes))
        return;
    for (const AlertSource& alert : ReadAlertsEntry(bytes)) {
        const WORD auditForm = forms->FindForm(alert.auditForm.c_str());
        const WORD auditField = auditForm ? forms->FindField(auditForm, alert.auditField.c_str(), 0) : 0;
        CFormCopy* audit = auditField ? forms->GetCopyAt(auditForm, 1) : nullptr;
        if (!audit)
            continue;
        audit->Calculate();
        if (!IsRaised(audit->GetField(auditField)))
            continue;
        char caption[128] = {};
        forms->GetFieldCaption(caption, auditForm, auditField);
        const WORD form = forms->FindForm(alert.form.c_str());
        const WORD field = form ? forms->FindField(form, alert.field.c_str(), 0) : 0;
        if (!field)
            continue;
        for (WORD position = 1; position <= forms->GetCopyCount(form); ++position) {
            CFormCopy* copy = forms->GetCopyAt(form, position);
            if (!copy || !IsEmpty(copy->GetField(field)))
                continue;
            std::string where = module.GetTitle() + " " + module.GetFormTitle(form);
            if (const std::string title = module.GetCopyTitle(copy); !title.empty())
                where += " - " + title;
            items += "<li><a href=\"taxform:" + alert.form + "," + std::to_string(copy->GetCopyNumber()) + "," +
                     alert.field + "\">" + EscapeHtml(std::string(caption, strnlen(caption, sizeof caption))) +
                     "</a> (" + EscapeHtml(where) + ")</li>";
        }
    }
}

} // namespace

std::vector<AlertSource> ReadAlertsEntry(std::string_view bytes)
{
    std::vector<AlertSource> alerts;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            break; // the list's end
        const size_t comma = line.find(',');
        AlertSource alert;
        if (comma == std::string_view::npos ||
            !SplitFieldReference(line.substr(0, comma), alert.auditForm, alert.auditField) ||
            !SplitFieldReference(line.substr(comma + 1), alert.form, alert.field))
            continue;
        alerts.push_back(std::move(alert));
    }
    return alerts;
}

std::string BuildAlertList(CModuleManager& modules)
{
    std::string items;
    for (int index = 1; index <= modules.GetModuleCount(); ++index) {
        CTaxModule* module = modules.GetModule(index);
        if (module && (index == 1 || module->IsAttached()))
            AppendModuleAlerts(*module, items);
    }
    if (items.empty())
        return "<p>No errors or omissions were found in your return.</p>";
    return "<ul>" + items + "</ul>";
}

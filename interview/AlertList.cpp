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

std::string AlertItem(CTaxModule& module, CFormCopy* copy, const std::string& form, const std::string& field,
                      WORD row, const char* caption, size_t captionSize)
{
    std::string where = module.GetTitle() + " " + module.GetFormTitle(copy->GetFormId());
    if (const std::string title = module.GetCopyTitle(copy); !title.empty())
        where += " - " + title;
    // A form the Forms view cannot show (the interview's own answers) gets no link, which
    // would only end in "Unable to create and open form": the item says where the entry
    // is asked instead.
    if (!module.GetFormLayout(copy->GetFormId()))
        return "<li>" + EscapeHtml(std::string(caption, strnlen(caption, captionSize))) +
               " (entered on the interview's pages)</li>";
    std::string target = field;
    if (row) {
        target += "(" + std::to_string(row) + ")";
        where += ", row " + std::to_string(row);
    }
    return "<li><a href=\"taxform:" + form + "," + std::to_string(copy->GetCopyNumber()) + "," + target + "\">" +
           EscapeHtml(std::string(caption, strnlen(caption, captionSize))) + "</a> (" + EscapeHtml(where) + ")</li>";
}

// A marked check: the field of copy 1 it marks, or each row of a repeated check that
// is marked, the same row of the field.
void AppendMarkedFields(CTaxModule& module, CFormManager& forms, const AlertSource& alert, WORD auditForm,
                        CFormCopy& audit, const char* caption, size_t captionSize, std::string& items)
{
    const WORD form = forms.FindForm(alert.form.c_str());
    CFormCopy* copy = form ? forms.GetCopyAt(form, 1) : nullptr;
    if (!copy || !forms.FindField(form, alert.field.c_str(), 0))
        return;
    if (!forms.FindField(auditForm, alert.auditField.c_str(), 1)) {
        if (IsRaised(audit.GetField(forms.FindField(auditForm, alert.auditField.c_str(), 0))))
            items += AlertItem(module, copy, alert.form, alert.field, 0, caption, captionSize);
        return;
    }
    for (WORD row = 1;; ++row) {
        const WORD mark = forms.FindField(auditForm, alert.auditField.c_str(), row);
        if (!mark)
            break;
        CFormField* check = audit.GetField(mark);
        if (!IsRaised(check) || !forms.FindField(form, alert.field.c_str(), row))
            continue;
        // A check whose rows hold text says in each row what is wrong with that row.
        if (check->GetType() == FIELD_TEXT) {
            char words[kLongTextSize] = {};
            check->GetText(words, sizeof words);
            items += AlertItem(module, copy, alert.form, alert.field, row, words, sizeof words);
        } else {
            items += AlertItem(module, copy, alert.form, alert.field, row, caption, captionSize);
        }
    }
}

// Whether the check holds a mark or a count: any row of a repeated one.
bool IsCheckRaised(CFormManager& forms, WORD auditForm, const std::string& auditField, CFormCopy& audit)
{
    if (IsRaised(audit.GetField(forms.FindField(auditForm, auditField.c_str(), 0))))
        return true;
    for (WORD row = 1;; ++row) {
        const WORD mark = forms.FindField(auditForm, auditField.c_str(), row);
        if (!mark)
            return false;
        if (IsRaised(audit.GetField(mark)))
            return true;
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
        if (!IsCheckRaised(*forms, auditForm, alert.auditField, *audit))
            continue;
        // A check that holds text says in it what is wrong, with the figures; the others
        // are told by their caption.
        char caption[kLongTextSize] = {};
        if (CFormField* words = audit->GetField(auditField); words && words->GetType() == FIELD_TEXT)
            words->GetText(caption, sizeof caption);
        else
            forms->GetFieldCaption(caption, auditForm, auditField);
        if (alert.marked) {
            AppendMarkedFields(module, *forms, alert, auditForm, *audit, caption, sizeof caption, items);
            continue;
        }
        const WORD form = forms->FindForm(alert.form.c_str());
        const WORD field = form ? forms->FindField(form, alert.field.c_str(), 0) : 0;
        const WORD mark = form && !alert.where.empty() ? forms->FindField(form, alert.where.c_str(), 0) : 0;
        if (!field || (!alert.where.empty() && !mark))
            continue;
        // The copies whose mark is raised, or else those whose field is empty.
        for (WORD position = 1; position <= forms->GetCopyCount(form); ++position) {
            CFormCopy* copy = forms->GetCopyAt(form, position);
            if (copy && (mark ? IsRaised(copy->GetField(mark)) : IsEmpty(copy->GetField(field))))
                items += AlertItem(module, copy, alert.form, alert.field, 0, caption, sizeof caption);
        }
    }
}

// Whether a figure of the return (federal, or an attached state's) is overridden.
bool HasOverride(CModuleManager& modules)
{
    for (int index = 1; index <= modules.GetModuleCount(); ++index) {
        CTaxModule* module = modules.GetModule(index);
        CFormManager* forms = module && (index == 1 || module->IsAttached()) ? module->GetFormManager() : nullptr;
        for (WORD form = 1; forms && form <= forms->GetFormCount(); ++form)
            for (WORD position = 1; position <= forms->GetCopyCount(form); ++position) {
                CFormCopy* copy = forms->GetCopyAt(form, position);
                for (WORD field = 1; copy && field <= forms->GetFieldCount(form); ++field)
                    if (CFormField* value = copy->GetField(field); value && value->TestFlag(FLD_OVERRIDDEN))
                        return true;
            }
    }
    return false;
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
        if (comma == std::string_view::npos)
            continue;
        std::string_view target = line.substr(comma + 1);
        if (const size_t word = target.find(','); word != std::string_view::npos) {
            const std::string last = MakeUpper(Trim(std::string(target.substr(word + 1))));
            if (last == "MARKED")
                alert.marked = true;
            else if (last.rfind("WHERE ", 0) == 0 && !Trim(last.substr(6)).empty())
                alert.where = Trim(last.substr(6));
            else
                continue;
            target = target.substr(0, word);
        }
        if (!SplitFieldReference(line.substr(0, comma), alert.auditForm, alert.auditField) ||
            !SplitFieldReference(target, alert.form, alert.field))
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
        return HasOverride(modules)
                   ? "<p>Nothing is missing from your return, but it has figures you overrode, which e-file "
                     "refuses: the review of your return shows each, to clear it or keep it.</p>"
                   : "<p>No errors or omissions were found in your return.</p>";
    // Figures overridden are told beside the alerts only when the return has one.
    return "<ul>" + items + "</ul>" +
           (HasOverride(modules) ? "<p>Your return also has figures you overrode, which e-file refuses: the review "
                                   "of your return shows each, to clear it or keep it.</p>"
                                 : "");
}

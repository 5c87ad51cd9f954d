#pragma once
// The alerts of the open return as the Alerts pages list them ("<!ALERTLIST>"). Each
// module names its alerts in the entry "ALERTS" of its archive, one text per alert:
// "AUDITFORM.AUDITFIELD,FORM.FIELD": the module's check (a mark or a count on its audit
// form, copy 1) and the field it is about. While the check is set, every copy of FORM
// whose FIELD is empty is listed, as a link to that field ("taxform:FORM,copy,FIELD"),
// with the check's caption and the copy's title. A line ending in ",marked"
// ("AUDITFORM.AUDITFIELD,FORM.FIELD,marked") is about what the field holds rather than
// its being empty: the check marks the field itself (copy 1 of FORM), and a repeated
// check marks the same rows of a repeated FIELD, each listed as a link to its row
// ("taxform:FORM,1,FIELD(row)"). A line ending in ",where MARK" lists, while the check
// is set, every copy of FORM whose field MARK (of the same form) is raised (a box
// ticked, a count, a text), as a link to its FIELD: a check about some copies of a form
// and not others (a W-2 that is the spouse's, on a return not filed jointly). A check
// that holds text is listed with its text in place of the caption, each row of a
// repeated one with the row's. Modules are taken in order, the federal module first,
// attached ones only.

#include <string>
#include <string_view>
#include <vector>

class CModuleManager;

struct AlertSource
{
    std::string auditForm;
    std::string auditField;
    std::string form;
    std::string field;
    bool marked = false; // the check marks the field (and its rows), whatever it holds
    std::string where;   // or the field of each copy that marks the copies listed
};

// The alerts an "ALERTS" entry names (NUL-ended texts); lines that name no two fields,
// or end in another word than "marked" or "where" and a field's name, are passed over,
// and reading stops at the end of the bytes.
std::vector<AlertSource> ReadAlertsEntry(std::string_view bytes);

// The list as page mark-up: a bulleted list of links, or a sentence that nothing was
// found. User texts in it are escaped.
std::string BuildAlertList(CModuleManager& modules);

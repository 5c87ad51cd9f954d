// The directives that name form copies and fields of the return: the general
// condition "<!IF" (a field's mark, a field's or copy's status, an attached module),
// "<!IFHAVESTATES", the value "<!FORMFIELD" and the state name "<!STATE"; and how a
// page reference finds its copy and field.

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "interview/preprocessor/PageContext.h"
#include "interview/preprocessor/PageContextDirectives.h"
#include "interview/preprocessor/PageDirectives.h"
#include "platform/system/Text.h"

#include <cstdlib>

namespace {

// A reference names a position when it has a comma outside double quotes.
bool HasPosition(const std::string& reference)
{
    // Each double quote toggles the state, so the comma inside "A,B" does not count, while the one
    // in US1040,2 does.
    bool quoted = false;
    for (const char c : reference) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            return true;
    }
    return false;
}

// A copy position: a decimal number into 16 bits; 0 or no number means the first copy.
WORD Position(const std::string& text)
{
    // The cast keeps the low 16 bits, so 65536 becomes 0 and means the first copy as well; "3"
    // gives 3, and "", "0" or "abc" give 1.
    const WORD position = static_cast<WORD>(std::strtol(Trim(text).c_str(), nullptr, 10));
    return position == 0 ? 1 : position;
}

// An unknown status falls back to the caller's own flag, which is FLD_HASENTRY for a field and
// COPY_ENTERED for a copy.
DWORD StatusFlag(const std::string& status, DWORD otherwise)
{
    const std::string upper = MakeUpper(status);
    if (upper == "IMPORTED")
        return FLD_IMPORTED;
    if (upper == "USERMODIFIED")
        return FLD_USERENTERED;
    return otherwise;
}

} // namespace

// The first two characters choose the module, and the comparison is case-sensitive, so callers
// upper-case the reference first. "US" takes module 1 without asking whether it is attached; any
// other prefix must name an attached module.
CFormManager* CPageContext::FormManagerOf(const std::string& reference) const
{
    if (!m_pModules || reference.size() < 2)
        return nullptr;
    if (reference.starts_with("US")) {
        CTaxModule* federal = m_pModules->GetModule(1);
        return federal ? federal->GetFormManager() : nullptr;
    }
    CTaxModule* module = m_pModules->FindModule(reference.substr(0, 2));
    return module && module->IsAttached() ? module->GetFormManager() : nullptr;
}

BOOL CPageContext::ResolveFormRef(const char* reference, CFormCopy** copy)
{
    *copy = nullptr;
    const std::string text = MakeUpper(reference ? reference : "");
    CFormManager* forms = FormManagerOf(text);
    const WORD form = forms ? forms->FindForm(GetToken(text, 1, ',').c_str()) : 0;
    if (!form)
        return FALSE;
    // Without a position only the page's own copy will do, and only if it is of this form. There
    // is no fallback to the first copy as in ResolveFieldRef: failure tells TestIf to look at all
    // copies.
    if (HasPosition(text))
        *copy = forms->GetCopyAt(form, Position(GetToken(text, 2, ',')));
    else if (m_pCopy && m_pCopy->GetFormManager() == forms && m_pCopy->GetFormId() == form)
        *copy = m_pCopy;
    return *copy ? TRUE : FALSE;
}

// The results are set together at the very end, so a failure at any step leaves both null.
BOOL CPageContext::ResolveFieldRef(const char* reference, CFormCopy** copy, CFormField** field)
{
    *copy = nullptr;
    *field = nullptr;
    const std::string text = MakeUpper(reference ? reference : "");
    CFormManager* forms = FormManagerOf(text);
    if (!forms)
        return FALSE;
    const std::string formAndField = GetToken(text, 1, ',');
    const WORD form = forms->FindForm(GetToken(formAndField, 1, '.').c_str());
    if (!form)
        return FALSE;
    // In "USW2.BOX(2),3" the form is USW2, the field BOX, the occurrence 2 and the copy position
    // 3.
    std::string name = GetToken(formAndField, 2, '.');
    WORD occurrence = 0;
    if (const size_t paren = name.find('('); paren != std::string::npos && paren > 0) {
        // The occurrence must be read before the next line cuts the name off at the parenthesis.
        // Without parentheses it stays 0.
        occurrence = static_cast<WORD>(std::atoi(GetCallArgument(name, 1).c_str()));
        name.resize(paren);
    }
    const WORD fieldId = forms->FindField(form, name.c_str(), occurrence);
    if (!fieldId)
        return FALSE;
    CFormCopy* found = nullptr;
    // A position wins over the page's own copy; if neither applies, the first copy of the form is
    // used.
    if (HasPosition(text))
        found = forms->GetCopyAt(form, Position(GetToken(text, 2, ',')));
    else if (m_pCopy && m_pCopy->GetFormManager() == forms && m_pCopy->GetFormId() == form)
        found = m_pCopy;
    else
        found = forms->GetCopyAt(form, 1);
    CFormField* foundField = found ? found->GetField(fieldId) : nullptr;
    if (!foundField)
        return FALSE;
    *copy = found;
    *field = foundField;
    return TRUE;
}

// The attributes are tried in a fixed order: a tag with STATUS is decided by its FIELD or FORM,
// one without it by MODULE, and what remains asks for the check mark of a field. An attribute that
// comes later in this order is ignored once an earlier one has decided.
bool CPageContext::TestIf(const char* tag)
{
    std::string status;
    std::string value;
    CFormCopy* copy = nullptr;
    CFormField* field = nullptr;
    if (ReadDirectiveAttribute(status, tag, "STATUS")) {
        if (ReadDirectiveAttribute(value, tag, "FIELD"))
            return ResolveFieldRef(value.c_str(), &copy, &field) && field->TestFlag(StatusFlag(status, FLD_HASENTRY));
        if (!ReadDirectiveAttribute(value, tag, "FORM"))
            return false;
        const DWORD flag = StatusFlag(status, COPY_ENTERED);
        if (ResolveFormRef(value.c_str(), &copy))
            return copy->TestFlag(flag) != 0;
        // No single copy named: any copy of the form will do.
        CFormManager* forms = m_pForms;
        // The page's own form manager is preferred; the federal one serves when the page has none.
        if (!forms && m_pModules && m_pModules->GetModule(1))
            forms = m_pModules->GetModule(1)->GetFormManager();
        const WORD form = forms && !value.empty() ? forms->FindForm(MakeUpper(GetToken(value, 1, ',')).c_str()) : 0;
        if (!form)
            return false;
        // The loop normally ends at the first position without a copy. The position has 16 bits,
        // so after 65535 it wraps to 0, which ends the loop too.
        for (WORD position = 1; position != 0; ++position) {
            CFormCopy* each = forms->GetCopyAt(form, position);
            if (!each)
                return false;
            if (each->TestFlag(flag))
                return true;
        }
        return false;
    }
    if (ReadDirectiveAttribute(value, tag, "MODULE")) {
        CTaxModule* module = m_pModules ? m_pModules->FindModule(MakeUpper(value)) : nullptr;
        return module && module->IsAttached();
    }
    // The result needs no test: a value left empty fails the minimum length in FormManagerOf, so
    // the condition is false.
    ReadDirectiveAttribute(value, tag, "FIELD");
    return ResolveFieldRef(value.c_str(), &copy, &field) && field->GetCheck() != 0;
}

bool CPageContext::TestHaveStates() const
{
    return m_pModules && m_pModules->GetAttachedModule(2) != nullptr;
}

std::string CPageContext::FormFieldValue(const char* tag)
{
    std::string reference;
    ReadDirectiveAttribute(reference, tag, "FIELD");
    CFormCopy* copy = nullptr;
    CFormField* field = nullptr;
    if (!ResolveFieldRef(reference.c_str(), &copy, &field))
        return {};
    // Money is formatted from its amount, with the whole-dollar style if the field carries that
    // flag. Other types supply their own text, limited by the buffer below.
    if (field->GetType() == FIELD_MONEY)
        return FormatDollars(field->TestFlag(FLD_WHOLEDOLLARS) ? kMoneyWholeDollars | kMoneyZeroCents : 0,
                             field->GetMoney());
    char text[255] = {};
    field->GetText(text, sizeof text);
    return text;
}

// Each lookup yields null or 0 when the one before it failed, so a failure at any point ends in
// the same neutral wording, as does an empty field.
std::string CPageContext::StateName() const
{
    CTaxModule* federal = m_pModules ? m_pModules->GetModule(1) : nullptr;
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    const WORD form = forms ? forms->FindForm("USW1040SUPP") : 0;
    CFormCopy* copy = form ? forms->GetCopyAt(form, 1) : nullptr;
    const WORD fieldId = copy ? forms->FindField(form, "STATENAME", 0) : 0;
    CFormField* field = fieldId ? copy->GetField(fieldId) : nullptr;
    char text[255] = {};
    if (field)
        field->GetText(text, sizeof text);
    return text[0] ? std::string(text) : std::string("your state");
}

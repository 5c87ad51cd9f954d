#include "modules/kit/Calc.h"

#include "modules/kit/ModuleFormManager.h"

using namespace modulekit;

CFormField* modulekit::FieldOfCopy(CFormCopy* copy, const char* field, WORD occurrence)
{
    if (!copy)
        return nullptr;
    CFormManager* manager = copy->GetFormManager();
    const WORD id = manager ? manager->FindField(copy->GetFormId(), field, occurrence) : 0;
    return id ? copy->GetField(id) : nullptr;
}

int64_t CCalc::Money(const char* field, WORD occurrence)
{
    CModuleFormField* f = m_copy.Field(field, occurrence);
    return f ? f->GetMoney() : 0;
}

int64_t CCalc::Number(const char* field, WORD occurrence)
{
    CModuleFormField* f = m_copy.Field(field, occurrence);
    return f ? f->Number() : 0;
}

bool CCalc::Check(const char* field, WORD occurrence)
{
    CModuleFormField* f = m_copy.Field(field, occurrence);
    return f && f->GetCheck();
}

double CCalc::Decimal(const char* field, WORD occurrence)
{
    CModuleFormField* f = m_copy.Field(field, occurrence);
    return f ? f->GetDecimal() : 0;
}

std::string CCalc::Text(const char* field, WORD occurrence)
{
    CModuleFormField* f = m_copy.Field(field, occurrence);
    return f ? f->ValueText() : std::string();
}

int64_t CCalc::SumRows(const char* field)
{
    int64_t total = 0;
    for (WORD row = 1; CModuleFormField* f = m_copy.Field(field, row); ++row)
        total += f->GetMoney();
    return total;
}

int CCalc::CountFilledRows(const char* field)
{
    int count = 0;
    for (WORD row = 1; CModuleFormField* f = m_copy.Field(field, row); ++row)
        count += f->IsEmpty() ? 0 : 1;
    return count;
}

int64_t CCalc::FormMoney(const char* form, const char* field)
{
    CModuleFormField* f = FirstField(form, field);
    return f ? f->GetMoney() : 0;
}

int64_t CCalc::FormNumber(const char* form, const char* field, WORD occurrence)
{
    CModuleFormField* f = FirstField(form, field, occurrence);
    return f ? f->Number() : 0;
}

bool CCalc::FormCheck(const char* form, const char* field, WORD occurrence)
{
    CModuleFormField* f = FirstField(form, field, occurrence);
    return f && f->GetCheck();
}

std::string CCalc::FormText(const char* form, const char* field, WORD occurrence)
{
    CModuleFormField* f = FirstField(form, field, occurrence);
    return f ? f->ValueText() : std::string();
}

CModuleFormField* CCalc::FirstField(const char* form, const char* field, WORD occurrence)
{
    CModuleFormCopy* copy = m_module.FirstCopy(form);
    return copy ? copy->Field(field, occurrence) : nullptr;
}

int64_t CCalc::SumMoney(const char* form, const char* field)
{
    int64_t total = 0;
    for (CModuleFormCopy* copy : m_module.Copies(m_module.FormId(form)))
        if (CModuleFormField* f = copy->Field(field))
            total += f->GetMoney();
    return total;
}

int64_t CCalc::SumOver(const char* form, NumberRule each)
{
    int64_t total = 0;
    for (CModuleFormCopy* copy : m_module.Copies(m_module.FormId(form))) {
        CCalc calc(m_module, *copy);
        total += each(calc);
    }
    return total;
}

int CCalc::CountCopies(const char* form)
{
    return int(m_module.Copies(m_module.FormId(form)).size());
}

bool CCalc::HasParent()
{
    return m_copy.GetParent() != nullptr;
}

int64_t CCalc::ParentMoney(const char* field)
{
    CFormField* f = FieldOfCopy(m_copy.GetParent(), field);
    return f ? f->GetMoney() : 0;
}

std::string CCalc::ParentText(const char* field)
{
    CFormField* f = FieldOfCopy(m_copy.GetParent(), field);
    if (!f)
        return {};
    char text[kLongTextSize] = {};
    f->GetText(text, sizeof text);
    return text;
}

int64_t CCalc::SumChildren(const char* childForm, const char* field)
{
    int64_t total = 0;
    for (CModuleFormCopy* child : m_module.ChildrenOf(&m_copy, m_module.FormId(childForm)))
        if (CModuleFormField* f = child->Field(field))
            total += f->GetMoney();
    return total;
}

int64_t CCalc::SumChildrenOver(const char* childForm, NumberRule each)
{
    int64_t total = 0;
    for (CModuleFormCopy* child : m_module.ChildrenOf(&m_copy, m_module.FormId(childForm))) {
        CCalc calc(m_module, *child);
        total += each(calc);
    }
    return total;
}

bool CCalc::HasChild(const char* childForm)
{
    const WORD form = m_module.FormId(childForm);
    return form && !m_module.ChildrenOf(&m_copy, form).empty();
}

CFormManager* CCalc::Federal()
{
    return m_module.IsFederal() ? &m_module : m_module.Federal();
}

int64_t CCalc::FederalNamedMoney(const char* name)
{
    CFormManager* federal = Federal();
    return federal ? federal->GetNamedMoney(name) : 0;
}

int32_t CCalc::FederalNamedInt(const char* name)
{
    CFormManager* federal = Federal();
    return federal ? federal->GetNamedInt(name) : 0;
}

std::string CCalc::FederalNamedText(const char* name)
{
    CFormManager* federal = Federal();
    CFormField* field = federal ? federal->FindNamedField(name) : nullptr;
    if (!field)
        return {};
    char text[kLongTextSize] = {};
    field->GetText(text, sizeof text);
    return text;
}

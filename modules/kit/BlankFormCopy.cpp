#include "modules/kit/BlankFormCopy.h"

CFormCopy* CBlankFormField::GetCopy()
{
    return &m_copy;
}

CFormField* CBlankFormCopy::GetField(WORD field)
{
    if (field < 1 || field > m_manager.GetFieldCount(m_form))
        return nullptr;
    std::unique_ptr<CBlankFormField>& slot = m_fields[field];
    if (!slot)
        slot = std::make_unique<CBlankFormField>(*this, field);
    return slot.get();
}

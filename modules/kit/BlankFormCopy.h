#pragma once
// A copy of a form with nothing in it, for printing blank forms: it belongs to no
// return, answers every field as an empty text, and is owned by the print manager.

#include "core/TaxModuleInterface.h"

#include <map>
#include <memory>

class CBlankFormCopy;

class CBlankFormField final : public CFormField
{
public:
    CBlankFormField(CBlankFormCopy& copy, WORD id) : m_copy(copy), m_id(id) {}

    WORD GetFieldId() override { return m_id; }
    WORD GetOccurrence() override { return 0; }
    WORD GetType() override { return FIELD_TEXT; }
    CFormCopy* GetCopy() override;
    BOOL TestFlag(DWORD) override { return 0; }
    void SetFlag(DWORD, BOOL) override {}
    void Changed() override {}
    int32_t GetInteger() override { return 0; }
    int64_t GetMoney() override { return 0; }
    double GetDecimal() override { return 0; }
    int32_t GetCheck() override { return 0; }
    int32_t GetDate() override { return 0; }
    void GetText(char* buffer, int32_t size) override
    {
        if (buffer && size > 0)
            buffer[0] = '\0';
    }
    void SetInteger(int32_t) override {}
    void SetMoney(int64_t) override {}
    void SetDecimal(double) override {}
    void SetCheck(int32_t) override {}
    void SetDateText(const char*) override {}
    void SetText(const char*) override {}
    int32_t GetIntegerMin() override { return 0; }
    int32_t GetIntegerMax() override { return 0; }
    int64_t GetMoneyMin() override { return 0; }
    int64_t GetMoneyMax() override { return 0; }
    double GetDecimalMin() override { return 0; }
    double GetDecimalMax() override { return 0; }
    int32_t GetTextLength() override { return 0; }
    int32_t GetChoiceIndex() override { return -1; }
    int32_t GetChoiceCount() override { return 0; }
    void GetChoiceValue(int32_t, char* buffer, int32_t size) override { GetText(buffer, size); }
    void GetChoiceLabel(int32_t, char* buffer, int32_t size) override { GetText(buffer, size); }
    void Placeholder30() override {}
    void SetChoiceIndex(int32_t) override {}
    void Placeholder32() override {}
    void Placeholder33() override {}
    int32_t GetDateMin() override { return 0; }
    int32_t GetDateMax() override { return 0; }
    int32_t GetDefaultYear() override { return 0; }

private:
    CBlankFormCopy& m_copy;
    WORD m_id;
};

class CBlankFormCopy final : public CFormCopy
{
public:
    CBlankFormCopy(CFormManager& manager, WORD form) : m_manager(manager), m_form(form) {}

    WORD GetFormId() override { return m_form; }
    WORD GetCopyNumber() override { return 0; }
    WORD GetPosition() override { return 0; }
    CFormCopy* GetParent() override { return nullptr; }
    void SetParent(CFormCopy*, int32_t) override {}
    int32_t GetDataSize() override { return 0; }
    void SaveData(void*) override {}
    void LoadData(const void*) override {}
    BOOL TestFlag(DWORD) override { return 0; }
    void SetFlag(DWORD, BOOL) override {}
    void Placeholder10() override {}
    CFormField* GetField(WORD field) override;
    void GetDescription(char* buffer256) override
    {
        if (buffer256)
            buffer256[0] = '\0';
    }
    void Calculate() override {}
    void Placeholder14() override {}
    void SelectGroupField(WORD, int32_t) override {}
    BOOL IsGroupField(WORD) override { return 0; }
    CFormManager* GetFormManager() override { return &m_manager; }
    void Placeholder18() override {}
    void Placeholder19() override {}
    void OverrideGroup(WORD) override {}
    void ClearGroupOverride(WORD) override {}

private:
    CFormManager& m_manager;
    WORD m_form;
    std::map<WORD, std::unique_ptr<CBlankFormField>> m_fields;
};

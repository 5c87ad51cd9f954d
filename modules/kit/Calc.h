#pragma once
// What a calculation rule sees: the copy it calculates, the other forms of its module,
// the copy's parent and children, and (for a state module) the FEDERAL module, which
// it reaches only through the tax-module interface. Missing forms, copies and fields
// read as empty: 0, false or "".

#include "modules/kit/ModuleDefinition.h"

#include <string>

class CModuleFormCopy;
class CModuleFormField;
class CModuleFormManager;

class CCalc
{
public:
    CCalc(CModuleFormManager& module, CModuleFormCopy& copy) : m_module(module), m_copy(copy) {}

    CModuleFormManager& Module() { return m_module; }
    CModuleFormCopy& Copy() { return m_copy; }

    // ---- The copy being calculated ----
    int64_t Money(const char* field, WORD occurrence = 0);
    int64_t Number(const char* field, WORD occurrence = 0); // any whole-number value
    bool Check(const char* field, WORD occurrence = 0);
    double Decimal(const char* field, WORD occurrence = 0);
    std::string Text(const char* field, WORD occurrence = 0);
    int64_t SumRows(const char* field); // every occurrence of a repeated field
    int CountFilledRows(const char* field);

    // ---- Other forms of this module ----
    int64_t FormMoney(const char* form, const char* field); // the copy at position 1
    int64_t FormNumber(const char* form, const char* field, WORD occurrence = 0);
    bool FormCheck(const char* form, const char* field, WORD occurrence = 0);
    std::string FormText(const char* form, const char* field, WORD occurrence = 0);
    int64_t SumMoney(const char* form, const char* field); // over every copy
    int64_t SumOver(const char* form, NumberRule each);    // each copy, calculated as its own CCalc
    int CountCopies(const char* form);

    // ---- Parent and children ----
    bool HasParent();
    int64_t ParentMoney(const char* field);
    std::string ParentText(const char* field);
    int64_t SumChildren(const char* childForm, const char* field);
    int64_t SumChildrenOver(const char* childForm, NumberRule each);
    bool HasChild(const char* childForm);

    // ---- FEDERAL, for a state module ----
    CFormManager* Federal();
    int64_t FederalNamedMoney(const char* name);
    int32_t FederalNamedInt(const char* name);
    std::string FederalNamedText(const char* name);

private:
    CModuleFormField* FirstField(const char* form, const char* field, WORD occurrence = 0);

    CModuleFormManager& m_module;
    CModuleFormCopy& m_copy;
};

namespace modulekit {

// Reads a field of any copy through the interface: form manager, then field by name.
CFormField* FieldOfCopy(CFormCopy* copy, const char* field, WORD occurrence = 0);

} // namespace modulekit

#pragma once
// Small functions between the tax modules and the rest of the program: form copies by
// locator, open copies of a module, named flag fields, the state instructions and the
// interview script of the state step, the decimals a decimal field shows, and the
// installed and running versions of the program and the modules.

#include "core/TaxModuleInterface.h"

#include <cstdint>
#include <string>
#include <vector>

class CModuleManager;
class CTaxModule;

// The copy a locator names; null when its module, form or copy is 0, or the module is
// not loaded (the module is not asked then).
CFormCopy* FindFormCopy(const FormLocator& locator);
// 1 when the copy existed and was deleted with its details, else 0.
int DeleteFormCopyAt(const FormLocator& locator);
// Deletes every line-item detail entry of a module ("DL_" and "DN_" followed by its
// name and "_") from the open return and starts its data afresh (a state removed from
// the return); TRUE.
BOOL ResetModuleData(CTaxModule& module);
// What ResetModuleData would delete that the user put into the return: the copies of
// the module's forms that hold an entry (a value typed, overridden, marked as an
// estimate or imported), each named by its form's title and, when it has one, " - " and
// its copy title, in form and copy order; and whether the return holds line-item
// details or notes of the module.
struct ModuleEntries
{
    std::vector<std::string> copies;
    bool details = false;
    bool Empty() const { return copies.empty() && !details; }
};
ModuleEntries FindModuleEntries(const CTaxModule& module);
// TRUE when a form window shows some copy of the module (COPY_SHOWN).
BOOL HasOpenFormCopy(CTaxModule* module);
// Sets a named check field ("EFAlerted", "EFByPass"), marks it entered and reports the
// change. A member of a choice group is selected (a value of 0 does nothing).
void SetFlagField(CTaxModule* module, const char* fieldName, int value);
// One item of a "|"-separated text chosen by the module's "StateInstructions" (0 is the
// first item), the first item when that one is empty; a text without "|" whole.
std::string SelectStateInstructions(CTaxModule* module, const std::string& text);
// The interview script of the state step for the return in the modules.
std::string GetStateQnAScript();
// The named field of the federal form's copy 1; null when the form, the copy or the
// field is not there.
CFormField* FindFederalField(const char* formName, const char* fieldName);
// The federal return's own SSN field (Form 1040, copy 1); null without one.
CFormField* FindTaxpayerSsnField();
// The message shown once when an SSN that was entered before is changed.
extern const char* const kSsnChangeWarning;
// The decimals the form's layout shows for a decimal field; 0 when not found.
int GetFieldDecimals(CTaxModule* module, WORD form, WORD field);
// The installed version of a module from the module INI ("1040_VERSION" for FEDERAL,
// "<code>1040_VERSION" for a state); empty when none.
std::string GetModuleIniVersion(const std::string& moduleName);

// Versions as major << 16 | minor, shown as "%hu.%hu".
struct ProgramVersions
{
    uint32_t program = 0;
    uint32_t federalCalc = 0;
    uint32_t federalPrint = 0;
    uint32_t reserved1 = 0;
    uint32_t reserved2 = 0;
};
void GetProgramVersions(ProgramVersions& versions, const CModuleManager& manager);
std::string FormatVersion(uint32_t version);

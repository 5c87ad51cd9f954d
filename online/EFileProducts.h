#pragma once
// What the user chose to file electronically on the federal e-file worksheet
// ("USWEFWksht"), and the marks the return keeps of what was filed: the product code
// the interview and the submission read, the stamps "MODEFILE_<module>" (filed
// electronically) and "MODPRINT_<module>" (printed for paper filing), the worksheet's
// choice set by the interview, and the state of the bank product a submission
// records.

#include "platform/system/Constants.h"

#include <string>
#include <string_view>

class CModuleManager;

// The federal e-file worksheet as the readers spell it.
inline constexpr char kEFileWorksheet[] = "USWEFWksht";

// The states with products on the worksheet, in the order they are looked for: the
// first chosen field decides.
inline constexpr const char* kEFileProductStates[] = {"AL", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "GA", "HI", "ID",
                                                      "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN",
                                                      "MS", "MO", "MT", "NE", "NH", "NJ", "NM", "NY", "NC", "ND", "OH",
                                                      "OK", "OR", "PA", "RI", "SC", "UT", "VT", "VA", "WV", "WI"};

// "FED" (the federal return, also when nothing is chosen), "FED" + state (federal and
// state), or the state code alone (a state return alone). xFlag and pFlag (when given)
// tell the x and p variants of the products.
std::string GetEFileProductCode(CModuleManager* modules, int* xFlag = nullptr, int* pFlag = nullptr);
// Stamps the modules the chosen product files with the time ("%m/%d/%Y %I:%M %p").
void MarkModulesEFiled(CModuleManager* modules);
// Stamps the module printed for paper filing.
void MarkModulePrinted(CModuleManager* modules, std::string_view module);
// The return holds a filing stamp of the module, electronic or paper.
BOOL HasFiledModule(CModuleManager* modules, std::string_view module);
// Chooses the field of the worksheet (within its choice group, when it has one) as the
// user's entry.
void SetEFileWorksheetFlag(CModuleManager* modules, std::string_view field);

// The state whose return a submission sends with the bank product: a bank product is
// chosen ("HSBC_RALType"), the refund is at least $75.00 and the product files the
// federal return with a state's; "" otherwise.
std::string BankProductState(CModuleManager* modules);

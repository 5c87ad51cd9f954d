#pragma once
// The stand-in federal module: its tables (forms, calculations, named values, print)
// and the 2007 tax figures its calculations use.

#include "modules/kit/ModuleDefinition.h"

extern const FormDef kFederalForms[];
// Fields an earlier release saved under other names (FederalForms.cpp).
extern const FieldRenameDef kFederalRenamedFields[];
// Form 1040 to line 39, the W-2s, Schedules B and C and the depreciation worksheets;
// then, after Schedule A's rules, the deductions, tax, credits and payments
// (FederalCalc.cpp).
extern const RuleDef kFederalRules[];
extern const RuleDef kFederalTaxRules[];

// Schedule A, made from one table of the schedule's lines (FederalScheduleA.cpp).
extern const FieldDef* const kScheduleAFields;
extern const RuleDef* const kScheduleARules;

// The return's tax worksheet, with the lines of the Qualified Dividends and Capital Gain
// Tax Worksheet made from one table (FederalTaxWorksheet.cpp).
extern const FieldDef* const kTaxWorksheetFields;
extern const RuleDef* const kCapitalGainTaxRules;

// Forms 4868, 1040X and W-4 (FederalFilingForms.cpp); Form 1040X's fields and rules
// are made from one table of its lines.
extern const FieldDef k4868Fields[];
extern const FieldDef* const k1040XFields;
extern const RuleDef* const k1040XRules;
extern const FieldDef kW4Fields[];
extern const RuleDef kFilingRules[];

// Schedule D and Form 1040 line 13, made from one table of the schedule's lines
// (FederalScheduleD.cpp).
extern const FieldDef* const kScheduleDFields;
extern const RuleDef* const kScheduleDRules;

// Filing electronically: Form 8453, the direct deposit and the checks of the filing
// step's bank account and PINs (FederalEFileForms.cpp).
extern const FieldDef k8453Fields[];
extern const RuleDef kEFileRules[];

// The worksheets of the reports: the prior-year and joint-versus-separate comparisons
// (their fields, rules and the import's map made from one table of rows each), the
// financial aid worksheet and the 2008 tax calculator (FederalReportForms.cpp).
extern const FieldDef* const kPriorYearFields;
extern const RuleDef* const kPriorYearRules;
extern const PriorYearDef* const kFederalPriorYear;
extern const FieldDef* const kJointSeparateFields;
extern const RuleDef* const kJointSeparateRules;
extern const FieldDef kFinancialAidFields[];
extern const FieldDef kTaxCalculatorFields[];
extern const RuleDef kReportRules[];
// The alerts of the return: the audit form's fields and rules, made from one table of
// checks (FederalAlerts.cpp).
extern const FieldDef* const kAuditFields;
extern const RuleDef* const kAuditRules;
extern const NamedDef kFederalNames[];
extern const ModuleDefinition kFederalModule;
extern const PrintDefinition kFederalPrint;

int32_t FederalNamedInt(CModuleFormManager& module, const char* name);
int64_t FederalNamedMoney(CModuleFormManager& module, const char* name);

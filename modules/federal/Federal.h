#pragma once
// The stand-in federal module: its tables (forms, calculations, named values, print)
// and the 2007 tax figures its calculations use.

#include "modules/kit/ModuleDefinition.h"

extern const FormDef kFederalForms[];
extern const RuleDef kFederalRules[];

// Forms 4868, 1040X and W-4 (FederalFilingForms.cpp).
extern const FieldDef k4868Fields[];
extern const FieldDef k1040XFields[];
extern const FieldDef kW4Fields[];
extern const RuleDef kFilingRules[];

// Filing electronically: Form 8453, the direct deposit and the checks of the filing
// step's bank account and PINs (FederalEFileForms.cpp).
extern const FieldDef k8453Fields[];
extern const RuleDef kEFileRules[];

// The worksheets of the reports: the prior-year and joint-versus-separate comparisons,
// the financial aid worksheet and the 2008 tax calculator (FederalReportForms.cpp).
extern const FieldDef kPriorYearFields[];
extern const FieldDef kJointSeparateFields[];
extern const FieldDef kFinancialAidFields[];
extern const FieldDef kTaxCalculatorFields[];
extern const RuleDef kReportRules[];
extern const PriorYearDef kFederalPriorYear[];
extern const NamedDef kFederalNames[];
extern const ModuleDefinition kFederalModule;
extern const PrintDefinition kFederalPrint;

int32_t FederalNamedInt(CModuleFormManager& module, const char* name);

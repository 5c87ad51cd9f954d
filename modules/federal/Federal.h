#pragma once
// The stand-in federal module: its tables (forms, calculations, named values, print)
// and the 2007 tax figures its calculations use.

#include "modules/kit/ModuleDefinition.h"

extern const FormDef kFederalForms[];
extern const RuleDef kFederalRules[];
extern const NamedDef kFederalNames[];
extern const ModuleDefinition kFederalModule;
extern const PrintDefinition kFederalPrint;

int32_t FederalNamedInt(CModuleFormManager& module, const char* name);

#pragma once
// The stand-in California module: its tables and its 2007 tax figures.

#include "modules/kit/ModuleDefinition.h"

extern const FormDef kCaliforniaForms[];
extern const RuleDef kCaliforniaRules[];
extern const NamedDef kCaliforniaNames[];
extern const ModuleDefinition kCaliforniaModule;
extern const PrintDefinition kCaliforniaPrint;

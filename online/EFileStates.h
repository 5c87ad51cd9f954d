#pragma once
// The jurisdictions whose returns can be filed electronically, and the filing
// instructions stored in the return before it is filed: each attached module's
// e-filing instruction page, preprocessed against the return, kept as the entry
// "EF_USWEFFILINGINST" (federal) or "EF_<STATE>WEFFILINGINST".

#include "platform/system/Constants.h"

#include <string_view>

class CModuleManager;

// "FEDERAL" and the 42 states filed electronically, by code or by name, any case.
BOOL IsEFileModule(std::string_view name);
// More than one attached state module files electronically.
BOOL HasMultipleEFileStates(CModuleManager* modules);
// Stores the instruction page of every attached module whose instruction archive
// holds one; FALSE when an archive's page could not be read (the other modules are
// still stored). context is handed to the page preprocessor.
BOOL SaveEFileInstructions(CModuleManager* modules, int context);

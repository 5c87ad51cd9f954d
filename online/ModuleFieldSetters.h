#pragma once
// The setters the electronic-filing code writes the federal module's fields with: each
// finds the field by its name and occurrence, stores the value as an entry of the user
// (flags 0x120000), lets the module recalculate and marks the return modified.

#include <cstdint>

class CTaxModule;

// 1 when stored; 0 for a missing module, form manager or field.
int SetModuleFieldText(CTaxModule* module, const char* field, const char* text, int occurrence);
int SetModuleFieldInt(CTaxModule* module, const char* field, int value, int occurrence);
void SetModuleFieldMoney(CTaxModule* module, const char* field, int64_t cents, int occurrence);

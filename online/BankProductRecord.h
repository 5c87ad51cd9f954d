#pragma once
// The lasting record that a taxpayer's state return was sent together with the bank
// product, kept per installation outside the return (the settings section
// "2007HSBCStateSubmit"). A taxpayer is named there by the keyed tag of the SSN, never
// by the number itself.

#include "platform/system/Constants.h"

#include <string>
#include <string_view>

class CModuleManager;

// Records the state's return as sent for the SSN. Written only after a successful
// upload; false when nothing could be recorded (no digits in the SSN, no secret).
bool RecordHSBCStateSubmit(CModuleManager* modules, std::string_view ssn, std::string_view state);
BOOL IsHSBCStateSubmitted(std::string_view ssn, std::string_view state);

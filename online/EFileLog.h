#pragma once
// The electronic filing's own log, "ef.log" in the Logs folder: one line a call, each
// naming the taxpayer only by the keyed tag of the SSN (TaxpayerTag), never the number.

#include <cstdint>
#include <string>

// Writes one line of the type (kLogError lines begin "*** ", kLogEFile for progress).
void WriteEFileLog(uint32_t type, const std::string& text);

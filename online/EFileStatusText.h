#pragma once
// The words the e-file pages print for a status number the status server reported.

#include <string>

// "" for 0, "Accepted", "Rejected", ...; "Unknown - Check Website" for 31 and every
// number above 41.
std::string GetEFileStatusText(unsigned status);

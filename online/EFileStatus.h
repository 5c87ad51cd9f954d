#pragma once
// Asking the web server how the filed returns fare: one request for the final return
// and one for the extension, as far as each was filed; the answers go into the federal
// module's status fields.

#include "platform/system/Constants.h"

#include <cstdint>
#include <string>

// RequestEFileStatus's results.
inline constexpr int kEFileStatusNoFederal = 0;
inline constexpr int kEFileStatusStored = 1;
inline constexpr int kEFileStatusNotFound = 3;
inline constexpr int kEFileStatusError = 4;
inline constexpr int kEFileStatusCancelled = 5; // the user cancelled the wait; nothing written

// Both requests as filed, then one message box with the outcome (none after a cancel).
void DownloadEFileStatus(const std::string& ssn, int64_t refundOweCents);
// One request, while the wait box shows; body is BuildEFileStatusRequest's text (the
// "1|" or "0|" is added).
int RequestEFileStatus(BOOL extension, const std::string& body);

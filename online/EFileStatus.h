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
// The server's certificate was refused (untrusted, expired, another host's): nothing was
// sent to it.
inline constexpr int kEFileStatusUnverified = 6;
// What the status check says of a server whose certificate was refused.
extern const char kEFileStatusUnverifiedText[];

// Both requests as filed (the final return's too when a sending of it ended without an
// answer), then one message box with the outcome (none after a cancel). A status found
// for such a sending records it as sent. The status is kept in the return: a return
// that had nothing unsaved is saved with it, so the download leaves nothing to save.
void DownloadEFileStatus(const std::string& ssn, int64_t refundOweCents);
// Records a sending that ended without an answer as sent, once the e-file centre's status
// shows that it reached it: its time and server become the sent return's, with the
// filing stamps.
void RecordUnknownSendingAsSent();
// Forgets what the e-file centre reported of the final return (its federal and state
// statuses) or of the extension, when it is sent anew.
void ClearEFileStatuses(bool extension);
// One request, while the wait box shows; body is BuildEFileStatusRequest's text (the
// "1|" or "0|" is added).
int RequestEFileStatus(BOOL extension, const std::string& body);

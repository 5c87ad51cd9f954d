#pragma once
// Filing the open return now: the checks and preparation, the e-file copy, then one
// series of six uploads (HTTPS twice, then FTPS, to the primary server; the same to the
// backup), stopping at the first the server accepts. Success marks the return filed,
// records the bank product's state return as sent and removes the copy; a failed series
// asks whether to try again. Every other end takes back the copy and the filing stamps.

class CTaxView;

// The whole flow; view is the interview's (null without one). site 0 sends to both
// e-file sites, the SSN's primary first; 1 or 2 to that site alone (server 1 or 2: its
// three attempts).
void SubmitEFile(CTaxView* view, int site = 0);

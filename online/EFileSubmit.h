#pragma once
// Filing the open return now: the checks and preparation, the e-file copy, then one
// series of six uploads (HTTPS twice, then FTPS, to the primary server; the same to the
// backup), stopping at the first the server accepts. Success marks the return filed,
// records the bank product's state return as sent and removes the copy; a failed series
// asks whether to try again.

class CTaxView;

// The whole flow; view is the interview's (null without one).
void SubmitEFile(CTaxView* view);

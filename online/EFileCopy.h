#pragma once
// The electronic-filing copy of the open return: saved first, copied without the
// entries of the program's own history, named by the taxpayer's tag, the digit 7 and
// the type code ("<tag>.7ef"), made readable by its owner only in the EFiles folder
// of the data place; the preparation steps the submit-now and submit-later flows
// share; and the submit-later flow that leaves a copy in the SEND folder.

#include "platform/system/Constants.h"

#include <string>

class CTaxDoc;
class CTaxModule;
class CTaxView;

// The box shown when the copy could not be made.
extern const char kEFileCreateFailed[];

// "EFiles" in the folder the system writes into.
std::string EFileFolder();
// "SEND" in the same place: the e-file kept by File Later until it is sent.
std::string EFileSendFolder();
// The kept e-file of the open return (in EFileSendFolder), whether or not it is there.
std::string KeptEFilePath();
// "ex", a state code ("ca"), its first letter and "p" or "x", or "ef".
std::string GetEFileTypeCode(CTaxModule* federal);
// The file name of the copy for the federal module's return.
std::string EFileName(CTaxModule* federal);
// Makes the copy; 1 with its path, else 0 (the failure is in ef.log).
BOOL CreateEFileCopy(std::string& path);
// "IP_ADDRESS" of the open return: the first IPv4 address of the machine's host name.
BOOL StoreLocalIPAddress();
// The first steps of both flows: logs the click, commits the entry being typed, decides
// whether the return may be filed, and when it may not marks "Otherma" and lets the
// interview continue. view is the interview's (null without one).
bool CheckEFileAllowed(CTaxView* view, bool submitNow);
// The same decision again, last before the copy is made: an entry committed since the
// first (typed while a question or the Save As was up) is checked before it is sent.
bool EFileStillAllowed(CTaxView* view, bool submitNow);
// The values the filing is checked against later: "OriginalAGI", "OriginalTPPin",
// "OriginalSPPin", when the federal return is filed.
void StoreEFileBaseline();
// Saves the open return to its own file; false (reported) when it could not be.
bool SaveOpenReturn();
// Whether the open return has changes not saved (false without one).
bool OpenReturnModified();
// Whether the open return has a file of its own (not an untitled return's).
bool OpenReturnNamed();
// A return is filed only under a name: an untitled one is saved first through Save As
// (the name proposed from the taxpayer's). False when the user cancelled that, or it
// could not be saved: then nothing is filed.
bool NameOpenReturn();
// The document the flows save (the active document unless one is set; tests set one).
void SetEFileDocument(CTaxDoc* document);
// The keyed tag of the federal return's SSN: what log lines and file names carry.
std::string EFileTaxpayerTag();

// FALSE only when the SEND folder could not be made (the page command then returns 0).
BOOL SaveEFileForLater(CTaxView* view);

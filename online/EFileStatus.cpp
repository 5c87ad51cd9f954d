#include "online/EFileStatus.h"

#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "online/EFileCopy.h"
#include "online/EFileLog.h"
#include "online/EFileProducts.h"
#include "online/EFileStatusReply.h"
#include "online/ModuleFieldSetters.h"
#include "online/NetWaitBox.h"
#include "online/OnlineConfig.h"
#include "platform/system/Modal.h"

namespace {

// A status reply is one short line; anything larger is not one.
constexpr size_t kLargestReply = 64 * 1024;

void StoreText(CTaxModule* federal, const char* field, const std::string& value)
{
    SetModuleFieldText(federal, field, value.c_str(), 1);
}

void StoreNumber(CTaxModule* federal, const char* field, const std::string& value)
{
    SetModuleFieldInt(federal, field, static_cast<int>(EFileStatusNumber(value)), 1);
}

// A state's name is emptied first, so that a shorter name leaves nothing of the old.
void StoreName(CTaxModule* federal, const char* field, const std::string& value)
{
    SetModuleFieldText(federal, field, "", 1);
    StoreText(federal, field, value);
}

} // namespace

const char kEFileStatusUnverifiedText[] =
    "Your e-file status was not updated: the e-file center's identity could not be verified (its certificate was "
    "refused), so nothing was sent to it.";

int RequestEFileStatus(BOOL extension, const std::string& body)
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    if (!federal)
        return kEFileStatusNoFederal;
    NetRequest request;
    request.method = NetMethod::Post;
    request.url = OnlineUrl("EFileStatusHost", "secure_ef/2007/dl07efstatus_consumer.asp");
    request.body = body + (extension ? "1|" : "0|");
    request.maxReplyBytes = kLargestReply;
    const NetSettings settings = OnlineNetSettings();
    request.retries = settings.retries;
    if (request.url.empty())
        return kEFileStatusError;
    const NetReply reply =
        ExchangeWithWaitBox(request, settings, "Downloading your e-file status\r\n\r\nPlease wait...");
    if (reply.failure == NetFailure::Cancelled)
        return kEFileStatusCancelled;
    if (reply.failure != NetFailure::None || reply.status != 200) {
        HostShell().Log(
            kLogError, "The e-file status could not be read: " +
                           (reply.error.empty() ? "the server answered " + std::to_string(reply.status) : reply.error));
        return reply.failure == NetFailure::Certificate ? kEFileStatusUnverified : kEFileStatusError;
    }
    const EFileStatusReply parsed = ParseEFileStatusReply(reply.body);
    if (parsed.kind == EFileStatusReply::Kind::NotFound)
        return kEFileStatusNotFound;
    if (parsed.kind != EFileStatusReply::Kind::Found) {
        HostShell().Log(kLogError, "The e-file status reply could not be read.");
        return kEFileStatusError;
    }
    const auto& v = parsed.values;
    StoreText(federal, "ClientDCN", v[13]);
    StoreText(federal, "EncryptedSSN", v[0]);
    if (extension) {
        StoreNumber(federal, "ExtensionEFStatus", v[12]);
        return kEFileStatusStored;
    }
    StoreNumber(federal, "FedEFStatus", v[1]);
    StoreName(federal, "State1Name", v[2]);
    StoreNumber(federal, "State1EFStatus", v[3]);
    StoreName(federal, "State2Name", v[4]);
    StoreNumber(federal, "State2EFStatus", v[5]);
    StoreName(federal, "State3Name", v[6]);
    StoreNumber(federal, "State3EFStatus", v[7]);
    StoreName(federal, "AmendStateName", v[8]);
    StoreNumber(federal, "AmendedEFStatus", v[9]);
    StoreName(federal, "SpecStateName", v[10]);
    StoreNumber(federal, "SpecialEFStatus", v[11]);
    return kEFileStatusStored;
}

void RecordUnknownSendingAsSent()
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    if (!federal || federal->GetFieldInt("EFNotSentUnknown") == 0)
        return;
    SetFlagField(federal, "EFiledFinal", 1);
    SetModuleFieldInt(federal, "EFileFTPOK", 1, 1);
    SetModuleFieldText(federal, "EFSentWhen", federal->GetFieldText("EFUnknownWhen").c_str(), 1);
    SetModuleFieldText(federal, "EFSentServer", federal->GetFieldText("EFUnknownServer").c_str(), 1);
    SetModuleFieldInt(federal, "EFNotSentUnknown", 0, 1);
    SetModuleFieldText(federal, "EFUnknownWhen", "", 1);
    SetModuleFieldText(federal, "EFUnknownServer", "", 1);
    // The centre has the return: whatever a later try that sent nothing left behind (a
    // Cancel, refusals, servers out of reach) no longer says why it was not sent.
    for (const char* reason :
         {"EFNotSentCancelled", "EFNotSentRefused", "EFNotSentNoAnswer", "EFNotSentUnreachable", "EFNotSentUnverified"})
        SetModuleFieldInt(federal, reason, 0, 1);
    SetModuleFieldText(federal, "EFNotSentCodes", "", 1);
    MarkModulesEFiled(&theModuleManager);
    WriteEFileLog(kLogEFile, "The e-file center reported the return whose sending had no answer: recorded as sent.");
}

void ClearEFileStatuses(bool extension)
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    if (!federal)
        return;
    if (extension) {
        SetModuleFieldInt(federal, "ExtensionEFStatus", 0, 1);
        return;
    }
    for (const char* field :
         {"FedEFStatus", "State1EFStatus", "State2EFStatus", "State3EFStatus", "AmendedEFStatus", "SpecialEFStatus"})
        SetModuleFieldInt(federal, field, 0, 1);
}

void DownloadEFileStatus(const std::string& ssn, int64_t refundOweCents)
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    if (!federal)
        return;
    const bool hadChanges = OpenReturnModified();
    const std::string body = BuildEFileStatusRequest(ssn, refundOweCents);
    const bool unknown = federal->GetFieldInt("EFNotSentUnknown") != 0;
    int ext = 0;
    int final = 0;
    {
        CHostWaitCursor wait;
        if (federal->GetFieldInt("EFileExtension") != 0)
            ext = RequestEFileStatus(TRUE, body);
        if ((federal->GetFieldInt("EFiledFinal") != 0 || unknown) && ext != kEFileStatusCancelled)
            final = RequestEFileStatus(FALSE, body);
    }
    if (unknown && final == kEFileStatusStored)
        RecordUnknownSendingAsSent();
    // What came is kept with the return without leaving it changed.
    if (!hadChanges && (ext == kEFileStatusStored || final == kEFileStatusStored) && OpenReturnNamed())
        SaveOpenReturn();
    if (ext == kEFileStatusCancelled || final == kEFileStatusCancelled)
        return;
    // A refused certificate is no failed exchange: nothing reached that server.
    if (ext == kEFileStatusUnverified || final == kEFileStatusUnverified)
        AfxMessageBox(kEFileStatusUnverifiedText, MB_OK | MB_ICONWARNING);
    else if (ext == kEFileStatusError || final == kEFileStatusError)
        AfxMessageBox("An error occurred when attempting to update your e-file status. Please try again later.",
                      MB_OK | MB_ICONWARNING);
    else if (ext == kEFileStatusNotFound || final == kEFileStatusNotFound || (ext == 0 && final == 0))
        AfxMessageBox("E-File Status was not found. You must allow a MINIMUM of 2 hours after submitting before "
                      "checking your electronic filing status.",
                      MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox("E-File Status Successfully Updated.", MB_OK | MB_ICONINFORMATION);
}

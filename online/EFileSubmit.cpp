#include "online/EFileSubmit.h"

#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "online/BankProductRecord.h"
#include "online/EFileChecks.h"
#include "online/EFileCopy.h"
#include "online/EFileLog.h"
#include "online/EFileProducts.h"
#include "online/EFileServers.h"
#include "online/EFileStates.h"
#include "online/EFileStatus.h"
#include "online/EFileStatusReply.h"
#include "online/FtpTransferDlg.h"
#include "online/HttpUploadDlg.h"
#include "online/ModuleFieldSetters.h"
#include "online/SourceCode.h"
#include "platform/system/Clock.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr char kSubmitFailed[] =
    "Unable to submit e-file(s).\r\n\r\nNote: If an Internet connection has not yet been established, "
    "you may want to establish an Internet connection prior to submitting e-file(s). Also, if you are running any "
    "sort of 'personal firewall' applications, you may want to disable them prior to submitting e-file(s)."
    "\r\n\r\nWould you like to try submitting e-file(s) again?";

// The notifications are promised only to a return that gives an address for them.
constexpr char kSubmittedWithEmail[] = "The submission of the return(s) is complete. You will receive E-mail "
                                       "notifications over the next 24-48 hours, confirming the status of the "
                                       "return(s).";
constexpr char kSubmitted[] = "The submission of the return(s) is complete. The status of the return(s) is known "
                              "within 24-48 hours: choose Check E-File Status to see it.";

// What one series of attempts came to: the server that took the file, or the user's
// Cancel, or what each server that failed did.
struct SeriesResult
{
    bool stored = false;
    bool cancelled = false;
    std::string server;
    std::vector<int> refusals; // the servers' answers, each once, in order
    bool noAnswer = false;
    bool unreachable = false;
    bool unverified = false;
    // A server took the whole file and gave no answer (server names it).
    bool unknown = false;
};

// One series of attempts: primary then backup (or the one of them the user chose),
// each HTTPS on two fresh connections (1 and 2), then FTPS (3). An attempt without a
// configured server fails without a box. A Cancel in a box (or the program quitting)
// ends the series at once, and so does a server that took the whole file without an
// answer: another server would file it a second time if that one stored it.
SeriesResult UploadSeries(const std::string& path, const EFileServerSet& http, const EFileServerSet& ftp,
                          const std::string& tag, const std::vector<bool>& servers)
{
    SeriesResult series;
    const std::string name = PathFileName(path);
    const std::string attempts = " of " + std::to_string(3 * servers.size());
    int number = 0;
    for (const bool backup : servers) {
        for (const int connection : {1, 2, 3}) {
            const EFileServerSet& set = connection == 3 ? ftp : http;
            const std::string& server = backup ? set.backupServer : set.primaryServer;
            const std::string& folder = backup ? set.backupFolder : set.primaryFolder;
            const std::string& user = backup ? set.backupUser : set.primaryUser;
            const std::string& password = backup ? set.backupPassword : set.primaryPassword;
            std::string error;
            UploadOutcome outcome;
            BOOL stored = FALSE;
            if (server.empty())
                error = "No upload server is configured.";
            else if (connection == 3)
                stored = RunFtpTransfer(1, path, name, server, folder, user, password, &error, &outcome);
            else
                stored = RunHttpUpload(path, folder + "/" + name, server, user, password, connection, &error, &outcome);
            ++number;
            if (stored) {
                series.stored = true;
                series.server = server;
                return series;
            }
            if (outcome.result == UploadResult::Unknown) {
                WriteEFileLog(kLogError, "ERROR: Upload attempt " + std::to_string(number) + attempts +
                                             " had no answer after the whole file for SSN: " + tag + ": " + error);
                series.unknown = true;
                series.server = server;
                return series;
            }
            if (outcome.result == UploadResult::Cancelled) {
                WriteEFileLog(kLogError, "ERROR: Upload attempt " + std::to_string(number) + attempts +
                                             " cancelled for SSN: " + tag);
                series.cancelled = true;
                return series;
            }
            // A server's refusal is told by its answer's code; a reply that could not be
            // read at all is no answer.
            const bool refused = outcome.result == UploadResult::Refused && outcome.status != 0;
            if (refused &&
                std::find(series.refusals.begin(), series.refusals.end(), outcome.status) == series.refusals.end())
                series.refusals.push_back(outcome.status);
            series.noAnswer = series.noAnswer || outcome.result == UploadResult::NoAnswer ||
                              (outcome.result == UploadResult::Refused && !refused);
            series.unreachable = series.unreachable || outcome.result == UploadResult::Unreachable;
            series.unverified = series.unverified || outcome.result == UploadResult::Unverified;
            WriteEFileLog(kLogError, "ERROR: Upload attempt " + std::to_string(number) + attempts +
                                         " failed for SSN: " + tag + ": " + error);
        }
    }
    return series;
}

// What the pages after the filing say of a series: why a return was not sent, and a
// sending whose outcome is unknown (when, to which server, and the refund sent, by which
// its status is asked). A series the server stored clears them all.
void RecordSeries(CTaxModule* federal, const SeriesResult& series)
{
    std::string codes;
    for (const int code : series.refusals)
        codes += (codes.empty() ? "" : ", ") + std::to_string(code);
    const bool failed = !series.stored && !series.cancelled && !series.unknown;
    SetModuleFieldInt(federal, "EFNotSentCancelled", series.cancelled ? 1 : 0, 1);
    SetModuleFieldInt(federal, "EFNotSentRefused", failed && !codes.empty() ? 1 : 0, 1);
    SetModuleFieldText(federal, "EFNotSentCodes", failed ? codes.c_str() : "", 1);
    SetModuleFieldInt(federal, "EFNotSentNoAnswer", failed && series.noAnswer ? 1 : 0, 1);
    SetModuleFieldInt(federal, "EFNotSentUnreachable", failed && series.unreachable ? 1 : 0, 1);
    SetModuleFieldInt(federal, "EFNotSentUnverified", failed && series.unverified ? 1 : 0, 1);
    // An earlier sending whose outcome is unknown may have reached the e-file centre: a
    // later series that sent nothing (a Cancel, servers that refused it or could not be
    // reached) says nothing of it, so its record stays, and with it the status check and
    // the question before the next sending. Only a stored return, a new sending with an
    // unknown outcome, or the centre's report of it (RecordUnknownSendingAsSent) replaces it.
    if (!series.stored && !series.unknown)
        return;
    SetModuleFieldInt(federal, "EFNotSentUnknown", series.unknown ? 1 : 0, 1);
    const std::string when = series.unknown ? FormatLocalTime("%m/%d/%Y %I:%M %p", CurrentTime()) : "";
    SetModuleFieldText(federal, "EFUnknownWhen", when.c_str(), 1);
    SetModuleFieldText(federal, "EFUnknownServer", series.unknown ? series.server.c_str() : "", 1);
    if (series.unknown)
        SetModuleFieldMoney(federal, "RefundOweEFiled", federal->GetFieldMoney("RefundOwe"), 1);
}

// The filing stamps ("MODEFILE_<module>") as they are before a filing, so that a filing
// the user cancels leaves none of its own behind.
using Stamps = std::map<std::string, std::optional<std::string>>;

Stamps ReadStamps()
{
    Stamps stamps;
    for (int n = 1; n <= theModuleManager.GetModuleCount(); ++n) {
        CTaxModule* module = theModuleManager.GetModule(n);
        if (!module)
            continue;
        const std::string entry = "MODEFILE_" + MakeUpper(module->GetName());
        std::string bytes;
        stamps[entry] = theReturnFile.ReadEntry(entry, bytes) ? std::optional<std::string>(bytes) : std::nullopt;
    }
    return stamps;
}

void RestoreStamps(const Stamps& stamps)
{
    for (const auto& [entry, bytes] : stamps) {
        if (bytes)
            theReturnFile.AddEntry(entry, *bytes);
        else
            theReturnFile.DeleteEntry(entry);
    }
}

// Whether the filing is the extension's (its pages are Form 4868's).
bool FilesExtension(CTaxView* view)
{
    const QuestionRecord* current = view ? view->GetEngine().GetCurrentQuestion() : nullptr;
    return current && current->m_strScript.find("4868") != std::string::npos;
}

// Whether the e-file centre reported that the IRS rejected the federal return last sent:
// then it is not filed, and sending it again, corrected, is how it is filed.
bool SentReturnRejected(CTaxModule* federal)
{
    return federal->GetFieldInt("FedEFRejected") != 0;
}

// What is on record of a return already sent: when, to which server, and what the e-file
// centre last reported of it.
std::string SentBefore(CTaxModule* federal)
{
    const std::string when = federal->GetFieldText("EFSentWhen");
    const std::string where = federal->GetFieldText("EFSentServer");
    const int status = federal->GetFieldInt("FedEFStatus");
    std::string text = "This return was already sent";
    if (!when.empty())
        text += " on " + when;
    if (!where.empty())
        text += " to the e-file server " + where;
    text += ".\r\n\r\n";
    text += status != 0 ? "The e-file center last reported: " + GetEFileStatusText(static_cast<unsigned>(status)) + "."
                        : "The e-file center has not reported its status yet (Check E-File Status asks it).";
    if (SentReturnRejected(federal))
        text += " The IRS did not accept that return: it is not filed.";
    return text;
}

// What came of looking up a sending whose outcome is not known.
enum class Lookup
{
    Stop,      // nothing is sent
    Send,      // nothing unknown is left: send, after the question of a sent return
    SendAsked, // the user said to send again, knowing what is on record
};

// A sending whose outcome is not known is looked up before the return is sent again:
// the e-file centre's status tells whether it reached it (then it is recorded as sent,
// and the question of a sent return follows). Without a status, the user is asked; a
// return sent before that sending is named in that question as sent, with what the
// centre reported of it, so the user is not asked about it a second time.
Lookup UnknownSendingResolved(CTaxModule* federal, CTaxView* view)
{
    if (federal->GetFieldInt("EFNotSentUnknown") == 0)
        return Lookup::Send;
    const int found = RequestEFileStatus(
        FilesExtension(view) ? TRUE : FALSE,
        BuildEFileStatusRequest(federal->GetFieldText("TPSSN"), federal->GetFieldMoney("RefundOweEFiled")));
    if (found == kEFileStatusCancelled)
        return Lookup::Stop;
    if (found == kEFileStatusStored) {
        RecordUnknownSendingAsSent();
        SaveOpenReturn();
        return Lookup::Send;
    }
    const bool sentBefore = federal->GetFieldInt("EFiledFinal") != 0 && !FilesExtension(view);
    std::string question =
        sentBefore ? SentBefore(federal) + "\r\n\r\nIt was sent again on " : "This return was sent on ";
    question += federal->GetFieldText("EFUnknownWhen") + " to the e-file server " +
                federal->GetFieldText("EFUnknownServer") + ", which took it and gave no answer: whether " +
                (sentBefore ? "that sending" : "it") + " reached the e-file center is not known.\r\n\r\n";
    question += found == kEFileStatusNotFound
                    ? "The e-file center has no record of it yet (allow at least 2 hours after sending)."
                : found == kEFileStatusUnverified
                    ? "Its e-file status could not be checked: the e-file center's identity could not be verified "
                      "(its certificate was refused), so nothing was sent to it."
                    : "Its e-file status could not be checked now.";
    question += "\r\n\r\nSending it again may file the same return a second time. Send it again?";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return Lookup::Stop;
    return sentBefore ? Lookup::SendAsked : Lookup::Send;
}

// A return the e-file centre took already is sent again only when the user says so. One
// the IRS rejected is not filed: sending it again files it once, so Yes is the default.
bool SendAgainAsked(CTaxModule* federal, CTaxView* view)
{
    if (federal->GetFieldInt("EFiledFinal") == 0 || FilesExtension(view))
        return true;
    if (SentReturnRejected(federal)) {
        const std::string question = SentBefore(federal) +
                                     "\r\n\r\nSending it again, with what the IRS rejected corrected, files it. "
                                     "Send it now?";
        return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    const std::string question =
        SentBefore(federal) + "\r\n\r\nSending it again files the same return a second time. Send it again?";
    return AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

} // namespace

void SubmitEFile(CTaxView* view, int site)
{
    if (!CheckEFileAllowed(view, true))
        return;
    CTaxModule* federal = theModuleManager.GetModule(1);
    if (!federal)
        return;
    const Lookup lookup = UnknownSendingResolved(federal, view);
    if (lookup == Lookup::Stop || (lookup == Lookup::Send && !SendAgainAsked(federal, view)))
        return;
    // A return is filed under a name, never as an untitled return that a New or an
    // Open would drop: cancelling the Save As cancels the filing.
    if (!NameOpenReturn()) {
        WriteEFileLog(kLogEFile, "Submission cancelled before saving the return for SSN: " + EFileTaxpayerTag());
        return;
    }
    CHostWaitCursor wait;
    const std::string ssn = federal->GetFieldText("TPSSN");
    const std::string tag = EFileTaxpayerTag();
    // The state sent with the bank product; its record is written after the upload.
    const std::string bankState = BankProductState(&theModuleManager);
    EFileServerSet ftp;
    EFileServerSet http;
    GetEFileFtpServers(ssn, ftp);
    GetEFileHttpServers(ssn, http);
    // Both servers, the primary first; or the one site chosen, whichever it is for this SSN.
    std::vector<bool> servers = {false, true};
    if (site == 1 || site == 2)
        servers = {(site == 1) != EFileServer1IsPrimary(ssn)};
    // The code is asked first, so that a cancelled wait leaves the return as it was.
    bool cancelled = false;
    const std::string code = DownloadSourceCode(&cancelled);
    if (cancelled)
        return;
    StoreLocalIPAddress();
    SaveEFileInstructions(&theModuleManager, -1);
    if (!code.empty()) {
        Settings().WriteSettingString("DATA", "SOURCE_CODE", code.c_str());
        SaveOpenReturn();
    }

    // What is copied is what is sent: the check holds for it, entries typed while the
    // questions above were up included.
    if (!EFileStillAllowed(view, true))
        return;
    const Stamps stamps = ReadStamps();
    std::string path;
    if (!CreateEFileCopy(path)) {
        WriteEFileLog(kLogError, "ERROR: Failed to Create Efile for SSN: " + tag);
        AfxMessageBox(kEFileCreateFailed, MB_OK | MB_ICONEXCLAMATION);
        SetModuleFieldInt(federal, "EFileFTPOK", 0, 1);
        SaveOpenReturn();
        return;
    }
    StoreEFileBaseline();

    int uploaded = 0;
    for (;;) {
        const SeriesResult series = UploadSeries(path, http, ftp, tag, servers);
        if (series.stored) {
            WriteEFileLog(kLogEFile, "Successfully Submitted Efile for SSN: " + tag);
            SetFlagField(federal, "EFiledFinal", 1);
            SetModuleFieldMoney(federal, "RefundOweEFiled", federal->GetFieldMoney("RefundOwe"), 1);
            SetModuleFieldText(federal, "EFSentWhen", FormatLocalTime("%m/%d/%Y %I:%M %p", CurrentTime()).c_str(), 1);
            SetModuleFieldText(federal, "EFSentServer", series.server.c_str(), 1);
            RecordSeries(federal, series);
            // What the e-file centre reported was of the sending before: this one has
            // no status yet.
            ClearEFileStatuses(FilesExtension(view));
            SetModuleFieldInt(federal, "EFKept", 0, 1);
            // Only a return that reached the server counts as sent with the bank product.
            if (!bankState.empty())
                RecordHSBCStateSubmit(&theModuleManager, ssn, bankState);
            // The copy holds the whole return; once filed it has done its work, and so
            // has the one File Later kept (the server's receipt and ef.log keep the
            // record of the filing).
            DeleteFile(path);
            DeleteFile(KeptEFilePath());
            const std::string email = federal->GetFieldText("ClientEmail");
            AfxMessageBox(!email.empty() && IsValidEmailAddress(email) ? kSubmittedWithEmail : kSubmitted,
                          MB_OK | MB_ICONINFORMATION);
            uploaded = 1;
            break;
        }
        if (series.unknown) {
            WriteEFileLog(kLogError, "ERROR: No answer after the whole Efile was sent for SSN: " + tag);
            RecordSeries(federal, series);
            break;
        }
        if (series.cancelled) {
            WriteEFileLog(kLogEFile, "Submission cancelled by the user for SSN: " + tag);
            RecordSeries(federal, series);
            break;
        }
        WriteEFileLog(kLogError, "ERROR: Failed to Submit Efile for SSN: " + tag);
        if (AfxMessageBox(kSubmitFailed, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            RecordSeries(federal, series);
            break;
        }
    }
    // Only a server that said it stored the return makes it filed: any other end (a
    // Cancel, refusals given up, no answer) leaves nothing of this filing, neither its
    // copy nor its stamps, and the pages say why it was not sent.
    if (!uploaded) {
        DeleteFile(path);
        RestoreStamps(stamps);
    }
    SetModuleFieldInt(federal, "EFileFTPOK", uploaded, 1);
    SaveOpenReturn();
    if (view)
        view->OnContinue();
}

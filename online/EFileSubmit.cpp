#include "online/EFileSubmit.h"

#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "interview/TaxView.h"
#include "online/BankProductRecord.h"
#include "online/EFileCopy.h"
#include "online/EFileLog.h"
#include "online/EFileProducts.h"
#include "online/EFileServers.h"
#include "online/EFileStates.h"
#include "online/FtpTransferDlg.h"
#include "online/HttpUploadDlg.h"
#include "online/ModuleFieldSetters.h"
#include "online/SourceCode.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"

namespace {

constexpr char kSubmitFailed[] =
    "Unable to submit e-file(s).\r\n\r\nNote: If an Internet connection has not yet been established, "
    "you may want to establish an Internet connection prior to submitting e-file(s). Also, if you are running any "
    "sort of 'personal firewall' applications, you may want to disable them prior to submitting e-file(s)."
    "\r\n\r\nWould you like to try submitting e-file(s) again?";

constexpr char kSubmitted[] = "The submission of the return(s) is complete. You will receive E-mail notifications "
                              "over the next 24-48 hours, confirming the status of the return(s).";

// One series of attempts: primary then backup, each HTTPS on two fresh connections
// (1 and 2), then FTPS (3). An attempt without a configured server fails without a box.
bool UploadSeries(const std::string& path, const EFileServerSet& http, const EFileServerSet& ftp,
                  const std::string& tag)
{
    const std::string name = PathFileName(path);
    int number = 0;
    for (const bool backup : {false, true}) {
        for (const int connection : {1, 2, 3}) {
            const EFileServerSet& set = connection == 3 ? ftp : http;
            const std::string& server = backup ? set.backupServer : set.primaryServer;
            const std::string& folder = backup ? set.backupFolder : set.primaryFolder;
            const std::string& user = backup ? set.backupUser : set.primaryUser;
            const std::string& password = backup ? set.backupPassword : set.primaryPassword;
            std::string error;
            BOOL stored = FALSE;
            if (server.empty())
                error = "No upload server is configured.";
            else if (connection == 3)
                stored = RunFtpTransfer(1, path, name, server, folder, user, password, &error);
            else
                stored = RunHttpUpload(path, folder + "/" + name, server, user, password, connection, &error);
            if (stored)
                return true;
            WriteEFileLog(kLogError, "ERROR: Upload attempt " + std::to_string(++number) +
                                         " of 6 failed for SSN: " + tag + ": " + error);
        }
    }
    return false;
}

} // namespace

void SubmitEFile(CTaxView* view)
{
    if (!CheckEFileAllowed(view, true))
        return;
    CHostWaitCursor wait;
    CTaxModule* federal = theModuleManager.GetModule(1);
    if (!federal)
        return;
    const std::string ssn = federal->GetFieldText("TPSSN");
    const std::string tag = EFileTaxpayerTag();
    // The state sent with the bank product; its record is written after the upload.
    const std::string bankState = BankProductState(&theModuleManager);
    EFileServerSet ftp;
    EFileServerSet http;
    GetEFileFtpServers(ssn, ftp);
    GetEFileHttpServers(ssn, http);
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
        if (UploadSeries(path, http, ftp, tag)) {
            WriteEFileLog(kLogEFile, "Successfully Submitted Efile for SSN: " + tag);
            SetFlagField(federal, "EFiledFinal", 1);
            SetModuleFieldMoney(federal, "RefundOweEFiled", federal->GetFieldMoney("RefundOwe"), 1);
            // Only a return that reached the server counts as sent with the bank product.
            if (!bankState.empty())
                RecordHSBCStateSubmit(&theModuleManager, ssn, bankState);
            // The copy holds the whole return; once filed it has done its work, and so
            // has the one File Later kept (the server's receipt and ef.log keep the
            // record of the filing).
            DeleteFile(path);
            DeleteFile(KeptEFilePath());
            AfxMessageBox(kSubmitted, MB_OK | MB_ICONINFORMATION);
            uploaded = 1;
            break;
        }
        WriteEFileLog(kLogError, "ERROR: Failed to Submit Efile for SSN: " + tag);
        if (AfxMessageBox(kSubmitFailed, MB_YESNO | MB_ICONQUESTION) != IDYES)
            break;
    }
    SetModuleFieldInt(federal, "EFileFTPOK", uploaded, 1);
    SaveOpenReturn();
    if (view)
        view->OnContinue();
}

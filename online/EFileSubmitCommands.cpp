#include "online/EFileSubmitCommands.h"

#include "core/FileHelpers.h"
#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "interview/TaxView.h"
#include "interview/engine/QuestionRecord.h"
#include "online/EFileCopy.h"
#include "online/EFileStatus.h"
#include "online/EFileSubmit.h"
#include "platform/system/Text.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

namespace {

// After a status download the interview shows the page of a returning user, and a
// return that has a name is saved with the status it got.
void ShowWelcomeBackAndSave(CTaxView& view)
{
    QuestionRecord request;
    request.m_bCompiled = 1;
    request.m_strScript = "IV_USInterview";
    request.m_strName = "WelcomeBackDesktop";
    view.SendMessage(UWM_GOTOQUESTION, kGoToQuestionReplace, reinterpret_cast<LPARAM>(&request));
    CTaxDoc* document = AppServices().GetActiveDocument();
    if (document && !IsUntitledPath(MakeUpper(document->GetPathName())))
        if (HWND main = HostShell().GetMainWindow())
            ::SendMessage(main, WM_COMMAND, ID_FILE_SAVE, 0);
}

} // namespace

bool RunEFileSubmitCommand(CTaxView& view, CModuleManager* modules, const std::string& command, LRESULT& result)
{
    result = 1;
    if (command == "IDC_CREATEEFFILE" || command == "IDC_CREATETRANSEFFILE") {
        SubmitEFile(&view);
    } else if (command == "IDC_TRANSEFFILELATER") {
        // 0 when the folder of copies to send could not be made.
        result = SaveEFileForLater(&view) ? 1 : 0;
    } else if (command == "IDC_ASPUPLOAD" || command == "IDC_ASPUPLOAD2") {
        // Upload Site 1 or 2: the same filing as File Now, sent to that e-file site alone.
        SubmitEFile(&view, command == "IDC_ASPUPLOAD" ? 1 : 2);
    } else if (command == "IDC_GETEFSTATUS") {
        CTaxModule* federal = modules ? modules->GetModule(1) : nullptr;
        if (!federal)
            return true;
        DownloadEFileStatus(federal->GetFieldText("TPSSN"), federal->GetFieldMoney("RefundOweEfiled"));
        ShowWelcomeBackAndSave(view);
    } else {
        return false;
    }
    return true;
}

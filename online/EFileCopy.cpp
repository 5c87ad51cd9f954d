#include "online/EFileCopy.h"

#include "core/FileHelpers.h"
#include "core/HostShell.h"
#include "core/LogFile.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "interview/TaxView.h"
#include "online/EFileLog.h"
#include "online/EFileProducts.h"
#include "online/EFileStates.h"
#include "online/ModuleFieldSetters.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/SystemInfo.h"
#include "platform/system/Text.h"
#include "ui/AppServices.h"

#include <filesystem>

namespace {

CTaxDoc* g_document = nullptr;

CTaxModule* Federal()
{
    return theModuleManager.GetModule(1);
}

// A check field of the worksheet's first copy counts when it is found and non-zero.
bool WorksheetChecked(CFormManager* forms, WORD form, CFormCopy* copy, const std::string& field)
{
    const WORD id = forms->FindField(form, field.c_str(), 0);
    if (id == 0)
        return false;
    CFormField* f = copy->GetField(id);
    return f && f->GetCheck() != 0;
}

// A folder of e-files: made when missing, and readable by its owner alone whatever it
// was before (the files in it hold whole returns). A link in its place is refused.
bool MakeOwnerOnlyFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code code;
    if (fs::is_symlink(folder, code) || !CreateFolders(folder))
        return false;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, code);
    return !code;
}

} // namespace

const char kEFileCreateFailed[] =
    "Unable to create electronic return file.\r\n\r\n"
    "Note: In order to create and submit an electronic return file, "
    "you must have Internet Explorer 4.0, or later, installed on your computer. "
    "To resolve this issue, you may wish to download and install the latest version of Internet Explorer.";

std::string EFileFolder()
{
    return PathJoin(Places::Data(), "EFiles");
}

std::string EFileSendFolder()
{
    return PathJoin(Places::Data(), "SEND");
}

std::string KeptEFilePath()
{
    return PathJoin(EFileSendFolder(), EFileName(Federal()));
}

void SetEFileDocument(CTaxDoc* document)
{
    g_document = document;
}

std::string EFileTaxpayerTag()
{
    CTaxModule* federal = Federal();
    return federal ? TaxpayerTag(federal->GetFieldText("TPSSN")) : std::string();
}

std::string GetEFileTypeCode(CTaxModule* federal)
{
    if (!federal)
        return "ef";
    if (federal->GetFieldInt("Form4868") != 0)
        return "ex";
    if (federal->GetFieldInt("StateEFOnly") == 0)
        return "ef";
    CFormManager* forms = federal->GetFormManager();
    const WORD form = forms ? forms->FindForm(kEFileWorksheet) : 0;
    CFormCopy* copy = form ? forms->GetCopy(form, 1) : nullptr;
    if (!copy)
        return "ef";
    for (const char* state : kEFileProductStates) {
        const std::string code = state;
        const std::string lower = MakeLower(code);
        const std::string letterP = lower.substr(0, 1) + "p";
        const std::string letterX = lower.substr(0, 1) + "x";
        const std::pair<std::string, std::string> fields[] = {
            {"SO" + code, lower},           {"SO" + code + "Ext", lower},          {"Only" + code, lower},
            {"Only" + code + "p", letterP}, {"Only" + code + code + "p", letterP}, {"SO" + code + "X", letterX},
        };
        for (const auto& [field, result] : fields)
            if (WorksheetChecked(forms, form, copy, field))
                return result;
    }
    return "ef";
}

std::string EFileName(CTaxModule* federal)
{
    const std::string tag = federal ? TaxpayerTag(federal->GetFieldText("TPSSN")) : std::string();
    return tag + ".7" + GetEFileTypeCode(federal);
}

bool SaveOpenReturn()
{
    CTaxDoc* document = g_document ? g_document : AppServices().GetActiveDocument();
    if (!document || document->GetPathName().empty())
        return false;
    return document->OnSaveDocument(document->GetPathName());
}

bool OpenReturnModified()
{
    CTaxDoc* document = g_document ? g_document : AppServices().GetActiveDocument();
    return document && document->IsModified();
}

bool OpenReturnNamed()
{
    CTaxDoc* document = g_document ? g_document : AppServices().GetActiveDocument();
    return document && !document->GetPathName().empty() && !IsUntitledPath(document->GetPathName());
}

bool NameOpenReturn()
{
    CTaxDoc* document = g_document ? g_document : AppServices().GetActiveDocument();
    if (!document)
        return false;
    const std::string& path = document->GetPathName();
    if (!path.empty() && !IsUntitledPath(path))
        return true;
    // The same Save As as File > Save of an untitled return.
    return document->DoSave(path, true) && !IsUntitledPath(document->GetPathName());
}

BOOL CreateEFileCopy(std::string& path)
{
    CTaxModule* federal = Federal();
    if (!federal)
        return FALSE;
    const std::string tag = TaxpayerTag(federal->GetFieldText("TPSSN"));
    const std::string target = PathJoin(EFileFolder(), EFileName(federal));
    if (!MakeOwnerOnlyFolder(EFileFolder()))
        return FALSE;
    MarkModulesEFiled(&theModuleManager);
    if (!SaveOpenReturn()) {
        WriteEFileLog(kLogError, "ERROR: Failed to save the return before creating the efile for SSN: " + tag);
        return FALSE;
    }
    // The copy is the saved file without the program's own history entries. It is
    // built in memory and written once, readable by its owner only: it holds the whole
    // return.
    CReturnDataFile copy;
    if (copy.Open(theReturnFile.GetPath()) != 1) {
        WriteEFileLog(kLogError, "ERROR: Failed to Open Electronic Return File from Efiles Directory for SSN: " + tag);
        return FALSE;
    }
    WriteEFileLog(kLogEFile, "Successfully Opened Efile from temp location for SSN: " + tag);
    copy.DeleteEntry("AppF07PtrArray");
    copy.DeleteEntry("AppFinal07History");
    std::string bytes;
    std::string error;
    DeleteFile(target);
    if (!CReturnDataFile::EncodeImage(copy.BuildImage(), bytes, &error) ||
        !WriteFileAtomically(target, bytes, &error)) {
        copy.Close();
        WriteEFileLog(kLogError, "ERROR: Failed to create temporary efile for SSN: " + tag + " (" + error + ")");
        return FALSE;
    }
    copy.Close();
    path = target;
    return TRUE;
}

BOOL StoreLocalIPAddress()
{
    const std::string address = GetLocalIPv4Address();
    if (address.empty())
        return FALSE;
    return theReturnFile.AddEntry("IP_ADDRESS", address) == 1 ? TRUE : FALSE;
}

namespace {

// Whether the return as it stands may be filed; alerts says that its alerts refuse it.
bool ReturnMayBeFiled(CTaxModule* federal, CTaxView* view, bool submitNow, bool& alerts)
{
    bool allowed = true;
    if (federal->GetFieldInt("EFAlerted") != 0)
        allowed = federal->GetFieldInt("EFByPass") != 0;
    const QuestionRecord* current = view ? view->GetEngine().GetCurrentQuestion() : nullptr;
    const bool extension = current && current->m_strScript.find("4868") != std::string::npos;
    // The return itself is sent only without alerts: each one is something e-file
    // refuses (a missing or impossible number, no address ...).
    alerts = !extension && federal->GetFieldInt("HaveAlerts") != 0;
    if (alerts)
        allowed = false;
    if (current) {
        const char* required = nullptr;
        if (extension) {
            if (submitNow)
                SetFlagField(federal, "EFileExtension", 1);
            required = "Form4868";
        } else if (federal->GetFieldInt("FedEF") == 0 && federal->GetFieldInt("FedStateEF") == 0) {
            required = "StateEFOnly";
        }
        if (required && federal->GetFieldInt(required) == 0)
            allowed = false;
    }
    return allowed;
}

// Commits the entry being typed (one its field refuses stops the filing, as it stops a
// command of the menus) and decides whether the return as it then stands may be filed.
// Refused: "Otherma" is marked and the interview's page says why, else a box does for
// alerts; refusal, when given, is logged before the SSN.
bool FilingAllowedNow(CTaxModule* federal, CTaxView* view, bool submitNow, const char* refusal)
{
    if (!AppServices().CommitActiveEntry())
        return false;
    bool alerts = false;
    if (ReturnMayBeFiled(federal, view, submitNow, alerts))
        return true;
    if (refusal)
        WriteEFileLog(kLogEFile, refusal + EFileTaxpayerTag());
    SetFlagField(federal, "Otherma", 1);
    if (view)
        view->OnContinue();
    else if (alerts)
        AfxMessageBox("Your return was not sent: it has alerts that e-file refuses.\n\nReturn > Alerts lists "
                      "each one with a link to its entry.",
                      MB_OK | MB_ICONEXCLAMATION);
    return false;
}

} // namespace

bool CheckEFileAllowed(CTaxView* view, bool submitNow)
{
    CHostWaitCursor wait;
    CTaxModule* federal = Federal();
    if (!federal)
        return false;
    WriteEFileLog(kLogEFile, std::string(submitNow ? "Clicked the 'Submit' Button for SSN: "
                                                   : "Clicked the 'Submit Later' Button for SSN: ") +
                                 EFileTaxpayerTag());
    return FilingAllowedNow(federal, view, submitNow, nullptr);
}

bool EFileStillAllowed(CTaxView* view, bool submitNow)
{
    CTaxModule* federal = Federal();
    return federal &&
           FilingAllowedNow(federal, view, submitNow, "Not filed: the return changed after its check for SSN: ");
}

void StoreEFileBaseline()
{
    CTaxModule* federal = Federal();
    if (!federal || (federal->GetFieldInt("FedEF") == 0 && federal->GetFieldInt("FedStateEF") == 0))
        return;
    SetModuleFieldMoney(federal, "OriginalAGI", federal->GetFieldMoney("AGI"), 1);
    SetModuleFieldText(federal, "OriginalTPPin", federal->GetFieldText("eftpsspin").c_str(), 1);
    SetModuleFieldText(federal, "OriginalSPPin", federal->GetFieldText("efspsspin").c_str(), 1);
}

BOOL SaveEFileForLater(CTaxView* view)
{
    if (!CheckEFileAllowed(view, false))
        return TRUE;
    // The kept e-file is sent later from this return: it is kept under a name.
    if (!NameOpenReturn()) {
        WriteEFileLog(kLogEFile, "Submit Later cancelled before saving the return for SSN: " + EFileTaxpayerTag());
        return TRUE;
    }
    // The return that is copied is the one checked, whatever was typed while the Save
    // As was up.
    if (!EFileStillAllowed(view, false))
        return TRUE;
    CHostWaitCursor wait;
    CTaxModule* federal = Federal();
    const std::string tag = EFileTaxpayerTag();
    StoreLocalIPAddress();
    SaveEFileInstructions(&theModuleManager, -1);
    int ok = 0;
    bool proceed = false;
    std::string path;
    if (!CreateEFileCopy(path)) {
        WriteEFileLog(kLogError, "ERROR: Unable to create electronic return file for SSN: " + tag);
        AfxMessageBox(kEFileCreateFailed, MB_OK | MB_ICONEXCLAMATION);
    } else {
        StoreEFileBaseline();
        const std::string send = EFileSendFolder();
        if (!MakeOwnerOnlyFolder(send)) {
            AfxMessageBox("Unable to create Send directory.\nPlease verify you have room on your drive.");
            return FALSE;
        }
        std::string bytes;
        if (!ReadWholeFile(path, bytes) || !WriteFileAtomically(PathJoin(send, PathFileName(path)), bytes)) {
            WriteEFileLog(kLogError,
                          "ERROR: Unable to copy electronic return file to the 'Send' directory for SSN: " + tag);
            AfxMessageBox("Unable to copy electronic return file to the 'Send' directory.", MB_OK | MB_ICONEXCLAMATION);
        } else {
            WriteEFileLog(kLogEFile, "Successfully Copied Efile into the 'Send' directory for SSN: " + tag);
            // The program has no Preparer menu: the filing step's pages send the e-file.
            AfxMessageBox("E-file(s) successfully created and ready to submit. To submit the e-file(s), "
                          "choose Submit Now on the page that follows, or File Electronically from the Return menu.",
                          MB_OK | MB_ICONINFORMATION);
            ok = 1;
            proceed = true;
        }
    }
    if (federal) {
        SetModuleFieldInt(federal, "EFileFTPOK", ok, 1);
        // The pages of a returning user and of the filing step say that it waits.
        if (ok)
            SetModuleFieldInt(federal, "EFKept", 1, 1);
    }
    SaveOpenReturn();
    if (proceed && view)
        view->OnContinue();
    return TRUE;
}

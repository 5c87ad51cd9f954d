#include "core/ModuleHelpers.h"

#include "core/FormLayout.h"
#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "platform/system/FileStatus.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Library.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "platform/system/Text.h"

#include <cstdio>
#include <map>
#include <mutex>

BOOL ResetModuleData(CTaxModule& module)
{
    // Entry names are upper case, so a plain comparison of the prefixes finds them. The
    // prefixes end with the separator, so that one module's name never takes the
    // details of another whose name begins with it.
    const std::string details = "DL_" + module.GetName() + "_";
    const std::string notes = "DN_" + module.GetName() + "_";
    theReturnFile.DeleteEntries(
        [&](const std::string& name) { return name.starts_with(details) || name.starts_with(notes); });
    if (CFormManager* forms = module.GetFormManager()) {
        module.TellAllCopiesGoing();
        forms->NewReturnData();
    }
    return TRUE;
}

ModuleEntries FindModuleEntries(const CTaxModule& module)
{
    ModuleEntries entries;
    const std::string details = "DL_" + module.GetName() + "_";
    const std::string notes = "DN_" + module.GetName() + "_";
    std::string name;
    for (int index = 0; index < theReturnFile.GetEntryCount() && !entries.details; ++index)
        entries.details =
            theReturnFile.GetEntryName(name, index) && (name.starts_with(details) || name.starts_with(notes));
    CFormManager* forms = module.GetFormManager();
    if (!forms)
        return entries;
    for (WORD form = 1; form <= forms->GetFormCount(); ++form) {
        const WORD fields = forms->GetFieldCount(form);
        for (WORD position = 1; position <= forms->GetCopyCount(form); ++position) {
            CFormCopy* copy = forms->GetCopyAt(form, position);
            bool entered = false;
            for (WORD id = 1; copy && id <= fields && !entered; ++id)
                if (CFormField* field = copy->GetField(id))
                    entered = field->TestFlag(FLD_USERENTERED) || field->TestFlag(FLD_OVERRIDDEN) ||
                              field->TestFlag(FLD_ESTIMATED) || field->TestFlag(FLD_IMPORTED);
            if (!entered)
                continue;
            const std::string title = module.GetCopyTitle(copy);
            entries.copies.push_back(module.GetFormTitle(form) + (title.empty() ? "" : " - " + title));
        }
    }
    return entries;
}

CFormCopy* FindFormCopy(const FormLocator& locator)
{
    if (!locator.moduleIndex || !locator.formId || !locator.copyNumber)
        return nullptr;
    CTaxModule* module = theModuleManager.GetModule(locator.moduleIndex);
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    return forms ? forms->GetCopy(locator.formId, locator.copyNumber) : nullptr;
}

int DeleteFormCopyAt(const FormLocator& locator)
{
    CFormCopy* copy = FindFormCopy(locator);
    if (!copy)
        return 0;
    theModuleManager.GetModule(locator.moduleIndex)->DeleteFormCopy(copy);
    return 1;
}

BOOL HasOpenFormCopy(CTaxModule* module)
{
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms)
        return FALSE;
    BOOL shown = FALSE;
    const WORD count = forms->GetFormCount();
    for (WORD form = 1; form <= count; ++form) {
        const WORD copies = forms->GetCopyCount(form);
        for (WORD position = 1; position <= copies; ++position)
            if (CFormCopy* copy = forms->GetCopyAt(form, position); copy && copy->TestFlag(COPY_SHOWN))
                shown = TRUE;
    }
    return shown;
}

void SetFlagField(CTaxModule* module, const char* fieldName, int value)
{
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    CFormField* field = forms && fieldName ? forms->FindNamedField(fieldName) : nullptr;
    CFormCopy* copy = field ? field->GetCopy() : nullptr;
    if (!field)
        return;
    if (copy && copy->IsGroupField(field->GetFieldId())) {
        if (value == 0)
            return;
        copy->SelectGroupField(field->GetFieldId(), 1);
    } else {
        field->SetCheck(value);
    }
    field->SetFlag(FLD_ENTRYMARK, 1);
    field->Changed();
}

std::string SelectStateInstructions(CTaxModule* module, const std::string& text)
{
    if (!module || text.find('|') == std::string::npos)
        return text;
    const int item = module->GetFieldInt("StateInstructions") + 1;
    std::string chosen = item >= 1 ? GetToken(text, item, '|') : std::string();
    if (chosen.empty())
        chosen = GetToken(text, 1, '|');
    return chosen;
}

std::string GetStateQnAScript()
{
    // Only the states whose interview lives in the federal module's state step.
    static const char* const kLivesIn[] = {
        "LivesInAL", "LivesInAR", "LivesInAZ", "LivesInCA", "LivesInCO", "LivesInCT", "LivesInDC", "LivesInDE",
        "LivesInGA", "LivesInHI", "LivesInIA", "LivesInID", "LivesInIL", "LivesInIN", "LivesInKS", "LivesInKY",
        "LivesInLA", "LivesInMA", "LivesInMD", "LivesInME", "LivesInMI", "LivesInMN", "LivesInMO", "LivesInMS",
        "LivesInMT", "LivesInNC", "LivesInND", "LivesInNE", "LivesInNH", "LivesInNJ", "LivesInNM", "LivesInNY",
        "LivesInOH", "LivesInOK", "LivesInOR", "LivesInPA", "LivesInRI", "LivesInSC", "LivesInUT", "LivesInVA",
        "LivesInVT", "LivesInWI", "LivesInWV"};
    std::string script = "IV_USINTERVIEW_";
    if (CTaxModule* federal = theModuleManager.GetFederal(); federal && federal->IsLoaded()) {
        script = "IV_USInterview_Step4NoState";
        for (const char* name : kLivesIn)
            if (federal->GetFieldInt(name) != 0) {
                script = "IV_USINTERVIEW_STEP4DESKTOP";
                break;
            }
    }
    if (theModuleManager.GetAttachedCount() > 1)
        script = "IV_USInterview_StateQnA";
    return script;
}

const char* const kSsnChangeWarning =
    "The Social Security Number has been altered in the currently-open return.\r\n\r\n"
    "If the Social Security Number was entered incorrectly and this is a correction, you are following the "
    "appropriate course of action.\r\n\r\n"
    "However, if you are attempting to create and file a DIFFERENT tax return by altering the basic information in "
    "this return, this process "
    "is NOT recommended. To create and file a DIFFERENT tax return, you MUST select the 'File' menu at the top of "
    "the screen, then "
    "select the 'New Return' menu.";

CFormField* FindFederalField(const char* formName, const char* fieldName)
{
    CTaxModule* federal = theModuleManager.GetFederal();
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    if (!forms)
        return nullptr;
    const WORD form = forms->FindForm(formName);
    const WORD field = form ? forms->FindField(form, fieldName, 0) : 0;
    CFormCopy* copy = field ? forms->GetCopy(form, 1) : nullptr;
    return copy ? copy->GetField(field) : nullptr;
}

CFormField* FindTaxpayerSsnField()
{
    return FindFederalField("USF1040", "SSN");
}

int GetFieldDecimals(CTaxModule* module, WORD form, WORD field)
{
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    FormLayout layout;
    if (!forms || !form || !field || !LoadFormLayout(module, form, layout))
        return 0;
    for (const LayoutItem& item : layout.items)
        if (item.type == kLayoutEntry &&
            forms->FindField(form, item.name.c_str(), static_cast<WORD>(item.occurrence)) == field)
            return item.places;
    return 0;
}

std::string GetModuleIniVersion(const std::string& moduleName)
{
    const bool federal = moduleName.size() >= 3 && CompareNoCase(moduleName.substr(0, 3), "FED") == 0;
    const std::string key = federal ? "1040_VERSION" : moduleName + "1040_VERSION";
    // Every save asks: the file is read again only when the file at its path is
    // another one or has changed (an installer writes it while the program runs).
    static std::mutex lock;
    static std::string program, path;
    static FileStatus status;
    static std::map<std::string, std::string> values;
    const std::lock_guard<std::mutex> hold(lock);
    FileStatus now = program == Places::Program() ? StatusOfPath(path) : FileStatus{};
    if (!now.Exists() || now != status) {
        program = Places::Program();
        path = ResolvePathNoCase(program, kModuleIniFile);
        now = StatusOfPath(path);
        values.clear();
    }
    status = now;
    const auto found = values.find(key);
    if (found != values.end())
        return found->second;
    char value[260] = {};
    GetPrivateProfileString("VersionInfo", key, "", value, sizeof value, path);
    // A file that is not there is looked for again at the next save.
    if (now.Exists())
        values.emplace(key, value);
    return value;
}

void GetProgramVersions(ProgramVersions& versions, const CModuleManager& manager)
{
    versions = ProgramVersions{};
    versions.program = GetFileProductVersion(GetModuleFileName(nullptr));
    if (CTaxModule* federal = manager.GetFederal()) {
        if (federal->GetCalcLibrary())
            versions.federalCalc = GetFileProductVersion(GetModuleFileName(federal->GetCalcLibrary()));
        if (federal->GetPrintLibrary())
            versions.federalPrint = GetFileProductVersion(GetModuleFileName(federal->GetPrintLibrary()));
    }
}

std::string FormatVersion(uint32_t version)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u", unsigned(version >> 16), unsigned(version & 0xFFFF));
    return text;
}

#include "core/ModuleHelpers.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Library.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"
#include "platform/system/Text.h"

#include <cstdio>
#include <cstring>

namespace {

// Layout record lengths by type; a text record adds the length stored in it.
constexpr size_t kHeaderRecord = 26;
constexpr size_t kTextRecord = 39;
constexpr size_t kEntryRecord = 107;
constexpr size_t kLineRecord = 22;
constexpr size_t kRadioRecord = 615;
constexpr size_t kCheckRecord = 612;
constexpr size_t kChoiceRecord = 354;
constexpr size_t kShapeRecord = 31;
constexpr size_t kHiddenRecord = 358;
// Places in an entry record.
constexpr size_t kEntryDecimals = 10;
constexpr size_t kEntryOccurrence = 12;
constexpr size_t kEntryName = 31;

// The length of the record at the start of bytes, 0 for a type that ends the walk or
// a record cut short.
size_t RecordLength(const unsigned char* bytes, size_t available)
{
    size_t length = 0;
    switch (bytes[0]) {
    case 0:
        length = kHeaderRecord;
        break;
    case 1:
        if (available < kTextRecord)
            return 0;
        length = kTextRecord + (size_t(bytes[37]) | size_t(bytes[38]) << 8);
        break;
    case 2:
        length = kEntryRecord;
        break;
    case 4:
        length = kLineRecord;
        break;
    case 8:
        length = kRadioRecord;
        break;
    case 16:
        length = kCheckRecord;
        break;
    case 32:
        length = kChoiceRecord;
        break;
    case 64:
        length = kShapeRecord;
        break;
    case 128:
        length = kHiddenRecord;
        break;
    default:
        return 0;
    }
    return length <= available ? length : 0;
}

} // namespace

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

int GetFieldDecimals(CTaxModule* module, WORD form, WORD field)
{
    CFormManager* forms = module ? module->GetFormManager() : nullptr;
    if (!forms || !form || !field)
        return 0;
    const std::string name = module->GetFormName(form);
    std::string layout;
    if (name.empty() || module->GetArchive().GetEntrySize(name) <= 0 || !module->GetArchive().ReadEntry(name, layout))
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(layout.data());
    size_t pos = 0;
    while (pos < layout.size()) {
        const size_t length = RecordLength(bytes + pos, layout.size() - pos);
        if (!length)
            break;
        if (bytes[pos] == 2) {
            const unsigned char* record = bytes + pos;
            const auto occurrence = static_cast<int16_t>(record[kEntryOccurrence] | record[kEntryOccurrence + 1] << 8);
            const auto* text = reinterpret_cast<const char*>(record + kEntryName);
            const std::string fieldName(text, strnlen(text, kEntryRecord - kEntryName));
            if (forms->FindField(form, fieldName.c_str(), static_cast<WORD>(occurrence)) == field)
                return record[kEntryDecimals];
        }
        pos += length;
    }
    return 0;
}

std::string GetModuleIniVersion(const std::string& moduleName)
{
    const bool federal = moduleName.size() >= 3 && CompareNoCase(moduleName.substr(0, 3), "FED") == 0;
    const std::string key = federal ? "1040_VERSION" : moduleName + "1040_VERSION";
    char value[260] = {};
    GetPrivateProfileString("VersionInfo", key, "", value, sizeof value,
                            ResolvePathNoCase(Places::Program(), kModuleIniFile));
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

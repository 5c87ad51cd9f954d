// The prior-year import members of CModuleManager.

#include "core/PriorYearImport.h"

#include "core/FileHelpers.h"
#include "core/Helpers.h"
#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDate.h"
#include "platform/framework/FileDialog.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Registry.h"
#include "platform/system/Text.h"

#include <cstring>
#include <new>

namespace {

// A detail row: the line's day number, its description, its amount in cents.
constexpr size_t kDetailRowSize = 140;
constexpr size_t kDetailDescription = 4;
constexpr size_t kDetailDescriptionSize = 128;
constexpr size_t kDetailAmount = 132;

// The application's import flag, set for the whole import and cleared on every path.
class CImportingPriorYear
{
public:
    CImportingPriorYear() { HostShell().SetImportingPriorYear(true); }
    ~CImportingPriorYear() { HostShell().SetImportingPriorYear(false); }
    CImportingPriorYear(const CImportingPriorYear&) = delete;
    CImportingPriorYear& operator=(const CImportingPriorYear&) = delete;
};

std::string Format(const char* pattern, const std::string& path)
{
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    return text;
}

void ImportError(const char* pattern, const std::string& path)
{
    AfxMessageBox(Format(pattern, path), MB_OK | MB_ICONERROR);
}

std::string TextOf(std::string bytes)
{
    bytes.resize(strnlen(bytes.data(), std::min(bytes.size(), kModuleDataTextSize)));
    return bytes;
}

// Clears the dates and amounts of a detail list; true when some row keeps a
// description worth carrying.
bool KeepDescriptionsOnly(std::string& list)
{
    if (list.empty())
        return false;
    const size_t rows = (list.size() - 1) / kDetailRowSize;
    bool content = false;
    for (size_t row = 0; row < rows; ++row) {
        char* bytes = list.data() + 1 + row * kDetailRowSize;
        std::memset(bytes, 0, 4);
        std::memset(bytes + kDetailAmount, 0, 8);
        content |= bytes[kDetailDescription] != '\0' && strnlen(bytes + kDetailDescription, kDetailDescriptionSize) > 0;
    }
    return content;
}

} // namespace

std::string CModuleManager::BrowsePriorYearReturn()
{
    CFileDialog dialog(true, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kPriorYearFilter);
    dialog.m_ofn.lpstrTitle = kPriorYearDialogTitle;
    const auto lastFile = Registry::GetString(RegRoot::CurrentUser, kPriorYearSettingsKey, kPriorYearLastFileValue);
    if (lastFile && !lastFile->empty()) {
        // The value may hold a path of either kind of separator.
        const std::string path = NativePath(*lastFile);
        const size_t cut = path.find_last_of(kPathSeparator);
        if (cut != std::string::npos)
            dialog.m_ofn.lpstrInitialDir = path.substr(0, cut);
    }
    if (dialog.DoModal() != IDOK)
        return {};
    return dialog.GetPathName();
}

BOOL CModuleManager::HasEnteredData() const
{
    // Federal data kept as it was read is the user's even though no copy shows it.
    if (m_federal && IsModuleDataKept(m_federal->GetName()))
        return TRUE;
    CFormManager* forms = m_federal ? m_federal->GetFormManager() : nullptr;
    const WORD count = forms ? forms->GetFormCount() : 0;
    for (WORD form = 1; form <= count; ++form) {
        const WORD copies = forms->GetCopyCount(form);
        for (WORD position = 1; position <= copies; ++position) {
            CFormCopy* copy = forms->GetCopyAt(form, position);
            if (copy && (copy->TestFlag(COPY_USEREDITED) || copy->TestFlag(COPY_IMPORTED)) && !copy->TestFlag(0x40))
                return TRUE;
        }
    }
    return FALSE;
}

BOOL CModuleManager::NewReturnKeepStates()
{
    std::vector<bool> attached;
    for (auto& module : m_modules)
        attached.push_back(module->IsAttached() != 0);
    NewReturn();
    for (size_t i = 0; i < m_modules.size(); ++i)
        if (attached[i] && m_modules[i]->IsStateModule())
            m_modules[i]->SetAttached(TRUE);
    return TRUE;
}

BOOL CModuleManager::ImportModuleData(CReturnDataFile& priorYear)
{
    CFormManager* federalForms = m_federal ? m_federal->GetFormManager() : nullptr;
    if (!federalForms || !m_returnFile)
        return FALSE;
    std::string text;
    if (!priorYear.ReadEntry("MODDATA_FEDERAL", text))
        return FALSE;
    const int32_t priorDay = CTaxDate(GetToken(TextOf(text), 1, ' ')).GetDayNumber();

    try {
        const int count = priorYear.GetEntryCount();
        std::string name;
        std::string moduleData;
        std::string copyData;
        std::string moduleMap;
        std::string formMap;
        for (int i = 0; i < count; ++i) {
            if (!priorYear.GetEntryName(name, i))
                break;
            const std::string kind(EntryNamePart(name, 1));
            const std::string module(EntryNamePart(name, 2));
            const std::string form(EntryNamePart(name, 3));
            if (kind == "FORMDATA" && !form.empty()) {
                // Data of a module that was not attached last year stays behind.
                if (!priorYear.ReadEntry(ModuleDataEntryName(module), moduleData) ||
                    GetToken(TextOf(moduleData), 3, ' ') != "ACTIVE")
                    continue;
                // Every block must be whole: the module reads it without knowing its size.
                if (!priorYear.ReadEntry(name, copyData) ||
                    !priorYear.ReadEntry(ModuleMapEntryName(module), moduleMap) ||
                    !priorYear.ReadEntry(FormMapEntryName(module, form), formMap) ||
                    !IsWholeSavedBlock(copyData.data(), uint32_t(copyData.size())) ||
                    !IsWholeSavedBlock(moduleMap.data(), uint32_t(moduleMap.size())) ||
                    !IsWholeSavedBlock(formMap.data(), uint32_t(formMap.size()))) {
                    HostShell().Log(0x2, "Last year's saved copy " + name + " or its maps are missing or damaged");
                    return FALSE;
                }
                if (!federalForms->ImportPriorYearForm(form.c_str(), priorDay, moduleMap.data(), formMap.data(),
                                                       copyData.data(), 0)) {
                    HostShell().Log(0x2, "This year's federal module did not take last year's copy " + name);
                    return FALSE;
                }
            } else if ((kind == "DL" || kind == "DN") && module == kCarriedDetailModule && form == kCarriedDetailForm &&
                       EntryNamePart(name, 5) == kCarriedDetailField) {
                std::string bytes;
                if (!priorYear.ReadEntry(name, bytes) || bytes.empty())
                    continue;
                const bool content = kind == "DN" || KeepDescriptionsOnly(bytes);
                if (content && !m_returnFile->AddEntry(name, bytes))
                    return FALSE;
            }
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }

    // The attached states received their copies through the federal module; they too
    // are told that their data is complete. Copies dropped as they finish take their
    // line-item details along.
    for (auto& module : m_modules)
        if (module.get() == m_federal || (module->IsAttached() && module->GetFormManager())) {
            const CTaxModule::CopyKeys before = module->GetCopyKeys();
            module->PurgeOrphanCopies();
            module->GetFormManager()->FinishLoad();
            module->DeleteDetailsOfVanishedCopies(before);
        }
    return TRUE;
}

BOOL CModuleManager::ImportPriorYearFile(const std::string& path, BOOL replace)
{
    CImportingPriorYear importing;
    if (replace && HasEnteredData() &&
        AfxMessageBox("Importing a return will remove all previously entered data.\n\nDo you wish to continue?",
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // The file is only read, a read-only one too: its mode stays as the user set it.
    CReturnDataFile priorYear;
    if (priorYear.Open(path) != 1) {
        HostShell().Log(0x2, "Unable to open the prior-year return " + path + ": " + priorYear.GetLastError());
        ImportError("Unable to open file %s.", path);
        return FALSE;
    }
    priorYear.Close(0);
    if (priorYear.HasEntry("AppPassword")) {
        std::string guard;
        if (!priorYear.ReadEntry("AppPassword", guard) || guard.empty())
            return FALSE;
        const std::string prompt = "The return " + PathFileName(path) +
                                   " is password protected. Enter the correct password below and click the OK "
                                   "button.";
        if (!HostShell().CheckPriorYearPassword(guard, prompt))
            return FALSE;
    }

    std::string appData;
    if (priorYear.ReadEntry("APPDATA", appData))
        appData = TextOf(appData);
    if (!priorYear.HasEntry("APPDATA") || CompareNoCase(GetToken(appData, 1, ' '), "2006") != 0 ||
        CompareNoCase(GetToken(appData, 3, ' '), "FINAL") != 0) {
        ImportError("Unable to import file %s.\n\nFile was not created by the final version of Brelix 2006.", path);
        return FALSE;
    }
    if (GetToken(appData, 4, ' ') != "1040") {
        AfxMessageBox("Unable to import return data.\n\nThe file was not created by a Brelix Federal 1040 product.",
                      MB_OK | MB_ICONERROR);
        return FALSE;
    }

    CHostWaitCursor wait;
    // The return as it stands, with the modules' data in it, so that a failure from here
    // on puts it back instead of leaving it half emptied.
    CReturnDataFile& file = *m_returnFile;
    const std::string headerText = file.GetHeaderText();
    std::string withoutModules;
    std::string snapshot;
    try {
        withoutModules = file.BuildImage();
        if (!withoutModules.empty() && SaveToReturn())
            snapshot = file.BuildImage();
    } catch (const std::bad_alloc&) {
        snapshot.clear();
    }
    const auto restore = [&](const std::string& image, bool reload) {
        file.ParseImage(reinterpret_cast<const uint8_t*>(image.data()), image.size());
        file.SetHeaderText(headerText);
        if (reload && !LoadFromReturn(true))
            HostShell().Log(0x2, "The return could not be put back as it was before the import");
    };
    if (snapshot.empty()) {
        if (!withoutModules.empty())
            restore(withoutModules, false);
        ImportError("Unable to import file %s.", path);
        return FALSE;
    }
    restore(withoutModules, false);

    BOOL imported = TRUE;
    if (replace) {
        NewReturnKeepStates();
        // The details belonged to the copies just emptied.
        file.DeleteEntries([this](const std::string& name) {
            const std::string kind(EntryNamePart(name, 1));
            return (kind == "DL" || kind == "DN") && FindModule(EntryNamePart(name, 2)) != nullptr;
        });
    }
    imported = ImportModuleData(priorYear);
    if (!imported) {
        restore(snapshot, true);
        ImportError("Unable to import file %s.", path);
        return FALSE;
    }
    HostShell().SetReturnModified(true);
    return TRUE;
}

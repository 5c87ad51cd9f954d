#include "online/EFileStates.h"

#include "core/DataFile.h"
#include "core/FileHelpers.h"
#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "interview/preprocessor/PageContext.h"
#include "platform/system/Path.h"
#include "platform/system/Text.h"

#include <algorithm>

namespace {

struct EFileState
{
    const char* code;
    const char* name;
};

// New Hampshire has a module but takes no electronic returns.
constexpr EFileState kEFileStates[] = {
    {"AL", "ALABAMA"},
    {"AR", "ARKANSAS"},
    {"AZ", "ARIZONA"},
    {"CA", "CALIFORNIA"},
    {"CO", "COLORADO"},
    {"CT", "CONNECTICUT"},
    {"DC", "DISTRICT OF COLUMBIA"},
    {"DE", "DELAWARE"},
    {"GA", "GEORGIA"},
    {"HI", "HAWAII"},
    {"IA", "IOWA"},
    {"ID", "IDAHO"},
    {"IL", "ILLINOIS"},
    {"IN", "INDIANA"},
    {"KY", "KENTUCKY"},
    {"LA", "LOUISIANA"},
    {"MA", "MASSACHUSETTS"},
    {"MD", "MARYLAND"},
    {"ME", "MAINE"},
    {"MI", "MICHIGAN"},
    {"MN", "MINNESOTA"},
    {"MO", "MISSOURI"},
    {"MS", "MISSISSIPPI"},
    {"MT", "MONTANA"},
    {"NE", "NEBRASKA"},
    {"NJ", "NEW JERSEY"},
    {"KS", "KANSAS"},
    {"WI", "WISCONSIN"},
    {"NM", "NEW MEXICO"},
    {"NY", "NEW YORK"},
    {"NC", "NORTH CAROLINA"},
    {"ND", "NORTH DAKOTA"},
    {"OH", "OHIO"},
    {"OK", "OKLAHOMA"},
    {"OR", "OREGON"},
    {"PA", "PENNSYLVANIA"},
    {"RI", "RHODE ISLAND"},
    {"SC", "SOUTH CAROLINA"},
    {"UT", "UTAH"},
    {"VA", "VIRGINIA"},
    {"VT", "VERMONT"},
    {"WV", "WEST VIRGINIA"},
};

bool IsEFileStateCode(std::string_view name)
{
    return std::any_of(std::begin(kEFileStates), std::end(kEFileStates),
                       [&](const EFileState& state) { return name == state.code; });
}

// Stores one module's instruction page; false when its archive could not be read.
bool SaveModuleInstructions(CModuleManager* modules, CTaxModule& module, int contextValue)
{
    const std::string code = MakeUpper(module.GetName());
    const bool federal = module.IsFederal() != 0;
    const std::string archivePath =
        PathJoin(GetProgramDir(), federal ? std::string("FEDERAL INSTRUCTIONS.DAT") : code + " INSTRUCTIONS.DAT");
    const std::string page = federal ? std::string("USWEFFILINGINST") : code + "WEFFILINGINST";
    CDataFile archive;
    if (archive.Open(archivePath) != 1) {
        archive.Close();
        return true;
    }
    bool ok = true;
    const std::string source = "FILE_" + page;
    if (archive.GetEntrySize(source) > 0) {
        std::string text;
        ok = archive.ReadEntry(source, text);
        if (ok) {
            CPageContext context;
            context.SetModuleManager(modules);
            context.SetFormManager(module.GetFormManager());
            context.SetLogoVariant(contextValue);
            std::string processed;
            context.Preprocess(processed, text.c_str());
            // The page is kept without its terminating NUL.
            processed = processed.c_str();
            CReturnDataFile& file = modules->GetReturnFile() ? *modules->GetReturnFile() : theReturnFile;
            file.AddEntry("EF_" + page, processed);
            HostShell().SetReturnModified(true);
        }
    }
    archive.Close();
    return ok;
}

} // namespace

BOOL IsEFileModule(std::string_view name)
{
    const std::string upper = MakeUpper(name);
    if (upper == "FEDERAL" || IsEFileStateCode(upper))
        return TRUE;
    return std::any_of(std::begin(kEFileStates), std::end(kEFileStates),
                       [&](const EFileState& state) { return upper == state.name; })
               ? TRUE
               : FALSE;
}

BOOL HasMultipleEFileStates(CModuleManager* modules)
{
    int count = 0;
    for (int n = 1; modules && n <= modules->GetModuleCount(); ++n) {
        CTaxModule* module = modules->GetModule(n);
        if (module && module->IsAttached() && IsEFileStateCode(module->GetName()))
            ++count;
    }
    return count > 1 ? TRUE : FALSE;
}

BOOL SaveEFileInstructions(CModuleManager* modules, int context)
{
    BOOL result = TRUE;
    for (int n = 1; modules && n <= modules->GetModuleCount(); ++n) {
        CTaxModule* module = modules->GetModule(n);
        if (module && module->IsAttached() && !SaveModuleInstructions(modules, *module, context))
            result = FALSE;
    }
    return result;
}

/*
 * Builds a program folder out of symbolic links to the build's files, then swaps in a fault
 * library under the names of real modules. CFaultModule loads that library and looks up its
 * exported functions by name to set it up and read its calls. MakeProgramFolder comes first, since
 * the other functions change the folder it returns.
 */
#include "tests/support/ModuleFolder.h"

#include "platform/system/Library.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

std::string BuildProgramFolder()
{
    const char* folder = std::getenv("TAX_PROGRAM_DIR");
    return folder ? folder : "";
}

void Link(const std::string& target, const std::string& link)
{
    std::error_code ec;
    // create_symlink fails on a name already taken, so the old entry goes first; for a link this
    // removes the link and not its target. The next call overwrites ec, so a name that was free
    // does no harm.
    std::filesystem::remove(link, ec);
    std::filesystem::create_symlink(target, link, ec);
    EXPECT_FALSE(ec) << "Unable to link " << link << ": " << ec.message();
}

} // namespace

std::string MakeProgramFolder(const std::vector<std::string>& leaveOut)
{
    const std::string folder = TestPath("program");
    CreateFolders(folder);
    const std::string build = BuildProgramFolder();
    for (const std::string& name : ListFolder(build)) {
        bool skip = false;
        for (const std::string& left : leaveOut)
            skip |= CompareNoCase(name, left) == 0;
        if (!skip && FileExists(PathJoin(build, name)))
            Link(PathJoin(build, name), PathJoin(folder, name));
    }
    // The setting outlasts this call, and nothing here puts the former folder back.
    Places::SetProgram(folder);
    return folder;
}

std::string InstallFaultModule(const std::string& folder, const std::string& moduleName)
{
    const char* modules = std::getenv("TAX_TEST_MODULE_DIR");
    const std::string library = PathJoin(modules ? modules : "", "FAULTMOD.so");
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(FileExists(library)) << library;
    if (moduleName == "FEDERAL") {
        Link(library, PathJoin(folder, "FEDCALC.so"));
        Link(library, PathJoin(folder, "FEDPRINT.so"));
        return PathJoin(folder, "FEDCALC.so");
    }
    // A state code such as "CA" becomes CACALC.so, replacing the link to the real library.
    Link(library, PathJoin(folder, moduleName + "CALC.so"));
    return PathJoin(folder, moduleName + "CALC.so");
}

CFaultModule::CFaultModule(const std::string& libraryPath) : m_library(LoadLibrary(libraryPath))
{
    EXPECT_NE(m_library, nullptr) << LibraryError();
}

CFaultModule::~CFaultModule()
{
    if (m_library)
        FreeLibrary(m_library);
}

void CFaultModule::Configure(const std::string& name, const std::string& title, const std::string& failAt)
{
    auto configure = GetProcAddress<void (*)(const char*, const char*, const char*)>(m_library, "ConfigureFaultModule");
    // A failed ASSERT leaves this method alone; the calling test runs on unless it checks for the
    // failure.
    ASSERT_NE(configure, nullptr);
    configure(name.c_str(), title.c_str(), failAt.c_str());
}

std::string CFaultModule::Calls() const
{
    auto calls = GetProcAddress<const char* (*)()>(m_library, "FaultModuleCalls");
    // An absent function gives an empty string here and no test failure.
    return calls ? calls() : "";
}

void AddFakeStates(const std::string& programFolder, const std::vector<std::string>& states,
                   std::vector<std::unique_ptr<CFaultModule>>& holder)
{
    if (states.empty())
        return;
    const std::string ini = PathJoin(programFolder, "1040ModuleInfo07.ini");
    // The INI in this folder may be a link to the build's own file, and writing through it would
    // change that file for other tests. Removing it first makes the stream create a new one.
    std::filesystem::remove(ini);
    std::ofstream out(ini);
    out << "[Modules]\r\nCA=1\r\n";
    const char* modules = std::getenv("TAX_TEST_MODULE_DIR");
    for (const std::string& code : states) {
        out << code << "=1\r\n";
        const std::string library = PathJoin(programFolder, code + "CALC.so");
        // A copy and not a link: the loader knows a library by its file, so links would share one
        // loaded module and one configuration among the states. For "NY" this makes NYCALC.so.
        // Copying throws when the target exists, so a code may be listed once and must have no
        // library there yet.
        std::filesystem::copy_file(PathJoin(modules ? modules : "", "FAULTMOD.so"), library);
        std::filesystem::create_symlink(PathJoin(programFolder, "CA.DAT"), PathJoin(programFolder, code + ".DAT"));
        holder.push_back(std::make_unique<CFaultModule>(library));
        holder.back()->Configure(code, code + " state", "");
    }
    // Written after the loop, so that the state lines above fall under [Modules].
    out << "[VersionInfo]\r\n1040_VERSION=7.0.1\r\nCA1040_VERSION=7.0.1\r\n";
}

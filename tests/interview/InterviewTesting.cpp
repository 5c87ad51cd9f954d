/*
 * Backs the interview tests with a recording host and a fixture that resets global state around
 * each test. SetUp installs the host, so calls made to the application land in its fields, and
 * several of its answers come from values the test sets beforehand. LoadModules then builds a
 * program folder, optionally with extra scripts compiled into the federal archive, and starts a
 * new return from it. TearDown undoes all this, because the module manager, return file and
 * question history outlive a single test.
 */
#include "tests/interview/InterviewTesting.h"

#include "core/DataFile.h"
#include "core/HostServices.h"
#include "core/ReturnDataFile.h"
#include "interview/engine/CompiledScript.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "tests/support/ModuleFolder.h"

#include <cstdlib>

int CRecordingInterviewHost::AddQuestionHistory(const QuestionRecord& record)
{
    historyEntries.push_back(record.Identity());
    // The id is the count after the push, so the first page recorded gets 1.
    return static_cast<int>(historyEntries.size());
}

bool CRecordingInterviewHost::SetPageTitle(const std::string& title)
{
    // A refused title leaves pageTitle as it was.
    if (!interviewView)
        return false;
    pageTitle = title;
    return true;
}

bool CRecordingInterviewHost::GetFocusedField(FormLocator& locator)
{
    ++focusQueries;
    // The locator is overwritten even when the answer is false, here with a form id of 0.
    locator = focused;
    return focused.formId != 0;
}

std::string CRecordingInterviewHost::GetFederalEFileFee(CModuleManager* modules, BOOL invoice)
{
    const std::string& fee = federalFee[invoice ? 1 : 0];
    return fee.empty() ? CInterviewHost::GetFederalEFileFee(modules, invoice) : fee;
}

std::string CRecordingInterviewHost::GetStateEFileFee(CModuleManager* modules, BOOL invoice)
{
    const std::string& fee = stateFee[invoice ? 1 : 0];
    return fee.empty() ? CInterviewHost::GetStateEFileFee(modules, invoice) : fee;
}

BOOL CRecordingInterviewHost::IsHSBCStateSubmitted(CModuleManager*, std::string_view ssn, std::string_view state)
{
    // SSN "123-45-6789" and state "CA" give "123-45-6789_CA"; the match is exact, including case
    // and dashes.
    const std::string key = std::string(ssn) + "_" + std::string(state);
    for (const std::string& each : submitted)
        if (each == key)
            return TRUE;
    return FALSE;
}

void InterviewTest::SetUp()
{
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    theQuestionHistory.RemoveAll();
    SetInterviewHost(&host);
}

void InterviewTest::TearDown()
{
    // The host is a member of the fixture, so it is detached before the fixture goes away.
    SetInterviewHost(nullptr);
    theQuestionHistory.RemoveAll();
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    theHostServices.ClearPrintList();
    // The fixture owns these modules, so they are released only after the manager has unloaded.
    m_fakeStates.clear();
}

namespace {

// The build's federal archive with compiled scripts added.
void WriteArchiveWithScripts(const std::string& folder, const std::map<std::string, std::string>& scripts)
{
    const char* program = std::getenv("TAX_PROGRAM_DIR");
    CDataFile original;
    ASSERT_EQ(original.Open(PathJoin(program ? program : "", "FEDERAL.DAT")), 1);
    CReturnDataFile archive;
    std::string name;
    for (int i = 0; original.GetEntryName(name, i); ++i) {
        std::string bytes;
        ASSERT_TRUE(original.ReadEntry(name, bytes));
        archive.AddEntry(name, bytes);
    }
    // Scripts are compiled after the original entries are copied; a script that fails to compile
    // ends the helper before an archive is written.
    for (const auto& [script, text] : scripts) {
        std::string entry;
        std::string error;
        ASSERT_TRUE(CompileTextScript(text, entry, error)) << script << ": " << error;
        archive.AddEntry(script, entry);
    }
    ASSERT_TRUE(WriteFileAtomically(PathJoin(folder, "FEDERAL.DAT"), archive.BuildImage()));
}

} // namespace

void InterviewTest::LoadModules(const std::map<std::string, std::string>& compiledScripts,
                                const std::vector<std::string>& fakeStates)
{
    programFolder = MakeProgramFolder(compiledScripts.empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{"FEDERAL.DAT"});
    // The archive has to be in the folder before LoadModules reads it below.
    if (!compiledScripts.empty())
        WriteArchiveWithScripts(programFolder, compiledScripts);
    // Each state a copy of the fault module of its own, with California's archive.
    AddFakeStates(programFolder, fakeStates, m_fakeStates);
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_TRUE(theModuleManager.NewReturn());
}

void InterviewTest::WriteScript(const std::string& name, const std::string& text)
{
    ASSERT_TRUE(WriteFileAtomically(PathJoin(programFolder, name + ".ivs"), text));
}

std::string InterviewTest::History()
{
    std::string text;
    // Only entries after the first get a leading space, so an empty history gives an empty string.
    for (int i = 0; i < theQuestionHistory.GetSize(); ++i)
        text += (i ? " " : "") + theQuestionHistory.GetAt(i)->Identity();
    return text;
}

std::string TextScript(const std::vector<std::pair<std::string, std::string>>& questions)
{
    std::string text = "<Script>// a test script\n\n";
    for (const auto& [name, body] : questions)
        text += "<Question>\n<Name>\n" + name + "\n\n" + body + "\n</Question>\n\n";
    return text + "</Script>\n";
}

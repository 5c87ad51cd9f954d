/*
 * Drives one process-wide program object, theApp, through start, use and end for each test. SetUp
 * resets the state that outlives a test, Start runs InitInstance, and Stop closes the frame and
 * lets shut-down run. The running flag ties them together: it tells TearDown whether a test left
 * the program up. Entries and readings go through one lookup of a field in the federal module, so
 * they need a started program with that module loaded.
 */
#include "tests/shell/AppTesting.h"

#include "core/CipherKeys.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "platform/framework/Resources.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/testing/TestScreen.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "tests/support/ModuleFolder.h"
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>

void AppTest::SetUp()
{
    // A run of the program as its main starts it: the title from the string table.
    theApp.m_pszAppName = LoadString(AFX_IDS_APP_TITLE);
    theApp.m_args.clear();
    theApp.m_nCmdShow = SW_SHOWNORMAL;
    ForgetCipherKeys();
    // Tests that are about the first start's update question ask for it.
    theApp.WriteSettingInt("DATA", "INITIALSTARTUP", 0);
}

void AppTest::TearDown()
{
    // A test that ended early, or whose Stop left the frame open, is closed here so that the next
    // one can start theApp afresh.
    if (running) {
        script.AnswerAllWith(IDNO);
        Stop(IDNO);
    }
    // A non-fatal failure, so the resets below still run.
    if (script.Pending() > 0)
        ADD_FAILURE() << "Modals shown: " << ::testing::PrintToString(script.Texts());
    SetScreenSizeForTests(0, 0);
    ForgetCipherKeys();
}

bool AppTest::Start(const std::vector<std::string>& args)
{
    theApp.m_args = args;
    running = true;
    if (theApp.InitInstance())
        return true;
    // A failed start is ended here and the flag cleared, so TearDown does not try to stop it
    // again.
    theApp.ExitInstance();
    PumpWaitingMessages();
    running = false;
    return false;
}

void AppTest::StartAndSettle(const std::vector<std::string>& args)
{
    // A failure returns from this helper only; the calling test goes on.
    ASSERT_TRUE(Start(args));
    Pump();
    theApp.CompleteStartUp();
    Pump();
}

void AppTest::Pump()
{
    PumpWaitingMessages();
    // The second pass takes up what handling the first left waiting.
    PumpWaitingMessages();
}

bool AppTest::Stop(int saveAnswer)
{
    if (!running)
        return true;
    if (CMainFrame* frame = Frame()) {
        // Queued before WM_CLOSE because SendMessage returns only after the question was asked. An
        // unmodified return gets no answer queued, since it would stay pending and fail TearDown.
        if (Doc() && Doc()->IsModified())
            script.Answer(saveAnswer);
        frame->SendMessage(WM_CLOSE);
    }
    if (Frame())
        return false; // the user kept it open
    running = false;
    // The frame asked the loop to end: the loop returns at once and shut-down runs.
    if (IsQuitRequested())
        theApp.Run();
    else
        theApp.ExitInstance();
    PumpWaitingMessages();
    return true;
}

CMainFrame* AppTest::Frame()
{
    return theApp.GetMainFrame();
}

CTaxDoc* AppTest::Doc()
{
    return theApp.GetActiveDocument();
}

CTaxModule* AppTest::Federal()
{
    return theModuleManager.GetFederal();
}

namespace {

CFormField* FederalField(const char* form, const char* field)
{
    CTaxModule* federal = theModuleManager.GetFederal();
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    if (!forms)
        return nullptr;
    // An id of 0 means not found and ends the lookup in nullptr.
    const WORD formId = forms->FindForm(form);
    CFormCopy* copy = formId ? forms->GetCopyAt(formId, 1) : nullptr;
    const WORD fieldId = copy ? forms->FindField(formId, field, 0) : 0;
    return fieldId ? copy->GetField(fieldId) : nullptr;
}

} // namespace

void AppTest::EnterMoney(const char* form, const char* field, int64_t cents)
{
    CFormField* f = FederalField(form, field);
    ASSERT_NE(f, nullptr) << form << " " << field;
    // In cents: 100000 enters 1,000.00.
    f->SetMoney(cents);
    f->Changed();
    theApp.SetReturnModified(TRUE);
}

void AppTest::EnterText(const char* form, const char* field, const std::string& text)
{
    CFormField* f = FederalField(form, field);
    ASSERT_NE(f, nullptr) << form << " " << field;
    f->SetText(text.c_str());
    f->Changed();
    theApp.SetReturnModified(TRUE);
}

int64_t AppTest::Money(const char* form, const char* field)
{
    CFormField* f = FederalField(form, field);
    // A missing field gives -1, so a check for 0 does not pass by mistake.
    return f ? f->GetMoney() : -1;
}

std::string AppTest::Text(const char* form, const char* field)
{
    CFormField* f = FederalField(form, field);
    // Tells a missing field from an empty one.
    if (!f)
        return "<none>";
    char buffer[kLongTextSize] = {};
    f->GetText(buffer, sizeof buffer);
    return buffer;
}

std::string AppTest::UseProgramFolder(const std::vector<std::string>& leaveOut)
{
    std::error_code removed;
    std::filesystem::remove_all(TestPath("program"), removed);
    const std::string folder = MakeProgramFolder(leaveOut);
    std::error_code ec;
    // A link, not a copy: what a test writes under resources lands in the folder it points to.
    std::filesystem::create_directory_symlink(PathJoin(std::getenv("TAX_PROGRAM_DIR"), "resources"),
                                              PathJoin(folder, "resources"), ec);
    return folder;
}

std::string FileText(const std::string& path)
{
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

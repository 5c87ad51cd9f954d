// The main window behind the questions and messages of the file commands: while one is
// up, the window shows the return as it was before the command (the command has not
// changed it yet, or the user declined), or the return the command opened, drawn
// whole; never a blank frame or a half-built one. The pictures are taken while the
// modal stands, from the test's answer.

#include "tests/shell/AppTesting.h"

#include "core/ModuleManager.h"
#include "core/ReturnBackups.h"
#include "core/ReturnDataFile.h"
#include "core/ReturnPassword.h"
#include "core/TaxDoc.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/testing/TestInput.h"
#include "shell/MainFrame.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

constexpr int kPasswordDialog = 598;

// The share of pixels two pictures of one window differ in (1 when their sizes differ).
double Difference(const WindowImage& a, const WindowImage& b)
{
    if (a.width != b.width || a.height != b.height || a.argb.empty())
        return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < a.argb.size(); ++i)
        differing += a.argb[i] != b.argb[i] ? 1 : 0;
    return static_cast<double>(differing) / static_cast<double>(a.argb.size());
}

// Two pictures show the same window: a caret or a focus frame may differ.
constexpr double kSameWindow = 0.005;

class FileQuestionsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
        ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
        Frame()->MoveWindow(CRect(0, 0, 1000, 720));
        // The return on screen: Smith's, saved, in the forms view on its Form 1040.
        smith = TestPath("Smith.bx7");
        EnterText("USF1040", "TPFName", "Alice");
        EnterText("USF1040", "TPLName", "Smith");
        EnterMoney("USF1040", "L65", 512300);
        script.AnswerFile(smith);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        ASSERT_EQ(Doc()->GetPathName(), smith);
        theApp.GoToForm(FormLocator{1, 1, Federal()->GetFormManager()->FindForm("USF1040"), 1, 0}, TRUE, 0, FALSE);
        before = Picture();
    }

    static WindowImage Picture()
    {
        theApp.OnIdle(0);
        Pump();
        return CaptureWindow(*Frame());
    }

    // A return of another taxpayer, saved by this program (which then opens Smith's again).
    std::string SaveOther(const std::string& name, const std::function<void()>& change = {})
    {
        const std::string path = TestPath(name);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        Pump();
        EnterText("USF1040", "TPLName", "Jones");
        if (change)
            change();
        script.AnswerFile(path);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        script.AnswerFile(smith).Answer(IDOK); // the file, the wait box of the opening
        Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        Pump();
        theApp.GoToForm(FormLocator{1, 1, Federal()->GetFormManager()->FindForm("USF1040"), 1, 0}, TRUE, 0, FALSE);
        before = Picture();
        return path;
    }

    // Runs a command whose modals get the answers given, each checked to show the text
    // given ("" the password dialog; a file dialog is answered with the file) over the
    // window as it was; the window stays so.
    struct Step
    {
        Step(std::string asked, int answer, std::string file = {})
            : asked(std::move(asked)), answer(answer), file(std::move(file))
        {}
        std::string asked; // the text the modal holds; "" the password dialog
        int answer;
        std::string file; // a file dialog's answer
    };
    void RunOverTheWindowAsItWas(UINT command, const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            script.Answer([this, step](ModalRequest& r) {
                if (!step.file.empty())
                    r.files = {step.file};
                else if (step.asked.empty())
                    EXPECT_EQ(r.resourceId, kPasswordDialog);
                else
                    EXPECT_NE(r.text.find(step.asked), std::string::npos) << r.text;
                EXPECT_LT(Difference(CaptureWindow(*Frame()), before), kSameWindow) << r.text;
                return step.answer;
            });
        }
        Frame()->SendMessage(WM_COMMAND, command);
        Pump();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_LT(Difference(Picture(), before), kSameWindow);
    }

    std::string smith;
    WindowImage before;
};

// Each question of File > Open is asked over the return the user had, as it was, and
// a declined open leaves it so.
TEST_F(FileQuestionsTest, TheQuestionsOfAnOpenStandOverTheReturnAsItWas)
{
    std::unique_ptr<OtherProcessHolding> holder;
    std::string protectedPath;
    const auto protectedReturn = [&] {
        if (protectedPath.empty()) {
            protectedPath = SaveOther("Protected.bx7", [] {
                theReturnFile.AddEntry("AppPassword", MakePasswordEntry("secret"));
                theApp.SetReturnModified(TRUE);
            });
        }
        return protectedPath;
    };
    struct Row
    {
        const char* name;
        std::function<std::string()> prepare; // the file to open
        std::vector<Step> steps;              // after the file dialog
    };
    const Row rows[] = {
        {"another copy has the return",
         [&] {
             const std::string path = SaveOther("Jones.bx7");
             holder = std::make_unique<OtherProcessHolding>(path);
             EXPECT_TRUE(holder->Holds());
             return path;
         },
         {{"is open in another copy of Brelix", IDNO}}},
        {"the password is not given", protectedReturn, {{"", IDCANCEL}}},
        {"a wrong password", protectedReturn, {{"", IDOK}, {"Invalid password", IDOK}, {"", IDCANCEL}}},
        {"the return is damaged (cut short)",
         [&] {
             const std::string path = SaveOther("Cut.bx7");
             const std::string whole = FileText(path);
             EXPECT_TRUE(WriteFileAtomically(path, whole.substr(0, whole.size() / 2)));
             for (const std::string& backup : CReturnBackups::FindBackups(path))
                 std::filesystem::remove(backup);
             return path;
         },
         {{"The file is damaged", IDOK}}},
        {"the return on screen was changed",
         [&] {
             const std::string path = SaveOther("Changed.bx7");
             EnterMoney("USF1040", "L65", 600000);
             before = Picture();
             return path;
         },
         {{"has been modified", IDCANCEL}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<Step> steps{{"", IDOK, row.prepare()}};
        steps.insert(steps.end(), row.steps.begin(), row.steps.end());
        RunOverTheWindowAsItWas(ID_FILE_OPEN, steps);
        EXPECT_EQ(Doc()->GetPathName(), smith);
        holder.reset();
    }
}

// The questions of New, Save, Save As, Restore and Delete stand over the return as it
// was too.
TEST_F(FileQuestionsTest, TheQuestionsOfTheOtherFileCommandsStandOverTheReturnAsItWas)
{
    const std::string jones = SaveOther("Jones.bx7");
    const std::string backup = TestPath("Smith.bk7");
    ASSERT_TRUE(WriteFileAtomically(backup, FileText(smith)));
    std::unique_ptr<OtherProcessHolding> holder;
    const auto changeReturn = [&] {
        EnterMoney("USF1040", "L65", 600000);
        before = Picture();
    };
    struct Row
    {
        const char* name;
        std::function<void()> prepare;
        UINT command;
        std::vector<Step> steps;
    };
    // The return on screen stays unsaved once it was changed: those come last.
    const Row rows[] = {
        {"saved as the file another copy has",
         [&] {
             holder = std::make_unique<OtherProcessHolding>(jones);
             EXPECT_TRUE(holder->Holds());
         },
         ID_FILE_SAVE_AS,
         {{"", IDOK, jones}, {"is open in another copy of Brelix", IDOK}, {"", IDCANCEL, jones}}},
        {"a backup restored over the return on screen",
         {},
         ID_FILE_RESTOREBACKUP,
         {{"", IDOK, backup}, {"", IDOK, smith}, {"is the return open now", IDNO}, {"", IDCANCEL, smith}}},
        {"another return deleted", {}, ID_FILE_DELETERETURN, {{"", IDOK, jones}, {"Do you wish to delete", IDNO}}},
        {"a new return, the one on screen changed", changeReturn, ID_FILE_NEW, {{"has been modified", IDCANCEL}}},
        {"saved over a file changed on disk",
         [&] {
             changeReturn();
             EXPECT_TRUE(WriteFileAtomically(smith, FileText(smith)));
         },
         ID_FILE_SAVE,
         {{"was changed on disk", IDCANCEL}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.prepare)
            row.prepare();
        RunOverTheWindowAsItWas(row.command, row.steps);
        EXPECT_EQ(Doc()->GetPathName(), smith);
        holder.reset();
    }
}

// What an open tells about the return it opened comes over that return, drawn whole.
TEST_F(FileQuestionsTest, WhatAnOpenTellsStandsOverTheReturnItOpened)
{
    const std::string jones = SaveOther("Jones.bx7");
    ASSERT_EQ(::chmod(jones.c_str(), 0400), 0);
    // The message about the return, then the wait box of the opening.
    std::vector<WindowImage> during;
    const auto capture = [&](const char* text) {
        return [&, text](ModalRequest& r) {
            EXPECT_NE(r.text.find(text), std::string::npos) << r.text;
            during.push_back(CaptureWindow(*Frame()));
            return IDOK;
        };
    };
    script.AnswerFile(jones).Answer(capture("so it was opened read-only")).Answer(capture("Please Wait"));
    Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    Pump();
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(Doc()->GetPathName(), jones);
    EXPECT_TRUE(Doc()->IsReadOnlyReturn());
    const WindowImage after = Picture();
    ASSERT_EQ(during.size(), 2u);
    for (const WindowImage& picture : during) {
        EXPECT_LT(Difference(picture, after), kSameWindow);
        EXPECT_GT(Difference(picture, before), kSameWindow);
    }
}

} // namespace

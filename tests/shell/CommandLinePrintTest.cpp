// The program's own printing from its command line: a saved return named after /pt is
// opened hidden, printed on the printer named (a PDF printer, a path ending in ".pdf")
// through the print flows the program's main installs, and the program ends.

#include "platform/framework/WinApp.h"
#include "platform/window/MessageLoop.h"
#include "print/PrintCommands.h"
#include "shell/MainFrame.h"
#include "tests/print/PrintTesting.h"
#include "tests/shell/AppTesting.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

#include <filesystem>

namespace {

class CommandLinePrintTest : public AppTest
{
protected:
    // The program run as its main runs it with these arguments, to its end: its status.
    static int RunProgram(std::vector<std::string> args)
    {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int status = RunApplication(theApp, static_cast<int>(args.size()), argv.data());
        if (IsQuitRequested())
            RunMessageLoop();
        return status;
    }
};

} // namespace

TEST_F(CommandLinePrintTest, SlashPtPrintsTheNamedReturnAndEnds)
{
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
    StartAndSettle();
    EnterText("USF1040", "TPFName", "Dana");
    EnterText("USF1040", "TPLName", "Reyes");
    const std::string saved = TestPath("Reyes.bx7");
    script.AnswerFile(saved);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    ASSERT_TRUE(Stop());

    InstallPrintCommands(theApp); // as the program's main does
    const std::string pdf = TestPath("printed.pdf");
    const PrinterSetup printerBefore = theApp.GetPrinterSetup();
    EXPECT_EQ(RunProgram({"brelix", "/pt", saved, pdf, "PDF", "FILE"}), 0);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    // The printer named on the command line served that print only.
    EXPECT_EQ(theApp.GetPrinterSetup().printerName, printerBefore.printerName);
    EXPECT_EQ(theApp.GetPrinterSetup().outputFile, printerBefore.outputFile);
    // The PDF holds the return: only its owner may read it.
    EXPECT_EQ(std::filesystem::status(pdf).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_GE(PdfPageCount(pdf), 3);
    EXPECT_NE(Squeeze(PdfPageText(pdf, 1)).find("2007 Federal Income Tax Return Summary"), std::string::npos);
    EXPECT_NE(Squeeze(PdfPageText(pdf, 2)).find("Dana Reyes"), std::string::npos);
    // The printer's job is titled as the return's, and the program made the file.
    EXPECT_EQ(PdfInfo(pdf, "Title"), "Dana Reyes 2007 Tax Return");
    EXPECT_EQ(PdfInfo(pdf, "Creator"), "Brelix 2007");
}

// A print from the command line leaves the windowed program as the user left it: the
// next start opens the same return, with the same recent files, in the same place.
TEST_F(CommandLinePrintTest, SlashPtLeavesTheRecentFilesTheLastReturnAndThePlaceAlone)
{
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
    StartAndSettle();
    EnterText("USF1040", "TPLName", "Reyes");
    const std::string printed = TestPath("Reyes.bx7");
    const std::string other = TestPath("Other.bx7");
    script.AnswerFile(printed);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    script.AnswerFile(other);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    Frame()->MoveWindow(CRect(60, 40, 960, 1000));
    Frame()->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(Frame()->IsZoomed());
    ASSERT_TRUE(Stop());
    const auto remembered = [] {
        std::string text = theApp.GetSettingString("DATA", "LAST FILE OPENED", "");
        for (const char* key : {"File1", "File2", "File3", "File4"})
            text += " | " + theApp.GetSettingString("Recent File List", key, "");
        for (const char* key : {"LPOS", "TPOS", "RPOS", "BPOS"})
            text += " | " + std::to_string(theApp.GetSettingInt("WINCOORDS", key, -1));
        return text + " | maximized " + std::to_string(theApp.GetSettingInt("DATA", "MAXIMIZED", -1));
    };
    const std::string before = remembered();
    ASSERT_EQ(before.rfind(other + " | " + other + " | " + printed, 0), 0u) << before;
    ASSERT_NE(before.find("maximized 1"), std::string::npos) << before;

    InstallPrintCommands(theApp);
    EXPECT_EQ(RunProgram({"brelix", "/pt", printed, TestPath("printed.pdf"), "PDF", "FILE"}), 0);
    EXPECT_EQ(remembered(), before);
}

// A print that puts nothing out ends the program with a failure status and says so on
// standard error, for whoever started it from a script: a PDF that cannot be written, a
// return that cannot be opened.
TEST_F(CommandLinePrintTest, SlashPtThatPrintsNothingEndsWithAFailureStatus)
{
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
    StartAndSettle();
    EnterText("USF1040", "TPLName", "Reyes");
    const std::string saved = TestPath("Reyes.bx7");
    script.AnswerFile(saved);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    ASSERT_TRUE(Stop());

    InstallPrintCommands(theApp);
    struct Case
    {
        const char* name;
        std::string file;
        std::string pdf;
    };
    const Case cases[] = {
        {"an output folder that does not exist", saved, TestPath("no such folder/printed.pdf")},
        {"a return that is not there", TestPath("Nobody.bx7"), TestPath("nobody.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.AnswerAllWith(IDNO);
        testing::internal::CaptureStderr();
        const int status = RunProgram({"brelix", "/pt", c.file, c.pdf, "PDF", "FILE"});
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(status, 0);
        EXPECT_NE(said.find(c.file + ": nothing was printed."), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(c.pdf));
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    }
}

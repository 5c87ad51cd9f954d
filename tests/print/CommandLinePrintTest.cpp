// The program's own printing from its command line: a saved return named after /pt is
// opened hidden, printed on the printer named (a PDF printer, a path ending in ".pdf")
// through the print flows the program's main installs, and the program ends.

#include "platform/framework/WinApp.h"
#include "platform/window/MessageLoop.h"
#include "print/PrintCommands.h"
#include "shell/MainFrame.h"
#include "shell/Messages.h"
#include "shell/ShellSeams.h"
#include "tests/print/PrintTesting.h"
#include "tests/shell/AppTesting.h"
#include "tests/support/TestEnvironment.h"

namespace {

class CommandLinePrintTest : public AppTest
{
protected:
    void TearDown() override
    {
        SetPrintReturnHandler({});
        AppTest::TearDown();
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
    std::vector<std::string> args = {"brelix", "/pt", saved, pdf, "PDF", "FILE"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    RunApplication(theApp, static_cast<int>(args.size()), argv.data());
    if (IsQuitRequested())
        RunMessageLoop();
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    ASSERT_GE(PdfPageCount(pdf), 3);
    EXPECT_NE(Squeeze(PdfPageText(pdf, 1)).find("2007 Federal Income Tax Return Summary"), std::string::npos);
    EXPECT_NE(Squeeze(PdfPageText(pdf, 2)).find("Dana Reyes"), std::string::npos);
}

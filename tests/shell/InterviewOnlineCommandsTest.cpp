// The interview's Print Center page commands in the running program: the Print Center
// opened for the page's return (federal alone, or the state's), a paper print stamped
// as the module's filing, and the piggy-back command that only continues when no state
// is named.

#include "tests/shell/AppTesting.h"

#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "interview/TaxView.h"
#include "online/InterviewOnlineCommands.h"
#include "print/PrintOptions.h"
#include "print/PrintSeams.h"
#include "shell/MainFrame.h"
#include "ui/Messages.h"

namespace {

class InterviewOnlineCommandsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        InstallInterviewOnlineCommands();
        StartAndSettle();
        SetPrintCenterSheetHandler([this](int page, int mode) {
            opened.push_back(std::to_string(page) + "/" + std::to_string(mode) + "/" +
                             (PrintOptions::ChosenModule ? PrintOptions::ChosenModule->GetName() : "-"));
            return PrintCenterChoice{};
        });
    }
    void TearDown() override
    {
        SetPrintCenterSheetHandler({});
        InstallInterviewOnlineCommands(false);
        AppTest::TearDown();
    }
    static CTaxView* View() { return dynamic_cast<CTaxView*>(Frame()->GetUpperPane()); }
    static void PageCommand(const char* command)
    {
        View()->SendMessage(UWM_PAGECOMMAND, reinterpret_cast<WPARAM>(command), 0);
    }
    std::vector<std::string> opened;
};

} // namespace

TEST_F(InterviewOnlineCommandsTest, ThePrintCenterOpensForThePagesReturn)
{
    const struct
    {
        const char* command;
        BYTE module; // the page's module
        const char* opened;
        const char* stamped; // the module stamped printed, or ""
    } cases[] = {
        {"IDC_PRINTRETURN", 1, "0/1/-", "FEDERAL"},
        {"IDC_PRINTSTATERETURN", 2, "0/2/CA", "CA"},
        {"IDC_EFPRINTRETURN", 1, "0/1/-", ""},
        {"IDC_EFPRINTSTATERETURN", 2, "0/2/CA", ""},
    };
    for (const auto& c : cases) {
        for (const char* name : {"MODPRINT_FEDERAL", "MODPRINT_CA"})
            theReturnFile.DeleteEntry(name);
        opened.clear();
        View()->m_formLocator = FormLocator{c.module, 1, 1, 1, 0};
        PageCommand(c.command);
        EXPECT_EQ(opened, std::vector<std::string>{c.opened}) << c.command;
        for (const char* module : {"FEDERAL", "CA"})
            EXPECT_EQ(theReturnFile.GetEntrySize(std::string("MODPRINT_") + module) > 0,
                      std::string(c.stamped) == module)
                << c.command << " " << module;
    }
    // A page without a module of the return opens nothing.
    opened.clear();
    View()->m_formLocator = FormLocator{};
    PageCommand("IDC_PRINTRETURN");
    EXPECT_TRUE(opened.empty());
}

TEST_F(InterviewOnlineCommandsTest, WithoutAPiggyBackStateTheInterviewOnlyContinues)
{
    View()->GoToQuestion("IV_USInterview", "Step1");
    PageCommand("IDC_PRINTPIGGYBACKRETURN");
    EXPECT_TRUE(opened.empty());
    EXPECT_NE(View()->GetQuestionName(), "Step1");
}

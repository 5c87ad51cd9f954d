// The page commands as the interview view runs them: its own rows (continuing, going to
// a question, the application's commands, clearing a reviewed field's mark), the rows of
// the program's other parts through their families, and what the user is told while a
// family's part is not installed.

#include "tests/interview/TaxViewTesting.h"

#include "core/ModuleManager.h"
#include "core/ReturnFileHost.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "html/HelpDialog.h"
#include "html/PageViewSeams.h"
#include "interview/FieldOverride.h"
#include "interview/PageCommands.h"
#include "interview/ReviewScripts.h"
#include "interview/engine/QuestionHistory.h"
#include "platform/system/Text.h"
#include "platform/window/MessageLoop.h"
#include "ui/Messages.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace {

class TaxViewPageCommandsTest : public TaxViewTest
{
protected:
    void TearDown() override
    {
        SetFollowLinkHandler(nullptr);
        if (CHelpDialog* center = HelpCenterIfOpen())
            center->DestroyWindow();
        SetReturnFileHost(nullptr);
        TaxViewTest::TearDown();
    }
    LRESULT Run(const std::string& command, const std::string& argument = "")
    {
        const LRESULT result = View().OnPageCommand(command.c_str(), argument.c_str());
        Pump();
        return result;
    }
};

} // namespace

TEST_F(TaxViewPageCommandsTest, TheViewsOwnRowsDoWhatTheirRowSays)
{
    std::vector<std::string> followed;
    SetFollowLinkHandler([&](const std::string& link, CHTMLWnd*) {
        followed.push_back(link);
        return 1;
    });
    CReturnFileHost files;
    SetReturnFileHost(&files);

    struct Case
    {
        const char* command;
        const char* argument;
        const char* page;              // the page shown afterwards
        std::vector<UINT> application; // the commands the main window got
        std::function<void()> check;
    };
    const Case cases[] = {
        // Continue, in the name's own case or another.
        {"idc_continue", "", "IV_USINTERVIEW_FILINGSTATUS", {}, nullptr},
        {"IDC_CHECKIFFILED", "", "IV_USINTERVIEW_FILINGSTATUS", {}, nullptr},
        {"ID_OVERRIDE_FIELD", "", "IV_USINTERVIEW_FILINGSTATUS", {}, nullptr},
        {"IV_USINVOICE_BILLINGADDRESS", "", "IV_USINTERVIEW_FILINGSTATUS", {}, nullptr},
        {"IDC_SAVERETURN",
         "",
         "IV_USINTERVIEW_FILINGSTATUS",
         {ID_FILE_SAVE},
         [&] { EXPECT_FALSE(files.GetAutoSave()); }},
        // Going to a question: the argument is cut at its last '_'.
        {"RunScript", "IV_USInterview_W2Question", "IV_USINTERVIEW_W2QUESTION", {}, nullptr},
        {"NewForm", "IV_USInterview_W2Question", "IV_USINTERVIEW_W2QUESTION", {}, nullptr},
        {"ReviewForm", "IV_USStep6_Refund", "IV_USSTEP6_REFUND", {}, nullptr},
        {"RunScript", "Step6", "IV_USINTERVIEW_STEP1", {}, nullptr},
        {"RunScript", "IV_US/../../etc_passwd", "IV_USINTERVIEW_STEP1", {}, nullptr},
        {"RunScript", "IV_USInterview_..", "IV_USINTERVIEW_STEP1", {}, nullptr},
        {"ReviewFormFromForm",
         "IV_USInterview_FilingStatus",
         "IV_USINTERVIEW_FILINGSTATUS",
         {},
         [&] {
             EXPECT_EQ(View().GetEngine().GetCurrentQuestion()->m_bStop, 1);
             EXPECT_EQ(Settings().GetSettingInt("DATA", "ExpCopy", -1), View().m_formLocator.copyNumber);
         }},
        {"IDC_STEP6", "", "IV_USINTERVIEW_STEP6", {}, nullptr},
        // The application's commands, sent or posted to the main window.
        {"ID_BACK", "", "IV_USINTERVIEW_STEP1", {ID_GO_BACK}, nullptr},
        {"IDC_BACKUP", "", "IV_USINTERVIEW_STEP1", {ID_FILE_BACKUP}, nullptr},
        {"ID_BACKOUTOFIV", "", "IV_USINTERVIEW_STEP1", {ID_FORMS_LASTFIELDFORM}, nullptr},
        {"IDC_FORMS", "", "IV_USINTERVIEW_STEP1", {ID_VIEW_FORMS}, nullptr},
        {"IDC_INSTALLSTATE", "", "IV_USINTERVIEW_STEP1", {ID_STATE_INSTALL}, nullptr},
        {"IDC_EXIT", "", "IV_USINTERVIEW_STEP1", {ID_APP_EXIT}, nullptr},
        {"IDC_NEW", "", "IV_USINTERVIEW_STEP1", {ID_FILE_NEW}, nullptr},
        {"IDC_OPEN", "", "IV_USINTERVIEW_STEP1", {ID_FILE_OPEN}, nullptr},
        // Two pages in the history: where the user left off is Home.
        {"IDC_LEFTOFF", "", "IV_USINTERVIEW_STEP1", {ID_GO_HOME}, nullptr},
        {"IDC_COMPARE",
         "",
         "IV_USINTERVIEW_STEP1",
         {},
         [&] { EXPECT_EQ(followed, std::vector<std::string>{"program help/compchart.htm"}); }},
        {"IDC_TUTORIAL",
         "",
         "IV_USINTERVIEW_STEP1",
         {},
         [&] {
             // The program help opens at the tour's first page.
             CHelpDialog* center = HelpCenterIfOpen();
             const std::string* entry = center ? center->GetCurrentEntry() : nullptr;
             EXPECT_EQ(entry ? *entry : "(no Help Center)", "PROGRAM HELP/TUTORIAL_1.HTM");
         }},
        {"IDC_LIFEEVENTSINFO", "", "IV_USINTERVIEW_STEP1", {}, nullptr},
        {"IDC_NOSUCHCOMMAND", "", "IV_USINTERVIEW_STEP1", {}, nullptr},
    };
    // The taxpayer's number is entered once: the filing status is not followed by its
    // reminder.
    Open();
    ASSERT_TRUE(Type("USF1040", "SSN", "123456789"));
    Close();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.argument);
        followed.clear();
        if (CHelpDialog* center = HelpCenterIfOpen())
            center->DestroyWindow();
        files.SetAutoSave(true);
        theQuestionHistory.RemoveAll();
        host.pages.clear();
        host.index = -1;
        Open();
        Frame().commands.clear();
        EXPECT_EQ(Run(c.command, c.argument), 1);
        EXPECT_EQ(Page(), c.page);
        EXPECT_EQ(Frame().commands, c.application);
        if (c.check)
            c.check();
        EXPECT_EQ(script.Count(), 0u);
        Close();
    }
}

TEST_F(TaxViewPageCommandsTest, WhereTheUserLeftOffWithThreePagesInTheHistory)
{
    struct Host : CTestInterviewHost
    {
        void ReturnToLastPosition() override { ++returns; }
        int returns = 0;
    } counting;
    SetInterviewHost(&counting);
    Open();
    ASSERT_TRUE(Type("USF1040", "SSN", "123456789"));
    Continue();
    Click("USF1040", "FS1");
    Continue();
    ASSERT_EQ(counting.GetHistoryCount(), 3);
    Frame().commands.clear();
    Run("IDC_LEFTOFF");
    EXPECT_EQ(counting.returns, 1);
    EXPECT_TRUE(Frame().commands.empty());
    Close();
    SetInterviewHost(&host);
}

TEST_F(TaxViewPageCommandsTest, AReviewedFieldsOverrideOrEstimateIsClearedAndTheReviewGoesOn)
{
    Open();
    ASSERT_TRUE(Type("USF1040", "SSN", "123456789"));
    CFormField* total = Field("USF1040", "L22");
    ASSERT_NE(total, nullptr);
    SetFieldOverride(total, TRUE);
    ASSERT_TRUE(total->TestFlag(FLD_OVERRIDDEN));
    host.windowViewField = total;
    Run("ID_CLEAR_OVERRIDE");
    EXPECT_FALSE(total->TestFlag(FLD_OVERRIDDEN));
    EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");

    CFormField* name = Field("USF1040", "TPFName");
    name->SetFlag(FLD_ESTIMATED | FLD_ENTRYMARK, 1);
    host.windowViewField = name;
    Run("ID_CLEAR_ESTIMATE");
    EXPECT_FALSE(name->TestFlag(FLD_ESTIMATED));
    EXPECT_FALSE(name->TestFlag(FLD_USERENTERED));
    EXPECT_EQ(Page(), "IV_USINTERVIEW_ADDRESS");
    // Without a field in the window view the review only goes on.
    host.windowViewField = nullptr;
    Run("ID_CLEAR_OVERRIDE");
    EXPECT_EQ(Page(), "IV_USINTERVIEW_DEPQUESTION");
}

// The review's questions about an overridden or estimated figure show the figure: an
// input bound to it takes the focus, so the form below is shown at that field, and Yes
// clears that field's mark.
TEST_F(TaxViewPageCommandsTest, AReviewQuestionShowsItsFieldOnTheFormBelowAndYesClearsIt)
{
    Open();
    CFormField* totalTax = Field("USF1040", "L63");
    CFormField* other = Field("USF1040", "L21");
    ASSERT_TRUE(totalTax && other);
    SetFieldOverride(totalTax, TRUE);
    totalTax->SetMoney(123'400);
    other->SetMoney(30'000);
    other->SetFlag(FLD_ESTIMATED, TRUE);
    WriteReviewScripts(TRUE, TRUE, FALSE);
    const struct
    {
        const char* question;
        CFormField* field;
        const char* shown;
        DWORD mark;
    } cases[] = {
        {"AD_USOverrides_Override0", other, "300", FLD_ESTIMATED},
        {"AD_USOverrides_Override1", totalTax, "1,234", FLD_OVERRIDDEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        ASSERT_EQ(View().SendMessage(UWM_GOTOQUESTIONNAME, 0, reinterpret_cast<LPARAM>(c.question)), 1);
        Pump();
        const char* name = c.field == other ? "L21" : "L63";
        CWnd* input = WindowOf(ControlOf("USF1040", name));
        ASSERT_NE(input, nullptr);
        EXPECT_TRUE(input->GetStyle() & WS_VISIBLE);
        EXPECT_NE(input->GetWindowText().find(c.shown), std::string::npos) << input->GetWindowText();
        const auto& told = WindowView().told;
        EXPECT_NE(std::find(told.begin(), told.end(), fmt::format("GOTOFIELD {}", c.field->GetFieldId())), told.end());
        Run(c.mark == FLD_ESTIMATED ? "ID_CLEAR_ESTIMATE" : "ID_CLEAR_OVERRIDE");
        EXPECT_FALSE(c.field->TestFlag(c.mark));
    }
}

TEST_F(TaxViewPageCommandsTest, EveryRowOfALaterPartReachesItsFamily)
{
    std::vector<std::string> calls;
    const auto record = [&](CTaxView& view, const std::string& command, const std::string& argument) -> LRESULT {
        EXPECT_EQ(&view, &View());
        calls.push_back(command + "(" + argument + ")");
        return command == "IDC_IMPORT_W2" ? 0 : 1;
    };
    for (PageCommandFamily family :
         {PageCommandFamily::EFile, PageCommandFamily::Print, PageCommandFamily::PrintCenter,
          PageCommandFamily::Reports, PageCommandFamily::Calculators, PageCommandFamily::Downloads,
          PageCommandFamily::Updates, PageCommandFamily::WebPages, PageCommandFamily::Review})
        SetPageCommandHandler(family, record);
    Open();
    for (const PageCommandRow& row : PageCommandTable()) {
        if (row.family == PageCommandFamily::View)
            continue;
        calls.clear();
        // The name as a page writes it, in any case; the family hears the table's name.
        const LRESULT result = Run(MakeLower(row.name), "arg");
        EXPECT_EQ(calls, std::vector<std::string>{std::string(row.name) + "(arg)"});
        // The family's answer is the command's (a refused commit stops the W-2 import).
        EXPECT_EQ(result, std::string(row.name) == "IDC_IMPORT_W2" ? 0 : 1) << row.name;
    }
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
}

TEST_F(TaxViewPageCommandsTest, UntilItsPartIsInstalledAFamilySaysItIsNotAvailableYet)
{
    struct Case
    {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        {"IDC_CREATEEFFILE", "Electronic filing is not available yet."},
        {"IDC_PRINTW4", "Printing from the interview is not available yet."},
        {"IDC_PRINTRETURN", "The Print Center is not available yet."},
        {"IDC_VIEWDEPRSUM", "Reports are not available yet."},
        {"IDC_VIEWLOANCALC", "The loan and savings calculators are not available yet."},
        {"IDC_IMPORT_W2", "Downloads and imports are not available yet."},
        {"IDC_UPDATES", "The check for program updates is not available yet."},
        {"IDC_HSBCPITCH1", "Opening web pages is not available yet."},
        {"IDC_STARTAUDITS", "The review of your return is not available yet."},
    };
    Open();
    for (const Case& c : cases) {
        script.Answer(IDOK);
        EXPECT_EQ(Run(c.command), 1) << c.command;
        ASSERT_FALSE(script.Texts().empty());
        EXPECT_EQ(script.Texts().back(), c.message);
        EXPECT_EQ(script.ShownModals().back().style & MB_ICONINFORMATION, MB_ICONINFORMATION);
    }
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
}

// The interview in the running program with the stand-in federal module: a new return
// led from its first question through the filing status (and Back to it) and a Form W-2
// to the refund, the refund/owe panel showing the refund the entries give, and the pages
// walked kept in the return when it is saved and opened again, where it goes on.

#include "tests/shell/InterviewAppTesting.h"

#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/system/Text.h"
#include "shell/MainFrame.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

namespace {

class InterviewEndToEndTest : public InterviewAppTest
{
protected:
    // A question history, page by page.
    static std::vector<std::string> Pages(const CQuestionHistory& history)
    {
        std::vector<std::string> pages;
        for (int i = 0; i < history.GetSize(); ++i)
            pages.push_back(MakeUpper(history.GetAt(i)->Identity()));
        return pages;
    }
    // The question history the open return holds.
    static std::vector<std::string> SavedPages()
    {
        std::string bytes;
        CQuestionHistory saved;
        if (theReturnFile.ReadEntry(kQuestionHistoryEntry, bytes))
            DecodeQuestionHistory(bytes.data(), bytes.size(), saved);
        return Pages(saved);
    }
    // The refund/owe panel's page once the program has been idle.
    std::string Panel()
    {
        Frame()->SendMessage(UWM_FIELDCOMMITTED);
        return Frame()->GetMainToolBar().GetPanelPage();
    }
};

} // namespace

TEST_F(InterviewEndToEndTest, ANewReturnIsLedToItsRefundAndKeepsItsPagesWhenOpenedAgain)
{
    StartAndSettle();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "TPFName", "Dana"));
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "TPLName", "Reyes"));
    ASSERT_TRUE(TypeIntoPage(View(), "USF1040", "SSN", "123456789"));
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    ClickPageField(View(), "USF1040", "FS1");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");

    // Back to the filing status, which kept the answer, and on again.
    ClickWindowAt(View().GetBackButton(), CPoint(10, 10));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    EXPECT_EQ(Text("USF1040", "FS1"), "X");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");

    // Yes: a new Form W-2, entered on its page.
    ClickPageField(View(), "USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
    ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "EmpName", "Harbor Freightways"));
    ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "EIN", "12-3456789"));
    ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "wages", "41250"));
    ASSERT_TRUE(TypeIntoPage(View(), "USDW2", "wh", "5100"));
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2MORE");
    ClickPageField(View(), "USFInterview", "MoreW2No");
    ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");

    // Single, $41,250 of wages and $5,100 withheld: a refund of $545.
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOwe"), 54500);
    const std::string panel = Panel();
    EXPECT_NE(panel.find("Federal Refund:"), std::string::npos) << panel;
    EXPECT_NE(panel.find("$545"), std::string::npos) << panel;
    EXPECT_TRUE(Doc()->IsModified());

    const std::vector<std::string> walked = Pages(theQuestionHistory);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), "IV_USSTEP6_REFUND");

    // Saved and opened again in a new run of the program: the return, its refund and
    // the pages walked.
    const std::string path = TestPath("Reyes.bx7");
    script.AnswerFile(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_FALSE(Doc()->IsModified());
    ASSERT_TRUE(Stop());
    script.Answer(IDOK); // the opening box
    StartAndSettle();
    ASSERT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOwe"), 54500);
    EXPECT_NE(Panel().find("$545"), std::string::npos);
    EXPECT_EQ(Text("USDW2", "EmpName"), "Harbor Freightways");
    EXPECT_EQ(SavedPages(), walked);
    // The program reads the pages back as its question history, once, and the
    // interview goes on where the user left off: the first page the view opened on
    // gives way to it.
    EXPECT_EQ(Pages(theQuestionHistory), walked);
    ASSERT_NE(dynamic_cast<CTaxView*>(Frame()->GetUpperPane()), nullptr);
    EXPECT_EQ(Page(), "IV_USSTEP6_REFUND");
    // Back goes on from there, through the pages walked.
    ClickWindowAt(View().GetBackButton(), CPoint(10, 10));
    Pump();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_W2MORE");
}

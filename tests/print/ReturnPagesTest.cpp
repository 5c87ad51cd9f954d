// The pages that describe the return say what is true of the return on screen: the
// interview's pages run through the preprocessor as the interview view runs them, and the
// report pages (national averages, what is new for 2008) as the page dialog builds them.

#include "core/ModuleManager.h"
#include "interview/engine/InterviewEngine.h"
#include "interview/engine/QuestionRecord.h"
#include "interview/preprocessor/PageContext.h"
#include "print/ReportPages.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/modules/SampleReturns.h"
#include "tests/print/PrintTesting.h"

#include <cstring>
#include <regex>

namespace {

class ReturnPagesTest : public PrintTest
{
protected:
    // An interview page ("IV_USInterview_Adjustments") as the preprocessor writes it, tags
    // dropped and blanks joined.
    static std::string InterviewPage(const char* identity)
    {
        CInterviewEngine engine;
        EXPECT_TRUE(engine.GoToQuestion(identity, 0, 0, 0)) << identity;
        QuestionRecord* question = engine.GetCurrentQuestion();
        if (!question)
            return {};
        CPageContext context;
        context.SetModuleManager(&theModuleManager);
        std::string page;
        context.Preprocess(page, question->m_strText.c_str());
        page.resize(std::strlen(page.c_str()));
        return Words(page);
    }
    static std::string ReportPage(int page) { return Words(BuildReportPage(&theModuleManager, page, 0, 2)); }
    static std::string Words(const std::string& html)
    {
        std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
        text = std::regex_replace(text, std::regex("&nbsp;"), " ");
        return std::regex_replace(text, std::regex("\\s+"), " ");
    }
    static bool Says(const std::string& page, const std::string& text)
    {
        if (page.find(text) != std::string::npos)
            return true;
        ADD_FAILURE() << "the page does not say \"" << text << "\":\n" << page;
        return false;
    }
    static bool DoesNotSay(const std::string& page, const std::string& text)
    {
        if (page.find(text) == std::string::npos)
            return true;
        ADD_FAILURE() << "the page says \"" << text << "\":\n" << page;
        return false;
    }
};

} // namespace

// Self-employment tax is explained to a return that owes it, and only to one.
TEST_F(ReturnPagesTest, TheAdjustmentsPageSpeaksOfSelfEmploymentTaxOnlyWhenTheReturnOwesIt)
{
    SingleWithOneW2(Forms());
    std::string page = InterviewPage("IV_USInterview_Adjustments");
    DoesNotSay(page, "self-employment");
    Says(page, "no adjustments to income: your adjusted gross income is your income, $45,000.00");

    SelfEmployed(Forms());
    page = InterviewPage("IV_USInterview_Adjustments");
    Says(page, "one-half of your self-employment tax is subtracted from your income, $3,815.00");
}

// The Tax Computation Worksheet is named to a taxable income of $100,000 or more; below
// it the tax comes from the Tax Table.
TEST_F(ReturnPagesTest, YourDeductionNamesTheTaxComputationWorksheetOnlyFromOneHundredThousand)
{
    SingleWithOneW2(Forms());
    std::string page = InterviewPage("IV_USInterview_Deduction");
    Says(page, "your tax comes from the Tax Table");
    DoesNotSay(page, "Tax Computation Worksheet");

    EnterW2(Forms(), "80,000.00", "20,000.00");
    page = InterviewPage("IV_USInterview_Deduction");
    Says(page, "your tax is figured on the Tax Computation Worksheet");
    DoesNotSay(page, "Tax Table");
}

// The joint-or-separate sentence ends once; next year's tax is compared in words, the sign
// nowhere after a dollar sign.
TEST_F(ReturnPagesTest, FiguresReadAsSentences)
{
    JointWithTwoChildren(Forms());
    Says(InterviewPage("IV_USStep5_TaxSaving"), "Filing jointly saves $184.00. ");
    DoesNotSay(InterviewPage("IV_USStep5_TaxSaving"), "..");

    // 2008: 9,238 against 9,554 in 2007.
    const std::string page = InterviewPage("IV_USStep7_TaxCalc");
    Says(page, "Against 2007's tax $316.00 less than in 2007");
    DoesNotSay(page, "$-");
}

// National averages: the IRS's averages for the return's adjusted gross income beside its
// own itemized deductions.
TEST_F(ReturnPagesTest, NationalAveragesSetTheAveragesOfTheReturnsIncomeBesideItsDeductions)
{
    // AGI 91,100: the averages of $50,000 to $100,000; no Schedule A.
    JointWithTwoChildren(Forms());
    std::string page = ReportPage(28);
    Says(page, "Your return takes the standard deduction. The returns with an adjusted gross income of "
               "$50,000 to $100,000 that itemized deducted on average: Medical and dental expenses $5,651.00 "
               "Taxes $5,464.00 Interest $8,448.00 Gifts to charity $2,666.00");

    NewCopy(Forms(), "USSchA");
    Enter(Forms(), "USSchA", "L6", "3,000.00");
    Enter(Forms(), "USSchA", "L10", "9,000.00");
    Enter(Forms(), "USSchA", "CASHCON", "1,200.00");
    page = ReportPage(28);
    Says(page, "Your return Average, adjusted gross income $50,000 to $100,000");
    Says(page, "Taxes you paid $3,000.00 $5,464.00");
    Says(page, "Interest you paid $9,000.00 $8,448.00");
    Says(page, "Gifts to charity $1,200.00 $2,666.00");
}

TEST_F(ReturnPagesTest, NationalAveragesBelowFifteenThousandSayThereAreNone)
{
    Select(Forms(), "USF1040", "FS1");
    EnterW2(Forms(), "12,000.00", "900.00");
    const std::string page = ReportPage(28);
    Says(page, "no averages for an adjusted gross income below $15,000");
    DoesNotSay(page, "Average,");
}

// What's new for 2008: the 2008 figures of the law beside 2007's, and this return in both
// years (45,000 of wages: 5,493 in 2007, 5,356 in 2008).
TEST_F(ReturnPagesTest, WhatsNewFor2008ShowsThe2008FiguresAndTheReturnInBothYears)
{
    SingleWithOneW2(Forms());
    const std::string page = ReportPage(22);
    Says(page, "What's New for 2008");
    Says(page, "Standard deduction: single or married filing separately $5,350 $5,450");
    Says(page, "Exemption for each person $3,400 $3,500");
    Says(page, "Taxable income $36,250.00 $36,050.00");
    Says(page, "Tax $5,493.00 $5,356.00");
    Says(page, "Your 2008 tax would be $137.00 less than in 2007.");
}

// The California summary sets the tax withheld against the tax.
TEST_F(ReturnPagesTest, TheCaliforniaSummaryShowsWhatWasWithheld)
{
    EnterSampleReturn();
    const std::string page = InterviewPage("IV_CACalifornia_TAXSUMMARY");
    Says(page, "California income tax withheld $1,900.00");
    Says(page, "Total payments $1,900.00");
}

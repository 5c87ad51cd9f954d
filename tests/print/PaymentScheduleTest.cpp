// The calculators' schedules against hand-worked loans and savings plans: every row's
// amounts, the dates and their year subtotals, the last row that settles the loan or
// brings the plan to its future value, and the user's description kept as text.

#include "print/PaymentSchedule.h"
#include "core/TaxDate.h"
#include "print/CalculatorMath.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

CalculatorRecord Record(int64_t begin, int64_t amount, double rate, uint16_t months, uint16_t frequency,
                        int32_t firstDate = 0, const char* description = "Car")
{
    CalculatorRecord record;
    record.beginningBalance = begin;
    record.amount = amount;
    record.rate = rate;
    record.months = months;
    record.frequency = frequency;
    record.firstDate = firstDate;
    SetCalculatorDescription(record, description);
    return record;
}

// The cells of each table row after the head, as text.
std::vector<std::vector<std::string>> Rows(const std::string& page)
{
    std::vector<std::vector<std::string>> rows;
    const std::regex row("<TR ALIGN=RIGHT>(.*?)</TR>");
    const std::regex cell("<TD[^>]*>([^<]*(?:<I>[^<]*</I>)?)");
    for (auto r = std::sregex_iterator(page.begin(), page.end(), row); r != std::sregex_iterator(); ++r) {
        const std::string text = (*r)[1];
        std::vector<std::string> cells;
        for (auto c = std::sregex_iterator(text.begin(), text.end(), cell); c != std::sregex_iterator(); ++c)
            cells.push_back((*c)[1]);
        rows.push_back(cells);
    }
    return rows;
}

using Cells = std::vector<std::string>;

} // namespace

TEST(PaymentScheduleTest, AMonthlyLoanRunsToZeroWithDatedRowsAndYearSubtotals)
{
    // 10,000.00 at 6 % over a year, first payment on 31 March 2007: 860.66 a month (as
    // published tables give it); each month's interest is half a percent of the balance,
    // and the twelfth payment is what is left with its interest.
    const std::string page = BuildScheduleText(Record(0, 1000000, 0.06, 12, 1, DateToDayNumber(31, 3, 2007)), 23);
    const auto rows = Rows(page);
    ASSERT_EQ(rows.size(), 16u) << page; // beginning, 12 months, 2 subtotals, totals
    EXPECT_EQ(rows[0], (Cells{"<I>Beginning Balance &nbsp;</I>", "$10,000.00"}));
    EXPECT_EQ(rows[1], (Cells{"1", "03/31/2007", "$860.66", "$50.00", "$810.66", "$9,189.34"}));
    EXPECT_EQ(rows[2], (Cells{"2", "04/30/2007", "$860.66", "$45.95", "$814.71", "$8,374.63"}));
    EXPECT_EQ(rows[9][1], "11/30/2007");
    EXPECT_EQ(rows[10], (Cells{"10", "12/31/2007", "$860.66", "$12.78", "$847.88", "$1,708.54"}));
    EXPECT_EQ(rows[11], (Cells{"<I>2007 Subtotals &nbsp;</I>", "$8,606.60", "$315.14", "$8,291.46", "&nbsp;"}));
    EXPECT_EQ(rows[12], (Cells{"11", "01/31/2008", "$860.66", "$8.54", "$852.12", "$856.42"}));
    EXPECT_EQ(rows[13], (Cells{"12", "02/29/2008", "$860.70", "$4.28", "$856.42", "$0.00"}));
    EXPECT_EQ(rows[14], (Cells{"<I>2008 Subtotals &nbsp;</I>", "$1,721.36", "$12.82", "$1,708.54", "&nbsp;"}));
    EXPECT_EQ(rows[15], (Cells{"<I>Totals &nbsp;</I>", "$10,327.96", "$327.96", "$10,000.00", "&nbsp;"}));
    EXPECT_NE(page.find("<TR ALIGN=RIGHT><TD COLSPAN=2><I>Totals &nbsp;</I><TD>$10,327.96<TD>$327.96<TD>$10,000.00"
                        "<TD>&nbsp;</TR>"),
              std::string::npos);
    EXPECT_NE(page.find("<TH>No.<TH>Date<TH>Payment<TH>Interest<BR><FONT SIZE=-1>(6.0000%)</FONT><TH>Principal"),
              std::string::npos);
}

TEST(PaymentScheduleTest, ASavingsPlanEndsWithTheInterestThatMakesItsFutureValue)
{
    // 100.00 a month at 12 % for a year, deposits at the start of each month: 1,280.93.
    const CalculatorRecord plan = Record(0, 10000, 0.12, 12, 1);
    ASSERT_EQ(ComputeFutureValue(plan), 128093);
    const std::string page = BuildScheduleText(plan, 24);
    const auto rows = Rows(page);
    ASSERT_EQ(rows.size(), 15u); // beginning, 13 rows, totals
    EXPECT_EQ(rows[0], (Cells{"<I>Beginning Balance &nbsp;</I>", "$0.00"}));
    EXPECT_EQ(rows[1], (Cells{"1", "$100.00", "$0.00", "$100.00", "$100.00"}));
    EXPECT_EQ(rows[2], (Cells{"2", "$100.00", "$1.00", "$101.00", "$201.00"}));
    EXPECT_EQ(rows[12], (Cells{"12", "$100.00", "$11.57", "$111.57", "$1,268.25"}));
    EXPECT_EQ(rows[13], (Cells{"&nbsp;", "$0.00", "$12.68", "$12.68", "$1,280.93"}));
    EXPECT_EQ(rows[14], (Cells{"<I>Totals &nbsp;</I>", "$1,200.00", "$80.93", "$1,280.93", "&nbsp;"}));
    // Without a first date: no Date column, no subtotals, the narrower spans.
    EXPECT_EQ(page.find("<TH>Date"), std::string::npos);
    EXPECT_EQ(page.find("Subtotals"), std::string::npos);
    EXPECT_NE(page.find("<TR ALIGN=RIGHT><TD COLSPAN=4><I>Beginning Balance"), std::string::npos);
    EXPECT_NE(page.find("<TH>Deposit<TH>Interest<BR><FONT SIZE=-1>(12.0000%)</FONT><TH>Deposit +<BR>Interest"),
              std::string::npos);
}

TEST(PaymentScheduleTest, ShortZeroRateAndAnnualLoans)
{
    const struct
    {
        const char* name;
        CalculatorRecord record;
        std::vector<Cells> rows; // after the beginning balance, before the totals
    } cases[] = {
        // Nine months paid once a year: one payment of the whole with 9/12 of 12 %.
        {"annual, 9 months", Record(0, 100000, 0.12, 9, 2), {{"1", "$1,090.00", "$90.00", "$1,000.00", "$0.00"}}},
        // No interest: the amount in thirds, the last third takes the odd cent.
        {"zero rate",
         Record(0, 100000, 0, 3, 1),
         {{"1", "$333.33", "$0.00", "$333.33", "$666.67"},
          {"2", "$333.33", "$0.00", "$333.33", "$333.34"},
          {"3", "$333.34", "$0.00", "$333.34", "$0.00"}}},
        // Two years paid yearly on 15 June: the dates move a year at a time, no subtotals.
        {"annual, dated",
         Record(0, 200000, 0.10, 24, 2, DateToDayNumber(15, 6, 2007)),
         {{"1", "06/15/2007", "$1,152.38", "$200.00", "$952.38", "$1,047.62"},
          {"2", "06/15/2008", "$1,152.38", "$104.76", "$1,047.62", "$0.00"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = Rows(BuildScheduleText(c.record, 23));
        ASSERT_EQ(rows.size(), c.rows.size() + 2);
        EXPECT_EQ(std::vector<Cells>(rows.begin() + 1, rows.end() - 1), c.rows);
    }
}

TEST(PaymentScheduleTest, TheDescriptionIsTextInAWholePage)
{
    const CalculatorRecord record = Record(0, 100000, 0.05, 12, 1, 0, "<b>Boat & Trailer</b>");
    EXPECT_EQ(ScheduleTitle(record, 23), "Payment Schedule for <b>Boat & Trailer</b>");
    EXPECT_EQ(ScheduleTitle(record, 24), "Deposit Schedule for <b>Boat & Trailer</b>");
    const std::string page = BuildScheduleText(record, 23);
    EXPECT_EQ(
        page.rfind("<HTML><HEAD><TITLE>Payment Schedule for &lt;b&gt;Boat &amp; Trailer&lt;/b&gt;</TITLE></HEAD>", 0),
        0u);
    EXPECT_NE(page.find("<H2><FONT COLOR=\"#000000\">Payment Schedule for &lt;b&gt;Boat &amp; Trailer&lt;/b&gt;"),
              std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</TR>\r\n</TABLE></CENTER></BODY></HTML>"));
}

// The report pages built from the sample return of ReportSample.h; every figure is
// worked out by hand there or in the comments.

#include "print/ReportPages.h"
#include "core/ModuleManager.h"
#include "html/HelpArchive.h"
#include "platform/system/Text.h"
#include "print/DepreciationReport.h"
#include "print/DisposalReport.h"
#include "print/PrintCenter.h"
#include "print/PrintOptions.h"
#include "print/PrintSeams.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "tests/print/ReportSample.h"
#include "tests/support/TestEnvironment.h"

#include <regex>

namespace {

class ReportPagesTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        sample = EnterReportSample(Forms());
    }

    static std::string Page(int page, int sort = 2) { return BuildReportPage(&theModuleManager, page, 0, sort); }

    // The cells of each row below the table headings, tags and blanks dropped, "|" after
    // each cell (a totals row also ends the table's outer cell).
    static std::vector<std::string> Rows(const std::string& html)
    {
        std::vector<std::string> rows;
        std::string text = html;
        size_t at = 0;
        while ((at = text.find("<TR>", at)) != std::string::npos) {
            size_t end = text.find("<TR>", at + 4);
            std::string row = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            at += 4;
            row = std::regex_replace(row, std::regex("</TD>"), "|");
            row = std::regex_replace(row, std::regex("<[^>]*>|\r|\n"), "");
            row = std::regex_replace(row, std::regex("&nbsp;?"), "");
            row = std::regex_replace(row, std::regex(" +\\|"), "|");
            // Not the headings of the page and of its tables.
            if (row.find('|') != std::string::npos && row.find("Summary") == std::string::npos)
                rows.push_back(row);
        }
        return rows;
    }
    static bool HasRow(const std::string& html, const std::string& row)
    {
        for (const std::string& r : Rows(html))
            if (r == row)
                return true;
        ADD_FAILURE() << "no row \"" << row << "\" among:\n" << testing::PrintToString(Rows(html));
        return false;
    }

    ReportSample sample;
};

TEST_F(ReportPagesTest, CurrentYearDepreciationGroupsByBusinessInDateOrder)
{
    const std::string page = Page(1);
    EXPECT_EQ(page.find("<HTML>\r\n<HEAD><TITLE>2007 Depreciation Summary</TITLE></HEAD>"), 0u);
    // Name | placed | life | convention | method | business use | basis | prior 179 | prior
    // bonus (no such field: 0) | prior | 179 | bonus (0) | current.
    const std::vector<std::string> rows = Rows(page);
    const std::vector<std::string> expected = {
        "Reyes Design|",
        "Printer|06/01/2005|3|HY|200DB|100.000000%|900|0|0|700.02|0|0|133.29|",
        "Camera|02/01/2007|5|HY|200DB|100.000000%|2,500|0|0|0|1,000|0|300|",
        "Laptop|03/15/2007|5|HY|200DB|100.000000%|3,000|0|0|0|0|0|600|",
        "Desk|11/10/2007|7|MQ|SL|100.000000%|1,200|0|0|0|0|0|21.43|",
        "SUBTOTALS|7,600|0|0|700.02|1,000|0|1,054.72|",
        "Reyes Rentals|",
        "Van|01/10/2006|5|HY|200DB|100.000000%|20,000|0|0|4,000|0|0|6,400|",
        "SUBTOTALS|20,000|0|0|4,000|0|0|6,400|",
        "TOTALS|27,600|0|0|4,700.02|1,000|0|7,454.72||",
    };
    ASSERT_GE(rows.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + long(expected.size())), expected);
    // Links to the copies and the businesses; the amortization table follows.
    EXPECT_NE(page.find("<A HREF=\"taxform:USWDEPR,5\">Van</A>"), std::string::npos);
    EXPECT_NE(page.find("<A HREF=\"taxform:USSCHC,2\">Reyes Rentals</A>"), std::string::npos);
    EXPECT_TRUE(HasRow(page, "Start-up costs|07/01/2006|15|Month|SL|100.000000%|9,000|0|300|1,234.99|600|"));
    EXPECT_TRUE(HasRow(page, "SUBTOTALS|9,000|0|300|1,234.99|600|"));
    EXPECT_EQ(page.substr(page.size() - 38), "</FONT>\r\n</CENTER>\r\n</BODY>\r\n</HTML>\r\n");
}

TEST_F(ReportPagesTest, FutureYearsShowFiveYearsAndTheYearsLeft)
{
    const std::string page = Page(2);
    EXPECT_EQ(page.substr(0, 77).substr(77 - 6), "<BODY>");
    EXPECT_NE(page.find("&nbsp;&nbsp;&nbsp;2008&nbsp;&nbsp;&nbsp;</TH>"), std::string::npos);
    // 3-year printer: its fourth year 7.41% of 900 = 66.69, then nothing.
    EXPECT_TRUE(HasRow(page, "Printer|06/01/2005|3|HY|200DB|900|66.69|0|0|0|0|1|"));
    EXPECT_TRUE(HasRow(page, "Camera|02/01/2007|5|HY|200DB|2,500|480|288|172.80|172.80|86.40|5|"));
    EXPECT_TRUE(HasRow(page, "Desk|11/10/2007|7|MQ|SL|1,200|171.43|171.43|171.43|171.43|171.43|7|"));
    EXPECT_TRUE(HasRow(page, "Van|01/10/2006|5|HY|200DB|20,000|3,840|2,304|2,304|1,152|0|4|"));
    // Year totals: the rows' columns summed, the last business included.
    EXPECT_TRUE(HasRow(page, "SUBTOTALS|7,600|1,678.12|1,035.43|689.83|689.83|430.63||"));
    EXPECT_TRUE(HasRow(page, "TOTALS|27,600|5,518.12|3,339.43|2,993.83|1,841.83|430.63|||"));
    EXPECT_TRUE(HasRow(page, "Start-up costs|07/01/2006|15|Month|SL|9,000|600|600|600|600|600|14|"));
}

TEST_F(ReportPagesTest, AmountsNeverPassTheBasis)
{
    // A depreciation typed over the basis shows the basis.
    Enter(FieldOf(sample.van, "DEPR"), "25,000.00");
    EXPECT_TRUE(HasRow(Page(1), "Van|01/10/2006|5|HY|200DB|100.000000%|20,000|0|0|4,000|0|0|20,000|"));
    // Five future years of 4,000 on a basis of 10,000: 4,000, 4,000, 2,000, 0, 0.
    Enter(FieldOf(sample.van, "BASIS"), "10,000.00");
    for (WORD row = 1; row <= 5; ++row) {
        CFormField* year = FieldOf(sample.van, "NYDEPR", row);
        year->SetFlag(FLD_OVERRIDDEN, 1);
        year->SetMoney(400'000);
    }
    EXPECT_TRUE(HasRow(Page(2), "Van|01/10/2006|5|HY|200DB|10,000|4,000|4,000|2,000|0|0|4|"));
}

// Listed property used 50% or less for business goes by straight line over its ADS
// period whatever its worksheet's method: the van (over 6,000 pounds, without yearly
// limits) driven 40% for business in its second year, 20% of 8,000 this year and the
// next three, 10% in its sixth.
TEST_F(ReportPagesTest, ListedPropertyUsedHalfOrLessShowsTheStraightLineItGoesBy)
{
    CFormCopy* listed = NewCopy(Forms(), "USWLISTED");
    listed->SetParent(sample.van, 1);
    Enter(FieldOf(listed, "VEHICLE"), "Over 6,000 lbs.");
    Enter(FieldOf(listed, "TOTALMILES"), "10000");
    Enter(FieldOf(listed, "BUSMILES"), "4000");
    EXPECT_TRUE(HasRow(Page(1), "Van|01/10/2006|5|HY|SL|40.000000%|20,000|0|0|4,000|0|0|1,600|"));
    EXPECT_TRUE(HasRow(Page(2), "Van|01/10/2006|5|HY|SL|20,000|1,600|1,600|1,600|800|0|4|"));
    // Driven more for business: its own method again.
    Enter(FieldOf(listed, "BUSMILES"), "6000");
    EXPECT_TRUE(HasRow(Page(1), "Van|01/10/2006|5|HY|200DB|60.000000%|20,000|0|0|4,000|0|0|3,840|"));
}

TEST_F(ReportPagesTest, AssetsBeforeNineteenEightySevenShowTheirOtherDepreciation)
{
    CFormCopy* mill = NewCopy(Forms(), "USSCHC");
    Enter(FieldOf(mill, "BUSNAME"), "Old Mill");
    CFormCopy* assets = NewCopy(Forms(), "USF4562");
    assets->SetParent(mill, 1);
    const auto older = [&](const char* name, const char* other) {
        CFormCopy* asset = NewCopy(Forms(), "USWACRS");
        asset->SetParent(assets, 1);
        for (const auto& [field, text] : std::vector<std::pair<const char*, std::string>>{{"ASSETNAME", name},
                                                                                          {"DPIS", "5/1/1985"},
                                                                                          {"BASIS", "45,000.00"},
                                                                                          {"LIFE", "5"},
                                                                                          {"CONV", "HY"},
                                                                                          {"METHOD", "ACRS"},
                                                                                          {"PRIOR", "40,000.00"},
                                                                                          {"DEPR", "2,000.00"},
                                                                                          {"OTHLIFE", "10"},
                                                                                          {"OTHCONV", "MM"},
                                                                                          {"OTHMETH", "SL"},
                                                                                          {"OTHPRIOR", "1,000.00"},
                                                                                          {"OTHDEPR", other}})
            Enter(FieldOf(asset, field), text);
    };
    older("Boiler", "0.01"); // depreciated another way as well: that way's figures
    older("Kiln", "0.00");
    const std::string page = Page(1);
    EXPECT_TRUE(HasRow(page, "Boiler|05/01/1985|10|MM|SL|100.000000%|45,000|0|0|1,000|0|0|0.01|"));
    EXPECT_TRUE(HasRow(page, "Kiln|05/01/1985|5|HY|ACRS|100.000000%|45,000|0|0|40,000|0|0|2,000|"));
    EXPECT_TRUE(HasRow(page, "SUBTOTALS|90,000|0|0|41,000|0|0|2,000.01|"));
    EXPECT_EQ(Page(18).find("Boiler"), std::string::npos);
}

TEST_F(ReportPagesTest, StatePageHasTheStateColumnsAndNoAmortization)
{
    const std::string page = Page(18);
    EXPECT_NE(page.find("<TITLE>2007 State Depreciation Summary</TITLE>"), std::string::npos);
    EXPECT_NE(page.find("<TR></TH><TH><a href=\"sort:1\">"), std::string::npos);
    EXPECT_EQ(page.find("Amortization"), std::string::npos);
    // The stand-in keeps no state amounts: present fields read 0, absent ones show "0".
    EXPECT_TRUE(HasRow(page, "Laptop|03/15/2007|5|HY|200DB|100.000000%|3,000|0|0|0|0|"));
}

TEST_F(ReportPagesTest, SortLinksReorderWithinEachBusiness)
{
    std::vector<std::string> names;
    for (const std::string& row : Rows(BuildDepreciationReport(&theModuleManager, 1, 1)))
        if (row.find("/20") != std::string::npos || row.find("/19") != std::string::npos)
            names.push_back(row.substr(0, row.find('|')));
    EXPECT_EQ(names, (std::vector<std::string>{"Camera", "Desk", "Laptop", "Printer", "Van", "Start-up costs"}));
}

TEST_F(ReportPagesTest, DisposalsByGroupThenTheUngrouped)
{
    const std::string page = Page(7, 1); // the page is always in date-sold order
    const std::vector<std::string> expected = {
        "Reyes Design|",
        "Printer|06/01/2005|08/15/2007|900|833.31|150|83.31|",
        "SUBTOTALS|900|833.31|150|83.31|",
        "Reyes Rentals|",
        "Van|01/10/2006|12/01/2007|20,000|10,400|12,000|2,400|",
        "SUBTOTALS|20,000|10,400|12,000|2,400|",
        "Assets Not Entered in Depreciation Forms|",
        "Old forklift|04/01/2001|05/05/2007|8,000|8,000|3,000|3,000|",
        "SUBTOTALS|8,000|8,000|3,000|3,000|",
        "TOTALS|28,900|19,233.31|15,150|5,483.31||",
    };
    const std::vector<std::string> rows = Rows(page);
    ASSERT_GE(rows.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + long(expected.size())), expected);
    // The group heading links to the business.
    EXPECT_NE(page.find("<A HREF=\"taxform:USSCHC,1\">Reyes Design</A>"), std::string::npos);
}

TEST_F(ReportPagesTest, CapitalGainsShortAndLongTermWithAWashSale)
{
    const std::string shortTerm = Page(16, 1);
    EXPECT_NE(shortTerm.find("<TITLE>2007 Short Term Capital Gains Summary</TITLE>"), std::string::npos);
    EXPECT_NE(shortTerm.find("<H2>2007 Short Term Capital Gains Summary</H2>"), std::string::npos);
    const std::vector<std::string> expected = {
        "100 sh Acme|02/01/2007|09/01/2007|5,000|4,000|1,000||",
        "20 sh Cedar|05/01/2007|07/01/2007|500|500|0|X|",  // the sales price as its basis
        "Bond fund|03/15/2006|03/15/2007|1,000|900|100||", // a year to the day is short term
        "TOTALS|6,500|5,400|1,100|||",
    };
    const std::vector<std::string> rows = Rows(shortTerm);
    EXPECT_EQ(rows, expected);

    // The user's mark-up is shown as text, never taken as mark-up.
    const std::string longTerm = Page(17);
    EXPECT_NE(longTerm.find(">50 sh Birch &lt;Class A&gt; &amp; Co</A>"), std::string::npos);
    EXPECT_TRUE(HasRow(longTerm, "TOTALS|2,000|2,500|-500|||"));
}

TEST_F(ReportPagesTest, HostileAndEmptyNamesAreEscapedOrBlank)
{
    CFormCopy* laptop = CopyOf(Forms(), "USWDEPR", 1);
    Enter(FieldOf(laptop, "ASSETNAME"), "A&B <Inc>");
    Enter(FieldOf(sample.design, "BUSNAME"), "</TD></TABLE><script>x</script>");
    CFormCopy* desk = CopyOf(Forms(), "USWDEPR", 2);
    Enter(FieldOf(desk, "ASSETNAME"), "");
    const std::string page = Page(1);
    EXPECT_NE(page.find(">A&amp;B &lt;Inc&gt;</A>"), std::string::npos);
    EXPECT_NE(page.find("&lt;/TD&gt;&lt;/TABLE&gt;&lt;script&gt;x&lt;/script&gt;"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<A HREF=\"taxform:USWDEPR,2\">&nbsp;</A>"), std::string::npos);
}

TEST_F(ReportPagesTest, PagesWithoutDataArchivesAndModules)
{
    // Nothing to report: the heads, zero totals and the tails.
    theModuleManager.UnloadAll();
    ASSERT_TRUE(theModuleManager.LoadModules());
    EXPECT_TRUE(HasRow(Page(1), "TOTALS|0|0|0|0|0|0|0||"));
    EXPECT_EQ(Page(1).find("Amortization"), std::string::npos);
    EXPECT_TRUE(HasRow(Page(17), "TOTALS|0|0|0|||"));
    // Pages without content.
    for (int page : {3, 4, 5, 6, 23, 24, 99})
        EXPECT_EQ(Page(page), "") << page;
    EXPECT_NE(Page(8).find("<TITLE>Adjusted Gross Income</TITLE>"), std::string::npos);
    // Archive pages: the federal filing instructions, for module 1 and by link.
    EXPECT_FALSE(BuildReportPage(&theModuleManager, 30, 1, 2).empty());
    EXPECT_FALSE(BuildReportPage(&theModuleManager, 31, 1, 2).empty());
    EXPECT_EQ(BuildReportPage(&theModuleManager, 31, 9, 2), "");
    EXPECT_EQ(LoadArchivePage("Federal Instructions/USWFilingInst.htm#top"),
              LoadArchivePage("FEDERAL INSTRUCTIONS\\uswfilinginst.htm"));
    EXPECT_EQ(LoadArchivePage("USWFilingInst.htm"), "");
    EXPECT_EQ(LoadArchivePage("Federal Instructions/"), "");
    EXPECT_EQ(LoadArchivePage("../../etc/passwd/x.htm"), "");
}

// The prior-year comparison page compares only with last year's figures there: without
// them it says so and how to bring them in, and shows this year's alone.
TEST_F(ReportPagesTest, ThePriorYearComparisonWithoutLastYearSaysSo)
{
    const std::string without = Page(26);
    EXPECT_NE(without.find("Your 2006 figures are not here"), std::string::npos) << without;
    EXPECT_NE(without.find("File &gt; Import &gt; Brelix 2006 Return"), std::string::npos) << without;
    EXPECT_EQ(without.find("<TH>Change</TH>"), std::string::npos) << without;
    Enter(Forms(), "USWPriorYr", "PYWages", "41,000.00");
    const std::string with = Page(26);
    EXPECT_EQ(with.find("figures are not here"), std::string::npos) << with;
    EXPECT_NE(with.find("<TH>Change</TH>"), std::string::npos) << with;
    EXPECT_NE(with.find("$41,000.00"), std::string::npos) << with;
}

// Reports > Paper (and Electronic) Filing Instructions and the Print Center's reports
// open each module's pages from its instructions archive: every one is there.
TEST_F(ReportPagesTest, EveryModulesFilingInstructionsAreInItsHelpArchive)
{
    ASSERT_GE(theModuleManager.GetModuleCount(), 2);
    for (int module = 1; module <= theModuleManager.GetModuleCount(); ++module) {
        for (const int page : {30, 31}) {
            const std::string text = BuildReportPage(&theModuleManager, page, module, 2);
            EXPECT_NE(text.find("Filing Instructions"), std::string::npos)
                << theModuleManager.GetModule(module)->GetName() << " page " << page;
        }
    }
}

// Every page a shipped help archive names, in its topic table or as a link in one of its
// pages (a page of the same set, a page of another set, a topic of a set), opens.
TEST_F(ReportPagesTest, EveryHelpLinkOfTheShippedArchivesOpensAPage)
{
    const std::regex href(R"re(HREF\s*=\s*"([^"]*)")re", std::regex::icase);
    const auto withoutAnchor = [](std::string link) { return link.substr(0, link.find('#')); };
    int links = 0;
    for (const char* set : {"PROGRAM HELP", "FEDERAL INSTRUCTIONS", "CA INSTRUCTIONS", "TAX GUIDE", "EXPERT HELP"}) {
        SCOPED_TRACE(set);
        CHelpArchive archive;
        ASSERT_TRUE(archive.OpenHelpSet(set));
        HelpTopicTable topics;
        ASSERT_TRUE(archive.ReadTopics(topics));
        const auto opens = [&](const std::string& link, const std::string& from) {
            const std::string page = withoutAnchor(link);
            const std::string full = page.find('/') == std::string::npos ? std::string(set) + "/" + page : page;
            EXPECT_FALSE(LoadArchivePage(full.c_str()).empty()) << from << " names " << link;
            ++links;
        };
        for (const HelpTopic& topic : topics)
            opens(topic.page, "topic " + topic.key);
        for (const std::string& name : archive.EntryNames()) {
            if (name.rfind("FILE_", 0) != 0)
                continue;
            std::string text;
            ASSERT_TRUE(archive.ReadEntry(name, text));
            for (auto it = std::sregex_iterator(text.begin(), text.end(), href); it != std::sregex_iterator(); ++it) {
                const std::string link = (*it)[1];
                if (link.rfind("topic:", 0) == 0) {
                    // "topic:<set>/<key>": the key is in that set's topic table.
                    const std::string target = link.substr(6);
                    const size_t slash = target.find('/');
                    ASSERT_NE(slash, std::string::npos) << link;
                    CHelpArchive other;
                    HelpTopicTable otherTopics;
                    ASSERT_TRUE(other.OpenHelpSet(target.substr(0, slash)) && other.ReadTopics(otherTopics)) << link;
                    std::string key = target.substr(slash + 1);
                    for (size_t at; (at = key.find("%20")) != std::string::npos;)
                        key.replace(at, 3, " ");
                    EXPECT_NE(FindHelpTopic(otherTopics, key), nullptr) << name << " names " << link;
                    ++links;
                } else if (link.find(':') == std::string::npos && !link.empty() && link[0] != '#' &&
                           EqualsNoCase(withoutAnchor(link).substr(std::max<size_t>(withoutAnchor(link).size(), 4) - 4),
                                        ".HTM")) {
                    opens(link, name);
                }
            }
        }
    }
    EXPECT_GT(links, 40);
}

TEST_F(ReportPagesTest, ThePrintCentersReportListPrintsTheSummariesFromTheReturn)
{
    SetReportPageBuilder([](int page) { return BuildReportPage(&theModuleManager, page, 0, 2); });
    MainFrame();
    PrintOptions::PdfOutput = 1;
    PrintOptions::PdfPath = TestPath("reports.pdf");
    PrintOptions::Copies = 1;
    PrintReportList({"Depreciation Summary - Current", "Capital Gains - Long Term Summary"});
    SetReportPageBuilder({});
    std::string text;
    for (int page = 1; page <= PdfPageCount(PrintOptions::PdfPath); ++page)
        text += Squeeze(PdfPageText(PrintOptions::PdfPath, page)) + "\n";
    EXPECT_NE(text.find("2007 Depreciation Summary"), std::string::npos) << text;
    EXPECT_NE(text.find("TOTALS 27,600 0 0 4,700.02 1,000 0 7,454.72"), std::string::npos) << text;
    EXPECT_NE(text.find("2007 Long Term Capital Gains Summary"), std::string::npos);
    // The description as text, wrapped in its cell.
    EXPECT_NE(text.find("50 sh Birch <Class A> &"), std::string::npos) << text;
}

} // namespace

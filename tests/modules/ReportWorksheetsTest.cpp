// The worksheets of the Reports menu against figures worked by hand: the 2008 tax
// calculator from the 2008 rate schedules (Rev. Proc. 2007-66), standard deductions
// and exemption; joint against separate returns by the 2007 rules; the financial aid
// worksheet; the prior-year comparison's changes (its import is PriorYearImportTest's).

#include "core/FieldValidation.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/modules/SampleReturns.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Joint: wages 80,000 and the spouse's 20,000; Schedule A with medical 9,000, taxes
// 3,000, mortgage interest 8,000. Jointly: medical above 7,500 is 1,500, itemized
// 12,500; taxable 100,000 - 12,500 - 6,800 = 80,700, the middle 80,725: 1,565 + 7,207.50
// + 25% of 17,025 = 13,028.75 -> 13,029.
void JointWithMedicalExpenses(CFormManager* f)
{
    Select(f, "USF1040", "FS2");
    EnterW2(f, "80,000.00", "12,000.00");
    EnterW2(f, "20,000.00", "2,000.00", true);
    NewCopy(f, "USSchA");
    Enter(f, "USSchA", "L1", "9,000.00");
    Enter(f, "USSchA", "L5", "3,000.00");
    Enter(f, "USSchA", "L10", "8,000.00");
}

} // namespace

TEST(ReportWorksheets, TaxCalculator2008TaxesNextYearByThe2008Law)
{
    struct Row
    {
        const char* name;
        std::function<void(CFormManager*)> enter;
        int64_t deduction, exemptions, taxable, tax;
        double marginal;
        int64_t tax2007;
    };
    const Row rows[] = {
        // 45,000 - 5,450 - 3,500 = 36,050: 802.50 + 15% of 24,525 (3,678.75) + 25% of
        // 3,500 (875) = 5,356.25 -> 5,356. In 2007 the Tax Table gave 5,493.
        {"single", SingleWithOneW2, 5'450'00, 3'500'00, 36'050'00, 5'356'00, 25.0, 5'493'00},
        // 91,100 - 10,900 - 4 x 3,500 = 66,200: 1,605 + 15% of 49,050 (7,357.50) + 25%
        // of 1,100 (275) = 9,237.50 -> 9,238.
        {"joint", JointWithTwoChildren, 10'900'00, 14'000'00, 66'200'00, 9'238'00, 25.0, 9'554'00},
        // Above the 2008 limits, of which one third applies: itemized 56,000 lose a third
        // of 3% of (300,000 - 159,950), 1,400.50: 54,599.50. Exemptions 7,000: 60,050 over
        // 239,950 is 25 steps, 50%, a third of it 1,166.67: 5,833.33. Taxable 239,567.17:
        // 44,828 to 200,300, then 33% of 39,267.17 = 12,958.17: 57,786.17 -> 57,786.
        {"above the limits",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS2");
             EnterW2(f, "300,000.00", "70,000.00");
             NewCopy(f, "USSchA");
             Enter(f, "USSchA", "L5", "18,000.00");
             Enter(f, "USSchA", "L6", "8,000.00");
             Enter(f, "USSchA", "L10", "24,000.00");
             Enter(f, "USSchA", "CASHCON", "6,000.00");
         },
         54'599'50, 5'833'33, 239'567'17, 57'786'00, 33.0, 59'232'00},
        // Someone can claim her: earned income plus 300 (6,300), at most 5,450; no
        // exemption. 550 at 10%: 55.
        {"a dependent",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS1");
             Check(f, "USF1040", "TPDependent");
             EnterW2(f, "6,000.00", "100.00");
         },
         5'450'00, 0, 550'00, 55'00, 10.0, 66'00},
        // The same with the box ticked on the calculator only (someone can claim him in
        // 2008, not in 2007): 5,450 and no exemption of his own, 550 at 10%: 55. In 2007
        // 6,000 - 5,350 - 3,400 left nothing to tax.
        {"a dependent by the calculator's box",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS1");
             EnterW2(f, "6,000.00", "100.00");
             NewCopy(f, "USWTAXCALC");
             Check(f, "USWTAXCALC", "Dependent08");
         },
         5'450'00, 0, 550'00, 55'00, 10.0, 0},
        // A dependent who earns little: wages 500 and interest 2,500 typed for 2008. The
        // larger of 900 and 500 + 300 is 900; 3,000 - 900 = 2,100 at 10%: 210. In 2007 the
        // 850 minimum took the wages whole.
        {"a dependent who earns little",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS1");
             Check(f, "USF1040", "TPDependent");
             EnterW2(f, "500.00", "0.00");
             NewCopy(f, "USWTAXCALC");
             Enter(f, "USWTAXCALC", "Interest08", "2,500.00");
         },
         900'00, 0, 2'100'00, 210'00, 10.0, 0},
        // A dependent in 2007 who no one can claim in 2008 (the box cleared on the
        // calculator): the full 5,450 and her own 3,500 leave nothing of 6,000 to tax.
        {"no longer a dependent",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS1");
             Check(f, "USF1040", "TPDependent");
             EnterW2(f, "6,000.00", "100.00");
             NewCopy(f, "USWTAXCALC");
             // Cleared as the form clears a box: the entry stays the user's.
             CFormField* box = FieldOf(f, "USWTAXCALC", "Dependent08");
             box->SetCheck(false);
             box->SetFlag(FLD_ENTRYMARK, true);
             box->Changed();
         },
         5'450'00, 3'500'00, 0, 0, 0.0, 66'00},
        // Typed over: married in 2008, 80,000 of wages, two exemptions. 80,000 - 10,900
        // - 7,000 = 62,100: 1,605 + 15% of 46,050 (6,907.50) = 8,512.50 -> 8,513.
        {"next year's own figures",
         [](CFormManager* f) {
             SingleWithOneW2(f);
             NewCopy(f, "USWTAXCALC");
             Enter(f, "USWTAXCALC", "Status08", "Married filing jointly");
             Enter(f, "USWTAXCALC", "Wages08", "80,000.00");
             Enter(f, "USWTAXCALC", "ExemptCount08", "2");
         },
         10'900'00, 7'000'00, 62'100'00, 8'513'00, 15.0, 5'493'00},
        // A net capital gain by the 2008 worksheet. Single, 45,000 of wages and a
        // long-term gain of 10,000: 55,000 - 5,450 - 3,500 = 46,050. The 36,050 below the
        // gain already reach 32,550, so all 10,000 at 15% (1,500) on 5,356 for the
        // 36,050: 6,856, against 7,856 on all of it (4,481.25 + 25% of 13,500). In 2007
        // 1,500 on the table's 5,493 for 36,250.
        {"a long-term gain at 15%",
         [](CFormManager* f) {
             SingleWithOneW2(f);
             EnterSale(f, {"3/1/2005", "6/15/2007", "25,000", "15,000"});
         },
         5'450'00, 3'500'00, 46'050'00, 6'856'00, 15.0, 6'993'00},
        // Single, 30,000 of wages and a long-term gain of 15,000: taxable 36,050, 21,050
        // of it ordinary (802.50 + 15% of 13,025 = 2,756.25 -> 2,756); of the gain 11,500
        // reach 32,550 at 0%, 3,500 above it at 15% (525): 3,281. In 2007 10,600 at 5%
        // (530), 4,400 at 15% (660) and the table's 2,800 for 21,250: 3,990.
        {"a long-term gain across the top of the 0% band",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS1");
             EnterW2(f, "30,000.00", "3,000.00");
             EnterSale(f, {"3/1/2005", "6/15/2007", "25,000", "10,000"});
         },
         5'450'00, 3'500'00, 36'050'00, 3'281'00, 15.0, 3'990'00},
        // A short-term gain is no net capital gain: 10,000 with 45,000 of wages are taxed
        // 7,856 by the schedule, as in 2007 the table's 7,993 for 46,250.
        {"a short-term gain at the ordinary rates",
         [](CFormManager* f) {
             SingleWithOneW2(f);
             EnterSale(f, {"1/10/2007", "6/15/2007", "20,000", "10,000"});
         },
         5'450'00, 3'500'00, 46'050'00, 7'856'00, 25.0, 7'993'00},
        // The gain is part of the other income: with that typed down to nothing, the
        // 10,000 gain carried from the return is taxed no more, and 45,000 of wages are
        // taxed as in the single case, 5,356.
        {"a gain whose income is typed away",
         [](CFormManager* f) {
             SingleWithOneW2(f);
             EnterSale(f, {"3/1/2005", "6/15/2007", "25,000", "15,000"});
             NewCopy(f, "USWTAXCALC");
             Enter(f, "USWTAXCALC", "Other08", "0.00");
         },
         5'450'00, 3'500'00, 36'050'00, 5'356'00, 25.0, 6'993'00},
        // Typed over: married in 2008 with 50,000 of wages and a gain of 20,000 expected.
        // 70,000 - 10,900 - 7,000 = 52,100, the gain all below 65,100 at 0%; 32,100 at
        // 1,605 + 15% of 16,050 = 4,012.50 -> 4,013.
        {"next year's gain typed in",
         [](CFormManager* f) {
             SingleWithOneW2(f);
             NewCopy(f, "USWTAXCALC");
             Enter(f, "USWTAXCALC", "Status08", "Married filing jointly");
             Enter(f, "USWTAXCALC", "Wages08", "50,000.00");
             Enter(f, "USWTAXCALC", "Other08", "20,000.00");
             Enter(f, "USWTAXCALC", "Gain08", "20,000.00");
             Enter(f, "USWTAXCALC", "ExemptCount08", "2");
         },
         10'900'00, 7'000'00, 52'100'00, 4'013'00, 0.0, 5'493'00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        row.enter(f);
        if (!CopyOf(f, "USWTAXCALC")) {
            ASSERT_NE(NewCopy(f, "USWTAXCALC"), nullptr);
        }
        EXPECT_EQ(MoneyOf(f, "USWTAXCALC", "Deduct08"), row.deduction);
        EXPECT_EQ(MoneyOf(f, "USWTAXCALC", "Exempt08"), row.exemptions);
        EXPECT_EQ(MoneyOf(f, "USWTAXCALC", "Taxable08"), row.taxable);
        EXPECT_EQ(MoneyOf(f, "USWTAXCALC", "Tax08"), row.tax);
        EXPECT_DOUBLE_EQ(FieldOf(f, "USWTAXCALC", "Marginal08")->GetDecimal(), row.marginal);
        EXPECT_EQ(MoneyOf(f, "USWTAXCALC", "Tax07"), row.tax2007);
        EXPECT_EQ(MoneyOf(f, "USWTAXCALC", "Change08"), row.tax - row.tax2007);
        // The return's own 2007 worksheet is not touched by the calculator.
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "Tax"), row.tax2007);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L44"), row.tax2007);
    }
}

TEST(ReportWorksheets, JointAgainstSeparateReturns)
{
    struct Row
    {
        const char* name;
        std::function<void(CFormManager*)> enter;
        int64_t youTaxable, youTax, spouseTaxable, spouseTax, jointTax;
        bool itemize;
        const char* result;
    };
    const Row rows[] = {
        // You: 52,000 + half the interest 300 - 5,350 - 3 x 3,400 (both children) =
        // 36,750; the middle 36,775: 4,386.25 + 25% of 4,925 = 5,617.50 -> 5,618.
        // Spouse: 38,800 - 5,350 - 3,400 = 30,050; the middle 30,075: 782.50 + 15% of
        // 22,250 = 4,120. You claim both children: the child tax credit of 2,000 (AGI
        // 52,300, below the separate threshold of 55,000) leaves 3,618. Jointly 9,554 less
        // 2,000 = 7,554. Together 7,738, 184 more than jointly.
        {"two salaries", JointWithTwoChildren, 36'750'00, 3'618'00, 30'050'00, 4'120'00, 7'554'00, false,
         "Filing jointly saves $184.00."},
        // Half of Schedule A each. You: medical 4,500 under 7.5% of 80,000; taxes 1,500
        // and interest 4,000: 5,500, less two thirds of 3% of the 1,800 above the separate
        // limit of 78,200 (36): 5,464. 80,000 - 5,464 - 3,400 = 71,136; the middle 71,125:
        // 12,486.25 + 28% of 6,875 = 14,411.25 -> 14,411. Spouse: medical 4,500 - 1,500
        // = 3,000, with 1,500 and 4,000: 8,500; 20,000 - 8,500 - 3,400 = 8,100; the middle
        // 8,125: 782.50 + 45 = 827.50 -> 828. Together 15,239, less than both taking the
        // standard deduction (14,453 + 1,300 = 15,753); 2,210 more than jointly.
        {"itemized separately", JointWithMedicalExpenses, 71'136'00, 14'411'00, 8'100'00, 828'00, 13'029'00, true,
         "Filing jointly saves $2,210.00."},
        // All of Schedule A to the spouse: itemizing costs 15,951 (you: 76,600, the middle
        // 76,625: 12,486.25 + 28% of 12,375 = 15,951.25) + 0, so both take the standard
        // deduction. You: 80,000 - 5,350 - 3,400 = 71,250, the middle 71,275: 12,486.25 +
        // 28% of 7,025 = 14,453.25 -> 14,453; spouse: 11,250, the middle 11,275: 782.50 +
        // 517.50 = 1,300. Together 15,753.
        {"the share moved",
         [](CFormManager* f) {
             JointWithMedicalExpenses(f);
             Enter(f, "USWJtVsSep", "TPShare", "0");
         },
         71'250'00, 14'453'00, 11'250'00, 1'300'00, 13'029'00, false, "Filing jointly saves $2,724.00."},
        // State income tax: each deducts what his or her own W-2s withheld (IRS
        // Publication 504), the rest of Schedule A is halved. Wages 49,480 (1,900 state
        // tax withheld) and 31,880 (1,000); real estate tax 2,000, mortgage interest
        // 9,000, gifts 500. Jointly: 81,360 - 14,400 - 6,800 = 60,160, the middle 60,175:
        // 1,565 + 15% of 44,525 = 8,243.75 -> 8,244. You: 1,900 + 1,000 + 4,500 + 250 =
        // 7,650; 49,480 - 7,650 - 3,400 = 38,430, the middle 38,425: 4,386.25 + 25% of
        // 6,575 = 6,030. Spouse: 1,000 + 1,000 + 4,500 + 250 = 6,750; 31,880 - 6,750 -
        // 3,400 = 21,730, the middle 21,725: 782.50 + 15% of 13,900 = 2,867.50 -> 2,868.
        // (Halving the state tax as well gave 6,143 and 2,800.) Standard deductions would
        // cost 6,605 + 3,078.
        {"state tax withheld from each",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS2");
             Enter(FieldOf(EnterW2(f, "49,480.00", "5,000.00"), "STWH1"), "1,900.00");
             Enter(FieldOf(EnterW2(f, "31,880.00", "2,000.00", true), "STWH1"), "1,000.00");
             NewCopy(f, "USSchA");
             Enter(f, "USSchA", "L6", "2,000.00");
             Enter(f, "USSchA", "L10", "9,000.00");
             Enter(f, "USSchA", "CASHCON", "500.00");
         },
         38'430'00, 6'030'00, 21'730'00, 2'868'00, 8'244'00, true, "Filing jointly saves $654.00."},
        // Mortgage insurance premiums: halved, each half worked out on that spouse's own
        // AGI from $50,000 by $500 steps. Wages 95,000 and 15,000; real estate tax 4,000,
        // mortgage interest 10,000, premiums 2,000. Jointly AGI 110,000 is above 109,000:
        // line 13 is 0; 110,000 - 14,000 - 6,800 = 89,200, the middle 89,225: 8,772.50 +
        // 25% of 25,525 = 15,153.75 -> 15,154. You: 95,000 is above 54,500, no premiums;
        // 2,000 + 5,000 = 7,000 less two thirds of 3% of the 16,800 above 78,200 (336):
        // 6,664; 95,000 - 6,664 - 3,400 = 84,936, the middle 84,925: 12,486.25 + 28% of
        // 20,675 = 18,275.25 -> 18,275. Spouse: all of the 1,000 at 15,000; 2,000 + 5,000
        // + 1,000 = 8,000; 15,000 - 8,000 - 3,400 = 3,600, the middle 3,625: 362.50 ->
        // 363. Standard deductions would cost 18,653 + 628.
        {"mortgage insurance premiums on each spouse's AGI",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS2");
             EnterW2(f, "95,000.00", "0");
             EnterW2(f, "15,000.00", "0", true);
             NewCopy(f, "USSchA");
             Enter(f, "USSchA", "L6", "4,000.00");
             Enter(f, "USSchA", "L10", "10,000.00");
             Enter(f, "USSchA", "MortInsPaid", "2,000.00");
         },
         84'936'00, 18'275'00, 3'600'00, 363'00, 15'154'00, true, "Filing jointly saves $3,484.00."},
        // A long-term gain of 20,000, half each. Jointly: wages 60,000 and 30,000, taxable
        // 110,000 - 10,700 - 6,800 = 92,500; line 7 of the capital gain worksheet, 72,500, is
        // above 63,700: the gain at 15% (3,000) and the middle 72,525: 8,772.50 + 25% of
        // 8,825 = 10,978.75 -> 10,979: 13,979. You: 70,000 - 8,750 = 61,250; 51,250 above
        // 31,850: 1,500 and the middle 51,275: 4,386.25 + 25% of 19,425 = 9,242.50 ->
        // 9,243: 10,743. Spouse: 40,000 - 8,750 = 31,250; line 7 21,250, so all 10,000 at
        // 5% (500) and the middle 21,275: 782.50 + 15% of 13,450 = 2,800: 3,300.
        {"a long-term gain divided",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS2");
             EnterW2(f, "60,000.00", "0");
             EnterW2(f, "30,000.00", "0", true);
             CFormCopy* sale = NewCopy(f, "USDCAPGAIN");
             Enter(FieldOf(sale, "ACQUIRED"), "3/1/2005");
             Enter(FieldOf(sale, "SOLD"), "6/15/2007");
             Enter(FieldOf(sale, "SALES"), "50,000");
             Enter(FieldOf(sale, "BASIS"), "30,000");
         },
         61'250'00, 10'743'00, 31'250'00, 3'300'00, 13'979'00, false, "Filing jointly saves $64.00."},
        // Not a joint return: nothing to compare.
        {"single", SingleWithOneW2, 0, 0, 0, 0, 0, false, "This comparison is for joint returns."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        row.enter(f);
        EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "TTaxable"), row.youTaxable);
        EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "TTotalTax"), row.youTax);
        EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "STaxable"), row.spouseTaxable);
        EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "STotalTax"), row.spouseTax);
        EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "JTotalTax"), row.jointTax);
        EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "Savings"), row.youTax + row.spouseTax - row.jointTax);
        EXPECT_EQ(FieldOf(f, "USWJtVsSep", "SepItemize")->GetCheck() != 0, row.itemize);
        EXPECT_EQ(TextOf(FieldOf(f, "USWJtVsSep", "Result")), row.result);
    }

    // Each keeps his or her own withholding: you 6,100 against 3,618, the spouse 4,200
    // against 4,120; jointly 10,300 against 7,554.
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    JointWithTwoChildren(f);
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "TRefundOwe"), 2'482'00);
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "SRefundOwe"), 80'00);
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "JRefundOwe"), 2'746'00);
}

// The child tax credit the tax leaves unused comes back as the additional credit, on
// each separate return as on the joint one, and the refunds are compared.
TEST(ReportWorksheets, JointAgainstSeparateCountsTheAdditionalChildTaxCredit)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Select(f, "USF1040", "FS2");
    EnterW2(f, "30,000.00", "2,000.00");
    EnterW2(f, "10,000.00", "500.00", true);
    EnterDependent(f, 1, "Anna Cole", true);
    EnterDependent(f, 2, "Ben Cole", true);
    EnterDependent(f, 3, "Cara Cole", true);
    // Jointly: 40,000 - 10,700 - 5 x 3,400 = 12,300, the middle 12,325: 1,233, all of it
    // taken by the credit of 3,000. Of the 1,767 left, 15% of (40,000 - 11,750) allows
    // all: line 71 is 2,500 + 1,767.
    EXPECT_EQ(MoneyOf(f, "USF1040", "L68"), 1'767'00);
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "JTotalTax"), 0);
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "JPayments"), 4'267'00);
    // You, with the three children: 30,000 - 5,350 - 4 x 3,400 = 11,050, the middle
    // 11,075: 782.50 + 15% of 3,250 = 1,270, all taken by the credit; the 1,730 left is
    // below 15% of (30,000 - 11,750) = 2,737.50. The spouse: 10,000 - 5,350 - 3,400 =
    // 1,250, the middle 1,262.50: 126.
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "TTax"), 1'270'00);
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "TTotalTax"), 0);
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "TPayments"), 3'730'00);
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "STotalTax"), 126'00);
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "SPayments"), 500'00);
    // 4,267 back jointly against 3,730 + 374.
    EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "Savings"), 163'00);
    EXPECT_EQ(TextOf(FieldOf(f, "USWJtVsSep", "Result")), "Filing jointly saves $163.00.");
}

// The dependents the taxpayer claims separately are some of the return's own: a number
// above those on line 6c is refused as it is typed, and the bound follows the return.
TEST(ReportWorksheets, JointAgainstSeparateRefusesMoreDependentsThanTheReturnHas)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    JointWithTwoChildren(f);
    CFormField* claimed = FieldOf(f, "USWJtVsSep", "TPDeps");
    ASSERT_NE(claimed, nullptr);
    const auto typed = [claimed](const char* text) { return CheckFieldEntry(text, GetFieldLimits(*claimed, 0)); };
    EXPECT_EQ(claimed->GetIntegerMax(), 2);
    EXPECT_TRUE(typed("2").accepted);
    EXPECT_TRUE(typed("0").accepted);
    const FieldEntry three = typed("3");
    EXPECT_FALSE(three.accepted);
    EXPECT_EQ(three.hint, "Please enter a number between 0 and 2");
    // A third dependent allows three; with none listed, none can be claimed.
    EnterDependent(f, 3, "Cara Smith");
    EXPECT_TRUE(typed("3").accepted);
    Enter(f, "USF1040", "DepName", "", 1);
    Enter(f, "USF1040", "DepName", "", 2);
    Enter(f, "USF1040", "DepName", "", 3);
    EXPECT_EQ(claimed->GetIntegerMax(), 0);
    EXPECT_FALSE(typed("1").accepted);
}

TEST(ReportWorksheets, FinancialAidWorksheetTakesTheFiguresTheApplicationAsksFor)
{
    struct Row
    {
        const char* name;
        std::function<void(CFormManager*)> enter;
        int64_t agi, incomeTax, exemptions, earnedYou, earnedSpouse, untaxed;
    };
    const Row rows[] = {
        // A 3,000 401(k) deferral (box 12, code D) and 250 of tax-exempt interest are
        // untaxed income; each spouse's wages are his or her earnings.
        {"joint",
         [](CFormManager* f) {
             CFormCopy* w2 = EnterW2(f, "52,000.00", "6,100.00");
             Enter(FieldOf(w2, "Code1"), "D");
             Enter(FieldOf(w2, "Other1"), "3,000.00");
             Enter(FieldOf(w2, "Code2"), "C"); // group-term life insurance: taxed already
             Enter(FieldOf(w2, "Other2"), "90.00");
             Select(f, "USF1040", "FS2");
             EnterW2(f, "38,500.00", "4,200.00", true);
             NewCopy(f, "USSchB");
             Enter(f, "USSchB", "INTAMT", "600.00", 1);
             EnterDependent(f, 1, "Anna Smith");
             EnterDependent(f, 2, "Ben Smith");
             Enter(f, "USF1040", "L8b", "250.00");
         },
         91'100'00, 9'554'00, 4, 52'000'00, 38'500'00, 3'250'00},
        // The business profit of 54,000 is earned; the tax on line 57 is the income tax
        // alone (6,780), without the self-employment tax.
        {"self-employed", SelfEmployed, 50'185'00, 6'780'00, 1, 54'000'00, 0, 0},
        // A business loss is not earned income: the wages alone. AGI 20,000 - 3,000;
        // taxable 17,000 - 5,350 - 3,400 = 8,250, the middle 8,275: 782.50 + 67.50 = 850.
        {"a business loss",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS1");
             EnterW2(f, "20,000.00", "1,000.00");
             CFormCopy* business = NewCopy(f, "USSCHC");
             Enter(FieldOf(business, "L27"), "3,000.00");
         },
         17'000'00, 850'00, 1, 20'000'00, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        ASSERT_NE(NewCopy(f, "USWFAFSAIntro"), nullptr);
        row.enter(f);
        EXPECT_EQ(MoneyOf(f, "USWFAFSAIntro", "AGI"), row.agi);
        EXPECT_EQ(MoneyOf(f, "USWFAFSAIntro", "IncomeTax"), row.incomeTax);
        EXPECT_EQ(FieldOf(f, "USWFAFSAIntro", "Exemptions")->GetInteger(), row.exemptions);
        EXPECT_EQ(MoneyOf(f, "USWFAFSAIntro", "EarnedTP"), row.earnedYou);
        EXPECT_EQ(MoneyOf(f, "USWFAFSAIntro", "EarnedSP"), row.earnedSpouse);
        EXPECT_EQ(MoneyOf(f, "USWFAFSAIntro", "Untaxed"), row.untaxed);
    }
}

TEST(ReportWorksheets, PriorYearComparisonShowsTheChangeFromWhatWasTyped)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    SingleWithOneW2(f);
    Enter(f, "USWPriorYr", "PYWages", "41,000.00");
    Enter(f, "USWPriorYr", "PYTotalTax", "4,950.00");
    Enter(f, "USWPriorYr", "PYRefundOwe", "-120.00");
    // 45,000 - 41,000; 5,493 - 4,950; a refund of 307 after 120 owed.
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CYWages"), 45'000'00);
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CHWages"), 4'000'00);
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CHTotalTax"), 543'00);
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CHRefundOwe"), 427'00);
    // A row without last year's figure changes by all of this year's.
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CHAGI"), 45'000'00);
    EXPECT_EQ(TextOf(FieldOf(f, "USWPriorYr", "LastYearNote")), "");
}

// Without a figure of last year's return the worksheet compares nothing: it says the
// 2006 figures are missing and how to bring them in, and shows no change. A 0 typed as
// last year's figure is one.
TEST(ReportWorksheets, PriorYearComparisonWithoutLastYearSaysSo)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    SingleWithOneW2(f);
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CYWages"), 45'000'00);
    EXPECT_EQ(FieldOf(f, "USWPriorYr", "HaveLastYear")->GetCheck(), 0);
    EXPECT_EQ(TextOf(FieldOf(f, "USWPriorYr", "LastYearNote")),
              "Your 2006 figures are not here, so nothing is compared yet.");
    EXPECT_EQ(TextOf(FieldOf(f, "USWPriorYr", "LastYearHow")),
              "Import your 2006 return (File > Import > Brelix 2006 Return), or type them in.");
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CHWages"), 0);
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CHRefundOwe"), 0);

    Enter(f, "USWPriorYr", "PYInterest", "0");
    EXPECT_EQ(FieldOf(f, "USWPriorYr", "HaveLastYear")->GetCheck(), 1);
    EXPECT_EQ(TextOf(FieldOf(f, "USWPriorYr", "LastYearNote")), "");
    EXPECT_EQ(TextOf(FieldOf(f, "USWPriorYr", "LastYearHow")), "");
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CHWages"), 45'000'00);
}

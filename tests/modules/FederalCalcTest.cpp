// The federal calculations for 2007 against returns worked by hand from the 2007 Form
// 1040 instructions: the Tax Table below $100,000 of taxable income, the rate
// schedules above, the standard deduction, exemptions and their phase-out, Schedule A
// and the itemized-deduction limit, Schedule B, Schedule C with self-employment tax, the
// child tax credit (line 52) and the additional child tax credit of Form 8812 (line 68).

#include "tests/modules/ModuleHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Expected
{
    int64_t agi;
    int64_t deduction;
    int64_t exemptions;
    int64_t taxable;
    int64_t tax;       // line 44
    int64_t totalTax;  // line 63
    int64_t refundOwe; // positive: refund; negative: owed
    int64_t childCredit = 0;      // line 52, the only credit: line 56
    int64_t additionalCredit = 0; // line 68, among the payments of line 71
};

struct Return
{
    const char* name;
    void (*enter)(CFormManager*);
    Expected expected;
};

const Return kReturns[] = {
    // Single, one W-2. Taxable 45,000 - 5,350 - 3,400 = 36,250; the Tax Table line
    // 36,250-36,300 taxes its middle, 36,275: 4,386.25 + 25% of 4,425 = 5,492.50 -> 5,493.
    {"single with one W-2",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         EnterW2(f, "45,000.00", "5,800.00");
     },
     {45'000'00, 5'350'00, 3'400'00, 36'250'00, 5'493'00, 5'493'00, 307'00}},
    // Married filing jointly, two W-2s, $600 of interest on Schedule B, two children.
    // AGI 91,100; taxable 91,100 - 10,700 - 4 x 3,400 = 66,800; the middle of its line,
    // 66,825: 8,772.50 + 25% of 3,125 = 9,553.75 -> 9,554; withheld 10,300.
    {"married filing jointly with two W-2s and interest",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         EnterW2(f, "52,000.00", "6,100.00");
         EnterW2(f, "38,500.00", "4,200.00", true);
         NewCopy(f, "USSchB");
         Enter(f, "USSchB", "PAYER", "First Bank", 1);
         Enter(f, "USSchB", "INTAMT", "420.00", 1);
         Enter(f, "USSchB", "PAYER", "Credit Union", 2);
         Enter(f, "USSchB", "INTAMT", "180.00", 2);
         EnterDependent(f, 1, "Anna Smith");
         EnterDependent(f, 2, "Ben Smith");
     },
     {91'100'00, 10'700'00, 13'600'00, 66'800'00, 9'554'00, 9'554'00, 746'00}},
    // Itemizing: Schedule A taxes 7,300, mortgage interest 9,800, gifts 1,500; medical
    // 2,000 is under 7.5% of AGI (6,375). Taxable 85,000 - 18,600 - 3,400 = 63,000;
    // middle 63,025: 4,386.25 + 25% of 31,175 = 12,180.00.
    {"itemizing with Schedule A",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         EnterW2(f, "85,000.00", "14,000.00");
         NewCopy(f, "USSchA");
         Enter(f, "USSchA", "L1", "2,000.00");
         Enter(f, "USSchA", "L5", "4,200.00");
         Enter(f, "USSchA", "L6", "3,100.00");
         Enter(f, "USSchA", "L10", "9,800.00");
         Enter(f, "USSchA", "CASHCON", "1,500.00");
     },
     {85'000'00, 18'600'00, 3'400'00, 63'000'00, 12'180'00, 12'180'00, 1'820'00}},
    // Head of household with one child, a balance due. Taxable 40,000 - 7,850 - 6,800 =
    // 25,350; the printed Tax Table line 25,350-25,400 reads 3,246 for this status.
    {"a balance due",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS4");
         EnterW2(f, "40,000.00", "2,000.00");
         EnterDependent(f, 1, "Cara Jones");
     },
     {40'000'00, 7'850'00, 6'800'00, 25'350'00, 3'246'00, 3'246'00, -1'246'00}},
    // Schedule C net profit 54,000: net earnings 92.35% = 49,869; self-employment tax
    // 12.4% (6,183.76) + 2.9% (1,446.20) = 7,629.96, on Form 1040 in whole dollars 7,630,
    // half deducted (3,814.98 -> 3,815): AGI 50,185. Taxable 41,435; middle of
    // 41,400-41,450: 4,386.25 + 25% of 9,575 = 6,780. Estimated payments 10,000 leave
    // 4,410 to pay.
    {"self-employed with Schedule C",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         CFormCopy* business = NewCopy(f, "USSCHC");
         Enter(FieldOf(business, "BUSNAME"), "Smith Consulting");
         Enter(FieldOf(business, "L1"), "60,000.00");
         Enter(FieldOf(business, "L22"), "5,000.00");
         Enter(FieldOf(business, "L25"), "1,000.00");
         Enter(f, "USF1040", "L65", "10,000");
     },
     {50'185'00, 5'350'00, 3'400'00, 41'435'00, 6'780'00, 14'410'00, -4'410'00}},
    // Schedule SE's line 6 is half of its line 5 as shown, in whole dollars, halves up.
    // Net profit 73,000: net earnings 67,415.50; 8,359.52 + 1,955.05 = 10,314.57, shown
    // 10,315; half 5,157.50 -> 5,158 (not half of the cents, 5,157.29 -> 5,157). AGI
    // 67,842; taxable 59,092, middle of 59,050-59,100: 4,386.25 + 25% of 27,225 =
    // 11,192.50 -> 11,193; with line 58 21,508, all owed.
    {"half of the self-employment tax as shown",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         CFormCopy* business = NewCopy(f, "USSCHC");
         Enter(FieldOf(business, "L1"), "73,000.00");
     },
     {67'842'00, 5'350'00, 3'400'00, 59'092'00, 11'193'00, 21'508'00, -21'508'00}},
    // Each spouse's Schedule SE: net profit 20,020 each, net earnings 18,488.47, tax
    // 2,292.57 + 536.17 = 2,828.74, shown 2,829, half 1,414.50 -> 1,415. Line 58 2,829 +
    // 2,829 = 5,658 and line 27 1,415 + 1,415 = 2,830 (the cents together would give
    // 5,657 and 2,829). AGI 40,040 - 2,830 = 37,210; taxable 37,210 - 10,700 - 6,800 =
    // 19,710, middle 19,725: 1,565 + 15% of 4,075 = 2,176.25 -> 2,176; total 7,834.
    {"each spouse's self-employment tax rounded on its own schedule",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         CFormCopy* yours = NewCopy(f, "USSCHC");
         Enter(FieldOf(yours, "L1"), "20,020.00");
         CFormCopy* spouses = NewCopy(f, "USSCHC");
         Enter(FieldOf(spouses, "L1"), "20,020.00");
         Enter(FieldOf(spouses, "Spouse"), "1");
     },
     {37'210'00, 10'700'00, 6'800'00, 19'710'00, 2'176'00, 7'834'00, -7'834'00}},
    // Above the limits: AGI 300,000, joint. Itemized 56,000 lose the smaller of 3% of
    // (300,000 - 156,400) = 4,308 and 80% of 56,000, by two thirds: 2,872 -> 53,128.
    // Two exemptions (6,800): (300,000 - 234,600) / 2,500 = 26.16 -> 27 steps, 54%, by
    // two thirds 36% -> 4,352. Taxable 242,520 from schedule Y-1: 43,830.50 + 33% of
    // 46,670 = 59,231.60, rounded to 59,232.
    {"high income with both limits",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         EnterW2(f, "300,000.00", "70,000.00");
         NewCopy(f, "USSchA");
         Enter(f, "USSchA", "L5", "18,000.00");
         Enter(f, "USSchA", "L6", "8,000.00");
         Enter(f, "USSchA", "L10", "24,000.00");
         Enter(f, "USSchA", "CASHCON", "6,000.00");
     },
     {300'000'00, 53'128'00, 4'352'00, 242'520'00, 59'232'00, 59'232'00, 10'768'00}},
    // Mortgage insurance premiums in the phase-out: AGI 104,300 is 4,300 above 100,000,
    // five steps of $1,000 or part of it, so the worksheet keeps half of 1,500: line 13
    // 750. Itemized 5,000 + 12,000 + 750 = 17,750, below the overall limit. Taxable
    // 104,300 - 17,750 - 3,400 = 83,150; the middle 83,175: 15,698.75 + 28% of 6,075 =
    // 17,399.75 -> 17,400.
    {"itemizing with mortgage insurance premiums in the phase-out",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         EnterW2(f, "104,300.00", "20,000.00");
         NewCopy(f, "USSchA");
         Enter(f, "USSchA", "L5", "5,000.00");
         Enter(f, "USSchA", "L10", "12,000.00");
         Enter(f, "USSchA", "MortInsPaid", "1,500.00");
     },
     {104'300'00, 17'750'00, 3'400'00, 83'150'00, 17'400'00, 17'400'00, 2'600'00}},
    // Above $109,000 the premiums give nothing (line 13 is 0), and the overall limit
    // still leaves line 14, investment interest (field L13), alone: the return above
    // with 5,000 of it and 3,000 of premiums. Itemized 61,000, of which 56,000 are
    // limited: the same 2,872 -> 58,128. Taxable 300,000 - 58,128 - 4,352 = 237,520:
    // 43,830.50 + 33% of 41,670 = 57,581.60 -> 57,582.
    {"high income with investment interest and premiums",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         EnterW2(f, "300,000.00", "70,000.00");
         NewCopy(f, "USSchA");
         Enter(f, "USSchA", "L5", "18,000.00");
         Enter(f, "USSchA", "L6", "8,000.00");
         Enter(f, "USSchA", "L10", "24,000.00");
         Enter(f, "USSchA", "MortInsPaid", "3,000.00");
         Enter(f, "USSchA", "L13", "5,000.00");
         Enter(f, "USSchA", "CASHCON", "6,000.00");
     },
     {300'000'00, 58'128'00, 4'352'00, 237'520'00, 57'582'00, 57'582'00, 12'418'00}},
    // Someone can claim her: no exemption, and a standard deduction of earned income
    // plus 300 (6,300, above 850) but at most 5,350. Taxable 650; middle of 650-675:
    // 66.25 -> 66.
    {"a dependent with a summer job",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         Check(f, "USF1040", "TPDependent");
         EnterW2(f, "6,000.00", "100.00");
     },
     {6'000'00, 5'350'00, 0, 650'00, 66'00, 66'00, 34'00}},
    // Form 1040 and Schedule A are in whole dollars, each line rounded as the form shows
    // it: wages 52,328.40 are 52,328; Schedule A line 3, 7.5% of 52,328 = 3,924.60 ->
    // 3,925, line 4 1,075; taxes 5,500; interest 9,000; gifts 1,200 + 800; job expenses
    // 2,000 + 300 + 300 less 2% (1,046.56 -> 1,047) = 1,553: 19,128. Taxable 52,328 -
    // 19,128 - 3,400 = 29,800; the line 29,800-29,850: 782.50 + 15% of 22,000 = 4,082.50
    // -> 4,083.
    {"cents on the W-2 and Schedule A's percentages",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         EnterW2(f, "52,328.40", "6,100.00");
         NewCopy(f, "USSchA");
         Enter(f, "USSchA", "L1", "5,000.00");
         Enter(f, "USSchA", "L5", "2,500.00");
         Enter(f, "USSchA", "L6", "3,000.00");
         Enter(f, "USSchA", "L10", "9,000.00");
         Enter(f, "USSchA", "CASHCON", "1,200.00");
         Enter(f, "USSchA", "L16", "800.00");
         Enter(f, "USSchA", "L20", "2,000.00");
         Enter(f, "USSchA", "L21", "300.00");
         Enter(f, "USSchA", "L22", "300.00");
     },
     {52'328'00, 19'128'00, 3'400'00, 29'800'00, 4'083'00, 4'083'00, 2'017'00}},
    // Born before January 2, 1943, and blind: two additional amounts of 1,300.
    {"single, over 65 and blind",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         Check(f, "USF1040", "TP65");
         Check(f, "USF1040", "TPBlind");
         EnterW2(f, "20,000.00", "1,000.00");
     },
     // 20,000 - 7,950 - 3,400 = 8,650; middle 8,675: 782.50 + 15% of 850 = 910.
     {20'000'00, 7'950'00, 3'400'00, 8'650'00, 910'00, 910'00, 90'00}},
    // The child tax credit. Joint, two qualifying children, wages 109,000, 13,000
    // withheld: taxable 109,000 - 10,700 - 4 x 3,400 = 84,700; the middle 84,725: 8,772.50
    // + 25% of 21,025 = 14,028.75 -> 14,029. AGI below the joint threshold of 110,000:
    // 2 x 1,000, line 57 14,029 - 2,000 = 12,029, a refund of 971.
    {"child tax credit below the phase-out",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         EnterW2(f, "109,000.00", "13,000.00");
         EnterDependent(f, 1, "Anna Smith", true);
         EnterDependent(f, 2, "Ben Smith", true);
     },
     {109'000'00, 10'700'00, 13'600'00, 84'700'00, 14'029'00, 12'029'00, 971'00, 2'000'00}},
    // AGI 115,500 is 5,500 over 110,000: six steps of $1,000 or part, 6 x 50 = 300 less,
    // 1,700. Taxable 115,500 - 24,300 = 91,200; the middle 91,225: 8,772.50 + 25% of
    // 27,525 = 15,653.75 -> 15,654; line 57 13,954; withheld 14,000: 46 back.
    {"child tax credit in the phase-out",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         EnterW2(f, "115,500.00", "14,000.00");
         EnterDependent(f, 1, "Anna Smith", true);
         EnterDependent(f, 2, "Ben Smith", true);
     },
     {115'500'00, 10'700'00, 13'600'00, 91'200'00, 15'654'00, 13'954'00, 46'00, 1'700'00}},
    // A dependent without the box checked is no qualifying child: single, AGI 80,000,
    // the threshold 75,000 is passed by 5,000, five steps: 2 x 1,000 - 250 = 1,750 for
    // the two marked. Taxable 80,000 - 5,350 - 4 x 3,400 = 61,050; the middle 61,075:
    // 4,386.25 + 25% of 29,225 = 11,692.50 -> 11,693; line 57 9,943; 11,000 withheld.
    {"child tax credit, single, two of three dependents marked",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         EnterW2(f, "80,000.00", "11,000.00");
         EnterDependent(f, 1, "Anna Smith", true);
         EnterDependent(f, 2, "Ben Smith");
         EnterDependent(f, 3, "Cleo Smith", true);
     },
     {80'000'00, 5'350'00, 13'600'00, 61'050'00, 11'693'00, 9'943'00, 1'057'00, 1'750'00}},
    // The tax limits the credit and Form 8812 gives back part of the rest. Head of
    // household, one child, wages 18,000, 500 withheld: taxable 18,000 - 7,850 - 6,800 =
    // 3,350; the middle 3,375 at 10%: 337.50 -> 338. Line 52 is 338, line 57 0. Form
    // 8812: 1,000 - 338 = 662 unused; 15% of (18,000 - 11,750) = 937.50, so all 662.
    // Payments 500 + 662 = 1,162, all refunded.
    {"child tax credit limited by the tax, the rest additional",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS4");
         EnterW2(f, "18,000.00", "500.00");
         EnterDependent(f, 1, "Cara Jones", true);
     },
     {18'000'00, 7'850'00, 6'800'00, 3'350'00, 338'00, 0, 1'162'00, 338'00, 662'00}},
    // Earned income limits the additional credit: head of household, one child, wages
    // 14,000, nothing withheld: taxable 14,000 - 14,650, none; no tax, line 52 0. Form
    // 8812: 1,000 unused; 15% of (14,000 - 11,750) = 337.50, 338 in whole dollars.
    {"additional child tax credit limited by earned income",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS4");
         EnterW2(f, "14,000.00", "0");
         EnterDependent(f, 1, "Cara Jones", true);
     },
     {14'000'00, 7'850'00, 6'800'00, 0, 0, 0, 338'00, 0, 338'00}},
    // Three qualifying children: the larger of 15% of earned income over 11,750 and the
    // social security and Medicare taxes withheld. Joint, wages 14,000 with 868 (6.2%)
    // and 203 (1.45%) withheld in boxes 4 and 6: no taxable income, no tax; 3,000 unused;
    // 15% of 2,250 = 337.50 against 868 + 203 = 1,071: 1,071, all refunded.
    {"additional child tax credit, three children",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         CFormCopy* w2 = EnterW2(f, "14,000.00", "0");
         Enter(FieldOf(w2, "sswh"), "868.00");
         Enter(FieldOf(w2, "medwh"), "203.00");
         EnterDependent(f, 1, "Anna Smith", true);
         EnterDependent(f, 2, "Ben Smith", true);
         EnterDependent(f, 3, "Cleo Smith", true);
     },
     {14'000'00, 10'700'00, 17'000'00, 0, 0, 0, 1'071'00, 0, 1'071'00}},
    // With one or two children the taxes withheld do not count: the same return with two
    // children gives 15% of 2,250 = 337.50 -> 338 (of 2,000 unused).
    {"additional child tax credit, two children, taxes withheld do not count",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         CFormCopy* w2 = EnterW2(f, "14,000.00", "0");
         Enter(FieldOf(w2, "sswh"), "868.00");
         Enter(FieldOf(w2, "medwh"), "203.00");
         EnterDependent(f, 1, "Anna Smith", true);
         EnterDependent(f, 2, "Ben Smith", true);
     },
     {14'000'00, 10'700'00, 13'600'00, 0, 0, 0, 338'00, 0, 338'00}},
    // Form 8812 with three children counts line 27 as the self-employment tax paid:
    // head of household, net profit 20,020, tax 2,828.74 shown 2,829, line 27 1,415. AGI
    // 18,605, no taxable income; 3,000 unused. Earned income 20,020 - 1,415 = 18,605: 15%
    // of 6,855 = 1,028.25 against the taxes paid, 1,415: line 68 1,415; owed 2,829 -
    // 1,415 = 1,414.
    {"additional child tax credit, three children, half the self-employment tax as shown",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS4");
         CFormCopy* business = NewCopy(f, "USSCHC");
         Enter(FieldOf(business, "L1"), "20,020.00");
         EnterDependent(f, 1, "Anna Jones", true);
         EnterDependent(f, 2, "Ben Jones", true);
         EnterDependent(f, 3, "Cleo Jones", true);
     },
     {18'605'00, 7'850'00, 13'600'00, 0, 0, 2'829'00, -1'414'00, 0, 1'415'00}},
};

} // namespace

TEST(FederalCalculation, HandWorkedReturns)
{
    for (const Return& r : kReturns) {
        SCOPED_TRACE(r.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        r.enter(f);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L37"), r.expected.agi);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L40"), r.expected.deduction);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L42"), r.expected.exemptions);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L43"), r.expected.taxable);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L44"), r.expected.tax);
        // The child tax credit is the only credit; line 58 the self-employment tax, the
        // only other tax.
        EXPECT_EQ(MoneyOf(f, "USF1040", "L52"), r.expected.childCredit);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L56"), r.expected.childCredit);
        const int64_t line57 = std::max<int64_t>(0, r.expected.tax - r.expected.childCredit);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L57"), line57);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L58"), r.expected.totalTax - line57);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L68"), r.expected.additionalCredit);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L63"), r.expected.totalTax);
        EXPECT_EQ(f->GetNamedMoney("RefundOwe"), r.expected.refundOwe);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L73a"), std::max<int64_t>(0, r.expected.refundOwe));
        EXPECT_EQ(MoneyOf(f, "USF1040", "L75"), std::max<int64_t>(0, -r.expected.refundOwe));
        EXPECT_EQ(f->GetNamedMoney("AGI"), r.expected.agi);
    }
}

// The child tax credit counts a dependent of line 6c whose column (4) box is checked
// only while the row names a dependent and, where the date of birth or relationship is
// given, the dependent is a qualifying child: under 17 at the end of 2007 (born after
// 1990), and not a parent ("Other relative" may be a niece or nephew, and is counted).
// The joint-versus-separate comparison and Form W-4 (for 2008: born after 1991) count
// the same children. Joint, the taxpayer's wages 50,000: the credit is 1,000 a child on
// the joint return and on the taxpayer's separate one (AGI below 55,000), below the tax
// of either.
TEST(FederalCalculation, ChildTaxCreditCountsOnlyQualifyingChildren)
{
    struct Row
    {
        const char* name;
        const char* dependent; // "" clears the row's name and number after they were typed
        const char* relationship;
        const char* born;
        int64_t credit;     // Form 1040 line 52
        int64_t w4Children; // Form W-4 for 2008, line G's children
    };
    const Row rows[] = {
        {"a son whose date of birth is not given", "Cara Reyes", "Son", "", 1'000'00, 1},
        {"a row whose name and number were cleared", "", "Son", "", 0, 0},
        {"a parent born 01/02/1940", "Ana Reyes", "Parent", "01/02/1940", 0, 0},
        {"a parent whose date of birth is not given", "Ana Reyes", "Parent", "", 0, 0},
        {"a son 17 at the end of 2007", "Cara Reyes", "Son", "12/31/1990", 0, 0},
        {"a son 16 at the end of 2007, 17 at the end of 2008", "Cara Reyes", "Son", "01/01/1991", 1'000'00, 0},
        {"a grandchild born in 2000", "Eli Reyes", "Grandchild", "06/30/2000", 1'000'00, 1},
        {"a stepchild born in 2007", "Eli Reyes", "Stepchild", "03/01/2007", 1'000'00, 1},
        {"another relative born in 2001", "Eli Reyes", "Other", "02/14/2001", 1'000'00, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        Select(f, "USF1040", "FS2");
        EnterW2(f, "50,000.00", "5,000.00");
        ASSERT_NE(NewCopy(f, "USDW4"), nullptr);
        Enter(f, "USF1040", "DepName", std::string(*row.dependent ? row.dependent : "Someone"), 1);
        Enter(f, "USF1040", "DepSSN", "234-56-7890", 1);
        Enter(f, "USF1040", "DepRel", row.relationship, 1);
        Enter(f, "USF1040", "DepDOB", row.born, 1);
        Enter(f, "USF1040", "DepCTC", "1", 1);
        if (!*row.dependent) {
            Enter(f, "USF1040", "DepName", "", 1);
            Enter(f, "USF1040", "DepSSN", "", 1);
        }
        EXPECT_EQ(FieldOf(f, "USF1040", "L6d")->GetInteger(), *row.dependent ? 3 : 2);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L52"), row.credit);
        EXPECT_EQ(MoneyOf(f, "USWJtVsSep", "TTax") - MoneyOf(f, "USWJtVsSep", "TTotalTax"), row.credit);
        EXPECT_EQ(FieldOf(f, "USDW4", "Children")->GetInteger(), row.w4Children);
        // The box stays as the user left it.
        EXPECT_EQ(FieldOf(f, "USF1040", "DepCTC", 1)->GetCheck(), 1);
    }
}

// Rows of the printed 2007 Tax Table, and the edges where the table gives way to the
// rate schedules.
TEST(FederalCalculation, TaxTableAndScheduleEdges)
{
    struct Row
    {
        const char* status;
        const char* wages; // with the standard deduction and one exemption (two when joint)
        int64_t taxable;
        int64_t tax;
    };
    const Row rows[] = {
        // The table's line 25,300-25,350 for each status: 3,408, 3,016, 3,408, 3,239.
        {"FS1", "34,050.00", 25'300'00, 3'408'00},
        {"FS2", "42,800.00", 25'300'00, 3'016'00},
        {"FS3", "34,050.00", 25'300'00, 3'408'00},
        {"FS4", "36,550.00", 25'300'00, 3'239'00},
        // The first lines: 5-15 is taxed as 10, 15-25 as 20.
        {"FS1", "8,760.00", 10'00, 1'00},
        {"FS1", "8,770.00", 20'00, 2'00},
        // The last table line, 99,950-100,000: its middle 99,975 gives 22,103.75.
        {"FS1", "108,725.00", 99'975'00, 22'104'00},
        // From 100,000 on, the schedule on the amount itself, rounded to whole dollars:
        // 15,698.75 + 28% of 22,900 = 22,110.75 -> 22,111.
        {"FS1", "108,750.00", 100'000'00, 22'111'00},
        // Joint, 24,972.50 + 28% of the amount over 128,500: 27,492.22 (137,499) and
        // 27,492.50 (137,500) round half up. Form 1040 is in whole dollars: wages of
        // 154,999.49 are 154,999 on line 7, and 154,999.50 are 155,000.
        {"FS2", "154,999.49", 137'499'00, 27'492'00},
        {"FS2", "155,000.00", 137'500'00, 27'493'00},
        {"FS2", "154,999.50", 137'500'00, 27'493'00},
        // Qualifying widow(er) is taxed as a joint return, with one exemption.
        {"FS5", "39,400.00", 25'300'00, 3'016'00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.status) + " " + row.wages);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        Select(f, "USF1040", row.status);
        EnterW2(f, row.wages, "0");
        EXPECT_EQ(MoneyOf(f, "USF1040", "L43"), row.taxable);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L44"), row.tax);
    }
}

TEST(FederalCalculation, FollowsChangesAndKeepsOverrides)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Select(f, "USF1040", "FS1");
    CFormCopy* first = EnterW2(f, "30,000.00", "3,000.00");
    EnterW2(f, "10,000.00", "1,000.00");
    EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), 40'000'00);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L64"), 4'000'00);

    // A W-2c under the first W-2 replaces what it corrects.
    CFormCopy* correction = NewCopy(f, "USDW2C");
    correction->SetParent(first, 1);
    Enter(FieldOf(correction, "CorrWages"), "32,000.00");
    Enter(FieldOf(correction, "CorrWH"), "3,100.00");
    EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), 42'000'00);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L64"), 4'100'00);
    EXPECT_EQ(FieldOf(correction, "PrevWages")->GetMoney(), 30'000'00);

    // Wages are calculated but open to entry: a typed amount wins until it is emptied.
    CFormField* wages = FieldOf(f, "USF1040", "L7");
    Enter(wages, "50,000.00");
    EXPECT_EQ(wages->GetMoney(), 50'000'00);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L37"), 50'000'00);
    Enter(wages, "");
    EXPECT_EQ(wages->GetMoney(), 42'000'00);

    // An overridden total keeps the user's amount; clearing the override recalculates.
    CFormField* total = FieldOf(f, "USF1040", "L22");
    total->SetFlag(FLD_OVERRIDDEN, 1);
    total->SetMoney(1'00);
    total->Changed();
    EXPECT_EQ(total->GetMoney(), 1'00);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L37"), 1'00);
    total->SetFlag(FLD_OVERRIDDEN, 0);
    total->Changed();
    EXPECT_EQ(total->GetMoney(), 42'000'00);

    // Deleting a W-2 takes its W-2c with it, and the totals follow.
    f->DeleteCopy(first);
    EXPECT_EQ(f->GetCopyCount(f->FindForm("USDW2C")), 0);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), 10'000'00);
}

// A W-2 or a Schedule C marked as the spouse's belongs on a joint return only: a separate
// return (or any return not filed jointly) holds the taxpayer's own wages, withholding,
// state tax withheld, business profit and self-employment tax. The entries stay, and
// come back with the joint status. Taxpayer: W-2 62,000 (6,500 withheld, 2,000 state
// tax), business profit 10,000 (net earnings 9,235, tax 1,145.14 + 267.82 = 1,412.96 ->
// 1,413). Spouse: W-2 38,000 (2,800, 1,500), profit 20,000 (18,470, 2,290.28 + 535.63 =
// 2,825.91 -> 2,826).
TEST(FederalCalculation, TheSpousesW2AndBusinessCountOnAJointReturnOnly)
{
    struct Row
    {
        const char* status;
        int64_t wages, withheld, stateTax, business, selfEmploymentTax;
    };
    const Row rows[] = {
        {"FS2", 100'000'00, 9'300'00, 3'500'00, 30'000'00, 4'239'00},
        {"FS3", 62'000'00, 6'500'00, 2'000'00, 10'000'00, 1'413'00},
        {"FS1", 62'000'00, 6'500'00, 2'000'00, 10'000'00, 1'413'00},
        {"FS2", 100'000'00, 9'300'00, 3'500'00, 30'000'00, 4'239'00},
    };
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Select(f, "USF1040", "FS2");
    Enter(FieldOf(EnterW2(f, "62,000.00", "6,500.00"), "STWH1"), "2,000.00");
    Enter(FieldOf(EnterW2(f, "38,000.00", "2,800.00", true), "STWH1"), "1,500.00");
    Enter(FieldOf(NewCopy(f, "USSCHC"), "L1"), "10,000.00");
    CFormCopy* spousesBusiness = NewCopy(f, "USSCHC");
    Enter(FieldOf(spousesBusiness, "L1"), "20,000.00");
    Enter(FieldOf(spousesBusiness, "Spouse"), "1");
    NewCopy(f, "USSchA");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        Select(f, "USF1040", row.status);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), row.wages);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L64"), row.withheld);
        EXPECT_EQ(MoneyOf(f, "USSchA", "L5"), row.stateTax);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L12"), row.business);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L58"), row.selfEmploymentTax);
        EXPECT_EQ(f->GetCopyCount(f->FindForm("USDW2")), 2);
        EXPECT_EQ(FieldOf(CopyOf(f, "USDW2", 2), "Spouse")->GetCheck(), 1);
    }
}

// Schedule A, line 5, takes the state and local income tax the Forms W-2 withheld
// (boxes 17 and 19 of every state row); a typed amount stays until it is emptied.
TEST(FederalCalculation, ScheduleATakesTheStateAndLocalTaxWithheldOnTheW2s)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Select(f, "USF1040", "FS2");
    CFormCopy* yours = EnterW2(f, "50,000.00", "5,000.00");
    Enter(FieldOf(yours, "STWH1"), "1,900.00");
    Enter(FieldOf(yours, "LocWH1"), "150.00");
    Enter(FieldOf(yours, "STWH2"), "300.00");
    CFormCopy* spouses = EnterW2(f, "30,000.00", "2,000.00", true);
    Enter(FieldOf(spouses, "STWH1"), "1,000.00");
    NewCopy(f, "USSchA");
    EXPECT_EQ(MoneyOf(f, "USSchA", "L5"), 3'350'00);
    EXPECT_EQ(MoneyOf(f, "USSchA", "L9"), 3'350'00);
    Enter(FieldOf(spouses, "STWH1"), "1,200.00");
    EXPECT_EQ(MoneyOf(f, "USSchA", "L5"), 3'550'00);

    // Typed over (an estimated payment besides): the W-2s no longer change it.
    Enter(f, "USSchA", "L5", "4,000.00");
    Enter(FieldOf(yours, "STWH1"), "2,000.00");
    EXPECT_EQ(MoneyOf(f, "USSchA", "L5"), 4'000'00);
    EXPECT_EQ(MoneyOf(f, "USSchA", "L9"), 4'000'00);
    // Emptied: the W-2s' amount again.
    Enter(f, "USSchA", "L5", "");
    EXPECT_EQ(MoneyOf(f, "USSchA", "L5"), 3'650'00);
}

// Schedule A, line 13, by the 2007 Mortgage Insurance Premiums Deduction Worksheet: the
// premiums typed stay as typed, line 13 is what the worksheet keeps of them at the AGI
// (Form 1040 line 38), and line 15 adds it.
TEST(FederalCalculation, ScheduleALine13PhasesOutMortgageInsurancePremiums)
{
    struct Row
    {
        const char* name;
        const char* status;
        const char* wages; // the AGI
        const char* paid;
        int64_t line13;
    };
    const Row rows[] = {
        // Up to $100,000 all of it.
        {"no reduction at $100,000", "FS1", "100,000.00", "1,800.00", 1'800'00},
        // 4,300 above: 4.3 raised to 5 tenths, 1,500 - 750.
        {"a part of $1,000 is a whole step", "FS1", "104,300.00", "1,500.00", 750'00},
        // 100,001 is one dollar above: one step, 10% less.
        {"one dollar above", "FS2", "100,001.00", "2,000.00", 1'800'00},
        // 9,000 above: nine steps, a tenth is left.
        {"the last step at $109,000", "FS2", "109,000.00", "2,000.00", 200'00},
        {"none above $109,000", "FS1", "109,001.00", "2,000.00", 0},
        // Separately from $50,000 by $500: 1,200 above is 2.4 raised to 3 steps, 1,000 -
        // 300.
        {"married filing separately", "FS3", "51,200.00", "1,000.00", 700'00},
        {"married filing separately at $50,000", "FS3", "50,000.00", "1,000.00", 1'000'00},
        {"married filing separately, none above $54,500", "FS3", "54,501.00", "1,000.00", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        Select(f, "USF1040", row.status);
        EnterW2(f, row.wages, "0");
        NewCopy(f, "USSchA");
        Enter(f, "USSchA", "L10", "6,000.00");
        Enter(f, "USSchA", "MortInsPaid", row.paid);
        EXPECT_EQ(TextOf(FieldOf(f, "USSchA", "MortInsPaid")), row.paid);
        EXPECT_EQ(MoneyOf(f, "USSchA", "MortIns"), row.line13);
        EXPECT_EQ(MoneyOf(f, "USSchA", "L14"), 6'000'00 + row.line13);
    }
}

namespace {

struct DeliveryTruck
{
    CFormCopy* business;
    CFormCopy* form4562;
    CFormCopy* truck;
};

// A Schedule C business (gross receipts of 40,000) whose Form 4562 depreciates a
// $30,000 delivery truck placed in service on 3/1/2006.
DeliveryTruck AddDeliveryTruck(CFormManager* f)
{
    CFormCopy* business = NewCopy(f, "USSCHC");
    Enter(FieldOf(business, "L1"), "40,000.00");
    CFormCopy* form4562 = NewCopy(f, "USF4562");
    form4562->SetParent(business, 1);
    CFormCopy* truck = NewCopy(f, "USWDEPR");
    truck->SetParent(form4562, 1);
    Enter(FieldOf(truck, "ASSETNAME"), "Delivery truck");
    Enter(FieldOf(truck, "DPIS"), "3/1/2006");
    Enter(FieldOf(truck, "BASIS"), "30,000.00");
    return {business, form4562, truck};
}

// The listed-property worksheet of an asset: by default a vehicle over 6,000 pounds,
// which has no yearly limits, so that the figures are those of its method alone.
CFormCopy* AddListed(CFormManager* f, CFormCopy* asset, const char* vehicle = "Over 6,000 lbs.")
{
    CFormCopy* listed = NewCopy(f, "USWLISTED");
    listed->SetParent(asset, 1);
    Enter(FieldOf(listed, "VEHICLE"), vehicle);
    return listed;
}

// A single filer's vehicle on the delivery truck's worksheet and a listed-property
// worksheet of its own, driven businessMiles of 10,000 miles.
struct ListedVehicle
{
    const char* vehicle;
    const char* placed;
    const char* basis;
    const char* life;
    const char* conv;
    const char* section179;
    const char* businessMiles;
};

DeliveryTruck AddListedVehicle(CFormManager* f, const ListedVehicle& v)
{
    Select(f, "USF1040", "FS1");
    const DeliveryTruck added = AddDeliveryTruck(f);
    Enter(FieldOf(added.truck, "DPIS"), v.placed);
    Enter(FieldOf(added.truck, "BASIS"), v.basis);
    Enter(FieldOf(added.truck, "LIFE"), v.life);
    Enter(FieldOf(added.truck, "CONV"), v.conv);
    Enter(FieldOf(added.truck, "CYSEC179REP"), v.section179);
    CFormCopy* listed = AddListed(f, added.truck, v.vehicle);
    Enter(FieldOf(listed, "TOTALMILES"), "10000");
    Enter(FieldOf(listed, "BUSMILES"), v.businessMiles);
    return added;
}

// The asset's depreciation in 2008 to 2012.
void ExpectNextYears(CFormCopy* asset, const std::vector<int64_t>& expected)
{
    for (WORD k = 1; k <= 5; ++k)
        EXPECT_EQ(FieldOf(asset, "NYDEPR", k)->GetMoney(), expected[k - 1]) << "year " << 2007 + k;
}

} // namespace

TEST(FederalCalculation, DepreciationFlowsFromTheAssetsToScheduleC)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Select(f, "USF1040", "FS1");
    const auto [business, form4562, truck] = AddDeliveryTruck(f);
    Enter(FieldOf(business, "BUSNAME"), "Jones Delivery");
    Enter(FieldOf(truck, "LIFE"), "5");
    // 80% business use from the listed-property worksheet under it.
    CFormCopy* listed = AddListed(f, truck);
    Enter(FieldOf(listed, "TOTALMILES"), "20000");
    Enter(FieldOf(listed, "BUSMILES"), "16000");
    EXPECT_DOUBLE_EQ(FieldOf(truck, "BUSPCT")->GetDecimal(), 80.0);
    // Second year of 5-year property: 32% of 24,000 = 7,680.
    EXPECT_EQ(FieldOf(truck, "RECOVERYYEAR")->GetInteger(), 2);
    EXPECT_EQ(FieldOf(truck, "DEPR")->GetMoney(), 7'680'00);
    EXPECT_EQ(FieldOf(form4562, "L22")->GetMoney(), 7'680'00);
    EXPECT_EQ(TextOf(FieldOf(form4562, "BUSNAME")), "Jones Delivery");
    EXPECT_EQ(FieldOf(business, "L13")->GetMoney(), 7'680'00);
    EXPECT_EQ(FieldOf(business, "L31")->GetMoney(), 32'320'00);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L12"), 32'320'00);
    EXPECT_EQ(f->GetNamedInt("HaveDepreciation"), 1);
}

// Form 4562, Part I (2007): the section 179 amount elected on an asset's worksheet is
// deducted on line 12, within the $125,000 dollar limitation (less the cost of section
// 179 property placed in service beyond $500,000) and the business income limitation
// (line 11: the net profit figured without it), the rest carried over on line 13; line 12
// goes into line 22 and so Schedule C line 13. The asset's basis is reduced by the amount
// elected within the dollar limitation. Each row a 7-year machine placed in service on
// 5/1/2007 (14.29% the first year), worked by hand.
TEST(FederalCalculation, Section179IsDeductedWithinItsLimits)
{
    struct Row
    {
        const char* name;
        const char* basis;
        const char* elected;
        const char* receipts; // Schedule C line 1, the business's only income or expense
        const char* carryover; // line 10
        int64_t line2, line5, line8, line9, line11, line12, line13;
        int64_t depreciation; // the worksheet's
        int64_t line22;
    };
    const Row rows[] = {
        // 14.29% of 30,000 - 10,000 = 2,858; the net profit before section 179 is
        // 52,858 - 2,858 = 50,000; 10,000 + 2,858.
        {"the deduction in full", "30,000.00", "10,000.00", "52,858.00", "", 30'000'00, 125'000'00, 10'000'00,
         10'000'00, 50'000'00, 10'000'00, 0, 2'858'00, 12'858'00},
        // A net profit of 6,000 before it: 6,000 deducted, 4,000 carried to 2008; the
        // basis is still reduced by the whole 10,000.
        {"the business income limits it", "30,000.00", "10,000.00", "8,858.00", "", 30'000'00, 125'000'00,
         10'000'00, 10'000'00, 6'000'00, 6'000'00, 4'000'00, 2'858'00, 8'858'00},
        // A loss before it: nothing deducted, all of it carried over.
        {"a loss before it", "30,000.00", "10,000.00", "1,000.00", "", 30'000'00, 125'000'00, 10'000'00,
         10'000'00, 0, 0, 10'000'00, 2'858'00, 2'858'00},
        // 2006's carryover of 5,000 is deducted with this year's 10,000.
        {"a carryover from 2006", "30,000.00", "10,000.00", "52,858.00", "5,000.00", 30'000'00, 125'000'00,
         10'000'00, 10'000'00, 50'000'00, 15'000'00, 0, 2'858'00, 17'858'00},
        // 150,000 elected of 205,000: 125,000 at most; the other 25,000 is depreciated,
        // 14.29% of 80,000 = 11,432; line 11 is the smaller of the profit and line 5.
        {"more than the $125,000 maximum", "205,000.00", "150,000.00", "1,000,000.00", "", 205'000'00, 125'000'00,
         150'000'00, 125'000'00, 125'000'00, 125'000'00, 0, 11'432'00, 136'432'00},
        // 552,500 of section 179 property: the maximum less the 52,500 over 500,000;
        // 14.29% of 552,500 - 72,500 = 68,592.
        {"cost over the $500,000 threshold", "552,500.00", "125,000.00", "1,000,000.00", "", 552'500'00,
         72'500'00, 125'000'00, 72'500'00, 72'500'00, 72'500'00, 0, 68'592'00, 141'092'00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        Select(f, "USF1040", "FS1");
        const auto [business, form4562, machine] = AddDeliveryTruck(f);
        Enter(FieldOf(business, "L1"), row.receipts);
        Enter(FieldOf(machine, "DPIS"), "5/1/2007");
        Enter(FieldOf(machine, "BASIS"), row.basis);
        Enter(FieldOf(machine, "LIFE"), "7");
        Enter(FieldOf(machine, "CYSEC179REP"), row.elected);
        Enter(FieldOf(form4562, "L10"), row.carryover);
        auto line = [form = form4562](const char* name) { return FieldOf(form, name)->GetMoney(); };
        EXPECT_EQ(line("L1"), 125'000'00);
        EXPECT_EQ(line("L2"), row.line2);
        EXPECT_EQ(line("L3"), 500'000'00);
        EXPECT_EQ(line("L5"), row.line5);
        EXPECT_EQ(line("L6"), row.line8);
        EXPECT_EQ(line("L7"), 0);
        EXPECT_EQ(line("L8"), row.line8);
        EXPECT_EQ(line("L9"), row.line9);
        EXPECT_EQ(line("L11"), row.line11);
        EXPECT_EQ(line("L12"), row.line12);
        EXPECT_EQ(line("L13"), row.line13);
        EXPECT_EQ(FieldOf(machine, "DEPR")->GetMoney(), row.depreciation);
        EXPECT_EQ(line("L22"), row.line22);
        EXPECT_EQ(FieldOf(business, "L13")->GetMoney(), row.line22);
        EXPECT_EQ(FieldOf(business, "L31")->GetMoney(), FieldOf(business, "L7")->GetMoney() - row.line22);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L12"), FieldOf(business, "L31")->GetMoney());
    }
}

// Line 2 counts only section 179 property placed in service in 2007, and the elections of
// a business's assets add up: an older asset's cost is not on it, listed property's
// election (used over 50%) is on line 7.
TEST(FederalCalculation, Section179AddsTheBusinessAssetsElections)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    const auto [business, form4562, truck] = AddDeliveryTruck(f); // placed in 2006
    Enter(FieldOf(business, "L1"), "100,000.00");
    CFormCopy* car = NewCopy(f, "USWDEPR");
    car->SetParent(form4562, 1);
    Enter(FieldOf(car, "DPIS"), "6/1/2007");
    Enter(FieldOf(car, "BASIS"), "20,000.00");
    Enter(FieldOf(car, "CYSEC179REP"), "4,000.00");
    CFormCopy* listed = AddListed(f, car);
    Enter(FieldOf(listed, "TOTALMILES"), "10000");
    Enter(FieldOf(listed, "BUSMILES"), "8000");
    CFormCopy* tools = NewCopy(f, "USWDEPR");
    tools->SetParent(form4562, 1);
    Enter(FieldOf(tools, "DPIS"), "2/1/2007");
    Enter(FieldOf(tools, "BASIS"), "5,000.00");
    Enter(FieldOf(tools, "CYSEC179REP"), "5,000.00");
    // 80% of 20,000 and the tools' 5,000; the truck's 30,000 was placed in 2006.
    EXPECT_EQ(FieldOf(form4562, "L2")->GetMoney(), 21'000'00);
    EXPECT_EQ(FieldOf(form4562, "L6")->GetMoney(), 5'000'00);
    EXPECT_EQ(FieldOf(form4562, "L7")->GetMoney(), 4'000'00);
    EXPECT_EQ(FieldOf(form4562, "L12")->GetMoney(), 9'000'00);
    // The truck 32% of 30,000; the car 20% of 16,000 - 4,000; the tools nothing left.
    EXPECT_EQ(FieldOf(tools, "DEPR")->GetMoney(), 0);
    EXPECT_EQ(FieldOf(form4562, "L22")->GetMoney(), 9'000'00 + 9'600'00 + 2'400'00);
    EXPECT_EQ(FieldOf(business, "L13")->GetMoney(), 21'000'00);
}

// Form 4562, Part V, line 26 column (c): the business use of a vehicle is its business
// miles over the total miles it was driven (2007 instructions, lines 30 to 33), and the
// business miles are among the total, so the percentage lies within 0 to 100 whatever
// the miles say. Worked for a $30,000 truck in its second year of 5-year property (32%
// by the half-year table).
TEST(FederalCalculation, ListedPropertyBusinessUseStaysWithinTheWholeBasis)
{
    struct Row
    {
        const char* name;
        const char* totalMiles;
        const char* businessMiles;
        double percent;
        int64_t depreciation;
        bool milesOver; // the worksheet's mark behind the alert
    };
    const Row rows[] = {
        // 16,000 of 10,000 would be 160%, a basis of 48,000 and 15,360 of depreciation:
        // the whole basis is the most, 30,000 x 32%.
        {"business miles above the total", "10000", "16000", 100.0, 9'600'00, true},
        {"business miles and no total", "", "5000", 100.0, 9'600'00, true},
        // 16,000 / 20,000 = 80%: 24,000 x 32%.
        {"80% business use", "20000", "16000", 80.0, 7'680'00, false},
        // 12,345 / 20,000 = 61.725%, 61.73% to two places: 18,519.00 x 32% = 5,926.08.
        {"a percentage to two places", "20000", "12345", 61.73, 5'926'08, false},
        {"all of it for business", "20000", "20000", 100.0, 9'600'00, false},
        {"none of it for business", "20000", "0", 0.0, 0, false},
        {"no miles at all", "0", "0", 0.0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        Select(f, "USF1040", "FS1");
        const auto [business, form4562, truck] = AddDeliveryTruck(f);
        CFormCopy* listed = AddListed(f, truck);
        Enter(FieldOf(listed, "TOTALMILES"), row.totalMiles);
        Enter(FieldOf(listed, "BUSMILES"), row.businessMiles);
        EXPECT_DOUBLE_EQ(FieldOf(listed, "BUSPCT")->GetDecimal(), row.percent);
        EXPECT_DOUBLE_EQ(FieldOf(truck, "BUSPCT")->GetDecimal(), row.percent);
        EXPECT_EQ(FieldOf(truck, "DEPR")->GetMoney(), row.depreciation);
        EXPECT_EQ(FieldOf(business, "L13")->GetMoney(), row.depreciation);
        CFormField* milesOver = FieldOf(listed, "MILESOVER");
        ASSERT_NE(milesOver, nullptr);
        EXPECT_EQ(milesOver->GetCheck(), row.milesOver ? 1 : 0);
        // The worksheet is named by its property.
        EXPECT_EQ(TextOf(FieldOf(listed, "PROPERTY")), "Delivery truck");
    }
}

// Form 4562, Part V: listed property used 50% or less for qualified business use is
// depreciated by straight line over its ADS recovery period (line 27: 5 years for a car,
// half-year convention 10%, 20%, 20%, 20%, 20%, 10%), with no section 179 deduction;
// over 50% by MACRS as any asset (line 26). Each row a $20,000 vehicle on its
// listed-property worksheet (one without yearly limits, so that the rows show the
// method alone), its figures worked by hand.
TEST(FederalCalculation, ListedPropertyUsedHalfOrLessGoesByStraightLineOverItsAdsPeriod)
{
    struct Row
    {
        const char* name;
        const char* placed;
        const char* life;
        const char* businessMiles; // of 10,000 miles
        int64_t depreciation;
        std::vector<int64_t> nextYears; // 2008 to 2012
        int64_t yearsRemaining;
        const char* method;
        const char* conv = "HY";
        const char* section179 = "";
        int64_t section179Deducted = 0; // Form 4562 line 12
    };
    const char* const kAds5 = "Straight line, 5 years (ADS): business use 50% or less";
    const char* const kMacrs = "As on the depreciation worksheet (business use over 50%)";
    const Row rows[] = {
        // 40% of 20,000 = 8,000: 10% the first year, then 20% four years and 10%.
        {"a car in its first year at 40%", "6/1/2007", "5", "4000", 800'00,
         {1'600'00, 1'600'00, 1'600'00, 1'600'00, 800'00}, 5, kAds5},
        // 30% of 20,000 = 6,000 in the third year: 20% = 1,200 (MACRS would be 19.2%).
        {"a car in its third year at 30%", "3/1/2005", "5", "3000", 1'200'00,
         {1'200'00, 1'200'00, 600'00, 0, 0}, 3, kAds5},
        // Exactly half is not more than half: 10% of 10,000.
        {"a car at 50%", "6/1/2007", "5", "5000", 1'000'00,
         {2'000'00, 2'000'00, 2'000'00, 2'000'00, 1'000'00}, 5, kAds5},
        // A section 179 deduction typed for it is not had: 10% of the whole 8,000.
        {"a section 179 deduction is not had", "6/1/2007", "5", "4000", 800'00,
         {1'600'00, 1'600'00, 1'600'00, 1'600'00, 800'00}, 5, kAds5, "HY", "2,000.00"},
        // Placed in service in the fourth quarter: 1.5 of 12 months of one fifth, 2.5%
        // of 8,000; then 20% a year and what is left, 17.5%, in the sixth.
        {"a car by the mid-quarter convention", "11/15/2007", "5", "4000", 200'00,
         {1'600'00, 1'600'00, 1'600'00, 1'600'00, 1'400'00}, 5, kAds5, "MQ"},
        // 3-year property (tractor units) over 4 years: 12.5% of 8,000; 7-year property
        // over 10: 5%.
        {"3-year property over 4 years", "6/1/2007", "3", "4000", 1'000'00,
         {2'000'00, 2'000'00, 2'000'00, 1'000'00, 0}, 4, "Straight line, 4 years (ADS): business use 50% or less"},
        {"7-year property over 10 years", "6/1/2007", "7", "4000", 400'00,
         {800'00, 800'00, 800'00, 800'00, 800'00}, 10, "Straight line, 10 years (ADS): business use 50% or less"},
        // Over half: MACRS 200% declining balance, its section 179 deduction taken off
        // the basis. 60% of 20,000 = 12,000 x 20%; 50.01% = 10,002 x 20% = 2,000.40;
        // (12,000 - 2,000) x 20%.
        {"a car at 60%", "6/1/2007", "5", "6000", 2'400'00,
         {3'840'00, 2'304'00, 1'382'40, 1'382'40, 691'20}, 5, kMacrs},
        {"a car at 50.01%", "6/1/2007", "5", "5001", 2'000'40,
         {3'200'64, 1'920'38, 1'152'23, 1'152'23, 576'12}, 5, kMacrs},
        {"a section 179 deduction at 60%", "6/1/2007", "5", "6000", 2'000'00,
         {3'200'00, 1'920'00, 1'152'00, 1'152'00, 576'00}, 5, kMacrs, "HY", "2,000.00", 2'000'00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        const auto [business, form4562, truck] = AddListedVehicle(
            f, {"Over 6,000 lbs.", row.placed, "20,000.00", row.life, row.conv, row.section179, row.businessMiles});
        EXPECT_EQ(FieldOf(truck, "DEPR")->GetMoney(), row.depreciation);
        ExpectNextYears(truck, row.nextYears);
        EXPECT_EQ(FieldOf(truck, "YRSREMAIN")->GetInteger(), row.yearsRemaining);
        EXPECT_EQ(TextOf(FieldOf(CopyOf(f, "USWLISTED"), "METHODUSED")), row.method);
        EXPECT_EQ(FieldOf(form4562, "L7")->GetMoney(), row.section179Deducted);
        EXPECT_EQ(FieldOf(form4562, "L12")->GetMoney(), row.section179Deducted);
        const int64_t expense = row.depreciation + row.section179Deducted;
        EXPECT_EQ(FieldOf(form4562, "L22")->GetMoney(), expense);
        EXPECT_EQ(FieldOf(business, "L13")->GetMoney(), expense);
        EXPECT_EQ(FieldOf(business, "L31")->GetMoney(), 40'000'00 - expense);
    }
}

// A passenger automobile, or a truck or van, of 6,000 pounds or less is depreciated
// (with its section 179 deduction) at most by the limit of each year of its recovery
// period for the year it was placed in service, at its business use: a car of 2007
// $3,060, $4,900, $2,850, then $1,775; a truck or van of 2006 $3,260, $5,200, $3,150,
// then $1,875; a car of 2005 $2,960, $4,700, $2,850, then $1,675. Worked by hand from
// 10,000 miles, placed in service on 6/1 (3/1 in 2005) by the half-year convention.
TEST(FederalCalculation, ListedVehiclesAreDepreciatedWithinTheirYearlyLimits)
{
    struct Row
    {
        const char* name;
        const char* vehicle;
        const char* placed;
        const char* basis;
        const char* businessMiles;
        int64_t depreciation;
        std::vector<int64_t> nextYears; // 2008 to 2012
        const char* section179 = "";
        int64_t section179Deducted = 0; // Form 4562 line 7
        const char* life = "5";
    };
    const Row rows[] = {
        // 20% of 40,000 = 8,000; then 12,800, 7,680, 4,608, 4,608 and 2,304.
        {"a car of 2007", "Car", "6/1/2007", "40,000.00", "10000", 3'060'00,
         {4'900'00, 2'850'00, 1'775'00, 1'775'00, 1'775'00}},
        // 80%: 32,000 x 20% = 6,400 against 3,060 x 80% = 2,448; then 10,240 against
        // 3,920, 6,144 against 2,280, 3,686.40 and 1,843.20 against 1,420.
        {"a car of 2007 at 80%", "Car", "6/1/2007", "40,000.00", "8000", 2'448'00,
         {3'920'00, 2'280'00, 1'420'00, 1'420'00, 1'420'00}},
        // The second year: 32% of 30,000 = 9,600; then 5,760, 3,456, 3,456 and 1,728,
        // less than 1,875.
        {"a truck of 2006", "Truck or van", "6/1/2006", "30,000.00", "10000", 5'200'00,
         {3'150'00, 1'875'00, 1'875'00, 1'728'00, 0}},
        // 30%, straight line over 5 years: 20% of 6,000 = 1,200 against 2,850 x 30% =
        // 855; then 1,200, 1,200 and 600 against 502.50.
        {"a car of 2005 at 30%", "Car", "3/1/2005", "20,000.00", "3000", 855'00, {502'50, 502'50, 502'50, 0, 0}},
        // The section 179 deduction counts against the first year's limit: 2,000 leaves
        // 1,060 of depreciation (20% of 38,000 would be 7,600); 10,000 elected is held
        // to the limit and leaves none.
        {"a car with a section 179 deduction", "Car", "6/1/2007", "40,000.00", "10000", 1'060'00,
         {4'900'00, 2'850'00, 1'775'00, 1'775'00, 1'775'00}, "2,000.00", 2'000'00},
        {"a car with more section 179 than the limit", "Car", "6/1/2007", "40,000.00", "10000", 0,
         {4'900'00, 2'850'00, 1'775'00, 1'775'00, 1'775'00}, "10,000.00", 3'060'00},
        // Over 6,000 pounds, or 3-year property (tractor units): no limits.
        {"a vehicle over 6,000 pounds", "Over 6,000 lbs.", "6/1/2007", "40,000.00", "10000", 8'000'00,
         {12'800'00, 7'680'00, 4'608'00, 4'608'00, 2'304'00}},
        {"3-year property", "Car", "6/1/2007", "40,000.00", "10000", 13'332'00, {17'780'00, 5'924'00, 2'964'00, 0, 0},
         "", 0, "3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        const auto [business, form4562, vehicle] = AddListedVehicle(
            f, {row.vehicle, row.placed, row.basis, row.life, "HY", row.section179, row.businessMiles});
        EXPECT_EQ(FieldOf(vehicle, "DEPR")->GetMoney(), row.depreciation);
        ExpectNextYears(vehicle, row.nextYears);
        EXPECT_EQ(FieldOf(form4562, "L7")->GetMoney(), row.section179Deducted);
        EXPECT_EQ(FieldOf(form4562, "L22")->GetMoney(), row.depreciation + row.section179Deducted);
    }
}

// An asset without a listed-property worksheet is not listed property: used 40% for
// business it is depreciated by its own method (40% of 20,000 = 8,000 x 20%), and its
// business use typed over a listed worksheet's decides for listed property.
TEST(FederalCalculation, OnlyListedPropertyUsedHalfOrLessLeavesItsMethod)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    const auto [business, form4562, truck] = AddDeliveryTruck(f);
    Enter(FieldOf(truck, "DPIS"), "6/1/2007");
    Enter(FieldOf(truck, "BASIS"), "20,000.00");
    Enter(FieldOf(truck, "BUSPCT"), "40");
    EXPECT_EQ(FieldOf(truck, "DEPR")->GetMoney(), 1'600'00);

    CFormCopy* listed = AddListed(f, truck);
    Enter(FieldOf(listed, "TOTALMILES"), "10000");
    Enter(FieldOf(listed, "BUSMILES"), "8000");
    // The typed 40% stands over the worksheet's 80%: straight line, 10% of 8,000.
    EXPECT_EQ(FieldOf(truck, "DEPR")->GetMoney(), 800'00);
    EXPECT_EQ(FieldOf(business, "L13")->GetMoney(), 800'00);
}

// Listed property used 50% or less this year after a year over 50% has depreciation of
// those years to recapture: its worksheet is marked when the deductions of the earlier
// years are more than straight line over the ADS period allows on half the basis, or
// include a section 179 deduction. A $20,000 car in its third year (3/1/2005), where
// straight line on 10,000 allows 10% + 20% = 3,000 for 2005 and 2006.
TEST(FederalCalculation, ListedPropertyDownToHalfOrLessIsMarkedForRecapture)
{
    struct Row
    {
        const char* name;
        const char* placed;
        const char* businessMiles; // of 10,000 miles this year
        const char* prior;
        const char* priorSection179;
        bool marked;
    };
    const Row rows[] = {
        // MACRS at 80%: 16,000 x (20% + 32%).
        {"MACRS at 80% before, 30% now", "3/1/2005", "3000", "8,320.00", "", true},
        // Straight line at 45%: 9,000 x 30%, and at 50%: 10,000 x 30%.
        {"straight line at 45% before", "3/1/2005", "3000", "2,700.00", "", false},
        {"straight line at 50% before", "3/1/2005", "3000", "3,000.00", "", false},
        {"one dollar more than at 50%", "3/1/2005", "3000", "3,001.00", "", true},
        {"a section 179 deduction before", "3/1/2005", "3000", "", "500.00", true},
        {"over 50% now", "3/1/2005", "6000", "8,320.00", "", false},
        {"placed in service this year", "6/1/2007", "3000", "8,320.00", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        CFormCopy* truck = AddDeliveryTruck(f).truck;
        Enter(FieldOf(truck, "DPIS"), row.placed);
        Enter(FieldOf(truck, "BASIS"), "20,000.00");
        Enter(FieldOf(truck, "PRIOR"), row.prior);
        Enter(FieldOf(truck, "PRIORSEC179"), row.priorSection179);
        CFormCopy* listed = AddListed(f, truck);
        Enter(FieldOf(listed, "TOTALMILES"), "10000");
        Enter(FieldOf(listed, "BUSMILES"), row.businessMiles);
        EXPECT_EQ(FieldOf(listed, "RECAPTURE")->GetCheck(), row.marked ? 1 : 0);
    }
}

// A business-use percentage held by the asset's worksheet beyond 0 to 100 (a return
// saved with such an override; typed, the field's check refuses it) is used as the
// nearest end, and shown so on the reports.
TEST(FederalCalculation, AnAssetsBusinessUseBeyondItsRangeCountsAsTheNearestEnd)
{
    struct Row
    {
        double stored;
        int64_t depreciation;
        const char* shown;
    };
    const Row rows[] = {{150.0, 9'600'00, "100.000000"}, {-20.0, 0, "0.000000"}, {50.0, 4'800'00, "50.000000"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        CFormCopy* truck = AddDeliveryTruck(f).truck;
        CFormField* percent = FieldOf(truck, "BUSPCT");
        percent->SetFlag(FLD_OVERRIDDEN, TRUE);
        percent->SetDecimal(row.stored);
        percent->Changed();
        EXPECT_EQ(FieldOf(truck, "DEPR")->GetMoney(), row.depreciation);
        EXPECT_EQ(TextOf(FieldOf(truck, "VIEWPER")), row.shown);
    }
}

TEST(FederalCalculation, CapitalGainTermAndTheBrokersMarks)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    struct Case
    {
        const char* acquired;
        const char* brokersTerm;
        bool longTerm;
    };
    // A sale acquired on various dates has no day to count a year from: the broker's
    // term decides.
    const Case cases[] = {
        {"6/15/2006", "", false},  {"6/14/2006", "", true},        {"6/14/2006", "SHORT", true},
        {"Various", "LONG", true}, {"Various", "Long Term", true}, {"Various", "SHORT", false},
        {"Various", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.acquired) + " " + c.brokersTerm);
        CFormCopy* sale = NewCopy(f, "USDCAPGAIN");
        Enter(FieldOf(sale, "ACQUIRED"), c.acquired);
        Enter(FieldOf(sale, "SOLD"), "6/15/2007");
        Enter(FieldOf(sale, "LONGSHORT"), c.brokersTerm);
        EXPECT_EQ(FieldOf(sale, "LONGLTGAIN")->GetCheck(), c.longTerm ? 1 : 0);
        EXPECT_EQ(FieldOf(sale, "STGAIN")->GetCheck(), c.longTerm ? 0 : 1);
    }

    // The broker's wash-sale mark makes the loss a wash sale, until the user says
    // otherwise on the box itself.
    CFormCopy* sale = NewCopy(f, "USDCAPGAIN");
    Enter(FieldOf(sale, "SALES"), "650.00");
    Enter(FieldOf(sale, "BASIS"), "800.00");
    EXPECT_EQ(FieldOf(sale, "HTMLGAIN")->GetMoney(), -150'00);
    CFormField* brokers = FieldOf(sale, "WASHSALE");
    brokers->SetCheck(1);
    brokers->SetFlag(FLD_ENTRYMARK, TRUE);
    brokers->Changed();
    CFormField* wash = FieldOf(sale, "YESWASHSALE");
    EXPECT_EQ(wash->GetCheck(), 1);
    EXPECT_EQ(FieldOf(sale, "HTMLGAIN")->GetMoney(), 0);
    // Cleared on the form as a check box is: an entry of its own.
    wash->SetCheck(0);
    wash->SetFlag(FLD_ENTRYMARK, TRUE);
    wash->Changed();
    EXPECT_EQ(wash->GetCheck(), 0);
    EXPECT_EQ(FieldOf(sale, "HTMLGAIN")->GetMoney(), -150'00);
}

// Schedule D (2007) against returns worked by hand from its instructions: line 7 the net
// of the short-term sales (held one year or less), line 15 of the long-term ones, line
// 16 their sum; a gain goes to Form 1040 line 13, a loss to line 21 limited to $3,000
// ($1,500 married filing separately) and from there to line 13. A short-term gain is
// taxed at the ordinary rates (the Tax Table's middle of the line, as in the returns
// above), a net capital gain at the capital gain rates (the test after this one).
TEST(FederalCalculation, ScheduleDCarriesTheSalesToLine13)
{
    struct Row
    {
        const char* name;
        const char* status;
        const char* wages;
        std::vector<Sale> sales;
        int64_t shortSales, shortNet; // lines 3, 7
        int64_t longSales, longNet;   // lines 10, 15
        int64_t net, allowedLoss;     // lines 16, 21
        int64_t line13, tax;          // Form 1040 lines 13, 44
    };
    const Row rows[] = {
        // 2,001 - 1,235 = 766, held five months. Taxable 40,766 - 5,350 - 3,400 = 32,016;
        // middle 32,025: 4,386.25 + 25% of 175 = 4,430.
        {"a short-term gain", "FS1", "40,000.00", {{"1/10/2007", "6/15/2007", "2,001", "1,235"}},
         2'001'00, 766'00, 0, 0, 766'00, 0, 766'00, 4'430'00},
        // 5,000 - 12,000 = -7,000 held two years: 3,000 allowed. Taxable 37,000 - 8,750 =
        // 28,250; middle 28,275: 782.50 + 15% of 20,450 = 3,850.
        {"a long-term loss over the limit", "FS1", "40,000.00", {{"3/1/2005", "6/15/2007", "5,000", "12,000"}},
         0, 0, 5'000'00, -7'000'00, -7'000'00, -3'000'00, -3'000'00, 3'850'00},
        // Married filing separately: 1,000 - 4,000 = -3,000, 1,500 allowed. Taxable
        // 38,500 - 5,350 - 3,400 = 29,750; middle 29,775: 782.50 + 15% of 21,950 = 4,075.
        {"a loss married filing separately", "FS3", "40,000.00", {{"1/10/2007", "3/1/2007", "1,000", "4,000"}},
         1'000'00, -3'000'00, 0, 0, -3'000'00, -1'500'00, -1'500'00, 4'075'00},
        // A short-term loss of 500 against a long-term gain of 4,000 (held a year and a
        // day): 3,500, a net capital gain. Taxable 43,500 - 8,750 = 34,750; the 31,250
        // below it by the table's middle 31,275: 782.50 + 15% of 23,450 = 4,300; of the
        // gain 600 up to 31,850 at 5% (30) and 2,900 at 15% (435): 4,765.
        {"short and long term netted", "FS1", "40,000.00",
         {{"2/1/2007", "8/1/2007", "2,000", "2,500"}, {"6/14/2006", "6/15/2007", "10,000", "6,000"}},
         2'000'00, -500'00, 10'000'00, 4'000'00, 3'500'00, 0, 3'500'00, 4'765'00},
        // Joint: two short-term sales, -1,200 and +200: a loss of 1,000, all allowed.
        // Taxable 59,000 - 10,700 - 6,800 = 41,500; middle 41,525: 1,565 + 15% of 25,875
        // = 5,446.25 -> 5,446.
        {"a loss under the limit, joint", "FS2", "60,000.00",
         {{"1/5/2007", "4/5/2007", "800", "2,000"}, {"2/5/2007", "5/5/2007", "1,200", "1,000"}},
         2'000'00, -1'000'00, 0, 0, -1'000'00, -1'000'00, -1'000'00, 5'446'00},
        // Held exactly one year (bought 6/15/2006, sold 6/15/2007) is short term; a loss of
        // exactly 3,000 is allowed whole. Taxable 37,000 - 8,750 = 28,250: 3,850.
        {"a loss at the limit, held one year", "FS1", "40,000.00", {{"6/15/2006", "6/15/2007", "2,000", "5,000"}},
         2'000'00, -3'000'00, 0, 0, -3'000'00, -3'000'00, -3'000'00, 3'850'00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        Select(f, "USF1040", row.status);
        EnterW2(f, row.wages, "0");
        for (const Sale& sale : row.sales)
            EnterSale(f, sale);
        // The first sale brings the schedule with it.
        ASSERT_EQ(f->GetCopyCount(f->FindForm("USSchD")), 1);
        EXPECT_EQ(MoneyOf(f, "USSchD", "L3"), row.shortSales);
        EXPECT_EQ(MoneyOf(f, "USSchD", "L7"), row.shortNet);
        EXPECT_EQ(MoneyOf(f, "USSchD", "L10"), row.longSales);
        EXPECT_EQ(MoneyOf(f, "USSchD", "L15"), row.longNet);
        EXPECT_EQ(MoneyOf(f, "USSchD", "L16"), row.net);
        EXPECT_EQ(MoneyOf(f, "USSchD", "L21"), row.allowedLoss);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L13"), row.line13);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L22"), MoneyOf(f, "USF1040", "L7") + row.line13);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L44"), row.tax);
    }
}

// A return without sales has no Schedule D and nothing on line 13; the first sale brings
// the one schedule every sale is totalled on.
TEST(FederalCalculation, ScheduleDComesWithTheFirstSale)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    EnterW2(f, "40,000.00", "0");
    EXPECT_EQ(f->GetCopyCount(f->FindForm("USSchD")), 0);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L13"), 0);
    EnterSale(f, {"1/10/2007", "6/15/2007", "2,001", "1,235"});
    EnterSale(f, {"1/10/2007", "6/15/2007", "100", "50"});
    EXPECT_EQ(f->GetCopyCount(f->FindForm("USSchD")), 1);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L13"), 816'00);
}

// Form 1040 line 44 by the 2007 Qualified Dividends and Capital Gain Tax Worksheet,
// against returns worked by hand: a net capital gain (the smaller of Schedule D lines 15
// and 16, both gains) is taxed at 5% up to the top of the status's 15% bracket and at
// 15% above it, the rest of the taxable income by the Tax Table or the Tax Computation
// Worksheet; line 44 is the smaller of that and the regular tax on all of it. A return
// without a net capital gain keeps the regular tax and leaves the worksheet empty.
TEST(FederalCalculation, ANetCapitalGainIsTaxedAtTheCapitalGainRates)
{
    struct Worksheet
    {
        int64_t gain, lowRatePart, highRatePart; // lines 3, 10, 14
        int64_t ordinaryTax, total, regularTax;  // lines 16, 17, 18
    };
    struct Row
    {
        const char* name;
        const char* status;
        const char* wages;
        std::vector<Sale> sales;
        int64_t taxable; // line 43
        int64_t tax;     // line 44
        const char* method;
        Worksheet lines;
    };
    const Row rows[] = {
        // Qualifying widow(er), 49,014 of wages and a long-term gain of 3,000: taxable
        // 52,014 - 10,700 - 3,400 = 37,914. Line 7 is 34,914, below 63,700: all 3,000 at
        // 5% (150); the Tax Table's line 34,900-34,950 reads 4,456 (the middle 34,925:
        // 1,565 + 15% of 19,275 = 4,456.25): 4,606, against 4,906 on all of it (the
        // middle 37,925: 1,565 + 15% of 22,275 = 4,906.25).
        {"a qualifying widow(er)'s gain in the 5% band",
         "FS5",
         "49,014.00",
         {{"3/1/2005", "6/15/2007", "10,000", "7,000"}},
         37'914'00,
         4'606'00,
         "Qualified Dividends and Capital Gain Tax Worksheet",
         {3'000'00, 3'000'00, 0, 4'456'00, 4'606'00, 4'906'00}},
        // Single, 36,800 of wages and a long-term gain of 6,000: taxable 42,800 - 8,750 =
        // 34,050. Line 7 28,050, line 8 31,850: 3,800 at 5% (190), 2,200 at 15% (330).
        // The middle of 28,050-28,100, 28,075: 782.50 + 15% of 20,250 = 3,820. All of it:
        // the middle 34,075: 4,386.25 + 25% of 2,225 = 4,942.50 -> 4,943.
        {"a single gain across the top of the 5% band",
         "FS1",
         "36,800.00",
         {{"3/1/2005", "6/15/2007", "16,000", "10,000"}},
         34'050'00,
         4'340'00,
         "Qualified Dividends and Capital Gain Tax Worksheet",
         {6'000'00, 3'800'00, 2'200'00, 3'820'00, 4'340'00, 4'943'00}},
        // Joint, 90,000 of wages and a long-term gain of 10,000: taxable 100,000 - 10,700
        // - 6,800 = 82,500. Line 7, 72,500, is above 63,700: all of the gain at 15%
        // (1,500). The middle 72,525: 8,772.50 + 25% of 8,825 = 10,978.75 -> 10,979; all
        // of it, the middle 82,525: 8,772.50 + 25% of 18,825 = 13,478.75 -> 13,479.
        {"a joint gain wholly in the 15% band",
         "FS2",
         "90,000.00",
         {{"3/1/2005", "6/15/2007", "25,000", "15,000"}},
         82'500'00,
         12'479'00,
         "Qualified Dividends and Capital Gain Tax Worksheet",
         {10'000'00, 0, 10'000'00, 10'979'00, 12'479'00, 13'479'00}},
        // Taxable income below the gain: 5,010 of wages and a gain of 10,000, taxable
        // 15,010 - 8,750 = 6,260. Nothing is left at the ordinary rates (line 7 is 0);
        // the 6,260 are all at 5%: 313, against the table's 628 (the middle 6,275 at 10%:
        // 627.50).
        {"taxable income below the gain",
         "FS1",
         "5,010.00",
         {{"3/1/2005", "6/15/2007", "12,000", "2,000"}},
         6'260'00,
         313'00,
         "Qualified Dividends and Capital Gain Tax Worksheet",
         {10'000'00, 6'260'00, 0, 0, 313'00, 628'00}},
        // Above $100,000, single: 130,000 of wages, a long-term gain of 20,000 and a
        // short-term loss of 5,000; line 16 (15,000) is less than line 15, so the net
        // capital gain is 15,000. Taxable 145,000 - 8,750 = 136,250; line 7 121,250 by
        // the Tax Computation Worksheet: 15,698.75 + 28% of 44,150 = 28,060.75 -> 28,061;
        // the gain at 15%: 2,250. All of it: 15,698.75 + 28% of 59,150 = 32,260.75.
        {"above $100,000, a short-term loss against the gain",
         "FS1",
         "130,000.00",
         {{"3/1/2005", "6/15/2007", "30,000", "10,000"}, {"1/10/2007", "6/15/2007", "1,000", "6,000"}},
         136'250'00,
         30'311'00,
         "Qualified Dividends and Capital Gain Tax Worksheet",
         {15'000'00, 0, 15'000'00, 28'061'00, 30'311'00, 32'261'00}},
        // A short-term gain is no net capital gain: taxed as the table taxes it (Schedule D's
        // returns above: 4,430).
        {"a short-term gain only",
         "FS1",
         "40,000.00",
         {{"1/10/2007", "6/15/2007", "2,001", "1,235"}},
         32'016'00,
         4'430'00,
         "Tax Table",
         {}},
        // A long-term gain of 2,000 and a short-term loss of 3,000: line 16 is a loss of
        // 1,000. Taxable 39,000 - 8,750 = 30,250; the middle 30,275: 782.50 + 15% of
        // 22,450 = 4,150.
        {"a net loss",
         "FS1",
         "40,000.00",
         {{"3/1/2005", "6/15/2007", "8,000", "6,000"}, {"1/10/2007", "6/15/2007", "1,000", "4,000"}},
         30'250'00,
         4'150'00,
         "Tax Table",
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        Select(f, "USF1040", row.status);
        EnterW2(f, row.wages, "0");
        for (const Sale& sale : row.sales)
            EnterSale(f, sale);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L43"), row.taxable);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L44"), row.tax);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L63"), row.tax);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "Tax"), row.tax);
        EXPECT_EQ(TextOf(FieldOf(f, "USWTAXCOMP", "Method")), row.method);
        // The worksheet's lines, empty without a net capital gain.
        const bool used = row.lines.gain > 0;
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW1"), used ? row.taxable : 0);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW3"), row.lines.gain);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW10"), row.lines.lowRatePart);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW11"), row.lines.lowRatePart * 5 / 100);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW14"), row.lines.highRatePart);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW15"), row.lines.highRatePart * 15 / 100);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW16"), row.lines.ordinaryTax);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW17"), row.lines.total);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW18"), row.lines.regularTax);
        EXPECT_EQ(MoneyOf(f, "USWTAXCOMP", "CGW19"), used ? row.tax : 0);
    }
}

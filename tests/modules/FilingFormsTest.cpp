// Forms 4868, 1040X and W-4 (2008) against figures worked by hand from their
// instructions and from the returns of FederalCalcTest, whose 2007 tax is worked there.

#include "tests/modules/ModuleHarness.h"
#include "tests/modules/SampleReturns.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

int64_t Number(CFormManager* f, const char* form, const char* field)
{
    CFormField* value = FieldOf(f, form, field);
    return value ? value->GetInteger() : -1;
}

} // namespace

TEST(FilingForms, ExtensionEstimatesTheBalanceDueAndItsPaymentReachesForm1040)
{
    struct Row
    {
        const char* name;
        std::function<void(CFormManager*)> enter;
        int64_t line4, line5, line6;
    };
    const Row rows[] = {
        // Line 4 is Form 1040 line 63, line 5 line 71: 5,493 and 5,800, nothing due.
        {"a refund", SingleWithOneW2, 5'493'00, 5'800'00, 0},
        // Tax 3,246 less the child tax credit of 1,000 (AGI 40,000, below 75,000): total
        // tax 2,246, withheld 2,000, 246 due.
        {"a balance due", HeadOfHouseholdOwing, 2'246'00, 2'000'00, 246'00},
        // Self-employed: total tax 14,409.96 (tax 6,780 and self-employment tax
        // 7,629.96) rounds to 14,410 on the form; estimated payments 10,000; 4,410 due.
        {"whole dollars",
         [](CFormManager* f) {
             SelfEmployed(f);
             Enter(f, "USF1040", "L65", "10,000");
         },
         14'410'00, 10'000'00, 4'410'00},
        // The return is not finished: the user's estimate of 9,000 less 5,800 paid.
        {"a typed estimate",
         [](CFormManager* f) {
             SingleWithOneW2(f);
             Enter(f, "USF4868", "L4", "9,000");
         },
         9'000'00, 5'800'00, 3'200'00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        ASSERT_NE(NewCopy(f, "USF4868"), nullptr);
        row.enter(f);
        EXPECT_EQ(MoneyOf(f, "USF4868", "L4"), row.line4);
        EXPECT_EQ(MoneyOf(f, "USF4868", "L5"), row.line5);
        EXPECT_EQ(MoneyOf(f, "USF4868", "L6"), row.line6);
    }

    // Paying 200 of the 246 with the extension: Form 1040 line 69 takes it, line 71
    // becomes 2,200 and 46 is left to pay; the extension's own lines do not move, as
    // its line 5 leaves line 69 out.
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    NewCopy(f, "USF4868");
    HeadOfHouseholdOwing(f);
    Enter(f, "USF1040", "TPFName", "Lee");
    Enter(f, "USF1040", "TPLName", "Park");
    Enter(f, "USF1040", "SSN", "123-45-6789");
    Enter(f, "USF4868", "L7", "200");
    EXPECT_EQ(MoneyOf(f, "USF1040", "L69"), 200'00);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L71"), 2'200'00);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L75"), 46'00);
    EXPECT_EQ(f->GetNamedMoney("RefundOwe"), -46'00);
    EXPECT_EQ(MoneyOf(f, "USF4868", "L5"), 2'000'00);
    EXPECT_EQ(MoneyOf(f, "USF4868", "L6"), 246'00);
    EXPECT_EQ(TextOf(FieldOf(f, "USF4868", "Names")), "Lee Park");
    EXPECT_EQ(TextOf(FieldOf(f, "USF4868", "SSN")), "123-45-6789");
}

TEST(FilingForms, AmendedReturnKeepsTheReturnAsFiledAndShowsWhatChanged)
{
    struct Row
    {
        const char* name;
        std::function<void(CFormManager*)> filed;   // the return as it was filed
        std::function<void(CFormManager*)> correct; // what changes it afterwards
        std::map<std::string, int64_t> expected;    // lines of Form 1040X
    };
    const Row rows[] = {
        // A forgotten W-2 of 5,000 with 400 withheld. Corrected: AGI 50,000, taxable
        // 50,000 - 5,350 - 3,400 = 41,250, the Tax Table's middle 41,275: 4,386.25 +
        // 25% of 9,425 = 6,742.50 -> 6,743. Payments 6,200. Line 17: the original owed
        // nothing; line 19: it refunded 5,800 - 5,493 = 307; line 20: 6,200 - 307 =
        // 5,893; line 21: 6,743 - 5,893 = 850 (the 1,250 more tax less the 400 withheld).
        {"a forgotten W-2",
         SingleWithOneW2,
         [](CFormManager* f) { EnterW2(f, "5,000.00", "400.00"); },
         {{"A1", 45'000'00}, {"B1", 5'000'00},  {"C1", 50'000'00}, {"A3", 39'650'00}, {"C3", 44'650'00},
          {"A5", 36'250'00}, {"B5", 5'000'00},  {"C5", 41'250'00}, {"A6", 5'493'00},  {"B6", 1'250'00},
          {"C6", 6'743'00},  {"A10", 5'493'00}, {"C10", 6'743'00}, {"A11", 5'800'00}, {"B11", 400'00},
          {"C11", 6'200'00}, {"L17", 0},        {"L18", 6'200'00}, {"L19", 307'00},   {"L20", 5'893'00},
          {"L21", 850'00},   {"L22", 0},        {"L23", 0}}},
        // A forgotten long-term gain of 3,000: taxable 39,250, of which 36,250 (above
        // 31,850) by the Tax Table, 5,493 as filed, and the gain at 15%, 450: line 6 is
        // 5,943 (not 6,243, the table's on all of it). The original refunded 307; line 21
        // 5,943 - (5,800 - 307) = 450.
        {"a forgotten long-term gain",
         SingleWithOneW2,
         [](CFormManager* f) {
             CFormCopy* sale = NewCopy(f, "USDCAPGAIN");
             Enter(FieldOf(sale, "ACQUIRED"), "3/1/2005");
             Enter(FieldOf(sale, "SOLD"), "6/15/2007");
             Enter(FieldOf(sale, "SALES"), "10,000");
             Enter(FieldOf(sale, "BASIS"), "7,000");
         },
         {{"A5", 36'250'00},
          {"C5", 39'250'00},
          {"A6", 5'493'00},
          {"B6", 450'00},
          {"C6", 5'943'00},
          {"C10", 5'943'00},
          {"L19", 307'00},
          {"L20", 5'493'00},
          {"L21", 450'00},
          {"L22", 0}}},
        // Itemizing after all: taxes 5,000 and mortgage interest 6,000 beat the 7,850
        // standard deduction. Taxable 40,000 - 11,000 - 6,800 = 22,200; the middle
        // 22,225 for a head of household: 1,120 + 15% of 11,025 = 2,773.75 -> 2,774.
        // The child tax credit (line 7) is 1,000 on both, so the total tax goes from
        // 3,246 - 1,000 = 2,246 to 2,774 - 1,000 = 1,774. The original's 246 due was paid
        // with it (line 17): payments 2,246, 472 back, of which 100 goes to next year's
        // estimated tax.
        {"deductions found later",
         HeadOfHouseholdOwing,
         [](CFormManager* f) {
             NewCopy(f, "USSchA");
             Enter(f, "USSchA", "L5", "5,000.00");
             Enter(f, "USSchA", "L10", "6,000.00");
             Enter(f, "USF1040X", "L24", "100.00");
         },
         {{"A2", 7'850'00},
          {"B2", 3'150'00},
          {"C2", 11'000'00},
          {"A5", 25'350'00},
          {"C5", 22'200'00},
          {"B6", -472'00},
          {"A7", 1'000'00},
          {"B7", 0},
          {"C7", 1'000'00},
          {"A10", 2'246'00},
          {"C10", 1'774'00},
          {"B10", -472'00},
          {"L17", 246'00},
          {"L18", 2'246'00},
          {"L19", 0},
          {"L20", 2'246'00},
          {"L21", 0},
          {"L22", 472'00},
          {"L23", 372'00}}},
        // Without the box ticked column A follows the return: nothing has changed.
        {"column A not kept",
         SingleWithOneW2,
         [](CFormManager* f) {
             Check(f, "USF1040X", "KeepOriginal", false);
             EnterW2(f, "5,000.00", "400.00");
         },
         {{"A1", 50'000'00}, {"B1", 0}, {"B6", 0}, {"B10", 0}, {"L21", 0}, {"L22", 0}}},
        // Credits typed on line 7 before the return worked them out stand over the
        // return's (none here): 5,493 - 500 = 4,993 of total tax; the 307 refunded
        // already (line 19) leaves 5,493 paid, 500 more back.
        {"credits typed",
         SingleWithOneW2,
         [](CFormManager* f) { Enter(f, "USF1040X", "C7", "500.00"); },
         {{"A7", 0},
          {"B7", 500'00},
          {"C7", 500'00},
          {"C10", 4'993'00},
          {"B10", -500'00},
          {"L19", 307'00},
          {"L22", 500'00}}},
        // Column A typed from a return prepared elsewhere: AGI 48,000, tax 6,000 and
        // 5,800 withheld on it (it owed 200, paid with it); this return has 45,000 and
        // a tax of 5,493. Lines 3, 5, 8 and 10 of column A follow what was typed.
        {"column A typed",
         SingleWithOneW2,
         [](CFormManager* f) {
             Check(f, "USF1040X", "KeepOriginal", false);
             Enter(f, "USF1040X", "A1", "48,000.00");
             Enter(f, "USF1040X", "A6", "6,000.00");
         },
         {{"A1", 48'000'00},
          {"B1", -3'000'00},
          {"A3", 42'650'00},
          {"A5", 39'250'00},
          {"A8", 6'000'00},
          {"A10", 6'000'00},
          {"B10", -507'00},
          {"L17", 200'00},
          {"L18", 6'000'00},
          {"L22", 507'00}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        row.filed(f);
        ASSERT_NE(NewCopy(f, "USF1040X"), nullptr);
        Check(f, "USF1040X", "KeepOriginal");
        row.correct(f);
        for (const auto& [line, cents] : row.expected)
            EXPECT_EQ(MoneyOf(f, "USF1040X", line.c_str()), cents) << line;
    }
}

TEST(FilingForms, W4AllowancesFromTheFilingStatusDependentsAndDeductions)
{
    struct Row
    {
        const char* name;
        std::function<void(CFormManager*)> enter;
        // A B C D E F G H, 8 and 10 of the Deductions and Adjustments Worksheet, 2 and 3
        // of the Two-Earners/Multiple Jobs Worksheet
        const char* lines;
        int64_t da3, da7; // itemized above the standard deduction; after nonwage income
        int status;       // line 3: 0 single, 1 married, 2 married at the single rate
        int64_t line5;    // allowances
        int64_t line6;    // more withheld from each of 26 paychecks
    };
    const Row rows[] = {
        // A 1 (yourself), B 1 (one job): H 2.
        {"single, one job", SingleWithOneW2, "1 1 0 0 0 0 0 2 0 2 0 0", 0, 0, 0, 2, 0},
        // A second job of 2,000 is more than 1,500: no B. Two jobs of 47,000, above
        // 40,000: the Two-Earners worksheet; the lowest job (2,000) gives 0 in Table 1,
        // so line 3 keeps the 1 of line 1.
        {"single, two jobs",
         [](CFormManager* f) {
             SingleWithOneW2(f);
             EnterW2(f, "2,000.00", "0.00");
         },
         "1 0 0 0 0 0 0 1 0 1 0 1", 0, 0, 0, 1, 0},
        // Married, the spouse earns 38,500: no B, no C. Two dependents (D 2), both
        // eligible children; total income 91,100 is between 86,000 and 119,000: one
        // each (G 2). H 5. Nonwage income 600 (the interest). Both work: Table 1 for
        // the lowest job (38,500, married) is 7, more than the 5 of line 1, so line 5 is
        // 0 and 2 allowances short at 530 (Table 2, the highest job 52,000): 1,060 a
        // year, 40.77 of each of 26 paychecks: 41.
        {"married, both working", JointWithTwoChildren, "1 0 0 2 0 0 2 5 0 5 7 0", 0, 0, 1, 0, 41'00},
        // Married, one job, the spouse not working: B and C 1 each; H 3.
        {"married, one job",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS2");
             EnterW2(f, "60,000.00", "6,000.00");
         },
         "1 1 1 0 0 0 0 3 0 3 0 0", 0, 0, 1, 3, 0},
        // Married, the highest job 45,000 (at most 50,000): Table 1 gives 7 for the
        // lowest job (40,000) but line 2 takes no more than 3. 3 - 1 = 2 short at 530:
        // 1,060 a year, 41 a paycheck.
        {"married, the higher job at most $50,000",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS2");
             EnterW2(f, "45,000.00", "4,000.00");
             EnterW2(f, "40,000.00", "3,500.00", true);
         },
         "1 0 0 0 0 0 0 1 0 1 3 0", 0, 0, 1, 0, 41'00},
        // Single with two jobs of 60,000 and 25,000: Table 1 gives 3 for 25,000; 2 short
        // at 880 (Table 2, 60,000, all others): 1,760 a year, 67.69 a paycheck: 68.
        {"single, two jobs above $40,000",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS1");
             EnterW2(f, "60,000.00", "8,000.00");
             EnterW2(f, "25,000.00", "2,500.00");
         },
         "1 0 0 0 0 0 0 1 0 1 3 0", 0, 0, 0, 0, 68'00},
        // Head of household, one child: A, B, D and E 1; income 40,000 below 58,000
        // gives G 2: H 6. Itemized 17,000 less 8,000 = 9,000; 9,000 / 3,500 = 2.57 ->
        // 2 more: 8.
        {"head of household itemizing",
         [](CFormManager* f) {
             HeadOfHouseholdOwing(f);
             NewCopy(f, "USSchA");
             Enter(f, "USSchA", "L5", "5,000.00");
             Enter(f, "USSchA", "L10", "12,000.00");
         },
         "1 1 0 1 1 0 2 6 2 8 0 0", 9'000'00, 9'000'00, 0, 8, 0},
        // The eligible children are the dependents the interview asked, by their
        // relationship: a daughter is one (without line 6c's box), a parent is not. D 2,
        // G 2 for the daughter below 58,000: H 7.
        {"a daughter and a parent",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS4");
             EnterW2(f, "40,000.00", "2,000.00");
             Enter(f, "USF1040", "DepName", "Cara Jones", 1);
             Enter(f, "USF1040", "DepRel", "Daughter", 1);
             Enter(f, "USF1040", "DepName", "Ruth Jones", 2);
             Enter(f, "USF1040", "DepRel", "Parent", 2);
         },
         "1 1 0 2 1 0 2 7 0 7 0 0", 0, 0, 0, 7, 0},
        // Four eligible children and 70,000 of income (between 58,000 and 84,000): one
        // each and one more, G 5; with A, B, D 4 and E: H 12.
        {"four children",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS4");
             EnterW2(f, "70,000.00", "6,000.00");
             for (WORD row = 1; row <= 4; ++row)
                 EnterDependent(f, row, ("Child " + std::to_string(row)).c_str(), true);
         },
         "1 1 0 4 1 0 5 12 0 12 0 0", 0, 0, 0, 12, 0},
        // Separately: withhold at the higher single rate; someone can claim her: no A.
        {"married filing separately, a dependent",
         [](CFormManager* f) {
             Select(f, "USF1040", "FS3");
             Check(f, "USF1040", "TPDependent");
             EnterW2(f, "6,000.00", "100.00");
         },
         "0 1 0 0 0 0 0 1 0 1 0 0", 0, 0, 2, 1, 0},
    };
    const char* const lines[] = {"A", "B", "C", "D", "E", "F", "G", "H", "DA8", "DA10", "TE2", "TE3"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        row.enter(f);
        ASSERT_NE(NewCopy(f, "USDW4"), nullptr);
        std::string shown;
        for (const char* line : lines)
            shown += (shown.empty() ? "" : " ") + std::to_string(Number(f, "USDW4", line));
        EXPECT_EQ(shown, row.lines);
        EXPECT_EQ(MoneyOf(f, "USDW4", "DA3"), row.da3);
        EXPECT_EQ(MoneyOf(f, "USDW4", "DA7"), row.da7);
        EXPECT_EQ(Number(f, "USDW4", "L5"), row.line5);
        EXPECT_EQ(MoneyOf(f, "USDW4", "L6"), row.line6);
        EXPECT_EQ(FieldOf(f, "USDW4", "Status")->GetChoiceIndex(), row.status);
    }

    // Paid monthly from now on: 1,060 over 12 paychecks, 88.33: 88 more from each.
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    JointWithTwoChildren(f);
    ASSERT_NE(NewCopy(f, "USDW4"), nullptr);
    Enter(f, "USDW4", "PayPeriods", "12");
    EXPECT_EQ(MoneyOf(f, "USDW4", "TE8"), 1'060'00);
    EXPECT_EQ(MoneyOf(f, "USDW4", "L6"), 88'00);
}

TEST(FilingForms, Form8453RepeatsTheReturnInWholeDollarsAndItsDepositOrDebit)
{
    // The joint return of SampleReturns: total income 91,100, tax 9,554 less the child
    // tax credit for two children (2,000, AGI below 110,000) = 7,554, withheld 10,300, a
    // refund of 2,746 (lines 1 to 5); the refund deposited (6a).
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    ASSERT_NE(NewCopy(f, "USF8453"), nullptr);
    JointWithTwoChildren(f);
    Enter(f, "USF1040", "SSN", "123-45-6789");
    Enter(f, "USF1040", "SPSSN", "987-65-4321");
    EXPECT_EQ(MoneyOf(f, "USF8453", "L1"), 91'100'00);
    EXPECT_EQ(MoneyOf(f, "USF8453", "L2"), 91'100'00);
    EXPECT_EQ(MoneyOf(f, "USF8453", "L3"), 7'554'00);
    EXPECT_EQ(MoneyOf(f, "USF8453", "L4"), 10'300'00);
    EXPECT_EQ(MoneyOf(f, "USF8453", "L5"), 2'746'00);
    EXPECT_EQ(TextOf(FieldOf(f, "USF8453", "SPSSN")), "987-65-4321");
    EXPECT_EQ(Number(f, "USF8453", "L6b"), 1) << "a refund by check";
    Check(f, "USFInterview", "DirectDeposit");
    Enter(f, "USFInterview", "BankRouting", "011000015");
    Enter(f, "USFInterview", "BankAccount", "1234567");
    Select(f, "USFInterview", "BankSavings");
    EXPECT_EQ(Number(f, "USF8453", "L6a"), 1);
    EXPECT_EQ(Number(f, "USF8453", "L6b"), 0);
    // Form 1040, lines 73b to 73d, show the deposit.
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "L73b")), "011000015");
    EXPECT_EQ(Number(f, "USF1040", "L73cSavings"), 1);
    EXPECT_EQ(Number(f, "USF1040", "L73cChecking"), 0);
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "L73d")), "1234567");

    // Head of household owing 246, paid by withdrawal: line 5 is the amount owed, 6c
    // is checked, and Form 1040 shows no deposit.
    CLoadedReturn owing;
    ASSERT_TRUE(owing.Ok());
    f = owing.Federal();
    NewCopy(f, "USF8453");
    HeadOfHouseholdOwing(f);
    Check(f, "USFInterview", "DirectDeposit");
    Check(f, "USFInterview", "DebitYes");
    Enter(f, "USFInterview", "BankRouting", "011000015");
    EXPECT_EQ(MoneyOf(f, "USF8453", "L5"), 246'00);
    EXPECT_EQ(Number(f, "USF8453", "L6a"), 0);
    EXPECT_EQ(Number(f, "USF8453", "L6b"), 0);
    EXPECT_EQ(Number(f, "USF8453", "L6c"), 1);
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "L73b")), "");
}

TEST(FilingForms, TheFilingStepChecksTheBankAccountAndThePins)
{
    // Which checks the bank account fails, for a refund deposited: a good routing number
    // (01 to 12 or 21 to 32, digits weighted 3, 7, 1 adding up to a multiple of ten),
    // an account of letters and digits, checking or savings chosen; and the one rule a
    // wrong routing number is named for, the first it breaks.
    struct Bank
    {
        const char* name;
        const char* routing;
        const char* account;
        bool typeChosen;
        int routingBad, accountBad, typeMissing;
        const char* routingRule; // the USFInterview field that names it
    };
    const Bank banks[] = {
        {"complete", "011000015", "12345678901234567", true, 0, 0, 0, ""},
        {"letters in the account", "267084131", "AB12", true, 0, 0, 0, ""},
        {"a check digit off", "011000016", "1234", true, 1, 0, 0, "BankRoutingCheckBad"},
        {"nine digits from 12 that do not check", "123456789", "1234", true, 1, 0, 0, "BankRoutingCheckBad"},
        {"eight digits", "01100001", "1234", true, 1, 0, 0, "BankRoutingNotNine"},
        {"a letter among nine", "01100001A", "1234", true, 1, 0, 0, "BankRoutingNotNine"},
        {"first two digits 13", "131000010", "1234", true, 1, 0, 0, "BankRoutingPrefixBad"},
        {"first two digits 00 that do not check", "001000019", "1234", true, 1, 0, 0, "BankRoutingPrefixBad"},
        {"a hyphen in the account", "011000015", "1234-5", true, 0, 1, 0, ""},
        {"no account", "011000015", "", true, 0, 1, 0, ""},
        {"no type", "011000015", "1234", false, 0, 0, 1, ""},
    };
    for (const Bank& bank : banks) {
        SCOPED_TRACE(bank.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* f = loaded.Federal();
        SingleWithOneW2(f);
        // Nothing is checked until the account is used.
        Enter(f, "USFInterview", "BankRouting", bank.routing);
        EXPECT_EQ(Number(f, "USFInterview", "BankIncomplete"), 0);
        Check(f, "USFInterview", "DirectDeposit");
        Enter(f, "USFInterview", "BankAccount", bank.account);
        if (bank.typeChosen)
            Select(f, "USFInterview", "BankChecking");
        EXPECT_EQ(Number(f, "USFInterview", "BankRoutingBad"), bank.routingBad);
        for (const char* rule : {"BankRoutingNotNine", "BankRoutingPrefixBad", "BankRoutingCheckBad"})
            EXPECT_EQ(Number(f, "USFInterview", rule), std::string(rule) == bank.routingRule ? 1 : 0) << rule;
        EXPECT_EQ(Number(f, "USFInterview", "BankAccountBad"), bank.accountBad);
        EXPECT_EQ(Number(f, "USFInterview", "BankTypeMissing"), bank.typeMissing);
        EXPECT_EQ(Number(f, "USFInterview", "BankIncomplete"), bank.routingBad | bank.accountBad | bank.typeMissing);
        // The fee comes from a refund above $75.00: this one is 307.
        EXPECT_EQ(Number(f, "USFInterview", "FeeFromRefundOK"), 1);
    }

    // A withdrawal needs its date.
    CLoadedReturn owing;
    ASSERT_TRUE(owing.Ok());
    CFormManager* f = owing.Federal();
    HeadOfHouseholdOwing(f);
    Check(f, "USFInterview", "DebitYes");
    Enter(f, "USFInterview", "BankRouting", "011000015");
    Enter(f, "USFInterview", "BankAccount", "1234");
    Select(f, "USFInterview", "BankChecking");
    EXPECT_EQ(Number(f, "USFInterview", "DebitDateMissing"), 1);
    EXPECT_EQ(Number(f, "USFInterview", "BankIncomplete"), 1);
    Enter(f, "USFInterview", "DebitDate", "04/15/2008");
    EXPECT_EQ(Number(f, "USFInterview", "BankIncomplete"), 0);
    EXPECT_EQ(Number(f, "USFInterview", "FeeFromRefundOK"), 0);

    // The self-select PINs: five digits but 00000, the spouse's too on a joint return,
    // with the dates of birth.
    struct Pins
    {
        const char* name;
        const char* taxpayer;
        const char* spouse;
        const char* spouseBirth;
        int ready;
    };
    const Pins pins[] = {
        {"both signed", "12345", "54321", "02/02/1970", 1},
        {"all zeros", "00000", "54321", "02/02/1970", 0},
        {"four digits", "1234", "54321", "02/02/1970", 0},
        {"a letter", "1234A", "54321", "02/02/1970", 0},
        {"no spouse's PIN", "12345", "", "02/02/1970", 0},
        {"no spouse's birth date", "12345", "54321", "", 0},
        {"a birth date without its slashes", "12345", "54321", "02021970", 0},
        {"a birth date of month 13", "12345", "54321", "13/02/1970", 0},
        {"a birth date after the tax year", "12345", "54321", "02/02/2008", 0},
        {"a birth date of two-digit year", "12345", "54321", "2/2/70", 1},
    };
    for (const Pins& row : pins) {
        SCOPED_TRACE(row.name);
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        CFormManager* joint = loaded.Federal();
        JointWithTwoChildren(joint);
        Enter(joint, "USFInterview", "eftpsspin", row.taxpayer);
        Enter(joint, "USFInterview", "eftpbdate", "01/01/1970");
        Enter(joint, "USFInterview", "efspsspin", row.spouse);
        Enter(joint, "USFInterview", "efspbdate", row.spouseBirth);
        EXPECT_EQ(Number(joint, "USFInterview", "PINReady"), row.ready);
    }
    // A single filer signs alone.
    CLoadedReturn single;
    ASSERT_TRUE(single.Ok());
    f = single.Federal();
    SingleWithOneW2(f);
    Enter(f, "USFInterview", "eftpsspin", "24680");
    EXPECT_EQ(Number(f, "USFInterview", "PINReady"), 0) << "no date of birth";
    Enter(f, "USFInterview", "eftpbdate", "03/03/1980");
    EXPECT_EQ(Number(f, "USFInterview", "PINReady"), 1);
    // The date signed, when given, is a real date written month/day/year, as the dates
    // of birth are.
    const struct
    {
        const char* date;
        int64_t bad;
    } signedOn[] = {{"02102008", 1}, {"02/30/2008", 1}, {"today", 1}, {"02/10/2008", 0}, {"", 0}};
    for (const auto& row : signedOn) {
        SCOPED_TRACE(row.date);
        Enter(f, "USFInterview", "efdate", row.date);
        EXPECT_EQ(Number(f, "USFInterview", "PINDateBad"), row.bad);
        EXPECT_EQ(Number(f, "USFInterview", "PINReady"), 1 - row.bad);
    }
}

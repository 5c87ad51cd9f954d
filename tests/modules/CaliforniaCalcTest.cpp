// The California calculations for 2007, worked by hand from the 2007 rate schedules,
// standard deductions and exemption credits. The module reads the federal return only
// through the federal module's interface.

#include "tests/modules/ModuleHarness.h"

#include <gtest/gtest.h>

namespace {

CFormCopy* W2(CFormManager* federal, const char* wages, const char* state, const char* stateWithheld,
              bool spouse = false)
{
    CFormCopy* w2 = NewCopy(federal, "USDW2");
    EXPECT_NE(w2, nullptr);
    Enter(FieldOf(w2, "wages"), wages);
    Enter(FieldOf(w2, "St1"), state);
    Enter(FieldOf(w2, "STWH1"), stateWithheld);
    if (spouse)
        Enter(FieldOf(w2, "Spouse"), "1");
    return w2;
}

// The taxpayer's W-2 (40,000, 1,200 withheld for California) and the spouse's
// (30,000, 900 withheld for California).
void TwoEarners(CFormManager* federal)
{
    W2(federal, "40,000.00", "CA", "1,200.00");
    W2(federal, "30,000.00", "CA", "900.00", true);
}

struct Expected
{
    int64_t agi;
    int64_t deduction;
    int64_t taxable;
    int64_t tax;     // line 31, from the rate schedule
    int64_t credits; // line 32
    int64_t totalTax;
    int64_t withheld; // line 71
    int64_t refundOwe;
};

struct Return
{
    const char* name;
    void (*enter)(CFormManager* federal);
    Expected expected;
};

const Return kReturns[] = {
    // Form 540 is in whole dollars, each line rounded as it is worked out (halves up).
    // 45,000 - 3,516 = 41,484. Schedule X: 68.27 + 187.16 + 374.36 + 594.96 for the
    // first four brackets, 8% of 6,024 = 481.92: 1,706.67 -> 1,707. Personal credit 94.
    // Withheld 1,499.50 -> 1,500.
    {"single",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         W2(f, "45,000.00", "CA", "1,499.50");
     },
     {45'000'00, 3'516'00, 41'484'00, 1'707'00, 94'00, 1'613'00, 1'500'00, -113'00}},
    // Joint, federal AGI 91,100 with interest, two children: 91,100 - 7,032 = 84,068.
    // Schedule Y: 136.54 + 374.32 + 748.72 + 1,189.92 + 8% of 13,148 (1,051.84) =
    // 3,501.34 -> 3,501. Credits 188 + 2 x 294 = 776. Withheld for California on both
    // W-2s (the state code in any case), 2,000.40 + 900.00 -> 2,900; the New York amount
    // is not California's.
    {"married filing jointly",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         CFormCopy* first = W2(f, "52,000.00", "CA", "2,000.40");
         Enter(FieldOf(first, "St2"), "NY");
         Enter(FieldOf(first, "STWH2"), "300.00");
         W2(f, "38,500.00", "ca", "900.00");
         NewCopy(f, "USSchB");
         Enter(f, "USSchB", "INTAMT", "600.00", 1);
         Enter(f, "USF1040", "DepName", "Anna", 1);
         Enter(f, "USF1040", "DepName", "Ben", 2);
     },
     {91'100'00, 7'032'00, 84'068'00, 3'501'00, 776'00, 2'725'00, 2'900'00, 175'00}},
    // Itemizing: the federal 18,600 without the 4,200 of state income tax: 14,400.
    // 85,000 - 14,400 = 70,600: 1,973.07 to the top bracket, 9.3% of 25,786 =
    // 2,398.10: 4,371.17 -> 4,371.
    {"itemizing",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         W2(f, "85,000.00", "CA", "4,000.00");
         NewCopy(f, "USSchA");
         Enter(f, "USSchA", "L1", "2,000.00");
         Enter(f, "USSchA", "L5", "4,200.00");
         Enter(f, "USSchA", "L6", "3,100.00");
         Enter(f, "USSchA", "L10", "9,800.00");
         Enter(f, "USSchA", "CASHCON", "1,500.00");
     },
     {85'000'00, 14'400'00, 70'600'00, 4'371'00, 94'00, 4'277'00, 4'000'00, -277'00}},
    // The same with 1,200 of mortgage insurance premiums, which the federal Schedule A
    // deducts in full on line 13 (AGI below 100,000) and California does not allow:
    // still 14,400.
    {"itemizing with mortgage insurance",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         W2(f, "85,000.00", "CA", "4,000.00");
         NewCopy(f, "USSchA");
         Enter(f, "USSchA", "L1", "2,000.00");
         Enter(f, "USSchA", "L5", "4,200.00");
         Enter(f, "USSchA", "L6", "3,100.00");
         Enter(f, "USSchA", "L10", "9,800.00");
         Enter(f, "USSchA", "MortInsPaid", "1,200.00");
         Enter(f, "USSchA", "CASHCON", "1,500.00");
     },
     {85'000'00, 14'400'00, 70'600'00, 4'371'00, 94'00, 4'277'00, 4'000'00, -277'00}},
    // A million-dollar income: the personal credit is gone ((1,200,000 - 155,416) /
    // 2,500 -> 418 steps of 6), and the Mental Health Services Tax adds 1% of the
    // taxable income over 1,000,000 (1,964.84 -> 1,965). Tax 1,973.07 + 9.3% of
    // 1,151,670 = 109,078.38 -> 109,078.
    {"high income",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS1");
         W2(f, "1,200,000.00", "CA", "0");
     },
     {1'200'000'00, 3'516'00, 1'196'484'00, 109'078'00, 0, 111'043'00, 0, -111'043'00}},
    // Joint above the threshold: 320,000 is 9,163 over 310,837, 4 steps of 2,500. The
    // joint personal line holds two exemptions and loses 12 a step (188 - 48 = 140);
    // the blind spouse's and each dependent's credit lose 6 a step, as one exemption
    // each (94 - 24 = 70, 2 x (294 - 24) = 540): 750. 320,000 - 7,032 = 312,968:
    // 3,946.14 to the top bracket, 9.3% of 223,340 = 20,770.62: 24,716.76 -> 24,717.
    {"joint above the threshold",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         W2(f, "320,000.00", "CA", "0");
         Check(f, "USF1040", "SPBlind");
         Enter(f, "USF1040", "DepName", "Dee", 1);
         Enter(f, "USF1040", "DepName", "Eli", 2);
     },
     {320'000'00, 7'032'00, 312'968'00, 24'717'00, 750'00, 23'967'00, 0, -23'967'00}},
    // Head of household, one child: 40,000 - 7,032 = 32,968. Schedule Z: 136.62 +
    // 374.16 + 4% of 598 = 23.92: 534.70 -> 535. Credits 94 + 294.
    {"head of household",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS4");
         W2(f, "40,000.00", "CA", "100.00");
         Enter(f, "USF1040", "DepName", "Cara", 1);
     },
     {40'000'00, 7'032'00, 32'968'00, 535'00, 388'00, 147'00, 100'00, -47'00}},
    // Married filing separately with the spouse's W-2 on file: the federal return
    // leaves it out, and so does California, its 900 withheld with it. 40,000 - 3,516
    // = 36,484. Schedule X: 1,224.75 for the first four brackets, 8% of 1,024 =
    // 81.92: 1,306.67 -> 1,307. Personal credit 94: 1,213 against 1,200 withheld.
    {"married filing separately, the spouse's W-2 left out",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS3");
         TwoEarners(f);
     },
     {40'000'00, 3'516'00, 36'484'00, 1'307'00, 94'00, 1'213'00, 1'200'00, -13'00}},
    // The same W-2s on a joint return both count: 70,000 - 7,032 = 62,968. Schedule
    // Y: 1,259.58 for the first three brackets, 6% of 11,880 = 712.80: 1,972.38 ->
    // 1,972. Credits 188: 1,784 against 2,100 withheld.
    {"married filing jointly, both W-2s",
     [](CFormManager* f) {
         Select(f, "USF1040", "FS2");
         TwoEarners(f);
     },
     {70'000'00, 7'032'00, 62'968'00, 1'972'00, 188'00, 1'784'00, 2'100'00, 316'00}},
};

} // namespace

TEST(CaliforniaCalculation, HandWorkedReturns)
{
    for (const Return& r : kReturns) {
        SCOPED_TRACE(r.name);
        CLoadedReturn loaded(true);
        ASSERT_TRUE(loaded.Ok());
        r.enter(loaded.Federal());
        CFormManager* ca = loaded.State();
        EXPECT_EQ(MoneyOf(ca, "CA540", "L17"), r.expected.agi);
        EXPECT_EQ(MoneyOf(ca, "CA540", "L18"), r.expected.deduction);
        EXPECT_EQ(MoneyOf(ca, "CA540", "L19"), r.expected.taxable);
        EXPECT_EQ(MoneyOf(ca, "CA540", "L31"), r.expected.tax);
        EXPECT_EQ(MoneyOf(ca, "CA540", "L32"), r.expected.credits);
        EXPECT_EQ(MoneyOf(ca, "CA540", "L64"), r.expected.totalTax);
        EXPECT_EQ(MoneyOf(ca, "CA540", "L71"), r.expected.withheld);
        EXPECT_EQ(ca->GetNamedMoney("RefundOwe"), r.expected.refundOwe);
    }
}

// California withholding counts a W-2 marked as the spouse's as the federal return
// counts it: on a joint return only, and again as soon as the status turns joint.
TEST(CaliforniaCalculation, SpouseW2WithholdingFollowsTheFilingStatus)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    CFormManager* federal = loaded.Federal();
    CFormManager* ca = loaded.State();
    TwoEarners(federal);
    const struct
    {
        const char* status;
        int64_t withheld;
    } kStatuses[] = {{"FS2", 2'100'00}, {"FS3", 1'200'00}, {"FS1", 1'200'00},
                     {"FS4", 1'200'00}, {"FS5", 1'200'00}, {"FS2", 2'100'00}};
    for (const auto& s : kStatuses) {
        SCOPED_TRACE(s.status);
        Select(federal, "USF1040", s.status);
        EXPECT_EQ(MoneyOf(ca, "CA540", "L71"), s.withheld);
        EXPECT_EQ(MoneyOf(ca, "CA540", "L75"), s.withheld);
    }
}

TEST(CaliforniaCalculation, FollowsTheFederalReturnWhileAttached)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    CFormManager* federal = loaded.Federal();
    CFormManager* ca = loaded.State();
    Select(federal, "USF1040", "FS1");
    CFormCopy* w2 = W2(federal, "20,000.00", "CA", "0");
    EXPECT_EQ(MoneyOf(ca, "CA540", "L13"), 20'000'00);
    Enter(FieldOf(w2, "wages"), "25,000.00");
    EXPECT_EQ(MoneyOf(ca, "CA540", "L13"), 25'000'00);
    // Detached, it no longer hears of changes until it calculates again.
    federal->DetachState(ca);
    Enter(FieldOf(w2, "wages"), "30,000.00");
    EXPECT_EQ(MoneyOf(ca, "CA540", "L13"), 25'000'00);
    CopyOf(ca, "CA540")->Calculate();
    EXPECT_EQ(MoneyOf(ca, "CA540", "L13"), 30'000'00);
    federal->AttachState(ca);
}

// A California form under a federal form: Form 3885A belongs to a business's Form
// 4562, each California worksheet to a federal depreciation worksheet; the total
// counts the worksheets whose federal worksheet hangs under the same Form 4562.
TEST(CaliforniaCalculation, DepreciationWorksheetsUnderFederalForms)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    CFormManager* federal = loaded.Federal();
    CFormManager* ca = loaded.State();
    const auto asset = [&](CFormCopy* form4562, const char* basis) {
        CFormCopy* worksheet = NewCopy(federal, "USWDEPR");
        worksheet->SetParent(form4562, 1);
        Enter(FieldOf(worksheet, "DPIS"), "6/1/2007");
        Enter(FieldOf(worksheet, "BASIS"), basis);
        Enter(FieldOf(worksheet, "LIFE"), "5");
        CFormCopy* state = NewCopy(ca, "CAWDEPR");
        state->SetParent(worksheet, 1);
        state->Calculate();
        return state;
    };
    CFormCopy* business = NewCopy(federal, "USSCHC");
    CFormCopy* form4562 = NewCopy(federal, "USF4562");
    form4562->SetParent(business, 1);
    CFormCopy* otherBusiness = NewCopy(federal, "USSCHC");
    CFormCopy* other4562 = NewCopy(federal, "USF4562");
    other4562->SetParent(otherBusiness, 1);

    CFormCopy* form3885A = NewCopy(ca, "CA3885A");
    form3885A->SetParent(form4562, 1);
    CFormCopy* caWorksheet = asset(form4562, "10,000.00"); // first year, 20%: 2,000
    asset(other4562, "5,000.00");                          // another business's asset
    EXPECT_EQ(FieldOf(caWorksheet, "FEDDEPR")->GetMoney(), 2'000'00);
    EXPECT_EQ(FieldOf(form3885A, "TOTALDEPR")->GetMoney(), 2'000'00);
    EXPECT_EQ(ca->HasFederalParentForms(ca->FindForm("CA3885A")), 1);
    EXPECT_EQ(ca->GetFederalParentForm(ca->FindForm("CAWDEPR"), 1), federal->FindForm("USWDEPR"));
    EXPECT_EQ(ca->GetMaxChildCopiesAt(federal->FindForm("USF4562"), 1), 1);

    // Deleting the federal worksheet leaves the California one without a parent: the
    // program's load purges such copies, and the total no longer counts it.
    federal->DeleteCopy(caWorksheet->GetParent());
    EXPECT_EQ(caWorksheet->GetParent(), nullptr);
    form3885A->Calculate();
    EXPECT_EQ(FieldOf(form3885A, "TOTALDEPR")->GetMoney(), 0);
}

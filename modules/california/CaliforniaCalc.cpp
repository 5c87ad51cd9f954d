// The California calculations for tax year 2007, as Form 540 works them: federal
// adjusted gross income with the California adjustments, the standard or itemized
// deduction, the tax from the 2007 rate schedules, the exemption credits, the Mental
// Health Services Tax, California withholding from the W-2s the federal return counts,
// and the refund or amount owed. The federal figures are read through the federal
// module's interface.

#include "modules/california/California.h"

#include "modules/kit/Calc.h"
#include "modules/kit/ModuleFormManager.h"
#include "modules/kit/TaxSchedule.h"

#include <algorithm>

using namespace modulekit;

namespace {

// ---- 2007 figures (Franchise Tax Board, 2007 California tax rates and exemptions;
// the 2007 brackets are the 2006 ones indexed by 3.1%) ----

// 2007 tax rate schedules: X single and married filing separately, Y married filing
// jointly and qualifying widow(er), Z head of household.
constexpr TaxBracket kScheduleX2007[] = {{6'827'00, 100},  {16'185'00, 200}, {25'544'00, 400},
                                         {35'460'00, 600}, {44'814'00, 800}, {kNoLimit, 930}};
constexpr TaxBracket kScheduleY2007[] = {{13'654'00, 100}, {32'370'00, 200}, {51'088'00, 400},
                                         {70'920'00, 600}, {89'628'00, 800}, {kNoLimit, 930}};
constexpr TaxBracket kScheduleZ2007[] = {{13'662'00, 100}, {32'370'00, 200}, {41'728'00, 400},
                                         {51'643'00, 600}, {61'000'00, 800}, {kNoLimit, 930}};

// 2007 standard deduction: $3,516 single or married filing separately, $7,032 for the
// other statuses; a filer someone else can claim gets at least $850 (earned income
// plus $300, at most the full amount).
constexpr int64_t kStandardDeductionSingle2007 = 3'516'00;
constexpr int64_t kStandardDeductionJoint2007 = 7'032'00;
constexpr int64_t kDependentMinimum2007 = 850'00;
constexpr int64_t kDependentEarnedAddition2007 = 300'00;

// 2007 exemption credits: personal $94 ($188 married filing jointly or qualifying
// widow(er), two exemptions), $94 for each blind or senior exemption, $294 for each
// dependent. Each exemption's credit shrinks by $6 for every $2,500 ($1,250 married
// filing separately) of federal AGI above the threshold of the filing status, never
// below 0: the joint personal line, holding two exemptions, loses $12 a step.
constexpr int64_t kPersonalCredit2007 = 94'00;
constexpr int64_t kDependentCredit2007 = 294'00;
constexpr int64_t kCreditThreshold2007[6] = {0, 155'416'00, 310'837'00, 155'416'00, 233'129'00, 310'837'00};
// The itemized deductions shrink above the same thresholds, by the smaller of 6% of
// the excess federal AGI and 80% of the deductions other than medical, investment
// interest and casualty losses.

// The Mental Health Services Tax: 1% of taxable income above $1,000,000.
constexpr int64_t kMentalHealthThreshold = 1'000'000'00;

int64_t Positive(int64_t cents)
{
    return std::max<int64_t>(0, cents);
}

int Status(CCalc& c)
{
    const int status = c.FederalNamedInt("FilingStatus");
    return status >= 1 && status <= 5 ? status : 1;
}

bool Joint(int status)
{
    return status == 2 || status == 5;
}

const TaxBracket* Schedule(int status)
{
    if (Joint(status))
        return kScheduleY2007;
    return status == 4 ? kScheduleZ2007 : kScheduleX2007;
}

int64_t PhaseOutSteps(CCalc& c)
{
    const int status = Status(c);
    const int64_t excess = c.FederalNamedMoney("AGI") - kCreditThreshold2007[status];
    if (excess <= 0)
        return 0;
    const int64_t step = status == 3 ? 1'250'00 : 2'500'00;
    return (excess + step - 1) / step;
}

int64_t ExemptionCredits(CCalc& c)
{
    const int64_t reduction = PhaseOutSteps(c) * 6'00; // per exemption
    const auto reduced = [reduction](int64_t credit) { return Positive(credit - reduction); };
    return (c.Number("L7") + c.Number("L8") + c.Number("L9")) * reduced(kPersonalCredit2007) +
           c.Number("L10") * reduced(kDependentCredit2007);
}

int64_t StandardDeduction(CCalc& c)
{
    const int status = Status(c);
    if (status == 3 && c.FederalNamedInt("SpouseItemizes"))
        return 0;
    int64_t amount = (status == 1 || status == 3) ? kStandardDeductionSingle2007 : kStandardDeductionJoint2007;
    if (c.FederalNamedInt("TPDependent"))
        amount = std::min(amount, std::max(kDependentMinimum2007,
                                           c.FederalNamedMoney("EarnedIncome") + kDependentEarnedAddition2007));
    return amount;
}

int64_t ItemizedDeductions(CCalc& c)
{
    // The federal itemized deductions before the federal limit, without the state
    // income tax and the mortgage insurance premiums, which California does not allow.
    const int64_t itemized =
        Positive(c.FederalNamedMoney("ItemizedBeforeLimit") - c.FederalNamedMoney("StateIncomeTaxDeducted") -
                 c.FederalNamedMoney("MortgageInsuranceDeducted"));
    const int64_t excess = c.FederalNamedMoney("AGI") - kCreditThreshold2007[Status(c)];
    const int64_t subject = itemized - c.FederalNamedMoney("ItemizedNotLimited");
    if (excess <= 0 || subject <= 0)
        return itemized;
    return itemized - std::min(MulDivRound(excess, 6, 100), MulDivRound(subject, 80, 100));
}

// The California worksheets whose federal worksheet hangs under the federal Form 4562
// this Form 3885A belongs to.
int64_t CaliforniaDepreciation(CCalc& c)
{
    CFormCopy* parent = c.Copy().GetParent();
    if (!parent)
        return 0;
    int64_t total = 0;
    for (CModuleFormCopy* worksheet : c.Module().Copies(c.Module().FormId("CAWDEPR"))) {
        CFormCopy* federalWorksheet = worksheet->GetParent();
        if (federalWorksheet && federalWorksheet->GetParent() == parent)
            total += worksheet->Field("DEPR")->GetMoney();
    }
    return total;
}

int64_t FirstCopyMoney(CModuleFormManager& m, const char* field)
{
    CModuleFormCopy* copy = m.FirstCopy("CA540");
    return copy ? copy->Field(field)->GetMoney() : 0;
}

} // namespace

const RuleDef kCaliforniaRules[] = {
    {"CAWDEPR", "ASSETNAME", [](CCalc& c) { return c.ParentText("ASSETNAME"); }},
    {"CAWDEPR", "FEDDEPR", [](CCalc& c) { return c.ParentMoney("DEPR"); }},
    {"CAWDEPR", "DEPR", [](CCalc& c) { return c.Money("FEDDEPR"); }},
    {"CA3885A", "BUSNAME", [](CCalc& c) { return c.ParentText("BUSNAME"); }},
    {"CA3885A", "TOTALDEPR", CaliforniaDepreciation},
    {"CA540", "Names", [](CCalc& c) { return c.FederalNamedText("CombNames"); }},
    {"CA540", "SSN", [](CCalc& c) { return c.FederalNamedText("TaxpayerSSN"); }},
    {"CA540", "FS", [](CCalc& c) -> int64_t { return Status(c); }},
    // A filer someone else can claim takes no personal credit of their own.
    {"CA540", "L7",
     [](CCalc& c) -> int64_t { return c.FederalNamedInt("TPDependent") ? 0
                                      : Joint(Status(c))               ? 2
                                                                       : 1; }},
    {"CA540", "L8",
     [](CCalc& c) -> int64_t {
         return c.FederalNamedInt("TPBlind") + (Status(c) == 2 ? c.FederalNamedInt("SPBlind") : 0);
     }},
    {"CA540", "L9",
     [](CCalc& c) -> int64_t { return c.FederalNamedInt("TP65") + (Status(c) == 2 ? c.FederalNamedInt("SP65") : 0); }},
    {"CA540", "L10", [](CCalc& c) -> int64_t { return c.FederalNamedInt("DependentCount"); }},
    {"CA540", "L11", ExemptionCredits},
    {"CA540", "L13", [](CCalc& c) { return c.FederalNamedMoney("AGI"); }},
    {"CA540", "L17", [](CCalc& c) { return c.Money("L13") - c.Money("L14") + c.Money("L16"); }},
    {"CA540", "StdDed", StandardDeduction},
    {"CA540", "ItemDed",
     [](CCalc& c) -> int64_t {
         return c.Federal() && c.Federal()->GetCopyCount(c.Federal()->FindForm("USSchA")) ? ItemizedDeductions(c) : 0;
     }},
    {"CA540", "L18",
     [](CCalc& c) {
         const bool mustItemize = Status(c) == 3 && c.FederalNamedInt("SpouseItemizes");
         return mustItemize ? c.Money("ItemDed") : std::max(c.Money("StdDed"), c.Money("ItemDed"));
     }},
    {"CA540", "L19", [](CCalc& c) { return Positive(c.Money("L17") - c.Money("L18")); }},
    {"CA540", "L31", [](CCalc& c) { return ScheduleTax(Schedule(Status(c)), c.Money("L19")); }},
    {"CA540", "L32", [](CCalc& c) { return c.Money("L11"); }},
    {"CA540", "L33", [](CCalc& c) { return Positive(c.Money("L31") - c.Money("L32")); }},
    {"CA540", "L62", [](CCalc& c) { return MulDivRound(Positive(c.Money("L19") - kMentalHealthThreshold), 1, 100); }},
    {"CA540", "L64", [](CCalc& c) { return c.Money("L33") + c.Money("L62"); }},
    // Box 17 of the W-2s' California rows, of the W-2s the federal return counts (a
    // spouse's on a joint return only; the federal alerts name one left out).
    {"CA540", "L71", [](CCalc& c) { return c.FederalNamedMoney("StateTaxWithheldCA"); }},
    {"CA540", "L75", [](CCalc& c) { return c.Money("L71") + c.Money("L72"); }},
    {"CA540", "L91", [](CCalc& c) { return Positive(c.Money("L75") - c.Money("L64")); }},
    {"CA540", "L100", [](CCalc& c) { return Positive(c.Money("L64") - c.Money("L75")); }},
    {"CA540", "RefundOwe", [](CCalc& c) { return c.Money("L75") - c.Money("L64"); }},
    {"CA540", "HaveRefund", [](CCalc& c) -> int64_t { return c.Money("L91") > 0; }},
    {"CA540", "HaveBalDue", [](CCalc& c) -> int64_t { return c.Money("L100") > 0; }},
    {},
};

const NamedDef kCaliforniaNames[] = {
    {"CombNames", "CA540", "Names"},
    {"TaxpayerSSN", "CA540", "SSN"},
    {"RefundOwe", "CA540", "RefundOwe"},
    {"AGI", "CA540", "L17"},
    {"TotalTax", "CA540", "L64"},
    {"TotalPayments", "CA540", "L75"},
    {"STATEQNAY", "CA540", "STATEQNAY"},
    {"StopPrint", "CA540", "StopPrint"},
    {"NoFormText", "CA540", "NoFormText"},
    {"StateInstructions", [](CModuleFormManager&) -> int64_t { return 0; }},
    {"PropRefund", [](CModuleFormManager& m) { return FirstCopyMoney(m, "L91"); }},
    {},
};

/*
 * Works out the federal tax figures of a return, in whole cents throughout. The first half is
 * arithmetic on a filing status and amounts, using the bracket tables and limits of k2007 or
 * k2008, so it needs no form. The second half reads Form 1040 or a record such as a W-2 through
 * CCalc and supplies what that arithmetic takes: the status, counts, wages and gains. Functions
 * given a CCalc& w, b or g read the copy they are called on, while FormMoney, FormCheck and
 * FormText name Form 1040 from wherever they are called. Nothing is stored between calls.
 */
#include "modules/federal/FederalTax.h"

#include "modules/kit/DayNumber.h"
#include "modules/kit/ModuleFormManager.h"

#include <algorithm>
#include <cctype>

using namespace modulekit;

namespace federal {

namespace {

// 2007 tax rate schedules X, Y-1, Y-2 and Z (Rev. Proc. 2006-53).
constexpr TaxBracket kSingle2007[] = {{7'825'00, 1000},   {31'850'00, 1500},  {77'100'00, 2500},
                                      {160'850'00, 2800}, {349'700'00, 3300}, {kNoLimit, 3500}};
// Serves statuses 2 and 5 alike. Each pair is a bracket's top in cents and its rate in basis
// points, and tops must rise, with kNoLimit last, because MarginalRate walks the table until it
// meets that entry.
constexpr TaxBracket kJoint2007[] = {{15'650'00, 1000},  {63'700'00, 1500},  {128'500'00, 2500},
                                     {195'850'00, 2800}, {349'700'00, 3300}, {kNoLimit, 3500}};
// Each top is half the joint one, as $7,825 is of $15,650, so a change to either table needs the
// matching change here or there.
constexpr TaxBracket kSeparate2007[] = {{7'825'00, 1000},  {31'850'00, 1500},  {64'250'00, 2500},
                                        {97'925'00, 2800}, {174'850'00, 3300}, {kNoLimit, 3500}};
constexpr TaxBracket kHead2007[] = {{11'200'00, 1000},  {42'650'00, 1500},  {110'100'00, 2500},
                                    {178'350'00, 2800}, {349'700'00, 3300}, {kNoLimit, 3500}};

// 2008 tax rate schedules (Rev. Proc. 2007-66).
constexpr TaxBracket kSingle2008[] = {{8'025'00, 1000},   {32'550'00, 1500},  {78'850'00, 2500},
                                      {164'550'00, 2800}, {357'700'00, 3300}, {kNoLimit, 3500}};
constexpr TaxBracket kJoint2008[] = {{16'050'00, 1000},  {65'100'00, 1500},  {131'450'00, 2500},
                                     {200'300'00, 2800}, {357'700'00, 3300}, {kNoLimit, 3500}};
constexpr TaxBracket kSeparate2008[] = {{8'025'00, 1000},   {32'550'00, 1500},  {65'725'00, 2500},
                                        {100'150'00, 2800}, {178'850'00, 3300}, {kNoLimit, 3500}};
constexpr TaxBracket kHead2008[] = {{11'450'00, 1000},  {43'650'00, 1500},  {112'650'00, 2500},
                                    {182'400'00, 2800}, {357'700'00, 3300}, {kNoLimit, 3500}};

// Turns a status into an index for the six-element tables. Anything outside 1 to 5 is read as 1
// (single), which keeps lookups off slot 0, where the schedule pointer is null.
int StatusIndex(int status)
{
    return status >= 1 && status <= 5 ? status : 1;
}

} // namespace

// The arrays are indexed by filing status 1 to 5, with slot 0 a filler. The last two digits of an
// amount are cents, so 5'350'00 is $5,350.00. The phase-out fraction of 2/3 scales the reductions
// in ExemptionAmount and ItemizedReduction.
const TaxYearFigures k2007 = {
    .year = 2007,
    .schedules = {nullptr, kSingle2007, kJoint2007, kSeparate2007, kHead2007, kJoint2007},
    .standardDeduction = {0, 5'350'00, 10'700'00, 5'350'00, 7'850'00, 10'700'00},
    .additionalMarried = 1'050'00,
    .additionalUnmarried = 1'300'00,
    .dependentMinimum = 850'00,
    .dependentEarnedAddition = 300'00,
    .exemption = 3'400'00,
    .exemptionThreshold = {0, 156'400'00, 234'600'00, 117'300'00, 195'500'00, 234'600'00},
    .itemizedThreshold = 156'400'00,
    .itemizedThresholdSeparate = 78'200'00,
    .phaseOutNumerator = 2,
    .phaseOutDenominator = 3,
    .socialSecurityWageBase = 97'500'00,
    // 2007 Form 1040 instructions, Child Tax Credit Worksheet; 2007 Form 8812.
    .childCredit = 1'000'00,
    .childCreditThreshold = {0, 75'000'00, 110'000'00, 55'000'00, 75'000'00, 75'000'00},
    .additionalChildCreditFloor = 11'750'00,
};

// The phase-out fraction falls to 1/3 here. With a child credit of 0, ChildTaxCreditBeforeLimit
// gives 0 whatever the income, so the empty thresholds do no harm.
const TaxYearFigures k2008 = {
    .year = 2008,
    .schedules = {nullptr, kSingle2008, kJoint2008, kSeparate2008, kHead2008, kJoint2008},
    .standardDeduction = {0, 5'450'00, 10'900'00, 5'450'00, 8'000'00, 10'900'00},
    .additionalMarried = 1'050'00,
    .additionalUnmarried = 1'350'00,
    .dependentMinimum = 900'00,
    .dependentEarnedAddition = 300'00,
    .exemption = 3'500'00,
    .exemptionThreshold = {0, 159'950'00, 239'950'00, 119'975'00, 199'950'00, 239'950'00},
    .itemizedThreshold = 159'950'00,
    .itemizedThresholdSeparate = 79'975'00,
    .phaseOutNumerator = 1,
    .phaseOutDenominator = 3,
    .socialSecurityWageBase = 102'000'00,
    // The 2008 calculator works out no child tax credit.
    .childCredit = 0,
    .childCreditThreshold = {},
    .additionalChildCreditFloor = 0,
};

int64_t Positive(int64_t cents)
{
    return std::max<int64_t>(0, cents);
}

// A gain passes through whole; a loss is cut to the yearly limit and stays negative, so it can be
// added straight to income. Status 3 has a limit of its own.
int64_t CapitalGainOrAllowedLoss(int status, int64_t net)
{
    const int64_t limit = status == 3 ? kCapitalLossLimitSeparate : kCapitalLossLimit;
    return std::max(net, -limit);
}

int64_t ScheduleIncomeTax(const TaxYearFigures& year, int status, int64_t taxable)
{
    if (taxable <= 0)
        return 0;
    // The result is rounded to whole dollars but still expressed in cents.
    return RoundCentsToDollars(ScheduleTax(year.schedules[StatusIndex(status)], taxable));
}

// Below kTaxTableLimit the tax is that of the middle of the Tax Table line holding the income, so
// all incomes on one line pay the same; from the limit up it is figured on the exact amount.
int64_t IncomeTax2007(int status, int64_t taxable)
{
    if (taxable <= 0)
        return 0;
    // The table is read with taxable income in whole dollars, cents rounded half up
    // (29,799.60 is on the line 29,800-29,850, not 29,750-29,800).
    const int64_t dollars = RoundCentsToDollars(taxable) / 100;
    // The test uses the rounded income, so an amount a few cents under the limit that rounds up to
    // it already goes to the schedules.
    if (dollars * 100 >= kTaxTableLimit)
        return ScheduleIncomeTax(k2007, status, taxable);
    // The table's lines: 0-5, 5-15, 15-25, then $25 lines to $3,000 and $50 lines on.
    int64_t low = 0, high = 5;
    // Integer division drops the income to the start of its line: $1,240 / 25 * 25 gives 1,225, so
    // the line is 1,225 to 1,250. Incomes under $5 match no branch and keep 0 to 5.
    if (dollars >= 25 && dollars < 3000) {
        low = dollars / 25 * 25;
        high = low + 25;
    } else if (dollars >= 3000) {
        low = dollars / 50 * 50;
        high = low + 50;
    } else if (dollars >= 15) {
        low = 15;
        high = 25;
    } else if (dollars >= 5) {
        low = 5;
        high = 15;
    }
    const int64_t middle = (low + high) * 50; // cents
    return RoundCentsToDollars(ScheduleTax(k2007.schedules[StatusIndex(status)], middle));
}

namespace {

// The worksheet's lines with a year's figures: the top of the low rate by status, the low
// rate in percent, and the tax the year puts on ordinary income.
CapitalGainTaxLines CapitalGainWorksheet(int status, int64_t taxable, int64_t netCapitalGain,
                                         const int64_t (&lowRateTop)[6], int64_t lowRatePercent,
                                         int64_t (*ordinaryIncomeTax)(int, int64_t))
{
    // Ordinary income fills the low-rate band first and gain takes what is left of it. With
    // taxable income of $50,000, a gain of $30,000 and a band top of $30,000, ordinary income is
    // $20,000, so $10,000 of gain has the low rate and $20,000 has 15%.
    CapitalGainTaxLines w;
    w.taxable = Positive(RoundCentsToDollars(taxable));
    w.gain = Positive(RoundCentsToDollars(netCapitalGain));
    w.ordinary = Positive(w.taxable - w.gain);
    w.lowRateTop = std::min(w.taxable, lowRateTop[StatusIndex(status)]);
    w.ordinaryBelow = std::min(w.ordinary, w.lowRateTop);
    w.lowRatePart = w.lowRateTop - w.ordinaryBelow;
    w.lowRateTax = RoundCentsToDollars(MulDivRound(w.lowRatePart, lowRatePercent, 100));
    // A gain larger than taxable income is taxed only up to that income, since deductions have
    // already absorbed the rest. This also keeps highRatePart from going negative.
    w.gainTaxed = std::min(w.taxable, w.gain);
    w.highRatePart = w.gainTaxed - w.lowRatePart;
    w.highRateTax = RoundCentsToDollars(MulDivRound(w.highRatePart, 15, 100));
    w.ordinaryTax = ordinaryIncomeTax(status, w.ordinary);
    w.total = w.lowRateTax + w.highRateTax + w.ordinaryTax;
    w.regularTax = ordinaryIncomeTax(status, w.taxable);
    // The worksheet can lower the tax but never raise it above the ordinary tax on the whole
    // income.
    w.tax = std::min(w.total, w.regularTax);
    return w;
}

// Fixes the year so that the function has the two-argument signature the worksheet's function
// pointer expects.
int64_t ScheduleIncomeTax2008(int status, int64_t taxable)
{
    return ScheduleIncomeTax(k2008, status, taxable);
}

} // namespace

CapitalGainTaxLines CapitalGainTax2007(int status, int64_t taxable, int64_t netCapitalGain)
{
    return CapitalGainWorksheet(status, taxable, netCapitalGain, kCapitalGainLowRateTop2007, 5, IncomeTax2007);
}

CapitalGainTaxLines CapitalGainTax2008(int status, int64_t taxable, int64_t netCapitalGain)
{
    // At a low rate of 0 percent lowRateTax is 0, yet lowRatePart still matters because it is
    // taken out of the part taxed at 15%. Ordinary income goes by the 2008 schedules, not by a
    // table.
    return CapitalGainWorksheet(status, taxable, netCapitalGain, kCapitalGainLowRateTop2008, 0,
                                ScheduleIncomeTax2008);
}

// A net gain of zero or less skips the worksheet.
int64_t Line44Tax2007(int status, int64_t taxable, int64_t netCapitalGain)
{
    return netCapitalGain > 0 ? CapitalGainTax2007(status, taxable, netCapitalGain).tax
                              : IncomeTax2007(status, taxable);
}

// Gives the rate in percent, 2500 basis points being 25.0. The comparison is strict, so income
// exactly at a bracket's top keeps that bracket's rate: $7,825 single in 2007 is 10%.
double MarginalRate(const TaxYearFigures& year, int status, int64_t taxable)
{
    const TaxBracket* bracket = year.schedules[StatusIndex(status)];
    while (bracket->upTo != kNoLimit && bracket->upTo < taxable)
        ++bracket;
    return taxable > 0 ? bracket->basisPoints / 100.0 : 0.0;
}

int64_t StandardDeduction(const TaxYearFigures& year, int status, int boxes, bool claimedAsDependent,
                          int64_t earnedIncome)
{
    status = StatusIndex(status);
    int64_t basic = year.standardDeduction[status];
    // A dependent's basic amount is earned income plus the addition, no less than the minimum and
    // no more than the regular deduction. In 2007 a single dependent who earned $2,000 gets
    // $2,300, and one who earned nothing gets $850.
    if (claimedAsDependent)
        basic = std::min(basic, std::max(year.dependentMinimum, earnedIncome + year.dependentEarnedAddition));
    const int64_t additional = (status == 1 || status == 4) ? year.additionalUnmarried : year.additionalMarried;
    // The amounts for age and blindness come on top after the dependent's cap, so the cap never
    // cuts them.
    return basic + additional * boxes;
}

int64_t ExemptionAmount(const TaxYearFigures& year, int status, int64_t count, int64_t agi)
{
    status = StatusIndex(status);
    const int64_t full = count * year.exemption;
    const int64_t excess = agi - year.exemptionThreshold[status];
    if (excess <= 0 || full <= 0)
        return Positive(full);
    const int64_t step = status == 3 ? 1'250'00 : 2'500'00;
    // Rounds up, so a part of a step counts as a whole one. A single filer in 2007 with income of
    // $160,000 is $3,600 over: two steps, 4 percent.
    const int64_t steps = (excess + step - 1) / step;
    const int64_t percent = std::min<int64_t>(100, 2 * steps);
    // Only the year's fraction of the percentage is taken off. In that case one $3,400 exemption
    // loses 4% * 2/3, or $90.67, leaving $3,309.33. Even at 100 percent a third remains in 2007
    // and two thirds in 2008.
    return full - MulDivRound(full, percent * year.phaseOutNumerator, 100 * year.phaseOutDenominator);
}

int64_t ItemizedReduction(const TaxYearFigures& year, int status, int64_t agi, int64_t total, int64_t notLimited)
{
    const int64_t threshold = status == 3 ? year.itemizedThresholdSeparate : year.itemizedThreshold;
    const int64_t excess = agi - threshold;
    const int64_t subject = total - notLimited;
    if (excess <= 0 || subject <= 0)
        return 0;
    // The smaller of 80% of the deductions subject to the limit and 3% of the excess income. In
    // 2007, with $100,000 excess and $20,000 subject, that is $3,000 against $16,000, and two
    // thirds of it makes the reduction $2,000.
    const int64_t reduction = std::min(MulDivRound(subject, 80, 100), MulDivRound(excess, 3, 100));
    return MulDivRound(reduction, year.phaseOutNumerator, year.phaseOutDenominator);
}

int64_t MortgageInsuranceDeduction(int status, int64_t premiums, int64_t agi)
{
    const bool separate = status == 3;
    const int64_t paid = Positive(premiums);
    const int64_t excess = agi - (separate ? kMortgageInsuranceThresholdSeparate : kMortgageInsuranceThreshold);
    if (excess <= 0)
        return paid;
    // The worksheet divides the excess by $10,000 ($5,000) and raises the result to the
    // next tenth: one tenth of the premiums for each $1,000 ($500) or part of it.
    const int64_t step = separate ? 500'00 : 1'000'00;
    const int64_t tenths = (excess + step - 1) / step;
    // An excess of $2,500 at the $1,000 step is three tenths, so $1,000 of premiums leaves $700.
    // Anything over $9,000 reaches ten tenths and leaves nothing.
    return tenths >= 10 ? 0 : paid - MulDivRound(paid, tenths, 10);
}

int64_t NetEarnings(int64_t profit)
{
    const int64_t net = MulDivRound(Positive(profit), 9235, 10000);
    // Earnings under the minimum owe no tax and count as 0; exactly the minimum still counts.
    return net < kSelfEmploymentMinimum ? 0 : net;
}

int64_t SelfEmploymentTax(const TaxYearFigures& year, int64_t netEarnings, int64_t socialSecurityWages)
{
    // Wages use up the social security base first, so the 12.4% applies only to what room is left,
    // while the 2.9% has no ceiling. In 2007, $90,000 of wages and $20,000 of net earnings leave
    // $7,500 of room: $930 + $580 = $1,510.
    const int64_t room = Positive(year.socialSecurityWageBase - socialSecurityWages);
    return MulDivRound(std::min(netEarnings, room), 1240, 10000) + MulDivRound(netEarnings, 290, 10000);
}

int64_t ScheduleSETax(int64_t tax)
{
    return RoundCentsToDollars(tax);
}

int64_t ScheduleSEDeduction(int64_t tax)
{
    // Halves the tax as already rounded on the schedule, not the exact tax: $1,412.60 becomes
    // $1,413, half is $706.50, and the deduction is $707 rather than $706.
    return RoundCentsToDollars(MulDivRound(ScheduleSETax(tax), 1, 2));
}

int64_t ChildTaxCreditBeforeLimit(const TaxYearFigures& year, int status, int64_t children, int64_t modifiedAgi)
{
    const int64_t full = Positive(children) * year.childCredit;
    const int64_t excess = modifiedAgi - year.childCreditThreshold[StatusIndex(status)];
    if (excess <= 0)
        return full;
    // $50 for each $1,000 or part of $1,000: 5,500 over is six steps, $300.
    const int64_t steps = (excess + 1'000'00 - 1) / 1'000'00;
    return Positive(full - steps * 50'00);
}

int64_t AdditionalChildTaxCredit(const TaxYearFigures& year, int64_t unused, int64_t children, int64_t earnedIncome,
                                 int64_t socialSecurityTaxes)
{
    if (unused <= 0)
        return 0;
    // In 2007, earned income of $20,000 is $8,250 over the floor and allows $1,237.50. With three
    // or more children the social security taxes replace that if larger, and the unused credit
    // caps either.
    int64_t allowed = MulDivRound(Positive(earnedIncome - year.additionalChildCreditFloor), 15, 100);
    if (children >= 3)
        allowed = std::max(allowed, Positive(socialSecurityTaxes));
    return std::min(unused, allowed);
}

// The first box checked from FS2 to FS5 wins; with none checked the status is single, so FS1 is
// never consulted.
int FilingStatus(CCalc& c)
{
    for (int status = 2; status <= 5; ++status)
        if (c.FormCheck("USF1040", ("FS" + std::to_string(status)).c_str()))
            return status;
    return 1;
}

int64_t ScheduleDLine15(CCalc& c)
{
    return c.SumOver("USDCAPGAIN", [](CCalc& g) { return g.Check("LONGLTGAIN") ? g.Money("HTMLGAIN") : 0; });
}

int64_t ScheduleDLine16(CCalc& c)
{
    return c.SumOver("USDCAPGAIN", [](CCalc& g) { return g.Money("HTMLGAIN"); });
}

int64_t NetCapitalGain(CCalc& c)
{
    // A short-term loss reduces the long-term gain, but a short-term gain does not add to it.
    // Long-term $10,000 with a $4,000 short-term loss gives $6,000; with a $2,000 short-term gain
    // it stays $10,000. A loss on either line gives 0.
    return Positive(std::min(ScheduleDLine15(c), ScheduleDLine16(c)));
}

int BoxesChecked(CCalc& c)
{
    int boxes = c.FormCheck("USF1040", "TP65") + c.FormCheck("USF1040", "TPBlind");
    // The spouse's boxes count on a joint return only, so marks left there after a change of
    // status have no effect.
    if (FilingStatus(c) == 2)
        boxes += c.FormCheck("USF1040", "SP65") + c.FormCheck("USF1040", "SPBlind");
    return boxes;
}

int64_t EarnedIncome(CCalc& c)
{
    return Positive(c.FormMoney("USF1040", "L7") + c.FormMoney("USF1040", "L12") - c.FormMoney("USF1040", "L27"));
}

int64_t DependentCount(CCalc& c)
{
    CModuleFormCopy* form1040 = c.Module().FirstCopy("USF1040");
    if (!form1040)
        return 0;
    // CountFilledRows takes no form name, so it is called on a calculator made for the Form 1040
    // copy instead of on the caller's.
    CCalc f(c.Module(), *form1040);
    return f.CountFilledRows("DepName");
}

bool IsListedDependent(CCalc& c, WORD row)
{
    return !c.FormText("USF1040", "DepName", row).empty();
}

bool TooOldForChildCredit(CCalc& c, WORD row, int year)
{
    const int64_t born = c.FormNumber("USF1040", "DepDOB", row);
    // The child must be under 17 at the end of the year: for 2007, a birth on January 1, 1991
    // passes and one a day earlier is too old. A date of zero does not rule the child out.
    return born > 0 && born < DayNumberOf(1, 1, year - 16);
}

bool RelationshipRulesOutChildCredit(CCalc& c, WORD row)
{
    return c.FormText("USF1040", "DepRel", row) == "Parent";
}

// The checked box is not enough: the row must also have a name and pass the age and relationship
// tests, which use 2007 as the year.
bool IsQualifyingChild(CCalc& c, WORD row)
{
    return IsListedDependent(c, row) && c.FormCheck("USF1040", "DepCTC", row) &&
           !TooOldForChildCredit(c, row, k2007.year) && !RelationshipRulesOutChildCredit(c, row);
}

int64_t QualifyingChildCount(CCalc& c)
{
    int64_t count = 0;
    for (WORD row = 1; row <= 4; ++row)
        count += IsQualifyingChild(c, row) ? 1 : 0;
    return count;
}

int64_t ExemptionCount(CCalc& c)
{
    // Someone who can be claimed on another return loses their own exemption, but a joint spouse
    // and listed dependents are still counted.
    int64_t count = c.FormCheck("USF1040", "TPDependent") ? 0 : 1;
    if (FilingStatus(c) == 2)
        ++count;
    return count + DependentCount(c);
}

int64_t W2Wages(CCalc& w)
{
    // When corrections are attached, their figures replace the W-2's own amount and are not added
    // to it.
    return w.HasChild("USDW2C") ? w.SumChildren("USDW2C", "CorrWages") : w.Money("wages");
}

int64_t W2Withholding(CCalc& w)
{
    return w.HasChild("USDW2C") ? w.SumChildren("USDW2C", "CorrWH") : w.Money("wh");
}

int64_t W2SocialSecurityWages(CCalc& w)
{
    return w.Money("sswages") + w.Money("sstips");
}

int64_t W2SocialSecurityAndMedicareTax(CCalc& w)
{
    // Each box is floored at zero by itself, so a negative entry in one cannot eat into the other.
    return Positive(w.Money("sswh")) + Positive(w.Money("medwh"));
}

int64_t TaxpayerW2Wages(CCalc& w)
{
    // A copy belonging to the other person gives 0, so this and SpouseW2Wages split a W-2's wages
    // without counting them twice. The pairs below work the same way.
    return w.Check("Spouse") ? 0 : W2Wages(w);
}

int64_t SpouseW2Wages(CCalc& w)
{
    return w.Check("Spouse") ? W2Wages(w) : 0;
}

int64_t TaxpayerW2Withholding(CCalc& w)
{
    return w.Check("Spouse") ? 0 : W2Withholding(w);
}

int64_t SpouseW2Withholding(CCalc& w)
{
    return w.Check("Spouse") ? W2Withholding(w) : 0;
}

int64_t W2StateAndLocalTax(CCalc& w)
{
    int64_t total = 0;
    for (const char* box : {"STWH1", "STWH2", "STWH3", "STWH4", "LocWH1", "LocWH2", "LocWH3", "LocWH4"})
        total += Positive(w.Money(box));
    return total;
}

int64_t W2StateTaxFor(CCalc& w, const std::string& state)
{
    int64_t total = 0;
    for (WORD row = 1; row <= 4; ++row) {
        const std::string suffix = std::to_string(row);
        // Only the copy's text is put in upper case, so the state passed in must already be. Local
        // tax boxes are not included.
        if (Upper(w.Text(("St" + suffix).c_str())) == state)
            total += w.Money(("STWH" + suffix).c_str());
    }
    return total;
}

int64_t TaxpayerW2StateAndLocalTax(CCalc& w)
{
    return w.Check("Spouse") ? 0 : W2StateAndLocalTax(w);
}

int64_t SpouseW2StateAndLocalTax(CCalc& w)
{
    return w.Check("Spouse") ? W2StateAndLocalTax(w) : 0;
}

int64_t TaxpayerW2SocialSecurityAndMedicareTax(CCalc& w)
{
    return w.Check("Spouse") ? 0 : W2SocialSecurityAndMedicareTax(w);
}

int64_t SpouseW2SocialSecurityAndMedicareTax(CCalc& w)
{
    return w.Check("Spouse") ? W2SocialSecurityAndMedicareTax(w) : 0;
}

int64_t TaxpayerSocialSecurityWages(CCalc& w)
{
    return w.Check("Spouse") ? 0 : W2SocialSecurityWages(w);
}

int64_t SpouseSocialSecurityWages(CCalc& w)
{
    return w.Check("Spouse") ? W2SocialSecurityWages(w) : 0;
}

int64_t BusinessProfit(CCalc& b)
{
    return b.Money("L31");
}

bool OnThisReturn(CCalc& copy)
{
    return !SpouseCopyLeftOut(copy);
}

bool SpouseCopyLeftOut(CCalc& copy)
{
    // A copy marked as the spouse's belongs on the return only when the status is joint; under any
    // other status OnThisReturn rejects it.
    return copy.Check("Spouse") && FilingStatus(copy) != 2;
}

int64_t TaxpayerProfit(CCalc& b)
{
    return b.Check("Spouse") ? 0 : b.Money("L31");
}

int64_t SpouseProfit(CCalc& b)
{
    return b.Check("Spouse") ? b.Money("L31") : 0;
}

std::string Upper(std::string text)
{
    for (char& ch : text)
        ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

std::string JoinNames(const std::string& first, const std::string& middle, const std::string& last)
{
    std::string name = first;
    if (!middle.empty())
        name += " " + middle;
    if (!last.empty())
        name += (name.empty() ? "" : " ") + last;
    return name;
}

std::string CombinedNames(CCalc& c)
{
    const std::string first = c.FormText("USF1040", "TPFName");
    const std::string last = c.FormText("USF1040", "TPLName");
    const std::string spouseFirst = c.FormText("USF1040", "SPFName");
    const std::string spouseLast = c.FormText("USF1040", "SPLName");
    // Without a joint status or a spouse's first name, the taxpayer stands alone, and this is the
    // one form that shows the middle initial.
    if (FilingStatus(c) != 2 || spouseFirst.empty())
        return JoinNames(first, c.FormText("USF1040", "TPMInit"), last);
    // A shared or blank spouse's last name is written once, after both first names; different last
    // names give two full names joined by an ampersand.
    if (spouseLast.empty() || spouseLast == last)
        return first + " & " + spouseFirst + (last.empty() ? "" : " " + last);
    return JoinNames(first, "", last) + " & " + JoinNames(spouseFirst, "", spouseLast);
}

std::string FilingStatusName(int status)
{
    switch (status) {
    case 2:
        return "Married filing jointly";
    case 3:
        return "Married filing separately";
    case 4:
        return "Head of household";
    case 5:
        return "Qualifying widow(er)";
    // Takes in 1 and any unknown value, matching how StatusIndex treats them.
    default:
        return "Single";
    }
}

} // namespace federal

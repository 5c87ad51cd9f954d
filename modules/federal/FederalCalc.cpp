// The federal calculations for tax year 2007, as the 2007 Form 1040 and its
// instructions work them: wages from the W-2s, interest from Schedule B, business
// income from Schedule C, self-employment tax, adjusted gross income, the standard or
// itemized deduction, exemptions, the tax from the Tax Table or the rate schedules (a net
// capital gain at the capital gain rates),
// the child tax credit and the additional child tax credit, withholding, and the refund
// or amount owed. Not computed: the other credits (the earned income credit among them),
// the alternative minimum tax, and the lower rates of qualified dividends (the return has
// none). The year's figures are in FederalTax.cpp.

#include "modules/federal/Federal.h"
#include "modules/federal/FederalTax.h"

#include "modules/kit/Calc.h"
#include "modules/kit/DayNumber.h"
#include "modules/kit/ModuleFormCopy.h"
#include "modules/kit/ModuleFormManager.h"
#include "modules/kit/TaxSchedule.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace modulekit;
using namespace federal;

namespace {

// MACRS general depreciation, half-year convention (IRS Publication 946, table A-1), in
// hundredths of a percent by year of the recovery period.
constexpr int32_t kMacrs3[] = {3333, 4445, 1481, 741};
constexpr int32_t kMacrs5[] = {2000, 3200, 1920, 1152, 1152, 576};
constexpr int32_t kMacrs7[] = {1429, 2449, 1749, 1249, 893, 892, 893, 446};

constexpr int kTaxYear = 2007;

// The e-file center's statuses that say the IRS rejected the federal return: the four
// "Rejected" and the two "Declined Payment - Federal Return Rejected".
bool FederalReturnRejected(int64_t status)
{
    for (const int64_t rejected : {9, 20, 22, 30, 36, 37})
        if (status == rejected)
            return true;
    return false;
}

// The statuses that say the IRS accepted the federal return: "Accepted", and the two
// "Previously Accepted Return" of a return sent again after its acceptance.
bool FederalReturnAccepted(int64_t status)
{
    return status == 8 || status == 34 || status == 35;
}

int64_t StandardDeduction2007(CCalc& c)
{
    const int status = FilingStatus(c);
    if (status == 3 && c.FormCheck("USF1040", "SpouseItemizes"))
        return 0; // a separate return must itemize when the spouse does
    return StandardDeduction(k2007, status, BoxesChecked(c), c.FormCheck("USF1040", "TPDependent"), EarnedIncome(c));
}

int64_t ExemptionDeduction(CCalc& c)
{
    return ExemptionAmount(k2007, FilingStatus(c), ExemptionCount(c), c.FormMoney("USF1040", "L38"));
}

// Whether line 40 is the itemized deduction: the user chose to itemize, a separate
// return whose spouse itemizes must, otherwise when it is the larger.
bool Itemizes(CCalc& c)
{
    const bool mustItemize = FilingStatus(c) == 3 && c.FormCheck("USF1040", "SpouseItemizes");
    return c.FormCheck("USF1040", "ForceItemize") || mustItemize ||
           c.FormMoney("USWTAXCOMP", "ItemDed") > c.FormMoney("USWTAXCOMP", "StdDed");
}

// The Child Tax Credit Worksheet's line 6: the credit before the tax limits it. The
// modified AGI is line 38: the return has no foreign income excluded.
int64_t ChildCreditBeforeLimit(CCalc& c)
{
    return ChildTaxCreditBeforeLimit(k2007, FilingStatus(c), QualifyingChildCount(c), c.FormMoney("USF1040", "L38"));
}

// Form 8812's line 8 and 7: one-half of the self-employment tax (line 27; line 59 is not
// worked out) and the social security and Medicare taxes the W-2s withheld.
int64_t SocialSecurityTaxesPaid(CCalc& c)
{
    return c.SumOver("USDW2", OnReturn<W2SocialSecurityAndMedicareTax>) + c.FormMoney("USF1040", "L27");
}

// The depreciation of one recovery year (1 the year placed in service) of an asset.
// The 200% declining-balance, half-year rates are the published MACRS tables; other
// methods and conventions are worked out year by year in whole cents: the first year
// counts half a year (half-year) or from the middle of its quarter (mid-quarter), a
// declining balance switches to straight line when that gives more, and the last year
// takes what is left. Listed property used 50% or less for business goes by straight
// line over its ADS recovery period whatever the worksheet's method and period.
int64_t DepreciationOfYear(CCalc& d, int64_t year);

int64_t Depreciation(CCalc& d)
{
    return DepreciationOfYear(d, d.Number("RECOVERYYEAR"));
}

// A business-use percentage held within 0 to 100, as the field's check holds a typed
// one: a figure from anywhere else (the listed-property worksheet, a return saved with
// an override beyond it) never depreciates more than the whole basis, nor less than none.
double BusinessUsePercent(double percent)
{
    return std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
}

// Form 4562, Part V, line 26 column (c): the business miles over the total miles the
// vehicle was driven, in hundredths of a percent. The total counts the business miles
// among them (lines 30 to 33), so business miles beyond it (a total not entered, or
// too small) leave the whole use to the business; the alert names the property.
double ListedBusinessUse(CCalc& l)
{
    const int64_t business = std::max<int64_t>(0, l.Number("BUSMILES"));
    const int64_t total = std::max<int64_t>(0, l.Number("TOTALMILES"));
    if (business == 0)
        return 0.0;
    if (business >= total)
        return 100.0;
    return std::round(10000.0 * double(business) / double(total)) / 100.0;
}

// Form 4562, Part V: an asset with a listed-property worksheet is listed property. Used
// 50% or less for qualified business use it is depreciated by the straight-line method
// over its ADS recovery period (line 27), with no section 179 deduction and no special
// allowance; used more, as any other asset (line 26).
bool ListedHalfOrLess(CCalc& d)
{
    return d.HasChild("USWLISTED") && BusinessUsePercent(d.Decimal("BUSPCT")) <= 50.0;
}

// The ADS recovery period (Publication 946, table B-1) of listed property in each class
// the worksheet offers: 5-year automobiles, light trucks and computers 5 years; 3-year
// tractor units for use over the road 4; 7-year recreation and amusement property 10.
int64_t AdsLifeYears(int64_t life)
{
    return life == 3 ? 4 : life == 7 ? 10 : 5;
}

int64_t LifeYears(CCalc& d)
{
    const std::string life = d.Text("LIFE");
    return life == "3" ? 3 : life == "7" ? 7 : 5;
}

// The years the asset is depreciated over: its recovery period, or the ADS one.
int64_t RecoveryLifeYears(CCalc& d)
{
    return ListedHalfOrLess(d) ? AdsLifeYears(LifeYears(d)) : LifeYears(d);
}

// The business part of the basis: the basis times the business-use percentage.
int64_t BusinessBasis(CCalc& d)
{
    return int64_t(std::llround(double(d.Money("BASIS")) * BusinessUsePercent(d.Decimal("BUSPCT")) / 100.0));
}

// Section 280F(a): the most a passenger automobile, or a truck or van, may be deducted
// (depreciation and section 179 together) in each year of its recovery period at full
// business use, by the year it was placed in service; the fourth figure holds for every
// later year. The figures of 2003 to 2007 (Rev. Procs. 2003-75, 2004-20, 2005-13,
// 2006-18 and 2007-30, without the special allowance); a vehicle placed in service
// before 2003 is past its third year, and trucks and vans had no limits of their own.
struct VehicleLimitRow
{
    int placed;
    int64_t automobile[4];
    int64_t truckOrVan[4];
};
constexpr VehicleLimitRow kVehicleLimits[] = {
    {2007, {3'060'00, 4'900'00, 2'850'00, 1'775'00}, {3'260'00, 5'200'00, 3'050'00, 1'875'00}},
    {2006, {2'960'00, 4'800'00, 2'850'00, 1'775'00}, {3'260'00, 5'200'00, 3'150'00, 1'875'00}},
    {2005, {2'960'00, 4'700'00, 2'850'00, 1'675'00}, {3'260'00, 5'200'00, 3'150'00, 1'875'00}},
    {2004, {2'960'00, 4'800'00, 2'850'00, 1'675'00}, {3'260'00, 5'300'00, 3'150'00, 1'875'00}},
    {2003, {3'060'00, 4'900'00, 2'950'00, 1'775'00}, {3'360'00, 5'400'00, 3'250'00, 1'975'00}},
    {0, {3'060'00, 4'900'00, 2'950'00, 1'775'00}, {3'060'00, 4'900'00, 2'950'00, 1'775'00}},
};

// The limit of recovery year `year` of a vehicle at its business use, or -1 when it has
// none: an asset without a listed-property worksheet, or without a date placed in
// service, property of another class than 5-year (tractor units, recreation property),
// or a vehicle its worksheet says is not limited (over 6,000 pounds).
int64_t VehicleLimit(CCalc& d, int64_t year)
{
    auto* listed = dynamic_cast<CModuleFormCopy*>(d.Module().GetChildCopy(&d.Copy(), d.Module().FormId("USWLISTED"), 1));
    const int64_t recoveryYear = d.Number("RECOVERYYEAR");
    if (!listed || recoveryYear < 1 || year < 1 || LifeYears(d) != 5)
        return -1;
    const std::string kind = CCalc(d.Module(), *listed).Text("VEHICLE");
    const bool car = kind == "Car";
    if (!car && kind != "Truck or van")
        return -1;
    const int64_t placed = kTaxYear + 1 - recoveryYear;
    const VehicleLimitRow* row = std::begin(kVehicleLimits);
    while (row->placed != 0 && row->placed != placed)
        ++row;
    const int64_t* limits = car ? row->automobile : row->truckOrVan;
    const int64_t limit = limits[std::min<int64_t>(year, 4) - 1];
    return int64_t(std::llround(double(limit) * BusinessUsePercent(d.Decimal("BUSPCT")) / 100.0));
}

// A rule worked out on the copy's parent (an asset's Form 4562, a worksheet's asset), or
// fallback where the copy has none.
template <class T, class Each> T OverParent(CCalc& c, T fallback, Each each)
{
    auto* parent = dynamic_cast<CModuleFormCopy*>(c.Copy().GetParent());
    if (!parent)
        return fallback;
    CCalc p(c.Module(), *parent);
    return each(p);
}

// Form 4562, Part I (2007): the section 179 deduction of one business's assets. The
// dollar limitation is $125,000, less the cost of section 179 property placed in service
// in 2007 beyond $500,000. Listed property used 50% or less for business has none.
constexpr int64_t kSection179Maximum = 125'000'00;
constexpr int64_t kSection179Threshold = 500'000'00;

bool Section179Allowed(CCalc& d)
{
    return !ListedHalfOrLess(d);
}

// Line 2: the business cost of section 179 property placed in service in 2007.
int64_t Section179Cost(CCalc& d)
{
    return Section179Allowed(d) && d.Number("RECOVERYYEAR") == 1 ? BusinessBasis(d) : 0;
}

// Line 6 column (c) or line 29 (line 7): the cost elected on the asset's worksheet, never
// more than the business basis the earlier years' section 179 deductions left.
int64_t ElectedCost(CCalc& d)
{
    if (!Section179Allowed(d))
        return 0;
    int64_t left = std::max<int64_t>(0, BusinessBasis(d) - d.Money("PRIORSEC179"));
    const int64_t vehicleLimit = VehicleLimit(d, d.Number("RECOVERYYEAR"));
    if (vehicleLimit >= 0)
        left = std::min(left, vehicleLimit);
    return std::clamp<int64_t>(d.Money("CYSEC179REP"), 0, left);
}

// Line 5, the dollar limitation of a Form 4562's assets.
int64_t DollarLimitation(CCalc& f)
{
    const int64_t cost = f.SumChildrenOver("USWDEPR", Section179Cost);
    return Positive(kSection179Maximum - Positive(cost - kSection179Threshold));
}

// The part of the asset's elected cost within the dollar limitation: the whole of it, or,
// when the business's elections (line 8) are more than line 5, its share of line 5. The
// asset's basis is reduced by it, deducted this year or carried over; the rest is neither
// deducted nor carried over, and is depreciated.
int64_t ElectionWithinLimit(CCalc& d)
{
    const int64_t elected = ElectedCost(d);
    if (elected == 0)
        return elected;
    return OverParent(d, elected, [elected](CCalc& f) {
        const int64_t total = f.SumChildrenOver("USWDEPR", ElectedCost);
        const int64_t limit = DollarLimitation(f);
        return total > limit ? MulDivRound(elected, limit, total) : elected;
    });
}

int64_t ElectedNotListed(CCalc& d)
{
    return d.HasChild("USWLISTED") ? 0 : ElectedCost(d);
}

int64_t ElectedListed(CCalc& d)
{
    return d.HasChild("USWLISTED") ? ElectedCost(d) : 0;
}

// The business basis less the section 179 deductions, which listed property used 50% or
// less for business does not have: its depreciation is figured as though straight line
// had been used from the start, on the whole business basis.
int64_t DepreciableBasis(CCalc& d)
{
    if (ListedHalfOrLess(d))
        return BusinessBasis(d);
    return std::max<int64_t>(0, BusinessBasis(d) - ElectionWithinLimit(d) - d.Money("PRIORSEC179"));
}

// The depreciation of one recovery year of a basis over life years, the declining
// balance (200%) switching to straight line, or straight line all the way.
int64_t ComputedDepreciation(CCalc& d, int64_t year, int64_t basis, int64_t life, bool declining)
{
    double firstYear = 0.5;
    if (d.Text("CONV") == "MQ") {
        int day = 0, month = 0, placed = 0;
        DayNumberToDate(int32_t(d.Number("DPIS")), day, month, placed);
        const int quarter = month > 0 ? (month - 1) / 3 + 1 : 1;
        firstYear = (12.0 - (3.0 * quarter - 1.5)) / 12.0;
    }
    int64_t remaining = basis;
    double lifeLeft = double(life);
    for (int64_t y = 1; y <= life + 1 && remaining > 0; ++y) {
        const double share = y == 1 ? firstYear : std::min(1.0, lifeLeft);
        const double straight = double(remaining) * share / lifeLeft;
        const double balance = declining ? double(remaining) * 2.0 / double(life) * share : 0.0;
        int64_t amount = y == life + 1 ? remaining : int64_t(std::llround(std::max(straight, balance)));
        amount = std::min(amount, remaining);
        if (y == year)
            return amount;
        remaining -= amount;
        lifeLeft -= share;
    }
    return 0;
}

// Listed property used 50% or less: straight line over the ADS recovery period, by the
// asset's convention, of a business basis.
int64_t AdsDepreciation(CCalc& d, int64_t year, int64_t basis)
{
    return ComputedDepreciation(d, year, basis, AdsLifeYears(LifeYears(d)), false);
}

int64_t DepreciationBeforeVehicleLimit(CCalc& d, int64_t year)
{
    if (ListedHalfOrLess(d))
        return AdsDepreciation(d, year, DepreciableBasis(d));
    if (d.Text("METHOD") == "SL" || d.Text("CONV") == "MQ")
        return ComputedDepreciation(d, year, DepreciableBasis(d), LifeYears(d), d.Text("METHOD") != "SL");
    const std::string life = d.Text("LIFE");
    const int32_t* table = kMacrs5;
    int64_t years = std::size(kMacrs5);
    if (life == "3") {
        table = kMacrs3;
        years = std::size(kMacrs3);
    } else if (life == "7") {
        table = kMacrs7;
        years = std::size(kMacrs7);
    }
    if (year < 1 || year > years)
        return 0;
    return MulDivRound(DepreciableBasis(d), table[year - 1], 10000);
}

// A vehicle's depreciation is held to its limit for the year, less the section 179
// deduction of its first year.
int64_t DepreciationOfYear(CCalc& d, int64_t year)
{
    const int64_t amount = DepreciationBeforeVehicleLimit(d, year);
    const int64_t limit = VehicleLimit(d, year);
    if (limit < 0)
        return amount;
    return std::min(amount, Positive(limit - (year == 1 ? ElectionWithinLimit(d) : 0)));
}

// Listed property used 50% or less for business this year whose deductions of earlier
// years (depreciation and section 179) are more than straight line over the ADS period
// allows on half its basis: the most any year of 50% or less could have taken, so a
// year of more than 50% came before and its excess depreciation may have to be
// recaptured. A section 179 deduction alone says as much: listed property has one only
// when its business use is over 50%.
bool ListedExcessDepreciation(CCalc& d)
{
    const int64_t year = d.Number("RECOVERYYEAR");
    if (!ListedHalfOrLess(d) || year < 2)
        return false;
    if (d.Money("PRIORSEC179") > 0)
        return true;
    const int64_t half = MulDivRound(d.Money("BASIS"), 1, 2);
    int64_t allowed = 0;
    for (int64_t y = 1; y < year; ++y)
        allowed += AdsDepreciation(d, y, half);
    return d.Money("PRIOR") > allowed;
}

// Depreciation in the k-th year after 2007.
template <int K> int64_t NextYearDepreciation(CCalc& d)
{
    return d.Number("RECOVERYYEAR") > 0 ? DepreciationOfYear(d, d.Number("RECOVERYYEAR") + K) : 0;
}

// The depreciation on the worksheets, without the section 179 deduction: Part II to
// Part IV's share of line 22. Assets before 1987 count what they were depreciated by this
// year, either way.
int64_t WorksheetDepreciation(CCalc& f)
{
    return f.SumChildren("USWDEPR", "DEPR") + f.SumChildren("USWACRS", "DEPR") + f.SumChildren("USWACRS", "OTHDEPR");
}

// Schedule C's expenses but line 13, depreciation and the section 179 deduction.
constexpr const char* kScheduleCOtherExpenses[] = {"L8", "L9", "L15", "L17", "L18", "L22", "L25", "L27"};

// Line 11, the business income limitation: the smaller of line 5 and the taxable income
// from the business, its Schedule C net profit figured without the section 179 deduction
// (its expenses with the depreciation of the worksheets), not less than zero.
int64_t BusinessIncomeLimit(CCalc& f)
{
    int64_t expenses = WorksheetDepreciation(f);
    for (const char* line : kScheduleCOtherExpenses)
        expenses += f.ParentMoney(line);
    return std::clamp<int64_t>(f.ParentMoney("L7") - expenses, 0, f.Money("L5"));
}

// Straight-line amortization by the month: the months from the start month (counted
// whole) to the end of a year, of the period's months.
int64_t AmortizationMonthsBefore(CCalc& a, int year)
{
    int day = 0, month = 0, start = 0;
    if (!DayNumberToDate(int32_t(a.Number("DPIS")), day, month, start))
        return 0;
    return std::max<int64_t>(0, int64_t(year - start) * 12 - (month - 1));
}

int64_t AmortizedThrough(CCalc& a, int64_t months)
{
    const int64_t total = a.Number("LIFE") * 12;
    if (total <= 0)
        return 0;
    return MulDivRound(a.Money("BASIS"), std::min(months, total), total);
}

int64_t AmortizationOfYear(CCalc& a, int year)
{
    return AmortizedThrough(a, AmortizationMonthsBefore(a, year + 1)) -
           AmortizedThrough(a, AmortizationMonthsBefore(a, year));
}

template <int K> int64_t NextYearAmortization(CCalc& a)
{
    return AmortizationOfYear(a, kTaxYear + K);
}

int64_t SaleGain(CCalc& s)
{
    return s.Money("SALES") - (s.Money("BASIS") - s.Money("DEPR"));
}

// More than one year: sold after the same day of the next year. A sale acquired on
// various dates has no day to count from: the term its broker reported decides.
bool HeldLongTerm(CCalc& g)
{
    if (g.Number("SOLD") == 0)
        return false;
    const int32_t acquired = int32_t(g.Number("ACQUIRED"));
    if (acquired == kDateVarious)
        return Upper(g.Text("LONGSHORT")).find("LONG") != std::string::npos;
    int day = 0, month = 0, year = 0;
    if (!DayNumberToDate(acquired, day, month, year))
        return false;
    if (month == 2 && day == 29)
        day = 28;
    return g.Number("SOLD") > DayNumberOf(day, month, year + 1);
}

} // namespace

const RuleDef kFederalRules[] = {
    // Forms W-2 and W-2c
    {"USDW2", "EmpSSN",
     [](CCalc& w) {
         const std::string imported = w.Text("ImportSSN");
         if (!imported.empty())
             return imported;
         return w.FormText("USF1040", w.Check("Spouse") ? "SPSSN" : "SSN");
     }},
    // The employee is the taxpayer, or the spouse on a spouse's W-2 (with the taxpayer's
    // last name when the spouse's is not given).
    {"USDW2", "EmpeName",
     [](CCalc& w) {
         if (!w.Check("Spouse"))
             return JoinNames(w.FormText("USF1040", "TPFName"), w.FormText("USF1040", "TPMInit"),
                              w.FormText("USF1040", "TPLName"));
         const std::string last = w.FormText("USF1040", "SPLName");
         return JoinNames(w.FormText("USF1040", "SPFName"), w.FormText("USF1040", "SPMInit"),
                          last.empty() ? w.FormText("USF1040", "TPLName") : last);
     }},
    {"USDW2C", "EmpName", [](CCalc& c) { return c.ParentText("EmpName"); }},
    {"USDW2C", "PrevWages", [](CCalc& c) { return c.ParentMoney("wages"); }},
    {"USDW2C", "PrevWH", [](CCalc& c) { return c.ParentMoney("wh"); }},
    // Schedule B
    {"USSchB", "Names", CombinedNames},
    {"USSchB", "SSN", [](CCalc& b) { return b.FormText("USF1040", "SSN"); }},
    {"USSchB", "L2", [](CCalc& b) { return b.SumRows("INTAMT"); }},
    {"USSchB", "L4", [](CCalc& b) { return Positive(b.Money("L2") - b.Money("L3")); }},
    // Depreciation: listed property, each asset, Form 4562, Schedule C
    {"USWLISTED", "PROPERTY", [](CCalc& l) { return l.ParentText("ASSETNAME"); }},
    {"USWLISTED", "BUSPCT", ListedBusinessUse},
    {"USWLISTED", "MILESOVER",
     [](CCalc& l) -> int64_t { return l.Number("BUSMILES") > std::max<int64_t>(0, l.Number("TOTALMILES")); }},
    {"USWDEPR", "BUSPCT",
     [](CCalc& d) {
         CFormCopy* listed = d.Module().GetChildCopy(&d.Copy(), d.Module().FormId("USWLISTED"), 1);
         CFormField* percent = FieldOfCopy(listed, "BUSPCT");
         return percent ? BusinessUsePercent(percent->GetDecimal()) : 100.0;
     }},
    {"USWDEPR", "RECOVERYYEAR",
     [](CCalc& d) -> int64_t {
         int day = 0, month = 0, year = 0;
         if (!DayNumberToDate(int32_t(d.Number("DPIS")), day, month, year) || year > kTaxYear)
             return 0;
         return kTaxYear - year + 1;
     }},
    {"USWDEPR", "DEPR", Depreciation},
    {"USWDEPR", "BUSNAME", [](CCalc& d) { return d.ParentText("BUSNAME"); }},
    {"USWDEPR", "VIEWPER",
     [](CCalc& d) {
         char text[32];
         std::snprintf(text, sizeof text, "%.6f", BusinessUsePercent(d.Decimal("BUSPCT")));
         return std::string(text);
     }},
    {"USWDEPR", "VIEWLIFE", [](CCalc& d) { return std::to_string(RecoveryLifeYears(d)); }},
    {"USWDEPR", "VIEWMETHOD", [](CCalc& d) { return ListedHalfOrLess(d) ? std::string("SL") : d.Text("METHOD"); }},
    {"USWDEPR", "NYDEPR", 1, NextYearDepreciation<1>},
    {"USWDEPR", "NYDEPR", 2, NextYearDepreciation<2>},
    {"USWDEPR", "NYDEPR", 3, NextYearDepreciation<3>},
    {"USWDEPR", "NYDEPR", 4, NextYearDepreciation<4>},
    {"USWDEPR", "NYDEPR", 5, NextYearDepreciation<5>},
    {"USWDEPR", "YRSREMAIN",
     [](CCalc& d) -> int64_t {
         const int64_t year = d.Number("RECOVERYYEAR");
         return year > 0 ? std::max<int64_t>(0, RecoveryLifeYears(d) + 1 - year) : 0;
     }},
    // Part V's columns (e) and (f) as the asset's depreciation goes by them, and the mark
    // of excess depreciation in earlier years, worked out from the asset's figures.
    {"USWLISTED", "METHODUSED",
     [](CCalc& l) {
         return OverParent(l, std::string(), [](CCalc& d) {
             if (!ListedHalfOrLess(d))
                 return std::string("As on the depreciation worksheet (business use over 50%)");
             return "Straight line, " + std::to_string(RecoveryLifeYears(d)) + " years (ADS): business use 50% or less";
         });
     }},
    {"USWLISTED", "RECAPTURE", [](CCalc& l) -> int64_t { return OverParent(l, false, ListedExcessDepreciation); }},
    {"USWAMORT", "BUSNAME", [](CCalc& a) { return a.ParentText("BUSNAME"); }},
    {"USWACRS", "BUSNAME", [](CCalc& a) { return a.ParentText("BUSNAME"); }},
    {"USWAMORT", "PRIOR", [](CCalc& a) { return AmortizedThrough(a, AmortizationMonthsBefore(a, kTaxYear)); }},
    {"USWAMORT", "AMORT", [](CCalc& a) { return AmortizationOfYear(a, kTaxYear); }},
    {"USWAMORT", "NYAMORT", 1, NextYearAmortization<1>},
    {"USWAMORT", "NYAMORT", 2, NextYearAmortization<2>},
    {"USWAMORT", "NYAMORT", 3, NextYearAmortization<3>},
    {"USWAMORT", "NYAMORT", 4, NextYearAmortization<4>},
    {"USWAMORT", "NYAMORT", 5, NextYearAmortization<5>},
    {"USWAMORT", "YRSREMAIN",
     [](CCalc& a) -> int64_t {
         const int64_t left = a.Number("LIFE") * 12 - AmortizationMonthsBefore(a, kTaxYear + 1);
         return left > 0 ? (left + 11) / 12 : 0;
     }},
    {"USDBUSASSDEPR", "PROPERTY", [](CCalc& s) { return s.ParentText("ASSETNAME"); }},
    {"USDBUSASSDEPR", "ACQUIRED",
     [](CCalc& s) -> int64_t {
         CFormField* placed = FieldOfCopy(s.Copy().GetParent(), "DPIS");
         return placed ? placed->GetDate() : 0;
     }},
    {"USDBUSASSDEPR", "BASIS", [](CCalc& s) { return s.ParentMoney("BASIS"); }},
    {"USDBUSASSDEPR", "DEPR",
     [](CCalc& s) {
         return s.ParentMoney("PRIOR") + s.ParentMoney("DEPR") + s.ParentMoney("CYSEC179REP") +
                s.ParentMoney("PRIORSEC179");
     }},
    {"USDBUSASSDEPR", "GAIN", SaleGain},
    {"USDBUSASS", "GAIN", SaleGain},
    // The broker's wash-sale mark, unless the user ticked or cleared the box.
    {"USDCAPGAIN", "YESWASHSALE", [](CCalc& g) -> int64_t { return g.Check("WASHSALE"); }},
    {"USDCAPGAIN", "HTMLGAIN",
     [](CCalc& g) -> int64_t {
         const int64_t gain = g.Money("SALES") - g.Money("BASIS");
         // A wash sale's loss is not allowed this year.
         return g.Check("YESWASHSALE") && gain < 0 ? 0 : gain;
     }},
    {"USDCAPGAIN", "STGAIN", [](CCalc& g) -> int64_t { return g.Number("SOLD") != 0 && !HeldLongTerm(g); }},
    {"USDCAPGAIN", "LONGLTGAIN", [](CCalc& g) -> int64_t { return HeldLongTerm(g); }},
    // Both dates real days (not Various, Inherited or Bankrupt), the sale's before the
    // purchase's.
    {"USDCAPGAIN", "SOLDFIRST",
     [](CCalc& g) -> int64_t {
         const int64_t acquired = g.Number("ACQUIRED"), sold = g.Number("SOLD");
         return acquired > 0 && sold > 0 && sold < acquired;
     }},
    {"USSCHC", "L7", [](CCalc& b) { return b.Money("L1") - b.Money("L2") - b.Money("L4") + b.Money("L6"); }},
    {"USF4562", "BUSNAME", [](CCalc& f) { return f.ParentText("BUSNAME"); }},
    // Part I, the section 179 deduction, and line 22, the worksheets' depreciation and it.
    {"USF4562", "L1", [](CCalc&) { return kSection179Maximum; }},
    {"USF4562", "L2", [](CCalc& f) { return f.SumChildrenOver("USWDEPR", Section179Cost); }},
    {"USF4562", "L3", [](CCalc&) { return kSection179Threshold; }},
    {"USF4562", "L4", [](CCalc& f) { return Positive(f.Money("L2") - f.Money("L3")); }},
    {"USF4562", "L5", DollarLimitation},
    {"USF4562", "L6", [](CCalc& f) { return f.SumChildrenOver("USWDEPR", ElectedNotListed); }},
    {"USF4562", "L7", [](CCalc& f) { return f.SumChildrenOver("USWDEPR", ElectedListed); }},
    {"USF4562", "L8", [](CCalc& f) { return f.Money("L6") + f.Money("L7"); }},
    {"USF4562", "L9", [](CCalc& f) { return std::min(f.Money("L5"), f.Money("L8")); }},
    {"USF4562", "L11", BusinessIncomeLimit},
    {"USF4562", "L12", [](CCalc& f) { return std::min(f.Money("L9") + f.Money("L10"), f.Money("L11")); }},
    {"USF4562", "L13", [](CCalc& f) { return Positive(f.Money("L9") + f.Money("L10") - f.Money("L12")); }},
    {"USF4562", "L22", [](CCalc& f) { return f.Money("L12") + WorksheetDepreciation(f); }},
    {"USSCHC", "L13", [](CCalc& b) { return b.SumChildren("USF4562", "L22"); }},
    {"USSCHC", "L28",
     [](CCalc& b) {
         int64_t total = b.Money("L13");
         for (const char* line : kScheduleCOtherExpenses)
             total += b.Money(line);
         return total;
     }},
    {"USSCHC", "L31", [](CCalc& b) { return b.Money("L7") - b.Money("L28"); }},
    // Schedule SE, for each of the two people
    {"USWTAXCOMP", "SENetTP", [](CCalc& w) { return NetEarnings(w.SumOver("USSCHC", TaxpayerProfit)); }},
    {"USWTAXCOMP", "SENetSP", [](CCalc& w) { return NetEarnings(w.SumOver("USSCHC", OnReturn<SpouseProfit>)); }},
    {"USWTAXCOMP", "SETaxTP",
     [](CCalc& w) {
         return SelfEmploymentTax(k2007, w.Money("SENetTP"), w.SumOver("USDW2", TaxpayerSocialSecurityWages));
     }},
    {"USWTAXCOMP", "SETaxSP",
     [](CCalc& w) {
         return SelfEmploymentTax(k2007, w.Money("SENetSP"), w.SumOver("USDW2", SpouseSocialSecurityWages));
     }},
    // Form 1040: exemptions, income, adjusted gross income
    {"USF1040", "Names", CombinedNames},
    {"USF1040", "L6d", ExemptionCount},
    // A W-2 or a Schedule C marked as the spouse's counts on a joint return only.
    {"USF1040", "L7", [](CCalc& c) { return c.SumOver("USDW2", OnReturn<W2Wages>); }},
    {"USF1040", "L8a", [](CCalc& c) { return c.FormMoney("USSchB", "L4"); }},
    {"USF1040", "L12", [](CCalc& c) { return c.SumOver("USSCHC", OnReturn<BusinessProfit>); }},
    {"USF1040", "L22",
     [](CCalc& c) { return c.Money("L7") + c.Money("L8a") + c.Money("L12") + c.Money("L13") + c.Money("L21"); }},
    {"USF1040", "L27",
     [](CCalc& c) {
         return ScheduleSEDeduction(c.FormMoney("USWTAXCOMP", "SETaxTP")) +
                ScheduleSEDeduction(c.FormMoney("USWTAXCOMP", "SETaxSP"));
     }},
    {"USF1040", "L36", [](CCalc& c) { return c.Money("L27"); }},
    {"USF1040", "L37", [](CCalc& c) { return c.Money("L22") - c.Money("L36"); }},
    {"USF1040", "L38", [](CCalc& c) { return c.Money("L37"); }},
    {"USF1040", "L39a", [](CCalc& c) -> int64_t { return BoxesChecked(c); }},
    {},
};

// After Schedule A (FederalScheduleA.cpp), whose total they weigh against the standard
// deduction.
const RuleDef kFederalTaxRules[] = {
    // Deductions, exemptions, taxable income, tax
    {"USWTAXCOMP", "Names", CombinedNames},
    {"USWTAXCOMP", "Status", [](CCalc& w) -> int64_t { return FilingStatus(w); }},
    {"USWTAXCOMP", "StdDed", StandardDeduction2007},
    {"USWTAXCOMP", "ItemDed", [](CCalc& w) { return w.FormMoney("USSchA", "L28"); }},
    {"USWTAXCOMP", "Exemptions", ExemptionDeduction},
    {"USF1040", "L40", [](CCalc& c) { return c.FormMoney("USWTAXCOMP", Itemizes(c) ? "ItemDed" : "StdDed"); }},
    {"USF1040", "L41", [](CCalc& c) { return c.Money("L38") - c.Money("L40"); }},
    {"USF1040", "L42", [](CCalc& c) { return c.FormMoney("USWTAXCOMP", "Exemptions"); }},
    {"USF1040", "L43", [](CCalc& c) { return Positive(c.Money("L41") - c.Money("L42")); }},
    {"USWTAXCOMP", "TaxableIncome", [](CCalc& w) { return w.FormMoney("USF1040", "L43"); }},
    // A net capital gain is taxed at the capital gain rates on the Qualified Dividends and
    // Capital Gain Tax Worksheet (its lines: FederalTaxWorksheet.cpp).
    {"USWTAXCOMP", "Tax",
     [](CCalc& w) { return Line44Tax2007(FilingStatus(w), w.Money("TaxableIncome"), NetCapitalGain(w)); }},
    {"USWTAXCOMP", "Method",
     [](CCalc& w) {
         if (NetCapitalGain(w) > 0)
             return std::string("Qualified Dividends and Capital Gain Tax Worksheet");
         return std::string(w.Money("TaxableIncome") < kTaxTableLimit ? "Tax Table" : "Tax Computation Worksheet");
     }},
    {"USWTAXCOMP", "EffRate",
     [](CCalc& w) {
         const int64_t taxable = w.Money("TaxableIncome");
         return taxable > 0 ? std::round(10000.0 * double(w.Money("Tax")) / double(taxable)) / 100.0 : 0.0;
     }},
    {"USF1040", "L44", [](CCalc& c) { return c.FormMoney("USWTAXCOMP", "Tax"); }},
    {"USF1040", "L46", [](CCalc& c) { return c.Money("L44"); }},
    // Line 52, the child tax credit, at most the tax of line 46 less the credits of lines
    // 47 to 51 (none of which is worked out). Line 56 totals the credits of lines 47 to
    // 55, of which only line 52 is worked out.
    {"USF1040", "L52", [](CCalc& c) { return std::min(ChildCreditBeforeLimit(c), Positive(c.Money("L46"))); }},
    {"USF1040", "L56", [](CCalc& c) { return c.Money("L52"); }},
    {"USF1040", "L57", [](CCalc& c) { return Positive(c.Money("L46") - c.Money("L56")); }},
    {"USF1040", "L58",
     [](CCalc& c) {
         return ScheduleSETax(c.FormMoney("USWTAXCOMP", "SETaxTP")) +
                ScheduleSETax(c.FormMoney("USWTAXCOMP", "SETaxSP"));
     }},
    {"USF1040", "L63", [](CCalc& c) { return c.Money("L57") + c.Money("L58"); }},
    // Payments, refund or amount owed
    {"USF1040", "L64", [](CCalc& c) { return c.SumOver("USDW2", OnReturn<W2Withholding>); }},
    // Line 68, the additional child tax credit (Form 8812): the part of the child tax
    // credit the tax left unused. No earned income credit (line 66a) or excess social
    // security tax (line 67) is worked out to subtract from the taxes paid.
    {"USF1040", "L68",
     [](CCalc& c) {
         return AdditionalChildTaxCredit(k2007, ChildCreditBeforeLimit(c) - c.Money("L52"), QualifyingChildCount(c),
                                         EarnedIncome(c), SocialSecurityTaxesPaid(c));
     }},
    {"USF1040", "L69", [](CCalc& c) { return c.FormMoney("USF4868", "L7"); }},
    {"USF1040", "L71", [](CCalc& c) { return c.Money("L64") + c.Money("L65") + c.Money("L68") + c.Money("L69"); }},
    {"USF1040", "L72", [](CCalc& c) { return Positive(c.Money("L71") - c.Money("L63")); }},
    {"USF1040", "L73a", [](CCalc& c) { return c.Money("L72"); }},
    {"USF1040", "L75", [](CCalc& c) { return Positive(c.Money("L63") - c.Money("L71")); }},
    {"USF1040", "RefundOwe", [](CCalc& c) { return c.Money("L71") - c.Money("L63"); }},
    // The interview's view of the return (the alerts: FederalAlerts.cpp)
    {"USFInterview", "CombNames", CombinedNames},
    {"USFInterview", "ClientState", [](CCalc& c) { return Upper(c.FormText("USF1040", "State")); }},
    {"USFInterview", "HaveRefund", [](CCalc& c) -> int64_t { return c.FormMoney("USF1040", "RefundOwe") > 0; }},
    {"USFInterview", "FedEFRejected",
     [](CCalc& c) -> int64_t {
         return c.Number("EFiledFinal") != 0 && FederalReturnRejected(c.Number("FedEFStatus"));
     }},
    {"USFInterview", "FedEFAccepted",
     [](CCalc& c) -> int64_t {
         return c.Number("EFiledFinal") != 0 && FederalReturnAccepted(c.Number("FedEFStatus"));
     }},
    {"USFInterview", "HaveBalDue", [](CCalc& c) -> int64_t { return c.FormMoney("USF1040", "RefundOwe") < 0; }},
    {"USFInterview", "HaveW2Withheld", [](CCalc& c) -> int64_t { return c.FormMoney("USF1040", "L64") != 0; }},
    {"USFInterview", "HaveEstimatedPaid", [](CCalc& c) -> int64_t { return c.FormMoney("USF1040", "L65") != 0; }},
    {"USFInterview", "HaveAddlChildCredit", [](CCalc& c) -> int64_t { return c.FormMoney("USF1040", "L68") != 0; }},
    {"USFInterview", "HaveExtensionPaid", [](CCalc& c) -> int64_t { return c.FormMoney("USF1040", "L69") != 0; }},
    {"USFInterview", "HaveSETax", [](CCalc& c) -> int64_t { return c.FormMoney("USF1040", "L58") != 0; }},
    {"USFInterview", "HaveDepEntries",
     [](CCalc& c) -> int64_t {
         return c.SumOver("USF1040", [](CCalc& f) -> int64_t {
             return f.CountFilledRows("DepName") + f.CountFilledRows("DepSSN") + f.CountFilledRows("DepRel") +
                    f.CountFilledRows("DepDOB") + f.CountFilledRows("DepCTC");
         }) != 0;
     }},
    {"USFInterview", "HaveIntEntries",
     [](CCalc& c) -> int64_t { return c.FormMoney("USF1040", "L8a") != 0 || c.FormMoney("USF1040", "L8b") != 0; }},
    {"USFInterview", "HaveInvEntries", [](CCalc& c) -> int64_t { return c.CountCopies("USDCAPGAIN") != 0; }},
    {"USFInterview", "HaveBusEntries", [](CCalc& c) -> int64_t { return c.CountCopies("USSCHC") != 0; }},
    {"USFInterview", "TaxByWorksheet",
     [](CCalc& c) -> int64_t { return c.FormMoney("USF1040", "L43") >= kTaxTableLimit; }},
    {"USFInterview", "TaxByCapitalGainWorksheet", [](CCalc& c) -> int64_t { return NetCapitalGain(c) > 0; }},
    {},
};

namespace {

int64_t FirstCopyMoney(CModuleFormManager& m, const char* form, const char* field)
{
    CModuleFormCopy* copy = m.FirstCopy(form);
    CModuleFormField* f = copy ? copy->Field(field) : nullptr;
    return f ? f->GetMoney() : 0;
}

// How many capital-gain transactions carry the mark.
int64_t CountMarked(CModuleFormManager& m, const char* mark)
{
    int64_t count = 0;
    for (CModuleFormCopy* copy : m.Copies(m.FormId("USDCAPGAIN")))
        if (CModuleFormField* f = copy->Field(mark))
            count += f->GetCheck() != 0;
    return count;
}

} // namespace

const NamedDef kFederalNames[] = {
    {"TaxpayerSSN", "USF1040", "SSN"},
    {"TPSSN", "USF1040", "SSN"},
    {"TaxpayerFName", "USF1040", "TPFName"},
    {"TaxpayerMName", "USF1040", "TPMInit"},
    {"TaxpayerLName", "USF1040", "TPLName"},
    {"ClientEmail", "USF1040", "Email"},
    {"TPDependent", "USF1040", "TPDependent"},
    {"TP65", "USF1040", "TP65"},
    {"TPBlind", "USF1040", "TPBlind"},
    {"SP65", "USF1040", "SP65"},
    {"SPBlind", "USF1040", "SPBlind"},
    {"SpouseItemizes", "USF1040", "SpouseItemizes"},
    {"Modified", "USF1040", "Modified"},
    {"RefundOwe", "USF1040", "RefundOwe"},
    {"AGI", "USF1040", "L37"},
    {"TotalTax", "USF1040", "L63"},
    {"TotalPayments", "USF1040", "L71"},
    {"CombNames", "USFInterview", "CombNames"},
    {"ClientState", "USFInterview", "ClientState"},
    {"AlertsFromIV", "USFInterview", "AlertsFromIV"},
    {"StPlanRefOwe", "USFInterview", "StPlanRefOwe"},
    {"StateInstructions", "USFInterview", "StateInstructions"},
    {"EFileStatus", "USFInterview", "EFileStatus"},
    {"EFAlerted", "USFInterview", "EFAlerted"},
    {"EFByPass", "USFInterview", "EFByPass"},
    {"StopPrint", "USFInterview", "StopPrint"},
    {"NoFormText", "USFInterview", "NoFormText"},
    {"EFN", "USFInterview", "EFN"},
    {"PiggyBackN", "USFInterview", "PiggyBackN"},
    {"FedEF", "USFInterview", "FedEF"},
    {"EFiledFinal", "USFInterview", "EFiledFinal"},
    {"EFileFTPOK", "USFInterview", "EFileFTPOK"},
    {"EFileExtension", "USFInterview", "EFileExtension"},
    {"HaveEFStatesAttached", "USFInterview", "HaveEFStatesAttached"},
    {"AskStateRpt", "USFInterview", "AskStateRpt"},
    {"STATEQNAY", "USFInterview", "STATEQNAY"},
    {"AllAlerts", "USFAudit", "AlertCount"},
    {"HaveAlerts", "USFAudit", "HaveAlerts"},
    {"FedStateEF", "USFInterview", "FedStateEF"},
    {"StateEFOnly", "USFInterview", "StateEFOnly"},
    {"StoredValueCard", "USFInterview", "StoredValueCard"},
    {"IsStateRPT", "USFInterview", "IsStateRPT"},
    {"EFiledExtension", "USFInterview", "EFiledExtension"},
    {"FedEFStatus", "USFInterview", "FedEFStatus"},
    {"State1EFStatus", "USFInterview", "State1EFStatus"},
    {"State2EFStatus", "USFInterview", "State2EFStatus"},
    {"State3EFStatus", "USFInterview", "State3EFStatus"},
    {"AmendedEFStatus", "USFInterview", "AmendedEFStatus"},
    {"ExtensionEFStatus", "USFInterview", "ExtensionEFStatus"},
    {"SpecialEFStatus", "USFInterview", "SpecialEFStatus"},
    {"RefundOweEfiled", "USFInterview", "RefundOweEfiled"},
    {"State1Name", "USFInterview", "State1Name"},
    {"State2Name", "USFInterview", "State2Name"},
    {"State3Name", "USFInterview", "State3Name"},
    {"AmendStateName", "USFInterview", "AmendStateName"},
    {"SpecStateName", "USFInterview", "SpecStateName"},
    {"ExtStateName", "USFInterview", "ExtStateName"},
    {"EncryptedSSN", "USFInterview", "EncryptedSSN"},
    {"ClientDCN", "USFInterview", "ClientDCN"},
    {"EFSentWhen", "USFInterview", "EFSentWhen"},
    {"EFSentServer", "USFInterview", "EFSentServer"},
    {"EFNotSentCancelled", "USFInterview", "EFNotSentCancelled"},
    {"EFNotSentRefused", "USFInterview", "EFNotSentRefused"},
    {"EFNotSentCodes", "USFInterview", "EFNotSentCodes"},
    {"EFNotSentNoAnswer", "USFInterview", "EFNotSentNoAnswer"},
    {"EFNotSentUnreachable", "USFInterview", "EFNotSentUnreachable"},
    {"EFNotSentUnverified", "USFInterview", "EFNotSentUnverified"},
    {"EFNotSentUnknown", "USFInterview", "EFNotSentUnknown"},
    {"EFUnknownWhen", "USFInterview", "EFUnknownWhen"},
    {"EFUnknownServer", "USFInterview", "EFUnknownServer"},
    {"EFKept", "USFInterview", "EFKept"},
    {"FedEFRejected", "USFInterview", "FedEFRejected"},
    {"RedAlerts", "USFInterview", "RedAlerts"},
    {"YellowAlerts", "USFInterview", "YellowAlerts"},
    {"GreenAlerts", "USFInterview", "GreenAlerts"},
    {"TaxSavingAlerts", "USFInterview", "TaxSavingAlerts"},
    {"EFAlerts", "USFInterview", "EFAlerts"},
    {"EFQualifiesAlerts", "USFInterview", "EFQualifiesAlerts"},
    {"ExtensionAlerts", "USFInterview", "ExtensionAlerts"},
    {"HSBCAlerts", "USFInterview", "HSBCAlerts"},
    {"Form4868", "USFInterview", "Form4868"},
    {"Otherma", "USFInterview", "Otherma"},
    {"Overridden", "USFInterview", "Overridden"},
    {"HSBC_RALType", "USFInterview", "HSBC_RALType"},
    {"ConsumerNonCCPayment", "USFInterview", "ConsumerNonCCPayment"},
    {"HSBCSkipCreditCard", "USFInterview", "HSBCSkipCreditCard"},
    {"CC_Type", "USFInterview", "CC_Type"},
    {"CC_Number", "USFInterview", "CC_Number"},
    {"EFIN", "USFInterview", "EFIN"},
    {"EFilePassword", "USFInterview", "EFilePassword"},
    {"efefopin", "USFInterview", "efefopin"},
    {"eftpsspin", "USFInterview", "eftpsspin"},
    {"efspsspin", "USFInterview", "efspsspin"},
    {"eftpbdate", "USFInterview", "eftpbdate"},
    {"efspbdate", "USFInterview", "efspbdate"},
    {"efdate", "USFInterview", "efdate"},
    {"OriginalAGI", "USFInterview", "OriginalAGI"},
    {"OriginalTPPin", "USFInterview", "OriginalTPPin"},
    {"OriginalSPPin", "USFInterview", "OriginalSPPin"},
    {"SignInError", "USFINTERVIEWA", "SignInError"},
    {"ConnectionError", "USFINTERVIEWA", "ConnectionError"},
    {"CopyLimitError", "USFINTERVIEWA", "CopyLimitError"},
    {"GeneralError", "USFINTERVIEWA", "GeneralError"},
    {"W2ImportExpress", "USFINTERVIEWA", "W2IMPORTEXPRESS"},
    {"W2ImportPaylocity", "USFINTERVIEWA", "W2IMPORTPAYLOCITY"},
    {"W2ImportSSN", "USFINTERVIEWA", "W2IMPORTSSN"},
    {"W2ImportPIN", "USFINTERVIEWA", "W2IMPORTPIN"},
    {"W2ImportCompany", "USFINTERVIEWA", "W2IMPORTCOMPANY"},
    {"W2ImportUserName", "USFINTERVIEWA", "W2IMPORTUSERNAME"},
    // Values worked out from the return
    {"FilingStatus",
     [](CModuleFormManager& m) -> int64_t {
         CModuleFormCopy* copy = m.FirstCopy("USF1040");
         if (!copy)
             return 1;
         CCalc c(m, *copy);
         return FilingStatus(c);
     }},
    {"HaveMFJReturn",
     [](CModuleFormManager& m) -> int64_t {
         CModuleFormCopy* copy = m.FirstCopy("USF1040");
         return copy && copy->Field("FS2")->GetCheck();
     }},
    {"DependentCount",
     [](CModuleFormManager& m) -> int64_t {
         CModuleFormCopy* copy = m.FirstCopy("USF1040");
         if (!copy)
             return 0;
         CCalc c(m, *copy);
         return c.CountFilledRows("DepName");
     }},
    {"HaveDepreciation", [](CModuleFormManager& m) -> int64_t { return !m.Copies(m.FormId("USWDEPR")).empty(); }},
    {"HaveSTCapGains", [](CModuleFormManager& m) { return CountMarked(m, "STGAIN"); }},
    {"HaveLTCapGains", [](CModuleFormManager& m) { return CountMarked(m, "LONGLTGAIN"); }},
    {"EarnedIncome",
     [](CModuleFormManager& m) -> int64_t {
         CModuleFormCopy* copy = m.FirstCopy("USF1040");
         if (!copy)
             return 0;
         CCalc c(m, *copy);
         return EarnedIncome(c);
     }},
    // California's return is filed electronically, with the federal return or alone (the
    // e-file worksheet's products of California).
    {"StandAloneCA",
     [](CModuleFormManager& m) -> int64_t {
         CModuleFormCopy* worksheet = m.FirstCopy("USWEFWksht");
         if (!worksheet)
             return 0;
         for (const char* product : {"PiggyBackCA", "PiggyBackCAx", "SOCA", "SOCAExt", "SOCAx", "OnlyCA", "OnlyCAp",
                                     "ComboCA", "ComboCAp", "ComboCACAp", "OnlyCACAp"})
             if (CModuleFormField* f = worksheet->Field(product); f && f->GetCheck())
                 return 1;
         return 0;
     }},
    // Whether the return takes the itemized deduction (Schedule A is filed with it).
    {"Itemizes",
     [](CModuleFormManager& m) -> int64_t {
         CModuleFormCopy* copy = m.FirstCopy("USF1040");
         if (!copy || !m.FirstCopy("USSchA"))
             return 0;
         CCalc c(m, *copy);
         return Itemizes(c) ? 1 : 0;
     }},
    {"ItemizedBeforeLimit", [](CModuleFormManager& m) { return FirstCopyMoney(m, "USSchA", "TotalBeforeLimit"); }},
    // Schedule A amounts the itemized deduction limits leave alone: medical, investment
    // interest, casualty losses (lines 4, 14 and 20).
    {"ItemizedNotLimited",
     [](CModuleFormManager& m) {
         return FirstCopyMoney(m, "USSchA", "L4") + FirstCopyMoney(m, "USSchA", "L13") +
                FirstCopyMoney(m, "USSchA", "L19");
     }},
    {"StateIncomeTaxDeducted", [](CModuleFormManager& m) { return FirstCopyMoney(m, "USSchA", "L5"); }},
    // Schedule A line 13, the mortgage insurance premiums deducted.
    {"MortgageInsuranceDeducted", [](CModuleFormManager& m) { return FirstCopyMoney(m, "USSchA", "MortIns"); }},
    // The refund side of the return: the amount refunded, and whether the return ends
    // in a refund (1), a balance due (-1) or neither (0).
    {"PropRefund", [](CModuleFormManager& m) { return FirstCopyMoney(m, "USF1040", "L73a"); }},
    {"RefundChangeIndicator",
     [](CModuleFormManager& m) -> int64_t {
         const int64_t refundOwe = FirstCopyMoney(m, "USF1040", "RefundOwe");
         return refundOwe > 0 ? 1 : refundOwe < 0 ? -1 : 0;
     }},
    {},
};

int32_t FederalNamedInt(CModuleFormManager& module, const char* name)
{
    // "LivesIn" and a state code: the state of the address on Form 1040.
    if (std::strncmp(name, "LivesIn", 7) != 0 || std::strlen(name) != 9)
        return 0;
    CModuleFormCopy* copy = module.FirstCopy("USF1040");
    if (!copy)
        return 0;
    const std::string state = Upper(copy->Field("State")->ValueText());
    return !state.empty() && state == Upper(name + 7) ? 1 : 0;
}

int64_t FederalNamedMoney(CModuleFormManager& module, const char* name)
{
    // "StateTaxWithheld" and a state code: the state income tax withheld for that state
    // on the W-2s this return counts (box 17 of the rows of the state), for the state's
    // return to claim.
    constexpr size_t kPrefix = std::char_traits<char>::length("StateTaxWithheld");
    if (std::strncmp(name, "StateTaxWithheld", kPrefix) != 0 || std::strlen(name) != kPrefix + 2)
        return 0;
    const std::string state = Upper(name + kPrefix);
    int64_t total = 0;
    for (CModuleFormCopy* copy : module.Copies(module.FormId("USDW2"))) {
        CCalc w(module, *copy);
        if (OnThisReturn(w))
            total += W2StateTaxFor(w, state);
    }
    return total;
}

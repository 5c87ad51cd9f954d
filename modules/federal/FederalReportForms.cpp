// The worksheets behind the Reports menu: the Prior Year Comparison (last year's
// figures beside this year's), Joint vs. Separate (the tax of the joint return beside
// that of each spouse filing separately), the Financial Aid Worksheet (the 2007 figures
// the 2008-2009 student aid application asks for) and the Tax Calculator 2008 (next
// year's tax by the 2008 rate schedules, standard deduction and exemption).

#include "modules/federal/Federal.h"
#include "modules/federal/FederalFields.h"
#include "modules/federal/FederalTax.h"

#include "modules/kit/ModuleFormManager.h"

#include <algorithm>
#include <cmath>

using namespace modulekit;
using namespace federal;

namespace {

constexpr FieldDef kNames = {
    .name = "Names", .type = FIELD_TEXT, .flags = kShown, .caption = "Name(s) shown on return"};

} // namespace

// ---- Prior Year Comparison ----
// PY: last year's return, brought in by the prior-year import (or typed); CY: this
// return; CH: the change.

const FieldDef kPriorYearFields[] = {
    kNames,
    Amount("PYWages", 0, "2006 wages, salaries, tips"),
    Amount("CYWages", kShown, "2007 wages, salaries, tips"),
    Amount("CHWages", kShown, "Change in wages"),
    Amount("PYInterest", 0, "2006 taxable interest"),
    Amount("CYInterest", kShown, "2007 taxable interest"),
    Amount("CHInterest", kShown, "Change in taxable interest"),
    Amount("PYBusiness", 0, "2006 business income or (loss)"),
    Amount("CYBusiness", kShown, "2007 business income or (loss)"),
    Amount("CHBusiness", kShown, "Change in business income"),
    Amount("PYOther", 0, "2006 other income"),
    Amount("CYOther", kShown, "2007 other income"),
    Amount("CHOther", kShown, "Change in other income"),
    Amount("PYIncome", 0, "2006 total income"),
    Amount("CYIncome", kShown, "2007 total income"),
    Amount("CHIncome", kShown, "Change in total income"),
    Amount("PYAdjust", 0, "2006 adjustments to income"),
    Amount("CYAdjust", kShown, "2007 adjustments to income"),
    Amount("CHAdjust", kShown, "Change in adjustments"),
    Amount("PYAGI", 0, "2006 adjusted gross income"),
    Amount("CYAGI", kShown, "2007 adjusted gross income"),
    Amount("CHAGI", kShown, "Change in adjusted gross income"),
    Amount("PYDeduct", 0, "2006 itemized or standard deduction"),
    Amount("CYDeduct", kShown, "2007 itemized or standard deduction"),
    Amount("CHDeduct", kShown, "Change in deductions"),
    Amount("PYExempt", 0, "2006 exemptions"),
    Amount("CYExempt", kShown, "2007 exemptions"),
    Amount("CHExempt", kShown, "Change in exemptions"),
    Amount("PYTaxable", 0, "2006 taxable income"),
    Amount("CYTaxable", kShown, "2007 taxable income"),
    Amount("CHTaxable", kShown, "Change in taxable income"),
    Amount("PYTax", 0, "2006 tax"),
    Amount("CYTax", kShown, "2007 tax"),
    Amount("CHTax", kShown, "Change in tax"),
    Amount("PYTotalTax", 0, "2006 total tax"),
    Amount("CYTotalTax", kShown, "2007 total tax"),
    Amount("CHTotalTax", kShown, "Change in total tax"),
    Amount("PYPayments", 0, "2006 total payments"),
    Amount("CYPayments", kShown, "2007 total payments"),
    Amount("CHPayments", kShown, "Change in payments"),
    Amount("PYRefundOwe", 0, "2006 refund or (amount owed)"),
    Amount("CYRefundOwe", kShown, "2007 refund or (amount owed)"),
    Amount("CHRefundOwe", kShown, "Change in refund or (amount owed)"),
    {},
};

// Last year's Form 1040 as the import reads it: its fields by this year's names.
const PriorYearDef kFederalPriorYear[] = {
    {"USF1040", "L7", "USWPriorYr", "PYWages"},
    {"USF1040", "L8a", "USWPriorYr", "PYInterest"},
    {"USF1040", "L12", "USWPriorYr", "PYBusiness"},
    {"USF1040", "L21", "USWPriorYr", "PYOther"},
    {"USF1040", "L22", "USWPriorYr", "PYIncome"},
    {"USF1040", "L36", "USWPriorYr", "PYAdjust"},
    {"USF1040", "L37", "USWPriorYr", "PYAGI"},
    {"USF1040", "L40", "USWPriorYr", "PYDeduct"},
    {"USF1040", "L42", "USWPriorYr", "PYExempt"},
    {"USF1040", "L43", "USWPriorYr", "PYTaxable"},
    {"USF1040", "L44", "USWPriorYr", "PYTax"},
    {"USF1040", "L63", "USWPriorYr", "PYTotalTax"},
    {"USF1040", "L71", "USWPriorYr", "PYPayments"},
    {"USF1040", "RefundOwe", "USWPriorYr", "PYRefundOwe"},
    {},
};

// ---- Joint vs. Separate Comparison ----
// J: the joint return as it stands; T: the taxpayer filing separately; S: the spouse.
// Each spouse keeps his or her own W-2s, businesses, self-employment tax and
// withholding; what the return does not say is whose (interest, other income,
// Schedule A, estimated payments) is divided by the taxpayer's share, and the
// dependents go to the taxpayer unless a number is typed. Separate returns either
// both take the standard deduction or both itemize (one spouse's itemizing binds the
// other), whichever costs less.

const FieldDef kJointSeparateFields[] = {
    kNames,
    {.name = "TPShare",
     .type = FIELD_INTEGER,
     .flags = kCalcEnter,
     .caption = "Your share of interest, other income, deductions and estimated payments (%)",
     .min = 0,
     .max = 100},
    {.name = "TPDeps",
     .type = FIELD_INTEGER,
     .flags = kCalcEnter,
     .caption = "Dependents you claim on your separate return",
     .min = 0,
     .max = 99},
    Amount("JWages", kShown, "Wages: joint return"),
    Amount("TWages", kShown, "Wages: your separate return"),
    Amount("SWages", kShown, "Wages: your spouse's separate return"),
    Amount("JOther", kShown, "Interest and other income: joint return"),
    Amount("TOther", kShown, "Interest and other income: your separate return"),
    Amount("SOther", kShown, "Interest and other income: your spouse's separate return"),
    Amount("JBusiness", kShown, "Business income: joint return"),
    Amount("TBusiness", kShown, "Business income: your separate return"),
    Amount("SBusiness", kShown, "Business income: your spouse's separate return"),
    Amount("JAdjust", kShown, "Adjustments: joint return"),
    Amount("TAdjust", kShown, "Adjustments: your separate return"),
    Amount("SAdjust", kShown, "Adjustments: your spouse's separate return"),
    Amount("JAGI", kShown, "Adjusted gross income: joint return"),
    Amount("TAGI", kShown, "Adjusted gross income: your separate return"),
    Amount("SAGI", kShown, "Adjusted gross income: your spouse's separate return"),
    Amount("JDeduct", kShown, "Deduction: joint return"),
    Amount("TDeduct", kShown, "Deduction: your separate return"),
    Amount("SDeduct", kShown, "Deduction: your spouse's separate return"),
    Amount("JExempt", kShown, "Exemptions: joint return"),
    Amount("TExempt", kShown, "Exemptions: your separate return"),
    Amount("SExempt", kShown, "Exemptions: your spouse's separate return"),
    Amount("JTaxable", kShown, "Taxable income: joint return"),
    Amount("TTaxable", kShown, "Taxable income: your separate return"),
    Amount("STaxable", kShown, "Taxable income: your spouse's separate return"),
    Amount("JTax", kShown, "Tax: joint return"),
    Amount("TTax", kShown, "Tax: your separate return"),
    Amount("STax", kShown, "Tax: your spouse's separate return"),
    Amount("JSETax", kShown, "Self-employment tax: joint return"),
    Amount("TSETax", kShown, "Self-employment tax: your separate return"),
    Amount("SSETax", kShown, "Self-employment tax: your spouse's separate return"),
    Amount("JTotalTax", kShown, "Total tax: joint return"),
    Amount("TTotalTax", kShown, "Total tax: your separate return"),
    Amount("STotalTax", kShown, "Total tax: your spouse's separate return"),
    Amount("JPayments", kShown, "Withholding and payments: joint return"),
    Amount("TPayments", kShown, "Withholding and payments: your separate return"),
    Amount("SPayments", kShown, "Withholding and payments: your spouse's separate return"),
    Amount("JRefundOwe", kShown, "Refund or (amount owed): joint return"),
    Amount("TRefundOwe", kShown, "Refund or (amount owed): your separate return"),
    Amount("SRefundOwe", kShown, "Refund or (amount owed): your spouse's separate return"),
    {.name = "SepItemize", .type = FIELD_CHECK, .flags = kShown, .caption = "The separate returns itemize"},
    Amount("SepTotalTax", kShown, "Total tax of the two separate returns"),
    Amount("Savings", kShown, "What filing jointly saves (negative: what it costs)"),
    {.name = "Result", .type = FIELD_TEXT, .flags = kShown, .caption = "Which costs less"},
    {},
};

// ---- Financial Aid Worksheet ----
// The figures of the 2007 return that the 2008-2009 Free Application for Federal
// Student Aid asks for, with the lines of Form 1040 it names.

const FieldDef kFinancialAidFields[] = {
    kNames,
    {.name = "Status", .type = FIELD_TEXT, .flags = kShown, .caption = "Tax filing status"},
    {.name = "ReturnType", .type = FIELD_TEXT, .flags = kShown, .caption = "Type of 2007 tax return"},
    Amount("AGI", kShown, "Adjusted gross income (Form 1040, line 37)"),
    Amount("IncomeTax", kShown, "Income tax (Form 1040, line 57)"),
    {.name = "Exemptions",
     .type = FIELD_INTEGER,
     .flags = kShown,
     .caption = "Exemptions (Form 1040, line 6d)",
     .min = 0,
     .max = 99},
    Amount("EarnedTP", kShown, "Your income earned from work"),
    Amount("EarnedSP", kShown, "Your spouse's income earned from work"),
    Amount("Deferrals", kShown, "Payments to tax-deferred pension and savings plans (W-2, box 12)"),
    Amount("TaxExemptInt", kShown, "Tax-exempt interest income (Form 1040, line 8b)"),
    Amount("Untaxed", kShown, "Untaxed income the return shows"),
    {},
};

// ---- Tax Calculator 2008 ----
// This year's return carried into 2008 (every figure may be typed over) and taxed by
// the 2008 law.

namespace {

// The value is what the form prints.
constexpr ChoiceDef kStatuses[] = {
    {"Single", "Single"},
    {"Married filing jointly", "Married filing jointly"},
    {"Married filing separately", "Married filing separately"},
    {"Head of household", "Head of household"},
    {"Qualifying widow(er)", "Qualifying widow(er)"},
    {nullptr, nullptr},
};

} // namespace

const FieldDef kTaxCalculatorFields[] = {
    kNames,
    {.name = "Status08",
     .type = FIELD_CHOICELABEL,
     .flags = kCalcEnter,
     .caption = "Filing status in 2008",
     .choices = kStatuses},
    Amount("Wages08", kCalcEnter, "Wages, salaries, tips"),
    Amount("Interest08", kCalcEnter, "Taxable interest"),
    Amount("Business08", kCalcEnter, "Business income or (loss)"),
    Amount("Other08", kCalcEnter, "Other income"),
    Amount("Income08", kShown, "Total income"),
    Amount("Adjust08", kCalcEnter, "Adjustments to income"),
    Amount("AGI08", kShown, "Adjusted gross income"),
    {.name = "Boxes08",
     .type = FIELD_INTEGER,
     .flags = kCalcEnter,
     .caption = "Boxes checked for age 65 or older and blindness",
     .min = 0,
     .max = 4},
    {.name = "Dependent08",
     .type = FIELD_CHECK,
     .flags = kCalcEnter,
     .caption = "Someone can claim you as a dependent"},
    Amount("StdDed08", kShown, "Standard deduction"),
    {.name = "ItemDed08",
     .type = FIELD_MONEY,
     .flags = kCalcEnter,
     .caption = "Itemized deductions",
     .min = 0,
     .max = kMaxAmount},
    Amount("ItemAllowed08", kShown, "Itemized deductions after the limit"),
    Amount("Deduct08", kShown, "Itemized or standard deduction"),
    {.name = "ExemptCount08",
     .type = FIELD_INTEGER,
     .flags = kCalcEnter,
     .caption = "Number of exemptions",
     .min = 0,
     .max = 99},
    Amount("Exempt08", kShown, "Exemptions"),
    Amount("Taxable08", kShown, "Taxable income"),
    Amount("Tax08", kShown, "2008 tax"),
    {.name = "Marginal08", .type = FIELD_DECIMAL, .flags = kShown, .caption = "Tax rate on the last dollar (%)"},
    {.name = "EffRate08", .type = FIELD_DECIMAL, .flags = kShown, .caption = "Tax as a percentage of taxable income"},
    Amount("Tax07", kShown, "2007 tax (Form 1040, line 44)"),
    Amount("Change08", kShown, "Change from 2007"),
    {},
};

namespace {

// ---- Prior Year Comparison ----

template <const char* Field> int64_t ThisYear(CCalc& p)
{
    return p.FormMoney("USF1040", Field);
}

// The row's change: this year less last year.
int64_t Change(CCalc& p, const char* thisYear, const char* lastYear)
{
    return p.Money(thisYear) - p.Money(lastYear);
}

// ---- Joint vs. Separate ----

bool Joint(CCalc& c)
{
    return FilingStatus(c) == 2;
}

// A rule of the comparison that gives 0 unless the return is a joint one.
template <NumberRule Rule> int64_t IfJoint(CCalc& j)
{
    return Joint(j) ? Rule(j) : 0;
}

// The taxpayer's part of an amount that the return does not assign; the spouse has
// the rest, so the two always add up to the whole.
int64_t TaxpayerPart(CCalc& j, int64_t amount)
{
    return MulDivRound(amount, std::clamp<int64_t>(j.Number("TPShare"), 0, 100), 100);
}

int64_t Part(CCalc& j, bool taxpayer, int64_t amount)
{
    const int64_t mine = TaxpayerPart(j, amount);
    return taxpayer ? mine : amount - mine;
}

struct SeparateReturn
{
    int64_t deduction = 0;
    int64_t exemptions = 0;
    int64_t taxable = 0;
    int64_t tax = 0;
};

// Schedule A for one spouse: the unassigned amounts divided, the floors and the
// charity limit on that spouse's own AGI, the overall limit at the separate threshold.
int64_t SeparateItemized(CCalc& j, bool taxpayer, int64_t agi)
{
    const auto part = [&](const char* field) { return Part(j, taxpayer, j.FormMoney("USSchA", field)); };
    const int64_t medical = Positive(part("L1") - MulDivRound(Positive(agi), 75, 1000));
    const int64_t gifts = std::min(part("CASHCON") + part("L16") + part("L17"), MulDivRound(Positive(agi), 1, 2));
    const int64_t job = Positive(part("L23") - MulDivRound(Positive(agi), 2, 100));
    const int64_t casualty = part("L19");
    const int64_t total = medical + part("L9") + part("L14") + gifts + casualty + job + part("L27");
    return total - ItemizedReduction(k2007, 3, agi, total, medical + part("L13") + casualty);
}

SeparateReturn FigureSeparately(CCalc& j, bool taxpayer, bool itemize)
{
    SeparateReturn r;
    const int64_t agi = j.Money(taxpayer ? "TAGI" : "SAGI");
    if (itemize) {
        r.deduction = SeparateItemized(j, taxpayer, agi);
    } else {
        const int boxes = taxpayer ? j.FormCheck("USF1040", "TP65") + j.FormCheck("USF1040", "TPBlind")
                                   : j.FormCheck("USF1040", "SP65") + j.FormCheck("USF1040", "SPBlind");
        r.deduction = StandardDeduction(k2007, 3, boxes, false, 0);
    }
    const int64_t dependents = DependentCount(j);
    const int64_t mine = std::clamp<int64_t>(j.Number("TPDeps"), 0, dependents);
    r.exemptions = ExemptionAmount(k2007, 3, 1 + (taxpayer ? mine : dependents - mine), agi);
    r.taxable = Positive(agi - r.deduction - r.exemptions);
    r.tax = IncomeTax2007(3, r.taxable);
    return r;
}

// Both itemize when that costs the two of them less than both taking the standard
// deduction.
bool SeparateReturnsItemize(CCalc& j)
{
    if (!j.Module().FirstCopy("USSchA"))
        return false;
    const int64_t standard = FigureSeparately(j, true, false).tax + FigureSeparately(j, false, false).tax;
    const int64_t itemized = FigureSeparately(j, true, true).tax + FigureSeparately(j, false, true).tax;
    return itemized < standard;
}

template <bool Taxpayer> SeparateReturn Separately(CCalc& j)
{
    return FigureSeparately(j, Taxpayer, j.Check("SepItemize"));
}

template <bool Taxpayer> int64_t SeparateOther(CCalc& j)
{
    return Part(j, Taxpayer, j.FormMoney("USF1040", "L8a") + j.FormMoney("USF1040", "L21"));
}

template <bool Taxpayer> int64_t SeparateAGI(CCalc& j)
{
    const char* p = Taxpayer ? "T" : "S";
    return j.Money((p + std::string("Wages")).c_str()) + j.Money((p + std::string("Other")).c_str()) +
           j.Money((p + std::string("Business")).c_str()) - j.Money((p + std::string("Adjust")).c_str());
}

template <bool Taxpayer> int64_t SeparatePayments(CCalc& j)
{
    const int64_t withheld = j.SumOver("USDW2", Taxpayer ? TaxpayerW2Withholding : SpouseW2Withholding);
    return withheld + Part(j, Taxpayer, j.FormMoney("USF1040", "L65") + j.FormMoney("USF1040", "L69"));
}

std::string Dollars(int64_t cents)
{
    return "$" + FormatCents(cents);
}

std::string Verdict(CCalc& j)
{
    if (!Joint(j))
        return "This comparison is for joint returns.";
    const int64_t savings = j.Money("Savings");
    if (savings > 0)
        return "Filing jointly saves " + Dollars(savings) + ".";
    if (savings < 0)
        return "Filing separately saves " + Dollars(-savings) + ".";
    return "Both ways the tax is the same.";
}

// ---- Financial Aid ----

// Box 12 codes of deferrals to tax-deferred pension and savings plans.
bool IsDeferralCode(const std::string& code)
{
    return code == "D" || code == "E" || code == "F" || code == "G" || code == "H" || code == "S";
}

int64_t W2Deferrals(CCalc& w)
{
    int64_t total = 0;
    for (int box = 1; box <= 4; ++box) {
        const std::string n = std::to_string(box);
        if (IsDeferralCode(w.Text(("Code" + n).c_str())))
            total += Positive(w.Money(("Other" + n).c_str()));
    }
    return total;
}

// Wages and the profit of each business, a loss counting as nothing.
template <bool Taxpayer> int64_t EarnedFromWork(CCalc& f)
{
    if (!Taxpayer && FilingStatus(f) != 2)
        return 0;
    int64_t business = 0;
    CModuleFormManager& module = f.Module();
    for (CModuleFormCopy* copy : module.Copies(module.FormId("USSCHC"))) {
        CCalc b(module, *copy);
        business += Positive(Taxpayer ? TaxpayerProfit(b) : SpouseProfit(b));
    }
    return f.SumOver("USDW2", Taxpayer ? TaxpayerW2Wages : SpouseW2Wages) + business;
}

// ---- Tax Calculator 2008 ----

int Status2008(CCalc& t)
{
    return int(std::clamp<int64_t>(t.Number("Status08") + 1, 1, 5));
}

double Percent(int64_t part, int64_t whole)
{
    return whole > 0 ? std::round(10000.0 * double(part) / double(whole)) / 100.0 : 0.0;
}

constexpr char kL7[] = "L7", kL8a[] = "L8a", kL8b[] = "L8b", kL12[] = "L12", kL21[] = "L21", kL22[] = "L22",
               kL36[] = "L36", kL37[] = "L37", kL40[] = "L40", kL42[] = "L42", kL43[] = "L43", kL44[] = "L44",
               kL58[] = "L58", kL63[] = "L63", kL71[] = "L71", kRefundOwe[] = "RefundOwe";

} // namespace

const RuleDef kReportRules[] = {
    // Prior Year Comparison
    {"USWPriorYr", "Names", CombinedNames},
    {"USWPriorYr", "CYWages", ThisYear<kL7>},
    {"USWPriorYr", "CYInterest", ThisYear<kL8a>},
    {"USWPriorYr", "CYBusiness", ThisYear<kL12>},
    {"USWPriorYr", "CYOther", ThisYear<kL21>},
    {"USWPriorYr", "CYIncome", ThisYear<kL22>},
    {"USWPriorYr", "CYAdjust", ThisYear<kL36>},
    {"USWPriorYr", "CYAGI", ThisYear<kL37>},
    {"USWPriorYr", "CYDeduct", ThisYear<kL40>},
    {"USWPriorYr", "CYExempt", ThisYear<kL42>},
    {"USWPriorYr", "CYTaxable", ThisYear<kL43>},
    {"USWPriorYr", "CYTax", ThisYear<kL44>},
    {"USWPriorYr", "CYTotalTax", ThisYear<kL63>},
    {"USWPriorYr", "CYPayments", ThisYear<kL71>},
    {"USWPriorYr", "CYRefundOwe", ThisYear<kRefundOwe>},
    {"USWPriorYr", "CHWages", [](CCalc& p) { return Change(p, "CYWages", "PYWages"); }},
    {"USWPriorYr", "CHInterest", [](CCalc& p) { return Change(p, "CYInterest", "PYInterest"); }},
    {"USWPriorYr", "CHBusiness", [](CCalc& p) { return Change(p, "CYBusiness", "PYBusiness"); }},
    {"USWPriorYr", "CHOther", [](CCalc& p) { return Change(p, "CYOther", "PYOther"); }},
    {"USWPriorYr", "CHIncome", [](CCalc& p) { return Change(p, "CYIncome", "PYIncome"); }},
    {"USWPriorYr", "CHAdjust", [](CCalc& p) { return Change(p, "CYAdjust", "PYAdjust"); }},
    {"USWPriorYr", "CHAGI", [](CCalc& p) { return Change(p, "CYAGI", "PYAGI"); }},
    {"USWPriorYr", "CHDeduct", [](CCalc& p) { return Change(p, "CYDeduct", "PYDeduct"); }},
    {"USWPriorYr", "CHExempt", [](CCalc& p) { return Change(p, "CYExempt", "PYExempt"); }},
    {"USWPriorYr", "CHTaxable", [](CCalc& p) { return Change(p, "CYTaxable", "PYTaxable"); }},
    {"USWPriorYr", "CHTax", [](CCalc& p) { return Change(p, "CYTax", "PYTax"); }},
    {"USWPriorYr", "CHTotalTax", [](CCalc& p) { return Change(p, "CYTotalTax", "PYTotalTax"); }},
    {"USWPriorYr", "CHPayments", [](CCalc& p) { return Change(p, "CYPayments", "PYPayments"); }},
    {"USWPriorYr", "CHRefundOwe", [](CCalc& p) { return Change(p, "CYRefundOwe", "PYRefundOwe"); }},
    // Joint vs. Separate: who has what
    {"USWJtVsSep", "Names", CombinedNames},
    {"USWJtVsSep", "TPShare", [](CCalc&) -> int64_t { return 50; }},
    {"USWJtVsSep", "TPDeps", DependentCount},
    {"USWJtVsSep", "JWages", IfJoint<ThisYear<kL7>>},
    {"USWJtVsSep", "TWages", IfJoint<[](CCalc& j) { return j.SumOver("USDW2", TaxpayerW2Wages); }>},
    {"USWJtVsSep", "SWages", IfJoint<[](CCalc& j) { return j.SumOver("USDW2", SpouseW2Wages); }>},
    {"USWJtVsSep", "JOther",
     IfJoint<[](CCalc& j) { return j.FormMoney("USF1040", "L8a") + j.FormMoney("USF1040", "L21"); }>},
    {"USWJtVsSep", "TOther", IfJoint<SeparateOther<true>>},
    {"USWJtVsSep", "SOther", IfJoint<SeparateOther<false>>},
    {"USWJtVsSep", "JBusiness", IfJoint<ThisYear<kL12>>},
    {"USWJtVsSep", "TBusiness", IfJoint<[](CCalc& j) { return j.SumOver("USSCHC", TaxpayerProfit); }>},
    {"USWJtVsSep", "SBusiness", IfJoint<[](CCalc& j) { return j.SumOver("USSCHC", SpouseProfit); }>},
    {"USWJtVsSep", "JAdjust", IfJoint<ThisYear<kL36>>},
    {"USWJtVsSep", "TAdjust",
     IfJoint<[](CCalc& j) { return MulDivRound(j.FormMoney("USWTAXCOMP", "SETaxTP"), 1, 2); }>},
    {"USWJtVsSep", "SAdjust",
     IfJoint<[](CCalc& j) { return MulDivRound(j.FormMoney("USWTAXCOMP", "SETaxSP"), 1, 2); }>},
    {"USWJtVsSep", "JAGI", IfJoint<ThisYear<kL37>>},
    {"USWJtVsSep", "TAGI", IfJoint<SeparateAGI<true>>},
    {"USWJtVsSep", "SAGI", IfJoint<SeparateAGI<false>>},
    {"USWJtVsSep", "SepItemize", [](CCalc& j) -> int64_t { return Joint(j) && SeparateReturnsItemize(j); }},
    // The tax each way
    {"USWJtVsSep", "JDeduct", IfJoint<ThisYear<kL40>>},
    {"USWJtVsSep", "TDeduct", IfJoint<[](CCalc& j) { return Separately<true>(j).deduction; }>},
    {"USWJtVsSep", "SDeduct", IfJoint<[](CCalc& j) { return Separately<false>(j).deduction; }>},
    {"USWJtVsSep", "JExempt", IfJoint<ThisYear<kL42>>},
    {"USWJtVsSep", "TExempt", IfJoint<[](CCalc& j) { return Separately<true>(j).exemptions; }>},
    {"USWJtVsSep", "SExempt", IfJoint<[](CCalc& j) { return Separately<false>(j).exemptions; }>},
    {"USWJtVsSep", "JTaxable", IfJoint<ThisYear<kL43>>},
    {"USWJtVsSep", "TTaxable", IfJoint<[](CCalc& j) { return Separately<true>(j).taxable; }>},
    {"USWJtVsSep", "STaxable", IfJoint<[](CCalc& j) { return Separately<false>(j).taxable; }>},
    {"USWJtVsSep", "JTax", IfJoint<ThisYear<kL44>>},
    {"USWJtVsSep", "TTax", IfJoint<[](CCalc& j) { return Separately<true>(j).tax; }>},
    {"USWJtVsSep", "STax", IfJoint<[](CCalc& j) { return Separately<false>(j).tax; }>},
    {"USWJtVsSep", "JSETax", IfJoint<ThisYear<kL58>>},
    {"USWJtVsSep", "TSETax", IfJoint<[](CCalc& j) { return j.FormMoney("USWTAXCOMP", "SETaxTP"); }>},
    {"USWJtVsSep", "SSETax", IfJoint<[](CCalc& j) { return j.FormMoney("USWTAXCOMP", "SETaxSP"); }>},
    {"USWJtVsSep", "JTotalTax", IfJoint<ThisYear<kL63>>},
    {"USWJtVsSep", "TTotalTax", [](CCalc& j) { return j.Money("TTax") + j.Money("TSETax"); }},
    {"USWJtVsSep", "STotalTax", [](CCalc& j) { return j.Money("STax") + j.Money("SSETax"); }},
    {"USWJtVsSep", "JPayments", IfJoint<ThisYear<kL71>>},
    {"USWJtVsSep", "TPayments", IfJoint<SeparatePayments<true>>},
    {"USWJtVsSep", "SPayments", IfJoint<SeparatePayments<false>>},
    {"USWJtVsSep", "JRefundOwe", IfJoint<ThisYear<kRefundOwe>>},
    {"USWJtVsSep", "TRefundOwe", [](CCalc& j) { return j.Money("TPayments") - j.Money("TTotalTax"); }},
    {"USWJtVsSep", "SRefundOwe", [](CCalc& j) { return j.Money("SPayments") - j.Money("STotalTax"); }},
    {"USWJtVsSep", "SepTotalTax", [](CCalc& j) { return j.Money("TTotalTax") + j.Money("STotalTax"); }},
    {"USWJtVsSep", "Savings", IfJoint<[](CCalc& j) { return j.Money("SepTotalTax") - j.Money("JTotalTax"); }>},
    {"USWJtVsSep", "Result", Verdict},
    // Financial Aid Worksheet
    {"USWFAFSAIntro", "Names", CombinedNames},
    {"USWFAFSAIntro", "Status", [](CCalc& f) { return FilingStatusName(FilingStatus(f)); }},
    {"USWFAFSAIntro", "ReturnType", [](CCalc&) { return std::string("IRS Form 1040"); }},
    {"USWFAFSAIntro", "AGI", ThisYear<kL37>},
    // Line 57, the tax after credits.
    {"USWFAFSAIntro", "IncomeTax", [](CCalc& f) { return Positive(f.FormMoney("USF1040", "L57")); }},
    {"USWFAFSAIntro", "Exemptions", [](CCalc& f) { return f.FormNumber("USF1040", "L6d"); }},
    {"USWFAFSAIntro", "EarnedTP", EarnedFromWork<true>},
    {"USWFAFSAIntro", "EarnedSP", EarnedFromWork<false>},
    {"USWFAFSAIntro", "Deferrals", [](CCalc& f) { return f.SumOver("USDW2", W2Deferrals); }},
    {"USWFAFSAIntro", "TaxExemptInt", ThisYear<kL8b>},
    {"USWFAFSAIntro", "Untaxed", [](CCalc& f) { return f.Money("Deferrals") + f.Money("TaxExemptInt"); }},
    // Tax Calculator 2008
    {"USWTAXCALC", "Names", CombinedNames},
    {"USWTAXCALC", "Status08", [](CCalc& t) -> int64_t { return FilingStatus(t) - 1; }},
    {"USWTAXCALC", "Wages08", ThisYear<kL7>},
    {"USWTAXCALC", "Interest08", ThisYear<kL8a>},
    {"USWTAXCALC", "Business08", ThisYear<kL12>},
    {"USWTAXCALC", "Other08", ThisYear<kL21>},
    {"USWTAXCALC", "Income08",
     [](CCalc& t) { return t.Money("Wages08") + t.Money("Interest08") + t.Money("Business08") + t.Money("Other08"); }},
    {"USWTAXCALC", "Adjust08", ThisYear<kL36>},
    {"USWTAXCALC", "AGI08", [](CCalc& t) { return t.Money("Income08") - t.Money("Adjust08"); }},
    {"USWTAXCALC", "Boxes08", [](CCalc& t) -> int64_t { return BoxesChecked(t); }},
    {"USWTAXCALC", "Dependent08", [](CCalc& t) -> int64_t { return t.FormCheck("USF1040", "TPDependent"); }},
    {"USWTAXCALC", "StdDed08",
     [](CCalc& t) {
         return StandardDeduction(k2008, Status2008(t), int(t.Number("Boxes08")), t.Check("Dependent08"),
                                  Positive(t.Money("Wages08") + t.Money("Business08")));
     }},
    {"USWTAXCALC", "ItemDed08", [](CCalc& t) { return t.FormMoney("USSchA", "TotalBeforeLimit"); }},
    // Medical, investment interest and casualty losses escape the limit: their share
    // of this year's Schedule A.
    {"USWTAXCALC", "ItemAllowed08",
     [](CCalc& t) {
         const int64_t itemized = t.Money("ItemDed08");
         const int64_t notLimited = std::min(itemized, t.FormMoney("USSchA", "L4") + t.FormMoney("USSchA", "L13") +
                                                           t.FormMoney("USSchA", "L19"));
         return itemized - ItemizedReduction(k2008, Status2008(t), t.Money("AGI08"), itemized, notLimited);
     }},
    {"USWTAXCALC", "Deduct08", [](CCalc& t) { return std::max(t.Money("StdDed08"), t.Money("ItemAllowed08")); }},
    {"USWTAXCALC", "ExemptCount08", [](CCalc& t) { return t.FormNumber("USF1040", "L6d"); }},
    {"USWTAXCALC", "Exempt08",
     [](CCalc& t) { return ExemptionAmount(k2008, Status2008(t), t.Number("ExemptCount08"), t.Money("AGI08")); }},
    {"USWTAXCALC", "Taxable08",
     [](CCalc& t) { return Positive(t.Money("AGI08") - t.Money("Deduct08") - t.Money("Exempt08")); }},
    {"USWTAXCALC", "Tax08", [](CCalc& t) { return ScheduleIncomeTax(k2008, Status2008(t), t.Money("Taxable08")); }},
    {"USWTAXCALC", "Marginal08", [](CCalc& t) { return MarginalRate(k2008, Status2008(t), t.Money("Taxable08")); }},
    {"USWTAXCALC", "EffRate08", [](CCalc& t) { return Percent(t.Money("Tax08"), t.Money("Taxable08")); }},
    {"USWTAXCALC", "Tax07", ThisYear<kL44>},
    {"USWTAXCALC", "Change08", [](CCalc& t) { return t.Money("Tax08") - t.Money("Tax07"); }},
    {},
};

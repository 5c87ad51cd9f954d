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
#include <array>
#include <cmath>
#include <utility>

using namespace modulekit;
using namespace federal;

namespace {

constexpr FieldDef kNames = {
    .name = "Names", .type = FIELD_TEXT, .flags = kShown, .caption = "Name(s) shown on return"};

// A figure of this year's Form 1040.
template <const char* Field> int64_t ThisYear(CCalc& p)
{
    return p.FormMoney("USF1040", Field);
}

constexpr char kL7[] = "L7", kL8a[] = "L8a", kL8b[] = "L8b", kL12[] = "L12", kL36[] = "L36", kL37[] = "L37",
               kL40[] = "L40", kL42[] = "L42", kL43[] = "L43", kL44[] = "L44", kL58[] = "L58", kL63[] = "L63",
               kL71[] = "L71", kRefundOwe[] = "RefundOwe";

} // namespace

// ---- Prior Year Comparison ----
// PY: last year's return, brought in by the prior-year import (or typed); CY: this
// return; CH: the change. Each row is one line of Form 1040: its fields, the import's
// map and the rules are all made from the row.

namespace {

struct PriorYearRow
{
    const char* name; // the fields are PY<name>, CY<name> and CH<name>
    const char* what;
    const char* line; // the Form 1040 field, this year's and last year's
};

constexpr PriorYearRow kPriorYearRows[] = {
    {"Wages", "wages, salaries, tips", "L7"},
    {"Interest", "taxable interest", "L8a"},
    {"Business", "business income or (loss)", "L12"},
    {"Other", "other income", "L21"},
    {"Income", "total income", "L22"},
    {"Adjust", "adjustments to income", "L36"},
    {"AGI", "adjusted gross income", "L37"},
    {"Deduct", "itemized or standard deduction", "L40"},
    {"Exempt", "exemptions", "L42"},
    {"Taxable", "taxable income", "L43"},
    {"Tax", "tax", "L44"},
    {"TotalTax", "total tax", "L63"},
    {"Payments", "total payments", "L71"},
    {"RefundOwe", "refund or (amount owed)", "RefundOwe"},
};
constexpr size_t kPriorYearRowCount = std::size(kPriorYearRows);

// Last year's figures are typed (or imported); this year's and the change are worked out.
constexpr auto kPriorYearColumns = [] {
    std::array<ThreeColumnRow, kPriorYearRowCount> texts{};
    for (size_t i = 0; i < kPriorYearRowCount; ++i) {
        const PriorYearRow& row = kPriorYearRows[i];
        texts[i] = {{Joined({"PY", row.name}), Joined({"CY", row.name}), Joined({"CH", row.name})},
                    {Joined({"2006 ", row.what}), Joined({"2007 ", row.what}), Joined({"Change in ", row.what})},
                    {0, kShownPassed, kShownPassed}};
    }
    return texts;
}();
constexpr size_t kLastYear = 0, kThisYear = 1, kChange = 2;

// Without last year's figures the 2006 column is empty and the change would only repeat
// this year's: the worksheet says so, and how to bring them in, instead.
constexpr auto kPriorYearTrailing = std::to_array<FieldDef>({
    {.name = "HaveLastYear", .type = FIELD_CHECK, .flags = kShownPassed, .caption = "The 2006 figures are here"},
    {.name = "LastYearNote", .type = FIELD_TEXT, .flags = kShownPassed, .caption = "The 2006 figures are missing"},
    {.name = "LastYearHow", .type = FIELD_TEXT, .flags = kShownPassed, .caption = "How to bring them in"},
});

constexpr auto kPriorYearFieldTable = ThreeColumnFields(std::to_array({kNames}), kPriorYearColumns, kPriorYearTrailing);

// Last year's Form 1040 as the import reads it: its fields by this year's names.
constexpr auto kPriorYearMap = [] {
    std::array<PriorYearDef, kPriorYearRowCount + 1> map{};
    for (size_t i = 0; i < kPriorYearRowCount; ++i)
        map[i] = {"USF1040", kPriorYearRows[i].line, "USWPriorYr", kPriorYearColumns[i].name[kLastYear].text};
    return map;
}();

template <size_t Row> int64_t PriorYearThisYear(CCalc& p)
{
    return p.FormMoney("USF1040", kPriorYearRows[Row].line);
}

// Last year's figures are here when one of them was brought in by the import or typed
// (a 0 among them too), or holds an amount.
int64_t HaveLastYear(CCalc& p)
{
    for (const ThreeColumnRow& row : kPriorYearColumns) {
        CModuleFormField* field = p.Copy().Field(row.name[kLastYear].text);
        if (field && (field->TestFlag(FLD_HASENTRY | FLD_IMPORTED) || p.Money(row.name[kLastYear].text) != 0))
            return 1;
    }
    return 0;
}

std::string LastYearNote(CCalc& p)
{
    return p.Check("HaveLastYear") ? "" : "Your 2006 figures are not here, so nothing is compared yet.";
}

std::string LastYearHow(CCalc& p)
{
    return p.Check("HaveLastYear") ? ""
                                   : "Import your 2006 return (File > Import > Brelix 2006 Return), or type them in.";
}

// The row's change: this year less last year, none while last year's figures are missing.
template <size_t Row> int64_t PriorYearChange(CCalc& p)
{
    if (!p.Check("HaveLastYear"))
        return 0;
    return p.Money(kPriorYearColumns[Row].name[kThisYear].text) - p.Money(kPriorYearColumns[Row].name[kLastYear].text);
}

template <size_t... Row> constexpr auto PriorYearRules(std::index_sequence<Row...>)
{
    constexpr NumberRule thisYear[] = {static_cast<NumberRule>(&PriorYearThisYear<Row>)...};
    constexpr NumberRule change[] = {static_cast<NumberRule>(&PriorYearChange<Row>)...};
    std::array<RuleDef, 2 * sizeof...(Row) + 5> rules{};
    size_t at = 0;
    rules[at++] = {"USWPriorYr", "Names", CombinedNames};
    rules[at++] = {"USWPriorYr", "HaveLastYear", HaveLastYear};
    rules[at++] = {"USWPriorYr", "LastYearNote", LastYearNote};
    rules[at++] = {"USWPriorYr", "LastYearHow", LastYearHow};
    for (size_t i = 0; i < sizeof...(Row); ++i)
        rules[at++] = {"USWPriorYr", kPriorYearColumns[i].name[kThisYear].text, thisYear[i]};
    for (size_t i = 0; i < sizeof...(Row); ++i)
        rules[at++] = {"USWPriorYr", kPriorYearColumns[i].name[kChange].text, change[i]};
    return rules;
}

constexpr auto kPriorYearRuleTable = PriorYearRules(std::make_index_sequence<kPriorYearRowCount>());

} // namespace

const FieldDef* const kPriorYearFields = kPriorYearFieldTable.data();
const PriorYearDef* const kFederalPriorYear = kPriorYearMap.data();
const RuleDef* const kPriorYearRules = kPriorYearRuleTable.data();

// ---- Joint vs. Separate Comparison ----
// J: the joint return as it stands; T: the taxpayer filing separately; S: the spouse.
// Each spouse keeps his or her own W-2s, businesses, self-employment tax and
// withholding, and deducts the state and local income tax withheld on his or her own
// W-2s (IRS Publication 504); what the return does not say is whose (interest, other
// income, the rest of Schedule A, estimated payments) is divided by the taxpayer's
// share, and the dependents go to the taxpayer unless a number is typed. Separate
// returns either both take the standard deduction or both itemize (one spouse's
// itemizing binds the other), whichever costs less.

namespace {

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

// Schedule A, line 5, of one spouse: the state and local income tax withheld on his or
// her own Forms W-2, and a part of the rest of line 5 (what was paid otherwise, from
// joint funds). A line 5 typed below what the W-2s withheld is divided as they did.
int64_t SeparateStateAndLocalTax(CCalc& j, bool taxpayer)
{
    const int64_t line5 = Positive(j.FormMoney("USSchA", "L5"));
    const int64_t yours = j.SumOver("USDW2", TaxpayerW2StateAndLocalTax);
    const int64_t spouses = j.SumOver("USDW2", SpouseW2StateAndLocalTax);
    const int64_t withheld = yours + spouses;
    if (line5 < withheld) {
        const int64_t mine = MulDivRound(line5, yours, withheld);
        return taxpayer ? mine : line5 - mine;
    }
    return (taxpayer ? yours : spouses) + Part(j, taxpayer, line5 - withheld);
}

struct SeparateReturn
{
    int64_t deduction = 0;
    int64_t exemptions = 0;
    int64_t taxable = 0;
    int64_t tax = 0;
    int64_t childCredit = 0;      // line 52, at most the tax
    int64_t additionalCredit = 0; // line 68 (Form 8812), what line 52 left unused
};

// Schedule A for one spouse: line 5 as each spouse paid it, the other amounts divided,
// the floors, the charity limit and the mortgage insurance premiums' phase-out on that
// spouse's own AGI, the overall limit at the separate threshold.
int64_t SeparateItemized(CCalc& j, bool taxpayer, int64_t agi)
{
    const auto part = [&](const char* field) { return Part(j, taxpayer, j.FormMoney("USSchA", field)); };
    const int64_t medical = Positive(part("L1") - MulDivRound(Positive(agi), 75, 1000));
    const int64_t taxes = SeparateStateAndLocalTax(j, taxpayer) + part("L6") + part("L7") + part("L8");
    // Line 15 again from its lines: the joint line 13 was worked out on the joint AGI.
    const int64_t interest =
        part("L10") + part("L11") + part("L12") + MortgageInsuranceDeduction(3, part("MortInsPaid"), agi) + part("L13");
    const int64_t gifts = std::min(part("CASHCON") + part("L16") + part("L17"), MulDivRound(Positive(agi), 1, 2));
    const int64_t job = Positive(part("L23") - MulDivRound(Positive(agi), 2, 100));
    const int64_t casualty = part("L19");
    const int64_t total = medical + taxes + interest + gifts + casualty + job + part("L27");
    return total - ItemizedReduction(k2007, 3, agi, total, medical + part("L13") + casualty);
}

// One spouse's net capital gain: the sales are divided by the taxpayer's share as their
// net is (SeparateOther), the long-term ones (Schedule D line 15) and all of them (line
// 16) alike, and the smaller of the two parts is the gain when both are gains.
int64_t SeparateNetCapitalGain(CCalc& j, bool taxpayer)
{
    return Positive(std::min(Part(j, taxpayer, ScheduleDLine15(j)), Part(j, taxpayer, ScheduleDLine16(j))));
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
    r.tax = Line44Tax2007(3, r.taxable, SeparateNetCapitalGain(j, taxpayer));
    // The qualifying children among the dependents each claims: the taxpayer's first, at
    // the separate return's threshold. What the tax leaves of the credit comes back as
    // the additional credit on that spouse's own earned income (wages and business profit
    // less half the self-employment tax) and, for three children or more, on the social
    // security and Medicare taxes paid on them.
    const int64_t qualifying = QualifyingChildCount(j);
    const int64_t myChildren = std::min(qualifying, mine);
    const int64_t children = taxpayer ? myChildren : std::min(qualifying - myChildren, dependents - mine);
    const int64_t fullCredit = ChildTaxCreditBeforeLimit(k2007, 3, children, agi);
    r.childCredit = std::min(fullCredit, r.tax);
    const char* p = taxpayer ? "T" : "S";
    const int64_t halfSelfEmploymentTax = j.Money((p + std::string("Adjust")).c_str());
    const int64_t earned = Positive(j.Money((p + std::string("Wages")).c_str()) +
                                    j.Money((p + std::string("Business")).c_str()) - halfSelfEmploymentTax);
    const int64_t withheld =
        j.SumOver("USDW2", taxpayer ? TaxpayerW2SocialSecurityAndMedicareTax : SpouseW2SocialSecurityAndMedicareTax);
    r.additionalCredit =
        AdditionalChildTaxCredit(k2007, fullCredit - r.childCredit, children, earned, withheld + halfSelfEmploymentTax);
    return r;
}

// Both itemize when that costs the two of them less than both taking the standard
// deduction.
bool SeparateReturnsItemize(CCalc& j)
{
    if (!j.Module().FirstCopy("USSchA"))
        return false;
    const auto owed = [&](bool taxpayer, bool itemize) {
        const SeparateReturn r = FigureSeparately(j, taxpayer, itemize);
        return r.tax - r.childCredit - r.additionalCredit;
    };
    const int64_t standard = owed(true, false) + owed(false, false);
    const int64_t itemized = owed(true, true) + owed(false, true);
    return itemized < standard;
}

template <bool Taxpayer> SeparateReturn Separately(CCalc& j)
{
    return FigureSeparately(j, Taxpayer, j.Check("SepItemize"));
}

// Interest and other income by the taxpayer's share; so is the net of the sales, each
// separate return's loss then limited to $1,500 (Schedule D, line 21).
template <bool Taxpayer> int64_t SeparateOther(CCalc& j)
{
    return Part(j, Taxpayer, j.FormMoney("USF1040", "L8a") + j.FormMoney("USF1040", "L21")) +
           CapitalGainOrAllowedLoss(3, Part(j, Taxpayer, ScheduleDLine16(j)));
}

template <bool Taxpayer> int64_t SeparateAGI(CCalc& j)
{
    const char* p = Taxpayer ? "T" : "S";
    return j.Money((p + std::string("Wages")).c_str()) + j.Money((p + std::string("Other")).c_str()) +
           j.Money((p + std::string("Business")).c_str()) - j.Money((p + std::string("Adjust")).c_str());
}

// As on line 71: withholding, the payments divided, and the additional child tax credit.
template <bool Taxpayer> int64_t SeparatePayments(CCalc& j)
{
    const int64_t withheld = j.SumOver("USDW2", Taxpayer ? TaxpayerW2Withholding : SpouseW2Withholding);
    return withheld + Part(j, Taxpayer, j.FormMoney("USF1040", "L65") + j.FormMoney("USF1040", "L69")) +
           Separately<Taxpayer>(j).additionalCredit;
}

template <bool Taxpayer> int64_t SeparateSelfEmploymentTax(CCalc& j)
{
    return ScheduleSETax(j.FormMoney("USWTAXCOMP", Taxpayer ? "SETaxTP" : "SETaxSP"));
}

// One line of the comparison: the joint return's figure and each spouse's.
struct JointSeparateRow
{
    const char* name; // the fields are J<name>, T<name> and S<name>
    const char* what;
    NumberRule joint, taxpayer, spouse;
};

constexpr JointSeparateRow kJointSeparateRows[] = {
    {"Wages", "Wages", IfJoint<ThisYear<kL7>>, IfJoint<[](CCalc& j) { return j.SumOver("USDW2", TaxpayerW2Wages); }>,
     IfJoint<[](CCalc& j) { return j.SumOver("USDW2", SpouseW2Wages); }>},
    {"Other", "Interest, capital gains and other income", IfJoint<[](CCalc& j) {
         return j.FormMoney("USF1040", "L8a") + j.FormMoney("USF1040", "L13") + j.FormMoney("USF1040", "L21");
     }>,
     IfJoint<SeparateOther<true>>, IfJoint<SeparateOther<false>>},
    {"Business", "Business income", IfJoint<ThisYear<kL12>>,
     IfJoint<[](CCalc& j) { return j.SumOver("USSCHC", TaxpayerProfit); }>,
     IfJoint<[](CCalc& j) { return j.SumOver("USSCHC", SpouseProfit); }>},
    {"Adjust", "Adjustments", IfJoint<ThisYear<kL36>>,
     IfJoint<[](CCalc& j) { return ScheduleSEDeduction(SeparateSelfEmploymentTax<true>(j)); }>,
     IfJoint<[](CCalc& j) { return ScheduleSEDeduction(SeparateSelfEmploymentTax<false>(j)); }>},
    {"AGI", "Adjusted gross income", IfJoint<ThisYear<kL37>>, IfJoint<SeparateAGI<true>>, IfJoint<SeparateAGI<false>>},
    {"Deduct", "Deduction", IfJoint<ThisYear<kL40>>, IfJoint<[](CCalc& j) { return Separately<true>(j).deduction; }>,
     IfJoint<[](CCalc& j) { return Separately<false>(j).deduction; }>},
    {"Exempt", "Exemptions", IfJoint<ThisYear<kL42>>, IfJoint<[](CCalc& j) { return Separately<true>(j).exemptions; }>,
     IfJoint<[](CCalc& j) { return Separately<false>(j).exemptions; }>},
    {"Taxable", "Taxable income", IfJoint<ThisYear<kL43>>,
     IfJoint<[](CCalc& j) { return Separately<true>(j).taxable; }>,
     IfJoint<[](CCalc& j) { return Separately<false>(j).taxable; }>},
    {"Tax", "Tax", IfJoint<ThisYear<kL44>>, IfJoint<[](CCalc& j) { return Separately<true>(j).tax; }>,
     IfJoint<[](CCalc& j) { return Separately<false>(j).tax; }>},
    {"SETax", "Self-employment tax", IfJoint<ThisYear<kL58>>, IfJoint<SeparateSelfEmploymentTax<true>>,
     IfJoint<SeparateSelfEmploymentTax<false>>},
    {"TotalTax", "Total tax", IfJoint<ThisYear<kL63>>,
     IfJoint<[](CCalc& j) { return j.Money("TTax") - Separately<true>(j).childCredit + j.Money("TSETax"); }>,
     IfJoint<[](CCalc& j) { return j.Money("STax") - Separately<false>(j).childCredit + j.Money("SSETax"); }>},
    {"Payments", "Withholding and payments", IfJoint<ThisYear<kL71>>, IfJoint<SeparatePayments<true>>,
     IfJoint<SeparatePayments<false>>},
    {"RefundOwe", "Refund or (amount owed)", IfJoint<ThisYear<kRefundOwe>>,
     [](CCalc& j) { return j.Money("TPayments") - j.Money("TTotalTax"); },
     [](CCalc& j) { return j.Money("SPayments") - j.Money("STotalTax"); }},
};
constexpr size_t kJointSeparateRowCount = std::size(kJointSeparateRows);

constexpr auto kJointSeparateColumns = [] {
    std::array<ThreeColumnRow, kJointSeparateRowCount> texts{};
    for (size_t i = 0; i < kJointSeparateRowCount; ++i) {
        const JointSeparateRow& row = kJointSeparateRows[i];
        texts[i] = {{Joined({"J", row.name}), Joined({"T", row.name}), Joined({"S", row.name})},
                    {Joined({row.what, ": joint return"}), Joined({row.what, ": your separate return"}),
                     Joined({row.what, ": your spouse's separate return"})},
                    {kShownPassed, kShownPassed, kShownPassed}};
    }
    return texts;
}();
constexpr size_t kJoint = 0, kTaxpayer = 1, kSpouse = 2;

// The fields before the rows and after them.
constexpr auto kJointSeparateLeading = std::to_array<FieldDef>({
    kNames,
    {.name = "TPShare",
     .type = FIELD_INTEGER,
     .flags = kCalcEnter,
     .caption = "Your share of interest, other income, deductions and estimated payments (%)",
     .min = 0,
     .max = 100},
    // No more than the return's own dependents (line 6c) can be divided between the two.
    {.name = "TPDeps",
     .type = FIELD_INTEGER,
     .flags = kCalcEnter,
     .caption = "Dependents you claim on your separate return",
     .min = 0,
     .max = 99,
     .maxRule = DependentCount},
});
constexpr auto kJointSeparateTrailing = std::to_array<FieldDef>({
    {.name = "SepItemize", .type = FIELD_CHECK, .flags = kShownPassed, .caption = "The separate returns itemize"},
    Amount("SepTotalTax", kShownPassed, "Total tax of the two separate returns"),
    Amount("Savings", kShownPassed, "What filing jointly saves (negative: what it costs)"),
    {.name = "Result", .type = FIELD_TEXT, .flags = kShownPassed, .caption = "Which costs less"},
});

constexpr auto kJointSeparateFieldTable =
    ThreeColumnFields(kJointSeparateLeading, kJointSeparateColumns, kJointSeparateTrailing);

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

int64_t EvenShare(CCalc&)
{
    return 50;
}

int64_t BothItemize(CCalc& j)
{
    return Joint(j) && SeparateReturnsItemize(j);
}

int64_t SeparateTotalTax(CCalc& j)
{
    return j.Money("TTotalTax") + j.Money("STotalTax");
}

// The refunds compared, not only the taxes: the additional child tax credit is paid
// back beyond the tax, and the two ways can differ in it.
int64_t JointSaves(CCalc& j)
{
    return Joint(j) ? j.Money("JRefundOwe") - j.Money("TRefundOwe") - j.Money("SRefundOwe") : 0;
}

constexpr auto JointSeparateRules()
{
    std::array<RuleDef, 3 * kJointSeparateRowCount + 8> rules{};
    size_t at = 0;
    rules[at++] = {"USWJtVsSep", "Names", CombinedNames};
    rules[at++] = {"USWJtVsSep", "TPShare", EvenShare};
    rules[at++] = {"USWJtVsSep", "TPDeps", DependentCount};
    rules[at++] = {"USWJtVsSep", "SepItemize", BothItemize};
    for (size_t i = 0; i < kJointSeparateRowCount; ++i)
        rules[at++] = {"USWJtVsSep", kJointSeparateColumns[i].name[kJoint].text, kJointSeparateRows[i].joint};
    for (size_t i = 0; i < kJointSeparateRowCount; ++i)
        rules[at++] = {"USWJtVsSep", kJointSeparateColumns[i].name[kTaxpayer].text, kJointSeparateRows[i].taxpayer};
    for (size_t i = 0; i < kJointSeparateRowCount; ++i)
        rules[at++] = {"USWJtVsSep", kJointSeparateColumns[i].name[kSpouse].text, kJointSeparateRows[i].spouse};
    rules[at++] = {"USWJtVsSep", "SepTotalTax", SeparateTotalTax};
    rules[at++] = {"USWJtVsSep", "Savings", JointSaves};
    rules[at++] = {"USWJtVsSep", "Result", Verdict};
    return rules;
}

constexpr auto kJointSeparateRuleTable = JointSeparateRules();

} // namespace

const FieldDef* const kJointSeparateFields = kJointSeparateFieldTable.data();
const RuleDef* const kJointSeparateRules = kJointSeparateRuleTable.data();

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
    Amount("Other08", kCalcEnter, "Capital gains and other income"),
    {.name = "Gain08",
     .type = FIELD_MONEY,
     .flags = kCalcEnter,
     .caption = "Net capital gain included above",
     .min = 0,
     .max = kMaxAmount},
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
    {.name = "Change08Words", .type = FIELD_TEXT, .flags = kShownPassed, .caption = "The 2008 tax against 2007's"},
    {},
};

namespace {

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

// ---- National averages ----

// The IRS's averages of itemized deductions on the returns that claimed each, by
// adjusted gross income, in whole dollars (Statistics of Income, preliminary figures for
// tax year 2003, the latest published by the IRS at hand). None are published below
// $15,000.
struct AverageDeductions
{
    int64_t from; // adjusted gross income, whole dollars
    const char* band;
    int64_t medical, taxes, interest, gifts;
};

constexpr AverageDeductions kAverageDeductions[] = {
    {15'000, "$15,000 to $30,000", 6'382, 2'442, 6'844, 2'020},
    {30'000, "$30,000 to $50,000", 5'355, 3'332, 6'979, 2'066},
    {50'000, "$50,000 to $100,000", 5'651, 5'464, 8'448, 2'666},
    {100'000, "$100,000 to $200,000", 10'515, 10'042, 11'350, 4'000},
    {200'000, "$200,000 or more", 25'719, 36'354, 20'381, 18'011},
};

const AverageDeductions* AverageBand(CCalc& c)
{
    const int64_t agi = c.FormMoney("USF1040", "L37");
    const AverageDeductions* found = nullptr;
    for (const AverageDeductions& band : kAverageDeductions)
        if (agi >= band.from * 100)
            found = &band;
    return found;
}

// ---- Tax Calculator 2008 ----

int Status2008(CCalc& t)
{
    return int(std::clamp<int64_t>(t.Number("Status08") + 1, 1, 5));
}

// The net capital gain the calculator taxes at the capital gain rates: part of the
// capital gains and other income, so never more than they are.
int64_t Gain2008(CCalc& t)
{
    return std::min(t.Money("Gain08"), Positive(t.Money("Other08")));
}

CapitalGainTaxLines CapitalGainTaxOf2008(CCalc& t)
{
    return CapitalGainTax2008(Status2008(t), t.Money("Taxable08"), Gain2008(t));
}

double Percent(int64_t part, int64_t whole)
{
    return whole > 0 ? std::round(10000.0 * double(part) / double(whole)) / 100.0 : 0.0;
}

} // namespace

const RuleDef kReportRules[] = {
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
    // A capital gain goes in with the other income; its net capital gain (this year's,
    // the part the return taxes at the capital gain rates) is named apart for the 2008
    // capital gain rates.
    {"USWTAXCALC", "Other08", [](CCalc& t) { return t.FormMoney("USF1040", "L13") + t.FormMoney("USF1040", "L21"); }},
    {"USWTAXCALC", "Gain08", NetCapitalGain},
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
    // Line 6d counted again by the calculator's own answers: the filer's exemption unless
    // someone can claim the filer in 2008 (a dependent has none of his own), the spouse's
    // on a joint return, and the dependents of line 6c.
    {"USWTAXCALC", "ExemptCount08",
     [](CCalc& t) -> int64_t {
         return (t.Check("Dependent08") ? 0 : 1) + (Status2008(t) == 2 ? 1 : 0) + DependentCount(t);
     }},
    {"USWTAXCALC", "Exempt08",
     [](CCalc& t) { return ExemptionAmount(k2008, Status2008(t), t.Number("ExemptCount08"), t.Money("AGI08")); }},
    {"USWTAXCALC", "Taxable08",
     [](CCalc& t) { return Positive(t.Money("AGI08") - t.Money("Deduct08") - t.Money("Exempt08")); }},
    // A net capital gain by the 2008 worksheet (0% up to the top of the 15% bracket, 15%
    // above it), the rest of the taxable income by the rate schedules.
    {"USWTAXCALC", "Tax08",
     [](CCalc& t) {
         if (Gain2008(t) > 0)
             return CapitalGainTaxOf2008(t).tax;
         return ScheduleIncomeTax(k2008, Status2008(t), t.Money("Taxable08"));
     }},
    // The worksheet taxes the gain last, so with one the last dollar is a gain's.
    {"USWTAXCALC", "Marginal08",
     [](CCalc& t) {
         const CapitalGainTaxLines gain = CapitalGainTaxOf2008(t);
         if (gain.gainTaxed > 0)
             return gain.highRatePart > 0 ? 15.0 : 0.0;
         return MarginalRate(k2008, Status2008(t), t.Money("Taxable08"));
     }},
    {"USWTAXCALC", "EffRate08", [](CCalc& t) { return Percent(t.Money("Tax08"), t.Money("Taxable08")); }},
    {"USWTAXCALC", "Tax07", ThisYear<kL44>},
    {"USWTAXCALC", "Change08", [](CCalc& t) { return t.Money("Tax08") - t.Money("Tax07"); }},
    {"USWTAXCALC", "Change08Words",
     [](CCalc& t) {
         const int64_t change = t.Money("Change08");
         if (change == 0)
             return std::string("the same as in 2007");
         return Dollars(change < 0 ? -change : change) + (change < 0 ? " less than in 2007" : " more than in 2007");
     }},
    // National averages of itemized deductions
    {"USFInterview", "AvgHave", [](CCalc& i) -> int64_t { return AverageBand(i) != nullptr; }},
    {"USFInterview", "AvgBand", [](CCalc& i) { return std::string(AverageBand(i) ? AverageBand(i)->band : ""); }},
    {"USFInterview", "AvgMedical", [](CCalc& i) { return AverageBand(i) ? AverageBand(i)->medical * 100 : 0; }},
    {"USFInterview", "AvgTaxes", [](CCalc& i) { return AverageBand(i) ? AverageBand(i)->taxes * 100 : 0; }},
    {"USFInterview", "AvgInterest", [](CCalc& i) { return AverageBand(i) ? AverageBand(i)->interest * 100 : 0; }},
    {"USFInterview", "AvgGifts", [](CCalc& i) { return AverageBand(i) ? AverageBand(i)->gifts * 100 : 0; }},
    {},
};

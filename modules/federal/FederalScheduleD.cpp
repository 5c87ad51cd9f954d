// Schedule D (Form 1040) 2007, Capital Gains and Losses: the sales of the return's
// Capital Gain or Loss records, short term in Part I and long term in Part II, the
// net gain or loss of Part III, and Form 1040 line 13. The stand-in has no 28% rate gain
// or unrecaptured section 1250 gain, so a gain on both lines 15 and 16 is taxed on the
// Qualified Dividends and Capital Gain Tax Worksheet (the tax worksheet,
// FederalTaxWorksheet.cpp); it keeps no capital loss carryover, so lines 2, 4 to 6, 9,
// 11 to 14 and 17 to 20 are not on it.
// The schedule's lines are one table (kScheduleDRows) from which its fields and rules
// are made.

#include "modules/federal/Federal.h"
#include "modules/federal/FederalFields.h"
#include "modules/federal/FederalTax.h"

#include <array>
#include <iterator>
#include <utility>

using namespace federal;

namespace {

// A sale's column: (d) the sales price, (e) the cost or other basis, (f) the gain or
// loss as the record works it out (a wash sale's loss is not allowed, so it counts 0).
template <bool LongTerm, const char* Column> int64_t SaleColumn(CCalc& g)
{
    return g.Check("LONGLTGAIN") == LongTerm ? g.Money(Column) : 0;
}

constexpr char kSales[] = "SALES", kBasis[] = "BASIS", kGain[] = "HTMLGAIN";

template <bool LongTerm, const char* Column> int64_t SalesTotal(CCalc& d)
{
    return d.SumOver("USDCAPGAIN", SaleColumn<LongTerm, Column>);
}

template <const char* Line> int64_t Same(CCalc& d)
{
    return d.Money(Line);
}

constexpr char kL1D[] = "L1D", kL1F[] = "L1F", kL8D[] = "L8D", kL8F[] = "L8F";

// One line of the schedule: its field and how it is had.
struct ScheduleDRow
{
    const char* name;
    const char* caption;
    NumberRule rule;
};

constexpr ScheduleDRow kScheduleDRows[] = {
    // Part I, short-term capital gains and losses: assets held one year or less.
    {kL1D, "1 Short-term sales: (d) sales price", SalesTotal<false, kSales>},
    {"L1E", "1 Short-term sales: (e) cost or other basis", SalesTotal<false, kBasis>},
    {kL1F, "1 Short-term sales: (f) gain or (loss)", SalesTotal<false, kGain>},
    {"L3", "3 Total short-term sales price amounts", Same<kL1D>},
    {"L7", "7 Net short-term capital gain or (loss)", Same<kL1F>},
    // Part II, long-term capital gains and losses: assets held more than one year.
    {kL8D, "8 Long-term sales: (d) sales price", SalesTotal<true, kSales>},
    {"L8E", "8 Long-term sales: (e) cost or other basis", SalesTotal<true, kBasis>},
    {kL8F, "8 Long-term sales: (f) gain or (loss)", SalesTotal<true, kGain>},
    {"L10", "10 Total long-term sales price amounts", Same<kL8D>},
    {"L15", "15 Net long-term capital gain or (loss)", Same<kL8F>},
    // Part III, summary.
    {"L16", "16 Combine lines 7 and 15", [](CCalc& d) { return d.Money("L7") + d.Money("L15"); }},
    {"L21", "21 Capital loss allowed this year",
     [](CCalc& d) {
         const int64_t net = d.Money("L16");
         return net < 0 ? CapitalGainOrAllowedLoss(FilingStatus(d), net) : 0;
     }},
};
constexpr size_t kScheduleDRowCount = std::size(kScheduleDRows);

constexpr FieldDef kScheduleDNames = {
    .name = "Names", .type = FIELD_TEXT, .flags = kShown, .caption = "Name(s) shown on return"};
constexpr FieldDef kScheduleDSSN = {
    .name = "SSN", .type = FIELD_SSN, .flags = kShown, .caption = "Your social security number"};

constexpr auto kScheduleDFieldTable = [] {
    std::array<FieldDef, kScheduleDRowCount + 3> fields{};
    fields[0] = kScheduleDNames;
    fields[1] = kScheduleDSSN;
    for (size_t i = 0; i < kScheduleDRowCount; ++i)
        fields[2 + i] = Amount(kScheduleDRows[i].name, kShown, kScheduleDRows[i].caption);
    return fields;
}();

// Form 1040 line 13 comes from the sales themselves, so that it is right whether or not
// the schedule's copy has been worked out yet in this pass.
int64_t Form1040Line13(CCalc& c)
{
    return CapitalGainOrAllowedLoss(FilingStatus(c), ScheduleDLine16(c));
}

constexpr auto kScheduleDRuleTable = [] {
    std::array<RuleDef, kScheduleDRowCount + 4> rules{};
    size_t at = 0;
    rules[at++] = {"USSchD", "Names", CombinedNames};
    rules[at++] = {"USSchD", "SSN", [](CCalc& d) { return d.FormText("USF1040", "SSN"); }};
    for (const ScheduleDRow& row : kScheduleDRows)
        rules[at++] = {"USSchD", row.name, row.rule};
    rules[at++] = {"USF1040", "L13", Form1040Line13};
    return rules;
}();

} // namespace

const FieldDef* const kScheduleDFields = kScheduleDFieldTable.data();
const RuleDef* const kScheduleDRules = kScheduleDRuleTable.data();

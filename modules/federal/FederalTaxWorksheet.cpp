// The return's tax worksheet (USWTAXCOMP): how the tax of Form 1040 line 44 is figured,
// the deductions and exemptions before it, the self-employment tax, and the lines of the
// 2007 Qualified Dividends and Capital Gain Tax Worksheet, filled in when Schedule D's
// lines 15 and 16 are both gains. Its lines are one table (kCapitalGainRows) from which
// their fields and rules are made; the worksheet's own tax, which line 44 takes, is the
// tax rules' (FederalCalc.cpp), so that one pass settles.

#include "modules/federal/Federal.h"
#include "modules/federal/FederalFields.h"
#include "modules/federal/FederalTax.h"

#include <array>
#include <iterator>

using namespace federal;

namespace {

// A line of the worksheet as the return fills it in; empty while there is no net
// capital gain (the tax is then the Tax Table's or the Tax Computation Worksheet's).
template <int64_t CapitalGainTaxLines::*Line> int64_t WorksheetLine(CCalc& w)
{
    const int64_t gain = NetCapitalGain(w);
    return gain > 0 ? CapitalGainTax2007(FilingStatus(w), w.Money("TaxableIncome"), gain).*Line : 0;
}

struct CapitalGainRow
{
    const char* name;
    const char* caption;
    NumberRule rule;
};

// Lines 2 (qualified dividends) and 5 (investment interest expense of Form 4952) are
// none on this return, so lines 4 and 6 repeat line 3 and are left off.
using L = CapitalGainTaxLines;
constexpr CapitalGainRow kCapitalGainRows[] = {
    {"CGW1", "1 Taxable income (Form 1040, line 43)", WorksheetLine<&L::taxable>},
    {"CGW3", "3 Net capital gain: the smaller of Schedule D, lines 15 and 16", WorksheetLine<&L::gain>},
    {"CGW7", "7 Taxed at the ordinary rates: line 1 less line 3", WorksheetLine<&L::ordinary>},
    {"CGW8", "8 The smaller of line 1 and the top of the 15% bracket", WorksheetLine<&L::lowRateTop>},
    {"CGW9", "9 The smaller of lines 7 and 8", WorksheetLine<&L::ordinaryBelow>},
    {"CGW10", "10 Taxed at 5%: line 8 less line 9", WorksheetLine<&L::lowRatePart>},
    {"CGW11", "11 5% of line 10", WorksheetLine<&L::lowRateTax>},
    {"CGW12", "12 The smaller of lines 1 and 3", WorksheetLine<&L::gainTaxed>},
    {"CGW13", "13 The amount on line 10", WorksheetLine<&L::lowRatePart>},
    {"CGW14", "14 Taxed at 15%: line 12 less line 13", WorksheetLine<&L::highRatePart>},
    {"CGW15", "15 15% of line 14", WorksheetLine<&L::highRateTax>},
    {"CGW16", "16 Tax on line 7 (Tax Table or Tax Computation Worksheet)", WorksheetLine<&L::ordinaryTax>},
    {"CGW17", "17 Lines 11, 15 and 16 added", WorksheetLine<&L::total>},
    {"CGW18", "18 Tax on line 1 (Tax Table or Tax Computation Worksheet)", WorksheetLine<&L::regularTax>},
    {"CGW19", "19 The smaller of lines 17 and 18 (Form 1040, line 44)", WorksheetLine<&L::tax>},
};
constexpr size_t kCapitalGainRowCount = std::size(kCapitalGainRows);

// The worksheet's fields before the capital gain lines, in the order saved returns hold
// them.
constexpr FieldDef kTaxWorksheetLeading[] = {
    {.name = "Names", .type = FIELD_TEXT, .flags = kShown, .caption = "Name(s) shown on return"},
    {.name = "TaxableIncome", .type = FIELD_MONEY, .flags = kShown, .caption = "Taxable income"},
    {.name = "Status", .type = FIELD_INTEGER, .flags = kShown, .caption = "Filing status", .min = 1, .max = 5},
    {.name = "Method", .type = FIELD_DISPLAY, .flags = kShown | FLD_NOFOCUS, .caption = "How the tax was figured"},
    {.name = "Tax", .type = FIELD_MONEY, .flags = kShown, .caption = "Tax"},
    {.name = "EffRate", .type = FIELD_DECIMAL, .flags = kShown, .caption = "Tax as a percentage of taxable income"},
    {.name = "StdDed", .type = FIELD_MONEY, .flags = kShown, .caption = "Standard deduction"},
    {.name = "ItemDed", .type = FIELD_MONEY, .flags = kShown, .caption = "Itemized deductions"},
    {.name = "Exemptions", .type = FIELD_MONEY, .flags = kShown, .caption = "Deduction for exemptions"},
    {.name = "SENetTP", .type = FIELD_MONEY, .flags = kShown, .caption = "Net earnings from self-employment: you"},
    {.name = "SENetSP", .type = FIELD_MONEY, .flags = kShown, .caption = "Net earnings from self-employment: spouse"},
    {.name = "SETaxTP", .type = FIELD_MONEY, .flags = kShown, .caption = "Self-employment tax: you"},
    {.name = "SETaxSP", .type = FIELD_MONEY, .flags = kShown, .caption = "Self-employment tax: spouse"},
};
constexpr size_t kTaxWorksheetLeadingCount = std::size(kTaxWorksheetLeading);

constexpr auto kTaxWorksheetFieldTable = [] {
    std::array<FieldDef, kTaxWorksheetLeadingCount + kCapitalGainRowCount + 1> fields{};
    size_t at = 0;
    for (const FieldDef& field : kTaxWorksheetLeading)
        fields[at++] = field;
    for (const CapitalGainRow& row : kCapitalGainRows)
        fields[at++] = Amount(row.name, kShown, row.caption);
    return fields;
}();

constexpr auto kCapitalGainRuleTable = [] {
    std::array<RuleDef, kCapitalGainRowCount + 1> rules{};
    size_t at = 0;
    for (const CapitalGainRow& row : kCapitalGainRows)
        rules[at++] = {"USWTAXCOMP", row.name, row.rule};
    return rules;
}();

} // namespace

const FieldDef* const kTaxWorksheetFields = kTaxWorksheetFieldTable.data();
const RuleDef* const kCapitalGainTaxRules = kCapitalGainRuleTable.data();

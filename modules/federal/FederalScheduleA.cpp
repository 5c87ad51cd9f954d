// Schedule A (Form 1040) 2007, Itemized Deductions: medical and dental expenses, taxes,
// interest, gifts to charity, casualty and theft losses, job expenses and miscellaneous
// deductions, and the total of line 29 after the overall limitation. The schedule's
// lines are one table (kScheduleARows) from which its fields and rules are made.
//
// The fields from line 14 on keep the names of the form's numbering before 2007 (L13 is
// line 14, L28 line 29), as saved returns hold them; line 13, new in 2007, has names of
// its own: the premiums paid (typed) and what the worksheet allows of them.

#include "modules/federal/Federal.h"
#include "modules/federal/FederalFields.h"
#include "modules/federal/FederalTax.h"
#include "modules/kit/Calc.h"

#include <algorithm>
#include <array>
#include <iterator>

using namespace federal;
using namespace modulekit;

namespace {

// How a line is had: typed; worked out and shown only; worked out and open to a figure
// typed over it; or worked out from what another form carries in, typed over at will.
enum class Line
{
    Typed,
    Shown,
    Worked,
    CarriedIn,
};

// One line of the schedule: its field, how it is had, its caption, its rule (none for a
// typed line) and, where the line's instructions are a topic of their own, that topic.
struct ScheduleARow
{
    const char* name;
    Line kind;
    const char* caption;
    NumberRule rule = nullptr;
    const char* help = nullptr;
};

// The 2007 Itemized Deductions Worksheet: what it leaves alone (its line 2) is lines 4,
// 14 and 20, fields L4, L13 and L19; line 13's premiums are limited with the rest.
int64_t ItemizedLimitation(CCalc& a)
{
    return ItemizedReduction(k2007, FilingStatus(a), a.Money("L2"), a.Money("TotalBeforeLimit"),
                             a.Money("L4") + a.Money("L13") + a.Money("L19"));
}

template <const char*... Field> int64_t Sum(CCalc& a)
{
    return (a.Money(Field) + ...);
}

constexpr char kL1[] = "L1", kL2[] = "L2", kL3[] = "L3", kL4[] = "L4", kL5[] = "L5", kL6[] = "L6", kL7[] = "L7",
               kL8[] = "L8", kL9[] = "L9", kL10[] = "L10", kL11[] = "L11", kL12[] = "L12", kMortIns[] = "MortIns",
               kL13[] = "L13", kL14[] = "L14", kL18[] = "L18", kL19[] = "L19", kL20[] = "L20", kL21[] = "L21",
               kL22[] = "L22", kL23[] = "L23", kL24[] = "L24", kL25[] = "L25", kL26[] = "L26", kL27[] = "L27";

constexpr ScheduleARow kScheduleARows[] = {
    // Medical and dental expenses (lines 1 to 4)
    {kL1, Line::Typed, "Medical and dental expenses"},
    {kL2, Line::Shown, "Adjusted gross income", [](CCalc& a) { return a.FormMoney("USF1040", "L38"); }},
    {kL3, Line::Shown, "7.5% of line 2", [](CCalc& a) { return MulDivRound(Positive(a.Money(kL2)), 75, 1000); }},
    {kL4, Line::Worked, "Deductible medical and dental expenses",
     [](CCalc& a) { return Positive(a.Money(kL1) - a.Money(kL3)); }},
    // Taxes you paid (lines 5 to 9): line 5 is the state and local income tax withheld
    // on the Forms W-2 unless typed over.
    {kL5, Line::CarriedIn, "State and local income taxes",
     [](CCalc& a) { return a.SumOver("USDW2", OnReturn<W2StateAndLocalTax>); }},
    {kL6, Line::Typed, "Real estate taxes"},
    {kL7, Line::Typed, "Personal property taxes"},
    {kL8, Line::Typed, "Other taxes"},
    {kL9, Line::Worked, "Total taxes", Sum<kL5, kL6, kL7, kL8>},
    // Interest you paid (lines 10 to 15): line 13 by the 2007 Mortgage Insurance
    // Premiums Deduction Worksheet from the premiums typed beside it.
    {kL10, Line::Typed, "Home mortgage interest reported on Form 1098"},
    {kL11, Line::Typed, "Home mortgage interest not on Form 1098"},
    {kL12, Line::Typed, "Points not on Form 1098"},
    {"MortInsPaid", Line::Typed, "Qualified mortgage insurance premiums paid", nullptr,
     "Schedule A, line 13: Qualified mortgage insurance premiums"},
    {kMortIns, Line::Worked, "Qualified mortgage insurance premiums",
     [](CCalc& a) { return MortgageInsuranceDeduction(FilingStatus(a), a.Money("MortInsPaid"), a.Money(kL2)); }},
    {kL13, Line::Typed, "Investment interest"},
    {kL14, Line::Worked, "Total interest", Sum<kL10, kL11, kL12, kMortIns, kL13>},
    // Gifts to charity (lines 16 to 19), deductible up to half of the adjusted gross income.
    {"CASHCON", Line::Typed, "Gifts by cash or check", nullptr, "Schedule A, line 16: Gifts by cash or check"},
    {"L16", Line::Typed, "Gifts other than by cash or check"},
    {"L17", Line::Typed, "Carryover from prior year"},
    {kL18, Line::Worked, "Total gifts to charity",
     [](CCalc& a) {
         return std::min(a.Money("CASHCON") + a.Money("L16") + a.Money("L17"),
                         MulDivRound(Positive(a.Money(kL2)), 1, 2));
     }},
    // Casualty and theft losses (line 20)
    {kL19, Line::Typed, "Casualty or theft loss"},
    // Job expenses and certain miscellaneous deductions (lines 21 to 27), above 2% of
    // the adjusted gross income.
    {kL20, Line::Typed, "Unreimbursed employee expenses"},
    {kL21, Line::Typed, "Tax preparation fees"},
    {kL22, Line::Typed, "Other expenses"},
    {kL23, Line::Shown, "Total of lines 21 through 23", Sum<kL20, kL21, kL22>},
    {kL24, Line::Shown, "Adjusted gross income", [](CCalc& a) { return a.Money(kL2); }},
    {kL25, Line::Shown, "2% of line 25", [](CCalc& a) { return MulDivRound(Positive(a.Money(kL24)), 2, 100); }},
    {kL26, Line::Worked, "Deductible job expenses and miscellaneous",
     [](CCalc& a) { return Positive(a.Money(kL23) - a.Money(kL25)); }},
    // Other miscellaneous deductions (line 28)
    {kL27, Line::Typed, "Other miscellaneous deductions"},
    // Total itemized deductions (line 29), after the overall limitation.
    {"TotalBeforeLimit", Line::Shown, "Itemized deductions before the overall limitation",
     Sum<kL4, kL9, kL14, kL18, kL19, kL26, kL27>},
    {"L28", Line::Worked, "Total itemized deductions",
     [](CCalc& a) { return a.Money("TotalBeforeLimit") - ItemizedLimitation(a); }},
};
constexpr size_t kScheduleARowCount = std::size(kScheduleARows);

constexpr FieldDef ScheduleAField(const ScheduleARow& row)
{
    FieldDef field{.name = row.name, .type = FIELD_MONEY, .caption = row.caption, .help = row.help};
    switch (row.kind) {
    case Line::Typed:
        field.min = 0;
        field.max = kMaxAmount;
        break;
    case Line::Shown:
        field.flags = kShown;
        break;
    case Line::Worked:
        field.flags = kCalc;
        break;
    case Line::CarriedIn:
        field.flags = kCalcEnter;
        field.min = 0;
        field.max = kMaxAmount;
        field.carriedIn = true;
        break;
    }
    return field;
}

constexpr auto kScheduleAFieldTable = [] {
    std::array<FieldDef, kScheduleARowCount + 3> fields{};
    fields[0] = {.name = "Names", .type = FIELD_TEXT, .flags = kShown, .caption = "Name(s) shown on Form 1040"};
    fields[1] = {.name = "SSN", .type = FIELD_SSN, .flags = kShown, .caption = "Your social security number"};
    for (size_t i = 0; i < kScheduleARowCount; ++i)
        fields[2 + i] = ScheduleAField(kScheduleARows[i]);
    return fields;
}();

constexpr auto kScheduleARuleTable = [] {
    std::array<RuleDef, kScheduleARowCount + 3> rules{};
    size_t at = 0;
    rules[at++] = {"USSchA", "Names", CombinedNames};
    rules[at++] = {"USSchA", "SSN", [](CCalc& a) { return a.FormText("USF1040", "SSN"); }};
    for (const ScheduleARow& row : kScheduleARows)
        if (row.rule)
            rules[at++] = {"USSchA", row.name, row.rule};
    return rules;
}();

// A typed line has no rule and a worked-out one always has: a row missing either would
// leave a figure nobody can type or one the calculation writes over.
constexpr bool RulesMatchKinds()
{
    for (const ScheduleARow& row : kScheduleARows)
        if ((row.kind == Line::Typed) != (row.rule == nullptr))
            return false;
    return true;
}
static_assert(RulesMatchKinds(), "a Schedule A line is typed exactly when it has no rule");

} // namespace

const FieldDef* const kScheduleAFields = kScheduleAFieldTable.data();
const RuleDef* const kScheduleARules = kScheduleARuleTable.data();

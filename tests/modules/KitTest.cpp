// The module kit's own pieces: amounts and dates as typed, the rate-schedule
// arithmetic, and the check of a module's tables when it starts.

#include "modules/kit/Calc.h"
#include "modules/kit/DayNumber.h"
#include "modules/kit/ModuleFormField.h"
#include "modules/kit/ModuleFormManager.h"
#include "modules/kit/TaxSchedule.h"

#include <gtest/gtest.h>

using namespace modulekit;

TEST(ModuleKit, AmountsAsTyped)
{
    struct Row
    {
        const char* text;
        bool ok;
        int64_t cents;
    };
    const Row rows[] = {
        {"1234", true, 1234'00},
        {"$1,234.5", true, 1234'50},
        {"-12.34", true, -12'34},
        {"(5.00)", true, -5'00},
        {"0.125", true, 13},
        {".5", true, 50},
        {"1,000,000.00", true, 1'000'000'00},
        {"", false, 0},
        {"abc", false, 0},
        {"12.34x", false, 0},
        {"9999999999999999", false, 0},
    };
    for (const Row& row : rows) {
        int64_t cents = -1;
        EXPECT_EQ(ParseCents(row.text, cents), row.ok) << row.text;
        if (row.ok) {
            EXPECT_EQ(cents, row.cents) << row.text;
        }
    }
    EXPECT_EQ(FormatCents(-123456789), "-1,234,567.89");
    EXPECT_EQ(FormatCents(5), "0.05");
}

TEST(ModuleKit, DatesAsTyped)
{
    struct Row
    {
        const char* text;
        bool ok;
        const char* shown;
    };
    const Row rows[] = {
        {"1/2/07", true, "01/02/2007"},
        {"01-02-2007", true, "01/02/2007"},
        {"Jan 1 2 07", true, "01/02/2007"},
        {"12/31", true, "12/31/2007"},
        {"2/29/07", false, ""},
        {"2/29/2012", true, "02/29/2012"},
        {"3/4/25", true, "03/04/1925"},
        {"13/1/2007", false, ""},
        {"0/1/2007", false, ""},
        {"2/29/2100", false, ""},
        {"various", true, "Various"},
        {"Inherited", true, "Inherit"},
        {"Bankrupt", true, "Bankrupt"},
        {"", false, ""},
    };
    for (const Row& row : rows) {
        int32_t day = 99;
        EXPECT_EQ(ParseDateText(row.text, 2007, day), row.ok) << row.text;
        EXPECT_EQ(FormatDayNumber(day), row.shown) << row.text;
    }
    EXPECT_EQ(DateToDayNumber(1, 1, 2007), 732'676);
    EXPECT_EQ(DateToDayNumber(31, 12, 2007), 733'040);
    int d = 0, m = 0, y = 0;
    ASSERT_TRUE(DayNumberToDate(733'040, d, m, y));
    EXPECT_EQ(d * 1'000'000 + m * 10'000 + y, 31'12'2007);
    EXPECT_FALSE(DayNumberToDate(0, d, m, y));
}

TEST(ModuleKit, ScheduleArithmetic)
{
    // 10% of the first 1,000.00, 20% of the rest.
    const TaxBracket schedule[] = {{1'000'00, 1000}, {kNoLimit, 2000}};
    EXPECT_EQ(ScheduleTax(schedule, 0), 0);
    EXPECT_EQ(ScheduleTax(schedule, -5'00), 0);
    EXPECT_EQ(ScheduleTax(schedule, 1'000'00), 100'00);
    EXPECT_EQ(ScheduleTax(schedule, 1'500'00), 200'00);
    EXPECT_EQ(ScheduleTax(schedule, 5), 1); // half a cent rounds up
    // Large amounts do not overflow in cents times basis points.
    EXPECT_EQ(ScheduleTax(schedule, 900'000'000'000'00), 180'000'000'000'00 - 100'00);
    EXPECT_EQ(MulDivRound(5, 1, 2), 3);
    EXPECT_EQ(MulDivRound(-5, 1, 2), -3);
    EXPECT_EQ(MulDivRound(7, 2, 3), 5);
    EXPECT_EQ(MulDivRound(1, 1, 0), 0);
    EXPECT_EQ(RoundCentsToDollars(5'492'50), 5'493'00);
    EXPECT_EQ(RoundCentsToDollars(5'492'49), 5'492'00);
}

namespace {

constexpr FieldDef kFields[] = {{.name = "Amount", .type = FIELD_MONEY}, {}};
constexpr FormDef kForms[] = {{.name = "F",
                               .title = "F",
                               .description = "F",
                               .kinds = FORMKIND_FORM,
                               .order = 1,
                               .maxCopies = 1,
                               .fields = kFields},
                              {}};
constexpr RuleDef kRuleOnAMissingField[] = {{"F", "NoSuchField", [](CCalc&) -> int64_t { return 0; }}, {}};
constexpr RuleDef kRuleOnAMissingForm[] = {{"G", "Amount", [](CCalc&) -> int64_t { return 0; }}, {}};
constexpr NamedDef kNameOfAMissingField[] = {{"Total", "F", "Total"}, {}};

} // namespace

// A module whose tables name a form or field it does not have refuses to start, so the
// mistake shows the first time the module is loaded.
TEST(ModuleKit, TablesAreCheckedWhenTheModuleStarts)
{
    const ModuleDefinition good{.name = "XX",
                                .title = "X",
                                .version = "12/01/2007 1",
                                .federal = false,
                                .forms = kForms,
                                .rules = nullptr,
                                .named = nullptr};
    ModuleDefinition badRule = good;
    badRule.rules = kRuleOnAMissingField;
    ModuleDefinition badForm = good;
    badForm.rules = kRuleOnAMissingForm;
    ModuleDefinition badName = good;
    badName.named = kNameOfAMissingField;
    EXPECT_TRUE(CModuleFormManager(good).Initialize());
    EXPECT_FALSE(CModuleFormManager(badRule).Initialize());
    EXPECT_FALSE(CModuleFormManager(badForm).Initialize());
    EXPECT_FALSE(CModuleFormManager(badName).Initialize());
}

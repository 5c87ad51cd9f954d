// The module kit's own pieces: amounts and dates as typed, the rate-schedule
// arithmetic, the check of a module's tables when it starts, and when a change makes
// the module calculate again.

#include "modules/kit/Calc.h"
#include "modules/kit/DayNumber.h"
#include "modules/kit/ModuleFormField.h"
#include "modules/kit/ModuleFormManager.h"
#include "modules/kit/TaxSchedule.h"
#include "platform/system/AddressChecker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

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
constexpr FormDef kFormNamedByAMissingField[] = {{.name = "F",
                                                  .title = "F",
                                                  .description = "F",
                                                  .kinds = FORMKIND_FORM,
                                                  .order = 1,
                                                  .maxCopies = 1,
                                                  .fields = kFields,
                                                  .descriptionField = "Names"},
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
    // The field that names a form's copies is one of its own.
    ModuleDefinition badDescription = good;
    badDescription.forms = kFormNamedByAMissingField;
    EXPECT_FALSE(CModuleFormManager(badDescription).Initialize());
}

// Forms and fields are found by name without regard to case; a name given twice (or
// differing only in case) is the first field's, and a repeated field's occurrence 0 is
// its first row. A form of many fields finds each of them.
TEST(ModuleKit, NamesAreFoundWithoutRegardToCaseAndANameGivenTwiceIsTheFirsts)
{
    static constexpr FieldDef kNamed[] = {{.name = "Amount", .type = FIELD_MONEY},
                                          {.name = "Lines", .type = FIELD_MONEY, .rows = 3},
                                          {.name = "amount", .type = FIELD_MONEY},
                                          {}};
    std::vector<std::string> names; // all made before their texts are taken
    for (int i = 0; i < 700; ++i)
        names.push_back("N" + std::to_string(i));
    std::vector<FieldDef> many;
    for (const std::string& name : names)
        many.push_back({.name = name.c_str(), .type = FIELD_MONEY});
    many.push_back({});
    const FormDef forms[] = {{.name = "F",
                              .title = "F",
                              .description = "F",
                              .kinds = FORMKIND_FORM,
                              .order = 1,
                              .maxCopies = 1,
                              .fields = kNamed},
                             {.name = "Many",
                              .title = "M",
                              .description = "M",
                              .kinds = FORMKIND_FORM,
                              .order = 2,
                              .maxCopies = 1,
                              .fields = many.data()},
                             {}};
    const ModuleDefinition definition{.name = "XX",
                                      .title = "X",
                                      .version = "12/01/2007 1",
                                      .federal = false,
                                      .forms = forms,
                                      .rules = nullptr,
                                      .named = nullptr};
    CModuleFormManager manager(definition);
    ASSERT_TRUE(manager.Initialize());

    const WORD f = manager.FindForm("f");
    ASSERT_EQ(f, 1);
    EXPECT_EQ(manager.FindForm("MANY"), 2);
    EXPECT_EQ(manager.FindForm("G"), 0);
    EXPECT_EQ(manager.FindField(f, "AMOUNT", 0), 1) << "the first of the two";
    EXPECT_EQ(manager.FindField(f, "lines", 2), 3);
    EXPECT_EQ(manager.FindField(f, "Lines", 0), 2) << "occurrence 0 is the first row";
    EXPECT_EQ(manager.FindField(f, "Lines", 4), 0);
    EXPECT_EQ(manager.FindField(f, "Amount", 1), 0);
    EXPECT_EQ(manager.FindField(f, "Amoun", 0), 0);
    EXPECT_FALSE(manager.HasDistinctFieldNames(f));
    EXPECT_TRUE(manager.HasDistinctFieldNames(2));
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(manager.FindField(2, ("n" + std::to_string(i)).c_str(), 0), i + 1) << i;
    EXPECT_EQ(manager.FindField(2, "N700", 0), 0);
}

namespace {

// A federal module whose total adds up its items' amounts, with a mark and a group to
// change, items that hang under the main copy, and a state to attach.
constexpr FieldDef kMainFields[] = {{.name = "Total", .type = FIELD_MONEY, .flags = FLD_CALCULATED},
                                    {.name = "Mark", .type = FIELD_CHECK},
                                    {.name = "G1", .type = FIELD_GROUPCHECK, .group = 1},
                                    {.name = "G2", .type = FIELD_GROUPCHECK, .group = 1},
                                    {}};
constexpr FieldDef kItemFields[] = {{.name = "Amount", .type = FIELD_MONEY}, {}};
constexpr FormDef kCountedForms[] = {{.name = "MAIN",
                                      .title = "Main",
                                      .description = "Main",
                                      .kinds = FORMKIND_FORM | FORMKIND_REQUIRED,
                                      .order = 1,
                                      .maxCopies = 1,
                                      .fields = kMainFields},
                                     {.name = "ITEM",
                                      .title = "Item",
                                      .description = "Item",
                                      .kinds = FORMKIND_FORM,
                                      .order = 2,
                                      .maxCopies = 10,
                                      .fields = kItemFields},
                                     {}};
constexpr RuleDef kTotalRule[] = {
    {"MAIN", "Total", [](CCalc& c) -> int64_t { return c.SumChildren("ITEM", "Amount"); }}, {}};

} // namespace

// A field's Changed() recalculates the federal module only when something the rules
// read changed since the last calculation; every kind of change counts.
TEST(ModuleKit, EveryChangeRecalculatesOnceAndNothingElseDoes)
{
    const ModuleDefinition definition{.name = "FEDERAL",
                                      .title = "Federal",
                                      .version = "12/01/2007 1",
                                      .federal = true,
                                      .forms = kCountedForms,
                                      .rules = kTotalRule,
                                      .named = nullptr};
    CModuleFormManager forms(definition);
    ASSERT_TRUE(forms.Initialize());
    forms.NewReturnData();
    const WORD itemForm = forms.FindForm("ITEM");
    CFormCopy* main = forms.GetCopyAt(forms.FindForm("MAIN"), 1);
    ASSERT_TRUE(main);
    CFormField* total = FieldOfCopy(main, "Total");
    CFormField* mark = FieldOfCopy(main, "Mark");
    CFormCopy* item = forms.CreateCopy(itemForm, TRUE, 0);
    item->SetParent(main, 1);
    CFormField* amount = FieldOfCopy(item, "Amount");
    amount->SetMoney(500);
    amount->Changed();
    ASSERT_EQ(total->GetMoney(), 500);
    CFormCopy* second = forms.CreateCopy(itemForm, TRUE, 0);
    FieldOfCopy(second, "Amount")->SetMoney(300);
    std::vector<uint8_t> saved(size_t(item->GetDataSize()));
    item->SaveData(saved.data());
    const ModuleDefinition stateDefinition{.name = "XX",
                                           .title = "X",
                                           .version = "12/01/2007 1",
                                           .federal = false,
                                           .forms = kForms,
                                           .rules = nullptr,
                                           .named = nullptr};
    CModuleFormManager state(stateDefinition);
    ASSERT_TRUE(state.Initialize());
    mark->Changed();

    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool recalculates;
        int64_t total;
    };
    const WORD g2 = forms.FindField(main->GetFormId(), "G2", 0);
    const Case cases[] = {
        {"nothing", [] {}, false, 500},
        {"the same value again", [&] { amount->SetMoney(500); }, false, 500},
        {"a value", [&] { amount->SetMoney(700); }, true, 700},
        {"a text as typed", [&] { amount->SetText("6.50"); }, true, 650},
        {"a field's flag", [&] { total->SetFlag(FLD_OVERRIDDEN, TRUE); }, true, 650},
        {"the value of an overridden field", [&] { total->SetMoney(1); }, true, 1},
        {"the flag taken back", [&] { total->SetFlag(FLD_OVERRIDDEN, FALSE); }, true, 650},
        {"a group", [&] { main->SelectGroupField(g2, 1); }, true, 650},
        {"a copy's flag", [&] { item->SetFlag(COPY_ENTERED, TRUE); }, true, 650},
        {"a parent", [&] { second->SetParent(main, 1); }, true, 950},
        {"a copy made", [&] { forms.CreateCopy(itemForm, FALSE, 0); }, true, 950},
        {"data read", [&] { item->LoadData(saved.data()); }, true, 800},
        {"a copy deleted", [&] { forms.DeleteCopy(second); }, true, 500},
        {"a state attached", [&] { forms.AttachState(&state); }, true, 500},
        {"a state detached", [&] { forms.DetachState(&state); }, true, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = forms.GetCalculationCount();
        c.change();
        mark->Changed();
        EXPECT_EQ(forms.GetCalculationCount() > before, c.recalculates);
        EXPECT_EQ(total->GetMoney(), c.total);
        // Once calculated, asking again does nothing.
        const int after = forms.GetCalculationCount();
        mark->Changed();
        EXPECT_EQ(forms.GetCalculationCount(), after);
    }
    // A copy's Calculate() is asked for each copy a print job draws: it recalculates
    // after a change, and costs nothing while nothing changed.
    amount->SetMoney(900);
    const int before = forms.GetCalculationCount();
    for (CFormCopy* copy : {main, item, main})
        copy->Calculate();
    EXPECT_EQ(forms.GetCalculationCount(), before + 1);
    EXPECT_EQ(total->GetMoney(), 900);
}

namespace {

// A federal module whose "Total" adds up every item and "First" is the first item's
// amount: the rules read some copies by their place.
constexpr FieldDef kLoadMainFields[] = {{.name = "Total", .type = FIELD_MONEY, .flags = FLD_CALCULATED},
                                        {.name = "First", .type = FIELD_MONEY, .flags = FLD_CALCULATED},
                                        {}};
constexpr FormDef kLoadForms[] = {{.name = "MAIN",
                                   .title = "Main",
                                   .description = "Main",
                                   .kinds = FORMKIND_FORM | FORMKIND_REQUIRED,
                                   .order = 1,
                                   .maxCopies = 1,
                                   .fields = kLoadMainFields},
                                  {.name = "ITEM",
                                   .title = "Item",
                                   .description = "Item",
                                   .kinds = FORMKIND_FORM,
                                   .order = 2,
                                   .maxCopies = 10,
                                   .fields = kItemFields},
                                  {}};
constexpr RuleDef kLoadRules[] = {{"MAIN", "Total", [](CCalc& c) -> int64_t { return c.SumMoney("ITEM", "Amount"); }},
                                  {"MAIN", "First", [](CCalc& c) -> int64_t { return c.FormMoney("ITEM", "Amount"); }},
                                  {}};

struct SavedCopyBlock
{
    WORD form;
    std::vector<uint8_t> bytes;
};

// Every copy's saved block in the order of the forms and the copies' places, as the
// program saves a return.
std::vector<SavedCopyBlock> SaveCopies(CModuleFormManager& forms)
{
    std::vector<SavedCopyBlock> saved;
    for (WORD form = 1; form <= forms.GetFormCount(); ++form)
        for (WORD position = 1; position <= forms.GetCopyCount(form); ++position) {
            CFormCopy* copy = forms.GetCopyAt(form, position);
            saved.push_back({form, std::vector<uint8_t>(size_t(copy->GetDataSize()))});
            copy->SaveData(saved.back().bytes.data());
        }
    return saved;
}

} // namespace

// Loading ends with a calculation unless the values read are those the rules give: a
// federal return read back exactly, in its order, as it was saved when calculated.
TEST(ModuleKit, OnlyAReturnReadBackAsItWasSavedCalculatedSkipsTheLoadsCalculation)
{
    struct Case
    {
        const char* name;
        bool federal;
        bool calculatedWhenSaved;
        bool reversed;
        bool changedBeforeTheEnd;
        bool calculates;
    };
    const Case cases[] = {
        {"as saved", true, true, false, false, false},
        {"saved before it was calculated", true, false, false, false, true},
        {"read in another order", true, true, true, false, true},
        {"a state", false, true, false, false, true},
        {"changed before the load ended", true, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModuleDefinition definition{.name = c.federal ? "FEDERAL" : "XX",
                                          .title = "Loaded",
                                          .version = "12/01/2007 1",
                                          .federal = c.federal,
                                          .forms = kLoadForms,
                                          .rules = kLoadRules,
                                          .named = nullptr};
        CModuleFormManager forms(definition);
        ASSERT_TRUE(forms.Initialize());
        forms.NewReturnData();
        const WORD itemForm = forms.FindForm("ITEM");
        for (const int64_t amount : {100, 200, 300})
            FieldOfCopy(forms.CreateCopy(itemForm, TRUE, 0), "Amount")->SetMoney(amount);
        CFormCopy* main = forms.GetCopyAt(forms.FindForm("MAIN"), 1);
        main->Calculate();
        if (!c.calculatedWhenSaved)
            FieldOfCopy(forms.GetCopyAt(itemForm, 3), "Amount")->SetMoney(400); // not calculated since
        std::vector<SavedCopyBlock> saved = SaveCopies(forms);
        if (c.reversed)
            std::reverse(saved.begin(), saved.end());

        forms.ClearReturnData();
        for (const SavedCopyBlock& block : saved)
            forms.CreateCopy(block.form, FALSE, 0)->LoadData(block.bytes.data());
        if (c.changedBeforeTheEnd)
            FieldOfCopy(forms.GetCopyAt(itemForm, 1), "Amount")->SetMoney(150);
        const int before = forms.GetCalculationCount();
        forms.FinishLoad();
        EXPECT_EQ(forms.GetCalculationCount() > before, c.calculates);
        // Whichever way, the values are the rules' for what was read.
        main = forms.GetCopyAt(forms.FindForm("MAIN"), 1);
        int64_t total = 0;
        for (WORD position = 1; position <= forms.GetCopyCount(itemForm); ++position)
            total += FieldOfCopy(forms.GetCopyAt(itemForm, position), "Amount")->GetMoney();
        EXPECT_EQ(FieldOfCopy(main, "Total")->GetMoney(), total);
        EXPECT_EQ(FieldOfCopy(main, "First")->GetMoney(),
                  FieldOfCopy(forms.GetCopyAt(itemForm, 1), "Amount")->GetMoney());
        // And they count as calculated: the next change's calculation is not skipped,
        // asking again with nothing changed is.
        const int after = forms.GetCalculationCount();
        FieldOfCopy(main, "Total")->Changed();
        EXPECT_EQ(forms.GetCalculationCount(), c.federal ? after : after + 1);
    }
}

// A window that forgets to let go of a copy when its return is replaced is caught by
// the address checker, even once the next return has copies of the same form: the
// kit's reuse of cleared copies would otherwise hand the stale pointer a live copy.
TEST(ModuleKitDeathTest, ACopyKeptPastANewOrOpenedReturnIsReportedByTheAddressChecker)
{
    if (!kAddressChecked)
        GTEST_SKIP() << "only a build with the address checker sees a stale pointer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ModuleDefinition definition{.name = "FEDERAL",
                                      .title = "Federal",
                                      .version = "12/01/2007 1",
                                      .federal = true,
                                      .forms = kCountedForms,
                                      .rules = kTotalRule,
                                      .named = nullptr};
    struct Case
    {
        const char* name;
        std::function<void(CModuleFormManager&)> replace;
    };
    const Case cases[] = {
        {"New",
         [](CModuleFormManager& forms) {
             forms.NewReturnData();
             forms.CreateCopy(forms.FindForm("ITEM"), TRUE, 0);
         }},
        {"Open",
         [](CModuleFormManager& forms) {
             forms.ClearReturnData();
             forms.CreateCopy(forms.FindForm("MAIN"), FALSE, 0);
             forms.CreateCopy(forms.FindForm("ITEM"), FALSE, 0);
             forms.FinishLoad();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                CModuleFormManager forms(definition);
                forms.Initialize();
                forms.NewReturnData();
                CFormCopy* kept = forms.CreateCopy(forms.FindForm("ITEM"), TRUE, 0);
                c.replace(forms);
                FieldOfCopy(kept, "Amount")->SetMoney(100);
            },
            // Through the copy's virtual calls, as a window would use it, the type check
            // sees the freed copy first; a read of its memory is the address checker's.
            "heap-use-after-free|invalid vptr");
    }
}

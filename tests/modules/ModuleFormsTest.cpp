// The forms, fields and relations the stand-in modules offer the program: kinds and
// categories, copies and their numbers, parent and child forms as the program's spawn
// tables allow them, supporting-form links, field types with their bounds and choices,
// and the named values.

#include "tests/modules/ModuleHarness.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace {

std::string FormName(CFormManager* m, WORD form)
{
    char name[kModuleNameSize] = {};
    m->GetFormName(name, form);
    return name;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The program's table of the federal child forms and the parents each may be made
// under; a module may offer fewer relations, never others.
const std::set<std::pair<std::string, std::string>> kAllowedSpawns = {
    {"USDPARTK1", "USF4562"},  {"USSCHCSTEMP", "USF4562"},   {"USDSCORPK1", "USF4562"}, {"USSCHA", "USF4562"},
    {"USSCHEP1", "USF4562"},   {"USSCHC", "USF4562"},        {"USF2106", "USF4562"},    {"USF4835", "USF4562"},
    {"USSCHF", "USF4562"},     {"USF8829", "USF4562"},       {"USDW2", "USDW2C"},       {"USDW2", "USSCHCSTEMP"},
    {"USWDEPR", "USWLISTED"},  {"USWDEPR", "USDBUSASSDEPR"}, {"USF4562", "USWACRS"},    {"USF4562", "USWAMORT"},
    {"USF4562", "USWDEPR"},    {"USF4562", "USW4562P2"},     {"USF4562", "USW4562AM"},  {"USSCHC", "USF8829"},
    {"USSCHC", "USD1099MISC"}, {"USSCHC", "USF6198"},        {"USSCHC", "USWSEHEALTH"}, {"USD1099R", "USWSGR"},
};

} // namespace

TEST(ModuleForms, KindsCategoriesAndPlaces)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    struct Row
    {
        const char* form;
        DWORD category;
        WORD place;
    };
    const Row rows[] = {
        {"USF1040", FORMKIND_FORM, 1},        {"USSchA", FORMKIND_FORM, 2},          {"USSchB", FORMKIND_FORM, 3},
        {"USSCHC", FORMKIND_FORM, 4},         {"USF4562", FORMKIND_FORM, 5},         {"USDW2", FORMKIND_DOCUMENT, 1},
        {"USDW2C", FORMKIND_DOCUMENT, 2},     {"USWTAXCOMP", FORMKIND_WORKSHEET, 1}, {"USWDEPR", FORMKIND_WORKSHEET, 3},
        {"USWLISTED", FORMKIND_WORKSHEET, 4},
    };
    for (const Row& row : rows) {
        const WORD form = f->FindForm(row.form);
        ASSERT_NE(form, 0) << row.form;
        EXPECT_EQ(f->GetFormOrder(form, row.category), row.place) << row.form;
        EXPECT_TRUE(f->TestFormKind(form, row.category)) << row.form;
        const DWORD others = (FORMKIND_FORM | FORMKIND_DOCUMENT | FORMKIND_WORKSHEET) & ~row.category;
        EXPECT_FALSE(f->TestFormKind(form, others)) << row.form;
        EXPECT_EQ(f->GetFormOrder(form, others), 0) << row.form;
    }
    // The interview's own forms are in no category and left out of source lists.
    for (const char* form : {"USFInterview", "USFAudit", "USFINTERVIEWA"}) {
        const WORD id = f->FindForm(form);
        EXPECT_TRUE(f->TestFormKind(id, FORMKIND_NOSOURCE)) << form;
        EXPECT_FALSE(f->TestFormKind(id, FORMKIND_FORM | FORMKIND_DOCUMENT | FORMKIND_WORKSHEET)) << form;
    }
    EXPECT_TRUE(f->TestFormKind(f->FindForm("USFInterview"), FORMKIND_INTERVIEW));
    // Entries on the alerts form never mark the return modified.
    EXPECT_TRUE(CopyOf(f, "USFAudit")->TestFlag(COPY_NOTDIRTY));
    EXPECT_TRUE(CopyOf(f, "USF1040")->TestFlag(COPY_KINDFORM));
    // A form name comes back in the case the program compares exactly.
    EXPECT_EQ(FormName(f, f->FindForm("uswtaxcalc")), "USWTAXCALC");
}

TEST(ModuleForms, ParentsAndChildrenAgreeWithTheSpawnTables)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    int relations = 0;
    for (WORD parent = 1; parent <= f->GetFormCount(); ++parent)
        for (WORD child = 1; child <= f->GetFormCount(); ++child)
            if (f->IsChildFormOf(parent, child)) {
                ++relations;
                const auto pair = std::make_pair(Upper(FormName(f, parent)), Upper(FormName(f, child)));
                EXPECT_TRUE(kAllowedSpawns.count(pair)) << pair.first << " -> " << pair.second;
                EXPECT_GT(f->GetMaxChildCopies(parent, child), 0) << pair.second;
                EXPECT_TRUE(f->HasParentForms(child)) << pair.second;
            } else {
                EXPECT_EQ(f->GetMaxChildCopies(parent, child), 0);
            }
    // W-2 -> W-2c, Schedule C -> 4562 -> depreciation -> listed property and sale, 4562 -> amortization
    // and depreciation before 1987.
    EXPECT_EQ(relations, 7);
    const WORD w2 = f->FindForm("USDW2");
    const WORD w2c = f->FindForm("USDW2C");
    EXPECT_EQ(f->GetMaxChildCopies(w2, w2c), 1);
    EXPECT_EQ(f->GetParentFormCount(w2c), 1);
    EXPECT_EQ(f->GetParentForm(w2c, 1), w2);
    EXPECT_EQ(f->GetParentForm(w2c, 2), 0);
    EXPECT_FALSE(f->HasParentForms(w2));
    EXPECT_FALSE(f->HasFederalParentForms(w2c));

    // Copies under copies: children of one parent, by form and in all.
    CFormCopy* first = NewCopy(f, "USDW2");
    CFormCopy* second = NewCopy(f, "USDW2");
    CFormCopy* correction = NewCopy(f, "USDW2C");
    correction->SetParent(second, 1);
    EXPECT_EQ(correction->GetParent(), second);
    EXPECT_EQ(f->GetChildCount(second), 1);
    EXPECT_EQ(f->GetChild(second, 1), correction);
    EXPECT_EQ(f->GetChildCount(first), 0);
    EXPECT_EQ(f->GetChildCopyCount(second, w2c), 1);
    EXPECT_EQ(f->GetChildCopy(second, w2c, 1), correction);
    EXPECT_EQ(f->GetChildCopy(second, w2c, 2), nullptr);
    EXPECT_EQ(f->GetChildCopyCount(nullptr, w2), 2); // without a parent: the root copies
    EXPECT_EQ(f->GetLinkedCopy(w2, correction), second);
    EXPECT_EQ(f->GetLinkedCopy(w2c, second), correction);
    // A copy detached from its parent is an orphan the program purges.
    correction->SetParent(nullptr, 1);
    EXPECT_EQ(correction->GetParent(), nullptr);
}

// The occurrences a field answers to, as the interface promises the host: the rows 1..n
// of a repeated field, occurrence 0 naming its first row too; a single field only 0.
TEST(ModuleForms, OccurrencesOfRepeatedAndSingleFields)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    const WORD form = f->FindForm("USF1040");
    const WORD first = f->FindField(form, "DepName", 1);
    ASSERT_NE(first, 0);
    EXPECT_EQ(f->FindField(form, "DepName", 0), first);
    for (WORD row = 2; row <= 4; ++row)
        EXPECT_EQ(f->FindField(form, "DepName", row), first + row - 1) << row;
    EXPECT_EQ(f->FindField(form, "DepName", 5), 0);
    EXPECT_NE(f->FindField(form, "TPFName", 0), 0);
    EXPECT_EQ(f->FindField(form, "TPFName", 1), 0);
}

TEST(ModuleForms, CopiesKeepTheirNumbersAndTheFormsRules)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    const WORD w2 = f->FindForm("USDW2");
    CFormCopy* a = NewCopy(f, "USDW2");
    CFormCopy* b = NewCopy(f, "USDW2");
    CFormCopy* c = NewCopy(f, "USDW2");
    EXPECT_EQ(a->GetCopyNumber(), 1);
    EXPECT_EQ(b->GetCopyNumber(), 2);
    EXPECT_EQ(c->GetCopyNumber(), 3);
    EXPECT_TRUE(a->TestFlag(COPY_KINDDOCUMENT));
    EXPECT_FALSE(a->TestFlag(COPY_REQUIRED));
    f->DeleteCopy(b);
    // Numbers are stable; positions close up; a new copy never takes a used number.
    EXPECT_EQ(f->GetCopy(w2, 3), c);
    EXPECT_EQ(c->GetPosition(), 2);
    EXPECT_EQ(f->GetCopy(w2, 2), nullptr);
    EXPECT_EQ(NewCopy(f, "USDW2")->GetCopyNumber(), 4);
    // At most 200 W-2s.
    EXPECT_EQ(f->GetMaxCopies(w2), 200);
    while (f->GetCopyCount(w2) < 200)
        ASSERT_NE(f->CreateCopy(w2, 1, 0), nullptr);
    EXPECT_EQ(f->CreateCopy(w2, 1, 0), nullptr);
    EXPECT_EQ(f->CreateCopy(0, 1, 0), nullptr);

    // A required form always has its copy: deleting it makes it again.
    const WORD form1040 = f->FindForm("USF1040");
    EXPECT_EQ(f->CreateCopy(form1040, 1, 0), nullptr); // one copy only
    f->DeleteCopy(f->GetCopyAt(form1040, 1));
    EXPECT_EQ(f->GetCopyCount(form1040), 1);
    EXPECT_TRUE(f->GetCopyAt(form1040, 1)->TestFlag(COPY_REQUIRED));

    // Deleting a copy deletes what hangs under it, all the way down.
    CFormCopy* business = NewCopy(f, "USSCHC");
    CFormCopy* form4562 = NewCopy(f, "USF4562");
    form4562->SetParent(business, 1);
    CFormCopy* asset = NewCopy(f, "USWDEPR");
    asset->SetParent(form4562, 1);
    NewCopy(f, "USWLISTED")->SetParent(asset, 1);
    f->DeleteCopy(business);
    for (const char* form : {"USSCHC", "USF4562", "USWDEPR", "USWLISTED"})
        EXPECT_EQ(f->GetCopyCount(f->FindForm(form)), 0) << form;
    // A copy of another module, or one already gone, is ignored.
    f->DeleteCopy(nullptr);
}

// Schedule A is made as soon as a W-2's state income tax would be carried to its line 5,
// never for a W-2 without it, and a deleted one is made again (with Form W-2 named as
// the form that transfers information to it), what was typed on it gone.
TEST(ModuleForms, ScheduleAIsMadeForTheStateTaxAW2CarriesToIt)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    const WORD scheduleA = f->FindForm("USSchA");
    CFormCopy* w2 = EnterW2(f, "42,000.00", "4,100.00");
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(f->GetCopyCount(scheduleA), 0);
    Enter(FieldOf(w2, "St1"), "CA");
    Enter(FieldOf(w2, "STWH1"), "6,000.00");
    ASSERT_EQ(f->GetCopyCount(scheduleA), 1);
    EXPECT_EQ(MoneyOf(f, "USSchA", "L5"), 6'000'00);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L40"), 6'000'00);

    Enter(f, "USSchA", "L6", "800.00");
    f->DeleteCopy(f->GetCopyAt(scheduleA, 1));
    ASSERT_EQ(f->GetCopyCount(scheduleA), 1);
    EXPECT_EQ(MoneyOf(f, "USSchA", "L6"), 0);
    EXPECT_EQ(MoneyOf(f, "USSchA", "L5"), 6'000'00);
    ASSERT_EQ(f->GetSourceFormCount(scheduleA), 1);
    EXPECT_EQ(f->GetSourceForm(scheduleA, 1), f->FindForm("USDW2"));
}

TEST(ModuleForms, SupportingFormLinks)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    CFormManager* ca = loaded.State();
    struct Row
    {
        CFormManager* module;
        const char* form;
        const char* field;
        const char* target;
        const char* targetField;
        WORD kind;
        WORD matchParent;
        WORD federal;
    };
    const Row rows[] = {
        {f, "USF1040", "L7", "USDW2", "wages", LINK_MAXCOPIES, 0, 0},
        {f, "USF1040", "L64", "USDW2", "wh", LINK_MAXCOPIES, 0, 0},
        {f, "USF1040", "L8a", "USSchB", "L4", LINK_MAXCOPIESNOROW, 0, 0},
        {f, "USF1040", "L44", "USWTAXCOMP", "Tax", 1, 0, 0},
        {f, "USSCHC", "L13", "USF4562", "L22", 1, 1, 0},
        {f, "USF4562", "L22", "USWDEPR", "DEPR", LINK_MAXCOPIES, 1, 0},
        {ca, "CA540", "L71", "USDW2", "STWH1", LINK_MAXCOPIES, 0, 1},
        {ca, "CA3885A", "TOTALDEPR", "CAWDEPR", "DEPR", LINK_MAXCOPIES, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.form) + "." + row.field);
        const WORD form = row.module->FindForm(row.form);
        const WORD field = row.module->FindField(form, row.field, 0);
        CFormManager* target = row.federal ? f : row.module;
        ASSERT_EQ(row.module->GetLinkCount(form, field), 1);
        SupportLink link{};
        row.module->GetLink(&link, form, field, 1);
        EXPECT_EQ(link.targetForm, target->FindForm(row.target));
        EXPECT_EQ(link.detail, target->FindField(link.targetForm, row.targetField, 0));
        EXPECT_EQ(link.kind, row.kind);
        EXPECT_EQ(link.matchParent, row.matchParent);
        EXPECT_EQ(link.federal, row.federal);
        // Past the last link, the record comes back empty.
        SupportLink none{1, 2, 3, 4, 5, 6};
        row.module->GetLink(&none, form, field, 2);
        EXPECT_EQ(none.targetForm, 0);
        EXPECT_EQ(none.kind, 0);
    }
    // Links mark their fields as supported; fields without links have none.
    EXPECT_TRUE(FieldOf(f, "USF1040", "L7")->TestFlag(FLD_SUPPORTED));
    const WORD form1040 = f->FindForm("USF1040");
    EXPECT_EQ(f->GetLinkCount(form1040, f->FindField(form1040, "L21", 0)), 0);
}

TEST(ModuleForms, FieldsOfEveryTypeWithTheirBoundsAndChoices)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    // Every type code appears on some form.
    for (const char* form : {"USDW2", "USSCHC", "USWDEPR", "USWLISTED"})
        NewCopy(f, form);
    std::set<WORD> types;
    for (WORD form = 1; form <= f->GetFormCount(); ++form)
        if (CFormCopy* copy = f->GetCopyAt(form, 1))
            for (WORD field = 1; field <= copy->GetFieldCount(); ++field)
                types.insert(copy->GetField(field)->GetType());
    for (WORD type = FIELD_MONEY; type <= FIELD_CHOICELABEL; ++type)
        EXPECT_TRUE(types.count(type)) << "no field of type " << type;

    // Bounds by type.
    CFormField* wages = FieldOf(CopyOf(f, "USDW2"), "wages");
    EXPECT_EQ(wages->GetMoneyMin(), 0);
    EXPECT_EQ(wages->GetMoneyMax(), 99'999'999'999);
    // A W-2's amounts are never below zero (box 14's, the employer's own notes, may be).
    for (const char* box : {"Other", "STWages", "STWH", "LocWages", "LocWH"})
        for (int row = 1; row <= 4; ++row) {
            const std::string name = box + std::to_string(row);
            EXPECT_EQ(FieldOf(CopyOf(f, "USDW2"), name.c_str())->GetMoneyMin(), 0) << name;
        }
    CFormField* placed = FieldOf(CopyOf(f, "USWDEPR"), "DPIS");
    EXPECT_EQ(placed->GetDateMin(), 711'857); // 1 January 1950
    EXPECT_EQ(placed->GetDateMax(), 733'040); // 31 December 2007
    EXPECT_EQ(placed->GetDefaultYear(), 2007);
    CFormField* percent = FieldOf(CopyOf(f, "USWDEPR"), "BUSPCT");
    EXPECT_EQ(percent->GetDecimalMin(), 0.0);
    EXPECT_EQ(percent->GetDecimalMax(), 100.0);
    EXPECT_EQ(percent->GetDecimal(), 100.0); // a new asset is wholly for business
    CFormField* miles = FieldOf(CopyOf(f, "USWLISTED"), "TOTALMILES");
    EXPECT_EQ(miles->GetIntegerMin(), 0);
    EXPECT_EQ(miles->GetIntegerMax(), 999'999);

    // Dates as typed: a year left out is 2007, a short year is this century; a text
    // that is no date leaves the value alone.
    placed->SetDateText("3/4");
    EXPECT_EQ(TextOf(placed), "03/04/2007");
    placed->SetDateText("12/31/06");
    EXPECT_EQ(placed->GetDate(), 732'675);
    placed->SetDateText("2/29/07");
    EXPECT_EQ(placed->GetDate(), 732'675);
    placed->SetDateText("Various");
    EXPECT_EQ(placed->GetDate(), -2);
    EXPECT_EQ(TextOf(placed), "Various");
    placed->SetDateText("");
    EXPECT_EQ(placed->GetDate(), 0);

    // Lists: values and labels, chosen by either, and none.
    CFormField* relation = FieldOf(f, "USF1040", "DepRel", 1);
    ASSERT_EQ(relation->GetChoiceCount(), 9);
    EXPECT_EQ(relation->GetChoiceIndex(), -1);
    relation->SetText("foster child");
    EXPECT_EQ(relation->GetChoiceIndex(), 3);
    char value[kChoiceValueSize];
    relation->GetChoiceValue(3, value, kChoiceValueSize);
    EXPECT_STREQ(value, "Foster");
    char label[kChoiceLabelSize];
    relation->GetChoiceLabel(3, label, kChoiceLabelSize);
    EXPECT_STREQ(label, "Foster child");
    relation->GetChoiceLabel(9, label, kChoiceLabelSize);
    EXPECT_STREQ(label, "");
    relation->SetChoiceIndex(-1);
    EXPECT_EQ(TextOf(relation), "");
    // A layout's list record finds the rows from the first one.
    const WORD form1040 = f->FindForm("USF1040");
    EXPECT_EQ(f->FindField(form1040, "DepRel", 0), f->FindField(form1040, "DepRel", 1));
    EXPECT_EQ(f->FindField(form1040, "DepRel", 0) + 3, f->FindField(form1040, "DepRel", 4));

    // A choice group: one member at a time, overridden together.
    CFormCopy* copy1040 = CopyOf(f, "USF1040");
    CFormField* single = FieldOf(copy1040, "FS1");
    CFormField* joint = FieldOf(copy1040, "FS2");
    ASSERT_NE(copy1040->IsGroupField(single->GetFieldId()), 0);
    EXPECT_EQ(copy1040->IsGroupField(single->GetFieldId()), copy1040->IsGroupField(joint->GetFieldId()));
    EXPECT_EQ(copy1040->IsGroupField(FieldOf(copy1040, "TP65")->GetFieldId()), 0);
    copy1040->SelectGroupField(single->GetFieldId(), 1);
    copy1040->SelectGroupField(joint->GetFieldId(), 1);
    EXPECT_EQ(single->GetCheck(), 0);
    EXPECT_EQ(joint->GetCheck(), 1);
    copy1040->OverrideGroup(single->GetFieldId());
    EXPECT_TRUE(joint->TestFlag(FLD_OVERRIDDEN));
    copy1040->ClearGroupOverride(joint->GetFieldId());
    EXPECT_FALSE(single->TestFlag(FLD_OVERRIDDEN));

    // Texts: typed numbers take their printed form; a short buffer gets a cut text and
    // nothing past it.
    CFormField* ssn = FieldOf(copy1040, "SSN");
    ssn->SetText("123 45 6789");
    EXPECT_EQ(TextOf(ssn), "123-45-6789");
    EXPECT_EQ(ssn->GetTextLength(), 11);
    char small[8];
    std::memset(small, 'x', sizeof small);
    ssn->GetText(small, 5);
    EXPECT_STREQ(small, "123-");
    EXPECT_EQ(small[5], 'x');
    CFormField* name = FieldOf(copy1040, "TPFName");
    name->SetText(std::string(40, 'a').c_str());
    EXPECT_EQ(name->GetTextLength(), 25); // the field's length
    // Whole-dollar fields round as they are set.
    CFormField* other = FieldOf(copy1040, "L21");
    other->SetMoney(1'234'56);
    EXPECT_EQ(other->GetMoney(), 1'235'00);
    other->SetMoney(-1'234'50);
    EXPECT_EQ(other->GetMoney(), -1'235'00);
    // Flags of the tables: the program reads them.
    EXPECT_TRUE(FieldOf(copy1040, "L37")->TestFlag(FLD_CALCULATED));
    EXPECT_FALSE(FieldOf(copy1040, "L37")->TestFlag(FLD_ENTERABLE));
    EXPECT_TRUE(FieldOf(copy1040, "L7")->TestFlag(FLD_ENTERABLE));
    EXPECT_TRUE(FieldOf(copy1040, "L43")->TestFlag(FLD_PROTECTED));
    EXPECT_TRUE(FieldOf(copy1040, "Modified")->TestFlag(FLD_NOTDIRTY));
    EXPECT_TRUE(other->TestFlag(FLD_WHOLEDOLLARS));
}

TEST(ModuleForms, NamedValues)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Select(f, "USF1040", "FS2");
    Enter(f, "USF1040", "TPFName", "Dana");
    Enter(f, "USF1040", "TPLName", "Reyes");
    Enter(f, "USF1040", "SPFName", "Sam");
    Enter(f, "USF1040", "SSN", "123-45-6789");
    Enter(f, "USF1040", "State", "ca");
    EXPECT_EQ(TextOf(f->FindNamedField("CombNames")), "Dana & Sam Reyes");
    EXPECT_EQ(f->FindNamedField("TPSSN"), f->FindNamedField("TaxpayerSSN"));
    EXPECT_EQ(TextOf(f->FindNamedField("TaxpayerSSN")), "123-45-6789");
    EXPECT_EQ(TextOf(f->FindNamedField("ClientState")), "CA");
    EXPECT_EQ(f->GetNamedInt("LivesInCA"), 1);
    EXPECT_EQ(f->GetNamedInt("LivesInNY"), 0);
    EXPECT_EQ(f->GetNamedInt("FilingStatus"), 2);
    EXPECT_EQ(f->GetNamedInt("HaveMFJReturn"), 1);
    EXPECT_EQ(f->GetNamedInt("HaveDepreciation"), 0);
    // No alerts while the numbers, names, address and filing status are there; one when
    // the SSN goes.
    Enter(f, "USF1040", "SPLName", "Reyes");
    Enter(f, "USF1040", "SPSSN", "234-56-7890");
    EnterFilerAndAddress(f);
    EXPECT_EQ(f->GetNamedInt("AllAlerts"), 0);
    Enter(f, "USF1040", "SSN", "");
    EXPECT_EQ(f->GetNamedInt("AllAlerts"), 1);
    // Flag fields the program sets by name.
    for (const char* name : {"Modified", "EFAlerted", "EFByPass", "EFN", "PiggyBackN", "EFileStatus", "SignInError",
                             "ConnectionError", "CopyLimitError", "GeneralError"}) {
        CFormField* flag = f->FindNamedField(name);
        ASSERT_NE(flag, nullptr) << name;
        EXPECT_EQ(flag->GetType(), FIELD_CHECK) << name;
    }
    CFormField* refund = f->FindNamedField("RefundOwe");
    ASSERT_NE(refund, nullptr);
    EXPECT_EQ(f->FindNamedFieldAt("RefundOwe", 1), refund);
    EXPECT_EQ(f->FindNamedFieldAt("RefundOwe", 2), nullptr);
    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "wh"), "75.00");
    EXPECT_EQ(f->GetNamedMoney("RefundOwe"), 75'00);
    EXPECT_EQ(TextOf(refund), "75.00");
    EXPECT_EQ(f->GetNamedMoney("RefundChangeIndicator"), 1);
    EXPECT_EQ(f->GetNamedMoney("PropRefund"), 75'00);
    EXPECT_EQ(f->GetNamedMoney("NoSuchName"), 0);
}

// A copy is named in the forms tree and the copy lists by what its form says tells its
// copies apart: a form that carries the names shown on the return (its "Names" line)
// is named by them, as Form 1040 is, whichever module it belongs to.
TEST(ModuleForms, FormsThatCarryTheNamesAreNamedByThem)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Select(f, "USF1040", "FS2");
    Enter(f, "USF1040", "TPFName", "Dana");
    Enter(f, "USF1040", "TPLName", "Reyes");
    Enter(f, "USF1040", "SPFName", "Sam");
    Enter(f, "USF1040", "SPLName", "Lee");
    int named = 0;
    for (CFormManager* module : {f, loaded.State()}) {
        ASSERT_NE(module, nullptr);
        for (WORD form = 1; form <= module->GetFormCount(); ++form) {
            const std::string name = FormName(module, form);
            if (!module->FindField(form, "Names", 0) || module->HasParentForms(form))
                continue;
            SCOPED_TRACE(name);
            CFormCopy* copy = module->GetCopyCount(form) ? CopyOf(module, name.c_str()) : NewCopy(module, name.c_str());
            ASSERT_NE(copy, nullptr);
            copy->Calculate();
            EXPECT_EQ(TextOf(FieldOf(copy, "Names")), "Dana Reyes & Sam Lee");
            char text[kLongTextSize] = {};
            copy->GetDescription(text);
            EXPECT_STREQ(text, "Dana Reyes & Sam Lee");
            ++named;
        }
    }
    EXPECT_GE(named, 10); // Form 1040, its schedules and worksheets, Form 540
}

// The forms printed with the return carry the filer's name from Form 1040: a W-2 its
// employee's, the tax worksheet the combined names, and Form 540 those and the SSN.
TEST(ModuleForms, FormsTakeTheFilersNamesFromForm1040)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    CFormManager* ca = loaded.State();
    ASSERT_NE(ca, nullptr);
    Select(f, "USF1040", "FS2");
    Enter(f, "USF1040", "TPFName", "Dana");
    Enter(f, "USF1040", "TPMInit", "Q");
    Enter(f, "USF1040", "TPLName", "Reyes");
    Enter(f, "USF1040", "SPFName", "Sam");
    Enter(f, "USF1040", "SSN", "123-45-6789");
    CFormCopy* w2 = NewCopy(f, "USDW2");
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(TextOf(FieldOf(w2, "EmpeName")), "Dana Q Reyes");
    CFormField* spouse = FieldOf(w2, "Spouse");
    spouse->SetCheck(TRUE);
    spouse->Changed();
    EXPECT_EQ(TextOf(FieldOf(w2, "EmpeName")), "Sam Reyes"); // the spouse without a last name of their own
    Enter(f, "USF1040", "SPLName", "Lee");
    EXPECT_EQ(TextOf(FieldOf(w2, "EmpeName")), "Sam Lee");
    EXPECT_EQ(TextOf(FieldOf(f, "USWTAXCOMP", "Names")), "Dana Reyes & Sam Lee");
    EXPECT_EQ(TextOf(FieldOf(ca, "CA540", "Names")), "Dana Reyes & Sam Lee");
    EXPECT_EQ(TextOf(FieldOf(ca, "CA540", "SSN")), "123-45-6789");
    EXPECT_EQ(TextOf(ca->FindNamedField("CombNames")), "Dana Reyes & Sam Lee");
}

TEST(ModuleForms, TitlesDescriptionsHelpAndInterviewTargets)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    const WORD form1040 = f->FindForm("USF1040");
    char text[kLongTextSize];
    f->GetFormTitle(text, form1040);
    EXPECT_STREQ(text, "Form 1040");
    f->GetFormDescription(text, form1040);
    EXPECT_STREQ(text, "U.S. Individual Income Tax Return");
    f->GetFormInterviewStart(text, form1040);
    EXPECT_STREQ(text, "IV_USInterview_Step1");
    f->GetFormHelpTopic(text, form1040);
    EXPECT_STREQ(text, "Form 1040");
    const WORD wages = f->FindField(form1040, "L7", 0);
    f->GetFieldCaption(text, form1040, wages);
    EXPECT_STREQ(text, "Wages, salaries, tips");
    f->GetFieldHelpTopic(text, form1040, wages);
    EXPECT_STREQ(text, "Form 1040, line 7: Wages");
    f->GetFieldName(text, form1040, wages);
    EXPECT_STREQ(text, "L7");
    f->GetFieldName(text, form1040, 0);
    EXPECT_STREQ(text, "");
    // Copies of a form with many are told apart by what the user typed.
    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    w2->GetDescription(text);
    EXPECT_STREQ(text, "Acme Tools");
    CopyOf(f, "USF1040")->GetDescription(text);
    EXPECT_STREQ(text, "");
}

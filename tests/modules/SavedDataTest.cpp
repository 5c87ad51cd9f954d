// A return's data saved through the interface and loaded back, as the program keeps
// it in return entries: the module map, a form map per form with copies, the data of
// each copy. The blocks are self-describing; a damaged one is refused.

#include "tests/modules/ModuleHarness.h"

#include "modules/kit/SavedBlock.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace modulekit;

namespace {

struct SavedCopy
{
    std::string form;
    WORD copyNumber;
    std::string data;
};

struct SavedReturn
{
    std::string moduleMap;
    std::vector<std::pair<std::string, std::string>> formMaps;
    std::vector<SavedCopy> copies;
};

std::string FormMapOf(const SavedReturn& saved, const std::string& form)
{
    for (const auto& [name, map] : saved.formMaps)
        if (name == form)
            return map;
    return {};
}

std::string Block(int32_t size, const std::function<void(void*)>& fill)
{
    std::string bytes(size_t(size), '\0');
    fill(bytes.data());
    return bytes;
}

// The block's checksum made to fit its bytes, as a block of the given version sums them.
void Resum(std::string& block, uint16_t summedAs = kSavedBlockVersion)
{
    const uint32_t sum =
        SavedBlockChecksum(reinterpret_cast<const unsigned char*>(block.data()) + 16, block.size() - 16, summedAs);
    for (int i = 0; i < 4; ++i)
        block[12 + size_t(i)] = char(sum >> (8 * i));
}

// What the program writes when it saves a module's share of a return.
SavedReturn Save(CFormManager* m)
{
    SavedReturn saved;
    saved.moduleMap = Block(m->GetModuleMapSize(), [m](void* b) { m->GetModuleMap(b); });
    for (WORD form = 1; form <= m->GetFormCount(); ++form) {
        char name[kModuleNameSize] = {};
        m->GetFormName(name, form);
        for (WORD position = 1; position <= m->GetCopyCount(form); ++position) {
            if (position == 1)
                saved.formMaps.emplace_back(
                    name, Block(m->GetFormMapSize(form), [m, form](void* b) { m->GetFormMap(b, form); }));
            CFormCopy* copy = m->GetCopyAt(form, position);
            saved.copies.push_back(
                {name, copy->GetCopyNumber(), Block(copy->GetDataSize(), [copy](void* b) { copy->SaveData(b); })});
        }
    }
    return saved;
}

// The head of a saved copy's block: its form, copy number 1, the copy's flags, no titles,
// no parent, and how many values follow.
void WriteCopyHead(CBlockWriter& block, const char* form, DWORD copyFlags, uint16_t values)
{
    block.Text(form);
    block.U16(1);
    block.U32(copyFlags);
    block.Text("");
    block.Text("");
    block.U16(0);
    block.U16(values);
}

// The data of a copy handed to the module in a buffer of exactly its size, so that a
// read past its end is caught.
void LoadCopy(CFormManager* m, const std::string& form, const std::string& data)
{
    const WORD id = m->FindForm(form.c_str());
    ASSERT_NE(id, 0) << form;
    CFormCopy* copy = m->CreateCopy(id, 0, 0);
    ASSERT_NE(copy, nullptr) << form;
    std::unique_ptr<unsigned char[]> exact(new unsigned char[data.size()]);
    std::memcpy(exact.get(), data.data(), data.size());
    copy->LoadData(exact.get());
}

DWORD FlagsOf(BOOL (*test)(void*, DWORD), void* object)
{
    DWORD flags = 0;
    for (DWORD bit = 1; bit; bit <<= 1)
        flags |= test(object, bit) ? bit : 0;
    return flags;
}

// Every copy of every form by form and copy number, with its parent and flags, and
// every field's type, text, value and flags: what a user would see of the return.
std::map<std::string, std::vector<std::string>> Snapshot(CFormManager* m)
{
    std::map<std::string, std::vector<std::string>> copies;
    for (WORD form = 1; form <= m->GetFormCount(); ++form) {
        char name[kModuleNameSize] = {};
        m->GetFormName(name, form);
        for (WORD position = 1; position <= m->GetCopyCount(form); ++position) {
            CFormCopy* copy = m->GetCopyAt(form, position);
            std::vector<std::string>& lines = copies[std::string(name) + "#" + std::to_string(copy->GetCopyNumber())];
            std::string parent = "-";
            if (CFormCopy* p = copy->GetParent()) {
                char parentName[kModuleNameSize] = {};
                p->GetFormManager()->GetFormName(parentName, p->GetFormId());
                parent = std::string(parentName) + "#" + std::to_string(p->GetCopyNumber());
            }
            const DWORD copyFlags =
                FlagsOf([](void* c, DWORD bit) { return static_cast<CFormCopy*>(c)->TestFlag(bit); }, copy);
            lines.push_back("under " + parent + " flags " + std::to_string(copyFlags));
            for (WORD field = 1; field <= m->GetFieldCount(form); ++field) {
                CFormField* f = copy->GetField(field);
                const DWORD flags =
                    FlagsOf([](void* x, DWORD bit) { return static_cast<CFormField*>(x)->TestFlag(bit); }, f);
                lines.push_back(std::to_string(field) + " type " + std::to_string(f->GetType()) + " = [" + TextOf(f) +
                                "] flags " + std::to_string(flags) + " money " + std::to_string(f->GetMoney()) +
                                " date " + std::to_string(f->GetDate()) + " decimal " +
                                std::to_string(f->GetDecimal()) + " choice " + std::to_string(f->GetChoiceIndex()));
            }
        }
    }
    return copies;
}

// A return with a value in a field of every type, entry marks, an override, an
// estimate, and copies under other copies.
void FillEveryType(CFormManager* f)
{
    Select(f, "USF1040", "FS2");                       // 6 group member
    Enter(f, "USF1040", "TPFName", "Jos\xE9");         // 7 text, in Windows-1252
    Enter(f, "USF1040", "SSN", "123456789");           // 8 SSN
    Enter(f, "USF1040", "PrepEIN", "98-7654321");      // 9 EIN
    Enter(f, "USF1040", "DayPhone", "(555) 123-4567"); // 10 phone
    Enter(f, "USF1040", "TPSignDate", "4/15/2008");    // 3 date
    Check(f, "USF1040", "PresElecTP");                 // 5 check
    Enter(f, "USF1040", "DepName", "Second Child", 2); // a row of a repeated field
    Enter(f, "USF1040", "DepRel", "Daughter", 2);      // 12 list
    Enter(f, "USF1040", "L21", "-1,234.00");           // 1 money, negative
    FieldOf(f, "USF1040", "L21")->SetFlag(FLD_ESTIMATED, 1);
    CFormField* total = FieldOf(f, "USF1040", "L22");
    total->SetFlag(FLD_OVERRIDDEN, 1);
    total->SetMoney(77'778'00); // Form 1040 is in whole dollars
    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    Enter(FieldOf(w2, "wages"), "40,000.50");
    Enter(FieldOf(w2, "Code1"), "D");
    CFormCopy* correction = NewCopy(f, "USDW2C");
    correction->SetParent(w2, 1);
    Enter(FieldOf(correction, "CorrWages"), "41,000.00");
    CFormCopy* business = NewCopy(f, "USSCHC");
    Enter(FieldOf(business, "AcctMethod"), "Accrual"); // 13 list shown by label
    CFormCopy* form4562 = NewCopy(f, "USF4562");
    form4562->SetParent(business, 1);
    CFormCopy* asset = NewCopy(f, "USWDEPR");
    asset->SetParent(form4562, 1);
    Enter(FieldOf(asset, "BUSPCT"), "62.5"); // 4 decimal, typed into a calculated field
    Enter(FieldOf(asset, "DPIS"), "Various");
    CFormCopy* listed = NewCopy(f, "USWLISTED");
    listed->SetParent(asset, 1);
    Enter(FieldOf(listed, "TOTALMILES"), "12345"); // 2 integer
    CopyOf(f, "USF1040")->Calculate();
}

} // namespace

TEST(SavedData, AReturnSavedAndLoadedBackIsTheSame)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    FillEveryType(f);
    const auto before = Snapshot(f);
    const SavedReturn saved = Save(f);
    for (const SavedCopy& copy : saved.copies)
        EXPECT_TRUE(IsWholeSavedBlock(copy.data.data(), uint32_t(copy.data.size()))) << copy.form;
    EXPECT_TRUE(IsWholeSavedBlock(saved.moduleMap.data(), uint32_t(saved.moduleMap.size())));

    // Load as the program does, with the copies in the reverse order: children come
    // before their parents, and still find them.
    f->ClearReturnData();
    EXPECT_EQ(f->GetCopyCount(f->FindForm("USF1040")), 0);
    for (auto it = saved.copies.rbegin(); it != saved.copies.rend(); ++it)
        LoadCopy(f, it->form, it->data);
    f->FinishLoad();
    EXPECT_EQ(Snapshot(f), before);

    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "TPFName")), "Jos\xE9");
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "SSN")), "123-45-6789");
    EXPECT_EQ(FieldOf(f, "USF1040", "L22")->GetMoney(), 77'778'00);
    EXPECT_TRUE(FieldOf(f, "USF1040", "L21")->TestFlag(FLD_ESTIMATED));
    EXPECT_EQ(FieldOf(f, "USF1040", "DepRel", 2)->GetChoiceIndex(), 1);
    CFormCopy* listed = CopyOf(f, "USWLISTED");
    ASSERT_NE(listed, nullptr);
    ASSERT_NE(listed->GetParent(), nullptr);
    EXPECT_EQ(FieldOf(listed->GetParent(), "DPIS")->GetDate(), -2); // Various
    // Wages follow the W-2c under the W-2 after the load as before it.
    EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), 41'000'00);
}

// A load makes its copies again out of those of the return it replaces: every copy then
// holds what its block saved and nothing of the copy it was before, and every value a
// return holds is in what it saves.
TEST(SavedData, ALoadHoldsWhatWasSavedAndNothingOfBefore)
{
    SavedReturn full, small;
    std::map<std::string, std::vector<std::string>> fullSnapshot, smallSnapshot;
    {
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        FillEveryType(loaded.Federal());
        full = Save(loaded.Federal());
        fullSnapshot = Snapshot(loaded.Federal());
    }
    {
        CLoadedReturn loaded;
        ASSERT_TRUE(loaded.Ok());
        Enter(FieldOf(NewCopy(loaded.Federal(), "USDW2"), "EmpName"), "Beta Mills");
        CopyOf(loaded.Federal(), "USF1040")->Calculate();
        small = Save(loaded.Federal());
        smallSnapshot = Snapshot(loaded.Federal());
    }
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    for (const SavedReturn* saved : {&full, &small, &full}) {
        f->ClearReturnData();
        for (const SavedCopy& copy : saved->copies)
            LoadCopy(f, copy.form, copy.data);
        f->FinishLoad();
        EXPECT_EQ(Snapshot(f), saved == &full ? fullSnapshot : smallSnapshot);
    }
}

TEST(SavedData, DamagedBlocksAreRefused)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    Enter(FieldOf(w2, "wages"), "40,000.00");
    const std::string good = Block(w2->GetDataSize(), [w2](void* b) { w2->SaveData(b); });
    const auto put32 = [](std::string& block, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            block[at + size_t(i)] = char(v >> (8 * i));
    };

    std::vector<std::pair<std::string, std::string>> damaged;
    {
        std::string b = good;
        b[b.size() / 2] ^= 0x20;
        damaged.emplace_back("a byte changed", b);
    }
    {
        std::string b = good;
        b[0] = 'X';
        Resum(b);
        damaged.emplace_back("another kind of block", b);
    }
    {
        std::string b = good;
        b[4] = 9;
        damaged.emplace_back("a newer layout", b);
    }
    {
        std::string b = good.substr(0, 16);
        put32(b, 8, 10);
        damaged.emplace_back("a length shorter than the header", b);
    }
    // Cut short at every length, with a header that agrees: the fields run out.
    for (size_t length = 16; length < good.size(); ++length) {
        std::string b = good.substr(0, length);
        put32(b, 8, uint32_t(length));
        Resum(b);
        damaged.emplace_back("cut to " + std::to_string(length) + " bytes", b);
    }
    // A block of the copy data of another form.
    const std::string other =
        Block(CopyOf(f, "USFAudit")->GetDataSize(), [f](void* b) { CopyOf(f, "USFAudit")->SaveData(b); });
    damaged.emplace_back("the data of another form", other);

    f->ClearReturnData();
    for (const auto& [what, block] : damaged) {
        SCOPED_TRACE(what);
        LoadCopy(f, "USDW2", block);
        f->FinishLoad();
        // The refused copy is gone; nothing of the damaged data reached the return, and
        // the required forms have their copies.
        EXPECT_EQ(f->GetCopyCount(f->FindForm("USDW2")), 0);
        EXPECT_EQ(f->GetCopyCount(f->FindForm("USF1040")), 1);
        EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), 0);
    }
    // The good block still loads.
    LoadCopy(f, "USDW2", good);
    f->FinishLoad();
    EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), 40'000'00);

    // The program's own check of a stored entry before the module sees it: a block
    // shorter than it says it is, or shorter than a header, is not handed over.
    EXPECT_TRUE(IsWholeSavedBlock(good.data(), uint32_t(good.size())));
    EXPECT_FALSE(IsWholeSavedBlock(good.data(), uint32_t(good.size() - 1)));
    EXPECT_FALSE(IsWholeSavedBlock(good.data(), 15));
    EXPECT_FALSE(IsWholeSavedBlock(nullptr, 100));
}

// Every version's block is read with the checksum that version carries: an older block
// summed byte by byte loads, and a block whose sum is of another version is refused.
TEST(SavedData, EachVersionIsCheckedWithItsOwnSum)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "wages"), "40,000.00");
    const std::string good = Block(w2->GetDataSize(), [w2](void* b) { w2->SaveData(b); });
    ASSERT_EQ(good[4], char(kSavedBlockVersion));
    const auto as = [&](uint16_t version, uint16_t summedAs) {
        std::string block = good;
        block[4] = char(version);
        Resum(block, summedAs);
        return block;
    };
    struct Case
    {
        uint16_t version, summedAs;
        bool loads;
    };
    for (const Case c : {Case{1, 1, true}, Case{2, 2, true}, Case{3, 3, true}, Case{3, 2, false}, Case{2, 3, false}}) {
        SCOPED_TRACE("version " + std::to_string(c.version) + " summed as " + std::to_string(c.summedAs));
        f->ClearReturnData();
        LoadCopy(f, "USDW2", as(c.version, c.summedAs));
        f->FinishLoad();
        EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), c.loads ? 40'000'00 : 0);
    }
    // The newer sum sees a change in any byte, a word's high bits included, and the
    // length.
    const auto* body = reinterpret_cast<const unsigned char*>(good.data()) + 16;
    const size_t size = good.size() - 16;
    const uint32_t sum = SavedBlockChecksum(body, size);
    for (size_t at = 0; at < size; ++at)
        for (const unsigned char bit : {0x01, 0x80}) {
            std::string changed(good.data() + 16, size);
            changed[at] = char(changed[at] ^ bit);
            EXPECT_NE(SavedBlockChecksum(reinterpret_cast<const unsigned char*>(changed.data()), size), sum) << at;
        }
    EXPECT_NE(SavedBlockChecksum(body, size - 1), SavedBlockChecksum(body, size));
}

// An amount in saved data beyond what a money field holds (a damaged or crafted block
// whose checksum fits) is held at the bound, so the module's totals of such amounts
// never overflow.
TEST(SavedData, AmountsBeyondTheBoundAreHeldAtIt)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "wages"), "12,345.67");
    const std::string good = Block(w2->GetDataSize(), [w2](void* b) { w2->SaveData(b); });
    // The same block with the wages replaced by another amount, its checksum made to fit.
    const auto withWages = [&](int64_t cents) {
        std::string block = good;
        const int64_t typed = 12'345'67;
        const size_t at = block.find(std::string(reinterpret_cast<const char*>(&typed), 8));
        EXPECT_NE(at, std::string::npos);
        std::memcpy(&block[at], &cents, 8);
        Resum(block);
        return block;
    };

    f->ClearReturnData();
    LoadCopy(f, "USDW2", withWages(INT64_MAX));
    LoadCopy(f, "USDW2", withWages(INT64_MAX));
    LoadCopy(f, "USDW2", withWages(INT64_MIN));
    f->FinishLoad();
    ASSERT_EQ(f->GetCopyCount(f->FindForm("USDW2")), 3);
    EXPECT_EQ(MoneyOf(f, "USDW2", "wages", 1), 99'999'999'999);
    EXPECT_EQ(MoneyOf(f, "USDW2", "wages", 3), -99'999'999'999);
    // Line 7 is in whole dollars: the largest it holds.
    EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), 99'999'999'900);
}

TEST(SavedData, DataOfAnotherVersionConvertsByName)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Enter(f, "USF1040", "TPFName", "Dana");
    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "wages"), "10,000.00");
    const SavedReturn saved = Save(f);
    const auto formMap = [&saved](const std::string& form) { return FormMapOf(saved, form); };
    // A copy written by another version: a field this version no longer has is left
    // out, the others are matched by name.
    CBlockWriter old(kMagicCopyData);
    WriteCopyHead(old, "USF1040", COPY_REQUIRED | COPY_KINDFORM, 2);
    old.Text("TPLName");
    old.U16(0);
    old.U16(FIELD_TEXT);
    old.U32(FLD_ENTRYMARK);
    old.Text("Reyes");
    old.Text("RetiredField");
    old.U16(0);
    old.U16(FIELD_MONEY);
    old.U32(0);
    old.I64(5);
    const std::string oldCopy = old.Finish();

    f->ClearReturnData();
    const int32_t day = 732'650; // a version date of December 2006
    f->ConvertFormData("USF1040", day, saved.moduleMap.data(), nullptr, formMap("USF1040").data(), oldCopy.data());
    for (const SavedCopy& copy : saved.copies)
        if (copy.form == "USDW2")
            f->ConvertFormData("USDW2", day, saved.moduleMap.data(), nullptr, formMap("USDW2").data(),
                               copy.data.data());
    // A form this version does not have is dropped.
    f->ConvertFormData("USF9999", day, saved.moduleMap.data(), nullptr, formMap("USF1040").data(), oldCopy.data());
    // Maps that are not this module's refuse the copy.
    f->ConvertFormData("USDW2", day, formMap("USDW2").data(), nullptr, formMap("USDW2").data(),
                       saved.copies.back().data.data());
    f->FinishLoad();
    EXPECT_EQ(f->GetCopyCount(f->FindForm("USF1040")), 1);
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "TPLName")), "Reyes");
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "TPFName")), "");
    EXPECT_EQ(f->GetCopyCount(f->FindForm("USDW2")), 1);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L7"), 10'000'00);
}

// A saved value finds its field by name without regard to case, wherever it comes in
// the block, a row by its occurrence; a name this version does not have is passed by
// and takes no field.
TEST(SavedData, SavedValuesFindTheirFieldsByNameInAnyCaseAndOrder)
{
    struct Value
    {
        const char* saved; // the name as the block spells it
        WORD occurrence;
        const char* text; // a text field's value, or null for an amount
        int64_t cents;
        const char* field; // the field it belongs to, or null for none
    };
    const std::vector<std::pair<const char*, std::vector<Value>>> blocks = {
        {"USDW2",
         {
             {"St1", 0, "CA", 0, "St1"}, // ahead of fields that come before it
             {"empname", 0, "Acme Tools", 0, "EmpName"},
             {"WAGES", 0, nullptr, 40'000'00, "wages"},
             {"RetiredBox", 0, nullptr, 5'00, nullptr},
             {"Wh", 0, nullptr, 4'000'00, "wh"},
             {"medwagesX", 0, nullptr, 7'00, nullptr}, // a known name with more after it
             {"MEDWAGES", 0, nullptr, 39'000'00, "medwages"},
             {"EmpCity", 0, "Springfield", 0, "EmpCity"},
         }},
        {"USF1040",
         {
             {"DepName", 3, "Third Child", 0, "DepName"},
             {"DepName", 1, "First Child", 0, "DepName"},
             {"depname", 2, "Second Child", 0, "DepName"},
             {"tpfname", 0, "Dana", 0, "TPFName"},
             {"TPLName", 0, "Reyes", 0, "TPLName"},
         }},
    };
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    f->ClearReturnData();
    for (const auto& [form, values] : blocks) {
        CBlockWriter block(kMagicCopyData);
        WriteCopyHead(block, form, 0, uint16_t(values.size()));
        for (const Value& v : values) {
            block.Text(v.saved);
            block.U16(v.occurrence);
            block.U16(v.text ? FIELD_TEXT : FIELD_MONEY);
            block.U32(FLD_ENTRYMARK);
            if (v.text)
                block.Text(v.text);
            else
                block.I64(v.cents);
        }
        LoadCopy(f, form, block.Finish());
    }
    for (const auto& [form, values] : blocks) {
        SCOPED_TRACE(form);
        CFormCopy* copy = CopyOf(f, form);
        ASSERT_NE(copy, nullptr);
        size_t taken = 0;
        for (const Value& v : values) {
            if (!v.field)
                continue;
            ++taken;
            CFormField* field = FieldOf(copy, v.field, v.occurrence);
            ASSERT_NE(field, nullptr) << v.field;
            if (v.text)
                EXPECT_EQ(TextOf(field), v.text) << v.saved;
            else
                EXPECT_EQ(field->GetMoney(), v.cents) << v.saved;
        }
        // Every other field is as a new copy has it: nothing went to a wrong field.
        size_t holding = 0;
        for (WORD id = 1; id <= f->GetFieldCount(copy->GetFormId()); ++id)
            if (copy->GetField(id)->TestFlag(FLD_ENTRYMARK))
                ++holding;
        EXPECT_EQ(holding, taken);
    }
}

// A field saved by a version of the module that made it otherwise (Schedule A, line 5,
// typed only; a worked-out figure that Tab did not pass) takes what it is from this
// version and keeps what was done to it: the amount typed stays, and is not worked over.
TEST(SavedData, WhatAFieldIsComesFromThisVersionWhatWasDoneToItFromTheData)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    const auto copyOf = [](const char* form, const char* field, DWORD flags, int64_t cents) {
        CBlockWriter block(kMagicCopyData);
        WriteCopyHead(block, form, 0, 1);
        block.Text(field);
        block.U16(0);
        block.U16(FIELD_MONEY);
        block.U32(flags);
        block.I64(cents);
        return block.Finish();
    };
    f->ClearReturnData();
    LoadCopy(f, "USSchA", copyOf("USSchA", "L5", FLD_ENTRYMARK, 2'500'00));
    LoadCopy(f, "USWPriorYr", copyOf("USWPriorYr", "CYWages", FLD_CALCULATED | FLD_PROTECTED, 1'00));
    f->FinishLoad();
    Enter(FieldOf(EnterW2(f, "30,000.00", "3,000.00"), "STWH1"), "1,000.00");
    CFormField* line5 = FieldOf(f, "USSchA", "L5");
    EXPECT_EQ(line5->GetMoney(), 2'500'00);
    EXPECT_TRUE(line5->TestFlag(FLD_CALCULATED));
    EXPECT_TRUE(line5->TestFlag(FLD_ENTERABLE));
    EXPECT_TRUE(line5->TestFlag(FLD_USERENTERED));
    EXPECT_TRUE(FieldOf(f, "USWPriorYr", "CYWages")->TestFlag(FLD_NOFOCUS));
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CYWages"), 30'000'00);
}

TEST(SavedData, LastYearsReturnCarriesForwardWhatStaysTheSame)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Select(f, "USF1040", "FS2");
    Enter(f, "USF1040", "TPFName", "Dana");
    Enter(f, "USF1040", "SSN", "123-45-6789");
    Enter(f, "USF1040", "L65", "2,000");
    CFormCopy* w2 = NewCopy(f, "USDW2");
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    Enter(FieldOf(w2, "EIN"), "12-3456789");
    Enter(FieldOf(w2, "wages"), "10,000.00");
    const SavedReturn saved = Save(f);
    const auto formMap = [&saved](const std::string& form) { return FormMapOf(saved, form); };

    ASSERT_TRUE(f->NewReturnData());
    for (const SavedCopy& copy : saved.copies)
        EXPECT_TRUE(f->ImportPriorYearForm(copy.form.c_str(), 732'300, saved.moduleMap.data(),
                                           formMap(copy.form).data(), copy.data.data(), 0))
            << copy.form;
    // The people, their filing status and the employer come over; last year's amounts
    // do not.
    EXPECT_EQ(f->GetCopyCount(f->FindForm("USF1040")), 1);
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "TPFName")), "Dana");
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "SSN")), "123-45-6789");
    EXPECT_EQ(f->GetNamedInt("FilingStatus"), 2);
    EXPECT_EQ(MoneyOf(f, "USF1040", "L65"), 0);
    ASSERT_EQ(f->GetCopyCount(f->FindForm("USDW2")), 1);
    EXPECT_EQ(TextOf(FieldOf(CopyOf(f, "USDW2"), "EmpName")), "Acme Tools");
    EXPECT_EQ(MoneyOf(f, "USDW2", "wages"), 0);

    // Data that is not this module's, or damaged, stops the import.
    const std::string& block = saved.copies.front().data;
    EXPECT_FALSE(f->ImportPriorYearForm(saved.copies.front().form.c_str(), 732'300, formMap("USF1040").data(),
                                        formMap("USF1040").data(), block.data(), 0));
    std::string damaged = block;
    damaged[damaged.size() - 1] ^= 1;
    EXPECT_FALSE(f->ImportPriorYearForm(saved.copies.front().form.c_str(), 732'300, saved.moduleMap.data(),
                                        formMap(saved.copies.front().form).data(), damaged.data(), 0));
}

// Every row of the Prior Year Comparison takes last year's figure from the import, this
// year's from Form 1040, and shows the change: each row of the worksheet, whatever its
// name, is one of three fields made together.
TEST(SavedData, EveryRowOfThePriorYearComparisonComesOverAndIsCompared)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    // Wages, interest, a business, other income, withholding: every row of Form 1040 the
    // comparison has holds an amount (an amount owed as well).
    const auto enter = [f](const char* status, const char* wages, const char* withheld, const char* interest,
                           const char* receipts, const char* other) {
        Select(f, "USF1040", status);
        EnterW2(f, wages, withheld);
        NewCopy(f, "USSchB");
        Enter(f, "USSchB", "INTAMT", interest, 1);
        CFormCopy* business = NewCopy(f, "USSCHC");
        Enter(FieldOf(business, "L1"), receipts);
        Enter(f, "USF1040", "L21", other);
    };
    enter("FS1", "40,000.00", "100.00", "500.00", "12,000.00", "700");
    const SavedReturn saved = Save(f);
    ASSERT_TRUE(f->NewReturnData());
    for (const SavedCopy& copy : saved.copies)
        EXPECT_TRUE(f->ImportPriorYearForm(copy.form.c_str(), 732'300, saved.moduleMap.data(),
                                           FormMapOf(saved, copy.form).data(), copy.data.data(), 0))
            << copy.form;
    enter("FS2", "45,000.00", "200.00", "650.00", "15,000.00", "900");

    const WORD form = f->FindForm("USWPriorYr");
    int rows = 0;
    for (WORD field = 1; field <= f->GetFieldCount(form); ++field) {
        char name[kModuleNameSize] = {};
        f->GetFieldName(name, form, field);
        if (std::strncmp(name, "PY", 2) != 0)
            continue;
        ++rows;
        const std::string row = name + 2;
        SCOPED_TRACE(row);
        const int64_t lastYear = MoneyOf(f, "USWPriorYr", name);
        const int64_t thisYear = MoneyOf(f, "USWPriorYr", ("CY" + row).c_str());
        EXPECT_NE(lastYear, 0);
        EXPECT_NE(thisYear, 0);
        EXPECT_NE(thisYear, lastYear);
        EXPECT_EQ(MoneyOf(f, "USWPriorYr", ("CH" + row).c_str()), thisYear - lastYear);
    }
    EXPECT_EQ(rows, 14);
    // Last year's wages, and this year's.
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "PYWages"), 40'000'00);
    EXPECT_EQ(MoneyOf(f, "USWPriorYr", "CYWages"), 45'000'00);
    EXPECT_EQ(FieldOf(f, "USWPriorYr", "HaveLastYear")->GetCheck(), 1);
}

// Last year's figures come over marked imported, one that was 0 as well, so that the
// comparison tells a 0 of last year from a figure that never came.
TEST(SavedData, LastYearsFiguresOfNothingAreLastYearsFiguresToo)
{
    CLoadedReturn loaded;
    ASSERT_TRUE(loaded.Ok());
    CFormManager* f = loaded.Federal();
    Enter(f, "USF1040", "L21", "0");
    const SavedReturn saved = Save(f);
    ASSERT_TRUE(f->NewReturnData());
    EXPECT_EQ(FieldOf(f, "USWPriorYr", "HaveLastYear")->GetCheck(), 0);
    for (const SavedCopy& copy : saved.copies)
        EXPECT_TRUE(f->ImportPriorYearForm(copy.form.c_str(), 732'300, saved.moduleMap.data(),
                                           FormMapOf(saved, copy.form).data(), copy.data.data(), 0))
            << copy.form;
    EXPECT_TRUE(FieldOf(f, "USWPriorYr", "PYOther")->TestFlag(FLD_IMPORTED));
    EXPECT_EQ(FieldOf(f, "USWPriorYr", "HaveLastYear")->GetCheck(), 1);
}

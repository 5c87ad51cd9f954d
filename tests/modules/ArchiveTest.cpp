// Every form the forms view shows has a layout in its module's archive that binds to
// the module's fields and draws each of them inside the form.

#include "tests/modules/ModuleHarness.h"

#include "core/DataFile.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "tests/tools/LayoutRecords.h"

#include <gtest/gtest.h>
#include <set>

namespace {

void CheckLayouts(CFormManager* module, const char* archiveName)
{
    CDataFile archive;
    ASSERT_EQ(archive.Open(PathJoin(Places::Program(), archiveName)), 1);
    for (WORD form = 1; form <= module->GetFormCount(); ++form) {
        if (!module->TestFormKind(form, FORMKIND_FORM | FORMKIND_DOCUMENT | FORMKIND_WORKSHEET))
            continue;
        char name[kModuleNameSize] = {};
        module->GetFormName(name, form);
        SCOPED_TRACE(name);
        std::string layout;
        ASSERT_TRUE(archive.ReadEntry(name, layout));
        const std::vector<LayoutRecord> records = WalkLayout(layout);
        size_t total = 0;
        for (const LayoutRecord& record : records)
            total += record.bytes.size();
        EXPECT_EQ(total, layout.size()) << "bytes after the last record";
        ASSERT_FALSE(records.empty());
        ASSERT_EQ(records[0].type, 0);
        const int32_t height = records[0].I32(6);
        const int32_t width = records[0].I32(10);

        std::set<WORD> drawn;
        int item = 0;
        for (const LayoutRecord& record : records) {
            if (record.type == 0 || record.type == 4)
                continue;
            // Inside the form.
            EXPECT_LE(record.Top(), 0) << "record at " << record.offset;
            EXPECT_GE(record.Top(), height) << "record at " << record.offset;
            if (record.Name().empty() || record.Name() == "Exit")
                continue;
            // Item numbers run 1, 2, 3 ... without a gap: the tab order.
            EXPECT_EQ(record.Item(), ++item) << record.Name();
            WORD field = 0;
            if (record.type == 32) {
                // A list record: the field found for the name, plus its offset.
                const WORD first = module->FindField(form, record.Name().c_str(), 0);
                field = first ? WORD(first + record.I16(22)) : 0;
                EXPECT_LE(field, module->GetFieldCount(form)) << record.Name();
            } else {
                field = module->FindField(form, record.Name().c_str(), WORD(record.Occurrence()));
            }
            EXPECT_NE(field, 0) << record.Name() << " #" << record.Occurrence() << " names no field";
            drawn.insert(field);
            if (record.type == 2) {
                const int32_t left = record.I32(18), right = left + record.I32(26);
                EXPECT_GE(left, 0) << record.Name();
                EXPECT_LE(right, width) << record.Name();
            }
        }
        // Every field of the form has its place on it, and a decimal field says how many
        // places it shows.
        for (WORD field = 1; field <= module->GetFieldCount(form); ++field) {
            char fieldName[kModuleNameSize] = {};
            module->GetFieldName(fieldName, form, field);
            EXPECT_TRUE(drawn.count(field)) << fieldName << " is not on the form";
        }
        for (const LayoutRecord& record : records)
            if (record.type == 2 && !record.Name().empty() && record.Name() != "Exit") {
                CFormCopy* copy = module->GetCopyAt(form, 1);
                if (!copy)
                    copy = module->CreateCopy(form, 1, 0);
                ASSERT_NE(copy, nullptr);
                CFormField* f =
                    copy->GetField(module->FindField(form, record.Name().c_str(), WORD(record.Occurrence())));
                if (f && f->GetType() == FIELD_DECIMAL) {
                    EXPECT_GT(record.U8(10), 0) << record.Name();
                }
                // An amount the module keeps in whole dollars shows no cents, on the form
                // or on paper: "1,707." rather than "1,706.67".
                if (f && f->GetType() == FIELD_MONEY && f->TestFlag(FLD_WHOLEDOLLARS)) {
                    EXPECT_TRUE(record.U16(2) & 1) << record.Name() << " shows cents";
                }
            }
    }
    archive.Close();
}

} // namespace

TEST(ModuleArchive, EveryShownFormHasALayoutThatBindsEveryField)
{
    CLoadedReturn loaded(true);
    ASSERT_TRUE(loaded.Ok());
    CheckLayouts(loaded.Federal(), "FEDERAL.DAT");
    CheckLayouts(loaded.State(), "CA.DAT");
}

// The layout compiler against the record format: each record read back field by field
// by a reader written from the format alone.

#include "tools/LayoutCompiler.h"
#include "tests/tools/LayoutRecords.h"

#include <gtest/gtest.h>

namespace {

std::vector<LayoutRecord> Compile(const std::string& source, std::string* name = nullptr)
{
    CompiledLayout layout;
    std::string error;
    EXPECT_TRUE(CompileLayout(source, layout, error)) << error;
    if (name)
        *name = layout.formName;
    const std::vector<LayoutRecord> records = WalkLayout(layout.records);
    size_t total = 0;
    for (const LayoutRecord& record : records)
        total += record.bytes.size();
    EXPECT_EQ(total, layout.records.size()) << "the walk must use every byte";
    return records;
}

} // namespace

TEST(LayoutCompiler, EveryRecordAtItsOffsets)
{
    std::string name;
    const auto records = Compile(std::string(R"(# A form with one record of each kind
form USTEST height=22399 width=9400 font=arial,8 back=#FFFFF0 color=#102030

text at=100,200 size=3000,400 font=arial,14,bold,italic align=center+vcenter border opaque leader=9000 back=#0000FF color=#FF0000 "Form caf)") +
                                     "\xC3\xA9" + R"("
entry Wages at=7600,3000 size=1500,250 border money=whole align=right occ=0 back=#00FF00 color=#000080
entry Rate at=7600,3300 size=1500,250 places=2
line from=0,800 to=9400,850 color=#123456
radio FS1 at=1500,2760 size=5500,220 font=arial,9 group="FilingStatus" caption="1  Single" textalign=center occ=3
check Box at=1500,3000 size=2000,220 boxed caption="Blind" group="g" color=#010203 item=9
choice Code at=7000,3300 size=500,240 offset=2 hidden back=#0A0B0C
shape round at=50,660 size=9300,1980 pen=dash width=3 color=#111111 fill=#222222
hidden Modified
page 2
text at=0,0 size=100,100 ""
amounts x=7700 width=1500 caption=1300 money=whole00
amount L38 y=350 "38   Amount from line 37"
)",
                                 &name);
    EXPECT_EQ(name, "USTEST");
    ASSERT_EQ(records.size(), 13u);

    const LayoutRecord& header = records[0];
    EXPECT_EQ(header.type, 0);
    EXPECT_EQ(header.bytes.size(), 26u);
    EXPECT_EQ(header.U8(2), 0); // Arial
    EXPECT_EQ(header.U8(3), 8); // points
    EXPECT_EQ(header.U8(5), 4); // weight 400
    EXPECT_EQ(header.I32(6), -22399);
    EXPECT_EQ(header.I32(10), 9400);
    EXPECT_EQ(header.U32(14), 0xF0FFFFu); // COLORREF of #FFFFF0
    EXPECT_EQ(header.U32(18), 0x302010u);

    const LayoutRecord& text = records[1];
    EXPECT_EQ(text.type, 1);
    EXPECT_EQ(text.U8(1), 1); // border
    EXPECT_EQ(text.U8(3), 14);
    EXPECT_EQ(text.U8(4), 2);     // italic
    EXPECT_EQ(text.U8(5), 7);     // bold
    EXPECT_EQ(text.U8(6), 1 | 4); // DT_CENTER | DT_VCENTER
    EXPECT_EQ(text.I32(7), -200); // y upward from the top
    EXPECT_EQ(text.I32(11), 100);
    EXPECT_EQ(text.I32(15), -400); // heights are negative
    EXPECT_EQ(text.I32(19), 3000);
    EXPECT_EQ(text.I32(23), 9000);
    EXPECT_EQ(text.U8(27), 1);
    EXPECT_EQ(text.U8(28), 1); // visible
    EXPECT_EQ(text.U32(29), 0xFF0000u);
    EXPECT_EQ(text.U32(33), 0x0000FFu);
    EXPECT_EQ(text.U16(37), 9);
    EXPECT_EQ(text.bytes.substr(39), "Form caf\xE9"); // stored in Windows-1252

    const LayoutRecord& entry = records[2];
    EXPECT_EQ(entry.type, 2);
    EXPECT_EQ(entry.bytes.size(), 107u);
    EXPECT_EQ(entry.U8(1), 1);
    EXPECT_EQ(entry.U16(2), 1); // whole dollars
    EXPECT_EQ(entry.Item(), 1);
    EXPECT_EQ(entry.U8(11), 2); // DT_RIGHT
    EXPECT_EQ(entry.Occurrence(), 0);
    EXPECT_EQ(entry.I32(14), -3000);
    EXPECT_EQ(entry.I32(18), 7600);
    EXPECT_EQ(entry.I32(22), -250);
    EXPECT_EQ(entry.I32(26), 1500);
    EXPECT_EQ(entry.U8(30), 1);
    EXPECT_EQ(entry.Name(), "Wages");
    EXPECT_EQ(entry.U32(95), 0x00FF00u);
    EXPECT_EQ(entry.U32(99), 0x800000u);
    EXPECT_EQ(entry.U32(103), 0u);   // the bound-field slot is left for the reader
    EXPECT_EQ(records[3].U8(10), 2); // places
    EXPECT_EQ(records[3].Item(), 2);

    const LayoutRecord& line = records[4];
    EXPECT_EQ(line.type, 4);
    EXPECT_EQ(line.U32(1), 0x563412u);
    EXPECT_EQ(line.I32(6), -800);
    EXPECT_EQ(line.I32(10), 0);
    EXPECT_EQ(line.I32(14), -850);
    EXPECT_EQ(line.I32(18), 9400);

    const LayoutRecord& radio = records[5];
    EXPECT_EQ(radio.type, 8);
    EXPECT_EQ(radio.bytes.size(), 615u);
    EXPECT_EQ(radio.U8(2), 9);
    EXPECT_EQ(radio.U8(5), 1);
    EXPECT_EQ(radio.I32(6), -2760);
    EXPECT_EQ(radio.I32(10), 1500);
    EXPECT_EQ(radio.I32(14), -220);
    EXPECT_EQ(radio.Occurrence(), 3);
    EXPECT_EQ(radio.Item(), 3);
    EXPECT_EQ(radio.U8(26), 6); // TA_CENTER
    EXPECT_EQ(radio.Name(), "FS1");
    EXPECT_EQ(radio.Text(91, 256), "1  Single");
    EXPECT_EQ(radio.Text(347, 256), "FilingStatus");
    EXPECT_EQ(radio.U32(603), 0xFFFFFFu);

    // A check record has its "boxed" byte at 6: everything after it lies one further.
    const LayoutRecord& check = records[6];
    EXPECT_EQ(check.type, 16);
    EXPECT_EQ(check.bytes.size(), 612u);
    EXPECT_EQ(check.U8(6), 1);
    EXPECT_EQ(check.I32(7), -3000);
    EXPECT_EQ(check.I32(11), 1500);
    EXPECT_EQ(check.Item(), 9); // given
    EXPECT_EQ(check.Name(), "Box");
    EXPECT_EQ(check.Text(92, 256), "Blind");
    EXPECT_EQ(check.Text(348, 256), "g");
    EXPECT_EQ(check.U32(604), 0x030201u);

    const LayoutRecord& choice = records[7];
    EXPECT_EQ(choice.type, 32);
    EXPECT_EQ(choice.bytes.size(), 354u);
    EXPECT_EQ(choice.U8(5), 0);   // hidden
    EXPECT_EQ(choice.I16(22), 2); // field offset
    EXPECT_EQ(choice.Item(), 10); // numbering goes on after the given 9
    EXPECT_EQ(choice.Name(), "Code");
    EXPECT_EQ(choice.U32(346), 0x0C0B0Au);

    const LayoutRecord& shape = records[8];
    EXPECT_EQ(shape.type, 64);
    EXPECT_EQ(shape.U8(1), 4); // rounded rectangle
    EXPECT_EQ(shape.U8(2), 1); // PS_DASH
    EXPECT_EQ(shape.U8(3), 3);
    EXPECT_EQ(shape.I32(5), -660);
    EXPECT_EQ(shape.I32(9), 50);
    EXPECT_EQ(shape.I32(13), -1980);
    EXPECT_EQ(shape.I32(17), 9300);
    EXPECT_EQ(shape.U32(23), 0x111111u);
    EXPECT_EQ(shape.U32(27), 0x222222u);

    const LayoutRecord& hidden = records[9];
    EXPECT_EQ(hidden.type, 128);
    EXPECT_EQ(hidden.bytes.size(), 358u);
    EXPECT_EQ(hidden.Name(), "Modified");
    EXPECT_EQ(hidden.Item(), 11);

    // Page 2 starts 11200 units lower: a record at its top lies exactly on the edge.
    EXPECT_EQ(records[10].Top(), -11200);
    EXPECT_EQ(records[10].bytes.size(), 39u); // an empty text
    // An amount line: its caption with a dot leader to the amount's framed box.
    const LayoutRecord& caption = records[11];
    EXPECT_EQ(caption.Top(), -11550);
    EXPECT_EQ(caption.I32(11), 1300);
    EXPECT_EQ(caption.I32(23), 7700);
    EXPECT_LT(caption.I32(11) + caption.I32(19), 7700);
    const LayoutRecord& amount = records[12];
    EXPECT_EQ(amount.Name(), "L38");
    EXPECT_EQ(amount.I32(18), 7700);
    EXPECT_EQ(amount.I32(26), 1500);
    EXPECT_EQ(amount.U8(1), 1);
    EXPECT_EQ(amount.U16(2), 1 | 4); // whole dollars with ".00"
    EXPECT_EQ(amount.Item(), 12);
}

TEST(LayoutCompiler, MistakesAreNamedWithTheirLine)
{
    struct Case
    {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"text at=0,0 size=1,1 \"x\"", "line 1: the layout must begin with its \"form\" line"},
        {"", "the layout has no \"form\" line"},
        {"form F height=100 width=100\nform G height=100 width=100", "line 2: a layout has one \"form\" line"},
        {"form F height=100 width=100\nentry X at=0,0 size=1,1 bordr", "line 2: unknown word \"bordr\""},
        {"form F height=100 width=100\nentry X at=0,0 size=1,1 colour=#000000", "line 2: unknown setting \"colour\""},
        {"form F height=100 width=100\nentry X size=1,1", "line 2: \"at=\" is missing"},
        {"form F height=100 width=100\ntext at=0,0 size=1,1 back=red \"x\"", "a colour is written #RRGGBB"},
        {"form F height=100 width=100\nwidget at=0,0", "line 2: unknown record \"widget\""},
        {"form F height=100 width=100\ntext at=0,0 size=1,1 \"open", "line 2: a text in quotes is not closed"},
        {"form F height=100 width=100\namount L1 y=0 \"x\"", "line 2: an \"amounts\" line must say where"},
        {"form F height=100 width=100\nentry X at=0,0 size=1,1 \"x\"", "this record takes no text in quotes"},
        {"form F height=100 width=100\nentry X at=a,0 size=1,1", "at is not a number"},
        {"form F height=100 width=100\nentry X at=0,0 size=-1,1", "positive"},
        {"form F height=100 width=100\nentry X at=0,0 size=1,1 money=round", "money is whole, whole00 or cents"},
        {"form F height=-100 width=100", "positive"},
        {"form F height=100 width=100 font=comic,8", "unknown font face"},
        {"form F height=100 width=100\nentry X at=0,0 size=1,1 occ=70000", "16-bit"},
    };
    for (const Case& c : cases) {
        CompiledLayout layout;
        std::string error;
        EXPECT_FALSE(CompileLayout(c.source, layout, error)) << c.source;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.source << "\n  gave: " << error;
    }
    // A name too long for its 64-byte field, and a caption for its 256 bytes.
    CompiledLayout layout;
    std::string error;
    EXPECT_FALSE(
        CompileLayout("form F height=1 width=1\nentry " + std::string(64, 'n') + " at=0,0 size=1,1", layout, error));
    EXPECT_NE(error.find("a field name is longer than 63 bytes"), std::string::npos) << error;
    EXPECT_FALSE(CompileLayout(
        "form F height=1 width=1\ncheck X at=0,0 size=1,1 caption=\"" + std::string(256, 'c') + "\"", layout, error));
    EXPECT_NE(error.find("a caption is longer than 255 bytes"), std::string::npos) << error;
}

// The layout reader: every record type decoded, and layouts that end early, hold an
// unknown record or overlong texts read safely, stopping where a reader must.

#include "core/FormLayout.h"
#include "tools/LayoutCompiler.h"

#include <gtest/gtest.h>

namespace {

// Gives the record bytes alone. A source that does not compile fails the test without stopping it,
// so later checks may fail in its wake.
std::string Compile(const std::string& source)
{
    CompiledLayout layout;
    std::string error;
    EXPECT_TRUE(CompileLayout(source, layout, error)) << error;
    return layout.records;
}

// Each line makes one record, and the tests pick records by position: the form is item 0, the text
// item 1, and so on to eXiT as item 10. A line put in between shifts the numbers used below.
const char* const kEveryRecord = R"(form USTEST height=22399 width=9400 font=arial,8 back=#FFFFF0 color=#102030
text at=100,200 size=3000,400 font=arial,14,bold,italic align=center border opaque leader=9000 back=#0000FF color=#FF0000 "Caption"
entry Wages at=7600,3000 size=1500,250 border money=whole00 align=right occ=2 back=#00FF00 color=#000080
entry Rate at=7600,3300 size=1500,250 places=2 hidden
line from=0,800 to=9400,850 color=#123456
radio FS1 at=1500,2760 size=5500,220 font=arial,9 group="FilingStatus" caption="1  Single" textalign=center occ=3
check Box at=1500,3000 size=2000,220 boxed caption="Blind" group="g" color=#010203 item=9
choice Rel at=6200,4720 size=1400,220 offset=2 back=#EEEEEE
shape round at=50,660 size=9300,1980 pen=dash width=2 color=#0000FF fill=#EBF6FF
hidden Modified occ=1
entry eXiT at=0,0 size=300,300
)";

} // namespace

TEST(FormLayout, EachRecordTypeIsReadFromItsOffsets)
{
    const std::string bytes = Compile(kEveryRecord);
    const FormLayout layout = ReadFormLayout(bytes);
    ASSERT_EQ(layout.items.size(), 11u);
    EXPECT_TRUE(layout.hasHeader);
    // The source gives heights and y positions as positive numbers; the records hold them negated,
    // while x positions and widths keep their sign.
    EXPECT_EQ(layout.height, -22399);
    EXPECT_EQ(layout.width, 9400);
    EXPECT_EQ(layout.font, (LayoutFont{0, 8, 0, 4}));
    // The source writes colours as red, green, blue, and the record holds red in the lowest byte.
    // So #FFFFF0 reads back as 0xF0FFFF and #102030 as 0x302010.
    EXPECT_EQ(layout.backColor, 0xF0FFFFu);
    EXPECT_EQ(layout.textColor, 0x302010u);
    EXPECT_EQ(layout.PageCount(), 2);

    const LayoutItem& text = layout.items[1];
    EXPECT_EQ(text.type, kLayoutText);
    // The header has a fixed size, so the first record after it starts right at that offset.
    EXPECT_EQ(text.offset, FormLayoutHeader::kSize);
    EXPECT_EQ(text.text, "Caption");
    EXPECT_EQ(text.font, (LayoutFont{0, 14, 2, 7}));
    EXPECT_EQ(text.align, DT_CENTER);
    // at=100,200 is left, then top; only the top changes its sign.
    EXPECT_EQ(text.top, -200);
    EXPECT_EQ(text.left, 100);
    EXPECT_EQ(text.height, -400);
    EXPECT_EQ(text.width, 3000);
    EXPECT_EQ(text.leaderX, 9000);
    EXPECT_TRUE(text.border && text.opaque && text.visible);
    EXPECT_EQ(text.backColor, 0xFF0000u);
    EXPECT_EQ(text.textColor, 0x0000FFu);

    const LayoutItem& wages = layout.items[2];
    EXPECT_EQ(wages.name, "Wages");
    EXPECT_EQ(wages.item, 1);
    EXPECT_EQ(wages.occurrence, 2);
    EXPECT_EQ(wages.moneyFormat, 5);
    EXPECT_EQ(wages.align, DT_RIGHT);
    EXPECT_EQ(wages.top, -3000);
    EXPECT_EQ(wages.height, -250);
    EXPECT_TRUE(wages.border && wages.visible);
    EXPECT_EQ(wages.backColor, 0x00FF00u);
    EXPECT_EQ(wages.textColor, 0x800000u);
    EXPECT_EQ(layout.items[3].places, 2);
    EXPECT_FALSE(layout.items[3].visible);

    const LayoutItem& line = layout.items[4];
    // For a line, left and top hold the starting point and toX and toY the end itself, not a
    // distance: 850 becomes -850.
    EXPECT_EQ(line.left, 0);
    EXPECT_EQ(line.top, -800);
    EXPECT_EQ(line.toX, 9400);
    EXPECT_EQ(line.toY, -850);

    const LayoutItem& radio = layout.items[5];
    EXPECT_EQ(radio.name, "FS1");
    EXPECT_EQ(radio.text, "1  Single");
    EXPECT_EQ(radio.group, "FilingStatus");
    EXPECT_EQ(radio.occurrence, 3);
    EXPECT_EQ(radio.item, 3);
    // Radio captions use the TA_ constants, where static texts use the DT_ ones. The two sets are
    // not interchangeable: DT_CENTER is 1 and TA_CENTER is 6.
    EXPECT_EQ(radio.align, TA_CENTER);
    EXPECT_EQ(radio.font.points, 9);
    EXPECT_EQ(radio.left, 1500);

    const LayoutItem& check = layout.items[6];
    EXPECT_TRUE(check.boxed);
    EXPECT_EQ(check.item, 9);
    EXPECT_EQ(check.text, "Blind");
    EXPECT_EQ(check.group, "g");
    EXPECT_EQ(check.top, -3000);
    EXPECT_EQ(check.width, 2000);
    EXPECT_EQ(check.textColor, 0x030201u);

    const LayoutItem& choice = layout.items[7];
    EXPECT_EQ(choice.name, "Rel");
    EXPECT_EQ(choice.fieldOffset, 2);
    // The choice states no item of its own and comes after the check's item=9, so it is numbered
    // 10.
    EXPECT_EQ(choice.item, 10);
    EXPECT_EQ(choice.backColor, 0xEEEEEEu);

    const LayoutItem& shape = layout.items[8];
    EXPECT_EQ(shape.shapeKind, 4);
    EXPECT_EQ(shape.penStyle, PS_DASH);
    EXPECT_EQ(shape.penWidth, 2);
    // A shape has no text: its outline colour is read into textColor and its fill into backColor.
    EXPECT_EQ(shape.textColor, 0xFF0000u);
    EXPECT_EQ(shape.backColor, 0xFFF6EBu);

    EXPECT_EQ(layout.items[9].name, "Modified");
    EXPECT_EQ(layout.items[9].occurrence, 1);
    // The source spells the name eXiT, so the exit place must be known whatever the case of its
    // letters.
    EXPECT_TRUE(layout.items[10].IsExitPlace());
    EXPECT_FALSE(layout.items[2].IsExitPlace());
}

TEST(FormLayout, AHeaderAloneIsABlankFormOfItsHeight)
{
    const FormLayout layout = ReadFormLayout(Compile("form USX height=11200 width=9400\n"));
    ASSERT_EQ(layout.items.size(), 1u);
    EXPECT_EQ(layout.height, -11200);
    EXPECT_EQ(layout.PageCount(), 2);
    // Without any bytes there is no header either, and so not even one blank page.
    EXPECT_EQ(ReadFormLayout("").PageCount(), 0);
}

// The count is the height divided by 11200, rounded down, plus one: 11199 gives 0 + 1, while 11200
// gives 1 + 1. A form that ends exactly on a page edge therefore counts the page after it.
TEST(FormLayout, PageCountsByHeight)
{
    const struct
    {
        int height;
        int pages;
    } cases[] = {{1, 1}, {11199, 1}, {11200, 2}, {22399, 2}, {22400, 3}};
    for (const auto& c : cases) {
        const FormLayout layout =
            ReadFormLayout(Compile("form USX height=" + std::to_string(c.height) + " width=9400\n"));
        EXPECT_EQ(layout.PageCount(), c.pages) << c.height;
    }
}

TEST(FormLayout, AHeaderHeightNoFormCanSpanRefusesTheLayout)
{
    // The height is patched into a compiled layout: the compiler itself refuses these.
    const std::string bytes = Compile("form USX height=1000 width=9400\nhidden H\n");
    // A valid height is zero or negative, down to and including -kLayoutMaxHeight. One unit
    // further, or any positive height, refuses the layout.
    const struct
    {
        int32_t height;
        size_t items; // 0: refused
    } cases[] = {{-1000, 2},     {-kLayoutMaxHeight, 2}, {-kLayoutMaxHeight - 1, 0}, {0, 2}, {1, 0}, {50000, 0},
                 {INT32_MIN, 0}, {INT32_MAX, 0}};
    for (const auto& c : cases) {
        std::string patched = bytes;
        // The height is written lowest byte first: -1000 is 0xFFFFFC18 and becomes 18 FC FF FF.
        // Going through uint32_t keeps the shift free of sign bits.
        for (size_t i = 0; i < 4; ++i)
            patched[FormLayoutHeader::kHeight + i] = char(uint32_t(c.height) >> (8 * i) & 0xFF);
        const FormLayout layout = ReadFormLayout(patched);
        // The two items are the header and the hidden record. A refusal drops both, though the
        // hidden record itself is undamaged.
        EXPECT_EQ(layout.items.size(), c.items) << c.height;
        // A refused layout says why, in words a user can be shown.
        EXPECT_EQ(layout.damage.empty(), c.items > 0) << c.height << ": " << layout.damage;
        if (c.items == 0) {
            EXPECT_NE(layout.damage.find("height"), std::string::npos) << c.height;
        }
        // The page count must stay within its bounds for refused layouts too, as a caller may ask
        // for it without looking at the damage.
        EXPECT_GE(layout.PageCount(), 0) << c.height;
        EXPECT_LE(layout.PageCount(), kLayoutMaxPages) << c.height;
    }
    CompiledLayout compiled;
    std::string error;
    // The compiler keeps the same limit as the reader, on the positive height of the source.
    EXPECT_FALSE(
        CompileLayout("form USX height=" + std::to_string(kLayoutMaxHeight + 1) + " width=9400\n", compiled, error));
}

// Coordinates at the ends of 32 bits (a damaged or foreign layout) are held within the
// limit, so a box's other edge and the page count are worked out without overflow; a
// form whose height is not below its top still prints on one page.
TEST(FormLayout, ExtremeCoordinatesAreHeldWithinTheLimit)
{
    std::string bytes = Compile("form USX height=1000 width=9400\nentry N at=0,0 size=10,10\n");
    // Writes one 32-bit value into bytes, lowest byte first. Both passes change the same string,
    // which needs no fresh copy because each pass overwrites all four fields.
    const auto put = [&](size_t at, int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char(uint32_t(value) >> (8 * i));
    };
    // (A header with such a height refuses the whole layout, above; here the header stays.)
    for (const int32_t extreme : {INT32_MIN, INT32_MAX}) {
        // kBox counts from the start of the record, so the header's size is added to reach the
        // entry's box.
        const size_t box = FormLayoutHeader::kSize + FormEntryItem::kBox;
        for (size_t field = 0; field < 16; field += 4)
            put(box + field, extreme);
        const FormLayout layout = ReadFormLayout(bytes);
        ASSERT_EQ(layout.items.size(), 2u);
        const LayoutItem& entry = layout.items[1];
        const int32_t held = extreme < 0 ? -kLayoutCoordinateLimit : kLayoutCoordinateLimit;
        EXPECT_EQ(entry.top, held);
        EXPECT_EQ(entry.width, held);
        // Y falls going down, so the top edge has the larger number. A positive height turns the
        // box over, and the two edges must still come in this order.
        EXPECT_GE(entry.BoxTop(), entry.BoxBottom());
        EXPECT_EQ(layout.PageCount(), 1);
    }
}

TEST(FormLayout, AnEmptyTextIsThirtyNineBytes)
{
    const FormLayout layout =
        ReadFormLayout(Compile("form USX height=1000 width=9400\ntext at=0,0 size=10,10 \"\"\nhidden H\n"));
    ASSERT_EQ(layout.items.size(), 3u);
    EXPECT_TRUE(layout.items[1].text.empty());
    // The start of the next record shows the length of this one: an empty text adds nothing to the
    // fixed part.
    EXPECT_EQ(layout.items[2].offset, FormLayoutHeader::kSize + FormTextItem::kFixedSize);
}

TEST(FormLayout, TheWalkStopsBeforeARecordThatIsCutShort)
{
    const std::string bytes = Compile(kEveryRecord);
    const FormLayout whole = ReadFormLayout(bytes);
    // Starts at 1, as a cut inside the header is another matter: here the header must be whole for
    // the walk to begin.
    for (size_t i = 1; i < whole.items.size(); ++i) {
        const size_t start = whole.items[i].offset;
        // Every cut inside the record (its first byte up to one short of its end) leaves
        // only the records before it; the copy has no spare bytes for a read to reach.
        for (const size_t cut : {start + 1, start + 2, start + 38, start + 40, start + 106, start + 353}) {
            // A record ends where the next one starts; the last ends with the bytes.
            const size_t end = i + 1 < whole.items.size() ? whole.items[i + 1].offset : bytes.size();
            // A cut at or past the end would leave this record whole, so short records take fewer
            // of the cuts.
            if (cut >= end)
                continue;
            const std::string shortened = bytes.substr(0, cut);
            const FormLayout layout = ReadFormLayout(shortened);
            // Items 0 to i - 1 remain, the header among them.
            EXPECT_EQ(layout.items.size(), i) << "cut at " << cut;
            EXPECT_EQ(layout.damage, "the record at byte " + std::to_string(start) + " is cut short") << cut;
        }
    }
}

TEST(FormLayout, AnUnknownTypeEndsTheWalkThere)
{
    std::string bytes = Compile(kEveryRecord);
    const FormLayout whole = ReadFormLayout(bytes);
    // None of these values is the type of a record.
    for (const uint8_t type : {uint8_t(3), uint8_t(5), uint8_t(255)}) {
        std::string changed = bytes;
        // The type is the first byte of a record, so changing that byte alone is enough; the rest
        // of the record stays as it was.
        changed[whole.items[4].offset] = char(type);
        const FormLayout layout = ReadFormLayout(changed);
        // Items 0 to 3 remain. The sound records after the changed one are lost as well, since
        // without a known type there is no telling where the next record starts.
        EXPECT_EQ(layout.items.size(), 4u) << int(type);
        EXPECT_EQ(layout.damage, "byte " + std::to_string(whole.items[4].offset) + " starts no record (type " +
                                     std::to_string(type) + ")");
    }
    // An empty damage text is the sign of a layout read to its end.
    EXPECT_EQ(whole.damage, "");
}

TEST(FormLayout, TextsAreReadWithinTheirFields)
{
    // A long static text is kept to its first 2047 bytes but the walk goes on after it.
    const std::string longText(3000, 'a');
    const FormLayout layout = ReadFormLayout(Compile("form USX height=1000 width=9400\ntext at=0,0 size=10,10 \"" +
                                                     longText + "\"\nentry After at=0,0 size=10,10\n"));
    ASSERT_EQ(layout.items.size(), 3u);
    EXPECT_EQ(layout.items[1].text.size(), kLayoutMaxDrawnText);
    // The full stored length is kept beside the shortened text; the walk has to step over all 3000
    // bytes to find the entry After.
    EXPECT_EQ(layout.items[1].textLength, 3000u);
    EXPECT_EQ(layout.items[2].name, "After");

    // A name field without its NUL gives its 64 bytes, never the bytes after it.
    std::string bytes = Compile("form USX height=1000 width=9400\nentry N at=0,0 size=10,10\n");
    const size_t name = FormLayoutHeader::kSize + FormEntryItem::kName;
    // Fills the whole field, the place of the NUL included, so only the field's size can end the
    // name.
    for (size_t i = 0; i < kLayoutNameField; ++i)
        bytes[name + i] = 'n';
    const FormLayout unterminated = ReadFormLayout(bytes);
    ASSERT_EQ(unterminated.items.size(), 2u);
    EXPECT_EQ(unterminated.items[1].name, std::string(kLayoutNameField, 'n'));
}

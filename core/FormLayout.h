#pragma once
// FormLayout: the binary layout of one form, an entry of its module's data archive named
// after the form. Records of nine types are packed back to back, little-endian, without
// padding; the first byte of each is its type, which fixes its size (a text record adds
// its text). Coordinates are twips (1/1440 inch) with y growing upward from the top edge
// (y = 0); a box is top y, left x, a negative height and a positive width.
//
// This header is the one definition of the records: the layout compiler (tools/) writes
// them with these offsets and every reader (the form window, the page renderer, the
// decimals lookup) reads them through ReadFormLayout, which checks every record against
// the entry's size and reads fixed texts only within their fields.

#include "platform/system/Constants.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTaxModule;

// ---- Record types ----
inline constexpr uint8_t kLayoutHeader = 0;
inline constexpr uint8_t kLayoutText = 1;
inline constexpr uint8_t kLayoutEntry = 2;
inline constexpr uint8_t kLayoutLine = 4;
inline constexpr uint8_t kLayoutRadio = 8;
inline constexpr uint8_t kLayoutCheck = 16;
inline constexpr uint8_t kLayoutChoice = 32;
inline constexpr uint8_t kLayoutShape = 64;
inline constexpr uint8_t kLayoutHidden = 128;

// Fixed text fields hold their text and a NUL within this many bytes.
inline constexpr size_t kLayoutNameField = 64;
inline constexpr size_t kLayoutCaptionField = 256;
// A static text longer than this is drawn cut to it.
inline constexpr size_t kLayoutMaxDrawnText = 2047;
// The page band of a printed form: a layout taller than this prints on more pages.
inline constexpr int kLayoutPageHeight = 11200;
// The most pages one form's layout may span: a header taller than that (or with a height
// that is not negative) is a damaged layout, and the whole layout is refused.
inline constexpr int kLayoutMaxPages = 50;
inline constexpr int kLayoutMaxHeight = kLayoutMaxPages * kLayoutPageHeight - 1;
// Every coordinate and size read from a layout is held within this far from 0 either
// way (about 2,900 inches, hundreds of pages): a damaged or foreign layout cannot make
// the sums and differences the readers draw with overflow.
inline constexpr int32_t kLayoutCoordinateLimit = 1 << 22;

// ---- Byte offsets of the fields of each record ----
// LayoutFont (4 bytes): face kind, size in points, style bits, weight in hundreds.
struct LayoutFontBytes
{
    static constexpr size_t kKind = 0, kPoints = 1, kStyle = 2, kWeight = 3;
};
// A box is four int32 in a row: top, left, height, width.
struct LayoutBoxBytes
{
    static constexpr size_t kTop = 0, kLeft = 4, kHeight = 8, kWidth = 12;
};
struct FormLayoutHeader
{
    static constexpr size_t kSize = 26;
    static constexpr size_t kFont = 2, kHeight = 6, kWidth = 10, kBackColor = 14, kTextColor = 18;
};
struct FormTextItem
{
    static constexpr size_t kFixedSize = 39; // plus the text
    static constexpr size_t kBorder = 1, kFont = 2, kAlign = 6, kBox = 7, kLeaderX = 23, kOpaque = 27, kVisible = 28,
                            kBackColor = 29, kTextColor = 33, kLength = 37, kText = 39;
};
struct FormEntryItem
{
    static constexpr size_t kSize = 107;
    static constexpr size_t kBorder = 1, kMoneyFormat = 2, kItem = 8, kPlaces = 10, kAlign = 11, kOccurrence = 12,
                            kBox = 14, kVisible = 30, kName = 31, kBackColor = 95, kTextColor = 99, kBoundSlot = 103;
};
struct FormLineItem
{
    static constexpr size_t kSize = 22;
    // Each end is y, then x.
    static constexpr size_t kColor = 1, kFromY = 6, kFromX = 10, kToY = 14, kToX = 18;
};
struct FormRadioItem
{
    static constexpr size_t kSize = 615;
    static constexpr size_t kFont = 1, kVisible = 5, kBox = 6, kOccurrence = 22, kItem = 24, kTextAlign = 26,
                            kName = 27, kCaption = 91, kGroup = 347, kBackColor = 603, kTextColor = 607,
                            kBoundSlot = 611;
};
// Not the radio record's offsets: the "boxed" byte at 6 moves the rest by one, and there
// is no background colour.
struct FormCheckItem
{
    static constexpr size_t kSize = 612;
    static constexpr size_t kFont = 1, kVisible = 5, kBoxed = 6, kBox = 7, kOccurrence = 23, kItem = 25,
                            kTextAlign = 27, kName = 28, kCaption = 92, kGroup = 348, kTextColor = 604,
                            kBoundSlot = 608;
};
struct FormChoiceItem
{
    static constexpr size_t kSize = 354;
    static constexpr size_t kVisible = 5, kBox = 6, kFieldOffset = 22, kItem = 24, kName = 26, kBackColor = 346,
                            kBoundSlot = 350;
};
struct FormShapeItem
{
    static constexpr size_t kSize = 31;
    static constexpr size_t kKind = 1, kPenStyle = 2, kPenWidth = 3, kBox = 5, kPenColor = 23, kFillColor = 27;
};
struct FormHiddenItem
{
    static constexpr size_t kSize = 358;
    static constexpr size_t kBox = 6, kOccurrence = 22, kItem = 24, kName = 26, kBoundSlot = 354;
};

// The size of the record that starts at `at`: 0 when its type byte is none of the nine
// or the record does not fit wholly within the layout (either ends the walk).
size_t LayoutRecordSize(std::string_view layout, size_t at);

// ---- The layout as the readers use it ----

struct LayoutFont
{
    uint8_t kind = 0;   // 0 "Arial", 1 "Wingdings", 2 and 4 arrow marks, other: no face named
    uint8_t points = 0; // the height is points x -20 logical units
    uint8_t style = 0;  // 1 underline, 2 italic, 4 strike-out
    uint8_t weight = 0; // in hundreds
    bool operator==(const LayoutFont&) const = default;
};

// One record, decoded. Fields a type does not have keep their defaults.
struct LayoutItem
{
    uint8_t type = 0;
    size_t offset = 0; // where the record starts in the entry
    // The box as stored (height negative); a line's first end is (left, top) and its
    // second (right, bottom) in `toX`, `toY`.
    int32_t top = 0, left = 0, height = 0, width = 0;
    int32_t toX = 0, toY = 0;
    LayoutFont font;
    bool visible = true;
    bool border = false;
    bool opaque = false;
    bool boxed = false;
    uint8_t align = 0; // DrawText flags (text, entry) or SetTextAlign value (radio, check)
    int32_t leaderX = 0;
    COLORREF backColor = 0xFFFFFF;
    COLORREF textColor = 0;
    uint16_t moneyFormat = 0;
    uint8_t places = 0; // decimal places, or a text field's length limit (0 = 25)
    int16_t item = 0;
    int16_t occurrence = 0;
    int16_t fieldOffset = 0; // choice records: added to the field number found
    uint8_t shapeKind = 0, penStyle = 0, penWidth = 0;
    std::string name;      // field records
    std::string text;      // text records (at most kLayoutMaxDrawnText bytes); radio and check captions
    std::string group;     // radio and check records
    size_t textLength = 0; // the text record's stored length

    bool IsField() const
    {
        return type == kLayoutEntry || type == kLayoutRadio || type == kLayoutCheck || type == kLayoutChoice ||
               type == kLayoutHidden;
    }
    // The entry named "Exit" (any case) is the place of the form's back button.
    bool IsExitPlace() const;
    // Top and bottom of the box whatever the sign of its height (top >= bottom, y up).
    int32_t BoxTop() const { return height <= 0 ? top : top + height; }
    int32_t BoxBottom() const { return height <= 0 ? top + height : top; }
};

struct FormLayout
{
    bool hasHeader = false;
    LayoutFont font;    // selected before any record is drawn
    int32_t height = 0; // the lowest y of the form (negative)
    int32_t width = 0;
    COLORREF backColor = 0xFFFFFF;
    COLORREF textColor = 0;
    std::vector<LayoutItem> items; // every record in order, the header included
    size_t size = 0;               // bytes of the entry
    // What is wrong with the bytes, in words a user can be shown ("the record at byte
    // 3257 is cut short"); empty when every byte was read as a record.
    std::string damage;

    bool IsEmpty() const { return items.empty(); }
    // The pages of a printed copy: -height / 11200 + 1 (at least 1); 0 without records.
    int PageCount() const;
};

// Walks the entry's records until its end, an unknown type or a record that does not
// fit, and decodes each one, its coordinates held within kLayoutCoordinateLimit. What
// stops the walk before the end is named in `damage`.
FormLayout ReadFormLayout(std::string_view bytes);

// Reads the layout entry named after the form from the module's archive; false (an
// empty layout) when the entry is missing, empty or cannot be read, or its bytes are
// damaged anywhere. `problem`, when given, then says what is wrong ("its layout is
// damaged (...)"), as the end of a sentence that names the form.
bool ReadFormLayoutEntry(CTaxModule* module, WORD form, FormLayout& layout, std::string* problem = nullptr);
// The same, as the module keeps it once read (CTaxModule::GetFormLayout).
bool LoadFormLayout(CTaxModule* module, WORD form, FormLayout& layout);

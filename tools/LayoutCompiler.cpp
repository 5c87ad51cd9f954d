/*
 * Turns the text source of a form layout into a form name and one string of binary records.
 * CompileLayout cuts the source into lines and feeds them in order to a single CCompiler, which
 * splits each into tokens, sorts these into settings, bare words and one quoted text, and calls
 * the method for that kind of line. Most of those methods fill a CRecord and append its bytes.
 * Line order matters: form comes first, and the font, page offset, item counter and amount columns
 * set by one line carry over to later ones. A mistake throws CLayoutError, which ends the compile.
 */
#include "tools/LayoutCompiler.h"

#include "platform/system/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

// Windows DrawText and SetTextAlign values the layout records carry.
constexpr int kDtCenter = 0x1;
constexpr int kDtRight = 0x2;
constexpr int kDtVCenter = 0x4;
constexpr int kDtBottom = 0x8;
// Caption alignment of radio and check records uses this second set of numbers, which must not be
// mixed with the kDt flags: center is 6 here but 1 there.
constexpr int kTaLeft = 0;
constexpr int kTaRight = 2;
constexpr int kTaCenter = 6;
// Nothing on a form lies farther out than this; larger numbers are typing mistakes.
constexpr long kMaxCoordinate = 1'000'000;
// An amount line's caption and box are this tall.
constexpr int kAmountHeight = 220;

// Advance widths of the printable ASCII characters (32 to 126) of the proportional face
// in thousandths of its em (the widths every Arial-compatible face shares), so that an
// amount line's caption box ends where its text does and the dot leader starts there.
constexpr short kFaceWidths[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // space to /
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // 0 to ?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @ to O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // P to _
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // ` to o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};     // p to ~

// The width of a text in layout units at a size in points (an em is points x 20).
long TextWidth(const std::string& text, int points)
{
    long thousandths = 0;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes outside the table, such as accented letters, count as 556, the width of a digit.
        // The text must already be in its one-byte encoding, or a letter of several bytes would be
        // counted several times.
        thousandths += u >= 32 && u < 127 ? kFaceWidths[u - 32] : 556;
    }
    // Multiplying before dividing keeps the fraction until the end: "Tax" is 611 + 556 + 500 =
    // 1667 thousandths, and at 8 points 1667 * 160 / 1000 gives 266 units.
    return thousandths * points * 20 / 1000;
}

struct Token
{
    std::string key;   // empty for a bare word or a lone quoted text
    std::string value; // the word, the text, or the value after '='
    // Tells "bold" in quotes, which is a text, from the bare word bold, which is a flag.
    bool quoted = false;
};

// Carries the message alone; CompileLayout adds the line number, since the parsing helpers do not
// know it.
class CLayoutError
{
public:
    explicit CLayoutError(std::string text) : m_text(std::move(text)) {}
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// Being noreturn, it may stand at the end of a function that returns a value, as in MoneyFormat
// and TextAlign, without a return after it.
[[noreturn]] void Fail(const std::string& text)
{
    throw CLayoutError(text);
}

std::vector<Token> Tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // A '#' starts a comment only where a token would begin, so the one in color=#FF0000 stays
        // part of the value.
        if (i >= line.size() || line[i] == '#')
            break;
        Token token;
        std::string word;
        bool inKey = true;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            const char c = line[i];
            if (c == '"') {
                std::string text;
                for (++i; i < line.size() && line[i] != '"'; ++i) {
                    if (line[i] == '\\' && i + 1 < line.size())
                        ++i;
                    text += line[i];
                }
                if (i >= line.size())
                    Fail("a text in quotes is not closed");
                ++i;
                word += text;
                token.quoted = true;
                continue;
            }
            // Only the first '=' outside quotes ends the key; a later one belongs to the value, so
            // a=b=c has the key a and the value b=c.
            if (c == '=' && inKey && !token.quoted) {
                token.key = word;
                word.clear();
                inKey = false;
                ++i;
                continue;
            }
            word += c;
            ++i;
        }
        token.value = word;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Accepts a whole decimal number with an optional minus sign; a plus sign, a blank or an empty
// text fails.
long ParseNumber(const std::string& text, const std::string& what)
{
    long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end pointer is compared as
    // well: 12a would otherwise pass as 12. A number too large for a long also ends up here,
    // through the error code.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        Fail(what + " is not a number: \"" + text + "\"");
    if (value < -kMaxCoordinate || value > kMaxCoordinate)
        Fail(what + " is out of range: " + text);
    return value;
}

// Cuts at the first comma only, so 1,2,3 fails because "2,3" is not a number. A blank after the
// comma fails too, since Tokenize has already ended the token there.
std::pair<long, long> ParsePair(const std::string& text, const std::string& what)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        Fail(what + " needs two numbers, as 100,200");
    return {ParseNumber(text.substr(0, comma), what), ParseNumber(text.substr(comma + 1), what)};
}

// Reads the digits as 0xRRGGBB and then swaps red and blue: #FF8000 is read as 0xFF8000 and
// returned as 0x0080FF.
uint32_t ParseColour(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        Fail("a colour is written #RRGGBB, not \"" + text + "\"");
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = char(std::tolower(static_cast<unsigned char>(text[i])));
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            Fail("a colour is written #RRGGBB, not \"" + text + "\"");
        rgb = rgb << 4 | uint32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
    }
    // COLORREF: 0x00BBGGRR.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// Keeps empty parts and returns at least one part even for an empty text, which is why ParseFont
// may read parts[0] without a check.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// LayoutFont: face kind, points, style bits, weight in hundreds.
std::array<uint8_t, 4> ParseFont(const std::string& text)
{
    const std::vector<std::string> parts = Split(text, ',');
    static const std::map<std::string, uint8_t> kFaces = {
        {"arial", 0}, {"symbol", 1}, {"arrow", 2}, {"default", 3}, {"arrow4", 4}};
    const auto face = kFaces.find(parts[0]);
    if (face == kFaces.end())
        Fail("unknown font face \"" + parts[0] + "\" (arial, symbol, arrow, arrow4, default)");
    if (parts.size() < 2)
        Fail("a font needs its size in points, as arial,8");
    const long points = ParseNumber(parts[1], "font size");
    if (points < 1 || points > 255)
        Fail("font size out of range: " + parts[1]);
    // Starts as regular weight, 4 for 400, and bold raises it to 7. The words after the size may
    // come in any order: arial,10,bold,italic gives {0, 10, 2, 7}.
    std::array<uint8_t, 4> font = {face->second, uint8_t(points), 0, 4};
    for (size_t i = 2; i < parts.size(); ++i) {
        if (parts[i] == "bold")
            font[3] = 7;
        else if (parts[i] == "underline")
            font[2] |= 1;
        else if (parts[i] == "italic")
            font[2] |= 2;
        else if (parts[i] == "strike")
            font[2] |= 4;
        else
            Fail("unknown font style \"" + parts[i] + "\"");
    }
    return font;
}

// Joins the parts into one set of flags: right+vcenter is 2 | 4 = 6. Left and top have no bit of
// their own, so they add nothing and an alignment of 0 means both.
int ParseAlign(const std::string& text)
{
    int flags = 0;
    for (const std::string& part : Split(text, '+')) {
        if (part == "left" || part == "top")
            continue;
        if (part == "center")
            flags |= kDtCenter;
        else if (part == "right")
            flags |= kDtRight;
        else if (part == "vcenter")
            flags |= kDtVCenter;
        else if (part == "bottom")
            flags |= kDtBottom;
        else
            Fail("unknown alignment \"" + part + "\"");
    }
    return flags;
}

// One record being filled: fixed size, little-endian fields at their offsets.
class CRecord
{
public:
    // The whole record starts as zeros, so a field that a method leaves unset reads as 0 and a
    // text field is already filled with NULs. Byte 0 holds the record type.
    CRecord(unsigned char type, size_t size) : m_bytes(size, '\0') { m_bytes[0] = char(type); }
    // Keeps the low eight bits without a check, so callers limit the value first, as is done for
    // font sizes, places= and pen widths.
    void U8(size_t at, long v) { m_bytes[at] = char(uint8_t(v)); }
    void I16(size_t at, long v)
    {
        if (v < INT16_MIN || v > INT16_MAX)
            Fail("a number does not fit its 16-bit field: " + std::to_string(v));
        U8(at, v & 0xFF);
        U8(at + 1, (v >> 8) & 0xFF);
    }
    void U16(size_t at, size_t v)
    {
        if (v > 0xFFFF)
            Fail("a number does not fit its 16-bit field: " + std::to_string(v));
        U8(at, long(v & 0xFF));
        U8(at + 1, long(v >> 8));
    }
    // Negative numbers go out in two's complement, low byte first: -220 is stored as 24 FF FF FF.
    void I32(size_t at, long v)
    {
        for (int i = 0; i < 4; ++i)
            U8(at + size_t(i), (uint32_t(int32_t(v)) >> (8 * i)) & 0xFF);
    }
    void Font(size_t at, const std::array<uint8_t, 4>& font)
    {
        U8(at + LayoutFontBytes::kKind, font[0]);
        U8(at + LayoutFontBytes::kPoints, font[1]);
        U8(at + LayoutFontBytes::kStyle, font[2]);
        U8(at + LayoutFontBytes::kWeight, font[3]);
    }
    // A NUL-terminated text within a field of `field` bytes.
    void Text(size_t at, size_t field, const std::string& text, const std::string& what)
    {
        // A text as long as the field is refused too, because the last byte must remain NUL to end
        // it.
        if (text.size() >= field)
            Fail(what + " is longer than " + std::to_string(field - 1) + " bytes");
        // Replaces exactly as many bytes as it inserts, so the record keeps its size and the
        // fields behind stay at their offsets.
        m_bytes.replace(at, text.size(), text);
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Holds everything that lasts from line to line, so each layout needs a new instance. After a
// failure it must not be used again: the marks of the broken line are still set and its record may
// already have been appended.
class CCompiler
{
public:
    void Line(std::string_view line)
    {
        std::vector<Token> tokens = Tokenize(line);
        if (tokens.empty())
            return;
        // Settings, words and text belong to one line; without this reset the next record would
        // inherit them.
        m_options.clear();
        m_flags.clear();
        m_text.reset();
        const std::string kind = tokens[0].value;
        if (!tokens[0].key.empty() || tokens[0].quoted)
            Fail("a line begins with what it makes (form, text, entry ...)");
        size_t next = 1;
        std::string name;
        if (TakesName(kind)) {
            // The name must be a bare word, so a line such as entry at=100,200 is reported as
            // lacking its name instead of taking the setting for one.
            if (tokens.size() < 2 || !tokens[1].key.empty() || tokens[1].quoted)
                Fail(kind + " needs a name after it");
            name = tokens[1].value;
            next = 2;
        }
        for (size_t i = next; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
            // Sorts the remaining tokens by shape, in any order. A repeated bare word is harmless
            // in a set, while a repeated setting fails because it would be unclear which value
            // counts.
            if (token.key.empty() && token.quoted) {
                if (m_text)
                    Fail("only one text in quotes per line");
                m_text = token.value;
            } else if (token.key.empty()) {
                m_flags.insert(token.value);
            } else if (!m_options.emplace(token.key, token.value).second) {
                Fail("\"" + token.key + "\" is given twice");
            }
        }
        if (kind != "form" && !m_haveForm)
            Fail("the layout must begin with its \"form\" line");
        if (kind == "form")
            Form(name);
        else if (kind == "page")
            Page(name);
        else if (kind == "text")
            Text();
        else if (kind == "entry")
            Entry(name, Option("at"), Option("size"));
        else if (kind == "line")
            LineRecord();
        else if (kind == "radio")
            Button(kLayoutRadio, name);
        else if (kind == "check")
            Button(kLayoutCheck, name);
        else if (kind == "choice")
            Choice(name);
        else if (kind == "shape")
            Shape(name);
        else if (kind == "hidden")
            Hidden(name);
        else if (kind == "amounts")
            Amounts();
        else if (kind == "amount")
            Amount(name);
        else
            Fail("unknown record \"" + kind + "\"");
        // Runs after the record's method, as only then is it known which settings that kind of
        // record asked for.
        CheckAllUsed();
    }

    // Call it once after the last line. The form name travels beside the records because the
    // header record does not contain it.
    CompiledLayout Finish()
    {
        if (!m_haveForm)
            Fail("the layout has no \"form\" line");
        return {m_formName, m_records};
    }

private:
    static bool TakesName(const std::string& kind)
    {
        return kind == "form" || kind == "page" || kind == "entry" || kind == "radio" || kind == "check" ||
               kind == "choice" || kind == "shape" || kind == "hidden" || kind == "amount";
    }

    // The value of a setting; required ones fail when missing.
    std::string Option(const std::string& key, const char* fallback = nullptr)
    {
        // Marks the key as known even when it is absent. Each setting a record supports must
        // therefore be looked up on every path that allows it, or CheckAllUsed will reject it as
        // unknown.
        m_used.insert(key);
        const auto it = m_options.find(key);
        if (it != m_options.end())
            return it->second;
        if (!fallback)
            Fail("\"" + key + "=\" is missing");
        return fallback;
    }
    bool Has(const std::string& key)
    {
        m_used.insert(key);
        return m_options.count(key) != 0;
    }
    bool Flag(const std::string& flag)
    {
        m_usedFlags.insert(flag);
        return m_flags.count(flag) != 0;
    }
    // Compares what the line gave with what the record's method asked for, so a misspelt setting
    // stops the compile instead of being dropped silently. A new setting needs no list to be kept:
    // looking it up is enough.
    void CheckAllUsed()
    {
        for (const auto& [key, value] : m_options)
            if (!m_used.count(key))
                Fail("unknown setting \"" + key + "\"");
        for (const std::string& flag : m_flags)
            if (!m_usedFlags.count(flag))
                Fail("unknown word \"" + flag + "\"");
        if (m_text && !m_textUsed)
            Fail("this record takes no text in quotes");
        m_used.clear();
        m_usedFlags.clear();
        m_textUsed = false;
    }

    // Top y of a record whose top lies y below the top of the current page.
    long Top(long y) const { return -(y + m_pageOffset); }
    // Gives the record's place in the keyboard order. An explicit item= also moves the counter, so
    // after item=10 the next record without one gets 11. Each call without item= uses up a number,
    // so call it once per record.
    long Item()
    {
        if (Has("item")) {
            const long item = ParseNumber(Option("item"), "item");
            m_nextItem = item + 1;
            return item;
        }
        return m_nextItem++;
    }
    // Without font= a record takes the font of the form line, which is one reason that line has to
    // come first.
    std::array<uint8_t, 4> FontOption() { return Has("font") ? ParseFont(Option("font")) : m_font; }
    uint32_t Colour(const std::string& key, uint32_t fallback)
    {
        return Has(key) ? ParseColour(Option(key)) : fallback;
    }
    long Occurrence() { return Has("occ") ? ParseNumber(Option("occ"), "occ") : 0; }
    std::string Encoded(const std::string& text) const { return Utf8ToCp1252(text); }
    // Writes the four box fields relative to the offset where the box begins in the record. Up is
    // positive in the stored values, so top and height are both negated: on page 1, at=100,300
    // size=2000,220 gives top -300, left 100, height -220 and width 2000.
    void Box(CRecord& record, size_t box, const std::string& at, const std::string& size)
    {
        const auto [x, y] = ParsePair(at, "at");
        const auto [w, h] = ParsePair(size, "size");
        if (w < 0 || h < 0)
            Fail("a size is given as positive width,height");
        record.I32(box + LayoutBoxBytes::kTop, Top(y));
        record.I32(box + LayoutBoxBytes::kLeft, x);
        record.I32(box + LayoutBoxBytes::kHeight, -h);
        record.I32(box + LayoutBoxBytes::kWidth, w);
    }
    void Append(const CRecord& record) { m_records += record.Bytes(); }

    void Form(const std::string& name)
    {
        if (m_haveForm)
            Fail("a layout has one \"form\" line");
        if (name.size() >= kLayoutNameField)
            Fail("the form name is too long");
        m_haveForm = true;
        m_formName = name;
        m_font = ParseFont(Option("font", "arial,8"));
        CRecord header(kLayoutHeader, FormLayoutHeader::kSize);
        header.Font(FormLayoutHeader::kFont, m_font);
        const long height = ParseNumber(Option("height"), "height");
        if (height <= 0 || height > kLayoutMaxHeight)
            Fail("the form's height is given as a positive number of at most " + std::to_string(kLayoutMaxHeight) +
                 " twips");
        // Stored negative like the box heights, though the source gives it as a positive number.
        header.I32(FormLayoutHeader::kHeight, -height);
        header.I32(FormLayoutHeader::kWidth, ParseNumber(Option("width"), "width"));
        header.I32(FormLayoutHeader::kBackColor, Colour("back", 0xFFFFFF));
        header.I32(FormLayoutHeader::kTextColor, Colour("color", 0));
        Append(header);
    }

    // Writes no record. It shifts the y of the lines that follow, so each page can be written with
    // y counted from its own top; page 1 has the offset 0. Item numbers run on across pages.
    void Page(const std::string& number)
    {
        const long page = ParseNumber(number, "page");
        if (page < 1)
            Fail("pages count from 1");
        m_pageOffset = (page - 1) * kLayoutPageHeight;
    }

    void Text()
    {
        m_textUsed = true;
        const std::string text = Encoded(m_text.value_or(""));
        // Measured after encoding, because the length field must count the bytes that are really
        // appended.
        if (text.size() > 0xFFFF)
            Fail("a text is longer than 65535 bytes");
        CRecord record(kLayoutText, FormTextItem::kFixedSize);
        record.U8(FormTextItem::kBorder, Flag("border"));
        record.Font(FormTextItem::kFont, FontOption());
        record.U8(FormTextItem::kAlign, Has("align") ? ParseAlign(Option("align")) : 0);
        Box(record, FormTextItem::kBox, Option("at"), Option("size"));
        record.I32(FormTextItem::kLeaderX, Has("leader") ? ParseNumber(Option("leader"), "leader") : 0);
        record.U8(FormTextItem::kOpaque, Flag("opaque"));
        record.U8(FormTextItem::kVisible, !Flag("hidden"));
        record.I32(FormTextItem::kBackColor, Colour("back", 0xFFFFFF));
        record.I32(FormTextItem::kTextColor, Colour("color", 0));
        record.U16(FormTextItem::kLength, text.size());
        Append(record);
        // The text follows its fixed part directly and without a NUL, so a reader finds the next
        // record only through the length field.
        m_records += text;
    }

    // Returns the format bits: whole is 1, whole00 is 1 | 4 = 5 and cents is 0. A money= on the
    // line wins over the fallback.
    uint16_t MoneyFormat(const std::string& fallback)
    {
        const std::string money = Option("money", fallback.c_str());
        if (money == "whole")
            return 1;
        if (money == "whole00")
            return 1 | 4;
        if (money == "cents")
            return 0;
        Fail("money is whole, whole00 or cents, not \"" + money + "\"");
    }

    // Position and size come in as text because Amount builds them itself, while an entry line
    // passes its own at= and size=. Amount also supplies the money format and the frame.
    void Entry(const std::string& name, const std::string& at, const std::string& size,
               const std::string& moneyDefault = "cents", bool framed = false)
    {
        CRecord record(kLayoutEntry, FormEntryItem::kSize);
        // For an amount line framed is already true, so the word border is not looked up and would
        // be reported as unknown there.
        record.U8(FormEntryItem::kBorder, framed || Flag("border"));
        record.U16(FormEntryItem::kMoneyFormat, MoneyFormat(moneyDefault));
        // "Exit" is the place of the form's back button, not a field: it takes no place
        // in the keyboard order.
        const bool exitPlace = name.size() == 4 && std::equal(name.begin(), name.end(), "exit", [](char a, char b) {
                                   return std::tolower(static_cast<unsigned char>(a)) == b;
                               });
        // An Exit entry without item= gets 0 and leaves the counter alone: after item 1 comes Exit
        // with 0, and the next entry gets 2. Letter case does not matter, and an explicit item= is
        // still honoured.
        record.I16(FormEntryItem::kItem, exitPlace && !Has("item") ? 0 : Item());
        if (Has("places") && Has("maxlen"))
            Fail("an entry has either places= or maxlen=");
        // Both settings are stored in the same byte, which is why an entry may have only one of
        // them.
        if (Has("places") || Has("maxlen")) {
            const long byte =
                Has("places") ? ParseNumber(Option("places"), "places") : ParseNumber(Option("maxlen"), "maxlen");
            if (byte < 0 || byte > 255)
                Fail("places and maxlen lie between 0 and 255");
            record.U8(FormEntryItem::kPlaces, byte);
        }
        record.U8(FormEntryItem::kAlign, Has("align") ? ParseAlign(Option("align")) : 0);
        record.I16(FormEntryItem::kOccurrence, Occurrence());
        Box(record, FormEntryItem::kBox, at, size);
        record.U8(FormEntryItem::kVisible, !Flag("hidden"));
        record.Text(FormEntryItem::kName, kLayoutNameField, Encoded(name), "a field name");
        record.I32(FormEntryItem::kBackColor, Colour("back", 0xFFFFFF));
        record.I32(FormEntryItem::kTextColor, Colour("color", 0));
        Append(record);
    }

    void LineRecord()
    {
        CRecord record(kLayoutLine, FormLineItem::kSize);
        record.I32(FormLineItem::kColor, Colour("color", 0));
        const auto [x1, y1] = ParsePair(Option("from"), "from");
        const auto [x2, y2] = ParsePair(Option("to"), "to");
        record.I32(FormLineItem::kFromY, Top(y1));
        record.I32(FormLineItem::kFromX, x1);
        record.I32(FormLineItem::kToY, Top(y2));
        record.I32(FormLineItem::kToX, x2);
        Append(record);
    }

    int TextAlign()
    {
        const std::string align = Option("textalign", "left");
        if (align == "left")
            return kTaLeft;
        if (align == "right")
            return kTaRight;
        if (align == "center")
            return kTaCenter;
        Fail("textalign is left, right or center");
    }

    // The two kinds share most fields but not all: boxed is known only for a check and back= only
    // for a radio, so either one on the other kind is rejected by CheckAllUsed.
    void Button(unsigned char type, const std::string& name)
    {
        if (type == kLayoutCheck) {
            CRecord record(type, FormCheckItem::kSize);
            record.U8(FormCheckItem::kBoxed, Flag("boxed"));
            ButtonFields<FormCheckItem>(record, name);
            record.I32(FormCheckItem::kTextColor, Colour("color", 0));
            Append(record);
        } else {
            CRecord record(type, FormRadioItem::kSize);
            ButtonFields<FormRadioItem>(record, name);
            record.I32(FormRadioItem::kBackColor, Colour("back", 0xFFFFFF));
            record.I32(FormRadioItem::kTextColor, Colour("color", 0));
            Append(record);
        }
    }

    // What radio and check records have alike, each at its own offsets.
    template <class Layout> void ButtonFields(CRecord& record, const std::string& name)
    {
        // The offsets come from the Layout type given as template argument, so the record must
        // have been created with that same type's size.
        record.Font(Layout::kFont, FontOption());
        record.U8(Layout::kVisible, !Flag("hidden"));
        Box(record, Layout::kBox, Option("at"), Option("size"));
        record.I16(Layout::kOccurrence, Occurrence());
        record.I16(Layout::kItem, Item());
        record.U8(Layout::kTextAlign, TextAlign());
        record.Text(Layout::kName, kLayoutNameField, Encoded(name), "a field name");
        record.Text(Layout::kCaption, kLayoutCaptionField, Encoded(Option("caption", "")), "a caption");
        record.Text(Layout::kGroup, kLayoutCaptionField, Encoded(Option("group", "")), "a group name");
    }

    void Choice(const std::string& name)
    {
        CRecord record(kLayoutChoice, FormChoiceItem::kSize);
        record.U8(FormChoiceItem::kVisible, !Flag("hidden"));
        Box(record, FormChoiceItem::kBox, Option("at"), Option("size"));
        record.I16(FormChoiceItem::kFieldOffset, Has("offset") ? ParseNumber(Option("offset"), "offset") : 0);
        record.I16(FormChoiceItem::kItem, Item());
        record.Text(FormChoiceItem::kName, kLayoutNameField, Encoded(name), "a field name");
        record.I32(FormChoiceItem::kBackColor, Colour("back", 0xFFFFFF));
        Append(record);
    }

    void Shape(const std::string& kind)
    {
        static const std::map<std::string, long> kKinds = {{"rect", 0}, {"ellipse", 2}, {"round", 4}};
        // The numbers are those of the Windows pen styles, from PS_SOLID to PS_NULL.
        static const std::map<std::string, long> kPens = {{"solid", 0},   {"dash", 1},       {"dot", 2},
                                                          {"dashdot", 3}, {"dashdotdot", 4}, {"none", 5}};
        const auto shape = kKinds.find(kind);
        if (shape == kKinds.end())
            Fail("a shape is rect, ellipse or round");
        const auto pen = kPens.find(Option("pen", "solid"));
        if (pen == kPens.end())
            Fail("unknown pen style");
        CRecord record(kLayoutShape, FormShapeItem::kSize);
        record.U8(FormShapeItem::kKind, shape->second);
        record.U8(FormShapeItem::kPenStyle, pen->second);
        const long width = Has("width") ? ParseNumber(Option("width"), "width") : 1;
        if (width < 0 || width > 255)
            Fail("a pen width lies between 0 and 255");
        record.U8(FormShapeItem::kPenWidth, width);
        Box(record, FormShapeItem::kBox, Option("at"), Option("size"));
        record.I32(FormShapeItem::kPenColor, Colour("color", 0));
        record.I32(FormShapeItem::kFillColor, Colour("fill", 0xFFFFFF));
        Append(record);
    }

    void Hidden(const std::string& name)
    {
        CRecord record(kLayoutHidden, FormHiddenItem::kSize);
        // Place and size are optional for a hidden field, but the page offset still applies to its
        // top.
        Box(record, FormHiddenItem::kBox, Option("at", "0,0"), Option("size", "0,0"));
        record.I16(FormHiddenItem::kOccurrence, Occurrence());
        record.I16(FormHiddenItem::kItem, Item());
        record.Text(FormHiddenItem::kName, kLayoutNameField, Encoded(name), "a field name");
        Append(record);
    }

    // Writes no record; it stores the columns for the amount lines that follow, until another
    // amounts line replaces them.
    void Amounts()
    {
        m_amountX = ParseNumber(Option("x"), "x");
        m_amountWidth = ParseNumber(Option("width"), "width");
        m_captionX = ParseNumber(Option("caption"), "caption");
        m_amountMoney = Option("money", "whole");
        // Called only for its check, so that a wrong money= is reported on this line and not at
        // the first amount that uses it.
        MoneyFormat(m_amountMoney);
        m_haveAmounts = true;
    }

    // Makes two records from one line: the caption as a text record, then a framed entry at the
    // same height. The caption always has the form's font, and settings such as align=, back= and
    // hidden act on the entry alone.
    void Amount(const std::string& name)
    {
        if (!m_haveAmounts)
            Fail("an \"amounts\" line must say where amounts go first");
        m_textUsed = true;
        const long y = ParseNumber(Option("y"), "y");
        const std::string caption = Encoded(m_text.value_or(""));
        CRecord text(kLayoutText, FormTextItem::kFixedSize);
        text.Font(FormTextItem::kFont, m_font);
        text.U8(FormTextItem::kAlign, kDtBottom);
        text.I32(FormTextItem::kBox + LayoutBoxBytes::kTop, Top(y));
        text.I32(FormTextItem::kBox + LayoutBoxBytes::kLeft, m_captionX);
        text.I32(FormTextItem::kBox + LayoutBoxBytes::kHeight, -kAmountHeight);
        // The caption's box is as wide as its text and a little room, so that the dot
        // leader fills the rest of the way to the amount.
        const long room = std::max(0L, m_amountX - 100 - m_captionX);
        // With x=9000 and caption=500 the room is 9000 - 100 - 500 = 8400. "Tax" at 8 points needs
        // 266 + 160 = 426, so the box is 426 wide; a long caption is cut to the room and so ends
        // 100 units before the amount.
        text.I32(FormTextItem::kBox + LayoutBoxBytes::kWidth, std::min(room, TextWidth(caption, m_font[1]) + 160));
        text.I32(FormTextItem::kLeaderX, m_amountX);
        text.U8(FormTextItem::kVisible, 1);
        text.I32(FormTextItem::kBackColor, 0xFFFFFF);
        text.U16(FormTextItem::kLength, caption.size());
        Append(text);
        m_records += caption;
        // The numbers are turned back into text so that Entry can parse them like those of an
        // entry line, with the same checks and page offset.
        Entry(name, std::to_string(m_amountX) + "," + std::to_string(y),
              std::to_string(m_amountWidth) + "," + std::to_string(kAmountHeight), m_amountMoney, true);
    }

    bool m_haveForm = false;
    std::string m_formName;
    std::string m_records;
    std::array<uint8_t, 4> m_font = {0, 8, 0, 4};
    // Added to each y by Top; 0 until a page line sets it.
    long m_pageOffset = 0;
    long m_nextItem = 1;
    bool m_haveAmounts = false;
    long m_amountX = 0;
    long m_amountWidth = 0;
    long m_captionX = 0;
    std::string m_amountMoney = "whole";

    std::map<std::string, std::string> m_options;
    std::set<std::string> m_flags;
    std::optional<std::string> m_text;
    // The names the current record looked up, whether or not the line gave them; CheckAllUsed
    // empties both sets for the next line.
    std::set<std::string> m_used;
    std::set<std::string> m_usedFlags;
    bool m_textUsed = false;
};

} // namespace

// On success layout is replaced and error stays untouched; on failure it is the other way round.
// Only CLayoutError is caught, so other exceptions, such as a lack of memory, reach the caller.
bool CompileLayout(std::string_view source, CompiledLayout& layout, std::string& error)
{
    CCompiler compiler;
    size_t lineNumber = 0;
    size_t start = 0;
    try {
        while (start <= source.size()) {
            size_t end = source.find('\n', start);
            if (end == std::string_view::npos)
                end = source.size();
            std::string_view line = source.substr(start, end - start);
            // Files with Windows line ends leave a '\r' here, which is no part of the line.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ++lineNumber;
            compiler.Line(line);
            start = end + 1;
        }
        layout = compiler.Finish();
        return true;
    } catch (const CLayoutError& failure) {
        // A failure in Finish carries the number of the last line, as no single line is at fault.
        error = "line " + std::to_string(lineNumber) + ": " + failure.Text();
        return false;
    }
}

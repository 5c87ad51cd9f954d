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
constexpr int kTaLeft = 0;
constexpr int kTaRight = 2;
constexpr int kTaCenter = 6;
// Fixed text fields of the records hold at most this many bytes and a NUL.
constexpr size_t kNameField = 64;
constexpr size_t kCaptionField = 256;
// Nothing on a form lies farther out than this; larger numbers are typing mistakes.
constexpr long kMaxCoordinate = 1'000'000;
// An amount line's caption and box are this tall.
constexpr int kAmountHeight = 220;

struct Token
{
    std::string key;   // empty for a bare word or a lone quoted text
    std::string value; // the word, the text, or the value after '='
    bool quoted = false;
};

class CLayoutError
{
public:
    explicit CLayoutError(std::string text) : m_text(std::move(text)) {}
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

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

long ParseNumber(const std::string& text, const std::string& what)
{
    long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        Fail(what + " is not a number: \"" + text + "\"");
    if (value < -kMaxCoordinate || value > kMaxCoordinate)
        Fail(what + " is out of range: " + text);
    return value;
}

std::pair<long, long> ParsePair(const std::string& text, const std::string& what)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        Fail(what + " needs two numbers, as 100,200");
    return {ParseNumber(text.substr(0, comma), what), ParseNumber(text.substr(comma + 1), what)};
}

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
    CRecord(unsigned char type, size_t size) : m_bytes(size, '\0') { m_bytes[0] = char(type); }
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
    void I32(size_t at, long v)
    {
        for (int i = 0; i < 4; ++i)
            U8(at + size_t(i), (uint32_t(int32_t(v)) >> (8 * i)) & 0xFF);
    }
    void Font(size_t at, const std::array<uint8_t, 4>& font)
    {
        for (size_t i = 0; i < 4; ++i)
            U8(at + i, font[i]);
    }
    // A NUL-terminated text within a field of `field` bytes.
    void Text(size_t at, size_t field, const std::string& text, const std::string& what)
    {
        if (text.size() >= field)
            Fail(what + " is longer than " + std::to_string(field - 1) + " bytes");
        m_bytes.replace(at, text.size(), text);
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class CCompiler
{
public:
    void Line(std::string_view line)
    {
        std::vector<Token> tokens = Tokenize(line);
        if (tokens.empty())
            return;
        m_options.clear();
        m_flags.clear();
        m_text.reset();
        const std::string kind = tokens[0].value;
        if (!tokens[0].key.empty() || tokens[0].quoted)
            Fail("a line begins with what it makes (form, text, entry ...)");
        size_t next = 1;
        std::string name;
        if (TakesName(kind)) {
            if (tokens.size() < 2 || !tokens[1].key.empty() || tokens[1].quoted)
                Fail(kind + " needs a name after it");
            name = tokens[1].value;
            next = 2;
        }
        for (size_t i = next; i < tokens.size(); ++i) {
            const Token& token = tokens[i];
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
        CheckAllUsed();
    }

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
    long Item()
    {
        if (Has("item")) {
            const long item = ParseNumber(Option("item"), "item");
            m_nextItem = item + 1;
            return item;
        }
        return m_nextItem++;
    }
    std::array<uint8_t, 4> FontOption() { return Has("font") ? ParseFont(Option("font")) : m_font; }
    uint32_t Colour(const std::string& key, uint32_t fallback)
    {
        return Has(key) ? ParseColour(Option(key)) : fallback;
    }
    long Occurrence() { return Has("occ") ? ParseNumber(Option("occ"), "occ") : 0; }
    std::string Encoded(const std::string& text) const { return Utf8ToCp1252(text); }
    void Box(CRecord& record, size_t top, size_t left, size_t height, size_t width, const std::string& at,
             const std::string& size)
    {
        const auto [x, y] = ParsePair(at, "at");
        const auto [w, h] = ParsePair(size, "size");
        if (w < 0 || h < 0)
            Fail("a size is given as positive width,height");
        record.I32(top, Top(y));
        record.I32(left, x);
        record.I32(height, -h);
        record.I32(width, w);
    }
    void Append(const CRecord& record) { m_records += record.Bytes(); }

    void Form(const std::string& name)
    {
        if (m_haveForm)
            Fail("a layout has one \"form\" line");
        if (name.size() >= kNameField)
            Fail("the form name is too long");
        m_haveForm = true;
        m_formName = name;
        m_font = ParseFont(Option("font", "arial,8"));
        CRecord header(kLayoutHeader, kLayoutHeaderSize);
        header.Font(2, m_font);
        const long height = ParseNumber(Option("height"), "height");
        if (height <= 0)
            Fail("the form's height is given as a positive number");
        header.I32(6, -height);
        header.I32(10, ParseNumber(Option("width"), "width"));
        header.I32(14, Colour("back", 0xFFFFFF));
        header.I32(18, Colour("color", 0));
        Append(header);
    }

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
        if (text.size() > 0xFFFF)
            Fail("a text is longer than 65535 bytes");
        CRecord record(kLayoutText, kLayoutTextFixedSize);
        record.U8(1, Flag("border"));
        record.Font(2, FontOption());
        record.U8(6, Has("align") ? ParseAlign(Option("align")) : 0);
        Box(record, 7, 11, 15, 19, Option("at"), Option("size"));
        record.I32(23, Has("leader") ? ParseNumber(Option("leader"), "leader") : 0);
        record.U8(27, Flag("opaque"));
        record.U8(28, !Flag("hidden"));
        record.I32(29, Colour("back", 0xFFFFFF));
        record.I32(33, Colour("color", 0));
        record.U16(37, text.size());
        Append(record);
        m_records += text;
    }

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

    void Entry(const std::string& name, const std::string& at, const std::string& size,
               const std::string& moneyDefault = "cents", bool framed = false)
    {
        CRecord record(kLayoutEntry, kLayoutEntrySize);
        record.U8(1, framed || Flag("border"));
        record.U16(2, MoneyFormat(moneyDefault));
        // "Exit" is the place of the form's back button, not a field: it takes no place
        // in the keyboard order.
        const bool exitPlace = name.size() == 4 && std::equal(name.begin(), name.end(), "exit", [](char a, char b) {
                                   return std::tolower(static_cast<unsigned char>(a)) == b;
                               });
        record.I16(8, exitPlace && !Has("item") ? 0 : Item());
        if (Has("places") && Has("maxlen"))
            Fail("an entry has either places= or maxlen=");
        if (Has("places") || Has("maxlen")) {
            const long byte =
                Has("places") ? ParseNumber(Option("places"), "places") : ParseNumber(Option("maxlen"), "maxlen");
            if (byte < 0 || byte > 255)
                Fail("places and maxlen lie between 0 and 255");
            record.U8(10, byte);
        }
        record.U8(11, Has("align") ? ParseAlign(Option("align")) : 0);
        record.I16(12, Occurrence());
        Box(record, 14, 18, 22, 26, at, size);
        record.U8(30, !Flag("hidden"));
        record.Text(31, kNameField, Encoded(name), "a field name");
        record.I32(95, Colour("back", 0xFFFFFF));
        record.I32(99, Colour("color", 0));
        Append(record);
    }

    void LineRecord()
    {
        CRecord record(kLayoutLine, kLayoutLineSize);
        record.I32(1, Colour("color", 0));
        const auto [x1, y1] = ParsePair(Option("from"), "from");
        const auto [x2, y2] = ParsePair(Option("to"), "to");
        record.I32(6, Top(y1));
        record.I32(10, x1);
        record.I32(14, Top(y2));
        record.I32(18, x2);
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

    void Button(unsigned char type, const std::string& name)
    {
        const bool check = type == kLayoutCheck;
        CRecord record(type, check ? kLayoutCheckSize : kLayoutRadioSize);
        const size_t shift = check ? 1 : 0; // a check record has its "boxed" byte at 6
        record.Font(1, FontOption());
        record.U8(5, !Flag("hidden"));
        if (check)
            record.U8(6, Flag("boxed"));
        Box(record, 6 + shift, 10 + shift, 14 + shift, 18 + shift, Option("at"), Option("size"));
        record.I16(22 + shift, Occurrence());
        record.I16(24 + shift, Item());
        record.U8(26 + shift, TextAlign());
        record.Text(27 + shift, kNameField, Encoded(name), "a field name");
        record.Text(91 + shift, kCaptionField, Encoded(Option("caption", "")), "a caption");
        record.Text(347 + shift, kCaptionField, Encoded(Option("group", "")), "a group name");
        if (check) {
            record.I32(604, Colour("color", 0));
        } else {
            record.I32(603, Colour("back", 0xFFFFFF));
            record.I32(607, Colour("color", 0));
        }
        Append(record);
    }

    void Choice(const std::string& name)
    {
        CRecord record(kLayoutChoice, kLayoutChoiceSize);
        record.U8(5, !Flag("hidden"));
        Box(record, 6, 10, 14, 18, Option("at"), Option("size"));
        record.I16(22, Has("offset") ? ParseNumber(Option("offset"), "offset") : 0);
        record.I16(24, Item());
        record.Text(26, kNameField, Encoded(name), "a field name");
        record.I32(346, Colour("back", 0xFFFFFF));
        Append(record);
    }

    void Shape(const std::string& kind)
    {
        static const std::map<std::string, long> kKinds = {{"rect", 0}, {"ellipse", 2}, {"round", 4}};
        static const std::map<std::string, long> kPens = {{"solid", 0},   {"dash", 1},       {"dot", 2},
                                                          {"dashdot", 3}, {"dashdotdot", 4}, {"none", 5}};
        const auto shape = kKinds.find(kind);
        if (shape == kKinds.end())
            Fail("a shape is rect, ellipse or round");
        const auto pen = kPens.find(Option("pen", "solid"));
        if (pen == kPens.end())
            Fail("unknown pen style");
        CRecord record(kLayoutShape, kLayoutShapeSize);
        record.U8(1, shape->second);
        record.U8(2, pen->second);
        const long width = Has("width") ? ParseNumber(Option("width"), "width") : 1;
        if (width < 0 || width > 255)
            Fail("a pen width lies between 0 and 255");
        record.U8(3, width);
        Box(record, 5, 9, 13, 17, Option("at"), Option("size"));
        record.I32(23, Colour("color", 0));
        record.I32(27, Colour("fill", 0xFFFFFF));
        Append(record);
    }

    void Hidden(const std::string& name)
    {
        CRecord record(kLayoutHidden, kLayoutHiddenSize);
        Box(record, 6, 10, 14, 18, Option("at", "0,0"), Option("size", "0,0"));
        record.I16(22, Occurrence());
        record.I16(24, Item());
        record.Text(26, kNameField, Encoded(name), "a field name");
        Append(record);
    }

    void Amounts()
    {
        m_amountX = ParseNumber(Option("x"), "x");
        m_amountWidth = ParseNumber(Option("width"), "width");
        m_captionX = ParseNumber(Option("caption"), "caption");
        m_amountMoney = Option("money", "whole");
        MoneyFormat(m_amountMoney);
        m_haveAmounts = true;
    }

    void Amount(const std::string& name)
    {
        if (!m_haveAmounts)
            Fail("an \"amounts\" line must say where amounts go first");
        m_textUsed = true;
        const long y = ParseNumber(Option("y"), "y");
        const std::string caption = Encoded(m_text.value_or(""));
        CRecord text(kLayoutText, kLayoutTextFixedSize);
        text.Font(2, m_font);
        text.U8(6, kDtBottom);
        text.I32(7, Top(y));
        text.I32(11, m_captionX);
        text.I32(15, -kAmountHeight);
        // The caption's box is about as wide as its text (half the font's height per
        // character), so that the dot leader fills the rest of the way to the amount.
        const long room = std::max(0L, m_amountX - 100 - m_captionX);
        text.I32(19, std::min(room, long(caption.size()) * m_font[1] * 10 + 100));
        text.I32(23, m_amountX);
        text.U8(28, 1);
        text.I32(29, 0xFFFFFF);
        text.U16(37, caption.size());
        Append(text);
        m_records += caption;
        Entry(name, std::to_string(m_amountX) + "," + std::to_string(y),
              std::to_string(m_amountWidth) + "," + std::to_string(kAmountHeight), m_amountMoney, true);
    }

    bool m_haveForm = false;
    std::string m_formName;
    std::string m_records;
    std::array<uint8_t, 4> m_font = {0, 8, 0, 4};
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
    std::set<std::string> m_used;
    std::set<std::string> m_usedFlags;
    bool m_textUsed = false;
};

} // namespace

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
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ++lineNumber;
            compiler.Line(line);
            start = end + 1;
        }
        layout = compiler.Finish();
        return true;
    } catch (const CLayoutError& failure) {
        error = "line " + std::to_string(lineNumber) + ": " + failure.Text();
        return false;
    }
}

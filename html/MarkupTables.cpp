#include "html/MarkupTables.h"

#include "platform/system/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace {

struct TagRow
{
    const char* name;
    int openId;
    int closeId; // -1: the closing form is not recognised
};

// The order matters only for documentation; lookups go through a map built from it.
constexpr TagRow kTags[] = {
    {"HTML", 0, 10},    {"TITLE", 1, 11},       {"BODY", 2, 12},        {"HEAD", 3, 13},        {"B", 6, 7},
    {"I", 8, 9},        {"H", 15, 16},          {"EM", 17, 18},         {"STRONG", 19, 20},     {"U", 21, 22},
    {"CITE", 24, 26},   {"VAR", 25, 27},        {"TT", 29, 33},         {"CODE", 30, 34},       {"KBD", 31, 35},
    {"SAMP", 32, 36},   {"OL", 37, 38},         {"UL", 40, 41},         {"DIR", 42, 43},        {"MENU", 44, 45},
    {"DL", 46, 47},     {"A", 60, 61},          {"ADDRESS", 50, 51},    {"BLOCKQUOTE", 52, 53}, {"PRE", 54, 55},
    {"CENTER", 57, 58}, {"TABLE", 75, 76},      {"TD", 77, 78},         {"TH", 81, 82},         {"CAPTION", 90, 91},
    {"FORM", 99, 100},  {"TEXTAREA", 106, 107}, {"SELECT", 110, 111},   {"OPTION", 112, 113},   {"FONT", 116, 117},
    {"SUB", 122, 123},  {"SUP", 124, 125},      {"BIG", 128, 129},      {"SMALL", 130, 131},    {"P", 4, 5},
    {"MAP", 133, 134},  {"FRAMESET", 142, 143}, {"NOFRAMES", 146, 147}, {"SCRIPT", 152, 153},   {"DIV", 155, 156},
    {"S", 157, 158},    {"STRIKE", 159, 160},   {"TR", 79, 80},         {"LI", 39, -1},         {"BR", 14, -1},
    {"HR", 23, -1},     {"DD", 48, -1},         {"DT", 49, -1},         {"IMG", 56, -1},        {"BASE", 28, -1},
    {"BUTTON", 93, -1}, {"INPUT", 94, -1},      {"SELECTED", 114, -1},  {"BASEFONT", 120, -1},  {"AREA", 135, -1},
    {"FRAME", 144, -1}, {"PAGE", 150, -1},
};
static_assert(std::size(kTags) == 62);

// The tags whose attributes the tokenizer keeps (every other tag's are read and dropped).
constexpr int kKeptAttributeTags[] = {
    Token::IMG,    Token::BASE,    Token::A,  Token::BODY,  Token::TD,       Token::TH,     Token::TR,
    Token::TABLE,  Token::CAPTION, Token::OL, Token::UL,    Token::INPUT,    Token::FORM,   Token::TEXTAREA,
    Token::SELECT, Token::OPTION,  Token::P,  Token::FONT,  Token::BASEFONT, Token::BR,     Token::H,
    Token::MAP,    Token::AREA,    Token::HR, Token::FRAME, Token::FRAMESET, Token::SCRIPT, Token::DIV,
};

struct AttributeRow
{
    const char* name;
    int id;
};

constexpr AttributeRow kAttributes[] = {
    {"HREF", 62},          {"NAME", 63},         {"SRC", 64},          {"ALT", 65},          {"ALIGN", 66},
    {"TEXT", 70},          {"BGCOLOR", 73},      {"LINK", 72},         {"BACKGROUND", 74},   {"COLSPAN", 83},
    {"ROWSPAN", 84},       {"BORDER", 85},       {"CELLPADDING", 86},  {"CELLSPACING", 87},  {"VALIGN", 88},
    {"WIDTH", 89},         {"START", 92},        {"VALUE", 95},        {"TYPE", 96},         {"CHECKBOX", 97},
    {"RADIO", 98},         {"METHOD", 101},      {"ACTION", 102},      {"CHECKED", 103},     {"SIZE", 104},
    {"MAXLENGTH", 105},    {"COLS", 108},        {"ROWS", 109},        {"MULTIPLE", 115},    {"VALUE", 95},
    {"SELECTED", 114},     {"FACE", 119},        {"COLOR", 118},       {"TRANSP", 121},      {"CLEAR", 126},
    {"ISMAP", 127},        {"BORDERCOLOR", 132}, {"USEMAP", 139},      {"SHAPE", 136},       {"COORDS", 137},
    {"NOHREF", 138},       {"HEIGHT", 140},      {"PLAIN", 141},       {"TARGET", 145},      {"NORESIZE", 148},
    {"SCROLLING", 149},    {"HSPACE", 151},      {"LANGUAGE", 154},    {"FRAMEBORDER", 161}, {"MARGINWIDTH", 162},
    {"MARGINHEIGHT", 163}, {"FORM", 165},        {"FIELD", 166},       {"COPY", 167},        {"INDEX", 168},
    {"SCRIPT", 169},       {"CHILDFORM", 170},   {"ROCOLOR", 171},     {"ROLLOVER", 172},    {"DISABLE", 173},
    {"FOCUS", 174},        {"SETFOCUS", 175},    {"TRANSPCOLOR", 176}, {"REG", 177},         {"DISABLED", 178},
    {"NOUL", 179},
};
static_assert(std::size(kAttributes) == 66);

struct NumberRange
{
    int id;
    int low;
    int high;
};

// The numbers of attributes as the layout may use them. Lengths in pixels (or percent)
// stay far below what a page can sum in an int; counts of rows, columns and characters
// stay below what a window can show. Any attribute not listed here is held within
// kDefaultNumberLimit either way.
constexpr int kMaxLength = 10000;
constexpr int kMaxSpacing = 1000;
constexpr int kMaxCount = 1000;
constexpr int kMaxCoordinate = 100000;
constexpr int kDefaultNumberLimit = 1000000;
constexpr NumberRange kNumberRanges[] = {
    {Attr::WIDTH, -kMaxLength, kMaxLength},
    {Attr::HEIGHT, -kMaxLength, kMaxLength},
    {Attr::BORDER, -kMaxSpacing, kMaxSpacing},
    {Attr::CELLPADDING, -kMaxSpacing, kMaxSpacing},
    {Attr::CELLSPACING, -kMaxSpacing, kMaxSpacing},
    {Attr::HSPACE, -kMaxSpacing, kMaxSpacing},
    {Attr::MARGINWIDTH, -kMaxSpacing, kMaxSpacing},
    {Attr::MARGINHEIGHT, -kMaxSpacing, kMaxSpacing},
    {Attr::COLSPAN, -kMaxCount, kMaxCount},
    {Attr::ROWSPAN, -kMaxCount, kMaxCount},
    {Attr::SIZE, -kMaxCount, kMaxCount}, // FONT steps, INPUT characters, SELECT rows, HR thickness
    {Attr::ROWS, -kMaxCount, kMaxCount},
    {Attr::COLS, -kMaxCount, kMaxCount},
    {Attr::COORDS, -kMaxCoordinate, kMaxCoordinate},
};

// The first five entities have codes of their own; every later name at index i stands
// for the character i + 155, in the order of the upper half of ISO 8859-1. The two empty
// slots (the multiplication and division signs) have no name and never match.
constexpr const char* kEntities[] = {
    "amp",    "lt",     "gt",     "quot",   "trade",  "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",
    "brvbar", "sect",   "uml",    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",
    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",
    "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",
    "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "",       "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve",
    "oacute", "ocirc",  "otilde", "ouml",   "",       "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute",
    "thorn",  "yuml",
};
static_assert(std::size(kEntities) == 101);
constexpr int kFixedEntityCodes[] = {38, 60, 62, 34, 153};

struct ColorName
{
    const char* name;
    uint32_t rgb; // 0xRRGGBB as written in mark-up
};

constexpr ColorName kColors[] = {
    {"BLACK", 0x000000},  {"MAROON", 0x800000},  {"GREEN", 0x008000}, {"OLIVE", 0x808000},
    {"NAVY", 0x000080},   {"PURPLE", 0x800080},  {"TEAL", 0x008080},  {"GRAY", 0x808080},
    {"SILVER", 0xC0C0C0}, {"RED", 0xFF0000},     {"LIME", 0x00FF00},  {"YELLOW", 0xFFFF00},
    {"BLUE", 0x0000FF},   {"FUCHSIA", 0xFF00FF}, {"AQUA", 0x00FFFF},  {"WHITE", 0xFFFFFF},
};

constexpr int kSizeSteps[kFontSizeSteps] = {8, 10, 12, 14, 18, 24, 36};

COLORREF FromRrggbb(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

int LookupTag(std::string_view upperName, bool closing)
{
    static const std::unordered_map<std::string_view, const TagRow*> map = [] {
        std::unordered_map<std::string_view, const TagRow*> m;
        for (const auto& row : kTags)
            m.emplace(row.name, &row);
        return m;
    }();
    auto it = map.find(upperName);
    if (it == map.end())
        return Token::UnknownTag;
    if (!closing)
        return it->second->openId;
    return it->second->closeId >= 0 ? it->second->closeId : Token::UnknownTag;
}

bool KeepsAttributes(int tokenId)
{
    static const std::array<bool, Token::ListEnd> keep = [] {
        std::array<bool, Token::ListEnd> k{};
        for (int id : kKeptAttributeTags)
            k[id] = true;
        return k;
    }();
    return tokenId >= 0 && tokenId < Token::ListEnd && keep[tokenId];
}

int LookupAttribute(std::string_view upperName)
{
    static const std::unordered_map<std::string_view, int> map = [] {
        std::unordered_map<std::string_view, int> m;
        for (const auto& row : kAttributes)
            m.emplace(row.name, row.id); // the first row of a name wins (VALUE stands twice)
        return m;
    }();
    auto it = map.find(upperName);
    return it == map.end() ? Token::UnknownAttribute : it->second;
}

int ClampAttributeNumber(int attributeId, int value)
{
    for (const NumberRange& range : kNumberRanges) {
        if (range.id == attributeId)
            return std::clamp(value, range.low, range.high);
    }
    return std::clamp(value, -kDefaultNumberLimit, kDefaultNumberLimit);
}

int LookupEntity(std::string_view name)
{
    if (name.empty())
        return -1;
    static const std::unordered_map<std::string_view, int> map = [] {
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < static_cast<int>(std::size(kEntities)); ++i) {
            if (*kEntities[i])
                m.emplace(kEntities[i], i < 5 ? kFixedEntityCodes[i] : i + 155);
        }
        return m;
    }();
    auto it = map.find(name);
    return it == map.end() ? -1 : it->second;
}

bool ParseColor(std::string_view text, COLORREF& out)
{
    if (text.empty())
        return false;
    const std::string upper = MakeUpper(text);
    for (const auto& color : kColors) {
        if (upper == color.name) {
            out = FromRrggbb(color.rgb);
            return true;
        }
    }
    if (auto hash = text.find('#'); hash != std::string_view::npos)
        text.remove_prefix(hash + 1);
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint32_t value = 0;
    int digits = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i, ++digits)
        value = (value << 4) | static_cast<uint32_t>(HexDigit(text[i])); // only the low 24 bits count
    if (digits == 0)
        return false;
    if (negative)
        value = 0u - value;
    out = FromRrggbb(value & 0xFFFFFF);
    return true;
}

int RelativeSizeOfStep(int step)
{
    if (step < 1)
        step = 1;
    if (step > kFontSizeSteps)
        step = kFontSizeSteps;
    return kSizeSteps[step - 1];
}

int StepOfRelativeSize(int relative)
{
    for (int i = 0; i < kFontSizeSteps; ++i) {
        if (kSizeSteps[i] == relative)
            return i + 1;
    }
    return 0;
}

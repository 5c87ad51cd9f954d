/*
 * Converts between Windows-1252 and UTF-8 and provides case mapping, comparison, HTML escaping and
 * trimming for Windows-1252 text. Both conversions go through Unicode code points, one character
 * at a time, and use the same table for the bytes 0x80 to 0x9F. The comparisons fold each byte
 * with ToLower1252, so their results do not depend on the process locale. The functions keep no
 * state.
 */
#include "platform/system/Text.h"

#include <array>

namespace {

// Code points of the bytes 0x80-0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Puts the high bits in the lead byte and six bits in each byte after it: U+00E9 gives 0xC0 | 3 =
// 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFD for a malformed one.
char32_t NextCodePoint(std::string_view text, size_t& i)
{
    // i must be inside the text. At least this byte is consumed whatever follows, so a caller's
    // loop ends even on malformed input.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    // The lead byte's high bits tell how many bytes follow, its low bits start the value. For E2
    // 82 AC the value goes from 2 to 0x82 to 0x20AC.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is left unread and starts the next character: C3 41 gives
        // U+FFFD and then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

} // namespace

char32_t Cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(char32_t cp)
{
    // U+0080 to U+009F are left to the table, because most bytes in that range stand for other
    // characters: U+0081 is found there, while U+0080 is not and gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (size_t k = 0; k < kHighControls.size(); ++k) {
        if (kHighControls[k] == cp)
            return static_cast<int>(0x80 + k);
    }
    return -1;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    // Room for some characters growing to two or three bytes; the string still grows by itself if
    // that is too little.
    out.reserve(text.size() + text.size() / 8);
    for (char c : text)
        AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // U+FFFD is not in the code page, so a malformed sequence takes the same path to '?' as an
        // unmapped character.
        const int b = UnicodeToCp1252(NextCodePoint(text, i));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

char ToUpper1252Extended(char c)
{
    const auto b = static_cast<unsigned char>(c);
    // Capitals lie 32 below their small letters: 0xE9 becomes 0xC9. 0xF7 is the division sign, not
    // a letter, and 0xFF is left to the switch because 32 less would be 0xDF, the sharp s.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7)
        return static_cast<char>(b - 32);
    switch (b) {
    case 0x9A:
        return static_cast<char>(0x8A); // š
    case 0x9C:
        return static_cast<char>(0x8C); // œ
    case 0x9E:
        return static_cast<char>(0x8E); // ž
    case 0xFF:
        return static_cast<char>(0x9F); // ÿ
    default:
        return c;
    }
}

char ToLower1252(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z')
        return static_cast<char>(b + 32);
    // 0xD7 is the multiplication sign and stays; 0xDF, the sharp s, lies just past the range since
    // it has no capital in this code page.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7)
        return static_cast<char>(b + 32);
    switch (b) {
    case 0x8A:
        return static_cast<char>(0x9A);
    case 0x8C:
        return static_cast<char>(0x9C);
    case 0x8E:
        return static_cast<char>(0x9E);
    case 0x9F:
        return static_cast<char>(0xFF);
    default:
        return c;
    }
}

std::string MakeUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ToUpper1252(c);
    return out;
}

std::string MakeLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ToLower1252(c);
    return out;
}

// Orders by the lower-case bytes taken as unsigned, so accented letters come after all ASCII ones,
// and '_' (0x5F) comes before the letters. Where one text is the start of the other, the shorter
// comes first.
int CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(ToLower1252(a[i]));
        const auto y = static_cast<unsigned char>(ToLower1252(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Walks both texts with separate indices, since leading zeros can make equal numbers differ in
// length.
int CompareNatural(std::string_view a, std::string_view b)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // Two numbers: by their value, which is their length once the leading zeros
            // are gone, then digit by digit.
            while (i < a.size() && a[i] == '0')
                ++i;
            while (j < b.size() && b[j] == '0')
                ++j;
            // The digits are never turned into an integer, so a run of any length cannot overflow.
            // For "7" and "10" the lengths 1 and 2 already decide; "0" and "000" both leave an
            // empty run and count as equal.
            size_t endA = i, endB = j;
            while (endA < a.size() && digit(a[endA]))
                ++endA;
            while (endB < b.size() && digit(b[endB]))
                ++endB;
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            for (; i < endA; ++i, ++j)
                if (a[i] != b[j])
                    return a[i] < b[j] ? -1 : 1;
            // Either index may now be at the end of its text, so the loop's bounds are tested
            // again before another byte is read.
            continue;
        }
        const auto x = static_cast<unsigned char>(ToLower1252(a[i]));
        const auto y = static_cast<unsigned char>(ToLower1252(b[j]));
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // The text with something left over comes later: "a1" before "a1b".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // For "a07" and "a7" the walk finds no difference; the plain comparison then puts "a07" first,
    // as '0' is less than '7'.
    return CompareNoCase(a, b);
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size test comes first so that a shorter text fails at once; an empty prefix matches
    // every text.
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// Each input character is handled once, so the '&' of an entity just written is not escaped again.
// The number written is the Windows-1252 byte, not the Unicode code point: 0x80 gives "&#128;",
// which HTML parsers read as the euro sign.
std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (static_cast<unsigned char>(c) >= 128)
            out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ';';
        else
            out += c;
    }
    return out;
}

std::string Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    // Stopping at begin keeps a text made only of blanks from being passed twice; it gives an
    // empty string.
    while (end > begin && blank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

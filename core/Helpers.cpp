/*
 * Turns money, decimals, delimited text and state names from one form into another, with no state
 * beyond a constant table. Amounts travel as signed 64-bit cents: ParseMoney strips commas and
 * builds the number digit by digit, while FormatMoney prints the digits and hands them to
 * InsertThousandsCommas for grouping, and FormatDollars adds the "$" to that result. The two field
 * readers, GetToken and GetCallArgument, each make a single pass that counts separators outside
 * quotes. Overloads that return a string wrap the ones that fill a caller's string.
 */
#include "core/Helpers.h"

#include "core/SettingsStore.h"

#include "platform/system/Text.h"

#include <cinttypes>
#include <cstdio>

#ifndef TAX_SALES_PHONE
// A build may define its own number. GetSalesPhone uses this one both as its direct answer and as
// the last argument of the settings lookup.
#define TAX_SALES_PHONE "1-800-555-0100"
#endif

namespace {

// Compares against ASCII digits directly, so the locale plays no part and a negative char is
// harmless, which the C library's isdigit does not promise.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Codes must be stored in upper case because StateCodeToName upper-cases only its input; names may
// be in mixed case, since StateNameToCode upper-cases both sides.
struct State
{
    const char* code;
    const char* name;
};

// In the order the search tries them: alphabetical by name, except that West Virginia
// and then Virginia come last, so that neither is found inside the other's name first.
// Arkansas comes before Kansas for the same reason.
constexpr State kStates[] = {
    {"AL", "Alabama"},        {"AK", "Alaska"},         {"AZ", "Arizona"},
    {"AR", "Arkansas"},       {"CA", "California"},     {"CO", "Colorado"},
    {"CT", "Connecticut"},    {"DE", "Delaware"},       {"DC", "District of Columbia"},
    {"FL", "Florida"},        {"GA", "Georgia"},        {"HI", "Hawaii"},
    {"ID", "Idaho"},          {"IL", "Illinois"},       {"IN", "Indiana"},
    {"IA", "Iowa"},           {"KS", "Kansas"},         {"KY", "Kentucky"},
    {"LA", "Louisiana"},      {"ME", "Maine"},          {"MD", "Maryland"},
    {"MA", "Massachusetts"},  {"MI", "Michigan"},       {"MN", "Minnesota"},
    {"MS", "Mississippi"},    {"MO", "Missouri"},       {"MT", "Montana"},
    {"NE", "Nebraska"},       {"NV", "Nevada"},         {"NH", "New Hampshire"},
    {"NJ", "New Jersey"},     {"NM", "New Mexico"},     {"NY", "New York"},
    {"NC", "North Carolina"}, {"ND", "North Dakota"},   {"OH", "Ohio"},
    {"OK", "Oklahoma"},       {"OR", "Oregon"},         {"PA", "Pennsylvania"},
    {"RI", "Rhode Island"},   {"SC", "South Carolina"}, {"SD", "South Dakota"},
    {"TN", "Tennessee"},      {"TX", "Texas"},          {"UT", "Utah"},
    {"VT", "Vermont"},        {"WA", "Washington"},     {"WI", "Wisconsin"},
    {"WY", "Wyoming"},        {"WV", "West Virginia"},  {"VA", "Virginia"},
};
// Fifty states and the District of Columbia; a row dropped or doubled in an edit stops the build.
static_assert(sizeof kStates / sizeof kStates[0] == 51);

} // namespace

// The output is emptied before the text is read, so the text must not be a view of that same
// string. GetToken and GetCallArgument have the same rule.
void StripCommas(std::string_view text, std::string& out)
{
    out.clear();
    for (char c : text) {
        if (c != ',')
            out += c;
    }
}

// Reading stops at the first character that does not fit, without an error: "12a34" gives 1200,
// and "$5" or a leading blank gives 0. For "-1,234.5" the sign is taken off, the rest becomes
// "1234.5", whole is 1234 and fraction 5, padded to 50, so the result is -123450.
int64_t ParseMoney(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::string rest;
    StripCommas(text, rest);
    // Unsigned arithmetic: a text of more digits than 64 bits hold wraps, never traps.
    uint64_t whole = 0;
    size_t i = 0;
    for (; i < rest.size() && IsDigit(rest[i]); ++i)
        whole = whole * 10 + static_cast<uint64_t>(rest[i] - '0');
    uint64_t fraction = 0;
    int digits = 0;
    if (i < rest.size() && rest[i] == '.') {
        for (++i; i < rest.size() && IsDigit(rest[i]) && digits < 2; ++i, ++digits)
            fraction = fraction * 10 + static_cast<uint64_t>(rest[i] - '0');
    }
    // Scales a short fraction to cents: ".5" has read one digit, so 5 becomes 50, and a text
    // without a point gets 00.
    for (; digits < 2; ++digits)
        fraction *= 10;
    const uint64_t cents = whole * 100 + fraction;
    return static_cast<int64_t>(negative ? 0 - cents : cents);
}

void FormatMoney(unsigned flags, int64_t cents, std::string& out)
{
    // Negating after the cast keeps the smallest int64_t defined; its magnitude does not fit in
    // the signed type.
    uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    // Whole dollars round half up on the magnitude, so that a refund and the same amount
    // owed show the same dollars (and -0.49 shows as 0, not -0).
    if (flags & kMoneyWholeDollars)
        magnitude = (magnitude + 50) / 100 * 100;
    char buffer[48];
    // The sign depends on the magnitude after rounding, which is why this must follow the
    // whole-dollar step.
    std::snprintf(buffer, sizeof buffer, "%s%" PRIu64 ".%02" PRIu64, cents < 0 && magnitude ? "-" : "",
                  magnitude / 100, magnitude % 100);
    out = buffer;
    InsertThousandsCommas(out);
    if (flags & kMoneyWholeDollars) {
        // InsertThousandsCommas ends its text with a point and two digits, so exactly three
        // characters go. With flag 1, 123456 rounds to 123500, is written "1,235.00" and leaves
        // "1,235".
        out.resize(out.size() - 3);
        if (flags & kMoneyZeroCents)
            out += ".00";
    }
}

std::string FormatMoney(unsigned flags, int64_t cents)
{
    std::string out;
    FormatMoney(flags, cents, out);
    return out;
}

std::string FormatDollars(unsigned flags, int64_t cents)
{
    std::string text = FormatMoney(flags, cents);
    return text.starts_with('-') ? "-$" + text.substr(1) : "$" + text;
}

// Existing commas are dropped and put back, so a text already in this form comes out unchanged.
void InsertThousandsCommas(std::string& text)
{
    std::string whole, fraction;
    bool negative = false, afterPoint = false;
    for (char c : text) {
        if (IsDigit(c))
            (afterPoint ? fraction : whole) += c;
        else if (c == '-')
            negative = true;
        else if (c == '.' && !afterPoint)
            afterPoint = true;
    }
    if (whole.empty())
        whole = "0";
    // Pads or cuts, never rounds: "5" becomes "50" and "567" becomes "56".
    fraction.resize(2, '0');
    std::string out = negative ? "-" : "";
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits still to be written are a multiple of three: "1234567"
        // gets one at i = 1 (six left) and i = 4 (three left). The test on i keeps "123456" from
        // starting with a comma.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += ',';
        out += whole[i];
    }
    out += '.';
    out += fraction;
    text = out;
}

void FormatDecimal(double value, int n, std::string& out)
{
    // Lifts values that binary storage leaves just under a half: 1.005 is held slightly low and
    // would print as 1.00 with two decimals, but prints as 1.01 after the nudge.
    value += value >= 0 ? 1e-8 : -1e-8;
    if (n <= 0 || n > 6)
        n = 6;
    char format[16];
    std::snprintf(format, sizeof format, "%%#.%if", n);
    char buffer[400]; // room for the largest double printed in full
    std::snprintf(buffer, sizeof buffer, format, value);
    out = buffer;
}

// Field 2 of a,"b,c",d is b,c because the quoted comma does not count. An n below 1 matches
// nothing, since counting starts at 1 and only rises.
void GetToken(std::string& out, std::string_view text, int n, char delimiter)
{
    out.clear();
    int field = 1;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && c == delimiter) {
            if (field == n)
                return;
            ++field;
            if (delimiter == ' ') {
                // Only the blanks after the first are skipped, so "a   b" has b as field 2, yet a
                // leading blank still ends an empty field 1. With other delimiters, two in a row
                // enclose an empty field.
                while (i + 1 < text.size() && text[i + 1] == ' ')
                    ++i;
            }
            continue;
        }
        if (field == n)
            out += c;
    }
}

std::string GetToken(std::string_view text, int n, char delimiter)
{
    std::string out;
    GetToken(out, text, n, delimiter);
    return out;
}

void GetCallArgument(std::string& out, std::string_view text, int n)
{
    out.clear();
    const size_t open = text.find('(');
    if (open == std::string_view::npos)
        return;
    int argument = 1, depth = 0;
    bool quoted = false;
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted) {
            // Tested before the depth is lowered, so depth cannot go below 0. Without this closing
            // parenthesis the last argument runs to the end of the text.
            if (c == ')' && depth == 0)
                break;
            if (c == ',' && depth == 0) {
                if (argument == n)
                    break;
                ++argument;
                continue;
            }
            if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
        }
        if (argument == n)
            out += c;
    }
    out = Trim(out);
}

std::string GetCallArgument(std::string_view text, int n)
{
    std::string out;
    GetCallArgument(out, text, n);
    return out;
}

void ReplaceAll(std::string& text, std::string_view find, std::string_view replacement)
{
    // An empty search text matches at every position, so the loop below would never end.
    if (find.empty())
        return;
    for (size_t pos = text.find(find); pos != std::string::npos; pos = text.find(find, pos + replacement.size()))
        text.replace(pos, find.size(), replacement);
}

std::string DigitsOnly(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (IsDigit(c))
            out += c;
    }
    return out;
}

// When several names occur, table order decides, not their place in the text: "Texas or Ohio"
// gives "OH".
std::string StateNameToCode(std::string_view text)
{
    const std::string upper = MakeUpper(text);
    for (const State& state : kStates) {
        if (upper.find(MakeUpper(state.name)) != std::string::npos)
            return state.code;
    }
    return "";
}

// The whole text must equal a code; blanks around it are not trimmed and lead to "".
std::string StateCodeToName(std::string_view code)
{
    const std::string upper = MakeUpper(code);
    for (const State& state : kStates) {
        if (upper == state.code)
            return state.name;
    }
    return "";
}

std::string GetSalesPhone(int useDefault)
{
    if (useDefault)
        return TAX_SALES_PHONE;
    return Settings().GetSettingString("Settings", "SalesPhone", TAX_SALES_PHONE);
}

HWND FindTenKeyWindow()
{
    return nullptr;
}

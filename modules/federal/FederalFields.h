#pragma once
// The field flags, bounds and row makers the federal module's form tables share.

#include "modules/kit/ModuleDefinition.h"

#include <array>
#include <cstddef>
#include <initializer_list>

inline constexpr int64_t kMaxAmount = 99'999'999'999; // $999,999,999.99
inline constexpr DWORD kCalc = FLD_CALCULATED;
inline constexpr DWORD kCalcEnter = FLD_CALCULATED | FLD_ENTERABLE;
inline constexpr DWORD kShown = FLD_CALCULATED | FLD_PROTECTED; // worked out and shown, never typed
// A figure of a worksheet's column worked out beside the figures typed: shown, and
// passed over by Tab, so that the keys typed after Tab reach the next typed figure.
inline constexpr DWORD kShownPassed = kShown | FLD_NOFOCUS;

// A money field and a small count, as most rows of the federal tables are.
constexpr FieldDef Amount(const char* name, DWORD flags, const char* caption)
{
    return {.name = name, .type = FIELD_MONEY, .flags = flags, .caption = caption};
}

constexpr FieldDef Count(const char* name, DWORD flags, const char* caption)
{
    return {.name = name, .type = FIELD_INTEGER, .flags = flags, .caption = caption, .min = 0, .max = 99};
}

// A name or caption joined at compile time from the pieces of a table's row: a form
// whose fields, rules and maps are all made from one table of rows names each field
// once, in its row.
struct JoinedText
{
    char text[128] = {};
};

constexpr JoinedText Joined(std::initializer_list<const char*> pieces)
{
    JoinedText joined;
    size_t length = 0;
    for (const char* piece : pieces)
        for (; *piece; ++piece) {
            if (length + 1 >= sizeof joined.text)
                throw "a joined text is longer than its room"; // refused at compile time
            joined.text[length++] = *piece;
        }
    return joined;
}

// A line number as text ("1" to "999").
constexpr JoinedText NumberText(int number)
{
    JoinedText digits;
    char reversed[4] = {};
    int count = 0;
    do {
        reversed[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 && count < 3);
    for (int i = 0; i < count; ++i)
        digits.text[i] = reversed[count - 1 - i];
    return digits;
}

// A worksheet whose rows stand in three columns of amounts (last year, this year and the
// change; the joint return and each spouse's separate one; as filed, the change and the
// correct amount): each row's three fields, their names, captions and flags.
struct ThreeColumnRow
{
    JoinedText name[3];
    JoinedText caption[3];
    DWORD flags[3] = {};
};

// The field table of a three-column worksheet: the fields before the rows, each row's
// three amounts in column order, the fields after the rows, and the table's end.
template <size_t Leading, size_t Rows, size_t Trailing>
constexpr std::array<FieldDef, Leading + 3 * Rows + Trailing + 1>
ThreeColumnFields(const std::array<FieldDef, Leading>& leading, const std::array<ThreeColumnRow, Rows>& rows,
                  const std::array<FieldDef, Trailing>& trailing)
{
    std::array<FieldDef, Leading + 3 * Rows + Trailing + 1> fields{};
    size_t at = 0;
    for (const FieldDef& field : leading)
        fields[at++] = field;
    for (const ThreeColumnRow& row : rows)
        for (size_t column = 0; column < 3; ++column)
            fields[at++] = Amount(row.name[column].text, row.flags[column], row.caption[column].text);
    for (const FieldDef& field : trailing)
        fields[at++] = field;
    return fields;
}

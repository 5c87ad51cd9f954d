#pragma once
// The line-item details of one field occurrence as the return keeps them: the entry
// "DL_..." holds a row count byte and then rows of 140 bytes (a signed day number, a
// 128-byte description ending in a NUL, a signed count of cents), all little-endian;
// "DN_..." holds the comment as plain bytes. In memory the details are one buffer in
// the same layout with all 250 row slots present (empty slots are zero bytes).
//
// Every reader goes through DecodeDetailEntry: the entry comes from a file, so it is
// read with bounds (at most 35001 bytes, at most 250 rows, each description ending
// inside its 128 bytes). An amount beyond kDetailAmountLimit either way (which the
// details grid never writes) reads as the limit with its sign, so the row stays, and no
// total of a list can leave 64 bits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CFormField;
class CReturnDataFile;

inline constexpr int kDetailRowSize = 140;
inline constexpr int kDetailMaxRows = 250;
inline constexpr size_t kDetailListSize = 1 + kDetailRowSize * kDetailMaxRows; // 35001
inline constexpr int kDetailDescriptionSize = 128;
// The largest amount of a row either way, in cents ($999,999,999.99). A list's total
// therefore lies within kDetailMaxRows times it (about 2.5e13 cents), far inside 64 bits,
// whatever its rows hold.
inline constexpr int64_t kDetailAmountLimit = 99'999'999'999;

// One row, decoded.
struct DetailLine
{
    int32_t date = 0; // day number (CTaxDate); 0 = no date
    std::string description;
    int64_t amount = 0; // cents

    // No date above 0, no description and no amount.
    bool IsEmpty() const { return date <= 0 && description.empty() && amount == 0; }
};

// The in-memory details: the count byte and 250 row slots.
using DetailList = std::array<uint8_t, kDetailListSize>;

DetailLine GetDetailLine(const DetailList& list, int row);
// The description is cut to 127 bytes so that its NUL stays inside the slot, the amount
// to the limit.
void SetDetailLine(DetailList& list, int row, const DetailLine& line);

// The rows a stored entry of this size holds: (size - 1) / 140, at most 250.
int DetailRowCountOf(size_t entrySize);
// Reads a stored entry into a zeroed list: only the rows the size allows, each
// description ended inside its slot, each amount brought within the limit; the count
// byte is set from the size.
void DecodeDetailEntry(const void* bytes, size_t size, DetailList& list);
// The stored form: the rows that are not empty, in slot order, behind their count.
// hasAmounts (when given) tells whether one of them has an amount.
std::string EncodeDetailEntry(const DetailList& list, bool* hasAmounts = nullptr);
// The sum of the amounts of all 250 slots, each taken within the limit (also for a list
// whose bytes were filled some other way), so the sum never overflows and leaves room
// for rounding.
int64_t DetailTotal(const DetailList& list);
// Every slot empty.
bool IsDetailListEmpty(const DetailList& list);
// Moves the rows that are not empty to the front in their order; their number.
int CompactDetailRows(DetailList& list);

enum class DetailColumn
{
    Date,
    Description,
    Amount
};
// Closes the gaps, then orders the rows by a column. Descending for a date or an
// amount and ascending for a description when reversed is false (the first use);
// the other way when it is true.
void SortDetailRows(DetailList& list, DetailColumn column, bool reversed);

// The detail list of an entry of the return: false (list zeroed) when there is no
// entry or it is empty.
bool ReadDetailListEntry(CReturnDataFile& file, std::string_view name, DetailList& list);
// The comment entry's text; empty when there is none.
std::string ReadDetailNoteEntry(CReturnDataFile& file, std::string_view name);

// Whether the line-item details command is offered on a field. Details are kept for
// amounts: their rows add up to the field's value, the review compares the two and the
// field takes their total. Any other field gets none; one that holds details all the
// same (from a return saved before) still opens them, so that they can be seen and
// cleared.
bool FieldTakesDetails(CFormField* field);

/*
 * Converts line-item details between the stored entry and a fixed buffer of 250 row slots, and
 * edits, totals, compacts and sorts the rows in that buffer. Stored bytes come in through
 * DecodeDetailEntry, which bounds the rows, descriptions and amounts, and go out through
 * EncodeDetailEntry, which drops empty rows. The count byte at list[0] is written only by
 * decoding: the other functions here scan the slots and leave it alone, so it can be out of date
 * after an edit.
 */
#include "core/DetailList.h"

#include "core/Bytes.h"
#include "core/HostServices.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModuleInterface.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kDateOffset = 0;
constexpr int kDescriptionOffset = 4;
// Just past the description: 4 + 128 = 132, and the 8 amount bytes end the row at 140.
constexpr int kAmountOffset = 132;

uint8_t* RowAt(DetailList& list, int row)
{
    // The 1 skips the count byte, so row 2 starts at 1 + 2 * 140 = 281. The row is not checked
    // here; callers must keep it within 0 to 249.
    return list.data() + 1 + static_cast<size_t>(row) * kDetailRowSize;
}

const uint8_t* RowAt(const DetailList& list, int row)
{
    return list.data() + 1 + static_cast<size_t>(row) * kDetailRowSize;
}

int64_t LoadAmount(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return static_cast<int64_t>(v);
}

int64_t WithinLimit(int64_t amount)
{
    return std::clamp(amount, -kDetailAmountLimit, kDetailAmountLimit);
}

void StoreAmount(uint8_t* p, int64_t amount)
{
    auto v = static_cast<uint64_t>(amount);
    for (int i = 0; i < 8; ++i, v >>= 8)
        p[i] = static_cast<uint8_t>(v);
}

// A date of zero or below counts as no date, so a row holding only a negative date is empty and is
// dropped when the list is encoded or compacted.
bool RowIsEmpty(const uint8_t* row)
{
    return LoadLE32s(row + kDateOffset) <= 0 && row[kDescriptionOffset] == 0 && LoadAmount(row + kAmountOffset) == 0;
}

} // namespace

DetailLine GetDetailLine(const DetailList& list, int row)
{
    DetailLine line;
    if (row < 0 || row >= kDetailMaxRows)
        return line;
    const uint8_t* p = RowAt(list, row);
    line.date = LoadLE32s(p + kDateOffset);
    const char* text = reinterpret_cast<const char*>(p + kDescriptionOffset);
    line.description.assign(text, strnlen(text, kDetailDescriptionSize - 1));
    line.amount = LoadAmount(p + kAmountOffset);
    return line;
}

void SetDetailLine(DetailList& list, int row, const DetailLine& line)
{
    if (row < 0 || row >= kDetailMaxRows)
        return;
    uint8_t* p = RowAt(list, row);
    StoreLE32(p + kDateOffset, static_cast<uint32_t>(line.date));
    // Clearing the whole slot first removes the tail of a longer old description and supplies the
    // NUL after at most 127 copied bytes.
    std::memset(p + kDescriptionOffset, 0, kDetailDescriptionSize);
    const size_t length = std::min<size_t>(line.description.size(), kDetailDescriptionSize - 1);
    std::memcpy(p + kDescriptionOffset, line.description.data(), length);
    StoreAmount(p + kAmountOffset, WithinLimit(line.amount));
}

int DetailRowCountOf(size_t entrySize)
{
    // Without this test, size - 1 would wrap round and an empty entry would claim 250 rows.
    if (entrySize == 0)
        return 0;
    // A partial last row is not counted: 281 bytes give 2 rows, 280 bytes give 1.
    return static_cast<int>(std::min<size_t>(kDetailMaxRows, (entrySize - 1) / kDetailRowSize));
}

void DecodeDetailEntry(const void* bytes, size_t size, DetailList& list)
{
    list.fill(0);
    // The row count follows from the size alone; the count byte stored in the entry is never
    // consulted.
    const int rows = bytes ? DetailRowCountOf(size) : 0;
    if (rows > 0)
        std::memcpy(list.data() + 1, static_cast<const uint8_t*>(bytes) + 1,
                    static_cast<size_t>(rows) * kDetailRowSize);
    // A description that fills its whole slot ends at its last byte; an amount from
    // outside the limit (a damaged or foreign file) is brought within it.
    for (int row = 0; row < rows; ++row) {
        uint8_t* p = RowAt(list, row);
        p[kDescriptionOffset + kDetailDescriptionSize - 1] = 0;
        StoreAmount(p + kAmountOffset, WithinLimit(LoadAmount(p + kAmountOffset)));
    }
    list[0] = static_cast<uint8_t>(rows);
}

std::string EncodeDetailEntry(const DetailList& list, bool* hasAmounts)
{
    std::string out(1, '\0');
    int rows = 0;
    bool amounts = false;
    for (int row = 0; row < kDetailMaxRows; ++row) {
        const uint8_t* p = RowAt(list, row);
        if (RowIsEmpty(p))
            continue;
        out.append(reinterpret_cast<const char*>(p), kDetailRowSize);
        amounts = amounts || LoadAmount(p + kAmountOffset) != 0;
        ++rows;
    }
    // At most 250, so the count fits in one byte. A list with no filled rows encodes as a single
    // zero byte, not as an empty string.
    out[0] = static_cast<char>(rows);
    if (hasAmounts)
        *hasAmounts = amounts;
    return out;
}

int64_t DetailTotal(const DetailList& list)
{
    int64_t total = 0;
    for (int row = 0; row < kDetailMaxRows; ++row)
        total += WithinLimit(LoadAmount(RowAt(list, row) + kAmountOffset));
    return total;
}

bool IsDetailListEmpty(const DetailList& list)
{
    for (int row = 0; row < kDetailMaxRows; ++row)
        if (!RowIsEmpty(RowAt(list, row)))
            return false;
    return true;
}

int CompactDetailRows(DetailList& list)
{
    int filled = 0;
    for (int row = 0; row < kDetailMaxRows; ++row) {
        uint8_t* p = RowAt(list, row);
        if (RowIsEmpty(p))
            continue;
        // filled never passes row, so a row only moves forward into a slot already dealt with, and
        // the two slots never overlap.
        if (row != filled)
            std::memcpy(RowAt(list, filled), p, kDetailRowSize);
        ++filled;
    }
    // Moved rows leave their old bytes behind; unless cleared, DetailTotal would add them twice.
    for (int row = filled; row < kDetailMaxRows; ++row)
        std::memset(RowAt(list, row), 0, kDetailRowSize);
    return filled;
}

void SortDetailRows(DetailList& list, DetailColumn column, bool reversed)
{
    const int n = CompactDetailRows(list);
    // True when row b must come before row a.
    auto before = [&](const uint8_t* a, const uint8_t* b) {
        switch (column) {
        case DetailColumn::Date: {
            const int32_t da = LoadLE32s(a + kDateOffset), db = LoadLE32s(b + kDateOffset);
            return reversed ? db < da : db > da;
        }
        case DetailColumn::Description: {
            // A byte comparison, so capital letters sort ahead of small ones.
            const int order =
                std::strncmp(reinterpret_cast<const char*>(a + kDescriptionOffset),
                             reinterpret_cast<const char*>(b + kDescriptionOffset), kDetailDescriptionSize);
            return reversed ? order < 0 : order > 0;
        }
        case DetailColumn::Amount: {
            const int64_t ma = LoadAmount(a + kAmountOffset), mb = LoadAmount(b + kAmountOffset);
            return reversed ? mb < ma : mb > ma;
        }
        }
        return false;
    };
    uint8_t swap[kDetailRowSize];
    // Exchange sort over the compacted rows, at most 250. Rows with equal keys may change places:
    // dates 2, 2, 3 in descending order swap the first 2 behind the second.
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            uint8_t* a = RowAt(list, i);
            uint8_t* b = RowAt(list, j);
            if (!before(a, b))
                continue;
            std::memcpy(swap, a, kDetailRowSize);
            std::memcpy(a, b, kDetailRowSize);
            std::memcpy(b, swap, kDetailRowSize);
        }
}

bool ReadDetailListEntry(CReturnDataFile& file, std::string_view name, DetailList& list)
{
    std::string bytes;
    // An entry of just the count byte passes this test and returns true with no rows.
    if (!file.HasEntry(name) || file.GetEntrySize(name) <= 0 || !file.ReadEntry(name, bytes)) {
        list.fill(0);
        return false;
    }
    DecodeDetailEntry(bytes.data(), bytes.size(), list);
    return true;
}

std::string ReadDetailNoteEntry(CReturnDataFile& file, std::string_view name)
{
    std::string bytes;
    if (!file.HasEntry(name) || file.GetEntrySize(name) <= 0 || !file.ReadEntry(name, bytes))
        return {};
    return bytes;
}

bool FieldTakesDetails(CFormField* field)
{
    if (!field)
        return false;
    if (field->GetType() == FIELD_MONEY)
        return true;
    // The module manager's return file comes first; theReturnFile serves when it has none.
    CReturnDataFile* open = theModuleManager.GetReturnFile();
    CReturnDataFile& file = open ? *open : theReturnFile;
    return file.HasEntry(DetailEntryName("DL", field)) || file.HasEntry(DetailEntryName("DN", field));
}

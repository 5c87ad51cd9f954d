// Any bytes as a field's line-item details entry: the reader keeps at most 250 rows,
// every description ended inside its slot and every amount within the limit, so the
// total never overflows (and leaves room for rounding to dollars); the rows write
// back to an entry that reads back the same; compacting and sorting keep the rows and
// their total.

#include "core/DetailList.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DetailList list;
    DecodeDetailEntry(data, size, list);
    FuzzCheck(list[0] == DetailRowCountOf(size));
    int filled = 0;
    bool anyAmount = false;
    for (int row = 0; row < kDetailMaxRows; ++row) {
        const DetailLine line = GetDetailLine(list, row);
        FuzzCheck(line.description.size() < static_cast<size_t>(kDetailDescriptionSize));
        FuzzCheck(line.amount >= -kDetailAmountLimit && line.amount <= kDetailAmountLimit);
        FuzzCheck(row < list[0] || line.IsEmpty());
        filled += line.IsEmpty() ? 0 : 1;
        anyAmount = anyAmount || line.amount != 0;
    }
    const int64_t total = DetailTotal(list);
    FuzzCheck(total >= -kDetailAmountLimit * kDetailMaxRows && total <= kDetailAmountLimit * kDetailMaxRows);

    bool hasAmounts = false;
    const std::string entry = EncodeDetailEntry(list, &hasAmounts);
    FuzzCheck(entry.size() == 1 + static_cast<size_t>(filled) * kDetailRowSize);
    FuzzCheck(hasAmounts == anyAmount);
    DetailList back;
    DecodeDetailEntry(entry.data(), entry.size(), back);
    FuzzCheck(EncodeDetailEntry(back) == entry && DetailTotal(back) == total);
    FuzzCheck(IsDetailListEmpty(back) == (filled == 0));

    for (const DetailColumn column : {DetailColumn::Date, DetailColumn::Description, DetailColumn::Amount})
        for (const bool reversed : {false, true}) {
            DetailList sorted = list;
            SortDetailRows(sorted, column, reversed);
            FuzzCheck(DetailTotal(sorted) == total && CompactDetailRows(sorted) == filled);
        }
    return 0;
}

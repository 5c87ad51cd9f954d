// The line-item details as the return keeps them: rows compacted on the way out, read
// back with bounds whatever the entry holds, totals, sorting.

#include "core/DetailList.h"
#include "core/ReturnDataFile.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

DetailList ListOf(std::initializer_list<std::pair<int, DetailLine>> rows)
{
    DetailList list{};
    for (const auto& [row, line] : rows)
        SetDetailLine(list, row, line);
    return list;
}

} // namespace

TEST(DetailListTest, FilledRowsAreStoredInOrderWithoutTheGaps)
{
    const DetailList list = ListOf({{1, {0, "Rent", 120000}}, {3, {2000, "", 0}}, {7, {0, "", -550}}});
    bool hasAmounts = false;
    const std::string entry = EncodeDetailEntry(list, &hasAmounts);
    ASSERT_EQ(entry.size(), 421u);
    EXPECT_EQ(entry[0], 3);
    EXPECT_TRUE(hasAmounts);

    DetailList back{};
    DecodeDetailEntry(entry.data(), entry.size(), back);
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(GetDetailLine(back, 0).description, "Rent");
    EXPECT_EQ(GetDetailLine(back, 0).amount, 120000);
    EXPECT_EQ(GetDetailLine(back, 1).date, 2000);
    EXPECT_EQ(GetDetailLine(back, 2).amount, -550);
    EXPECT_TRUE(GetDetailLine(back, 3).IsEmpty());
    EXPECT_EQ(DetailTotal(back), 120000 - 550);

    // A row with only a date counts as filled; none with amounts says so.
    bool none = true;
    EncodeDetailEntry(ListOf({{0, {5, "", 0}}}), &none);
    EXPECT_FALSE(none);
}

TEST(DetailListTest, StoredEntriesAreReadWithinTheirBounds)
{
    struct Case
    {
        size_t size;
        uint8_t countByte;
        int rows;
    };
    // The row count comes from the size, never from the count byte, and never passes 250.
    const Case cases[] = {{0, 0, 0},         {1, 9, 0},         {140, 1, 0},
                          {141, 0, 1},       {281, 5, 2},       {420, 3, 2},
                          {35001, 250, 250}, {35141, 251, 250}, {140 * 300 + 1, 255, 250}};
    for (const Case& c : cases) {
        std::string bytes(c.size, 'd');
        if (!bytes.empty())
            bytes[0] = static_cast<char>(c.countByte);
        DetailList list;
        list.fill(0xEE);
        DecodeDetailEntry(bytes.data(), bytes.size(), list);
        EXPECT_EQ(list[0], c.rows) << c.size;
        EXPECT_EQ(DetailRowCountOf(c.size), c.rows) << c.size;
        // Slots beyond the rows are empty; every description ends inside its slot.
        EXPECT_TRUE(GetDetailLine(list, c.rows).IsEmpty() || c.rows == 250) << c.size;
        if (c.rows > 0) {
            EXPECT_EQ(GetDetailLine(list, c.rows - 1).description, std::string(127, 'd')) << c.size;
            EXPECT_EQ(list[1 + 140 * (c.rows - 1) + 4 + 127], 0) << c.size;
        }
    }
}

TEST(DetailListTest, LongDescriptionsKeepTheirEndInsideTheSlot)
{
    DetailList list{};
    SetDetailLine(list, 0, {0, std::string(200, 'a'), 0});
    EXPECT_EQ(GetDetailLine(list, 0).description.size(), 127u);
    EXPECT_EQ(list[1 + 4 + 127], 0);
    EXPECT_EQ(GetDetailLine(list, 0).amount, 0); // the amount after it is untouched
}

TEST(DetailListTest, SortingClosesGapsAndAlternatesItsDirection)
{
    DetailList list = ListOf({{0, {300, "pear", 500}}, {4, {100, "Apple", -20}}, {9, {200, "apple", 9000}}});
    EXPECT_EQ(CompactDetailRows(list), 3);
    EXPECT_EQ(GetDetailLine(list, 1).description, "Apple");
    EXPECT_TRUE(GetDetailLine(list, 3).IsEmpty());

    auto column = [&](auto get) {
        std::vector<decltype(get(DetailLine{}))> out;
        for (int row = 0; row < 3; ++row)
            out.push_back(get(GetDetailLine(list, row)));
        return out;
    };
    const auto date = [](const DetailLine& l) { return l.date; };
    const auto text = [](const DetailLine& l) { return l.description; };
    const auto amount = [](const DetailLine& l) { return l.amount; };

    SortDetailRows(list, DetailColumn::Date, false); // latest first
    EXPECT_EQ(column(date), (std::vector<int32_t>{300, 200, 100}));
    SortDetailRows(list, DetailColumn::Date, true);
    EXPECT_EQ(column(date), (std::vector<int32_t>{100, 200, 300}));
    SortDetailRows(list, DetailColumn::Description, false); // A to Z, capitals first
    EXPECT_EQ(column(text), (std::vector<std::string>{"Apple", "apple", "pear"}));
    SortDetailRows(list, DetailColumn::Description, true);
    EXPECT_EQ(column(text), (std::vector<std::string>{"pear", "apple", "Apple"}));
    SortDetailRows(list, DetailColumn::Amount, false); // largest first
    EXPECT_EQ(column(amount), (std::vector<int64_t>{9000, 500, -20}));
    SortDetailRows(list, DetailColumn::Amount, true);
    EXPECT_EQ(column(amount), (std::vector<int64_t>{-20, 500, 9000}));
}

TEST(DetailListTest, TotalsOfFullListsDoNotOverflow)
{
    DetailList list{};
    for (int row = 0; row < kDetailMaxRows; ++row)
        SetDetailLine(list, row, {0, "", 99'999'999'999});
    EXPECT_EQ(DetailTotal(list), int64_t{99'999'999'999} * 250);
    EXPECT_FALSE(IsDetailListEmpty(list));
    EXPECT_TRUE(IsDetailListEmpty(DetailList{}));
}

// Amounts from a file are brought within the limit with their sign, so no total of a
// list can overflow, neither read from an entry nor over bytes filled some other way.
TEST(DetailListTest, AmountsBeyondTheLimitAreHeldAtItAndTotalsCannotOverflow)
{
    constexpr int64_t kMax = INT64_MAX, kMin = INT64_MIN, kLimit = kDetailAmountLimit;
    const struct
    {
        int64_t stored;
        int64_t read;
    } cases[] = {{kMax, kLimit}, {kMin, -kLimit}, {kLimit + 1, kLimit}, {-kLimit - 1, -kLimit},
                 {kLimit, kLimit}, {-kLimit, -kLimit}, {-550, -550}};
    for (const auto& c : cases) {
        // The stored form, as a file holds it: the row with its raw 8-byte amount.
        std::string entry(1 + 2 * 140, '\0');
        entry[0] = 2;
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 8; ++i)
                entry[1 + row * 140 + 132 + i] = static_cast<char>(static_cast<uint64_t>(c.stored) >> (8 * i));
        DetailList list{};
        DecodeDetailEntry(entry.data(), entry.size(), list);
        EXPECT_EQ(GetDetailLine(list, 0).amount, c.read) << c.stored;
        EXPECT_EQ(DetailTotal(list), 2 * c.read) << c.stored;
    }

    // Every slot at the largest amount there is, written around the decoder: the total
    // is held at 250 times the limit instead of wrapping.
    DetailList full{};
    for (int row = 0; row < kDetailMaxRows; ++row)
        for (int i = 0; i < 8; ++i)
            full[1 + row * 140 + 132 + i] = i == 7 ? 0x7F : 0xFF;
    EXPECT_EQ(DetailTotal(full), kLimit * kDetailMaxRows);
    SetDetailLine(full, 0, {0, "", kMin});
    EXPECT_EQ(GetDetailLine(full, 0).amount, -kLimit);
}

TEST(DetailListTest, EntriesOfTheReturnAreReadThroughTheSameBounds)
{
    CReturnDataFile file;
    DetailList list;
    EXPECT_FALSE(ReadDetailListEntry(file, "DL_X", list));
    EXPECT_EQ(ReadDetailNoteEntry(file, "DN_X"), "");
    ASSERT_TRUE(file.AddEntry("DL_X", std::string(140 * 260 + 1, 'z')));
    ASSERT_TRUE(file.AddEntry("DN_X", std::string("a note")));
    ASSERT_TRUE(ReadDetailListEntry(file, "DL_X", list));
    EXPECT_EQ(list[0], 250);
    EXPECT_EQ(ReadDetailNoteEntry(file, "DN_X"), "a note");
}

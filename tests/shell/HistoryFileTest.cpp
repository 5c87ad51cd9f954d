// The navigation history's entry in the return: every kind written and read back as it
// was, and what a damaged or hostile entry gives (the reader never leaves the entry).

#include "interview/engine/QuestionRecord.h"
#include "shell/HistoryFile.h"
#include "shell/HistoryItem.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using History = std::vector<std::unique_ptr<CHistoryItem>>;

// Builds an item of any kind without a page record. Reports get an empty module name and the other
// kinds "FEDERAL", so the round trip covers both an empty and a filled text.
std::unique_ptr<CHistoryItem> Item(BYTE kind, const std::string& caption, const FormLocator& locator = {},
                                   int relation = 0, BYTE report = 0)
{
    // The constructor takes the report before the locator and the relation, while this helper
    // takes it last.
    auto item = std::make_unique<CHistoryItem>(kind, report, locator, relation);
    item->SetCaption(caption);
    item->SetModuleName(kind == CHistoryItem::kReport ? "" : "FEDERAL");
    return item;
}

// Gives the integers and texts values that mostly differ, so that two members swapped in writing
// or reading would be noticed.
std::unique_ptr<CHistoryItem> Page(const std::string& name)
{
    auto record = std::make_unique<QuestionRecord>();
    record->m_bStop = 11; // first integer
    record->m_bCompiled = 22; // second integer
    record->m_bRevisited = 1;
    record->m_bClosed = 0;
    record->m_bBranch = 1;
    record->m_nHistoryId = 7;
    record->m_bReopened = 1;
    // The two bytes of the form id differ, so a wrong byte order would show as well.
    record->m_locator = FormLocator{2, 3, 0x1234, 5, 6};
    record->m_strParent = "IV_USInterview_Step1";
    record->m_strScript = "IV_USInterview";
    record->m_strName = name;
    record->m_strForm = "USDW2,1";
    // The item takes over the record; the local pointer is empty from here on.
    auto item = std::make_unique<CHistoryItem>(std::move(record));
    item->SetCaption("Page " + name);
    item->SetModuleName("FEDERAL");
    return item;
}

// Passes the length along, because the entry contains NUL bytes and may lack its last one.
History Decode(const std::string& bytes)
{
    return DecodeNavigationHistory(bytes.data(), bytes.size());
}

} // namespace

TEST(HistoryFile, EveryKindComesBackAsItWasWritten)
{
    History history;
    history.push_back(Item(CHistoryItem::kForm, "Federal Form 1040", {1, 1, 3, 1, 0}));
    history.push_back(Page("Step2"));
    history.push_back(Item(CHistoryItem::kFormsExplorer, "Forms Explorer - Federal W-2", {1, 2, 9, 0, 0}));
    history.push_back(Item(CHistoryItem::kRelatedForm, "Federal W-2c", {1, 2, 10, 1, 4}, 2));
    // The caption is deliberately wrong: for report 1 the reader puts in the fixed title.
    history.push_back(Item(CHistoryItem::kReport, "whatever was stored", {}, 0, 1));
    history.push_back(Item(CHistoryItem::kReport, "2007 Disposal Summary", {}, 0, 7));
    const std::string bytes = EncodeNavigationHistory(history);
    ASSERT_EQ(bytes.back(), '\0');

    const History read = Decode(bytes);
    // Must be fatal, since the loop and the checks below index both lists.
    ASSERT_EQ(read.size(), history.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->GetKind(), history[i]->GetKind()) << i;
        EXPECT_EQ(read[i]->GetModuleName(), history[i]->GetModuleName()) << i;
        EXPECT_EQ(std::memcmp(&read[i]->GetLocator(), &history[i]->GetLocator(), sizeof(FormLocator)), 0) << i;
    }
    EXPECT_EQ(read[0]->GetCaption(), "Federal Form 1040");
    EXPECT_EQ(read[3]->GetRelation(), 2);
    // Report 1 has its fixed title; others keep theirs.
    EXPECT_EQ(read[4]->GetCaption(), "Depreciation Summary");
    EXPECT_EQ(read[4]->GetReportId(), 1);
    EXPECT_EQ(read[5]->GetCaption(), "2007 Disposal Summary");

    // The page keeps its first and second integers in place, and all the rest.
    const QuestionRecord* page = read[1]->GetRecord();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_bStop, 11);
    EXPECT_EQ(page->m_bCompiled, 22);
    EXPECT_EQ(std::vector<int>({page->m_bRevisited, page->m_bClosed, page->m_bBranch, page->m_nHistoryId,
                                page->m_bReopened}),
              std::vector<int>({1, 0, 1, 7, 1}));
    EXPECT_EQ(page->m_locator.formId, 0x1234);
    EXPECT_EQ(page->m_locator.fieldId, 6);
    EXPECT_EQ(page->m_strParent, "IV_USInterview_Step1");
    EXPECT_EQ(page->m_strScript, "IV_USInterview");
    EXPECT_EQ(page->m_strName, "Step2");
    EXPECT_EQ(page->m_strForm, "USDW2,1");
    EXPECT_EQ(read[1]->GetCaption(), "Page Step2");
    // The second integer is written before the first.
    const size_t pagePart = bytes.find("Page Step2") + std::string("Page Step2").size() + 1 + std::string("FEDERAL").size() + 1;
    // The offset skips the caption, its NUL, "FEDERAL" and its NUL, 10 + 1 + 7 + 1 = 19 bytes from
    // the start of the caption. The integers are four bytes wide with the low byte first, so 22 is
    // found here and 11 four bytes on.
    EXPECT_EQ(static_cast<uint8_t>(bytes[pagePart]), 22);
    EXPECT_EQ(static_cast<uint8_t>(bytes[pagePart + 4]), 11);
}

TEST(HistoryFile, ADamagedEntryEndsTheListAndKeepsWhatCameBefore)
{
    History two;
    two.push_back(Item(CHistoryItem::kForm, "first", {1, 1, 3, 1, 0}));
    two.push_back(Page("Step2"));
    const std::string whole = EncodeNavigationHistory(two);
    // Adding 8 passes "FEDERAL" and its NUL, and the next byte of value 2 is the kind that opens
    // the page. This works because the first item's locator, 1, 1, 3, 1, 0, holds no 2; a locator
    // with one would move the cut.
    const size_t secondStart = whole.find('\x02', whole.find("FEDERAL") + 8);

    struct Case
    {
        const char* what;
        std::string bytes;
        size_t expected;
    };
    // Rows with NULs inside give their length, or the string would end at the first one. The
    // literals are split after "\x00" because a following "a" would be read as another hex digit.
    // The unknown kind is followed by a complete, valid history, yet one item is expected: the
    // reader stops there and does not look for the next good entry.
    const Case cases[] = {
        {"empty", "", 0},
        {"no end byte", whole.substr(0, whole.size() - 1), 2},
        {"the page cut inside its integers", whole.substr(0, secondStart + 30), 1},
        {"the page cut inside its last text", whole.substr(0, whole.size() - 4), 1},
        {"a caption without its NUL", std::string("\x01\x00", 2) + std::string(50, 'A'), 0},
        {"a form's locator cut short", std::string("\x01\x00" "a\0b\0\x01\x02", 8), 0},
        {"an unknown kind", whole.substr(0, secondStart) + std::string("\x09\x00" "x\0y\0", 6) + whole, 1},
        {"a related form without its relation", std::string("\x40\x00" "a\0b\0", 6) + std::string(8, '\x01'), 0},
    };
    for (const Case& c : cases) {
        const History read = Decode(c.bytes);
        EXPECT_EQ(read.size(), c.expected) << c.what;
        // Whatever the damage, an item that was read must be the intact first one, not something
        // made from the broken part.
        if (!read.empty()) {
            EXPECT_EQ(read[0]->GetCaption(), "first") << c.what;
        }
    }
}

TEST(HistoryFile, ALongEntryKeepsTheNewestHundredAndTextsAreCut)
{
    History many;
    for (int i = 0; i < 250; ++i)
        many.push_back(Item(CHistoryItem::kForm, "entry " + std::to_string(i), {1, 1, 3, 1, 0}));
    // The newest item, so it survives the limit on the count and its text is there to be cut.
    many.push_back(Item(CHistoryItem::kForm, std::string(5000, 'x'), {1, 1, 3, 1, 0}));
    const History read = Decode(EncodeNavigationHistory(many));
    ASSERT_EQ(read.size(), static_cast<size_t>(kMaxHistoryEntries));
    // There are 250 numbered items and the long one, 251 in all. Keeping the last 100 drops
    // numbers 0 to 150, so the list begins with 151 and still runs from old to new.
    EXPECT_EQ(read.front()->GetCaption(), "entry 151");
    EXPECT_EQ(read.back()->GetCaption().size(), kMaxHistoryText);
}

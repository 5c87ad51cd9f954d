// The printed footer of a page in the modes that name the taxpayers: the names the
// federal module keeps, and the time of printing unless the setting turns it off.

#include "core/SettingsStore.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestDC.h"
#include "tests/interview/TaxPageTesting.h"

#include <map>

namespace {

// The settings a test writes, kept in memory.
class MemorySettings : public CSettingsStore
{
public:
    int GetSettingInt(const char* section, const char* key, int defaultValue) override
    {
        // Section and key are joined with a slash, as in the writers, so ("Print", "DateTime") is
        // found under "Print/DateTime". Integers are kept as text; std::stoi throws if the stored
        // string does not start with a number.
        const auto found = values.find(std::string(section) + "/" + key);
        return found == values.end() ? defaultValue : std::stoi(found->second);
    }
    std::string GetSettingString(const char* section, const char* key, const char* defaultValue) override
    {
        const auto found = values.find(std::string(section) + "/" + key);
        // A null default becomes an empty string, since a std::string must not be built from a
        // null pointer.
        return found == values.end() ? std::string(defaultValue ? defaultValue : "") : found->second;
    }
    bool WriteSettingInt(const char* section, const char* key, int value) override
    {
        values[std::string(section) + "/" + key] = std::to_string(value);
        return true;
    }
    bool WriteSettingString(const char* section, const char* key, const char* value) override
    {
        values[std::string(section) + "/" + key] = value ? value : "";
        return true;
    }
    std::map<std::string, std::string> values;
};

} // namespace

class PagePrintFooterTest : public TaxPageTest
{
protected:
    void SetUp() override
    {
        TaxPageTest::SetUp();
        // The store that was in place is kept so that TearDown can put it back.
        previous = SetSettingsStore(&settings);
    }
    void TearDown() override
    {
        // This must come before the fixture is destroyed: settings is a member, and the installed
        // pointer would outlive it.
        SetSettingsStore(previous);
        TestClock::Reset();
        TaxPageTest::TearDown();
    }
    MemorySettings settings;
    CSettingsStore* previous = nullptr;

    std::vector<std::string> FooterTexts()
    {
        // At 96 units to the inch, 816 by 1056 is a page of 8.5 by 11 inches.
        CTestDC dc(816, 1056, 96, true);
        page.DrawPrintPage(&dc, 1, FALSE);
        std::vector<std::string> below;
        for (const DrawCall& call : dc.TextCalls()) {
            // Only text starting in the last inch counts as footer: 1056 - 96 is 960, so a top of
            // 961 is taken and one of exactly 960 is not.
            if (call.bounds.top > 1056 - 96)
                below.push_back(call.text);
        }
        return below;
    }
};

TEST_F(PagePrintFooterTest, NamesAndTheTimeOfPrinting)
{
    Field("USF1040", "TPFName")->SetText("Dana");
    Field("USF1040", "TPLName")->SetText("Whitfield");
    Field("USF1040", "TPLName")->Changed();
    // 15:05 checks the twelve-hour form, expected below as 03:05 PM.
    TestClock::SetLocal(2008, 3, 14, 15, 5);
    LoadPage("USF1040", "<title>Instructions</title><p>Mail your return.</p>");
    struct Row
    {
        int mode;
        int dateTime;
        std::vector<std::string> footer;
    };
    // The time goes with the names: mode 1 shows none even with the setting on, and mode 0 leaves
    // out the page number too.
    const Row rows[] = {
        {1, 1, {"Instructions", "Page 1"}},
        {2, 1, {"Dana Whitfield - 03/14/08  03:05 PM", "Page 1"}},
        {2, 0, {"Dana Whitfield", "Page 1"}},
        {3, 1, {"Instructions - Dana Whitfield - 03/14/08  03:05 PM", "Page 1"}},
        {3, 0, {"Instructions - Dana Whitfield", "Page 1"}},
        {0, 1, {}},
    };
    for (const Row& row : rows) {
        // Mode and setting make one number for a failure message: mode 3 with the setting off is
        // traced as 30.
        SCOPED_TRACE(row.mode * 10 + row.dateTime);
        Settings().WriteSettingInt("Print", "DateTime", row.dateTime);
        page.m_nFooterMode = row.mode;
        EXPECT_EQ(FooterTexts(), row.footer);
    }
}

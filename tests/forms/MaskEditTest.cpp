// The masked edit typed into as a user would: the mask's literals written in, dates
// padded, refused keys reported to the parent and taken out again, and the keys it
// hands to its parent.

#include "forms/MaskEdit.h"
#include "core/TaxModuleInterface.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A parent that records the messages its masked edit sends it.
class CRecordingParent : public CWnd
{
public:
    std::vector<std::pair<UINT, WPARAM>> heard;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= 0x800 && message < 0x900) {
            heard.emplace_back(message, wParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MaskEditTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Grid", WS_OVERLAPPEDWINDOW, CRect(50, 50, 450, 250), nullptr, 0));
        ASSERT_TRUE(ShowAndActivateForTests(parent));
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        PumpWaitingMessages();
        ResetInputStateForTests();
    }
    // A fresh edit of the mask and kind, typed into.
    std::string Typed(const std::string& mask, WORD kind, const std::string& keys, int limit = 0)
    {
        if (edit.GetSafeHwnd())
            edit.DestroyWindow();
        edit.SetMask(mask);
        edit.SetEntryKind(kind);
        EXPECT_TRUE(
            edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 34), &parent, 7));
        edit.LimitText(limit ? limit : int(mask.size()));
        edit.SetFocus();
        parent.heard.clear();
        SimulateTyping(edit, keys);
        PumpWaitingMessages();
        return edit.GetWindowText();
    }
    // The refusal kinds the parent heard.
    std::vector<WPARAM> Refusals() const
    {
        std::vector<WPARAM> kinds;
        for (const auto& [message, wParam] : parent.heard)
            if (message == UWM_INVALIDENTRY)
                kinds.push_back(wParam);
        return kinds;
    }

    CRecordingParent parent;
    CMaskEdit edit;
};

} // namespace

TEST_F(MaskEditTest, TheMaskShapesWhatIsTyped)
{
    const struct
    {
        const char* name;
        const char* mask;
        WORD kind;
        const char* keys;
        const char* text;
        std::vector<WPARAM> refusals;
    } cases[] = {
        {"a month padded", "##/##/####", FIELD_DATE, "1/5/", "01/05/", {}},
        {"no thirteenth month", "##/##/####", FIELD_DATE, "13/", "13", {1}},
        {"the slash put in", "##/##/####", FIELD_DATE, "013", "01/3", {}},
        {"no thirty-second day", "##/##/####", FIELD_DATE, "01/32/", "01/32", {2}},
        {"a date is no word", "##/##/####", FIELD_DATE, "v", "", {0}},
        {"died", "###-##-####", FIELD_SSN, "died", "died", {}},
        {"no letters in an SSN", "###-##-####", FIELD_SSN, "123a", "123", {0}},
        {"dashes written in", "###-##-####", FIELD_SSN, "123456789", "123-45-6789", {}},
        {"one decimal point", "###########", FIELD_MONEY, "1.2.", "1.2", {0}},
        {"a minus sign only first", "###########", FIELD_MONEY, "-5-", "-5", {0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Typed(c.mask, c.kind, c.keys), c.text) << c.name;
        EXPECT_EQ(Refusals(), c.refusals) << c.name;
    }
}

TEST_F(MaskEditTest, AFullEditBeepsInsteadOfWritingALiteral)
{
    // A limit of three: the dash is not put in and the digit is lost.
    EXPECT_EQ(Typed("###-##-####", FIELD_SSN, "1234", 3), "123");
}

TEST_F(MaskEditTest, KeysHandedToTheParent)
{
    Typed("###", 2, "1");
    SimulateKeystroke(edit, VK_RETURN);
    SimulateKeystroke(edit, VK_ESCAPE);
    SimulateKeystroke(edit, VK_BACK); // deleting is never refused
    PumpWaitingMessages();
    EXPECT_EQ(edit.GetWindowText(), "");
    parent.SetFocus();
    PumpWaitingMessages();
    std::vector<UINT> messages;
    for (const auto& [message, wParam] : parent.heard)
        messages.push_back(message);
    EXPECT_EQ(messages, (std::vector<UINT>{UWM_NEXTFIELD, UWM_CANCELENTRY, UWM_COMMITFIELD}));
}

TEST_F(MaskEditTest, DeleteDeletesAndIsNeverRefused)
{
    Typed("###-##-####", FIELD_SSN, "123456789");
    SimulateKeystroke(edit, VK_HOME);
    SimulateKeystroke(edit, VK_DELETE);
    edit.SetSel(2, 3);
    SimulateKeystroke(edit, VK_DELETE); // the dash stays deleted
    PumpWaitingMessages();
    EXPECT_EQ(edit.GetWindowText(), "2345-6789");
    EXPECT_EQ(Refusals(), std::vector<WPARAM>{});
}

// A paste is typed through the mask a character at a time, as keys would be: it is
// shaped as typing shapes it, and the first character the mask refuses refuses the whole
// paste, the text left as it was and the parent told.
TEST_F(MaskEditTest, APasteIsShapedOrRefusedWhole)
{
    struct Case
    {
        const char* name;
        const char* mask;
        WORD kind;
        const char* before;
        const char* pasted;
        const char* after;
        std::vector<WPARAM> refusals;
    };
    const Case cases[] = {
        {"digits become an SSN", "###-##-####", FIELD_SSN, "", "123456789", "123-45-6789", {}},
        {"a letter among an SSN's digits", "###-##-####", FIELD_SSN, "", "123a56789", "", {0}},
        {"a second decimal point", "###########", FIELD_MONEY, "12", "3.4.5", "12", {0}},
        {"an amount", "###########", FIELD_MONEY, "", "-45.10", "-45.10", {}},
        {"a thirteenth month", "##/##/####", FIELD_DATE, "", "13/01/2007", "", {1}},
        {"a date", "##/##/####", FIELD_DATE, "", "3/7/2007", "03/07/2007", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied from an edit without a mask, as from another program.
        Typed("", 0, "");
        edit.SetWindowText(c.pasted);
        edit.SetSel(0, -1);
        edit.SendMessage(WM_COPY);
        Typed(c.mask, c.kind, c.before);
        edit.SendMessage(WM_PASTE);
        PumpWaitingMessages();
        EXPECT_EQ(edit.GetWindowText(), c.after);
        EXPECT_EQ(Refusals(), c.refusals);
    }
}

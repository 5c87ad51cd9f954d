// The shell's small dialogs: the no-state prompt, Options, the opening box, the
// processing box and the capital-gains summary, each built from its definition and
// answered through the modal seam.

#include "online/BrowserDlg.h"
#include "platform/framework/Resources.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Edit.h"
#include "platform/window/ListCtrl.h"
#include "platform/window/MessageLoop.h"
#include "shell/OptionsDlg.h"
#include "shell/TaxApp.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/SkinTesting.h"
#include "ui/AutoSaveDlg.h"
#include "ui/Messages.h"
#include "ui/NoStateDlg.h"
#include "ui/OpeningReturnDlg.h"
#include "ui/StatusDialog.h"
#include "ui/SummaryDlg.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Every test here starts with the skin's resources loaded and the test clock standing at 10:00 on
// 3 March 2008. The clock moves when a test advances it, so the guard times of the auto-save
// question are crossed exactly, without real waiting. A dialog runs inside DoModal while a
// ModalScript answers it: each Answer serves one modal in the order they come up, nested ones
// included.
class SmallDialogsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseSkinResources();
        TestClock::Set(MakeLocalTime(2008, 3, 3, 10));
    }
};

} // namespace

TEST_F(SmallDialogsTest, EveryDefinitionOfTheShellReadsWithoutError)
{
    for (int id : {154, 228, 259, 586, 598, 599, 666, 737, 738, 832})
        EXPECT_NE(FindDialogTemplate(id), nullptr) << id;
    EXPECT_TRUE(ResourceErrors().empty());
    // 586 names both a dialog definition in the list above and a string, so the two lookups check
    // different resources.
    EXPECT_FALSE(LoadString(586).empty()); // the credits
}

TEST_F(SmallDialogsTest, TheAutoSaveQuestionTakesNoClickMeantForWhatLayUnderIt)
{
    // The question appears under the pointer while the user works: a click that reaches
    // it as it appears, or the release of a press made before it, was meant for the
    // window below and answers nothing. A click once it has been seen answers it.
    const struct
    {
        const char* what;
        // How far the test clock moves between the showing of the question and the mouse input.
        int64_t msAfterShown;
        // False sends only the button's release, as when the press went to another window.
        bool press;
        // IDCANCEL is the script's own answer coming through, so it means the click did nothing;
        // IDOK can only come from the click on Yes.
        int result;
    } rows[] = {
        {"a click as it appears", 0, true, IDCANCEL},
        {"a click just after it appears", CAutoSaveDlg::kClickGuardMs - 100, true, IDCANCEL},
        {"the release of an earlier press", CAutoSaveDlg::kClickGuardMs + 100, false, IDCANCEL},
        {"a click once it was seen", CAutoSaveDlg::kClickGuardMs + 100, true, IDOK},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ModalScript script;
        script.Answer([&](ModalRequest& r) {
            EXPECT_EQ(r.title, "Save your data");
            // The question has to be on screen before the clock moves, since the guard is meant to
            // run from the moment it is seen. Advancing first would make every row look like a
            // click at time 0.
            EXPECT_TRUE(ShowAndActivateForTests(*r.window));
            TestClock::Advance(row.msAfterShown);
            CWnd& yes = *r.window->GetDlgItem(IDOK);
            const CPoint middle = yes.GetClientRect().CenterPoint();
            if (row.press)
                SimulateMouse(yes, WM_LBUTTONDOWN, middle);
            SimulateMouse(yes, WM_LBUTTONUP, middle);
            // Handles whatever the click posted, so that an answer given by it takes effect before
            // the script returns its own.
            PumpWaitingMessages();
            return IDCANCEL; // the user's own answer, unless the click answered Yes
        });
        CAutoSaveDlg question;
        EXPECT_EQ(question.DoModal(), row.result);
    }
}

// The same holds for the keys that answer it: Enter (Yes, its default), Esc (No) and
// Alt with a button's letter. A key typed as it appears, a key held down from before
// (its repeats) and the release of a key pressed before answer nothing; nor does text
// typed for a field, letters (a button's too) and spaces, however late.
TEST_F(SmallDialogsTest, TheAutoSaveQuestionTakesNoKeyPressedBeforeItWasSeen)
{
    // Differs from both IDOK and IDCANCEL. Esc really answers IDCANCEL, so returning that for
    // "nothing happened" would hide whether the key was taken.
    constexpr int kUnanswered = 4242;
    const auto press = [](CWnd& dialog, UINT vk) { SimulateKeystroke(dialog, vk); };
    const auto held = [](CWnd& dialog, UINT vk) {
        SimulateKeyDown(dialog, vk, true); // a repeat: the first press went elsewhere
        SimulateKeyUp(dialog, vk);
    };
    const auto released = [](CWnd& dialog, UINT vk) { SimulateKeyUp(dialog, vk); };
    // Some displays repeat a held key as a release and a new press at the same moment.
    const auto heldAsPresses = [](CWnd& dialog, UINT vk) {
        // Each round releases and presses with the clock standing still, then moves it by half the
        // repeat gap. Three rounds cover one and a half gaps in all, yet no release is ever
        // followed by a pause before the next press, which is what marks the key as still held.
        for (int i = 0; i < 3; ++i) {
            SimulateKeyUp(dialog, vk);
            SimulateKeyDown(dialog, vk);
            TestClock::Advance(CAutoSaveDlg::kRepeatGapMs / 2);
        }
        SimulateKeyUp(dialog, vk);
    };
    const auto withAlt = [](CWnd& dialog, UINT vk) {
        // SimulateKeystroke sends only the letter, so Alt has to be down in the key state around
        // it, and is let go at once so that later rows don't inherit it.
        SetKeyStateForTests(VK_MENU, true);
        SimulateKeystroke(dialog, vk);
        SetKeyStateForTests(VK_MENU, false);
        // The toolkit shows the button pressed for a moment before it clicks.
        for (int i = 0; i < 50 && dialog.IsWindowVisible(); ++i) {
            // Sleeps in real time, not on the test clock. The loop allows 50 rounds of 10 ms, half
            // a second at most, and stops as soon as the dialog is hidden.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            PumpWaitingMessages();
        }
    };
    // The 100 ms between the release and the new press set this apart from heldAsPresses, where
    // both fall on the same moment: here the user did let go, so the new Enter counts.
    const auto pressedAgain = [](CWnd& dialog, UINT vk) {
        SimulateKeyUp(dialog, vk);
        TestClock::Advance(100);
        SimulateKeystroke(dialog, vk);
    };
    const struct
    {
        const char* what;
        int64_t msAfterShown;
        UINT key;
        // Each lambda has a type of its own; std::function lets one column of the table hold them
        // all.
        std::function<void(CWnd&, UINT)> input;
        int result;
    } rows[] = {
        {"Enter as it appears", 0, VK_RETURN, press, kUnanswered},
        {"Space as it appears", 0, VK_SPACE, press, kUnanswered},
        {"Esc just after it appears", CAutoSaveDlg::kClickGuardMs - 100, VK_ESCAPE, press, kUnanswered},
        {"Enter held from before", CAutoSaveDlg::kClickGuardMs + 100, VK_RETURN, held, kUnanswered},
        {"Space held from before", CAutoSaveDlg::kClickGuardMs + 100, VK_SPACE, held, kUnanswered},
        {"the release of an earlier Space", CAutoSaveDlg::kClickGuardMs + 100, VK_SPACE, released, kUnanswered},
        {"Space held from before, repeated as presses", CAutoSaveDlg::kClickGuardMs + 100, VK_SPACE, heldAsPresses,
         kUnanswered},
        {"Enter let go and pressed again", CAutoSaveDlg::kClickGuardMs + 100, VK_RETURN, pressedAgain, IDOK},
        {"Enter once it was seen", CAutoSaveDlg::kClickGuardMs + 100, VK_RETURN, press, IDOK},
        {"Esc once it was seen", CAutoSaveDlg::kClickGuardMs + 100, VK_ESCAPE, press, IDCANCEL},
        {"Alt+N once it was seen", CAutoSaveDlg::kClickGuardMs + 100, 'N', withAlt, IDCANCEL},
        {"Space once it was seen", CAutoSaveDlg::kClickGuardMs + 100, VK_SPACE, press, kUnanswered},
        {"N once it was seen", CAutoSaveDlg::kClickGuardMs + 100, 'N', press, kUnanswered},
        {"Y once it was seen", CAutoSaveDlg::kClickGuardMs + 100, 'Y', press, kUnanswered},
        {"a digit once it was seen", CAutoSaveDlg::kClickGuardMs + 100, '7', press, kUnanswered},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ModalScript script;
        script.Answer([&](ModalRequest& r) {
            EXPECT_TRUE(ShowAndActivateForTests(*r.window));
            EXPECT_EQ(CWnd::GetFocus(), r.window->GetDlgItem(IDOK)); // Space would press Yes
            TestClock::Advance(row.msAfterShown);
            row.input(*r.window, row.key);
            PumpWaitingMessages();
            // Reaches DoModal's result only if the key did not end the question first, so each row
            // tells a taken key from an ignored one.
            return kUnanswered;
        });
        CAutoSaveDlg question;
        EXPECT_EQ(question.DoModal(), row.result);
    }
}

TEST_F(SmallDialogsTest, TheNoStatePromptOffersToInstallAState)
{
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        CWnd& dialog = *r.window;
        EXPECT_EQ(r.title, "Prepare your state tax return in minutes!");
        // rfind with position 0 finds a match only at the very start, so this checks how the text
        // begins and leaves the rest of it free.
        EXPECT_EQ(dialog.GetDlgItemText(1271).rfind("Brelix 2007 State Edition prepares your state tax return", 0), 0u);
        const CRect client = dialog.GetClientRect();
        EXPECT_EQ(ChildRect(dialog, CNoStateDlg::kHeadingId).TopLeft(), CPoint(10, 10));
        const CRect install = ChildRect(dialog, ID_STATE_INSTALLBUTTON);
        const CRect next = ChildRect(dialog, IDCANCEL);
        EXPECT_EQ(install.bottom, client.bottom - 10);
        EXPECT_EQ(next.top, install.top);
        EXPECT_EQ(next.left, install.right + 5);
        EXPECT_EQ(install.Width(), next.Width());
        // An odd remainder cannot be split evenly. With a client 400 wide and two buttons of 100
        // with 5 between them, 195 are left: 97 on the left and 98 on the right, hence the
        // tolerance of 1.
        EXPECT_NEAR(install.left, client.right - next.right, 1); // centred
        PumpWaitingMessages();
        KeepScreenshot(CaptureWindow(dialog), "no-state-prompt.png");
        return ID_STATE_INSTALLBUTTON;
    });
    CNoStateDlg prompt;
    EXPECT_EQ(prompt.DoModal(), ID_STATE_INSTALLBUTTON);

    // The first script has spent its one answer; the newer one answers the second prompt.
    ModalScript later;
    later.Answer(IDCANCEL); // Continue, or Esc
    CNoStateDlg again;
    EXPECT_EQ(again.DoModal(), IDCANCEL);
}

TEST_F(SmallDialogsTest, OptionsStartFromTheSettingsAndExchangeTheirCheckBoxes)
{
    // Written before the dialog object exists, because its constructor reads the settings: the
    // members are checked below without DoModal having run.
    theApp.WriteSettingInt("DATA", "CHECKFORUPDATES", 0);
    theApp.WriteSettingInt("DATA", "AUTOBACKUP", 0);
    COptionsDlg options;
    EXPECT_FALSE(options.m_bCheckForUpdates);
    EXPECT_FALSE(options.m_bAutoBackup);
    EXPECT_TRUE(options.m_bShowWelcomeBack);
    EXPECT_TRUE(options.m_bShowFormsTree);
    EXPECT_TRUE(options.m_bAttachStates);
    EXPECT_TRUE(options.m_bAutoSave);
    EXPECT_FALSE(options.m_bPopupCalendar);
    // White with 0x02 in the byte above the three colour bytes. RGB(255, 255, 255) is 0x00FFFFFF,
    // so comparing with it would fail.
    EXPECT_EQ(options.m_formBgColor, 0x02FFFFFFu);

    options.m_formBgColor = RGB(255, 250, 205);
    int browsers = 0;
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        EXPECT_EQ(r.controlValues[1256], BST_UNCHECKED);
        EXPECT_EQ(r.controlValues[1259], BST_CHECKED);
        // Values written here go back into the dialog's members when it is answered with OK, which
        // the checks after DoModal rely on.
        r.controlValues[1257] = BST_CHECKED;   // the calendar on
        r.controlValues[1343] = BST_UNCHECKED; // the forms tree off
        // The preview shows the colour the dialog starts from.
        auto& dialog = dynamic_cast<COptionsDlg&>(*r.window);
        r.window->ShowWindow(SW_SHOW);
        PumpWaitingMessages();
        const WindowImage image = CaptureWindow(dialog);
        const CRect preview = dialog.PreviewRect();
        EXPECT_EQ(image.Pixel(preview.left + 10, preview.top + 10), RGB(255, 250, 205));
        // The four lines across the preview, in their order.
        std::vector<COLORREF> lines;
        // Walks one pixel row across the preview and notes each colour that is neither the
        // background nor the one noted last. A line several pixels wide counts once: background,
        // green, green, background, red gives green, red. The first few columns are skipped, so
        // the preview's left edge is not taken for a line.
        for (int x = preview.left; x < preview.right + 4; ++x) {
            const COLORREF c = image.Pixel(x, 50);
            if (c != RGB(255, 250, 205) && (lines.empty() || lines.back() != c) && x > preview.left + 4)
                lines.push_back(c);
        }
        // Compares the first four colours found and ignores what follows them. The min keeps the
        // range inside the vector when fewer were found, so the check then fails instead of
        // reading past its end.
        EXPECT_EQ(std::vector<COLORREF>(lines.begin(), lines.begin() + std::min<size_t>(lines.size(), 4)),
                  (std::vector<COLORREF>{RGB(0, 128, 0), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0)}));
        KeepScreenshot(image, "options-dialog.png");
        // A button's id rather than OK or Cancel: the options stay open, the next answer goes to
        // the dialog this button opens, and the one after that to the options again.
        return 1278; // Specify Browser...
    });
    script.Answer([&](ModalRequest& r) { // ... opens the browser choice over the options
        browsers += dynamic_cast<CBrowserDlg*>(r.window) != nullptr;
        return IDCANCEL;
    });
    script.Answer(IDOK);
    EXPECT_EQ(options.DoModal(), IDOK);
    EXPECT_EQ(browsers, 1);
    EXPECT_TRUE(options.m_bPopupCalendar);
    EXPECT_FALSE(options.m_bShowFormsTree);
    EXPECT_FALSE(options.m_bCheckForUpdates);
    EXPECT_EQ(PlainColor(options.m_colorDialog.GetColor()), RGB(255, 250, 205));
}

TEST_F(SmallDialogsTest, TheFormColourIsChosenOrResetAndOnlyOKKeepsIt)
{
    // Reset Default, then OK: the colour to store is white.
    ModalScript script;
    script.Answer(1273).Answer(IDOK);
    COptionsDlg reset;
    // Anything but white, so that the reset has something to change.
    reset.m_formBgColor = RGB(200, 220, 255);
    EXPECT_EQ(reset.DoModal(), IDOK);
    EXPECT_EQ(reset.m_colorDialog.GetColor(), 0x02FFFFFFu);

    // Select Color: the colour dialog starts from the current colour, fully open.
    ModalScript choose;
    choose.Answer(1272);
    choose.Answer([](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalKind::Color);
        EXPECT_EQ(r.color, RGB(200, 220, 255));
        // The colour is passed both ways: on entry it is the one the dialog starts from, and what
        // is left here is the choice when the answer is IDOK.
        r.color = RGB(250, 240, 230);
        return IDOK;
    });
    choose.Answer(IDCANCEL);
    COptionsDlg chosen;
    chosen.m_formBgColor = RGB(200, 220, 255);
    EXPECT_EQ(chosen.DoModal(), IDCANCEL); // the caller stores nothing after Cancel
    // The choice stays in m_colorDialog even after Cancel, so a caller must look at DoModal's
    // result before storing it.
    EXPECT_EQ(chosen.m_colorDialog.GetColor(), RGB(250, 240, 230));
    EXPECT_TRUE(chosen.m_colorDialog.m_cc.Flags & CC_FULLOPEN);
}

TEST_F(SmallDialogsTest, TheOpeningBoxNamesTheReturnAndEndsItselfOnceWhatWaitsIsHandled)
{
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        EXPECT_EQ(r.window->GetDlgItemText(1142), "Please Wait. Opening Return File...\nSmith 2007.bx7");
        PumpWaitingMessages(); // waits for nothing
        return -1;             // the box has ended itself
    });
    COpeningReturnDlg opening;
    opening.m_returnPath = "/home/jane/Returns/Smith 2007.bx7";
    // The 0 is the box's own result; the script's -1 stands for no answer and does not replace it.
    EXPECT_EQ(opening.DoModal(), 0);
}

namespace {

// An importer whose answer the processing box has it read.
class FakeImport : public CDownloadResponse
{
public:
    explicit FakeImport(CStatusDialog& box) : m_box(box) {}
    // Runs while the box is inside DoModal. Ending the box from here is what lets DoModal return
    // 0, since the script gives no answer of its own.
    void ParseResponse() override
    {
        ++parsed;
        m_box.EndDialog(0);
    }
    int parsed = 0;

private:
    CStatusDialog& m_box;
};

} // namespace

TEST_F(SmallDialogsTest, TheProcessingBoxHasItsImporterReadTheAnswerOnItsFirstTick)
{
    struct Case
    {
        // Chooses which of the box's two importer pointers is set; the other stays as the box made
        // it, and the text shown follows from that choice.
        bool w2;
        const char* text;
    };
    for (const Case& c : {Case{true, "Downloading W2 data\r\n\r\nPlease wait..."},
                          Case{false, "Downloading Gainskeeper data\r\n\r\nPlease wait..."}}) {
        CStatusDialog box;
        FakeImport import(box);
        (c.w2 ? box.m_pW2Import : box.m_pGainsKeeperImport) = &import;
        ModalScript script;
        script.Answer([&](ModalRequest& r) {
            EXPECT_EQ(r.title, "Processing");
            EXPECT_EQ(r.controlTexts[1019], c.text);
            // Showing the box must not read anything yet; the reading belongs to the timer tick
            // that the wait below lets come due.
            EXPECT_EQ(import.parsed, 0);
            WaitFor(1);
            return -1;
        });
        EXPECT_EQ(box.DoModal(), 0);
        EXPECT_EQ(import.parsed, 1);
    }
    // Without an importer it only shows itself.
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        // Far longer than the wait that was enough above, so a box that ended itself without an
        // importer would be noticed: DoModal would not return the script's IDCANCEL.
        WaitFor(100);
        EXPECT_EQ(r.controlTexts[1019], "");
        return IDCANCEL;
    });
    CStatusDialog idle;
    EXPECT_EQ(idle.DoModal(), IDCANCEL);
}

namespace {

// Three transactions with amounts in cents: 412500 is listed as 4,125.00. The second has a real
// first date and its various flag set, so a list that ignored the flag would show 11/30/06 instead
// of Various.
GainsTransactionList SampleTransactions()
{
    GainsTransactionList list;
    auto add = [&](const char* what, int ay, int am, int ad, int various, int sy, int sm, int sd, int64_t basis,
                   int64_t proceeds, int wash) {
        auto t = std::make_unique<GainsTransaction>();
        *t = GainsTransaction{ay, am, ad, various, sy, sm, sd, what, basis, proceeds, wash, {}, 0};
        list.push_back(std::move(t));
    };
    add("100 sh Acme Corp", 2005, 3, 7, 0, 2007, 6, 18, 412500, 598025, 0);
    add("50 sh Globex", 2006, 11, 30, 1, 2007, 2, 1, 250000, 199950, 1);
    add("Treasury note", 2007, 1, 2, 0, 2007, 12, 31, 1000000, 1002500, 0);
    return list;
}

} // namespace

TEST_F(SmallDialogsTest, TheSummaryListsTheTransactionsAndKeepsOnlyTheCheckedOnes)
{
    GainsTransactionList transactions = SampleTransactions();
    // The list owns its transactions through unique_ptr, so removing others does not move this
    // one. Its address later proves that the checked transaction itself stayed, not a copy or a
    // neighbour.
    GainsTransaction* kept = transactions[1].get();
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        auto* list = dynamic_cast<CListCtrl*>(r.window->GetDlgItem(1000));
        EXPECT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), 3);
        // The first column takes the width the others leave, 460 being theirs together.
        EXPECT_EQ(list->GetColumnWidth(0), list->GetClientRect().Width() - 460);
        EXPECT_EQ(list->GetColumnWidth(3), 128);
        EXPECT_EQ(list->GetItemText(0, 0), "100 sh Acme Corp");
        EXPECT_EQ(list->GetItemText(0, 1), "03/07/05");
        EXPECT_EQ(list->GetItemText(0, 2), "06/18/07");
        EXPECT_EQ(list->GetItemText(0, 3), "4,125.00");
        EXPECT_EQ(list->GetItemText(0, 4), "5,980.25");
        EXPECT_EQ(list->GetItemText(0, 5), "FALSE");
        EXPECT_EQ(list->GetItemText(1, 1), "Various"); // whatever its date says
        EXPECT_EQ(list->GetItemText(1, 5), "TRUE");
        EXPECT_TRUE(list->GetExtendedStyle() & LVS_EX_CHECKBOXES);
        for (int row = 0; row < 3; ++row)
            EXPECT_FALSE(list->GetCheck(row));
        // OK with nothing checked does not close the summary: a message comes up, which takes the
        // second answer, and the summary then asks for the third.
        return IDOK; // nothing chosen
    });
    script.Answer(IDOK); // "You have not selected any items to import!"
    script.Answer([](ModalRequest& r) {
        // Select all, clear all, then a single check: had clearing missed a row, more than one
        // transaction would be left at the end. Row 1 is transactions[1], the one remembered in
        // kept.
        r.window->SendMessage(WM_COMMAND, CSummaryDlg::kSelectAll);
        r.window->SendMessage(WM_COMMAND, CSummaryDlg::kClearAll);
        dynamic_cast<CListCtrl*>(r.window->GetDlgItem(1000))->SetCheck(1, true);
        return IDOK;
    });
    CSummaryDlg summary;
    summary.m_pTransactions = &transactions;
    EXPECT_EQ(summary.DoModal(), IDOK);
    // Stops the test here if a modal is missing, because the next lines index into the list of
    // those shown.
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_EQ(script.ShownModals()[1].text, "You have not selected any items to import!");
    EXPECT_TRUE(script.ShownModals()[1].style & MB_ICONEXCLAMATION);
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].get(), kept);
}

TEST_F(SmallDialogsTest, AllOrNoneOfTheTransactionsLeaveTheListAsItWas)
{
    GainsTransactionList transactions = SampleTransactions();
    ModalScript all;
    // Selecting all is a command that leaves the summary open, so the second answer, OK, goes to
    // the same dialog.
    all.Answer(CSummaryDlg::kSelectAll).Answer(IDOK);
    CSummaryDlg everything;
    everything.m_pTransactions = &transactions;
    EXPECT_EQ(everything.DoModal(), IDOK);
    EXPECT_EQ(transactions.size(), 3u);

    ModalScript none;
    // Every row is checked before the Cancel.
    none.Answer(CSummaryDlg::kSelectAll).Answer(IDCANCEL);
    CSummaryDlg cancelled;
    cancelled.m_pTransactions = &transactions;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(transactions.size(), 3u);
}

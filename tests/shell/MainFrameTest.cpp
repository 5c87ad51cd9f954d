// The main frame of the running program: autosave on the test clock (its first-time
// question, the question put off while the program is not in front, the later ticks),
// the commit asked of the upper pane before every command, the refund/owe panel that is
// rebuilt only when something shown changed, the smallest size of the window, the rows
// of its splitter as bars come and go and as the user drags the bar between them, and
// pictures of the frame.

#include "tests/shell/AppTesting.h"

#include "core/FormLayout.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "core/TaxDoc.h"
#include "forms/FormCopyNames.h"
#include "forms/FormDrawing.h"
#include "forms/FormsNavigation.h"
#include "forms/FormsSplitterView.h"
#include "interview/TaxView.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/system/Clock.h"
#include "platform/system/Path.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestScreen.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "shell/WindowView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr int kAutoSaveQuestion = 155;

// An interview view whose field being edited holds a value it refuses (or, once told,
// takes).
bool g_refuseCommit = true;
int g_commitsAsked = 0;

class RefusingView : public CTaxView
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UWM_COMMITFIELD) {
            ++g_commitsAsked;
            return g_refuseCommit ? 0 : 1;
        }
        return CTaxView::WindowProc(message, wParam, lParam);
    }
};

class MainFrameTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        TestClock::SetLocal(2008, 3, 3, 10, 0, 0);
        theApp.WriteSettingInt("DATA", "AUTOSAVE", 1);
        theApp.WriteSettingInt("DATA", "AUTOSAVEDLG", 0);
        theApp.WriteSettingString("DATA", "LAST FILE OPENED", "");
    }
    void TearDown() override
    {
        AppTest::TearDown();
        TestClock::Reset();
    }
    static void Wait(int64_t ms)
    {
        TestClock::Advance(ms);
        Pump();
    }
    static void SetActive(bool active) { Frame()->SendMessage(WM_ACTIVATEAPP, active ? 1 : 0, 0); }
};

} // namespace

TEST_F(MainFrameTest, AutoSaveAsksOnceWaitsForTheProgramToBeInFrontAndThenSavesEveryThreeMinutes)
{
    StartAndSettle();
    const std::string path = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    script.AnswerFile(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    ASSERT_FALSE(Doc()->IsModified());

    // Nothing modified: the ticks pass without a word.
    Wait(CMainFrame::kAutoSaveMs);
    EXPECT_EQ(script.Count(), 1u);

    // Modified while another program is in front: the question waits ten seconds, as
    // often as needed.
    EnterMoney("USF1040", "L65", 200000);
    SetActive(false);
    Wait(CMainFrame::kAutoSaveMs - 1);
    Wait(1);
    Wait(CMainFrame::kAutoSaveRetryMs);
    EXPECT_EQ(script.Count(), 1u);
    EXPECT_FALSE(Frame()->IsAutoSaveAsked());
    SetActive(true);
    script.Answer([](ModalRequest& r) {
        EXPECT_EQ(r.resourceId, kAutoSaveQuestion);
        return IDOK;
    });
    Wait(CMainFrame::kAutoSaveRetryMs);
    ASSERT_EQ(script.Count(), 2u);
    // Yes: autosave is on, the return saved, the answer kept.
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(theApp.GetSettingInt("DATA", "AUTOSAVEDLG", 0), 1);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "AUTOSAVE", 0), 1);

    // From now on every three minutes a modified return is saved without a question.
    EnterMoney("USF1040", "L65", 300000);
    Wait(CMainFrame::kAutoSaveMs - 1);
    EXPECT_TRUE(Doc()->IsModified());
    Wait(1);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(script.Count(), 2u);
    ASSERT_TRUE(Stop());
    // What was saved is what the user typed last.
    script.Answer(IDOK); // the opening box
    theApp.WriteSettingString("DATA", "LAST FILE OPENED", path.c_str());
    StartAndSettle();
    EXPECT_EQ(Money("USF1040", "L65"), 300000);
}

TEST_F(MainFrameTest, NoToTheAutoSaveQuestionTurnsItOffForGood)
{
    StartAndSettle();
    EnterMoney("USF1040", "L65", 100000);
    script.Answer(IDCANCEL);
    Wait(CMainFrame::kAutoSaveMs);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(theApp.GetSettingInt("DATA", "AUTOSAVE", 1), 0);
    EXPECT_FALSE(theApp.GetAutoSave());
    Wait(CMainFrame::kAutoSaveMs);
    Wait(CMainFrame::kAutoSaveMs);
    EXPECT_EQ(script.Count(), 1u);
}

TEST_F(MainFrameTest, ACommandWaitsForTheFieldBeingEditedToCommit)
{
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    theApp.RecreatePanes(RuntimeClass<RefusingView>());
    ASSERT_NE(dynamic_cast<RefusingView*>(Frame()->GetUpperPane()), nullptr);
    EnterMoney("USF1040", "L65", 100000);
    g_commitsAsked = 0;
    g_refuseCommit = true;
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a menu command", [] { Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT); }},
        {"a toolbar button", [] { SimulateClick(*Frame()->GetMainToolBar().GetButton(ID_FILE_SAVE), CPoint(5, 5)); }},
        {"an accelerator", [] { SimulateKeystroke(*Frame(), VK_F2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = g_commitsAsked;
        c.act();
        Pump();
        EXPECT_GT(g_commitsAsked, before);
        EXPECT_EQ(script.Count(), 0u); // nothing ran: no dialog, no save
        EXPECT_TRUE(Doc()->IsModified());
    }
    // Closing is refused too; the program keeps running.
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(script.Count(), 0u);

    // Once the field takes its value the command runs.
    g_refuseCommit = false;
    script.Answer(IDOK);
    Frame()->SendMessage(WM_COMMAND, ID_APP_ABOUT);
    EXPECT_EQ(script.Count(), 1u);
}

TEST_F(MainFrameTest, TheRefundPanelIsRebuiltOnlyWhenAShownValueChanges)
{
    StartAndSettle();
    CMainToolBar& bar = Frame()->GetMainToolBar();
    SetActive(true);
    theApp.OnIdle(0);
    const int loads = bar.GetPanelLoads();
    EXPECT_NE(bar.GetPanelPage().find("Federal Refund:"), std::string::npos) << bar.GetPanelPage();
    // Idle passes with nothing changed leave the page alone.
    for (int i = 0; i < 5; ++i)
        theApp.OnIdle(i);
    EXPECT_EQ(bar.GetPanelLoads(), loads);

    // Payments become a refund; the page follows on the next idle pass only.
    EnterMoney("USF1040", "L65", 123456);
    theApp.OnIdle(0);
    EXPECT_EQ(bar.GetPanelLoads(), loads + 1);
    theApp.OnIdle(1);
    EXPECT_EQ(bar.GetPanelLoads(), loads + 1);
    EXPECT_NE(bar.GetPanelPage().find("Federal Refund:"), std::string::npos);

    // While another program is in front nothing is refreshed; back in front, it is.
    SetActive(false);
    EnterMoney("USF1040", "L65", 0);
    theApp.OnIdle(0);
    EXPECT_EQ(bar.GetPanelLoads(), loads + 1);
    SetActive(true);
    theApp.OnIdle(0);
    EXPECT_EQ(bar.GetPanelLoads(), loads + 2);
}

// A joint return whose tax from the rate schedule ends in .22, .50 and .78 of a dollar:
// the tax is rounded half up, and Form 1040, the refund panel and the balance-due page
// show the same whole dollars. The form's lines are whole dollars: wages of 154,999.49
// are 154,999 on line 7.
TEST_F(MainFrameTest, WholeDollarsAgreeOnTheFormThePanelAndTheBalanceDuePage)
{
    struct Case
    {
        int64_t wages;   // less 10,700 standard deduction and two 3,400 exemptions
        int64_t taxable; // the schedule: 24,972.50 + 28 % of the amount over 128,500
        const char* dollars;
    };
    const Case cases[] = {
        {154'999'49, 137'499'00, "27,492"}, // 27,492.22
        {155'000'00, 137'500'00, "27,493"}, // 27,492.50
        {155'001'00, 137'501'00, "27,493"}, // 27,492.78
    };
    StartAndSettle();
    SetActive(true);
    CFormManager* forms = Federal()->GetFormManager();
    const WORD f1040 = forms->FindForm("USF1040");
    CFormCopy* copy = forms->GetCopy(f1040, 1);
    ASSERT_NE(copy, nullptr);
    CFormField* joint = copy->GetField(forms->FindField(f1040, "FS2", 0));
    ASSERT_NE(joint, nullptr);
    joint->SetCheck(1);
    copy->SelectGroupField(joint->GetFieldId(), 1);
    joint->Changed();
    ASSERT_NE(forms->CreateCopy(forms->FindForm("USDW2"), TRUE, 0), nullptr);
    FormLayout layout;
    ASSERT_TRUE(LoadFormLayout(Federal(), f1040, layout));
    const auto formText = [&](const char* name) {
        for (const LayoutItem& item : layout.items)
            if (item.IsField() && item.name == name)
                return FormatEntryValue(copy->GetField(forms->FindField(f1040, name, 0)), item, FormSurface::Screen)
                    .text;
        return std::string("(no ") + name + ")";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dollars);
        EnterMoney("USDW2", "wages", c.wages);
        ASSERT_EQ(Money("USF1040", "L43"), c.taxable);
        EXPECT_EQ(formText("L44"), std::string(c.dollars) + ".00");
        EXPECT_EQ(formText("L75"), std::string(c.dollars) + ".00");
        theApp.OnIdle(0);
        EXPECT_NE(Frame()->GetMainToolBar().GetPanelPage().find(std::string("$") + c.dollars + "</b>"),
                  std::string::npos)
            << Frame()->GetMainToolBar().GetPanelPage();
        Frame()->SendMessage(WM_COMMAND, ID_GO_HOME);
        Frame()->SendMessage(WM_COMMAND, ID_RETURN_FILEELECTRONIC);
        auto* interview = dynamic_cast<CTaxView*>(Frame()->GetUpperPane());
        ASSERT_NE(interview, nullptr);
        ASSERT_EQ(interview->GetQuestionName(), "BalDue");
        const std::string owed = std::string("You owe $") + c.dollars + ".00 in federal income tax.";
        EXPECT_GE(interview->GetPageView().GetDocument().FindText(0, owed, true), 0) << owed;
    }
}

// Pictures of the main frame (TAX_SCREENSHOT_DIR): a new return, and a return with a
// refund in the panel.
TEST_F(MainFrameTest, PicturesOfTheMainFrame)
{
    const char* dir = std::getenv("TAX_SCREENSHOT_DIR");
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Frame()->MoveWindow(CRect(0, 0, 1000, 720));
    theApp.OnIdle(0);
    Pump();
    const WindowImage fresh = CaptureWindow(*Frame());
    EXPECT_GT(fresh.width, 0);
    EnterMoney("USF1040", "L65", 512300);
    theApp.OnIdle(0);
    Pump();
    const WindowImage refund = CaptureWindow(*Frame());
    if (dir) {
        EXPECT_TRUE(fresh.SavePng(PathJoin(dir, "main-frame-new-return.png")));
        EXPECT_TRUE(refund.SavePng(PathJoin(dir, "main-frame-refund.png")));
    }
}

TEST_F(MainFrameTest, TheFormsKnowWhileTheWindowIsClosing)
{
    StartAndSettle();
    CAppServices& app = AppServices();
    EXPECT_FALSE(app.IsClosing());
    // Closing asks to save the changed return; Cancel keeps the program running.
    EnterMoney("USF1040", "L65", 100000);
    bool closingWhenAsked = false;
    script.Answer([&](ModalRequest&) {
        closingWhenAsked = app.IsClosing();
        return IDCANCEL;
    });
    Frame()->SendMessage(WM_CLOSE);
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(script.Count(), 1u);
    EXPECT_TRUE(closingWhenAsked);
    EXPECT_FALSE(app.IsClosing());
}

// New Return puts in fresh views where the old ones stood: the window view's top edge
// stays where the user saw it (it moved about 25 pixels down).
TEST_F(MainFrameTest, NewReturnLeavesThePanesWhereTheyWere)
{
    StartAndSettle();
    const auto lowerTop = [] {
        CRect lower = Frame()->GetLowerPane()->GetWindowRect();
        Frame()->ScreenToClient(&lower);
        return lower.top;
    };
    ASSERT_TRUE(Frame()->GetLowerPane()->IsWindowVisible());
    const int before = lowerTop();
    for (int round = 0; round < 2; ++round) {
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        Pump();
        ASSERT_TRUE(Frame()->GetLowerPane()->IsWindowVisible());
        EXPECT_EQ(lowerTop(), before) << "after New Return " << round + 1;
    }
}

// The window starts as tall as the screen, but the user can make it smaller: down to
// 800 by 600 pixels, which fits a 1024 by 768 screen with its panel, or the whole screen
// where that is smaller still.
TEST_F(MainFrameTest, TheWindowCanBeMadeSmallerThanTheScreen)
{
    struct Case
    {
        int screenWidth;
        int screenHeight;
        CSize smallest;
    };
    for (const Case& c : {Case{1280, 1024, CSize(800, 600)}, Case{1024, 768, CSize(800, 600)},
                          Case{800, 600, CSize(800, 600 - 48)}}) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << " x " << c.screenHeight);
        SetScreenSizeForTests(c.screenWidth, c.screenHeight);
        for (const char* key : {"LPOS", "TPOS", "RPOS", "BPOS"})
            theApp.DeleteSetting("WINCOORDS", key);
        StartAndSettle();
        CMainFrame* frame = Frame();
        ASSERT_TRUE(ShowAndActivateForTests(*frame));
        const auto pair = [](CSize size) { return std::pair(size.cx, size.cy); };
        MINMAXINFO info;
        frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::pair(info.ptMinTrackSize.x, info.ptMinTrackSize.y), pair(c.smallest));

        frame->MoveWindow(CRect(CPoint(10, 10), c.smallest));
        Pump();
        EXPECT_EQ(pair(frame->GetWindowRect().Size()), pair(c.smallest)) << "the window could not be made that small";
        frame->MoveWindow(CRect(CPoint(10, 10), CSize(c.smallest.cx - 100, c.smallest.cy - 100)));
        Pump();
        EXPECT_EQ(pair(frame->GetWindowRect().Size()), pair(c.smallest))
            << "the window was made smaller than its smallest";
        ASSERT_TRUE(Stop());
    }
}

// Hiding the toolbar or the status bar gives the room to the view above: the window
// view's row stays out of sight where it was (with the forms, or below the interview
// while closed), not a strip of it at the bottom of the window.
TEST_F(MainFrameTest, HidingABarLeavesNoStripOfTheWindowViewBelow)
{
    StartAndSettle();
    CMainFrame* frame = Frame();
    CSplitterWnd& splitter = frame->GetSplitter();
    auto* windowView = dynamic_cast<CWindowView*>(frame->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    const auto expectNoStrip = [&](const char* what) {
        int lower = 0;
        int minimum = 0;
        splitter.GetRowInfo(1, lower, minimum);
        EXPECT_EQ(lower, 0) << what;
        CRect upper = frame->GetUpperPane()->GetWindowRect();
        splitter.ScreenToClient(&upper);
        EXPECT_EQ(upper.Height(), splitter.GetClientRect().Height()) << what;
        EXPECT_EQ(splitter.GetClientRect().Height(), frame->GetPaneRect().Height()) << what;
    };

    // Below the interview, closed.
    windowView->SendMessage(UWM_SHOWWINDOWVIEW, 0);
    Pump();
    expectNoStrip("closed");
    frame->SendMessage(WM_COMMAND, ID_TOOLS_TOOLBAR);
    Pump();
    ASSERT_FALSE(frame->GetMainToolBar().IsVisible());
    expectNoStrip("closed, the toolbar hidden");
    frame->SendMessage(WM_COMMAND, ID_TOOLS_TOOLBAR);
    Pump();

    // With a form: the toolbar, then the status bar.
    CFormManager* forms = Federal()->GetFormManager();
    const WORD form1040 = forms->FindForm("USF1040");
    NavigateToForm({1, CategoryOfForm(forms, form1040), form1040, 1, 0}, TRUE, 0);
    Pump();
    ASSERT_NE(dynamic_cast<CFormsSplitterView*>(frame->GetUpperPane()), nullptr);
    ASSERT_TRUE(frame->IsStatusBarVisible());
    expectNoStrip("the forms");
    frame->SendMessage(WM_COMMAND, ID_TOOLS_TOOLBAR);
    Pump();
    ASSERT_FALSE(frame->GetMainToolBar().IsVisible());
    expectNoStrip("the forms, the toolbar hidden");
    frame->SendMessage(WM_COMMAND, ID_TOOLS_STATUSBAR);
    Pump();
    ASSERT_FALSE(frame->IsStatusBarVisible());
    expectNoStrip("the forms, both bars hidden");
    frame->SendMessage(WM_COMMAND, ID_TOOLS_TOOLBAR);
    frame->SendMessage(WM_COMMAND, ID_TOOLS_STATUSBAR);
    Pump();
    expectNoStrip("the forms, both bars shown again");
}

// The bar between the interview and the window view stays where the user dragged it:
// on the next page that shows the window view, as the window is sized, and in the next
// run.
TEST_F(MainFrameTest, TheInterviewsShareOfTheWindowIsKeptWhereTheUserDraggedIt)
{
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Frame()->MoveWindow(CRect(0, 0, 1000, 800));
    Pump();
    const auto windowView = [] { return dynamic_cast<CWindowView*>(Frame()->GetLowerPane()); };
    const auto upperRow = [] {
        int upper = 0;
        int minimum = 0;
        Frame()->GetSplitter().GetRowInfo(0, upper, minimum);
        return upper;
    };
    ASSERT_NE(windowView(), nullptr);
    windowView()->SendMessage(UWM_SHOWWINDOWVIEW, SW_SHOW);
    Pump();
    ASSERT_EQ(upperRow(), 408) << "51 % of the window's height at first";

    // The bar dragged 150 pixels down.
    CSplitterWnd& splitter = Frame()->GetSplitter();
    const CPoint bar(200, 408 + CSplitterWnd::kSplitterGap / 2);
    SimulateMouse(splitter, WM_LBUTTONDOWN, bar);
    SimulateMouse(splitter, WM_MOUSEMOVE, bar + CPoint(0, 150));
    SimulateMouse(splitter, WM_LBUTTONUP, bar + CPoint(0, 150));
    Pump();
    EXPECT_EQ(upperRow(), 558);

    windowView()->SendMessage(UWM_SHOWWINDOWVIEW, 0);
    windowView()->SendMessage(UWM_SHOWWINDOWVIEW, SW_SHOW);
    Pump();
    EXPECT_EQ(upperRow(), 558) << "the next page";
    Frame()->MoveWindow(CRect(0, 0, 1000, 900));
    Pump();
    EXPECT_EQ(upperRow(), 628) << "the window made taller keeps the share";
    Frame()->MoveWindow(CRect(0, 0, 1000, 800));
    Pump();

    ASSERT_TRUE(Stop());
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Frame()->MoveWindow(CRect(0, 0, 1000, 800));
    Pump();
    windowView()->SendMessage(UWM_SHOWWINDOWVIEW, SW_SHOW);
    Pump();
    EXPECT_EQ(upperRow(), 558) << "the next run";

    // Dragged nearly out of sight, it keeps a tenth of the window for either view.
    const CPoint moved(200, 558 + CSplitterWnd::kSplitterGap / 2);
    CSplitterWnd& again = Frame()->GetSplitter();
    SimulateMouse(again, WM_LBUTTONDOWN, moved);
    SimulateMouse(again, WM_MOUSEMOVE, moved + CPoint(0, 300));
    SimulateMouse(again, WM_LBUTTONUP, moved + CPoint(0, 300));
    Pump();
    EXPECT_EQ(upperRow(), 720);
}

// The Help Center over the help archives of the build: opened at a topic, navigated
// through its links, contents column, Back, Forward and Contents, its index and its
// search; the help set and contents row each kind of page selects; and a picture.

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "html/HTMLUrlWnd.h"
#include "html/HelpDialog.h"
#include "html/HelpIndexDlg.h"
#include "html/HelpSearchDlg.h"
#include "html/HelpTopics.h"
#include "html/LinkDispatcher.h"
#include "html/SystemInfoPage.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/html/HelpTestSupport.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/SkinTesting.h"
#include "ui/DIBButton.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

namespace {

class HelpCenterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        UseSkinResources();
        SetSystemFactsProvider([] {
            SystemFacts facts;
            facts.osKnown = true;
            facts.osName = "Debian GNU/Linux 12 (bookworm)";
            facts.totalMemory = uint64_t(2048) << 20;
            facts.availableMemory = uint64_t(1024) << 20;
            facts.screenWidth = 1280;
            facts.screenHeight = 1024;
            facts.programPath = "/opt/brelix/brelix";
            return facts;
        });
        SetProgramHelpTopic("");
        SetInstructionsTopic("FEDERAL INSTRUCTIONS", "");
        SetExpertHelpLink("topic:EXPERT HELP/default");
    }
    void TearDown() override
    {
        if (CHelpDialog* center = HelpCenterIfOpen())
            center->DestroyWindow();
        PumpWaitingMessages();
        SetSystemFactsProvider({});
        theModuleManager.UnloadAll();
    }
    static CHelpDialog& Center()
    {
        CHelpDialog* center = HelpCenterIfOpen();
        EXPECT_NE(center, nullptr);
        return center ? *center : HelpCenter();
    }
    // A link clicked in the topic view.
    static void Click(const std::string& link)
    {
        Center().SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>(link.c_str()));
        PumpWaitingMessages();
    }
    static void Press(UINT id)
    {
        Center().SendMessage(WM_COMMAND, id);
        PumpWaitingMessages();
    }
    static bool Enabled(UINT id) { return Center().GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }
    static std::string Title() { return Center().GetTopicView().m_strTitle; }
    static std::string CurrentEntry()
    {
        const std::string* entry = Center().GetCurrentEntry();
        return entry ? *entry : "";
    }
};

} // namespace

// Form Instructions (F2, and the contents column's row) with a topic the instructions do
// not hold (the page's own help id, say) opens them at their contents: it did nothing.
TEST_F(HelpCenterTest, InstructionsAskedForAnUnknownTopicOpenAtTheirContents)
{
    SetInstructionsTopic("FEDERAL INSTRUCTIONS", "WELCOME");
    ShowFormInstructions();
    ASSERT_NE(HelpCenterIfOpen(), nullptr);
    EXPECT_EQ(CurrentEntry(), "FEDERAL INSTRUCTIONS/CONTENTS.HTM");
    Click("Program Help");
    Click("Federal Instructions");
    EXPECT_EQ(CurrentEntry(), "FEDERAL INSTRUCTIONS/CONTENTS.HTM");
    EXPECT_EQ(Center().GetWindowText(), "Help Center - Federal Instructions");
}

TEST_F(HelpCenterTest, OpensAtATopicAndRetracesItsLinks)
{
    ASSERT_TRUE(theModuleManager.LoadModules()); // California gets a row of its own
    Settings().WriteSettingString("IRS Pubs", "Location", "D:\\IRSPUBS\\");
    ShowProgramHelp();
    ASSERT_NE(HelpCenterIfOpen(), nullptr);
    CHelpDialog& center = Center();
    EXPECT_TRUE(center.IsWindowVisible());
    EXPECT_EQ(center.GetWindowText(), "Help Center - Program Help");
    EXPECT_EQ(Title(), "Program Help");
    EXPECT_EQ(center.GetHelpSetName(), "PROGRAM HELP");
    EXPECT_EQ(center.GetContentsRow(), CHelpDialog::kProgramHelpRow);
    EXPECT_EQ(CurrentEntry(), "PROGRAM HELP/WELCOME.HTM");
    EXPECT_FALSE(Enabled(CHelpDialog::kBackId));
    EXPECT_FALSE(Enabled(CHelpDialog::kForwardId));
    EXPECT_TRUE(Enabled(CHelpDialog::kContentsId));

    Click("STEPS.HTM#STEP3");      // a page of the archive shown
    Click("Federal Instructions"); // the contents column
    Click("F1040.HTM#LINE7");
    EXPECT_EQ(center.GetHistory(),
              (std::vector<std::string>{"PROGRAM HELP/WELCOME.HTM", "PROGRAM HELP/STEPS.HTM#STEP3",
                                        "FEDERAL INSTRUCTIONS/CONTENTS.HTM", "FEDERAL INSTRUCTIONS/F1040.HTM#LINE7"}));
    EXPECT_EQ(center.GetWindowText(), "Help Center - Federal Instructions");
    EXPECT_EQ(center.GetContentsRow(), CHelpDialog::kFederalInstructionsRow);
    EXPECT_TRUE(Enabled(CHelpDialog::kBackId));

    // A picture of the Help Center at the instructions of Form 1040.
    center.GetTopicView().GoToAnchor("");
    center.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpWaitingMessages();
    KeepScreenshot(CaptureWindow(center), "help-center.png");

    Press(CHelpDialog::kBackId);
    Press(CHelpDialog::kBackId);
    EXPECT_EQ(CurrentEntry(), "PROGRAM HELP/STEPS.HTM#STEP3");
    EXPECT_EQ(Title(), "The Interview");
    EXPECT_EQ(center.GetHelpSetName(), "PROGRAM HELP");
    EXPECT_TRUE(Enabled(CHelpDialog::kForwardId));
    EXPECT_EQ(center.GetHistory().size(), 4u); // going back records nothing

    Press(CHelpDialog::kForwardId);
    EXPECT_EQ(Title(), "Federal Instructions");
    Press(CHelpDialog::kBackId);
    // A new link drops the entries after the current one.
    Click("PASSWORDS.HTM");
    EXPECT_EQ(center.GetHistory(), (std::vector<std::string>{"PROGRAM HELP/WELCOME.HTM", "PROGRAM HELP/STEPS.HTM#STEP3",
                                                             "PROGRAM HELP/PASSWORDS.HTM"}));
    EXPECT_FALSE(Enabled(CHelpDialog::kForwardId));

    // Contents: the default page of the help set shown.
    Press(CHelpDialog::kContentsId);
    EXPECT_EQ(CurrentEntry(), "PROGRAM HELP/WELCOME.HTM");

    // An anchor without a view records the page with that anchor.
    int kind = 0;
    FollowLink("#STEP5", &kind, nullptr);
    Click("STEPS.HTM#STEP1");
    FollowLink("#STEP5", &kind, nullptr);
    EXPECT_EQ(CurrentEntry(), "PROGRAM HELP/STEPS.HTM#STEP5");

    // Closed, the Help Center forgets its history but not its help set.
    center.SendMessage(WM_CLOSE);
    EXPECT_EQ(HelpCenterIfOpen(), nullptr);
    EXPECT_TRUE(HelpCenter().GetHistory().empty());
    EXPECT_EQ(HelpCenter().GetHelpSetName(), "PROGRAM HELP");
    FollowLink("#STEP1", &kind, nullptr); // nothing is open to go to
    EXPECT_EQ(HelpCenterIfOpen(), nullptr);
}

TEST_F(HelpCenterTest, TheIndexAndTheSearchOpenWhatTheyFind)
{
    ShowProgramHelp();
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        auto* index = dynamic_cast<CHelpIndexDlg*>(r.window);
        EXPECT_NE(index, nullptr);
        if (!index)
            return IDCANCEL;
        EXPECT_EQ(r.title, "Help Center - Program Help Index");
        EXPECT_EQ(index->m_list.FindStringExact(-1, "default"), LB_ERR);
        EXPECT_FALSE(index->m_displayButton.IsWindowEnabled());
        index->m_filter.SetWindowText("Passwordz"); // shortened until a key matches
        EXPECT_EQ(index->m_list.GetText(index->m_list.GetCurSel()), "Passwords");
        EXPECT_TRUE(index->m_displayButton.IsWindowEnabled());
        ShowAndActivateForTests(*index);
        // Only whole rows show: the row at the bottom of the list ends at its bottom edge.
        const CRect client = index->m_list.GetClientRect();
        EXPECT_GT(index->m_list.GetCount(), 20) << "too few keys to fill the list";
        int lastInView = -1;
        for (int i = index->m_list.GetTopIndex(); i < index->m_list.GetCount(); ++i) {
            CRect row;
            index->m_list.GetItemRect(i, &row);
            if (row.top >= client.bottom)
                break;
            lastInView = i;
            if (row.bottom >= client.bottom) {
                EXPECT_EQ(row.bottom, client.bottom) << "row " << i << " is cut: " << row.top << "-" << row.bottom;
            }
        }
        EXPECT_GT(lastInView, 0);
        KeepScreenshot(CaptureWindow(*index), "help-index.png");
        index->SendMessage(WM_COMMAND, IDOK); // Display Topic
        return IDOK;
    });
    Press(CHelpDialog::kIndexId);
    EXPECT_EQ(Title(), "Passwords");
    EXPECT_EQ(CurrentEntry(), "PROGRAM HELP/PASSWORDS.HTM");

    script.Answer([](ModalRequest& r) {
        auto* search = dynamic_cast<CHelpSearchDlg*>(r.window);
        EXPECT_NE(search, nullptr);
        if (!search)
            return IDCANCEL;
        EXPECT_EQ(r.title, "Help Center - Search");
        search->m_phrase.SetWindowText("backup");
        search->CheckRadioButton(CHelpSearchDlg::kAllContentId, CHelpSearchDlg::kTopicsOnlyId,
                                 CHelpSearchDlg::kAllContentId);
        search->SendMessage(WM_COMMAND, CHelpSearchDlg::kSearchId);
        const int found = search->m_results.FindStringExact(-1, "Program Help - Backup Files");
        EXPECT_GE(found, 0);
        search->m_results.SetCurSel(found);
        search->SendMessage(WM_COMMAND, MAKEWPARAM(CHelpSearchDlg::kResultsId, LBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(search->m_results.GetSafeHwnd()));
        EXPECT_TRUE(search->m_displayButton.IsWindowEnabled());
        ShowAndActivateForTests(*search);
        KeepScreenshot(CaptureWindow(*search), "help-search.png");
        search->SendMessage(WM_COMMAND, IDOK); // Display Topic
        return IDOK;
    });
    Press(CHelpDialog::kSearchId);
    EXPECT_EQ(Title(), "Backup Files");
    EXPECT_EQ(CurrentEntry(), "PROGRAM HELP/BACKUP.HTM");
    EXPECT_EQ(g_searchPhrase, "backup");
    EXPECT_FALSE(g_searchingHelp);
}

TEST_F(HelpCenterTest, ItsButtonsLookAsBeforeOnceTheDialogsTheyOpenedClosed)
{
    TestClock::SetLocal(2008, 3, 3, 10);
    ShowProgramHelp();
    ASSERT_TRUE(ShowAndActivateForTests(Center()));
    PumpWaitingMessages();
    for (const UINT id : {CHelpDialog::kIndexId, CHelpDialog::kSearchId}) {
        SCOPED_TRACE(id);
        auto* button = dynamic_cast<CDIBButton*>(Center().GetDlgItem(static_cast<int>(id)));
        ASSERT_NE(button, nullptr);
        // The click gives the button the focus, which it shows, and gets it back when the
        // dialog closes.
        button->SetFocus();
        PumpWaitingMessages();
        const WindowImage before = CaptureWindow(*button);
        // The user clicks the button and works in the dialog it opens, which takes the
        // cursor's moves, then closes it there.
        ModalScript script;
        script.Answer([](ModalRequest& r) {
            SimulateMouse(*r.window, WM_MOUSEMOVE, CPoint(20, 20));
            return IDCANCEL;
        });
        const CPoint middle = button->GetClientRect().CenterPoint();
        SimulateMouse(*button, WM_MOUSEMOVE, middle);
        SimulateClick(*button, middle);
        EXPECT_EQ(script.Count(), 1u);
        // On to the page below, whose window hears the move.
        CHTMLWnd& page = Center().GetTopicView();
        SimulateMouse(page, WM_MOUSEMOVE, page.GetClientRect().CenterPoint());
        // What the toolkit says once the dialog has gone is heard first.
        PumpWaitingMessages();
        TestClock::Advance(200);
        PumpWaitingMessages();
        EXPECT_FALSE(button->IsMouseInside());
        const WindowImage after = CaptureWindow(*button);
        ASSERT_EQ(after.argb.size(), before.argb.size());
        EXPECT_TRUE(after.argb == before.argb) << "the button still shows a highlight";
    }
    TestClock::Reset();
}

TEST_F(HelpCenterTest, EachKindOfPageSelectsItsHelpSetAndContentsRow)
{
    ShowProgramHelp();
    CHelpDialog& center = Center();
    struct Case
    {
        const char* helpSet; // null: a "file:" or "string:" page
        const char* link;
        const char* name;
        int row;
        bool browsable;
    };
    const Case cases[] = {
        {"PROGRAM HELP", "CONTACTUS.HTM", "PROGRAM HELP", CHelpDialog::kTechSupportRow, true},
        {"PROGRAM HELP", "TUTORIAL_2.HTM", "PROGRAM HELP", CHelpDialog::kTourRow, true},
        {"EXPERT HELP", "BAPP06_GLSRY_PAGE_1.HTM#AGI", "EXPERT HELP", CHelpDialog::kGlossaryRow, true},
        {"PROGRAM HELP", "ADDITIONALPUBS.HTM", "PROGRAM HELP", CHelpDialog::kPublicationsRow, true},
        {nullptr, "string:<p>Federal Version: 7.0</p>", "PROGRAM HELP", CHelpDialog::kSystemInformationRow, false},
        {"TAX GUIDE", "GUIDE.HTM", "TAX GUIDE", CHelpDialog::kSystemInformationRow, false}, // the row stays
        {"FEDERAL INSTRUCTIONS", "W2.HTM", "FEDERAL INSTRUCTIONS", CHelpDialog::kFederalInstructionsRow, true},
        {"CA INSTRUCTIONS", "CA540.HTM", "CA INSTRUCTIONS", CHelpDialog::kStateInstructionsRow, true},
        {"EXPERT HELP", "DEPENDENTS.HTM", "EXPERT HELP", CHelpDialog::kExpertHelpRow, true},
        {"PROGRAM HELP", "contactus.htm", "PROGRAM HELP", CHelpDialog::kProgramHelpRow, true}, // exact compare
        {nullptr, "file:/tmp/page.htm", "PROGRAM HELP", CHelpDialog::kProgramHelpRow, false},
    };
    for (const Case& c : cases) {
        center.SelectHelpSet(c.helpSet, c.link);
        EXPECT_EQ(center.GetHelpSetName(), c.name) << c.link;
        EXPECT_EQ(center.GetContentsRow(), c.row) << c.link;
        for (UINT id : {CHelpDialog::kContentsId, CHelpDialog::kIndexId, CHelpDialog::kSearchId})
            EXPECT_EQ(Enabled(id), c.browsable) << c.link;
        EXPECT_TRUE(Enabled(CHelpDialog::kPrintId));
    }

    // Pages of the tax guide are recorded under its name.
    FollowLink("TAX GUIDE/RECORDS.HTM", nullptr, nullptr);
    EXPECT_EQ(CurrentEntry(), "TAX GUIDE/RECORDS.HTM");
    EXPECT_EQ(center.GetWindowText(), "Help Center - Tax Guide");

    ShowSystemInformation();
    EXPECT_EQ(center.GetContentsRow(), CHelpDialog::kSystemInformationRow);
    EXPECT_EQ(center.GetWindowText(), "Help Center - System Information");
    EXPECT_EQ(Title(), "System Information");
    EXPECT_FALSE(Enabled(CHelpDialog::kSearchId));
}

TEST_F(HelpCenterTest, TheContentsColumnListsTheHelpSetsAndEveryLoadedState)
{
    ASSERT_TRUE(theModuleManager.LoadModules()); // California, loaded but not attached
    ASSERT_FALSE(theModuleManager.FindModule("CA")->IsAttached());
    ShowProgramHelp();
    CHelpDialog& center = Center();
    const auto links = [&] {
        std::vector<std::string> targets;
        for (const auto& window : center.GetContentsView().LinkWindows())
            targets.push_back(window->m_strUrl);
        return targets;
    };
    // Program Help is current: shown in bold, not a link.
    EXPECT_EQ(links(),
              (std::vector<std::string>{"Federal Instructions", "Expert Help", "Expert Help/BAPP06_GLSRY_PAGE_1",
                                        "Brelix Tour", "Contact Us", "System Information", "CA Instructions"}));

    Settings().WriteSettingString("IRS Pubs", "Location", "D:\\IRSPUBS\\");
    Click("CA Instructions");
    EXPECT_EQ(center.GetHelpSetName(), "CA INSTRUCTIONS");
    EXPECT_EQ(Title(), "California Instructions");
    EXPECT_EQ(links(), (std::vector<std::string>{"Program Help", "Federal Instructions", "IRS Publications",
                                                 "Expert Help", "Expert Help/BAPP06_GLSRY_PAGE_1", "Brelix Tour",
                                                 "Contact Us", "System Information"}));
    center.BuildContentsPage();
    EXPECT_EQ(center.GetWindowText(), "Help Center - California Instructions");

    Click("Brelix Tour");
    EXPECT_EQ(center.GetContentsRow(), CHelpDialog::kTourRow);
    EXPECT_EQ(center.GetWindowText(), "Help Center - Brelix Tour");
    Click("Contact Us");
    EXPECT_EQ(Title(), "Technical Support");
    Click("System Information"); // the link on the support page
    EXPECT_EQ(Title(), "System Information");
    Click("CloseHelp");
    EXPECT_EQ(HelpCenterIfOpen(), nullptr);
}

TEST_F(HelpCenterTest, ALinkBeforeAnyPageIsIgnored)
{
    // A Help Center of its own, which has never shown a page.
    CHelpDialog center;
    ASSERT_TRUE(center.CreateHelpWindow(nullptr));
    const std::string link = "Program Help";
    center.SendMessage(UWM_LINKCLICKED, reinterpret_cast<WPARAM>(link.c_str()));
    EXPECT_EQ(HelpCenterIfOpen(), nullptr);
    EXPECT_TRUE(center.GetHistory().empty());
    EXPECT_EQ(center.GetWindowText(), "");
    center.DestroyWindow();
}

// The Help Center's pages stand inside its window: a link's underline must stay under
// the link, not be moved away by the page view's place in the window.
TEST(HelpCenterPicture, LinksAreUnderlinedWhereTheyStandInTheWindow)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Help", WS_OVERLAPPEDWINDOW, CRect(40, 40, 640, 440), nullptr, 0));
    CHTMLWnd view;
    ASSERT_TRUE(view.Create(CRect(137, 66, 500, 300), &top, CHelpDialog::kTopicViewId));
    view.SetLinkColor(CHTMLWnd::kLinkBlue);
    ASSERT_TRUE(view.LoadHTML("<p>See <a href=\"FILINGSTATUS.HTM\">Filing status</a>.</p>"));
    top.ShowWindow(SW_SHOW);
    PumpWaitingMessages();
    const WindowImage image = CaptureWindow(top);
    CRect ink(image.width, image.height, 0, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.Pixel(x, y) == RGB(7, 90, 175)) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_LT(ink.Height(), 24) << "the link's ink runs from " << ink.top << " to " << ink.bottom;
    top.DestroyWindow();
}

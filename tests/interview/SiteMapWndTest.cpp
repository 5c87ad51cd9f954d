// The site map: built from the federal module's entry or from "SiteMap.ivs", with the
// state's topics under step 4; the topic of the page on screen marked and the other
// steps folded away; a topic opening its question.

#include "tests/interview/TaxViewTesting.h"

#include "core/ChildForms.h"
#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "interview/SiteMapItems.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "ui/Messages.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

class SiteMapTest : public TaxViewTest
{
protected:
    CSiteMapWnd& Map() { return WindowView().siteMap; }
    CTreeCtrl& Tree() { return Map().GetTree(); }
    // The tree's items in order, each as "label" with its depth in dots.
    std::string Outline()
    {
        std::string text;
        for (HTREEITEM item = Tree().GetRootItem(); item; item = Map().GetNextItemInOrder(item)) {
            int depth = 0;
            for (HTREEITEM up = Tree().GetParentItem(item); up; up = Tree().GetParentItem(up))
                ++depth;
            text += std::string(static_cast<size_t>(depth), '.') + Tree().GetItemText(item) + ";";
        }
        return text;
    }
    HTREEITEM Find(const std::string& label)
    {
        for (HTREEITEM item = Tree().GetRootItem(); item; item = Map().GetNextItemInOrder(item))
            if (Tree().GetItemText(item) == label)
                return item;
        return nullptr;
    }
    int Image(HTREEITEM item)
    {
        int image = -1;
        int selected = -1;
        Tree().GetItemImage(item, image, selected);
        return image;
    }
    bool Has(HTREEITEM item, UINT state) { return (Tree().GetItemState(item, state) & state) != 0; }
};

class SiteMapFileTest : public SiteMapTest
{
protected:
    SiteMapFileTest() { UseOwnProgramFolder(); }
};

} // namespace

TEST_F(SiteMapTest, TheFederalEntryMakesTheStepsAndTheirTopics)
{
    Open();
    EXPECT_EQ(Outline(),
              "1. Basic Information;.About you;.Filing status;.Your spouse;.Your address;.Dependents;.Last year's return;"
              "2. Life Events;3. Federal Q&A;.Wages (Forms W-2);.Download Forms W-2;.Interest;"
              ".Sales of investments;.Business income;.Other income;.Adjustments to income;.Deductions;"
              ".Estimated tax payments;.Tax summary;4. State Q&A;5. Review;.Alerts;.Tax-saving ideas;6. Filing;"
              ".Refund or balance due;.File electronically;.File on paper;.Application for extension;"
              ".Amended return;7. Next Year;.Form W-4 for 2008;.Tax calculator 2008;"
              ".Loans, savings and financial aid;");
    for (int step = 1; step <= 7; ++step)
        EXPECT_EQ(SiteMapItemStep(Map().GetItemText(Map().GetStepItem(step))), step);
    EXPECT_EQ(Map().GetItemText(Tree().GetRootItem()),
              "1|FED|1. Basic Information|Parent|IV_USInterview_Step1,IV_USInterview_WelcomeBackDesktop||");
    // A topic names every page of its own among its targets; the first opens.
    EXPECT_EQ(Map().GetItemText(Find("Wages (Forms W-2)")),
              "3|FED|Wages (Forms W-2)|Child|IV_USInterview_W2Question,IV_USInterview_W2Entry,IV_USInterview_W2More,"
              "IV_USInterview_W2List,IV_USInterview_W2Edit|USFInterview.HaveW2Yes.1|");
    // The first page's topic is marked, its step open, the others folded.
    HTREEITEM first = Tree().GetSelectedItem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetToken(SiteMapItemField(Map().GetItemText(first), 5), 1, ','), "IV_USInterview_Step1");
    // The step's folder names that page too: the topic is the one marked.
    EXPECT_EQ(Tree().GetItemText(first), "About you");
    EXPECT_TRUE(Has(first, TVIS_BOLD));
    EXPECT_EQ(Map().GetCurrentStep(), 1);
    EXPECT_EQ(View().GetCheckedStepTab(), 1);
    EXPECT_FALSE(Has(Map().GetStepItem(3), TVIS_EXPANDED));
}

TEST_F(SiteMapTest, ThePageOnScreenIsMarkedAndItsStepTabChecked)
{
    Open();
    ASSERT_TRUE(Type("USF1040", "SSN", "123456789"));
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    HTREEITEM status = Find("Filing status");
    EXPECT_EQ(Tree().GetSelectedItem(), status);
    EXPECT_TRUE(Has(status, TVIS_BOLD));
    EXPECT_EQ(Image(status), CSiteMapWnd::kArrow);
    EXPECT_FALSE(Has(Find("About you"), TVIS_BOLD));

    Click("USF1040", "FS1");
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_ADDRESS");
    EXPECT_EQ(Tree().GetSelectedItem(), Find("Your address"));
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_DEPQUESTION");
    EXPECT_EQ(Tree().GetSelectedItem(), Find("Dependents"));
    Click("USFInterview", "HaveDepNo");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP2");
    EXPECT_EQ(View().GetCheckedStepTab(), 2);
    Continue();
    Continue();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
    EXPECT_EQ(View().GetCheckedStepTab(), 3);
    EXPECT_TRUE(Has(Map().GetStepItem(3), TVIS_EXPANDED));
    EXPECT_FALSE(Has(Map().GetStepItem(1), TVIS_EXPANDED));
    // The topic left gets its box again, unticked.
    EXPECT_EQ(Image(status), CSiteMapWnd::kUnchecked);

    // A page named among a topic's further targets marks that topic.
    Click("USFInterview", "HaveW2Yes");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_W2ENTRY");
    EXPECT_EQ(View().GetCheckedStepTab(), 3);
    EXPECT_EQ(Tree().GetSelectedItem(), Find("Wages (Forms W-2)"));
    // Its key field now has a value: once another topic is marked, it is ticked.
    Map().RefreshItems(Find("Refund or balance due"));
    EXPECT_EQ(Image(Find("Wages (Forms W-2)")), CSiteMapWnd::kChecked);

    // A page the map does not name leaves the map as it was, but its step is the one
    // its name gives (an interview script's page), or the step it was reached from (a
    // review script's page).
    const struct
    {
        const char* identity;
        int step;
    } unnamed[] = {
        {"IV_USStep6_Elsewhere", 6}, {"IV_USStep1_Elsewhere", 1},     {"IV_USElsewhere_Q1", 3},
        {"IV_CAElsewhere_Q1", 4},    {"AD_USOverrides_Override0", 4}, {"IV_USStep7_Elsewhere", 7},
    };
    const HTREEITEM selected = Tree().GetSelectedItem();
    for (const auto& page : unnamed) {
        SCOPED_TRACE(page.identity);
        Map().SelectStep(page.identity);
        EXPECT_EQ(Map().GetCurrentStep(), page.step);
        EXPECT_EQ(Tree().GetSelectedItem(), selected);
    }
}

TEST_F(SiteMapTest, ATopicOpensItsQuestionAndTheSelectorPicksAmongItsTargets)
{
    Open();
    HTREEITEM status = Find("Filing status");
    Tree().SelectItem(status);
    CRect text;
    ASSERT_TRUE(Tree().GetItemRect(status, &text, true));
    ClickAt(Tree(), text.CenterPoint());
    EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");

    // The refund topic opens the balance due while the return owes (wages without
    // withholding), the refund otherwise.
    const std::string topic = Map().GetItemText(Find("Refund or balance due"));
    Map().OpenItem(topic);
    EXPECT_EQ(Page(), "IV_USSTEP6_REFUND");
    CFormManager* forms = theModuleManager.GetFederal()->GetFormManager();
    ASSERT_NE(CreateRootForm(forms, forms->FindForm("USDW2")), nullptr);
    Field("USDW2", "wages")->SetMoney(5000000);
    Field("USDW2", "wages")->Changed();
    ASSERT_EQ(Field("USFInterview", "HaveBalDue")->GetCheck(), 1);
    Map().OpenItem(topic);
    EXPECT_EQ(Page(), "IV_USSTEP6_BALDUE");

    // A topic whose target is no script the program may read goes nowhere.
    Map().OpenItem("3|FED|Evil|Child|IV_US/../../etc_passwd||");
    Map().OpenItem("3|FED|Evil|Child|IV_USInterview_..||");
    EXPECT_EQ(Page(), "IV_USSTEP6_BALDUE");
}

TEST_F(SiteMapTest, StateTopicsHangBelowStepFourAndAreMadeAgainOnEachRefresh)
{
    theModuleManager.FindModule("CA")->SetAttached(TRUE);
    Open();
    HTREEITEM four = Map().GetStepItem(4);
    HTREEITEM topic = Tree().GetChildItem(four);
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(Tree().GetItemText(topic), "California return");
    EXPECT_EQ(Map().GetItemText(topic), "4|CA|California return|CHILD|IV_CAInterview_Q1||");
    EXPECT_EQ(Tree().GetItemText(Tree().GetChildItem(topic)), "California withholding");
    const size_t items = Map().GetItemTexts().size();

    WindowView().SendMessage(UWM_REFRESHSITEMAP);
    EXPECT_EQ(Map().GetItemTexts().size(), items);
    EXPECT_EQ(Map().GetItemText(Tree().GetChildItem(four)), "4|CA|California return|CHILD|IV_CAInterview_Q1||");

    theModuleManager.FindModule("CA")->SetAttached(FALSE);
    WindowView().SendMessage(UWM_REFRESHSITEMAP);
    EXPECT_EQ(Tree().GetChildItem(four), nullptr);
    EXPECT_EQ(Map().GetItemTexts().size(), items - 2);
    EXPECT_EQ(Image(four), CSiteMapWnd::kClosedFolder);
}

TEST_F(SiteMapFileTest, SiteMapIvsWinsAndItsLinesArePreprocessed)
{
    WriteScript("SiteMap.ivs", "// the site map of this test\r\n"
                               "Orphan|Child|IV_USInterview_Step1\r\n"
                               "  1. Start|Parent|IV_USInterview_Step1  \r\n"
                               "<!IF MODULE=FEDERAL>Federal topic|Child|IV_USInterview_FilingStatus<!ENDIF>\r\n"
                               "<!IF MODULE=ZZ>Missing module|Child|IV_USInterview_FilingStatus<!ENDIF>\r\n"
                               "Strange|Cousin|IV_USInterview_Step1\r\n"
                               "\r\n"
                               "2. Shouting|PARENT|IV_USInterview_Step2\r\n"
                               "Deep|GreatGrandChild|IV_USInterview_Step2\r\n"
                               "Loud|CHILD|IV_USInterview_Step2\r\n");
    Open();
    // A topic before any step, a level nobody knows and a level whose level above is
    // missing add nothing; comments and empty lines are skipped.
    EXPECT_EQ(Outline(), "1. Start;.Federal topic;2. Shouting;.Loud;");
    EXPECT_EQ(Map().GetStepItem(2), Find("2. Shouting"));
    // A step written in capitals keeps its closed folder; one written "Parent" opens.
    Map().SetParentImage(Find("2. Shouting"), TVE_EXPAND);
    EXPECT_EQ(Image(Find("2. Shouting")), CSiteMapWnd::kClosedFolder);
    Map().SetParentImage(Find("1. Start"), TVE_EXPAND);
    EXPECT_EQ(Image(Find("1. Start")), CSiteMapWnd::kOpenFolder);
}

namespace {

// What a site map's tree shows: each item with its depth, picture and marks, the item at
// the top of the view.
std::string Look(CSiteMapWnd& map)
{
    CTreeCtrl& tree = map.GetTree();
    std::string text;
    for (HTREEITEM item = tree.GetRootItem(); item; item = map.GetNextItemInOrder(item)) {
        int depth = 0;
        for (HTREEITEM up = tree.GetParentItem(item); up; up = tree.GetParentItem(up))
            ++depth;
        int image = -1;
        int selectedImage = -1;
        tree.GetItemImage(item, image, selectedImage);
        const UINT state = tree.GetItemState(item, TVIS_BOLD | TVIS_EXPANDED);
        text += fmt::format("{}{} [{}{}{}{}] {}\n", std::string(static_cast<size_t>(depth), '.'), tree.GetItemText(item),
                            image, state & TVIS_BOLD ? " bold" : "", state & TVIS_EXPANDED ? " open" : "",
                            item == tree.GetSelectedItem() ? " selected" : "", map.GetItemText(item));
    }
    return text + "top: " + tree.GetItemText(tree.GetFirstVisibleItem());
}

} // namespace

// A map made hidden keeps its items aside until first shown (or its step menus are read);
// shown, it must look just as a map that kept its tree all along, hidden too, after the
// same pages, ticks and state changes. The maps are short, so that they scroll.
TEST_F(SiteMapTest, AMapFirstShownLateLooksAsOneThatKeptItsTreeAllAlong)
{
    const char* const kStart = "IV_USInterview_Step1";
    const struct
    {
        const char* name;
        std::vector<std::string> steps;
    } cases[] = {
        {"the first page", {kStart}},
        {"the next topic, in view already, goes to the top", {kStart, "IV_USInterview_W2Question", "IV_USInterview_Interest"}},
        {"pages of several steps, a topic ticked between them",
         {kStart, "IV_USInterview_FilingStatus", "IV_USInterview_DepQuestion", "IV_USInterview_W2Question",
          "tick", "IV_USInterview_Interest", "IV_USStep6_Elsewhere", "IV_USStep6_BalDue",
          "IV_USInterview_Deduction", "IV_USInterview_W2Entry", "IV_USInterview_Estimated"}},
        {"the states changed with a state topic marked",
         {kStart, "IV_CAInterview_Q1", "detach CA", "states", "IV_USElsewhere_Q1", "attach CA", "states",
          "IV_USStep7_Plan"}},
        {"the marked state topic taken away", {kStart, "IV_CAInterview_Withholding", "detach CA", "states"}},
        {"the tree made by the step menus while hidden",
         {kStart, "IV_USInterview_W2Question", "menus", "IV_USStep5_TaxSaving", "states", "IV_USInterview_Spouse"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        theModuleManager.FindModule("CA")->SetAttached(TRUE);
        // The interview's page gives the key field of a topic a value ("tick").
        Open("IV_USInterview_W2Question");
        const CRect rect(0, 0, 300, 120);
        CSiteMapWnd kept;
        CSiteMapWnd late;
        ASSERT_TRUE(kept.Create(rect, &WindowView(), 901, WS_CHILD | WS_VISIBLE));
        kept.ShowWindow(SW_HIDE);
        ASSERT_TRUE(late.Create(rect, &WindowView(), 902, WS_CHILD));
        kept.Rebuild();
        late.Rebuild();
        kept.AddStateItems();
        late.AddStateItems();
        ASSERT_FALSE(kept.IsTreeDeferred());
        ASSERT_TRUE(late.IsTreeDeferred());
        for (const std::string& step : test.steps) {
            if (step == "tick") {
                Click("USFInterview", "HaveW2Yes");
                ASSERT_EQ(GetFieldRefValue("USFInterview.HaveW2Yes.1", "FED"), 1);
            } else if (step.starts_with("detach ") || step.starts_with("attach ")) {
                theModuleManager.FindModule(step.substr(7))->SetAttached(step.starts_with("attach ") ? TRUE : FALSE);
            } else if (step == "states") {
                kept.AddStateItems();
                late.AddStateItems();
            } else if (step == "menus") {
                EXPECT_EQ(late.GetItemText(late.GetStepItem(3)), kept.GetItemText(kept.GetStepItem(3)));
                EXPECT_FALSE(late.IsTreeDeferred());
            } else {
                kept.SelectStep(step);
                late.SelectStep(step);
                EXPECT_EQ(late.GetCurrentStep(), kept.GetCurrentStep()) << step;
            }
        }
        // Nothing was made while the map stayed out of sight.
        if (std::find(test.steps.begin(), test.steps.end(), "menus") == test.steps.end()) {
            EXPECT_TRUE(late.IsTreeDeferred());
            EXPECT_FALSE(late.GetTree().GetSafeHwnd());
            EXPECT_EQ(late.GetTree().GetCount(), 0u);
        }
        EXPECT_EQ(late.GetItemTexts().size(), kept.GetItemTexts().size());
        kept.ShowWindow(SW_SHOW);
        late.ShowWindow(SW_SHOW);
        ASSERT_FALSE(late.IsTreeDeferred());
        Pump();
        EXPECT_EQ(Look(late), Look(kept));
        kept.DestroyWindow();
        late.DestroyWindow();
        Close();
    }
}

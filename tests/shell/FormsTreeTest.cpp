// The forms tree and the rules beside it, in the running program with the stand-in
// modules: what the tree lists, the command states of its items, stepping between
// copies, the tree column's widths, the field buttons' pictures; and pictures of the
// explorer and of a form beside the tree for people.

#include "core/ChildForms.h"
#include "core/HostServices.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "forms/CopyStepping.h"
#include "forms/FieldButtonPair.h"
#include "forms/FormCopyNames.h"
#include "forms/FormItemCommands.h"
#include "forms/FormsExpView.h"
#include "forms/FormsNavigation.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsTreeView.h"
#include "forms/FormsView.h"
#include "forms/FormsViewToolBar.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/Menu.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestScreen.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "tests/forms/FormsTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/shell/AppTesting.h"
#include "tests/support/TestEnvironment.h"
#include "ui/DIBButton.h"
#include "ui/Messages.h"

#include <functional>

namespace {

class FormsTreeTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SetScreenSizeForTests(1280, 1024);
        StartAndSettle();
    }

    CFormManager* Forms() { return Federal()->GetFormManager(); }
    WORD FormId(const char* name) { return Forms()->FindForm(name); }
    CFormsTreeView* Tree()
    {
        auto* splitter = dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane());
        return splitter ? splitter->GetTreeView() : nullptr;
    }
    void ShowForm(const char* form, WORD copy = 1)
    {
        NavigateToForm({1, CategoryOfForm(Forms(), FormId(form)), FormId(form), copy, 0}, TRUE, 0);
        Pump();
    }
    // The item texts under an item (the roots for null), one level.
    std::vector<std::string> Children(HTREEITEM parent)
    {
        CTreeCtrl& tree = Tree()->GetTree();
        std::vector<std::string> texts;
        for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
             item = tree.GetNextSiblingItem(item))
            texts.push_back(tree.GetItemText(item));
        return texts;
    }
    HTREEITEM Item(const std::vector<std::string>& path)
    {
        CTreeCtrl& tree = Tree()->GetTree();
        HTREEITEM item = nullptr;
        for (const std::string& text : path) {
            HTREEITEM child = item ? tree.GetChildItem(item) : tree.GetRootItem();
            while (child && tree.GetItemText(child) != text)
                child = tree.GetNextSiblingItem(child);
            if (!child)
                return nullptr;
            item = child;
        }
        return item;
    }
    void Keep(CWnd& wnd, const std::string& name)
    {
        PumpWaitingMessages();
        const std::string path = TestPath(name);
        ASSERT_TRUE(CaptureWindow(wnd).SavePng(path));
        KeepPicture(path, name);
    }
};

bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

struct BarButton
{
    UINT id;
    const char* name;
};

// Each button of a bar within reach in its pane: shown, inside the pane (its top at most
// `slack` pixels above the pane's), above `below` (what the bar heads), clear of the
// others and, when enabled, taking a click at its centre. Their places.
std::vector<CRect> ExpectButtonsInReach(const std::vector<BarButton>& buttons,
                                        const std::function<CDIBButton*(UINT)>& buttonOf, const CRect& pane, int slack,
                                        const CRect& below)
{
    std::vector<CRect> placed;
    for (const BarButton& b : buttons) {
        SCOPED_TRACE(std::string(b.name) + " in a pane " + std::to_string(pane.Width()) + " wide");
        CDIBButton* button = buttonOf(b.id);
        if (!button) {
            ADD_FAILURE() << "no button";
            continue;
        }
        EXPECT_TRUE(button->IsWindowVisible());
        const CRect r = button->GetWindowRect();
        EXPECT_TRUE(r.left >= pane.left && r.right <= pane.right && r.top >= pane.top - slack)
            << "at " << r.left << "-" << r.right << ", the pane " << pane.left << "-" << pane.right;
        EXPECT_LE(r.bottom, below.top) << "over what the bar heads";
        for (const CRect& other : placed)
            EXPECT_FALSE(Overlap(r, other)) << "over another button";
        placed.push_back(r);
        // A greyed button takes no click; one enabled takes it where it stands.
        if (button->IsWindowEnabled()) {
            EXPECT_EQ(CWnd::WindowFromPoint(r.CenterPoint()), button) << "the click lands elsewhere";
        }
    }
    return placed;
}

} // namespace

TEST_F(FormsTreeTest, TheTreeListsAttachedModulesTheirFormsAndCopies)
{
    CTaxModule* ca = theModuleManager.FindModule("CA");
    ca->SetAttached(FALSE);
    NewCopy(Forms(), "USDW2");
    ShowForm("USF1040");
    ASSERT_NE(Tree(), nullptr);
    const std::string fed = Federal()->GetTitle();
    EXPECT_EQ(Children(nullptr), (std::vector<std::string>{fed}));
    EXPECT_EQ(Children(Item({fed})),
              (std::vector<std::string>{"Forms and Schedules", "Documents Received", "Worksheets"}));
    // Worksheets hold places 1 and 3 to 10 (the return's, the depreciation's and the
    // reports'): nine items, nothing for place 2.
    EXPECT_EQ(Children(Item({fed, "Worksheets"})).size(), 9u);
    const std::string w2 = "Form W-2 -  Wage and Tax Statement";
    // A copy without a title, and the new-copy item below the maximum.
    EXPECT_EQ(Children(Item({fed, "Documents Received", w2})),
              (std::vector<std::string>{fed + " Form W-2 - Untitled copy", "New Copy"}));
    // The 1040 has its one copy and no new-copy item; the shown copy is selected.
    const std::string f1040 = "Form 1040 -  U.S. Individual Income Tax Return";
    EXPECT_EQ(Children(Item({fed, "Forms and Schedules", f1040})).size(), 1u);
    EXPECT_EQ(Tree()->GetTree().GetSelectedItem(),
              Item({fed, "Forms and Schedules", f1040})
                  ? Tree()->GetTree().GetChildItem(Item({fed, "Forms and Schedules", f1040}))
                  : nullptr);
    int image = 0, selected = 0;
    Tree()->GetTree().GetItemImage(Item({fed, "Documents Received", w2}), image, selected);
    EXPECT_EQ(image, kImageForm);

    // A state attached later appears after a rebuild.
    ca->SetAttached(TRUE);
    Tree()->OnUpdate(nullptr, 4, nullptr);
    EXPECT_EQ(Children(nullptr), (std::vector<std::string>{fed, ca->GetTitle()}));

    // A copy made elsewhere gets its item when the tree is told.
    CFormCopy* second = NewCopy(Forms(), "USDW2");
    Tree()->SendMessage(UWM_SELECTFORMINTREE, reinterpret_cast<WPARAM>(second));
    EXPECT_EQ(Children(Item({fed, "Documents Received", w2})).size(), 3u);
    // A deleted one goes on the next pruning, and the form's picture follows.
    Federal()->DeleteFormCopy(second);
    Federal()->DeleteFormCopy(CopyOf(Forms(), "USDW2"));
    Tree()->SyncCopyItems();
    EXPECT_EQ(Children(Item({fed, "Documents Received", w2})), (std::vector<std::string>{"New Copy"}));
    Tree()->GetTree().GetItemImage(Item({fed, "Documents Received", w2}), image, selected);
    EXPECT_EQ(image, kImageFolder);
}

// A schedule the calculation makes for an amount carried to it is listed as soon as the
// entry that carries the amount is committed: a W-2's state tax typed on the W-2 in the
// forms view makes Schedule A, whose tree item then lists its copy instead of only a
// new-copy item (which would open the one copy there is).
TEST_F(FormsTreeTest, AScheduleMadeByAnEntryIsListedOnceTheEntryIsCommitted)
{
    NewCopy(Forms(), "USDW2");
    ShowForm("USDW2");
    ASSERT_NE(Tree(), nullptr);
    ASSERT_EQ(Forms()->GetCopyCount(FormId("USSchA")), 0);
    const std::string fed = Federal()->GetTitle();
    const std::string scheduleA =
        Federal()->GetFormTitle(FormId("USSchA")) + " -  " + Federal()->GetFormDescription(FormId("USSchA"));
    ASSERT_EQ(Children(Item({fed, "Forms and Schedules", scheduleA})), (std::vector<std::string>{"New Copy"}));

    auto* splitter = dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane());
    ASSERT_NE(splitter, nullptr);
    CFormWnd& form = splitter->GetFormsView()->GetFormWnd();
    const auto& items = form.GetLayout().items;
    size_t record = items.size();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].IsField() && items[i].name == "STWH1")
            record = i;
    ASSERT_LT(record, items.size()) << "the W-2 shows box 17";
    SimulateClick(form, form.ClientRectOfRecord(record).CenterPoint());
    PumpWaitingMessages();
    SimulateTyping(form, "6000");
    SimulateKeystroke(form, VK_TAB);
    PumpWaitingMessages();

    ASSERT_EQ(Forms()->GetCopyCount(FormId("USSchA")), 1);
    const std::vector<std::string> listed = Children(Item({fed, "Forms and Schedules", scheduleA}));
    ASSERT_EQ(listed.size(), 1u) << "Schedule A has its one copy and no new-copy item";
    EXPECT_EQ(listed[0], CopyTreeLabel(Forms()->GetCopyAt(FormId("USSchA"), 1)));
}

// A form's copies listed again after one went: the tree's records grow while the form's
// items are added, and the form's own record is read throughout (many copies, deleted
// one by one, so that the records move while a form's items are being added).
TEST_F(FormsTreeTest, ACopyDeletedElsewhereLeavesTheFormsOtherCopiesListed)
{
    for (int n = 0; n < 12; ++n)
        NewCopy(Forms(), "USDW2");
    ShowForm("USF1040");
    ASSERT_NE(Tree(), nullptr);
    const std::string w2 = "Form W-2 -  Wage and Tax Statement";
    const std::string fed = Federal()->GetTitle();
    for (int left = 11; left >= 0; --left) {
        Federal()->DeleteFormCopy(Forms()->GetCopyAt(FormId("USDW2"), 1));
        Tree()->SyncCopyItems();
        // The copies left and the new-copy item.
        EXPECT_EQ(Children(Item({fed, "Documents Received", w2})).size(), static_cast<size_t>(left) + 1);
    }
}

TEST_F(FormsTreeTest, CommandStatesOfTheItems)
{
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ShowForm("USF1040");
    struct Case
    {
        FormLocator record;
        bool onFocus;
        bool openQnA;
        bool canDelete;
    };
    const FormLocator f1040{1, 1, FormId("USF1040"), 1, 0};
    const FormLocator w2Copy = LocatorOfCopy(w2);
    const FormLocator w2Form{1, 2, FormId("USDW2"), 0, 0};
    const FormLocator business{1, 1, FormId("USSCHC"), 0, 0};
    const Case cases[] = {
        // The 1040 is shown: never deletable. Its review page is the question target.
        {f1040, false, true, false},
        {f1040, true, true, false},
        {w2Copy, false, true, true},
        // A form with an interview page; a form without one.
        {w2Form, false, true, false},
        {business, false, false, false},
    };
    for (const Case& c : cases) {
        const FormItemStates states = GetFormItemStates(c.record, false, !c.onFocus);
        EXPECT_EQ(states.openQnA, c.openQnA) << c.record.formId << " " << c.record.copyNumber;
        EXPECT_EQ(states.canDelete, c.canDelete) << c.record.formId << " " << c.record.copyNumber;
    }
    // A required copy that is not shown: deletable on focus only (Delete then says why).
    ShowForm("USDW2", w2->GetCopyNumber());
    EXPECT_TRUE(GetFormItemStates(f1040, false, false).canDelete);
    EXPECT_FALSE(GetFormItemStates(f1040, false, true).canDelete);
    script.Answer(IDOK);
    EXPECT_FALSE(DeleteFormItem(f1040).deleted);
    EXPECT_EQ(script.Texts().back(), Federal()->GetTitle() + " Form 1040 is a required form and may not be deleted.");
}

TEST_F(FormsTreeTest, QuestionTargetsSplitAtTheirLastUnderscore)
{
    struct Case
    {
        const char* entry;
        const char* script;
        const char* question;
        bool valid;
    };
    for (const Case& c :
         {Case{"IV_USSTEP3_IMPORTWAGES", "IV_USSTEP3", "IMPORTWAGES", true},
          Case{"NOUNDERSCORE", "", "NOUNDERSCORE", false}, Case{"", "", "", false}, Case{"A_", "A", "", false}}) {
        const QnATarget target = SplitQnAEntry(c.entry);
        EXPECT_EQ(target.script, c.script) << c.entry;
        EXPECT_EQ(target.question, c.question) << c.entry;
        EXPECT_EQ(target.IsValid(), c.valid) << c.entry;
    }
}

TEST_F(FormsTreeTest, CopiesStepUnderTheirParentOrByPosition)
{
    CFormManager* f = Forms();
    CFormCopy* first = NewCopy(f, "USSCHC");
    CFormCopy* second = NewCopy(f, "USSCHC");
    CFormCopy* f4562a = CreateChildForm(f, first, 1, FormId("USF4562"));
    CFormCopy* f4562b = CreateChildForm(f, second, 1, FormId("USF4562"));
    const WORD depr = FormId("USWDEPR");
    CFormCopy* a1 = CreateChildForm(f, f4562a, 1, depr);
    CFormCopy* a2 = CreateChildForm(f, f4562a, 1, depr);
    CFormCopy* b1 = CreateChildForm(f, f4562b, 1, depr);
    ASSERT_TRUE(a1 && a2 && b1);

    // Depreciation worksheets step under their Form 4562 only.
    EXPECT_EQ(StepCopy(f, depr, a1, true), a2);
    EXPECT_EQ(StepCopy(f, depr, a2, true), a2); // the parent's last
    EXPECT_EQ(StepCopy(f, depr, a1, false), a1);
    EXPECT_EQ(StepCopy(f, depr, b1, true), b1);
    const CopyCounts counts = GetCopyCounts(f, depr, a1);
    EXPECT_EQ(counts.count, 2);
    EXPECT_EQ(counts.maximum, 50);
    // Form 4562 steps through all its copies by position, whatever their parents.
    EXPECT_EQ(StepCopy(f, FormId("USF4562"), f4562a, true), f4562b);
    EXPECT_EQ(StepCopy(f, FormId("USF4562"), f4562b, false), f4562a);

    struct Case
    {
        CFormCopy* copy;
        WORD form;
        bool newCopy, previous, next;
    };
    for (const Case& c :
         {Case{a1, depr, true, false, true}, Case{a2, depr, true, true, false},
          Case{f4562b, FormId("USF4562"), false, true, false}, Case{first, FormId("USSCHC"), true, false, true}}) {
        const CopyCommandStates bar = GetToolBarCopyStates(f, c.form, c.copy->GetCopyNumber());
        EXPECT_EQ(bar.newCopy, c.newCopy) << c.copy->GetCopyNumber();
        EXPECT_EQ(bar.previous, c.previous) << c.copy->GetCopyNumber();
        EXPECT_EQ(bar.next, c.next) << c.copy->GetCopyNumber();
    }
}

// The stored width is kept as long as the window leaves the form its room: never wider
// than half the view, or the width the view would choose by itself if that is more.
TEST(FormsTreeWidthTest, TheTreeColumnKeepsItsStoredOrDefaultWidthWithinTheWindow)
{
    struct Case
    {
        bool wanted;
        int stored;
        int cx;
        int width;
    };
    for (const Case& c : {Case{false, 200, 800, 0}, Case{true, 0, 800, 140}, Case{true, 0, 1000, 350},
                          Case{true, 0, 1100, 450}, Case{true, 200, 1500, 200}, Case{true, 200, 1000, 200},
                          Case{true, 200, 300, 150}, Case{true, 2000, 800, 400}, Case{true, 400, 1000, 400},
                          Case{true, 600, 1000, 500}, Case{true, 900, 1280, 640}, Case{true, 500, 600, 300}})
        EXPECT_EQ(FormsTreeWidth(c.wanted, c.stored, c.cx), c.width) << c.stored << " in " << c.cx;
    EXPECT_EQ(FormsTreeDefaultWidth(1000), 140);
    EXPECT_EQ(FormsTreeDefaultWidth(1100), 350);
    EXPECT_EQ(FormsTreeDefaultWidth(1300), 450);
}

// A tree width stored in a wide window (or dragged across the window) does not leave a
// narrower window without room for the form, whether the form opens or the tree is
// shown again.
TEST_F(FormsTreeTest, AStoredTreeWidthLeavesTheFormItsRoom)
{
    Frame()->MoveWindow(0, 0, 1000, 700);
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "tree shown again" : "form opened");
        theApp.WriteSettingInt("DATA", "FORMSSPLITTERWIDTH", 1400);
        if (again)
            Frame()->GetUpperPane()->SendMessage(UWM_SHOWFORMSTREE, 1);
        else
            ShowForm("USF1040");
        Pump();
        ASSERT_NE(Tree(), nullptr);
        CFormsView* view = Frame()->m_pCurrentFormsView;
        ASSERT_NE(view, nullptr);
        const CRect splitter = Frame()->GetUpperPane()->GetClientRect();
        EXPECT_LE(Tree()->GetWindowRect().Width(), splitter.Width() / 2);
        EXPECT_GE(view->GetWindowRect().Width(), splitter.Width() / 2 - CSplitterWnd::kSplitterGap);
    }
}

TEST(FieldButtonPicturesTest, ThePictureFollowsTheDetailsAndTheHeight)
{
    struct Case
    {
        bool details;
        int height;
        int picture;
    };
    for (const Case& c : {Case{true, 40, 896}, Case{true, 30, 895}, Case{true, 20, 160}, Case{false, 34, 898},
                          Case{false, 25, 897}, Case{false, 24, 158}})
        EXPECT_EQ(DetailsPictureFor(c.details, c.height), c.picture) << c.height;
}

TEST_F(FormsTreeTest, AFieldWithANoteOnlyHasDetails)
{
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    CFormField* wages = FieldOf(w2, "wages");
    FormLocator locator = LocatorOfCopy(w2);
    locator.fieldId = wages->GetFieldId();
    EXPECT_FALSE(FieldHasDetails(locator));
    theReturnFile.AddEntry(DetailEntryName("DN", wages), std::string("a note"));
    EXPECT_TRUE(FieldHasDetails(locator));
}

TEST_F(FormsTreeTest, PicturesOfTheExplorerAndOfAFormBesideTheTree)
{
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    Enter(FieldOf(w2, "wages"), "52,000.00");
    NewCopy(Forms(), "USDW2");
    Frame()->MoveWindow(0, 0, 1100, 800);
    theApp.RecreatePanes(RuntimeClass<CFormsExpView>());
    auto* explorer = dynamic_cast<CFormsExpView*>(Frame()->GetUpperPane());
    ASSERT_NE(explorer, nullptr);
    explorer->SetStartLocator({1, 2, FormId("USDW2"), 0, 0});
    explorer->SendMessage(WM_INITIALUPDATE);
    Keep(*Frame(), "forms-explorer.png");

    ShowForm("USDW2", w2->GetCopyNumber());
    ASSERT_NE(Tree(), nullptr);
    Keep(*Frame(), "forms-view-with-tree.png");
}

// A narrow tree pane (its least width, the 140 pixels a window narrower than 1,002
// pixels gives it) wraps its bar's buttons: each stands whole inside the pane above the
// tree, where a click reaches it; Delete, clicked there, asks about the selected copy.
TEST_F(FormsTreeTest, EveryButtonOfTheBarStandsInsideANarrowPaneAndTakesItsClick)
{
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ASSERT_NE(w2, nullptr);
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    Frame()->MoveWindow(0, 0, 900, 700);
    ShowForm("USF1040");
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    ASSERT_NE(Tree(), nullptr);
    CFormsTreeView& tree = *Tree();
    auto* splitter = dynamic_cast<CSplitterWnd*>(tree.GetParent());
    ASSERT_NE(splitter, nullptr);
    // The W-2 selected: Delete is enabled.
    HTREEITEM item = tree.FindItem(FormLocator{1, 2, w2->GetFormId(), w2->GetCopyNumber(), 0});
    ASSERT_TRUE(item);
    tree.GetTree().SelectItem(item);
    Pump();
    const std::vector<BarButton> buttons = {{ID_FORMSBAR_OPEN, "Open"},
                                            {ID_FORMSBAR_OPENQNA, "Go to Q&A"},
                                            {ID_FORMSBAR_DELETE, "Delete"},
                                            {IDCANCEL, "Close"}};
    for (const int width : {CFormsTreeView::kMinimumWidth, FormsTreeDefaultWidth(900), 250, 450}) {
        splitter->SetColumnInfo(0, width, 0);
        splitter->RecalcLayout();
        Pump();
        ExpectButtonsInReach(
            buttons, [&tree](UINT id) { return tree.GetToolBar().GetButton(id); }, tree.GetWindowRect(), 0,
            tree.GetTree().GetWindowRect());
    }

    splitter->SetColumnInfo(0, CFormsTreeView::kMinimumWidth, 0);
    splitter->RecalcLayout();
    Pump();
    CDIBButton* del = tree.GetToolBar().GetButton(ID_FORMSBAR_DELETE);
    ASSERT_TRUE(del && del->IsWindowEnabled());
    const size_t before = script.Count();
    script.Answer(IDNO);
    SimulateWindowSystemClick(*Frame(), del->GetWindowRect().CenterPoint());
    Pump();
    ASSERT_EQ(script.Count(), before + 1);
    EXPECT_NE(script.Texts().back().find("Acme Tools"), std::string::npos) << script.Texts().back();
    EXPECT_EQ(CopyOf(Forms(), "USDW2"), w2) << "the copy is deleted";
}

// The forms view's own bar beside a wide tree: in a narrow pane its left group wraps onto
// more rows, so that no button is pushed past the pane's edge or covered by the right
// group, and each takes its click where it stands.
TEST_F(FormsTreeTest, EveryButtonOfTheFormsBarStandsInsideANarrowFormPaneAndTakesItsClick)
{
    // Within the test screen's 800 pixels, where clicks are found.
    Frame()->MoveWindow(0, 0, 780, 600);
    ShowForm("USF1040");
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    ASSERT_NE(Tree(), nullptr);
    auto* splitter = dynamic_cast<CSplitterWnd*>(Tree()->GetParent());
    ASSERT_NE(splitter, nullptr);
    CFormsView* view = Frame()->m_pCurrentFormsView;
    ASSERT_NE(view, nullptr);
    const std::vector<BarButton> buttons = {{ID_FORM_NEWCOPY, "New Copy"},
                                            {ID_FORM_PREVCOPY, "Previous"},
                                            {ID_FORM_NEXTCOPY, "Next"},
                                            {ID_HELP_FORMINSTRUCTIONS, "Instructions"},
                                            {ID_TOOLS_CALCULATOR, "Calculator"},
                                            {ID_FORM_PRINTCOPY, "Print"},
                                            {ID_FORM_ZOOMOUT, "Zoom out"},
                                            {ID_FORM_ZOOMIN, "Zoom in"},
                                            {ID_FORM_CLOSE, "Close"}};
    for (const int tree : {450, 330, 200}) {
        splitter->SetColumnInfo(0, tree, 0);
        splitter->RecalcLayout();
        Pump();
        const CRect pane = view->GetWindowRect();
        // The bar stands two pixels above the pane, as it always has.
        const std::vector<CRect> placed = ExpectButtonsInReach(
            buttons, [view](UINT id) { return view->GetToolBar().GetButton(id); }, pane, 2,
            view->GetFormWnd().GetWindowRect());
        // The title stands clear of the buttons.
        const CRect title = view->GetToolBar().GetTitle().GetWindowRect();
        for (const CRect& r : placed)
            EXPECT_FALSE(title.Width() > 0 && Overlap(r, title))
                << "the title over a button in a pane " << pane.Width() << " wide";
    }
}

// The keyboard reaches the item menu (Open Copy, Delete Copy, Open Q&A): the menu key
// (the toolkit's request at no point) and Shift+F10 open it under the selected item.
TEST_F(FormsTreeTest, TheMenuKeyAndShiftF10OpenTheSelectedItemsMenu)
{
    ShowForm("USF1040");
    CTreeCtrl& tree = Tree()->GetTree();
    HTREEITEM copy = tree.GetChildItem(Item({Federal()->GetTitle(), "Forms and Schedules"}));
    copy = copy ? tree.GetChildItem(copy) : nullptr;
    ASSERT_NE(copy, nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> keys = {
        {"menu key",
         [&] {
             tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.GetSafeHwnd()), MAKELPARAM(0xFFFF, 0xFFFF));
         }},
        {"Shift+F10",
         [&] {
             SetKeyStateForTests(VK_SHIFT, true);
             SimulateKeystroke(tree, VK_F10);
             SetKeyStateForTests(VK_SHIFT, false);
         }},
    };
    for (const auto& [name, press] : keys) {
        SCOPED_TRACE(name);
        tree.SetFocus();
        tree.SelectItem(copy);
        Pump();
        const size_t before = script.Count();
        script.Answer(0);
        press();
        Pump();
        ASSERT_EQ(script.Count(), before + 1);
        EXPECT_EQ(script.ShownModals().back().kind, ModalKind::PopupMenu);
        EXPECT_NE(script.ShownModals().back().text.find("Open Copy"), std::string::npos);
    }
}

// The tree by the keyboard: Enter on a copy or a form opens it, as a double click does;
// the selected item is drawn in the highlight's colours only while the tree has the
// keyboard (the button face's without it), so the user sees where the keys go; each
// entry of the item's menu marks a letter.
TEST_F(FormsTreeTest, EnterOpensTheSelectedItemAndTheSelectionShowsWhetherTheTreeHasTheKeys)
{
    Enter(FieldOf(NewCopy(Forms(), "USDW2"), "EmpName"), "Acme Tools");
    CFormCopy* second = NewCopy(Forms(), "USDW2");
    Enter(FieldOf(second, "EmpName"), "Blue Bakery");
    ShowForm("USF1040");
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    const std::string fed = Federal()->GetTitle();
    const std::string w2 = "Form W-2 -  Wage and Tax Statement";
    const auto shownCopy = [] {
        return Frame()->m_pCurrentFormsView ? Frame()->m_pCurrentFormsView->GetFormWnd().GetCopy() : nullptr;
    };
    const auto pressEnterOn = [this](HTREEITEM item) {
        CTreeCtrl& tree = Tree()->GetTree();
        tree.SetFocus();
        tree.SelectItem(item);
        Pump();
        SimulateKeystroke(tree, VK_RETURN);
        Pump();
    };
    // A copy: the second W-2.
    HTREEITEM copy =
        Tree()->GetTree().GetNextSiblingItem(Tree()->GetTree().GetChildItem(Item({fed, "Documents Received", w2})));
    ASSERT_NE(copy, nullptr);
    pressEnterOn(copy);
    EXPECT_EQ(shownCopy(), second);
    // A form of one copy: Schedule A, made for the user.
    HTREEITEM scheduleA = Item({fed, "Forms and Schedules", "Schedule A -  Itemized Deductions"});
    ASSERT_NE(scheduleA, nullptr);
    pressEnterOn(scheduleA);
    ASSERT_NE(shownCopy(), nullptr);
    EXPECT_EQ(shownCopy()->GetFormId(), FormId("USSchA"));

    // The selection with and without the keys.
    CTreeCtrl& tree = Tree()->GetTree();
    tree.SetFocus();
    Pump();
    HTREEITEM selected = tree.GetSelectedItem();
    ASSERT_NE(selected, nullptr);
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(selected, &label, true));
    const auto selectionColour = [&] {
        tree.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
        return CaptureWindow(tree).Pixel(label.left + 2, label.top + 2);
    };
    const COLORREF focused = selectionColour();
    Frame()->m_pCurrentFormsView->GetFormWnd().SetFocus();
    Pump();
    const COLORREF unfocused = selectionColour();
    EXPECT_EQ(unfocused, GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(focused, unfocused);
    EXPECT_NE(focused, GetSysColor(COLOR_WINDOW));

    // The item's menu opens by the keyboard (the menu key), with a letter on every entry
    // of both its levels (a copy's or form's, a folder's).
    tree.SetFocus();
    Pump();
    const size_t before = script.Count();
    script.Answer(0);
    tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.GetSafeHwnd()), MAKELPARAM(0xFFFF, 0xFFFF));
    Pump();
    EXPECT_EQ(script.Count(), before + 1);
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(156));
    for (int level = 0; level < 2; ++level) {
        CMenu* popup = menu.GetSubMenu(level);
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            const std::string entry = popup->GetMenuString(static_cast<UINT>(i), MF_BYPOSITION);
            std::string marks = entry;
            for (size_t at = marks.find("&&"); at != std::string::npos; at = marks.find("&&"))
                marks.erase(at, 2);
            EXPECT_NE(marks.find('&'), std::string::npos) << entry;
        }
    }
}

// The forms views in the running program: from the Forms Explorer to a new W-2, its
// wages typed and carried to the 1040, line-item details on a field, the W-2 deleted
// from the forms tree with its details, and the return saved and opened again.

#include "forms/FormsView.h"
#include "core/ChildForms.h"
#include "core/DetailList.h"
#include "core/HostServices.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/FieldButtonPair.h"
#include "forms/FormCopyNames.h"
#include "forms/FormsExpView.h"
#include "forms/FormsNavigation.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsTreeView.h"
#include "forms/FormsViewToolBar.h"
#include "platform/framework/RuntimeClass.h"
#include "platform/system/Path.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "tests/forms/FormsTesting.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/shell/AppTesting.h"
#include "tests/support/TestEnvironment.h"
#include "ui/Messages.h"

namespace {

class FormsViewTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
    }

    CFormManager* Forms() { return Federal()->GetFormManager(); }
    WORD FormId(const char* name) { return Forms()->FindForm(name); }

    CFormsExpView* ShowExplorer(const FormLocator& start)
    {
        theApp.RecreatePanes(RuntimeClass<CFormsExpView>());
        auto* explorer = dynamic_cast<CFormsExpView*>(Frame()->GetUpperPane());
        EXPECT_NE(explorer, nullptr);
        if (!explorer)
            return nullptr;
        explorer->SetStartLocator(start);
        explorer->SendMessage(WM_INITIALUPDATE);
        Pump();
        return explorer;
    }

    CFormsView* View() { return Frame()->m_pCurrentFormsView; }
    CFormsTreeView* Tree()
    {
        auto* splitter = dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane());
        return splitter ? splitter->GetTreeView() : nullptr;
    }

    static std::vector<std::string> Texts(CTreeCtrl& tree, HTREEITEM first)
    {
        std::vector<std::string> texts;
        for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item))
            texts.push_back(tree.GetItemText(item));
        return texts;
    }

    // Focuses a field of the form shown and types into it, then leaves with Tab.
    void TypeInto(const char* name, const std::string& text)
    {
        CFormWnd& wnd = View()->GetFormWnd();
        const auto& items = wnd.GetLayout().items;
        for (const LayoutItem& item : items)
            if (item.IsField() && item.name == name) {
                ASSERT_TRUE(wnd.FocusItem(static_cast<WORD>(item.item), TRUE));
                SimulateTyping(wnd.GetFieldEdit(), text);
                SimulateKeystroke(wnd.GetFieldEdit(), VK_TAB);
                Pump();
                return;
            }
        ADD_FAILURE() << "no record " << name;
    }

    void Focus(const char* name)
    {
        CFormWnd& wnd = View()->GetFormWnd();
        for (const LayoutItem& item : wnd.GetLayout().items)
            if (item.IsField() && item.name == name) {
                wnd.FocusItem(static_cast<WORD>(item.item), TRUE);
                return;
            }
    }
};

} // namespace

TEST_F(FormsViewTest, AW2FromTheExplorerToItsDeletionWithItsDetails)
{
    const WORD w2Form = FormId("USDW2");
    CFormsExpView* explorer = ShowExplorer({1, 2, w2Form, 0, 0});
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(Texts(explorer->GetContents(), explorer->GetContents().GetRootItem()),
              (std::vector<std::string>{"New Copy"}));
    EXPECT_EQ(explorer->GetDlgItemText(CFormsExpView::kContentsCaption),
              "Contents of : " + Federal()->GetTitle() + "\\Documents Received\\Form W-2 -  Wage and Tax Statement");

    // New Copy opens a fresh W-2 in the forms view.
    explorer->GetContents().SelectItem(explorer->GetContents().GetRootItem());
    explorer->OnOpen();
    Pump();
    ASSERT_NE(View(), nullptr);
    CFormCopy* w2 = View()->GetFormWnd().GetCopy();
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(w2->GetFormId(), w2Form);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "ExpForm", 0), w2Form);

    // Wages typed on the W-2 reach the 1040 and the refund.
    const int64_t refundBefore = Federal()->GetFieldMoney("RefundOwe");
    TypeInto("EmpName", "Acme Tools");
    TypeInto("wages", "52000");
    TypeInto("wh", "6100");
    EXPECT_EQ(Money("USF1040", "L7"), 5'200'000);
    EXPECT_NE(Federal()->GetFieldMoney("RefundOwe"), refundBefore);
    // The tree lists the copy under its title.
    ASSERT_NE(Tree(), nullptr);
    EXPECT_NE(FindTreeItem(Tree()->GetTree(), Federal()->GetTitle() + " Form W-2 - Acme Tools"), nullptr);

    // Line-item details on the withholding: their total becomes the field's value.
    Focus("wh");
    script.Answer([](ModalRequest& request) {
        auto* dialog = dynamic_cast<CDetailedInfoDlg*>(request.window);
        if (!dialog)
            return IDCANCEL;
        for (const char* text : {"", "First half", "3000", "", "Second half", "3500"}) {
            dialog->GetGrid().GetEditor().SetWindowText(text);
            dialog->GetGrid().GetEditor().SetModify(true);
            dialog->GetGrid().SendMessage(UWM_NEXTFIELD, 0);
        }
        return IDOK;
    });
    View()->OnAddDetails();
    Pump();
    CFormField* wh = w2->GetField(Forms()->FindField(w2Form, "wh", 0));
    const std::string details = DetailEntryName("DL", wh);
    EXPECT_TRUE(theReturnFile.HasEntry(details));
    EXPECT_EQ(wh->GetMoney(), 650'000);
    EXPECT_EQ(View()->GetFieldButtons()->GetDetailsPicture(), 160);

    // Delete from the tree: not while it is shown; from the 1040 it goes with its details.
    HTREEITEM item = FindTreeItem(Tree()->GetTree(), Federal()->GetTitle() + " Form W-2 - Acme Tools");
    ASSERT_NE(item, nullptr);
    Tree()->GetTree().SelectItem(item);
    EXPECT_FALSE(Tree()->CanDelete());
    script.Answer(IDOK);
    Tree()->OnDelete();
    EXPECT_EQ(script.Texts().back(), "You cannot delete a form you have open.");
    NavigateToForm({1, 1, FormId("USF1040"), 1, 0}, TRUE, 0);
    Pump();
    item = FindTreeItem(Tree()->GetTree(), Federal()->GetTitle() + " Form W-2 - Acme Tools");
    ASSERT_NE(item, nullptr);
    Tree()->GetTree().SelectItem(item);
    EXPECT_TRUE(Tree()->CanDelete());
    script.Answer(IDYES);
    Tree()->OnDelete();
    EXPECT_EQ(script.Texts().back(), "Do you wish to delete " + Federal()->GetTitle() + " Form W-2 - Acme Tools?");
    EXPECT_EQ(Forms()->GetCopyCount(w2Form), 0);
    EXPECT_FALSE(theReturnFile.HasEntry(details));
    EXPECT_EQ(FindTreeItem(Tree()->GetTree(), Federal()->GetTitle() + " Form W-2 - Acme Tools"), nullptr);
    EXPECT_EQ(Money("USF1040", "L7"), 0);

    // Saved and opened again, nothing of it is left.
    const std::string path = TestPath("Reyes.bx7");
    script.AnswerFile(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_TRUE(FileExists(path));
    ASSERT_TRUE(Stop());
    script.Answer(IDOK); // the opening box
    StartAndSettle();
    EXPECT_EQ(Forms()->GetCopyCount(w2Form), 0);
    for (int i = 0; i < theReturnFile.GetEntryCount(); ++i) {
        std::string name;
        theReturnFile.GetEntryName(name, i);
        EXPECT_NE(name.rfind("DL_", 0), 0u) << name;
    }
}

namespace {

CCmdUI StateOf(CCmdTarget& target, UINT id)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(&target, true);
    return ui;
}

} // namespace

TEST_F(FormsViewTest, TheCommandsFollowTheFieldAndTheCopy)
{
    NavigateToForm({1, 1, FormId("USF1040"), 1, 0}, TRUE, 0);
    Pump();
    ASSERT_NE(View(), nullptr);
    CFormsView& view = *View();
    struct Case
    {
        const char* field;
        bool details, override_, clearOverride, estimate, calendar;
    };
    // Tax (calculated), wages (calculated but enterable), a name, a date, a mark. Details
    // are kept for amounts only.
    for (const Case& c :
         {Case{"L44", true, true, false, false, false}, Case{"L7", true, false, false, true, false},
          Case{"TPFName", false, false, false, true, false}, Case{"TPSignDate", false, false, false, true, true},
          Case{"PresElecTP", false, false, false, true, false}}) {
        Focus(c.field);
        EXPECT_EQ(StateOf(view, ID_EDIT_ADDDETAILS).m_enabled, c.details) << c.field;
        EXPECT_EQ(StateOf(view, ID_EDIT_OVERRIDE).m_enabled, c.override_) << c.field;
        EXPECT_EQ(StateOf(view, ID_EDIT_CLEAROVERRIDE).m_enabled, c.clearOverride) << c.field;
        EXPECT_EQ(StateOf(view, ID_EDIT_MARKESTIMATE).m_enabled, c.estimate) << c.field;
        EXPECT_EQ(StateOf(view, ID_EDIT_SHOWCALENDAR).m_enabled, c.calendar) << c.field;
    }
    // The field's details button opens no details on a name, whose rows
    // would add up to nothing; a name that holds details from before still opens them.
    Focus("TPFName");
    ASSERT_NE(view.GetFieldButtons(), nullptr);
    EXPECT_FALSE(view.GetFieldButtons()->GetDetailsButton().IsWindowEnabled());
    const size_t shown = script.Count();
    view.GetFieldButtons()->SendMessage(WM_COMMAND, ID_FORM_DETAILS);
    Pump();
    EXPECT_EQ(script.Count(), shown);
    theReturnFile.AddEntry(DetailEntryName("DN", FieldOf(Forms(), "USF1040", "TPFName")),
                           std::string("kept from before", 17));
    Focus("L7");
    Focus("TPFName");
    EXPECT_TRUE(StateOf(view, ID_EDIT_ADDDETAILS).m_enabled);
    EXPECT_TRUE(view.GetFieldButtons()->GetDetailsButton().IsWindowEnabled());
    Focus("L7");
    EXPECT_TRUE(view.GetFieldButtons()->GetDetailsButton().IsWindowEnabled());

    // The 1040 has its one copy: no new, previous or next copy, on the bar either.
    EXPECT_FALSE(StateOf(view, ID_FORM_NEWCOPY).m_enabled);
    EXPECT_FALSE(StateOf(view, ID_FORM_NEXTCOPY).m_enabled);
    EXPECT_FALSE(view.GetToolBar().GetButton(ID_FORM_NEWCOPY)->IsWindowEnabled());

    // Zoom stops at its ends and is stored.
    theApp.m_nFormZoomLevel = 2;
    view.SendMessage(WM_COMMAND, ID_FORM_ZOOMIN);
    EXPECT_EQ(theApp.m_nFormZoomLevel, 2);
    EXPECT_FALSE(StateOf(view, ID_FORM_ZOOMIN).m_enabled);
    view.SendMessage(WM_COMMAND, ID_FORM_ZOOMOUT);
    EXPECT_EQ(theApp.m_nFormZoomLevel, 1);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "FORMZOOMLEVEL", 5), 1);

    // A title wider than the room between the button groups ends before Zoom out.
    CFormsViewToolBar& bar = view.GetToolBar();
    bar.SetTitle(std::string(60, 'W'));
    CRect title = bar.GetTitle().GetWindowRect();
    bar.ScreenToClient(&title);
    EXPECT_GE(title.left, bar.GetLeftLimit());
    EXPECT_LE(title.right, bar.GetRightLimit());

    // A long form title on a forms view about 830 pixels wide (the user's, on a screen
    // 1280 pixels wide beside the tree) is written whole between the button groups,
    // smaller if need be.
    Frame()->MoveWindow(CRect(0, 0, 980, 900));
    Pump();
    NavigateToForm({1, 0, FormId("USDBUSASS"), 0, 0}, TRUE, 0);
    Pump();
    CBannerTitle& banner = bar.GetTitle();
    EXPECT_EQ(banner.GetWindowText().rfind("Federal Sale of a Business Asset", 0), 0u) << banner.GetWindowText();
    title = banner.GetWindowRect();
    bar.ScreenToClient(&title);
    EXPECT_GE(title.left, bar.GetLeftLimit());
    EXPECT_LE(title.right, bar.GetRightLimit());
    EXPECT_GE(title.Width(), banner.GetTextExtent().cx) << "the title is cut: " << banner.GetWindowText();

    // Two W-2s that hold data (an empty one goes when the view lets it go): the first
    // steps to the next.
    CFormCopy* first = NewCopy(Forms(), "USDW2");
    Enter(FieldOf(first, "EmpName"), "Acme Tools");
    Enter(FieldOf(NewCopy(Forms(), "USDW2"), "EmpName"), "Blue Bakery");
    NavigateToForm(LocatorOfCopy(first), TRUE, 0);
    Pump();
    EXPECT_TRUE(StateOf(view, ID_FORM_NEXTCOPY).m_enabled);
    EXPECT_FALSE(StateOf(view, ID_FORM_PREVCOPY).m_enabled);
    EXPECT_TRUE(view.GetToolBar().GetButton(ID_FORM_NEXTCOPY)->IsWindowEnabled());
    Focus("wages");
    view.OnNextCopy();
    Pump();
    EXPECT_EQ(view.GetFormWnd().GetCopy(), CopyOf(Forms(), "USDW2", 2));
    EXPECT_TRUE(view.GetToolBar().GetButton(ID_FORM_PREVCOPY)->IsWindowEnabled());
}

// Zoom in stands disabled at fit width (level 2) and Zoom out at natural size (level 0),
// on the bar as for the commands, whether the view opens at that end or is clicked to
// it; between the ends both are enabled.
TEST_F(FormsViewTest, TheZoomButtonsAreDisabledAtTheEndsOfTheZoom)
{
    auto check = [this](int level, const std::string& where) {
        CFormsViewToolBar& bar = View()->GetToolBar();
        EXPECT_EQ(theApp.m_nFormZoomLevel, level) << where;
        EXPECT_EQ(bar.GetButton(ID_FORM_ZOOMIN)->IsWindowEnabled(), level < 2) << where;
        EXPECT_EQ(bar.GetButton(ID_FORM_ZOOMOUT)->IsWindowEnabled(), level > 0) << where;
        EXPECT_EQ(StateOf(*View(), ID_FORM_ZOOMIN).m_enabled, level < 2) << where;
        EXPECT_EQ(StateOf(*View(), ID_FORM_ZOOMOUT).m_enabled, level > 0) << where;
    };
    auto click = [this](UINT id) {
        CDIBButton* button = View()->GetToolBar().GetButton(id);
        ASSERT_NE(button, nullptr);
        SimulateClick(*button, button->GetClientRect().CenterPoint());
        Pump();
    };
    const struct
    {
        const char* form;
        int level;
    } opened[] = {{"USF1040", 0}, {"USF1040", 2}, {"USDW2", 0}};
    for (const auto& open : opened) {
        theApp.m_nFormZoomLevel = open.level;
        NavigateToForm({1, 0, FormId(open.form), 0, 0}, TRUE, 0);
        Pump();
        ASSERT_NE(View(), nullptr);
        check(open.level, std::string("opened at ") + std::to_string(open.level) + " on " + open.form);
    }
    // Clicked from one end to the other and back; a click on the disabled button at an
    // end changes nothing.
    const struct
    {
        UINT button;
        int level;
    } steps[] = {{ID_FORM_ZOOMOUT, 0}, {ID_FORM_ZOOMIN, 1},  {ID_FORM_ZOOMIN, 2},
                 {ID_FORM_ZOOMIN, 2},  {ID_FORM_ZOOMOUT, 1}, {ID_FORM_ZOOMOUT, 0}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        click(steps[i].button);
        check(steps[i].level, "after click " + std::to_string(i + 1));
    }
}

// File > Open of the return already open reads it from its file again, after the save
// question: Don't Save drops what was typed since the save, Save writes it first (so the
// file opened holds it), Cancel keeps the return on screen as it stands.
TEST_F(FormsViewTest, OpeningTheOpenReturnAgainReadsItsFileAfterTheSaveQuestion)
{
    const std::string path = TestPath("Reyes.bx7");
    NavigateToForm({1, 1, FormId("USF1040"), 1, 0}, TRUE, 0);
    Pump();
    TypeInto("TPFName", "Maria");
    script.AnswerFile(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_EQ(Doc()->GetPathName(), path);
    ASSERT_FALSE(Doc()->IsModified());
    struct Case
    {
        const char* road;
        int answer;        // to "Do you wish to save the changes?"
        const char* typed; // typed before the open
        const char* after; // the name the return holds after it
        bool modified;
    };
    for (const Case& c :
         {Case{"Don't Save", IDNO, "Rosa", "Maria", false}, Case{"Cancel", IDCANCEL, "Rosa", "Rosa", true},
          Case{"Save", IDYES, "Lucia", "Lucia", false}}) {
        SCOPED_TRACE(c.road);
        NavigateToForm({1, 1, FormId("USF1040"), 1, 0}, TRUE, 0);
        Pump();
        TypeInto("TPFName", c.typed);
        ASSERT_TRUE(Doc()->IsModified());
        script.AnswerFile(path).Answer([c](ModalRequest& r) {
            EXPECT_NE(r.text.find("Do you wish to save the changes?"), std::string::npos) << r.text;
            return c.answer;
        });
        if (c.answer != IDCANCEL)
            script.Answer(IDOK); // the box of the opening
        Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        Pump();
        ASSERT_EQ(script.Pending(), 0u) << "not asked, or not opened";
        EXPECT_EQ(Doc()->GetPathName(), path);
        EXPECT_EQ(Text("USF1040", "TPFName"), c.after);
        EXPECT_EQ(Doc()->IsModified(), c.modified);
        // The forms view shows what the return holds.
        NavigateToForm({1, 1, FormId("USF1040"), 1, 0}, TRUE, 0);
        Pump();
        ASSERT_NE(View(), nullptr);
        Focus("TPFName");
        EXPECT_EQ(View()->GetFormWnd().GetFieldEdit().GetWindowText(), c.after);
    }
}

// A California form is made under the federal copy it belongs to as a federal child form
// is made under its parent: the parent shown in the forms view, the form's New Copy
// opened in the forms tree. Its figures come down from the federal worksheet and go up
// to Form 3885A.
TEST_F(FormsViewTest, AStateFormIsMadeUnderTheFederalCopyShownAndItsFiguresFlow)
{
    CTaxModule* california = theModuleManager.FindModule("CA");
    ASSERT_TRUE(california && california->IsAttached());
    CFormManager* ca = california->GetFormManager();
    const auto caIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex("CA"));
    const WORD worksheetForm = ca->FindForm("CAWDEPR");
    const WORD form3885A = ca->FindForm("CA3885A");
    // A business with its Form 4562 and an asset: $10,000, five years, the first 20%.
    CFormCopy* business = NewCopy(Forms(), "USSCHC");
    Enter(FieldOf(business, "BUSNAME"), "Reyes Design");
    CFormCopy* form4562 = CreateChildForm(Forms(), business, 1, FormId("USF4562"));
    ASSERT_NE(form4562, nullptr);
    CFormCopy* asset = CreateChildForm(Forms(), form4562, 1, FormId("USWDEPR"));
    ASSERT_NE(asset, nullptr);
    Enter(FieldOf(asset, "ASSETNAME"), "Plotter");
    Enter(FieldOf(asset, "DPIS"), "6/1/2007");
    Enter(FieldOf(asset, "BASIS"), "10,000.00");
    Enter(FieldOf(asset, "LIFE"), "5");
    // The copy shown, then the form's New Copy opened in the forms tree.
    const auto newCopyUnder = [&](CFormCopy* parent, BYTE category, WORD form) {
        NavigateToForm(LocatorOfCopy(parent), TRUE, 0);
        Pump();
        ASSERT_NE(Tree(), nullptr);
        CTreeCtrl& tree = Tree()->GetTree();
        HTREEITEM item = Tree()->FindItem({caIndex, category, form, 0, 0});
        ASSERT_NE(item, nullptr);
        for (item = tree.GetChildItem(item); item && tree.GetItemText(item) != "New Copy";)
            item = tree.GetNextSiblingItem(item);
        ASSERT_NE(item, nullptr) << "no New Copy of form " << form;
        tree.SelectItem(item);
        Tree()->OnOpen();
        Pump();
    };

    // The asset's worksheet shown, California's worksheet made under it.
    newCopyUnder(asset, 3, worksheetForm);
    ASSERT_NE(View(), nullptr);
    CFormCopy* worksheet = View()->GetFormWnd().GetCopy();
    ASSERT_TRUE(worksheet && worksheet->GetFormManager() == ca && worksheet->GetFormId() == worksheetForm)
        << "no California worksheet shown";
    EXPECT_EQ(worksheet->GetParent(), asset);
    EXPECT_EQ(TextOf(FieldOf(worksheet, "ASSETNAME")), "Plotter");
    EXPECT_EQ(FieldOf(worksheet, "FEDDEPR")->GetMoney(), 2'000'00);
    TypeInto("DEPR", "1500");
    EXPECT_EQ(FieldOf(worksheet, "DEPR")->GetMoney(), 1'500'00);

    // Form 4562 shown, Form 3885A made under it: its total is the worksheet's, and the
    // copy stays when the forms view shows another.
    newCopyUnder(form4562, 1, form3885A);
    CFormCopy* made = View()->GetFormWnd().GetCopy();
    ASSERT_TRUE(made && made->GetFormManager() == ca && made->GetFormId() == form3885A) << "no Form 3885A shown";
    EXPECT_EQ(made->GetParent(), form4562);
    EXPECT_EQ(TextOf(FieldOf(made, "BUSNAME")), "Reyes Design");
    EXPECT_EQ(FieldOf(made, "TOTALDEPR")->GetMoney(), 1'500'00);

    // Under a copy it does not belong to (the business), or a second one under the same
    // Form 4562, it is not made: the notice names the forms to complete.
    for (CFormCopy* parent : {business, form4562}) {
        script.Answer(IDOK);
        newCopyUnder(parent, 1, form3885A);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(script.ShownModals().back().resourceId, 536);
        EXPECT_EQ(ca->GetCopyCount(form3885A), 1);
    }
}

// The running program driven by the keyboard alone: in each dialog Tab visits every
// control in order and each shows that it has the focus, Enter presses the button drawn
// as the default and Esc closes it; the underlined letters of an interview page's buttons
// press them.

#include "tests/shell/InterviewAppTesting.h"

#include "core/DetailList.h"
#include "core/TaxDate.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "forms/DetailedInfoDlg.h"
#include "forms/FormCopyNames.h"
#include "forms/FormWnd.h"
#include "forms/FormsNavigation.h"
#include "forms/FormsTreeView.h"
#include "forms/FormsView.h"
#include "forms/FormsViewToolBar.h"
#include "forms/PopupCalendar.h"
#include "html/HTMLUrlWnd.h"
#include "html/HTMLWnd.h"
#include "html/HelpDialog.h"
#include "html/HelpTopics.h"
#include "interview/FieldEdit.h"
#include "interview/TaxEdit.h"
#include "interview/TaxPushButton.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/framework/Dialog.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestInput.h"
#include "platform/testing/TestScreen.h"
#include "platform/window/Button.h"
#include "platform/window/MessageLoop.h"
#include "print/PrintCommands.h"
#include "shell/MainFrame.h"
#include "shell/WindowView.h"
#include "tests/modules/ModuleHarness.h"
#include "ui/HintWnd.h"
#include "ui/Messages.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kLink = -2;          // a link of a page in the dialog, in a round of Tab
constexpr int kSheetTabs = 0x3020; // the tab control of a property sheet

class KeyboardTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        InstallPrintCommands(theApp); // as the program's main does
        StartAndSettle();
        ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    }

    // Keys go where the focus is, as the keyboard's do.
    static void Press(UINT vk)
    {
        if (CWnd* focus = CWnd::GetFocus())
            SimulateKeystroke(*focus, vk);
        PumpWaitingMessages();
    }
    // A key whose press may take its window away (a page left): it goes up on the frame.
    static void PressAndLeave(UINT vk)
    {
        if (CWnd* focus = CWnd::GetFocus())
            SimulateKeyDown(*focus, vk);
        SimulateKeyUp(*Frame(), vk);
        PumpWaitingMessages();
    }
    static int IdOf(CWnd* control) { return dynamic_cast<CHTMLUrlWnd*>(control) ? kLink : control->GetDlgCtrlID(); }
    // Alt and a key where the focus is.
    static void PressAlt(UINT vk)
    {
        SetKeyStateForTests(VK_MENU, true);
        Press(vk);
        SetKeyStateForTests(VK_MENU, false);
    }
    // Ctrl and a key where the focus is.
    static void PressCtrl(UINT vk)
    {
        SetKeyStateForTests(VK_CONTROL, true);
        SimulateKeystroke(*CWnd::GetFocus(), vk);
        SetKeyStateForTests(VK_CONTROL, false);
        Pump();
    }
    // Form 1040 in the forms view: its form window, null when the view did not come.
    static CFormWnd* ShowForm1040()
    {
        theApp.GoToForm(FormLocator{1, 1, Federal()->GetFormManager()->FindForm("USF1040"), 1, 0}, TRUE, 0, FALSE);
        Pump();
        return Frame()->m_pCurrentFormsView ? &Frame()->m_pCurrentFormsView->GetFormWnd() : nullptr;
    }
    // The keyboard to a field of the form shown, by its name.
    static void FocusField(CFormWnd& form, const char* name)
    {
        const auto& items = form.GetLayout().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].IsField() && items[i].name == name)
                form.FocusItem(static_cast<WORD>(items[i].item), TRUE);
        Pump();
    }

    // One round of Tab (Shift+Tab with backwards) from the focus the dialog starts with:
    // the controls it visits, in order; each must look different while it has the focus
    // than after the key took it.
    static std::vector<int> TabRound(CWnd& dialog, bool backwards = false)
    {
        std::vector<int> round;
        CWnd* first = CWnd::GetFocus();
        for (int i = 0; i < 40; ++i) {
            CWnd* focus = CWnd::GetFocus();
            if (!focus || !dialog.IsChild(focus)) {
                ADD_FAILURE() << "the focus left the dialog after " << ::testing::PrintToString(round);
                break;
            }
            if (i > 0 && focus == first)
                break;
            round.push_back(IdOf(focus));
            // A link has no picture of its own: its page draws its mark.
            CWnd* drawn = round.back() == kLink ? focus->GetParent() : focus;
            const WindowImage with = CaptureWindow(*drawn);
            const HWND handle = drawn->GetSafeHwnd();
            SetKeyStateForTests(VK_SHIFT, backwards);
            Press(VK_TAB);
            SetKeyStateForTests(VK_SHIFT, false);
            if (CWnd* left = CWnd::FromHandle(handle); left && left->IsWindowVisible()) {
                const bool same = CaptureWindow(*left).argb == with.argb;
                EXPECT_FALSE(same) << "no focus mark on " << round.back();
            }
        }
        return round;
    }

    // The round Shift+Tab makes from the same first focus as a round of Tab.
    static std::vector<int> Backwards(std::vector<int> round)
    {
        if (!round.empty())
            std::reverse(round.begin() + 1, round.end());
        return round;
    }

    // The push button drawn as the default, or null.
    static CButton* DrawnDefault(CWnd& dialog)
    {
        CButton* found = nullptr;
        for (CWnd* w = dialog.GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
            if (auto* button = dynamic_cast<CButton*>(w); button && button->GetButtonStyle() == BS_DEFPUSHBUTTON) {
                EXPECT_EQ(found, nullptr) << "two buttons drawn as the default";
                found = button;
            }
        }
        return found;
    }
};

struct DialogCase
{
    const char* name;
    UINT command;                       // the menu command that opens it
    std::vector<int> round;             // the controls Tab visits, from the first focus
    int enterFrom;                      // Enter is pressed on this control...
    int enterPresses;                   // ...and presses this button, drawn as the default then
    bool afterPrintCenter = false;      // shown when the Print Center's Print is pressed
    std::vector<int> printerRound = {}; // the round while the printer, not a PDF file, is chosen
};

} // namespace

TEST_F(KeyboardTest, EachDialogTabsThroughItsControlsShowsTheFocusAndAnswersEnterAndEsc)
{
    const DialogCase cases[] = {
        {"Options",
         ID_TOOLS_OPTIONS,
         {1272, 1273, 1259, 1256, 1255, 1257, 1263, 1261, 1343, 1278, IDOK, IDCANCEL, IDHELP},
         1259,
         IDOK},
        {"Print Center", ID_FILE_PRINTRETURN, {1104, 1105, kSheetTabs, IDOK, IDCANCEL, IDHELP}, 1104, IDOK},
        {"Select State(s)", ID_STATE_SELECT, {1017, IDOK, IDCANCEL, IDHELP}, 1017, IDOK},
        {"Add Password", ID_FILE_PASSWORD_ADD, {1056, 1057, IDOK, IDCANCEL, IDHELP}, IDCANCEL, IDCANCEL},
        {"Tax Summary", ID_TOOLS_TAXSUMMARY, {1, 1028, 3}, 0, 0},
        // On a PDF file without a printer; with one, its name and properties instead.
        {"Print Tax Return",
         ID_FILE_PRINTRETURN,
         {1297, 1298, 1130, 1052, 1180, 1256, IDOK, IDCANCEL, IDHELP},
         IDCANCEL,
         IDCANCEL,
         true,
         {1139, 1025, 1296, 1052, 1180, 1256, IDOK, IDCANCEL, IDHELP}},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript modals;
        if (c.afterPrintCenter)
            modals.Answer(IDOK);
        // Once round with Tab and once with Shift+Tab, closed with Esc.
        int endCode = 0;
        modals.Answer([&](ModalRequest& r) {
            CWnd& dialog = *r.window;
            EXPECT_EQ(r.title, c.name);
            EXPECT_TRUE(ShowAndActivateForTests(dialog));
            const bool printer = !c.printerRound.empty() && dynamic_cast<CDialog&>(dialog).IsDlgButtonChecked(1296);
            const std::vector<int>& expected = printer ? c.printerRound : c.round;
            EXPECT_EQ(TabRound(dialog), expected);
            EXPECT_EQ(TabRound(dialog, true), Backwards(expected));
            Press(VK_ESCAPE);
            endCode = dynamic_cast<CDialog&>(dialog).GetEndCode();
            return 0;
        });
        Frame()->SendMessage(WM_COMMAND, c.command);
        Pump();
        EXPECT_EQ(endCode, IDCANCEL);
        if (!c.enterFrom)
            continue; // skinned buttons only: none is drawn as the default
        // Enter presses the button drawn as the default.
        if (c.afterPrintCenter)
            modals.Answer(IDOK);
        modals.Answer([&](ModalRequest& r) {
            CWnd& dialog = *r.window;
            EXPECT_TRUE(ShowAndActivateForTests(dialog));
            if (CWnd* from = dialog.GetDlgItem(c.enterFrom))
                from->SetFocus();
            PumpWaitingMessages();
            CButton* drawn = DrawnDefault(dialog);
            EXPECT_EQ(drawn ? drawn->GetDlgCtrlID() : 0, c.enterPresses);
            Press(VK_RETURN);
            endCode = dynamic_cast<CDialog&>(dialog).GetEndCode();
            return 0;
        });
        modals.AnswerAllWith(IDCANCEL); // what the button opens in turn
        Frame()->SendMessage(WM_COMMAND, c.command);
        Pump();
        EXPECT_EQ(endCode, c.enterPresses);
    }
}

// A window of pages closes on Esc wherever its focus is: the Print Center on the link
// it starts on, What's New for 2008 on its page, which Shift+Tab reaches from Print and
// which Tab and Shift+Tab leave again.
TEST_F(KeyboardTest, AWindowOfPagesClosesOnEscWhereverItsFocusIs)
{
    struct Case
    {
        const char* name;
        UINT command;
        bool toPage; // Shift+Tab from where the focus starts gives it the page
    };
    const Case cases[] = {
        {"Print Center", ID_FILE_PRINTCENTER, false},
        {"What's New for 2008", ID_REPORTS_TRENDORA, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript modals;
        int endCode = 0;
        modals.Answer([&](ModalRequest& r) {
            auto& dialog = dynamic_cast<CDialog&>(*r.window);
            EXPECT_TRUE(ShowAndActivateForTests(dialog));
            PumpWaitingMessages();
            CWnd* start = CWnd::GetFocus();
            EXPECT_TRUE(start && dialog.IsChild(start));
            if (c.toPage) {
                SetKeyStateForTests(VK_SHIFT, true);
                Press(VK_TAB);
                SetKeyStateForTests(VK_SHIFT, false);
                CWnd* page = CWnd::GetFocus();
                EXPECT_NE(dynamic_cast<CHTMLWnd*>(page), nullptr) << "Shift+Tab did not reach the page";
                Press(VK_TAB);
                EXPECT_EQ(CWnd::GetFocus(), start) << "Tab stayed on the page";
                SetKeyStateForTests(VK_SHIFT, true);
                Press(VK_TAB);
                Press(VK_TAB);
                SetKeyStateForTests(VK_SHIFT, false);
                EXPECT_NE(CWnd::GetFocus(), page) << "Shift+Tab stayed on the page";
                Press(VK_TAB);
                EXPECT_EQ(CWnd::GetFocus(), page);
            } else {
                EXPECT_NE(dynamic_cast<CHTMLUrlWnd*>(start), nullptr) << "it starts on a link";
            }
            Press(VK_ESCAPE);
            endCode = dialog.GetEndCode();
            return 0;
        });
        Frame()->SendMessage(WM_COMMAND, c.command);
        Pump();
        ASSERT_EQ(modals.Count(), 1u);
        EXPECT_EQ(modals.ShownModals()[0].title, c.name);
        EXPECT_EQ(endCode, IDCANCEL);
    }
}

// The Help Center (modeless): its tool buttons and the links of its contents column
// take the focus in turn and show it, Shift+Tab visits them in the opposite order,
// whether the topic shown has links of its own or none (the license); Esc closes it.
TEST_F(KeyboardTest, TheHelpCenterTabsThroughItsButtonsAndContentsLinks)
{
    const std::vector<std::pair<const char*, std::function<void()>>> openings = {
        {"program help", [] { Frame()->SendMessage(WM_COMMAND, ID_HELP_PROGRAMHELP); }},
        {"license", [] { ShowProgramHelpAt("License Agreement"); }},
    };
    for (const auto& [name, open] : openings) {
        SCOPED_TRACE(name);
        open();
        Pump();
        CHelpDialog* center = HelpCenterIfOpen();
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(ShowAndActivateForTests(*center));
        center->GetDlgItem(CHelpDialog::kContentsId)->SetFocus();
        const std::vector<int> round = TabRound(*center);
        const std::vector<int> buttons = {CHelpDialog::kContentsId, CHelpDialog::kIndexId, CHelpDialog::kSearchId,
                                          CHelpDialog::kPrintId};
        ASSERT_GT(round.size(), buttons.size());
        EXPECT_EQ(std::vector<int>(round.begin(), round.begin() + 4), buttons);
        // Back and Forward are greyed; the rest are links.
        EXPECT_EQ(std::count(round.begin(), round.end(), kLink), static_cast<long>(round.size() - buttons.size()));
        EXPECT_EQ(TabRound(*center, true), Backwards(round));
        Press(VK_ESCAPE);
        EXPECT_FALSE(HelpCenterIfOpen() && HelpCenterIfOpen()->IsWindowVisible());
    }
}

// Started, the program has the keyboard on the interview page's first field (the form
// loaded below the page takes no focus), so that typing and Tab begin there.
TEST_F(KeyboardTest, AtStartTheKeyboardIsOnThePagesFirstField)
{
    Pump();
    auto* edit = dynamic_cast<CTaxEdit*>(CWnd::GetFocus());
    CWnd* focus = CWnd::GetFocus();
    ASSERT_NE(edit, nullptr) << (focus ? typeid(*focus).name() : "no focus");
    EXPECT_TRUE(View().GetPageView().IsChild(edit));
    CFormField* field = edit->GetField();
    ASSERT_TRUE(field);
    EXPECT_EQ(Federal()->GetFieldName(field->GetCopy()->GetFormId(), field->GetFieldId()), "TPFName");
}

// Continue clicked on a page that has no field and no button (life events) shows the next
// such page (the federal questions' introduction) with the keyboard on Continue: Enter
// goes on again, and no step tab takes the keys (its space would leap to that step).
TEST_F(KeyboardTest, ContinueOntoAPageWithoutControlsKeepsTheKeyboardOnContinue)
{
    QuestionRecord step2;
    step2.m_strScript = "IV_USInterview";
    step2.m_strName = "Step2";
    theApp.GoToQuestion(step2, 0, TRUE, 0);
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP2");
    ClickWindowAt(View().GetContinueButton(), CPoint(10, 10));
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP3");
    CWnd* focus = CWnd::GetFocus();
    EXPECT_EQ(focus, &View().GetContinueButton()) << (focus ? typeid(*focus).name() : "no focus");
    Press(VK_RETURN);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_W2QUESTION");
}

// The page's Yes and No show Y and N underlined: Alt with the letter presses the button
// wherever the focus is in the view, and the letter alone while a button has the focus;
// each goes where the button's click goes.
TEST_F(KeyboardTest, TheUnderlinedLetterOfAPageButtonPressesIt)
{
    const auto showQuestion = [this] {
        QuestionRecord record;
        record.m_strScript = "IV_USInterview";
        record.m_strName = "W2Question";
        theApp.GoToQuestion(record, 0, TRUE, 1);
        Pump();
        return Page();
    };
    const auto pageButton = [this](const char* caption) -> CTaxPushButton* {
        CHTMLWnd& page = View().GetPageView();
        for (CWnd* w = page.GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT))
            if (auto* button = dynamic_cast<CTaxPushButton*>(w); button && button->GetText() == caption)
                return button;
        ADD_FAILURE() << "no button " << caption;
        return nullptr;
    };
    const struct
    {
        const char* caption;
        UINT letter;
        bool alt;
        bool focusOnTheOtherButton; // else on the view's own Back button
    } rows[] = {
        {"&No", 'N', true, false}, {"&Yes", 'Y', true, false}, {"&No", 'N', false, true}, {"&Yes", 'Y', false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.caption) + (row.alt ? " with Alt" : " alone"));
        // Where a click on the button leads.
        const std::string question = showQuestion();
        CTaxPushButton* button = pageButton(row.caption);
        ASSERT_TRUE(button);
        ClickWindowAt(*button, CPoint(10, 10));
        Pump();
        const std::string clicked = Page();
        ASSERT_NE(clicked, question);

        showQuestion();
        CTaxPushButton* other = pageButton(std::string(row.caption) == "&No" ? "&Yes" : "&No");
        ASSERT_TRUE(other);
        if (row.focusOnTheOtherButton)
            other->SetFocus();
        else
            View().GetBackButton().SetFocus();
        ASSERT_NE(CWnd::GetFocus(), nullptr);
        SetKeyStateForTests(VK_MENU, row.alt);
        SimulateKeyDown(*CWnd::GetFocus(), row.letter);
        SimulateKeyUp(View(), row.letter); // the button pressed went with its page
        SetKeyStateForTests(VK_MENU, false);
        Pump();
        EXPECT_EQ(Page(), clicked);
    }
}

// F6 moves the focus to the next pane of the main window and Shift+F6 to the one before,
// round the panes: the forms tree can be reached from the form, the window view from the
// interview's page; the control that takes the focus in each pane shows it.
TEST_F(KeyboardTest, F6AndShiftF6CycleTheFocusThroughThePanes)
{
    const auto paneOfFocus = []() -> std::string {
        CWnd* focus = CWnd::GetFocus();
        const std::vector<CWnd*> panes = Frame()->GetPanes();
        for (CWnd* pane : panes)
            if (focus && (focus == pane || pane->IsChild(focus)))
                return typeid(*pane).name();
        return "none";
    };
    struct Case
    {
        const char* name;
        std::function<void()> show;
        std::vector<std::string> panes; // F6 visits them in this order from the first
    };
    const Case cases[] = {
        {"the interview",
         [] { Frame()->SendMessage(WM_COMMAND, ID_RETURN_BASICINFO); },
         {typeid(CTaxView).name(), typeid(CWindowView).name()}},
        {"the forms",
         [] { Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMS); },
         {typeid(CFormsTreeView).name(), typeid(CFormsView).name()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        Pump();
        std::vector<std::string> shown;
        for (CWnd* pane : Frame()->GetPanes())
            shown.push_back(typeid(*pane).name());
        ASSERT_EQ(shown, c.panes);
        Frame()->GetPanes().front()->SetFocus();
        Pump();
        for (size_t i = 1; i <= c.panes.size() * 2; ++i) {
            CWnd* focus = CWnd::GetFocus();
            ASSERT_NE(focus, nullptr);
            const WindowImage with = CaptureWindow(*focus);
            const HWND handle = focus->GetSafeHwnd();
            SimulateKeystroke(*focus, VK_F6);
            Pump();
            EXPECT_EQ(paneOfFocus(), c.panes[i % c.panes.size()]) << "F6 number " << i;
            if (CWnd* left = CWnd::FromHandle(handle)) {
                const bool same = CaptureWindow(*left).argb == with.argb;
                EXPECT_FALSE(same) << "no focus mark in " << c.panes[(i - 1) % c.panes.size()];
            }
        }
        SetKeyStateForTests(VK_SHIFT, true);
        SimulateKeystroke(*CWnd::GetFocus(), VK_F6);
        SetKeyStateForTests(VK_SHIFT, false);
        Pump();
        EXPECT_EQ(paneOfFocus(), c.panes.back()) << "Shift+F6";
    }
}

// Tab goes round the window view below the interview: the pane's own controls, then the
// strip's buttons (each showing the focus) and back to the pane, whichever pane is shown;
// Shift+Tab goes the other way.
TEST_F(KeyboardTest, TabGoesRoundTheWindowViewsPaneAndItsButtons)
{
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    for (const UINT pane : {ID_PANE_EXPERTHELP, ID_FORM_HELP, ID_PANE_SITEMAP, ID_PANE_HISTORY}) {

        windowView->SendMessage(WM_COMMAND, pane);
        Pump();
        windowView->SetFocus();
        Pump();
        const std::vector<int> round = TabRound(*windowView);
        for (const UINT button : {ID_VIEW_FORMSEXPLORER, ID_FORM_HELP, ID_PANE_EXPERTHELP, ID_PANE_SITEMAP,
                                  ID_PANE_HISTORY, CWindowView::kCloseId})
            EXPECT_NE(std::find(round.begin(), round.end(), static_cast<int>(button)), round.end())
                << button << " not in " << ::testing::PrintToString(round);
        EXPECT_EQ(TabRound(*windowView, true), Backwards(round));
    }
}

// In the forms, Tab goes round the tree and its bar's buttons; Shift+Tab on the form's
// first field (not Up) goes up to the form's bar, whose buttons Tab and Shift+Tab visit
// (each showing the focus) and Enter presses: the copy commands have no other key.
TEST_F(KeyboardTest, TabReachesTheFormsBarsWhoseButtonsStepBetweenCopies)
{
    CFormManager* forms = Federal()->GetFormManager();
    CFormCopy* first = NewCopy(forms, "USDW2");
    Enter(FieldOf(first, "EmpName"), "Acme Tools");
    Enter(FieldOf(NewCopy(forms, "USDW2"), "EmpName"), "Blue Bakery");
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_FORMS);
    Pump();
    NavigateToForm(LocatorOfCopy(first), TRUE, 0);
    Pump();
    const std::vector<CWnd*> panes = Frame()->GetPanes();
    ASSERT_EQ(panes.size(), 2u);
    auto* tree = dynamic_cast<CFormsTreeView*>(panes[0]);
    auto* view = dynamic_cast<CFormsView*>(panes[1]);
    ASSERT_TRUE(tree && view);

    tree->SetFocus();
    Pump();
    const std::vector<int> treeRound = TabRound(*tree);
    for (const int id : {static_cast<int>(CFormsTreeView::kTreeId), static_cast<int>(ID_FORMSBAR_OPEN), IDCANCEL})
        EXPECT_NE(std::find(treeRound.begin(), treeRound.end(), id), treeRound.end())
            << id << " not in " << ::testing::PrintToString(treeRound);
    EXPECT_EQ(TabRound(*tree, true), Backwards(treeRound));

    CFormWnd& form = view->GetFormWnd();
    view->SetFocus();
    Pump();
    const auto inForm = [&form] { return CWnd::GetFocus() && form.IsChild(CWnd::GetFocus()); };
    ASSERT_TRUE(inForm());
    for (int i = 0; i < 60; ++i)
        Press(VK_UP);
    EXPECT_TRUE(inForm()) << "Up left the form";
    SetKeyStateForTests(VK_SHIFT, true);
    for (int i = 0; i < 60 && inForm(); ++i)
        Press(VK_TAB);
    SetKeyStateForTests(VK_SHIFT, false);
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    ASSERT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), static_cast<int>(ID_FORM_CLOSE)) << "Shift+Tab did not reach the bar";

    // From Close back along the bar (Zoom in is disabled at fit width, the level the view
    // opens at, and Previous Copy on the first copy) and on to the form.
    CFormsViewToolBar& bar = view->GetToolBar();
    std::vector<int> visited;
    SetKeyStateForTests(VK_SHIFT, true);
    while (CWnd::GetFocus() && bar.IsChild(CWnd::GetFocus()) && visited.size() < 20) {
        CWnd* button = CWnd::GetFocus();
        visited.push_back(button->GetDlgCtrlID());
        const WindowImage with = CaptureWindow(*button);
        Press(VK_TAB);
        EXPECT_NE(CaptureWindow(*button).argb, with.argb) << "no focus mark on " << visited.back();
    }
    SetKeyStateForTests(VK_SHIFT, false);
    ASSERT_EQ(theApp.m_nFormZoomLevel, 2);
    const std::vector<int> expected = {ID_FORM_CLOSE,       ID_FORM_ZOOMOUT,          ID_FORM_PRINTCOPY,
                                       ID_TOOLS_CALCULATOR, ID_HELP_FORMINSTRUCTIONS, ID_FORM_NEXTCOPY,
                                       ID_FORM_NEWCOPY};
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(inForm()) << "Shift+Tab from New Copy did not go on to the form";

    // Enter on Next Copy shows the second W-2, and New Copy makes a third.
    const auto pressBarButton = [&bar](UINT id, const std::function<bool()>& done) {
        CDIBButton* button = bar.GetButton(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsWindowEnabled()) << id;
        button->SetFocus();
        Pump();
        Press(VK_RETURN);
        for (int i = 0; i < 100 && !done(); ++i) {
            Sleep(10);
            PumpWaitingMessages();
        }
        EXPECT_TRUE(done()) << "Enter on " << id;
    };
    pressBarButton(ID_FORM_NEXTCOPY, [&] { return form.GetCopy() == CopyOf(forms, "USDW2", 2); });
    pressBarButton(ID_FORM_PREVCOPY, [&] { return form.GetCopy() == first; });
    pressBarButton(ID_FORM_NEWCOPY, [&] { return forms->GetCopyCount(forms->FindForm("USDW2")) == 3; });
}

// The drop-down calendar of a date field opens over the window that asked for it and
// inside the screen, closes on Esc and closes when its field loses the focus: in
// Detailed Information on the date cell the dialog starts in, and in the forms view on a
// field near the screen's corner, before the Print Center opens over it.
TEST_F(KeyboardTest, TheCalendarOpensOverItsWindowOnTheScreenAndClosesOnEscAndWithItsField)
{
    theApp.m_bCalendar = TRUE;
    CPopupCalendar& calendar = ThePopupCalendar();
    CFormWnd* formWindow = ShowForm1040();
    ASSERT_NE(formWindow, nullptr);
    CFormWnd& form = *formWindow;
    // The test screen activates every window it shows; a desktop leaves the keyboard in
    // the window under a calendar shown without activation, as here.
    const auto focusDate = [&] {
        FocusField(form, "TPSignDate");
        ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
        Pump();
    };

    ModalScript modals;
    int endCode = 0;
    modals.Answer([&](ModalRequest& r) {
        auto& dialog = dynamic_cast<CDetailedInfoDlg&>(*r.window);
        SetKeyStateForTests(VK_CONTROL, false);
        EXPECT_TRUE(ShowAndActivateForTests(dialog));
        PumpWaitingMessages();
        EXPECT_EQ(dialog.GetGrid().GetPlace().column, 0);
        EXPECT_TRUE(calendar.IsOpen() && calendar.IsWindowVisible()) << "no calendar on the date cell it starts in";
        EXPECT_EQ(calendar.GetOwner(), &dialog) << "the calendar is not over the dialog";
        Press(VK_ESCAPE);
        EXPECT_FALSE(calendar.IsOpen()) << "Esc left the calendar open";
        EXPECT_EQ(dialog.GetEndCode(), -1) << "the first Esc closed the dialog, not its calendar";
        Press(VK_ESCAPE);
        endCode = dialog.GetEndCode();
        return 0;
    });
    FocusField(form, "L21");
    PressCtrl('D');
    ASSERT_EQ(modals.Count(), 1u);
    EXPECT_EQ(endCode, IDCANCEL);
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));

    // On a screen whose lower right corner is close to the date field.
    focusDate();
    ASSERT_TRUE(calendar.IsOpen());
    FocusField(form, "L21");
    EXPECT_FALSE(calendar.IsOpen()) << "the calendar stayed after its field";
    focusDate();
    const CRect date = form.GetFieldEdit().GetWindowRect();
    const CSize screen(date.left + 60, date.bottom + 10);
    SetScreenSizeForTests(screen.cx, screen.cy); // the fixture puts the screen back
    FocusField(form, "L21");
    focusDate();
    ASSERT_TRUE(calendar.IsOpen());
    EXPECT_EQ(calendar.GetOwner(), Frame());
    const CRect field = form.GetFieldEdit().GetWindowRect();
    const CRect shown = calendar.GetWindowRect();
    EXPECT_GE(shown.left, 0);
    EXPECT_GE(shown.top, 0);
    EXPECT_LE(shown.right, screen.cx) << "the calendar runs off the screen's right edge";
    EXPECT_LE(shown.bottom, screen.cy) << "the calendar runs off the screen's lower edge";
    EXPECT_TRUE(shown.top >= field.bottom || shown.bottom <= field.top) << "the calendar covers its field";

    Press(VK_ESCAPE);
    EXPECT_FALSE(calendar.IsOpen()) << "Esc left the calendar open";
    EXPECT_EQ(CWnd::GetFocus(), &form.GetFieldEdit());

    FocusField(form, "L21");
    focusDate();
    ASSERT_TRUE(calendar.IsOpen());
    bool openOverPrintCenter = true;
    modals.Answer([&](ModalRequest& r) {
        EXPECT_TRUE(ShowAndActivateForTests(*r.window));
        PumpWaitingMessages();
        openOverPrintCenter = calendar.IsOpen() && calendar.IsWindowVisible();
        return IDCANCEL;
    });
    PressCtrl('P');
    ASSERT_EQ(modals.Count(), 2u);
    EXPECT_EQ(modals.ShownModals()[1].resourceId, static_cast<int>(ID_FILE_PRINTCENTER));
    EXPECT_FALSE(openOverPrintCenter) << "the calendar stayed over the Print Center";
}

// Detailed Information is a modal dialog: the calendar of its date cell is kept above
// the dialog's window by the window system (not with the main window, behind the
// dialog that blocks it), shows, takes a click on a day as the window system delivers
// it while the dialog runs, and closes on Esc.
TEST_F(KeyboardTest, TheCalendarOfADateCellInAModalDialogIsAboveItAndTakesClicksAndKeys)
{
    theApp.m_bCalendar = TRUE;
    CPopupCalendar& calendar = ThePopupCalendar();
    CFormWnd* formWindow = ShowForm1040();
    ASSERT_NE(formWindow, nullptr);
    CFormWnd& form = *formWindow;
    FocusField(form, "L21");

    ModalScript modals;
    std::string picked;
    modals.Answer([&](ModalRequest& r) {
        auto& dialog = dynamic_cast<CDetailedInfoDlg&>(*r.window);
        SetKeyStateForTests(VK_CONTROL, false);
        EXPECT_TRUE(ShowAndActivateForTests(dialog));
        PumpWaitingMessages();
        if (!calendar.IsOpen() || !calendar.GetField()) {
            ADD_FAILURE() << "no calendar on the date cell the dialog starts in";
            return IDCANCEL;
        }
        EXPECT_TRUE(calendar.IsWindowVisible());
        EXPECT_EQ(TransientParentForTests(calendar), &dialog) << "the calendar is not kept above the dialog";
        const CPoint day = MonthCalendarDayOnScreen(calendar, 15);
        SimulateWindowSystemClick(calendar, day);
        PumpWaitingMessages();
        if (CWnd* field = calendar.GetField())
            picked = field->GetWindowText();
        Press(VK_ESCAPE);
        EXPECT_FALSE(calendar.IsOpen()) << "Esc left the calendar open";
        EXPECT_EQ(dialog.GetEndCode(), -1) << "the first Esc closed the dialog, not its calendar";
        // The picked date is an entry, not typing to put back: the next Esc asks about
        // the changed list (Cancel), and the date stays.
        modals.Answer(IDCANCEL);
        Press(VK_ESCAPE);
        EXPECT_EQ(modals.Count(), 2u) << "the second Esc did not ask about the changed list";
        EXPECT_EQ(dialog.GetGrid().GetEditor().GetWindowText(), picked);
        return IDCANCEL;
    });
    PressCtrl('D');
    ASSERT_EQ(modals.Count(), 2u);
    EXPECT_NE(picked.find("/15/"), std::string::npos) << "the click on the 15th picked nothing: \"" << picked << "\"";
}

// The open calendar never has the focus, yet it is driven by the keyboard: in a date
// field of the forms, Alt+Down gives it the keys, the arrows and PgDn move its day and
// Enter picks it, stores it at once and moves on to the next field; in the details grid,
// after a day picked with the mouse, the arrows go on through the days and Enter picks
// again and moves on to the description.
TEST_F(KeyboardTest, TheOpenCalendarIsDrivenByTheKeysOfItsField)
{
    theApp.m_bCalendar = TRUE;
    CPopupCalendar& calendar = ThePopupCalendar();
    CFormManager* forms = Federal()->GetFormManager();
    const WORD f1040 = forms->FindForm("USF1040");
    CFormWnd* formWindow = ShowForm1040();
    ASSERT_NE(formWindow, nullptr);
    CFormWnd& form = *formWindow;
    const auto fieldName = [&form]() -> std::string {
        for (const auto& item : form.GetLayout().items)
            if (item.IsField() && form.GetCurrentItem() != 0 && WORD(item.item) == form.GetCurrentItem())
                return item.name;
        return "";
    };
    const auto altDown = [] {
        SetKeyStateForTests(VK_MENU, true);
        Press(VK_DOWN);
        SetKeyStateForTests(VK_MENU, false);
    };
    const auto showDay = [&calendar](WORD day, WORD month, WORD year) {
        SYSTEMTIME date;
        date.wYear = year;
        date.wMonth = month;
        date.wDay = day;
        calendar.SetCurSel(date);
    };

    FocusField(form, "TPSignDate");
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    ASSERT_TRUE(calendar.IsOpen());
    showDay(10, 4, 2008);
    Press(VK_RIGHT); // not yet the calendar's: the caret's
    altDown();
    for (const UINT key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_NEXT}) // 12 April, 19 April, 19 May
        Press(key);
    EXPECT_EQ(fieldName(), "TPSignDate") << "the arrows moved the focus, not the calendar's day";
    Press(VK_RETURN);
    CFormField* signed1040 = forms->GetCopyAt(f1040, 1)->GetField(forms->FindField(f1040, "TPSignDate", 0));
    EXPECT_EQ(CTaxDate(signed1040->GetDate()).GetText(), "05/19/2008");
    EXPECT_NE(fieldName(), "TPSignDate") << "Enter picked the day but did not move on";
    EXPECT_FALSE(calendar.IsOpen());

    FocusField(form, "L21");
    ModalScript modals;
    DetailLine row;
    modals.Answer([&](ModalRequest& r) {
        auto& dialog = dynamic_cast<CDetailedInfoDlg&>(*r.window);
        SetKeyStateForTests(VK_CONTROL, false);
        EXPECT_TRUE(ShowAndActivateForTests(dialog));
        PumpWaitingMessages();
        if (!calendar.IsOpen()) {
            ADD_FAILURE() << "no calendar on the date cell the dialog starts in";
            return IDCANCEL;
        }
        showDay(1, 3, 2008);
        SimulateWindowSystemClick(calendar, MonthCalendarDayOnScreen(calendar, 10));
        PumpWaitingMessages();
        Press(VK_UP); // 3 March
        Press(VK_RETURN);
        EXPECT_EQ(dialog.GetGrid().GetPlace().row, 0) << "the arrow moved the grid's row";
        EXPECT_EQ(dialog.GetGrid().GetPlace().column, 1) << "Enter did not move on to the description";
        EXPECT_EQ(dialog.GetEndCode(), -1) << "Enter closed the dialog";
        row = GetDetailLine(dialog.GetGrid().GetData(), 0);
        return IDCANCEL;
    });
    PressCtrl('D');
    ASSERT_EQ(modals.Count(), 1u);
    EXPECT_EQ(CTaxDate(row.date).GetText(), "03/03/2008");
}

// A day picked in the calendar of the details grid's date cell with the mouse leaves the
// keyboard in the grid: the window system gives a clicked window the keys unless it takes
// none, and the calendar takes none. Tab, the description, Tab, the amount and Tab fill
// the row the date was picked for.
TEST_F(KeyboardTest, ADayPickedWithTheMouseInTheDetailsGridLeavesTheKeysInTheGrid)
{
    theApp.m_bCalendar = TRUE;
    CPopupCalendar& calendar = ThePopupCalendar();
    CFormWnd* formWindow = ShowForm1040();
    ASSERT_NE(formWindow, nullptr);
    CFormWnd& form = *formWindow;
    FocusField(form, "L21");

    ModalScript modals;
    DetailLine row;
    int picked = 0;
    modals.Answer([&](ModalRequest& r) {
        auto& dialog = dynamic_cast<CDetailedInfoDlg&>(*r.window);
        SetKeyStateForTests(VK_CONTROL, false);
        EXPECT_TRUE(ShowAndActivateForTests(dialog));
        PumpWaitingMessages();
        if (!calendar.IsOpen() || !calendar.GetField()) {
            ADD_FAILURE() << "no calendar on the date cell the dialog starts in";
            return IDCANCEL;
        }
        SimulateWindowSystemClick(calendar, MonthCalendarDayOnScreen(calendar, 15));
        PumpWaitingMessages();
        SYSTEMTIME shown;
        if (calendar.IsOpen() && calendar.GetCurSel(&shown))
            picked = CTaxDate(15, shown.wMonth, shown.wYear).GetDayNumber();
        Press(VK_TAB);
        if (CWnd* focus = CWnd::GetFocus())
            SimulateTyping(*focus, "Jury duty");
        PumpWaitingMessages();
        Press(VK_TAB);
        if (CWnd* focus = CWnd::GetFocus())
            SimulateTyping(*focus, "150");
        PumpWaitingMessages();
        Press(VK_TAB);
        row = GetDetailLine(dialog.GetGrid().GetData(), 0);
        return IDCANCEL;
    });
    PressCtrl('D');
    ASSERT_EQ(modals.Count(), 1u);
    EXPECT_NE(picked, 0) << "the click picked no day";
    EXPECT_EQ(row.date, picked);
    EXPECT_EQ(row.description, "Jury duty");
    EXPECT_EQ(row.amount, 15000);
}

// Detailed Information (Ctrl+D on a field of the forms) is worked and left by the
// keyboard alone: Tab walks the grid's cells and, past the line after the last one that
// holds anything, goes on to the total, the comments and the buttons and round to the
// grid again (Shift+Tab the other way); Alt+M reaches the comments; Esc puts back a cell
// being typed into and otherwise closes the dialog; Enter outside a cell being typed
// into is OK. A refused amount's hint stands inside the dialog. The cell editor is
// drawn only while the grid has the keyboard.
TEST_F(KeyboardTest, TheDetailsDialogIsWorkedAndLeftByTheKeyboard)
{
    constexpr int kEditor = 2000; // the grid's cell editor
    CFormWnd* formWindow = ShowForm1040();
    ASSERT_NE(formWindow, nullptr);
    CFormWnd& form = *formWindow;
    const auto openDetails = [&form] {
        FocusField(form, "L21");
        ASSERT_NE(dynamic_cast<CFieldEdit*>(CWnd::GetFocus()), nullptr);
        PressCtrl('D');
    };
    // The control with the focus; the grid's editor as 2000 and its column.
    CDetailedInfoDlg* open = nullptr;
    const auto focusId = [&open] {
        const int id = CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0;
        return id == kEditor && open ? id + open->GetGrid().GetPlace().column : id;
    };
    const auto tab = [](bool back) {
        SetKeyStateForTests(VK_SHIFT, back);
        Press(VK_TAB);
        SetKeyStateForTests(VK_SHIFT, false);
    };

    // Round with Tab and back with Shift+Tab; Esc with nothing changed closes it.
    std::vector<int> round, back, staleEditor;
    int endCode = 0;
    ModalScript modals;
    modals.Answer([&](ModalRequest& r) {
        auto& dialog = dynamic_cast<CDetailedInfoDlg&>(*r.window);
        open = &dialog;
        SetKeyStateForTests(VK_CONTROL, false); // Ctrl+D opened it: the key is let go
        EXPECT_TRUE(ShowAndActivateForTests(dialog));
        PumpWaitingMessages();
        // The cell editor (and its shadow) is drawn only while it has the keyboard.
        CMaskEdit& editor = dialog.GetGrid().GetEditor();
        const auto noteStale = [&] {
            if (CWnd::GetFocus() != &editor && editor.IsWindowVisible())
                staleEditor.push_back(focusId());
        };
        for (int i = 0; i < 13; ++i) {
            round.push_back(focusId());
            noteStale();
            tab(false);
        }
        for (int i = 0; i < 14; ++i) {
            back.push_back(focusId());
            noteStale();
            tab(true);
        }
        Press(VK_ESCAPE);
        endCode = dialog.GetEndCode();
        return 0;
    });
    openDetails();
    EXPECT_EQ(round, (std::vector<int>{kEditor, kEditor + 1, kEditor + 2, 1022, 1019, IDOK, IDCANCEL, 3, 4, IDHELP,
                                       1264, 1265, 1267}));
    EXPECT_EQ(back, (std::vector<int>{kEditor, 1267, 1265, 1264, IDHELP, 4, 3, IDCANCEL, IDOK, 1019, 1022, kEditor + 2,
                                      kEditor + 1, kEditor}));
    EXPECT_EQ(endCode, IDCANCEL);
    EXPECT_TRUE(staleEditor.empty()) << "the cell editor stayed drawn beside " << ::testing::PrintToString(staleEditor);

    // A line typed, a refused amount with its hint inside the dialog, Esc putting the
    // cell back, the comments by their letter, and Enter from the total is OK.
    CRect hint, client;
    bool hintShown = false;
    std::string afterEsc;
    modals.Answer([&](ModalRequest& r) {
        auto& dialog = dynamic_cast<CDetailedInfoDlg&>(*r.window);
        open = &dialog;
        SetKeyStateForTests(VK_CONTROL, false);
        EXPECT_TRUE(ShowAndActivateForTests(dialog));
        PumpWaitingMessages();
        SimulateTyping(*CWnd::GetFocus(), "03/01/2007");
        tab(false);
        SimulateTyping(*CWnd::GetFocus(), "Tips");
        tab(false);
        SimulateTyping(*CWnd::GetFocus(), "1000000000");
        tab(false);
        CHintWnd& refused = dialog.GetGrid().GetHint();
        hintShown = refused.IsWindowVisible();
        hint = refused.GetWindowRect();
        client = dialog.GetClientRect();
        dialog.ClientToScreen(&client);
        EXPECT_EQ(focusId(), kEditor + 2) << "the refused amount let the focus go";
        Press(VK_ESCAPE);
        afterEsc = dialog.GetGrid().GetEditor().GetWindowText();
        SimulateTyping(*CWnd::GetFocus(), "125");
        tab(false); // to the next line's date
        PressAlt('M');
        EXPECT_EQ(focusId(), static_cast<int>(CDetailedInfoDlg::kComment));
        EXPECT_FALSE(dialog.GetGrid().GetEditor().IsWindowVisible()) << "the cell editor stayed drawn";
        SimulateTyping(*CWnd::GetFocus(), "From the stubs");
        tab(true);
        EXPECT_EQ(focusId(), static_cast<int>(CDetailedInfoDlg::kTotal));
        Press(VK_RETURN);
        endCode = dialog.GetEndCode();
        return 0;
    });
    openDetails();
    EXPECT_TRUE(hintShown);
    EXPECT_TRUE(client.PtInRect(hint.TopLeft()) && client.PtInRect(CPoint(hint.right - 1, hint.bottom - 1)))
        << "the hint is cut at the dialog's edge";
    EXPECT_EQ(afterEsc, "") << "Esc left the refused amount";
    EXPECT_EQ(endCode, IDOK);
    EXPECT_EQ(Federal()
                  ->GetFormManager()
                  ->GetCopy(Federal()->GetFormManager()->FindForm("USF1040"), 1)
                  ->GetField(Federal()->GetFormManager()->FindField(Federal()->GetFormManager()->FindForm("USF1040"),
                                                                    "L21", 0))
                  ->GetMoney(),
              12500);
}

// The interview view's own controls in reading order: the page's step (its tab), the Q&A
// search, the page's controls, then the right column top down: Form Instructions,
// Expert Tax Help, Back, Continue. Shift+Tab goes the other way, so from the page's first
// field it comes to the search box, not to a step tab whose Enter leaves the page.
TEST_F(KeyboardTest, TheInterviewViewTabsInReadingOrder)
{
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    CTaxEdit* first = dynamic_cast<CTaxEdit*>(CWnd::GetFocus());
    ASSERT_NE(first, nullptr);
    const int page = View().GetPageView().GetDlgCtrlID();
    // The page's controls stand for themselves; the view's by their ids.
    const auto idOf = [&](CWnd* w) { return View().GetPageView().IsChild(w) ? page : w->GetDlgCtrlID(); };
    std::vector<int> round;
    for (int i = 0; i < 16; ++i) {
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        round.push_back(idOf(focus));
        Press(VK_TAB);
        if (CWnd::GetFocus() == first)
            break;
    }
    const int tab1 = View().GetStepTab(1).GetDlgCtrlID();
    const std::vector<int> expected = {page,
                                       page,
                                       page,
                                       page,
                                       page,
                                       static_cast<int>(ID_QNA_FORMINSTRUCTIONS),
                                       static_cast<int>(ID_PANE_EXPERTHELP),
                                       static_cast<int>(ID_GO_BACK),
                                       static_cast<int>(ID_QNA_CONTINUE),
                                       tab1,
                                       static_cast<int>(CTaxView::kSearchEditId)};
    EXPECT_EQ(round, expected);
    ASSERT_EQ(CWnd::GetFocus(), first);
    std::vector<int> back;
    for (size_t i = 0; i < expected.size(); ++i) {
        back.push_back(idOf(CWnd::GetFocus()));
        SetKeyStateForTests(VK_SHIFT, true);
        Press(VK_TAB);
        SetKeyStateForTests(VK_SHIFT, false);
    }
    EXPECT_EQ(back, Backwards(expected));
    EXPECT_EQ(CWnd::GetFocus(), first);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
}

// A step tab's topics open by the keyboard (Down, Alt+Down, Shift+F10) under the tab, as
// the mouse finds them; a topic chosen opens its page, Esc leaves the keyboard on the
// tab; Enter on the tab still goes to its step.
TEST_F(KeyboardTest, AStepTabsTopicsOpenByTheKeyboard)
{
    CDIBButton& step3 = View().GetStepTab(3);
    struct Case
    {
        const char* name;
        UINT modifier;
        UINT vk;
    };
    const Case cases[] = {{"Down", 0, VK_DOWN}, {"Alt+Down", VK_MENU, VK_DOWN}, {"Shift+F10", VK_SHIFT, VK_F10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        step3.SetFocus();
        Pump();
        std::string entries;
        ModalScript modals;
        modals.Answer([&](ModalRequest& r) {
            EXPECT_EQ(r.kind, ModalKind::PopupMenu);
            entries = r.text;
            return 0; // Esc
        });
        if (c.modifier)
            SetKeyStateForTests(c.modifier, true);
        Press(c.vk);
        if (c.modifier)
            SetKeyStateForTests(c.modifier, false);
        EXPECT_EQ(modals.Count(), 1u);
        EXPECT_NE(entries.find("Wages"), std::string::npos) << entries;
        EXPECT_EQ(CWnd::GetFocus(), &step3);
        EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    }
    // A topic chosen: the first entry of the menu.
    ModalScript modals;
    std::string chosen;
    modals.Answer([&](ModalRequest& r) {
        const std::string first = r.menuItems.front();
        chosen = first.substr(0, first.find('\t'));
        return std::stoi(first.substr(first.find('\t') + 1));
    });
    step3.SetFocus();
    Pump();
    Press(VK_DOWN);
    Pump();
    EXPECT_NE(Page(), "IV_USINTERVIEW_STEP1") << chosen;
    EXPECT_EQ(View().GetCheckedStepTab(), 3);
}

// A pane shown by its key takes the keyboard: Ctrl+K the site map's tree, Ctrl+Y the
// history's list, from a field of the page.
TEST_F(KeyboardTest, CtrlKAndCtrlYGiveTheKeyboardToTheirPane)
{
    Pump();
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    for (const auto& [key, paneName] : {std::pair<UINT, const char*>{'K', "site map"}, {'Y', "history"}}) {
        SCOPED_TRACE(paneName);
        Frame()->SendMessage(WM_COMMAND, ID_RETURN_BASICINFO);
        Pump();
        ASSERT_NE(dynamic_cast<CTaxEdit*>(CWnd::GetFocus()), nullptr);
        SetKeyStateForTests(VK_CONTROL, true);
        Press(key);
        SetKeyStateForTests(VK_CONTROL, false);
        Pump();
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(windowView->IsChild(focus)) << typeid(*focus).name();
        // The site map's tree, or the history's list (in its pane).
        CWnd* pane = key == 'K' ? focus : focus->GetParent();
        const std::string kind = pane ? typeid(*pane).name() : "";
        EXPECT_NE(kind.find(key == 'K' ? "SiteMap" : "History"), std::string::npos) << kind;
    }
}

// The history opened by Ctrl+Y is the tab chosen, as its button makes it: a page gone to
// from its list (an arrow, Enter) keeps the history below, not the tab shown before.
TEST_F(KeyboardTest, CtrlYChoosesTheHistoryTabAsItsButtonDoes)
{
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    Show("IV_USInterview", "Step1");
    Show("IV_USInterview", "FilingStatus");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    PressCtrl('K'); // the site map was the tab shown last
    ASSERT_EQ(theApp.GetSettingInt("DATA", "SELECTED HTMLWND", 0), CWindowView::kSiteMapPane);
    PressCtrl('Y');
    CListBox& list = windowView->GetHistoryPane().GetList();
    ASSERT_EQ(CWnd::GetFocus(), &list);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "SELECTED HTMLWND", 0), CWindowView::kHistoryPane);
    list.SetCurSel(list.GetCount() - 1);
    Press(VK_UP);
    ASSERT_EQ(list.GetText(list.GetCurSel()), "Welcome to Brelix!"); // the first step's page
    PressAndLeave(VK_RETURN);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    EXPECT_TRUE(windowView->GetHistoryPane().IsWindowVisible());
    EXPECT_FALSE(windowView->GetSiteMap()->IsWindowVisible());
}

// Back and Forward through the history have the desktop's keys (Alt+Left, Alt+Right) and
// Tools menu items; the Print Center's home page has Ctrl+P and a File menu item.
TEST_F(KeyboardTest, BackForwardAndThePrintCenterHaveKeysAndMenuItems)
{
    const auto goTo = [](const char* page) {
        QuestionRecord record;
        record.m_strScript = "IV_USInterview";
        record.m_strName = page;
        theApp.GoToQuestion(record, 0, TRUE, 1);
        Pump();
    };
    goTo("Step1");
    goTo("FilingStatus");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    const auto pressAlt = [](UINT vk) {
        SetKeyStateForTests(VK_MENU, true);
        PressAndLeave(vk);
        SetKeyStateForTests(VK_MENU, false);
        Pump();
    };
    pressAlt(VK_LEFT);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    pressAlt(VK_RIGHT);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"Tools", "Back"}), MenuEntryState::Chosen);
    Pump();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"Tools", "Forward"}), MenuEntryState::Chosen);
    Pump();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"Tools", "Forward"}), MenuEntryState::Disabled) << "nothing ahead";

    ModalScript modals;
    modals.AnswerAllWith(IDCANCEL);
    SetKeyStateForTests(VK_CONTROL, true);
    Press('P');
    SetKeyStateForTests(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"File", "Print Center..."}), MenuEntryState::Chosen);
    Pump();
    ASSERT_EQ(modals.Count(), 2u);
    for (const auto& shown : modals.ShownModals())
        EXPECT_EQ(shown.resourceId, static_cast<int>(ID_FILE_PRINTCENTER));
}

// Ctrl+O and Ctrl+S open and save a return from wherever the keyboard is, and the File
// menu shows them beside Open and Save.
TEST_F(KeyboardTest, CtrlOAndCtrlSOpenAndSaveAReturn)
{
    EXPECT_EQ(MenuEntryKeyText(*Frame(), {"File", "Open..."}), "Ctrl+O");
    EXPECT_EQ(MenuEntryKeyText(*Frame(), {"File", "Save"}), "Ctrl+S");
    Pump();
    auto* name = dynamic_cast<CTaxEdit*>(CWnd::GetFocus());
    ASSERT_NE(name, nullptr);
    const auto pressCtrl = [](UINT vk) {
        SetKeyStateForTests(VK_CONTROL, true);
        PressAndLeave(vk);
        SetKeyStateForTests(VK_CONTROL, false);
        Pump();
    };
    ModalScript modals;
    modals.Answer(IDCANCEL);
    pressCtrl('O');
    ASSERT_EQ(modals.Count(), 1u);
    EXPECT_EQ(modals.ShownModals()[0].kind, ModalKind::FileOpen);

    // Typed and not yet stored: the save takes it.
    SimulateTyping(*name, "Pat");
    const std::string path = TestPath("Pat.bx7");
    modals.AnswerFile(path);
    pressCtrl('S');
    ASSERT_EQ(modals.Count(), 2u);
    EXPECT_EQ(modals.ShownModals()[1].kind, ModalKind::FileSave);
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Text("USF1040", "TPFName"), "Pat");
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
}

// Ctrl+A in a text field selects its whole text, on a page and in the Q&A search; with
// the keyboard elsewhere (a button) it opens the alerts.
TEST_F(KeyboardTest, CtrlASelectsATextFieldsTextAndElsewhereOpensTheAlerts)
{
    Pump();
    CWnd* name = CWnd::GetFocus();
    ASSERT_NE(dynamic_cast<CTaxEdit*>(name), nullptr);
    for (CWnd* field : {name, static_cast<CWnd*>(&View().GetSearchEdit())}) {
        SCOPED_TRACE(typeid(*field).name());
        field->SetFocus();
        Pump();
        SimulateTyping(*field, "Pat");
        Pump();
        auto* edit = dynamic_cast<CEdit*>(field);
        ASSERT_NE(edit, nullptr);
        edit->SetSel(3, 3);
        SetKeyStateForTests(VK_CONTROL, true);
        PressAndLeave('A');
        SetKeyStateForTests(VK_CONTROL, false);
        Pump();
        ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1") << "Ctrl+A left the page";
        int start = -1, end = -1;
        edit->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 3);
        EXPECT_EQ(edit->GetWindowText(), "Pat");
        EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
        View().GetSearchList().Close();
    }
    View().GetContinueButton().SetFocus();
    Pump();
    SetKeyStateForTests(VK_CONTROL, true);
    PressAndLeave('A');
    SetKeyStateForTests(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(Page(), "IV_USALERTS_UPDATES");
}

// While the keyboard is on the page, the form below shows the field's value plainly:
// the value selected in its editor is not drawn highlighted.
TEST_F(KeyboardTest, TheFormBelowShowsNoHighlightedValueWhileTheKeyboardIsOnThePage)
{
    Pump();
    auto* name = dynamic_cast<CTaxEdit*>(CWnd::GetFocus());
    ASSERT_NE(name, nullptr);
    SimulateTyping(*name, "Pat");
    Press(VK_TAB);
    SetKeyStateForTests(VK_SHIFT, true);
    Press(VK_TAB); // back: its value selected
    SetKeyStateForTests(VK_SHIFT, false);
    Pump();
    ASSERT_EQ(CWnd::GetFocus(), name);
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    CFieldEdit& below = windowView->GetFormPane().GetFieldEdit();
    ASSERT_TRUE(below.IsWindowVisible());
    ASSERT_EQ(below.GetWindowText(), "Pat");
    below.SetSel(0, -1);
    below.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    const WindowImage selected = CaptureWindow(below);
    below.SetSel(0, 0);
    below.RedrawWindow(nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(CaptureWindow(below).argb, selected.argb) << "the value below is drawn highlighted";
    EXPECT_EQ(CWnd::GetFocus(), name);
}

// The form below the page stands its editor (and the field buttons beside it) only where
// the keyboard is: on the field whose box on the page has it, as that box's mirror, or on
// its own field once it has the keyboard itself. With the keyboard on a button or a link
// of the page, or on a page that gives it to a button first, the form only shows values.
TEST_F(KeyboardTest, TheFormBelowStandsAnEditorOnlyWhereTheKeyboardIs)
{
    Pump();
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    CFormWnd& form = windowView->GetFormPane();
    CFieldEdit& below = form.GetFieldEdit();
    auto* name = dynamic_cast<CTaxEdit*>(CWnd::GetFocus());
    ASSERT_NE(name, nullptr);
    SimulateTyping(*name, "Janet");
    Pump();
    EXPECT_TRUE(below.IsWindowVisible()) << "the page's box has no mirror below";
    EXPECT_EQ(below.GetWindowText(), "Janet");

    // Tab from the page's boxes to its first button.
    for (int i = 0; i < 6 && dynamic_cast<CTaxEdit*>(CWnd::GetFocus()); ++i)
        Press(VK_TAB);
    CWnd* focus = CWnd::GetFocus();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(dynamic_cast<CTaxEdit*>(focus), nullptr);
    ASSERT_TRUE(View().GetPageView().IsChild(focus));
    EXPECT_FALSE(below.IsWindowVisible()) << "an editor below while a button of the page has the keyboard";

    // A page whose first control is a button, over the same form: no editor below.
    Show("IV_USStep6", "Refund");
    ASSERT_EQ(Page(), "IV_USSTEP6_REFUND");
    focus = CWnd::GetFocus();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(dynamic_cast<CTaxEdit*>(focus), nullptr);
    ASSERT_TRUE(form.GetCopy());
    EXPECT_FALSE(below.IsWindowVisible()) << "an editor below on a page of buttons";

    // F6 gives the form the keyboard: its editor stands on its field and has it; F6 back
    // to the page takes the editor away again.
    Press(VK_F6);
    EXPECT_TRUE(below.IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&below));
    Press(VK_F6);
    ASSERT_TRUE(View().IsChild(CWnd::GetFocus()));
    EXPECT_FALSE(below.IsWindowVisible()) << "the editor below stays after the keyboard left it";
}

// The form below the page has no field menu, and the view keeps the menu's commands
// disabled: Ctrl+D and Ctrl+M press the field buttons beside its editor, as a click
// does, when the button is there to press, and type nothing. The dialog gives the
// keyboard back to the field it was opened from.
TEST_F(KeyboardTest, CtrlDAndCtrlMPressTheFieldButtonsOfTheFormBelow)
{
    constexpr int kDetailsDialog = 157;
    Pump();
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    CFormWnd& form = windowView->GetFormPane();
    CFieldEdit& editor = form.GetFieldEdit();
    Press(VK_F6);
    ASSERT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&editor));
    ModalScript modals;
    modals.AnswerAllWith(IDCANCEL);
    // The dialog the key opened, 0 for none; the keyboard is back in the field, as it was.
    const auto press = [&](const char* field, UINT key) {
        FocusField(form, field);
        EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&editor)) << field;
        const size_t before = modals.Count();
        const std::string text = editor.GetWindowText();
        PressCtrl(key);
        EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&editor)) << "the keyboard left " << field;
        EXPECT_EQ(editor.GetWindowText(), text) << field;
        return modals.Count() > before ? modals.ShownModals().back().resourceId : 0;
    };
    // The dialog shown takes the keyboard; closed, it gives it back to the field below,
    // whose editor stayed.
    modals.Answer([](ModalRequest& r) {
        EXPECT_TRUE(ShowAndActivateForTests(*r.window));
        return IDCANCEL;
    });
    EXPECT_EQ(press("L7", 'D'), kDetailsDialog);
    EXPECT_TRUE(editor.IsWindowVisible());
    EXPECT_EQ(press("L21", 'M'), 0) << "a field no form supports opened a dialog";
    EXPECT_EQ(Frame()->m_pCurrentFormsView, nullptr);

    // The wages' one supporting form, a W-2, opens in the forms.
    FocusField(form, "L7");
    PressCtrl('M');
    ASSERT_NE(Frame()->m_pCurrentFormsView, nullptr) << "Ctrl+M opened no supporting form";
    const CFormWnd& shown = Frame()->m_pCurrentFormsView->GetFormWnd();
    EXPECT_EQ(shown.GetLocator().formId, Federal()->GetFormManager()->FindForm("USDW2"));
}

// The page's Back follows the application's: on the first page after a start there is
// nowhere to go back to, so it stands disabled and Alt+B leaves the keyboard in the field.
TEST_F(KeyboardTest, BackStandsDisabledWithNowhereToGoBack)
{
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    theApp.OnIdle(0);
    EXPECT_FALSE(View().GetBackButton().IsWindowEnabled());
    CWnd* name = WindowOf(PageControlOf(View(), "USF1040", "TPFName"));
    ASSERT_EQ(CWnd::GetFocus(), name);
    PressAlt('B');
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), name);
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");

    PressAlt('C');
    Pump();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    theApp.OnIdle(0);
    EXPECT_TRUE(View().GetBackButton().IsWindowEnabled());
    PressAlt('B');
    Pump();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
}

// The interview's keys with Alt, from a field of the page: C continues, B goes back, N and
// Y press the page's No and Yes. Alt+T stays the Tools menu's.
TEST_F(KeyboardTest, TheInterviewsAltKeysContinueGoBackAndAnswer)
{
    const auto withAlt = [](UINT letter) {
        PressAlt(letter);
        Pump();
    };
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    Type("USF1040", "TPFName", "Dana");
    ClickWindowAt(*WindowOf(PageControlOf(View(), "USF1040", "TPLName")), CPoint(5, 5));
    withAlt('C');
    EXPECT_EQ(Page(), "IV_USINTERVIEW_FILINGSTATUS");
    withAlt('B');
    EXPECT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    EXPECT_EQ(WindowOf(PageControlOf(View(), "USF1040", "TPFName"))->GetWindowText(), "Dana");

    Show("IV_USInterview", "IntQuestion");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_INTQUESTION");
    withAlt('Y');
    EXPECT_EQ(Page(), "IV_USINTERVIEW_INTEREST");
    withAlt('B');
    ASSERT_EQ(Page(), "IV_USINTERVIEW_INTQUESTION");
    withAlt('N');
    EXPECT_NE(Page(), "IV_USINTERVIEW_INTQUESTION");
    EXPECT_NE(Page(), "IV_USINTERVIEW_INTEREST");
}

// A click in the window view below makes it the frame's active view, which the frame's
// commands reach first: the interview's Alt keys still answer, continue and go back on
// the page above, wherever below the keyboard went with the click.
TEST_F(KeyboardTest, TheInterviewsAltKeysReachThePageAfterAClickInTheWindowView)
{
    auto* windowView = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(windowView, nullptr);
    // A click on the pane shown below (a help page, or the form), the keyboard there.
    const auto clickBelow = [&] {
        CWnd* pane = nullptr;
        for (CWnd* shown :
             {static_cast<CWnd*>(&windowView->GetExpertPane()), static_cast<CWnd*>(&windowView->GetInstructionsPane()),
              static_cast<CWnd*>(&windowView->GetFormPane())})
            if (!pane && shown->IsWindowVisible())
                pane = shown;
        ASSERT_NE(pane, nullptr);
        ClickWindowAt(*pane, pane->GetClientRect().CenterPoint());
        if (!windowView->IsChild(CWnd::GetFocus()))
            pane->SetFocus();
        Pump();
        ASSERT_EQ(Frame()->GetActiveView(), windowView);
        ASSERT_TRUE(windowView->IsChild(CWnd::GetFocus()));
    };
    // Each key in turn, from the page the one before led to.
    const struct
    {
        UINT letter;
        const char* leadsTo;
    } steps[] = {{'Y', "IV_USINTERVIEW_INTEREST"},
                 {'B', "IV_USINTERVIEW_INTQUESTION"},
                 {'N', "IV_USINTERVIEW_INVQUESTION"},
                 {'C', "IV_USINTERVIEW_BUSQUESTION"}};
    Show("IV_USInterview", "IntQuestion");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_INTQUESTION");
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string("Alt+") + static_cast<char>(step.letter));
        clickBelow();
        PressAlt(step.letter);
        Pump();
        ASSERT_EQ(Page(), step.leadsTo);
    }

    // The view zoomed over the page: no key answers a page out of sight.
    windowView->SendMessage(WM_COMMAND, ID_VIEW_ZOOMWINDOWVIEW);
    Pump();
    ASSERT_TRUE(windowView->IsZoomed());
    clickBelow();
    PressAlt('N');
    Pump();
    EXPECT_EQ(Page(), "IV_USINTERVIEW_BUSQUESTION");
    windowView->SendMessage(WM_COMMAND, ID_VIEW_ZOOMWINDOWVIEW);
}

// The keyboard comes back where it was: a box of a page holding an entry not yet left,
// a dialog, a message box, a file dialog or a menu opened over it (a dialog by a click
// on a toolbar button too, which takes no focus) and closed again, and the next key
// typed goes on with that entry, in that box, with nothing selected to be typed over.

#include "tests/shell/InterviewAppTesting.h"

#include "core/HostServices.h"
#include "core/ReturnDataFile.h"
#include "forms/FormWnd.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Edit.h"
#include "print/PrintCommands.h"
#include "shell/MainToolBar.h"
#include "shell/WindowView.h"
#include "ui/DIBButton.h"
#include "ui/Messages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class FocusReturnTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        InstallPrintCommands(theApp); // as the program's main does
    }

    CEdit* PageEdit(const char* field)
    {
        return dynamic_cast<CEdit*>(WindowOf(PageControlOf(View(), "USF1040", field)));
    }
};

struct Interruption
{
    const char* name;
    // Opens something over the page and closes it again, as a person does.
    std::function<void(FocusReturnTest&, ModalScript&)> run;
};

} // namespace

TEST_F(FocusReturnTest, AnEntryNotYetLeftGoesOnAfterADialogAMessageBoxOrAMenu)
{
    const Interruption interruptions[] = {
        {"the About box, shown and closed",
         [](FocusReturnTest& test, ModalScript& script) {
             script.Answer([](ModalRequest& request) {
                 EXPECT_TRUE(ShowAndActivateForTests(*request.window));
                 Frame()->SendMessage(UWM_FIELDCOMMITTED); // the program idles while the box is up
                 return IDCANCEL;
             });
             EXPECT_EQ(SimulateMenuCommand(*Frame(), {"Help", "About Brelix 2007..."}), MenuEntryState::Chosen);
             test.Pump();
             ShowAndActivateForTests(*Frame()); // the window manager activates the main window again
         }},
        {"a message box, shown and answered",
         [](FocusReturnTest& test, ModalScript& script) {
             // File > Backup of a return never saved asks to save it first.
             script.Answer([](ModalRequest& request) {
                 EXPECT_EQ(request.kind, ModalKind::MessageBox);
                 ShowForeignWindowForTests(*Frame(), [] { Pump(); });
                 return IDNO;
             });
             EXPECT_EQ(SimulateMenuCommand(*Frame(), {"File", "Backup..."}), MenuEntryState::Chosen);
             test.Pump();
         }},
        {"the Print Center, opened by a click on the toolbar's Print and closed with Esc",
         [](FocusReturnTest& test, ModalScript& script) {
             script.Answer([](ModalRequest& request) {
                 EXPECT_EQ(request.title, "Print Center");
                 EXPECT_TRUE(ShowAndActivateForTests(*request.window));
                 FocusReturnTest::Pump();
                 CWnd* focus = CWnd::GetFocus();
                 EXPECT_TRUE(focus && request.window->IsChild(focus));
                 if (focus)
                     SimulateKeystroke(*focus, VK_ESCAPE);
                 return 0;
             });
             CDIBButton* print = Frame()->GetMainToolBar().GetButton(ID_FILE_PRINTCENTER);
             ASSERT_NE(print, nullptr);
             ClickWindowAt(*print, CPoint(5, 5));
             test.Pump();
             ShowAndActivateForTests(*Frame());
         }},
        {"the Open dialog, opened with Ctrl+O and cancelled",
         [](FocusReturnTest& test, ModalScript& script) {
             script.Answer([](ModalRequest& request) {
                 EXPECT_EQ(request.kind, ModalKind::FileOpen);
                 // The toolkit's file dialog stands over the main window, its parent.
                 ShowToolkitDialogForTests(*Frame(), [] { Pump(); });
                 return IDCANCEL;
             });
             SetKeyStateForTests(VK_CONTROL, true);
             SimulateKeystroke(*CWnd::GetFocus(), 'O');
             SetKeyStateForTests(VK_CONTROL, false);
             test.Pump();
         }},
        {"the menu bar taken by Alt and left with Esc",
         [](FocusReturnTest& test, ModalScript&) {
             // The keys go where the keyboard is, in the main window.
             SimulateKeystroke(*Frame(), VK_MENU);
             test.Pump();
             SimulateKeystroke(*Frame(), VK_ESCAPE); // the bar lets the keyboard go
             test.Pump();
         }},
    };
    StartAndSettle();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Type("USF1040", "TPFName", "Dana");
    for (const Interruption& interruption : interruptions) {
        SCOPED_TRACE(interruption.name);
        CEdit* last = PageEdit("TPLName");
        ASSERT_NE(last, nullptr);
        ClickWindowAt(*last, CPoint(5, 5));
        Pump();
        last->SetSel(0, -1);
        SimulateTyping(*last, "Re");
        ASSERT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(last));

        interruption.run(*this, script);
        EXPECT_EQ(script.Pending(), 0U);
        Frame()->SendMessage(UWM_FIELDCOMMITTED); // and idles once it is gone

        // The same box has the keyboard, its caret after what was typed, nothing selected.
        CEdit* now = PageEdit("TPLName");
        ASSERT_NE(now, nullptr);
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus, static_cast<CWnd*>(now));
        SimulateTyping(*Frame(), "yes");
        EXPECT_EQ(now->GetWindowText(), "Reyes");
        EXPECT_EQ(PageEdit("TPFName")->GetWindowText(), "Dana");
    }
}

// A click on a box of the page while the keyboard is in the form below it leaves the
// keyboard in the box clicked: the page, made the active pane by the click, gives the
// keyboard to the box it remembers, and the box clicked takes it back. (It stayed in the
// box remembered, and what the user typed went there, over its text.)
TEST_F(FocusReturnTest, AClickOnABoxOfThePageFromTheFormBelowTypesInThatBox)
{
    StartAndSettle();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Type("USF1040", "TPFName", "Ann");
    Type("USF1040", "TPLName", "Lee");
    auto* below = dynamic_cast<CWindowView*>(Frame()->GetLowerPane());
    ASSERT_NE(below, nullptr);
    CFormWnd& form = below->GetFormPane();
    const auto& items = form.GetLayout().items;
    size_t address = items.size();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].IsField() && items[i].name == "Address")
            address = i;
    ASSERT_LT(address, items.size());
    ClickWindowAt(form, form.ClientRectOfRecord(address).CenterPoint());
    Pump();
    SimulateTyping(*Frame(), "12 Elm");
    ASSERT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&form.GetFieldEdit()));

    for (const char* box : {"TPLName", "TPFName"}) {
        SCOPED_TRACE(box);
        CEdit* clicked = PageEdit(box);
        ASSERT_NE(clicked, nullptr);
        ClickWindowAt(form, form.ClientRectOfRecord(address).CenterPoint()); // the keyboard below again
        Pump();
        ClickWindowAt(*clicked, CPoint(5, 5));
        Pump();
        EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(clicked));
        SimulateTyping(*Frame(), "x"); // where the click put the caret, at the start
        Pump();
        EXPECT_EQ(PageEdit("TPFName")->GetWindowText(), std::string(box) == "TPFName" ? "xAnn" : "Ann");
        EXPECT_EQ(PageEdit("TPLName")->GetWindowText(), "xLee");
    }
}

// The line-item-details button beside a box of the page is seen over the page, and a
// click on it opens the details of that box's field; once they are closed the keyboard is
// back in the box, with the button beside it and the entry going on where it was left.
// (The button lay under the page, and a press on it took it away before the release could
// click it.)
TEST_F(FocusReturnTest, TheDetailsButtonBesideABoxOpensItsDetailsAndGivesTheKeyboardBack)
{
    StartAndSettle();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    Type("USF1040", "TPFName", "Ann");
    // Details are kept for amounts; a name opens them only when it holds some already
    // (this page asks for names only).
    CFormManager* forms = Federal()->GetFormManager();
    const WORD f1040 = forms->FindForm("USF1040");
    theReturnFile.AddEntry(
        DetailEntryName("DN", forms->GetCopy(f1040, 1)->GetField(forms->FindField(f1040, "TPLName", 0))),
        std::string("from before", 12));
    CEdit* last = PageEdit("TPLName");
    ASSERT_NE(last, nullptr);
    ClickWindowAt(*last, CPoint(5, 5));
    Pump();
    SimulateTyping(*last, "Lee");

    CWnd* details = View().GetPageView().GetDetailsButton();
    ASSERT_NE(details, nullptr);
    const CRect at = details->GetWindowRect();
    const CRect box = last->GetWindowRect();
    EXPECT_EQ(at.left, box.right);
    EXPECT_EQ(at.top, box.top + 1);
    CPoint centre = at.CenterPoint();
    View().ScreenToClient(&centre);
    EXPECT_EQ(View().ChildWindowFromPoint(centre, CWP_SKIPINVISIBLE), details); // over the page
    auto* picture = dynamic_cast<CDIBButton*>(details->GetWindow(GW_CHILD));
    ASSERT_NE(picture, nullptr);

    // Held by the answer itself: an answer left unused must not outlive what it fills.
    auto opened = std::make_shared<std::vector<std::string>>();
    script.Answer([opened](ModalRequest& request) {
        opened->push_back(request.title);
        return IDCANCEL;
    });
    ClickWindowAt(*picture, CPoint(5, 5));
    Pump();
    EXPECT_EQ(*opened, (std::vector<std::string>{"Detailed Information"}));
    EXPECT_EQ(script.Pending(), 0U);
    EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(PageEdit("TPLName")));
    EXPECT_EQ(PageEdit("TPLName")->GetWindowText(), "Lee");
    EXPECT_NE(details->GetStyle() & WS_VISIBLE, 0u);
    // The entry goes on where it was left, nothing selected to be typed over.
    SimulateTyping(*Frame(), "s");
    EXPECT_EQ(PageEdit("TPLName")->GetWindowText(), "Lees");
}

// The state selection dialog: its lines and checks, attaching a state, and removing one:
// refused while the state's pages or forms are in use, and checked for every state
// before any state's data is touched.

#include "ui/AddStates.h"
#include "core/FieldValidation.h"
#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModuleInterface.h"
#include "platform/system/Path.h"
#include "platform/system/Profile.h"
#include "platform/testing/TestInput.h"
#include "tests/support/ModalScript.h"
#include "tests/support/ModuleFolder.h"
#include "tests/support/TestEnvironment.h"
#include "tests/ui/SkinTesting.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs the real CAddStates dialog through DoModal against stubbed surroundings, with a ModalScript
// in the user's place. The fixture loads FEDERAL and the wanted states into the global module
// manager, puts entries into the global return file and sets through the services what the upper
// pane shows. A scripted answer then sets the checks and presses OK or Cancel, and further answers
// serve the message boxes that follow. Afterwards the tests look at the result of DoModal, the
// texts shown, the attached flags, the return file and the shell's count. LoadStates has to come
// first, since the other steps find modules by name or position.
class CountingShell : public CHostShell
{
public:
    void SetReturnModified(bool modified) override
    {
        CHostShell::SetReturnModified(modified);
        // Counts calls, not changes: a call that repeats the current value counts too, so a test
        // can tell one marking from two.
        ++modifiedCalls;
    }
    int modifiedCalls = 0;
};

// The application as far as the dialog asks it: what the upper pane shows.
class PaneServices : public CAppServices
{
public:
    UpperPaneState QueryUpperPane() override { return pane; }
    // Tests that leave this default-constructed see removals go through; the others set it before
    // DoModal.
    UpperPaneState pane;
};

// The forms view of the upper pane: it answers which field has the focus.
class FormsViewStub : public CWnd
{
public:
    FormLocator focused{};
    bool hasFocus = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The answer is the address of a member, so it holds only while this stub lives; 0 says
        // that no field has the focus.
        if (message == UWM_GETFOCUSFIELD)
            return hasFocus ? reinterpret_cast<LRESULT>(&focused) : 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class AddStatesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The module manager and the return file are global, so whatever an earlier test left is
        // dropped before this one loads its own.
        theModuleManager.UnloadAll();
        theReturnFile.Close();
        SetHostShell(&shell);
        previousServices = SetAppServices(&services);
        // The window gets no WS_VISIBLE and stays off the screen; it exists so that messages can
        // be sent to it.
        ASSERT_TRUE(formsView.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    }
    void TearDown() override
    {
        theModuleManager.UnloadAll();
        theReturnFile.Close();
        // Comes after UnloadAll, so that the MN module is no longer loaded when the object that
        // configured it goes.
        fault.reset();
        SetHostShell(nullptr);
        SetAppServices(previousServices);
        formsView.DestroyWindow();
    }

    // FEDERAL and the states listed ("CA", and "MN" made by the fault module), from a
    // program folder of the test's own.
    void LoadStates(const std::vector<std::string>& states)
    {
        const std::string folder = MakeProgramFolder({"1040ModuleInfo07.ini"});
        // The resources are linked, not copied, from the folder that TAX_PROGRAM_DIR names; the
        // variable must be set for these tests to run.
        std::filesystem::create_directory_symlink(PathJoin(std::getenv("TAX_PROGRAM_DIR"), "resources"),
                                                  PathJoin(folder, "resources"));
        for (const std::string& state : states) {
            // Each state is entered in the copied ini before LoadModules runs, so the installed
            // program's own ini stays as it is.
            ASSERT_TRUE(WritePrivateProfileString("Modules", state, "1", PathJoin(folder, "1040ModuleInfo07.ini")));
            if (state == "MN") {
                fault = std::make_unique<CFaultModule>(InstallFaultModule(folder, "MN"));
                // Minnesota has no data file of its own here: MN.DAT is a link to California's.
                std::filesystem::create_symlink(PathJoin(folder, "CA.DAT"), PathJoin(folder, "MN.DAT"));
                fault->Configure("MN", "Minnesota", "");
            }
        }
        ASSERT_TRUE(theModuleManager.LoadModules());
        // The 1 is FEDERAL, which loads without being listed: {"CA", "MN"} gives 3 modules and an
        // empty list gives 1.
        ASSERT_EQ(theModuleManager.GetModuleCount(), 1 + static_cast<int>(states.size()));
    }
    CTaxModule* State(const char* name) { return theModuleManager.FindModule(name); }

    // Details of the federal return and of California.
    void AddDetails()
    {
        // The part after DL_ or DN_ is the name of the module that owns the entry; a removal goes
        // by it.
        theReturnFile.AddEntry("DL_CA_CA540_1_12_0", "details");
        theReturnFile.AddEntry("DN_CA_CA540_1_12_0", "notes");
        theReturnFile.AddEntry("DL_FEDERAL_USF1040_1_7_0", "details");
    }

    // Module positions count from 1 in load order: after LoadStates({"CA", "MN"}), 1 is FEDERAL, 2
    // is CA and 3 is MN.
    void FormsPaneFocusedOn(int moduleIndex)
    {
        formsView.hasFocus = true;
        // Only the module position matters to these tests; the other parts stay the same for every
        // caller.
        formsView.focused = FormLocator{static_cast<BYTE>(moduleIndex), 0, 1, 1, 7};
        services.pane = UpperPaneState{UpperPaneView::Forms, &formsView, 0, 0};
    }

    // Answers the dialog by setting its lines' checks, then OK.
    static auto SetLines(std::vector<int> checks)
    {
        // The checks are captured by value because the answer runs inside DoModal, long after
        // SetLines has returned.
        return [checks](ModalRequest& r) {
            auto* list = dynamic_cast<CCheckListBox*>(r.window->GetDlgItem(1017));
            EXPECT_NE(list, nullptr);
            for (size_t line = 0; line < checks.size(); ++line)
                list->SetCheck(static_cast<int>(line), checks[line]);
            return IDOK;
        };
    }

    CountingShell shell;
    FormsViewStub formsView;
    PaneServices services;
    CAppServices* previousServices = nullptr;
    // Null unless LoadStates was asked for "MN".
    std::unique_ptr<CFaultModule> fault;
};

} // namespace

TEST_F(AddStatesTest, OneCheckedLinePerLoadedStateAndTheNoteAboutANewOne)
{
    LoadStates({"CA", "MN"});
    State("CA")->SetAttached(TRUE);
    ModalScript script;
    script.Answer([this](ModalRequest& r) {
        auto* list = dynamic_cast<CCheckListBox*>(r.window->GetDlgItem(1017));
        // Three modules are loaded but there are two lines: FEDERAL is not offered.
        EXPECT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetText(0), State("CA")->GetTitle());
        // This title comes from the Configure call in LoadStates.
        EXPECT_EQ(list->GetText(1), "Minnesota");
        EXPECT_EQ(list->GetCheck(0), BST_CHECKED);
        EXPECT_EQ(list->GetCheck(1), BST_UNCHECKED);
        EXPECT_EQ(r.controlTexts[1030],
                  "To add a state to this return select the checkbox for the state you wish to include.");
        // Moves the dialog and keeps its size, so the picture shows it as it was laid out.
        r.window->MoveWindow(80, 60, r.window->GetWindowRect().Width(), r.window->GetWindowRect().Height());
        r.window->ShowWindow(SW_SHOW);
        KeepScreenshot(CaptureWindow(*r.window), "state-selection.png");
        return IDCANCEL;
    });
    CAddStates dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shell.modifiedCalls, 0); // Cancel changes nothing
    EXPECT_TRUE(State("CA")->IsAttached());

    ModalScript newState;
    newState.Answer([](ModalRequest& r) {
        EXPECT_EQ(r.controlTexts[1030],
                  "We have detected that you have installed a new state. If you would like to include this state into "
                  "your return place a check mark beside the state you wish to include and click on OK");
        return IDCANCEL;
    });
    CAddStates offered;
    // Set before DoModal, because the note is already filled in when the scripted answer reads it.
    offered.m_bNewState = TRUE;
    offered.DoModal();
}

TEST_F(AddStatesTest, CheckingAStateAttachesItAndOKMarksTheReturnModified)
{
    LoadStates({"CA", "MN"});
    ModalScript script;
    script.Answer(SetLines({BST_UNCHECKED, BST_CHECKED}));
    CAddStates dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(State("MN")->IsAttached());
    EXPECT_FALSE(State("CA")->IsAttached());
    // One OK marks the return once, although both lines were set.
    EXPECT_EQ(shell.modifiedCalls, 1);
    EXPECT_TRUE(shell.IsReturnModified());
}

TEST_F(AddStatesTest, RemovingAStateWhoseFormIsOpenIsRefusedAndChangesNothing)
{
    LoadStates({"CA", "MN"});
    State("CA")->SetAttached(TRUE);
    AddDetails();
    FormsPaneFocusedOn(2); // a California form
    // What the line shows once OK has run.
    struct Watching : CAddStates
    {
        // Starts at -1, which is neither BST_UNCHECKED (0) nor BST_CHECKED (1), so an OnOK that
        // never ran cannot pass for a result.
        int lineAfterOK = -1;
        void OnOK() override
        {
            CAddStates::OnOK();
            // Read inside OnOK, after the base class has done its work and while the list still
            // has its window.
            lineAfterOK = m_states.GetCheck(0);
        }
    } dialog;
    ModalScript script;
    // The answers are used in order: the first serves the dialog, the second the warning that its
    // OK brings up.
    script.Answer(SetLines({BST_UNCHECKED, BST_UNCHECKED})).Answer(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL); // ends as if cancelled
    // An ASSERT, because the next checks index the second modal and need it to exist.
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.ShownModals()[1].text,
              "You must close all CA state forms before removing the CA state module from your return.");
    EXPECT_TRUE(script.ShownModals()[1].style & MB_ICONEXCLAMATION);
    EXPECT_EQ(dialog.lineAfterOK, BST_CHECKED); // its line is checked again
    EXPECT_TRUE(State("CA")->IsAttached());
    EXPECT_TRUE(theReturnFile.HasEntry("DL_CA_CA540_1_12_0"));
    EXPECT_EQ(shell.modifiedCalls, 1); // marked modified whatever the user changed
}

TEST_F(AddStatesTest, RemovingAStateWhileAFederalFormIsOpenDeletesItsDetailsAndDetachesIt)
{
    LoadStates({"CA", "MN"});
    State("CA")->SetAttached(TRUE);
    AddDetails();
    // Shares the beginning "DL_CA" with California's entries, so it survives only if the module
    // name is matched up to its underscore.
    theReturnFile.AddEntry("DL_CAX_FORM_001_F_000", "a module whose name begins with CA");
    FormsPaneFocusedOn(1); // a federal form
    ModalScript script;
    script.Answer(SetLines({BST_UNCHECKED, BST_UNCHECKED})).Answer(IDYES); // yes, lose the details
    CAddStates dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The dialog and one question: details in the return file are enough to be asked about, even
    // with no form field entered.
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_FALSE(State("CA")->IsAttached());
    EXPECT_FALSE(theReturnFile.HasEntry("DL_CA_CA540_1_12_0"));
    EXPECT_FALSE(theReturnFile.HasEntry("DN_CA_CA540_1_12_0"));
    EXPECT_TRUE(theReturnFile.HasEntry("DL_FEDERAL_USF1040_1_7_0"));
    EXPECT_TRUE(theReturnFile.HasEntry("DL_CAX_FORM_001_F_000"));
}

TEST_F(AddStatesTest, TheInterviewRefusesRemovalsOnAnyStatePageAndDuringTheAlerts)
{
    LoadStates({"CA", "MN"});
    struct Case
    {
        const char* what;
        // Both positions count from 1, as in FormsPaneFocusedOn. The first row has 3, Minnesota,
        // while California is being removed: any state's page refuses the removal, not just a page
        // of the state itself.
        int lastHistoryPageModule;
        int alertFormModule;
        const char* warning; // null: allowed
    };
    const Case cases[] = {
        {"on a page of another state", 3, 0,
         "You can not remove the CA state module while in the Q&A process.\r\n You may only remove state modules from "
         "Forms Explorer."},
        {"reviewing a state's alert", 1, 2,
         "You can not remove the CA state module while running the Alerts.\r\n You may only remove state modules from "
         "Forms Explorer."},
        {"on a federal page", 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Attached anew for each row, so that no row depends on how the one before it ended.
        State("CA")->SetAttached(TRUE);
        services.pane = UpperPaneState{UpperPaneView::Interview, nullptr, c.lastHistoryPageModule, c.alertFormModule};
        ModalScript script;
        script.Answer(SetLines({BST_UNCHECKED, BST_UNCHECKED}));
        // Only a refusal shows a second modal. California holds no entries here, so an allowed
        // removal asks nothing.
        if (c.warning)
            script.Answer(IDOK);
        CAddStates dialog;
        EXPECT_EQ(dialog.DoModal(), c.warning ? IDCANCEL : IDOK);
        EXPECT_EQ(State("CA")->IsAttached(), c.warning != nullptr);
        if (c.warning) {
            EXPECT_EQ(script.ShownModals()[1].text, c.warning);
        }
    }
    // The Forms Explorer allows any removal.
    State("CA")->SetAttached(TRUE);
    // The 3s would name Minnesota in the interview; in this view they do not hold up the removal.
    services.pane = UpperPaneState{UpperPaneView::FormsExplorer, nullptr, 3, 3};
    ModalScript script;
    script.Answer(SetLines({BST_UNCHECKED, BST_UNCHECKED}));
    CAddStates dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(State("CA")->IsAttached());
}

// Removing a state deletes what the user put into it: a state that holds entries goes
// only after a Yes (No is the default) to a question that names what is lost, and No
// keeps it whole; a state without entries goes without a question.
TEST_F(AddStatesTest, RemovingAStateThatHoldsEntriesAsksFirstAndNoKeepsThem)
{
    LoadStates({"CA", "MN"});
    CTaxModule* ca = State("CA");
    ca->SetAttached(TRUE);
    // Attached but without entries, to show that a No for California does not stop the other
    // removal.
    State("MN")->SetAttached(TRUE);
    CFormManager* forms = ca->GetFormManager();
    const WORD ca540 = forms->FindForm("CA540");
    // Looks the field up afresh on each call, since a removal may delete the form copy and leave
    // an earlier pointer dangling. Gives null when there is no first copy.
    const auto entered = [&]() -> CFormField* {
        CFormCopy* copy = forms->GetCopy(ca540, 1);
        return copy ? copy->GetField(forms->FindField(ca540, "L16", 0)) : nullptr;
    };
    ASSERT_NE(entered(), nullptr);
    entered()->SetMoney(12300);
    // The entered field accounts for "Form 540" in the question, and the DL_ entry added next for
    // "line-item details".
    RecordFieldEntry(*entered(), nullptr, false);
    theReturnFile.AddEntry("DL_CA_CA540_1_12_0", "details");
    const std::string question = "Removing the California return deletes the data you have entered for it:\n\n"
                                 "Form 540\nline-item details\n\n"
                                 "Do you want to remove the California return and delete this data?";

    // No: California stays with all it holds; Minnesota, which holds nothing, goes.
    struct Watching : CAddStates
    {
        int caLineAfterOK = -1;
        void OnOK() override
        {
            CAddStates::OnOK();
            caLineAfterOK = m_states.GetCheck(0);
        }
    } kept;
    ModalScript script;
    script.Answer(SetLines({BST_UNCHECKED, BST_UNCHECKED})).Answer(IDNO);
    // A No keeps one state but lets the dialog end with OK, unlike a refusal, which ends it as
    // cancelled.
    EXPECT_EQ(kept.DoModal(), IDOK);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.ShownModals()[1].text, question);
    // The masks leave only the button set and the default button, 0x4 | 0x100 = 0x104, so an icon
    // in the style does not affect the comparison.
    EXPECT_EQ(script.ShownModals()[1].style & (MB_TYPEMASK | MB_DEFMASK), UINT(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(kept.caLineAfterOK, BST_CHECKED);
    EXPECT_TRUE(ca->IsAttached());
    ASSERT_NE(entered(), nullptr);
    EXPECT_EQ(entered()->GetMoney(), 12300);
    EXPECT_TRUE(theReturnFile.HasEntry("DL_CA_CA540_1_12_0"));
    EXPECT_FALSE(State("MN")->IsAttached());

    // Yes: California goes with its entries and details.
    ModalScript again;
    // Minnesota is already detached, so this time only California is removed.
    again.Answer(SetLines({BST_UNCHECKED, BST_UNCHECKED})).Answer(IDYES);
    CAddStates removed;
    EXPECT_EQ(removed.DoModal(), IDOK);
    ASSERT_EQ(again.Count(), 2u);
    EXPECT_EQ(again.ShownModals()[1].text, question);
    // The pointer still holds, because detaching a state leaves its module loaded.
    EXPECT_FALSE(ca->IsAttached());
    EXPECT_FALSE(theReturnFile.HasEntry("DL_CA_CA540_1_12_0"));

    // Attached afresh it holds nothing, and goes again without a question.
    ca->SetAttached(TRUE);
    EXPECT_TRUE(FindModuleEntries(*ca).Empty());
    ModalScript plain;
    plain.Answer(SetLines({BST_UNCHECKED, BST_UNCHECKED}));
    CAddStates quiet;
    EXPECT_EQ(quiet.DoModal(), IDOK);
    // Only the dialog itself was shown.
    EXPECT_EQ(plain.Count(), 1u);
    EXPECT_FALSE(ca->IsAttached());
}

// A refusal of a later state leaves the earlier state's data whole: every removal is
// checked before any is made.
TEST_F(AddStatesTest, ARefusalLeavesEveryStateAsItWas)
{
    LoadStates({"CA", "MN"});
    State("CA")->SetAttached(TRUE);
    State("MN")->SetAttached(TRUE);
    AddDetails();
    // Minnesota is on the second line, so California would already be gone if each state were
    // checked and removed in turn.
    FormsPaneFocusedOn(3); // a Minnesota form
    ModalScript script;
    script.Answer(SetLines({BST_UNCHECKED, BST_UNCHECKED})).Answer(IDOK);
    CAddStates dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The second modal is the refusal, so no question about California's details came before it.
    EXPECT_EQ(script.ShownModals()[1].text,
              "You must close all MN state forms before removing the MN state module from your return.");
    EXPECT_TRUE(State("CA")->IsAttached());
    EXPECT_TRUE(State("MN")->IsAttached());
    EXPECT_TRUE(theReturnFile.HasEntry("DL_CA_CA540_1_12_0"));
    EXPECT_TRUE(theReturnFile.HasEntry("DN_CA_CA540_1_12_0"));
}

TEST_F(AddStatesTest, WithoutStateModulesOKOnlyMarksTheReturnModified)
{
    LoadStates({});
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        EXPECT_EQ(dynamic_cast<CCheckListBox*>(r.window->GetDlgItem(1017))->GetCount(), 0);
        return IDOK;
    });
    CAddStates dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The mark does not depend on there being a state to change: OK on an empty list still makes
    // it.
    EXPECT_EQ(shell.modifiedCalls, 1);
}

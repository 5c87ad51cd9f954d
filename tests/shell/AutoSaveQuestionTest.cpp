// The first-time autosave question in the running program comes when the user is not in
// the middle of something: not while a key went down a moment ago (the keys typed for a
// field stay in the field), not over another dialog or message box, and once shown it
// still takes no letter typed for a field.

#include "tests/shell/InterviewAppTesting.h"

#include "core/TaxDoc.h"
#include "interview/TaxPushButton.h"
#include "platform/system/Clock.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Edit.h"
#include "shell/MainFrame.h"

#include <vector>

namespace {

constexpr int kAutoSaveQuestion = 155;

class AutoSaveQuestionTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
        TestClock::SetLocal(2008, 3, 3, 10, 0, 0);
        theApp.WriteSettingInt("DATA", "AUTOSAVE", 1);
        theApp.WriteSettingInt("DATA", "AUTOSAVEDLG", 0);
    }
    void TearDown() override
    {
        InterviewAppTest::TearDown();
        TestClock::Reset();
    }
    static void Wait(int64_t ms)
    {
        TestClock::Advance(ms);
        Pump();
    }
    // The first page's box of the field, clicked into.
    CEdit& StartTyping(const char* field)
    {
        auto* edit = dynamic_cast<CEdit*>(WindowOf(PageControlOf(View(), "USF1040", field)));
        EXPECT_NE(edit, nullptr);
        ClickWindowAt(*edit, CPoint(5, 5));
        Pump();
        return *edit;
    }
    size_t QuestionsAsked() const
    {
        size_t asked = 0;
        for (const ModalScript::Shown& shown : script.ShownModals())
            asked += shown.resourceId == kAutoSaveQuestion ? 1 : 0;
        return asked;
    }
};

} // namespace

TEST_F(AutoSaveQuestionTest, WaitsForAPauseInTheTypingAndTheKeysStayInTheField)
{
    StartAndSettle();
    ASSERT_EQ(Page(), "IV_USINTERVIEW_STEP1");
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    EnterMoney("USF1040", "L65", 100000); // the return is modified
    CEdit& name = StartTyping("TPFName");

    // The question falls due while a name is being typed, a key every second or so,
    // through two tries: it is not shown, and every key lands in the box.
    Wait(CMainFrame::kAutoSaveMs - 4000);
    const std::string typed = "Alexandrina Maria";
    for (char c : typed) {
        SimulateTyping(*Frame(), std::string(1, c));
        Wait(900);
    }
    EXPECT_EQ(QuestionsAsked(), 0U);
    EXPECT_EQ(name.GetWindowText(), typed);

    // The typing pauses: the next try asks.
    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.resourceId, kAutoSaveQuestion);
        return IDCANCEL;
    });
    Wait(CMainFrame::kAutoSaveRetryMs);
    EXPECT_EQ(QuestionsAsked(), 1U);
    EXPECT_EQ(theApp.GetSettingInt("DATA", "AUTOSAVEDLG", 0), 1);
}

TEST_F(AutoSaveQuestionTest, WaitsWhileAMessageBoxIsUpAndAsksOnceItIsAnswered)
{
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    EnterMoney("USF1040", "L65", 100000);
    Wait(CMainFrame::kAutoSaveMs - 1000);

    // File > Backup of a return never saved asks to save it first; the user leaves the
    // question open past the autosave's time, and past its next try.
    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalKind::MessageBox);
        Wait(2000);
        Wait(CMainFrame::kAutoSaveRetryMs);
        return IDNO;
    });
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"File", "Backup..."}), MenuEntryState::Chosen);
    Pump();
    ASSERT_EQ(script.Count(), 1U);
    EXPECT_EQ(QuestionsAsked(), 0U);
    EXPECT_TRUE(Doc()->IsModified()); // nothing saved behind the box's back

    // Answered, the box is gone: the next try asks.
    script.Answer(IDCANCEL);
    Wait(CMainFrame::kAutoSaveRetryMs);
    EXPECT_EQ(QuestionsAsked(), 1U);
}

// The question falls due just as a key typed on a page still waits to be handled (the
// window system's keys and the timer come by different ways): the key is the page's and
// does there what it was typed for, No pressed by its letter, and as typing it puts the
// question off; so does Alt+C a second later. A pause brings the question.
TEST_F(AutoSaveQuestionTest, AKeyWaitingAsTheQuestionFallsDueGoesToThePageAndPutsItOff)
{
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    EnterMoney("USF1040", "L65", 100000); // the return is modified
    Show("IV_USInterview", "IntQuestion");
    ASSERT_EQ(Page(), "IV_USINTERVIEW_INTQUESTION");
    CTaxPushButton* no = PageButton("No");
    ASSERT_NE(no, nullptr);
    no->SetFocus();
    Pump();

    script.Answer([](ModalRequest& request) {
        EXPECT_EQ(request.resourceId, kAutoSaveQuestion);
        return IDCANCEL;
    });
    TestClock::Advance(CMainFrame::kAutoSaveMs);
    QueueKeysForWindow(*Frame(), "n");
    Pump();
    EXPECT_EQ(QuestionsAsked(), 0U) << "the question came up over a key typed for the page";
    const std::string next = Page();
    EXPECT_NE(next, "IV_USINTERVIEW_INTQUESTION") << "the key did not press No";

    Wait(1000);
    QueueAltKeyForWindow(*Frame(), 'c');
    Pump();
    EXPECT_EQ(QuestionsAsked(), 0U) << "the question came up in the middle of the typing";
    EXPECT_NE(Page(), next) << "Alt+C did not continue";

    Wait(CMainFrame::kAutoSaveRetryMs);
    EXPECT_EQ(QuestionsAsked(), 1U);
}

// The question comes up by itself, maybe as the user starts typing again after a pause:
// it is run as such a question, whose keys of the first moments were typed for the field
// and go there, answering nothing (the platform's dialogs hold them).
TEST_F(AutoSaveQuestionTest, TheQuestionComesUpAsOneNotAskedFor)
{
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    EnterMoney("USF1040", "L65", 100000); // the return is modified
    StartTyping("TPFName");
    std::vector<bool> unprompted;
    const auto answer = [&](int result) {
        return [&unprompted, result](ModalRequest& request) {
            unprompted.push_back(request.unprompted);
            return result;
        };
    };
    // Yes goes on to name the return: the user closes the note and the file dialog.
    script.Answer(answer(IDOK)).Answer(answer(IDOK)).Answer(answer(IDCANCEL));
    Wait(CMainFrame::kAutoSaveMs);
    ASSERT_EQ(QuestionsAsked(), 1U);
    ASSERT_EQ(script.ShownModals()[0].resourceId, kAutoSaveQuestion);
    // What follows from the answer was asked for.
    EXPECT_EQ(unprompted, (std::vector<bool>{true, false, false}));
}

// Once the question was answered, the automatic save itself comes at a moment the user
// is not in the middle of something: not while another window of the program is up (an
// open just told not to save the changes must not find them saved behind its back), and
// not while a key went down a moment ago (the save takes the entry being typed).
TEST_F(AutoSaveQuestionTest, TheAutomaticSaveWaitsWhileADialogIsUpOrTheUserTypes)
{
    theApp.WriteSettingInt("DATA", "AUTOSAVEDLG", 1);
    StartAndSettle();
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    const std::string path = TestPath("Saved.bx7");
    script.AnswerFile(path);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    Pump();
    ASSERT_EQ(Doc()->GetPathName(), path);
    EnterMoney("USF1040", "L65", 100000);
    ASSERT_TRUE(Doc()->IsModified());

    // The About box stays up past the save's time and its next try.
    Wait(CMainFrame::kAutoSaveMs - 1000);
    const size_t shown = script.Count();
    bool savedWhileUp = true;
    script.Answer([&](ModalRequest&) {
        Wait(2000);
        Wait(CMainFrame::kAutoSaveRetryMs);
        savedWhileUp = !Doc()->IsModified();
        return IDOK;
    });
    EXPECT_EQ(SimulateMenuCommand(*Frame(), {"Help", "About Brelix 2007..."}), MenuEntryState::Chosen);
    Pump();
    ASSERT_EQ(script.Count(), shown + 1);
    EXPECT_FALSE(savedWhileUp);

    // Gone, the next try saves.
    Wait(CMainFrame::kAutoSaveRetryMs);
    EXPECT_FALSE(Doc()->IsModified());

    // The save falls due while a name is typed, a key a second: not saved until the
    // typing pauses.
    EnterMoney("USF1040", "L65", 200000);
    ASSERT_TRUE(Doc()->IsModified());
    CEdit& name = StartTyping("TPFName");
    Wait(CMainFrame::kAutoSaveMs - 4000);
    for (char c : std::string("Alexandrina Maria")) {
        SimulateTyping(*Frame(), std::string(1, c));
        Wait(900);
    }
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(name.GetWindowText(), "Alexandrina Maria");
    Wait(CMainFrame::kAutoSaveRetryMs);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(script.Count(), shown + 1) << script.Texts().back();
}

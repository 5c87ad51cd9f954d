#include "platform/system/Modal.h"

#include "tests/support/ModalScript.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(Modal, AScriptAnswersInOrderAndRecordsTheText)
{
    ModalScript script;
    script.Answer(IDNO).Answer([](ModalRequest& request) {
        EXPECT_EQ(request.style & MB_TYPEMASK, MB_YESNOCANCEL);
        return IDCANCEL;
    });
    SetAppTitle("Brelix 2007");
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox("Really?", "", MB_YESNOCANCEL), IDCANCEL);
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.ShownModals()[0].title, "Brelix 2007");
    EXPECT_EQ(script.ShownModals()[0].style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(script.Texts()[1], "Really?");
}

TEST(Modal, AnUnansweredModalFailsTheTestAndDoesNotBlock)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript script;
            EXPECT_EQ(AfxMessageBox("Unable to open tax module files.", MB_ICONERROR), IDCANCEL);
        },
        "Unable to open tax module files.");
    // Outside any script, the test's default handler refuses it the same way.
    EXPECT_NONFATAL_FAILURE(AfxMessageBox("Nobody answers"), "Nobody answers");
}

TEST(Modal, FileDialogsAreAnsweredWithAPath)
{
    ModalScript script;
    script.AnswerFile("/tmp/Smith.bx7");
    ModalRequest request;
    request.kind = ModalKind::FileOpen;
    request.filter = "2006 Tax Return Files (*.bx6, *.bk6)|*.bx6;*.bk6||";
    EXPECT_EQ(RunModal(request, [] { return IDCANCEL; }), IDOK);
    EXPECT_EQ(request.files, std::vector<std::string>{"/tmp/Smith.bx7"});
}

// The plain stand-in for a question dialog with a check box really shows one: the
// test works it as a user would (check the box, press No) through the toolkit.

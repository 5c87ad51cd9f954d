#include "platform/Modal.h"

#include "tests/support/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>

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
TEST(Modal, AQuestionWithACheckBoxReportsTheBoxAndTheButton)
{
    ModalRequest request;
    request.title = "Backup Return";
    request.text = "Would you like to backup the currently-open return now?";
    request.controlValues[1255] = 0;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->checkBox(), nullptr);
        EXPECT_EQ(box->checkBox()->text(), "Do not ask me this again");
        EXPECT_FALSE(box->checkBox()->isChecked());
        box->checkBox()->setChecked(true);
        if (const char* png = std::getenv("TAX_SAVE_PNG"))
            box->grab().save(png);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ShowQuestionWithCheckBox(request, 1255, "Do not ask me this again"), IDCANCEL);
    EXPECT_EQ(request.controlValues[1255], 1);
}

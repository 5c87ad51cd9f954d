#include "platform/system/Modal.h"
#include "platform/system/Platform.h"

#include "tests/platform/RealMessageBox.h"
#include "tests/support/ModalScript.h"

#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <thread>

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

// A message box's icons are looked up on a thread as the program starts (the icon
// loader is no one else's meanwhile): the style's first standard icon waits for it.
TEST(Modal, AMessageBoxsIconWaitsForTheLookUpAheadOfIt)
{
    std::atomic<bool> lookedUp{false};
    LookUpStandardIconsAhead([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lookedUp = true;
    });
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    EXPECT_TRUE(lookedUp);
    EXPECT_FALSE(icon.isNull());
    FinishPlatformStart();
}

// A real message box shows its text as it is: a path with angle brackets is not taken
// for markup, and the text is not the toolkit's selectable rich text; Ctrl+C copies
// the whole box.
TEST(Modal, AMessageBoxShowsItsTextAsItIs)
{
    const ModalHandler previous = SetModalHandler({});
    const std::string text = "Do you wish to delete /tmp/<b>2007</b>.bx7?";
    bool seen = false;
    const WhenMessageBoxShows work(
        [&](QMessageBox* box) {
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                EXPECT_EQ(label->text().toStdString(), text);
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
                EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
                seen = true;
            }
            // Ctrl+C copies the whole box, as the platform's does.
            QGuiApplication::clipboard()->clear();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
            QApplication::sendEvent(box, &press);
            const std::string copied = QGuiApplication::clipboard()->text().toStdString();
            EXPECT_NE(copied.find("Brelix 2007\n"), std::string::npos) << copied;
            EXPECT_NE(copied.find(text), std::string::npos) << copied;
            EXPECT_NE(copied.find("Yes   No"), std::string::npos) << copied;
            box->button(QMessageBox::No)->click();
        },
        [] { ADD_FAILURE() << "no message box showed"; });
    EXPECT_EQ(AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_TRUE(seen);
    SetModalHandler(previous);
}

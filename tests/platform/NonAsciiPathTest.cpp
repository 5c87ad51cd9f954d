// Paths with letters beyond ASCII cross the toolkit as the file system's bytes: the real
// file dialog (open, save, its starting folder), the real print dialog's file and the
// programs started, in folders named with é and in Cyrillic letters. What is shown of a
// path is Windows-1252 text. The real save dialog names no file other than the name typed.

#include "platform/framework/Document.h"
#include "platform/framework/FileDialog.h"
#include "platform/framework/PrintDialog.h"
#include "platform/system/File.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Process.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

// UTF-8 bytes, as the file system names them.
const std::string kJose = "Jos\xC3\xA9";                                         // José
const std::string kReturns = "\xD0\x94\xD0\xB5\xD0\xBA\xD0\xBB\xD0\xB0\xD1\x80"; // Деклар
const std::string kReport = "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82";          // Отчёт

// The real dialogs answer a person: no handler stands in for one.
class NonAsciiPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = SetModalHandler({});
        m_timers = std::make_unique<QObject>();
    }
    void TearDown() override
    {
        m_timers.reset(); // no timer of this test fires in another
        SetModalHandler(m_previous);
    }

    // Works the modal dialog of type Dialog once it is up (it is when its own loop
    // runs). Whatever is still up afterwards (a dialog that refused the answer, a
    // warning it showed) fails the test and is closed, so that nothing waits for a person.
    template <class Dialog> void WhenShown(std::function<void(Dialog&)> work, int triesLeft = 100)
    {
        QTimer::singleShot(30, m_timers.get(), [this, work, triesLeft] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                CloseLeftovers(); // first: the work may end in a warning's own loop
                work(*dialog);
            } else if (triesLeft > 0) {
                WhenShown<Dialog>(work, triesLeft - 1);
            } else {
                ADD_FAILURE() << "The dialog did not show";
                CloseLeftovers();
            }
        });
    }

    void CloseLeftovers()
    {
        QTimer::singleShot(500, m_timers.get(), [this] {
            if (auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "Still up: " << left->windowTitle().toStdString();
                left->reject();
                CloseLeftovers();
            }
        });
    }

    // Types a file name into the dialog's name box as a person does. (QFileDialog::
    // selectFile leaves the box alone while it has the focus, which the dialog gives it
    // some time after showing: the name would then be lost on a busy machine.)
    static void TypeFileName(QFileDialog& dialog, const std::string& name)
    {
        const QString text = QFile::decodeName(QByteArray::fromStdString(name));
        if (auto* box = dialog.findChild<QLineEdit*>("fileNameEdit"))
            box->setText(text);
        else
            dialog.selectFile(text);
    }

    static std::string Folder(const std::string& name)
    {
        const std::string folder = TestPath(name);
        EXPECT_TRUE(CreateFolders(folder));
        return folder;
    }

private:
    ModalHandler m_previous;
    std::unique_ptr<QObject> m_timers;
};

TEST_F(NonAsciiPathTest, TheFileDialogOpensAFileInAFolderNamedWithAnAccent)
{
    const std::string folder = Folder(kJose);
    const std::string file = folder + "/" + kJose + ".bx7";
    ASSERT_TRUE(WriteFileAtomically(file, std::string("return")));
    std::string shownFolder;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        shownFolder = QFile::encodeName(dialog.directory().absolutePath()).toStdString();
        TypeFileName(dialog, kJose + ".bx7");
        static_cast<QDialog&>(dialog).accept(); // as the Open or Save button does
    });
    CFileDialog dialog(true, "bx7", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Returns (*.bx7)|*.bx7||");
    dialog.m_ofn.lpstrInitialDir = folder;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shownFolder, folder); // the dialog started there
    EXPECT_EQ(dialog.GetPathName(), file);
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(dialog.GetPathName(), bytes));
    EXPECT_EQ(bytes, "return");
}

TEST_F(NonAsciiPathTest, TheFileDialogSavesAsANameInACyrillicFolder)
{
    const std::string folder = Folder(kReturns);
    std::string shownFolder;
    std::string proposed;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        shownFolder = QFile::encodeName(dialog.directory().absolutePath()).toStdString();
        proposed = QFile::encodeName(dialog.selectedFiles().value(0)).toStdString();
        TypeFileName(dialog, kReport); // typed without the extension
        static_cast<QDialog&>(dialog).accept();                                   // as the Open or Save button does
    });
    CFileDialog dialog(false, "bx7", (kJose + ".bx7").c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Returns (*.bx7)|*.bx7||");
    dialog.m_ofn.lpstrInitialDir = folder;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(proposed, folder + "/" + kJose + ".bx7");
    EXPECT_EQ(dialog.GetPathName(), folder + "/" + kReport + ".bx7");
    EXPECT_TRUE(WriteFileAtomically(dialog.GetPathName(), std::string("saved")));
    EXPECT_TRUE(FileExists(folder + "/" + kReport + ".bx7"));
}

// The toolkit reads a name with double quotes as a list of quoted names: typed into the
// save dialog, 'Smith "2007" return' was saved as "2007.bx7" without a word. Such a name
// is refused with a message and the dialog stays up; one name in quotes is that name.
TEST_F(NonAsciiPathTest, TheSaveDialogNamesNoFileOtherThanTyped)
{
    const std::string folder = Folder(kJose);
    bool warned = false;
    bool stayedUp = false;
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            warned = box.icon() == QMessageBox::Warning;
            box.accept();
        });
        TypeFileName(dialog, "Smith \"2007\" return");
        static_cast<QDialog&>(dialog).accept();
        stayedUp = dialog.isVisible();
        TypeFileName(dialog, "\"Smith 2007.bx7\"");
        static_cast<QDialog&>(dialog).accept();
    });
    CFileDialog dialog(false, "bx7", "Smith.bx7", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Returns (*.bx7)|*.bx7||");
    dialog.m_ofn.lpstrInitialDir = folder;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayedUp);
    EXPECT_TRUE(warned);
    EXPECT_EQ(dialog.GetPathName(), folder + "/Smith 2007.bx7");
}

TEST_F(NonAsciiPathTest, ThePrintDialogPrintsIntoAFileInACyrillicFolder)
{
    const std::string folder = Folder(kReturns);
    const std::string pdf = folder + "/" + kReport + ".pdf";
    CPrintDialog dialog(false, PD_ALLPAGES | PD_NOPAGENUMS | PD_NOSELECTION);
    PrinterSetup setup;
    setup.outputFile = pdf;
    dialog.SetPrinterSetup(setup);
    std::string offered;
    WhenShown<QPrintDialog>([&](QPrintDialog& shown) {
        offered = QFile::encodeName(shown.printer()->outputFileName()).toStdString();
        shown.accept();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(offered, pdf);
    EXPECT_EQ(dialog.GetPrinterSetup().outputFile, pdf);
    auto dc = dialog.CreatePrinterDC();
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(dc->StartDoc("Return"), 0);
    ASSERT_GT(dc->StartPage(), 0);
    dc->TextOut(100, 100, "Form 1040");
    dc->EndPage();
    dc->EndDoc();
    dc.reset();
    EXPECT_GT(GetFileSize(pdf), 0);
}

// The program and its arguments reach the system as they are: a copy made by a program
// kept in a Cyrillic folder, of a file in a folder named with é.
TEST_F(NonAsciiPathTest, AProgramStartsWithSuchPathsAsItsArguments)
{
    SetShellHandlerForTests(nullptr);
    const std::string tools = Folder(kReturns);
    const std::string program = tools + "/copy";
    ASSERT_TRUE(CopyFile("/bin/cp", program, true));
    ::chmod(program.c_str(), 0700);
    const std::string from = Folder(kJose) + "/" + kJose + ".bx7";
    ASSERT_TRUE(WriteFileAtomically(from, std::string("return")));
    const std::string to = tools + "/" + kReport + ".bx7";
    const ProcessResult result = StartProgram(program, {from, to}, true, tools);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, 0);
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(to, bytes));
    EXPECT_EQ(bytes, "return");
}

// Shown, a path is Windows-1252 text: é is one byte, a letter the code page lacks '?'.
TEST_F(NonAsciiPathTest, PathsShownAreText)
{
    EXPECT_EQ(PathToText(kJose + ".bx7"), "Jos\xE9.bx7");
    EXPECT_EQ(PathToText(kReport), "?????");
    EXPECT_EQ(TextToPath("Jos\xE9"), kJose);
    CDocument document;
    document.SetPathName(TestPath(kJose + ".bx7"), false);
    EXPECT_EQ(document.GetPathName(), TestPath(kJose + ".bx7"));
    EXPECT_EQ(document.GetTitle(), "Jos\xE9.bx7");
}

} // namespace

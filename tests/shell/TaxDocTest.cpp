// The document in the running program: a new return, an entry, Save, close and open
// again; the name Save As proposes and the names it refuses; a disk that fills during
// a save; and opens that fail after the file was read, which keep the return the
// program had.

#include "tests/shell/AppTesting.h"

#include "core/DataFile.h"
#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/ReturnPassword.h"
#include "core/TaxDoc.h"
#include "platform/system/File.h"
#include "platform/testing/FileFaults.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "shell/MainFrame.h"
#include "tests/support/TestEnvironment.h"

#include <cstring>
#include <filesystem>

namespace {

constexpr int kPasswordDialog = 598;

class TaxDocTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StartAndSettle();
    }

    // Saves the open return under path through the Save As dialog.
    void SaveAs(const std::string& path)
    {
        script.AnswerFile(path);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    }
    void Save() { Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE); }

    // A return file holding the entries given (the container's own bytes, enciphered).
    static std::string WriteReturn(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& entries)
    {
        CReturnDataFile file;
        for (const auto& [entry, bytes] : entries)
            file.AddEntry(entry, bytes);
        std::string fileBytes;
        EXPECT_TRUE(CReturnDataFile::EncodeImage(file.BuildImage(), fileBytes));
        const std::string path = TestPath(name);
        EXPECT_TRUE(WriteFileAtomically(path, fileBytes));
        return path;
    }

    // Opens a return through File > Open; the questions that follow get the answers.
    void Open(const std::string& path, const std::vector<std::function<int(ModalRequest&)>>& answers = {})
    {
        script.AnswerFile(path);
        for (const auto& answer : answers)
            script.Answer(answer);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        Pump();
    }
};

auto TypePassword(const std::string& password, int result = IDOK)
{
    return [password, result](ModalRequest& r) {
        EXPECT_EQ(r.resourceId, kPasswordDialog);
        r.controlTexts[1056] = password;
        return result;
    };
}

} // namespace

TEST_F(TaxDocTest, ANewReturnWithAnEntrySavesAndOpensAgainWithTheSameData)
{
    ASSERT_TRUE(Doc());
    EXPECT_EQ(Doc()->GetTitle(), "Untitled");
    EnterText("USF1040", "TPFName", "Jane");
    EnterText("USF1040", "TPLName", "Doe");
    EnterMoney("USF1040", "L65", 150000);
    const int64_t refund = Federal()->GetFieldMoney("RefundOwe");
    EXPECT_GT(refund, 0);
    EXPECT_TRUE(Doc()->IsModified());
    // The Modified field of the federal return follows the document.
    EXPECT_EQ(Federal()->GetFieldInt("Modified"), 1);

    // Save asks for a name and proposes the taxpayer's.
    const std::string path = TestPath("Doe.bx7");
    script.Answer([&](ModalRequest& r) {
        EXPECT_EQ(r.kind, ModalKind::FileSave);
        EXPECT_EQ(r.fileName, "Jane Doe's 2007 Tax Return.bx7");
        EXPECT_EQ(r.filter, "2007 Tax Return Files (*.bx7, *.bk7)|*.bx7;*.bk7||");
        r.fileName = path;
        return IDOK;
    });
    Save();
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Doc()->GetTitle(), "Doe");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Federal()->GetFieldInt("Modified"), 0);
    EXPECT_EQ(theApp.GetSettingString("DATA", "LAST FILE OPENED", ""), path);
    // The automatic backup of the save.
    EXPECT_TRUE(FileExists(PathJoin(Places::Data(), "Auto-Backup/Doe.bx7.bk7")));

    ASSERT_TRUE(Stop());
    script.Answer(IDOK); // the opening box
    StartAndSettle();
    ASSERT_TRUE(Doc());
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Money("USF1040", "L65"), 150000);
    EXPECT_EQ(Text("USF1040", "TPLName"), "Doe");
    EXPECT_EQ(Federal()->GetFieldMoney("RefundOwe"), refund);
    EXPECT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(theReturnFile.HasEntry("AppWelcome"));
}

TEST_F(TaxDocTest, SaveAsRefusesTheReservedAndUntitledNames)
{
    struct Case
    {
        const char* name;
        std::string chosen;
        const char* message;
    };
    const Case cases[] = {
        {"the federal module's archive", PathJoin(Places::Program(), "FEDERAL.DAT"),
         "Unable to Save. Invalid Filename Specified."},
        {"Untitled", TestPath("untitled.bx7"), "Untitled is an invalid file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = script.Count();
        script.Answer([&](ModalRequest& r) {
            EXPECT_EQ(r.fileName, "2007 Tax Return File.bx7"); // no names entered
            r.fileName = c.chosen;
            return IDOK;
        });
        // Replacing the archive is asked first (it exists); the answer is Yes.
        if (FileExists(c.chosen))
            script.Answer(IDYES);
        script.Answer(IDOK);
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        EXPECT_EQ(script.Texts().back(), c.message) << ::testing::PrintToString(script.Texts());
        EXPECT_GT(script.Count(), before);
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");
    }
    EXPECT_TRUE(FileExists(PathJoin(Places::Program(), "FEDERAL.DAT")));
    EXPECT_FALSE(FileExists(TestPath("untitled.bx7")));
}

// The disk fills during a save: the return saved before stays as it was, byte for
// byte, the user is told, and the return stays modified so that nothing is lost.
TEST_F(TaxDocTest, ADiskThatFillsDuringSaveKeepsTheOldReturn)
{
    const std::string path = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(path);
    const std::string before = FileText(path);
    ASSERT_FALSE(before.empty());
    EnterMoney("USF1040", "L65", 250000);
    const struct
    {
        const char* name;
        std::function<void()> fault;
    } faults[] = {
        {"no byte fits", [] { FileFaults::FailWritesAfter(0); }},
        {"the disk fills part-way", [] { FileFaults::FailWritesAfter(60); }},
        {"the flush fails", [] { FileFaults::FailFlush(true); }},
        {"the rename fails", [] { FileFaults::FailRename(true); }},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        f.fault();
        script.Answer(IDOK);
        Save();
        FileFaults::Clear();
        EXPECT_EQ(script.Texts().back(), "Unable to save " + path);
        EXPECT_EQ(FileText(path), before);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Doc()->GetPathName(), path);
    }
    // Once there is room again the save goes through.
    Save();
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_NE(FileText(path), before);
}

// An open that fails after the file was read leaves the return the program had: its
// data, its file, its unsaved changes.
TEST_F(TaxDocTest, AnOpenThatFailsKeepsTheReturnTheProgramHad)
{
    const std::string smith = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(smith);
    const std::string saved = FileText(smith);
    EnterMoney("USF1040", "L65", 120000); // not saved

    const std::string protectedReturn =
        WriteReturn("Protected.bx7", {{"APPDATA", std::string(kAppDataText, sizeof kAppDataText)},
                                      {"AppPassword", MakePasswordEntry("secret")}});
    const std::string lastYear = WriteReturn("LastYear.bx7", {{"APPDATA", std::string("2006 DELUXE FINAL 1040 ")}});
    std::string otherVersion(sizeof(DataFileHeader), '\0');
    std::memcpy(otherVersion.data(), kDataFileSignature, kDataFileSignatureLength);
    otherVersion[100] = 15;
    WriteFileAtomically(TestPath("Other.bx7"), otherVersion);
    WriteFileAtomically(TestPath("Damaged.bx7"), std::string(300, 'x'));

    struct Case
    {
        const char* name;
        std::string path;
        std::vector<std::function<int(ModalRequest&)>> answers;
        std::string lastMessage; // empty: nothing to check
    };
    const auto ok = [](ModalRequest&) { return IDOK; };
    const auto no = [](ModalRequest&) { return IDNO; };
    const Case cases[] = {
        {"the password is not given", protectedReturn, {no, TypePassword("", IDCANCEL)}, ""},
        {"a return of another year",
         lastYear,
         {no, ok, ok},
         "Unable to open " + lastYear + " file. Please verify the file still exists on your computer."},
        // These two are refused before the return is offered for saving.
        {"a container of another version", TestPath("Other.bx7"), {ok}, ""},
        {"a damaged file without a backup", TestPath("Damaged.bx7"), {[](ModalRequest&) { return IDYES; }, ok}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.path, c.answers);
        EXPECT_EQ(script.Pending(), 0u);
        if (!c.lastMessage.empty()) {
            EXPECT_EQ(script.Texts().back(), c.lastMessage);
        }
        EXPECT_EQ(Doc()->GetPathName(), smith);
        EXPECT_EQ(theReturnFile.GetPath(), smith);
        EXPECT_EQ(Money("USF1040", "L65"), 120000);
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_TRUE(theModuleManager.FindModule("CA")->IsAttached());
    }
    const auto texts = script.Texts();
    for (const std::string& text :
         {"Unable to open \"" + TestPath("Other.bx7") + "\".\n\nThe file was made by another version of Brelix.",
          "Unable to open the auto-backup file of \"" + TestPath("Damaged.bx7") + "\"."})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;

    // The return is still whole: saved, it opens with the changes.
    EXPECT_EQ(FileText(smith), saved);
    Save();
    EXPECT_FALSE(Doc()->IsModified());
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    EXPECT_EQ(Money("USF1040", "L65"), 0);
    Open(smith, {no, ok}); // the new return is not saved; the opening box
    EXPECT_EQ(Money("USF1040", "L65"), 120000);
}

// A damaged return whose automatic backup exists: the damaged file is moved aside
// under a new name, the backup takes its place and opens.
TEST_F(TaxDocTest, ADamagedReturnIsReplacedByItsBackupAndKeptAside)
{
    const std::string smith = TestPath("Smith.bx7");
    EnterMoney("USF1040", "L65", 100000);
    SaveAs(smith);
    const std::string backup = PathJoin(Places::Data(), "Auto-Backup/Smith.bx7.bk7");
    ASSERT_TRUE(FileExists(backup));
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    Pump();
    WriteFileAtomically(smith, std::string("damaged by a crash"));

    // Yes to the backup, the message, No to saving the new return, the opening box.
    const auto answer = [](int result) { return [result](ModalRequest&) { return result; }; };
    Open(smith, {answer(IDYES), answer(IDOK), answer(IDNO), answer(IDOK)});
    const std::string aside = smith + ".damaged";
    ASSERT_GE(script.Count(), 3u);
    const auto texts = script.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Unable to open \"" + smith + "\".\n\nWould you like to attempt to open the auto-backup file?"),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Brelix successfully opened the auto-backup file \"" + smith +
                            "\".\n\nTake a moment to review your most recent changes.\n\nThe damaged file was kept "
                            "as \"" +
                            aside + "\"."),
              texts.end());
    EXPECT_EQ(FileText(aside), "damaged by a crash");
    EXPECT_EQ(FileText(smith), FileText(backup));
    EXPECT_EQ(Doc()->GetPathName(), smith);
    EXPECT_EQ(Money("USF1040", "L65"), 100000);
}

// Carrying last year's return forward: the fixture is a 2006 return made here (last
// year's words in APPDATA and the module data, last year's module maps) with California
// attached, a state that was detached, and details of the cash contributions.

#include "core/PriorYearImport.h"
#include "core/ModuleManager.h"
#include "modules/kit/SavedBlock.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Registry.h"
#include "tests/core/ModuleHostTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <cstring>
#include <map>

namespace {

constexpr int32_t kDay = 732'301; // a date of 2006

std::string Text(const char* text)
{
    return std::string(text) + '\0';
}

// The module map last year's module wrote: its name, version and tax year.
std::string LastYearsModuleMap(const std::string& module)
{
    CBlockWriter writer(modulekit::kMagicModuleMap);
    writer.Text(module);
    writer.Text("12/15/2006 1");
    writer.U16(2006);
    writer.U16(0);
    return writer.Finish();
}

struct DetailRow
{
    int32_t day;
    const char* description;
    int64_t cents;
};

std::string DetailList(std::initializer_list<DetailRow> rows)
{
    std::string list(1 + 140 * rows.size(), '\0');
    list[0] = char(rows.size());
    size_t at = 1;
    for (const DetailRow& row : rows) {
        std::memcpy(&list[at], &row.day, 4);
        std::strncpy(&list[at + 4], row.description, 127);
        std::memcpy(&list[at + 132], &row.cents, 8);
        at += 140;
    }
    return list;
}

class PriorYearImportTest : public ModuleHostTest
{
protected:
    void SetUp() override
    {
        ModuleHostTest::SetUp();
        LoadModules();
        MakeLastYearsReturn();
        // This year's return: California attached, something entered, one detail.
        ASSERT_TRUE(theModuleManager.NewReturn());
        theReturnFile.Close();
        California()->SetAttached(TRUE);
        Enter(FederalForms(), "USF1040", "TPFName", "Current");
        Enter(CaliforniaForms(), "CA540", "L72", "450");
        ASSERT_TRUE(theReturnFile.AddEntry("DL_FEDERAL_USF1040_001_L65_000", DetailList({{kDay, "Q1", 100}})));
        ASSERT_TRUE(theReturnFile.AddEntry("AppFinal07History", "history"));
        shell.SetReturnModified(false);
    }

    // Last year's return in memory (the container), then written enciphered to m_path.
    void MakeLastYearsReturn()
    {
        ASSERT_TRUE(theModuleManager.NewReturn());
        EnterSampleReturn(true);
        for (const char* line : {"L7", "L37", "L63", "L71", "RefundOwe"})
            m_lastYearsFigures[line] = MoneyOf(FederalForms(), "USF1040", line);
        ASSERT_TRUE(theModuleManager.SaveToReturn());
        CReturnDataFile& file = theReturnFile;
        ASSERT_TRUE(file.AddEntry("APPDATA", Text("2006 DELUXE FINAL 1040 ")));
        ASSERT_TRUE(file.AddEntry("MODDATA_FEDERAL", Text("12/15/2006 1 ACTIVE")));
        ASSERT_TRUE(file.AddEntry("MODDATA_CA", Text("12/15/2006 1 ACTIVE")));
        ASSERT_TRUE(file.AddEntry("MODMAP_FEDERAL", LastYearsModuleMap("FEDERAL")));
        ASSERT_TRUE(file.AddEntry("MODMAP_CA", LastYearsModuleMap("CA")));
        // A state that was detached: its copy is damaged, so handing it over would stop
        // the import.
        ASSERT_TRUE(file.AddEntry("MODDATA_AZ", Text("12/15/2006 1")));
        ASSERT_TRUE(file.AddEntry("MODMAP_AZ", LastYearsModuleMap("AZ")));
        ASSERT_TRUE(file.AddEntry("FORMMAP_AZ_AZ540", LastYearsModuleMap("AZ")));
        ASSERT_TRUE(file.AddEntry("FORMDATA_AZ_AZ540_1", "not a saved copy"));
        // Details: only the cash contributions' descriptions come over.
        ASSERT_TRUE(file.AddEntry("DL_FEDERAL_USSCHA_001_CASHCON_000",
                                  DetailList({{kDay, "Food bank", 25'00}, {kDay + 9, "Church", 475'00}})));
        ASSERT_TRUE(file.AddEntry("DN_FEDERAL_USSCHA_001_CASHCON_000", Text("Receipts in the desk")));
        ASSERT_TRUE(file.AddEntry("DL_FEDERAL_USSCHA_001_CASHCON_001", DetailList({{kDay, "", 50'00}})));
        ASSERT_TRUE(file.AddEntry("DL_FEDERAL_USSCHA_001_L16_000", DetailList({{kDay, "Old car", 900'00}})));
        ASSERT_TRUE(file.AddEntry("DL_FEDERAL_USDW2_001_wages_000", DetailList({{kDay, "Bonus", 10'00}})));
        m_lastYear = file.BuildImage();
        m_path = TestPath("Reyes.bx6");
        ASSERT_EQ(file.Save(&m_path), 1);
    }

    // A variant of last year's return, written as a plain container (as a damaged or
    // old file might be): change receives the container to edit.
    template <typename Change> std::string Variant(const std::string& name, Change change)
    {
        CReturnDataFile file;
        EXPECT_TRUE(file.ParseImage(reinterpret_cast<const uint8_t*>(m_lastYear.data()), m_lastYear.size()));
        change(file);
        const std::string path = TestPath(name);
        EXPECT_TRUE(WriteFileAtomically(path, file.BuildImage()));
        return path;
    }

    std::string m_lastYear;
    std::string m_path;
    std::map<std::string, int64_t> m_lastYearsFigures; // of Form 1040
};

TEST_F(PriorYearImportTest, LastYearsReturnIsCarriedIntoThisYears)
{
    ModalScript script;
    script.Answer(IDYES);
    ASSERT_TRUE(theModuleManager.ImportPriorYearFile(m_path, TRUE));
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_EQ(script.Texts()[0],
              "Importing a return will remove all previously entered data.\n\nDo you wish to continue?");
    EXPECT_EQ(script.ShownModals()[0].style & MB_TYPEMASK, UINT(MB_YESNO));
    EXPECT_TRUE(shell.IsReturnModified());
    EXPECT_FALSE(shell.IsImportingPriorYear());

    // The people and the employers come over; last year's amounts do not.
    CFormManager* f = FederalForms();
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "TPFName")), "Dana");
    EXPECT_EQ(TextOf(FieldOf(f, "USF1040", "SSN")), "123-45-6789");
    ASSERT_EQ(f->GetCopyCount(f->FindForm("USDW2")), 2);
    EXPECT_EQ(TextOf(FieldOf(CopyOf(f, "USDW2", 2), "EmpName")), "Blue Bakery");
    EXPECT_EQ(MoneyOf(f, "USDW2", "wages"), 0);
    EXPECT_EQ(f->GetCopyCount(f->FindForm("USF4562")), 1);
    // Last year's figures stand beside this year's on the prior-year comparison.
    const std::pair<const char*, const char*> kept[] = {
        {"L7", "Wages"}, {"L37", "AGI"}, {"L63", "TotalTax"}, {"L71", "Payments"}, {"RefundOwe", "RefundOwe"}};
    ASSERT_NE(m_lastYearsFigures["L37"], 0);
    for (const auto& [line, row] : kept) {
        SCOPED_TRACE(line);
        EXPECT_EQ(MoneyOf(f, "USWPriorYr", ("PY" + std::string(row)).c_str()), m_lastYearsFigures[line]);
        EXPECT_EQ(MoneyOf(f, "USWPriorYr", ("CY" + std::string(row)).c_str()), MoneyOf(f, "USF1040", line));
        EXPECT_EQ(MoneyOf(f, "USWPriorYr", ("CH" + std::string(row)).c_str()),
                  MoneyOf(f, "USF1040", line) - m_lastYearsFigures[line]);
    }
    // California stayed attached and received its copies through the federal module.
    EXPECT_TRUE(California()->IsAttached());
    CFormManager* ca = CaliforniaForms();
    EXPECT_EQ(MoneyOf(ca, "CA540", "L72"), 0);
    ASSERT_EQ(ca->GetCopyCount(ca->FindForm("CA3885A")), 1);
    EXPECT_EQ(CopyOf(ca, "CA3885A")->GetParent(), CopyOf(f, "USF4562"));

    // The cash contributions' details without their dates and amounts; no other details,
    // and none of this year's return (they belonged to the copies it replaced).
    std::string list;
    ASSERT_TRUE(theReturnFile.ReadEntry("DL_FEDERAL_USSCHA_001_CASHCON_000", list));
    EXPECT_EQ(list, DetailList({{0, "Food bank", 0}, {0, "Church", 0}}));
    std::string note;
    ASSERT_TRUE(theReturnFile.ReadEntry("DN_FEDERAL_USSCHA_001_CASHCON_000", note));
    EXPECT_EQ(note, Text("Receipts in the desk"));
    EXPECT_FALSE(theReturnFile.HasEntry("DL_FEDERAL_USSCHA_001_CASHCON_001")); // no description in any row
    EXPECT_FALSE(theReturnFile.HasEntry("DL_FEDERAL_USSCHA_001_L16_000"));
    EXPECT_FALSE(theReturnFile.HasEntry("DL_FEDERAL_USDW2_001_WAGES_000"));
    EXPECT_FALSE(theReturnFile.HasEntry("DL_FEDERAL_USF1040_001_L65_000"));
    EXPECT_TRUE(theReturnFile.HasEntry("AppFinal07History"));
    // The modules hold the data; no module entry was left in the container.
    EXPECT_FALSE(theReturnFile.HasEntry("MODDATA_FEDERAL"));
    EXPECT_FALSE(theReturnFile.HasEntry("FORMDATA_FEDERAL_USF1040_1"));
}

TEST_F(PriorYearImportTest, CopiesOfAStateNotAttachedThisYearStayBehind)
{
    California()->SetAttached(FALSE);
    ModalScript script;
    script.Answer(IDYES);
    ASSERT_TRUE(theModuleManager.ImportPriorYearFile(m_path, TRUE));
    EXPECT_FALSE(California()->IsAttached());
    EXPECT_EQ(CaliforniaForms()->GetCopyCount(CaliforniaForms()->FindForm("CA3885A")), 0);
    EXPECT_EQ(TextOf(FieldOf(FederalForms(), "USF1040", "TPFName")), "Dana");
}

TEST_F(PriorYearImportTest, WithNothingEnteredNoQuestionIsAsked)
{
    ASSERT_TRUE(theModuleManager.NewReturn());
    EXPECT_FALSE(theModuleManager.HasEnteredData());
    ASSERT_TRUE(theModuleManager.ImportPriorYearFile(m_path, TRUE)); // the fixture fails on any box
    EXPECT_EQ(TextOf(FieldOf(FederalForms(), "USF1040", "TPFName")), "Dana");
}

// Each refusal shows its message (or none, for the user's own No or Cancel) and
// leaves the return as it was.
TEST_F(PriorYearImportTest, RefusalsLeaveTheReturnAsItWas)
{
    struct Case
    {
        const char* name;
        std::string path;
        int question;        // the answer to "Do you wish to continue?"
        const char* message; // %s: the path; null: none
    };
    const auto appData = [this](const char* name, const char* text) {
        return Variant(name, [text](CReturnDataFile& file) {
            if (text)
                file.AddEntry("APPDATA", Text(text));
            else
                file.DeleteEntry("APPDATA");
        });
    };
    const char* kNotFinal = "Unable to import file %s.\n\nFile was not created by the final version of Brelix 2006.";
    const Case cases[] = {
        {"the user says No", m_path, IDNO, nullptr},
        {"no such file", TestPath("missing.bx6"), IDYES, "Unable to open file %s."},
        {"not a return", TestPath("garbage.bx6"), IDYES, "Unable to open file %s."},
        {"no APPDATA", appData("none.bx6", nullptr), IDYES, kNotFinal},
        {"a beta", appData("beta.bk6", "2006 DELUXE BETA 1040 "), IDYES, kNotFinal},
        {"another year", appData("2005.bx6", "2005 DELUXE FINAL 1040 "), IDYES, kNotFinal},
        {"another product", appData("1041.bx6", "2006 DELUXE FINAL 1041 "), IDYES,
         "Unable to import return data.\n\nThe file was not created by a Brelix Federal 1040 product."},
    };
    WriteFileAtomically(cases[2].path, "This is not a return file at all.");
    const std::string before = DumpModules();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript script;
        script.Answer(c.question);
        if (c.message)
            script.Answer(IDOK);
        EXPECT_FALSE(theModuleManager.ImportPriorYearFile(c.path, TRUE));
        if (c.message) {
            ASSERT_EQ(script.Count(), 2u);
            std::string expected = c.message;
            if (const size_t at = expected.find("%s"); at != std::string::npos)
                expected.replace(at, 2, c.path);
            EXPECT_EQ(script.Texts()[1], expected);
            EXPECT_EQ(script.ShownModals()[1].style & MB_ICONMASK, UINT(MB_ICONERROR));
        }
        EXPECT_EQ(DumpModules(), before);
        EXPECT_TRUE(theReturnFile.HasEntry("DL_FEDERAL_USF1040_001_L65_000"));
        EXPECT_FALSE(shell.IsImportingPriorYear());
        EXPECT_FALSE(shell.IsReturnModified());
    }
    // The release word is compared without regard to case.
    ModalScript script;
    script.Answer(IDYES);
    EXPECT_TRUE(theModuleManager.ImportPriorYearFile(appData("lower.bx6", "2006 DELUXE final 1040 "), TRUE));
}

TEST_F(PriorYearImportTest, AProtectedReturnAsksForItsOwnPassword)
{
    const std::string path = Variant(
        "protected.bx6", [](CReturnDataFile& file) { file.AddEntry("AppPassword", std::string("salt+digest")); });
    const std::string before = DumpModules();
    {
        ModalScript script;
        script.Answer(IDYES);
        shell.passwordAnswer = false; // cancelled
        EXPECT_FALSE(theModuleManager.ImportPriorYearFile(path, TRUE));
        EXPECT_EQ(DumpModules(), before);
        ASSERT_EQ(shell.passwordEntries.size(), 1u);
        EXPECT_EQ(shell.passwordEntries[0], "salt+digest");
        EXPECT_EQ(shell.passwordPrompts[0], "The return protected.bx6 is password protected. Enter the correct "
                                            "password below and click the OK button.");
    }
    // Without the shell nobody can be asked, and the return stays closed.
    SetHostShell(nullptr);
    {
        ModalScript script;
        script.Answer(IDYES);
        EXPECT_FALSE(theModuleManager.ImportPriorYearFile(path, TRUE));
    }
    SetHostShell(&shell);
    ModalScript script;
    script.Answer(IDYES);
    shell.passwordAnswer = true;
    EXPECT_TRUE(theModuleManager.ImportPriorYearFile(path, TRUE));
    EXPECT_EQ(TextOf(FieldOf(FederalForms(), "USF1040", "TPFName")), "Dana");
}

// An import that fails after this year's data was emptied puts the return back as it
// was: nothing half emptied, nothing marked modified.
TEST_F(PriorYearImportTest, AFailedImportPutsTheReturnBack)
{
    const std::string path = Variant("broken.bx6", [](CReturnDataFile& file) {
        // A copy whose form map is missing, after copies that were already carried.
        file.DeleteEntry("FORMMAP_FEDERAL_USSCHC");
    });
    const std::string before = DumpModules();
    ModalScript script;
    script.Answer(IDYES).Answer(IDOK);
    EXPECT_FALSE(theModuleManager.ImportPriorYearFile(path, TRUE));
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts()[1], "Unable to import file " + path + ".");
    EXPECT_TRUE(shell.Logged("FORMDATA_FEDERAL_USSCHC_1")); // it failed after the return was emptied
    EXPECT_EQ(DumpModules(), before);
    EXPECT_TRUE(California()->IsAttached());
    EXPECT_EQ(MoneyOf(CaliforniaForms(), "CA540", "L72"), 450'00);
    EXPECT_TRUE(theReturnFile.HasEntry("DL_FEDERAL_USF1040_001_L65_000"));
    EXPECT_TRUE(theReturnFile.HasEntry("AppFinal07History"));
    EXPECT_FALSE(theReturnFile.HasEntry("MODDATA_FEDERAL"));
    EXPECT_FALSE(shell.IsReturnModified());
    EXPECT_FALSE(shell.IsImportingPriorYear());
}

TEST_F(PriorYearImportTest, TheFileIsPickedFromLastYearsFolder)
{
    const std::string folder = TestPath("Returns");
    ASSERT_TRUE(CreateFolders(folder));
    ASSERT_TRUE(WriteFileAtomically(folder + "/Reyes.bk6", std::string("backup")));
    ASSERT_TRUE(Registry::SetString(RegRoot::CurrentUser, kPriorYearSettingsKey, kPriorYearLastFileValue,
                                    folder + "/Reyes.bx6"));
    ModalScript script;
    ModalRequest seen;
    script.Answer([&seen](ModalRequest& request) {
        seen = request;
        request.files = {"Reyes.bk6"}; // a name typed in the folder the dialog shows
        return IDOK;
    });
    script.Answer(IDCANCEL);
    EXPECT_EQ(theModuleManager.BrowsePriorYearReturn(), folder + "/Reyes.bk6");
    EXPECT_EQ(seen.kind, ModalKind::FileOpen);
    EXPECT_EQ(seen.title, "Select Brelix 2006 Return");
    EXPECT_EQ(seen.filter, "2006 Tax Return Files (*.bx6, *.bk6)|*.bx6;*.bk6||");
    EXPECT_EQ(seen.initialFolder, folder);
    EXPECT_EQ(seen.style & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    EXPECT_EQ(theModuleManager.BrowsePriorYearReturn(), "");
}

} // namespace

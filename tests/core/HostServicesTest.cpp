// What the modules ask of the program: line-item details by field, other modules by
// name, the main window and the forms tree, and the print list.

#include "core/HostServices.h"
#include "tests/core/ModuleHostTesting.h"

#include <cstring>
#include <vector>

namespace {

class HostServicesTest : public ModuleHostTest
{};

TEST_F(HostServicesTest, DetailEntriesAreNamedByModuleFormCopyFieldAndOccurrence)
{
    LoadModules();
    CFormManager* f = FederalForms();
    EXPECT_EQ(DetailEntryName("DL", FieldOf(f, "USF1040", "DepName", 2)), "DL_FEDERAL_USF1040_001_DepName_002");
    for (int i = 0; i < 7; ++i)
        NewCopy(f, "USDW2");
    CFormCopy* seventh = f->GetCopy(f->FindForm("USDW2"), 7);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(DetailEntryName("DN", FieldOf(seventh, "wages")), "DN_FEDERAL_USDW2_007_wages_000");
    EXPECT_EQ(DetailEntryName("DL", nullptr), "");
}

TEST_F(HostServicesTest, AModuleReadsTheDetailsOfItsFields)
{
    LoadModules();
    CFormField* cash = FieldOf(NewCopy(FederalForms(), "USSchA"), "CASHCON");
    ASSERT_NE(cash, nullptr);

    // No details: sizes 0, reads FALSE, the buffer untouched.
    char buffer[300];
    std::memset(buffer, 'q', sizeof buffer);
    EXPECT_EQ(theHostServices.GetDetailListSize(cash), 0);
    EXPECT_EQ(theHostServices.GetDetailNoteSize(cash), 0);
    EXPECT_FALSE(theHostServices.ReadDetailList(cash, buffer));
    EXPECT_FALSE(theHostServices.ReadDetailNote(cash, buffer));
    EXPECT_EQ(buffer[0], 'q');

    // The details editor stores them under the upper-case names; the lookup finds them.
    std::string rows(1 + 140, '\0');
    rows[0] = 1;
    std::memcpy(&rows[5], "Food bank", 9);
    ASSERT_TRUE(theReturnFile.AddEntry("DL_FEDERAL_USSCHA_001_CASHCON_000", rows));
    ASSERT_TRUE(
        theReturnFile.AddEntry("DN_FEDERAL_USSCHA_001_CASHCON_000", std::string("Receipts in the desk") + '\0'));
    EXPECT_EQ(theHostServices.GetDetailListSize(cash), 141);
    ASSERT_TRUE(theHostServices.ReadDetailList(cash, buffer));
    EXPECT_EQ(std::string(buffer, 141), rows);
    EXPECT_EQ(theHostServices.GetDetailNoteSize(cash), 21);
    ASSERT_TRUE(theHostServices.ReadDetailNote(cash, buffer));
    EXPECT_STREQ(buffer, "Receipts in the desk");
}

TEST_F(HostServicesTest, AModuleSeesOversizedDetailsWithinTheirBounds)
{
    LoadModules();
    CFormField* cash = FieldOf(NewCopy(FederalForms(), "USSchA"), "CASHCON");
    ASSERT_NE(cash, nullptr);
    // 300 rows of a full description with no NUL, and a count byte that claims 255.
    std::string rows(1 + 140 * 300, 'x');
    rows[0] = char(255);
    ASSERT_TRUE(theReturnFile.AddEntry("DL_FEDERAL_USSCHA_001_CASHCON_000", rows));
    ASSERT_EQ(theHostServices.GetDetailListSize(cash), 1 + 140 * 250);
    std::vector<char> buffer(1 + 140 * 250);
    ASSERT_TRUE(theHostServices.ReadDetailList(cash, buffer.data()));
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 250u);
    for (int row = 0; row < 250; ++row)
        EXPECT_EQ(buffer[1 + 140 * row + 4 + 127], '\0') << row;
}

TEST_F(HostServicesTest, ModulesAndTheMainWindowAreFoundThroughTheProgram)
{
    LoadModules();
    EXPECT_EQ(theHostServices.GetFormManagerByName("ca"), CaliforniaForms());
    EXPECT_EQ(theHostServices.GetFormManagerByName("FEDERAL"), FederalForms());
    EXPECT_EQ(theHostServices.GetFormManagerByName("NY"), nullptr);
    EXPECT_EQ(theHostServices.GetReturnFile(), &theReturnFile);
    EXPECT_EQ(theHostServices.QueryFederalModule(), 0);
    EXPECT_EQ(theHostServices.Reserved5(), 1);
    EXPECT_EQ(theHostServices.Reserved16(), 1);
    EXPECT_EQ(theHostServices.Reserved23(), 0);

    // Without a main window there is none to give, and no tree to select in.
    EXPECT_EQ(theHostServices.GetMainWindow(), nullptr);
    shell.mainWindow = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(theHostServices.GetMainWindow(), reinterpret_cast<HWND>(0x1234));
    CFormCopy* form1040 = CopyOf(FederalForms(), "USF1040");
    theHostServices.SelectFormInTree(form1040);
    EXPECT_EQ(shell.selected, std::vector<CFormCopy*>{form1040});
    SetHostShell(nullptr);
    theHostServices.SelectFormInTree(form1040); // the default: nothing happens
    EXPECT_EQ(theHostServices.GetMainWindow(), nullptr);
}

TEST_F(HostServicesTest, ThePrintListHoldsWhatThePrintManagersQueue)
{
    LoadModules();
    EnterSampleReturn(false);
    theHostServices.ClearPrintList();
    CPrintManager* federalPrint = Federal()->GetPrintManager();
    CPrintManager* statePrint = California()->GetPrintManager();
    federalPrint->QueueReturn();
    const int count = theHostServices.GetPrintItemCount();
    ASSERT_GT(count, 0);
    EXPECT_EQ(count, federalPrint->GetQueuedCount());
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(theHostServices.GetPrintItem(i), federalPrint->GetQueuedItem(i));
    EXPECT_EQ(theHostServices.GetPrintItem(count), nullptr);
    EXPECT_EQ(theHostServices.GetPrintItem(-1), nullptr);
    theHostServices.AddPrintItem(nullptr);
    EXPECT_EQ(theHostServices.GetPrintItemCount(), count);

    // California is detached: its print manager is not told to forget its queue.
    California()->SetAttached(TRUE);
    statePrint->QueueReturn();
    const int stateQueued = statePrint->GetQueuedCount();
    ASSERT_GT(stateQueued, 0);
    California()->SetAttached(FALSE);
    theHostServices.ClearPrintList();
    EXPECT_EQ(theHostServices.GetPrintItemCount(), 0);
    EXPECT_EQ(federalPrint->GetQueuedCount(), 0);
    EXPECT_EQ(statePrint->GetQueuedCount(), stateQueued);
}

} // namespace

// A second manager (a test's or a tool's) takes the host services while it lives and
// gives them back to the one it replaced, so that modules never find no program.
TEST(HostServices, ASecondManagerGivesTheServicesBack)
{
    ASSERT_EQ(theHostServices.GetManager(), &theModuleManager);
    {
        CModuleManager second;
        EXPECT_EQ(theHostServices.GetManager(), &second);
    }
    EXPECT_EQ(theHostServices.GetManager(), &theModuleManager);
}

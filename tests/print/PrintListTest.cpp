// The print list: pages numbered across its items, each drawn by its kind, and the PDF
// file it is written into (created, closed, opened afterwards, or refused with a message).

#include "print/PrintList.h"
#include "core/HostServices.h"
#include "core/TaxModule.h"
#include "html/HTMLWnd.h"
#include "html/LinkDispatcher.h"
#include "html/PageViewSeams.h"
#include "platform/system/Path.h"
#include "platform/system/Process.h"
#include "platform/testing/FileFaults.h"
#include "platform/testing/TestDC.h"
#include "platform/window/MessageLoop.h"
#include "print/PdfPageWriter.h"
#include "print/PrintOptions.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <memory>
#include <vector>

namespace {

class PrintListTest : public PrintTest
{
protected:
    void TearDown() override
    {
        FileFaults::Clear();
        SetShellHandlerForTests({});
        PrintTest::TearDown();
    }

    // An item the module draws, with one text on each of its pages.
    static std::unique_ptr<CTestPrintItem> EngineItem(const std::string& name, int pages)
    {
        auto item = std::make_unique<CTestPrintItem>(PRINTITEM_ELEMENTS, pages);
        for (int page = 1; page <= pages; ++page)
            item->Add({1, 0, page, 10, 5, 40, name + " page " + std::to_string(page)});
        return item;
    }
};

// A copy that hands everything to a copy of the module; the test copies below change
// only what its calculation does.
class CForwardingCopy : public CFormCopy
{
public:
    explicit CForwardingCopy(CFormCopy* copy) : m_copy(copy) {}
    WORD GetFormId() override { return m_copy->GetFormId(); }
    WORD GetCopyNumber() override { return m_copy->GetCopyNumber(); }
    WORD GetPosition() override { return m_copy->GetPosition(); }
    CFormCopy* GetParent() override { return m_copy->GetParent(); }
    void SetParent(CFormCopy* parent, int32_t attach) override { m_copy->SetParent(parent, attach); }
    int32_t GetDataSize() override { return m_copy->GetDataSize(); }
    void SaveData(void* buffer) override { m_copy->SaveData(buffer); }
    void LoadData(const void* buffer) override { m_copy->LoadData(buffer); }
    BOOL TestFlag(DWORD mask) override { return m_copy->TestFlag(mask); }
    void SetFlag(DWORD mask, BOOL on) override { m_copy->SetFlag(mask, on); }
    void Placeholder10() override {}
    CFormField* GetField(WORD field) override { return m_copy->GetField(field); }
    void GetDescription(char* buffer256) override { m_copy->GetDescription(buffer256); }
    void Calculate() override { m_copy->Calculate(); }
    void Placeholder14() override {}
    void SelectGroupField(WORD field, int32_t select) override { m_copy->SelectGroupField(field, select); }
    BOOL IsGroupField(WORD field) override { return m_copy->IsGroupField(field); }
    CFormManager* GetFormManager() override { return m_copy->GetFormManager(); }
    void Placeholder18() override {}
    void Placeholder19() override {}
    void OverrideGroup(WORD field) override { m_copy->OverrideGroup(field); }
    void ClearGroupOverride(WORD field) override { m_copy->ClearGroupOverride(field); }

protected:
    CFormCopy* m_copy;
};

// A copy of the module that counts the calculations asked of it (into a count shared by
// the copies of a test) and hands everything else to the module's copy.
class CCountingCopy final : public CForwardingCopy
{
public:
    CCountingCopy(CFormCopy* copy, int& calculations) : CForwardingCopy(copy), m_calculations(calculations) {}
    void Calculate() override
    {
        ++m_calculations;
        m_copy->Calculate();
    }

private:
    int& m_calculations;
};

} // namespace

TEST_F(PrintListTest, AJobCalculatesEachCopyOnceBeforeItsFirstPage)
{
    // Wages stored without the entry's own calculation: only the job's brings Form
    // 1040 up to date.
    CFormCopy* w2 = NewCopy(Forms(), "USDW2");
    ASSERT_NE(w2, nullptr);
    FieldOf(w2, "wages")->SetMoney(4321000);
    int w2Calculations = 0;
    int form1040Calculations = 0;
    CCountingCopy w2Copy(w2, w2Calculations);
    CCountingCopy form1040(CopyOf(Forms(), "USF1040"), form1040Calculations);
    std::vector<std::unique_ptr<CTestPrintItem>> items;
    for (CFormCopy* copy : {static_cast<CFormCopy*>(&w2Copy), static_cast<CFormCopy*>(&form1040)}) {
        items.push_back(std::make_unique<CTestPrintItem>(PRINTITEM_FORM, 0));
        items.back()->SetPrintManager(Federal()->GetPrintManager());
        items.back()->SetFormCopy(copy);
        theHostServices.AddPrintItem(items.back().get());
    }
    PrintOptions::PdfOutput = 1;
    for (const int job : {1, 2}) {
        CTestDC reference(2550, 3300, 300, true);
        CPdfPageWriter::SetLetterMapping(reference);
        BuildPrintPages(&reference);
        ASSERT_EQ(CountPrintPages(), 3); // the W-2, then Form 1040's two pages
        for (const int page : {1, 2, 3, 2}) {
            CTestDC dc(2550, 3300, 300, true);
            CPdfPageWriter::SetLetterMapping(dc);
            EXPECT_TRUE(RenderPrintPage(&dc, page, FALSE));
            if (page == 2) {
                EXPECT_NE(dc.FindText("43,210."), nullptr) << "Form 1040 shows the wages calculated";
            }
        }
        // Every page of a copy is drawn from one calculation; the next job calculates again.
        EXPECT_EQ(w2Calculations, job);
        EXPECT_EQ(form1040Calculations, job);
    }
    EmptyPrintList();
}

namespace {

// A copy of a module whose calculation works out the copy asked for and nothing else,
// as the module interface allows: its wages are set when it is calculated.
class CSelfCalculatingCopy final : public CForwardingCopy
{
public:
    CSelfCalculatingCopy(CFormCopy* copy, CFormField* wages, int64_t cents)
        : CForwardingCopy(copy), m_wages(wages), m_cents(cents)
    {}
    void Calculate() override { m_wages->SetMoney(m_cents); }

private:
    CFormField* m_wages;
    int64_t m_cents;
};

} // namespace

// A job asks each copy for its calculation before drawing it, not only the first copy of
// a module: a module that calculates only the copy asked for prints every copy's figures.
TEST_F(PrintListTest, EveryCopyIsPrintedCalculatedByAModuleThatCalculatesOnlyTheCopyAskedFor)
{
    struct Wages
    {
        int64_t cents;
        const char* shown;
    };
    const Wages wages[] = {{1111100, "11,111.00"}, {2222200, "22,222.00"}, {3333300, "33,333.00"}};
    std::vector<std::unique_ptr<CSelfCalculatingCopy>> copies;
    std::vector<std::unique_ptr<CTestPrintItem>> items;
    for (const Wages& w : wages) {
        CFormCopy* w2 = NewCopy(Forms(), "USDW2");
        ASSERT_NE(w2, nullptr);
        copies.push_back(std::make_unique<CSelfCalculatingCopy>(w2, FieldOf(w2, "wages"), w.cents));
        items.push_back(std::make_unique<CTestPrintItem>(PRINTITEM_FORM, 0));
        items.back()->SetPrintManager(Federal()->GetPrintManager());
        items.back()->SetFormCopy(copies.back().get());
        theHostServices.AddPrintItem(items.back().get());
    }
    PrintOptions::PdfOutput = 1;
    CTestDC reference(2550, 3300, 300, true);
    CPdfPageWriter::SetLetterMapping(reference);
    BuildPrintPages(&reference);
    ASSERT_EQ(CountPrintPages(), 3);
    for (const int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        CTestDC dc(2550, 3300, 300, true);
        CPdfPageWriter::SetLetterMapping(dc);
        EXPECT_TRUE(RenderPrintPage(&dc, page, FALSE));
        EXPECT_NE(dc.FindText(wages[page - 1].shown), nullptr) << "the copy was printed uncalculated";
    }
    EmptyPrintList();
}

TEST_F(PrintListTest, PagesAreNumberedAcrossTheItemsInListOrder)
{
    Federal()->GetPrintManager()->QueueCopy(CopyOf(Forms(), "USF1040"));
    auto engine = EngineItem("engine", 3);
    auto last = EngineItem("last", 1);
    theHostServices.AddPrintItem(engine.get());
    theHostServices.AddPrintItem(last.get());
    PrintOptions::PdfOutput = 1;
    CTestDC reference(2550, 3300, 300, true);
    CPdfPageWriter::SetLetterMapping(reference);
    BuildPrintPages(&reference);
    ASSERT_EQ(CountPrintPages(), 6);
    const struct
    {
        int page;
        const char* text; // a text only that page draws
    } rows[] = {
        {1, "Filing Status"}, {2, "Sign Here"},     {3, "engine page 1"},
        {4, "engine page 2"}, {5, "engine page 3"}, {6, "last page 1"},
    };
    for (const auto& row : rows) {
        CTestDC dc(2550, 3300, 300, true);
        CPdfPageWriter::SetLetterMapping(dc);
        EXPECT_TRUE(RenderPrintPage(&dc, row.page, FALSE)) << row.page;
        EXPECT_NE(dc.FindText(row.text), nullptr) << row.page;
        for (const auto& other : rows) {
            if (other.page != row.page) {
                EXPECT_EQ(dc.FindText(other.text), nullptr) << row.page << " draws " << other.text;
            }
        }
    }
    CTestDC past(2550, 3300, 300, true);
    EXPECT_FALSE(RenderPrintPage(&past, 7, FALSE));
    EXPECT_TRUE(past.Calls().empty());
}

TEST_F(PrintListTest, AnEmptyListHasNoPages)
{
    CTestDC dc(2550, 3300, 300, true);
    BuildPrintPages(&dc);
    EXPECT_EQ(CountPrintPages(), 0);
    EXPECT_FALSE(RenderPrintPage(&dc, 1, FALSE));
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_EQ(LookupPrintItem(0).item, nullptr);
}

TEST_F(PrintListTest, TheListKnowsTheModuleOfEachItem)
{
    Federal()->GetPrintManager()->QueueCopy(CopyOf(Forms(), "USF1040"));
    const PrintItemLookup lookup = LookupPrintItem(0);
    ASSERT_NE(lookup.item, nullptr);
    EXPECT_EQ(lookup.printManager, Federal()->GetPrintManager());
    EXPECT_EQ(lookup.module, Federal());
    EmptyPrintList();
    EXPECT_EQ(CountPrintItems(), 0);
    EXPECT_EQ(Federal()->GetPrintManager()->GetQueuedCount(), 0);
}

TEST_F(PrintListTest, APdfIsOpenedAfterwardsOnlyWhenAsked)
{
    std::vector<std::string> opened;
    SetShellHandlerForTests([&](const std::string& kind, const std::string& target, const std::vector<std::string>&) {
        opened.push_back(kind + " " + target);
        return true;
    });
    auto engine = EngineItem("engine", 2);
    ASSERT_TRUE(PrepareTaxPrint());
    for (const BOOL open : {FALSE, TRUE}) {
        theHostServices.AddPrintItem(engine.get());
        const std::string path = TestPath(open ? "opened.pdf" : "written.pdf");
        EXPECT_TRUE(WritePrintListToPdf("Forms", path, open));
        EXPECT_EQ(PdfPageCount(path), 2);
        EXPECT_NE(Squeeze(PdfPageText(path, 2)).find("engine page 2"), std::string::npos);
        EmptyPrintList();
    }
    EXPECT_EQ(opened, std::vector<std::string>{"document " + TestPath("opened.pdf")});
}

TEST_F(PrintListTest, APdfNoViewerTakesIsReportedWithWhereItWasWritten)
{
    SetShellHandlerForTests([](const std::string&, const std::string&, const std::vector<std::string>&) {
        return false; // no program on this computer opens PDF files
    });
    auto engine = EngineItem("engine", 1);
    ASSERT_TRUE(PrepareTaxPrint());
    theHostServices.AddPrintItem(engine.get());
    const std::string path = TestPath("viewed.pdf");
    ModalScript script;
    script.Answer(IDOK);
    EXPECT_TRUE(WritePrintListToPdf("Forms", path, TRUE));
    EXPECT_EQ(PdfPageCount(path), 1);
    EXPECT_EQ(script.Count(), 0u); // the desktop answers later
    PumpWaitingMessages();
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_NE(script.Texts()[0].find("saved as " + path), std::string::npos) << script.Texts()[0];
    EXPECT_NE(script.Texts()[0].find("No program to view PDF files"), std::string::npos);
}

TEST_F(PrintListTest, APdfThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    auto engine = EngineItem("engine", 1);
    theHostServices.AddPrintItem(engine.get());
    ASSERT_TRUE(PrepareTaxPrint());
    const std::string missingFolder = TestPath("no such folder/return.pdf");
    const std::string full = TestPath("full.pdf");
    ModalScript script;
    script.Answer(IDOK).Answer(IDOK);
    EXPECT_FALSE(WritePrintListToPdf("Forms", missingFolder, FALSE));
    // A disk that fills up while the file is written.
    FileFaults::FailWritesAfter(100);
    EXPECT_FALSE(WritePrintListToPdf("Forms", full, FALSE));
    FileFaults::Clear();
    ASSERT_EQ(script.Count(), 2u);
    EXPECT_EQ(script.Texts()[0], "Unable to create PDF file " + missingFolder + ".");
    EXPECT_EQ(script.Texts()[1], "Unable to close PDF file " + full + ".\n\nThe disk is full.");
    EXPECT_EQ(script.ShownModals()[1].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_FALSE(FileExists(full));
    EXPECT_FALSE(thePdfPageWriter.IsPdfOpen());
}

TEST_F(PrintListTest, PdfOutputWritesTheFileAndEmptiesTheList)
{
    auto engine = EngineItem("engine", 1);
    theHostServices.AddPrintItem(engine.get());
    PrintOptions::PdfOutput = 1;
    PrintOptions::PdfPath = TestPath("forms.pdf");
    RunPrintOutput("Custom Forms");
    EXPECT_EQ(PdfPageCount(PrintOptions::PdfPath), 1);
    EXPECT_EQ(PdfInfo(PrintOptions::PdfPath, "Title"), "2007 Custom Forms"); // a return without names
    EXPECT_EQ(CountPrintItems(), 0);
}

TEST_F(PrintListTest, PageFilesPrintInHiddenWindowsThatGoWithTheList)
{
    MainFrame();
    InstallLinkDispatcher(); // as the program does at start-up
    CTestPrintItem cover(PRINTITEM_HTML, 0);
    cover.path = "Federal Instructions/preporganizercover.htm";
    CTestPrintItem instructions(PRINTITEM_HTML, 0);
    instructions.path = "Federal Instructions/USWFilingInst.htm";
    theHostServices.AddPrintItem(&cover);
    theHostServices.AddPrintItem(&instructions);
    PrintOptions::PdfOutput = 1;
    CTestDC reference(2550, 3300, 300, true);
    CPdfPageWriter::SetLetterMapping(reference);
    BuildPrintPages(&reference);
    auto* coverWindow = dynamic_cast<CHTMLWnd*>(CWnd::FromHandle(cover.GetWindow()));
    auto* pageWindow = dynamic_cast<CHTMLWnd*>(CWnd::FromHandle(instructions.GetWindow()));
    ASSERT_TRUE(coverWindow && pageWindow);
    // The organizer's cover prints bare; any other page with its footer and numbers.
    EXPECT_EQ(coverWindow->m_nFooterMode, 0);
    EXPECT_FALSE(coverWindow->m_bPageNumbers);
    EXPECT_NE(pageWindow->m_nFooterMode, 0);
    EXPECT_TRUE(pageWindow->m_bPageNumbers);
    EXPECT_FALSE(pageWindow->IsWindowVisible());
    // The instructions take two pages at the test context's metrics (each byte half an em
    // wide, wider than a printer's fonts).
    EXPECT_EQ(instructions.GetPageCount(), 2);
    CTestDC page(2550, 3300, 300, true);
    CPdfPageWriter::SetLetterMapping(page);
    EXPECT_TRUE(RenderPrintPage(&page, cover.GetPageCount() + 1, FALSE));
    EXPECT_NE(page.FindText("Federal Paper Filing Instructions"), nullptr);
    const HWND handles[] = {cover.GetWindow(), instructions.GetWindow()};
    EmptyPrintList();
    for (HWND handle : handles)
        EXPECT_FALSE(IsWindow(handle));
    SetFollowLinkHandler({});
}

// Schedule A goes with the return only when line 40 is the itemized deduction: the
// sample's W-2 carries 1,900 of state tax to it, less than the standard 10,700, so it is
// kept but not filed until the user chooses to itemize; a copy asked for alone prints.
TEST_F(PrintListTest, ScheduleAIsPrintedWithTheReturnOnlyWhenTheReturnItemizes)
{
    EnterSampleReturn();
    CFormCopy* scheduleA = CopyOf(Forms(), "USSchA");
    ASSERT_NE(scheduleA, nullptr);
    ASSERT_EQ(MoneyOf(Forms(), "USSchA", "L5"), 1'900'00);
    const auto queuedWithTheReturn = [&] {
        EmptyPrintList();
        Federal()->GetPrintManager()->QueueReturn();
        bool queued = false;
        for (int i = 0; i < CountPrintItems(); ++i)
            queued |= LookupPrintItem(i).item->GetFormCopy() == scheduleA;
        EmptyPrintList();
        return queued;
    };
    EXPECT_FALSE(queuedWithTheReturn());
    Enter(Forms(), "USF1040", "ForceItemize", "X");
    ASSERT_EQ(MoneyOf(Forms(), "USF1040", "L40"), 1'900'00);
    EXPECT_TRUE(queuedWithTheReturn());
    Enter(Forms(), "USF1040", "ForceItemize", "");
    ASSERT_EQ(MoneyOf(Forms(), "USF1040", "L40"), 10'700'00);
    Federal()->GetPrintManager()->QueueCopy(scheduleA);
    EXPECT_EQ(CountPrintItems(), 1);
    EmptyPrintList();
}

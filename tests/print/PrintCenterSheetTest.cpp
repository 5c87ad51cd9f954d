// The Print Center's sheet and its pages as the user works them: the pages each mode
// shows, the check of the page in front when Print is pressed, what each page lists,
// and the choices kept for the taxpayer between runs.

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "interview/FieldEditSeams.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "print/PrintCenter.h"
#include "print/PrintCtrPropSheet.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/print/PrintTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr char kNoNumber[] =
    "You must specify the number of items to print. Please review the selected print settings.";
constexpr char kNoItems[] = "You must specify the items to print. Please review the selected print settings.";
constexpr char kTooManyCopies[] = "You can print at most 16 copies. Please enter a number of copies from 0 to 16.";

CPrintCtrPropSheet& SheetOf(ModalRequest& request)
{
    auto* sheet = dynamic_cast<CPrintCtrPropSheet*>(request.window);
    EXPECT_NE(sheet, nullptr);
    return *sheet;
}

std::vector<std::string> Items(const CCheckListBox& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i)
        items.push_back(list.GetText(i));
    return items;
}

std::vector<std::string> CheckedItems(const CCheckListBox& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetCheck(i) == BST_CHECKED)
            items.push_back(list.GetText(i));
    return items;
}

void CheckItem(CCheckListBox& list, const std::string& text)
{
    const int at = list.FindStringExact(-1, text);
    ASSERT_GE(at, 0) << text;
    list.SetCheck(at, BST_CHECKED);
}

class PrintCenterSheetTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        Enter(Forms(), "USF1040", "TPFName", "DANA");
        Enter(Forms(), "USF1040", "SSN", "123-45-6789");
    }
    void TearDown() override
    {
        SetFieldEditHooks({});
        PrintTest::TearDown();
    }
    // The taxpayer's values of the settings store, by key.
    std::map<std::string, std::string> TaxpayerValues()
    {
        const std::string prefix = CPrintCtrPage::TaxpayerSettings() + "/";
        std::map<std::string, std::string> values;
        for (const auto& [key, value] : settings.values)
            if (key.rfind(prefix, 0) == 0)
                values[key.substr(prefix.size())] = value;
        return values;
    }
};

} // namespace

TEST_F(PrintCenterSheetTest, EachModeShowsItsPagesTitleAndPrintButtonOnTheAskedPage)
{
    const std::vector<std::string> all = {"Print Return", "Print Reports", "Custom Print", "Print Blank Forms"};
    const struct
    {
        const char* name;
        int pageType;
        int mode;
        std::vector<std::string> tabs;
        const char* title;
        const char* print;
        int active;
    } rows[] = {
        {"first page", 0, kPrintCenterNormal, all, "Print Center", "&Print", 0},
        {"reports", 2, kPrintCenterNormal, all, "Print Center", "&Print", 1},
        {"custom", 3, kPrintCenterNormal, all, "Print Center", "&Print", 2},
        {"blank forms", 7, kPrintCenterNormal, all, "Print Center", "&Print", 3},
        {"no such page", 5, kPrintCenterNormal, all, "Print Center", "&Print", 0},
        {"one state", 0, kPrintCenterOneState, {"Print Return"}, "Print Center", "&Print", 0},
        {"save as PDF", 0, kPrintCenterSaveAsPdf, {"Save Return"}, "Save Return As PDF", "C&ontinue", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ModalScript script;
        script.Answer([&](ModalRequest& r) {
            CPrintCtrPropSheet& sheet = SheetOf(r);
            EXPECT_EQ(r.kind, ModalKind::PropertySheet);
            EXPECT_EQ(sheet.GetWindowText(), row.title);
            std::vector<std::string> tabs;
            for (int i = 0; i < sheet.GetTabControl()->GetItemCount(); ++i)
                tabs.push_back(sheet.GetTabControl()->GetItemText(i));
            EXPECT_EQ(tabs, row.tabs);
            EXPECT_EQ(sheet.GetDlgItemText(IDOK), row.print);
            EXPECT_EQ(sheet.GetDlgItemText(IDCANCEL), "&Cancel");
            EXPECT_EQ(sheet.GetDlgItemText(IDHELP), "&Help");
            EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
            EXPECT_EQ(sheet.GetActiveIndex(), row.active);
            return IDCANCEL;
        });
        EXPECT_EQ(CPrintCtrPropSheet::Run(row.pageType, row.mode).result, IDCANCEL);
    }
}

TEST_F(PrintCenterSheetTest, PrintIsRefusedUntilThePageInFrontAsksForSomething)
{
    State()->SetAttached(TRUE);
    ModalScript script;
    // The Return page: both numbers 0 is refused; federal 0 with state 2 is enough.
    script
        .Answer([](ModalRequest& r) {
            r.controlTexts[1104] = "0";
            r.controlTexts[1105] = "";
            return IDOK;
        })
        .Answer(IDOK)
        .Answer([](ModalRequest& r) {
            r.controlTexts[1105] = "2";
            return IDOK;
        });
    PrintCenterChoice choice = CPrintCtrPropSheet::Run(1, kPrintCenterNormal);
    ASSERT_EQ(script.Count(), 3u);
    EXPECT_EQ(script.Texts()[1], kNoNumber);
    EXPECT_EQ(script.ShownModals()[1].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(choice.result, IDOK);
    EXPECT_EQ(choice.closingPage, PrintCenterPage::Return);
    EXPECT_EQ(choice.federalCopies, "0");
    EXPECT_EQ(choice.stateCopies, "2");

    // The Reports page: nothing checked, then no copies, are refused in that order. The
    // Return page was shown first and asks too, yet the page in front stays in front.
    ModalScript reports;
    reports
        .Answer([](ModalRequest& r) {
            CPrintCtrPropSheet& sheet = SheetOf(r);
            EXPECT_TRUE(sheet.SetActivePage(1));
            return IDOK;
        })
        .Answer(IDOK)
        .Answer([](ModalRequest& r) {
            CPrintCtrPropSheet& sheet = SheetOf(r);
            EXPECT_EQ(sheet.GetActivePage(), &sheet.m_reports);
            CheckItem(sheet.m_reports.m_list, "Federal Paper Filing Instructions");
            sheet.m_reports.SetDlgItemText(1104, "0");
            return IDOK;
        })
        .Answer(IDOK)
        .Answer([](ModalRequest& r) {
            SheetOf(r).m_reports.SetDlgItemText(1104, "2");
            return IDOK;
        });
    choice = CPrintCtrPropSheet::Run(1, kPrintCenterNormal);
    ASSERT_EQ(reports.Count(), 5u);
    EXPECT_EQ(reports.Texts()[1], kNoItems);
    EXPECT_EQ(reports.Texts()[3], kNoNumber);
    EXPECT_EQ(choice.closingPage, PrintCenterPage::Reports);
    EXPECT_EQ(choice.copies, "2");
    EXPECT_EQ(choice.reportTitles, std::vector<std::string>{"Federal Paper Filing Instructions"});

    // The Custom page: one document and no form is enough.
    NewCopy(Forms(), "USDW2");
    ModalScript custom;
    custom.Answer([](ModalRequest& r) {
        CPrintCtrPropSheet& sheet = SheetOf(r);
        EXPECT_GT(sheet.m_custom.m_documents.GetCount(), 0);
        sheet.m_custom.m_documents.SetCheck(0, BST_CHECKED);
        return IDOK;
    });
    choice = CPrintCtrPropSheet::Run(3, kPrintCenterNormal);
    EXPECT_EQ(custom.Count(), 1u);
    EXPECT_EQ(choice.closingPage, PrintCenterPage::Custom);
}

// A number of copies above 16 is refused in the box it was typed in, on Print and on
// leaving the page: the message, the focus back in that box, the sheet open on the page
// and nothing stored; Print then goes on with the number corrected.
TEST_F(PrintCenterSheetTest, MoreThanSixteenCopiesAreRefusedInTheBoxTheyWereTypedIn)
{
    State()->SetAttached(TRUE);
    settings.values["Print/PrintReturn_Federal"] = "2";
    settings.values["Print/PrintReturn_State"] = "1";
    ModalScript script;
    script
        .Answer([](ModalRequest& r) {
            ShowAndActivateForTests(*r.window);
            SheetOf(r).m_return.SetDlgItemText(1105, "17");
            return IDOK;
        })
        .Answer(IDOK)
        .Answer([&](ModalRequest& r) {
            CPrintCtrPropSheet& sheet = SheetOf(r);
            PumpWaitingMessages();
            EXPECT_EQ(CWnd::GetFocus(), sheet.m_return.GetDlgItem(1105));
            EXPECT_EQ(sheet.GetActivePage(), &sheet.m_return);
            EXPECT_EQ(settings.values["Print/PrintReturn_State"], "1");
            EXPECT_FALSE(sheet.SetActivePage(1)); // refused again (answered next)
            EXPECT_EQ(sheet.GetActivePage(), &sheet.m_return);
            sheet.m_return.SetDlgItemText(1105, "16");
            return IDOK;
        })
        .Answer(IDOK);
    PrintCenterChoice choice = CPrintCtrPropSheet::Run(1, kPrintCenterNormal);
    ASSERT_EQ(script.Count(), 4u);
    for (size_t at : {1u, 3u})
        EXPECT_EQ(script.Texts()[at], kTooManyCopies);
    EXPECT_EQ(script.ShownModals()[1].style & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(choice.result, IDOK);
    EXPECT_EQ(choice.stateCopies, "16");
    EXPECT_EQ(settings.values["Print/PrintReturn_State"], "16");

    // A list page's copies: the same, and the Print Center's print goes on with them.
    ModalScript reports;
    reports
        .Answer([](ModalRequest& r) {
            ShowAndActivateForTests(*r.window);
            CPrintCtrPropSheet& sheet = SheetOf(r);
            CheckItem(sheet.m_reports.m_list, "Federal Paper Filing Instructions");
            sheet.m_reports.SetDlgItemText(1104, "20");
            return IDOK;
        })
        .Answer(IDOK)
        .Answer([&](ModalRequest& r) {
            CPrintCtrPropSheet& sheet = SheetOf(r);
            PumpWaitingMessages();
            EXPECT_EQ(CWnd::GetFocus(), sheet.m_reports.GetDlgItem(1104));
            EXPECT_EQ(settings.values.count("Print/PrintInstructions_Copies"), 0u);
            sheet.m_reports.SetDlgItemText(1104, "3");
            return IDOK;
        });
    choice = CPrintCtrPropSheet::Run(2, kPrintCenterNormal);
    ASSERT_EQ(reports.Count(), 3u);
    EXPECT_EQ(reports.Texts()[1], kTooManyCopies);
    EXPECT_EQ(choice.closingPage, PrintCenterPage::Reports);
    EXPECT_EQ(choice.copies, "3");
    EXPECT_EQ(settings.values["Print/PrintInstructions_Copies"], "3");
}

TEST_F(PrintCenterSheetTest, TheReturnPageKeepsItsNumbersAndLeavesTheStatesAloneWithoutAState)
{
    settings.values["Print/PrintReturn_Federal"] = "2";
    settings.values["Print/PrintReturn_State"] = "3";
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        CPrintCtrPropSheet& sheet = SheetOf(r);
        EXPECT_EQ(sheet.m_return.GetDlgItemText(1104), "2");
        EXPECT_EQ(sheet.m_return.GetDlgItemText(1105), "0");
        EXPECT_FALSE(sheet.m_return.GetDlgItem(1105)->IsWindowEnabled());
        r.controlTexts[1104] = "4";
        return IDOK;
    });
    CPrintCtrPropSheet::Run(0, kPrintCenterNormal);
    EXPECT_EQ(settings.values["Print/PrintReturn_Federal"], "4");
    EXPECT_EQ(settings.values["Print/PrintReturn_State"], "3");

    // One state's return asks for that state alone; saving as PDF says so.
    State()->SetAttached(TRUE);
    ModalScript oneState;
    oneState.Answer([](ModalRequest& r) {
        CPrintCtrPropSheet& sheet = SheetOf(r);
        EXPECT_EQ(sheet.m_return.GetDlgItemText(1104), "0");
        EXPECT_EQ(sheet.m_return.GetDlgItemText(1105), "1");
        EXPECT_TRUE(sheet.m_return.GetDlgItem(1105)->IsWindowEnabled());
        return IDCANCEL;
    });
    CPrintCtrPropSheet::Run(0, kPrintCenterOneState);
    ModalScript save;
    save.Answer([](ModalRequest& r) {
        CPrintCtrPropSheet& sheet = SheetOf(r);
        EXPECT_EQ(sheet.m_return.GetDlgItemText(1318), " Select Items to Save ");
        EXPECT_EQ(sheet.m_return.GetDlgItemText(1184).rfind("The save return tab provides", 0), 0u);
        return IDCANCEL;
    });
    CPrintCtrPropSheet::Run(0, kPrintCenterSaveAsPdf);
}

TEST_F(PrintCenterSheetTest, TheReportsPageListsWhatTheReturnHasInAlphabeticalOrder)
{
    std::vector<std::string> asked;
    FieldEditHooks hooks;
    hooks.isEFileModule = [&](const std::string& name) {
        asked.push_back(name);
        return true;
    };
    SetFieldEditHooks(hooks);
    ModalScript script;
    std::vector<std::string> plain, full;
    script.Answer([&](ModalRequest& r) {
        plain = Items(SheetOf(r).m_reports.m_list);
        return IDCANCEL;
    });
    CPrintCtrPropSheet::Run(2, kPrintCenterNormal);
    EXPECT_EQ(plain, (std::vector<std::string>{"Federal Electronic Filing Instructions",
                                               "Federal National Averages Comparison",
                                               "Federal Paper Filing Instructions", "Federal Prior Year Comparison",
                                               "Federal Tax Calculator 2008", "Federal Trendora 2008"}));

    // Depreciation, a joint return and an attached state add their titles.
    ASSERT_NE(NewCopy(Forms(), "USWDEPR"), nullptr);
    Select(Forms(), "USF1040", "FS2");
    State()->SetAttached(TRUE);
    script.Answer([&](ModalRequest& r) {
        full = Items(SheetOf(r).m_reports.m_list);
        return IDCANCEL;
    });
    CPrintCtrPropSheet::Run(2, kPrintCenterNormal);
    EXPECT_EQ(full, (std::vector<std::string>{
                        "California Electronic Filing Instructions", "California Paper Filing Instructions",
                        "Depreciation Summary - Current", "Depreciation Summary - Disposals",
                        "Depreciation Summary - Future", "Depreciation Summary - State",
                        "Federal Electronic Filing Instructions", "Federal Joint vs. Separate Comparison",
                        "Federal National Averages Comparison", "Federal Paper Filing Instructions",
                        "Federal Prior Year Comparison", "Federal Tax Calculator 2008", "Federal Trendora 2008"}));
    EXPECT_EQ(asked, std::vector<std::string>{"California"});
}

TEST_F(PrintCenterSheetTest, TheCustomPageListsEveryCopyAndKeepsTheTaxpayersChoiceWithoutStaleItems)
{
    CFormCopy* acme = NewCopy(Forms(), "USDW2");
    CFormCopy* birch = NewCopy(Forms(), "USDW2");
    ASSERT_TRUE(acme && birch);
    Enter(FieldOf(acme, "EmpName"), "Acme Tools");
    Enter(FieldOf(birch, "EmpName"), "Birch Labs");
    ASSERT_NE(NewCopy(Forms(), "USSchB"), nullptr);
    std::vector<std::string> forms, documents;
    ModalScript script;
    script.Answer([&](ModalRequest& r) {
        CPrintCtrPrintCustom& page = SheetOf(r).m_custom;
        forms = Items(page.m_forms);
        documents = Items(page.m_documents);
        CPrintCtrPage::CheckAll(page.m_forms, true);
        CPrintCtrPage::CheckAll(page.m_documents, true);
        page.SetDlgItemText(1104, "2");
        return IDOK;
    });
    PrintCenterChoice choice = CPrintCtrPropSheet::Run(3, kPrintCenterNormal);
    // Form 1040 can be chosen (the module has no "USF1040EZ" to stand for it), once;
    // each W-2 is an item of its own.
    EXPECT_EQ(std::count_if(forms.begin(), forms.end(),
                            [](const std::string& f) {
                                return f == "Federal Form 1040" || f.rfind("Federal Form 1040 - ", 0) == 0;
                            }),
              1)
        << ::testing::PrintToString(forms);
    // Schedule B is named by the return's names, as Form 1040 is.
    const auto form1040 = std::find_if(forms.begin(), forms.end(),
                                       [](const std::string& f) { return f.rfind("Federal Form 1040", 0) == 0; });
    ASSERT_NE(form1040, forms.end());
    EXPECT_NE(std::find(forms.begin(), forms.end(), "Federal Schedule B" + form1040->substr(17)), forms.end())
        << ::testing::PrintToString(forms);
    EXPECT_EQ(std::count_if(documents.begin(), documents.end(),
                            [](const std::string& d) { return d.find("Form W-2") != std::string::npos; }),
              2);
    EXPECT_EQ(choice.copies, "2");
    EXPECT_EQ(settings.values["Print/PrintCustom_Copies"], "2");
    EXPECT_EQ(std::count(choice.documentCopies.begin(), choice.documentCopies.end(), acme), 1);

    // A shorter choice later: only Birch's W-2. Unchecked items are null for the flow,
    // and nothing of the longer choice stays behind in the settings.
    const size_t saved = TaxpayerValues().size();
    EXPECT_GE(saved, 9u);
    std::vector<std::string> restored;
    script.Answer([&](ModalRequest& r) {
        CPrintCtrPrintCustom& page = SheetOf(r).m_custom;
        restored = CheckedItems(page.m_documents);
        CPrintCtrPage::CheckAll(page.m_forms, false);
        CPrintCtrPage::CheckAll(page.m_documents, false);
        for (size_t k = 0; k < page.m_documentCopies.size(); ++k)
            if (page.m_documentCopies[k] == birch)
                page.m_documents.SetCheck(static_cast<int>(k), BST_CHECKED);
        return IDOK;
    });
    choice = CPrintCtrPropSheet::Run(3, kPrintCenterNormal);
    EXPECT_EQ(restored.size(), documents.size());
    EXPECT_EQ(std::count(choice.documentCopies.begin(), choice.documentCopies.end(), nullptr),
              static_cast<long>(choice.documentCopies.size()) - 1);
    EXPECT_EQ(std::count(choice.formCopies.begin(), choice.formCopies.end(), nullptr),
              static_cast<long>(choice.formCopies.size()));
    const std::map<std::string, std::string> kept = TaxpayerValues();
    EXPECT_EQ(kept, (std::map<std::string, std::string>{{"CUST_DOC0", std::to_string(birch->GetFormId())},
                                                        {"CUST_DOC_CPY0", std::to_string(birch->GetCopyNumber())},
                                                        {"CUST_DOC_MOD0", "FEDERAL"}}));

    // Shown again only Birch's W-2 is checked; another taxpayer's return has no choice.
    script.Answer([&](ModalRequest& r) {
        EXPECT_EQ(CheckedItems(SheetOf(r).m_custom.m_forms), std::vector<std::string>{});
        const std::vector<std::string> checked = CheckedItems(SheetOf(r).m_custom.m_documents);
        EXPECT_EQ(checked.size(), 1u);
        if (!checked.empty()) {
            EXPECT_NE(checked[0].find("Birch Labs"), std::string::npos) << checked[0];
        }
        return IDCANCEL;
    });
    CPrintCtrPropSheet::Run(3, kPrintCenterNormal);
    Enter(Forms(), "USF1040", "SSN", "555-66-7777");
    script.Answer([&](ModalRequest& r) {
        EXPECT_TRUE(CheckedItems(SheetOf(r).m_custom.m_documents).empty());
        return IDCANCEL;
    });
    CPrintCtrPropSheet::Run(3, kPrintCenterNormal);
}

TEST_F(PrintCenterSheetTest, TheBlankFormsPageKeepsTheChosenFormsOfTheTaxpayer)
{
    std::vector<std::string> titles, ids;
    ModalScript script;
    script.Answer([&](ModalRequest& r) {
        CPrintCtrPrintBlankForms& page = SheetOf(r).m_blankForms;
        titles = Items(page.m_list);
        ids = page.m_formIds;
        CheckItem(page.m_list, "Schedule B - Interest and Ordinary Dividends");
        CheckItem(page.m_list, "Form W-2 - Wage and Tax Statement");
        CheckItem(page.m_list, "Form 1040 - U.S. Individual Income Tax Return");
        return IDOK;
    });
    PrintCenterChoice choice = CPrintCtrPropSheet::Run(7, kPrintCenterNormal);
    // Both lists of the module, sorted, each id beside its title.
    EXPECT_EQ(titles, (std::vector<std::string>{"Form 1040 - U.S. Individual Income Tax Return",
                                                "Form W-2 - Wage and Tax Statement", "Schedule A - Itemized Deductions",
                                                "Schedule B - Interest and Ordinary Dividends",
                                                "Schedule C - Profit or Loss From Business"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"USF1040", "USDW2", "USSchA", "USSchB", "USSCHC"}));
    EXPECT_EQ(choice.blankFormIds, ids);
    EXPECT_EQ(choice.blankFormChosen, (std::vector<int>{1, 1, 0, 1, 0}));

    script.Answer([&](ModalRequest& r) {
        CPrintCtrPrintBlankForms& page = SheetOf(r).m_blankForms;
        EXPECT_EQ(CheckedItems(page.m_list).size(), 3u);
        CPrintCtrPage::CheckAll(page.m_list, false);
        CheckItem(page.m_list, "Schedule C - Profit or Loss From Business");
        return IDOK;
    });
    choice = CPrintCtrPropSheet::Run(7, kPrintCenterNormal);
    EXPECT_EQ(choice.blankFormChosen, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(TaxpayerValues(), (std::map<std::string, std::string>{{"BLANK_FORM_ID0", "USSCHC"}}));
}

TEST(BlankFormListTest, ReadsPairsUntilTheEmptyTextAndStopsWhereABlockIsCut)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    const struct
    {
        const char* name;
        std::string block;
        Pairs pairs;
    } rows[] = {
        {"two pairs", std::string("Form A\0A1\0Form B\0B1\0\0", 22), {{"Form A", "A1"}, {"Form B", "B1"}}},
        {"empty", std::string(), {}},
        {"ends early", std::string("Form A\0A1\0\0Form B\0B1\0\0", 23), {{"Form A", "A1"}}},
        {"id cut", std::string("Form A\0A1\0Form B\0B1", 19), {{"Form A", "A1"}}},
        {"title cut", std::string("Form A\0A1\0Form", 14), {{"Form A", "A1"}}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CPrintCtrPrintBlankForms::ReadBlankFormList(row.block), row.pairs) << row.name;
}

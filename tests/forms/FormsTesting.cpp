#include "tests/forms/FormsTesting.h"

#include "core/ModuleManager.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "platform/window/TreeCtrl.h"
#include "tests/modules/ModuleHarness.h"

#include <functional>

void FormsTest::SetUp()
{
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    ASSERT_TRUE(theModuleManager.LoadModules());
    ASSERT_NE(Federal(), nullptr);
}

void FormsTest::TearDown()
{
    theModuleManager.UnloadAll();
    theReturnFile.Close();
}

CTaxModule* FormsTest::Federal()
{
    return theModuleManager.GetFederal();
}

CFormManager* FormsTest::Forms()
{
    return Federal()->GetFormManager();
}

WORD FormsTest::FormId(const char* form)
{
    return Forms()->FindForm(form);
}

CFormCopy* FormsTest::Copy(const char* form, WORD position)
{
    return CopyOf(Forms(), form, position);
}

CFormField* FormsTest::Field(CFormCopy* copy, const char* name, WORD occurrence)
{
    return FieldOf(copy, name, occurrence);
}

CFormCopy* EnterSampleReturn(CFormManager* f)
{
    Select(f, "USF1040", "FS2");
    Enter(f, "USF1040", "TPFName", "Dana");
    Enter(f, "USF1040", "TPLName", "Reyes");
    Enter(f, "USF1040", "SSN", "123-45-6789");
    Enter(f, "USF1040", "SPFName", "Kim");
    Enter(f, "USF1040", "SPLName", "Reyes");
    Enter(f, "USF1040", "SPSSN", "987-65-4321");
    Enter(f, "USF1040", "Address", "1200 Harbor Street");
    Enter(f, "USF1040", "City", "Sacramento");
    Enter(f, "USF1040", "State", "CA");
    Enter(f, "USF1040", "Zip", "95814");
    Enter(f, "USF1040", "DepName", "Alex Reyes", 1);
    Enter(f, "USF1040", "DepSSN", "555-12-3456", 1);
    Enter(f, "USF1040", "DepRel", "Daughter", 1);
    Check(f, "USF1040", "PresElecTP");
    Enter(f, "USF1040", "L8b", "250.00");
    Enter(f, "USF1040", "L65", "1,200.00");
    Enter(f, "USF1040", "TPOccupation", "Engineer");
    Enter(f, "USF1040", "TPSignDate", "4/10/2008");
    Enter(f, "USF1040", "DayPhone", "(916)555-0142");
    CFormCopy* w2 = NewCopy(f, "USDW2");
    EXPECT_NE(w2, nullptr);
    if (!w2)
        return nullptr;
    Enter(FieldOf(w2, "EmpName"), "Acme Tools");
    Enter(FieldOf(w2, "EmpAdd"), "400 Industrial Way");
    Enter(FieldOf(w2, "EmpCity"), "Sacramento");
    Enter(FieldOf(w2, "EmpState"), "CA");
    Enter(FieldOf(w2, "EmpZip"), "95811");
    Enter(FieldOf(w2, "EIN"), "12-3456789");
    Enter(FieldOf(w2, "wages"), "52,000.00");
    Enter(FieldOf(w2, "wh"), "6,100.00");
    Enter(FieldOf(w2, "sswages"), "52,000.00");
    Enter(FieldOf(w2, "sswh"), "3,224.00");
    Enter(FieldOf(w2, "St1"), "CA");
    Enter(FieldOf(w2, "STWages1"), "52,000.00");
    Enter(FieldOf(w2, "STWH1"), "1,900.00");
    Enter(FieldOf(w2, "Code1"), "D");
    Enter(FieldOf(w2, "Other1"), "2,600.00");
    Check(f, "USDW2", "Pension");
    return w2;
}

HTREEITEM FindTreeItem(CTreeCtrl& tree, const std::string& text)
{
    std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM item) -> HTREEITEM {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == text)
                return item;
            if (HTREEITEM found = walk(tree.GetChildItem(item)))
                return found;
        }
        return nullptr;
    };
    return walk(tree.GetRootItem());
}

std::vector<std::string> TreeItemTexts(CTreeCtrl& tree)
{
    std::vector<std::string> texts;
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            texts.push_back(std::string(2 * static_cast<size_t>(depth), ' ') + tree.GetItemText(item));
            walk(tree.GetChildItem(item), depth + 1);
        }
    };
    walk(tree.GetRootItem(), 0);
    return texts;
}

std::vector<NamedCopy> EnterSampleFilingAndReportForms(CFormManager* f)
{
    const auto copy = [f](const char* form) {
        CFormCopy* made = CopyOf(f, form);
        return made ? made : NewCopy(f, form);
    };
    CFormCopy* amended = copy("USF1040X");
    Check(f, "USF1040X", "KeepOriginal");
    Enter(FieldOf(EnterW2(f, "38,500.00", "4,200.00", true), "EmpName"), "Harbor Clinic");
    Enter(f, "USF1040X", "Explain", "The spouse's Form W-2 from Harbor Clinic arrived after the return was filed.");
    CFormCopy* extension = copy("USF4868");
    Enter(f, "USF4868", "L7", "500");
    CFormCopy* priorYear = copy("USWPriorYr");
    for (const auto& [field, amount] : {std::pair{"PYWages", "84,000.00"},
                                        {"PYInterest", "310.00"},
                                        {"PYIncome", "84,310.00"},
                                        {"PYAGI", "84,310.00"},
                                        {"PYDeduct", "10,300.00"},
                                        {"PYExempt", "9,900.00"},
                                        {"PYTaxable", "64,110.00"},
                                        {"PYTax", "8,749.00"},
                                        {"PYTotalTax", "8,749.00"},
                                        {"PYPayments", "9,500.00"},
                                        {"PYRefundOwe", "751.00"}})
        Enter(f, "USWPriorYr", field, amount);
    return {{extension, "4868"},
            {amended, "1040x"},
            {copy("USDW4"), "w4"},
            {priorYear, "prior-year"},
            {copy("USWJtVsSep"), "joint-vs-separate"},
            {copy("USWFAFSAIntro"), "financial-aid"},
            {copy("USWTAXCALC"), "tax-calculator-2008"}};
}

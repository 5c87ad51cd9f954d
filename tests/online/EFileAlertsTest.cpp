// The alerts of a return as the review and the e-file alerts list them (each with the
// link to its field), and the e-file check that refuses to send a return that has one.
// Each row is a complete return missing one thing.

#include "core/Helpers.h"
#include "core/ModuleHelpers.h"
#include "core/TaxModule.h"
#include "interview/AlertList.h"
#include "online/EFileCopy.h"
#include "platform/system/Text.h"
#include "tests/modules/ModuleHarness.h"
#include "tests/online/EFileTesting.h"
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct ListedAlert
{
    std::string caption;
    std::string link;
    bool operator==(const ListedAlert&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ListedAlert& alert)
{
    return out << "{" << alert.caption << " -> " << alert.link << "}";
}

class EFileAlertsTest : public EFileTest
{
public:
    // The rows of the table change the return through these.
    using EFileTest::Forms;
    void Set(const char* form, const char* field, const std::string& text, WORD row = 0)
    {
        Enter(Forms(), form, field, text, row);
    }

protected:
    void SetUp() override
    {
        EFileTest::SetUp();
        LoadModules();
    }
    // A single return with everything e-file needs: names, a valid number, the home
    // address, a W-2 with its employer's number, a dependent with number and relationship.
    void CompleteReturn()
    {
        Set("USF1040", "SSN", "123-45-6789");
        EnterFilerAndAddress(Forms());
        EnterW2(Forms(), "41,250.00", "4,100.00");
        EnterDependent(Forms(), 1, "Cara Reyes");
        Set("USF1040", "DepSSN", "234-56-7890", 1);
        Mark("FedEF");
        Choose("FEDONLY");
    }
    // The list as the pages show it: each item's words and its link.
    std::vector<ListedAlert> Listed()
    {
        std::vector<ListedAlert> alerts;
        const std::string page = BuildAlertList(theModuleManager);
        // An item of a form the Forms view cannot show has no link: "-" stands for it.
        static const std::regex item(R"re(<li>(?:<a href="([^"]*)">([^<]*)</a>|([^<]*) \(entered on the interview's pages\)))re");
        for (auto it = std::sregex_iterator(page.begin(), page.end(), item); it != std::sregex_iterator(); ++it)
            alerts.push_back((*it)[3].matched ? ListedAlert{(*it)[3], "-"} : ListedAlert{(*it)[2], (*it)[1]});
        return alerts;
    }
};

} // namespace

TEST_F(EFileAlertsTest, EachMissingThingIsListedWithTheLinkToItsFieldAndStopsTheFiling)
{
    struct Row
    {
        std::string name;
        std::function<void(EFileAlertsTest&)> change;
        std::vector<ListedAlert> listed;
    };
    std::vector<Row> rows = {
        {"a complete return", [](EFileAlertsTest&) {}, {}},
        {"no number", [](EFileAlertsTest& t) { t.Set("USF1040", "SSN", ""); },
         {{"Your social security number is missing", "taxform:USF1040,1,SSN"}}},
        {"no street", [](EFileAlertsTest& t) { t.Set("USF1040", "Address", ""); },
         {{"Your home address (number and street) is missing", "taxform:USF1040,1,ADDRESS"}}},
        {"no city", [](EFileAlertsTest& t) { t.Set("USF1040", "City", ""); },
         {{"The city of your home address is missing", "taxform:USF1040,1,CITY"}}},
        {"no state", [](EFileAlertsTest& t) { t.Set("USF1040", "State", ""); },
         {{"The state of your home address is missing", "taxform:USF1040,1,STATE"}}},
        {"no ZIP code", [](EFileAlertsTest& t) { t.Set("USF1040", "Zip", ""); },
         {{"The ZIP code of your home address is missing", "taxform:USF1040,1,ZIP"}}},
        {"a joint return without the spouse",
         [](EFileAlertsTest& t) { Select(t.Forms(), "USF1040", "FS2"); },
         {{"Your spouse's first name is missing", "taxform:USF1040,1,SPFNAME"},
          {"Your spouse's last name is missing", "taxform:USF1040,1,SPLNAME"},
          {"Your spouse's social security number is missing", "taxform:USF1040,1,SPSSN"}}},
        {"a joint return without the spouse's number",
         [](EFileAlertsTest& t) {
             Select(t.Forms(), "USF1040", "FS2");
             t.Set("USF1040", "SPFName", "Sam");
             t.Set("USF1040", "SPLName", "Reyes");
         },
         {{"Your spouse's social security number is missing", "taxform:USF1040,1,SPSSN"}}},
        {"a dependent without a number", [](EFileAlertsTest& t) { t.Set("USF1040", "DepSSN", "", 1); },
         {{"A dependent's social security number is missing", "taxform:USF1040,1,DEPSSN(1)"}}},
        {"a second dependent without a relationship",
         [](EFileAlertsTest& t) {
             t.Set("USF1040", "DepName", "Eli Reyes", 2);
             t.Set("USF1040", "DepSSN", "234-56-7891", 2);
         },
         {{"A dependent's relationship to you is missing", "taxform:USF1040,1,DEPREL(2)"}}},
        {"a child marked for the credit without a date of birth",
         [](EFileAlertsTest& t) { t.Set("USF1040", "DepCTC", "1", 1); },
         {{"The date of birth of a child marked for the child tax credit is missing",
           "taxform:USF1040,1,DEPDOB(1)"}}},
        // A box of column (4) the credit does not count: the alert names the dependent and
        // why, and leads to the box.
        {"a parent marked for the credit",
         [](EFileAlertsTest& t) {
             t.Set("USF1040", "DepRel", "Parent", 1);
             t.Set("USF1040", "DepDOB", "01/02/1940", 1);
             t.Set("USF1040", "DepCTC", "1", 1);
         },
         {{"Not counted for the child tax credit: Cara Reyes was born 01/02/1940 and is your parent; a qualifying "
           "child is under 17 at the end of 2007 and your child, stepchild, foster child, brother, sister or a "
           "descendant of one",
           "taxform:USF1040,1,DEPCTC(1)"}}},
        {"a son 17 at the end of 2007 marked for the credit",
         [](EFileAlertsTest& t) {
             t.Set("USF1040", "DepDOB", "12/31/1990", 1);
             t.Set("USF1040", "DepCTC", "1", 1);
         },
         {{"Not counted for the child tax credit: Cara Reyes was born 12/31/1990; a qualifying child is under 17 "
           "at the end of 2007",
           "taxform:USF1040,1,DEPCTC(1)"}}},
        {"a son 16 at the end of 2007 marked for the credit",
         [](EFileAlertsTest& t) {
             t.Set("USF1040", "DepDOB", "01/01/1991", 1);
             t.Set("USF1040", "DepCTC", "1", 1);
         },
         {}},
        {"a parent whose date of birth is not given marked for the credit",
         [](EFileAlertsTest& t) {
             t.Set("USF1040", "DepRel", "Parent", 1);
             t.Set("USF1040", "DepCTC", "1", 1);
         },
         {{"The date of birth of a child marked for the child tax credit is missing", "taxform:USF1040,1,DEPDOB(1)"},
          {"Not counted for the child tax credit: Cara Reyes is your parent; a qualifying child is your child, "
           "stepchild, foster child, brother, sister or a descendant of one",
           "taxform:USF1040,1,DEPCTC(1)"}}},
        {"a box checked on a row without a dependent", [](EFileAlertsTest& t) { t.Set("USF1040", "DepCTC", "1", 2); },
         {{"Not counted for the child tax credit: Row 2 of line 6c names no dependent",
           "taxform:USF1040,1,DEPCTC(2)"}}},
        {"area 000", [](EFileAlertsTest& t) { t.Set("USF1040", "SSN", "000-45-6789"); },
         {{"Your social security number cannot be valid", "taxform:USF1040,1,SSN"}}},
        {"area 666", [](EFileAlertsTest& t) { t.Set("USF1040", "SSN", "666-45-6789"); },
         {{"Your social security number cannot be valid", "taxform:USF1040,1,SSN"}}},
        {"area 900 and above outside the IRS's groups",
         [](EFileAlertsTest& t) { t.Set("USF1040", "SSN", "912-45-6789"); },
         {{"Your social security number cannot be valid", "taxform:USF1040,1,SSN"}}},
        {"group 00", [](EFileAlertsTest& t) { t.Set("USF1040", "SSN", "123-00-6789"); },
         {{"Your social security number cannot be valid", "taxform:USF1040,1,SSN"}}},
        {"serial 0000", [](EFileAlertsTest& t) { t.Set("USF1040", "SSN", "123-45-0000"); },
         {{"Your social security number cannot be valid", "taxform:USF1040,1,SSN"}}},
        {"a spouse's number that cannot be valid",
         [](EFileAlertsTest& t) {
             Select(t.Forms(), "USF1040", "FS2");
             t.Set("USF1040", "SPFName", "Sam");
             t.Set("USF1040", "SPLName", "Reyes");
             t.Set("USF1040", "SPSSN", "987-65-4321");
         },
         {{"Your spouse's social security number cannot be valid", "taxform:USF1040,1,SPSSN"}}},
        {"a dependent's number that cannot be valid",
         [](EFileAlertsTest& t) { t.Set("USF1040", "DepSSN", "234-56-0000", 1); },
         {{"A dependent's social security number cannot be valid", "taxform:USF1040,1,DEPSSN(1)"}}},
        {"a W-2 without its employer's number",
         [](EFileAlertsTest& t) {
             CFormCopy* w2 = EnterW2(t.Forms(), "1,000.00", "0.00");
             Enter(FieldOf(w2, "EIN"), "");
         },
         {{"Forms W-2 without the employer's identification number", "taxform:USDW2,2,EIN"}}},
        // A W-2 or a business marked as the spouse's is left out of a return not filed
        // jointly: the alert leads to each one's mark.
        {"a spouse's W-2 on a separate return",
         [](EFileAlertsTest& t) {
             Select(t.Forms(), "USF1040", "FS3");
             t.Set("USF1040", "SPFName", "Sam");
             t.Set("USF1040", "SPLName", "Reyes");
             t.Set("USF1040", "SPSSN", "234-56-7891");
             EnterW2(t.Forms(), "38,000.00", "2,800.00", true);
         },
         {{"Form W-2 marked as your spouse's, left out of a return not filed jointly", "taxform:USDW2,2,SPOUSE"}}},
        {"a spouse's W-2 on a joint return",
         [](EFileAlertsTest& t) {
             Select(t.Forms(), "USF1040", "FS2");
             t.Set("USF1040", "SPFName", "Sam");
             t.Set("USF1040", "SPLName", "Reyes");
             t.Set("USF1040", "SPSSN", "234-56-7891");
             EnterW2(t.Forms(), "38,000.00", "2,800.00", true);
         },
         {}},
        {"a spouse's business on a single return",
         [](EFileAlertsTest& t) {
             CFormCopy* business = NewCopy(t.Forms(), "USSCHC");
             Enter(FieldOf(business, "L1"), "20,000.00");
             Enter(FieldOf(business, "Spouse"), "1");
         },
         {{"Schedule C marked as your spouse's business, left out of a return not filed jointly",
           "taxform:USSCHC,1,SPOUSE"}}},
        {"a PIN without last year's AGI",
         [](EFileAlertsTest& t) {
             Select(t.Forms(), "USFInterview", "SignPINYes");
             t.Set("USFInterview", "eftpbdate", "03/14/1970");
         },
         {{"Your self-select PIN needs last year's adjusted gross income", "taxform:USWPRIORYR,1,PYAGI"}}},
        {"a PIN without the date of birth",
         [](EFileAlertsTest& t) {
             Select(t.Forms(), "USFInterview", "SignPINYes");
             t.Set("USWPriorYr", "PYAGI", "0");
         },
         {{"Your self-select PIN needs your date of birth", "-"}}},
    };
    // The IRS's own numbers in area 9XX: an individual taxpayer identification number
    // (groups 70-89) at each place, an adoption taxpayer identification number (group 93)
    // for a dependent only.
    struct Place
    {
        const char* name;
        std::function<void(EFileAlertsTest&, const std::string&)> enter;
        ListedAlert alert;
        bool adoption;
    };
    const Place places[] = {
        {"you",
         [](EFileAlertsTest& t, const std::string& n) { t.Set("USF1040", "SSN", n); },
         {"Your social security number cannot be valid", "taxform:USF1040,1,SSN"},
         false},
        {"your spouse",
         [](EFileAlertsTest& t, const std::string& n) {
             Select(t.Forms(), "USF1040", "FS2");
             t.Set("USF1040", "SPFName", "Sam");
             t.Set("USF1040", "SPLName", "Reyes");
             t.Set("USF1040", "SPSSN", n);
         },
         {"Your spouse's social security number cannot be valid", "taxform:USF1040,1,SPSSN"},
         false},
        {"a dependent",
         [](EFileAlertsTest& t, const std::string& n) { t.Set("USF1040", "DepSSN", n, 1); },
         {"A dependent's social security number cannot be valid", "taxform:USF1040,1,DEPSSN(1)"},
         true},
    };
    const struct
    {
        const char* kind;
        const char* number;
        bool adoption;
    } kinds[] = {{"ITIN 9XX-7X", "912-73-4567", false},
                 {"ITIN 9XX-8X", "987-88-1234", false},
                 {"ATIN 9XX-93", "934-93-5678", true}};
    for (const Place& place : places)
        for (const auto& kind : kinds) {
            const bool issued = !kind.adoption || place.adoption;
            rows.push_back({std::string(kind.kind) + " for " + place.name,
                            [&place, number = std::string(kind.number)](EFileAlertsTest& t) { place.enter(t, number); },
                            issued ? std::vector<ListedAlert>{} : std::vector<ListedAlert>{place.alert}});
        }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(theModuleManager.NewReturn());
        CompleteReturn();
        row.change(*this);
        EXPECT_EQ(Listed(), row.listed);
        // The e-file check sends only the return without alerts; refused from a menu
        // (no page to go on to), it says why.
        ModalScript script;
        if (!row.listed.empty())
            script.Answer(IDOK);
        EXPECT_EQ(CheckEFileAllowed(nullptr, true), row.listed.empty());
        EXPECT_EQ(Federal()->GetFieldInt("Otherma"), row.listed.empty() ? 0 : 1);
        if (!row.listed.empty()) {
            ASSERT_EQ(script.Texts().size(), 1u);
            EXPECT_NE(script.Texts()[0].find("alerts that e-file refuses"), std::string::npos);
        }
    }
}

// Form 1040X line 24 is a part of line 22's overpayment: more than line 22 is an alert
// that names both figures and leads to line 24, whose entry stays as typed; at most line
// 22 it is gone.
TEST_F(EFileAlertsTest, AnAmendedReturnApplyingMoreThanItsOverpaymentIsAnAlert)
{
    ASSERT_TRUE(theModuleManager.NewReturn());
    CompleteReturn();
    ASSERT_NE(NewCopy(Forms(), "USF1040X"), nullptr);
    // The return as filed taxed 500: the amended one owes more, line 22 is 0.
    Set("USF1040X", "A6", "500.00");
    Set("USF1040X", "L24", "100.00");
    ASSERT_EQ(MoneyOf(Forms(), "USF1040X", "L22"), 0);
    EXPECT_EQ(Listed(), (std::vector<ListedAlert>{{"Form 1040X line 24 applies $100.00 to your 2008 estimated "
                                                   "tax, more than the $0.00 overpaid on line 22",
                                                   "taxform:USF1040X,1,L24"}}));
    EXPECT_EQ(MoneyOf(Forms(), "USF1040X", "L24"), 100'00);
    EXPECT_EQ(MoneyOf(Forms(), "USF1040X", "L23"), 0);
    EXPECT_EQ(Federal()->GetFieldInt("AllAlerts"), 1);

    // The return as filed taxed 9,000: the amended one is overpaid, and line 24 may take
    // all of it, not a cent more.
    Set("USF1040X", "A6", "9,000.00");
    const int64_t overpaid = MoneyOf(Forms(), "USF1040X", "L22");
    ASSERT_GT(overpaid, 100'00);
    EXPECT_EQ(Listed(), std::vector<ListedAlert>{});
    Set("USF1040X", "L24", FormatMoney(0, overpaid));
    EXPECT_EQ(Listed(), std::vector<ListedAlert>{});
    Set("USF1040X", "L24", FormatMoney(0, overpaid + 1));
    EXPECT_EQ(Listed(), (std::vector<ListedAlert>{{"Form 1040X line 24 applies $" + FormatMoney(0, overpaid + 1) +
                                                       " to your 2008 estimated tax, more than the $" +
                                                       FormatMoney(0, overpaid) + " overpaid on line 22",
                                                   "taxform:USF1040X,1,L24"}}));
}

// A sale dated sold before it was acquired is wrong in one of its dates: the alert names
// the sale and leads to its date sold, while the sale still counts on Schedule D. A sale
// on the day it was bought, or acquired on various dates, is no alert.
TEST_F(EFileAlertsTest, ASaleSoldBeforeItWasAcquiredIsAnAlertNamingIt)
{
    struct Row
    {
        const char* name;
        const char* acquired;
        const char* sold;
        bool alert;
    };
    const Row rows[] = {
        {"sold before it was acquired", "10/01/2007", "05/01/2007", true},
        {"sold a day before it was acquired", "05/02/2007", "05/01/2007", true},
        {"sold the day it was acquired", "05/01/2007", "05/01/2007", false},
        {"sold after it was acquired", "10/01/2006", "05/01/2007", false},
        {"acquired on various dates", "Various", "05/01/2007", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(theModuleManager.NewReturn());
        CompleteReturn();
        CFormCopy* sale = NewCopy(Forms(), "USDCAPGAIN");
        ASSERT_NE(sale, nullptr);
        Enter(FieldOf(sale, "PROPERTY"), "100 sh Acme Tools");
        Enter(FieldOf(sale, "ACQUIRED"), row.acquired);
        Enter(FieldOf(sale, "SOLD"), row.sold);
        Enter(FieldOf(sale, "SALES"), "2,500.00");
        Enter(FieldOf(sale, "BASIS"), "2,000.00");
        const std::vector<ListedAlert> expected = {
            {"Capital gain or loss sold before the date it was acquired", "taxform:USDCAPGAIN,1,SOLD"}};
        EXPECT_EQ(Listed(), row.alert ? expected : std::vector<ListedAlert>{});
        EXPECT_EQ(BuildAlertList(theModuleManager).find("Capital Gain or Loss - 100 sh Acme Tools") !=
                      std::string::npos,
                  row.alert);
        EXPECT_EQ(MoneyOf(Forms(), "USSchD", "L16"), 500'00);
        EXPECT_EQ(Federal()->GetFieldInt("AllAlerts"), row.alert ? 1 : 0);
    }
}

// A vehicle's business miles are among the total miles it was driven (Form 4562, Part
// V): a worksheet with more is an alert that names the property and leads to its
// business miles, one item a worksheet; its business use is taken as 100%.
TEST_F(EFileAlertsTest, ListedPropertyWithMoreBusinessMilesThanTotalIsAnAlertNamingIt)
{
    struct Row
    {
        const char* name;
        const char* totalMiles;
        const char* businessMiles;
        bool alert;
    };
    const Row rows[] = {
        {"business miles above the total", "10000", "16000", true},
        {"business miles and no total", "", "5000", true},
        {"all the miles for business", "16000", "16000", false},
        {"part of the miles for business", "20000", "16000", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(theModuleManager.NewReturn());
        CompleteReturn();
        CFormCopy* business = NewCopy(Forms(), "USSCHC");
        ASSERT_NE(business, nullptr);
        Enter(FieldOf(business, "BUSNAME"), "Jones Delivery");
        CFormCopy* form4562 = NewCopy(Forms(), "USF4562");
        form4562->SetParent(business, 1);
        CFormCopy* assets[2] = {};
        const char* names[2] = {"Delivery truck", "Van"};
        for (int k = 0; k < 2; ++k) {
            assets[k] = NewCopy(Forms(), "USWDEPR");
            assets[k]->SetParent(form4562, 1);
            Enter(FieldOf(assets[k], "ASSETNAME"), names[k]);
            Enter(FieldOf(assets[k], "DPIS"), "3/1/2006");
            Enter(FieldOf(assets[k], "BASIS"), "30,000.00");
            CFormCopy* listed = NewCopy(Forms(), "USWLISTED");
            listed->SetParent(assets[k], 1);
            // The van's miles are right; the truck's as the row has them.
            Enter(FieldOf(listed, "TOTALMILES"), k == 0 ? row.totalMiles : "12000");
            Enter(FieldOf(listed, "BUSMILES"), k == 0 ? row.businessMiles : "6000");
        }
        const std::vector<ListedAlert> expected = {
            {"Listed property with more business miles than total miles (its business use is taken as 100%)",
             "taxform:USWLISTED,1,BUSMILES"}};
        EXPECT_EQ(Listed(), row.alert ? expected : std::vector<ListedAlert>{});
        const std::string page = BuildAlertList(theModuleManager);
        EXPECT_EQ(page.find("Listed Property Worksheet - Delivery truck") != std::string::npos, row.alert);
        EXPECT_EQ(page.find("Van"), std::string::npos);
        EXPECT_EQ(Federal()->GetFieldInt("AllAlerts"), row.alert ? 1 : 0);
    }
}

// Listed property used 50% or less for business after a year over 50% is an alert
// that names the property and leads to its business miles: the excess depreciation of
// the earlier years may have to be recaptured, which the return does not work out. A
// $20,000 car in its third year at 30%: MACRS at 80% took 8,320 in 2005 and 2006,
// where straight line allows at most 3,000.
TEST_F(EFileAlertsTest, ListedPropertyDownToHalfOrLessBusinessUseIsAnAlertNamingIt)
{
    struct Row
    {
        const char* name;
        const char* businessMiles; // of 10,000
        const char* prior;
        bool alert;
    };
    const Row rows[] = {
        {"down to 30% after MACRS at 80%", "3000", "8,320.00", true},
        {"30% after straight line at 30%", "3000", "1,800.00", false},
        {"still 80%", "8000", "8,320.00", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(theModuleManager.NewReturn());
        CompleteReturn();
        CFormCopy* business = NewCopy(Forms(), "USSCHC");
        ASSERT_NE(business, nullptr);
        Enter(FieldOf(business, "BUSNAME"), "Jones Delivery");
        CFormCopy* form4562 = NewCopy(Forms(), "USF4562");
        form4562->SetParent(business, 1);
        CFormCopy* car = NewCopy(Forms(), "USWDEPR");
        car->SetParent(form4562, 1);
        Enter(FieldOf(car, "ASSETNAME"), "Sedan");
        Enter(FieldOf(car, "DPIS"), "3/1/2005");
        Enter(FieldOf(car, "BASIS"), "20,000.00");
        Enter(FieldOf(car, "PRIOR"), row.prior);
        CFormCopy* listed = NewCopy(Forms(), "USWLISTED");
        listed->SetParent(car, 1);
        Enter(FieldOf(listed, "TOTALMILES"), "10000");
        Enter(FieldOf(listed, "BUSMILES"), row.businessMiles);
        const std::vector<ListedAlert> expected = {
            {"Listed property used 50% or less for business after a year over 50% (earlier excess depreciation "
             "may have to be recaptured)",
             "taxform:USWLISTED,1,BUSMILES"}};
        EXPECT_EQ(Listed(), row.alert ? expected : std::vector<ListedAlert>{});
        const std::string page = BuildAlertList(theModuleManager);
        EXPECT_EQ(page.find("Listed Property Worksheet - Sedan") != std::string::npos, row.alert);
        EXPECT_EQ(Federal()->GetFieldInt("AllAlerts"), row.alert ? 1 : 0);
    }
}

// The audit form's checks and the archive's table of what each check is about
// (ALERTS) are one list: a check the table leaves out would stop an electronic filing
// while the Alerts pages say nothing is wrong, and a line of the table without its
// check, or about a field the module does not have, would list nothing.
TEST_F(EFileAlertsTest, EveryCheckOfTheAuditFormIsInTheArchivesAlertTableAndNothingElse)
{
    CFormManager* forms = Forms();
    const WORD audit = forms->FindForm("USFAudit");
    ASSERT_NE(audit, 0);
    std::set<std::string> checks; // a check of each dependent's row is a field a row, under one name
    for (WORD field = 1; field <= forms->GetFieldCount(audit); ++field) {
        char name[kModuleNameSize] = {};
        forms->GetFieldName(name, audit, field);
        // The totals of the checks are not checks themselves.
        if (std::string_view(name) != "AlertCount" && std::string_view(name) != "HaveAlerts")
            checks.insert(MakeUpper(name)); // the table's names are read in capitals
    }
    ASSERT_FALSE(checks.empty());

    std::string bytes;
    ASSERT_TRUE(Federal()->GetArchive().ReadEntry("ALERTS", bytes));
    std::multiset<std::string> listed;
    for (const AlertSource& alert : ReadAlertsEntry(bytes)) {
        SCOPED_TRACE(alert.auditField);
        EXPECT_EQ(alert.auditForm, "USFAUDIT");
        listed.insert(alert.auditField);
        const WORD form = forms->FindForm(alert.form.c_str());
        EXPECT_NE(form, 0) << alert.form;
        const bool found = form && (forms->FindField(form, alert.field.c_str(), 0) != 0 ||
                                    forms->FindField(form, alert.field.c_str(), 1) != 0);
        EXPECT_TRUE(found) << alert.form << "." << alert.field;
    }
    EXPECT_EQ(listed, std::multiset<std::string>(checks.begin(), checks.end()));
}

// The checks of the return that the review and the e-file alerts list (the audit form
// USFAudit): what a return needs before it can be filed. Each alert is a mark (or a
// count) of one row of the table below, from which the audit form's fields, its rules
// and the totals are made; an alert about a figure is a text instead, its words naming
// the figures (empty while the check does not stand), which the lists show in place of
// the caption. The archive's entry ALERTS names the field each alert is about
// (archive/interview/ALERTS.txt); every alert stops an electronic filing.

#include "modules/federal/Federal.h"
#include "modules/federal/FederalFields.h"
#include "modules/federal/FederalTax.h"

#include "modules/kit/Calc.h"
#include "modules/kit/ModuleFormCopy.h"
#include "modules/kit/ModuleFormField.h"
#include "modules/kit/ModuleFormManager.h"

#include <array>
#include <cctype>
#include <utility>

using namespace modulekit;

namespace {

constexpr WORD kDependentRows = 4; // Form 1040, line 6c

using RowCheck = bool (*)(CCalc&, WORD row);
using RowWords = std::string (*)(CCalc&, WORD row);

struct AlertRow
{
    const char* name;
    const char* caption;
    NumberRule check;    // of the return: a mark (0 or 1) or a count of copies
    RowCheck rowCheck;   // or of each dependent of line 6c: one mark a row
    bool count = false;  // the return-level check counts copies
    bool perDependent = false; // the check is rowCheck, or rowWords
    TextRule words = nullptr;  // or the alert's own words with the figures it is about
    RowWords rowWords = nullptr; // or the words of each dependent's row, empty while it is right
};

// Whether an alert is words rather than a mark (asked through a reference, as the rule
// tables are made at compile time from the rows).
constexpr bool HasWords(const AlertRow& row)
{
    return row.words != nullptr || row.rowWords != nullptr;
}

bool Married(CCalc& c)
{
    return c.FormCheck("USF1040", "FS2") || c.FormCheck("USF1040", "FS3");
}

bool Empty(CCalc& c, const char* field)
{
    return c.FormText("USF1040", field).empty();
}

// Whose number it is: an adoption taxpayer identification number is issued for a
// dependent only.
enum class SsnPlace
{
    Filer,
    Dependent,
};

// A taxpayer number the IRS cannot have issued for its place, or not nine digits at all.
// Area 000 and 666, group 00 and serial 0000 are never issued. Area 900-999 holds no
// social security number, only the IRS's own numbers: an individual taxpayer
// identification number (group 70-89) for anyone, an adoption taxpayer identification
// number (group 93) for a dependent. An empty number is another alert.
bool ImpossibleSsn(const std::string& text, SsnPlace place = SsnPlace::Filer)
{
    std::string digits;
    for (const char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    if (text.empty())
        return false;
    if (digits.size() != 9)
        return true;
    const std::string_view number(digits);
    const std::string_view area = number.substr(0, 3);
    const std::string_view group = number.substr(3, 2);
    if (area == "000" || area == "666" || group == "00" || number.substr(5) == "0000")
        return true;
    if (area[0] != '9')
        return false;
    const bool itin = group[0] == '7' || group[0] == '8';
    const bool atin = group == "93";
    return !(itin || (atin && place == SsnPlace::Dependent));
}

bool IsDependent(CCalc& c, WORD row)
{
    return !c.FormText("USF1040", "DepName", row).empty();
}

// Last year's adjusted gross income was entered (0 is an answer: no return was filed).
bool PriorYearAgiEntered(CCalc& c)
{
    CModuleFormCopy* worksheet = c.Module().FirstCopy("USWPriorYr");
    CModuleFormField* agi = worksheet ? worksheet->Field("PYAGI") : nullptr;
    return agi && agi->TestFlag(FLD_HASENTRY);
}

bool SignsWithPin(CCalc& c)
{
    return c.FormCheck("USFInterview", "SignPINYes");
}

// A dependent's row whose column (4) box is checked but who is no qualifying child for
// the child tax credit, which the credit therefore leaves out: the words name the row's
// dependent and why (the box stays as the user left it, and the alert leads to it).
std::string ChildCreditLeftOut(CCalc& c, WORD row)
{
    if (!c.FormCheck("USF1040", "DepCTC", row) || federal::IsQualifyingChild(c, row))
        return {};
    if (!federal::IsListedDependent(c, row))
        return "Not counted for the child tax credit: Row " + std::to_string(row) + " of line 6c names no dependent";
    const bool old = federal::TooOldForChildCredit(c, row, federal::k2007.year);
    const bool parent = federal::RelationshipRulesOutChildCredit(c, row);
    const std::string born = "was born " + c.FormText("USF1040", "DepDOB", row);
    std::string words = "Not counted for the child tax credit: " + c.FormText("USF1040", "DepName", row) + " ";
    if (old && parent)
        return words + born + " and is your parent; a qualifying child is under 17 at the end of 2007 and your " +
               "child, stepchild, foster child, brother, sister or a descendant of one";
    if (old)
        return words + born + "; a qualifying child is under 17 at the end of 2007";
    return words + "is your parent; a qualifying child is your child, stepchild, foster child, brother, sister or " +
           "a descendant of one";
}

// Form 1040X line 24 is the part of line 22's overpayment applied to the 2008 estimated
// tax: more than line 22 applies what was not overpaid (line 23 then shows 0 refunded).
// The user's entry stays as typed; the alert names both figures.
std::string AmendedAppliedBeyondOverpayment(CCalc& c)
{
    if (!c.Module().FirstCopy("USF1040X"))
        return {};
    const int64_t applied = c.FormMoney("USF1040X", "L24");
    const int64_t overpaid = c.FormMoney("USF1040X", "L22");
    if (applied <= overpaid)
        return {};
    return "Form 1040X line 24 applies $" + FormatCents(applied) + " to your 2008 estimated tax, more than the $" +
           FormatCents(overpaid) + " overpaid on line 22";
}

// The spouse's boxes of Form 1040 line 39a (born before January 2, 1943; blind) count
// only on a joint return (the module claims no spouse's exemption on a separate one): a
// box left checked after the filing status changed raises nothing, and the interview
// no longer shows it. The words name the boxes; the marks stay as the user left them.
std::string SpouseBoxesLeftOut(CCalc& c)
{
    const bool born = c.FormCheck("USF1040", "SP65");
    const bool blind = c.FormCheck("USF1040", "SPBlind");
    if ((!born && !blind) || federal::FilingStatus(c) == 2)
        return {};
    const char* boxes = born && blind ? "boxes for your spouse (born before January 2, 1943, and blind) raise"
                        : born        ? "box for your spouse (born before January 2, 1943) raises"
                                      : "box for your spouse (blind) raises";
    return std::string("Line 39a's ") + boxes + " the standard deduction only on a joint return";
}

constexpr AlertRow kAlerts[] = {
    {"AlertNoSSN", "Your social security number is missing",
     [](CCalc& c) -> int64_t { return Empty(c, "SSN"); }, nullptr},
    {"AlertBadSSN", "Your social security number cannot be valid",
     [](CCalc& c) -> int64_t { return ImpossibleSsn(c.FormText("USF1040", "SSN")); }, nullptr},
    {"AlertNoFilingStatus", "No filing status is checked",
     [](CCalc& c) -> int64_t {
         for (const char* status : {"FS1", "FS2", "FS3", "FS4", "FS5"})
             if (c.FormCheck("USF1040", status))
                 return 0;
         return 1;
     },
     nullptr},
    {"AlertNoAddress", "Your home address (number and street) is missing",
     [](CCalc& c) -> int64_t { return Empty(c, "Address"); }, nullptr},
    {"AlertNoCity", "The city of your home address is missing",
     [](CCalc& c) -> int64_t { return Empty(c, "City"); }, nullptr},
    {"AlertNoState", "The state of your home address is missing",
     [](CCalc& c) -> int64_t { return Empty(c, "State"); }, nullptr},
    {"AlertNoZip", "The ZIP code of your home address is missing",
     [](CCalc& c) -> int64_t { return Empty(c, "Zip"); }, nullptr},
    {"AlertNoSpouseFName", "Your spouse's first name is missing",
     [](CCalc& c) -> int64_t { return Married(c) && Empty(c, "SPFName"); }, nullptr},
    {"AlertNoSpouseLName", "Your spouse's last name is missing",
     [](CCalc& c) -> int64_t { return Married(c) && Empty(c, "SPLName"); }, nullptr},
    {"AlertNoSpouseSSN", "Your spouse's social security number is missing",
     [](CCalc& c) -> int64_t { return Married(c) && Empty(c, "SPSSN"); }, nullptr},
    {"AlertBadSpouseSSN", "Your spouse's social security number cannot be valid",
     [](CCalc& c) -> int64_t { return ImpossibleSsn(c.FormText("USF1040", "SPSSN")); }, nullptr},
    {"AlertDepNoSSN", "A dependent's social security number is missing", nullptr,
     [](CCalc& c, WORD row) { return IsDependent(c, row) && c.FormText("USF1040", "DepSSN", row).empty(); }, false, true},
    {"AlertDepBadSSN", "A dependent's social security number cannot be valid", nullptr,
     [](CCalc& c, WORD row) { return ImpossibleSsn(c.FormText("USF1040", "DepSSN", row), SsnPlace::Dependent); }, false,
     true},
    {"AlertDepNoRel", "A dependent's relationship to you is missing", nullptr,
     [](CCalc& c, WORD row) { return IsDependent(c, row) && c.FormText("USF1040", "DepRel", row).empty(); }, false, true},
    {"AlertDepNoDOB", "The date of birth of a child marked for the child tax credit is missing", nullptr,
     [](CCalc& c, WORD row) {
         return IsDependent(c, row) && c.FormCheck("USF1040", "DepCTC", row) &&
                c.FormNumber("USF1040", "DepDOB", row) == 0;
     }, false, true},
    {"AlertDepNoChildCredit", "A dependent marked for the child tax credit is not counted for it", nullptr, nullptr,
     false, true, nullptr, ChildCreditLeftOut},
    // A W-2 or a business marked as the spouse's is left out of a return not filed
    // jointly (the entry stays); the alerts lead to the mark of each.
    {"AlertSpouseW2", "Form W-2 marked as your spouse's, left out of a return not filed jointly",
     [](CCalc& c) { return c.SumOver("USDW2", [](CCalc& w) -> int64_t { return federal::SpouseCopyLeftOut(w); }); },
     nullptr, true},
    {"AlertSpouseBusiness", "Schedule C marked as your spouse's business, left out of a return not filed jointly",
     [](CCalc& c) { return c.SumOver("USSCHC", [](CCalc& b) -> int64_t { return federal::SpouseCopyLeftOut(b); }); },
     nullptr, true},
    {"AlertSoldBeforeAcquired", "Capital gain or loss sold before the date it was acquired",
     [](CCalc& c) { return c.SumOver("USDCAPGAIN", [](CCalc& g) -> int64_t { return g.Check("SOLDFIRST"); }); },
     nullptr, true},
    // Form 4562, Part V: a vehicle's business miles are among its total miles; each
    // worksheet with more is listed by its property, leading to its business miles.
    {"AlertListedMiles", "Listed property with more business miles than total miles (its business use is taken as 100%)",
     [](CCalc& c) { return c.SumOver("USWLISTED", [](CCalc& l) -> int64_t { return l.Check("MILESOVER"); }); },
     nullptr, true},
    // Listed property used 50% or less for business after a year over 50%: its excess
    // depreciation of those years is recaptured (Form 4797, Part IV), which the return
    // does not work out; each worksheet is listed by its property, leading to its
    // business miles.
    {"AlertListedRecapture",
     "Listed property used 50% or less for business after a year over 50% (earlier excess depreciation may have to "
     "be recaptured)",
     [](CCalc& c) { return c.SumOver("USWLISTED", [](CCalc& l) -> int64_t { return l.Check("RECAPTURE"); }); },
     nullptr, true},
    {"AlertW2NoEIN", "Forms W-2 without the employer's identification number",
     [](CCalc& c) { return c.SumOver("USDW2", [](CCalc& w) -> int64_t { return w.Text("EIN").empty(); }); },
     nullptr, true},
    {"AlertPINNoAGI", "Your self-select PIN needs last year's adjusted gross income",
     [](CCalc& c) -> int64_t { return SignsWithPin(c) && !PriorYearAgiEntered(c); }, nullptr},
    {"AlertPINNoBirth", "Your self-select PIN needs your date of birth",
     [](CCalc& c) -> int64_t { return SignsWithPin(c) && c.FormCheck("USFInterview", "PINTPBirthMissing"); },
     nullptr},
    {"AlertPINNoSpouseBirth", "Your spouse's self-select PIN needs your spouse's date of birth",
     [](CCalc& c) -> int64_t { return SignsWithPin(c) && c.FormCheck("USFInterview", "PINSPBirthMissing"); }, nullptr},
    {"Alert1040XApplied", "Form 1040X line 24 is more than the overpayment on line 22", nullptr, nullptr, false, false,
     AmendedAppliedBeyondOverpayment},
    {"AlertSpouse39a", "Your spouse's box on line 39a counts only on a joint return", nullptr, nullptr, false, false,
     SpouseBoxesLeftOut},
};
constexpr size_t kAlertCount = std::size(kAlerts);

// The audit form: the totals, then one field a row.
constexpr auto kAuditFieldTable = [] {
    std::array<FieldDef, kAlertCount + 3> fields{};
    fields[0] = {.name = "AlertCount", .type = FIELD_INTEGER, .flags = kShown, .min = 0, .max = 999};
    fields[1] = {.name = "HaveAlerts", .type = FIELD_CHECK, .flags = kShown, .caption = "The return has alerts"};
    for (size_t i = 0; i < kAlertCount; ++i) {
        const AlertRow& row = kAlerts[i];
        if (row.count)
            fields[2 + i] = Count(row.name, kShown, row.caption);
        else if (HasWords(row))
            fields[2 + i] = {.name = row.name,
                             .type = FIELD_TEXT,
                             .flags = kShown,
                             .caption = row.caption,
                             .rows = WORD(row.perDependent ? kDependentRows : 0)};
        else
            fields[2 + i] = {.name = row.name,
                             .type = FIELD_CHECK,
                             .flags = kShown,
                             .caption = row.caption,
                             .rows = WORD(row.perDependent ? kDependentRows : 0)};
        if (row.count)
            fields[2 + i].max = 999;
    }
    return fields;
}();

template <size_t Alert, WORD Row> int64_t DependentRowRule(CCalc& c)
{
    return kAlerts[Alert].rowCheck(c, Row) ? 1 : 0;
}

template <size_t Alert, WORD Row> std::string DependentRowWords(CCalc& c)
{
    return kAlerts[Alert].rowWords(c, Row);
}

// One dependent row's rule of an alert: its words or its mark.
template <size_t Alert, WORD Row> constexpr RuleDef DependentRule()
{
    if constexpr (HasWords(kAlerts[Alert]))
        return {"USFAudit", kAlerts[Alert].name, Row, &DependentRowWords<Alert, Row>};
    else
        return {"USFAudit", kAlerts[Alert].name, Row, &DependentRowRule<Alert, Row>};
}

// How many alerts the return has: each mark, each count, each dependent row marked.
int64_t AlertTotal(CCalc& a)
{
    int64_t total = 0;
    for (const AlertRow& row : kAlerts) {
        if (!row.perDependent) {
            total += HasWords(row) ? !a.Text(row.name).empty() : a.Number(row.name);
            continue;
        }
        for (WORD dependent = 1; dependent <= kDependentRows; ++dependent)
            total += HasWords(row) ? !a.Text(row.name, dependent).empty() : a.Check(row.name, dependent);
    }
    return total;
}

template <size_t Alert> constexpr auto RulesOfAlert()
{
    std::array<RuleDef, kDependentRows> rules{};
    if constexpr (Alert < kAlertCount) {
        if (kAlerts[Alert].perDependent) {
            rules[0] = DependentRule<Alert, 1>();
            rules[1] = DependentRule<Alert, 2>();
            rules[2] = DependentRule<Alert, 3>();
            rules[3] = DependentRule<Alert, 4>();
        } else if (HasWords(kAlerts[Alert])) {
            rules[0] = {"USFAudit", kAlerts[Alert].name, kAlerts[Alert].words};
        } else {
            rules[0] = {"USFAudit", kAlerts[Alert].name, kAlerts[Alert].check};
        }
    }
    return rules;
}

template <size_t... Alert> constexpr auto AuditRules(std::index_sequence<Alert...>)
{
    static_assert(kDependentRows == 4, "a dependent row rule for each row of line 6c");
    std::array<RuleDef, kDependentRows * sizeof...(Alert) + 3> rules{};
    size_t at = 0;
    for (const auto& ofAlert : {RulesOfAlert<Alert>()...})
        for (const RuleDef& rule : ofAlert)
            if (rule.form)
                rules[at++] = rule;
    rules[at++] = {"USFAudit", "AlertCount", AlertTotal};
    rules[at++] = {"USFAudit", "HaveAlerts", [](CCalc& a) -> int64_t { return a.Number("AlertCount") != 0; }};
    return rules;
}

constexpr auto kAuditRuleTable = AuditRules(std::make_index_sequence<kAlertCount>());

} // namespace

const FieldDef* const kAuditFields = kAuditFieldTable.data();
const RuleDef* const kAuditRules = kAuditRuleTable.data();

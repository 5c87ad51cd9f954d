// Filing later or again, and next year's withholding: Form 4868 (the extension of time
// to file), Form 1040X (the amended return) and Form W-4 for 2008 (the withholding
// allowances worked out from this return). Their fields and their rules; line numbers
// are those of the forms' 2007 revisions and of the 2008 Form W-4.

#include "modules/federal/Federal.h"
#include "modules/federal/FederalFields.h"
#include "modules/federal/FederalTax.h"

#include "modules/kit/ModuleFormManager.h"

#include <algorithm>

using namespace modulekit;
using namespace federal;

namespace {

// The filer as Form 1040 names them (names, address, the two numbers).
constexpr FieldDef kNames = {.name = "Names", .type = FIELD_TEXT, .flags = kShown, .caption = "Name(s)"};
constexpr FieldDef kAddress = {.name = "Address", .type = FIELD_TEXT, .flags = kShown, .caption = "Home address"};
constexpr FieldDef kCityStateZip = {.name = "CityStZip",
                                    .type = FIELD_TEXT,
                                    .flags = kShown,
                                    .caption = "City, town or post office, state, and ZIP code"};
constexpr FieldDef kSSN = {.name = "SSN", .type = FIELD_SSN, .flags = kShown, .caption = "Your social security number"};
constexpr FieldDef kSpouseSSN = {
    .name = "SPSSN", .type = FIELD_SSN, .flags = kShown, .caption = "Spouse's social security number"};

std::string AddressLine(CCalc& c)
{
    const std::string street = c.FormText("USF1040", "Address");
    const std::string apt = c.FormText("USF1040", "Apt");
    return apt.empty() ? street : street + " " + apt;
}

std::string CityLine(CCalc& c)
{
    const std::string city = c.FormText("USF1040", "City");
    const std::string rest = JoinNames(c.FormText("USF1040", "State"), "", c.FormText("USF1040", "Zip"));
    return city.empty() || rest.empty() ? city + rest : city + ", " + rest;
}

std::string SpouseSSN(CCalc& c)
{
    return FilingStatus(c) == 2 || FilingStatus(c) == 3 ? c.FormText("USF1040", "SPSSN") : std::string();
}

} // namespace

// ---- Form 4868 (2007), Application for Automatic Extension of Time To File ----

const FieldDef k4868Fields[] = {
    kNames,
    kAddress,
    kCityStateZip,
    kSSN,
    kSpouseSSN,
    {.name = "L4",
     .type = FIELD_MONEY,
     .flags = kCalcEnter | FLD_WHOLEDOLLARS,
     .caption = "4 Estimate of total tax liability for 2007",
     .min = 0,
     .max = kMaxAmount},
    {.name = "L5",
     .type = FIELD_MONEY,
     .flags = kCalcEnter | FLD_WHOLEDOLLARS,
     .caption = "5 Total 2007 payments",
     .min = 0,
     .max = kMaxAmount},
    {.name = "L6", .type = FIELD_MONEY, .flags = kShown | FLD_WHOLEDOLLARS, .caption = "6 Balance due"},
    {.name = "L7",
     .type = FIELD_MONEY,
     .flags = FLD_WHOLEDOLLARS,
     .caption = "7 Amount you are paying",
     .min = 0,
     .max = kMaxAmount},
    {.name = "L8", .type = FIELD_CHECK, .caption = "8 You are out of the country and a U.S. citizen or resident"},
    {.name = "L9", .type = FIELD_CHECK, .caption = "9 You file Form 1040NR or 1040NR-EZ and received no wages"},
    {},
};

// ---- Form 1040X (2007 revision), Amended U.S. Individual Income Tax Return ----
// Lines 1 to 16 in three columns: A as originally reported, B the net change, C the
// correct amount. Column C is this return as it stands now; column A follows it until
// KeepOriginal is ticked (the return as filed, kept while the return is changed), or
// takes what is typed into it. Lines 7 and 13 to 15 are figures this module does not
// work out: typed in both columns.

const FieldDef k1040XFields[] = {
    kNames,
    kAddress,
    kCityStateZip,
    kSSN,
    kSpouseSSN,
    {.name = "Status", .type = FIELD_TEXT, .flags = kShown, .caption = "Filing status on this return"},
    {.name = "KeepOriginal", .type = FIELD_CHECK, .caption = "Column A holds the return as originally filed"},
    Amount("A1", kCalcEnter, "1 Column A: Adjusted gross income, as originally reported"),
    Amount("B1", kShown, "1 Column B: net change"),
    Amount("C1", kShown, "1 Column C: Adjusted gross income, correct amount"),
    Amount("A2", kCalcEnter, "2 Column A: Itemized deductions or standard deduction, as originally reported"),
    Amount("B2", kShown, "2 Column B: net change"),
    Amount("C2", kShown, "2 Column C: Itemized deductions or standard deduction, correct amount"),
    Amount("A3", kShown, "3 Column A: Line 1 less line 2"),
    Amount("B3", kShown, "3 Column B: net change"),
    Amount("C3", kShown, "3 Column C: Line 1 less line 2"),
    Amount("A4", kCalcEnter, "4 Column A: Exemptions, as originally reported"),
    Amount("B4", kShown, "4 Column B: net change"),
    Amount("C4", kShown, "4 Column C: Exemptions, correct amount"),
    Amount("A5", kShown, "5 Column A: Taxable income"),
    Amount("B5", kShown, "5 Column B: net change"),
    Amount("C5", kShown, "5 Column C: Taxable income"),
    Amount("A6", kCalcEnter, "6 Column A: Tax, as originally reported"),
    Amount("B6", kShown, "6 Column B: net change"),
    Amount("C6", kShown, "6 Column C: Tax, correct amount"),
    Amount("A7", kCalcEnter, "7 Column A: Credits, as originally reported"),
    Amount("B7", kShown, "7 Column B: net change"),
    Amount("C7", 0, "7 Column C: Credits, correct amount"),
    Amount("A8", kShown, "8 Column A: Line 6 less line 7"),
    Amount("B8", kShown, "8 Column B: net change"),
    Amount("C8", kShown, "8 Column C: Line 6 less line 7"),
    Amount("A9", kCalcEnter, "9 Column A: Other taxes, as originally reported"),
    Amount("B9", kShown, "9 Column B: net change"),
    Amount("C9", kShown, "9 Column C: Other taxes, correct amount"),
    Amount("A10", kShown, "10 Column A: Total tax"),
    Amount("B10", kShown, "10 Column B: net change"),
    Amount("C10", kShown, "10 Column C: Total tax"),
    Amount("A11", kCalcEnter, "11 Column A: Federal income tax withheld, as originally reported"),
    Amount("B11", kShown, "11 Column B: net change"),
    Amount("C11", kShown, "11 Column C: Federal income tax withheld, correct amount"),
    Amount("A12", kCalcEnter, "12 Column A: Estimated tax payments, as originally reported"),
    Amount("B12", kShown, "12 Column B: net change"),
    Amount("C12", kShown, "12 Column C: Estimated tax payments, correct amount"),
    Amount("A13", kCalcEnter, "13 Column A: Earned income credit, as originally reported"),
    Amount("B13", kShown, "13 Column B: net change"),
    Amount("C13", 0, "13 Column C: Earned income credit, correct amount"),
    Amount("A14", kCalcEnter, "14 Column A: Additional child tax credit, as originally reported"),
    Amount("B14", kShown, "14 Column B: net change"),
    Amount("C14", 0, "14 Column C: Additional child tax credit, correct amount"),
    Amount("A15", kCalcEnter, "15 Column A: Credits from Forms 2439, 4136 or 8885, as originally reported"),
    Amount("B15", kShown, "15 Column B: net change"),
    Amount("C15", 0, "15 Column C: Credits from Forms 2439, 4136 or 8885, correct amount"),
    Amount("A16", kCalcEnter,
           "16 Column A: Amount paid with request for extension of time to file, as originally reported"),
    Amount("B16", kShown, "16 Column B: net change"),
    Amount("C16", kShown, "16 Column C: Amount paid with request for extension of time to file, correct amount"),
    Amount("L17", kCalcEnter, "17 Tax paid with the original return and after it was filed"),
    Amount("L18", kShown, "18 Total payments"),
    Amount("L19", kCalcEnter, "19 Overpayment shown on the original return"),
    Amount("L20", kShown, "20 Line 18 less line 19"),
    Amount("L21", kShown, "21 Amount you owe"),
    Amount("L22", kShown, "22 Amount overpaid"),
    Amount("L23", kShown, "23 Amount of line 22 you want refunded to you"),
    {.name = "L24",
     .type = FIELD_MONEY,
     .caption = "24 Amount of line 22 you want applied to your 2008 estimated tax",
     .min = 0,
     .max = kMaxAmount},
    {.name = "Explain", .type = FIELD_TEXT, .caption = "Explanation of changes", .maxLength = 255},
    {},
};

// ---- Form W-4 (2008), Employee's Withholding Allowance Certificate ----
// The Personal Allowances Worksheet (lines A to H) and the Deductions and Adjustments
// Worksheet (DA1 to DA10) from this return, for the taxpayer.

namespace {

constexpr ChoiceDef kW4Statuses[] = {
    {"Single", "Single"},
    {"Married", "Married"},
    {"MarriedSingleRate", "Married, but withhold at higher Single rate"},
    {nullptr, nullptr},
};

} // namespace

const FieldDef kW4Fields[] = {
    {.name = "FirstName", .type = FIELD_TEXT, .flags = kShown, .caption = "Your first name and middle initial"},
    {.name = "LastName", .type = FIELD_TEXT, .flags = kShown, .caption = "Last name"},
    kAddress,
    kCityStateZip,
    kSSN,
    {.name = "IncomeEst",
     .type = FIELD_MONEY,
     .flags = kCalcEnter | FLD_WHOLEDOLLARS,
     .caption = "Your total income in 2008 (estimate)",
     .min = 0,
     .max = kMaxAmount},
    Count("Children", kCalcEnter, "Children eligible for the child tax credit"),
    Count("A", kCalcEnter, "A Yourself, if no one else can claim you as a dependent"),
    Count("B", kCalcEnter, "B One job, or a second job or spouse's wages of $1,500 or less"),
    Count("C", kCalcEnter, "C Your spouse"),
    Count("D", kCalcEnter, "D Dependents other than your spouse or yourself"),
    Count("E", kCalcEnter, "E Head of household"),
    {.name = "F",
     .type = FIELD_INTEGER,
     .caption = "F At least $1,500 of child or dependent care expenses for the credit",
     .min = 0,
     .max = 1},
    Count("G", kCalcEnter, "G Child tax credit"),
    Count("H", kShown, "H Personal allowances: lines A through G"),
    {.name = "Status",
     .type = FIELD_CHOICELABEL,
     .flags = kCalcEnter,
     .caption = "3 Withhold as",
     .choices = kW4Statuses},
    {.name = "L4", .type = FIELD_CHECK, .caption = "4 Your last name differs from your social security card"},
    Count("L5", kCalcEnter, "5 Total number of allowances you are claiming"),
    {.name = "L6",
     .type = FIELD_MONEY,
     .flags = FLD_WHOLEDOLLARS,
     .caption = "6 Additional amount to withhold from each paycheck",
     .min = 0,
     .max = kMaxAmount},
    {.name = "L7", .type = FIELD_CHECK, .caption = "7 Exempt from withholding for 2008"},
    {.name = "DA1",
     .type = FIELD_MONEY,
     .flags = kCalcEnter | FLD_WHOLEDOLLARS,
     .caption = "1 Your 2008 itemized deductions (estimate)",
     .min = 0,
     .max = kMaxAmount},
    Amount("DA2", kShown | FLD_WHOLEDOLLARS, "2 Standard deduction for 2008"),
    Amount("DA3", kShown | FLD_WHOLEDOLLARS, "3 Line 1 less line 2"),
    {.name = "DA4",
     .type = FIELD_MONEY,
     .flags = kCalcEnter | FLD_WHOLEDOLLARS,
     .caption = "4 Your 2008 adjustments to income (estimate)",
     .min = 0,
     .max = kMaxAmount},
    Amount("DA5", kShown | FLD_WHOLEDOLLARS, "5 Lines 3 and 4"),
    {.name = "DA6",
     .type = FIELD_MONEY,
     .flags = kCalcEnter | FLD_WHOLEDOLLARS,
     .caption = "6 Your 2008 nonwage income (estimate)",
     .min = 0,
     .max = kMaxAmount},
    Amount("DA7", kShown | FLD_WHOLEDOLLARS, "7 Line 5 less line 6"),
    Count("DA8", kShown, "8 Line 7 divided by $3,500"),
    Count("DA9", kShown, "9 Line H of the Personal Allowances Worksheet"),
    Count("DA10", kShown, "10 Lines 8 and 9"),
    {},
};

namespace {

// ---- Form 1040X ----

constexpr const char* kColumnA[] = {"",   "A1",  "A2",  "A3",  "A4",  "A5",  "A6",  "A7", "A8",
                                    "A9", "A10", "A11", "A12", "A13", "A14", "A15", "A16"};
constexpr const char* kColumnC[] = {"",   "C1",  "C2",  "C3",  "C4",  "C5",  "C6",  "C7", "C8",
                                    "C9", "C10", "C11", "C12", "C13", "C14", "C15", "C16"};

// Lines 3, 5, 8 and 10 of one column.
template <int Line> int64_t Worked(CCalc& x, const char* const* column)
{
    const auto at = [&](int line) { return x.Money(column[line]); };
    switch (Line) {
    case 3:
        return at(1) - at(2);
    case 5:
        return Positive(at(3) - at(4));
    case 8:
        return Positive(at(6) - at(7));
    default:
        return at(8) + at(9);
    }
}

template <int Line> int64_t WorkedA(CCalc& x)
{
    return Worked<Line>(x, kColumnA);
}

template <int Line> int64_t WorkedC(CCalc& x)
{
    return Worked<Line>(x, kColumnC);
}

// Column A follows column C until the return as filed is kept; then it holds its value.
template <int Line> int64_t AsFiled(CCalc& x)
{
    return x.Money(x.Check("KeepOriginal") ? kColumnA[Line] : kColumnC[Line]);
}

template <int Line> int64_t NetChange(CCalc& x)
{
    return x.Money(kColumnC[Line]) - x.Money(kColumnA[Line]);
}

int64_t PaymentsOf(CCalc& x, const char* const* column)
{
    int64_t total = 0;
    for (int line = 11; line <= 16; ++line)
        total += x.Money(column[line]);
    return total;
}

// ---- Form W-4 ----

struct Jobs
{
    int taxpayerJobs = 0;
    int64_t taxpayerWages = 0;
    int64_t largestJob = 0;
    int64_t spouseWages = 0;
};

Jobs JobsOf(CCalc& c)
{
    Jobs jobs;
    CModuleFormManager& module = c.Module();
    for (CModuleFormCopy* copy : module.Copies(module.FormId("USDW2"))) {
        CCalc w(module, *copy);
        const int64_t wages = W2Wages(w);
        if (w.Check("Spouse")) {
            jobs.spouseWages += wages;
        } else {
            ++jobs.taxpayerJobs;
            jobs.taxpayerWages += wages;
            jobs.largestJob = std::max(jobs.largestJob, wages);
        }
    }
    if (FilingStatus(c) != 2)
        jobs.spouseWages = 0;
    return jobs;
}

bool MarriedJointly(CCalc& c)
{
    return FilingStatus(c) == 2;
}

// 2008 Form W-4, line G: below $58,000 of total income ($86,000 married) two
// allowances for each eligible child; up to $84,000 ($119,000 married) one for each,
// and one more with four or more children.
int64_t ChildTaxCreditAllowances(CCalc& w)
{
    const int64_t children = w.Number("Children");
    const int64_t income = w.Money("IncomeEst");
    const bool married = MarriedJointly(w);
    if (income < (married ? 86'000'00 : 58'000'00))
        return 2 * children;
    if (income <= (married ? 119'000'00 : 84'000'00))
        return children + (children >= 4 ? 1 : 0);
    return 0;
}

int64_t W4StandardDeduction(CCalc& w)
{
    switch (FilingStatus(w)) {
    case 2:
    case 5:
        return 10'900'00;
    case 4:
        return 8'000'00;
    default:
        return 5'450'00;
    }
}

} // namespace

const RuleDef kFilingRules[] = {
    // Form 4868
    {"USF4868", "Names", CombinedNames},
    {"USF4868", "Address", AddressLine},
    {"USF4868", "CityStZip", CityLine},
    {"USF4868", "SSN", [](CCalc& e) { return e.FormText("USF1040", "SSN"); }},
    {"USF4868", "SPSSN", SpouseSSN},
    {"USF4868", "L4", [](CCalc& e) { return RoundCentsToDollars(Positive(e.FormMoney("USF1040", "L63"))); }},
    // Payments without the one made with this form.
    {"USF4868", "L5",
     [](CCalc& e) {
         return RoundCentsToDollars(Positive(e.FormMoney("USF1040", "L71") - e.FormMoney("USF1040", "L69")));
     }},
    {"USF4868", "L6", [](CCalc& e) { return Positive(e.Money("L4") - e.Money("L5")); }},
    {"USFInterview", "ExtOwes", [](CCalc& i) -> int64_t { return i.FormMoney("USF4868", "L6") > 0; }},
    {"USFInterview", "ExtPays", [](CCalc& i) -> int64_t { return i.FormMoney("USF4868", "L7") > 0; }},
    // Form 1040X
    {"USF1040X", "Names", CombinedNames},
    {"USF1040X", "Address", AddressLine},
    {"USF1040X", "CityStZip", CityLine},
    {"USF1040X", "SSN", [](CCalc& x) { return x.FormText("USF1040", "SSN"); }},
    {"USF1040X", "SPSSN", SpouseSSN},
    {"USF1040X", "Status", [](CCalc& x) { return FilingStatusName(FilingStatus(x)); }},
    {"USF1040X", "C1", [](CCalc& x) { return x.FormMoney("USF1040", "L37"); }},
    {"USF1040X", "C2", [](CCalc& x) { return x.FormMoney("USF1040", "L40"); }},
    {"USF1040X", "C3", WorkedC<3>},
    {"USF1040X", "C4", [](CCalc& x) { return x.FormMoney("USF1040", "L42"); }},
    {"USF1040X", "C5", WorkedC<5>},
    {"USF1040X", "C6", [](CCalc& x) { return x.FormMoney("USF1040", "L46"); }},
    {"USF1040X", "C8", WorkedC<8>},
    // Other taxes: Form 1040, lines 58 to 62.
    {"USF1040X", "C9", [](CCalc& x) { return x.FormMoney("USF1040", "L63") - x.FormMoney("USF1040", "L57"); }},
    {"USF1040X", "C10", WorkedC<10>},
    {"USF1040X", "C11", [](CCalc& x) { return x.FormMoney("USF1040", "L64"); }},
    {"USF1040X", "C12", [](CCalc& x) { return x.FormMoney("USF1040", "L65"); }},
    {"USF1040X", "C16", [](CCalc& x) { return x.FormMoney("USF1040", "L69"); }},
    {"USF1040X", "A1", AsFiled<1>},
    {"USF1040X", "A2", AsFiled<2>},
    {"USF1040X", "A3", WorkedA<3>},
    {"USF1040X", "A4", AsFiled<4>},
    {"USF1040X", "A5", WorkedA<5>},
    {"USF1040X", "A6", AsFiled<6>},
    {"USF1040X", "A7", AsFiled<7>},
    {"USF1040X", "A8", WorkedA<8>},
    {"USF1040X", "A9", AsFiled<9>},
    {"USF1040X", "A10", WorkedA<10>},
    {"USF1040X", "A11", AsFiled<11>},
    {"USF1040X", "A12", AsFiled<12>},
    {"USF1040X", "A13", AsFiled<13>},
    {"USF1040X", "A14", AsFiled<14>},
    {"USF1040X", "A15", AsFiled<15>},
    {"USF1040X", "A16", AsFiled<16>},
    {"USF1040X", "B1", NetChange<1>},
    {"USF1040X", "B2", NetChange<2>},
    {"USF1040X", "B3", NetChange<3>},
    {"USF1040X", "B4", NetChange<4>},
    {"USF1040X", "B5", NetChange<5>},
    {"USF1040X", "B6", NetChange<6>},
    {"USF1040X", "B7", NetChange<7>},
    {"USF1040X", "B8", NetChange<8>},
    {"USF1040X", "B9", NetChange<9>},
    {"USF1040X", "B10", NetChange<10>},
    {"USF1040X", "B11", NetChange<11>},
    {"USF1040X", "B12", NetChange<12>},
    {"USF1040X", "B13", NetChange<13>},
    {"USF1040X", "B14", NetChange<14>},
    {"USF1040X", "B15", NetChange<15>},
    {"USF1040X", "B16", NetChange<16>},
    // What the original return left to pay was paid with it; what it overpaid is line 19.
    {"USF1040X", "L17", [](CCalc& x) { return Positive(x.Money("A10") - PaymentsOf(x, kColumnA)); }},
    {"USF1040X", "L18", [](CCalc& x) { return PaymentsOf(x, kColumnC) + x.Money("L17"); }},
    {"USF1040X", "L19", [](CCalc& x) { return Positive(PaymentsOf(x, kColumnA) - x.Money("A10")); }},
    {"USF1040X", "L20", [](CCalc& x) { return x.Money("L18") - x.Money("L19"); }},
    {"USF1040X", "L21", [](CCalc& x) { return Positive(x.Money("C10") - x.Money("L20")); }},
    {"USF1040X", "L22", [](CCalc& x) { return Positive(x.Money("L20") - x.Money("C10")); }},
    {"USF1040X", "L23", [](CCalc& x) { return Positive(x.Money("L22") - x.Money("L24")); }},
    // Form W-4
    {"USDW4", "FirstName",
     [](CCalc& w) { return JoinNames(w.FormText("USF1040", "TPFName"), "", w.FormText("USF1040", "TPMInit")); }},
    {"USDW4", "LastName", [](CCalc& w) { return w.FormText("USF1040", "TPLName"); }},
    {"USDW4", "Address", AddressLine},
    {"USDW4", "CityStZip", CityLine},
    {"USDW4", "SSN", [](CCalc& w) { return w.FormText("USF1040", "SSN"); }},
    {"USDW4", "IncomeEst", [](CCalc& w) { return RoundCentsToDollars(Positive(w.FormMoney("USF1040", "L22"))); }},
    {"USDW4", "Children",
     [](CCalc& w) -> int64_t {
         CModuleFormCopy* form1040 = w.Module().FirstCopy("USF1040");
         if (!form1040)
             return 0;
         CCalc f(w.Module(), *form1040);
         int64_t children = 0;
         for (WORD row = 1; f.Copy().Field("DepName", row); ++row)
             children += !f.Text("DepName", row).empty() && f.Check("DepCTC", row);
         return children;
     }},
    {"USDW4", "A", [](CCalc& w) -> int64_t { return w.FormCheck("USF1040", "TPDependent") ? 0 : 1; }},
    // Wages of a second job and of the spouse together $1,500 or less: with one job and
    // a spouse who does not work, or a single filer's one job, that is nothing at all.
    {"USDW4", "B",
     [](CCalc& w) -> int64_t {
         const Jobs jobs = JobsOf(w);
         return jobs.taxpayerWages - jobs.largestJob + jobs.spouseWages <= 1'500'00 ? 1 : 0;
     }},
    // A spouse who works, or more than one job: -0- keeps too little from being withheld.
    {"USDW4", "C",
     [](CCalc& w) -> int64_t {
         const Jobs jobs = JobsOf(w);
         return MarriedJointly(w) && jobs.spouseWages == 0 && jobs.taxpayerJobs <= 1 ? 1 : 0;
     }},
    {"USDW4", "D", DependentCount},
    {"USDW4", "E", [](CCalc& w) -> int64_t { return FilingStatus(w) == 4 ? 1 : 0; }},
    {"USDW4", "G", ChildTaxCreditAllowances},
    {"USDW4", "H",
     [](CCalc& w) {
         return w.Number("A") + w.Number("B") + w.Number("C") + w.Number("D") + w.Number("E") + w.Number("F") +
                w.Number("G");
     }},
    {"USDW4", "Status",
     [](CCalc& w) -> int64_t {
         const int status = FilingStatus(w);
         return status == 2 || status == 5 ? 1 : status == 3 ? 2 : 0;
     }},
    {"USDW4", "DA1", [](CCalc& w) { return RoundCentsToDollars(w.FormMoney("USSchA", "TotalBeforeLimit")); }},
    {"USDW4", "DA2", W4StandardDeduction},
    {"USDW4", "DA3", [](CCalc& w) { return Positive(w.Money("DA1") - w.Money("DA2")); }},
    {"USDW4", "DA4", [](CCalc& w) { return RoundCentsToDollars(Positive(w.FormMoney("USF1040", "L36"))); }},
    {"USDW4", "DA5", [](CCalc& w) { return w.Money("DA3") + w.Money("DA4"); }},
    {"USDW4", "DA6",
     [](CCalc& w) {
         return RoundCentsToDollars(Positive(w.FormMoney("USF1040", "L22") - w.FormMoney("USF1040", "L7")));
     }},
    {"USDW4", "DA7", [](CCalc& w) { return Positive(w.Money("DA5") - w.Money("DA6")); }},
    // Any fraction dropped.
    {"USDW4", "DA8", [](CCalc& w) -> int64_t { return w.Money("DA7") / 3'500'00; }},
    {"USDW4", "DA9", [](CCalc& w) { return w.Number("H"); }},
    {"USDW4", "DA10", [](CCalc& w) { return w.Number("DA8") + w.Number("DA9"); }},
    {"USDW4", "L5", [](CCalc& w) { return w.Number("DA10"); }},
    {},
};

// Filing later or again, and next year's withholding: Form 4868 (the extension of time
// to file), Form 1040X (the amended return) and Form W-4 for 2008 (the withholding
// allowances worked out from this return). Their fields and their rules; line numbers
// are those of the forms' 2007 revisions and of the 2008 Form W-4.

#include "modules/federal/Federal.h"
#include "modules/federal/FederalFields.h"
#include "modules/federal/FederalTax.h"

#include "modules/kit/ModuleFormManager.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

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
// work out: typed in both columns. Each line's three fields and their rules are made
// from its row.

namespace {

constexpr char kL37[] = "L37", kL40[] = "L40", kL42[] = "L42", kL46[] = "L46", kL56[] = "L56", kL64[] = "L64",
               kL65[] = "L65", kL68[] = "L68", kL69[] = "L69";

template <const char* Field> int64_t FromReturn(CCalc& x)
{
    return x.FormMoney("USF1040", Field);
}

// Other taxes: Form 1040, lines 58 to 62.
int64_t OtherTaxes(CCalc& x)
{
    return x.FormMoney("USF1040", "L63") - x.FormMoney("USF1040", "L57");
}

struct AmendedLine
{
    const char* what;
    // Column C: from the return, typed (null), or worked from two lines of its column:
    // first + sign * second, or first - second but not below zero.
    NumberRule correct = nullptr;
    int first = 0, second = 0, sign = 0;
    bool notBelowZero = false;
    // Column C takes the return's figure, but a figure typed there stands: returns saved
    // before the return worked out its credits hold them typed on these lines.
    bool typedOver = false;

    constexpr bool Worked() const { return first != 0; }
};

constexpr AmendedLine kAmendedLines[] = {
    {"Adjusted gross income", FromReturn<kL37>},
    {"Itemized deductions or standard deduction", FromReturn<kL40>},
    {"Line 1 less line 2", nullptr, 1, 2, -1},
    {"Exemptions", FromReturn<kL42>},
    {"Taxable income", nullptr, 3, 4, -1, true},
    {"Tax", FromReturn<kL46>},
    {"Credits", FromReturn<kL56>, 0, 0, 0, false, true},
    {"Line 6 less line 7", nullptr, 6, 7, -1, true},
    {"Other taxes", OtherTaxes},
    {"Total tax", nullptr, 8, 9, +1},
    {"Federal income tax withheld", FromReturn<kL64>},
    {"Estimated tax payments", FromReturn<kL65>},
    {"Earned income credit"},
    {"Additional child tax credit", FromReturn<kL68>, 0, 0, 0, false, true},
    {"Credits from Forms 2439, 4136 or 8885"},
    {"Amount paid with request for extension of time to file", FromReturn<kL69>},
};
constexpr int kAmendedLineCount = int(std::size(kAmendedLines));

// Column A is worked out on worked lines, else follows column C or is typed; column C
// is worked out, taken from the return, or typed.
constexpr auto kAmendedColumns = [] {
    std::array<ThreeColumnRow, kAmendedLineCount> texts{};
    for (int i = 0; i < kAmendedLineCount; ++i) {
        const AmendedLine& line = kAmendedLines[i];
        const JoinedText number = NumberText(i + 1);
        texts[i] = {{Joined({"A", number.text}), Joined({"B", number.text}), Joined({"C", number.text})},
                    {Joined({number.text, " Column A: ", line.what, line.Worked() ? "" : ", as originally reported"}),
                     Joined({number.text, " Column B: net change"}),
                     Joined({number.text, " Column C: ", line.what, line.Worked() ? "" : ", correct amount"})},
                    {line.Worked() ? kShownPassed : kCalcEnter, kShownPassed,
                     line.typedOver ? kCalcEnter : line.Worked() || line.correct ? kShownPassed : 0}};
    }
    return texts;
}();
constexpr size_t kColumnA = 0, kColumnB = 1, kColumnC = 2;

constexpr auto kAmendedLeading = std::to_array<FieldDef>({
    kNames,
    kAddress,
    kCityStateZip,
    kSSN,
    kSpouseSSN,
    {.name = "Status", .type = FIELD_TEXT, .flags = kShown, .caption = "Filing status on this return"},
    // Asked on the amended return's pages; not on the form (a choice of the program's).
    {.name = "KeepOriginal",
     .type = FIELD_CHECK,
     .flags = FLD_NOFOCUS,
     .caption = "Column A holds the return as originally filed"},
});

constexpr auto kAmendedTrailing = std::to_array<FieldDef>({
    Amount("L17", kCalcEnter, "17 Tax paid with the original return and after it was filed"),
    Amount("L18", kShownPassed, "18 Total payments"),
    Amount("L19", kCalcEnter, "19 Overpayment shown on the original return"),
    Amount("L20", kShownPassed, "20 Line 18 less line 19"),
    Amount("L21", kShownPassed, "21 Amount you owe"),
    Amount("L22", kShownPassed, "22 Amount overpaid"),
    Amount("L23", kShownPassed, "23 Amount of line 22 you want refunded to you"),
    {.name = "L24",
     .type = FIELD_MONEY,
     .caption = "24 Amount of line 22 you want applied to your 2008 estimated tax",
     .min = 0,
     .max = kMaxAmount},
    {.name = "Explain", .type = FIELD_TEXT, .caption = "Explanation of changes", .maxLength = 255},
});

constexpr auto kAmendedFieldTable = ThreeColumnFields(kAmendedLeading, kAmendedColumns, kAmendedTrailing);

} // namespace

const FieldDef* const k1040XFields = kAmendedFieldTable.data();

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
     .flags = kCalcEnter | FLD_WHOLEDOLLARS,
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
    // The Two-Earners/Multiple Jobs Worksheet: more than one job, or a married couple who
    // both work, above $40,000 of wages together ($25,000 married).
    {.name = "TwoEarners",
     .type = FIELD_CHECK,
     .flags = kShownPassed,
     .caption = "The Two-Earners/Multiple Jobs Worksheet applies"},
    Count("TE1", kShown, "1 Line 10 of the Deductions and Adjustments Worksheet"),
    Count("TE2", kShown, "2 Table 1: the lowest paying job"),
    Count("TE3", kShown, "3 Line 1 less line 2"),
    Count("TE4", kShown, "4 Line 2 of this worksheet"),
    Count("TE5", kShown, "5 Line 1 of this worksheet"),
    Count("TE6", kShown, "6 Line 4 less line 5"),
    Amount("TE7", kShown | FLD_WHOLEDOLLARS, "7 Table 2: the highest paying job"),
    Amount("TE8", kShown | FLD_WHOLEDOLLARS, "8 Line 7 times line 6"),
    Amount("TE9", kShown | FLD_WHOLEDOLLARS, "9 Line 8 divided by the pay periods remaining in 2008"),
    {.name = "PayPeriods",
     .type = FIELD_INTEGER,
     .flags = kCalcEnter,
     .caption = "Pay periods remaining in 2008",
     .min = 1,
     .max = 365},
    {},
};

namespace {

// ---- Form W-4 ----

bool MarriedJointly(CCalc& c)
{
    return FilingStatus(c) == 2;
}

// The jobs of this return's Forms W-2 (each W-2 one job): the taxpayer's, and on a
// joint return the spouse's.
struct Jobs
{
    int taxpayerJobs = 0;
    int spouseJobs = 0;
    int64_t taxpayerWages = 0;
    int64_t largestJob = 0; // the taxpayer's
    int64_t spouseWages = 0;
    int64_t highest = 0; // of all the jobs counted
    int64_t lowest = 0;
};

Jobs JobsOf(CCalc& c)
{
    Jobs jobs;
    const bool joint = MarriedJointly(c);
    bool first = true;
    CModuleFormManager& module = c.Module();
    for (CModuleFormCopy* copy : module.Copies(module.FormId("USDW2"))) {
        CCalc w(module, *copy);
        const int64_t wages = Positive(W2Wages(w));
        if (w.Check("Spouse")) {
            if (!joint)
                continue;
            ++jobs.spouseJobs;
            jobs.spouseWages += wages;
        } else {
            ++jobs.taxpayerJobs;
            jobs.taxpayerWages += wages;
            jobs.largestJob = std::max(jobs.largestJob, wages);
        }
        jobs.highest = first ? wages : std::max(jobs.highest, wages);
        jobs.lowest = first ? wages : std::min(jobs.lowest, wages);
        first = false;
    }
    return jobs;
}

// 2008 Form W-4, Two-Earners/Multiple Jobs Worksheet: more than one job, or married and
// both working, with more than $40,000 ($25,000 if married) of wages from all the jobs.
bool TwoEarnersApply(CCalc& w)
{
    const Jobs jobs = JobsOf(w);
    const bool married = MarriedJointly(w);
    const bool several = jobs.taxpayerJobs + jobs.spouseJobs > 1;
    return several && jobs.taxpayerWages + jobs.spouseWages > (married ? 25'000'00 : 40'000'00);
}

// A row of the worksheet's tables: wages up to `upTo` (whole dollars) give `value`.
struct WageRow
{
    int64_t upTo;
    int64_t value;
};

constexpr int64_t kAbove = INT64_MAX;

// Table 1, by the wages of the lowest paying job: married filing jointly, all others.
constexpr WageRow kTable1Married[] = {
    {4'500, 0},  {10'000, 1}, {18'000, 2},  {22'000, 3},  {26'000, 4},  {32'000, 5},   {38'000, 6},   {46'000, 7},
    {55'000, 8}, {60'000, 9}, {65'000, 10}, {75'000, 11}, {95'000, 12}, {105'000, 13}, {120'000, 14}, {kAbove, 15}};
constexpr WageRow kTable1Others[] = {{6'500, 0},  {12'000, 1}, {20'000, 2}, {27'000, 3},  {35'000, 4}, {50'000, 5},
                                     {65'000, 6}, {80'000, 7}, {95'000, 8}, {120'000, 9}, {kAbove, 10}};
// Table 2, by the wages of the highest paying job, in whole dollars a year.
constexpr WageRow kTable2Married[] = {{65'000, 530}, {120'000, 880}, {180'000, 980}, {310'000, 1'160}, {kAbove, 1'230}};
constexpr WageRow kTable2Others[] = {{35'000, 530}, {80'000, 880}, {150'000, 980}, {340'000, 1'160}, {kAbove, 1'230}};

template <size_t N> int64_t Lookup(const WageRow (&table)[N], int64_t cents)
{
    // The tables' rows are whole dollars: $4,500.50 is above $4,500.
    for (const WageRow& row : table)
        if (row.upTo == kAbove || cents <= row.upTo * 100)
            return row.value;
    return table[N - 1].value;
}

// Line 2: Table 1 for the lowest paying job; married filing jointly with the highest
// paying job at $50,000 or less, not more than 3.
int64_t TwoEarnersLine2(CCalc& w)
{
    const Jobs jobs = JobsOf(w);
    if (!MarriedJointly(w))
        return Lookup(kTable1Others, jobs.lowest);
    const int64_t value = Lookup(kTable1Married, jobs.lowest);
    return jobs.highest <= 50'000'00 ? std::min<int64_t>(value, 3) : value;
}

int64_t TwoEarnersLine7(CCalc& w)
{
    const int64_t highest = JobsOf(w).highest;
    return 100 * (MarriedJointly(w) ? Lookup(kTable2Married, highest) : Lookup(kTable2Others, highest));
}

// An eligible child for the 2008 child tax credit: a dependent of line 6c marked so, or
// whose relationship is a child's (a child, stepchild, foster child, grandchild, brother
// or sister), and neither 17 or older at the end of 2008 nor a parent. The interview asks
// the relationship, not the mark.
bool IsEligibleChild(CCalc& f, WORD row)
{
    if (!IsListedDependent(f, row) || TooOldForChildCredit(f, row, k2008.year) ||
        RelationshipRulesOutChildCredit(f, row))
        return false;
    if (f.Check("DepCTC", row))
        return true;
    const std::string relation = f.Text("DepRel", row);
    for (const char* child : {"Son", "Daughter", "Stepchild", "Foster", "Grandchild", "Brother", "Sister"})
        if (relation == child)
            return true;
    return false;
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
             children += IsEligibleChild(f, row);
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
    // The Two-Earners/Multiple Jobs Worksheet, from line 10 above.
    {"USDW4", "TwoEarners", [](CCalc& w) -> int64_t { return TwoEarnersApply(w); }},
    {"USDW4", "TE1", [](CCalc& w) { return w.Check("TwoEarners") ? w.Number("DA10") : 0; }},
    {"USDW4", "TE2", [](CCalc& w) { return w.Check("TwoEarners") ? TwoEarnersLine2(w) : 0; }},
    {"USDW4", "TE3", [](CCalc& w) { return Positive(w.Number("TE1") - w.Number("TE2")); }},
    // When line 1 is less than line 2: the allowances are not enough, and more is
    // withheld from each paycheck.
    {"USDW4", "TE4", [](CCalc& w) { return w.Number("TE1") < w.Number("TE2") ? w.Number("TE2") : 0; }},
    {"USDW4", "TE5", [](CCalc& w) { return w.Number("TE1") < w.Number("TE2") ? w.Number("TE1") : 0; }},
    {"USDW4", "TE6", [](CCalc& w) { return w.Number("TE4") - w.Number("TE5"); }},
    {"USDW4", "TE7", [](CCalc& w) { return w.Number("TE6") > 0 ? TwoEarnersLine7(w) : 0; }},
    {"USDW4", "TE8", [](CCalc& w) { return w.Money("TE7") * w.Number("TE6"); }},
    // The form's own example: paid every two weeks, from December 2007.
    {"USDW4", "PayPeriods", [](CCalc&) -> int64_t { return 26; }},
    {"USDW4", "TE9",
     [](CCalc& w) {
         const int64_t periods = w.Number("PayPeriods");
         return periods > 0 ? RoundCentsToDollars(MulDivRound(w.Money("TE8"), 1, periods)) : 0;
     }},
    {"USDW4", "L5", [](CCalc& w) { return w.Check("TwoEarners") ? w.Number("TE3") : w.Number("DA10"); }},
    {"USDW4", "L6", [](CCalc& w) { return w.Money("TE9"); }},
    {},
};

// ---- Form 1040X ----

namespace {

// Line L (from 1) of a column: A, B or C.
int64_t AmendedAmount(CCalc& x, char column, int line)
{
    const ThreeColumnRow& row = kAmendedColumns[line - 1];
    return x.Money(row.name[column == 'A' ? kColumnA : column == 'B' ? kColumnB : kColumnC].text);
}

template <char Column, int Line> int64_t Worked(CCalc& x)
{
    const AmendedLine& line = kAmendedLines[Line - 1];
    const int64_t value = AmendedAmount(x, Column, line.first) + line.sign * AmendedAmount(x, Column, line.second);
    return line.notBelowZero ? Positive(value) : value;
}

// Column A follows column C until the return as filed is kept; then it holds its value.
template <int Line> int64_t AsFiled(CCalc& x)
{
    return AmendedAmount(x, x.Check("KeepOriginal") ? 'A' : 'C', Line);
}

template <int Line> int64_t NetChange(CCalc& x)
{
    return AmendedAmount(x, 'C', Line) - AmendedAmount(x, 'A', Line);
}

// Lines 11 to 16 of a column.
int64_t PaymentsOf(CCalc& x, char column)
{
    int64_t total = 0;
    for (int line = 11; line <= 16; ++line)
        total += AmendedAmount(x, column, line);
    return total;
}

// Column C of each line is worked out or taken from the return (a typed line has no
// rule: it keeps what was typed); column A is worked out or follows the return as
// filed; column B is the change.
template <int... Line> constexpr auto AmendedRules(std::integer_sequence<int, Line...>)
{
    constexpr NumberRule workedA[] = {Worked<'A', Line + 1>...};
    constexpr NumberRule workedC[] = {Worked<'C', Line + 1>...};
    constexpr NumberRule asFiled[] = {AsFiled<Line + 1>...};
    constexpr NumberRule netChange[] = {NetChange<Line + 1>...};
    std::array<RuleDef, 3 * sizeof...(Line) + 14> rules{};
    size_t at = 0;
    rules[at++] = {"USF1040X", "Names", CombinedNames};
    rules[at++] = {"USF1040X", "Address", AddressLine};
    rules[at++] = {"USF1040X", "CityStZip", CityLine};
    rules[at++] = {"USF1040X", "SSN", [](CCalc& x) { return x.FormText("USF1040", "SSN"); }};
    rules[at++] = {"USF1040X", "SPSSN", SpouseSSN};
    rules[at++] = {"USF1040X", "Status", [](CCalc& x) { return FilingStatusName(FilingStatus(x)); }};
    for (int i = 0; i < kAmendedLineCount; ++i) {
        const AmendedLine& line = kAmendedLines[i];
        if (line.Worked() || line.correct)
            rules[at++] = {"USF1040X", kAmendedColumns[i].name[kColumnC].text,
                           line.Worked() ? workedC[i] : line.correct};
    }
    for (int i = 0; i < kAmendedLineCount; ++i)
        rules[at++] = {"USF1040X", kAmendedColumns[i].name[kColumnA].text,
                       kAmendedLines[i].Worked() ? workedA[i] : asFiled[i]};
    for (int i = 0; i < kAmendedLineCount; ++i)
        rules[at++] = {"USF1040X", kAmendedColumns[i].name[kColumnB].text, netChange[i]};
    // What the original return left to pay was paid with it; what it overpaid is line 19.
    rules[at++] = {"USF1040X", "L17", [](CCalc& x) { return Positive(x.Money("A10") - PaymentsOf(x, 'A')); }};
    rules[at++] = {"USF1040X", "L18", [](CCalc& x) { return PaymentsOf(x, 'C') + x.Money("L17"); }};
    rules[at++] = {"USF1040X", "L19", [](CCalc& x) { return Positive(PaymentsOf(x, 'A') - x.Money("A10")); }};
    rules[at++] = {"USF1040X", "L20", [](CCalc& x) { return x.Money("L18") - x.Money("L19"); }};
    rules[at++] = {"USF1040X", "L21", [](CCalc& x) { return Positive(x.Money("C10") - x.Money("L20")); }};
    rules[at++] = {"USF1040X", "L22", [](CCalc& x) { return Positive(x.Money("L20") - x.Money("C10")); }};
    rules[at++] = {"USF1040X", "L23", [](CCalc& x) { return Positive(x.Money("L22") - x.Money("L24")); }};
    return rules;
}

constexpr auto kAmendedRuleTable = AmendedRules(std::make_integer_sequence<int, kAmendedLineCount>());

} // namespace

const RuleDef* const k1040XRules = kAmendedRuleTable.data();

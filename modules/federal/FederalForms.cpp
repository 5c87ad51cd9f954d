// The forms of the federal module and their fields. Field names are the ones the
// program and the form layouts (archive/*.lay) use; the line numbers are those of the
// 2007 forms.

#include "modules/federal/Federal.h"

#include "modules/kit/DayNumber.h"

namespace {

constexpr int64_t kMaxAmount = 99'999'999'999; // $999,999,999.99
constexpr DWORD kCalc = FLD_CALCULATED;
constexpr DWORD kCalcEnter = FLD_CALCULATED | FLD_ENTERABLE;
constexpr DWORD kShown = FLD_CALCULATED | FLD_PROTECTED; // worked out and shown, never typed

constexpr ChoiceDef kRelationships[] = {
    {"Son", "Son"},           {"Daughter", "Daughter"},     {"Stepchild", "Stepchild"},
    {"Foster", "Foster child"}, {"Brother", "Brother"},     {"Sister", "Sister"},
    {"Parent", "Parent"},     {"Grandchild", "Grandchild"}, {"Other", "Other relative"},
    {nullptr, nullptr},
};

// Box 12 codes of the 2007 Form W-2.
constexpr ChoiceDef kBox12Codes[] = {
    {"A", "A - Uncollected social security or RRTA tax on tips"},
    {"B", "B - Uncollected Medicare tax on tips"},
    {"C", "C - Taxable cost of group-term life insurance over $50,000"},
    {"D", "D - Elective deferrals to a section 401(k) plan"},
    {"E", "E - Elective deferrals under a section 403(b) plan"},
    {"F", "F - Elective deferrals under a section 408(k)(6) SEP"},
    {"G", "G - Elective deferrals to a section 457(b) plan"},
    {"H", "H - Elective deferrals to a section 501(c)(18)(D) plan"},
    {"J", "J - Nontaxable sick pay"},
    {"K", "K - 20% excise tax on excess golden parachute payments"},
    {"L", "L - Substantiated employee business expense reimbursements"},
    {"M", "M - Uncollected social security or RRTA tax on group-term life insurance"},
    {"N", "N - Uncollected Medicare tax on group-term life insurance"},
    {"P", "P - Excludable moving expense reimbursements"},
    {"Q", "Q - Nontaxable combat pay"},
    {"R", "R - Employer contributions to an Archer MSA"},
    {"S", "S - Employee salary reduction contributions to a 408(p) SIMPLE"},
    {"T", "T - Adoption benefits"},
    {"V", "V - Income from exercise of nonstatutory stock options"},
    {"W", "W - Employer contributions to a health savings account"},
    {"Y", "Y - Deferrals under a section 409A nonqualified deferred compensation plan"},
    {"Z", "Z - Income under section 409A on a nonqualified deferred compensation plan"},
    {"AA", "AA - Designated Roth contributions to a section 401(k) plan"},
    {"BB", "BB - Designated Roth contributions under a section 403(b) plan"},
    {nullptr, nullptr},
};

constexpr ChoiceDef kAccountingMethods[] = {
    {"Cash", "Cash"}, {"Accrual", "Accrual"}, {"Other", "Other (specify)"}, {nullptr, nullptr}};

// MACRS general depreciation, half-year convention: the recovery periods the worksheet
// offers.
constexpr ChoiceDef kRecoveryPeriods[] = {
    {"3", "3-year property"}, {"5", "5-year property"}, {"7", "7-year property"}, {nullptr, nullptr}};

constexpr LinkDef kWagesLinks[] = {{.targetForm = "USDW2", .targetField = "wages"}, {}};
constexpr LinkDef kWithholdingLinks[] = {{.targetForm = "USDW2", .targetField = "wh"}, {}};
constexpr LinkDef kInterestLinks[] = {{.targetForm = "USSchB", .targetField = "L4", .kind = LINK_MAXCOPIESNOROW},
                                      {}};
constexpr LinkDef kBusinessLinks[] = {{.targetForm = "USSCHC", .targetField = "L31"}, {}};
// One tax computation worksheet is expected.
constexpr LinkDef kTaxLinks[] = {{.targetForm = "USWTAXCALC", .targetField = "Tax", .kind = 1}, {}};
// One Form 4562 under each business.
constexpr LinkDef kBusinessDepreciationLinks[] = {
    {.targetForm = "USF4562", .targetField = "L22", .kind = 1, .matchParent = true}, {}};
constexpr LinkDef kAssetLinks[] = {
    {.targetForm = "USWDEPR", .targetField = "DEPR", .kind = LINK_MAXCOPIES, .matchParent = true}, {}};

constexpr const char* kW2Parents[] = {"USDW2", nullptr};
constexpr const char* kBusinessParents[] = {"USSCHC", nullptr};
constexpr const char* kAssetParents[] = {"USF4562", nullptr};
constexpr const char* kListedParents[] = {"USWDEPR", nullptr};
constexpr const char* k1040Sources[] = {"USDW2", "USSchA", "USSchB", "USSCHC", "USWTAXCALC", nullptr};
constexpr const char* kScheduleCSources[] = {"USF4562", nullptr};
constexpr const char* k4562Sources[] = {"USWDEPR", nullptr};

constexpr FieldDef k1040Fields[] = {
    // Label and filing status
    {.name = "TPFName", .type = FIELD_TEXT, .caption = "Your first name", .carryForward = true, .maxLength = 25},
    {.name = "TPMInit", .type = FIELD_TEXT, .caption = "Middle initial", .carryForward = true, .maxLength = 1},
    {.name = "TPLName", .type = FIELD_TEXT, .caption = "Last name", .carryForward = true, .maxLength = 30},
    {.name = "SSN", .type = FIELD_SSN, .caption = "Your social security number", .carryForward = true},
    {.name = "SPFName", .type = FIELD_TEXT, .caption = "Spouse's first name", .carryForward = true, .maxLength = 25},
    {.name = "SPMInit", .type = FIELD_TEXT, .caption = "Spouse's middle initial", .carryForward = true,
     .maxLength = 1},
    {.name = "SPLName", .type = FIELD_TEXT, .caption = "Spouse's last name", .carryForward = true, .maxLength = 30},
    {.name = "SPSSN", .type = FIELD_SSN, .caption = "Spouse's social security number", .carryForward = true},
    {.name = "Address", .type = FIELD_TEXT, .caption = "Home address", .carryForward = true, .maxLength = 35},
    {.name = "Apt", .type = FIELD_TEXT, .caption = "Apt. no.", .carryForward = true, .maxLength = 6},
    {.name = "City", .type = FIELD_TEXT, .caption = "City, town or post office", .carryForward = true,
     .maxLength = 22},
    {.name = "State", .type = FIELD_TEXT, .caption = "State", .carryForward = true, .maxLength = 2},
    {.name = "Zip", .type = FIELD_TEXT, .caption = "ZIP code", .carryForward = true, .maxLength = 10},
    {.name = "Email", .type = FIELD_TEXT, .caption = "E-mail address", .carryForward = true, .maxLength = 60},
    {.name = "PresElecTP", .type = FIELD_CHECK, .caption = "Presidential Election Campaign: you"},
    {.name = "PresElecSP", .type = FIELD_CHECK, .caption = "Presidential Election Campaign: spouse"},
    {.name = "FS1", .type = FIELD_GROUPCHECK, .caption = "Single", .group = 1, .carryForward = true},
    {.name = "FS2", .type = FIELD_GROUPCHECK, .caption = "Married filing jointly", .group = 1, .carryForward = true},
    {.name = "FS3", .type = FIELD_GROUPCHECK, .caption = "Married filing separately", .group = 1,
     .carryForward = true},
    {.name = "FS4", .type = FIELD_GROUPCHECK, .caption = "Head of household", .group = 1, .carryForward = true},
    {.name = "FS5", .type = FIELD_GROUPCHECK, .caption = "Qualifying widow(er) with dependent child", .group = 1,
     .carryForward = true},
    {.name = "TPDependent", .type = FIELD_CHECK, .caption = "Someone can claim you as a dependent"},
    {.name = "TP65", .type = FIELD_CHECK, .caption = "You were born before January 2, 1943", .carryForward = true},
    {.name = "TPBlind", .type = FIELD_CHECK, .caption = "You were blind", .carryForward = true},
    {.name = "SP65", .type = FIELD_CHECK, .caption = "Spouse was born before January 2, 1943", .carryForward = true},
    {.name = "SPBlind", .type = FIELD_CHECK, .caption = "Spouse was blind", .carryForward = true},
    {.name = "SpouseItemizes", .type = FIELD_CHECK, .caption = "Your spouse itemizes on a separate return"},
    {.name = "ForceItemize", .type = FIELD_CHECK, .caption = "Itemize even if less than the standard deduction"},
    // Dependents (line 6c)
    {.name = "DepName", .type = FIELD_TEXT, .caption = "Dependent's name", .rows = 4, .carryForward = true,
     .maxLength = 30},
    {.name = "DepSSN", .type = FIELD_SSN, .caption = "Dependent's social security number", .rows = 4,
     .carryForward = true},
    {.name = "DepRel", .type = FIELD_CHOICE, .caption = "Dependent's relationship to you", .rows = 4,
     .choices = kRelationships, .carryForward = true},
    {.name = "DepCTC", .type = FIELD_CHECK, .caption = "Qualifying child for child tax credit", .rows = 4},
    {.name = "L6d", .type = FIELD_INTEGER, .flags = kShown, .caption = "Total number of exemptions claimed",
     .min = 0, .max = 99},
    // Income
    {.name = "L7", .type = FIELD_MONEY, .flags = kCalcEnter | FLD_SUPPORTED, .caption = "Wages, salaries, tips",
     .links = kWagesLinks, .help = "USF1040_L7"},
    {.name = "L8a", .type = FIELD_MONEY, .flags = kCalcEnter | FLD_SUPPORTED, .caption = "Taxable interest",
     .links = kInterestLinks},
    {.name = "L8b", .type = FIELD_MONEY, .caption = "Tax-exempt interest", .min = 0, .max = kMaxAmount},
    {.name = "L12", .type = FIELD_MONEY, .flags = kCalc | FLD_SUPPORTED, .caption = "Business income or (loss)",
     .links = kBusinessLinks},
    {.name = "L21", .type = FIELD_MONEY, .flags = FLD_WHOLEDOLLARS, .caption = "Other income"},
    {.name = "L22", .type = FIELD_MONEY, .flags = kCalc, .caption = "Total income"},
    {.name = "L27", .type = FIELD_MONEY, .flags = kCalc, .caption = "One-half of self-employment tax"},
    {.name = "L36", .type = FIELD_MONEY, .flags = kCalc, .caption = "Total adjustments"},
    {.name = "L37", .type = FIELD_MONEY, .flags = kCalc, .caption = "Adjusted gross income"},
    // Tax and credits
    {.name = "L38", .type = FIELD_MONEY, .flags = kShown, .caption = "Amount from line 37"},
    {.name = "L39a", .type = FIELD_INTEGER, .flags = kShown, .caption = "Boxes checked on line 39a", .min = 0,
     .max = 4},
    {.name = "L40", .type = FIELD_MONEY, .flags = kCalc, .caption = "Itemized or standard deduction"},
    {.name = "L41", .type = FIELD_MONEY, .flags = kShown, .caption = "Line 38 less line 40"},
    {.name = "L42", .type = FIELD_MONEY, .flags = kCalc, .caption = "Exemptions"},
    {.name = "L43", .type = FIELD_MONEY, .flags = kShown, .caption = "Taxable income"},
    {.name = "L44", .type = FIELD_MONEY, .flags = kCalc | FLD_SUPPORTED, .caption = "Tax", .links = kTaxLinks},
    {.name = "L46", .type = FIELD_MONEY, .flags = kShown, .caption = "Tax before credits"},
    {.name = "L57", .type = FIELD_MONEY, .flags = kCalc, .caption = "Self-employment tax"},
    {.name = "L63", .type = FIELD_MONEY, .flags = kShown, .caption = "Total tax"},
    // Payments, refund, amount owed
    {.name = "L64", .type = FIELD_MONEY, .flags = kCalcEnter | FLD_SUPPORTED,
     .caption = "Federal income tax withheld", .links = kWithholdingLinks},
    {.name = "L65", .type = FIELD_MONEY, .flags = FLD_WHOLEDOLLARS, .caption = "2007 estimated tax payments",
     .min = 0, .max = kMaxAmount},
    {.name = "L71", .type = FIELD_MONEY, .flags = kShown, .caption = "Total payments"},
    {.name = "L72", .type = FIELD_MONEY, .flags = kShown, .caption = "Amount overpaid"},
    {.name = "L73a", .type = FIELD_MONEY, .flags = kShown, .caption = "Amount refunded to you"},
    {.name = "L76", .type = FIELD_MONEY, .flags = kShown, .caption = "Amount you owe"},
    {.name = "RefundOwe", .type = FIELD_MONEY, .flags = kShown | FLD_NOFOCUS,
     .caption = "Refund (positive) or amount owed (negative)"},
    // Signature
    {.name = "TPOccupation", .type = FIELD_TEXT, .caption = "Your occupation", .carryForward = true,
     .maxLength = 25},
    {.name = "SPOccupation", .type = FIELD_TEXT, .caption = "Spouse's occupation", .carryForward = true,
     .maxLength = 25},
    {.name = "TPSignDate", .type = FIELD_DATE, .caption = "Date you signed", .min = DayNumberOf(1, 1, 2008),
     .max = DayNumberOf(31, 12, 2010)},
    {.name = "SPSignDate", .type = FIELD_DATE, .caption = "Date your spouse signed", .min = DayNumberOf(1, 1, 2008),
     .max = DayNumberOf(31, 12, 2010)},
    {.name = "DayPhone", .type = FIELD_PHONE, .caption = "Daytime phone number", .carryForward = true},
    {.name = "PrepName", .type = FIELD_TEXT, .caption = "Paid preparer's name", .carryForward = true,
     .maxLength = 35},
    {.name = "PrepEIN", .type = FIELD_EIN, .caption = "Paid preparer's EIN", .carryForward = true},
    {.name = "PrepPhone", .type = FIELD_PHONE, .caption = "Paid preparer's phone", .carryForward = true},
    // Set by the program whenever the return changes; an entry here marks nothing.
    {.name = "Modified", .type = FIELD_CHECK, .flags = FLD_NOTDIRTY | FLD_NOFOCUS},
    {},
};

constexpr FieldDef kInterviewFields[] = {
    {.name = "CombNames", .type = FIELD_TEXT, .flags = kShown, .caption = "Names on the return"},
    {.name = "ClientState", .type = FIELD_TEXT, .flags = kShown, .caption = "State of residence", .maxLength = 2},
    {.name = "AlertsFromIV", .type = FIELD_CHECK},
    {.name = "StPlanRefOwe", .type = FIELD_MONEY},
    {.name = "StateInstructions", .type = FIELD_INTEGER, .min = 0, .max = 9},
    {.name = "EFileStatus", .type = FIELD_CHECK},
    {.name = "EFAlerted", .type = FIELD_CHECK},
    {.name = "EFByPass", .type = FIELD_CHECK},
    {.name = "EFN", .type = FIELD_CHECK},
    {.name = "PiggyBackN", .type = FIELD_CHECK},
    {.name = "FedEF", .type = FIELD_CHECK},
    {.name = "EFiledFinal", .type = FIELD_CHECK},
    {.name = "EFileFTPOK", .type = FIELD_CHECK},
    {.name = "EFileExtension", .type = FIELD_CHECK},
    {.name = "HaveEFStatesAttached", .type = FIELD_CHECK},
    {.name = "AskStateRpt", .type = FIELD_CHECK},
    {.name = "STATEQNAY", .type = FIELD_CHECK},
    {},
};

constexpr FieldDef kAuditFields[] = {
    {.name = "AlertCount", .type = FIELD_INTEGER, .flags = kShown, .min = 0, .max = 999},
    {.name = "AlertNoSSN", .type = FIELD_CHECK, .flags = kShown, .caption = "Your social security number is missing"},
    {.name = "AlertNoFilingStatus", .type = FIELD_CHECK, .flags = kShown, .caption = "No filing status is checked"},
    {.name = "AlertW2NoEIN", .type = FIELD_INTEGER, .flags = kShown,
     .caption = "Forms W-2 without the employer's identification number", .min = 0, .max = 999},
    {},
};

constexpr FieldDef kInterviewAFields[] = {
    {.name = "W2IMPORTEXPRESS", .type = FIELD_GROUPCHECK, .caption = "Import from W2Express", .group = 1},
    {.name = "W2IMPORTPAYLOCITY", .type = FIELD_GROUPCHECK, .caption = "Import from Paylocity", .group = 1},
    {.name = "W2IMPORTSSN", .type = FIELD_SSN},
    {.name = "W2IMPORTPIN", .type = FIELD_TEXT, .maxLength = 20},
    {.name = "W2IMPORTCOMPANY", .type = FIELD_TEXT, .maxLength = 40},
    {.name = "W2IMPORTUSERNAME", .type = FIELD_TEXT, .maxLength = 40},
    {.name = "SignInError", .type = FIELD_CHECK},
    {.name = "ConnectionError", .type = FIELD_CHECK},
    {.name = "CopyLimitError", .type = FIELD_CHECK},
    {.name = "GeneralError", .type = FIELD_CHECK},
    {},
};

// Form W-2. The names are the ones the W-2 download writes.
constexpr FieldDef kW2Fields[] = {
    {.name = "EIN", .type = FIELD_EIN, .caption = "b Employer identification number", .carryForward = true},
    {.name = "EmpName", .type = FIELD_TEXT, .caption = "c Employer's name", .carryForward = true, .maxLength = 35},
    {.name = "EmpAdd", .type = FIELD_TEXT, .caption = "Employer's address", .carryForward = true, .maxLength = 35},
    {.name = "EmpCity", .type = FIELD_TEXT, .caption = "Employer's city", .carryForward = true, .maxLength = 22},
    {.name = "EmpState", .type = FIELD_TEXT, .caption = "Employer's state", .carryForward = true, .maxLength = 20},
    {.name = "EmpZip", .type = FIELD_TEXT, .caption = "Employer's ZIP code", .carryForward = true, .maxLength = 12},
    {.name = "Spouse", .type = FIELD_CHECK, .caption = "This is your spouse's W-2", .carryForward = true},
    {.name = "EmpSSN", .type = FIELD_SSN, .flags = kCalcEnter, .caption = "a Employee's social security number"},
    {.name = "ImportSSN", .type = FIELD_SSN, .flags = FLD_NOFOCUS},
    {.name = "ImportEIN", .type = FIELD_EIN, .flags = FLD_NOFOCUS},
    {.name = "wages", .type = FIELD_MONEY, .caption = "1 Wages, tips, other compensation", .min = 0,
     .max = kMaxAmount},
    {.name = "wh", .type = FIELD_MONEY, .caption = "2 Federal income tax withheld", .min = 0, .max = kMaxAmount},
    {.name = "sswages", .type = FIELD_MONEY, .caption = "3 Social security wages", .min = 0, .max = kMaxAmount},
    {.name = "sswh", .type = FIELD_MONEY, .caption = "4 Social security tax withheld", .min = 0, .max = kMaxAmount},
    {.name = "medwages", .type = FIELD_MONEY, .caption = "5 Medicare wages and tips", .min = 0, .max = kMaxAmount},
    {.name = "medwh", .type = FIELD_MONEY, .caption = "6 Medicare tax withheld", .min = 0, .max = kMaxAmount},
    {.name = "sstips", .type = FIELD_MONEY, .caption = "7 Social security tips", .min = 0, .max = kMaxAmount},
    {.name = "allocatedtips", .type = FIELD_MONEY, .caption = "8 Allocated tips", .min = 0, .max = kMaxAmount},
    {.name = "AdvEic", .type = FIELD_MONEY, .caption = "9 Advance EIC payment", .min = 0, .max = kMaxAmount},
    {.name = "DepCare", .type = FIELD_MONEY, .caption = "10 Dependent care benefits", .min = 0, .max = kMaxAmount},
    {.name = "NonQual", .type = FIELD_MONEY, .caption = "11 Nonqualified plans", .min = 0, .max = kMaxAmount},
    {.name = "Stat", .type = FIELD_CHECK, .caption = "13 Statutory employee"},
    {.name = "Pension", .type = FIELD_CHECK, .caption = "13 Retirement plan"},
    {.name = "SickPay", .type = FIELD_CHECK, .caption = "13 Third-party sick pay"},
    {.name = "Code1", .type = FIELD_CHOICE, .caption = "12a Code", .choices = kBox12Codes},
    {.name = "Other1", .type = FIELD_MONEY, .caption = "12a Amount"},
    {.name = "Code2", .type = FIELD_CHOICE, .caption = "12b Code", .choices = kBox12Codes},
    {.name = "Other2", .type = FIELD_MONEY, .caption = "12b Amount"},
    {.name = "Code3", .type = FIELD_CHOICE, .caption = "12c Code", .choices = kBox12Codes},
    {.name = "Other3", .type = FIELD_MONEY, .caption = "12c Amount"},
    {.name = "Code4", .type = FIELD_CHOICE, .caption = "12d Code", .choices = kBox12Codes},
    {.name = "Other4", .type = FIELD_MONEY, .caption = "12d Amount"},
    {.name = "Box14A", .type = FIELD_TEXT, .caption = "14 Other", .maxLength = 25},
    {.name = "Box14AmtA", .type = FIELD_MONEY, .caption = "14 Amount"},
    {.name = "Box14B", .type = FIELD_TEXT, .caption = "14 Other", .maxLength = 25},
    {.name = "Box14AmtB", .type = FIELD_MONEY, .caption = "14 Amount"},
    {.name = "Box14C", .type = FIELD_TEXT, .caption = "14 Other", .maxLength = 25},
    {.name = "Box14AmtC", .type = FIELD_MONEY, .caption = "14 Amount"},
    {.name = "Box14D", .type = FIELD_TEXT, .caption = "14 Other", .maxLength = 25},
    {.name = "Box14AmtD", .type = FIELD_MONEY, .caption = "14 Amount"},
    {.name = "St1", .type = FIELD_TEXT, .caption = "15 State", .carryForward = true, .maxLength = 2},
    {.name = "STID1", .type = FIELD_TEXT, .caption = "15 Employer's state ID number", .carryForward = true,
     .maxLength = 32},
    {.name = "STWages1", .type = FIELD_MONEY, .caption = "16 State wages"},
    {.name = "STWH1", .type = FIELD_MONEY, .caption = "17 State income tax"},
    {.name = "LocWages1", .type = FIELD_MONEY, .caption = "18 Local wages"},
    {.name = "LocWH1", .type = FIELD_MONEY, .caption = "19 Local income tax"},
    {.name = "St2", .type = FIELD_TEXT, .caption = "15 State", .carryForward = true, .maxLength = 2},
    {.name = "STID2", .type = FIELD_TEXT, .caption = "15 Employer's state ID number", .carryForward = true,
     .maxLength = 32},
    {.name = "STWages2", .type = FIELD_MONEY, .caption = "16 State wages"},
    {.name = "STWH2", .type = FIELD_MONEY, .caption = "17 State income tax"},
    {.name = "LocWages2", .type = FIELD_MONEY, .caption = "18 Local wages"},
    {.name = "LocWH2", .type = FIELD_MONEY, .caption = "19 Local income tax"},
    {.name = "St3", .type = FIELD_TEXT, .caption = "15 State", .maxLength = 2},
    {.name = "STID3", .type = FIELD_TEXT, .caption = "15 Employer's state ID number", .maxLength = 32},
    {.name = "STWages3", .type = FIELD_MONEY, .caption = "16 State wages"},
    {.name = "STWH3", .type = FIELD_MONEY, .caption = "17 State income tax"},
    {.name = "LocWages3", .type = FIELD_MONEY, .caption = "18 Local wages"},
    {.name = "LocWH3", .type = FIELD_MONEY, .caption = "19 Local income tax"},
    {.name = "St4", .type = FIELD_TEXT, .caption = "15 State", .maxLength = 2},
    {.name = "STID4", .type = FIELD_TEXT, .caption = "15 Employer's state ID number", .maxLength = 32},
    {.name = "STWages4", .type = FIELD_MONEY, .caption = "16 State wages"},
    {.name = "STWH4", .type = FIELD_MONEY, .caption = "17 State income tax"},
    {.name = "LocWages4", .type = FIELD_MONEY, .caption = "18 Local wages"},
    {.name = "LocWH4", .type = FIELD_MONEY, .caption = "19 Local income tax"},
    {},
};

// Form W-2c, correcting the W-2 it hangs under.
constexpr FieldDef kW2cFields[] = {
    {.name = "EmpName", .type = FIELD_TEXT, .flags = kShown, .caption = "Employer's name"},
    {.name = "PrevWages", .type = FIELD_MONEY, .flags = kShown, .caption = "1 Wages previously reported"},
    {.name = "CorrWages", .type = FIELD_MONEY, .caption = "1 Correct wages", .min = 0, .max = kMaxAmount},
    {.name = "PrevWH", .type = FIELD_MONEY, .flags = kShown, .caption = "2 Withholding previously reported"},
    {.name = "CorrWH", .type = FIELD_MONEY, .caption = "2 Correct withholding", .min = 0, .max = kMaxAmount},
    {},
};

constexpr FieldDef kScheduleAFields[] = {
    {.name = "L1", .type = FIELD_MONEY, .caption = "Medical and dental expenses", .min = 0, .max = kMaxAmount},
    {.name = "L2", .type = FIELD_MONEY, .flags = kShown, .caption = "Adjusted gross income"},
    {.name = "L3", .type = FIELD_MONEY, .flags = kShown, .caption = "7.5% of line 2"},
    {.name = "L4", .type = FIELD_MONEY, .flags = kCalc, .caption = "Deductible medical and dental expenses"},
    {.name = "L5", .type = FIELD_MONEY, .caption = "State and local income taxes", .min = 0, .max = kMaxAmount},
    {.name = "L6", .type = FIELD_MONEY, .caption = "Real estate taxes", .min = 0, .max = kMaxAmount},
    {.name = "L7", .type = FIELD_MONEY, .caption = "Personal property taxes", .min = 0, .max = kMaxAmount},
    {.name = "L8", .type = FIELD_MONEY, .caption = "Other taxes", .min = 0, .max = kMaxAmount},
    {.name = "L9", .type = FIELD_MONEY, .flags = kCalc, .caption = "Total taxes"},
    {.name = "L10", .type = FIELD_MONEY, .caption = "Home mortgage interest reported on Form 1098", .min = 0,
     .max = kMaxAmount},
    {.name = "L11", .type = FIELD_MONEY, .caption = "Home mortgage interest not on Form 1098", .min = 0,
     .max = kMaxAmount},
    {.name = "L12", .type = FIELD_MONEY, .caption = "Points not on Form 1098", .min = 0, .max = kMaxAmount},
    {.name = "L13", .type = FIELD_MONEY, .caption = "Investment interest", .min = 0, .max = kMaxAmount},
    {.name = "L14", .type = FIELD_MONEY, .flags = kCalc, .caption = "Total interest"},
    {.name = "CASHCON", .type = FIELD_MONEY, .caption = "Gifts by cash or check", .min = 0, .max = kMaxAmount,
     .help = "USSchA_CASHCON"},
    {.name = "L16", .type = FIELD_MONEY, .caption = "Gifts other than by cash or check", .min = 0,
     .max = kMaxAmount},
    {.name = "L17", .type = FIELD_MONEY, .caption = "Carryover from prior year", .min = 0, .max = kMaxAmount},
    {.name = "L18", .type = FIELD_MONEY, .flags = kCalc, .caption = "Total gifts to charity"},
    {.name = "L19", .type = FIELD_MONEY, .caption = "Casualty or theft loss", .min = 0, .max = kMaxAmount},
    {.name = "L20", .type = FIELD_MONEY, .caption = "Unreimbursed employee expenses", .min = 0, .max = kMaxAmount},
    {.name = "L21", .type = FIELD_MONEY, .caption = "Tax preparation fees", .min = 0, .max = kMaxAmount},
    {.name = "L22", .type = FIELD_MONEY, .caption = "Other expenses", .min = 0, .max = kMaxAmount},
    {.name = "L23", .type = FIELD_MONEY, .flags = kShown, .caption = "Total of lines 20 through 22"},
    {.name = "L24", .type = FIELD_MONEY, .flags = kShown, .caption = "Adjusted gross income"},
    {.name = "L25", .type = FIELD_MONEY, .flags = kShown, .caption = "2% of line 24"},
    {.name = "L26", .type = FIELD_MONEY, .flags = kCalc, .caption = "Deductible job expenses and miscellaneous"},
    {.name = "L27", .type = FIELD_MONEY, .caption = "Other miscellaneous deductions", .min = 0, .max = kMaxAmount},
    {.name = "TotalBeforeLimit", .type = FIELD_MONEY, .flags = kShown,
     .caption = "Itemized deductions before the overall limitation"},
    {.name = "L28", .type = FIELD_MONEY, .flags = kCalc, .caption = "Total itemized deductions"},
    {},
};

constexpr FieldDef kScheduleBFields[] = {
    {.name = "PAYER", .type = FIELD_TEXT, .caption = "Name of payer", .rows = 14, .carryForward = true,
     .maxLength = 35},
    {.name = "INTAMT", .type = FIELD_MONEY, .caption = "Interest", .rows = 14, .min = 0, .max = kMaxAmount},
    {.name = "L2", .type = FIELD_MONEY, .flags = kShown, .caption = "Total interest"},
    {.name = "L3", .type = FIELD_MONEY, .caption = "Excludable interest on series EE and I U.S. savings bonds",
     .min = 0, .max = kMaxAmount},
    {.name = "L4", .type = FIELD_MONEY, .flags = kShown, .caption = "Taxable interest"},
    {},
};

constexpr FieldDef kScheduleCFields[] = {
    {.name = "BUSNAME", .type = FIELD_TEXT, .caption = "Business name", .carryForward = true, .maxLength = 35},
    {.name = "PRINCIPAL", .type = FIELD_TEXT, .caption = "Principal business or profession", .carryForward = true,
     .maxLength = 35},
    {.name = "BusEIN", .type = FIELD_EIN, .caption = "Employer ID number", .carryForward = true},
    {.name = "AcctMethod", .type = FIELD_CHOICELABEL, .caption = "Accounting method", .choices = kAccountingMethods,
     .initial = "Cash", .carryForward = true},
    {.name = "Spouse", .type = FIELD_CHECK, .caption = "The proprietor is your spouse", .carryForward = true},
    {.name = "L1", .type = FIELD_MONEY, .caption = "Gross receipts or sales", .min = 0, .max = kMaxAmount},
    {.name = "L2", .type = FIELD_MONEY, .caption = "Returns and allowances", .min = 0, .max = kMaxAmount},
    {.name = "L4", .type = FIELD_MONEY, .caption = "Cost of goods sold", .min = 0, .max = kMaxAmount},
    {.name = "L6", .type = FIELD_MONEY, .caption = "Other income"},
    {.name = "L7", .type = FIELD_MONEY, .flags = kShown, .caption = "Gross income"},
    {.name = "L8", .type = FIELD_MONEY, .caption = "Advertising", .min = 0, .max = kMaxAmount},
    {.name = "L9", .type = FIELD_MONEY, .caption = "Car and truck expenses", .min = 0, .max = kMaxAmount},
    {.name = "L13", .type = FIELD_MONEY, .flags = kCalcEnter | FLD_SUPPORTED, .caption = "Depreciation",
     .links = kBusinessDepreciationLinks},
    {.name = "L15", .type = FIELD_MONEY, .caption = "Insurance (other than health)", .min = 0, .max = kMaxAmount},
    {.name = "L17", .type = FIELD_MONEY, .caption = "Legal and professional services", .min = 0, .max = kMaxAmount},
    {.name = "L18", .type = FIELD_MONEY, .caption = "Office expense", .min = 0, .max = kMaxAmount},
    {.name = "L22", .type = FIELD_MONEY, .caption = "Supplies", .min = 0, .max = kMaxAmount},
    {.name = "L25", .type = FIELD_MONEY, .caption = "Utilities", .min = 0, .max = kMaxAmount},
    {.name = "L27", .type = FIELD_MONEY, .caption = "Other expenses", .min = 0, .max = kMaxAmount},
    {.name = "L28", .type = FIELD_MONEY, .flags = kShown, .caption = "Total expenses"},
    {.name = "L31", .type = FIELD_MONEY, .flags = kCalc, .caption = "Net profit or (loss)"},
    {},
};

constexpr FieldDef k4562Fields[] = {
    {.name = "BUSNAME", .type = FIELD_TEXT, .flags = kShown, .caption = "Business or activity"},
    {.name = "L22", .type = FIELD_MONEY, .flags = kCalc | FLD_SUPPORTED, .caption = "Total depreciation",
     .links = kAssetLinks},
    {},
};

constexpr FieldDef kDepreciationFields[] = {
    {.name = "ASSETNAME", .type = FIELD_TEXT, .caption = "Description of property", .carryForward = true,
     .maxLength = 35},
    {.name = "DPIS", .type = FIELD_DATE, .caption = "Date placed in service", .min = DayNumberOf(1, 1, 1950),
     .max = DayNumberOf(31, 12, 2007), .carryForward = true},
    {.name = "BASIS", .type = FIELD_MONEY, .caption = "Cost or other basis", .min = 0, .max = kMaxAmount,
     .carryForward = true},
    {.name = "BUSPCT", .type = FIELD_DECIMAL, .flags = kCalcEnter, .caption = "Business use percentage",
     .decimalMin = 0, .decimalMax = 100, .initial = "100", .carryForward = true},
    {.name = "LIFE", .type = FIELD_CHOICE, .caption = "Recovery period", .choices = kRecoveryPeriods,
     .initial = "5", .carryForward = true},
    {.name = "RECOVERYYEAR", .type = FIELD_INTEGER, .flags = kShown, .caption = "Year of the recovery period",
     .min = 0, .max = 99},
    {.name = "DEPR", .type = FIELD_MONEY, .flags = kCalcEnter, .caption = "Depreciation for 2007"},
    {.name = "PRIOR", .type = FIELD_MONEY, .caption = "Depreciation in prior years", .min = 0, .max = kMaxAmount,
     .carryForward = true},
    {},
};

constexpr FieldDef kListedFields[] = {
    {.name = "TOTALMILES", .type = FIELD_INTEGER, .caption = "Total miles driven in 2007", .min = 0,
     .max = 999'999},
    {.name = "BUSMILES", .type = FIELD_INTEGER, .caption = "Business miles", .min = 0, .max = 999'999},
    {.name = "BUSPCT", .type = FIELD_DECIMAL, .flags = kShown, .caption = "Business use percentage"},
    {},
};

constexpr FieldDef kTaxWorksheetFields[] = {
    {.name = "TaxableIncome", .type = FIELD_MONEY, .flags = kShown, .caption = "Taxable income"},
    {.name = "Status", .type = FIELD_INTEGER, .flags = kShown, .caption = "Filing status", .min = 1, .max = 5},
    {.name = "Method", .type = FIELD_DISPLAY, .flags = kShown | FLD_NOFOCUS, .caption = "How the tax was figured"},
    {.name = "Tax", .type = FIELD_MONEY, .flags = kShown, .caption = "Tax"},
    {.name = "EffRate", .type = FIELD_DECIMAL, .flags = kShown, .caption = "Tax as a percentage of taxable income"},
    {.name = "StdDed", .type = FIELD_MONEY, .flags = kShown, .caption = "Standard deduction"},
    {.name = "ItemDed", .type = FIELD_MONEY, .flags = kShown, .caption = "Itemized deductions"},
    {.name = "Exemptions", .type = FIELD_MONEY, .flags = kShown, .caption = "Deduction for exemptions"},
    {.name = "SENetTP", .type = FIELD_MONEY, .flags = kShown, .caption = "Net earnings from self-employment: you"},
    {.name = "SENetSP", .type = FIELD_MONEY, .flags = kShown, .caption = "Net earnings from self-employment: spouse"},
    {.name = "SETaxTP", .type = FIELD_MONEY, .flags = kShown, .caption = "Self-employment tax: you"},
    {.name = "SETaxSP", .type = FIELD_MONEY, .flags = kShown, .caption = "Self-employment tax: spouse"},
    {},
};

} // namespace

const FormDef kFederalForms[] = {
    {.name = "USF1040", .title = "Form 1040", .description = "U.S. Individual Income Tax Return",
     .kinds = FORMKIND_REQUIRED | FORMKIND_FORM, .order = 1, .maxCopies = 1, .fields = k1040Fields,
     .sources = k1040Sources, .interviewStart = "IV_USInterview_Step1", .interviewReview = "IV_USSTEP3_TAXSUMMARY",
     .expertTopic = "EXPERT HELP/Form 1040"},
    {.name = "USFInterview", .title = "Interview", .description = "Answers of the interview",
     .kinds = FORMKIND_REQUIRED | FORMKIND_NOSOURCE | FORMKIND_INTERVIEW, .order = 0, .maxCopies = 1,
     .fields = kInterviewFields},
    {.name = "USFAudit", .title = "Alerts", .description = "Checks of the return",
     .kinds = FORMKIND_REQUIRED | FORMKIND_NOSOURCE, .order = 0, .maxCopies = 1, .fields = kAuditFields,
     .copyFlags = COPY_NOTDIRTY},
    {.name = "USFINTERVIEWA", .title = "W-2 Import", .description = "Settings of the W-2 download",
     .kinds = FORMKIND_REQUIRED | FORMKIND_NOSOURCE, .order = 0, .maxCopies = 1, .fields = kInterviewAFields},
    {.name = "USDW2", .title = "Form W-2", .description = "Wage and Tax Statement", .kinds = FORMKIND_DOCUMENT,
     .order = 1, .maxCopies = 30, .fields = kW2Fields, .descriptionField = "EmpName",
     .interviewStart = "IV_USSTEP3_IMPORTWAGES"},
    {.name = "USDW2C", .title = "Form W-2c", .description = "Corrected Wage and Tax Statement",
     .kinds = FORMKIND_DOCUMENT, .order = 2, .maxCopies = 30, .fields = kW2cFields, .parents = kW2Parents,
     .maxPerParent = 1, .descriptionField = "EmpName"},
    {.name = "USSchA", .title = "Schedule A", .description = "Itemized Deductions", .kinds = FORMKIND_FORM,
     .order = 2, .maxCopies = 1, .fields = kScheduleAFields},
    {.name = "USSchB", .title = "Schedule B", .description = "Interest and Ordinary Dividends",
     .kinds = FORMKIND_FORM, .order = 3, .maxCopies = 1, .fields = kScheduleBFields,
     .interviewStart = "IV_USInvestment_Q10b"},
    {.name = "USSCHC", .title = "Schedule C", .description = "Profit or Loss From Business", .kinds = FORMKIND_FORM,
     .order = 4, .maxCopies = 8, .fields = kScheduleCFields, .sources = kScheduleCSources,
     .descriptionField = "BUSNAME"},
    {.name = "USF4562", .title = "Form 4562", .description = "Depreciation and Amortization", .kinds = FORMKIND_FORM,
     .order = 5, .maxCopies = 8, .fields = k4562Fields, .parents = kBusinessParents, .maxPerParent = 1,
     .sources = k4562Sources, .descriptionField = "BUSNAME"},
    // Worksheets are listed 1, 3, 4: a category may have gaps in its places.
    {.name = "USWTAXCALC", .title = "Tax Computation Worksheet", .description = "How the tax on line 44 is figured",
     .kinds = FORMKIND_REQUIRED | FORMKIND_WORKSHEET, .order = 1, .maxCopies = 1, .fields = kTaxWorksheetFields},
    {.name = "USWDEPR", .title = "Depreciation Worksheet", .description = "Depreciation of one asset",
     .kinds = FORMKIND_WORKSHEET, .order = 3, .maxCopies = 100, .fields = kDepreciationFields,
     .parents = kAssetParents, .maxPerParent = 50, .descriptionField = "ASSETNAME"},
    {.name = "USWLISTED", .title = "Listed Property Worksheet", .description = "Business use of a vehicle",
     .kinds = FORMKIND_WORKSHEET, .order = 4, .maxCopies = 100, .fields = kListedFields, .parents = kListedParents,
     .maxPerParent = 1},
    {},
};

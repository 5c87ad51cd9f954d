// The forms of the California module. Form 540 takes its starting figures from the
// federal return; Form 3885A and the California depreciation worksheet hang under
// federal forms (Form 4562 and the federal depreciation worksheet).

#include "modules/california/California.h"

namespace {

constexpr int64_t kMaxAmount = 99'999'999'999;
constexpr DWORD kCalc = FLD_CALCULATED;
constexpr DWORD kShown = FLD_CALCULATED | FLD_PROTECTED;

constexpr LinkDef kWithholdingLinks[] = {
    {.targetForm = "USDW2", .targetField = "STWH1", .kind = LINK_MAXCOPIES, .federal = true}, {}};
// The special case of the supporting-forms list: a California worksheet counts when
// its federal worksheet hangs under this form's own federal parent.
constexpr LinkDef kDepreciationLinks[] = {
    {.targetForm = "CAWDEPR", .targetField = "DEPR", .kind = LINK_MAXCOPIES, .matchParent = true}, {}};

constexpr const char* k540FederalSources[] = {"USF1040", "USDW2", "USSchA", nullptr};
constexpr const char* k3885AFederalParents[] = {"USF4562", nullptr};
constexpr const char* kWorksheetFederalParents[] = {"USWDEPR", nullptr};

constexpr FieldDef k540Fields[] = {
    {.name = "Names", .type = FIELD_TEXT, .flags = kShown, .caption = "Name(s) as shown on the federal return"},
    {.name = "SSN", .type = FIELD_SSN, .flags = kShown, .caption = "Your social security number"},
    {.name = "FS", .type = FIELD_INTEGER, .flags = kShown, .caption = "Filing status", .min = 1, .max = 5},
    {.name = "L7", .type = FIELD_INTEGER, .flags = kShown, .caption = "Personal exemptions", .min = 0, .max = 2},
    {.name = "L8", .type = FIELD_INTEGER, .flags = kShown, .caption = "Blind exemptions", .min = 0, .max = 2},
    {.name = "L9", .type = FIELD_INTEGER, .flags = kShown, .caption = "Senior exemptions", .min = 0, .max = 2},
    {.name = "L10", .type = FIELD_INTEGER, .flags = kShown, .caption = "Dependent exemptions", .min = 0, .max = 99},
    {.name = "L11", .type = FIELD_MONEY, .flags = kShown, .caption = "Exemption amount"},
    {.name = "L13",
     .type = FIELD_MONEY,
     .flags = kShown,
     .caption = "Federal adjusted gross income",
     .help = "Form 540, line 13: Federal adjusted gross income"},
    {.name = "L14",
     .type = FIELD_MONEY,
     .caption = "California adjustments: subtractions",
     .min = 0,
     .max = kMaxAmount},
    {.name = "L16", .type = FIELD_MONEY, .caption = "California adjustments: additions", .min = 0, .max = kMaxAmount},
    {.name = "L17", .type = FIELD_MONEY, .flags = kShown, .caption = "California adjusted gross income"},
    {.name = "StdDed", .type = FIELD_MONEY, .flags = kShown, .caption = "California standard deduction"},
    {.name = "ItemDed", .type = FIELD_MONEY, .flags = kShown, .caption = "California itemized deductions"},
    {.name = "L18", .type = FIELD_MONEY, .flags = kCalc, .caption = "Itemized or standard deduction"},
    {.name = "L19", .type = FIELD_MONEY, .flags = kShown, .caption = "Taxable income"},
    {.name = "L31", .type = FIELD_MONEY, .flags = kCalc, .caption = "Tax"},
    {.name = "L32", .type = FIELD_MONEY, .flags = kShown, .caption = "Exemption credits"},
    {.name = "L33", .type = FIELD_MONEY, .flags = kShown, .caption = "Tax less exemption credits"},
    {.name = "L62", .type = FIELD_MONEY, .flags = kCalc, .caption = "Mental Health Services Tax"},
    {.name = "L64", .type = FIELD_MONEY, .flags = kShown, .caption = "Total tax"},
    {.name = "L71",
     .type = FIELD_MONEY,
     .flags = kCalc | FLD_ENTERABLE | FLD_SUPPORTED,
     .caption = "California income tax withheld",
     .links = kWithholdingLinks},
    {.name = "L72",
     .type = FIELD_MONEY,
     .caption = "2007 estimated tax payments",
     .min = 0,
     .max = kMaxAmount},
    {.name = "L75", .type = FIELD_MONEY, .flags = kShown, .caption = "Total payments"},
    {.name = "L91", .type = FIELD_MONEY, .flags = kShown, .caption = "Overpaid tax"},
    {.name = "L100", .type = FIELD_MONEY, .flags = kShown, .caption = "Amount you owe"},
    {.name = "RefundOwe",
     .type = FIELD_MONEY,
     .flags = kShown | FLD_NOFOCUS,
     .caption = "Refund (positive) or amount owed (negative)"},
    // Which of the two the return ends in: the filing instructions say where to mail it.
    {.name = "HaveRefund", .type = FIELD_CHECK, .flags = kShown, .caption = "The return ends in a refund"},
    {.name = "HaveBalDue", .type = FIELD_CHECK, .flags = kShown, .caption = "The return ends in an amount owed"},
    {.name = "STATEQNAY", .type = FIELD_CHECK},
    // Set while a form of the return is not yet released for printing; NoFormText names
    // such forms, separated by ", ".
    {.name = "StopPrint", .type = FIELD_CHECK},
    {.name = "NoFormText", .type = FIELD_TEXT, .maxLength = 200},
    {},
};

constexpr FieldDef k3885AFields[] = {
    {.name = "BUSNAME", .type = FIELD_TEXT, .flags = kShown, .caption = "Business or activity"},
    {.name = "TOTALDEPR",
     .type = FIELD_MONEY,
     .flags = kCalc | FLD_SUPPORTED,
     .caption = "California depreciation",
     .links = kDepreciationLinks,
     .carriedIn = true}, // the worksheets' California depreciation
    {},
};

constexpr FieldDef kWorksheetFields[] = {
    {.name = "ASSETNAME", .type = FIELD_TEXT, .flags = kShown, .caption = "Description of property"},
    {.name = "FEDDEPR", .type = FIELD_MONEY, .flags = kShown, .caption = "Federal depreciation"},
    {.name = "DEPR", .type = FIELD_MONEY, .flags = kCalc | FLD_ENTERABLE, .caption = "California depreciation"},
    {},
};

} // namespace

const FormDef kCaliforniaForms[] = {
    {.name = "CA540",
     .title = "Form 540",
     .description = "California Resident Income Tax Return",
     .kinds = FORMKIND_REQUIRED | FORMKIND_FORM,
     .order = 1,
     .maxCopies = 1,
     .fields = k540Fields,
     .federalSources = k540FederalSources,
     .descriptionField = "Names",
     .helpTopic = "Form 540",
     .interviewStart = "IV_CAPaper_Step1",
     .wholeDollars = true},
    {.name = "CA3885A",
     .title = "Form 3885A",
     .description = "Depreciation and Amortization Adjustments",
     .kinds = FORMKIND_FORM,
     .order = 2,
     .maxCopies = 8,
     .fields = k3885AFields,
     .federalParents = k3885AFederalParents,
     .maxPerParent = 1,
     .descriptionField = "BUSNAME",
     .helpTopic = "Form 3885A"},
    {.name = "CAWDEPR",
     .title = "California Depreciation Worksheet",
     .description = "California depreciation of one asset",
     .kinds = FORMKIND_WORKSHEET,
     .order = 1,
     .maxCopies = 100,
     .fields = kWorksheetFields,
     .federalParents = kWorksheetFederalParents,
     .maxPerParent = 1,
     .descriptionField = "ASSETNAME",
     .helpTopic = "California Depreciation Worksheet"},
    {},
};

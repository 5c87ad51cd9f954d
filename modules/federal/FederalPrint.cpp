// FEDPRINT: the federal module's print library. It knows the federal forms only by
// name, through the form manager FEDCALC made.

#include "modules/federal/Federal.h"
#include "modules/kit/ModuleExport.h"
#include "modules/kit/ModulePrintManager.h"
#include "platform/system/VersionNote.h"

TAX_PRODUCT_VERSION_NOTE(TAX_MODULE_VERSION_MAJOR, TAX_MODULE_VERSION_MINOR, TAX_MODULE_VERSION_PATCH, 0);

namespace {

// The forms of a return in the order they are filed.
constexpr const char* kReturnOrder[] = {"USF1040", "USSchA", "USSchB",     "USSCHC",  "USSchD",    "USF4562",
                                        "USDW2",   "USDW2C", "USWTAXCOMP", "USWDEPR", "USWLISTED", nullptr};
constexpr const char* kFederalFormGroup[] = {"USF1040", "USSchA", "USSchB", "USSCHC", "USSchD", "USF4562", nullptr};
// The papers of an electronic return: Form 8453, which a filer who does not sign with a
// PIN signs and mails, then the return and its Forms W-2 for the filer's records.
constexpr const char* kEFileForms[] = {"USF8453", "USF1040", "USDW2", nullptr};
constexpr const char* kNoForms[] = {nullptr};
// Schedule A goes with the return only when line 40 is the itemized deduction; it may
// hold the W-2s' state tax without being used.
constexpr FiledWhenDef kFiledWhen[] = {{"USSchA", "Itemizes"}, {}};

constexpr PrintGroupDef kGroups[] = {
    {.name = "PrintFedForms", .forms = kFederalFormGroup},
    {.name = "PrintEFileForms", .forms = kEFileForms, .summaryPage = true},
    {.name = "PrintSigAuth", .forms = kNoForms, .summaryPage = true},
    {},
};

constexpr BlankFormDef kBlankForms[] = {
    {.title = "Form 1040 - U.S. Individual Income Tax Return", .form = "USF1040"},
    {.title = "Schedule A - Itemized Deductions", .form = "USSchA"},
    {.title = "Schedule B - Interest and Ordinary Dividends", .form = "USSchB"},
    {.title = "Schedule C - Profit or Loss From Business", .form = "USSCHC"},
    {.title = "Form W-2 - Wage and Tax Statement", .form = "USDW2", .consumer = true},
    {},
};

// The picture on the summary page: a placeable metafile (22-byte header with a
// bounding box of 1000 x 500 thousandths of an inch), then a metafile that sets its
// window to that box, frames it and writes the tax year in it.
constexpr unsigned char kLogo[] = {
    0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0xF4, 0x01, 0xE8, 0x03,
    0x00, 0x00, 0x00, 0x00, 0xE5, 0x56, 0x01, 0x00, 0x09, 0x00, 0x00, 0x03, 0x25, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x0B, 0x02, 0x00, 0x00,
    0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x0C, 0x02, 0xF4, 0x01, 0xE8, 0x03, 0x07, 0x00, 0x00, 0x00,
    0x1B, 0x04, 0xF4, 0x01, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x21, 0x05,
    0x04, 0x00, 0x32, 0x30, 0x30, 0x37, 0xC8, 0x00, 0x2C, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
};

constexpr ResourceDef kResources[] = {
    {"PRINTLOGO", kLogo, sizeof kLogo},
    {},
};

} // namespace

const PrintDefinition kFederalPrint = {
    .returnOrder = kReturnOrder,
    .groups = kGroups,
    .blankForms = kBlankForms,
    .resources = kResources,
    .summaryTitle = "2007 Federal Income Tax Return Summary",
    .filedWhen = kFiledWhen,
};

TAX_MODULE_EXPORT CPrintManager* CreatePrintManager()
{
    return MakeForExport<CModulePrintManager>(kFederalPrint);
}

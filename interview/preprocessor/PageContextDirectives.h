#pragma once
// The directives of the page preprocessor, shared by the files of CPageContext.

#include "core/ModuleHelpers.h"
#include "interview/preprocessor/PageContext.h"
#include "interview/preprocessor/PageTextBuffer.h"

#include <cstddef>

enum class CPageContext::Directive
{
    AlertList,
    And,
    Or,
    IfHaveStates,
    IfHasEFFilingFee,
    IfModuleHasFilingFee,
    IfModuleHasStateFilingFee,
    IfIsQualifiedHSBCStateResubmit,
    IsLYSSN,
    IfKastelwood,
    IfDasOffer,
    IfDasAdded,
    If,
    Else,
    EndIf,
    FormField,
    Version,
    HSBCPrice,
    HSBCStatePrice,
    HSBCStoredValuePrice,
    FedEFPrice,
    FedEFInvoicePrice,
    StateEFPrice,
    StateEFInvoicePrice,
    FedStateEFPrice,
    FedStateEFInvoicePrice,
    FedStateHSBCInvoicePrice,
    StateHSBCInvoicePrice,
    DasPrice,
    ConsumerEFStatus,
    ConsumerEFExtStatus,
    Year,
    LastYear,
    NextYear,
    Next2Year,
    StateSummaryText,
    BillingMaskCardNumber,
    BillingDescription,
    BillingPrice,
    State,
    Product,
    Company,
    WebSite,
    SalesPhone,
    HalvornsteadSalesPhone,
    SupportPhone,
};

// The state of one run of the pass.
struct CPageContext::Run
{
    explicit Run(PageTextBuffer& buffer) : out(buffer) {}
    PageTextBuffer& out;
    int andPending = 0;
    int orPending = 0;
    int combinePending = 0;
    int heading = 0; // inside a round-bullet heading
    // The versions of the program and the federal libraries, read from their files at
    // the first "<!VERSION" of the page.
    bool haveVersions = false;
    ProgramVersions versions;
};

// The text at p begins with name (of the given length), compared without regard to
// case; it never reads past the end of the text.
bool TextBeginsNoCase(const char* p, const char* name, size_t length);

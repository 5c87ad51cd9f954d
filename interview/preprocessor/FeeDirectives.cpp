// The directives of the e-file pages: the e-filing fees and invoice totals, the fees
// of the bank product that pays the refund, the summary of the e-file status of the
// return's submissions, and the conditions on fees.

#include "core/ModuleManager.h"
#include "interview/InterviewHost.h"
#include "interview/preprocessor/PageContext.h"
#include "interview/preprocessor/PageContextDirectives.h"
#include "platform/system/Text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The bank product's fees, in cents: the refund transfer, onto a stored-value card,
// and the state refund transfer.
constexpr int64_t kRefundTransferFee = 1495;
constexpr int64_t kStoredValueCardFee = 1995;
constexpr int64_t kStateRefundTransferFee = 1100;

// "$%2.2f" of an amount of cents.
std::string Dollars(int64_t cents)
{
    // The sign is taken from the whole amount and written after the dollar mark, so it survives
    // when the dollars are zero: -5 gives "$-0.05" and 2290 gives "$22.90".
    char text[40];
    std::snprintf(text, sizeof text, "$%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100LL,
                  std::llabs(cents) % 100LL);
    return text;
}

// Judges by the first character alone. It separates a price from any other answer of the host,
// such as an empty text.
bool IsAmount(const std::string& fee)
{
    return !fee.empty() && fee.front() == '$';
}

// A missing manager or federal module reads as 0, so to the callers the flags then look unset.
int32_t FederalInt(CModuleManager* modules, const char* name)
{
    CTaxModule* federal = modules ? modules->GetModule(1) : nullptr;
    return federal ? federal->GetFieldInt(name) : 0;
}

// Federal and state fee together, with one invoice flag for both.
std::string CombinedFee(CModuleManager* modules, BOOL invoice)
{
    CInterviewHost& host = InterviewHost();
    const std::string federal = host.GetFederalEFileFee(modules, invoice);
    const std::string state = host.GetStateEFileFee(modules, invoice);
    // A single amount is returned as the host wrote it; only two amounts are added and formatted
    // anew. Fees of 1295 and 995 cents make 2290, written "$22.90".
    if (!IsAmount(federal) && !IsAmount(state))
        return "$0.00";
    if (!IsAmount(federal))
        return state;
    if (!IsAmount(state))
        return federal;
    return Dollars(FeeAmount(federal) + FeeAmount(state));
}

// The invoice fees of what is filed plus exactly one transfer fee. With FedStateEF and
// StoredValueCard set and fees of 1295 and 995 cents, the total is 1295 + 995 + 1995 = 4285, or
// "$42.85". With no flag set, the transfer fee of 1495 remains.
std::string BankProductInvoice(CModuleManager* modules)
{
    CInterviewHost& host = InterviewHost();
    // FedStateEF sets both flags, so a joint filing is charged both fees below.
    const bool federalFiled = FederalInt(modules, "FedEF") || FederalInt(modules, "FedStateEF");
    const bool stateFiled = FederalInt(modules, "StateEFOnly") || FederalInt(modules, "FedStateEF");
    int64_t total = 0;
    if (federalFiled)
        total += FeeAmount(host.GetFederalEFileFee(modules, TRUE));
    if (stateFiled)
        total += FeeAmount(host.GetStateEFileFee(modules, TRUE));
    // A federal filing decides the transfer fee first, so the state fee of 1100 applies only to a
    // state-only filing that also has IsStateRPT set.
    if (federalFiled)
        total += FederalInt(modules, "StoredValueCard") ? kStoredValueCardFee : kRefundTransferFee;
    else if (FederalInt(modules, "StateEFOnly") && FederalInt(modules, "IsStateRPT"))
        total += kStateRefundTransferFee;
    else
        total += kRefundTransferFee;
    return Dollars(total);
}

// Starts from the state transfer fee and adds the filing fee only for a state-only filing: 1100 +
// 995 = 2095 gives "$20.95".
std::string StateBankProductInvoice(CModuleManager* modules)
{
    int64_t total = kStateRefundTransferFee;
    if (FederalInt(modules, "StateEFOnly"))
        total += FeeAmount(InterviewHost().GetStateEFileFee(modules, TRUE));
    return Dollars(total);
}

} // namespace

// Apply sends here each directive that it has no case for, so one that is missing from this switch
// too is written as an empty value.
std::string CPageContext::FeeValue(Directive directive) const
{
    CInterviewHost& host = InterviewHost();
    switch (directive) {
    case Directive::FedEFPrice:
        return host.GetFederalEFileFee(m_pModules, FALSE);
    case Directive::FedEFInvoicePrice:
        return host.GetFederalEFileFee(m_pModules, TRUE);
    case Directive::StateEFPrice:
        return host.GetStateEFileFee(m_pModules, FALSE);
    case Directive::StateEFInvoicePrice:
        return host.GetStateEFileFee(m_pModules, TRUE);
    case Directive::FedStateEFPrice:
        return CombinedFee(m_pModules, FALSE);
    case Directive::FedStateEFInvoicePrice:
        return CombinedFee(m_pModules, TRUE);
    case Directive::FedStateHSBCInvoicePrice:
        return BankProductInvoice(m_pModules);
    case Directive::StateHSBCInvoicePrice:
        return StateBankProductInvoice(m_pModules);
    // The bank product prices are fixed texts, not derived from the cent constants that the
    // invoices use, so a change of price has to be made in both places.
    case Directive::HSBCPrice:
        return "14.95";
    case Directive::HSBCStatePrice:
        return "$11.00";
    case Directive::HSBCStoredValuePrice:
        return "$19.95";
    case Directive::DasPrice: {
        const std::string price = host.GetDasPrice(m_pModules);
        std::string number;
        for (const char c : price)
            if (c != '$')
                number += c;
        // Rounded because the product can fall just below the whole cent: 19.99 times 100 may come
        // out as 1998.99..., and truncation would lose a cent. A price without a leading number
        // counts as zero and gives "$0.00".
        return Dollars(llround(std::atof(number.c_str()) * 100.0));
    }
    // The host is asked only when there is a module manager; without one the text is empty.
    case Directive::StateSummaryText:
        return m_pModules ? host.FormatStateRefundOwed(m_pModules) : std::string();
    default:
        return {};
    }
}

// Apply pushes the answer on the condition stack. A directive without a case here is false, so its
// block stays hidden.
bool CPageContext::TestFee(Directive directive) const
{
    CInterviewHost& host = InterviewHost();
    switch (directive) {
    case Directive::IfHasEFFilingFee:
        return host.HasEFileFee(m_pModules) != 0;
    case Directive::IfModuleHasFilingFee: {
        // Stands when no form has the focus or the focused module is not found. It is above zero,
        // so the condition normally holds in those cases.
        std::string fee = "$12.95";
        FormLocator focused{};
        if (host.GetFocusedField(focused) && focused.formId != 0) {
            if (CTaxModule* module = theModuleManager.GetModule(focused.moduleIndex))
                fee = module->IsFederal() ? host.GetFederalEFileFee(m_pModules, FALSE)
                                          : host.GetStateEFileFee(m_pModules, FALSE);
        }
        return FeeAmount(fee) > 0;
    }
    case Directive::IfModuleHasStateFilingFee:
        return FeeAmount(host.GetStateEFileFee(m_pModules, FALSE)) > 0;
    case Directive::IfIsQualifiedHSBCStateResubmit: {
        CTaxModule* federal = m_pModules ? m_pModules->GetModule(1) : nullptr;
        // Without a federal module the number stays empty and is still handed to the host.
        const std::string ssn = federal ? federal->GetFieldText("TPSSN") : std::string();
        // Upper-cased before the tests below. The host is asked about an earlier submission only
        // for a code of exactly two characters, since the chain stops at the first test that
        // fails.
        const std::string product = MakeUpper(host.GetEFileProductCode(m_pModules));
        return product.find("FED") == std::string::npos && product.size() == 2 &&
               host.IsHSBCStateSubmitted(m_pModules, ssn, product);
    }
    default:
        return false;
    }
}

std::string CPageContext::StatusPageAddress()
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    // Read before the module test, because the bare page address is the answer when there is no
    // federal module to take a refund or identifier from.
    const std::string page = InterviewHost().GetEFileStatusPage();
    if (!federal)
        return page;
    // Whole dollars, truncated toward zero, without the sign.
    const std::string refund = std::to_string(std::llabs(federal->GetFieldMoney("RefundOweEfiled") / 100));
    // The status page finds the return by the e-file centre's own identifier, which its
    // status reply gave ("EncryptedSSN", opaque: never the number). Without one the
    // address has no "ssn=" at all. It is percent-encoded whole, so no character of it
    // can end the value or the attribute.
    std::string query;
    // The unsigned type matters: for bytes above 127 it keeps the shift within the 16 hex digits
    // and the argument of isalnum in its valid range.
    for (const unsigned char c : federal->GetFieldText("EncryptedSSN")) {
        static const char hex[] = "0123456789ABCDEF";
        // These characters need no encoding in a URL. Any other becomes a percent sign and two hex
        // digits, so "+" (0x2B) is written "%2B".
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            query += static_cast<char>(c);
        else
            query += {'%', hex[c >> 4], hex[c & 15]};
    }
    // The identifier "A+1" with a refund of 1234 dollars gives "?ssn=A%2B1&refund=1234"; without
    // an identifier the query is "?refund=1234".
    return page + (query.empty() ? "?" : "?ssn=" + query + "&") + "refund=" + refund;
}

std::string CPageContext::StatusSummary(bool extension)
{
    CTaxModule* federal = theModuleManager.GetModule(1);
    // The flag for the kind of filing asked for gates the whole summary: when it is 0, the
    // directive writes nothing at all, not even the heading.
    if (!federal || federal->GetFieldInt(extension ? "EFiledExtension" : "EFiledFinal") == 0)
        return {};
    // Built once, since all the status links of the summary share the same address.
    const std::string address = StatusPageAddress();
    std::string summary = std::string("<h4>") +
                          (extension ? "Extension E-File Return Summary" : "E-File Return Summary") + "</h4><br><UL>";
    bool any = false;
    // Adds one list item for a status field. A status of 0 adds none and leaves "any" as it was,
    // so the fallback below can tell that the list is still empty.
    const auto line = [&](const char* code, const std::string& label) {
        const int32_t status = federal->GetFieldInt(code);
        if (status == 0)
            return;
        summary += "<LI>" + label + "<A HREF=\"" + address + "\">" + InterviewHost().GetEFileStatusText(status) +
                   "</a></LI><br>";
        any = true;
    };
    const auto name = [&](const char* field) { return federal->GetFieldText(field); };
    // Both branches read the same status fields, but with other labels and in another order. The
    // calls run in the order in which the items appear on the page.
    if (!extension) {
        line("ExtensionEFStatus", "Federal Extension E-File Status - ");
        line("FedEFStatus", "Federal E-File Status - ");
        line("State1EFStatus", name("State1Name") + " E-File Status - ");
        line("State2EFStatus", name("State2Name") + " E-File Status - ");
        line("State3EFStatus", name("State3Name") + " E-File Status - ");
        line("AmendedEFStatus", name("AmendStateName") + " Amended E-File Status - ");
        line("SpecialEFStatus", name("SpecStateName") + " Property Tax E-File Status - ");
    } else {
        line("FedEFStatus", "Federal EFStatus -");
        line("State1EFStatus", name("State1Name") + " - ");
        line("State2EFStatus", name("State2Name") + " - ");
        line("State3EFStatus", name("State3Name") + " - ");
        line("AmendedEFStatus", name("AmendStateName") + " - ");
        line("ExtensionEFStatus", name("ExtStateName") + " - ");
        line("SpecialEFStatus", name("SpecStateName") + " - ");
    }
    // The return counts as filed but no status has been recorded, so one fixed item keeps the list
    // from being empty.
    if (!any)
        summary += "<LI>Submitted (Click \"Check E-File Status\" to update E-File Status)</LI>";
    return summary;
}

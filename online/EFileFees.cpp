#include "online/EFileFees.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "interview/InterviewHost.h"
#include "online/EFileProducts.h"
#include "platform/system/Text.h"

namespace {

constexpr char kNoFee[] = "$0.00";
constexpr char kOneReturnFee[] = "$7.95";
constexpr char kTwoMinnesotaReturnsFee[] = "$15.90";
// The fee is taken from a refund above $75.00 only.
constexpr int64_t kFeeFromRefundAbove = 7500;

CTaxModule* FederalOf(CModuleManager* modules)
{
    return modules ? modules->GetModule(1) : nullptr;
}

int32_t FederalInt(CModuleManager* modules, const char* name)
{
    CTaxModule* federal = FederalOf(modules);
    return federal ? federal->GetFieldInt(name) : 0;
}

bool FederalFiled(CModuleManager* modules)
{
    return FederalInt(modules, "FedEF") || FederalInt(modules, "FedStateEF");
}

bool StateFiled(CModuleManager* modules)
{
    return FederalInt(modules, "StateEFOnly") || FederalInt(modules, "FedStateEF");
}

// The name of the product chosen in the worksheet's choice group (the group of
// "FEDONLY"), upper-cased; empty when the group has no choice.
std::string ChosenProduct(CModuleManager* modules)
{
    CTaxModule* federal = FederalOf(modules);
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    const WORD form = forms ? forms->FindForm("USWEFWKSHT") : 0;
    CFormCopy* copy = form ? forms->GetCopyAt(form, 1) : nullptr;
    const WORD fedOnly = copy ? forms->FindField(form, "FEDONLY", 0) : 0;
    const BOOL group = fedOnly ? copy->IsGroupField(fedOnly) : 0;
    if (!group)
        return {};
    for (WORD id = 1; id <= forms->GetFieldCount(form); ++id) {
        CFormField* field = copy->GetField(id);
        if (field && copy->IsGroupField(id) == group && field->GetCheck())
            return MakeUpper(federal->GetFieldName(form, id).substr(0, 63));
    }
    return {};
}

} // namespace

std::string GetFederalEFileFee(CModuleManager* modules, BOOL onlyWhenFiled)
{
    return onlyWhenFiled && !FederalFiled(modules) ? kNoFee : kOneReturnFee;
}

std::string GetStateEFileFee(CModuleManager* modules, BOOL onlyWhenFiled)
{
    if (!onlyWhenFiled)
        return kOneReturnFee;
    if (!StateFiled(modules))
        return kNoFee;
    const std::string product = ChosenProduct(modules);
    return product == "COMBOMNMNP" || product == "ONLYMNMNP" ? kTwoMinnesotaReturnsFee : kOneReturnFee;
}

BOOL HasEFileFee(CModuleManager* modules)
{
    const bool federal = FederalFiled(modules) && FeeAmount(GetFederalEFileFee(modules, TRUE)) != 0;
    const bool state = StateFiled(modules) && FeeAmount(GetStateEFileFee(modules, TRUE)) != 0;
    return federal || state || IsFeeFromRefund(modules) ? TRUE : FALSE;
}

BOOL IsFeeFromRefund(CModuleManager* modules)
{
    if (!FederalFiled(modules) && !FederalInt(modules, "StateEFOnly"))
        return FALSE;
    bool fromRefund = false;
    CTaxModule* federal = FederalOf(modules);
    if (FederalFiled(modules) && federal->GetFieldMoney("RefundOwe") > kFeeFromRefundAbove)
        fromRefund = FederalInt(modules, "ConsumerNonCCPayment") != 0;
    if (FederalInt(modules, "StateEFOnly"))
        return FederalInt(modules, "HSBCSkipCreditCard") || fromRefund ? TRUE : FALSE;
    return fromRefund ? TRUE : FALSE;
}

BOOL HasPaidEFile(CModuleManager*)
{
    // A product counts as paid only when its modules are recorded as paid, and no
    // module ever is.
    return FALSE;
}

std::string FormatStateRefundOwed(CModuleManager* modules)
{
    CTaxModule* federal = FederalOf(modules);
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    std::string state;
    int64_t amount = 0;
    if (forms) {
        const WORD supplement = forms->FindForm("USW1040Supp");
        CFormCopy* copy = supplement ? forms->GetCopyAt(supplement, 1) : nullptr;
        const WORD id = copy ? forms->FindField(supplement, "StateName", 0) : 0;
        if (CFormField* field = id ? copy->GetField(id) : nullptr) {
            char text[256] = {};
            field->GetText(text, sizeof text);
            state = text;
        }
        const WORD interview = forms->FindForm("USFInterview");
        CFormCopy* answers = interview ? forms->GetCopyAt(interview, 1) : nullptr;
        const WORD planner = answers ? forms->FindField(interview, "StPlanRefOwe", 0) : 0;
        if (CFormField* field = planner ? answers->GetField(planner) : nullptr)
            amount = field->GetMoney();
    }
    const bool owed = amount < 0;
    std::string dollars = FormatMoney(0, owed ? -amount : amount);
    dollars = dollars.substr(0, dollars.find('.'));
    const std::string summary = std::string("<span class=\"") + (owed ? "negative" : "positive") + "\">$" + dollars +
                                (owed ? " Owed" : " Refund") + "</span>";

    const std::string spacer5 = "\t<td width=\"5%\">&nbsp;</td>";
    const std::string rule =
        "<tr>\t<td colspan=\"5\"><hr color=\"gray\" size=\"1\"></td>\t<td width=\"5%\"></td></tr>\r\n";
    std::string html = "<p align=\"left\"><table width=\"100%\" align=\"center\" border=\"0\" cellspacing=\"0\" "
                       "cellpadding=\"0\">\r\n";
    html += "<tr>\t<td width=\"20%\"><b>Return</b></td>" + spacer5 + "\t<td width=\"20%\"><b>Tax Summary</b></td>" +
            spacer5 + "\t<td width=\"40%\"><b>Action</b></td>\t<td width=\"10%\">&nbsp;</td></tr>\r\n";
    html += rule;
    if (!state.empty()) {
        html += "<tr>\t<td width=\"20%\"><b>" + EscapeHtml(state) + "</b></td>" + spacer5 + "\t<td width=\"20%\">" +
                summary + "</td>" + spacer5 +
                "\t<td width=\"40%\"><a href=\"\">Edit Planner</a>&nbsp;|&nbsp;"
                "<a href=\"javascript:alert('Delete - will mark state planner as deleted.')\">Delete</a></td>"
                "\t<td width=\"10%\">&nbsp;</td></tr>\r\n";
        html += rule;
    }
    html += "</table>\r\n</p>";
    return html;
}

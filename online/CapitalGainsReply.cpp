#include "online/CapitalGainsReply.h"

#include "core/Helpers.h"
#include "online/OfxText.h"
#include "platform/system/Text.h"

namespace {

constexpr size_t kDescriptionLength = 14;
constexpr size_t kLongShortLength = 99;

// The ticker between the first "(" and the next ")", or the whole name.
std::string SecurityName(const std::string& value)
{
    const size_t open = value.find('(');
    const size_t close = open == std::string::npos ? std::string::npos : value.find(')', open);
    return close == std::string::npos ? value : value.substr(open + 1, close - open - 1);
}

// A blank and as much of the name as keeps the description within its length.
void AppendName(std::string& description, const std::string& name)
{
    if (name.empty() || description.size() + 2 > kDescriptionLength)
        return;
    description += ' ';
    description += name.substr(0, kDescriptionLength - description.size());
    description.erase(description.find_last_not_of(' ') + 1);
}

} // namespace

CapitalGainsReply ReadCapitalGainsReply(std::string_view text)
{
    CapitalGainsReply reply;
    std::unique_ptr<GainsTransaction> open;
    std::string securityName;
    bool refused = false;
    bool haveMessage = false;
    OfxElementHandlers handlers;
    size_t sales = 0;
    const auto keep = [&] {
        if (++sales <= CapitalGainsReply::kMostRecords)
            reply.records.push_back(std::move(open));
        open.reset();
    };
    handlers.start = [&](const std::string& name) {
        if (name == "PROCDET_V100") {
            if (open)
                keep();
            open = std::make_unique<GainsTransaction>();
            securityName.clear();
        } else if (name == "DTVAR" && open) {
            open->acquiredVarious = 1;
        } else if (name == "WASHSALE" && open) {
            open->washSale = 1;
        }
    };
    handlers.end = [&](const std::string& name) {
        if (name == "PROCDET_V100" && open)
            keep();
    };
    handlers.value = [&](const std::string& name, const std::string& v) {
        if (name == "CODE" && v == "15500")
            refused = true;
        else if (name == "MESSAGE" && !haveMessage) {
            reply.message = v;
            haveMessage = true;
        }
        if (!open)
            return;
        auto& r = *open;
        if (name == "DTAQD")
            ParseOfxDate(v, r.acquiredYear, r.acquiredMonth, r.acquiredDay);
        else if (name == "DTSALE")
            ParseOfxDate(v, r.soldYear, r.soldMonth, r.soldDay);
        else if (name == "SECNAME") {
            securityName = SecurityName(v);
            if (!r.description.empty())
                AppendName(r.description, securityName);
        } else if (name == "NUMSHRS") {
            r.description = (v + "SH").substr(0, kDescriptionLength);
            AppendName(r.description, securityName);
        } else if (name == "COSTBASIS")
            r.purchasePrice = ParseMoney(v);
        else if (name == "SALESPR")
            r.salesProceeds = ParseMoney(v);
        else if (name == "FEDTAXWH")
            r.federalWithheld = ParseMoney(v);
        else if (name == "LONGSHORT")
            r.longShort = v.substr(0, kLongShortLength);
    };
    // A sale still open at the end is cut off: it is dropped.
    reply.readError = WalkOfxReply(text, handlers);
    if (reply.readError.empty() && sales > CapitalGainsReply::kMostRecords)
        reply.readError = "The reply lists more than " + std::to_string(CapitalGainsReply::kMostRecords) + " sales.";
    if (refused) {
        reply.records.clear();
        const std::string upper = MakeUpper(reply.message);
        reply.loginAgain = upper.find("LOGIN") != std::string::npos || upper.find("PASSWORD") != std::string::npos;
        reply.serviceError = !reply.loginAgain;
    }
    return reply;
}

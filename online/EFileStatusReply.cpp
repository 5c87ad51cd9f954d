#include "online/EFileStatusReply.h"

#include "core/Helpers.h"

#include <iterator>

namespace {

// A status line longer than this is not one the server sends (14 values of short
// texts); it is refused before anything is split.
constexpr size_t kLongestLine = 4096;

} // namespace

EFileStatusReply ParseEFileStatusReply(std::string_view body)
{
    EFileStatusReply reply;
    std::string_view line = body.substr(0, body.find('\n'));
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    constexpr std::string_view kPrefix = "STATUS:";
    if (!line.starts_with(kPrefix) || line.size() > kLongestLine)
        return reply;
    std::string_view rest = line.substr(kPrefix.size());
    if (rest.empty()) {
        reply.kind = EFileStatusReply::Kind::NotFound;
        return reply;
    }
    // The bar after the last value is optional.
    if (rest.ends_with('|'))
        rest.remove_suffix(1);
    std::array<std::string, 14> group;
    size_t count = 0;
    for (;;) {
        const size_t bar = rest.find('|');
        group[count % 14] = std::string(rest.substr(0, bar));
        if (++count % 14 == 0)
            reply.values = group;
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
    if (count % 14 != 0) {
        reply.values = {};
        return reply;
    }
    reply.kind = EFileStatusReply::Kind::Found;
    return reply;
}

std::string BuildEFileStatusRequest(std::string_view ssn, int64_t refundOweCents)
{
    const int64_t dollars = refundOweCents / 100;
    return DigitsOnly(ssn) + "|" + std::to_string(dollars < 0 ? -dollars : dollars) + "|";
}

unsigned EFileStatusNumber(std::string_view value)
{
    unsigned number = 0;
    for (size_t i = 0; i < value.size() && i < 9 && value[i] >= '0' && value[i] <= '9'; ++i)
        number = number * 10 + static_cast<unsigned>(value[i] - '0');
    return number;
}

std::string GetEFileStatusText(unsigned status)
{
    static const char* const kTexts[] = {
        "",
        "Received Return",
        "Received Invalid Return",
        "Preview Test Return",
        "Awaiting Acceptance",
        "Insufficient Prepaid Funds",
        "Declined Credit Card",
        "Awaiting Acceptance",
        "Accepted",
        "Rejected",
        "Duplicate Return",
        "Awaiting IRS Acceptance",
        "Awaiting State Acceptance",
        "Account Suspended",
        "No State Return Received",
        "Declined Credit Card",
        "Awaiting IRS Acceptance",
        "Awaiting IRS Acceptance",
        "Awaiting State Acceptance",
        "Awaiting State Acceptance",
        "Rejected",
        "Printed Paper Return",
        "Rejected",
        "IRS Processing Stopped",
        "Resubmission Required",
        "Resubmission Required",
        "Voided Transmission",
        "Missed Efile Deadline",
        "Maximum Brelix Online Returns Reached",
        "Maximum Brelix Online Returns Reached",
        "Rejected",
        "Unknown - Check Website",
        "Restricted Processing",
        "Restricted Processing",
        "Previously Accepted Return",
        "Previously Accepted Return",
        "Declined Payment - Federal Return Rejected",
        "Declined Payment - Federal Return Rejected",
        "Declined HSBC Federal Billing",
        "Declined HSBC Federal Billing",
        "IRS Not Processing Returns",
        "IRS Not Processing Returns",
    };
    static_assert(std::size(kTexts) == 42);
    return status < std::size(kTexts) ? kTexts[status] : "Unknown - Check Website";
}

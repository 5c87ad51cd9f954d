#include "online/EFileStatusText.h"

#include <iterator>

namespace {

// Indexed by the status number; the server sends pairs of numbers for some states
// (one per filing channel) that read the same.
constexpr const char* kStatusTexts[] = {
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

} // namespace

std::string GetEFileStatusText(unsigned status)
{
    return status < std::size(kStatusTexts) ? kStatusTexts[status] : "Unknown - Check Website";
}

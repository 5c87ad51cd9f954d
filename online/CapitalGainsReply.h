#pragma once
// The reply of the capital-gains download: the realised sales of the year (one
// PROCDET_V100 block each), or the service's refusal. A refusal whose message speaks of
// the login or the password asks the user to log in again.

#include "ui/SummaryDlg.h"

#include <string>
#include <string_view>

struct CapitalGainsReply
{
    // A reply is kept to this many sales, many more than a return can hold; a longer one
    // is reported as a read error, so that megabytes of empty sales cannot fill the
    // memory or the summary's list.
    static constexpr size_t kMostRecords = 1000;

    GainsTransactionList records;
    bool loginAgain = false;   // the service refused the login id or password
    bool serviceError = false; // the service refused for another reason
    std::string message;       // the service's message
    std::string readError;     // cut short or malformed; the sales completed before are kept
};

// Reads a whole reply (OFX 2 XML or OFX 1.x). The description is the shares and the
// security's ticker ("100SH EXH"), at most 14 characters.
CapitalGainsReply ReadCapitalGainsReply(std::string_view reply);

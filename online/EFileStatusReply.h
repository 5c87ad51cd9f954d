#pragma once
// The e-file status exchange's texts: the request body sent to the web server, the
// reply read back, and the words for a status number.
//
// A reply's first line is "STATUS:" alone (no status known yet), or "STATUS:" and one
// or more whole groups of 14 values, each value ended by "|" (the last of the line may
// end with the line). A later group overwrites an earlier one, so only the last counts.
// Anything else (no "STATUS:", a group cut short, a line longer than any reply) is an
// error: nothing of it is written to the return.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct EFileStatusReply
{
    enum class Kind
    {
        Error,
        NotFound,
        Found,
    };
    Kind kind = Kind::Error;
    // The 14 values of the last group (positions 1 to 14 at indexes 0 to 13).
    std::array<std::string, 14> values;
};

EFileStatusReply ParseEFileStatusReply(std::string_view body);
// The request without its last part: the SSN's digits, "|", the whole dollars of the
// amount (truncated toward zero, without a sign), "|".
std::string BuildEFileStatusRequest(std::string_view ssn, int64_t refundOweCents);
// The status number a value gives: its leading digits (empty or none: 0).
unsigned EFileStatusNumber(std::string_view value);
// The words for a status number; "" for 0, "Unknown - Check Website" past 41.
std::string GetEFileStatusText(unsigned status);

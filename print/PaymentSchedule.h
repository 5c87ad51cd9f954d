#pragma once
// The schedules of the savings and loan calculators: every period of a savings plan
// (its deposit, the interest, the balance) or of a loan (its payment, the interest, the
// principal, the balance), with subtotals for each calendar year when the first date is
// known, as a page of mark-up.

#include <string>

struct CalculatorRecord;

inline constexpr int kPaymentSchedulePage = 23;
inline constexpr int kDepositSchedulePage = 24;

// "Payment Schedule for " (page 23) or "Deposit Schedule for " (page 24) and the
// record's description, as plain text.
std::string ScheduleTitle(const CalculatorRecord& record, int page);
// The whole page; the description is escaped, so a user's text never becomes mark-up.
std::string BuildScheduleText(const CalculatorRecord& record, int page);

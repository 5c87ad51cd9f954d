#pragma once
// A graduated rate schedule: each bracket taxes the part of the income up to its upper
// bound at its rate. Amounts are cents; rates are hundredths of a percent.

#include <cstdint>

namespace modulekit {

struct TaxBracket
{
    int64_t upTo; // the bracket's upper bound in cents; kNoLimit for the last
    int32_t basisPoints;
};

inline constexpr int64_t kNoLimit = INT64_MAX;

// The tax on the income by the schedule, exact to the cent (halves round up).
int64_t ScheduleTax(const TaxBracket* brackets, int64_t incomeCents);

// Whole dollars, halves away from zero, as a return rounds its amounts.
int64_t RoundCentsToDollars(int64_t cents);

// a * numerator / denominator, rounded to the nearest whole (halves away from zero).
int64_t MulDivRound(int64_t a, int64_t numerator, int64_t denominator);

} // namespace modulekit

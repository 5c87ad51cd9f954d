#include "modules/kit/TaxSchedule.h"

using namespace modulekit;

int64_t modulekit::MulDivRound(int64_t a, int64_t numerator, int64_t denominator)
{
    if (denominator == 0)
        return 0;
    // 128-bit intermediate: cents times basis points can pass 2^63 for large incomes.
    const __int128 product = __int128(a) * numerator;
    const __int128 half = denominator / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 divisor = denominator < 0 ? -__int128(denominator) : __int128(denominator);
    const __int128 rounded = (magnitude + (half < 0 ? -half : half)) / divisor;
    return int64_t(negative ? -rounded : rounded);
}

int64_t modulekit::ScheduleTax(const TaxBracket* brackets, int64_t incomeCents)
{
    if (incomeCents <= 0)
        return 0;
    __int128 total = 0; // cents times basis points
    int64_t lower = 0;
    for (const TaxBracket* bracket = brackets;; ++bracket) {
        const int64_t upper = bracket->upTo < incomeCents ? bracket->upTo : incomeCents;
        if (upper > lower)
            total += __int128(upper - lower) * bracket->basisPoints;
        if (bracket->upTo >= incomeCents || bracket->upTo == kNoLimit)
            break;
        lower = bracket->upTo;
    }
    return int64_t((total + 5000) / 10000);
}

int64_t modulekit::RoundCentsToDollars(int64_t cents)
{
    return MulDivRound(cents, 1, 100) * 100;
}

/*
 * Multiplies and divides on magnitudes, restoring the sign last, so both signs round alike.
 */
#include "platform/system/Geometry.h"

#include <cstdint>
#include <limits>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const uint64_t num = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    const uint64_t den = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    // Adding half the divisor does the rounding: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4.
    const uint64_t q = (num + den / 2) / den;
    if (negative) {
        // One more than the maximum is allowed here, as the lowest int is that far down.
        if (q > static_cast<uint64_t>(std::numeric_limits<int>::max()) + 1)
            return -1;
        return static_cast<int>(-static_cast<int64_t>(q));
    }
    if (q > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return -1;
    return static_cast<int>(q);
}

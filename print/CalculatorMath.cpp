/*
 * Turns a calculation record into a payment or a future value in whole cents, and converts lists
 * of records to and from a fixed byte layout. Both computations get a rate and a period count from
 * CalculatorPeriodRate, compound them with Growth and round through ToCents, with a separate path
 * for a zero rate. Schedules are passed to a handler held in one shared function object, which has
 * to be installed before a schedule can be shown.
 */
#include "print/CalculatorMath.h"

#include "platform/system/Modal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Writes the low byte first whatever the machine's own order: the 16-bit value 0x0102 becomes 02
// 01. The string must already be long enough.
template <typename T> void Put(std::string& out, size_t at, T value)
{
    using U = std::make_unsigned_t<T>;
    U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i, bits = static_cast<U>(bits >> 8))
        out[at + i] = static_cast<char>(bits & 0xFF);
}

// Starts from the highest byte; the unsigned char cast stops bytes above 7F from sign-extending
// into the others.
template <typename T> T Get(std::string_view in, size_t at)
{
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    for (size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<U>((bits << 8) | static_cast<unsigned char>(in[at + i]));
    return static_cast<T>(bits);
}

// (1 + r) to the power n by repeated multiplication: n is at most 360.
long double Growth(long double r, int n)
{
    // A rate of 0.01 over 2 periods gives 1.0201.
    long double p = 1;
    for (int i = 0; i < n; ++i)
        p *= 1 + r;
    return p;
}

// Half away from zero to a whole cent, then the calculator's limit.
int64_t ToCents(long double x)
{
    const long double rounded = x >= 0 ? std::floor(x + 0.5L) : std::ceil(x - 0.5L);
    // Beyond 999,999,999.99 dollars the result is 0, not the limit. The test precedes the cast,
    // which is undefined for values int64_t cannot hold.
    if (rounded > 99'999'999'999.0L || rounded < -99'999'999'999.0L)
        return 0;
    return static_cast<int64_t>(rounded);
}

CalculatorScheduleHandler& ScheduleHandler()
{
    // Built on first use, so it exists however early a handler is installed.
    static CalculatorScheduleHandler handler;
    return handler;
}

} // namespace

std::string PackCalculatorRecords(const std::vector<CalculatorRecord>& records)
{
    // The zero fill supplies the NUL and the padding after each description.
    std::string out(records.size() * kCalculatorRecordSize, '\0');
    for (size_t i = 0; i < records.size(); ++i) {
        const CalculatorRecord& r = records[i];
        const size_t at = i * kCalculatorRecordSize;
        Put(out, at, r.beginningBalance);
        Put(out, at + 8, r.amount);
        // Put takes integers only, so the double travels as its bit pattern.
        uint64_t rateBits = 0;
        std::memcpy(&rateBits, &r.rate, sizeof rateBits);
        Put(out, at + 16, rateBits);
        Put(out, at + 24, r.months);
        Put(out, at + 26, r.frequency);
        Put(out, at + 28, r.firstDate);
        const size_t length = strnlen(r.description, sizeof r.description - 1);
        std::memcpy(out.data() + at + 32, r.description, length);
    }
    return out;
}

std::vector<CalculatorRecord> UnpackCalculatorRecords(std::string_view bytes)
{
    // The division drops an incomplete tail: 200 bytes give 2 records.
    std::vector<CalculatorRecord> records(bytes.size() / kCalculatorRecordSize);
    for (size_t i = 0; i < records.size(); ++i) {
        CalculatorRecord& r = records[i];
        const size_t at = i * kCalculatorRecordSize;
        r.beginningBalance = Get<int64_t>(bytes, at);
        r.amount = Get<int64_t>(bytes, at + 8);
        const uint64_t rateBits = Get<uint64_t>(bytes, at + 16);
        std::memcpy(&r.rate, &rateBits, sizeof rateBits);
        // A damaged record must not carry a rate the arithmetic cannot use.
        if (!std::isfinite(r.rate))
            r.rate = 0;
        r.months = Get<uint16_t>(bytes, at + 24);
        r.frequency = Get<uint16_t>(bytes, at + 26);
        r.firstDate = Get<int32_t>(bytes, at + 28);
        // The description is always NUL-terminated, whatever the file held.
        std::memcpy(r.description, bytes.data() + at + 32, sizeof r.description - 1);
    }
    return records;
}

void SetCalculatorDescription(CalculatorRecord& record, std::string_view text)
{
    // Cleared first so that a shorter text leaves nothing of the old one; longer text is cut to 63
    // bytes.
    std::memset(record.description, 0, sizeof record.description);
    std::memcpy(record.description, text.data(), std::min(text.size(), sizeof record.description - 1));
}

// Callers must rule out zero months and zero frequency first, since a frequency other than 1 is
// treated as annual here.
long double CalculatorPeriodRate(const CalculatorRecord& record, int& periods)
{
    const long double annual = std::llround(record.rate * 1e6) / 1e6L;
    if (record.frequency == 1) {
        periods = record.months;
        return annual / 12;
    }
    // Six months at 6 % a year is one period at 0.03.
    if (record.months < 12) {
        periods = 1;
        return record.months * annual / 12;
    }
    periods = record.months / 12;
    return annual;
}

int64_t ComputeLoanPayment(const CalculatorRecord& record)
{
    if (record.amount <= 0 || record.months == 0 || record.frequency == 0)
        return 0;
    int n = 0;
    const long double r = CalculatorPeriodRate(record, n);
    // The general formula would divide by zero here. 100.00 over 3 periods is (10000 + 1) / 3 =
    // 3333 cents.
    if (r == 0) {
        // Whole cents divided exactly, the remainder rounded half away from zero.
        const int64_t payment = (record.amount + n / 2) / n;
        return payment > 99'999'999'999 ? 0 : payment;
    }
    const long double p = Growth(r, n);
    // For one period at 6 %, 1000.00 gives 1.06 * 0.06 / 0.06 * 100000 = 106000 cents.
    return ToCents(p * r / (p - 1) * record.amount);
}

int64_t ComputeFutureValue(const CalculatorRecord& record)
{
    if ((record.beginningBalance <= 0 && record.amount <= 0) || record.months == 0 || record.frequency == 0)
        return 0;
    int n = 0;
    const long double r = CalculatorPeriodRate(record, n);
    if (r == 0) {
        // Long double keeps the product from overflowing before the limit is tested.
        const long double value = static_cast<long double>(record.amount) * n + record.beginningBalance;
        return value > 99'999'999'999.0L ? 0 : static_cast<int64_t>(value);
    }
    // Deposits at the start of each period: each earns one period more.
    const long double p = Growth(r, n);
    // At 0.01 over 2 periods the factor is 2.0301, which is 1.0201 + 1.01.
    const long double deposits = (p * (1 + r) - (1 + r)) / r * record.amount;
    return ToCents(deposits + p * record.beginningBalance);
}

double RoundHalfAway(double x)
{
    // The sign decides the direction: -2.5 gives -3, where floor(x + 0.5) would give -2.
    return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

int64_t ClampCalculatorResult(double x)
{
    if (x > 99'999'999'999.0 || x < -99'999'999'999.0)
        return 0;
    // The nudge saves values just under a whole cent: 28.999999999 becomes 29, not 28.
    return static_cast<int64_t>(x >= 0 ? x + 0.0000001 : x - 0.0000001);
}

void SetCalculatorScheduleHandler(CalculatorScheduleHandler handler)
{
    ScheduleHandler() = std::move(handler);
}

void RunCalculatorSchedule(const CalculatorRecord& record, int page)
{
    // An empty std::function throws when called, so it is tested first.
    if (ScheduleHandler()) {
        ScheduleHandler()(record, page);
        return;
    }
    AfxMessageBox("The schedule is not available in this version of Brelix.", MB_OK | MB_ICONINFORMATION);
}

// The calculators' arithmetic against loans and savings plans worked out by hand (and a
// few from published amortization tables), and their saved records.

#include "print/CalculatorMath.h"

#include <gtest/gtest.h>

namespace {

CalculatorRecord Plan(int64_t beginning, int64_t amount, double percent, int months, int frequency)
{
    CalculatorRecord r;
    r.beginningBalance = beginning;
    r.amount = amount;
    r.rate = percent / 100;
    r.months = uint16_t(months);
    r.frequency = uint16_t(frequency);
    return r;
}

struct LoanCase
{
    int64_t amount;
    double percent;
    int months;
    int frequency;
    int64_t payment;
};

TEST(CalculatorMath, LoanPaymentsMatchHandWorkedAndPublishedFigures)
{
    const LoanCase cases[] = {
        {1'000'000, 6, 12, 1, 86'066},       // r = 0.005, n = 12
        {10'000'000, 6, 360, 1, 59'955},     // published: 100,000 at 6 % over 30 years
        {20'000'000, 6.5, 360, 1, 126'414},  // published: 200,000 at 6.5 % over 30 years
        {1'000'000, 7, 60, 1, 19'801},       // published: 10,000 at 7 % over 5 years
        {2'500'000, 5, 60, 1, 47'178},       // published: 25,000 at 5 % over 5 years
        {15'000'000, 5.25, 180, 1, 120'582}, // published: 150,000 at 5.25 % over 15 years
        {500'000, 12, 3, 1, 170'011},        // three payments at 1 %
        {120'000, 0, 12, 1, 10'000},         // no interest
        {100'000, 0, 3, 1, 33'333},          // 333.333... rounds down
        {20'000, 0, 3, 1, 6'667},            // 66.666... rounds up, as a bank does
        {100'000, 10, 6, 2, 105'000},        // annual, under a year: one period at 5 %
        {1'000'000, 8, 60, 2, 250'456},      // annual, five periods
        {10'000'000, 100, 360, 1, 833'333},  // the highest rate over the longest term
        {99'999'999'999, 0.01, 3, 1, 33'333'888'890},
    };
    for (const LoanCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " at " << c.percent << " % for " << c.months);
        EXPECT_EQ(ComputeLoanPayment(Plan(0, c.amount, c.percent, c.months, c.frequency)), c.payment);
    }
}

TEST(CalculatorMath, NothingIsOwedWithoutAnAmountALengthOrAFrequency)
{
    EXPECT_EQ(ComputeLoanPayment(Plan(0, 0, 6, 12, 1)), 0);
    EXPECT_EQ(ComputeLoanPayment(Plan(0, -500, 6, 12, 1)), 0);
    EXPECT_EQ(ComputeLoanPayment(Plan(0, 100'000, 6, 0, 1)), 0);
    EXPECT_EQ(ComputeLoanPayment(Plan(0, 100'000, 6, 12, 0)), 0);
    EXPECT_EQ(ComputeFutureValue(Plan(0, 0, 6, 12, 1)), 0);
}

struct SavingsCase
{
    int64_t beginning;
    int64_t deposit;
    double percent;
    int months;
    int frequency;
    int64_t value;
};

TEST(CalculatorMath, FutureValuesMatchHandWorkedPlans)
{
    const SavingsCase cases[] = {
        {0, 10'000, 12, 12, 1, 128'093},      // 100 x (1.01^13 - 1.01) / 0.01: deposits at the start
        {100'000, 0, 5, 120, 2, 162'889},     // 1,000 x 1.05^10
        {50'000, 5'000, 0, 24, 1, 170'000},   // no interest: 500 + 24 x 50
        {0, 100'000, 5, 12, 2, 105'000},      // one annual deposit, one year of interest
        {0, 20'000, 4.5, 360, 1, 15'244'677}, // thirty years of monthly deposits
        {25'000, 2'500, 3, 9, 2, 28'119},     // annual, under a year: one period at 2.25 %
        {0, 99'999'999'999, 12, 360, 1, 0},   // beyond what the calculator shows
    };
    for (const SavingsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deposit << " at " << c.percent << " % for " << c.months);
        EXPECT_EQ(ComputeFutureValue(Plan(c.beginning, c.deposit, c.percent, c.months, c.frequency)), c.value);
    }
}

TEST(CalculatorMath, RoundingAndTheResultLimit)
{
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(2.4999), 2);
    // The nudge keeps a value a hair under a whole cent from losing it.
    EXPECT_EQ(ClampCalculatorResult(33332.99999999), 33333);
    EXPECT_EQ(ClampCalculatorResult(-12.99999999), -13);
    EXPECT_EQ(ClampCalculatorResult(99'999'999'999.0), 99'999'999'999);
    EXPECT_EQ(ClampCalculatorResult(100'000'000'000.0), 0);
    EXPECT_EQ(ClampCalculatorResult(-100'000'000'000.0), 0);
}

TEST(CalculatorMath, RecordsKeepTheirLayoutAndSurviveDamagedBytes)
{
    CalculatorRecord car = Plan(-7, 1'234'567, 0.0725, 60, 2);
    car.firstDate = 733'000;
    SetCalculatorDescription(car, std::string(80, 'x')); // cut to 63 characters
    CalculatorRecord boat = Plan(0, 5, 0, 3, 1);
    SetCalculatorDescription(boat, "Boat");
    const std::string bytes = PackCalculatorRecords({car, boat});
    ASSERT_EQ(bytes.size(), 2 * kCalculatorRecordSize);
    // Little-endian fields at their offsets.
    EXPECT_EQ(uint8_t(bytes[0]), 0xF9); // -7
    EXPECT_EQ(uint8_t(bytes[7]), 0xFF);
    EXPECT_EQ(uint8_t(bytes[8]), 0x87); // 1,234,567 = 0x12D687
    EXPECT_EQ(uint8_t(bytes[10]), 0x12);
    EXPECT_EQ(uint8_t(bytes[24]), 60);
    EXPECT_EQ(uint8_t(bytes[26]), 2);
    EXPECT_EQ(bytes.substr(96 + 32, 5), std::string("Boat\0", 5));
    EXPECT_EQ(bytes[32 + 63], '\0');

    // A trailing part shorter than a record is ignored; a description without its NUL and
    // a rate that is not a number are made safe.
    std::string damaged = bytes + "partial";
    damaged.replace(96 + 32, 64, std::string(64, 'y'));
    damaged.replace(96 + 16, 8, std::string("\x00\x00\x00\x00\x00\x00\xF8\x7F", 8)); // NaN
    const std::vector<CalculatorRecord> back = UnpackCalculatorRecords(damaged);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].beginningBalance, -7);
    EXPECT_EQ(back[0].amount, 1'234'567);
    EXPECT_EQ(back[0].rate, car.rate);
    EXPECT_EQ(back[0].months, 60);
    EXPECT_EQ(back[0].frequency, 2);
    EXPECT_EQ(back[0].firstDate, 733'000);
    EXPECT_EQ(std::string(back[0].description), std::string(63, 'x'));
    EXPECT_EQ(std::string(back[1].description), std::string(63, 'y'));
    EXPECT_EQ(back[1].rate, 0);
}

} // namespace

#pragma once
// The savings and loan calculators' arithmetic and their saved records. A payment or a
// future value is figured once, in extended precision, and rounded half away from zero
// to the cent; what a schedule carries from period to period is whole cents.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One saved calculation, stored unchanged (96 bytes, little-endian) in the return's
// entries "CALCDATA_LOAN" and "CALCDATA_SAVINGS".
struct CalculatorRecord
{
    int64_t beginningBalance = 0; // cents (savings; 0 for a loan)
    int64_t amount = 0;           // cents: the deposit per period or the loan amount
    double rate = 0;              // annual, as a fraction (the percent typed / 100)
    uint16_t months = 0;          // 0: no length chosen
    uint16_t frequency = 0;       // 1 monthly, 2 annually, 0 none chosen
    int32_t firstDate = 0;        // day number of the first deposit or payment; 0 none
    char description[64] = {};    // NUL-terminated
};

inline constexpr size_t kCalculatorRecordSize = 96;
inline constexpr int kLoanCalculator = 1;
inline constexpr int kSavingsCalculator = 2;

// The records one after another; a trailing part shorter than a record is ignored.
std::string PackCalculatorRecords(const std::vector<CalculatorRecord>& records);
std::vector<CalculatorRecord> UnpackCalculatorRecords(std::string_view bytes);
void SetCalculatorDescription(CalculatorRecord& record, std::string_view text);

// The loan lengths offered, in months, in list order.
inline constexpr uint16_t kLoanLengths[] = {3, 6, 9, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 180, 240, 300, 360};

// The rate per period and the number of periods: monthly, rate / 12 for each month;
// annually, a length under a year is one period at its share of the annual rate, else
// one period a whole year. The rate is taken to the millionth (the calculator shows
// four decimals of a percent) so that 6 % is exactly 0.06.
long double CalculatorPeriodRate(const CalculatorRecord& record, int& periods);

// The payment per period of a loan, in cents; 0 without an amount, length or frequency.
int64_t ComputeLoanPayment(const CalculatorRecord& record);
// The future value of a savings plan (deposits at the start of each period), in cents.
int64_t ComputeFutureValue(const CalculatorRecord& record);

// floor(x + 0.5) for x >= 0, ceil(x - 0.5) below.
double RoundHalfAway(double x);
// 0 beyond 999,999,999.99 dollars either way; otherwise x nudged 1e-7 away from zero
// and cut toward zero to a whole number of cents.
int64_t ClampCalculatorResult(double x);

// The schedule of a calculation (page 23 loan payments, 24 savings deposits), shown by
// the page dialog, which installs the handler. Without one the calculator says the
// schedule is not available.
using CalculatorScheduleHandler = std::function<void(const CalculatorRecord& record, int page)>;
void SetCalculatorScheduleHandler(CalculatorScheduleHandler handler);
void RunCalculatorSchedule(const CalculatorRecord& record, int page);

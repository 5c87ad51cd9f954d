#pragma once
// The time as the system sees it. Tests set the clock (daily and weekly backups, log
// dates and timers depend on it); the program runs on the real one.

#include <cstdint>
#include <ctime>
#include <string>

// Seconds since 1970 (UTC).
std::time_t CurrentTime();
// The local calendar time of t.
std::tm LocalTime(std::time_t t);
// strftime of the local time of t in the C locale ("Friday", "PM"), whatever the
// user's locale is.
std::string FormatLocalTime(const char* format, std::time_t t);
// The local time of year-month-day hour:minute:second as seconds since 1970, with
// out-of-range fields normalised (mktime).
std::time_t MakeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Milliseconds since some fixed moment; wraps like the platform's 32-bit tick count.
uint32_t GetTickCount();
void Sleep(unsigned milliseconds);

class TestClock
{
public:
    // Freezes the clock at t; the tick count then moves only with Advance.
    static void Set(std::time_t t);
    static void SetLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static void Advance(int64_t milliseconds);
    // Back to the real clock.
    static void Reset();
    static bool IsSet();
};

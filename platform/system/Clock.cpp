/*
 * Answers time, tick and sleep requests from the real clock or, while g_frozen is set, from stored
 * values that TestClock sets and moves. A Sleep on the frozen clock advances it and returns at
 * once.
 */
#include "platform/system/Clock.h"

#include <atomic>
#include <chrono>
#include <clocale>
#include <locale.h>
#include <thread>

namespace {

std::atomic<bool> g_frozen{false};
std::atomic<int64_t> g_frozenMs{0}; // wall clock, ms since 1970
std::atomic<uint32_t> g_frozenTicks{0};

locale_t CLocale()
{
    // Made once, on first use, and kept until the program ends.
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

} // namespace

std::time_t CurrentTime()
{
    if (g_frozen)
        return static_cast<std::time_t>(g_frozenMs / 1000);
    return std::time(nullptr);
}

std::tm LocalTime(std::time_t t)
{
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::string FormatLocalTime(const char* format, std::time_t t)
{
    const std::tm tm = LocalTime(t);
    char buffer[256];
    // The result is 0 when the text does not fit in 256 bytes, which gives an empty string.
    const size_t n = strftime_l(buffer, sizeof buffer, format, &tm, CLocale());
    return std::string(buffer, n);
}

std::time_t MakeLocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

uint32_t GetTickCount()
{
    if (g_frozen)
        return g_frozenTicks;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(unsigned milliseconds)
{
    if (g_frozen) {
        TestClock::Advance(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void TestClock::Set(std::time_t t)
{
    g_frozenMs = static_cast<int64_t>(t) * 1000;
    // A second Set moves the wall clock but leaves the ticks running on from where they were.
    if (!g_frozen)
        g_frozenTicks = 1000000;
    // Set last, so a thread that sees the flag finds the values ready.
    g_frozen = true;
}

void TestClock::SetLocal(int year, int month, int day, int hour, int minute, int second)
{
    Set(MakeLocalTime(year, month, day, hour, minute, second));
}

void TestClock::Advance(int64_t milliseconds)
{
    g_frozenMs += milliseconds;
    g_frozenTicks += static_cast<uint32_t>(milliseconds);
}

void TestClock::Reset()
{
    g_frozen = false;
}

bool TestClock::IsSet()
{
    return g_frozen;
}

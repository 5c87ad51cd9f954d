#include "tests/support/HeapPeak.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAX_HEAP_HOOKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAX_HEAP_HOOKS 1
#endif

#ifdef TAX_HEAP_HOOKS
#include <sanitizer/allocator_interface.h>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_held{0};
std::atomic<int64_t> g_peak{0};

void Allocated(const volatile void*, size_t size)
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    const int64_t held = g_held.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
    int64_t peak = g_peak.load();
    while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
    }
}

void Freed(const volatile void* block)
{
    // Blocks allocated before the count began lower it below zero: what run freed of
    // what it found counts against what it took, as it does for the process.
    if (g_counting.load(std::memory_order_relaxed) && block)
        g_held.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(block))));
}

// Installed as the program starts, before it starts any thread (the sanitizer asks so).
const bool g_installed = __sanitizer_install_malloc_and_free_hooks(Allocated, Freed) != 0;

} // namespace

int64_t PeakMemoryGrowth(const std::function<void()>& run)
{
    if (!g_installed)
        return -1;
    g_held = 0;
    g_peak = 0;
    g_counting = true;
    run();
    g_counting = false;
    return g_peak.load();
}

#else

namespace {

// A field of /proc/self/status in kilobytes ("VmHWM", "VmRSS").
int64_t StatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    return 0;
}

} // namespace

int64_t PeakMemoryGrowth(const std::function<void()>& run)
{
    // Writing 5 to clear_refs sets the peak back to the present size.
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t before = StatusKilobytes("VmRSS");
    run();
    return std::max<int64_t>(0, StatusKilobytes("VmHWM") - before) * 1024;
}

#endif

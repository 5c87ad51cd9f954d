#pragma once
// How much memory a piece of code takes at its height, for tests that bound it.

#include <cstdint>
#include <functional>

// The most memory run held at once beyond what was held when it started, in bytes.
// Under AddressSanitizer the sanitizer's allocation hooks count every block allocated
// and freed meanwhile (exact, and blind to its own quarantine and shadow); without it,
// the growth of the process's peak resident size (reset before run, so a rough figure).
// -1 when the hooks could not be installed.
int64_t PeakMemoryGrowth(const std::function<void()>& run);

#pragma once
// The field flags and bounds the federal module's form tables share.

#include "core/TaxModuleInterface.h"

inline constexpr int64_t kMaxAmount = 99'999'999'999; // $999,999,999.99
inline constexpr DWORD kCalc = FLD_CALCULATED;
inline constexpr DWORD kCalcEnter = FLD_CALCULATED | FLD_ENTERABLE;
inline constexpr DWORD kShown = FLD_CALCULATED | FLD_PROTECTED; // worked out and shown, never typed

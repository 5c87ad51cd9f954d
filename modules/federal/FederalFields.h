#pragma once
// The field flags, bounds and row makers the federal module's form tables share.

#include "modules/kit/ModuleDefinition.h"

inline constexpr int64_t kMaxAmount = 99'999'999'999; // $999,999,999.99
inline constexpr DWORD kCalc = FLD_CALCULATED;
inline constexpr DWORD kCalcEnter = FLD_CALCULATED | FLD_ENTERABLE;
inline constexpr DWORD kShown = FLD_CALCULATED | FLD_PROTECTED; // worked out and shown, never typed

// A money field and a small count, as most rows of the federal tables are.
constexpr FieldDef Amount(const char* name, DWORD flags, const char* caption)
{
    return {.name = name, .type = FIELD_MONEY, .flags = flags, .caption = caption};
}

constexpr FieldDef Count(const char* name, DWORD flags, const char* caption)
{
    return {.name = name, .type = FIELD_INTEGER, .flags = flags, .caption = caption, .min = 0, .max = 99};
}

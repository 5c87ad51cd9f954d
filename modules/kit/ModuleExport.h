#pragma once
// How a module library shows its two exports: C names, default visibility (the
// libraries are built with every other symbol hidden), and no exception crossing into
// the program.

#include "core/TaxModuleInterface.h"

#define TAX_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Makes an object for an export; null when it cannot be made.
template <typename Made, typename... Args> Made* MakeForExport(Args&&... args) noexcept
{
    try {
        return new Made(static_cast<Args&&>(args)...);
    } catch (...) {
        return nullptr;
    }
}

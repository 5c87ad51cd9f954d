#pragma once
// Inside the platform layer only: what the dialogs, frames, bars and views share.

#include "platform/system/Constants.h"

// The window class of one of the framework's window kinds ("Dialog", "View" ...),
// registered with its class style and the system colour its background is erased with.
const char* FrameworkWindowClass(const char* name, UINT classStyle, int backgroundColor);

#pragma once
// The private message that the page's controls send to the page view. It is one of the
// system's private messages; the catalogue of all of them (shell/Messages.h) takes it
// from here, so that the page engine needs nothing of the shell.

#include "platform/system/Constants.h"

// S, an editing child to its parent: move the focus. wParam 0 = to the next field,
// 1 = to the previous one (Shift+Tab), 2 = stay and give the current field the focus
// again; lParam the sending control or 0.
inline constexpr UINT UWM_NEXTFIELD = 0x800;

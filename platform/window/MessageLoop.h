#pragma once
// The message loop: running until the program quits, the application's idle-time
// processing, handling what is waiting inside long operations, and the application's
// filter of keyboard and mouse input.

#include "platform/window/Messages.h"

#include <functional>

// The application's idle processing: called with count 0, 1, 2 ... once the event loop
// has handled everything that was waiting, again as long as it returns true and nothing
// new arrives, and from 0 again after the next input, posted message or timer. It runs
// in the outermost loop only, not while a modal dialog runs its own.
void SetIdleHandler(std::function<bool(long count)> handler);
// The idle processing is called once more (with the next count) when the loop next has
// nothing waiting, also without new input: for work put off until then.
void RequestIdle();

// The application's filter of keyboard and mouse input; it sees a message after the
// target window and its parents have declined it in PreTranslateMessage. True eats it.
void SetMessageFilter(std::function<bool(MSG&)> filter);

// Watchers see every keyboard and mouse message before any window does, and eat none:
// a pop-up that closes on a click anywhere else in the program watches the clicks.
// AddInputWatcher returns the id that RemoveInputWatcher takes. A watcher may add or
// remove watchers (itself too) while it runs.
int AddInputWatcher(std::function<void(const MSG&)> watcher);
void RemoveInputWatcher(int id);

// True while a pop-up of the toolkit's own is open: a menu of the menu bar or a
// context menu, a drop-down list.
bool IsPopupOpen();

// True while keys typed as a window appeared are held for the control that is to take
// the focus (they reach no window, and no watcher, until then).
bool AreKeysHeldForFocus();

// Runs the event loop until PostQuitMessage; returns the exit code. Only the program's
// outermost loop runs here.
int RunMessageLoop();

// Runs task on the main thread, from its event loop (also a modal loop's), after what
// is waiting there; callable from any thread. Nothing runs once the toolkit is gone.
void CallOnMainThread(std::function<void()> task);

// Runs task once, from the event loop, after the top-level window has been painted on
// the screen for the first time, that is once the toolkit has handled its first
// exposure; or after two seconds when it is not on the screen by then (at once, from
// the loop, for a window never shown). Nothing runs when the window goes first. For
// work a window's first sight does not need.
void CallAfterFirstPaint(HWND window, std::function<void()> task);

// Handles everything that is waiting (posted messages, due timers, input, painting)
// without waiting for more. False once the program has been asked to quit.
bool PumpWaitingMessages();

// Asks the loop to end with exitCode; running loops (also modal ones) end.
void PostQuitMessage(int exitCode);
bool IsQuitRequested();

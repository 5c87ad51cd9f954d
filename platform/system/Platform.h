#pragma once
// Bringing the platform up: the toolkit's application object for the program and for
// tests (headless under QT_QPA_PLATFORM=offscreen).

#include <cstddef>
#include <functional>

// Sets the C library's allocator for the program's work, once (later calls do
// nothing): the first thing InitPlatform and the program's start do, and what a
// program that never starts the toolkit calls itself. See Platform.cpp.
void SetUpAllocator();
// Faults in, in one call, the first `bytes` of free heap the program is about to use:
// on a virtual machine a page's own fault can cost ten times what the call costs per
// page (docs/platform.md, "The application"). After SetUpAllocator.
void PrefaultHeap(size_t bytes);
// Creates the toolkit's application object once; later calls do nothing. argc and
// argv must outlive it (they are the program's own).
void InitPlatform(int& argc, char** argv);
// Looks up the icons of the first message box (the icon theme, the image plugins) on a
// thread of its own; the style's standard icons wait for it. InitPlatform starts it on a
// display server. `testHook`, when given, runs first on that thread.
void LookUpStandardIconsAhead(std::function<void()> testHook = {});
// Reads the system's font configuration on a thread of its own, as InitPlatform's start
// does; `testHook`, when given, runs first on that thread.
void ReadFontConfigurationAhead(std::function<void()> testHook = {});
// Waits while a thread is still reading the system's font configuration: a font asked
// for meanwhile would have the font library read it all again on this thread. Returns at
// once when nothing reads it.
void WaitForFontConfiguration();
// Waits for the work InitPlatform leaves running on threads of its own (the font list,
// the session bus's connection, the icons): once the first window is up, and before the
// program ends.
void FinishPlatformStart();
// True once InitPlatform has run and there is a screen to draw on.
bool HasGui();
// Runs the toolkit's event loop until the program quits; returns the exit code.
int RunEventLoop();

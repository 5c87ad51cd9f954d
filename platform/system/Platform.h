#pragma once
// Bringing the platform up: the toolkit's application object for the program and for
// tests (headless under QT_QPA_PLATFORM=offscreen).

// Sets the C library's allocator for the program's work, once (later calls do
// nothing): the first thing InitPlatform and the program's start do, and what a
// program that never starts the toolkit calls itself. See Platform.cpp.
void SetUpAllocator();
// Creates the toolkit's application object once; later calls do nothing. argc and
// argv must outlive it (they are the program's own).
void InitPlatform(int& argc, char** argv);
// True once InitPlatform has run and there is a screen to draw on.
bool HasGui();
// Runs the toolkit's event loop until the program quits; returns the exit code.
int RunEventLoop();

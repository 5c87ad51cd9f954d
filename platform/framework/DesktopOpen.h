#pragma once
// Opening an address or a file with the desktop's programs from a window of the
// program. The desktop's opener can take seconds to find a program (or to find none);
// the user works on meanwhile, and is told only if nothing on the computer took it.

#include <string>

class CWnd;

// Opens url (OpenUrl) or path (OpenDocument) and returns at once. When the desktop's
// opener says nothing took it, `message` is shown then (MB_OK, information) over the
// window asked from: `from`'s window (the first that is not a child), else the window
// active at the call, else the main window. One that has gone meanwhile leaves it to
// the main window; once the main window has gone too, or the program is ending, nothing
// is said. Asked with no window up at all, the message stands on its own.
void OpenUrlOrTell(const std::string& url, std::string message, CWnd* from = nullptr);
void OpenDocumentOrTell(const std::string& path, std::string message, CWnd* from = nullptr);

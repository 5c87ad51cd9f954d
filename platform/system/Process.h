#pragma once
// Starting other programs and handing web addresses and documents to the desktop.
// Programs get an argument vector, never a shell command line, so no text from a
// page, a server or a file can change what runs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ProcessResult
{
    bool started = false;
    int exitCode = -1;     // when waited for
    std::string error;     // why it did not start
    int64_t processId = 0; // a program started without waiting, while it runs
};

// From the first call on, every file and folder this process creates is its owner's
// only (the file mode mask 077), the toolkit's own included (the file dialog's
// remembered folders, the settings it keeps): the user's files hold Social Security
// numbers. The programs started here, and the desktop's handlers, get the mask the user
// started the program with back. The program (RunApplication) calls it first thing,
// before the toolkit or a thread of its writes anything; InitPlatform does not, as the
// build's own tools that draw the shipped files run through it and what they write is
// read by every user of the machine.
void MakeNewFilesOwnerOnly();

// Starts program with args. With wait, returns once it has ended (its exit code set).
ProcessResult StartProgram(const std::string& program, const std::vector<std::string>& args, bool wait = false,
                           const std::string& workingFolder = {});

// True while the program started as processId runs (it has not ended).
bool IsProcessRunning(int64_t processId);

// The number of this program's process (for a helper that waits for it to end).
long CurrentProcessId();

// Opens a web address (http, https, mailto) in the user's browser or mail program;
// false when no program on the computer took it (the desktop's opener said so).
bool OpenUrl(const std::string& url);
// Opens a file with the desktop's handler for its type; false when none took it.
bool OpenDocument(const std::string& path);

// Tests see what would be opened instead of a browser starting: the handler gets the
// kind ("url", "document", "program"), the target and the arguments, and its answer
// is the result. An empty handler restores the real behaviour.
using ShellHandler =
    std::function<bool(const std::string& kind, const std::string& target, const std::vector<std::string>& args)>;
void SetShellHandlerForTests(ShellHandler handler);

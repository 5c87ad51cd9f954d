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

// What the desktop's opener said of an address or a file: whether anything on the
// computer took it.
using OpenAnswer = std::function<void(bool opened)>;

// How long the desktop's opener is listened to. It ends at once with its answer when it
// hands the target over (or finds nothing for it); one still running past this runs the
// program it found itself and waits for it (a mail program, started afresh), so it has
// found one: the target counts as opened and what it says later is not listened to.
inline constexpr int kOpenerAnswerMs = 2500;

// Opens a web address (http, https, mailto) in the user's browser or mail program, or a
// file with the desktop's handler for its type, and returns at once: the user interface
// goes on while the desktop's opener looks for a program. answer, when given, runs once,
// later, from this thread's event loop (never inside the call): false when nothing took
// the target (the opener's failure status, or it did not start), true when it was
// handed over or the opener still runs after kOpenerAnswerMs. An opener still running
// when the program ends is left to run (its program is the user's); one that ends
// meanwhile is reaped.
void OpenUrl(const std::string& url, OpenAnswer answer = {});
void OpenDocument(const std::string& path, OpenAnswer answer = {});

// Tests see what would be opened instead of a browser starting: the handler gets the
// kind ("url", "document", "program"), the target and the arguments, and its answer
// is the result (for OpenUrl and OpenDocument, the answer given later, as the opener's
// is). An empty handler restores the real behaviour.
using ShellHandler =
    std::function<bool(const std::string& kind, const std::string& target, const std::vector<std::string>& args)>;
void SetShellHandlerForTests(ShellHandler handler);

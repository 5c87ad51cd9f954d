#pragma once
// Every web address the program opens goes through OpenWebPage: in the desktop's own
// browser, or in a browser the user named as a command template ("Settings"/"Browser"
// and "Settings"/"BrowserOther"). Only web and e-mail addresses and the program's own
// files are opened, and the address is always one argument of the browser's argument
// vector: nothing in an address can start another program.

#include <string>
#include <vector>

// "Settings"/"Browser".
inline constexpr int kBrowserNotChosen = 0;
inline constexpr int kBrowserSystem = 1;
inline constexpr int kBrowserExplorer = 2;
inline constexpr int kBrowserNavigator = 3;
inline constexpr int kBrowserAol = 4;
inline constexpr int kBrowserOther = 101;

// The three named browsers have no command on this platform: their kinds, like not
// chosen and Other without a command, open with the desktop's browser.
struct BrowserTemplates
{
    int kind = kBrowserNotChosen;
    std::string other; // "%URL" stands where the address goes
};

// The browser choice from the settings.
BrowserTemplates DetectBrowsers();

// True for http:, https: and mailto: addresses, and for files (a path or a file: address)
// inside the program's own folders.
bool IsOpenableAddress(const std::string& address);

// The argument vector of a browser template: split at blanks outside double quotes
// (the quotes removed), then every marker ("%URL") replaced in each argument by the
// address. Empty for a template without a program.
std::vector<std::string> BrowserCommand(const std::string& templateText, const std::string& marker,
                                        const std::string& address);

// Opens the address and returns at once; false when it was refused or the browser named
// did not start. When the desktop's opener says no program on the computer opens it (no
// web browser, no e-mail program), the user is told then, with the address, so that it
// can be opened by hand.
bool OpenWebPage(const std::string& address);

// The "Specify Browser" dialog, run modally (the Options dialog's Specify Browser).
void RunBrowserDialog();

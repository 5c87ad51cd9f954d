#include "online/WebPage.h"

#include "core/SettingsStore.h"
#include "html/LinkDispatcher.h"
#include "online/BrowserDlg.h"
#include "platform/framework/DesktopOpen.h"
#include "platform/system/Modal.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/system/Text.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr char kFileScheme[] = "file://";

// The file an address names, or "" when it names none.
std::string FileOf(const std::string& address)
{
    if (StartsWithNoCase(address, kFileScheme))
        return address.substr(sizeof kFileScheme - 1);
    return !address.empty() && address[0] == '/' ? address : std::string();
}

bool IsInside(const std::filesystem::path& file, const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code error;
    const auto root = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    const auto relative = file.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

BrowserTemplates DetectBrowsers()
{
    BrowserTemplates templates;
    templates.kind = Settings().GetSettingInt("Settings", "Browser", kBrowserNotChosen);
    templates.other = Settings().GetSettingString("Settings", "BrowserOther", "");
    return templates;
}

bool IsOpenableAddress(const std::string& address)
{
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (StartsWithNoCase(address, scheme))
            return address.size() > std::string_view(scheme).size();
    const std::string file = FileOf(address);
    if (file.empty())
        return false;
    // The real place of the file, symbolic links and ".." resolved, must lie in one of
    // the program's folders (its pages, its PDF files).
    std::error_code error;
    const auto real = std::filesystem::weakly_canonical(file, error);
    return !error && (IsInside(real, Places::Program()) || IsInside(real, Places::Data()));
}

std::vector<std::string> BrowserCommand(const std::string& templateText, const std::string& marker,
                                        const std::string& address)
{
    std::vector<std::string> args;
    std::string current;
    bool quoted = false;
    bool inWord = false;
    for (char c : templateText) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                args.push_back(std::move(current));
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        args.push_back(std::move(current));
    for (auto& arg : args)
        for (size_t at = arg.find(marker); at != std::string::npos; at = arg.find(marker, at + address.size()))
            arg.replace(at, marker.size(), address);
    if (!args.empty() && args[0].empty())
        args.clear();
    return args;
}

bool OpenWebPage(const std::string& requested)
{
    if (!IsOpenableAddress(requested)) {
        AfxMessageBox("Unable to open \"" + requested +
                          "\".\n\nOnly web pages (http, https), e-mail addresses (mailto) and the program's own "
                          "files are opened.",
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // A double quote inside the address is written as %22, as browsers read it.
    std::string address;
    for (char c : requested)
        address += c == '"' ? std::string("%22") : std::string(1, c);

    const BrowserTemplates browsers = DetectBrowsers();
    std::vector<std::string> command;
    if (browsers.kind == kBrowserOther)
        command = BrowserCommand(browsers.other, "%URL", address);
    if (command.empty()) {
        // The desktop's opener answers later; the user is told then when nothing took it.
        const std::string file = FileOf(address);
        if (file.empty())
            OpenUrlOrTell(address, NothingOpensMessage(requested));
        else
            OpenDocumentOrTell(file, NothingOpensMessage(requested));
        return true;
    }
    const std::string program = command.front();
    command.erase(command.begin());
    const ProcessResult result = StartProgram(program, command);
    if (!result.started)
        AfxMessageBox(result.error + ".", MB_OK | MB_ICONEXCLAMATION);
    return result.started;
}

void RunBrowserDialog()
{
    CBrowserDlg dialog;
    dialog.DoModal();
}

/*
 * Sorts program arguments into switches and plain words and gathers the outcome in a
 * CCommandLineInfo. ParseCommandLine feeds each argument to the virtual ParseParam, which a
 * derived class may override to add switches. The order matters: plain words fill the fields in
 * turn, and the last argument settles the command.
 */
#include "platform/framework/CommandLineInfo.h"

#include "platform/system/Text.h"

namespace {

const char* const kSwitches[] = {"p",          "pt",          "dde",       "register",  "regserver",
                                 "unregister", "unregserver", "embedding", "automation"};

} // namespace

bool IsCommandLineSwitch(const std::string& word)
{
    // Whole words are compared, so "print" does not count as "p".
    for (const char* s : kSwitches) {
        if (EqualsNoCase(word, s))
            return true;
    }
    return false;
}

void CCommandLineInfo::ParseParam(const std::string& param, bool flag, bool last)
{
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    // Runs after the argument itself is stored, so a file name given last still counts.
    ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(const std::string& param)
{
    if (EqualsNoCase(param, "pt"))
        m_nShellCommand = FilePrintTo;
    else if (EqualsNoCase(param, "p"))
        m_nShellCommand = FilePrint;
    else if (EqualsNoCase(param, "register") || EqualsNoCase(param, "regserver"))
        m_nShellCommand = AppRegister;
    else if (EqualsNoCase(param, "unregister") || EqualsNoCase(param, "unregserver"))
        m_nShellCommand = AppUnregister;
    else if (EqualsNoCase(param, "dde"))
        m_nShellCommand = FileDDE;
    else if (EqualsNoCase(param, "embedding")) {
        m_bRunEmbedded = true;
        m_bShowSplash = false;
    } else if (EqualsNoCase(param, "automation")) {
        m_bRunAutomated = true;
        m_bShowSplash = false;
    }
}

// With /pt a.txt Laser drv LPT1 the words fill file, printer, driver and port in that order.
// Without /pt, words after the first are dropped.
void CCommandLineInfo::ParseParamNotFlag(const std::string& param)
{
    // The first plain argument is the file; after /pt come the printer, its driver and port.
    if (m_strFileName.empty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.empty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(bool last)
{
    if (!last)
        return;
    // Only the default command turns into FileOpen; after /p the file is printed, not opened. With
    // no arguments at all this never runs and FileNew stays.
    if (m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void ParseCommandLine(const std::vector<std::string>& args, CCommandLineInfo& info)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool last = i + 1 == args.size();
        // '-' always starts a switch. '/' does only for the switch words: on this
        // platform "/home/..." is a path.
        const bool dash = arg.size() > 1 && arg[0] == '-';
        // "/p" is a switch and "/home/a.txt" a file. A lone "-" is a plain word, as it is too
        // short for a switch.
        const bool slash = arg.size() > 1 && arg[0] == '/' && IsCommandLineSwitch(arg.substr(1));
        if (dash || slash)
            info.ParseParam(arg.substr(1), true, last);
        else
            info.ParseParam(arg, false, last);
    }
}

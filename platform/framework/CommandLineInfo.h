#pragma once
// The framework's standard command line: a file to open, /p to print it and quit,
// /pt to print it to a named printer and quit, /dde (the desktop opens a file), and
// /register or /unregister (the file types are registered and the program quits).
// Switches start with '/' or '-' and ignore case. A path that starts with '/' is a
// path, not a switch, unless it is one of the switch words.

#include <string>
#include <vector>

class CCommandLineInfo
{
public:
    enum Command
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1,
    };

    virtual ~CCommandLineInfo() = default;
    // One argument: flag is true for a switch (param without its '/' or '-'), last for
    // the final argument.
    virtual void ParseParam(const std::string& param, bool flag, bool last);

    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    Command m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;

protected:
    void ParseParamFlag(const std::string& param);
    void ParseParamNotFlag(const std::string& param);
    void ParseLast(bool last);
};

// Hands each of args (the program's arguments without the program name) to info.
void ParseCommandLine(const std::vector<std::string>& args, CCommandLineInfo& info);
// True when text (without its leading '/' or '-') is a switch word of the standard
// command line.
bool IsCommandLineSwitch(const std::string& word);

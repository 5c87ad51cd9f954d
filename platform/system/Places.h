#pragma once
// The folders the system works in. Tests point each one at a folder of their own.
//
//  Program  the folder of the executable: the tax modules, their archives and the
//           module INI live here.
//  Data     the folder the system writes into (Auto-Backup, EFiles, Logs, PDF, the
//           untitled returns): the program folder when it is writable, else a folder
//           of the user's own ("~/.local/share/Brelix 2007").
//  Config   the user's configuration folder: the settings store and the INI files
//           that the system keeps "in the Windows folder".
//  Temp     the temporary folder.

#include <string>

class Places
{
public:
    static std::string Program();
    static std::string Data();
    static std::string Config();
    static std::string Temp();

    static void SetProgram(const std::string& folder);
    static void SetData(const std::string& folder);
    static void SetConfig(const std::string& folder);
    static void SetTemp(const std::string& folder);
    // Forgets every folder set, so each is found again as at start-up.
    static void Reset();
};

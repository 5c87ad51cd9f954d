#pragma once
// The folders the system works in. Tests point each one at a folder of their own.
//
//  Program    the folder of the executable: the tax modules, their archives and the
//             module INI live here. It holds what ships with the program and nothing
//             of the user's, writable or not.
//  Data       the folder the system writes into (Auto-Backup, EFiles, Logs, PDF, the
//             untitled return): the user's data folder, "$XDG_DATA_HOME/Brelix 2007"
//             ("~/.local/share/Brelix 2007"), owner-only.
//  Documents  where the file dialogs offer returns before one was opened: the user's
//             documents folder (XDG_DOCUMENTS_DIR, else ~/Documents when it exists,
//             else the home folder).
//  Config     the user's configuration folder: the settings store and the INI files
//             that the system keeps "in the Windows folder".
//  Temp       the temporary folder.

#include <string>

class Places
{
public:
    static std::string Program();
    static std::string Data();
    static std::string Documents();
    static std::string Config();
    static std::string Temp();

    static void SetProgram(const std::string& folder);
    static void SetData(const std::string& folder);
    static void SetDocuments(const std::string& folder);
    static void SetConfig(const std::string& folder);
    static void SetTemp(const std::string& folder);
    // Forgets every folder set, so each is found again as at start-up.
    static void Reset();
};

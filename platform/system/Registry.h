#pragma once
// The settings key store: the stand-in for the registry of the current user. Keys are
// backslash paths ("Software\Halvornstead Software\Brelix 2007\DATA") with string and
// 32-bit values; key and value names are compared without regard to case.
//
// It lives in one file in the user's configuration folder and, like the registry, is
// shared by every running copy of the program: a read sees what another process
// wrote, a write is read-modify-write under a file lock and replaces the file
// atomically, and a write that changes nothing leaves the file alone.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class RegRoot
{
    CurrentUser,
    LocalMachine,
    ClassesRoot,
};

class Registry
{
public:
    static std::optional<std::string> GetString(RegRoot root, std::string_view key, std::string_view value);
    static std::optional<uint32_t> GetDword(RegRoot root, std::string_view key, std::string_view value);
    // Each creates the key (and its parents) when missing.
    static bool SetString(RegRoot root, std::string_view key, std::string_view value, std::string_view data);
    static bool SetDword(RegRoot root, std::string_view key, std::string_view value, uint32_t data);
    // A number written later, for a value kept only for other programs to read and
    // written often (each write of the file waits for the disk twice). This process
    // reads it back at once; the file gets it, with the latest number, in the next write
    // that changes the store (before that write's own change, so nothing is reordered)
    // or at CommitDeferred. Values put off for a store that has since moved (a test's
    // configuration folder) are dropped.
    static void SetDwordDeferred(RegRoot root, std::string_view key, std::string_view value, uint32_t data);
    // Writes the values put off, in one write; true when there were none or the write
    // was made. A write that fails drops them, as it would have dropped them at once.
    static bool CommitDeferred();

    // The writes of this process while one is alive (groups nest) are put off as above,
    // strings as well as numbers, and reach the file together, in one write, when the
    // last group ends (or with a write of another kind, a delete or UpdateStrings, made
    // meanwhile, ahead of it). For a run of writes that need not reach the disk one by
    // one (start-up's: each write of the file waits for the disk twice).
    class WriteGroup
    {
    public:
        WriteGroup();
        ~WriteGroup();
        WriteGroup(const WriteGroup&) = delete;
        WriteGroup& operator=(const WriteGroup&) = delete;
        // Ends the group before its scope does; true when nothing was left to write or
        // the write was made.
        bool End();

    private:
        bool m_open = true;
    };
    static bool CreateKey(RegRoot root, std::string_view key);
    // False when the value or key was not there.
    static bool DeleteValue(RegRoot root, std::string_view key, std::string_view value);
    // Deletes the key with everything below it.
    static bool DeleteKey(RegRoot root, std::string_view key);
    static bool KeyExists(RegRoot root, std::string_view key);
    static std::vector<std::string> SubKeys(RegRoot root, std::string_view key);
    static std::vector<std::string> ValueNames(RegRoot root, std::string_view key);
    // Reads the text values of a key (by name as first written) and writes back what
    // change makes of them (a name it removes is deleted) in one step under the store's
    // lock, so a value another process wrote in between is seen, not lost. change must
    // not call the store. False when the store cannot be written.
    static bool UpdateStrings(RegRoot root, std::string_view key,
                              const std::function<void(std::map<std::string, std::string>& texts)>& change);

    // The text the store would write after reading a store file of these bytes: what
    // is kept of a damaged or hand-edited file (the fuzz target's view of the reader).
    static std::string RewriteStoreText(std::string_view bytes);

    // The store's file, in the configuration folder.
    static std::string StorePath();
    // The last failure to write the store (empty after a good write).
    static std::string LastError();
};

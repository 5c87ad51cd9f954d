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
    static bool CreateKey(RegRoot root, std::string_view key);
    // False when the value or key was not there.
    static bool DeleteValue(RegRoot root, std::string_view key, std::string_view value);
    // Deletes the key with everything below it.
    static bool DeleteKey(RegRoot root, std::string_view key);
    static bool KeyExists(RegRoot root, std::string_view key);
    static std::vector<std::string> SubKeys(RegRoot root, std::string_view key);
    static std::vector<std::string> ValueNames(RegRoot root, std::string_view key);

    // The store's file, in the configuration folder.
    static std::string StorePath();
    // The last failure to write the store (empty after a good write).
    static std::string LastError();
};

#pragma once
// Profile (INI) files with the Windows profile semantics the system relies on:
// sections and keys compared without regard to case; values trimmed, and one pair of
// matching quotes around a value removed; the default when a file, section or key is
// missing; texts cut to a caller's buffer length; a write creates the file, section
// and key; a write replaces the file atomically, and one that changes nothing leaves
// it alone. A file name without a folder is looked for in the configuration folder
// (the system's "Windows folder").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& file);
// The buffer form: copies at most size - 1 bytes and a terminating zero; returns the
// number of bytes copied (without the zero).
size_t GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                               char* buffer, size_t size, const std::string& file);
// The leading decimal digits of the value (with a sign); the default when the key is
// missing, 0 when the value does not start with a number.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& file);
// The keys of a section, and the sections of a file, in file order.
std::vector<std::string> GetPrivateProfileKeys(std::string_view section, const std::string& file);
std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file);

// Writes are read-modify-write under a lock shared with other processes, so two
// running copies never lose each other's keys. A file that is there but cannot be read
// (another user's, over 16 MB) is left as it is and the write fails; GetProfileError
// says why.
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& file);
bool DeletePrivateProfileKey(std::string_view section, std::string_view key, const std::string& file);
bool DeletePrivateProfileSection(std::string_view section, const std::string& file);

// Why the last write on this thread failed (empty after one that worked).
std::string GetProfileError();

// The path a profile file name stands for (see above).
std::string ProfilePath(const std::string& file);

#pragma once
// Reading the product version that a program or library file carries (see
// platform/system/VersionNote.h for the convention).

#include <cstdint>
#include <string>

struct FileProductVersion
{
    uint32_t high = 0; // major << 16 | minor
    uint32_t low = 0;  // patch << 16 | build
};

// Reads the version note of an ELF file without loading it; false when the file cannot
// be read, is not an ELF file, or carries no version note. Every offset in the file
// is checked against its length.
bool ReadFileProductVersion(const std::string& path, FileProductVersion& version);
// major << 16 | minor of the file's product version; 0 when it has none.
uint32_t GetFileProductVersion(const std::string& path);

#pragma once
// The shared file and folder helpers. Paths use '/'; the file-name splitters also
// accept the backslashes of stored paths.

#include <string>
#include <string_view>

class CFile;

// The program file's folder, ending in a separator.
std::string GetProgramDir();
// True when a file or folder matches the path, whose last part may hold the wildcards
// '*' and '?'; names are matched without regard to case, as the system names its
// files in any case ("folder/." tests for a folder).
bool PathOrPatternExists(const std::string& pathOrPattern);
// The file name of a path, with or without its extension.
void SplitFileName(std::string_view path, std::string& out, bool withExtension);
// The folder of a path, ending in a separator ("" for a bare name).
void SplitFileDir(std::string_view path, std::string& out);
// True when the file name without its extension is "Untitled" in any case.
bool IsUntitledPath(std::string_view path);
// The path with each component spelled as it is on disk: 1, or 0 (out unchanged) when
// a component does not exist.
int ExpandLongPath(const std::string& path, std::string& out);
// Copies what is left of an open file from its start into destination, replacing the
// destination only once the copy is whole and on the disk: a failure at any byte keeps
// what the destination held. False, with the reason, when the copy failed.
bool CopyFileAtomically(CFile& source, const std::string& destination, std::string* error = nullptr);
bool CopyFileAtomically(const std::string& source, const std::string& destination, std::string* error = nullptr);

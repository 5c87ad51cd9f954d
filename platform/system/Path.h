#pragma once
// One way of handling paths for the whole system. A path is the file system's bytes
// (UTF-8 names on this platform), kept as they are from the file dialog to the file;
// only a path shown to the user or stored as text becomes Windows-1252 text
// (PathToText), and a name the user typed becomes a path with TextToPath. The native
// separator is '/'; texts that still carry the backslashes of stored data
// ("Auto-Backup\x.bx7") go through NativePath first. The program's files (archives,
// pages, bitmaps, scripts, libraries) are named without regard to case, so lookups in
// a folder ignore case.

#include <string>
#include <string_view>
#include <vector>

inline constexpr char kPathSeparator = '/';

// A path (or a file name) as Windows-1252 text to show: what the code page lacks
// becomes '?'. Never use the result to open the file.
std::string PathToText(std::string_view path);
// Windows-1252 text (a name typed or stored as text) as a path.
std::string TextToPath(std::string_view text);

// Turns backslashes into the native separator.
std::string NativePath(std::string_view path);
// folder + separator + name (no doubled separator; an empty folder gives name).
std::string PathJoin(std::string_view folder, std::string_view name);
// The text before the last separator (no trailing separator; "" when there is none).
std::string PathFolder(std::string_view path);
// The text after the last separator.
std::string PathFileName(std::string_view path);
// The name's extension with its dot (".bx7"), or "".
std::string PathExtension(std::string_view path);
// The path with its extension replaced (ext with its dot, or "" to remove it).
std::string PathReplaceExtension(std::string_view path, std::string_view ext);
// The file name without its extension.
std::string PathStem(std::string_view path);

bool FileExists(const std::string& path); // a file (not a folder)
bool FolderExists(const std::string& path);
bool PathExists(const std::string& path);
// Creates one folder; an existing folder is success.
bool CreateFolder(const std::string& path, std::string* error = nullptr);
// Creates a folder and its parents; an existing folder is success.
bool CreateFolders(const std::string& path, std::string* error = nullptr);
bool CopyFile(const std::string& from, const std::string& to, bool overwrite, std::string* error = nullptr);
bool DeleteFile(const std::string& path, std::string* error = nullptr);
int64_t GetFileSize(const std::string& path); // -1 when it cannot be read
bool IsReadOnly(const std::string& path);
bool SetReadOnly(const std::string& path, bool readOnly);
bool IsWritableFolder(const std::string& path);
// The absolute, normalised path (symbolic links left as they are).
std::string AbsolutePath(const std::string& path);

// Finds name in folder without regard to case; returns the path as it exists, or ""
// when nothing matches. An exact match wins over a case-folded one.
std::string FindFileNoCase(const std::string& folder, std::string_view name);
// Resolves each component of a relative path (either separator) below folder without
// regard to case. Returns the existing path, or folder + path as given when some
// component does not exist.
std::string ResolvePathNoCase(const std::string& folder, std::string_view relativePath);

// The file the system asks for as "X.DLL" is "X.so" on this platform.
std::string LibraryFileName(std::string_view name);

// Names of the entries of a folder (files and folders, without "." and "..").
std::vector<std::string> ListFolder(const std::string& folder);
// True when the name matches a pattern of '*' and '?' without regard to case.
bool MatchWildcard(std::string_view pattern, std::string_view name);

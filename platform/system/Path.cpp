/*
 * Builds, splits and compares paths as plain byte strings, then asks the file system about them
 * through POSIX calls and std::filesystem. The splitting functions accept either slash, while the
 * joins add only the native one. Failures come back as false, -1 or an empty result, with a
 * sentence in the error string where the caller passes one. The lookups that ignore case build on
 * each other: a relative path is resolved component by component, each through a search of one
 * folder that tries the exact name first.
 */
#include "platform/system/Path.h"

#include "platform/system/Text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

std::string PathToText(std::string_view path)
{
    return Utf8ToCp1252(path);
}

std::string TextToPath(std::string_view text)
{
    return Cp1252ToUtf8(text);
}

// Every backslash is converted, so a file whose real name contains one can no longer be reached
// through the result.
std::string NativePath(std::string_view path)
{
    std::string out(path);
    for (char& c : out) {
        if (c == '\\')
            c = kPathSeparator;
    }
    return out;
}

std::string PathJoin(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string out(folder);
    // Leading separators are dropped so that "a" and "/b" give "a/b". With an empty folder the
    // early return above keeps them, and "/b" stays absolute.
    while (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        name.remove_prefix(1);
    if (out.back() != '/' && out.back() != '\\')
        out += kPathSeparator;
    out += name;
    return out;
}

std::string PathFolder(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos)
        return {};
    // The root keeps its slash: "/x" gives "/", since cutting at position 0 would leave an empty
    // string, which means no folder at all.
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string PathFileName(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string PathExtension(std::string_view path)
{
    const std::string name = PathFileName(path);
    const auto dot = name.rfind('.');
    // Only the last dot counts, so "a.tar.gz" gives ".gz". A name that merely starts with a dot,
    // such as ".profile", has no extension.
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

std::string PathStem(std::string_view path)
{
    std::string name = PathFileName(path);
    const std::string ext = PathExtension(name);
    name.resize(name.size() - ext.size());
    return name;
}

std::string PathReplaceExtension(std::string_view path, std::string_view ext)
{
    const std::string current = PathExtension(path);
    // The extension is taken from the file name alone but always ends the path, so its length can
    // be cut from the path's end. "dir.d/file" has none and simply gets ext appended.
    std::string out(path.substr(0, path.size() - current.size()));
    out += ext;
    return out;
}

bool FileExists(const std::string& path)
{
    struct stat st
    {};
    // stat follows symbolic links, so a link to a file counts as a file and a dangling link as
    // nothing.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat st
    {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path)
{
    struct stat st
    {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool CreateFolder(const std::string& path, std::string* error)
{
    // Mode 0700 keeps the new folder to its owner. EEXIST alone is not success, because a plain
    // file may hold the name.
    if (::mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && FolderExists(path)))
        return true;
    if (error)
        *error = "Unable to create the folder \"" + path + "\": " + std::strerror(errno);
    return false;
}

bool CreateFolders(const std::string& path, std::string* error)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    // The outcome is judged by whether the folder is there now, not by ec, so a folder that
    // existed before also passes.
    if (FolderExists(path))
        return true;
    if (error)
        *error = "Unable to create the folder \"" + path + "\": " + (ec ? ec.message() : "not a folder");
    return false;
}

bool CopyFile(const std::string& from, const std::string& to, bool overwrite, std::string* error)
{
    std::error_code ec;
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    if (!fs::copy_file(from, to, options, ec) || ec) {
        if (error)
            *error = "Unable to copy \"" + from + "\" to \"" + to +
                     "\": " + (ec ? ec.message() : std::string("the file exists"));
        return false;
    }
    return true;
}

bool DeleteFile(const std::string& path, std::string* error)
{
    if (::unlink(path.c_str()) == 0)
        return true;
    if (error)
        *error = "Unable to delete \"" + path + "\": " + std::strerror(errno);
    return false;
}

// A folder or other special file gives -1 too, so 0 means a regular file that is empty.
int64_t GetFileSize(const std::string& path)
{
    struct stat st
    {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

bool IsReadOnly(const std::string& path)
{
    struct stat st
    {};
    // Looks only at the owner's write bit, not at whether this process may write. A missing file
    // is reported as not read-only.
    return ::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

bool SetReadOnly(const std::string& path, bool readOnly)
{
    struct stat st
    {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    // Setting clears all three write bits, but clearing read-only gives back the owner's alone:
    // 0664 becomes 0444, then 0644. The mask below strips the file type bits that stat returns
    // with the mode.
    const mode_t mode = readOnly ? (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    return ::chmod(path.c_str(), mode & 07777) == 0;
}

bool IsWritableFolder(const std::string& path)
{
    // Creating an entry in a folder needs search permission as well as write permission, hence
    // both flags.
    return FolderExists(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    auto abs = fs::absolute(path, ec);
    // Normalising works on the text alone: "/a/b/../c" becomes "/a/c" without looking at the disk.
    return ec ? path : abs.lexically_normal().string();
}

std::string FindFileNoCase(const std::string& folder, std::string_view name)
{
    const std::string exact = PathJoin(folder, name);
    if (PathExists(exact))
        return exact;
    std::error_code ec;
    // An empty folder means the current one, and the result is then the bare entry name. When
    // several entries differ only in case, the first one the directory yields wins, and that order
    // is unspecified.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name))
            return PathJoin(folder, entry);
    }
    return {};
}

std::string ResolvePathNoCase(const std::string& folder, std::string_view relativePath)
{
    const std::string native = NativePath(relativePath);
    std::string current = folder;
    size_t pos = 0;
    // Empty parts and "." are skipped, so doubled or trailing slashes do no harm. For
    // "Logs/x.txt", "Logs" is looked up first and the spelling found on disk becomes the folder
    // for "x.txt".
    while (pos <= native.size()) {
        size_t next = native.find('/', pos);
        if (next == std::string::npos)
            next = native.size();
        const std::string part = native.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".")
            continue;
        const std::string found = FindFileNoCase(current, part);
        // The fallback starts again from the original folder, so spellings already corrected are
        // dropped and the caller gets the path as asked for.
        if (found.empty())
            return PathJoin(folder, native);
        current = found;
    }
    return current;
}

std::string LibraryFileName(std::string_view name)
{
    if (EqualsNoCase(PathExtension(name), ".dll"))
        return PathReplaceExtension(name, ".so");
    return std::string(name);
}

// A folder that cannot be read gives an empty list. The order is the directory's own, so sort if
// it matters.
std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

bool MatchWildcard(std::string_view pattern, std::string_view name)
{
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || ToLower1252(pattern[p]) == ToLower1252(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes just after
            // it. For "*.bx7" and "a.b.bx7", the first ".b" matches, "x" then fails against ".",
            // and the star grows until it covers "a.b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

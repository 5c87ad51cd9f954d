/*
 * Reads and changes settings kept as "[section]" and "key=value" text. Nothing is cached: each
 * call finds the file through ProfilePath and reads it afresh, a query through Load, which turns a
 * failed read into no lines, and a change through Modify, which reports it. Section and key names
 * are compared without regard to case, and the first match counts. Modify alone takes the file's
 * lock and writes, and it leaves its outcome in a per-thread error text that GetProfileError
 * returns.
 */
#include "platform/system/Profile.h"

#include "platform/system/File.h"
#include "platform/system/FileLock.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// A profile file as lines, kept as they were so that a write changes only its key.
struct Lines
{
    std::vector<std::string> lines;
    // The ending Modify puts after every line; a new or empty file gets this one.
    std::string eol = "\r\n";
};

// 16 MiB (16777216 bytes), passed to ReadWholeFile as its limit.
constexpr size_t kMaxProfileBytes = size_t(16) << 20;

// One per thread, so a write on another thread can't replace the reason before the caller asks for
// it. Modify clears it on success; reads leave it alone.
thread_local std::string t_lastError;

// Splits a file's bytes into lines.
Lines Split(const std::string& bytes)
{
    Lines out;
    // A single "\r\n" anywhere settles the ending for the whole file; "\n" is kept only where no
    // "\r\n" occurs.
    if (bytes.find("\r\n") == std::string::npos && bytes.find('\n') != std::string::npos)
        out.eol = "\n";
    size_t start = 0;
    // A final line end adds no empty line: "a\n" gives just "a". A last line without one is kept
    // too, and gains one when written back.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.lines.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

// A file that is missing reads as empty; one that is there but cannot be read (another
// user's, larger than profiles ever are) gives false and why.
bool ReadBytes(const std::string& path, std::string& bytes, std::string* error)
{
    bytes.clear();
    struct stat st
    {};
    // Only ENOENT counts as missing. Any other stat failure goes on to ReadWholeFile, so that it
    // is reported and not taken for an empty file, which a write would then replace.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
        return true;
    return ReadWholeFile(path, bytes, error, kMaxProfileBytes);
}

// For reading: whatever cannot be read gives the defaults.
Lines Load(const std::string& path)
{
    std::string bytes;
    if (!ReadBytes(path, bytes, nullptr))
        return {};
    return Split(bytes);
}

// One write: under the file's lock the file is read again, changed and, when its bytes
// change, replaced. A file that cannot be read is never written over: the write fails
// with the reason (GetProfileError) and the file stays as it is.
template <typename Change> bool Modify(const std::string& file, Change change)
{
    const std::string path = ProfilePath(file);
    CreateFolders(PathFolder(path));
    // Without the lock the write still goes, once the user has been told (the rule of
    // platform/system/FileLock.h).
    CFileLock lock(path, "the settings file \"" + PathFileName(path) + "\"");
    lock.TellWhenNotLocked();
    // Read only after the lock is taken, so that the change is applied to what the previous holder
    // of the lock wrote.
    std::string before;
    std::string error;
    if (!ReadBytes(path, before, &error)) {
        t_lastError = error;
        return false;
    }
    Lines lines = Split(before);
    change(lines);
    std::string bytes;
    for (const auto& line : lines.lines)
        bytes += line + lines.eol;
    // An unchanged file isn't rewritten. Deleting from a missing file leaves both texts empty, so
    // that creates no file.
    if (bytes == before && (FileExists(path) || bytes.empty())) {
        t_lastError.clear();
        return true;
    }
    if (!WriteFileAtomically(path, bytes, &error)) {
        t_lastError = error;
        return false;
    }
    t_lastError.clear();
    return true;
}

// The section name of a "[name]" line, or false.
bool SectionOf(const std::string& line, std::string& name)
{
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[')
        return false;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return false;
    name = Trim(std::string_view(t).substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line, or false.
bool KeyOf(const std::string& line, std::string& key, std::string& value)
{
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(std::string_view(line).substr(0, eq));
    if (key.empty() || key[0] == ';')
        return false;
    value = Trim(std::string_view(line).substr(eq + 1));
    // One matching outer pair of quotes is taken off, after trimming, so spaces inside the quotes
    // survive. The length check keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

// Finds the range [first, last) of the section's body lines; first is the header's index.
bool FindSection(const Lines& file, std::string_view section, size_t& header, size_t& end)
{
    for (size_t i = 0; i < file.lines.size(); ++i) {
        std::string name;
        if (SectionOf(file.lines[i], name) && EqualsNoCase(name, section)) {
            header = i;
            end = i + 1;
            while (end < file.lines.size() && !SectionOf(file.lines[end], name))
                ++end;
            return true;
        }
    }
    return false;
}

// KeyOf fills value for every entry passed on the way, so value means something only when this
// returns true.
bool Lookup(std::string_view section, std::string_view key, const std::string& file, std::string& value)
{
    const Lines lines = Load(ProfilePath(file));
    size_t header = 0, end = 0;
    if (!FindSection(lines, section, header, end))
        return false;
    for (size_t i = header + 1; i < end; ++i) {
        std::string k;
        if (KeyOf(lines.lines[i], k, value) && EqualsNoCase(k, key))
            return true;
    }
    return false;
}

} // namespace

std::string ProfilePath(const std::string& file)
{
    if (file.find('/') == std::string::npos && file.find('\\') == std::string::npos)
        return ResolvePathNoCase(Places::Config(), file);
    // An exact match wins over one that differs in case. When neither exists the path is returned
    // as given, and a write creates the file there.
    const std::string native = NativePath(file);
    if (FileExists(native))
        return native;
    const std::string found = FindFileNoCase(PathFolder(native), PathFileName(native));
    return found.empty() ? native : found;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                                    const std::string& file)
{
    std::string value;
    // A key that is present but empty gives an empty string, not the default.
    if (Lookup(section, key, file, value))
        return value;
    return Trim(defaultValue);
}

size_t GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                               char* buffer, size_t size, const std::string& file)
{
    // Also keeps size - 1 below from wrapping round at zero.
    if (!buffer || size == 0)
        return 0;
    const std::string value = GetPrivateProfileString(section, key, defaultValue, file);
    // Cut to leave room for the terminator: "abcdef" with size 4 stores "abc" and returns 3.
    const size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return n;
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue, const std::string& file)
{
    std::string value;
    if (!Lookup(section, key, file, value))
        return defaultValue;
    // The default stands only for a missing key: "12px" gives 12, and a value that doesn't start
    // with a number gives 0.
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

// Keys come in file order, repeats included; a missing section and one without entries both give
// an empty list.
std::vector<std::string> GetPrivateProfileKeys(std::string_view section, const std::string& file)
{
    std::vector<std::string> keys;
    const Lines lines = Load(ProfilePath(file));
    size_t header = 0, end = 0;
    if (!FindSection(lines, section, header, end))
        return keys;
    for (size_t i = header + 1; i < end; ++i) {
        std::string k, v;
        if (KeyOf(lines.lines[i], k, v))
            keys.push_back(k);
    }
    return keys;
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& file)
{
    std::vector<std::string> names;
    for (const auto& line : Load(ProfilePath(file)).lines) {
        std::string name;
        if (SectionOf(line, name))
            names.push_back(name);
    }
    return names;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& file)
{
    const std::string entry = std::string(key) + "=" + std::string(value);
    return Modify(file, [&](Lines& lines) {
        size_t header = 0, end = 0;
        if (!FindSection(lines, section, header, end)) {
            // Sets the new section off with a blank line, unless the file is empty or already ends
            // in one.
            if (!lines.lines.empty() && !Trim(lines.lines.back()).empty())
                lines.lines.emplace_back();
            lines.lines.push_back("[" + std::string(section) + "]");
            lines.lines.push_back(entry);
            return;
        }
        // A new key goes after the section's last entry, ahead of trailing blank lines or
        // comments: in "[A]", "x=1", "", "[B]" it is inserted at index 2. With no entries yet it
        // goes right under the header.
        size_t last = header;
        for (size_t i = header + 1; i < end; ++i) {
            std::string k, v;
            if (KeyOf(lines.lines[i], k, v)) {
                if (EqualsNoCase(k, key)) {
                    lines.lines[i] = entry;
                    return;
                }
                last = i;
            }
        }
        lines.lines.insert(lines.lines.begin() + static_cast<std::ptrdiff_t>(last + 1), entry);
    });
}

// Removes the first matching entry only. A missing section or key leaves the lines as they are and
// isn't a failure.
bool DeletePrivateProfileKey(std::string_view section, std::string_view key, const std::string& file)
{
    return Modify(file, [&](Lines& lines) {
        size_t header = 0, end = 0;
        if (!FindSection(lines, section, header, end))
            return;
        for (size_t i = header + 1; i < end; ++i) {
            std::string k, v;
            if (KeyOf(lines.lines[i], k, v) && EqualsNoCase(k, key)) {
                lines.lines.erase(lines.lines.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    });
}

bool DeletePrivateProfileSection(std::string_view section, const std::string& file)
{
    return Modify(file, [&](Lines& lines) {
        size_t header = 0, end = 0;
        if (!FindSection(lines, section, header, end))
            return;
        // Takes the header and everything up to the next header, comments and blank lines
        // included.
        lines.lines.erase(lines.lines.begin() + static_cast<std::ptrdiff_t>(header),
                          lines.lines.begin() + static_cast<std::ptrdiff_t>(end));
    });
}

std::string GetProfileError()
{
    return t_lastError;
}

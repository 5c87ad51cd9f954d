#include "platform/system/Profile.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"

#include <cstdlib>
#include <cstring>

namespace {

// A profile file as lines, kept as they were so that a write changes only its key.
struct Lines
{
    std::vector<std::string> lines;
    std::string eol = "\r\n";
};

Lines Load(const std::string& path)
{
    Lines out;
    std::string bytes;
    if (!ReadWholeFile(path, bytes, nullptr, size_t(16) << 20))
        return out;
    if (bytes.find("\r\n") == std::string::npos && bytes.find('\n') != std::string::npos)
        out.eol = "\n";
    size_t start = 0;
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

bool Save(const std::string& path, const Lines& file)
{
    std::string bytes;
    for (const auto& line : file.lines)
        bytes += line + file.eol;
    std::string current;
    if (ReadWholeFile(path, current, nullptr, size_t(16) << 20) && current == bytes)
        return true;
    CreateFolders(PathFolder(path));
    return WriteFileAtomically(path, bytes);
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
    if (Lookup(section, key, file, value))
        return value;
    return Trim(defaultValue);
}

size_t GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view defaultValue,
                               char* buffer, size_t size, const std::string& file)
{
    if (!buffer || size == 0)
        return 0;
    const std::string value = GetPrivateProfileString(section, key, defaultValue, file);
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
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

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
    const std::string path = ProfilePath(file);
    Lines lines = Load(path);
    const std::string entry = std::string(key) + "=" + std::string(value);
    size_t header = 0, end = 0;
    if (!FindSection(lines, section, header, end)) {
        if (!lines.lines.empty() && !Trim(lines.lines.back()).empty())
            lines.lines.emplace_back();
        lines.lines.push_back("[" + std::string(section) + "]");
        lines.lines.push_back(entry);
        return Save(path, lines);
    }
    size_t last = header;
    for (size_t i = header + 1; i < end; ++i) {
        std::string k, v;
        if (KeyOf(lines.lines[i], k, v)) {
            if (EqualsNoCase(k, key)) {
                lines.lines[i] = entry;
                return Save(path, lines);
            }
            last = i;
        }
    }
    lines.lines.insert(lines.lines.begin() + static_cast<std::ptrdiff_t>(last + 1), entry);
    return Save(path, lines);
}

bool DeletePrivateProfileKey(std::string_view section, std::string_view key, const std::string& file)
{
    const std::string path = ProfilePath(file);
    Lines lines = Load(path);
    size_t header = 0, end = 0;
    if (!FindSection(lines, section, header, end))
        return true;
    for (size_t i = header + 1; i < end; ++i) {
        std::string k, v;
        if (KeyOf(lines.lines[i], k, v) && EqualsNoCase(k, key)) {
            lines.lines.erase(lines.lines.begin() + static_cast<std::ptrdiff_t>(i));
            return Save(path, lines);
        }
    }
    return true;
}

bool DeletePrivateProfileSection(std::string_view section, const std::string& file)
{
    const std::string path = ProfilePath(file);
    Lines lines = Load(path);
    size_t header = 0, end = 0;
    if (!FindSection(lines, section, header, end))
        return true;
    lines.lines.erase(lines.lines.begin() + static_cast<std::ptrdiff_t>(header),
                      lines.lines.begin() + static_cast<std::ptrdiff_t>(end));
    return Save(path, lines);
}

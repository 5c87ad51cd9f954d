#include "core/FileHelpers.h"

#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Text.h"

#include <sys/stat.h>

namespace {

size_t LastSeparator(std::string_view path)
{
    return path.find_last_of("/\\");
}

} // namespace

std::string GetProgramDir()
{
    std::string folder = Places::Program();
    if (folder.empty() || folder.back() != kPathSeparator)
        folder += kPathSeparator;
    return folder;
}

bool PathOrPatternExists(const std::string& pathOrPattern)
{
    const std::string path = NativePath(pathOrPattern);
    if (path.empty())
        return false;
    std::string folder = PathFolder(path);
    if (folder.empty())
        folder = path.front() == kPathSeparator ? "/" : ".";
    const std::string name = PathFileName(path);
    if (name.find_first_of("*?") == std::string::npos)
        return !FindFileNoCase(folder, name).empty();
    for (const std::string& entry : ListFolder(folder)) {
        if (MatchWildcard(name, entry))
            return true;
    }
    return false;
}

void SplitFileName(std::string_view path, std::string& out, bool withExtension)
{
    const size_t slash = LastSeparator(path);
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!withExtension) {
        const size_t dot = name.rfind('.');
        if (dot != std::string_view::npos)
            name = name.substr(0, dot);
    }
    out.assign(name);
}

void SplitFileDir(std::string_view path, std::string& out)
{
    const size_t slash = LastSeparator(path);
    out.assign(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
}

bool IsUntitledPath(std::string_view path)
{
    std::string stem;
    SplitFileName(path, stem, false);
    return EqualsNoCase(stem, "UNTITLED");
}

int ExpandLongPath(const std::string& path, std::string& out)
{
    std::string result;
    std::string current; // the path so far, as found
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find(kPathSeparator, start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const std::string found = FindFileNoCase(current.empty() ? "." : current, part);
            if (found.empty())
                return 0;
            const std::string name = PathFileName(found);
            result += name;
            current += name;
        }
        if (slash == std::string::npos)
            break;
        result += kPathSeparator;
        current += kPathSeparator;
        start = slash + 1;
    }
    out = result;
    return 1;
}

bool CopyFileAtomically(CFile& source, const std::string& destination, std::string* error)
{
    const auto fail = [error](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (source.Seek(0, CFile::begin) != 0)
        return fail(source.GetErrorText());
    CAtomicFile copy;
    if (!copy.Open(destination))
        return fail(copy.GetErrorText());
    std::string block(65536, '\0');
    for (;;) {
        const int64_t got = source.Read(block.data(), block.size());
        if (got < 0)
            return fail(source.GetErrorText());
        if (got == 0)
            break;
        if (!copy.Write(block.data(), static_cast<size_t>(got)))
            return fail(copy.File().GetErrorText());
    }
    if (!copy.Commit())
        return fail(copy.GetErrorText());
    return true;
}

bool CopyFileAtomically(const std::string& source, const std::string& destination, std::string* error)
{
    CFile file;
    if (!file.Open(source, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        if (error)
            *error = file.GetErrorText();
        return false;
    }
    return CopyFileAtomically(file, destination, error);
}

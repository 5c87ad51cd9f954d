// archive-builder: makes the tax modules' data archives at build time.
//
//   archive-builder build <manifest> <archive> [--depfile <file>]
//   archive-builder layout <source.lay> <records.bin>
//   archive-builder list <archive>
//
// Errors go to the standard error stream as "file:line: message"; the exit status is 0
// on success and 1 otherwise. An archive is replaced only once it is complete, and ships
// readable by every user (0644): the program folder serves every user of the machine.

#include "core/DataFile.h"
#include "platform/system/File.h"
#include "tools/ArchiveManifest.h"
#include "tools/LayoutCompiler.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

int Usage()
{
    std::fputs("usage: archive-builder build <manifest> <archive> [--depfile <file>]\n"
               "       archive-builder layout <source.lay> <records.bin>\n"
               "       archive-builder list <archive>\n",
               stderr);
    return 1;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "archive-builder: %s\n", message.c_str());
    return 1;
}

// Make's dependency format: a blank or a backslash in a path is escaped.
std::string DepfilePath(const std::string& path)
{
    std::string escaped;
    for (char c : path) {
        if (c == ' ' || c == '\\' || c == '#')
            escaped += '\\';
        else if (c == '$')
            escaped += '$';
        escaped += c;
    }
    return escaped;
}

int Build(const std::string& manifestPath, const std::string& output, const std::string& depfile)
{
    ArchiveManifest manifest;
    std::string error;
    if (!ReadArchiveManifest(manifestPath, manifest, error))
        return Fail(error);
    const std::string image = BuildArchiveImage(manifest, error);
    if (image.empty())
        return Fail(manifestPath + ": " + error);
    if (!WriteFileAtomically(output, image, &error))
        return Fail(output + ": unable to write the archive: " + error);
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(output,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    ec);
    if (ec)
        return Fail(output + ": unable to make the archive readable: " + ec.message());
    if (!depfile.empty()) {
        std::string text = DepfilePath(output) + ":";
        for (const std::string& input : manifest.inputs)
            text += " \\\n  " + DepfilePath(input);
        text += "\n";
        if (!WriteFileAtomically(depfile, text, &error))
            return Fail(depfile + ": " + error);
    }
    return 0;
}

int Layout(const std::string& sourcePath, const std::string& output)
{
    std::string source;
    std::string error;
    if (!ReadWholeFile(sourcePath, source, &error))
        return Fail(sourcePath + ": " + error);
    CompiledLayout layout;
    if (!CompileLayout(source, layout, error))
        return Fail(sourcePath + ": " + error);
    if (!WriteFileAtomically(output, layout.records, &error))
        return Fail(output + ": " + error);
    return 0;
}

int List(const std::string& path)
{
    CDataFile archive;
    const int result = archive.Open(path);
    if (result != 1)
        return Fail(path + ": not a readable archive (" + std::to_string(result) + ")");
    std::printf("version %d, %d entries, header \"%s\"\n", archive.GetHeader().version, archive.GetEntryCount(),
                archive.GetHeaderText().c_str());
    for (int i = 0; i < archive.GetEntryCount(); ++i) {
        std::string name;
        archive.GetEntryName(name, i);
        std::printf("%8d  %s\n", archive.GetEntrySize(name), name.c_str());
    }
    archive.Close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "build" && (argc == 4 || (argc == 6 && std::string(argv[4]) == "--depfile")))
        return Build(argv[2], argv[3], argc == 6 ? argv[5] : "");
    if (command == "layout" && argc == 4)
        return Layout(argv[2], argv[3]);
    if (command == "list" && argc == 3)
        return List(argv[2]);
    return Usage();
}

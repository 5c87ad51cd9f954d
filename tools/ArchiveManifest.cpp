/*
 * Turns a manifest into the bytes of an archive in two steps. ReadArchiveManifest goes through the
 * statements line by line, compiling or converting each source into a named entry, and
 * BuildArchiveImage packs the entries into a container. Reading stops at the first problem, with a
 * message that names the file concerned. Each file read is also listed in the manifest's inputs,
 * from which the archive builder writes its dependency file.
 */
#include "tools/ArchiveManifest.h"

#include "core/ReturnDataFile.h"
#include "interview/engine/CompiledScript.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Text.h"
#include "tools/LayoutCompiler.h"

#include <cctype>
#include <set>

namespace {

// Splits a manifest line into words; a word in double quotes may hold blanks
// (\" and \\ inside it stand for themselves).
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error)
{
    // The line: file "A B" x.txt # note gives the words file, A B and x.txt. A '#' starts a
    // comment only where a word would begin, so a#b is one word, and a pair of quotes with nothing
    // between them gives an empty word.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size() || line[i] == '#')
            break;
        std::string word;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash makes the next character literal whatever it is, so an escaped quote
                // does not end the word.
                if (line[i] == '\\' && i + 1 < line.size())
                    ++i;
                word += line[i];
            }
            if (i >= line.size()) {
                error = "a text in quotes is not closed";
                return false;
            }
            // Steps over the closing quote. No blank is required after it, so "a"b is read as two
            // words.
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

// A help archive's topic table from its readable form, one "key | page" per line
// ('#' starts a comment line): the pairs as NUL-terminated texts, then an empty key.
bool CompileTopicTable(const std::string& source, std::string& bytes, std::string& error)
{
    // For example "W2 | w2.htm" becomes W2, NUL, w2.htm, NUL, and one more NUL ends the table.
    bytes.clear();
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        const std::string line = Trim(source.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        const size_t bar = line.find('|');
        // Without a bar the whole line becomes the key and the page stays empty, which the check
        // below refuses.
        const std::string key = Trim(line.substr(0, bar));
        const std::string page = bar == std::string::npos ? std::string() : Trim(line.substr(bar + 1));
        // Empty halves must be refused: an empty key would read as the end of the table.
        if (key.empty() || page.empty() || page.find('|') != std::string::npos) {
            error = "line " + std::to_string(lineNumber) + ": a topic is \"key | page\"";
            return false;
        }
        bytes += Utf8ToCp1252(key);
        bytes += '\0';
        bytes += Utf8ToCp1252(page);
        bytes += '\0';
    }
    bytes += '\0';
    return true;
}

std::string Upper(std::string text)
{
    // The cast is needed because toupper is undefined for negative values, which a plain char
    // above 127 can have.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The lines of a text, each ended by a NUL, and one more NUL: the lists the Q&A search
// and the site map read. Blank lines and lines beginning with '#' are left out (an empty
// line would end the list).
std::string LinesEntry(const std::string& source)
{
    std::string bytes;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The line is not trimmed, unlike in the topic table: leading blanks are kept, and a '#'
        // after a blank is ordinary text.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
            continue;
        bytes += Utf8ToCp1252(line);
        bytes.push_back('\0');
    }
    // A source with no usable lines gives this single NUL, an empty list.
    bytes.push_back('\0');
    return bytes;
}

} // namespace

bool ReadArchiveManifest(const std::string& manifestPath, ArchiveManifest& manifest, std::string& error)
{
    // Clears what an earlier call left. After a failure the manifest holds the part read so far,
    // so it is usable only when the result is true.
    manifest = {};
    std::string text;
    std::string why;
    if (!ReadWholeFile(manifestPath, text, &why)) {
        error = manifestPath + ": unable to read the manifest: " + why;
        return false;
    }
    // The manifest counts as an input itself, so editing it makes the archive out of date.
    manifest.inputs.push_back(manifestPath);
    // Source paths in the manifest are relative to its own folder, not to the current directory.
    const std::string folder = PathFolder(manifestPath);
    std::set<std::string> names;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = manifestPath + ":" + std::to_string(lineNumber) + ": ";
        std::vector<std::string> words;
        std::string problem;
        if (!SplitWords(line, words, problem)) {
            error = where + problem;
            return false;
        }
        if (words.empty())
            continue;
        const std::string& kind = words[0];
        // The count includes the keyword, so the message takes one off: expect(3) reports "takes 2
        // value(s)".
        const auto expect = [&](size_t count) {
            if (words.size() == count)
                return true;
            error = where + "\"" + kind + "\" takes " + std::to_string(count - 1) + " value(s)";
            return false;
        };
        ArchiveEntrySource entry;
        if (kind == "version") {
            if (!expect(2))
                return false;
            // Checking the word first means that stoi only ever sees "10" or "20" and cannot
            // throw. If the statement is repeated, the last one wins.
            if (words[1] != "10" && words[1] != "20") {
                error = where + "the version is 10 or 20";
                return false;
            }
            manifest.version = std::stoi(words[1]);
            continue;
        } else if (kind == "header") {
            if (!expect(2))
                return false;
            manifest.headerText = Utf8ToCp1252(words[1]);
            continue;
        }
        // A source file the entry is made from: read, and named as an input of the build.
        const auto readSource = [&](const std::string& path, std::string& bytes) {
            if (!ReadWholeFile(path, bytes, &why)) {
                error = where + "unable to read " + path + ": " + why;
                return false;
            }
            manifest.inputs.push_back(path);
            return true;
        };
        // The one source file a statement names, compiled into the entry: compile gets
        // the text and says what is wrong with it.
        std::string path;
        // The compile callbacks write their complaint into problem, which is joined to the
        // source's path here. A bad topic is thus reported against the topics file and its line,
        // not against the manifest's.
        const auto compileSource = [&](const auto& compile) {
            if (!expect(2))
                return false;
            path = PathJoin(folder, words[1]);
            std::string source;
            if (!readSource(path, source))
                return false;
            if (!compile(source)) {
                error = path + ": " + problem;
                return false;
            }
            return true;
        };
        if (kind == "layout") {
            CompiledLayout layout;
            if (!compileSource([&](const std::string& source) { return CompileLayout(source, layout, problem); }))
                return false;
            // The name comes from the compiled layout, not from the name of its file.
            entry.name = layout.formName;
            entry.bytes = std::move(layout.records);
        } else if (kind == "script") {
            if (!compileSource(
                    [&](const std::string& source) { return CompileTextScript(source, entry.bytes, problem); }))
                return false;
            // path is filled in by compileSource, so it can be used only after that call.
            entry.name = PathStem(path);
        } else if (kind == "topics") {
            if (!compileSource(
                    [&](const std::string& source) { return CompileTopicTable(source, entry.bytes, problem); }))
                return false;
            // The name is fixed, so a second topics statement in one manifest fails the duplicate
            // check below.
            entry.name = "TOPICS";
        } else if (kind == "file") {
            if (!expect(3))
                return false;
            // The bytes go in exactly as read, with no code page conversion and no NUL added,
            // unlike the lines and text statements.
            if (!readSource(PathJoin(folder, words[2]), entry.bytes))
                return false;
            entry.name = words[1];
        } else if (kind == "lines") {
            if (!expect(3))
                return false;
            std::string source;
            if (!readSource(PathJoin(folder, words[2]), source))
                return false;
            entry.name = words[1];
            entry.bytes = LinesEntry(source);
        } else if (kind == "text") {
            if (!expect(3))
                return false;
            entry.name = words[1];
            entry.bytes = Utf8ToCp1252(words[2]);
            entry.bytes.push_back('\0');
        } else {
            error = where + "unknown statement \"" + kind + "\"";
            return false;
        }
        // Names are put in upper case before the duplicate check, so "Intro" and "INTRO" count as
        // the same entry.
        entry.name = Upper(entry.name);
        if (entry.name.empty() || entry.name.size() > kMaxEntryNameLength) {
            error = where + "an entry name has 1 to 255 characters";
            return false;
        }
        if (!names.insert(entry.name).second) {
            error = where + "the archive already has an entry " + entry.name;
            return false;
        }
        manifest.entries.push_back(std::move(entry));
    }
    return true;
}

std::string BuildArchiveImage(const ArchiveManifest& manifest, std::string& error)
{
    // An empty string is the sign of failure, with the reason in error; the caller tests for it
    // before writing anything.
    CReturnDataFile container;
    container.SetHeaderText(manifest.headerText);
    for (const ArchiveEntrySource& entry : manifest.entries)
        if (!container.AddEntry(entry.name, entry.bytes)) {
            error = "unable to add the entry " + entry.name;
            return {};
        }
    std::string image = container.BuildImage(manifest.version);
    if (image.empty())
        error = "the archive is too large for the container format";
    return image;
}

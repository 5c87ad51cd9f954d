#pragma once
// The archive builder's input: a readable manifest that names the entries of a data
// archive and where each comes from. One statement per line:
//
//   # a comment
//   version 20                 the container version: 10 or 20 (the default)
//   header "text"              the header text of a version-20 container
//   layout path/FORM.lay       a form layout, compiled; the entry is named after its form
//   script path/NAME.ivs       an interview script in its text form, compiled; the
//                              entry is named after the script (the file's name)
//   topics path/TOPICS.txt     a help archive's topic table (entry TOPICS) from lines
//                              "key | page"; '#' starts a comment line
//   file NAME path             the bytes of a file
//   lines NAME path            the lines of a text file, each ended by a NUL, and a
//                              last NUL (blank lines and '#' comments left out)
//   text NAME "text"           the text and its NUL
//
// Paths are relative to the manifest's folder. Entry names are stored in upper case
// and must be unique.

#include <string>
#include <vector>

struct ArchiveEntrySource
{
    std::string name;
    std::string bytes;
};

struct ArchiveManifest
{
    int version = 20;
    std::string headerText;
    std::vector<ArchiveEntrySource> entries;
    std::vector<std::string> inputs; // every file read, for the build's dependencies
};

// Reads and compiles everything the manifest names; false with a message
// "manifest:line: ..." or "file: line N: ..." when something is wrong.
bool ReadArchiveManifest(const std::string& manifestPath, ArchiveManifest& manifest, std::string& error);

// The container image of the manifest's entries, made by the program's own container
// code; empty (with a message) when it cannot be made.
std::string BuildArchiveImage(const ArchiveManifest& manifest, std::string& error);

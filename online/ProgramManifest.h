#pragma once
// The programs the system starts itself (the update checker, the updater, the state
// downloader, the state installers) are run only from the program folder, by their
// absolute path, with an argument vector, and only when their SHA-256 digest matches
// the manifest installed with the program: "Programs.manifest" in the program folder,
// one line a program, "<64 hexadecimal digits>  <file name>", "#" starting a comment.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kProgramManifest[] = "Programs.manifest";

// The digest the manifest gives a file name (compared without regard to case), in
// lower-case hexadecimal; empty when it lists none.
std::string ManifestDigest(const std::string& fileName);
// The same from the text of a manifest.
std::string ManifestDigestIn(std::string_view manifest, const std::string& fileName);

// The lower-case hexadecimal SHA-256 of a file; empty when it cannot be read.
std::string FileDigest(const std::string& path);

struct StartedProgram
{
    bool started = false;
    int64_t processId = 0;
    std::string error; // a sentence for the user when it did not start
};

// Starts the program folder's file fileName with args when its digest matches the
// manifest. A missing file, a file the manifest does not list or one that differs
// from it is refused with its reason.
StartedProgram StartVerifiedProgram(const std::string& fileName, const std::vector<std::string>& args);

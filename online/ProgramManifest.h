#pragma once
// The programs the system starts itself (the update checker, the updater, the state
// downloader, the state installers) come from the maker's update server and run only
// when the server's list of programs vouches for them.
//
// The update server ("Online"/"UpdateHost") publishes, under "updates/":
//   Programs.manifest      one line a program, "<64 hexadecimal digits>  <file name>"
//                          (the SHA-256 of the file and its plain name: the output of
//                          sha256sum), blank lines and "#" comments allowed;
//   Programs.manifest.sig  the Ed25519 signature of the manifest's bytes, in hexadecimal;
//   <file name>            each program listed.
// The manifest is believed only when its signature is the holder's of the public key
// installed with the program ("Online"/"UpdateKey", 64 hexadecimal digits); a program
// only when its bytes have the digest the manifest gives its name. Then it is written
// into a folder of the user's own (the data place's "Updates", owner-only) and started
// from there by its absolute path with an argument vector, never through a shell.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kProgramManifest[] = "Programs.manifest";
// The folder in the data place where verified programs are written and run.
inline constexpr char kUpdatesFolder[] = "Updates";

struct ManifestEntry
{
    std::string name;
    std::string digest; // lower-case hexadecimal SHA-256
};

// A plain file name: letters, digits, '.', '_' and '-', not starting with '.', at most
// 255 characters (no folder, no way out of one).
bool IsPlainProgramName(std::string_view name);

// Reads a manifest's text; false, with the reason, at the first line that is neither a
// comment, blank, nor a digest and a plain name, and when a name comes twice (without
// regard to case).
bool ParseProgramManifest(std::string_view text, std::vector<ManifestEntry>& entries, std::string& error);

// The public key the update server's list must be signed with ("Online"/"UpdateKey",
// 64 hexadecimal digits), as bytes; empty when none is installed.
std::string InstalledUpdateKey();
// True when an update key is installed.
bool HasUpdateKey();
// What the program says when it is asked for something of the update server (program
// updates, a state module) and it was installed without an update key.
inline constexpr char kNoProgramUpdatesMessage[] =
    "This installation of Brelix receives no updates: it was installed without the update key that "
    "programs from the Brelix update server are checked with.";
// True when the installation was made without an update key (none in its settings), as
// against one whose key is damaged.
bool InstalledWithoutUpdateKey();

// The lower-case hexadecimal SHA-256 of bytes.
std::string BytesDigest(std::string_view bytes);

struct StartedProgram
{
    bool started = false;
    bool cancelled = false; // the user cancelled the wait: nothing was written or run
    int64_t processId = 0;
    std::string error; // a sentence for the user when it did not start
};

// Downloads the signed manifest and the program fileName, checks both and starts the
// program with args, in the "Please Wait" box (online/NetWaitBox.h) with its bar and
// Cancel, within one time limit for the whole. Anything that does not hold (no update
// key, an unreachable or slow server, a signature that does not match, a damaged
// manifest, a program it does not list or whose bytes differ) is refused with its
// reason, logged, and nothing is run. (online/ProgramFetch.h runs the same a step at a
// time.)
StartedProgram StartVerifiedProgram(const std::string& fileName, const std::vector<std::string>& args);

// Runs a program file the user has (a state installer downloaded by hand) when the
// signed manifest (fetched in the wait box as above) lists its name with the digest of
// its bytes: those bytes are written into the updates folder and run from there, never
// the file where it was found.
StartedProgram StartVerifiedLocalProgram(const std::string& path, const std::vector<std::string>& args);

class CProgramFetch;
// Runs a fetch (online/ProgramFetch.h) in the wait box as the two above do.
StartedProgram RunFetchInWaitBox(CProgramFetch& fetch);

#include "online/ProgramManifest.h"

#include "core/HostShell.h"
#include "core/LogFile.h"
#include "online/OnlineConfig.h"
#include "platform/system/Crypto.h"
#include "platform/system/File.h"
#include "platform/system/NetClient.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/system/Text.h"

#include <filesystem>
#include <system_error>

namespace {

// Programs are a few megabytes; anything far larger is not one of ours.
constexpr size_t kLargestProgram = size_t(128) << 20;
constexpr size_t kLargestManifest = 64 * 1024;

constexpr char kRefusedEnd[] = "\r\n\r\nNothing was run.";

struct Fetched
{
    bool ok = false;
    std::string body;
    std::string error;
};

// One file of the update server's "updates/" folder.
Fetched FetchUpdateFile(const std::string& name, size_t most)
{
    Fetched fetched;
    NetRequest request;
    request.url = OnlineUrl("UpdateHost", "updates/" + name);
    if (request.url.empty()) {
        fetched.error = "No Brelix update server is configured.\r\n\r\nPlease re-install Brelix.";
        return fetched;
    }
    const NetSettings settings = OnlineNetSettings();
    request.retries = settings.retries;
    request.maxReplyBytes = most;
    NetReply reply = NetExchange(request, settings);
    if (!reply.Succeeded() || reply.status != 200) {
        HostShell().Log(kLogError,
                        "Update server, " + name + ": " +
                            (reply.failure == NetFailure::None ? "HTTP " + std::to_string(reply.status) : reply.error));
        fetched.error = "Unable to get " + name + " from the Brelix update server (" +
                        (reply.failure == NetFailure::None ? "the server answered " + std::to_string(reply.status)
                                                           : std::string(NetFailureText(reply.failure))) +
                        ").\r\n\r\nPlease check your Internet connection and try again later.";
        return fetched;
    }
    fetched.ok = true;
    fetched.body = std::move(reply.body);
    return fetched;
}

struct Manifest
{
    bool ok = false;
    std::vector<ManifestEntry> entries;
    std::string error;
};

Manifest Refused(const std::string& logged, const std::string& shown)
{
    HostShell().Log(kLogError, "Refused the update server's " + std::string(kProgramManifest) + ": " + logged);
    Manifest manifest;
    manifest.error = shown;
    return manifest;
}

std::string UpdateKey()
{
    std::string key;
    if (!HexDecode(Trim(OnlineSetting("UpdateKey")), key) || key.size() != kSigningPublicKeyBytes)
        return {};
    return key;
}

// The manifest, believed only with a signature of the installed key over its bytes.
Manifest DownloadManifest()
{
    const std::string key = UpdateKey();
    if (key.empty())
        return Refused("no update key is installed",
                       "Brelix cannot check the programs of its update server: no update key is installed."
                       "\r\n\r\nPlease re-install Brelix.");
    const Fetched text = FetchUpdateFile(kProgramManifest, kLargestManifest);
    if (!text.ok)
        return Refused("not received", text.error);
    const Fetched signature = FetchUpdateFile(std::string(kProgramManifest) + ".sig", 1024);
    if (!signature.ok)
        return Refused("its signature was not received", signature.error);
    std::string signatureBytes;
    if (!HexDecode(Trim(signature.body), signatureBytes) || !VerifySignature(key, text.body, signatureBytes))
        return Refused("the signature does not match",
                       "The list of programs from the Brelix update server is not signed by Halvornstead Software."
                       "\r\n\r\nIt may have been changed on its way; nothing was run.");
    Manifest manifest;
    if (!ParseProgramManifest(text.body, manifest.entries, manifest.error))
        return Refused(manifest.error, "The list of programs from the Brelix update server is damaged (" +
                                           manifest.error + ")." + kRefusedEnd);
    manifest.ok = true;
    return manifest;
}

const ManifestEntry* FindEntry(const Manifest& manifest, const std::string& name)
{
    for (const ManifestEntry& entry : manifest.entries)
        if (EqualsNoCase(entry.name, name))
            return &entry;
    return nullptr;
}

StartedProgram Failed(std::string error)
{
    StartedProgram result;
    result.error = std::move(error);
    return result;
}

// Writes verified bytes into the user's own updates folder and starts them from there.
StartedProgram WriteAndStart(const std::string& name, const std::string& bytes, const std::vector<std::string>& args)
{
    namespace fs = std::filesystem;
    const std::string folder = AbsolutePath(PathJoin(Places::Data(), kUpdatesFolder));
    std::string error;
    std::error_code code;
    if (fs::is_symlink(folder, code) || !CreateFolders(folder, &error))
        return Failed("Unable to create the folder " + PathToText(folder) + ".");
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, code);
    const std::string path = PathJoin(folder, name);
    // Whatever was there (an older copy, or a link planted in its place) goes first, so
    // the bytes land in a file of their own.
    fs::remove(path, code);
    if (!WriteFileAtomically(path, bytes, &error))
        return Failed("Unable to write " + PathToText(path) + ": " + PathToText(error) + ".");
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, code);
    const ProcessResult process = StartProgram(path, args);
    StartedProgram result;
    result.started = process.started;
    result.processId = process.processId;
    if (!process.started)
        result.error = process.error + ".";
    return result;
}

} // namespace

bool HasUpdateKey()
{
    return !UpdateKey().empty();
}

bool IsPlainProgramName(std::string_view name)
{
    if (name.empty() || name.size() > 255 || name[0] == '.')
        return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

bool ParseProgramManifest(std::string_view text, std::vector<ManifestEntry>& entries, std::string& error)
{
    entries.clear();
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (Trim(line).empty() || line[0] == '#')
            continue;
        std::string digest;
        // "<digest>  <name>", as sha256sum writes it ('*' before the name: read in binary).
        const bool shaped = line.size() > 66 && line[64] == ' ' && (line[65] == ' ' || line[65] == '*') &&
                            HexDecode(std::string_view(line).substr(0, 64), digest);
        ManifestEntry entry{line.size() > 66 ? line.substr(66) : std::string(), MakeLower(line.substr(0, 64))};
        if (!shaped || !IsPlainProgramName(entry.name)) {
            error = "line " + std::to_string(number) + " is not a checksum and a plain file name";
            entries.clear();
            return false;
        }
        for (const ManifestEntry& before : entries)
            if (EqualsNoCase(before.name, entry.name)) {
                error = "line " + std::to_string(number) + " names " + entry.name + " again";
                entries.clear();
                return false;
            }
        entries.push_back(std::move(entry));
    }
    return true;
}

std::string BytesDigest(std::string_view bytes)
{
    const Sha256Digest digest = Sha256(bytes);
    return HexEncode(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

StartedProgram StartVerifiedProgram(const std::string& fileName, const std::vector<std::string>& args)
{
    if (!IsPlainProgramName(fileName))
        return Failed("Unable to run " + PathToText(fileName) + ": it is not a plain file name.");
    const Manifest manifest = DownloadManifest();
    if (!manifest.ok)
        return Failed(manifest.error);
    const ManifestEntry* entry = FindEntry(manifest, fileName);
    if (!entry) {
        HostShell().Log(kLogError, "Refused to run " + fileName + ": the update server's manifest does not list it");
        return Failed(fileName + " is not among the programs of the Brelix update server." + kRefusedEnd);
    }
    const Fetched program = FetchUpdateFile(entry->name, kLargestProgram);
    if (!program.ok)
        return Failed(program.error);
    if (BytesDigest(program.body) != entry->digest) {
        HostShell().Log(kLogError, "Refused to run " + entry->name + ": its checksum does not match the manifest");
        return Failed(entry->name + " from the Brelix update server is not the program its list names." +
                      "\r\n\r\nIt may have been changed on its way; nothing was run.");
    }
    return WriteAndStart(entry->name, program.body, args);
}

StartedProgram StartVerifiedLocalProgram(const std::string& path, const std::vector<std::string>& args)
{
    const std::string refused = "Unable to install " + PathToText(path) +
                                ": the file is not a Brelix state install file.\r\n\r\nPlease download the state "
                                "module again.";
    const std::string name = PathFileName(path);
    std::string bytes;
    if (!IsPlainProgramName(name) || !ReadWholeFile(path, bytes, nullptr, kLargestProgram))
        return Failed(refused);
    const Manifest manifest = DownloadManifest();
    if (!manifest.ok)
        return Failed(manifest.error);
    const ManifestEntry* entry = FindEntry(manifest, name);
    if (!entry || BytesDigest(bytes) != entry->digest) {
        HostShell().Log(kLogError, "Refused to run " + PathToText(path) +
                                       ": the update server's manifest does not list it with its checksum");
        return Failed(refused);
    }
    return WriteAndStart(entry->name, bytes, args);
}

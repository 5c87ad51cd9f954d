/*
 * Holds the rules for believing the update server (the installed key, plain names, the manifest's
 * format, the digest) and the blocking calls that run a fetch in the wait box. CProgramFetch calls
 * back into these rules at each stage, while the two Start functions here create a fetch and hand
 * it to RunFetchInWaitBox.
 */
#include "online/ProgramManifest.h"

#include "online/NetWaitBox.h"
#include "online/OnlineConfig.h"
#include "online/ProgramFetch.h"
#include "platform/system/Crypto.h"
#include "platform/system/Text.h"

// The user sees what the fetch waits for and may cancel it.
StartedProgram RunFetchInWaitBox(CProgramFetch& fetch)
{
    // A fetch refused on creation is already over, so this first step without waiting keeps the
    // box from flashing up.
    if (fetch.Step(0)) {
        WaitBoxJob job;
        job.step = [&] { return fetch.Step(20); };
        job.text = [&] { return fetch.Awaited(); };
        job.progress = [&] { return fetch.Progress(); };
        if (!RunInWaitBox(job)) {
            // A fresh result is returned because the fetch has not ended and its own holds nothing
            // yet.
            StartedProgram cancelled;
            cancelled.cancelled = true;
            return cancelled; // the fetch ends with its owner: nothing is written or run
        }
    }
    return fetch.Result();
}

std::string InstalledUpdateKey()
{
    std::string key;
    // A value that is not hexadecimal or has the wrong length gives the same empty key as none at
    // all; InstalledWithoutUpdateKey tells the two apart by looking at the text.
    if (!HexDecode(Trim(OnlineSetting("UpdateKey")), key) || key.size() != kSigningPublicKeyBytes)
        return {};
    return key;
}

bool HasUpdateKey()
{
    return !InstalledUpdateKey().empty();
}

bool InstalledWithoutUpdateKey()
{
    return Trim(OnlineSetting("UpdateKey")).empty();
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
        // A comment needs its '#' in the first column; after a blank it fails as a malformed line.
        if (Trim(line).empty() || line[0] == '#')
            continue;
        std::string digest;
        // "<digest>  <name>", as sha256sum writes it ('*' before the name: read in binary).
        const bool shaped = line.size() > 66 && line[64] == ' ' && (line[65] == ' ' || line[65] == '*') &&
                            HexDecode(std::string_view(line).substr(0, 64), digest);
        // The length is tested again because substr(66) throws on a shorter line.
        ManifestEntry entry{line.size() > 66 ? line.substr(66) : std::string(), MakeLower(line.substr(0, 64))};
        if (!shaped || !IsPlainProgramName(entry.name)) {
            error = "line " + std::to_string(number) + " is not a checksum and a plain file name";
            entries.clear();
            return false;
        }
        // Two digests for one name would leave it open which bytes are meant, so the whole list is
        // refused and emptied.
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
    CProgramFetch fetch(fileName, args);
    return RunFetchInWaitBox(fetch);
}

StartedProgram StartVerifiedLocalProgram(const std::string& path, const std::vector<std::string>& args)
{
    const std::unique_ptr<CProgramFetch> fetch = CProgramFetch::ForLocalFile(path, args);
    return RunFetchInWaitBox(*fetch);
}

/*
 * Takes one program from the update server to a running process as a state machine: an optional
 * probe, the list, its signature, then the program. Step advances the current transfer and hands
 * each finished reply to Received, which checks it and makes the next request. The list is parsed
 * only once its signature holds, and bytes reach WriteAndStart only once their digest matches the
 * list. A local file skips the last download. Failures all pass through End, which fixes the
 * outcome and drops the probe and transfer.
 */
#include "online/ProgramFetch.h"

#include "core/HostShell.h"
#include "core/LogFile.h"
#include "online/OnlineConfig.h"
#include "platform/system/Crypto.h"
#include "platform/system/File.h"
#include "platform/system/NetClient.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Process.h"
#include "platform/system/TcpProbe.h"
#include "platform/system/Text.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace {

// Programs are a few megabytes; anything far larger is not one of ours.
constexpr size_t kLargestProgram = size_t(128) << 20;
constexpr size_t kLargestManifest = 64 * 1024;
// An Ed25519 signature is 64 bytes, so 128 hexadecimal digits; this leaves ample room for line
// ends.
constexpr size_t kLargestSignature = 1024;

constexpr char kRefusedEnd[] = "\r\n\r\nNothing was run.";
constexpr char kCheckingText[] = "Checking the Brelix update server\r\n\r\nPlease wait...";

// The steady clock does not jump when the system time is set, so a deadline made from it keeps its
// length.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ManifestSignature()
{
    return std::string(kProgramManifest) + ".sig";
}

// Writes verified bytes into the user's own updates folder and starts them from there.
StartedProgram WriteAndStart(const std::string& name, const std::string& bytes, const std::vector<std::string>& args)
{
    namespace fs = std::filesystem;
    StartedProgram result;
    const std::string folder = AbsolutePath(PathJoin(Places::Data(), kUpdatesFolder));
    std::string error;
    std::error_code code;
    // A link in place of the folder would send the program somewhere else, so it is refused. A
    // folder that does not exist yet is not a link and is created here.
    if (fs::is_symlink(folder, code) || !CreateFolders(folder, &error)) {
        result.error = "Unable to create the folder " + PathToText(folder) + ".";
        return result;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, code);
    // The callers pass the name from the manifest entry, which ParseProgramManifest has checked to
    // be plain, so the joined path cannot leave the folder.
    const std::string path = PathJoin(folder, name);
    // Whatever was there (an older copy, or a link planted in its place) goes first, so
    // the bytes land in a file of their own.
    fs::remove(path, code);
    if (!WriteFileAtomically(path, bytes, &error)) {
        result.error = "Unable to write " + PathToText(path) + ": " + PathToText(error) + ".";
        return result;
    }
    // The owner's rights include execution, without which a POSIX system would not start the new
    // file.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, code);
    const ProcessResult process = StartProgram(path, args);
    result.started = process.started;
    result.processId = process.processId;
    if (!process.started)
        result.error = process.error + ".";
    return result;
}

// The first match is the only one, because ParseProgramManifest refuses names that differ only by
// case. The pointer leads into the given vector and holds only while that vector is unchanged.
const ManifestEntry* FindEntry(const std::vector<ManifestEntry>& entries, const std::string& name)
{
    for (const ManifestEntry& entry : entries)
        if (EqualsNoCase(entry.name, name))
            return &entry;
    return nullptr;
}

void LogRefusal(const std::string& text)
{
    HostShell().Log(kLogError, text);
}

} // namespace

// The name is checked before anything is sent, since it becomes part of an address and of a path.
// Without a probe the first request is already made here, so a new fetch may have ended before its
// first Step; callers learn that from Step returning false.
CProgramFetch::CProgramFetch(const std::string& fileName, std::vector<std::string> args,
                             std::unique_ptr<CTcpProbe> probe)
    : m_fileName(fileName), m_args(std::move(args)), m_probe(std::move(probe))
{
    if (!IsPlainProgramName(fileName)) {
        End(Outcome::Refused, "Unable to run " + PathToText(fileName) + ": it is not a plain file name.");
        return;
    }
    if (m_probe) {
        m_phase = Phase::Probe;
        return;
    }
    Begin();
}

// The file is read once, here. The digest check and the copy that is started both use
// m_localBytes, so a later change to the file on disk has no effect on what runs.
std::unique_ptr<CProgramFetch> CProgramFetch::ForLocalFile(const std::string& localPath, std::vector<std::string> args)
{
    // The default constructor is private, which std::make_unique could not reach.
    std::unique_ptr<CProgramFetch> fetch(new CProgramFetch);
    fetch->m_localPath = localPath;
    fetch->m_fileName = PathFileName(localPath);
    fetch->m_args = std::move(args);
    if (!IsPlainProgramName(fetch->m_fileName) ||
        !ReadWholeFile(localPath, fetch->m_localBytes, nullptr, kLargestProgram)) {
        fetch->End(Outcome::Refused, "Unable to install " + PathToText(localPath) +
                                         ": the file is not a Brelix state install file.\r\n\r\nPlease download the "
                                         "state module again.");
        return fetch;
    }
    fetch->Begin();
    return fetch;
}

// The outcome stays Running until End is called, so this logs only a fetch dropped midway.
CProgramFetch::~CProgramFetch()
{
    if (m_outcome == Outcome::Running)
        HostShell().Log(kLogError, "The fetch of " + m_fileName + " from the update server was cancelled");
}

// The key is examined before any request, so without a usable one the server is not contacted. The
// deadline is set here, after the probe, so time spent probing does not count against it.
void CProgramFetch::Begin()
{
    if (InstalledUpdateKey().empty()) {
        // Without a key nothing from the server could be trusted. An installation made
        // without one (the shipped configuration has none) is told so plainly: installing
        // it again cannot help. A key that is there but not a key is damage, which the
        // release's own configuration puts right.
        if (InstalledWithoutUpdateKey()) {
            LogRefusal("Refused the update server's " + std::string(kProgramManifest) + ": no update key is installed");
            End(Outcome::Refused, kNoProgramUpdatesMessage);
        } else {
            LogRefusal("Refused the update server's " + std::string(kProgramManifest) +
                       ": the update key installed is damaged");
            End(Outcome::Refused, "Brelix cannot check the programs of its update server: the update key installed "
                                  "with it is damaged (it must be 64 hexadecimal digits).\r\n\r\nPlease re-install "
                                  "Brelix.");
        }
        return;
    }
    // One time limit for the whole fetch, however many files it takes.
    m_deadline = NowMs() + OnlineNetSettings().totalTimeoutMs;
    m_phase = Phase::List;
    Request(kProgramManifest, kLargestManifest);
}

// Starts the transfer of one file and leaves m_transfer set, or ends the fetch. Step relies on
// this: in the list, signature and program phases it uses m_transfer without a test.
void CProgramFetch::Request(const std::string& name, size_t most)
{
    m_requested = name;
    m_received = m_expected = 0;
    NetSettings settings = OnlineNetSettings();
    NetRequest request;
    request.url = OnlineUrl("UpdateHost", "updates/" + name);
    if (request.url.empty()) {
        End(Outcome::NoExchange, "No Brelix update server is configured.\r\n\r\nPlease re-install Brelix.");
        return;
    }
    request.retries = settings.retries;
    request.maxReplyBytes = most;
    // The callback keeps this object's address, which stays good because the class can be neither
    // copied nor moved.
    request.progress = [this](uint64_t done, uint64_t total) {
        m_received = done;
        m_expected = total;
        return true;
    };
    const int64_t left = m_deadline - NowMs();
    if (left <= 0) {
        HostShell().Log(kLogError, "Update server, " + name + ": the check's time limit was reached");
        End(Outcome::NoExchange, "Unable to get " + name + " from the Brelix update server (" +
                                     NetFailureText(NetFailure::Timeout) +
                                     ").\r\n\r\nPlease check your Internet connection and try again later.");
        return;
    }
    // Each file gets only what is left of the common limit: with 120 seconds in all and 50 gone on
    // the list, the signature has at most 70. The cast cannot overflow, as the limit is capped at
    // 3600 seconds, or 3,600,000 ms.
    settings.totalTimeoutMs = static_cast<int>(left);
    m_transfer = std::make_unique<CNetTransfer>(request, settings);
}

// True means there is more to wait for, including when one file has just finished and the next was
// requested. The result does not tell success from failure; GetOutcome does.
bool CProgramFetch::Step(int waitMs)
{
    switch (m_phase) {
    case Phase::Ended:
        return false;
    case Phase::Probe:
        if (m_probe->Step(waitMs))
            return true;
        if (!m_probe->Reachable()) {
            End(Outcome::Unreachable);
            return false;
        }
        // Begin may end the fetch at once, for instance over a missing key, so the phase is looked
        // at again.
        Begin();
        return m_phase != Phase::Ended;
    default:
        break;
    }
    if (m_transfer->Step(waitMs))
        return true;
    const NetReply reply = m_transfer->Reply();
    // The finished transfer must go before Received runs, because Received may store the next one
    // in the same member and a later reset would destroy it.
    m_transfer.reset();
    // Only status 200 counts; a 404 page arrives as a complete reply too and must not be taken for
    // a list or a program.
    if (!reply.Succeeded() || reply.status != 200) {
        HostShell().Log(kLogError,
                        "Update server, " + m_requested + ": " +
                            (reply.failure == NetFailure::None ? "HTTP " + std::to_string(reply.status) : reply.error));
        End(Outcome::NoExchange,
            "Unable to get " + m_requested + " from the Brelix update server (" +
                (reply.failure == NetFailure::None ? "the server answered " + std::to_string(reply.status)
                                                   : std::string(NetFailureText(reply.failure))) +
                ").\r\n\r\nPlease check your Internet connection and try again later.");
        return false;
    }
    Received(reply.body);
    return m_phase != Phase::Ended;
}

void CProgramFetch::Received(std::string body)
{
    if (m_phase == Phase::List) {
        // The bytes are kept exactly as they came, since the signature covers them; even a changed
        // line end would make it fail.
        m_list = std::move(body);
        m_phase = Phase::Signature;
        Request(ManifestSignature(), kLargestSignature);
        return;
    }
    if (m_phase == Phase::Signature) {
        // The list is believed only with a signature of the installed key over its bytes.
        const std::string refusedList = "Refused the update server's " + std::string(kProgramManifest) + ": ";
        std::string signature;
        // Trim removes the line end that usually closes a text file, which is not a hexadecimal
        // digit. Text that does not decode is treated like a signature that does not match.
        if (!HexDecode(Trim(body), signature) || !VerifySignature(InstalledUpdateKey(), m_list, signature)) {
            LogRefusal(refusedList + "the signature does not match");
            End(Outcome::Refused, "The list of programs from the Brelix update server is not signed by Halvornstead "
                                  "Software.\r\n\r\nIt may have been changed on its way; nothing was run.");
            return;
        }
        std::string error;
        if (!ParseProgramManifest(m_list, m_entries, error)) {
            LogRefusal(refusedList + error);
            End(Outcome::Refused,
                "The list of programs from the Brelix update server is damaged (" + error + ")." + kRefusedEnd);
            return;
        }
        const ManifestEntry* entry = FindEntry(m_entries, m_fileName);
        if (!m_localPath.empty()) {
            // The digests are compared as text, which works because both are in lower case: the
            // parser lowers the list's digits.
            if (!entry || BytesDigest(m_localBytes) != entry->digest) {
                LogRefusal("Refused to run " + PathToText(m_localPath) +
                           ": the update server's manifest does not list it with its checksum");
                End(Outcome::Refused, "Unable to install " + PathToText(m_localPath) +
                                          ": the file is not a Brelix state install file.\r\n\r\nPlease download "
                                          "the state module again.");
                return;
            }
            // The copy takes the list's spelling of the name: a local "SETUP.EXE" listed as
            // "setup.exe" is written as "setup.exe".
            m_result = WriteAndStart(entry->name, m_localBytes, m_args);
            End(m_result.started ? Outcome::Started : Outcome::NotStarted, m_result.error);
            return;
        }
        if (!entry) {
            LogRefusal("Refused to run " + m_fileName + ": the update server's manifest does not list it");
            End(Outcome::Refused, m_fileName + " is not among the programs of the Brelix update server." + kRefusedEnd);
            return;
        }
        // From here on the list's own spelling is used, since the match ignored case but a
        // server's paths may not.
        m_fileName = entry->name;
        m_phase = Phase::Program;
        Request(entry->name, kLargestProgram);
        return;
    }
    // The entry is looked up anew because this reply arrives in a later Step; m_entries has been
    // kept since the signature phase.
    const ManifestEntry* entry = FindEntry(m_entries, m_fileName);
    if (!entry || BytesDigest(body) != entry->digest) {
        LogRefusal("Refused to run " + m_fileName + ": its checksum does not match the manifest");
        End(Outcome::Refused, m_fileName + " from the Brelix update server is not the program its list names." +
                                  "\r\n\r\nIt may have been changed on its way; nothing was run.");
        return;
    }
    m_result = WriteAndStart(entry->name, body, m_args);
    End(m_result.started ? Outcome::Started : Outcome::NotStarted, m_result.error);
}

// Fixes the final state; Step returns false from then on. An empty error leaves m_result.error as
// it is, so an unreachable probe ends without a message. The process details that WriteAndStart
// put in m_result are kept.
void CProgramFetch::End(Outcome outcome, std::string error)
{
    m_phase = Phase::Ended;
    m_outcome = outcome;
    m_transfer.reset();
    m_probe.reset();
    if (outcome != Outcome::Started && !error.empty())
        m_result.error = std::move(error);
}

// The list and its signature share one text, so the user sees a single check; only the program is
// named.
std::string CProgramFetch::Awaited() const
{
    if (m_phase == Phase::Program)
        return "Downloading " + m_fileName + "\r\n\r\nPlease wait...";
    return kCheckingText;
}

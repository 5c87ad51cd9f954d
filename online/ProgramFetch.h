#pragma once
// A program of the update server fetched, checked and started a step at a time
// (online/ProgramManifest.h says what is checked): the signed list of programs, its
// signature, then the program (for a file the user has, only the list), all within one
// time limit, the "Online"/"TotalTimeout" of a request, counted from the first request;
// then the checked bytes are written into the updates folder and started. Whoever
// drives the steps waits: the wait box for a check the user asked for, a timer while the
// user works for the automatic check at start-up (which probes the Internet first).
// A fetch ended before it has finished (Cancel) has written nothing and run nothing.

#include "online/ProgramManifest.h"
#include "platform/system/TcpProbe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CNetTransfer;

class CProgramFetch
{
public:
    enum class Outcome
    {
        Running,
        Started,     // checked, written and started
        Unreachable, // the probe found no Internet: nothing was asked of the server
        NoExchange,  // the server could not be reached, answered other than 200, or too slowly
        Refused,     // what came (or the key, or the name) did not pass the checks
        NotStarted,  // checked but could not be written or started
    };

    // fileName from the update server, started with args; with a probe, the server is
    // asked only once the probe has reached the Internet.
    CProgramFetch(const std::string& fileName, std::vector<std::string> args, std::unique_ptr<CTcpProbe> probe = {});
    // The user's own file at localPath, run only when the list names it with its digest.
    static std::unique_ptr<CProgramFetch> ForLocalFile(const std::string& localPath, std::vector<std::string> args);
    ~CProgramFetch();
    CProgramFetch(const CProgramFetch&) = delete;
    CProgramFetch& operator=(const CProgramFetch&) = delete;

    // Goes on, waiting for the network waitMs at most; false once it has ended.
    bool Step(int waitMs = 0);
    Outcome GetOutcome() const { return m_outcome; }
    // What the program started and why not (a sentence for the user), once ended.
    const StartedProgram& Result() const { return m_result; }
    // What is awaited now, for the wait box.
    std::string Awaited() const;
    // Bytes of the file being fetched received so far, and its whole when known.
    std::pair<uint64_t, uint64_t> Progress() const { return {m_received, m_expected}; }

private:
    enum class Phase
    {
        Probe,
        List,
        Signature,
        Program,
        Ended,
    };

    CProgramFetch() = default;
    void Begin(); // the first request, or the end when something is missing
    void Request(const std::string& name, size_t most);
    void Received(std::string body);
    void End(Outcome outcome, std::string error = {});

    std::string m_fileName;
    std::vector<std::string> m_args;
    std::string m_localPath;
    std::string m_localBytes;
    std::unique_ptr<CTcpProbe> m_probe;
    Phase m_phase = Phase::List;
    int64_t m_deadline = 0; // steady milliseconds
    std::unique_ptr<CNetTransfer> m_transfer;
    std::string m_requested; // the file asked for
    std::string m_list;
    std::vector<ManifestEntry> m_entries;
    uint64_t m_received = 0;
    uint64_t m_expected = 0;
    Outcome m_outcome = Outcome::Running;
    StartedProgram m_result;
};

#pragma once
// The loopback test server (tests/support/loopback/loopback_server.py) as a test starts,
// steers and reads it: HTTPS and FTPS listeners on 127.0.0.1 with the test authority's
// certificates, knobs that shape the next answers, and the record of every request.
// One server per object, so test programs running side by side never share knobs.
//
// Listeners of the core: "https_a", "https_b" (primary and backup), "https_untrusted"
// (a certificate no client trusts), "https_wronghost" (trusted, for another host name),
// "ftps_a", "ftps_b", and "closed" (a port that refuses connections); handlers in
// tests/support/loopback/handlers/ may add more.

#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

struct LoopbackRequest
{
    int number = 0;
    std::string listener;
    std::string method; // HTTP method, FTP command, "STORED" (a finished FTP upload), "TLS"
    std::string path;   // without the leading '/' and the query
    std::string auth;   // "user:password" the request carried, empty when none
    int status = 0;
    size_t length = 0;
    std::string note;
    std::string body;
};

class CLoopbackServer
{
public:
    // Starts the server (a few hundred milliseconds); Started() says whether it did.
    CLoopbackServer();
    ~CLoopbackServer();
    CLoopbackServer(const CLoopbackServer&) = delete;
    CLoopbackServer& operator=(const CLoopbackServer&) = delete;

    bool Started() const { return m_pid > 0 && !m_ports.empty(); }
    const std::string& Error() const { return m_error; }

    int Port(const std::string& listener) const;
    // "127.0.0.1:<port>".
    std::string HostPort(const std::string& listener) const;
    // The test authority's certificate: what a client must trust.
    std::string CaFile() const;
    // The account the server asks for.
    static const char* User() { return "efile-loopback"; }
    static const char* Password() { return "loopback-only-secret"; }

    // Replaces every knob with these "name=value" lines (see the server's description);
    // each call starts every queue afresh, even when the text is the same as before.
    void SetKnobs(const std::vector<std::string>& lines);
    // Knobs cleared and the record so far set aside.
    void Reset();

    // The requests since the last Reset, in order.
    std::vector<LoopbackRequest> Requests() const;
    // Only those of one listener and method.
    std::vector<LoopbackRequest> Requests(const std::string& listener, const std::string& method) const;
    // What an accepted upload stored; empty when nothing is there.
    std::string Received(const std::string& listener, const std::string& path) const;
    bool HasReceived(const std::string& listener, const std::string& path) const;

private:
    CTempFolder m_state{"brelix-loopback"};
    std::string m_pki;
    std::string m_error;
    int m_pid = -1;
    int m_generation = 0;
    size_t m_firstRecord = 0;
    std::vector<std::pair<std::string, int>> m_ports;
};

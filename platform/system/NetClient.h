#pragma once
// Exchanges with outside servers: HTTPS GET, POST and PUT, and FTPS uploads. Nothing
// else is spoken: an address that is not "https://" or "ftps://" is refused, the
// server's certificate and host name are always checked (a failure is never retried
// over a weaker channel), and a redirect is never followed. "ftps://host:port/..." is
// FTP with AUTH TLS on the control and the data connection (port 21 when none is
// given). The caller's keep-alive runs between short waits, so a window stays alive
// and a Cancel button works while an exchange runs on the user-interface thread.
//
// A proxy (the setting, else the environment's https_proxy, ftp_proxy, all_proxy and
// no_proxy) is only ever a tunnel: an HTTP proxy is asked to CONNECT to the server and
// TLS runs end to end through it, checked as without a proxy; a SOCKS proxy tunnels by
// its nature. Nothing is ever sent to a proxy as a request of its own, so no address,
// account or file reaches it in clear, and no answer of the proxy counts as the server's.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// How exchanges connect; the program fills it from its configuration.
struct NetSettings
{
    // A PEM file of the certificate authorities to trust; empty: the system's own.
    std::string caFile;
    int connectTimeoutMs = 15000;
    // No byte moving either way for this long ends the exchange.
    int stallTimeoutMs = 30000;
    // The longest a whole request may take, every try included.
    int totalTimeoutMs = 120000;
    // "http://host:port" (or "host:port"), "socks5h://host:port" ...: the proxy to tunnel
    // through; empty: the environment's; "none": no proxy, whatever the environment says.
    std::string proxy;
    // Further tries a request may ask for (see NetRequest::retries).
    int retries = 2;
};

enum class NetMethod
{
    Get,
    Post,
    Put, // an HTTPS PUT, or an FTPS STOR
};

enum class NetFailure
{
    None,        // a whole reply was read (any HTTP status: see NetReply::status)
    Address,     // not an https:// or ftps:// address with a host
    Connect,     // no connection: refused, unreachable, unknown host
    Tls,         // the secure channel failed: handshake, cipher, the channel itself
    Certificate, // the server's certificate was refused (untrusted, expired, another host's): nothing was sent
    Timeout,     // connecting, a stalled transfer or the whole request took too long
    Dropped,     // the connection ended before the whole reply
    Protocol,    // the reply could not be read
    TooLarge,    // the reply was larger than the request allows (maxReplyBytes)
    Refused,     // an FTP server refused (login, folder, file, or the reply after the data)
    Cancelled,   // the keep-alive or progress callback asked to stop
    LocalFile,   // the file to send could not be read
    Proxy,       // the proxy could not be used or did not open a tunnel to the server
    Unavailable, // the network library could not be loaded: nothing was sent
};

struct NetRequest
{
    NetMethod method = NetMethod::Get;
    std::string url;
    // Extra header lines ("Name: value"); HTTPS only.
    std::vector<std::string> headers;
    std::string agent;
    // What a POST or PUT sends: the file when one is named, else the body text.
    std::string body;
    std::string uploadFile;
    // Upload blocks: the progress callback runs after each one.
    size_t blockSize = 16384;
    // An account for the server: sent with the first request (Basic over the secure
    // channel only); an upload asks "Expect: 100-continue" so that a refusal comes
    // before any of the file.
    std::string user;
    std::string password;
    // How many times the request is sent again, at most, after a connection that failed
    // or dropped before any reply, or an authentication challenge (401) while an
    // account is given. A certificate failure is never tried again.
    int retries = 0;
    // The largest reply body kept; a longer one is a Protocol failure.
    size_t maxReplyBytes = 16u << 20;
    // Runs every few milliseconds while the exchange waits; false cancels it.
    std::function<bool()> keepAlive;
    // Bytes moved so far and the total when known (uploads: of the file or body);
    // false cancels.
    std::function<bool(uint64_t done, uint64_t total)> progress;
};

struct NetReply
{
    NetFailure failure = NetFailure::None;
    // The HTTP status, or the FTP server's last reply code (226 or 250 after a stored
    // file; the refusal's code otherwise); 0 when none came from the server itself over
    // the checked secure channel (a proxy's own answer is never one).
    int status = 0;
    // The reply's header lines, each ended by CR LF, of the last response.
    std::string headers;
    std::string body;
    // Bytes of the upload the server took.
    uint64_t sent = 0;
    // How many times the request was sent.
    int tries = 0;
    // Why it failed, as a sentence for the log; names the host, never an account.
    std::string error;

    // A reply with a 2xx status (HTTPS), or a file stored whole (FTPS).
    bool Succeeded() const { return failure == NetFailure::None && status >= 200 && status < 300; }
};

// Runs one request to its end (with its retries) and returns what came back.
NetReply NetExchange(const NetRequest& request, const NetSettings& settings);

// One request run a step at a time by a caller that must not wait inside it (a check
// that runs on the event loop's timer while the user works). Each Step does what is due
// (connecting, sending, reading what has come), waiting for the network waitMs at most;
// the time limits, tries and checks are NetExchange's, and so are the request's
// keep-alive and progress (called within the steps). Destroying a transfer that has not
// finished cancels it (the connection is closed).
class CNetTransfer
{
public:
    // Starts the request (what can be done at once is done).
    CNetTransfer(const NetRequest& request, const NetSettings& settings);
    ~CNetTransfer();
    CNetTransfer(const CNetTransfer&) = delete;
    CNetTransfer& operator=(const CNetTransfer&) = delete;

    // Goes on with the exchange; false once it has ended (Reply holds the outcome).
    bool Step(int waitMs = 0);
    // Ends the exchange at once: its reply is NetFailure::Cancelled unless it had ended.
    void Cancel();
    bool Finished() const;
    const NetReply& Reply() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// "Unable to connect", "The server's certificate was refused" ...: the words for a failure.
const char* NetFailureText(NetFailure failure);

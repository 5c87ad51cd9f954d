#include "platform/system/NetClient.h"

#include "platform/system/Library.h"
#include "platform/system/NetClientInternal.h"
#include "platform/system/Text.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// The network library's functions. The library is loaded the first time an exchange
// needs it, not with the program: it brings a TLS stack and libraries of Kerberos,
// LDAP, SSH and more with it, which starting the program then does not map, and
// nothing uses the network before the user asks.
struct CurlApi
{
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

std::mutex g_curlMutex;
std::string g_curlName = TAX_CURL_LIBRARY;
// The loaded library of each name asked for (a test may ask for another); never
// unloaded, as the library asks.
std::vector<std::pair<std::string, std::unique_ptr<CurlApi>>> g_curlLoaded;

// The library's functions, loaded and set up once; null, with the reason, when the
// library cannot be loaded.
const CurlApi* Curl(std::string& error)
{
    std::lock_guard lock(g_curlMutex);
    for (const auto& [name, api] : g_curlLoaded)
        if (name == g_curlName)
            return api.get();
    HMODULE library = LoadSystemLibrary(g_curlName);
    if (!library) {
        error = LibraryError();
        return nullptr;
    }
    auto api = std::make_unique<CurlApi>();
    CurlApi& c = *api;
    if (!GetProcAddress(library, "curl_global_init", c.global_init) ||
        !GetProcAddress(library, "curl_easy_init", c.easy_init) ||
        !GetProcAddress(library, "curl_easy_cleanup", c.easy_cleanup) ||
        !GetProcAddress(library, "curl_easy_setopt", c.easy_setopt) ||
        !GetProcAddress(library, "curl_easy_getinfo", c.easy_getinfo) ||
        !GetProcAddress(library, "curl_easy_strerror", c.easy_strerror) ||
        !GetProcAddress(library, "curl_multi_init", c.multi_init) ||
        !GetProcAddress(library, "curl_multi_cleanup", c.multi_cleanup) ||
        !GetProcAddress(library, "curl_multi_add_handle", c.multi_add_handle) ||
        !GetProcAddress(library, "curl_multi_remove_handle", c.multi_remove_handle) ||
        !GetProcAddress(library, "curl_multi_perform", c.multi_perform) ||
        !GetProcAddress(library, "curl_multi_poll", c.multi_poll) ||
        !GetProcAddress(library, "curl_multi_info_read", c.multi_info_read) ||
        !GetProcAddress(library, "curl_slist_append", c.slist_append) ||
        !GetProcAddress(library, "curl_slist_free_all", c.slist_free_all)) {
        error = LibraryError();
        FreeLibrary(library);
        return nullptr;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "The network library \"" + g_curlName + "\" could not be set up";
        return nullptr;
    }
    g_curlLoaded.emplace_back(g_curlName, std::move(api));
    return g_curlLoaded.back().second.get();
}

// The address split as the exchange needs it.
struct Target
{
    bool ftp = false;
    std::string hostPort; // for messages
    std::string curlUrl;
};

bool ParseTarget(const std::string& url, Target& target)
{
    size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "ftps://")) {
        target.ftp = true;
        rest = 7;
    } else {
        return false;
    }
    const size_t slash = url.find('/', rest);
    target.hostPort = url.substr(rest, slash == std::string::npos ? std::string::npos : slash - rest);
    if (target.hostPort.empty() || target.hostPort.find_first_of("@ \t\r\n") != std::string::npos)
        return false;
    const std::string path = slash == std::string::npos ? "/" : url.substr(slash);
    if (!target.ftp) {
        target.curlUrl = "https://" + target.hostPort + path;
        return true;
    }
    // The folder is named from the root ("CWD /folder"), whatever the account's own
    // folder is: %2F is the root, the rest goes in one CWD before the STOR.
    target.curlUrl = "ftp://" + target.hostPort + "/%2F" + path.substr(1);
    return true;
}

// The proxy an exchange goes through: the setting, else the environment's for the kind
// of address (as other programs read it); an empty address is none.
struct ProxyChoice
{
    std::string address;
    std::string noProxy; // hosts reached directly
};

std::string EnvironmentValue(const char* lower, const char* upper)
{
    for (const char* name : {lower, upper})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

ProxyChoice ChooseProxy(const NetSettings& settings, bool ftp)
{
    ProxyChoice choice;
    if (!settings.proxy.empty()) {
        if (!EqualsNoCase(Trim(settings.proxy), "none"))
            choice.address = Trim(settings.proxy);
        return choice;
    }
    choice.address = ftp ? EnvironmentValue("ftp_proxy", "FTP_PROXY") : EnvironmentValue("https_proxy", "HTTPS_PROXY");
    if (choice.address.empty())
        choice.address = EnvironmentValue("all_proxy", "ALL_PROXY");
    choice.noProxy = EnvironmentValue("no_proxy", "NO_PROXY");
    return choice;
}

// The kind of a proxy that can tunnel, from its scheme (none is HTTP); false for any
// other (an HTTPS proxy would need a second checked channel of its own).
bool TunnellingProxyType(const std::string& address, long& type)
{
    const size_t colon = address.find("://");
    const std::string scheme = colon == std::string::npos ? "http" : MakeLower(address.substr(0, colon));
    static const std::pair<const char*, long> kinds[] = {
        {"http", CURLPROXY_HTTP},     {"socks4", CURLPROXY_SOCKS4},           {"socks4a", CURLPROXY_SOCKS4A},
        {"socks5", CURLPROXY_SOCKS5}, {"socks5h", CURLPROXY_SOCKS5_HOSTNAME},
    };
    for (const auto& [name, kind] : kinds)
        if (scheme == name) {
            type = kind;
            return true;
        }
    return false;
}

// What an upload reads from: a file in blocks, or the body text.
struct Source
{
    std::FILE* file = nullptr;
    const std::string* text = nullptr;
    uint64_t offset = 0;
    uint64_t total = 0;
    size_t blockSize = 16384;
    const std::function<bool(uint64_t, uint64_t)>* progress = nullptr;
    bool cancelled = false;
    bool readFailed = false;
};

size_t ReadBlock(char* buffer, size_t size, size_t count, void* user)
{
    Source& source = *static_cast<Source*>(user);
    const size_t want = std::min({size * count, source.blockSize, static_cast<size_t>(source.total - source.offset)});
    if (want == 0)
        return 0;
    size_t got = 0;
    if (source.file) {
        got = std::fread(buffer, 1, want, source.file);
        if (got == 0) {
            source.readFailed = true;
            return CURL_READFUNC_ABORT;
        }
    } else {
        std::memcpy(buffer, source.text->data() + source.offset, want);
        got = want;
    }
    source.offset += got;
    if (source.progress && *source.progress && !(*source.progress)(source.offset, source.total)) {
        source.cancelled = true;
        return CURL_READFUNC_ABORT;
    }
    return got;
}

struct Sink
{
    std::string* body = nullptr;
    std::string* headers = nullptr;
    size_t limit = 0;
    bool overflow = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    Sink& sink = *static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink.body->size() + n > sink.limit) {
        sink.overflow = true;
        return 0;
    }
    sink.body->append(data, n);
    return n;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user)
{
    Sink& sink = *static_cast<Sink*>(user);
    const size_t n = size * count;
    // Only the last response's header lines are kept (not a 100 Continue's or a 401's).
    if (n >= 5 && std::memcmp(data, "HTTP/", 5) == 0)
        sink.headers->clear();
    if (sink.headers->size() + n <= 256 * 1024)
        sink.headers->append(data, n);
    return n;
}

NetFailure Classify(CURLcode code, bool ftp)
{
    switch (code) {
    case CURLE_OK:
        return NetFailure::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return NetFailure::Address;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
        return NetFailure::Proxy;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
        return NetFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return NetFailure::Timeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return NetFailure::Certificate;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return NetFailure::Tls;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return NetFailure::Dropped;
    case CURLE_PARTIAL_FILE:
        // FTP: the server's reply after the data was not 226 or 250.
        return ftp ? NetFailure::Refused : NetFailure::Dropped;
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_COULDNT_USE_REST:
        return NetFailure::Refused;
    case CURLE_ABORTED_BY_CALLBACK:
        return NetFailure::Cancelled;
    default:
        return NetFailure::Protocol;
    }
}

struct EasyDeleter
{
    decltype(&curl_easy_cleanup) cleanup;
    void operator()(CURL* easy) const { cleanup(easy); }
};
struct MultiDeleter
{
    decltype(&curl_multi_cleanup) cleanup;
    void operator()(CURLM* multi) const { cleanup(multi); }
};
struct ListDeleter
{
    decltype(&curl_slist_free_all) freeAll;
    void operator()(curl_slist* list) const { freeAll(list); }
};
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using Clock = std::chrono::steady_clock;

// One try of a request, as a coroutine: it runs until the transfer has to wait for the
// network, and goes on each time whoever drives it resumes it, with how long it may then
// wait for the network before doing what is due (the blocking exchange waits 20 ms; a
// driver on the event loop's timer does not wait). Its result is the try's reply.
class TryTask
{
public:
    struct promise_type
    {
        NetReply reply;
        int waitMs = 0;
        std::exception_ptr failure;

        TryTask get_return_object() { return TryTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(NetReply value) { reply = std::move(value); }
        void unhandled_exception() { failure = std::current_exception(); }
    };

    TryTask() = default;
    explicit TryTask(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    TryTask(TryTask&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    TryTask& operator=(TryTask&& other) noexcept
    {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    ~TryTask()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool Done() const { return !m_handle || m_handle.done(); }
    void Resume(int waitMs)
    {
        m_handle.promise().waitMs = waitMs;
        m_handle.resume();
    }
    NetReply Take()
    {
        if (m_handle.promise().failure)
            std::rethrow_exception(m_handle.promise().failure);
        return std::move(m_handle.promise().reply);
    }

private:
    std::coroutine_handle<promise_type> m_handle;
};

// co_await NextStep{}: the try pauses until it is resumed, and learns how long it may
// then wait for the network.
struct NextStep
{
    std::coroutine_handle<TryTask::promise_type> handle;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<TryTask::promise_type> h) noexcept { handle = h; }
    int await_resume() const noexcept { return handle.promise().waitMs; }
};

// The sanitizers' check of indirect calls (-fsanitize=function) cannot be placed in a
// coroutine's parts by clang 14 when coverage is on ("cannot represent a difference
// across sections"); the coroutine goes without it.
#if defined(__clang__)
#define TAX_COROUTINE_NO_FUNCTION_CHECK __attribute__((no_sanitize("function")))
#else
#define TAX_COROUTINE_NO_FUNCTION_CHECK
#endif

TAX_COROUTINE_NO_FUNCTION_CHECK
TryTask SendOnce(const CurlApi& c, const NetRequest& request, const NetSettings& settings, const Target& target,
                 Clock::time_point deadline)
{
    NetReply reply;
    const bool upload = request.method == NetMethod::Put;
    if (target.ftp && !upload) {
        reply.failure = NetFailure::Address;
        reply.error = "Only uploads are made over FTPS.";
        co_return reply;
    }

    Source source;
    source.blockSize = std::max<size_t>(request.blockSize, 1);
    // Uploads report each block; other exchanges report what they receive.
    source.progress = upload ? &request.progress : nullptr;
    std::unique_ptr<std::FILE, FileCloser> file;
    if (upload || request.method == NetMethod::Post) {
        if (!request.uploadFile.empty()) {
            file.reset(std::fopen(request.uploadFile.c_str(), "rb"));
            long length = -1;
            if (file && std::fseek(file.get(), 0, SEEK_END) == 0)
                length = std::ftell(file.get());
            if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
                reply.failure = NetFailure::LocalFile;
                reply.error = "Unable to read the file to send.";
                co_return reply;
            }
            source.file = file.get();
            source.total = static_cast<uint64_t>(length);
        } else {
            source.text = &request.body;
            source.total = request.body.size();
        }
    }

    std::unique_ptr<CURL, EasyDeleter> easy(c.easy_init(), EasyDeleter{c.easy_cleanup});
    std::unique_ptr<CURLM, MultiDeleter> multi(c.multi_init(), MultiDeleter{c.multi_cleanup});
    if (!easy || !multi) {
        reply.failure = NetFailure::Protocol;
        reply.error = "Unable to start a network exchange.";
        co_return reply;
    }
    CURL* h = easy.get();
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&reply.body, &reply.headers, request.maxReplyBytes, false};

    c.easy_setopt(h, CURLOPT_URL, target.curlUrl.c_str());
    c.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https,ftp");
    c.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    c.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    c.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    c.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    c.easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!settings.caFile.empty())
        c.easy_setopt(h, CURLOPT_CAINFO, settings.caFile.c_str());
    // The whole request has one time limit: each try gets what is left of it.
    const long left = std::max<long>(
        1, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    c.easy_setopt(h, CURLOPT_TIMEOUT_MS, left);
    c.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(left, static_cast<long>(settings.connectTimeoutMs)));
    // A proxy only ever tunnels: CONNECT to the server, TLS end to end through it.
    const ProxyChoice proxy = ChooseProxy(settings, target.ftp);
    long proxyType = CURLPROXY_HTTP;
    if (!proxy.address.empty() && !TunnellingProxyType(proxy.address, proxyType)) {
        reply.failure = NetFailure::Proxy;
        reply.error = std::string(NetFailureText(NetFailure::Proxy)) +
                      ": only an HTTP proxy that tunnels, or a SOCKS proxy, is used (" + target.hostPort + ").";
        co_return reply;
    }
    c.easy_setopt(h, CURLOPT_PROXY, proxy.address.c_str()); // "" is none, whatever the environment says
    if (!proxy.address.empty()) {
        c.easy_setopt(h, CURLOPT_PROXYTYPE, proxyType);
        c.easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
        c.easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        c.easy_setopt(h, CURLOPT_NOPROXY, proxy.noProxy.c_str());
    }
    // A stall: less than one byte a second for the whole stall time.
    c.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    c.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(settings.stallTimeoutMs / 1000)));
    c.easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    c.easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    c.easy_setopt(h, CURLOPT_HEADERFUNCTION, WriteHeader);
    c.easy_setopt(h, CURLOPT_HEADERDATA, &sink);
    if (!request.agent.empty())
        c.easy_setopt(h, CURLOPT_USERAGENT, request.agent.c_str());
    if (!request.user.empty() || !request.password.empty()) {
        c.easy_setopt(h, CURLOPT_USERNAME, request.user.c_str());
        c.easy_setopt(h, CURLOPT_PASSWORD, request.password.c_str());
        // Basic alone is sent with the first request, over the checked channel.
        if (!target.ftp)
            c.easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    }

    std::unique_ptr<curl_slist, ListDeleter> headers(nullptr, ListDeleter{c.slist_free_all});
    const auto addHeader = [&c, &headers](const std::string& line) {
        curl_slist* list = c.slist_append(headers.get(), line.c_str());
        if (list) {
            (void)headers.release();
            headers.reset(list);
        }
    };
    if (target.ftp) {
        c.easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        c.easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        c.easy_setopt(h, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
        // Passive mode: the client opens the data connection, as firewalls and TLS both
        // want (libcurl 7.88 cannot secure an active-mode data connection).
    } else {
        c.easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        for (const std::string& line : request.headers)
            addHeader(line);
    }
    if (upload) {
        c.easy_setopt(h, CURLOPT_UPLOAD, 1L);
        c.easy_setopt(h, CURLOPT_READFUNCTION, ReadBlock);
        c.easy_setopt(h, CURLOPT_READDATA, &source);
        c.easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.total));
        if (!target.ftp) {
            // The server may refuse before the file is sent, so that nothing of it
            // reaches the name when the account is not accepted.
            addHeader("Expect: 100-continue");
            c.easy_setopt(h, CURLOPT_EXPECT_100_TIMEOUT_MS, 2000L);
        }
    } else if (request.method == NetMethod::Post) {
        c.easy_setopt(h, CURLOPT_POST, 1L);
        c.easy_setopt(h, CURLOPT_READFUNCTION, ReadBlock);
        c.easy_setopt(h, CURLOPT_READDATA, &source);
        c.easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(source.total));
    } else {
        c.easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    if (headers)
        c.easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    CURLcode code = CURLE_OK;
    bool stopped = false;
    c.multi_add_handle(multi.get(), h);
    int running = 1;
    curl_off_t lastReceived = -1;
    while (running) {
        if (c.multi_perform(multi.get(), &running) != CURLM_OK)
            break;
        if (!running)
            break;
        if (request.keepAlive && !request.keepAlive()) {
            stopped = true;
            break;
        }
        if (!upload && request.progress) {
            curl_off_t received = 0, length = -1;
            c.easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &received);
            c.easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (received != lastReceived) {
                lastReceived = received;
                if (!request.progress(static_cast<uint64_t>(received),
                                      length > 0 ? static_cast<uint64_t>(length) : 0)) {
                    stopped = true;
                    break;
                }
            }
        }
        const int waitMs = co_await NextStep{};
        c.multi_poll(multi.get(), nullptr, 0, waitMs, nullptr);
    }
    if (!stopped) {
        int left = 0;
        code = CURLE_GOT_NOTHING;
        while (CURLMsg* message = c.multi_info_read(multi.get(), &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == h)
                code = message->data.result;
    }

    long status = 0;
    c.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t sent = 0;
    c.easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &sent);
    // Whether the secure channel to the server itself was made and checked; before it,
    // every answer came from someone else (a proxy).
    curl_off_t secured = 0;
    c.easy_getinfo(h, CURLINFO_APPCONNECT_TIME_T, &secured);
    long tunnelStatus = 0;
    c.easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &tunnelStatus);
    c.multi_remove_handle(multi.get(), h);
    reply.status = secured > 0 ? static_cast<int>(status) : 0;
    reply.sent = static_cast<uint64_t>(std::max<curl_off_t>(sent, 0));

    if (stopped || source.cancelled) {
        reply.failure = NetFailure::Cancelled;
    } else if (source.readFailed) {
        reply.failure = NetFailure::LocalFile;
    } else if (sink.overflow) {
        reply.failure = NetFailure::TooLarge;
        std::snprintf(errorText, sizeof errorText, "the reply is larger than %zu bytes", request.maxReplyBytes);
    } else {
        reply.failure = Classify(code, target.ftp);
        if (reply.failure != NetFailure::None && !proxy.address.empty() && secured <= 0 &&
            (tunnelStatus < 200 || tunnelStatus >= 300) && reply.failure != NetFailure::Timeout) {
            // The proxy answered the tunnel's request itself (or not at all).
            reply.failure = NetFailure::Proxy;
            if (tunnelStatus > 0)
                std::snprintf(errorText, sizeof errorText, "the proxy answered %ld instead of opening a tunnel",
                              tunnelStatus);
        }
        if (reply.failure == NetFailure::None && secured <= 0) {
            reply.failure = NetFailure::Tls;
            std::snprintf(errorText, sizeof errorText, "no checked secure channel to the server");
        }
    }
    // A stored file counts only when the server took every byte and said so after them.
    if (reply.failure == NetFailure::None && target.ftp) {
        if (reply.status != 226 && reply.status != 250) {
            reply.failure = NetFailure::Refused;
            std::snprintf(errorText, sizeof errorText, "the server answered %d after the file", reply.status);
        } else if (reply.sent != source.total) {
            reply.failure = NetFailure::Refused;
            std::snprintf(errorText, sizeof errorText, "the server took %llu of %llu bytes",
                          static_cast<unsigned long long>(reply.sent), static_cast<unsigned long long>(source.total));
        }
    }
    if (reply.failure != NetFailure::None) {
        reply.error = std::string(NetFailureText(reply.failure)) + " (" + target.hostPort + ")";
        if (errorText[0])
            reply.error += std::string(": ") + errorText;
        else if (code != CURLE_OK)
            reply.error += std::string(": ") + c.easy_strerror(code);
        reply.error += ".";
    }
    co_return reply;
}

bool MayTryAgain(const NetRequest& request, const NetReply& reply)
{
    switch (reply.failure) {
    case NetFailure::Connect:
    case NetFailure::Dropped:
        return true;
    case NetFailure::None:
        return reply.status == 401 && (!request.user.empty() || !request.password.empty());
    default:
        return false;
    }
}

} // namespace

void SetNetworkLibraryName(const std::string& name)
{
    std::lock_guard lock(g_curlMutex);
    g_curlName = name.empty() ? std::string(TAX_CURL_LIBRARY) : name;
}

const char* NetFailureText(NetFailure failure)
{
    switch (failure) {
    case NetFailure::None:
        return "The exchange succeeded";
    case NetFailure::Address:
        return "The address is not a secure server address";
    case NetFailure::Connect:
        return "Unable to connect to the server";
    case NetFailure::Tls:
        return "Unable to make a secure connection to the server";
    case NetFailure::Certificate:
        return "The server's identity could not be verified";
    case NetFailure::Timeout:
        return "The server did not answer in time";
    case NetFailure::Dropped:
        return "The server closed the connection";
    case NetFailure::Protocol:
        return "The server's reply could not be read";
    case NetFailure::TooLarge:
        return "The server's reply was larger than allowed";
    case NetFailure::Refused:
        return "The server refused the request";
    case NetFailure::Cancelled:
        return "The exchange was cancelled";
    case NetFailure::LocalFile:
        return "Unable to read the file to send";
    case NetFailure::Proxy:
        return "The proxy did not open a tunnel to the server";
    case NetFailure::Unavailable:
        return "The network library could not be loaded";
    }
    return "";
}

// ---- CNetTransfer ----

struct CNetTransfer::State
{
    NetRequest request;
    NetSettings settings;
    Target target;
    const CurlApi* curl = nullptr;
    Clock::time_point deadline;
    int tries = 0;
    bool cancelled = false;
    bool done = false;
    TryTask attempt; // after what it refers to, so that it ends first
    NetReply reply;

    // Starts the next try; false when the exchange ends here.
    void StartTry()
    {
        attempt = SendOnce(*curl, request, settings, target, deadline);
        ++tries;
    }
    // The try just ended: ends the exchange, or starts another try.
    void TryEnded()
    {
        reply = attempt.Take();
        reply.tries = tries;
        if (tries > std::max(0, request.retries) || !MayTryAgain(request, reply) || Clock::now() >= deadline) {
            done = true;
        } else if (request.keepAlive && !request.keepAlive()) {
            reply.failure = NetFailure::Cancelled;
            done = true;
        } else {
            StartTry();
        }
    }
};

CNetTransfer::CNetTransfer(const NetRequest& request, const NetSettings& settings) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    s.request = request;
    s.settings = settings;
    // The caller's keep-alive, and the transfer's own Cancel.
    s.request.keepAlive = [state = &s, keepAlive = request.keepAlive] {
        return !state->cancelled && (!keepAlive || keepAlive());
    };
    if (!ParseTarget(request.url, s.target)) {
        s.reply.failure = NetFailure::Address;
        s.reply.error = std::string(NetFailureText(NetFailure::Address)) + ".";
        s.done = true;
        return;
    }
    std::string why;
    s.curl = Curl(why);
    if (!s.curl) {
        s.reply.failure = NetFailure::Unavailable;
        s.reply.error = std::string(NetFailureText(NetFailure::Unavailable)) + " (" + why + ").";
        s.done = true;
        return;
    }
    s.deadline = Clock::now() + std::chrono::milliseconds(std::max(1, settings.totalTimeoutMs));
    s.StartTry();
    while (!s.done && s.attempt.Done())
        s.TryEnded();
}

CNetTransfer::~CNetTransfer()
{
    Cancel();
}

bool CNetTransfer::Step(int waitMs)
{
    State& s = *m_state;
    if (s.done)
        return false;
    s.attempt.Resume(std::max(0, waitMs));
    while (!s.done && s.attempt.Done())
        s.TryEnded();
    return !s.done;
}

void CNetTransfer::Cancel()
{
    if (!m_state)
        return;
    // The try sees the cancel at its next step, leaves its transfer as it does for the
    // caller's own keep-alive, and ends; no further try starts.
    m_state->cancelled = true;
    while (Step(0)) {
    }
}

bool CNetTransfer::Finished() const
{
    return m_state->done;
}

const NetReply& CNetTransfer::Reply() const
{
    return m_state->reply;
}

NetReply NetExchange(const NetRequest& request, const NetSettings& settings)
{
    CNetTransfer transfer(request, settings);
    while (transfer.Step(20)) {
    }
    return transfer.Reply();
}

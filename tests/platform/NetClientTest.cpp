// The network client against the loopback server: only checked secure channels, the
// account sent with the first request, bounded tries, and an FTPS upload that counts
// only when the server kept the whole file.

#include "platform/system/NetClient.h"
#include "platform/system/File.h"
#include "platform/system/NetClientInternal.h"
#include "tests/support/LoopbackSuite.h"
#include "tests/support/ProxyEnvironment.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class NetClientTest : public LoopbackSuite<>
{
protected:
    void SetUp() override
    {
        LoopbackSuite::SetUp();
        settings.caFile = Server().CaFile();
        settings.connectTimeoutMs = 5000;
        settings.stallTimeoutMs = 5000;
    }

    std::string Https(const std::string& listener, const std::string& path) const
    {
        return "https://" + Server().HostPort(listener) + "/" + path;
    }

    NetRequest Put(const std::string& listener, const std::string& path, const std::string& body) const
    {
        NetRequest request;
        request.method = NetMethod::Put;
        request.url =
            (listener.starts_with("ftps") ? "ftps://" + Server().HostPort(listener) + "/" : Https(listener, "")) + path;
        request.body = body;
        request.user = CLoopbackServer::User();
        request.password = CLoopbackServer::Password();
        return request;
    }

    // Every request one listener heard.
    std::vector<LoopbackRequest> Heard(const std::string& listener) const
    {
        std::vector<LoopbackRequest> heard;
        for (LoopbackRequest& request : Server().Requests())
            if (request.listener == listener)
                heard.push_back(std::move(request));
        return heard;
    }

    NetSettings settings;
};

TEST_F(NetClientTest, AnUploadCarriesTheAccountAndIsStoredWhole)
{
    const NetReply reply = NetExchange(Put("https_a", "07_SSNRANGE01_FNL/a.7ef", "return bytes"), settings);
    EXPECT_TRUE(reply.Succeeded()) << reply.error;
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.tries, 1);
    EXPECT_EQ(Server().Received("https_a", "07_SSNRANGE01_FNL/a.7ef"), "return bytes");
    const auto puts = Server().Requests("https_a", "PUT");
    ASSERT_EQ(puts.size(), 1u); // one request: no empty or one-byte bodies before the file
    EXPECT_EQ(puts[0].auth, std::string(CLoopbackServer::User()) + ":" + CLoopbackServer::Password());

    // The file is read from disk in blocks, each reported.
    const std::string path = TestPath("copy.bin");
    ASSERT_TRUE(WriteFileAtomically(path, std::string(2500, 'x')));
    NetRequest request = Put("https_b", "07_SSNRANGE07_FNL/b.7ef", "");
    request.uploadFile = path;
    request.blockSize = 1024;
    std::vector<uint64_t> seen;
    request.progress = [&](uint64_t done, uint64_t total) {
        EXPECT_EQ(total, 2500u);
        seen.push_back(done);
        return true;
    };
    EXPECT_TRUE(NetExchange(request, settings).Succeeded());
    EXPECT_EQ(seen, (std::vector<uint64_t>{1024, 2048, 2500}));
    EXPECT_EQ(Server().Received("https_b", "07_SSNRANGE07_FNL/b.7ef"), std::string(2500, 'x'));
}

TEST_F(NetClientTest, ChannelsThatAreNotCheckedAreRefused)
{
    struct Case
    {
        const char* name;
        std::string url;
        NetFailure failure;
    };
    const std::vector<Case> cases = {
        {"plain HTTP", "http://" + Server().HostPort("https_a") + "/x", NetFailure::Address},
        {"plain FTP", "ftp://" + Server().HostPort("ftps_a") + "/x", NetFailure::Address},
        {"an account in the address", "https://u:p@" + Server().HostPort("https_a") + "/x", NetFailure::Address},
        {"an untrusted certificate", Https("https_untrusted", "x"), NetFailure::Certificate},
        {"a certificate for another host", Https("https_wronghost", "x"), NetFailure::Certificate},
        {"an expired certificate", Https("https_expired", "x"), NetFailure::Certificate},
        {"FTPS with an untrusted certificate", "ftps://" + Server().HostPort("ftps_untrusted") + "/x/y",
         NetFailure::Certificate},
        {"FTPS with an expired certificate", "ftps://" + Server().HostPort("ftps_expired") + "/x/y",
         NetFailure::Certificate},
        {"a closed port", Https("closed", "x"), NetFailure::Connect},
    };
    for (const Case& c : cases) {
        NetRequest request = Put("https_a", "", "secret");
        request.url = c.url;
        request.retries = 2;
        const NetReply reply = NetExchange(request, settings);
        EXPECT_EQ(reply.failure, c.failure) << c.name << ": " << reply.error;
        EXPECT_FALSE(reply.Succeeded()) << c.name;
        EXPECT_FALSE(reply.error.empty()) << c.name;
        EXPECT_EQ(reply.error.find(CLoopbackServer::Password()), std::string::npos) << c.name;
        // A refused channel is never tried again.
        EXPECT_LE(reply.tries, c.failure == NetFailure::Connect ? 3 : 1) << c.name;
    }
    // Nothing reached a handler, and no FTPS server heard of the account or the file.
    for (const LoopbackRequest& request : Server().Requests()) {
        EXPECT_NE(request.method, "PUT") << request.listener;
        for (const char* command : {"USER", "PASS", "CWD", "STOR", "STORED"})
            EXPECT_NE(request.method, command) << request.listener;
    }
    EXPECT_FALSE(Server().Requests("ftps_untrusted", "AUTH").empty()); // they were asked
    EXPECT_FALSE(Server().Requests("ftps_expired", "AUTH").empty());

    // A server that closes before the handshake.
    Server().SetKnobs({"https_a.refuse_tls=1"});
    EXPECT_EQ(NetExchange(Put("https_a", "07_SSNRANGE01_FNL/c.7ef", "x"), settings).failure, NetFailure::Tls);
    EXPECT_FALSE(Server().HasReceived("https_a", "07_SSNRANGE01_FNL/c.7ef"));
}

TEST_F(NetClientTest, ChallengesAndDropsAreTriedAgainWithinTheBound)
{
    // 401 then success: the account goes again, once.
    Server().SetKnobs({"https_a.challenge=1"});
    NetRequest request = Put("https_a", "07_SSNRANGE01_FNL/d.7ef", "file");
    request.retries = 2;
    NetReply reply = NetExchange(request, settings);
    EXPECT_TRUE(reply.Succeeded()) << reply.error;
    EXPECT_EQ(reply.tries, 2);
    const auto puts = Server().Requests("https_a", "PUT");
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].status, 401);
    EXPECT_EQ(puts[0].length, 0u); // refused before the file was sent
    EXPECT_EQ(puts[1].status, 201);

    // Challenged more often than the bound: the last answer stands.
    Server().SetKnobs({"https_a.challenge=1", "https_a.challenge=1", "https_a.challenge=1"});
    request.retries = 1;
    reply = NetExchange(request, settings);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.tries, 2);

    // Without an account a challenge is the answer.
    Server().Reset();
    request.user.clear();
    request.password.clear();
    reply = NetExchange(request, settings);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.tries, 1);

    // A dropped connection, then an answer.
    Server().SetKnobs({"https_a.drop=1"});
    NetRequest post;
    post.method = NetMethod::Post;
    post.url = Https("https_a", "secure_ef/2007/dl07efstatus_consumer.asp");
    post.body = "body";
    reply = NetExchange(post, settings);
    EXPECT_EQ(reply.failure, NetFailure::Dropped);
    Server().SetKnobs({"https_a.drop=1", "status.reply=STATUS:"});
    post.retries = 1;
    reply = NetExchange(post, settings);
    EXPECT_TRUE(reply.Succeeded()) << reply.error;
    EXPECT_EQ(reply.body, "STATUS:");
    EXPECT_EQ(reply.tries, 2);
}

TEST_F(NetClientTest, RepliesAreReadWithTheirHeadersAndBounded)
{
    Server().SetKnobs({"sourcecode.code=SPRING-07"});
    NetRequest get;
    get.url = Https("https_a", "s_state_download/SourceCode.asp?T=1");
    NetReply reply = NetExchange(get, settings);
    ASSERT_TRUE(reply.Succeeded()) << reply.error;
    EXPECT_NE(reply.headers.find("SOURCE CODE BEGIN|SPRING-07|SOURCE CODE END"), std::string::npos);
    EXPECT_EQ(reply.body, "ok");

    Server().SetKnobs({"status.reply=" + std::string(300, 'x')});
    NetRequest post;
    post.method = NetMethod::Post;
    post.url = Https("https_a", "secure_ef/2007/dl07efstatus_consumer.asp");
    post.maxReplyBytes = 100;
    EXPECT_EQ(NetExchange(post, settings).failure, NetFailure::TooLarge);

    Server().SetKnobs({"status.http=500"});
    reply = NetExchange(post, settings);
    EXPECT_EQ(reply.failure, NetFailure::None);
    EXPECT_EQ(reply.status, 500);
    EXPECT_FALSE(reply.Succeeded());
}

TEST_F(NetClientTest, AnFtpsUploadCountsOnlyWhenTheServerKeptTheWholeFile)
{
    const std::string name = "07_SSNRANGE02_FNL/e.7ef";
    NetReply reply = NetExchange(Put("ftps_a", name, "ftp bytes"), settings);
    EXPECT_TRUE(reply.Succeeded()) << reply.error;
    EXPECT_EQ(reply.status, 226);
    EXPECT_EQ(reply.sent, 9u);
    EXPECT_EQ(Server().Received("ftps_a", name), "ftp bytes");
    // The folder is named from the root, then the file stored in it.
    const auto cwds = Server().Requests("ftps_a", "CWD");
    ASSERT_FALSE(cwds.empty());
    EXPECT_EQ(cwds.back().path, "/07_SSNRANGE02_FNL");
    EXPECT_EQ(Server().Requests("ftps_a", "STOR").back().path, "e.7ef");

    struct Case
    {
        const char* knob;
        int status;
    };
    for (const Case c : {Case{"ftps_b.after=452", 452}, Case{"ftps_b.after=550", 550}, Case{"ftps_b.stor=550", 550},
                         Case{"ftps_b.cwd=550", 550}, Case{"ftps_b.login=1", 530}}) {
        Server().Reset();
        Server().SetKnobs({c.knob});
        reply = NetExchange(Put("ftps_b", name, "ftp bytes"), settings);
        EXPECT_EQ(reply.failure, NetFailure::Refused) << c.knob << ": " << reply.error;
        EXPECT_EQ(reply.status, c.status) << c.knob;
        EXPECT_FALSE(reply.Succeeded()) << c.knob;
        EXPECT_FALSE(Server().HasReceived("ftps_b", name)) << c.knob;
    }
    // The data went over the wire, and the server still refused it afterwards.
    Server().Reset();
    Server().SetKnobs({"ftps_b.after=452"});
    NetExchange(Put("ftps_b", name, "ftp bytes"), settings);
    const auto stored = Server().Requests("ftps_b", "STORED");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].length, 9u);
    EXPECT_EQ(stored[0].status, 452);
}

TEST_F(NetClientTest, TheCallerCanStopAnExchange)
{
    const std::string path = TestPath("big.bin");
    ASSERT_TRUE(WriteFileAtomically(path, std::string(8192, 'y')));
    for (const char* listener : {"https_a", "ftps_a"}) {
        NetRequest request = Put(listener, std::string("07_SSNRANGE03_FNL/") + listener + ".7ef", "");
        request.uploadFile = path;
        request.blockSize = 1024;
        request.progress = [](uint64_t done, uint64_t) { return done < 3000; };
        const NetReply reply = NetExchange(request, settings);
        EXPECT_EQ(reply.failure, NetFailure::Cancelled) << listener << ": " << reply.error;
    }
    // (An FTP server cannot tell a cut file from a whole one, so only the HTTPS server
    // is sure to have kept nothing.)
    EXPECT_FALSE(Server().HasReceived("https_a", "07_SSNRANGE03_FNL/https_a.7ef"));
    NetRequest get;
    get.url = Https("https_a", "s_state_download/SourceCode.asp");
    get.keepAlive = [] { return false; };
    EXPECT_EQ(NetExchange(get, settings).failure, NetFailure::Cancelled);

    NetRequest missing = Put("https_a", "07_SSNRANGE03_FNL/m.7ef", "");
    missing.uploadFile = TestPath("no such file");
    EXPECT_EQ(NetExchange(missing, settings).failure, NetFailure::LocalFile);
}

// A proxy is only a tunnel: through one that tunnels, the file reaches the checked
// server; one that answers itself hears nothing but the tunnel's request, and its
// answer never counts.
TEST_F(NetClientTest, AProxyOnlyTunnelsToTheCheckedServer)
{
    const std::string tunnel = "http://" + Server().HostPort("proxy_tunnel");
    const std::string answers = "http://" + Server().HostPort("proxy_answers");
    const std::string file = "the return's bytes";
    struct Case
    {
        const char* listener;
        const char* variable;
    };
    for (const Case c : {Case{"https_a", "https_proxy"}, Case{"ftps_a", "ftp_proxy"}, Case{"ftps_b", "all_proxy"}}) {
        SCOPED_TRACE(std::string(c.listener) + " through " + c.variable);
        const std::string name = std::string("07_SSNRANGE04_FNL/") + c.listener + ".7ef";
        {
            Server().Reset();
            ProxyEnvironment environment({{c.variable, tunnel}});
            const NetReply reply = NetExchange(Put(c.listener, name, file), settings);
            EXPECT_TRUE(reply.Succeeded()) << reply.error;
            EXPECT_EQ(Server().Received(c.listener, name), file);
            const auto through = Server().Requests("proxy_tunnel", "CONNECT");
            ASSERT_FALSE(through.empty());
            EXPECT_EQ(through[0].path, Server().HostPort(c.listener));
            for (const LoopbackRequest& r : Heard("proxy_tunnel"))
                EXPECT_EQ(r.method, "CONNECT") << r.path;
        }
        {
            Server().Reset();
            ProxyEnvironment environment({{c.variable, answers}});
            const NetReply reply = NetExchange(Put(c.listener, name + ".2", file), settings);
            // It pretended to be the server, and failed to.
            EXPECT_FALSE(reply.Succeeded());
            EXPECT_NE(reply.failure, NetFailure::None);
            EXPECT_EQ(reply.status, 0) << reply.error;
            EXPECT_FALSE(Server().HasReceived(c.listener, name + ".2"));
            const auto heard = Heard("proxy_answers");
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].method, "CONNECT");
            EXPECT_EQ(heard[0].auth, "");
            EXPECT_EQ(heard[0].body.find(file), std::string::npos);
            EXPECT_EQ(heard[0].body.find(CLoopbackServer::Password()), std::string::npos);
        }
    }
    // A proxy that refuses the tunnel.
    for (const char* listener : {"https_a", "ftps_a"}) {
        Server().Reset();
        Server().SetKnobs({"proxy_answers.connect=403"});
        ProxyEnvironment environment({{"all_proxy", answers}});
        const NetReply reply = NetExchange(Put(listener, "07_SSNRANGE04_FNL/c.7ef", file), settings);
        EXPECT_EQ(reply.failure, NetFailure::Proxy) << listener << ": " << reply.error;
        EXPECT_EQ(reply.status, 0) << listener;
        EXPECT_FALSE(Server().HasReceived(listener, "07_SSNRANGE04_FNL/c.7ef"));
    }

    // The setting wins over the environment: "none" goes direct, a proxy is used as one.
    {
        Server().Reset();
        ProxyEnvironment environment({{"all_proxy", answers}});
        settings.proxy = "none";
        EXPECT_TRUE(NetExchange(Put("ftps_a", "07_SSNRANGE04_FNL/d.7ef", file), settings).Succeeded());
        EXPECT_TRUE(Heard("proxy_answers").empty());
        settings.proxy = tunnel;
        EXPECT_TRUE(NetExchange(Put("https_b", "07_SSNRANGE04_FNL/e.7ef", file), settings).Succeeded());
        EXPECT_FALSE(Server().Requests("proxy_tunnel", "CONNECT").empty());
        // A proxy that cannot tunnel is not used at all.
        for (const std::string& proxy :
             {"https://" + Server().HostPort("proxy_answers"), "ftp://" + Server().HostPort("proxy_answers")}) {
            settings.proxy = proxy;
            const NetReply reply = NetExchange(Put("ftps_a", "07_SSNRANGE04_FNL/f.7ef", file), settings);
            EXPECT_EQ(reply.failure, NetFailure::Proxy) << proxy;
        }
        EXPECT_TRUE(Heard("proxy_answers").empty());
    }
}

// A server that answers a byte at a time is cut off when the request's time is up,
// whatever its pace; the time counts every try.
TEST_F(NetClientTest, ATricklingServerIsCutOffAtTheTimeLimit)
{
    Server().SetKnobs({"status.reply=" + std::string(2000, 's'), "https_a.trickle=20"});
    settings.totalTimeoutMs = 1500;
    NetRequest post;
    post.method = NetMethod::Post;
    post.url = Https("https_a", "secure_ef/2007/dl07efstatus_consumer.asp");
    post.body = "body";
    post.retries = 2;
    // Without a limit the reply would take 100 seconds; the test gives up after 60.
    const auto start = std::chrono::steady_clock::now();
    post.keepAlive = [&] { return std::chrono::steady_clock::now() - start < std::chrono::seconds(60); };
    std::vector<uint64_t> received;
    post.progress = [&](uint64_t done, uint64_t total) {
        if (done > 0) {
            EXPECT_EQ(total, 2000u); // the length is known, so the progress has a whole
        }
        received.push_back(done);
        return true;
    };
    const NetReply reply = NetExchange(post, settings);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(reply.failure, NetFailure::Timeout) << reply.error;
    EXPECT_FALSE(reply.Succeeded());
    EXPECT_EQ(reply.tries, 1);
    // Seconds over the limit at most, for the sanitizer build on a loaded machine.
    EXPECT_GE(took, std::chrono::milliseconds(1400));
    EXPECT_LT(took, std::chrono::milliseconds(10000));
    EXPECT_GT(received.size(), 2u);
    // The server heard the request once, and sent part of its reply.
    const auto posts = Server().Requests("https_a", "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, "body");
}

} // namespace

// A transfer run a step at a time (as a timer of the event loop runs it while the user
// works): no step waits longer than it is allowed, a reply that trickles arrives whole
// over many steps, and a server that never answers is left at once on Cancel. The reply
// takes two seconds and the silent server would be waited for until the stall limit
// (a minute), so the bounds below leave a loaded machine running the sanitizer
// build most of a second for a step and seconds for the cancel, and still tell a step
// or a cancel that waits for the server.
TEST_F(NetClientTest, ATransferGoesOnAStepAtATimeAndEndsAtOnceWhenCancelled)
{
    using std::chrono::milliseconds;
    using Clock = std::chrono::steady_clock;
    Server().SetKnobs({"status.reply=" + std::string(40, 's'), "https_a.trickle=20"});
    NetRequest post;
    post.method = NetMethod::Post;
    post.url = Https("https_a", "secure_ef/2007/dl07efstatus_consumer.asp");
    post.body = "body";
    CNetTransfer transfer(post, settings);
    int steps = 0;
    Clock::duration longest{};
    for (bool more = true; more; ++steps) {
        const auto start = Clock::now();
        more = transfer.Step(0);
        longest = std::max(longest, Clock::now() - start);
        std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_TRUE(transfer.Reply().Succeeded()) << transfer.Reply().error;
    EXPECT_EQ(transfer.Reply().body, std::string(40, 's'));
    EXPECT_GT(steps, 20);
    EXPECT_LT(longest, milliseconds(1000));

    Server().SetKnobs({"https_a.silent=1"});
    settings.stallTimeoutMs = 60000;
    CNetTransfer silent(post, settings);
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(silent.Step(10));
    const auto start = Clock::now();
    silent.Cancel();
    EXPECT_LT(Clock::now() - start, milliseconds(5000));
    EXPECT_TRUE(silent.Finished());
    EXPECT_EQ(silent.Reply().failure, NetFailure::Cancelled);
    EXPECT_EQ(silent.Reply().tries, 1);
    const auto heard = Server().Requests("https_a", "POST");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].note, "silent");
}

// The network library is loaded when the first exchange needs it. A system without it
// fails each exchange with words that say so, sends nothing, and the program goes on;
// once the library is there again, exchanges work.
TEST_F(NetClientTest, WithoutTheNetworkLibraryAnExchangeSaysSoAndSendsNothing)
{
    SetNetworkLibraryName("libbrelix-no-network.so.4");
    NetRequest request;
    request.url = Https("https_a", "status");
    request.retries = 2;
    const NetReply missing = NetExchange(request, settings);
    SetNetworkLibraryName("");
    EXPECT_EQ(missing.failure, NetFailure::Unavailable);
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.tries, 0);
    EXPECT_NE(missing.error.find("network library could not be loaded"), std::string::npos) << missing.error;
    EXPECT_NE(missing.error.find("libbrelix-no-network.so.4"), std::string::npos) << missing.error;
    EXPECT_TRUE(Heard("https_a").empty());

    const NetReply reply = NetExchange(Put("https_a", "07_SSNRANGE01_FNL/c.7ef", "bytes"), settings);
    EXPECT_TRUE(reply.Succeeded()) << reply.error;
}

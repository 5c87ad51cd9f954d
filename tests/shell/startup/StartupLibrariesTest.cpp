// What starting the program loads: its first window maps none of the libraries the
// program loads when they are first needed (the network, signature and barcode
// libraries) nor an image plugin of the toolkit, and the first use of each loads it.
// A test program of its own, so that no other test has loaded any of them before.

#include "tests/shell/AppTesting.h"

#include "platform/draw/Barcode.h"
#include "platform/system/Crypto.h"
#include "platform/system/NetClient.h"
#include "platform/testing/TestInput.h"
#include "shell/MainFrame.h"

#include <fstream>
#include <string>

namespace {

// Whether a file whose path holds part is mapped into this process.
bool Mapped(const std::string& part)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find('/') != std::string::npos && line.find(part) != std::string::npos)
            return true;
    return false;
}

using StartupLibrariesTest = AppTest;

} // namespace

TEST_F(StartupLibrariesTest, TheFirstWindowLoadsNoLibraryItDoesNotUseAndTheFirstUseLoadsEach)
{
    StartAndSettle();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_GT(CaptureWindow(*Frame()).width, 0); // the window drawn whole, its menu bar too
    for (const char* library : {"libcurl.so", "libsodium.so", "libzint.so", "/imageformats/"})
        EXPECT_FALSE(Mapped(library)) << library << " was loaded by start-up";

    // An exchange with a port nobody listens on: the library is there and tries.
    NetSettings settings;
    settings.connectTimeoutMs = 2000;
    NetRequest request;
    request.url = "https://127.0.0.1:1/";
    EXPECT_EQ(NetExchange(request, settings).failure, NetFailure::Connect);
    EXPECT_TRUE(Mapped("libcurl.so"));

    const std::string seed(kSigningSeedBytes, '\x07');
    EXPECT_TRUE(VerifySignature(SigningPublicKey(seed), "list", SignMessage(seed, "list")));
    EXPECT_TRUE(Mapped("libsodium.so"));

    Pdf417Symbol symbol;
    EXPECT_TRUE(EncodePdf417("1040", Pdf417Options(), symbol));
    EXPECT_TRUE(Mapped("libzint.so"));
}

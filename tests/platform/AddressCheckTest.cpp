// The address checker's options the tests run under (tests/CMakeLists.txt,
// tests/asan.supp): what is let through for the system's libraries is only what they
// do by design, so a fault of this program's that reaches them is still reported.

#include "platform/system/AddressChecker.h"

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Hands the network library a text that was freed, as a caller that kept a pointer too
// long would; the library reads it to copy it.
void HandFreedTextToTheNetworkLibrary()
{
    void* library = dlopen(TEST_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Init = CURL* (*)();
    using SetOption = CURLcode (*)(CURL*, CURLoption, ...);
    using Cleanup = void (*)(CURL*);
    const auto init = reinterpret_cast<Init>(dlsym(library, "curl_easy_init"));
    const auto setOption = reinterpret_cast<SetOption>(dlsym(library, "curl_easy_setopt"));
    const auto cleanup = reinterpret_cast<Cleanup>(dlsym(library, "curl_easy_cleanup"));
    ASSERT_TRUE(init && setOption && cleanup);
    CURL* handle = init();
    auto* address = new std::string("https://127.0.0.1:1/a-path-long-enough-to-be-on-the-heap");
    const char* freed = address->c_str();
    delete address;
    setOption(handle, CURLOPT_URL, freed);
    cleanup(handle);
}

} // namespace

TEST(AddressCheckDeathTest, AFreedBufferHandedToTheNetworkLibraryIsReported)
{
    if (!kAddressChecked)
        GTEST_SKIP() << "only a build with the address checker reports it";
    const char* options = std::getenv("ASAN_OPTIONS");
    if (!options || !std::strstr(options, "suppressions="))
        GTEST_SKIP() << "runs under the test environment's options (ctest)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(HandFreedTextToTheNetworkLibrary(), "heap-use-after-free");
}

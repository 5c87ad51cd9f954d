// The digests and the random source of the platform layer.

#include "platform/system/Crypto.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Hex(const Sha256Digest& digest)
{
    std::string out;
    char byte[3];
    for (uint8_t b : digest) {
        std::snprintf(byte, sizeof byte, "%02x", b);
        out += byte;
    }
    return out;
}

} // namespace

// FIPS 180-4 examples and RFC 4231 test cases 1, 2 and 6 (a key longer than a block).
TEST(Crypto, DigestsMatchThePublishedVectors)
{
    EXPECT_EQ(Hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Hex(HmacSha256(std::string(20, '\x0b'), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(Hex(HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(Hex(HmacSha256(std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    // Bytes past a NUL count.
    EXPECT_NE(Sha256(std::string("a\0b", 3)), Sha256("a"));
}

// The published PBKDF2-HMAC-SHA-256 vectors for "password" and "salt".
TEST(Crypto, Pbkdf2MatchesThePublishedVectors)
{
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", "salt", 1)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", "salt", 2)),
              "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
    EXPECT_EQ(Hex(Pbkdf2Sha256("password", "salt", 4096)),
              "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
}

TEST(Crypto, RandomBytesDifferEveryTime)
{
    uint8_t first[32] = {};
    uint8_t second[32] = {};
    SystemRandomBytes(first, sizeof first);
    SystemRandomBytes(second, 7); // a length that is not a whole number of words
    SystemRandomBytes(second + 7, sizeof second - 7);
    EXPECT_NE(std::string(first, first + 32), std::string(second, second + 32));
    EXPECT_NE(std::string(first, first + 32), std::string(32, '\0'));
}

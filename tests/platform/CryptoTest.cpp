// The digests and the random source of the platform layer.

#include "platform/system/Crypto.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Checks the crypto functions of the platform layer against published answers, comparing digests,
// keys and signatures as hex text. Digests go through the local helper, which writes two lowercase
// digits for each byte, so 0x0b gives "0b" and the leading zero keeps every digest at 64
// characters. The signature test instead turns its hex vectors into raw bytes with HexDecode and
// encodes results with HexEncode, so it exercises the hex codec too. Random output has no expected
// value and is only checked for being different.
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
    // These 56 bytes, with the 0x80 byte and the 8-byte length, come to 65 and no longer fit one
    // 64-byte block, so the padding runs into a second one.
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
    // The second round is XORed into the first, which a count of 1 never exercises.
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
    // Fills the other 25 bytes from an odd offset, so the two calls together cover the whole
    // buffer.
    SystemRandomBytes(second + 7, sizeof second - 7);
    EXPECT_NE(std::string(first, first + 32), std::string(second, second + 32));
    // The buffer began as zeros, so a call that wrote nothing would be caught here.
    EXPECT_NE(std::string(first, first + 32), std::string(32, '\0'));
}

// RFC 8032 section 7.1, tests 1 and 2: a key made from the seed signs as the standard
// says, and a signature holds only for its key and its message.
TEST(Crypto, SignaturesMatchThePublishedVectors)
{
    struct Vector
    {
        const char* seed;
        const char* publicKey;
        const char* message;
        const char* signature;
    };
    // Adjacent literals join, so each signature is one string of 128 digits, or 64 bytes. The
    // empty message also requires HexDecode to accept empty input.
    const Vector vectors[] = {
        {"9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
         "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bb"
         "e2"
         "4655141438e7a100b"},
        {"4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
         "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
         "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302"
         "ae"
         "eb00d291612bb0c00"},
    };
    for (const Vector& v : vectors) {
        std::string seed, publicKey, message, signature;
        // An assertion, because the steps below index and cut the decoded strings and need their
        // full length.
        ASSERT_TRUE(HexDecode(v.seed, seed) && HexDecode(v.publicKey, publicKey) && HexDecode(v.message, message) &&
                    HexDecode(v.signature, signature));
        EXPECT_EQ(HexEncode(SigningPublicKey(seed)), v.publicKey);
        // Ed25519 signing is deterministic, so the exact bytes can be compared.
        EXPECT_EQ(HexEncode(SignMessage(seed, message)), v.signature);
        EXPECT_TRUE(VerifySignature(publicKey, message, signature));
        EXPECT_FALSE(VerifySignature(publicKey, message + "x", signature));
        std::string flipped = signature;
        // Flips the lowest bit of one byte in the first half of the signature; the length stays
        // valid, so only the verification itself can reject it.
        flipped[10] = static_cast<char>(flipped[10] ^ 1);
        EXPECT_FALSE(VerifySignature(publicKey, message, flipped));
        EXPECT_FALSE(VerifySignature(publicKey.substr(1), message, signature)) << "a key of the wrong size";
        EXPECT_FALSE(VerifySignature(publicKey, message, signature.substr(0, 63))) << "a signature of the wrong size";
    }
    // Another key's signature is not this key's.
    std::string first, signature;
    ASSERT_TRUE(HexDecode(vectors[0].publicKey, first) && HexDecode(vectors[1].signature, signature));
    // "\x72" is the message of the second vector, which leaves the key as the only mismatch.
    EXPECT_FALSE(VerifySignature(first, "\x72", signature));

    std::string bytes = "left alone";
    EXPECT_FALSE(HexDecode("abc", bytes));
    EXPECT_FALSE(HexDecode("0g", bytes));
    EXPECT_FALSE(HexDecode(" 00", bytes));
    EXPECT_TRUE(HexDecode("00fF", bytes));
    // The explicit length is needed because the first byte is NUL. Nothing of the string's earlier
    // text may remain.
    EXPECT_EQ(bytes, std::string("\x00\xff", 2));
}

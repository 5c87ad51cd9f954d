#include "core/PC1Cipher.h"

#include <gtest/gtest.h>

namespace {

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Encrypt(std::string_view key, const std::string& plain)
{
    std::string out(plain.size(), '\0');
    PC1EncryptBuffer(key, plain.data(), plain.size(), out.data());
    return out;
}

const char kReturnKey[] = "Tq7!Ld2@Vx9%Kp4&";
const char kTextKey[] = "q4h8z2m7cx";

} // namespace

// Vectors computed with the published register-swapping form of the cipher; they pin
// the byte order of the key words, the feedback of each plain byte into the key, and
// (for the 80-bit form) the sign extension of key bytes of 0x80 or more.
TEST(PC1Cipher, MatchesFixedVectors)
{
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += static_cast<char>(i);
    const std::string all = Encrypt("0123456789abcdef", allBytes);
    struct Case
    {
        const char* label;
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {"abc", Hex(Encrypt(kReturnKey, "abc")), "be7c8a"},
        {"16 zero bytes", Hex(Encrypt(kReturnKey, std::string(16, '\0'))), "df82567fa334d542c54f41b3e7217e93"},
        {"0..255, first 32", Hex(all.substr(0, 32)),
         "9eee0e51ceb62108fb89ecf7d18bb9757113279454aa6e36665913fba343a905"},
        {"0..255, last 8", Hex(all.substr(248)), "921b3bc7e1a239de"},
        {"a short key", Hex(Encrypt("abc", "Hello, world")), "badc62dc17f421d3a40fad89"},
        {"SSN", PC1EncodeText(kTextKey, "123456789"), "nuivammtnkmvhkjvbk"},
        {"key bytes of 0x80 and more", PC1EncodeText("\xc8\x81z2m7cx\x90\xff", "123456789"), "jxnnjwgxeuknmvfuft"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.label;
}

TEST(PC1Cipher, BuffersRoundTripInPlace)
{
    std::string data;
    for (int i = 0; i < 5000; ++i)
        data += static_cast<char>((i * 7919) >> 3);
    std::string buffer = data;
    PC1EncryptBuffer(kReturnKey, buffer.data(), buffer.size(), buffer.data());
    EXPECT_NE(buffer, data);
    EXPECT_EQ(buffer, Encrypt(kReturnKey, data)); // in place gives what a second buffer gets
    PC1DecryptBuffer(kReturnKey, buffer.data(), buffer.size(), buffer.data());
    EXPECT_EQ(buffer, data);

    // A key shorter than 16 characters is that key padded with zero bytes.
    EXPECT_EQ(Encrypt("abc", data), Encrypt(std::string_view("abc\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), data));
    // Nothing to do for nothing.
    char untouched = 'x';
    PC1EncryptBuffer(kReturnKey, "", 0, &untouched);
    EXPECT_EQ(untouched, 'x');
}

TEST(PC1Cipher, ScramblesTextIntoLetterPairsAndBack)
{
    EXPECT_EQ(PC1EncodeText(kTextKey, ""), "");
    const std::string ssn = PC1EncodeText(kTextKey, "123456789");
    EXPECT_EQ(PC1EncodeText(kTextKey, "123456789"), ssn); // the same every time
    ASSERT_EQ(ssn.size(), 18u);
    for (size_t i = 0; i < ssn.size(); i += 2) {
        // 7-bit input: the first letter in a..p, the second in k..z.
        EXPECT_TRUE(ssn[i] >= 'a' && ssn[i] <= 'p') << ssn;
        EXPECT_TRUE(ssn[i + 1] >= 'k' && ssn[i + 1] <= 'z') << ssn;
    }
    // One digit changed changes its own pair and every pair after it.
    const std::string other = PC1EncodeText(kTextKey, "123956789");
    EXPECT_EQ(other.substr(0, 6), ssn.substr(0, 6));
    for (size_t i = 6; i < 18; i += 2)
        EXPECT_NE(other.substr(i, 2), ssn.substr(i, 2)) << i;

    for (const char* text : {"123-45-6789", "Smith, John Q.", "~!@#$%^&*()_+`{}|[]\\:\";'<>?,./", "a"})
        EXPECT_EQ(PC1DecodeText(kTextKey, PC1EncodeText(kTextKey, text)), text);

    // The buffer forms, and an odd final letter that decoding ignores.
    char encoded[2 * 3 + 1];
    PC1EncodeText(kTextKey, "abc", encoded);
    const std::string odd = std::string(encoded) + "q";
    char decoded[4 + 1];
    PC1DecodeText(kTextKey, odd.c_str(), decoded);
    EXPECT_STREQ(decoded, "abc");
}

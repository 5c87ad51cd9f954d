#pragma once
// The PC1 stream cipher (Pukall Cipher 1, a published byte cipher with 16-bit
// arithmetic) in its two key sizes. The 128-bit form enciphers the compressed body of
// every return file under the return-file key; the 80-bit form scrambles short texts
// (the taxpayer's SSN) into lower-case letter pairs under the text-scrambler key. The
// keys are the installation's (core/CipherKeys.h).
//
// The key changes after every byte with the plain byte, so each byte depends on all
// the bytes before it. Each operation builds its own state from the key text and wipes
// it afterwards; nothing is kept between calls.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The cipher state for one operation: Words 16-bit words of key (5 or 8). The 80-bit
// form forms its key words from sign-extended bytes, as its first implementation did;
// the 128-bit form takes them unsigned, as published. Both must stay so: files and
// scrambled names written by earlier versions depend on it.
//
// Every plain byte is XORed into every key byte, so the key after n bytes is the
// first key with the XOR of those n bytes (the feedback byte) in each of its bytes:
// there are only 256 keys. The cipher's rounds over one key are a chain of 16-bit
// multiplications and additions whose inputs from the bytes before are the last
// round's two registers; what the key alone decides is worked out once per feedback
// byte met (a row), and a byte's keystream is then one multiplication by each power of
// the round's multiplier, added to the row's words.
template <int Words, bool SignedKeyBytes> class CPC1Cipher
{
public:
    explicit CPC1Cipher(std::string_view key);
    ~CPC1Cipher();
    CPC1Cipher(const CPC1Cipher&) = delete;
    CPC1Cipher& operator=(const CPC1Cipher&) = delete;

    // length bytes; out may be in (each byte is read before it is written).
    void Encipher(const uint8_t* in, size_t length, uint8_t* out);
    void Decipher(const uint8_t* in, size_t length, uint8_t* out);

private:
    // What the key with one feedback byte gives the rounds: the part of each round's
    // register that does not depend on the bytes before, the XOR of the other words
    // the rounds give, and the last round's second register.
    struct Row
    {
        uint16_t offset[Words];
        uint16_t mask;
        uint16_t last;
        bool made;
    };

    const Row& RowFor(uint8_t feedback);
    uint8_t KeystreamByte(const Row& row);

    uint8_t m_key[Words * 2] = {};
    Row m_rows[256] = {};
    uint8_t m_feedback = 0; // the XOR of the plain bytes so far
    uint16_t m_x1a2 = 0;    // the last round's registers
    uint16_t m_si = 0;
};

using CPC1Cipher80 = CPC1Cipher<5, true>;
using CPC1Cipher128 = CPC1Cipher<8, false>;

// PC1-128 over length bytes; out may be in (each byte is read before it is written).
void PC1EncryptBuffer(std::string_view key, const void* in, size_t length, void* out);
void PC1DecryptBuffer(std::string_view key, const void* in, size_t length, void* out);

// PC1-80: each byte of the text becomes two letters, 'a' + the high nibble of the
// enciphered byte and 'z' - its low nibble. out holds 2 x length + 1 bytes.
void PC1EncodeText(std::string_view key, const char* text, char* out);
// The reverse: out holds half the length + 1 bytes; an odd final letter is ignored.
void PC1DecodeText(std::string_view key, const char* pairs, char* out);

std::string PC1EncodeText(std::string_view key, std::string_view text);
std::string PC1DecodeText(std::string_view key, std::string_view pairs);

#include "core/PC1Cipher.h"

#include <cstring>

template <int Words, bool SignedKeyBytes> CPC1Cipher<Words, SignedKeyBytes>::CPC1Cipher(std::string_view key)
{
    // At most Words * 2 characters; a shorter key is padded with zero bytes.
    std::memcpy(m_key, key.data(), key.size() < sizeof m_key - 1 ? key.size() : sizeof m_key - 1);
}

template <int Words, bool SignedKeyBytes> CPC1Cipher<Words, SignedKeyBytes>::~CPC1Cipher()
{
    // The key and the state are secrets: leave nothing of them behind.
    volatile uint8_t* key = m_key;
    for (size_t i = 0; i < sizeof m_key; ++i)
        key[i] = 0;
    volatile uint16_t* words = m_x1a0;
    for (int i = 0; i < Words; ++i)
        words[i] = 0;
    m_x1a2 = m_si = 0;
}

template <int Words, bool SignedKeyBytes> uint16_t CPC1Cipher<Words, SignedKeyBytes>::KeystreamWord()
{
    uint16_t inter = 0;
    for (int i = 0; i < Words; ++i) {
        uint32_t high = m_key[2 * i], low = m_key[2 * i + 1];
        if constexpr (SignedKeyBytes) {
            // Each byte sign-extended: a byte of 0x80 or more contributes byte - 256.
            high = static_cast<uint32_t>(static_cast<int8_t>(m_key[2 * i]));
            low = static_cast<uint32_t>(static_cast<int8_t>(m_key[2 * i + 1]));
        }
        const uint16_t word = static_cast<uint16_t>(high * 256u + low);
        m_x1a0[i] = i == 0 ? word : static_cast<uint16_t>(m_x1a0[i - 1] ^ word);

        // One round of the published cipher on word i.
        const uint32_t a = m_x1a0[i];
        const uint16_t d = static_cast<uint16_t>((m_x1a2 + static_cast<uint32_t>(i)) * 0x4E35u + 0x015Au * a + m_si);
        m_x1a0[i] = static_cast<uint16_t>(a * 0x4E35u + 1u);
        m_si = static_cast<uint16_t>(0x015Au * a);
        m_x1a2 = d;
        inter ^= static_cast<uint16_t>(m_x1a0[i] ^ d);
    }
    return inter;
}

template <int Words, bool SignedKeyBytes> void CPC1Cipher<Words, SignedKeyBytes>::MixIntoKey(uint8_t plain)
{
    for (int i = 0; i < Words * 2; ++i)
        m_key[i] ^= plain;
}

template <int Words, bool SignedKeyBytes> uint8_t CPC1Cipher<Words, SignedKeyBytes>::Encipher(uint8_t plain)
{
    const uint16_t inter = KeystreamWord();
    MixIntoKey(plain);
    return static_cast<uint8_t>(plain ^ (inter >> 8) ^ (inter & 0xFF));
}

template <int Words, bool SignedKeyBytes> uint8_t CPC1Cipher<Words, SignedKeyBytes>::Decipher(uint8_t cipher)
{
    const uint16_t inter = KeystreamWord();
    const uint8_t plain = static_cast<uint8_t>(cipher ^ (inter >> 8) ^ (inter & 0xFF));
    MixIntoKey(plain);
    return plain;
}

template class CPC1Cipher<5, true>;
template class CPC1Cipher<8, false>;

void PC1EncryptBuffer(std::string_view key, const void* in, size_t length, void* out)
{
    CPC1Cipher128 cipher(key);
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < length; ++i)
        dst[i] = cipher.Encipher(src[i]);
}

void PC1DecryptBuffer(std::string_view key, const void* in, size_t length, void* out)
{
    CPC1Cipher128 cipher(key);
    const auto* src = static_cast<const uint8_t*>(in);
    auto* dst = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < length; ++i)
        dst[i] = cipher.Decipher(src[i]);
}

void PC1EncodeText(std::string_view key, const char* text, char* out)
{
    CPC1Cipher80 cipher(key);
    for (; *text; ++text) {
        const uint8_t c = cipher.Encipher(static_cast<uint8_t>(*text));
        *out++ = static_cast<char>('a' + (c >> 4));
        *out++ = static_cast<char>('z' - (c & 15));
    }
    *out = '\0';
}

void PC1DecodeText(std::string_view key, const char* pairs, char* out)
{
    CPC1Cipher80 cipher(key);
    for (; pairs[0] && pairs[1]; pairs += 2) {
        const uint8_t c = static_cast<uint8_t>(((pairs[0] - 'a') << 4) | ('z' - pairs[1]));
        *out++ = static_cast<char>(cipher.Decipher(c));
    }
    *out = '\0';
}

std::string PC1EncodeText(std::string_view key, std::string_view text)
{
    // The text ends at its first NUL, as the buffer form reads it.
    const std::string input(text.substr(0, text.find('\0')));
    std::string out(2 * input.size() + 1, '\0');
    PC1EncodeText(key, input.c_str(), out.data());
    out.resize(2 * input.size());
    return out;
}

std::string PC1DecodeText(std::string_view key, std::string_view pairs)
{
    const std::string input(pairs.substr(0, pairs.find('\0')));
    std::string out(input.size() / 2 + 1, '\0');
    PC1DecodeText(key, input.c_str(), out.data());
    out.resize(input.size() / 2);
    return out;
}

#include "core/PC1Cipher.h"

#include <cstring>

namespace {

// The multiplier of the cipher's rounds and the other's constant.
constexpr uint32_t kMultiplier = 0x4E35u;
constexpr uint32_t kSpread = 0x015Au;

// kMultiplier to the powers 0 to 7, modulo 2^16.
constexpr uint32_t Power(int n)
{
    uint32_t p = 1;
    for (int i = 0; i < n; ++i)
        p = (p * kMultiplier) & 0xFFFFu;
    return p;
}
constexpr uint32_t kPowers[8] = {Power(0), Power(1), Power(2), Power(3), Power(4), Power(5), Power(6), Power(7)};

} // namespace

template <int Words, bool SignedKeyBytes> CPC1Cipher<Words, SignedKeyBytes>::CPC1Cipher(std::string_view key)
{
    // At most Words * 2 characters; a shorter key is padded with zero bytes.
    std::memcpy(m_key, key.data(), key.size() < sizeof m_key ? key.size() : sizeof m_key);
}

template <int Words, bool SignedKeyBytes> CPC1Cipher<Words, SignedKeyBytes>::~CPC1Cipher()
{
    // The key and what was worked out from it are secrets: leave nothing of them behind.
    volatile uint8_t* key = m_key;
    for (size_t i = 0; i < sizeof m_key; ++i)
        key[i] = 0;
    volatile uint8_t* rows = reinterpret_cast<uint8_t*>(m_rows);
    for (size_t i = 0; i < sizeof m_rows; ++i)
        rows[i] = 0;
    m_feedback = 0;
    m_x1a2 = m_si = 0;
}

// The rounds of the published cipher, with the key's bytes each XORed with feedback:
// round i takes a = the last round's first register XOR key word i and makes
//   d = (x1a2 + i) * kMultiplier + kSpread * a + si,  x1a0 = a * kMultiplier + 1,
//   si = kSpread * a,  x1a2 = d,  and its keystream word x1a0 XOR d.
// The a, x1a0 and si of every round follow from the key alone. Writing
// u = x1a2 * kMultiplier + si for the registers the byte before left, round i's d is
// u * kMultiplier^i + offset[i]; the row keeps the offsets, the XOR of the x1a0 and the
// last si.
template <int Words, bool SignedKeyBytes>
const typename CPC1Cipher<Words, SignedKeyBytes>::Row& CPC1Cipher<Words, SignedKeyBytes>::RowFor(uint8_t feedback)
{
    Row& row = m_rows[feedback];
    if (row.made)
        return row;
    uint32_t x1a0 = 0, si = 0, offset = 0, mask = 0;
    for (int i = 0; i < Words; ++i) {
        uint32_t high = m_key[2 * i] ^ feedback, low = m_key[2 * i + 1] ^ feedback;
        if constexpr (SignedKeyBytes) {
            // Each byte sign-extended: a byte of 0x80 or more contributes byte - 256.
            high = static_cast<uint32_t>(static_cast<int8_t>(high));
            low = static_cast<uint32_t>(static_cast<int8_t>(low));
        }
        const uint32_t word = (high * 256u + low) & 0xFFFFu;
        const uint32_t a = i == 0 ? word : x1a0 ^ word;
        const uint32_t spread = (kSpread * a) & 0xFFFFu;
        offset = i == 0 ? spread : (offset * kMultiplier + static_cast<uint32_t>(i) * kMultiplier + spread + si);
        offset &= 0xFFFFu;
        x1a0 = (a * kMultiplier + 1u) & 0xFFFFu;
        si = spread;
        row.offset[i] = static_cast<uint16_t>(offset);
        mask ^= x1a0;
    }
    row.mask = static_cast<uint16_t>(mask);
    row.last = static_cast<uint16_t>(si);
    row.made = true;
    return row;
}

template <int Words, bool SignedKeyBytes>
inline uint8_t CPC1Cipher<Words, SignedKeyBytes>::KeystreamByte(const Row& row)
{
    const uint32_t u = (static_cast<uint32_t>(m_x1a2) * kMultiplier + m_si) & 0xFFFFu;
    uint16_t inter = row.mask;
    for (int i = 0; i < Words; ++i)
        inter ^= static_cast<uint16_t>(u * kPowers[i] + row.offset[i]);
    m_x1a2 = static_cast<uint16_t>(u * kPowers[Words - 1] + row.offset[Words - 1]);
    m_si = row.last;
    return static_cast<uint8_t>((inter >> 8) ^ (inter & 0xFF));
}

template <int Words, bool SignedKeyBytes>
void CPC1Cipher<Words, SignedKeyBytes>::Encipher(const uint8_t* in, size_t length, uint8_t* out)
{
    uint8_t feedback = m_feedback;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t plain = in[i];
        out[i] = static_cast<uint8_t>(plain ^ KeystreamByte(RowFor(feedback)));
        feedback ^= plain;
    }
    m_feedback = feedback;
}

template <int Words, bool SignedKeyBytes>
void CPC1Cipher<Words, SignedKeyBytes>::Decipher(const uint8_t* in, size_t length, uint8_t* out)
{
    uint8_t feedback = m_feedback;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t plain = static_cast<uint8_t>(in[i] ^ KeystreamByte(RowFor(feedback)));
        out[i] = plain;
        feedback ^= plain;
    }
    m_feedback = feedback;
}

template class CPC1Cipher<5, true>;
template class CPC1Cipher<8, false>;

void PC1EncryptBuffer(std::string_view key, const void* in, size_t length, void* out)
{
    CPC1Cipher128 cipher(key);
    cipher.Encipher(static_cast<const uint8_t*>(in), length, static_cast<uint8_t*>(out));
}

void PC1DecryptBuffer(std::string_view key, const void* in, size_t length, void* out)
{
    CPC1Cipher128 cipher(key);
    cipher.Decipher(static_cast<const uint8_t*>(in), length, static_cast<uint8_t*>(out));
}

void PC1EncodeText(std::string_view key, const char* text, char* out)
{
    CPC1Cipher80 cipher(key);
    for (; *text; ++text) {
        uint8_t c = static_cast<uint8_t>(*text);
        cipher.Encipher(&c, 1, &c);
        *out++ = static_cast<char>('a' + (c >> 4));
        *out++ = static_cast<char>('z' - (c & 15));
    }
    *out = '\0';
}

void PC1DecodeText(std::string_view key, const char* pairs, char* out)
{
    CPC1Cipher80 cipher(key);
    for (; pairs[0] && pairs[1]; pairs += 2) {
        uint8_t c = static_cast<uint8_t>(((pairs[0] - 'a') << 4) | ('z' - pairs[1]));
        cipher.Decipher(&c, 1, &c);
        *out++ = static_cast<char>(c);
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

#include "core/ReturnPassword.h"

#include "core/Bytes.h"
#include "core/Sha256.h"

#include <cstdint>
#include <cstring>
#include <random>

namespace {

constexpr char kTag[4] = {'P', 'B', 'K', '2'};
constexpr size_t kSaltSize = 16;
constexpr size_t kDigestSize = 32;
constexpr size_t kEntrySize = sizeof kTag + kSaltSize + 4 + kDigestSize; // 56
// The password only gates the program (the file's body does not depend on it), so the
// work factor guards the user's password text, not the return: enough rounds that a
// stolen file does not give a reused password away at once, few enough that opening a
// return stays instant.
constexpr unsigned kRounds = 10000;
// Older returns kept the password itself, at most 8 characters.
constexpr size_t kMaxClearEntry = 8;

// PBKDF2 (RFC 8018) with HMAC-SHA-256, one block of output (32 bytes). The keyed
// inner and outer states are computed once and copied for every round.
CSha256::Digest Pbkdf2Sha256(std::string_view password, std::string_view salt, unsigned rounds)
{
    uint8_t key[64] = {};
    if (password.size() > sizeof key) {
        const auto digest = CSha256::Of(password);
        std::memcpy(key, digest.data(), digest.size());
    } else {
        std::memcpy(key, password.data(), password.size());
    }
    uint8_t pad[64];
    CSha256 inner;
    CSha256 outer;
    for (int i = 0; i < 64; ++i)
        pad[i] = key[i] ^ 0x36;
    inner.Update(pad, sizeof pad);
    for (int i = 0; i < 64; ++i)
        pad[i] = key[i] ^ 0x5c;
    outer.Update(pad, sizeof pad);

    const auto hmac = [&](const void* data, size_t length) {
        CSha256 in = inner;
        in.Update(data, length);
        const auto innerDigest = in.Finish();
        CSha256 out = outer;
        out.Update(innerDigest.data(), innerDigest.size());
        return out.Finish();
    };
    std::string first(salt);
    first += std::string("\0\0\0\1", 4); // block number 1, big-endian
    CSha256::Digest u = hmac(first.data(), first.size());
    CSha256::Digest result = u;
    for (unsigned r = 1; r < rounds; ++r) {
        u = hmac(u.data(), u.size());
        for (size_t i = 0; i < result.size(); ++i)
            result[i] ^= u[i];
    }
    return result;
}

bool EqualInConstantTime(const void* a, const void* b, size_t length)
{
    const auto* x = static_cast<const uint8_t*>(a);
    const auto* y = static_cast<const uint8_t*>(b);
    uint8_t difference = 0;
    for (size_t i = 0; i < length; ++i)
        difference |= static_cast<uint8_t>(x[i] ^ y[i]);
    return difference == 0;
}

} // namespace

std::string MakePasswordEntry(std::string_view password, std::string_view salt, unsigned rounds)
{
    std::string entry(kTag, sizeof kTag);
    std::string saltBytes(salt.substr(0, kSaltSize));
    saltBytes.resize(kSaltSize, '\0');
    entry += saltBytes;
    uint8_t count[4];
    StoreLE32(count, rounds);
    entry.append(reinterpret_cast<const char*>(count), sizeof count);
    const auto digest = Pbkdf2Sha256(password, saltBytes, rounds);
    entry.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    return entry;
}

std::string MakePasswordEntry(std::string_view password)
{
    std::random_device random;
    std::string salt(kSaltSize, '\0');
    for (char& c : salt)
        c = static_cast<char>(random() & 0xFF);
    return MakePasswordEntry(password, salt, kRounds);
}

PasswordMatch CheckPasswordEntry(std::string_view entry, std::string_view password)
{
    if (!entry.empty() && entry.size() <= kMaxClearEntry) {
        if (password.size() != entry.size())
            return PasswordMatch::No;
        return EqualInConstantTime(entry.data(), password.data(), entry.size()) ? PasswordMatch::YesClearEntry
                                                                                : PasswordMatch::No;
    }
    if (entry.size() != kEntrySize || std::memcmp(entry.data(), kTag, sizeof kTag) != 0)
        return PasswordMatch::No;
    const std::string_view salt = entry.substr(sizeof kTag, kSaltSize);
    const unsigned rounds = LoadLE32(reinterpret_cast<const uint8_t*>(entry.data()) + sizeof kTag + kSaltSize);
    // A damaged count must not hang the program for minutes.
    if (rounds == 0 || rounds > 10 * kRounds)
        return PasswordMatch::No;
    const auto digest = Pbkdf2Sha256(password, salt, rounds);
    return EqualInConstantTime(digest.data(), entry.data() + kEntrySize - kDigestSize, kDigestSize) ? PasswordMatch::Yes
                                                                                                    : PasswordMatch::No;
}

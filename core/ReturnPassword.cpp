#include "core/ReturnPassword.h"

#include "core/Bytes.h"
#include "platform/system/Crypto.h"

#include <cstdint>
#include <cstring>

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
    std::string salt(kSaltSize, '\0');
    SystemRandomBytes(salt.data(), salt.size());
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

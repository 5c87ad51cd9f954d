/*
 * Computes digests, keyed digests and password keys with Qt, draws bytes from the system's random
 * source, converts to and from hexadecimal, and makes and checks signatures with libsodium.
 * Results from Qt pass through ToDigest into a fixed array. The functions that sign, check or
 * derive a public key first ask Sodium() for its table of function pointers, then check the
 * lengths of their fixed-size inputs, since libsodium takes those as bare pointers. The key pair
 * is rebuilt from the seed on each call.
 */
#include "platform/system/Crypto.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include "platform/system/Library.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

QByteArrayView View(std::string_view text)
{
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

Sha256Digest ToDigest(const QByteArray& bytes)
{
    // Zero-filled first, so that input shorter than 32 bytes would leave zeros at the end; longer
    // input is cut at 32.
    Sha256Digest digest{};
    std::memcpy(digest.data(), bytes.constData(), std::min(digest.size(), static_cast<size_t>(bytes.size())));
    return digest;
}

// The signature library's functions. It is loaded the first time a signature is made
// or checked (the update check), not with the program.
struct SodiumApi
{
    // decltype takes just the type from the header and makes no link-time reference, so the
    // program can start without the library.
    decltype(&sodium_init) init = nullptr;
    decltype(&sodium_memzero) memzero = nullptr;
    decltype(&crypto_sign_verify_detached) verifyDetached = nullptr;
    decltype(&crypto_sign_seed_keypair) seedKeypair = nullptr;
    decltype(&crypto_sign_detached) signDetached = nullptr;
};

// The library loaded and set up once, from any thread; null when it cannot be, and
// then nothing is signed and no signature is taken as good.
const SodiumApi* Sodium()
{
    // The initialiser of a local static runs once, and other threads wait for it. A failure is
    // kept too: a null result is not tried again until the program restarts.
    static const std::unique_ptr<SodiumApi> api = [] {
        auto a = std::make_unique<SodiumApi>();
        HMODULE library = LoadSystemLibrary(TAX_SODIUM_LIBRARY);
        // The order matters: init is called last, once every pointer is found. sodium_init returns
        // 0 the first time, 1 when already set up and -1 on failure, so only a negative result
        // counts as one.
        if (!library || !GetProcAddress(library, "sodium_init", a->init) ||
            !GetProcAddress(library, "sodium_memzero", a->memzero) ||
            !GetProcAddress(library, "crypto_sign_verify_detached", a->verifyDetached) ||
            !GetProcAddress(library, "crypto_sign_seed_keypair", a->seedKeypair) ||
            !GetProcAddress(library, "crypto_sign_detached", a->signDetached) || a->init() < 0)
            a.reset();
        return a;
    }();
    return api.get();
}

const unsigned char* Bytes(std::string_view text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

Sha256Digest Sha256(std::string_view data)
{
    return ToDigest(QCryptographicHash::hash(View(data), QCryptographicHash::Sha256));
}

Sha256Digest HmacSha256(std::string_view key, std::string_view message)
{
    const QByteArray keyBytes(key.data(), static_cast<qsizetype>(key.size()));
    const QByteArray messageBytes(message.data(), static_cast<qsizetype>(message.size()));
    // Qt takes the message first and the key second, the reverse of this function's own order.
    return ToDigest(QMessageAuthenticationCode::hash(messageBytes, keyBytes, QCryptographicHash::Sha256));
}

Sha256Digest Pbkdf2Sha256(std::string_view password, std::string_view salt, unsigned rounds)
{
    // One block of output (the digest's length): U1 = HMAC(password, salt || 1),
    // Ui = HMAC(password, Ui-1), the key the exclusive or of every Ui. The keyed state
    // is kept between the rounds.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256,
                                   QByteArray(password.data(), static_cast<qsizetype>(password.size())));
    QByteArray block(salt.data(), static_cast<qsizetype>(salt.size()));
    // The length is given because the literal starts with zero bytes, and would be taken as empty
    // if measured as a C string.
    block.append("\0\0\0\1", 4);
    mac.addData(block);
    QByteArray u = mac.result();
    QByteArray key = u;
    // Starts at 1 because U1 is already in key: 1 round leaves the loop unused, 3 rounds run it
    // twice.
    for (unsigned r = 1; r < rounds; ++r) {
        // Drops the message added so far but keeps the key.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype i = 0; i < key.size(); ++i)
            key[i] = static_cast<char>(key[i] ^ u[i]);
    }
    return ToDigest(key);
}

void SystemRandomBytes(void* buffer, size_t size)
{
    auto* out = static_cast<uint8_t*>(buffer);
    QRandomGenerator* source = QRandomGenerator::system();
    while (size > 0) {
        const quint32 word = source->generate();
        // The last word may be used in part: a size of 10 copies 4, 4 and then 2 bytes.
        const size_t n = std::min(size, sizeof word);
        std::memcpy(out, &word, n);
        out += n;
        size -= n;
    }
}

std::string HexEncode(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Made unsigned first: a negative char shifted right would give a negative index. The byte
        // 0xAF gives digits 10 and 15, "af".
        const auto byte = static_cast<uint8_t>(c);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

bool HexDecode(std::string_view text, std::string& bytes)
{
    const auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // Emptied before the checks and again on a bad digit, so a false return never leaves
    // half-decoded bytes.
    bytes.clear();
    if (text.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0) {
            bytes.clear();
            return false;
        }
        // "4f" gives 4 * 16 + 15 = 79.
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// The header states these sizes without including sodium.h; a mismatch with the library's own
// stops the build here.
static_assert(kSigningSeedBytes == crypto_sign_SEEDBYTES && kSigningPublicKeyBytes == crypto_sign_PUBLICKEYBYTES &&
              kSignatureBytes == crypto_sign_BYTES);

bool VerifySignature(std::string_view publicKey, std::string_view message, std::string_view signature)
{
    const SodiumApi* sodium = Sodium();
    // The library reads a fixed number of bytes from both pointers, so a shorter view would be
    // read past its end.
    if (!sodium || publicKey.size() != kSigningPublicKeyBytes || signature.size() != kSignatureBytes)
        return false;
    return sodium->verifyDetached(Bytes(signature), Bytes(message), message.size(), Bytes(publicKey)) == 0;
}

std::string MakeSigningSeed()
{
    std::string seed(kSigningSeedBytes, '\0');
    SystemRandomBytes(seed.data(), seed.size());
    return seed;
}

std::string SigningPublicKey(std::string_view seed)
{
    const SodiumApi* sodium = Sodium();
    if (!sodium || seed.size() != kSigningSeedBytes)
        return {};
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    sodium->seedKeypair(publicKey, secretKey, Bytes(seed));
    // Wiped with the library's function, as the compiler may drop a plain memset of an array that
    // is not read again.
    sodium->memzero(secretKey, sizeof secretKey);
    return std::string(reinterpret_cast<const char*>(publicKey), sizeof publicKey);
}

std::string SignMessage(std::string_view seed, std::string_view message)
{
    const SodiumApi* sodium = Sodium();
    if (!sodium || seed.size() != kSigningSeedBytes)
        return {};
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    sodium->seedKeypair(publicKey, secretKey, Bytes(seed));
    unsigned char signature[crypto_sign_BYTES];
    // The null pointer declines the signature's length, which is the fixed size of the array.
    sodium->signDetached(signature, nullptr, Bytes(message), message.size(), secretKey);
    sodium->memzero(secretKey, sizeof secretKey);
    return std::string(reinterpret_cast<const char*>(signature), sizeof signature);
}

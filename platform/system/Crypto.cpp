#include "platform/system/Crypto.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace {

QByteArrayView View(std::string_view text)
{
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

Sha256Digest ToDigest(const QByteArray& bytes)
{
    Sha256Digest digest{};
    std::memcpy(digest.data(), bytes.constData(), std::min(digest.size(), static_cast<size_t>(bytes.size())));
    return digest;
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
    block.append("\0\0\0\1", 4);
    mac.addData(block);
    QByteArray u = mac.result();
    QByteArray key = u;
    for (unsigned r = 1; r < rounds; ++r) {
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
        const size_t n = std::min(size, sizeof word);
        std::memcpy(out, &word, n);
        out += n;
        size -= n;
    }
}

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

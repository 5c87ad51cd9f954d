#include "platform/testing/BarcodeReader.h"

#include <QImage>
#include <QString>

#include "platform/system/QtPath.h"

// The library's coming interface (texts as UTF-8): nothing here reads a text, and the
// old one's notice would stand in every build log.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

std::vector<std::string> ReadPdf417FromPng(const std::string& path)
{
    QImage image;
    if (!image.load(PathToQt(path)))
        return {};
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    hints.setTryHarder(true);
    // The data bytes themselves, not a guess at their character set.
    hints.setCharacterSet("ISO-8859-1");
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    std::vector<std::string> found;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const ZXing::ByteArray& bytes = result.bytes();
        found.emplace_back(bytes.begin(), bytes.end());
    }
    return found;
}

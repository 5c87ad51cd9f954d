#include "platform/draw/Barcode.h"

#include "platform/system/Library.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>
#include <zint.h>

namespace {

// The most pixels a picture may hold (as CBitmap allows): no larger buffer is made.
constexpr int64_t kMaxBarcodePixels = 64LL * 1024 * 1024;

// The barcode library's functions. It is loaded the first time a barcode is made (a
// printed return), not with the program.
struct ZintApi
{
    decltype(&ZBarcode_Create) create = nullptr;
    decltype(&ZBarcode_Encode) encode = nullptr;
    decltype(&ZBarcode_Delete) destroy = nullptr;
};

// The library loaded once, from any thread; null (the reason in error) when it cannot be.
const ZintApi* Zint(std::string& error)
{
    static std::string why;
    static const std::unique_ptr<ZintApi> api = [] {
        auto a = std::make_unique<ZintApi>();
        HMODULE library = LoadSystemLibrary(TAX_ZINT_LIBRARY);
        if (!library || !GetProcAddress(library, "ZBarcode_Create", a->create) ||
            !GetProcAddress(library, "ZBarcode_Encode", a->encode) ||
            !GetProcAddress(library, "ZBarcode_Delete", a->destroy)) {
            why = "the barcode library could not be loaded (" + LibraryError() + ")";
            a.reset();
        }
        return a;
    }();
    if (!api)
        error = why;
    return api.get();
}

struct SymbolDeleter
{
    decltype(&ZBarcode_Delete) destroy;
    void operator()(zint_symbol* s) const { destroy(s); }
};

} // namespace

bool EncodePdf417(std::string_view data, const Pdf417Options& options, Pdf417Symbol& symbol, std::string* error)
{
    symbol = Pdf417Symbol();
    if (data.empty()) {
        if (error)
            *error = "there is no data to encode";
        return false;
    }
    std::string why;
    const ZintApi* zint = Zint(why);
    if (!zint) {
        if (error)
            *error = why;
        return false;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> z(zint->create(), SymbolDeleter{zint->destroy});
    if (!z) {
        if (error)
            *error = "the barcode encoder could not start";
        return false;
    }
    z->symbology = BARCODE_PDF417;
    z->input_mode = DATA_MODE; // the bytes as they are, no character-set conversion
    z->option_1 = std::clamp(options.errorLevel, 0, 8);
    z->option_2 = std::clamp(options.columns, 0, 30);
    const int result =
        zint->encode(z.get(), reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    if (result >= ZINT_ERROR) {
        if (error)
            *error = z->errtxt;
        return false;
    }
    symbol.rows = z->rows;
    symbol.width = z->width;
    symbol.modules.resize(static_cast<size_t>(symbol.rows) * symbol.width);
    for (int row = 0; row < symbol.rows; ++row)
        for (int col = 0; col < symbol.width; ++col)
            symbol.modules[static_cast<size_t>(row) * symbol.width + col] =
                (z->encoded_data[row][col >> 3] >> (col & 7)) & 1;
    return true;
}

bool MakePdf417Bitmap(std::string_view data, const Pdf417Options& options, CBitmap& picture, std::string* error)
{
    Pdf417Symbol symbol;
    if (!EncodePdf417(data, options, symbol, error))
        return false;
    const int mw = std::max(1, options.moduleWidth);
    const int rh = mw * std::max(1, options.rowHeight);
    const int64_t width = int64_t(symbol.width) * mw, height = int64_t(symbol.rows) * rh;
    if (width * height > kMaxBarcodePixels) {
        if (error)
            *error = "the barcode picture is too large";
        return false;
    }
    // The rows as a 1-bit picture's bits (top-down, each padded to 16 bits; a set bit is
    // white, the second colour): each symbol row is packed once and repeated.
    const size_t stride = size_t((width + 15) / 16) * 2;
    std::vector<uint8_t> bits(stride * size_t(height), 0);
    for (int row = 0; row < symbol.rows; ++row) {
        uint8_t* first = bits.data() + stride * size_t(row) * size_t(rh);
        for (int col = 0; col < symbol.width; ++col)
            if (!symbol.Dark(row, col))
                for (int x = col * mw; x < (col + 1) * mw; ++x)
                    first[x / 8] |= uint8_t(0x80 >> (x & 7));
        for (int y = 1; y < rh; ++y)
            std::copy(first, first + stride, first + stride * size_t(y));
    }
    CBitmap out;
    if (!out.CreateBitmap(int(width), int(height), 1, 1, bits.data())) {
        if (error)
            *error = "the barcode picture is too large";
        return false;
    }
    picture = std::move(out);
    return true;
}

bool DrawPdf417(CDC& dc, const CRect& rect, std::string_view data, const Pdf417Options& options, std::string* error)
{
    Pdf417Symbol symbol;
    if (!EncodePdf417(data, options, symbol, error))
        return false;
    CBrush black(RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));
    dc.FillRect(rect, &white);
    // Module edges at rounded fractions of the rectangle, so the symbol fills it exactly
    // and adjacent modules meet without gaps.
    auto edgeX = [&](int col) { return rect.left + MulDiv(rect.Width(), col, symbol.width); };
    auto edgeY = [&](int row) { return rect.top + MulDiv(rect.Height(), row, symbol.rows); };
    for (int row = 0; row < symbol.rows; ++row) {
        int col = 0;
        while (col < symbol.width) {
            if (!symbol.Dark(row, col)) {
                ++col;
                continue;
            }
            const int start = col;
            while (col < symbol.width && symbol.Dark(row, col))
                ++col;
            dc.FillRect(CRect(edgeX(start), edgeY(row), edgeX(col), edgeY(row + 1)), &black);
        }
    }
    return true;
}

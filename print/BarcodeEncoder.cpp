/*
 * Collects text lines by row and turns them into one PDF417 symbol. AddData keeps the lines
 * sorted, and GetData joins them into the string that both outputs encode. GetBitmap sizes modules
 * from the stored resolution, whereas Draw ignores it and asks the device context. Settings are
 * read only at output, so they may be set before or after the data.
 */
#include "print/BarcodeEncoder.h"

#include "platform/draw/Barcode.h"
#include "platform/draw/DC.h"

#include <algorithm>
#include <cmath>

namespace {

// A symbol row is three modules high, the usual PDF417 proportion that readers expect.
constexpr int kRowHeight = 3;

int ModuleDots(double inches, int dpi)
{
    // Rounds up only from a fraction of about 0.6: 0.01 inch at 350 dpi gives 3.9, so 3 dots; at
    // 370 dpi 4.1, so 4.
    return std::max(1, static_cast<int>(inches * dpi + 0.4));
}

} // namespace

void CBarcodeEncoder::Reset()
{
    *this = CBarcodeEncoder();
}

void CBarcodeEncoder::AddData(int row, std::string_view text)
{
    // Lines are kept in row order; a line of a row already holding lines goes after them.
    auto at =
        std::upper_bound(m_lines.begin(), m_lines.end(), row, [](int r, const Line& line) { return r < line.row; });
    m_lines.insert(at, Line{row, std::string(text)});
}

std::string CBarcodeEncoder::GetData() const
{
    std::string data;
    for (const Line& line : m_lines) {
        // Compared by address, not by text, so an empty or repeated line still gets its separator.
        if (&line != &m_lines.front())
            data += '\n';
        data += line.text;
    }
    return data;
}

bool CBarcodeEncoder::GetBitmap(CBitmap& picture, std::string* error) const
{
    Pdf417Options options;
    options.errorLevel = m_errorLevel;
    options.columns = m_columns;
    options.moduleWidth = ModuleDots(m_xDimension, m_dpi);
    options.rowHeight = kRowHeight;
    return MakePdf417Bitmap(GetData(), options, picture, error);
}

bool CBarcodeEncoder::Draw(CDC& dc, double xInches, double yInches, std::string* error) const
{
    Pdf417Options options;
    options.errorLevel = m_errorLevel;
    options.columns = m_columns;
    Pdf417Symbol symbol;
    // Encoded here for the symbol's width and row count, which size the rectangle below.
    if (!EncodePdf417(GetData(), options, symbol, error))
        return false;
    const int dpiX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX));
    const int dpiY = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    // The printable area starts at the physical offsets from the paper's corner.
    const int left = static_cast<int>(std::lround(xInches * dpiX)) - dc.GetDeviceCaps(PHYSICALOFFSETX);
    const int top = static_cast<int>(std::lround(yInches * dpiY)) - dc.GetDeviceCaps(PHYSICALOFFSETY);
    const int module = ModuleDots(m_xDimension, dpiX);
    // Each axis uses its own resolution: at 600 x 300 dpi a 0.01 inch module is 6 dots wide and 9
    // high.
    const int rowHeight = ModuleDots(m_xDimension, dpiY) * kRowHeight;
    const int saved = dc.SaveDC();
    // The rectangle is in device dots, so the caller's mapping must not scale or shift it.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    const CRect rect(left, top, left + symbol.width * module, top + symbol.rows * rowHeight);
    const bool drawn = DrawPdf417(dc, rect, GetData(), options, error);
    dc.RestoreDC(saved);
    return drawn;
}

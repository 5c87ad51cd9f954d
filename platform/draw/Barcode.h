#pragma once
// Two-dimensional PDF417 barcodes for printed returns: the data (Windows-1252 bytes,
// taken as they are) encoded into a symbol of modules, as a 1-bit picture (black
// modules on white) or drawn straight into a rectangle of a context.

#include "platform/draw/Bitmap.h"
#include "platform/draw/DC.h"

#include <string>
#include <string_view>
#include <vector>

struct Pdf417Options
{
    int errorLevel = 2;  // error-correction level, 0 to 8
    int columns = 0;     // data columns, 1 to 30; 0 lets the encoder choose
    int moduleWidth = 1; // picture pixels per module across
    int rowHeight = 3;   // picture pixels per module row, in module widths
};

// The encoded symbol: rows of width modules, dark ones set.
struct Pdf417Symbol
{
    int rows = 0;
    int width = 0;
    std::vector<bool> modules; // row by row

    bool Dark(int row, int column) const { return modules[static_cast<size_t>(row) * width + column]; }
};

// False (with the encoder's reason) when the data cannot be encoded.
bool EncodePdf417(std::string_view data, const Pdf417Options& options, Pdf417Symbol& symbol,
                  std::string* error = nullptr);
// A 1-bit picture of the symbol: width x moduleWidth pixels across, rows x moduleWidth
// x rowHeight down; colour 0 black, colour 1 white.
bool MakePdf417Bitmap(std::string_view data, const Pdf417Options& options, CBitmap& picture,
                      std::string* error = nullptr);
// Draws the symbol stretched over rect (logical units of dc), each dark module a black
// rectangle.
bool DrawPdf417(CDC& dc, const CRect& rect, std::string_view data, const Pdf417Options& options,
                std::string* error = nullptr);

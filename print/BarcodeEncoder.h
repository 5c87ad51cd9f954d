#pragma once
// The two-dimensional barcode of a printed return page: data lines collected from the
// page's elements, encoded as one PDF417 symbol, handed out as a 1-bit picture at an
// output resolution or drawn straight onto a printer. The settings are the ones the
// page writer chooses per module (error level, narrowest module width, data columns).

#include "platform/draw/Bitmap.h"

#include <string>
#include <string_view>
#include <vector>

class CDC;

class CBarcodeEncoder
{
public:
    // The narrowest module when no width is set: 0.01 inch, 3 dots at 300 dots per inch.
    static constexpr double kDefaultXDimension = 0.01;

    // Forgets the data and puts every setting back to its default.
    void Reset();
    // Adds one data line at row (0-based); lines are encoded in row order, those of one
    // row in the order they came, separated by line feeds.
    void AddData(int row, std::string_view text);
    // Kept for the page writer's calls; the symbol has one mode.
    void SetMode(int mode) { m_mode = mode; }
    void SetErrorLevel(int level) { m_errorLevel = level; }
    void SetXDimension(double inches) { m_xDimension = inches; }
    void SetColumns(int columns) { m_columns = columns; }
    void SetResolution(int dotsPerInch) { m_dpi = dotsPerInch; }

    int GetErrorLevel() const { return m_errorLevel; }
    int GetColumns() const { return m_columns; }
    int GetResolution() const { return m_dpi; }
    // The narrowest module's width in inches.
    double GetModuleWidth() const { return m_xDimension; }
    // The data the symbol encodes.
    std::string GetData() const;
    bool HasData() const { return !m_lines.empty(); }

    // The symbol at the resolution: each module int(width x resolution + 0.4) dots wide
    // and three modules high; colour 0 black, colour 1 white. False (with the reason)
    // when there is no data or it cannot be encoded.
    bool GetBitmap(CBitmap& picture, std::string* error = nullptr) const;
    // Draws the symbol on a printer with its top-left corner x and y inches from the
    // paper's corner, modules as wide as the setting says at the printer's resolution.
    bool Draw(CDC& dc, double xInches, double yInches, std::string* error = nullptr) const;

private:
    struct Line
    {
        int row;
        std::string text;
    };
    std::vector<Line> m_lines;
    int m_mode = 0;
    int m_errorLevel = 2;
    double m_xDimension = kDefaultXDimension;
    int m_columns = 0;
    int m_dpi = 300;
};

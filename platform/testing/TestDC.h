#pragma once
// A context for tests of layout and drawing that must not depend on installed fonts:
// fixed, documented metrics, nothing drawn, every drawing call recorded in device units.
//
// The metrics of a font whose em height is E device units (a negative height, scaled by
// the mapping; a positive height is taken as the em too; 0 is 12 points): every byte
// is E/2 wide (at least 1; lfWidth when given), the ascent is 4E/5 (integer division),
// the descent E - ascent, no internal or external leading. So at MM_TEXT a font of
// height -16 measures 8 units a byte, cell 16, ascent 12, descent 4; the default font
// of a fresh context (the system font) is 16 high and measures 8 a byte.

#include "platform/draw/DC.h"

#include <vector>

struct DrawCall
{
    std::string op;      // "text", "fill", "fillpath", "stroke", "image", "invert"
    CRect bounds;        // device units
    CPoint origin;       // text: where the first byte's base line starts
    std::string text;    // text: the bytes drawn
    std::vector<int> xs; // text: where each byte starts across
    COLORREF color = 0;  // text colour, fill colour or pen colour
    int penWidth = 0;    // stroke: device units
    int fontHeight = 0;  // text: em height in device units
    int fontWeight = 0;  // text: FW_NORMAL or FW_BOLD
    CRect ink;           // text: the pixels the letters' outlines cover at least half of
                         // (blanks cover nothing); the cell when metrics are fixed
    // stroke, fillpath: the path's outlines, curves made into short straight edges
    std::vector<std::vector<CPoint>> outlines;
};

class CTestDC : public CDC
{
public:
    explicit CTestDC(int width = 1000, int height = 1000, int dpi = 96, bool printing = false);
    // With the real fonts' metrics (as drawn on an image of the same resolution), for
    // tests that compare the calls with pictures.
    struct RealFonts
    {};
    CTestDC(RealFonts, int width, int height, int dpi = 96);

    ~CTestDC() override;

    // Makes the context answer GetDeviceKind as that device does (a printing context is
    // a printer, another a screen, until told otherwise).
    void SetDeviceKind(DeviceKind kind);

    // The calls so far, in order.
    const std::vector<DrawCall>& Calls() const;
    std::vector<DrawCall> TextCalls() const;
    // The first text call whose text is text, or null.
    const DrawCall* FindText(std::string_view text) const;
    void ClearCalls();

private:
    mutable std::vector<DrawCall> m_calls;
    mutable size_t m_callsRead = 0; // the ops m_calls was read from
};

#pragma once
// Helpers for the drawing tests: looking at what a context drew.

#include "platform/draw/DCInternal.h"
#include "platform/draw/ImageDC.h"

#include <string>

// The smallest device rectangle holding every pixel that differs from background
// (empty when there is none), within area (the whole picture by default).
inline CRect InkBounds(CImageDC& dc, COLORREF background = RGB(255, 255, 255), CRect area = CRect())
{
    const QImage& image = *BitmapImage(dc.Bitmap());
    if (area.IsRectNull())
        area = CRect(0, 0, image.width(), image.height());
    const QRgb bg = qRgb(GetRValue(background), GetGValue(background), GetBValue(background));
    int l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (int y = std::max(0, area.top); y < std::min(image.height(), area.bottom); ++y)
        for (int x = std::max(0, area.left); x < std::min(image.width(), area.right); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (bg & 0xFFFFFF)) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x + 1);
                b = std::max(b, y + 1);
            }
    return l == INT32_MAX ? CRect() : CRect(l, t, r, b);
}

// How many pixels of area differ from background.
inline int InkCount(CImageDC& dc, CRect area, COLORREF background = RGB(255, 255, 255))
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const QRgb c = BitmapImage(dc.Bitmap())->pixel(x, y);
            if (RGB(qRed(c), qGreen(c), qBlue(c)) != PlainColor(background))
                ++n;
        }
    return n;
}

// Saves a picture for a person to look at when TAX_KEEP_DRAWINGS names a folder.
inline void KeepDrawing(CImageDC& dc, const std::string& name)
{
    if (const char* folder = std::getenv("TAX_KEEP_DRAWINGS"))
        dc.SavePng(std::string(folder) + "/" + name + ".png");
}

inline LOGFONT MakeLogFont(const char* face, int height, int weight = FW_NORMAL)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.SetFaceName(face);
    return lf;
}

#pragma once
// A memory context with its own picture: off-screen drawing, and what tests draw on to
// look at the result (SavePng) or check pixels (GetPixel).

#include "platform/draw/DC.h"

class CImageDC : public CDC
{
public:
    // A width x height picture filled with background, at dpi dots per inch.
    CImageDC(int width, int height, COLORREF background = RGB(255, 255, 255), int dpi = 96);
    ~CImageDC() override;

    CBitmap& Bitmap() { return m_bitmap; }
    const CBitmap& Bitmap() const { return m_bitmap; }
    int Width() const { return m_bitmap.Width(); }
    int Height() const { return m_bitmap.Height(); }
    bool SavePng(const std::string& path) const { return m_bitmap.SavePng(path); }

private:
    CBitmap m_bitmap;
};

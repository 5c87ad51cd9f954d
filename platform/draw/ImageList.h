#pragma once
// A list of small pictures of one size (tree and toolbar images), made from bitmap
// strips with a mask colour that becomes transparent.

#include "platform/draw/Bitmap.h"
#include "platform/draw/DC.h"

#include <vector>

class CImageList
{
public:
    // An empty list of cx x cy images; flags ILC_COLOR* | ILC_MASK (initial and grow
    // are accepted for the platform's sake; the list grows as needed).
    bool Create(int cx, int cy, UINT flags, int initial, int grow);
    // A list from a bitmap resource cut into cx-wide images; mask is the transparent
    // colour, or CLR_NONE.
    bool Create(const ResourceId& bitmap, int cx, int grow, COLORREF mask);
    void DeleteImageList();
    bool IsCreated() const { return m_cx > 0; }

    // Adds the images of a strip (its width divided into cx-wide pieces); pixels of the
    // mask colour become transparent when the list has a mask. Returns the index of the
    // first image added, -1 on failure.
    int Add(const CBitmap* bitmap, COLORREF mask);
    // The mask bitmap's white pixels are transparent.
    int Add(const CBitmap* bitmap, const CBitmap* mask);
    bool Remove(int index);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetImageSize() const { return CSize(m_cx, m_cy); }
    // The image (32-bit, transparent pixels with no alpha), for the window code.
    const CBitmap* GetImage(int index) const;
    // ILD_NORMAL or ILD_TRANSPARENT: masked pixels are left as they were (a list
    // without a mask draws every pixel).
    bool Draw(CDC* dc, int index, CPoint point, UINT style) const;

private:
    int m_cx = 0;
    int m_cy = 0;
    bool m_masked = false;
    std::vector<CBitmap> m_images;
};

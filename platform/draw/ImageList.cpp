/*
 * Cuts bitmap strips into equal pictures, each stored as its own 32-bit image whose masked pixels
 * are zero. Create fixes the size and must come before Add, which fails on a list without one.
 * Both Add forms use the same cutting loop; the mask-bitmap form then clears pixels in the pieces
 * just appended. Draw passes a stored picture to the context at its own size.
 */
#include "platform/draw/ImageList.h"

#include "platform/draw/DCInternal.h"

bool CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    (void)initial;
    (void)grow;
    if (cx <= 0 || cy <= 0)
        return false;
    m_cx = cx;
    m_cy = cy;
    m_masked = (flags & ILC_MASK) != 0;
    m_images.clear();
    return true;
}

bool CImageList::Create(const ResourceId& bitmap, int cx, int grow, COLORREF mask)
{
    CBitmap strip;
    if (!strip.LoadBitmap(bitmap) || cx <= 0)
        return false;
    if (!Create(cx, strip.Height(), mask == CLR_NONE ? ILC_COLOR24 : (ILC_COLOR24 | ILC_MASK), 0, grow))
        return false;
    return Add(&strip, mask) >= 0;
}

void CImageList::DeleteImageList()
{
    m_images.clear();
    m_cx = m_cy = 0;
}

int CImageList::Add(const CBitmap* bitmap, COLORREF mask)
{
    const QImage* source = bitmap ? BitmapImage(*bitmap) : nullptr;
    if (!IsCreated() || !source || source->width() < m_cx)
        return -1;
    const int first = GetImageCount();
    const QImage strip = source->convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask)) & 0x00FFFFFF;
    // Only whole pieces are taken: a strip 50 wide with m_cx 16 gives 3 images and drops the last
    // 2 columns.
    for (int x = 0; x + m_cx <= strip.width(); x += m_cx) {
        QImage piece(m_cx, m_cy, QImage::Format_ARGB32);
        // Rows below a strip shorter than m_cy keep this fill.
        piece.fill(Qt::transparent);
        for (int y = 0; y < std::min(m_cy, strip.height()); ++y) {
            const QRgb* from = reinterpret_cast<const QRgb*>(strip.constScanLine(y)) + x;
            QRgb* to = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int i = 0; i < m_cx; ++i)
                to[i] = (m_masked && mask != CLR_NONE && (from[i] & 0x00FFFFFF) == key) ? 0 : from[i];
        }
        CBitmap image;
        SetBitmapImage(image, piece);
        m_images.push_back(std::move(image));
    }
    return first;
}

int CImageList::Add(const CBitmap* bitmap, const CBitmap* mask)
{
    const int first = Add(bitmap, CLR_NONE);
    const QImage* m = mask ? BitmapImage(*mask) : nullptr;
    if (first < 0 || !m)
        return first;
    // Only the new images are touched; the third one of this call reads the mask from column 2 *
    // m_cx.
    for (int i = first; i < GetImageCount(); ++i) {
        QImage& image = *BitmapImage(m_images[i]);
        const int offset = (i - first) * m_cx;
        for (int y = 0; y < std::min(m_cy, m->height()); ++y)
            for (int x = 0; x < m_cx && offset + x < m->width(); ++x)
                if ((m->pixel(offset + x, y) & 0x00FFFFFF) == 0x00FFFFFF)
                    image.setPixel(x, y, 0);
    }
    return first;
}

bool CImageList::Remove(int index)
{
    // -1 empties the list but keeps its size, so Add still works; DeleteImageList clears the size
    // too.
    if (index == -1) {
        m_images.clear();
        return true;
    }
    if (index < 0 || index >= GetImageCount())
        return false;
    m_images.erase(m_images.begin() + index);
    return true;
}

// The pointer leads into m_images, so a later Add or Remove can invalidate it.
const CBitmap* CImageList::GetImage(int index) const
{
    return index >= 0 && index < GetImageCount() ? &m_images[index] : nullptr;
}

bool CImageList::Draw(CDC* dc, int index, CPoint point, UINT style) const
{
    (void)style;
    const CBitmap* image = GetImage(index);
    if (!dc || !image)
        return false;
    return dc->DrawBitmap(*image, point.x, point.y, m_cx, m_cy, 0, 0, m_cx, m_cy, kRopTransparent);
}

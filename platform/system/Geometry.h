/*
 * Value types for layout arithmetic: CSize is a distance, CPoint a position and CRect four edges.
 * Width, height and centre are computed from the edges on demand; moving a rectangle shifts
 * opposite edges together, while inflating moves them apart. Nothing orders the edges by itself:
 * right may be less than left until NormalizeRect is called, and the rectangle counts as empty
 * till then. Intersection and union build on that emptiness test. The arithmetic is plain int,
 * without overflow checks.
 */
#pragma once
// Points, sizes and rectangles in the platform's sense: integer coordinates, and
// rectangles that are half-open (the right and bottom edges are outside).

#include <algorithm>

struct CSize
{
    int cx = 0;
    int cy = 0;

    constexpr CSize() = default;
    constexpr CSize(int w, int h) : cx(w), cy(h) {}
    constexpr bool operator==(const CSize&) const = default;
    constexpr CSize operator+(CSize o) const { return {cx + o.cx, cy + o.cy}; }
    constexpr CSize operator-(CSize o) const { return {cx - o.cx, cy - o.cy}; }
};

struct CPoint
{
    int x = 0;
    int y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int px, int py) : x(px), y(py) {}
    constexpr bool operator==(const CPoint&) const = default;
    constexpr CPoint operator+(CSize s) const { return {x + s.cx, y + s.cy}; }
    constexpr CPoint operator-(CSize s) const { return {x - s.cx, y - s.cy}; }
    constexpr CPoint operator+(CPoint p) const { return {x + p.x, y + p.y}; }
    // The distance from p to this point, so a + (b - a) is b again.
    constexpr CSize operator-(CPoint p) const { return {x - p.x, y - p.y}; }
    constexpr CPoint operator-() const { return {-x, -y}; }
    constexpr void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    constexpr CPoint& operator+=(CSize s)
    {
        Offset(s.cx, s.cy);
        return *this;
    }
    constexpr CPoint& operator-=(CSize s)
    {
        Offset(-s.cx, -s.cy);
        return *this;
    }
};

struct CRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // Right and bottom are one past the last column and row inside: a width of 10 at x = 5 gives
    // the edges 5 and 15, holding 5 to 14.
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy)
    {}
    constexpr CRect(CPoint topLeft, CPoint bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y)
    {}
    constexpr bool operator==(const CRect&) const = default;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division drops the fraction towards zero: edges 0 and 5 give 2, and -5 and 0 give
    // -2.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Empty when it has no area (GDI's IsRectEmpty); null when all four are zero.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Neighbours that share an edge never both hold a point: x = 10 is outside 0 to 10 and inside
    // 10 to 20.
    constexpr bool PtInRect(CPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr bool EqualRect(const CRect& o) const { return *this == o; }

    constexpr void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void OffsetRect(CSize s) { OffsetRect(s.cx, s.cy); }
    constexpr void OffsetRect(CPoint p) { OffsetRect(p.x, p.y); }
    constexpr void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    constexpr void MoveToX(int x) { OffsetRect(x - left, 0); }
    constexpr void MoveToY(int y) { OffsetRect(0, y - top); }
    // Each side moves by dx or dy, so the width grows by 2 * dx; negative values shrink it and can
    // take the edges past each other.
    constexpr void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    constexpr void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    // Corners 10, 10 and 0, 0 become 0, 0 and 10, 10, after which the rectangle is no longer
    // empty.
    constexpr void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // Sets this to the overlap of a and b; an empty overlap gives the null rectangle.
    constexpr bool IntersectRect(const CRect& a, const CRect& b)
    {
        // Worked out in a local first, so that a or b may be this very rectangle, as in
        // operator&=. Across, 0 to 10 and 5 to 20 give 5 to 10; 0 to 5 and 5 to 9 only touch, and
        // give 5 to 5, which is empty.
        CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    // Sets this to the smallest rectangle holding a and b (empty ones are ignored).
    constexpr bool UnionRect(const CRect& a, const CRect& b)
    {
        // An empty operand is left out even if it has a position; otherwise a default rectangle
        // would stretch the union to the origin.
        if (a.IsRectEmpty() && b.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        if (a.IsRectEmpty()) {
            *this = b;
            return true;
        }
        if (b.IsRectEmpty()) {
            *this = a;
            return true;
        }
        // The arguments are computed before SetRect writes an edge, so a or b may be this
        // rectangle, as in operator|=.
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
        return true;
    }
    constexpr CRect& operator&=(const CRect& o)
    {
        IntersectRect(*this, o);
        return *this;
    }
    constexpr CRect& operator|=(const CRect& o)
    {
        UnionRect(*this, o);
        return *this;
    }
    constexpr CRect operator&(const CRect& o) const
    {
        CRect r;
        r.IntersectRect(*this, o);
        return r;
    }
    constexpr CRect operator|(const CRect& o) const
    {
        CRect r;
        r.UnionRect(*this, o);
        return r;
    }
};

// a * b / c with a 64-bit product, rounded half away from zero; -1 when c is zero or
// the result does not fit in 32 bits (the platform's MulDiv).
int MulDiv(int a, int b, int c);

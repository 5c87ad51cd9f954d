#include "resources/artwork/Canvas.h"

#include "platform/draw/Bitmap.h"
#include "platform/draw/ImageDC.h"
#include "platform/draw/MeasureDC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

namespace artwork {

namespace {

// Samples per pixel side on smooth edges: 16 samples give edges within 1/16 of a pixel.
constexpr int kSamples = 4;

void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "artwork: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The file header and the 40-byte information header of a bottom-up picture.
std::vector<uint8_t> BmpHeaders(int width, int height, int bits, uint32_t tableEntries, uint32_t imageSize)
{
    const uint32_t offset = 14 + 40 + tableEntries * 4;
    std::vector<uint8_t> v;
    v.push_back('B');
    v.push_back('M');
    Put32(v, offset + imageSize);
    Put32(v, 0);
    Put32(v, offset);
    Put32(v, 40);
    Put32(v, static_cast<uint32_t>(width));
    Put32(v, static_cast<uint32_t>(height));
    Put16(v, 1);
    Put16(v, static_cast<uint32_t>(bits));
    Put32(v, 0); // uncompressed
    Put32(v, imageSize);
    Put32(v, 2835); // 72 dots per inch, in dots per metre
    Put32(v, 2835);
    Put32(v, tableEntries);
    Put32(v, 0);
    return v;
}

CBitmap ToBitmap(const std::vector<Color>& pixels, int width, int height)
{
    std::vector<uint8_t> dib;
    Put32(dib, 40);
    Put32(dib, static_cast<uint32_t>(width));
    Put32(dib, static_cast<uint32_t>(-height)); // top-down
    Put16(dib, 1);
    Put16(dib, 32);
    for (int i = 0; i < 6; ++i)
        Put32(dib, 0);
    for (const Color& c : pixels) {
        dib.push_back(c.b);
        dib.push_back(c.g);
        dib.push_back(c.r);
        dib.push_back(0);
    }
    CBitmap bitmap;
    bitmap.LoadFromPackedDib(dib.data(), dib.size());
    return bitmap;
}

LOGFONT ToLogFont(const Font& font)
{
    LOGFONT lf;
    lf.SetFaceName(font.face);
    lf.lfHeight = font.height;
    lf.lfWeight = font.weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    return lf;
}

double Distance(double x0, double y0, double x1, double y1)
{
    return std::hypot(x1 - x0, y1 - y0);
}

double SegmentDistance(double px, double py, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return Distance(px, py, x0 + t * dx, y0 + t * dy);
}

// Median cut: splits the box of colours with the widest channel range at its median
// until there are as many boxes as palette entries; each box's mean is one entry.
std::vector<Color> MakePalette(const std::vector<Color>& pixels, size_t entries)
{
    std::map<uint32_t, uint32_t> counts;
    for (const Color& c : pixels)
        ++counts[(static_cast<uint32_t>(c.r) << 16) | (c.g << 8) | c.b];
    struct Weighted
    {
        Color c;
        uint32_t n;
    };
    std::vector<Weighted> colours;
    for (const auto& [key, n] : counts)
        colours.push_back({Color((key >> 16) & 0xFF, (key >> 8) & 0xFF, key & 0xFF), n});
    if (colours.size() <= entries) {
        std::vector<Color> palette;
        for (const auto& w : colours)
            palette.push_back(w.c);
        return palette;
    }
    struct Box
    {
        size_t begin, end;
    };
    auto channel = [](const Color& c, int i) { return i == 0 ? c.r : i == 1 ? c.g : c.b; };
    auto widest = [&](const Box& b, int& range) {
        int best = 0;
        range = -1;
        for (int i = 0; i < 3; ++i) {
            int lo = 255, hi = 0;
            for (size_t k = b.begin; k < b.end; ++k) {
                lo = std::min<int>(lo, channel(colours[k].c, i));
                hi = std::max<int>(hi, channel(colours[k].c, i));
            }
            if (hi - lo > range) {
                range = hi - lo;
                best = i;
            }
        }
        return best;
    };
    std::vector<Box> boxes{{0, colours.size()}};
    while (boxes.size() < entries) {
        size_t pick = boxes.size();
        int pickRange = 0;
        int pickChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int range;
            const int ch = widest(boxes[i], range);
            if (range > pickRange) {
                pickRange = range;
                pick = i;
                pickChannel = ch;
            }
        }
        if (pick == boxes.size())
            break;
        Box b = boxes[pick];
        std::sort(colours.begin() + static_cast<long>(b.begin), colours.begin() + static_cast<long>(b.end),
                  [&](const Weighted& x, const Weighted& y) {
                      return channel(x.c, pickChannel) < channel(y.c, pickChannel);
                  });
        uint64_t total = 0;
        for (size_t k = b.begin; k < b.end; ++k)
            total += colours[k].n;
        uint64_t running = 0;
        size_t split = b.begin + 1;
        for (size_t k = b.begin; k < b.end - 1; ++k) {
            running += colours[k].n;
            split = k + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[pick] = {b.begin, split};
        boxes.push_back({split, b.end});
    }
    std::vector<Color> palette;
    for (const Box& b : boxes) {
        double r = 0, g = 0, bl = 0, n = 0;
        for (size_t k = b.begin; k < b.end; ++k) {
            r += colours[k].c.r * double(colours[k].n);
            g += colours[k].c.g * double(colours[k].n);
            bl += colours[k].c.b * double(colours[k].n);
            n += colours[k].n;
        }
        palette.emplace_back(int(std::lround(r / n)), int(std::lround(g / n)), int(std::lround(bl / n)));
    }
    return palette;
}

} // namespace

Color Mix(Color a, Color b, double t)
{
    auto ch = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return Color(ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b));
}

// ---- Shapes ----

Shape Rect(double left, double top, double right, double bottom)
{
    return {[=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; }, left, top, right,
            bottom};
}

Shape RoundRect(double left, double top, double right, double bottom, double radius)
{
    return {[=](double x, double y) {
                if (x < left || x >= right || y < top || y >= bottom)
                    return false;
                const double cx = std::clamp(x, left + radius, right - radius);
                const double cy = std::clamp(y, top + radius, bottom - radius);
                return Distance(x, y, cx, cy) <= radius;
            },
            left, top, right, bottom};
}

Shape Circle(double cx, double cy, double radius)
{
    return {[=](double x, double y) { return Distance(x, y, cx, cy) <= radius; }, cx - radius, cy - radius, cx + radius,
            cy + radius};
}

Shape Ellipse(double left, double top, double right, double bottom)
{
    const double cx = (left + right) / 2, cy = (top + bottom) / 2, rx = (right - left) / 2, ry = (bottom - top) / 2;
    return {[=](double x, double y) {
                const double u = (x - cx) / rx, v = (y - cy) / ry;
                return u * u + v * v <= 1.0;
            },
            left, top, right, bottom};
}

Shape Segment(double x0, double y0, double x1, double y1, double width)
{
    const double h = width / 2;
    return {[=](double x, double y) { return SegmentDistance(x, y, x0, y0, x1, y1) <= h; }, std::min(x0, x1) - h,
            std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h};
}

Shape Polyline(const std::vector<std::pair<double, double>>& points, double width)
{
    Shape s = Segment(points[0].first, points[0].second, points[0].first, points[0].second, width);
    for (size_t i = 1; i < points.size(); ++i)
        s = Union(s, Segment(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second, width));
    return s;
}

Shape Polygon(const std::vector<std::pair<double, double>>& points)
{
    double l = points[0].first, t = points[0].second, r = l, b = t;
    for (const auto& [x, y] : points) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
    }
    return {[points](double x, double y) {
                bool inside = false;
                for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const auto [xi, yi] = points[i];
                    const auto [xj, yj] = points[j];
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                        inside = !inside;
                }
                return inside;
            },
            l, t, r, b};
}

Shape Union(Shape a, Shape b)
{
    const double l = std::min(a.left, b.left), t = std::min(a.top, b.top), r = std::max(a.right, b.right),
                 bt = std::max(a.bottom, b.bottom);
    return {[a = std::move(a.contains), b = std::move(b.contains)](double x, double y) { return a(x, y) || b(x, y); },
            l, t, r, bt};
}

Shape Minus(Shape a, Shape b)
{
    const double l = a.left, t = a.top, r = a.right, bt = a.bottom;
    return {[a = std::move(a.contains), b = std::move(b.contains)](double x, double y) { return a(x, y) && !b(x, y); },
            l, t, r, bt};
}

Shape Intersect(Shape a, Shape b)
{
    const double l = std::max(a.left, b.left), t = std::max(a.top, b.top), r = std::min(a.right, b.right),
                 bt = std::min(a.bottom, b.bottom);
    return {[a = std::move(a.contains), b = std::move(b.contains)](double x, double y) { return a(x, y) && b(x, y); },
            l, t, r, bt};
}

Shape Ring(double cx, double cy, double outer, double inner)
{
    return Minus(Circle(cx, cy, outer), Circle(cx, cy, inner));
}

Paint Solid(Color c)
{
    return [c](double, double) { return c; };
}

Paint VerticalGradient(double y0, Color top, double y1, Color bottom)
{
    return [=](double, double y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0, 1.0)); };
}

// ---- Canvas ----

Canvas::Canvas(int width, int height, Color background)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, background)
{}

Color Canvas::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return Color();
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Canvas::SetPixel(int x, int y, Color c)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<size_t>(y) * m_width + x] = c;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, double opacity)
{
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.top)) - 1);
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(shape.right)) + 1);
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(shape.bottom)) + 1);
    const int n = m_crisp ? 1 : kSamples;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int inside = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx)
                    inside += shape.contains(x + (sx + 0.5) / n, y + (sy + 0.5) / n) ? 1 : 0;
            if (!inside)
                continue;
            const double cover = double(inside) / (n * n) * opacity;
            const Color c = paint(x + 0.5, y + 0.5);
            SetPixel(x, y, Mix(Pixel(x, y), c, cover));
        }
}

void Canvas::PixelArt(int x, int y, const std::vector<std::string>& art,
                      const std::vector<std::pair<char, Color>>& legend)
{
    for (size_t row = 0; row < art.size(); ++row)
        for (size_t col = 0; col < art[row].size(); ++col)
            for (const auto& [ch, color] : legend)
                if (art[row][col] == ch)
                    SetPixel(x + static_cast<int>(col), y + static_cast<int>(row), color);
}

std::pair<int, int> Canvas::Measure(const std::string& text, const Font& font)
{
    CScreenDC dc;
    CFont f;
    f.CreateFontIndirect(ToLogFont(font));
    dc.SelectObject(&f);
    const CSize size = dc.GetTextExtent(text);
    return {size.cx, size.cy};
}

void Canvas::Text(int x, int y, const std::string& text, const Font& font, Color color)
{
    CImageDC dc(m_width, m_height);
    const CBitmap picture = ToBitmap(m_pixels, m_width, m_height);
    dc.DrawBitmap(picture, 0, 0);
    CFont f;
    f.CreateFontIndirect(ToLogFont(font));
    dc.SelectObject(&f);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(color.r, color.g, color.b));
    dc.TextOut(x, y, text);
    for (int py = 0; py < m_height; ++py)
        for (int px = 0; px < m_width; ++px) {
            const COLORREF c = dc.Bitmap().GetPixel(px, py);
            SetPixel(px, py, Color(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
}

void Canvas::TextCentered(int left, int top, int right, int bottom, const std::string& text, const Font& font,
                          Color color)
{
    const auto [w, h] = Measure(text, font);
    Text(left + (right - left - w) / 2, top + (bottom - top - h) / 2, text, font, color);
}

void Canvas::Paste(const Canvas& from, int x, int y)
{
    for (int py = 0; py < from.m_height; ++py)
        for (int px = 0; px < from.m_width; ++px)
            SetPixel(x + px, y + py, from.Pixel(px, py));
}

bool Canvas::Save24(const std::string& path) const
{
    const uint32_t stride = (static_cast<uint32_t>(m_width) * 3 + 3) & ~3u;
    std::vector<uint8_t> file = BmpHeaders(m_width, m_height, 24, 0, stride * m_height);
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x) {
            const Color c = Pixel(x, y);
            file.push_back(c.b);
            file.push_back(c.g);
            file.push_back(c.r);
        }
        for (uint32_t pad = m_width * 3u; pad < stride; ++pad)
            file.push_back(0);
    }
    return WriteFile(path, file);
}

bool Canvas::Save8(const std::string& path) const
{
    std::vector<Color> palette = MakePalette(m_pixels, 256);
    palette.resize(256);
    std::map<uint32_t, uint8_t> nearest;
    auto indexOf = [&](Color c) {
        const uint32_t key = (static_cast<uint32_t>(c.r) << 16) | (c.g << 8) | c.b;
        if (auto it = nearest.find(key); it != nearest.end())
            return it->second;
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < 256; ++i) {
            const long dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        nearest[key] = static_cast<uint8_t>(best);
        return static_cast<uint8_t>(best);
    };
    const uint32_t stride = (static_cast<uint32_t>(m_width) + 3) & ~3u;
    std::vector<uint8_t> file = BmpHeaders(m_width, m_height, 8, 256, stride * m_height);
    for (const Color& c : palette) {
        file.push_back(c.b);
        file.push_back(c.g);
        file.push_back(c.r);
        file.push_back(0);
    }
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x)
            file.push_back(indexOf(Pixel(x, y)));
        for (uint32_t pad = m_width; pad < stride; ++pad)
            file.push_back(0);
    }
    return WriteFile(path, file);
}

} // namespace artwork

#pragma once
// The drawing surface of the skin's artwork: a picture in memory that shapes are painted
// on with smooth (sampled) edges, or crisp ones for pictures with a key colour, and that
// text is written on with the program's own fonts. Saved as a .bmp file of 24 bits, or
// of 8 bits with a palette made from the picture's colours.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artwork {

struct Color
{
    uint8_t r = 0, g = 0, b = 0;
    constexpr Color() = default;
    constexpr Color(int red, int green, int blue)
        : r(static_cast<uint8_t>(red)), g(static_cast<uint8_t>(green)), b(static_cast<uint8_t>(blue))
    {}
    constexpr bool operator==(const Color&) const = default;
};

// a + (b - a) * t, per channel.
Color Mix(Color a, Color b, double t);

// A region of the plane: whether a point lies in it, and a box around it.
struct Shape
{
    std::function<bool(double x, double y)> contains;
    double left = 0, top = 0, right = 0, bottom = 0;
};

Shape RoundRect(double left, double top, double right, double bottom, double radius);
Shape Rect(double left, double top, double right, double bottom);
Shape Circle(double cx, double cy, double radius);
Shape Ellipse(double left, double top, double right, double bottom);
// A band radius wide round the segment (a stroke with round ends).
Shape Segment(double x0, double y0, double x1, double y1, double width);
// A stroke through the points (round joins).
Shape Polyline(const std::vector<std::pair<double, double>>& points, double width);
Shape Polygon(const std::vector<std::pair<double, double>>& points);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
// The outline of a shape, width wide inside its edge (a shape minus the shape shrunk).
Shape Ring(double cx, double cy, double outer, double inner);

// What a shape is filled with at a point.
using Paint = std::function<Color(double x, double y)>;
Paint Solid(Color c);
// From top at y0 to bottom at y1.
Paint VerticalGradient(double y0, Color top, double y1, Color bottom);

struct Font
{
    std::string face = "Arial";
    int height = -11; // pixels; negative: the em height
    int weight = 400;
};

class Canvas
{
public:
    Canvas(int width, int height, Color background);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Crisp edges: each pixel is in or out (pictures with a key colour must not blend
    // into it). Smooth by default.
    void SetCrisp(bool crisp) { m_crisp = crisp; }

    void Fill(const Shape& shape, const Paint& paint, double opacity = 1.0);
    void Fill(const Shape& shape, Color color, double opacity = 1.0) { Fill(shape, Solid(color), opacity); }
    // Pixels by a legend: each character of art is one pixel from (x, y); a character
    // not in the legend leaves the pixel as it is.
    void PixelArt(int x, int y, const std::vector<std::string>& art, const std::vector<std::pair<char, Color>>& legend);

    // Text with its top-left corner at x, y. Measure gives its width and height.
    void Text(int x, int y, const std::string& text, const Font& font, Color color);
    // Centred in the box left..right, top..bottom.
    void TextCentered(int left, int top, int right, int bottom, const std::string& text, const Font& font, Color color);
    static std::pair<int, int> Measure(const std::string& text, const Font& font);

    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Copies another picture in at x, y.
    void Paste(const Canvas& from, int x, int y);

    // A 24-bit .bmp file; false with a message on failure.
    bool Save24(const std::string& path) const;
    // An 8-bit .bmp with a palette of at most 256 of the picture's colours (the closest
    // where it holds more).
    bool Save8(const std::string& path) const;

private:
    int m_width;
    int m_height;
    bool m_crisp = false;
    std::vector<Color> m_pixels;
};

} // namespace artwork

#include "resources/artwork/Icons.h"

#include "resources/artwork/Theme.h"

#include <cmath>

namespace artwork {

IconColors NormalIcon(Color accent)
{
    return {kBrandDark, accent, kWhite};
}

IconColors DisabledIcon()
{
    return {Color(168, 172, 180), Color(186, 190, 197), Color(246, 247, 248)};
}

IconColors LightIcon(Color accent)
{
    return {kWhite, accent, Color(214, 230, 250)};
}

namespace {

// Coordinates of the 20-unit design grid in the picture.
struct Grid
{
    double x, y, s;
    double X(double u) const { return x + u * s / 20.0; }
    double Y(double v) const { return y + v * s / 20.0; }
    double L(double d) const { return d * s / 20.0; }
    Shape R(double l, double t, double r, double b, double radius = 0) const
    {
        return radius > 0 ? RoundRect(X(l), Y(t), X(r), Y(b), L(radius)) : Rect(X(l), Y(t), X(r), Y(b));
    }
    Shape C(double cx, double cy, double r) const { return Circle(X(cx), Y(cy), L(r)); }
    Shape Seg(double a, double b, double c, double d, double w) const { return Segment(X(a), Y(b), X(c), Y(d), L(w)); }
    Shape Poly(std::initializer_list<std::pair<double, double>> pts) const
    {
        std::vector<std::pair<double, double>> out;
        for (auto [u, v] : pts)
            out.emplace_back(X(u), Y(v));
        return Polygon(out);
    }
    Shape Line(std::initializer_list<std::pair<double, double>> pts, double w) const
    {
        std::vector<std::pair<double, double>> out;
        for (auto [u, v] : pts)
            out.emplace_back(X(u), Y(v));
        return Polyline(out, L(w));
    }
};

// A filled shape with an outline of width w inside its edge.
void Outlined(Canvas& c, const Shape& outer, const Shape& inner, Color line, Color fill)
{
    c.Fill(outer, line);
    c.Fill(inner, fill);
}

// A page with a folded corner and text lines.
void Page(Canvas& c, const Grid& g, double l, double t, double r, double b, const IconColors& k, int lines)
{
    const double fold = 4;
    Outlined(c, g.Poly({{l, t}, {r - fold, t}, {r, t + fold}, {r, b}, {l, b}}),
             g.Poly({{l + 1.3, t + 1.3},
                     {r - fold - 0.5, t + 1.3},
                     {r - 1.3, t + fold + 0.5},
                     {r - 1.3, b - 1.3},
                     {l + 1.3, b - 1.3}}),
             k.line, k.paper);
    c.Fill(g.Poly({{r - fold - 0.5, t}, {r, t + fold + 0.5}, {r - fold - 0.5, t + fold + 0.5}}), k.line);
    for (int i = 0; i < lines; ++i) {
        const double y = t + 6 + i * 2.6;
        if (y > b - 2.5)
            break;
        c.Fill(g.R(l + 3, y, r - (i % 2 ? 5 : 3), y + 1.2), k.accent);
    }
}

void Arrow(Canvas& c, const Grid& g, bool left, const IconColors& k)
{
    c.Fill(g.C(10, 10, 9), k.line);
    c.Fill(g.C(10, 10, 7.6), k.accent);
    const double d = left ? -1 : 1;
    c.Fill(g.Line({{10 - 4 * d, 10}, {10 + 4 * d, 10}}, 2.4), k.paper);
    c.Fill(g.Line({{10 + 0.2 * d, 5.6}, {10 + 4.4 * d, 10}, {10 + 0.2 * d, 14.4}}, 2.4), k.paper);
}

void Chevron(Canvas& c, const Grid& g, bool left, const IconColors& k)
{
    const double d = left ? -1 : 1;
    c.Fill(g.Line({{10 - 2.5 * d, 4}, {10 + 3.5 * d, 10}, {10 - 2.5 * d, 16}}, 3.2), k.line);
}

void Glass(Canvas& c, const Grid& g, const IconColors& k)
{
    c.Fill(g.Seg(12.5, 12.5, 17.5, 17.5, 3.6), k.line);
    c.Fill(Ring(g.X(8.5), g.Y(8.5), g.L(6.8), g.L(5.0)), k.line);
    c.Fill(g.C(8.5, 8.5, 5.0), k.paper);
}

void Printer(Canvas& c, const Grid& g, const IconColors& k)
{
    Outlined(c, g.R(5, 1.5, 15, 9), g.R(6.2, 2.7, 13.8, 9), k.line, k.paper);
    Outlined(c, g.R(1.5, 7, 18.5, 15, 1.8), g.R(2.7, 8.2, 17.3, 13.8, 1), k.line, k.accent);
    c.Fill(g.C(15.3, 10.2, 0.9), k.paper);
    Outlined(c, g.R(5, 12, 15, 18.5), g.R(6.2, 13.2, 13.8, 17.3), k.line, k.paper);
    c.Fill(g.R(7.3, 14.3, 12.7, 15), k.line);
    c.Fill(g.R(7.3, 16, 11, 16.7), k.line);
}

void Bubble(Canvas& c, const Grid& g, double l, double t, double r, double b, bool tailLeft, const IconColors& k,
            Color fill)
{
    const double tx = tailLeft ? l + 3 : r - 3;
    const double dir = tailLeft ? 1 : -1;
    Shape outer = Union(g.R(l, t, r, b, 3), g.Poly({{tx, b - 1}, {tx + 4 * dir, b - 1}, {tx - 1 * dir, b + 3.5}}));
    Shape inner = Union(g.R(l + 1.3, t + 1.3, r - 1.3, b - 1.3, 2),
                        g.Poly({{tx + 0.9 * dir, b - 1.4}, {tx + 3 * dir, b - 1.4}, {tx + 0.1 * dir, b + 1.3}}));
    Outlined(c, outer, inner, k.line, fill);
}

} // namespace

void DrawIcon(Canvas& c, Icon icon, double x, double y, double size, const IconColors& k)
{
    const Grid g{x, y, size};
    const Font bold{"Arial", -static_cast<int>(std::lround(size * 0.62)), 900};
    switch (icon) {
    case Icon::Back:
    case Icon::Forward:
        Arrow(c, g, icon == Icon::Back, k);
        break;
    case Icon::Previous:
    case Icon::Next:
        Chevron(c, g, icon == Icon::Previous, k);
        break;
    case Icon::Questions:
        Bubble(c, g, 7, 6, 19, 14.5, false, k, k.paper);
        Bubble(c, g, 1, 1.5, 13.5, 10.5, true, k, k.accent);
        c.TextCentered(static_cast<int>(g.X(1)), static_cast<int>(g.Y(1.2)), static_cast<int>(g.X(13.5)),
                       static_cast<int>(g.Y(10.8)), "?", Font{"Arial", -static_cast<int>(size * 0.45), 900}, k.paper);
        break;
    case Icon::Forms:
        Page(c, g, 6, 1, 18, 15, k, 3);
        Page(c, g, 2, 4, 14, 19, k, 4);
        break;
    case Icon::Form:
    case Icon::Open:
        Page(c, g, 3.5, 1, 16.5, 19, k, 5);
        if (icon == Icon::Open) {
            c.Fill(g.C(15, 15, 5), k.line);
            c.Fill(g.C(15, 15, 3.8), k.accent);
            c.Fill(g.Line({{13.2, 15}, {16.8, 15}}, 1.6), k.paper);
            c.Fill(g.Line({{15.2, 13.2}, {17, 15}, {15.2, 16.8}}, 1.6), k.paper);
        }
        break;
    case Icon::Save:
        Outlined(c, g.Poly({{2, 2}, {15.5, 2}, {18, 4.5}, {18, 18}, {2, 18}}),
                 g.Poly({{3.2, 3.2}, {15, 3.2}, {16.8, 5}, {16.8, 16.8}, {3.2, 16.8}}), k.line, k.accent);
        Outlined(c, g.R(5.5, 2, 14.5, 8), g.R(6.7, 3.2, 13.3, 8), k.line, k.paper);
        c.Fill(g.R(11, 3.6, 12.6, 6.8), k.line);
        Outlined(c, g.R(5, 11, 15, 18), g.R(6.2, 12.2, 13.8, 18), k.line, k.paper);
        break;
    case Icon::Alert:
        c.Fill(Union(g.Line({{10, 2}, {18.6, 17.2}, {1.4, 17.2}, {10, 2}}, 2.6),
                     g.Poly({{10, 2}, {18.6, 17.2}, {1.4, 17.2}})),
               k.line);
        c.Fill(g.Poly({{10, 4.6}, {16.8, 16.2}, {3.2, 16.2}}), k.accent);
        c.Fill(g.Seg(10, 7.8, 10, 11.8, 2.2), k.line);
        c.Fill(g.C(10, 14.2, 1.2), k.line);
        break;
    case Icon::EFile:
        Outlined(c, g.R(1, 4, 19, 16, 1.5), g.R(2.3, 5.3, 17.7, 14.7, 0.8), k.line, k.paper);
        c.Fill(g.Line({{2.5, 5.5}, {10, 11}, {17.5, 5.5}}, 1.4), k.line);
        c.Fill(g.C(15.5, 15.5, 4.5), k.line);
        c.Fill(g.C(15.5, 15.5, 3.4), k.accent);
        c.Fill(g.Line({{13.6, 15.6}, {15.1, 17}, {17.6, 14}}, 1.4), k.paper);
        break;
    case Icon::Print:
        Printer(c, g, k);
        break;
    case Icon::Help:
        c.Fill(g.C(10, 10, 9), k.line);
        c.Fill(g.C(10, 10, 7.6), k.accent);
        c.TextCentered(static_cast<int>(g.X(0)), static_cast<int>(g.Y(0.5)), static_cast<int>(g.X(20)),
                       static_cast<int>(g.Y(20)), "?", bold, k.paper);
        break;
    case Icon::Contents:
        Outlined(c, g.Poly({{1, 4}, {10, 6}, {19, 4}, {19, 17}, {10, 19}, {1, 17}}),
                 g.Poly({{2.3, 5.5}, {9.4, 7.2}, {9.4, 17.4}, {2.3, 15.8}}), k.line, k.paper);
        c.Fill(g.Poly({{10.6, 7.2}, {17.7, 5.5}, {17.7, 15.8}, {10.6, 17.4}}), k.paper);
        for (int i = 0; i < 3; ++i) {
            c.Fill(g.Seg(3.8, 8.6 + i * 2.6, 8, 9.6 + i * 2.6, 1), k.accent);
            c.Fill(g.Seg(12, 9.6 + i * 2.6, 16.2, 8.6 + i * 2.6, 1), k.accent);
        }
        break;
    case Icon::Index:
        Page(c, g, 3.5, 1, 16.5, 19, {k.line, k.paper, k.paper}, 0);
        for (int i = 0; i < 4; ++i) {
            c.Fill(g.C(6.6, 6.8 + i * 3.2, 0.9), k.accent);
            c.Fill(g.R(8.6, 6.2 + i * 3.2, 14, 7.4 + i * 3.2), k.line);
        }
        break;
    case Icon::Search:
    case Icon::ZoomIn:
    case Icon::ZoomOut:
        Glass(c, g, k);
        if (icon != Icon::Search)
            c.Fill(g.Seg(6, 8.5, 11, 8.5, 1.6), k.accent);
        if (icon == Icon::ZoomIn)
            c.Fill(g.Seg(8.5, 6, 8.5, 11, 1.6), k.accent);
        if (icon == Icon::Search)
            c.Fill(Ring(g.X(8.5), g.Y(8.5), g.L(3.6), g.L(2.6)), k.accent, 0.6);
        break;
    case Icon::Delete:
        c.Fill(g.C(10, 10, 9), k.line);
        c.Fill(g.C(10, 10, 7.6), k.accent);
        c.Fill(g.Seg(6.5, 6.5, 13.5, 13.5, 2.6), k.paper);
        c.Fill(g.Seg(13.5, 6.5, 6.5, 13.5, 2.6), k.paper);
        break;
    case Icon::History:
        c.Fill(g.C(10, 10, 9), k.line);
        c.Fill(g.C(10, 10, 7.6), k.paper);
        for (int i = 0; i < 12; ++i) {
            const double a = i * 3.14159265 / 6;
            c.Fill(
                g.Seg(10 + 6.4 * std::cos(a), 10 + 6.4 * std::sin(a), 10 + 7 * std::cos(a), 10 + 7 * std::sin(a), 0.9),
                k.line);
        }
        c.Fill(g.Line({{10, 4.6}, {10, 10}, {13.8, 12.2}}, 1.8), k.accent);
        c.Fill(g.C(10, 10, 1.3), k.line);
        break;
    case Icon::Expert:
        c.Fill(g.C(10, 8, 7), k.line);
        c.Fill(g.C(10, 8, 5.7), k.accent);
        c.Fill(g.R(6.8, 12, 13.2, 15.5), k.accent);
        c.Fill(g.R(6.6, 14.6, 13.4, 16.2, 0.8), k.line);
        c.Fill(g.R(7.2, 16.8, 12.8, 18.6, 0.9), k.line);
        c.Fill(g.Seg(7.6, 6.8, 9.2, 4.8, 1.4), k.paper, 0.85);
        break;
    case Icon::Instructions:
        Outlined(c, g.R(3, 1, 17, 19, 1.5), g.R(4.3, 2.3, 15.7, 17.7, 0.8), k.line, k.accent);
        c.Fill(g.R(5.8, 2.3, 7, 17.7), k.line, 0.35);
        c.Fill(g.C(11, 6, 1.5), k.paper);
        c.Fill(g.R(9.7, 8.6, 12.3, 15.2, 0.6), k.paper);
        break;
    case Icon::SiteMap:
        Outlined(c, g.R(6.5, 1, 13.5, 6.5, 1.2), g.R(7.7, 2.2, 12.3, 5.3, 0.6), k.line, k.accent);
        c.Fill(g.Line({{10, 6.5}, {10, 9.5}}, 1.4), k.line);
        c.Fill(g.Line({{3.8, 12.5}, {3.8, 9.5}, {16.2, 9.5}, {16.2, 12.5}}, 1.4), k.line);
        c.Fill(g.Line({{10, 9.5}, {10, 12.5}}, 1.4), k.line);
        for (double cx : {3.8, 10.0, 16.2})
            Outlined(c, g.R(cx - 3.2, 12.5, cx + 3.2, 18.5, 1.2), g.R(cx - 2, 13.7, cx + 2, 17.3, 0.6), k.line,
                     k.paper);
        break;
    case Icon::Maximize:
        Outlined(c, g.R(3, 3, 17, 17, 1.2), g.R(4.3, 6.5, 15.7, 15.7), k.line, k.paper);
        c.Fill(g.Line({{7, 13}, {13, 9}}, 1.5), k.accent);
        c.Fill(g.Line({{9.8, 9}, {13, 9}, {13, 12}}, 1.5), k.accent);
        break;
    case Icon::Restore:
        Outlined(c, g.R(3, 3, 17, 17, 1.2), g.R(4.3, 6.5, 15.7, 15.7), k.line, k.paper);
        c.Fill(g.Line({{13, 9}, {7, 13}}, 1.5), k.accent);
        c.Fill(g.Line({{10.2, 13}, {7, 13}, {7, 10}}, 1.5), k.accent);
        break;
    case Icon::Close:
        c.Fill(g.Seg(5.5, 5.5, 14.5, 14.5, 2.6), k.line);
        c.Fill(g.Seg(14.5, 5.5, 5.5, 14.5, 2.6), k.line);
        break;
    }
}

} // namespace artwork

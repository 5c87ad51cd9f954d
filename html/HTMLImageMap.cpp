#include "html/HTMLImageMap.h"

#include "html/DrawHelpers.h"
#include "html/HTMLTokenizer.h"
#include "html/MarkupTables.h"
#include "platform/draw/Bitmap.h"
#include "platform/system/Text.h"

#include <cstdlib>

void CHTMLImageMap::AddArea(const CHTMLAttributeList& attributes, short* linkCounter)
{
    Area area;
    std::vector<int> numbers;
    for (const auto& a : attributes) {
        switch (a.id) {
        case Attr::HREF:
            area.target = a.text;
            if (linkCounter) {
                ++*linkCounter;
                area.linkIndex = *linkCounter;
            }
            break;
        case Attr::SHAPE: {
            const std::string shape = MakeLower(a.text);
            if (shape.rfind("circ", 0) == 0)
                area.shape = Shape::Circle;
            else if (shape.rfind("poly", 0) == 0)
                area.shape = Shape::Polygon;
            else
                area.shape = Shape::Rectangle;
            break;
        }
        case Attr::COORDS:
            numbers.clear();
            for (int n = 1; n <= kMaxCoordinates; ++n) {
                std::string part;
                GetQuotedField(part, a.text, n, ',');
                TrimBoth(part);
                if (part.empty())
                    break;
                numbers.push_back(ClampAttributeNumber(Attr::COORDS, ParseMarkupNumber(part)));
            }
            break;
        case Attr::NOHREF:
            area.target.clear();
            area.linkIndex = 0;
            break;
        case Attr::TARGET:
            area.frame = a.text;
            break;
        default:
            break;
        }
    }
    switch (area.shape) {
    case Shape::Rectangle:
        if (numbers.size() < 4)
            return;
        // The rectangle includes its right and bottom coordinates.
        area.coords = {numbers[0], numbers[1], numbers[2] + 1, numbers[3] + 1};
        break;
    case Shape::Circle:
        if (numbers.size() < 3 || numbers[2] < 0)
            return;
        area.coords = {numbers[0], numbers[1], numbers[2]};
        break;
    case Shape::Polygon:
        if (numbers.size() < 6)
            return;
        area.coords.assign(numbers.begin(), numbers.begin() + static_cast<long>(numbers.size() / 2 * 2));
        break;
    }
    m_areas.push_back(std::move(area));
}

bool CHTMLImageMap::Area::Contains(int x, int y) const
{
    switch (shape) {
    case Shape::Rectangle:
        return x >= coords[0] && x < coords[2] && y >= coords[1] && y < coords[3];
    case Shape::Circle: {
        // Centred on its centre: COORDS name the centre and the radius.
        const long long dx = x - coords[0];
        const long long dy = y - coords[1];
        const long long r = coords[2];
        return dx * dx + dy * dy <= r * r;
    }
    case Shape::Polygon: {
        // Non-zero winding rule, sampled at the pixel's centre.
        const double px = x + 0.5;
        const double py = y + 0.5;
        int winding = 0;
        const size_t n = coords.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const double x1 = coords[2 * i];
            const double y1 = coords[2 * i + 1];
            const double x2 = coords[2 * ((i + 1) % n)];
            const double y2 = coords[2 * ((i + 1) % n) + 1];
            const double side = (x2 - x1) * (py - y1) - (px - x1) * (y2 - y1);
            if (y1 <= py) {
                if (y2 > py && side > 0)
                    ++winding;
            } else if (y2 <= py && side < 0) {
                --winding;
            }
        }
        return winding != 0;
    }
    }
    return false;
}

bool CHTMLImageMap::HitTest(int x, int y, CHTMLLink& out) const
{
    for (const auto& area : m_areas) {
        if (!area.Contains(x, y))
            continue;
        // The first area holding the point decides: a NOHREF area hides those after it.
        if (area.target.empty())
            return false;
        out.Set(area.target, area.frame, area.linkIndex);
        return true;
    }
    return false;
}

bool CHTMLImageMap::HasLinkIndex(short index) const
{
    for (const auto& area : m_areas) {
        if (area.linkIndex == index)
            return true;
    }
    return false;
}

CHTMLImageCache::CHTMLImageCache() = default;
CHTMLImageCache::~CHTMLImageCache() = default;

const CBitmap* CHTMLImageCache::Find(const std::string& key) const
{
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == key)
            return m_pictures[i].get();
    }
    return nullptr;
}

int CHTMLImageCache::Add(const std::string& key, std::unique_ptr<CBitmap> picture)
{
    m_keys.push_back(key);
    m_pictures.push_back(std::move(picture));
    return static_cast<int>(m_keys.size()) - 1;
}

void CHTMLImageCache::Clear()
{
    while (!m_pictures.empty()) {
        m_pictures.pop_back();
        m_keys.pop_back();
    }
}

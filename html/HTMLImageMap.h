#pragma once
// A client-side image map (MAP with its AREA tags): clickable rectangles, circles and
// polygons over an image, each with a link target; and the document's image cache that
// loads each named picture once per page.

#include "html/HTMLAttribute.h"
#include "platform/system/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class CBitmap;

class CHTMLImageMap
{
public:
    static constexpr int kMaxCoordinates = 200;

    std::string name; // MAP NAME, upper-cased

    // Adds one AREA; its link takes the next link number (linkCounter advances).
    void AddArea(const CHTMLAttributeList& attributes, short* linkCounter);
    // x and y relative to the image's top-left corner.
    bool HitTest(int x, int y, CHTMLLink& out) const;

    int GetAreaCount() const { return static_cast<int>(m_areas.size()); }
    const std::string& GetTarget(int area) const { return m_areas[static_cast<size_t>(area)].target; }
    const std::string& GetFrame(int area) const { return m_areas[static_cast<size_t>(area)].frame; }
    short GetLinkIndex(int area) const { return m_areas[static_cast<size_t>(area)].linkIndex; }
    bool HasLinkIndex(short index) const;

private:
    enum class Shape
    {
        Rectangle,
        Circle,
        Polygon
    };
    struct Area
    {
        std::string target;
        std::string frame;
        short linkIndex = 0;
        Shape shape = Shape::Rectangle;
        std::vector<int> coords; // rectangle: l t r b (half-open); circle: cx cy r; polygon: x y ...
        bool Contains(int x, int y) const;
    };
    std::vector<Area> m_areas;
};

// The pictures of one page, keyed by the upper-cased, trimmed name.
class CHTMLImageCache
{
public:
    CHTMLImageCache();
    ~CHTMLImageCache();
    CHTMLImageCache(const CHTMLImageCache&) = delete;
    CHTMLImageCache& operator=(const CHTMLImageCache&) = delete;

    const CBitmap* Find(const std::string& key) const;
    int Add(const std::string& key, std::unique_ptr<CBitmap> picture);
    void Clear();
    int GetCount() const { return static_cast<int>(m_keys.size()); }

private:
    std::vector<std::string> m_keys;
    std::vector<std::unique_ptr<CBitmap>> m_pictures;
};

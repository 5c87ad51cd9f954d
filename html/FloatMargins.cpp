#include "html/FloatMargins.h"

#include "html/InlineImage.h"

#include <algorithm>

void CFloatMargins::Reset()
{
    m_left.clear();
    m_right.clear();
    m_indentLevel = 0;
}

void CFloatMargins::SetBounds(int left, int right)
{
    leftBound = left;
    rightBound = right;
    m_indentLevel = 0;
}

int CFloatMargins::LeftEdgeAt(int y) const
{
    int edge = 0;
    for (const auto& e : m_left) {
        if (e.top <= y && y < e.bottom)
            edge = std::max(edge, e.edge);
    }
    return leftBound + edge;
}

int CFloatMargins::RightEdgeAt(int y) const
{
    int edge = 0;
    for (const auto& e : m_right) {
        if (e.top <= y && y < e.bottom)
            edge = std::min(edge, e.edge);
    }
    return rightBound + edge;
}

void CFloatMargins::AddFloat(int y, int width, int height, int side)
{
    if (side == 1)
        m_left.push_back({LeftEdgeAt(y) + width - leftBound, y, y + height, 0});
    else
        m_right.push_back({RightEdgeAt(y) - rightBound - width, y, y + height, 0});
}

void CFloatMargins::PlaceImage(int y, CInlineImage* image)
{
    if (!image)
        return;
    const int boxWidth = image->GetBoxWidth() + image->GetHorizontalSpace();
    const int bottom = y + image->GetBoxHeight();
    if (image->GetAlignment() == CInlineImage::AlignLeft) {
        const int floatX = LeftEdgeAt(y) - leftBound;
        image->SetFloatX(floatX);
        m_left.push_back({floatX + boxWidth, y, bottom, 0});
    } else if (image->GetAlignment() == CInlineImage::AlignRight) {
        const int edge = RightEdgeAt(y) - rightBound - boxWidth;
        m_right.push_back({edge, y, bottom, 0});
        image->SetFloatX(edge + rightBound + image->GetHorizontalSpace());
    }
}

int CFloatMargins::FloatBottom() const
{
    int bottom = 0;
    for (const auto* side : {&m_left, &m_right}) {
        for (const auto& e : *side) {
            if (e.level == 0)
                bottom = std::max(bottom, e.bottom);
        }
    }
    return bottom;
}

void CFloatMargins::GetFloatBottoms(int* left, int* right) const
{
    auto lowest = [](const std::vector<Entry>& entries) {
        int bottom = -1;
        for (const auto& e : entries) {
            if (e.level == 0)
                bottom = std::max(bottom, e.bottom);
        }
        return bottom < 0 ? 0 : bottom + 1;
    };
    if (left)
        *left = lowest(m_left);
    if (right)
        *right = lowest(m_right);
}

void CFloatMargins::SetIndentLevel(int y, int level)
{
    if (level > m_indentLevel) {
        for (int k = m_indentLevel + 1; k <= level; ++k)
            m_left.push_back({LeftEdgeAt(y) - leftBound + kIndentPerLevel, y, kOpenEnded, k});
    } else if (level < m_indentLevel) {
        for (auto& e : m_left) {
            if (e.level > level) {
                e.level = 0;
                e.bottom = y - 1;
            }
        }
    }
    m_indentLevel = level;
}

int CFloatMargins::GetIndentFloatBottom() const
{
    int indent = 0;
    for (const auto& e : m_left) {
        if (e.level == m_indentLevel)
            indent = std::max(indent, e.edge);
    }
    int bottom = 0;
    for (const auto& e : m_left) {
        if (e.edge > indent)
            bottom = std::max(bottom, e.bottom);
    }
    return bottom + 1;
}

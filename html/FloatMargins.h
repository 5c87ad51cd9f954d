#pragma once
// The left and right edges of the text flow of one block list: images and tables aligned
// left or right float at an edge and push the text away, and list nesting indents the
// left edge by 35 pixels a level.

#include <vector>

class CInlineImage;

class CFloatMargins
{
public:
    static constexpr int kIndentPerLevel = 35;
    static constexpr int kOpenEnded = 9999999;

    void Reset();
    // Sets the flow's left and right x and the indent level 0.
    void SetBounds(int left, int right);
    int LeftEdgeAt(int y) const;
    int RightEdgeAt(int y) const;
    // A floating box (a table) at y: side 1 on the left, any other on the right.
    void AddFloat(int y, int width, int height, int side);
    // A LEFT or RIGHT image met at line y; sets its float x.
    void PlaceImage(int y, CInlineImage* image);
    // The lowest bottom of the floats (0 when none).
    int FloatBottom() const;
    // For each side one more than the lowest bottom of its floats, or 0 when none.
    void GetFloatBottoms(int* left, int* right) const;
    // Enters or leaves list levels at y: each new level indents by 35 pixels; leaving a
    // level ends its indent at y - 1, after which it counts as a float.
    void SetIndentLevel(int y, int level);
    // The y below which no float reaches past the current indent.
    int GetIndentFloatBottom() const;

    int width = 0;     // flow width given by the list's layout
    int viewWidth = 0; // paint width given by the list's painting
    int leftBound = 0;
    int rightBound = 0;
    int GetIndentLevel() const { return m_indentLevel; }

private:
    struct Entry
    {
        int edge; // left: distance from the left bound; right: from the right bound (<= 0)
        int top;
        int bottom; // exclusive
        int level;  // 0 for a float; the nesting level for an indent
    };
    std::vector<Entry> m_left;
    std::vector<Entry> m_right;
    int m_indentLevel = 0;
};

#pragma once
// CSkinToolBar: a framework toolbar dressed in the skin: a picture tiled behind its
// children (skinned buttons, labels, the refund/owe panel), which paint over it; its
// own strip of buttons (the placeholder of toolbar resource 240) is never drawn.

#include "platform/framework/ToolBar.h"
#include "ui/DIBImage.h"

class CSkinToolBar : public CToolBar
{
protected:
    // A bar of one row of buttons is their height and kBarMargin; in a narrow bar the
    // buttons wrap onto rows kRowGap apart.
    static constexpr int kBarMargin = 8;
    static constexpr int kRowGap = 2;
    // Buttons placed left to right from (left, top), a row begun below where the next
    // would pass `limit` (the first of a row goes there however wide it is).
    class ButtonRows
    {
    public:
        ButtonRows(int left, int top, int limit, int rowHeight)
            : m_left(left), m_x(left), m_y(top), m_limit(limit), m_step(rowHeight + kRowGap)
        {}
        // Where the next button, `width` wide, stands.
        CPoint Next(int width)
        {
            if (m_x > m_left && m_x + width > m_limit) {
                m_x = m_left;
                m_y += m_step;
            }
            const CPoint at(m_x, m_y);
            m_x += width;
            return at;
        }
        // The top of the last row.
        int Top() const { return m_y; }

    private:
        int m_left;
        int m_x;
        int m_y;
        int m_limit;
        int m_step;
    };

    // The tile, and how far past the client area the tiling runs (the bars' edges).
    BOOL LoadBackground(const char* bitmapName, CSize overhang);

    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

    CDIBImage m_background;

private:
    CSize m_overhang{0, 0};
};

#pragma once
// CSkinToolBar: a framework toolbar dressed in the skin: a picture tiled behind its
// children (skinned buttons, labels, the refund/owe panel), which paint over it; its
// own strip of buttons (the placeholder of toolbar resource 240) is never drawn.

#include "platform/framework/ToolBar.h"
#include "ui/DIBImage.h"

class CSkinToolBar : public CToolBar
{
protected:
    // The tile, and how far past the client area the tiling runs (the bars' edges).
    BOOL LoadBackground(const char* bitmapName, CSize overhang);

    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

    CDIBImage m_background;

private:
    CSize m_overhang{0, 0};
};

#pragma once
// The static control: a text (SS_LEFT, SS_CENTER, SS_RIGHT; SS_CENTERIMAGE centres it
// vertically; '&' marks a mnemonic unless SS_NOPREFIX), a frame or rectangle, an etched
// line, or a picture (SS_BITMAP, SS_ICON). SS_SUNKEN draws a sunken edge. It asks its
// parent for its colours with WM_CTLCOLORSTATIC; with SS_NOTIFY it tells its parent
// STN_CLICKED, otherwise clicks fall through to the window below it.

#include "platform/window/Wnd.h"

#include <string>

class CBitmap;

class CStatic : public CWnd
{
public:
    bool Create(const std::string& text, DWORD style, const CRect& rect, CWnd* parent, UINT id = 0xFFFF);

    // The picture shown (copied); an empty bitmap removes it.
    void SetBitmap(const CBitmap& bitmap);
    void SetIcon(const CBitmap& icon) { SetBitmap(icon); }
    bool HasBitmap() const;

protected:
    QWidget* CreateControlWidget(QWidget* parentClient, const CREATESTRUCT& cs) override;
    const char* ControlFamily() const override { return "Static"; }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

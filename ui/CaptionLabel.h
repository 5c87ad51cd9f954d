#pragma once
// Headings of the skin, drawn in a heavy blue face with a one-pixel shadow.
// CCaptionLabel: a heading on its own tiled background (a dialog's title, the Forms
// Explorer title of the forms toolbar). CBannerTitle: a centred heading that paints
// only its text over whatever lies behind it (the title of a form view's toolbar).
// The text of both is the window text.

#include "platform/draw/GdiObjects.h"
#include "platform/window/Wnd.h"
#include "ui/DIBImage.h"

// The skin's heading colour (palette-relative).
inline constexpr COLORREF kHeadingColor = 0x02AF5A07;

class CCaptionLabel : public CWnd
{
public:
    CCaptionLabel();
    ~CCaptionLabel() override;

    // The light grey tile ("IDB_LTGRAY") instead of the dark blue one ("IDB_DKBLUE");
    // set before creating the label, or later to load the other tile (no repaint).
    void SetLightBackground(BOOL light);
    BOOL HasLightBackground() const { return m_lightBackground; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }
    // An owner that wants another size makes the alternate font and switches to it.
    CFont& GetAlternateFont() { return m_alternateFont; }
    void UseAlternateFont(BOOL use) { m_useAlternateFont = use; }
    // Makes the alternate font Arial of that character height in pixels and weight and
    // switches to it; FALSE, with the label's font unchanged, when it cannot be made.
    BOOL UseArialFont(int pixelHeight, int weight);
    CFont* GetTextFont() { return m_useAlternateFont && m_alternateFont.IsCreated() ? &m_alternateFont : &m_font; }
    // Resizes the window to the text extent + 1 pixel each way (no move).
    void SizeToText();
    // The colour of the shadow under a text of that colour: black under white, else white.
    static COLORREF ShadowColor(COLORREF text);

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    CFont m_font;
    CFont m_alternateFont;
    BOOL m_useAlternateFont = FALSE;
    CDIBImage m_background;
    BOOL m_lightBackground = FALSE;
    COLORREF m_textColor = kHeadingColor;
};

class CBannerTitle : public CWnd
{
public:
    CBannerTitle();
    ~CBannerTitle() override;

    void SetTextColor(COLORREF color) { m_textColor = color; }
    CFont& GetAlternateFont() { return m_alternateFont; }
    void UseAlternateFont(BOOL use) { m_useAlternateFont = use; }
    // The window text's extent in the font in use, + 1 pixel each way.
    CSize GetTextExtent();

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint() override;

private:
    CFont* TextFont() { return m_useAlternateFont ? &m_alternateFont : &m_font; }

    CFont m_font;
    CFont m_alternateFont;
    BOOL m_useAlternateFont = FALSE;
    COLORREF m_textColor = kHeadingColor;
};

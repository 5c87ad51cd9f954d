#include "ui/CaptionLabel.h"

#include "platform/draw/MeasureDC.h"
#include "platform/window/PaintDC.h"
#include "ui/Messages.h"

namespace {

// Arial of that character height in pixels.
bool MakeArialFont(CFont& font, int pixelHeight, int weight)
{
    font.DeleteObject();
    LOGFONT lf;
    lf.SetFaceName("Arial");
    lf.lfHeight = -pixelHeight;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    return font.CreateFontIndirect(lf);
}

bool MakeHeadingFont(CFont& font)
{
    return MakeArialFont(font, 16, FW_HEAVY);
}

const char* BackgroundName(BOOL light)
{
    return light ? "IDB_LTGRAY" : "IDB_DKBLUE";
}

} // namespace

// ---- CCaptionLabel ----

CCaptionLabel::CCaptionLabel() = default;

CCaptionLabel::~CCaptionLabel()
{
    DestroyWindow();
    m_background.Free();
}

COLORREF CCaptionLabel::ShadowColor(COLORREF text)
{
    return PlainColor(text) == 0xFFFFFF ? 0x02000000 : 0x02FFFFFF;
}

void CCaptionLabel::SetLightBackground(BOOL light)
{
    m_lightBackground = light;
    if (GetSafeHwnd()) {
        m_background.Free();
        m_background.LoadFromResource(BackgroundName(light));
    }
}

int CCaptionLabel::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_textColor = kHeadingColor;
    SetWindowText("Forms Explorer");
    if (!MakeHeadingFont(m_font))
        return -1;
    if (!m_background.LoadFromResource(BackgroundName(m_lightBackground)))
        return -1;
    return 0;
}

void CCaptionLabel::OnDestroy()
{
    m_font.DeleteObject();
    m_alternateFont.DeleteObject();
    CWnd::OnDestroy();
}

BOOL CCaptionLabel::UseArialFont(int pixelHeight, int weight)
{
    if (!MakeArialFont(m_alternateFont, pixelHeight, weight))
        return FALSE;
    m_useAlternateFont = TRUE;
    return TRUE;
}

void CCaptionLabel::SizeToText()
{
    CScreenDC dc;
    dc.SelectObject(GetTextFont());
    const CSize extent = dc.GetTextExtent(GetWindowText());
    SetWindowPos(nullptr, 0, 0, extent.cx + 1, extent.cy + 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CCaptionLabel::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    // The tile holds its palette in the context while it tiles.
    m_background.Tile(dc, GetClientRect());
    return true;
}

void CCaptionLabel::OnPaint()
{
    CPaintDC dc(this);
    const std::string text = GetWindowText();
    CFont* old = dc.SelectObject(GetTextFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ShadowColor(m_textColor));
    dc.TextOut(1, 1, text);
    dc.SetTextColor(m_textColor);
    dc.TextOut(0, 0, text);
    dc.SelectObject(old);
}

void CCaptionLabel::OnLButtonUp(UINT, CPoint)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(UWM_LABELCLICKED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

// ---- CBannerTitle ----

CBannerTitle::CBannerTitle() = default;

CBannerTitle::~CBannerTitle()
{
    DestroyWindow();
    m_font.DeleteObject();
    m_alternateFont.DeleteObject();
}

int CBannerTitle::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_textColor = kHeadingColor;
    if (!MakeHeadingFont(m_font) || !MakeHeadingFont(m_alternateFont))
        return -1;
    return 0;
}

void CBannerTitle::OnDestroy()
{
    m_font.DeleteObject();
    m_alternateFont.DeleteObject();
    CWnd::OnDestroy();
}

CSize CBannerTitle::GetTextExtent()
{
    CScreenDC dc;
    dc.SelectObject(TextFont());
    const CSize extent = dc.GetTextExtent(GetWindowText());
    return CSize(extent.cx + 1, extent.cy + 1);
}

void CBannerTitle::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    Invalidate(true);
}

// Nothing is erased: the owner's painting shows around the text.
bool CBannerTitle::OnEraseBkgnd(CDC*)
{
    return true;
}

void CBannerTitle::OnPaint()
{
    CPaintDC dc(this);
    const std::string text = GetWindowText();
    CFont* old = dc.SelectObject(TextFont());
    dc.SetBkMode(TRANSPARENT);
    constexpr UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS;
    CRect area = GetClientRect();
    CRect shadow = area;
    shadow.OffsetRect(1, 1);
    dc.SetTextColor(CCaptionLabel::ShadowColor(m_textColor));
    dc.DrawText(text, &shadow, format);
    dc.SetTextColor(m_textColor);
    dc.DrawText(text, &area, format);
    dc.SelectObject(old);
}

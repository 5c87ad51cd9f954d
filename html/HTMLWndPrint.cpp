// The page view's printing: the page cut into bands of a printed page's body, each drawn
// in one-inch margins with a footer, on a printer, a print preview or a PDF page.

#include "html/HTMLWnd.h"

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/MeasureDC.h"
#include "platform/system/Clock.h"

#include <stdexcept>

namespace {

// A PDF page: one letter page of 2550 x 3300 device units at 300 dots per inch (turned
// across, 3300 x 2550, for a landscape page).
constexpr int kLetterWidth = 2550;
constexpr int kLetterHeight = 3300;
constexpr int kLetterDpi = 300;

// Where a page of the body lies, in device units and in logical units at L per inch.
struct PrintGeometry
{
    bool letter = false;
    CSize viewport;
    CSize letterSize{kLetterWidth, kLetterHeight}; // the letter page in its mapping's units
    int dpiX = 96;
    int dpiY = 96;
    int width = 0; // printable width and height, device units
    int height = 0;
    int top = 0; // the top margin from the printable area's top
    int bodyHeight = 0;
    int textWidth = 0;
    int left = 0;
    int units = 96; // logical units per inch
    int bodyWidth = 0;
    int bodyLogicalHeight = 0;
    int leftL = 0;
    int topL = 0;
    int widthL = 0;

    void Measure(CDC* dc, bool letterPage)
    {
        letter = letterPage;
        int offX = 0, offY = 0, rightGap = 0, bottomGap = 0;
        if (letter) {
            viewport = dc->GetViewportExt();
            // A page context still in device units spans the page itself.
            if (viewport.cx <= 1 || viewport.cy <= 1)
                viewport = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
            if (viewport.cx > viewport.cy)
                letterSize = CSize(kLetterHeight, kLetterWidth);
            dpiX = MulDiv(viewport.cx, kLetterDpi, letterSize.cx);
            dpiY = MulDiv(viewport.cy, kLetterDpi, letterSize.cy);
            width = viewport.cx;
            height = viewport.cy;
        } else {
            dpiX = dc->GetDeviceCaps(LOGPIXELSX);
            dpiY = dc->GetDeviceCaps(LOGPIXELSY);
            width = dc->GetDeviceCaps(HORZRES);
            height = dc->GetDeviceCaps(VERTRES);
            offX = dc->GetDeviceCaps(PHYSICALOFFSETX);
            offY = dc->GetDeviceCaps(PHYSICALOFFSETY);
            rightGap = std::max(0, dc->GetDeviceCaps(PHYSICALWIDTH) - width - offX);
            bottomGap = std::max(0, dc->GetDeviceCaps(PHYSICALHEIGHT) - height - offY);
        }
        dpiX = std::max(dpiX, 1);
        dpiY = std::max(dpiY, 1);
        // One-inch margins measured from the paper's edges.
        left = dpiX - offX;
        top = dpiY - offY;
        textWidth = width - left - (dpiX - rightGap);
        bodyHeight = height - top - (dpiY - bottomGap);
        Scale(96);
    }
    void Scale(int unitsPerInch)
    {
        units = unitsPerInch;
        bodyWidth = MulDiv(textWidth, units, dpiX) - 16;
        bodyLogicalHeight = MulDiv(bodyHeight, units, dpiY);
        leftL = MulDiv(left, units, dpiX);
        topL = MulDiv(top, units, dpiY);
        widthL = MulDiv(width, units, dpiX);
    }
    void Map(CDC* dc, int originY) const
    {
        dc->SetMapMode(MM_ANISOTROPIC);
        if (letter) {
            dc->SetWindowExt(MulDiv(units, letterSize.cx, kLetterDpi), MulDiv(units, letterSize.cy, kLetterDpi));
            dc->SetViewportExt(viewport.cx, viewport.cy);
        } else {
            dc->SetWindowExt(units, units);
            dc->SetViewportExt(dpiX, dpiY);
        }
        dc->SetWindowOrg(0, originY);
    }
};

} // namespace

int CHTMLWnd::CountPrintPages(CDC* dc, BOOL letterPage)
{
    return RenderPages(dc, 9999, 10000, letterPage);
}

int CHTMLWnd::DrawPrintPage(CDC* dc, int page, BOOL letterPage)
{
    return RenderPages(dc, page, page, letterPage);
}

std::string CHTMLWnd::FooterText() const
{
    std::string names;
    if (m_nFooterMode == 2 || m_nFooterMode == 3) {
        if (CTaxModule* federal = m_pModules->GetFederal())
            names = federal->GetFieldText("CombNames");
        if (Settings().GetSettingInt("Print", "DateTime", 1) != 0)
            names += " - " + FormatLocalTime("%m/%d/%y  %I:%M %p", CurrentTime());
    }
    switch (m_nFooterMode) {
    case 1:
        return m_strTitle;
    case 2:
        return names;
    case 3:
        return m_strTitle + " - " + names;
    default:
        return {};
    }
}

int CHTMLWnd::RenderPages(CDC* dc, int first, int last, BOOL letterPage)
{
    if (!dc || m_document.GetCount() == 0)
        return 0;
    CHTMLDocument copy(m_document);
    copy.SetScrollTop(0);
    copy.SetPrinting(true);
    copy.SetBackgroundColor(0xFFFFFF);

    const int savedState = dc->SaveDC();
    PrintGeometry g;
    g.Measure(dc, letterPage != FALSE);
    g.Map(dc, 0);
    int maxRight = 0;
    int charIndex = 0;
    copy.Layout(dc, 0, g.bodyWidth, &maxRight, &charIndex);
    // A page wider than the body is printed smaller, not cut.
    if (maxRight > g.bodyWidth && g.bodyWidth > 0)
        g.Scale(MulDiv(96, maxRight, g.bodyWidth));

    CRgn band;
    band.CreateRectRgn(0, g.top - 1, g.width, g.top + g.bodyHeight + 2);
    const std::string footer = FooterText();
    // Pages before the first to draw are painted only to find where they end, on a
    // context that draws nothing.
    CMeasureDC pagination(g.dpiX, g.width, g.height, true);

    int page = 1;
    int y = 0;
    int result = last + 1;
    try {
        for (; page <= last; ++page) {
            const CRect bandRect(g.leftL, y, g.leftL + g.bodyWidth, y + g.bodyLogicalHeight);
            if (page < first) {
                g.Map(&pagination, y - g.topL);
                copy.Paint(&pagination, bandRect, g.bodyWidth, g.leftL, 0);
            } else {
                g.Map(dc, y - g.topL);
                dc->SelectClipRgn(&band);
                copy.Paint(dc, bandRect, g.bodyWidth, g.leftL, 0);
                dc->SelectClipRgn(nullptr);
                g.Map(dc, -(g.topL + g.bodyLogicalHeight));
                if (!footer.empty()) {
                    LOGFONT lf;
                    lf.lfHeight = -12;
                    lf.lfWeight = FW_BOLD;
                    lf.lfCharSet = ANSI_CHARSET;
                    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
                    lf.SetFaceName("Courier New");
                    CFont font;
                    font.CreateFontIndirect(lf);
                    CFont* oldFont = dc->SelectObject(&font);
                    const int oldMode = dc->SetBkMode(TRANSPARENT);
                    const COLORREF oldColor = dc->SetTextColor(RGB(0, 0, 0));
                    if (m_bCenterFooter) {
                        dc->SetTextAlign(TA_CENTER | TA_BOTTOM);
                        dc->TextOut(g.leftL + g.bodyWidth / 2, 40, footer);
                    } else {
                        dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
                        dc->TextOut(50, 40, footer);
                    }
                    if (m_bPageNumbers) {
                        dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
                        dc->TextOut(g.widthL - 50, 40, "Page " + std::to_string(page));
                    }
                    dc->SetTextColor(oldColor);
                    dc->SetBkMode(oldMode);
                    dc->SelectObject(oldFont);
                    dc->SetTextAlign(TA_LEFT | TA_TOP);
                }
            }
            // The next page starts where this one's content broke off: the top of the line
            // or table row that did not fit, or the band's end. It is never moved up to the
            // top of the block there (a table's top lies above the rows this page printed),
            // and it always starts below this one's top, so pagination cannot stand still.
            int next = copy.GetPageEnd();
            if (next <= y)
                next = y + g.bodyLogicalHeight;
            // Nothing there: the content has ended.
            if (!copy.GetBlockAt(next, nullptr, nullptr)) {
                result = page;
                break;
            }
            y = next;
        }
    } catch (const std::exception&) {
        result = page; // what was drawn stays; the rest of the run ends
    }
    copy.Reset();
    dc->RestoreDC(savedState);
    return result;
}

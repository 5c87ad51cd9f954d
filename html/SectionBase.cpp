#include "html/SectionBase.h"

#include "html/FloatMargins.h"
#include "html/HTMLDocument.h"
#include "html/HTMLFont.h"
#include "html/MarkupTables.h"
#include "platform/draw/DC.h"
#include "platform/draw/SystemMetrics.h"

namespace {

int BaseSizeOf(const CHTMLDocument* doc)
{
    return doc ? doc->GetBaseSize() : 12;
}

} // namespace

bool CSectionBase::CopyFrom(CHTMLDocument* /*doc*/, const CSectionBase& source)
{
    m_height = source.m_height;
    return true;
}

int CSectionBase::Layout(CDC* /*dc*/, int top, CFloatMargins* margins, int* right, int* charIndex)
{
    m_top = top;
    m_firstChar = *charIndex;
    m_extent = m_height;
    *right = margins->width;
    return m_height;
}

int CSectionBase::Paint(CDC* /*dc*/, const CRect& /*clip*/, CFloatMargins* /*margins*/, int /*x*/, int y)
{
    m_top = y;
    return y + m_height;
}

bool CSectionBase::HitTestLink(CDC*, int, int, CHTMLLink&, CFormControl**)
{
    return false;
}

int CSectionBase::HitTestChar(CDC*, int, int, int*, int*, int*, CSectionList**)
{
    return -1;
}

int CSectionBase::FindText(int, std::string_view, bool)
{
    return -1;
}

bool CSectionBase::GetCharPos(CDC*, int, int*, int*)
{
    return false;
}

bool CSectionBase::GetCharAt(int, char*, CSectionBase**)
{
    return false;
}

void CSectionBase::SetDocument(CHTMLDocument* doc)
{
    m_document = doc;
    RecalcHeight();
}

void CSectionBase::GetWidthRange(CDC*, int* minWidth, int* maxWidth)
{
    *minWidth = 0;
    *maxWidth = 0;
}

// ---- PAGE ----

int CPage::Paint(CDC* dc, const CRect& clip, CFloatMargins* margins, int x, int y)
{
    const int next = CSectionBase::Paint(dc, clip, margins, x, y);
    if (m_document && m_document->IsPrinting()) {
        // A PAGE in the first 5 pixels of a printed page would only add an empty page.
        const int d = y - m_document->GetScrollTop();
        if (d > clip.top + 5 && d < clip.bottom && y < m_document->GetPageEnd())
            m_document->BreakPageAt(y);
    }
    return next;
}

// ---- Spacers ----

void CParagraphSpace::RecalcHeight()
{
    m_height = MulDiv(14, BaseSizeOf(m_document), 12);
}

bool CHeadingSpace::CopyFrom(CHTMLDocument* /*doc*/, const CSectionBase& source)
{
    if (auto* heading = dynamic_cast<const CHeadingSpace*>(&source))
        m_level = heading->m_level;
    return true;
}

void CHeadingSpace::RecalcHeight()
{
    int n = 8; // level 4 and any unexpected level
    switch (m_level) {
    case 1:
        n = 16;
        break;
    case 2:
        n = 12;
        break;
    case 3:
        n = 10;
        break;
    case 5:
        n = 6;
        break;
    case 6:
        n = 4;
        break;
    default:
        break;
    }
    m_height = MulDiv(n, BaseSizeOf(m_document), 12);
}

// ---- HR ----

CHorzLine::CHorzLine(const CHTMLAttributeList& attributes)
{
    for (const auto& a : attributes) {
        if (a.id == Attr::SIZE) {
            m_size = (a.number >= 1 && a.number <= 20) ? a.number : 2;
        } else if (a.id == Attr::WIDTH) {
            if (a.number > 0) {
                if (a.text.find('%') == std::string::npos) {
                    m_width = a.number;
                    m_widthIsPercent = false;
                } else if (a.number <= 100) {
                    m_width = a.number;
                    m_widthIsPercent = true;
                } else {
                    m_width = -1;
                    m_widthIsPercent = false;
                }
            }
        } else if (a.id == Attr::COLOR) {
            COLORREF color = 0;
            if (ParseColor(a.text, color)) {
                m_color = color;
                m_hasColor = true;
            }
        }
    }
}

bool CHorzLine::CopyFrom(CHTMLDocument* /*doc*/, const CSectionBase& source)
{
    if (auto* rule = dynamic_cast<const CHorzLine*>(&source)) {
        m_size = rule->m_size;
        m_width = rule->m_width;
        m_widthIsPercent = rule->m_widthIsPercent;
        m_color = rule->m_color;
        m_hasColor = rule->m_hasColor;
    }
    return true;
}

void CHorzLine::RecalcHeight()
{
    m_height = MulDiv(20, BaseSizeOf(m_document), 12) + m_size - 2;
}

int CHorzLine::Paint(CDC* dc, const CRect& clip, CFloatMargins* margins, int x, int y)
{
    const int next = CSectionBase::Paint(dc, clip, margins, x, y);
    if (!m_document)
        return next;
    const int d = y - m_document->GetScrollTop();
    if (d + m_height < clip.top || d >= clip.bottom)
        return next;
    if (m_document->IsPrinting() && y >= m_document->GetPageEnd())
        return next;

    const int ruleTop = d + (m_height - m_size) / 2;
    const int left = margins->LeftEdgeAt(y);
    const int right = margins->RightEdgeAt(y);
    int start = left + 10;
    int length = right - 10 - start;
    if (m_width >= 0) {
        length = m_widthIsPercent ? MulDiv(right - left, m_width, 100) : m_width;
        start = left + (right - left - length) / 2;
    }
    if (length <= 0)
        return next;
    if (m_hasColor) {
        CBrush brush(m_color | kPaletteFlag);
        dc->FillRect(CRect(start, ruleTop, start + length, ruleTop + m_size), &brush);
        return next;
    }

    // An etched line: shadow at the left and top, highlight at the right and bottom.
    const COLORREF background = m_document->GetBackgroundColor();
    const bool white =
        m_document->IsPrinting() || PlainColor(background) == RGB(255, 255, 255) ||
        (PlainColor(background) == GetSysColor(COLOR_WINDOW) && GetSysColor(COLOR_WINDOW) == RGB(255, 255, 255));
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF highlight = white ? RGB(192, 192, 192) : GetSysColor(COLOR_BTNHIGHLIGHT);
    if (m_document->IsPrinting() && dc->GetDeviceCaps(BITSPIXEL) == 1 && dc->GetDeviceCaps(PLANES) == 1)
        shadow = highlight = RGB(0, 0, 0);
    LOGPEN lp;
    if (CPen* current = dc->GetCurrentPen())
        current->GetLogPen(&lp);
    const int l = start;
    const int r = start + length - 1;
    const int t = ruleTop;
    const int b = ruleTop + m_size - 1;
    lp.lopnColor = shadow;
    CPen shadowPen;
    shadowPen.CreatePenIndirect(lp);
    CPen* old = dc->SelectObject(&shadowPen);
    dc->MoveTo(l, b);
    dc->LineTo(l, t);
    dc->LineTo(r + 1, t);
    lp.lopnColor = highlight;
    CPen highlightPen;
    highlightPen.CreatePenIndirect(lp);
    dc->SelectObject(&highlightPen);
    dc->MoveTo(r, t + 1);
    dc->LineTo(r, b);
    dc->LineTo(l, b);
    dc->SelectObject(old);
    return next;
}

#include "forms/FormDrawing.h"

#include "core/Helpers.h"
#include "core/TaxDate.h"
#include "forms/FormFieldRules.h"
#include "platform/draw/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A field's text as the module gives it; the drawers show up to 254 characters.
std::string FieldText(CFormField* field)
{
    char text[255] = {};
    field->GetText(text, sizeof text);
    return text;
}

} // namespace

COLORREF FieldStateColor(CFormField* field)
{
    if (!field)
        return RGB(0, 128, 0);
    if (field->TestFlag(FLD_PROTECTED))
        return RGB(128, 128, 128);
    if (field->TestFlag(FLD_OVERRIDDEN))
        return RGB(255, 0, 0);
    if (field->TestFlag(FLD_CALCULATED) && !field->TestFlag(FLD_ENTERABLE))
        return RGB(0, 0, 255);
    if (field->TestFlag(FLD_ESTIMATED))
        return RGB(255, 0, 0);
    return RGB(0, 128, 0);
}

EntryValue FormatEntryValue(CFormField* field, const LayoutItem& item, FormSurface surface)
{
    EntryValue value;
    if (!field)
        return value;
    const bool paper = surface == FormSurface::Paper;
    const UINT base = paper ? DT_SINGLELINE | DT_NOPREFIX : DT_WORDBREAK | DT_NOPREFIX;
    switch (field->GetType()) {
    case FIELD_SSN:
    case FIELD_EIN:
    case FIELD_PHONE:
        value.text = FieldText(field);
        value.format = base | item.align;
        break;
    case FIELD_MONEY:
        // On screen an amount looks as it does on a page and in the editor; whole-dollar
        // amounts print with a period after them, as the paper forms want.
        value.text = FormatMoney(paper ? item.moneyFormat : ScreenMoneyFormat(item), field->GetMoney());
        if (paper && value.text.find('.') == std::string::npos)
            value.text += '.';
        value.format = base | DT_RIGHT;
        break;
    case FIELD_DECIMAL:
        FormatDecimal(field->GetDecimal(), item.places, value.text);
        value.format = base | DT_RIGHT;
        break;
    case FIELD_DATE:
        if (field->GetDate() != 0 || field->TestFlag(FLD_HASENTRY))
            value.text = CTaxDate(field->GetDate()).GetText();
        value.format = base | item.align;
        break;
    case FIELD_INTEGER:
        value.text = std::to_string(field->GetInteger());
        value.format = base | DT_RIGHT;
        break;
    default:
        value.text = FieldText(field);
        value.format = paper ? base | item.align : item.align | DT_NOPREFIX;
        break;
    }
    return value;
}

std::string ChoiceValueText(CFormField* field)
{
    if (!field)
        return {};
    const int index = field->GetChoiceIndex();
    if (index < 0)
        return {};
    char text[kChoiceValueSize] = {};
    field->GetChoiceValue(index, text, sizeof text);
    return text;
}

bool IsArrowFont(const LayoutFont& font)
{
    return font.kind == 2 || font.kind == 4;
}

bool MakeLayoutFont(const LayoutFont& font, int weight, FormSurface surface, bool printing, LOGFONT& out)
{
    if (IsArrowFont(font))
        return false;
    out = LOGFONT();
    out.lfHeight = font.points * -20;
    out.lfWeight = weight ? weight : font.weight * 100;
    out.lfUnderline = (font.style & 1) ? 1 : 0;
    out.lfItalic = (font.style & 2) ? 1 : 0;
    out.lfStrikeOut = (font.style & 4) ? 1 : 0;
    out.lfCharSet = DEFAULT_CHARSET;
    const bool paper = surface == FormSurface::Paper;
    if (font.kind == 1) {
        out.SetFaceName("Wingdings");
        out.lfCharSet = SYMBOL_CHARSET;
    } else if (font.kind == 0 || paper) {
        // On screen a kind outside the table names no face (the system's default face);
        // paper always has a face to print with.
        out.SetFaceName("Arial");
        if (paper && printing) {
            out.lfCharSet = ANSI_CHARSET;
            out.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        }
    }
    if (paper && printing && font.kind == 1)
        out.lfPitchAndFamily = VARIABLE_PITCH;
    return true;
}

LOGFONT MakeValueFont(FormSurface surface, bool printing)
{
    LOGFONT font;
    font.SetFaceName("Courier New");
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    if (surface == FormSurface::Paper) {
        font.lfHeight = 200;
        if (printing) {
            font.lfCharSet = ANSI_CHARSET;
            font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        }
    } else {
        font.lfHeight = -200;
    }
    return font;
}

LOGFONT MakeScreenValueFont(int boxHeight)
{
    LOGFONT font = MakeValueFont(FormSurface::Screen, false);
    font.lfHeight = -std::min(200, std::abs(boxHeight) * 7 / 10);
    return font;
}

LOGFONT MakeMarkFont(FormSurface surface, bool printing, int side)
{
    LOGFONT font = MakeValueFont(surface, printing);
    font.lfHeight = -std::min(200, std::abs(side) * 3 / 4);
    return font;
}

int CentredLineTop(CDC& dc, int top, int height, int above, int below)
{
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    const int em = std::abs(int(metrics.tmHeight)) - std::abs(int(metrics.tmInternalLeading));
    // Worked out in the context's pixels, where the box's edges and the cell fall on
    // whole rows: the base line goes where the letters leave the same room above and
    // below them, the cell's top is its ascent above that.
    CPoint points[5] = {CPoint(0, top), CPoint(0, top + height), CPoint(0, 0), CPoint(0, int(metrics.tmAscent)),
                        CPoint(0, em)};
    dc.LPtoDP(points, 5);
    const int ascent = std::abs(points[3].y - points[2].y);
    const double emPixels = std::abs(points[4].y - points[2].y);
    const double middle = (points[0].y + points[1].y) / 2.0;
    const long baseline = std::lround(middle + emPixels * (above - below) / 200.0);
    CPoint cellTop(0, int(baseline) - ascent);
    dc.DPtoLP(&cellTop);
    return cellTop.y;
}

CRect ValueBox(CDC& dc, const LayoutItem& item)
{
    CRect box = RecordRect(item);
    if (std::abs(item.width) > 4 * kValueMargin) {
        box.left += kValueMargin;
        box.right -= kValueMargin;
    }
    // The value face's capitals, digits and ascenders reach 0.76 em above the base
    // line, its descenders 0.21 em below.
    box.top = CentredLineTop(dc, item.top, item.height, 76, 21);
    return box;
}

CRect RecordRect(const LayoutItem& item)
{
    return CRect(item.left, item.top, item.left + item.width, item.top + item.height);
}

CRect NormalizedRecordRect(const LayoutItem& item)
{
    CRect r(std::min(item.left, item.left + item.width), std::min(item.top, item.top + item.height),
            std::max(item.left, item.left + item.width), std::max(item.top, item.top + item.height));
    if (r.right - r.left < 1)
        r.right = r.left + 1;
    if (r.bottom - r.top < 1)
        r.bottom = r.top + 1;
    return r;
}

int CaptionMargin(const LayoutItem& item)
{
    return std::abs((std::abs(item.height) - item.font.points * 20) / 2);
}

void DrawDotLeader(CDC& dc, const LayoutItem& item, FormSurface surface, bool printing)
{
    LOGFONT bold;
    CFont font;
    CFont* previous = nullptr;
    if (MakeLayoutFont(item.font, FW_BOLD, surface, printing, bold) && font.CreateFontIndirect(bold))
        previous = dc.SelectObject(&font);
    const int pair = dc.GetTextExtent(" .").cx;
    const int right = item.left + item.width;
    const int end = item.leaderX - 90;
    if (pair > 0 && end > right) {
        // As many pairs as fit between the box's right edge and the end; counting them
        // over the whole way to the leader's x would run them into the text.
        const int count = (end - right) / pair;
        std::string run;
        run.reserve(size_t(std::max(count, 0)) * 2);
        for (int i = 0; i < count; ++i)
            run += " .";
        // Right-aligned so that the run ends 90 units before the leader's end, on the
        // first line of the text.
        const int width = dc.GetTextExtent(run).cx;
        const UINT align = dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.ExtTextOut(end - width, item.top, 0, nullptr, run);
        dc.SetTextAlign(align);
    }
    if (previous)
        dc.SelectObject(previous);
}

void FillRadioDot(CDC& dc, const CRect& square, int inset, COLORREF color)
{
    const int side = std::abs(square.right - square.left);
    if (inset * 2 >= side)
        return;
    // One filled ellipse covers what the rings drawn one unit apart down to the centre
    // would cover.
    CPen pen(PS_SOLID, 0, color);
    CBrush brush(color);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    const int dy = square.bottom < square.top ? -inset : inset;
    dc.Ellipse(square.left + inset, square.top + dy, square.right - inset, square.bottom - dy);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void DrawShapeRecord(CDC& dc, const LayoutItem& item, int penWidth, COLORREF fill)
{
    CPen pen(item.penStyle, penWidth, item.textColor);
    CBrush brush(fill);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    const CRect r = RecordRect(item);
    switch (item.shapeKind) {
    case 2:
    case 3:
        dc.Ellipse(r);
        break;
    case 4:
    case 5: {
        // The corners' ellipse is 40 x 60 device units, whatever the scale.
        CSize corner(40, 60);
        dc.DPtoLP(&corner);
        dc.RoundRect(r, CPoint(std::abs(corner.cx), std::abs(corner.cy)));
        break;
    }
    default:
        dc.Rectangle(r);
        break;
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

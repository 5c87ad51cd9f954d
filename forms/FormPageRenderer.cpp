#include "forms/FormPageRenderer.h"

#include "core/ArrowGlyph.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "forms/FormDrawing.h"
#include "platform/draw/DC.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The paper's scale: 10100 layout units across 8 inches.
constexpr int kPaperWidth = 10100;
constexpr int kPaperUnitsPerInch = 1262;
// The form's top edge lies this far below the top of the page.
constexpr int kPaperTopMargin = 600;

// Helpers that set up one band's drawing and put the context back afterwards.
class CBandPainter
{
public:
    CBandPainter(CDC& dc, const LayoutBinding& binding) : m_dc(dc), m_binding(binding)
    {
        m_printing = dc.IsPrinting();
        m_valueFont.CreateFontIndirect(MakeValueFont(FormSurface::Paper, m_printing));
        m_linePen.CreatePen(PS_SOLID, std::max(2, MulDiv(2, dc.GetDeviceCaps(LOGPIXELSX), 96)), RGB(0, 0, 0));
        m_oldFont = dc.SelectObject(&m_valueFont);
        m_oldPen = dc.SelectObject(&m_linePen);
        m_oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        m_valueCharWidth = metrics.tmAveCharWidth;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.SetTextAlign(TA_LEFT | TA_TOP);
    }
    ~CBandPainter()
    {
        // What was selected before the band, so that none of this band's objects stays
        // selected when they go.
        m_dc.SelectObject(m_oldFont);
        m_dc.SelectObject(m_oldPen);
        if (m_oldBrush)
            m_dc.SelectObject(m_oldBrush);
    }
    CBandPainter(const CBandPainter&) = delete;
    CBandPainter& operator=(const CBandPainter&) = delete;

    void Draw(const LayoutItem& item, size_t index)
    {
        switch (item.type) {
        case kLayoutText:
            DrawText(item);
            break;
        case kLayoutEntry:
            DrawEntry(item, m_binding.FieldOf(index));
            break;
        case kLayoutLine:
            m_dc.MoveTo(item.left, item.top);
            m_dc.LineTo(item.toX, item.toY);
            break;
        case kLayoutRadio:
            DrawRadio(item, m_binding.FieldOf(index));
            break;
        case kLayoutCheck:
            DrawCheck(item, m_binding.FieldOf(index));
            break;
        case kLayoutChoice:
            DrawChoice(item, m_binding.FieldOf(index));
            break;
        case kLayoutShape: {
            const int width = item.penWidth > 14 ? MulDiv(2 * item.penWidth, m_dc.GetDeviceCaps(LOGPIXELSX), 96) : 15;
            DrawShapeRecord(m_dc, item, width, item.backColor);
            break;
        }
        default:
            break; // the header and hidden records draw nothing on paper
        }
    }

private:
    // The caption font of a record; the average character width of what is selected.
    int SelectCaption(const LayoutItem& item)
    {
        if (!SelectLayoutFont(&m_dc, m_captionFont, m_captionPrevious, item.font, 0))
            m_dc.SelectObject(&m_valueFont);
        TEXTMETRIC metrics;
        m_dc.GetTextMetrics(&metrics);
        return metrics.tmAveCharWidth;
    }

    void DrawText(const LayoutItem& item)
    {
        const int average = SelectCaption(item);
        m_dc.SetTextColor(PlainColor(item.textColor) < 100 ? 0 : PlainColor(item.textColor));
        if (item.opaque) {
            m_dc.SetBkMode(OPAQUE);
            m_dc.SetBkColor(item.backColor);
        }
        if (item.border)
            m_dc.Rectangle(RecordRect(item));
        if (IsArrowFont(item.font)) {
            DrawArrowGlyph(m_dc, item.text, item.font.kind, item.font.points, RecordRect(item), item.align);
        } else {
            CRect box = RecordRect(item);
            // The paper's fonts run a little wider than the screen's: a box that is not
            // right-aligned gets one more character so that lines break where they did.
            if (!(item.align & DT_RIGHT))
                box.right += average;
            m_dc.DrawText(item.text, box, item.align | DT_WORDBREAK | DT_NOPREFIX);
        }
        if (item.leaderX > 0)
            DrawDotLeader(m_dc, item, FormSurface::Paper, m_printing);
        m_dc.SetBkMode(TRANSPARENT);
        m_dc.SetTextColor(RGB(0, 0, 0));
    }

    void DrawEntry(const LayoutItem& item, CFormField* field)
    {
        m_dc.SelectObject(&m_valueFont);
        if (item.border)
            m_dc.Rectangle(RecordRect(item));
        if (!field || item.IsExitPlace())
            return;
        const EntryValue value = FormatEntryValue(field, item, FormSurface::Paper);
        if (value.text.empty())
            return;
        CRect box = FittingValueBox(item, value.text);
        if (!(value.format & DT_RIGHT))
            box.right += m_valueCharWidth / 2;
        m_dc.DrawText(value.text, box, value.format);
    }

    // The box a value is drawn in, with the value face selected at its size, or smaller
    // where the text would be wider than the box: a printed value never runs out of its
    // box (a date of birth in line 6c's narrow column did, at both ends).
    CRect FittingValueBox(const LayoutItem& item, const std::string& text)
    {
        m_dc.SelectObject(&m_valueFont);
        CRect box = ValueBox(m_dc, item);
        const int room = box.Width();
        int width = m_dc.GetTextExtent(text).cx;
        if (room <= 0 || width <= room)
            return box;
        LOGFONT font = MakeValueFont(FormSurface::Paper, m_printing);
        // The face's letters narrow with its height; hinting may round a size up, so
        // each size is measured.
        int height = std::max(1, std::abs(int(font.lfHeight)) * room / width);
        for (;; --height) {
            font.lfHeight = font.lfHeight < 0 ? -height : height;
            m_dc.SelectObject(&m_valueFont);
            m_fitFont.DeleteObject(); // never while selected
            if (!m_fitFont.CreateFontIndirect(font))
                return box;
            m_dc.SelectObject(&m_fitFont);
            if (height == 1 || m_dc.GetTextExtent(text).cx <= room)
                break;
        }
        return ValueBox(m_dc, item);
    }

    void DrawCaption(const LayoutItem& item, int left, int average)
    {
        if (item.text.empty())
            return;
        CRect box(left, item.top, item.left + item.width + average / 2, item.top + item.height);
        m_dc.DrawText(item.text, box, DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
    }

    void DrawRadio(const LayoutItem& item, CFormField* field)
    {
        const int average = SelectCaption(item);
        const int side = std::abs(item.height);
        const CRect square(item.left, item.top, item.left + side, item.top - side);
        m_dc.Ellipse(square.left + 40, square.top - 40, square.right - 40, square.bottom + 40);
        if (field && field->GetCheck() == 1)
            FillRadioDot(m_dc, square, 2 * CaptionMargin(item), RGB(0, 0, 0));
        DrawCaption(item, square.right, average);
    }

    void DrawCheck(const LayoutItem& item, CFormField* field)
    {
        const int average = SelectCaption(item);
        const int side = std::abs(item.height);
        const int margin = CaptionMargin(item);
        const CRect square(item.left + margin, item.top - margin, item.left + side - margin, item.top - side + margin);
        if (item.boxed)
            m_dc.Rectangle(square);
        if (field && field->GetCheck() == 1) {
            CRect box = item.boxed ? square : RecordRect(item);
            m_dc.SelectObject(&m_valueFont);
            m_markFont.DeleteObject();
            m_markFont.CreateFontIndirect(MakeMarkFont(FormSurface::Paper, m_printing, std::abs(box.Height())));
            m_dc.SelectObject(&m_markFont);
            box.top = CentredLineTop(m_dc, box.top, box.Height(), 66, 0);
            m_dc.DrawText("X", box, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
            SelectCaption(item);
        }
        DrawCaption(item, item.left + side + kCaptionGap, average);
    }

    void DrawChoice(const LayoutItem& item, CFormField* field)
    {
        m_dc.SelectObject(&m_valueFont);
        std::string text = ChoiceValueText(field);
        if (text.empty())
            return;
        // Centred across, and like an entry's value inside the box's margins.
        CRect box = FittingValueBox(item, text);
        m_dc.DrawText(text, box, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
    }

    CDC& m_dc;
    const LayoutBinding& m_binding;
    bool m_printing = false;
    CFont m_valueFont;
    CPen m_linePen;
    CFont m_captionFont;
    CFont* m_captionPrevious = nullptr;
    CFont* m_oldFont = nullptr;
    CPen* m_oldPen = nullptr;
    CBrush* m_oldBrush = nullptr;
    int m_valueCharWidth = 0;
    CFont m_markFont;
    CFont m_fitFont;
};

void DrawDateTimeStamp(CDC& dc)
{
    if (!Settings().GetSettingInt("Print", "DateTime", 0))
        return;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(0, 13000);
    dc.SelectClipRgn(nullptr);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_BOTTOM | TA_CENTER);
    CFont font;
    font.CreateFont(160, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New");
    CFont* old = dc.SelectObject(&font);
    dc.TextOut(4650, 50, FormatLocalTime("%m/%d/%y  %I:%M%p", CurrentTime()));
    dc.SelectObject(old);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
}

} // namespace

int FormPageCount(CDC*, CTaxModule* module, CFormCopy* copy)
{
    if (!module || !copy || !module->GetFormManager())
        return 0;
    const FormLayout* layout = module->GetFormLayout(copy->GetFormId());
    return layout ? layout->PageCount() : 0;
}

bool SelectLayoutFont(CDC* dc, CFont& font, CFont*& previous, const LayoutFont& descriptor, int weight)
{
    LOGFONT logFont;
    if (!dc || !MakeLayoutFont(descriptor, weight, FormSurface::Paper, dc->IsPrinting(), logFont))
        return false;
    if (font.IsCreated()) {
        // Never rebuild the font while the context still holds it.
        if (previous)
            dc->SelectObject(previous);
        font.DeleteObject();
    }
    if (!font.CreateFontIndirect(logFont))
        return false;
    CFont* before = dc->SelectObject(&font);
    if (!previous)
        previous = before;
    return true;
}

PageBand FormPageBand(const FormLayout& layout, int page)
{
    PageBand band;
    band.top = -(page - 1) * kLayoutPageHeight;
    band.bottom = std::max(-page * kLayoutPageHeight, layout.height);
    return band;
}

void DrawFormPageBand(CDC* dc, const FormLayout& layout, const LayoutBinding& binding, int page)
{
    if (!dc || page < 1)
        return;
    const PageBand band = FormPageBand(layout, page);
    {
        // Move the band up to the top of the page.
        dc->OffsetWindowOrg(0, band.top);
        CBandPainter painter(*dc, binding);
        for (size_t i = 0; i < layout.items.size(); ++i) {
            const LayoutItem& item = layout.items[i];
            if (item.type == kLayoutHeader || item.type == kLayoutHidden || !item.visible)
                continue;
            // A line is printed only when both of its ends lie in the band.
            if (!band.Holds(item.top) || (item.type == kLayoutLine && !band.Holds(item.toY)))
                continue;
            painter.Draw(item, i);
        }
        dc->OffsetWindowOrg(0, -band.top);
    }
    DrawDateTimeStamp(*dc);
}

namespace {

void RenderPage(CDC* dc, CTaxModule* module, CFormCopy* copy, int page, BOOL preview, bool calculate)
{
    if (!dc || !module || !copy)
        return;
    int saved = 0;
    dc->SetMapMode(MM_ANISOTROPIC);
    if (preview) {
        const int pageWidth = MulDiv(2550, kPaperUnitsPerInch, 300);
        dc->SetWindowOrg(-((pageWidth - kPaperWidth) / 2 + 400), kPaperTopMargin);
        dc->SetWindowExt(pageWidth, -MulDiv(3300, kPaperUnitsPerInch, 300));
        // The window is one letter page: the viewport is that page at the device's own
        // resolution, whatever mapping the context came with (the forms view's preview
        // prepares twips, whose upward y put every value above the page).
        dc->SetViewportOrg(0, 0);
        dc->SetViewportExt(MulDiv(17, dc->GetDeviceCaps(LOGPIXELSX), 2), 11 * dc->GetDeviceCaps(LOGPIXELSY));
    } else {
        saved = dc->SaveDC();
        const int dpiX = dc->GetDeviceCaps(LOGPIXELSX);
        const int x = (MulDiv(dc->GetDeviceCaps(HORZRES), kPaperUnitsPerInch, dpiX) - kPaperWidth) / 2 + 400;
        dc->SetWindowOrg(-x, kPaperTopMargin);
        dc->SetWindowExt(kPaperWidth, -kPaperWidth);
        dc->SetViewportOrg(0, 0);
        dc->SetViewportExt(8 * dpiX, 8 * dc->GetDeviceCaps(LOGPIXELSY));
    }
    // The layout as the module keeps it: a copy's pages are drawn one by one, and each
    // would otherwise read and decode the archive's entry again.
    if (const FormLayout* layout = module->GetFormLayout(copy->GetFormId())) {
        const LayoutBinding binding = BindLayoutFields(*layout, copy, copy->GetFormId(), module->GetFormManager());
        if (calculate)
            copy->Calculate();
        DrawFormPageBand(dc, *layout, binding, page);
    }
    if (saved)
        dc->RestoreDC(saved);
}

} // namespace

void RenderFormPage(CDC* dc, CTaxModule* module, CFormCopy* copy, int page, BOOL preview)
{
    RenderPage(dc, module, copy, page, preview, true);
}

void DrawCalculatedFormPage(CDC* dc, CTaxModule* module, CFormCopy* copy, int page, BOOL preview)
{
    RenderPage(dc, module, copy, page, preview, false);
}

// The form window's drawing: the background, each layout record by its type with the
// copy's values, the editor's shadow, and the redraw of values after a change.

#include "forms/FormWnd.h"

#include "core/ArrowGlyph.h"
#include "core/Helpers.h"
#include "forms/FieldButtonPair.h"
#include "forms/FormDrawing.h"
#include "forms/FormTextLayout.h"
#include "platform/draw/MeasureDC.h"
#include "platform/system/Text.h"
#include "platform/window/PaintDC.h"
#include "ui/AppServices.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Used twice for a form in a window view host: OnEraseBkgnd fills the window with it, and
// DrawRecords hands it to shape records in place of their own back colour, so both must stay the
// same for shapes to blend in.
constexpr COLORREF kLightBlue = RGB(235, 246, 255);

// Layout heights grow upwards, so a record's top is the larger number. Swapping the edges into
// order lets Meets compare them.
CRect Normalized(CRect r)
{
    r.NormalizeRect();
    return r;
}

// Both rectangles must be normalized first. The comparisons are strict, so boxes that only share
// an edge do not meet: 0 to 10 and 10 to 20 give false.
bool Meets(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// ---- Static texts laid out as on paper ----

void CFormWnd::MeasureTextLines()
{
    // The list runs parallel to the layout's items, with null for every record that gets no lines.
    // Zeroing the fitted extent makes the next DrawRecords call FitTextLines, because the new
    // lines have not yet been fitted to any scale.
    m_textLines.clear();
    m_textLines.resize(m_layout.items.size());
    m_fittedExtent = CSize();
    // Lines break as on paper: measured with one device unit a layout unit. (On the
    // 96-dpi screen every character's width is rounded to whole pixels of a small font,
    // up to a tenth off the paper's.) A line may then be drawn as wide as on paper or as
    // at natural size on the screen, whichever is wider, so that natural size is never
    // squeezed and no scale draws a line wider than both.
    CMeasureDC reference(1440);
    // The mapping mode has to be set before the extents, which Windows ignores in the fixed modes.
    // The negative height makes y grow upwards, as in the layout.
    reference.SetMapMode(MM_ANISOTROPIC);
    reference.SetWindowExt(1440, -1440);
    reference.SetViewportExt(1440, 1440);
    CScreenDC natural;
    natural.SetMapMode(MM_ANISOTROPIC);
    natural.SetWindowExt(1440, -1440);
    // Here 1440 layout units span one logical inch of the screen: at 96 dpi they become 96 pixels,
    // or 15 units a pixel.
    natural.SetViewportExt(natural.GetDeviceCaps(LOGPIXELSX), natural.GetDeviceCaps(LOGPIXELSY));
    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        const LayoutItem& item = m_layout.items[i];
        LOGFONT logFont;
        // A skipped record keeps its null entry, which FitTextLines and DrawText both check for.
        if (item.type != kLayoutText || item.text.empty() ||
            !MakeLayoutFont(item.font, 0, FormSurface::Screen, false, logFont))
            continue;
        CFont font;
        font.CreateFontIndirect(logFont);
        CFont* old = reference.SelectObject(&font);
        CFont* oldNatural = natural.SelectObject(&font);
        auto layout = std::make_unique<FormTextLayout>();
        layout->lines = BreakFormText(reference, item.text, std::abs(item.width), &natural);
        // Both contexts must let go of the font before it is destroyed at the end of this pass.
        reference.SelectObject(old);
        natural.SelectObject(oldNatural);
        m_textLines[i] = std::move(layout);
    }
}

// The second step after MeasureTextLines: the breaks stay as they were found, and only the line
// height and the fit of each line follow the scale of the given context. The context must already
// be mapped, so that the text metrics come back in layout units.
void CFormWnd::FitTextLines(CDC& dc)
{
    for (size_t i = 0; i < m_textLines.size(); ++i) {
        FormTextLayout* layout = m_textLines[i].get();
        if (!layout)
            continue;
        const LayoutItem& item = m_layout.items[i];
        SelectLayoutFontCached(dc, item.font);
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        layout->lineHeight = metrics.tmHeight;
        for (FormTextLine& line : layout->lines)
            FitFormTextLine(dc, item.text, line);
    }
    // DrawRecords compares this with the context's extent, so lines are fitted again after a zoom
    // but not on every paint.
    m_fittedExtent = dc.GetViewportExt();
}

// ---- Cached context state ----

void CFormWnd::SetTextColorCached(CDC& dc, COLORREF color)
{
    // A COLORREF keeps red in its lowest byte, so values under 100 are very dark reds with no
    // green or blue. RGB(99, 0, 0) is 99 and becomes black, while RGB(0, 1, 0) is 256 and stays.
    // On paper all text is black.
    color = PlainColor(color);
    if (dc.IsPrinting() || color < 100)
        color = 0;
    if (color != m_lastTextColor) {
        dc.SetTextColor(color);
        m_lastTextColor = color;
    }
}

// The remembered colour holds for one context only, so DrawRecords resets it at the start of each
// pass. With the usual transparent mode the colour does not show behind text; it matters once
// DrawText switches to opaque.
void CFormWnd::SetBkColorCached(CDC& dc, COLORREF color)
{
    if (color != m_lastBkColor) {
        dc.SetBkColor(color);
        m_lastBkColor = color;
    }
}

void CFormWnd::SelectLayoutFontCached(CDC& dc, const LayoutFont& font)
{
    // Arrow records are drawn by DrawArrowGlyph, so the font now in the context stays as it is.
    if (IsArrowFont(font))
        return;
    // One font is kept, for the last key asked for. A run of records in the same font builds it
    // once; the flag covers the first call, when the key means nothing yet.
    if (!m_haveLayoutFont || !(font == m_layoutFontKey)) {
        LOGFONT logFont;
        MakeLayoutFont(font, 0, FormSurface::Screen, dc.IsPrinting(), logFont);
        // Never rebuild the font while the context holds it.
        dc.SelectObject(&m_valueFont);
        m_layoutFont.DeleteObject();
        m_layoutFont.CreateFontIndirect(logFont);
        m_layoutFontKey = font;
        m_haveLayoutFont = true;
    }
    // A matching key does not prove the font is in the context: entry values and check marks
    // select their own fonts in between.
    if (dc.GetCurrentFont() != &m_layoutFont)
        dc.SelectObject(&m_layoutFont);
}

// ---- Painting ----

bool CFormWnd::OnEraseBkgnd(CDC* dc)
{
    // The form name is tested before the host, so FDETAILS is white even in a window view host.
    // Other forms take the configured colour unless that host shows them.
    COLORREF color = AppServices().GetFormBackgroundColor();
    if (CompareNoCase(m_formName, "FDETAILS") == 0)
        color = RGB(255, 255, 255);
    else if (m_hostKind == kWindowViewHost)
        color = kLightBlue;
    dc->FillSolidRect(GetClientRect(), PlainColor(color));
    return true;
}

void CFormWnd::OnPaint()
{
    // Constructed before the early return, because it validates the update region. Without it
    // Windows would go on sending paint messages.
    CPaintDC dc(this);
    if (m_layout.IsEmpty()) {
        // A form whose layout cannot be used says so where it would stand.
        if (!m_layoutProblem.empty()) {
            // No mapping is set yet, so the text and its 16-unit margin are in client pixels.
            CRect area = GetClientRect();
            area.DeflateRect(16, 16);
            CGdiObject* old = dc.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(0, 0, 0));
            dc.DrawText(m_layoutProblem, area, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
            dc.SelectObject(old);
        }
        return;
    }
    UpdateScrollRanges();
    // A zoom step changes the mapping without a size or scroll change: the editor and
    // its buttons follow their box before anything is drawn.
    PlaceEditor();
    // Everything drawn from here on needs the layout mapping. The shadow comes last because it has
    // to fall over the records already drawn.
    PrepareMapping(dc);
    DrawRecords(dc);
    DrawEditorShadow(dc);
}

void CFormWnd::DrawRecords(CDC& dc)
{
    // Each pass may get a new context, so nothing remembered from the last one holds. These values
    // match no real colour or alignment, which makes the first setter call reach the context.
    m_lastTextColor = CLR_NONE;
    m_lastBkColor = CLR_NONE;
    m_lastTextAlign = 0xFFFFFFFF;
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = dc.SelectObject(&m_valueFont);
    CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    SelectLayoutFontCached(dc, m_layout.font);
    SetBkColorCached(dc, m_layout.backColor);
    SetTextColorCached(dc, m_layout.textColor);
    // The lines were last fitted to another viewport extent, or never since MeasureTextLines.
    if (m_fittedExtent != dc.GetViewportExt())
        FitTextLines(dc);

    CRect clip;
    dc.GetClipBox(&clip);
    // The clip box comes back in layout units with its top above its bottom in value, which Meets
    // cannot use.
    clip.NormalizeRect();
    CSize pixel(1, 1);
    dc.DPtoLP(&pixel);
    // The height of one device pixel in layout units, 15 if 1440 units span 96 pixels. The sign is
    // dropped because y is flipped, and the floor of 1 keeps it usable at large scales.
    const int pixelHeight = std::max(1, std::abs(int(pixel.cy)));

    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        const LayoutItem& item = m_layout.items[i];
        // Going down the form makes y smaller, so this leaves out records that start below the
        // form's end. One starting exactly there is still drawn.
        if (item.type == kLayoutHeader || item.type == kLayoutHidden || !item.visible || item.top < m_formEnd)
            continue;
        if (item.type == kLayoutLine) {
            CRect box = Normalized(CRect(item.left, item.top, item.toX, item.toY));
            // A horizontal line has no height. A pixel above and below makes sure a partial
            // repaint that touches it draws it again.
            box.InflateRect(0, pixelHeight);
            // A vertical line has no width, and one lying on the clip's left edge would fail the
            // strict test in Meets.
            if (box.right == box.left)
                ++box.right;
            if (Meets(box, clip)) {
                dc.MoveTo(item.left, item.top);
                dc.LineTo(item.toX, item.toY);
            }
            continue;
        }
        CRect box = NormalizedRecordRect(item);
        if (item.type == kLayoutText && item.leaderX > 0) {
            // A dot leader reaches beyond the box: its row counts.
            box.left = std::min(box.left, clip.left);
            box.right = std::max(box.right, clip.right);
        }
        if (!Meets(box, clip))
            continue;
        switch (item.type) {
        case kLayoutText:
            DrawText(dc, i, item);
            break;
        case kLayoutEntry:
            DrawEntry(dc, i, item);
            break;
        case kLayoutRadio:
            DrawRadio(dc, i, item);
            break;
        case kLayoutCheck:
            DrawCheck(dc, i, item);
            break;
        case kLayoutChoice:
            DrawChoice(dc, i, item);
            break;
        case kLayoutShape:
            DrawShapeRecord(dc, item, item.penWidth * 15, m_hostKind == kWindowViewHost ? kLightBlue : item.backColor);
            break;
        default:
            break;
        }
    }
    // The context may hold one of the member fonts, which are deleted and rebuilt later, so it
    // must let go of them here.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void CFormWnd::DrawText(CDC& dc, size_t index, const LayoutItem& item)
{
    SetBkColorCached(dc, item.backColor);
    SetTextColorCached(dc, item.textColor);
    SelectLayoutFontCached(dc, item.font);
    // PrepareMark sets a record's own alignment for radios and checks, and the line positions
    // below count from the top left corner.
    if (m_lastTextAlign != (TA_LEFT | TA_TOP)) {
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        m_lastTextAlign = TA_LEFT | TA_TOP;
    }
    // Opaque mode holds for this record only and is undone at the end, since the other drawing
    // methods rely on the transparent mode set by DrawRecords.
    if (item.opaque)
        dc.SetBkMode(OPAQUE);
    // With the stock black pen and null brush from DrawRecords this draws a frame and leaves the
    // inside alone.
    if (item.border)
        dc.Rectangle(RecordRect(item));
    if (IsArrowFont(item.font)) {
        DrawArrowGlyph(dc, item.text, item.font.kind, item.font.points, RecordRect(item), item.align);
    } else if (const FormTextLayout* layout = index < m_textLines.size() ? m_textLines[index].get() : nullptr) {
        // Subtracting moves down the form: with a top of -1000 and a line height of 240 the lines
        // start at -1000, -1240 and -1480.
        int y = item.top;
        for (const FormTextLine& line : layout->lines) {
            // Each line is a slice of the record's text. Without advances a null pointer is
            // passed, and the font's own widths apply.
            dc.ExtTextOut(item.left, y, 0, nullptr, std::string_view(item.text).substr(line.start, line.length),
                          line.advances.empty() ? nullptr : line.advances.data());
            y -= layout->lineHeight;
        }
    }
    if (item.leaderX > 0)
        DrawDotLeader(dc, item, FormSurface::Screen, dc.IsPrinting());
    if (item.opaque)
        dc.SetBkMode(TRANSPARENT);
}

void CFormWnd::DrawEntry(CDC& dc, size_t index, const LayoutItem& item)
{
    CFormField* field = m_binding.FieldOf(index);
    SetBkColorCached(dc, item.backColor);
    SetTextColorCached(dc, FieldStateColor(field));
    if (item.border)
        dc.Rectangle(RecordRect(item));
    // The button is a window, so it is placed in client pixels and takes its size from its image
    // and row height, not from the record. No value is drawn here.
    if (item.IsExitPlace()) {
        // The back button stands at the place the form keeps for it.
        const CRect place = ClientRectOfRecord(index);
        m_backButton.SetWindowPos(nullptr, place.left, place.top, m_backButton.GetImage().GetWidth(),
                                  m_backButton.GetRowHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
        m_backButton.ShowWindow(SW_SHOW);
        return;
    }
    if (!field)
        return;
    // A current item of 0 means none, so records numbered 0 never count as current.
    if (m_currentItem != 0 && item.item == m_currentItem && m_fieldEdit.IsWindowVisible())
        return; // the editor shows the value
    const EntryValue value = FormatEntryValue(field, item, FormSurface::Screen);
    if (value.text.empty())
        return;
    // The font must be selected before ValueBox gets the context and before the text is drawn.
    SelectEntryValueFont(dc, item);
    CRect box = ValueBox(dc, item);
    dc.DrawText(value.text, box, value.format);
}

// Sets up the caption's colour, font and alignment for DrawRadio and DrawCheck. The alignment is
// remembered, so that a following DrawText knows to put its own back.
void CFormWnd::PrepareMark(CDC& dc, const LayoutItem& item)
{
    SetTextColorCached(dc, item.textColor);
    SelectLayoutFontCached(dc, item.font);
    if (m_lastTextAlign != item.align) {
        dc.SetTextAlign(item.align);
        m_lastTextAlign = item.align;
    }
}

void CFormWnd::DrawRadio(CDC& dc, size_t index, const LayoutItem& item)
{
    CFormField* field = m_binding.FieldOf(index);
    SetBkColorCached(dc, item.backColor);
    PrepareMark(dc, item);
    const int side = std::abs(item.height);
    // The mark takes a square at the record's left end, as wide as the record is high; the caption
    // gets the rest.
    const CRect square(item.left, item.top, item.left + side, item.top - side);
    const bool current = m_currentItem != 0 && item.item == m_currentItem;
    // With a side of 240 and a left of 1000 the ring runs from 1040 to 1200, or from 1010 to 1230
    // when current. The current one also gets a pen 30 units wide; width 0 is always one pixel.
    const int inset = current ? 10 : 40;
    CPen pen(PS_SOLID, current ? 30 : 0, PlainColor(item.textColor));
    CPen* oldPen = dc.SelectObject(&pen);
    // As y is flipped, moving inwards means subtracting at the top and adding at the bottom.
    dc.Ellipse(square.left + inset, square.top - inset, square.right - inset, square.bottom + inset);
    // The pen is local and must be out of the context before it is destroyed.
    dc.SelectObject(oldPen);
    if (field && field->GetCheck() == 1)
        FillRadioDot(dc, square, 2 * CaptionMargin(item), PlainColor(item.textColor));
    if (!item.text.empty()) {
        CRect caption(square.right, item.top, item.left + item.width, item.top + item.height);
        dc.DrawText(item.text, caption, DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
}

void CFormWnd::DrawCheck(CDC& dc, size_t index, const LayoutItem& item)
{
    CFormField* field = m_binding.FieldOf(index);
    PrepareMark(dc, item);
    const int side = std::abs(item.height);
    const int margin = CaptionMargin(item);
    // The margin is taken off all four sides: side 300, margin 40 and left 1000 give a square from
    // 1040 to 1260.
    const CRect square(item.left + margin, item.top - margin, item.left + side - margin, item.top - side + margin);
    const bool current = m_currentItem != 0 && item.item == m_currentItem;
    CPen pen(PS_SOLID, current ? 30 : 0, PlainColor(item.textColor));
    CPen* oldPen = dc.SelectObject(&pen);
    // A boxed check shows that it is current by its thicker frame. One without a box has no frame,
    // so the whole record is outlined, and only while it is current.
    if (item.boxed)
        dc.Rectangle(square);
    else if (current)
        dc.Rectangle(RecordRect(item));
    dc.SelectObject(oldPen);
    if (field && field->GetCheck() == 1) {
        SetTextColorCached(dc, FieldStateColor(field));
        CRect mark = item.boxed ? square : RecordRect(item);
        // The height is negative in layout units, so its sign is dropped to size the font.
        SelectMarkFont(dc, std::abs(mark.Height()));
        // The capital stands in the middle of the square (its cell would put it high).
        mark.top = CentredLineTop(dc, mark.top, mark.Height(), 66, 0);
        dc.DrawText("X", mark, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
        // The mark used the field's state colour and its own font; the caption below needs the
        // record's again.
        SetTextColorCached(dc, item.textColor);
        SelectLayoutFontCached(dc, item.font);
    }
    if (!item.text.empty()) {
        CRect caption(item.left + side + kCaptionGap, item.top, item.left + item.width, item.top + item.height);
        dc.DrawText(item.text, caption, DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
}

void CFormWnd::DrawChoice(CDC& dc, size_t index, const LayoutItem& item)
{
    CFormField* field = m_binding.FieldOf(index);
    SetBkColorCached(dc, item.backColor);
    SetTextColorCached(dc, FieldStateColor(field));
    if (m_currentItem != 0 && item.item == m_currentItem && m_choiceBox.IsWindowVisible()) {
        const CRect box = ClientRectOfRecord(index);
        // The choice box is a window and does not scale with the mapping, so it is placed again
        // when the record's width in pixels has changed. The value itself is left to the box.
        if (box.Width() != m_choiceRect.Width())
            PlaceChoiceBox(index, FitEditorFont(&item));
        return;
    }
    const std::string text = ChoiceValueText(field);
    if (text.empty())
        return;
    // Centred across, and like an entry's value inside the box's margins rather than on
    // its bottom rule.
    SelectEntryValueFont(dc, item);
    CRect box = ValueBox(dc, item);
    dc.DrawText(text, box, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
}

void CFormWnd::SelectEntryValueFont(CDC& dc, const LayoutItem& item)
{
    // Boxes 286 units high or more share m_valueFont. Lower ones get a font made for their height:
    // 400 is capped to 286 and uses the shared font, while 240 uses the low one, rebuilt only when
    // the height differs from the last low box.
    const int height = std::min(286, std::abs(item.height));
    if (height >= 286) {
        dc.SelectObject(&m_valueFont);
        return;
    }
    if (!m_lowValueFont.IsCreated() || height != m_lowValueFontBox) {
        // Never rebuild the font while the context holds it.
        dc.SelectObject(&m_valueFont);
        m_lowValueFont.DeleteObject();
        m_lowValueFont.CreateFontIndirect(MakeScreenValueFont(height));
        m_lowValueFontBox = height;
    }
    dc.SelectObject(&m_lowValueFont);
}

void CFormWnd::SelectMarkFont(CDC& dc, int side)
{
    // Kept for the last side asked for, so a column of equal checks builds the font once.
    if (!m_markFont.IsCreated() || side != m_markFontSide) {
        // Never rebuild the font while the context holds it.
        dc.SelectObject(&m_valueFont);
        m_markFont.DeleteObject();
        m_markFont.CreateFontIndirect(MakeMarkFont(FormSurface::Screen, dc.IsPrinting(), side));
        m_markFontSide = side;
    }
    dc.SelectObject(&m_markFont);
}

// ---- The editor's shadow and redrawing ----

namespace {

CRect ShadowOf(const CRect& editor, CDC& mapped)
{
    // The offset is in layout units and so grows with the zoom, which means the context must still
    // have the layout mapping. Dropping the signs makes the shadow fall to the right and down in
    // client pixels.
    CSize offset = CFormWnd::kShadowOffset;
    mapped.LPtoDP(&offset);
    CRect shadow = editor;
    shadow.OffsetRect(std::abs(int(offset.cx)), std::abs(int(offset.cy)));
    return shadow;
}

} // namespace

std::array<CRect, 2> CFormWnd::ShadowCasters() const
{
    // The editor comes first, whether visible or not; the buttons count only while they are
    // visible. Callers skip an empty rectangle.
    std::array<CRect, 2> casters;
    casters[0] = m_fieldEdit.GetWindowRect();
    ScreenToClient(&casters[0]);
    if (CFieldButtonPair* buttons = FieldButtons(); buttons && buttons->IsWindowVisible()) {
        casters[1] = buttons->GetWindowRect();
        ScreenToClient(&casters[1]);
    }
    return casters;
}

void CFormWnd::DrawEditorShadow(CDC& dc)
{
    // A negative index means no record for the current item. Only entries get a shadow, not
    // choices or marks.
    const int index = FocusableRecord(m_currentItem);
    if (!m_fieldEdit.IsWindowVisible() || index < 0 || m_layout.items[size_t(index)].type != kLayoutEntry)
        return;
    const std::array<CRect, 2> casters = ShadowCasters();
    CRect shadows[2];
    // Worked out before the mapping changes below; in MM_TEXT the offset would be taken as pixels.
    for (size_t i = 0; i < casters.size(); ++i)
        if (!casters[i].IsRectEmpty())
            shadows[i] = ShadowOf(casters[i], dc);
    // Restoring this state brings back the layout mapping and also undoes the clip exclusions made
    // in the loop.
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    // Other boxes the shadows reach keep their look: the shadows fall only on the form
    // between them (the next box may lie closer than a shadow is wide).
    for (size_t k = 0; k < m_layout.items.size(); ++k) {
        if (k == size_t(index) || !IsShadowFreeBox(k))
            continue;
        CRect box = ClientRectOfRecord(k);
        box.NormalizeRect();
        // One pixel more on each side keeps the box's border out of the shadow too.
        box.InflateRect(1, 1);
        CRect meets;
        if (meets.IntersectRect(box, shadows[0]) || meets.IntersectRect(box, shadows[1]))
            dc.ExcludeClipRect(box);
    }
    // Each window casts its own: the editor and the buttons stand side by side, and
    // nothing between or around them is covered.
    for (const CRect& shadow : shadows)
        if (!shadow.IsRectEmpty())
            dc.FillSolidRect(shadow, RGB(0, 0, 0));
    dc.RestoreDC(saved);
}

// Tells which boxes a shadow must not darken: visible entries, choices, checks and radios that
// start within the form. Texts, lines, shapes and the back button's place may be covered.
bool CFormWnd::IsShadowFreeBox(size_t index) const
{
    const LayoutItem& item = m_layout.items[index];
    if (!item.visible || item.IsExitPlace() || item.top < m_formEnd)
        return false;
    return item.type == kLayoutEntry || item.type == kLayoutChoice || item.type == kLayoutCheck ||
           item.type == kLayoutRadio;
}

void CFormWnd::InvalidateEditorShadow()
{
    if (!m_fieldEdit.GetSafeHwnd())
        return;
    // The offset in ShadowOf needs a mapped context, and outside painting a client context
    // supplies it. The areas come from where the windows stand now, so an old position is covered
    // only if this is called before the move.
    CClientDC dc(this);
    PrepareMapping(dc);
    for (const CRect& caster : ShadowCasters()) {
        if (caster.IsRectEmpty())
            continue;
        CRect area;
        area.UnionRect(caster, ShadowOf(caster, dc));
        InvalidateRect(&area);
    }
}

void CFormWnd::InvalidateRecord(size_t index)
{
    CRect box = ClientRectOfRecord(index);
    // Two pixels more take in strokes that reach over the record's edge.
    box.InflateRect(2, 2);
    InvalidateRect(&box);
}

void CFormWnd::RefreshValues()
{
    if (!GetSafeHwnd() || m_layout.IsEmpty())
        return;
    CClientDC dc(this);
    PrepareMapping(dc);
    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        const LayoutItem& item = m_layout.items[i];
        CFormField* field = m_binding.FieldOf(i);
        // Only calculated entries are picked among the entries; a change to any other entry is not
        // redrawn by this method. Radios, checks and choices are redrawn whether or not they have
        // a field.
        const bool calculatedEntry = item.type == kLayoutEntry && field && field->TestFlag(FLD_CALCULATED);
        if (!calculatedEntry && item.type != kLayoutRadio && item.type != kLayoutCheck && item.type != kLayoutChoice &&
            item.type != kLayoutHidden)
            continue;
        CRect box = RecordRect(item);
        dc.LPtoDP(&box);
        // The conversion to pixels turns the y axis, so the edges are put in order before the box
        // is grown; growing an inverted box would shrink it.
        box.NormalizeRect();
        box.InflateRect(2, 2);
        InvalidateRect(&box);
    }
    // Paints at once instead of waiting for the message queue, with all the boxes above gathered
    // into one update region.
    UpdateWindow();
}

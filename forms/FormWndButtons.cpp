// The form window's field buttons: where they stand beside the field being edited so
// that they, and the shadow they cast, hide no other box's text. The form's own place
// comes first (right of the editor, or left where they would pass the window's edge),
// then the other side, then inside the editor's box at its right end (the editor made
// narrower), then over or under that end: the first place clear of every other box,
// else the first clear of the other boxes' values and texts, else the form's own.

#include "forms/FormWnd.h"

#include "forms/FieldButtonPair.h"
#include "forms/FormDrawing.h"
#include "forms/FormTextLayout.h"
#include "platform/window/PaintDC.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Meets(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

CRect CFormWnd::FieldButtonsPlace(size_t index, const CRect& box, CRect& editor)
{
    // Found once for a field as it is drawn now: the window paints often, and the
    // search measures the values of the form's boxes.
    const int edge = FieldButtonsEdge();
    const CRect client = GetClientRect();
    ButtonsPlace& known = m_buttonsPlace;
    if (known.found && known.index == index && known.box == box && known.edge == edge &&
        known.bottom == client.bottom) {
        editor = known.editor;
        return known.pair;
    }
    known.found = true;
    known.index = index;
    known.box = box;
    known.edge = edge;
    known.bottom = client.bottom;
    known.pair = SearchFieldButtonsPlace(index, box, edge, known.editor);
    editor = known.editor;
    return known.pair;
}

CRect CFormWnd::SearchFieldButtonsPlace(size_t index, const CRect& box, int edge, CRect& editor)
{
    editor = box;
    // Beside the editor, right of it or left when they would pass the edge; the side
    // first that hides no other box's text, then the other side.
    bool right = true;
    const CRect beside = CFieldButtonPair::PlaceFor(box, edge, &right);
    const CSize size = beside.Size();
    const CRect onRight(box.right, box.top, box.right + size.cx, box.top + size.cy);
    const CRect onLeft(box.left - size.cx, box.top, box.left, box.top + size.cy);
    // Then inside the editor's own box at its right end (of the part in the window),
    // the editor narrowed (when it keeps at least the buttons' width), or over or
    // under the box's right end.
    const int end = std::min(int(box.right), edge);
    const CRect inside(end - size.cx, box.top, end, box.top + size.cy);
    const CRect above(box.right - size.cx, box.top - size.cy, box.right, box.top);
    const CRect below(box.right - size.cx, box.bottom, box.right, box.bottom + size.cy);
    CClientDC dc(this);
    PrepareMapping(dc);
    CSize shadow = kShadowOffset;
    dc.LPtoDP(&shadow);
    const CRect client = GetClientRect();
    bool boxesWhole = true;
    const auto free = [&](const CRect& place) {
        if (place.left < 0 || place.right > edge || place.top < 0 || place.bottom > client.bottom)
            return false;
        // Inside the box they cover what the editor covers, and their shadow is the
        // editor's own.
        if (place == inside)
            return true;
        const CRect covered(place.left, place.top, place.right + std::abs(int(shadow.cx)),
                            place.bottom + std::abs(int(shadow.cy)));
        return !HidesOtherText(index, covered, boxesWhole);
    };
    // First a place clear of every other box, then one clear of their values at least.
    const CRect order[] = {right ? onRight : onLeft, right ? onLeft : onRight, inside, above, below};
    for (bool whole : {true, false}) {
        boxesWhole = whole;
        for (const CRect& place : order) {
            if (place == inside && end - box.left < 2 * size.cx)
                continue;
            if (!free(place))
                continue;
            if (place == inside)
                editor.right = inside.left;
            return place;
        }
    }
    return beside;
}

bool CFormWnd::HidesOtherText(size_t index, const CRect& area, bool boxesWhole)
{
    // The area in layout units, normalized as the records' boxes are.
    CClientDC dc(this);
    PrepareMapping(dc);
    CFont* oldFont = dc.SelectObject(&m_valueFont);
    CRect logical = area;
    dc.DPtoLP(&logical);
    logical.NormalizeRect();
    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        const LayoutItem& item = m_layout.items[i];
        if (i == index || !item.visible || item.top < m_formEnd)
            continue;
        switch (item.type) {
        case kLayoutEntry: {
            if (boxesWhole && Meets(logical, NormalizedRecordRect(item))) {
                dc.SelectObject(oldFont);
                return true;
            }
            // Its value where it is drawn, as wide as it is.
            CFormField* field = m_binding.FieldOf(i);
            const EntryValue value = FormatEntryValue(field, item, FormSurface::Screen);
            if (value.text.empty() || item.IsExitPlace())
                break;
            SelectEntryValueFont(dc, item);
            const CRect inner = ValueBox(dc, item);
            const int width = std::min(int(dc.GetTextExtent(value.text).cx), std::abs(int(inner.Width())));
            int left = inner.left;
            if (value.format & DT_RIGHT)
                left = inner.right - width;
            else if (value.format & DT_CENTER)
                left = (inner.left + inner.right - width) / 2;
            CRect drawn(left, item.top, left + width, item.top + item.height);
            drawn.NormalizeRect();
            if (Meets(logical, drawn)) {
                dc.SelectObject(oldFont);
                return true;
            }
            break;
        }
        case kLayoutChoice:
        case kLayoutCheck:
        case kLayoutRadio:
            if (Meets(logical, NormalizedRecordRect(item))) {
                dc.SelectObject(oldFont);
                return true;
            }
            break;
        case kLayoutText: {
            const FormTextLayout* layout = i < m_textLines.size() ? m_textLines[i].get() : nullptr;
            if (!layout || layout->lines.empty()) {
                // An arrow, or a text not laid out: its box.
                if (!item.text.empty() && Meets(logical, NormalizedRecordRect(item))) {
                    dc.SelectObject(oldFont);
                    return true;
                }
                break;
            }
            int widest = 0;
            for (const FormTextLine& line : layout->lines)
                widest = std::max(widest, line.referenceWidth);
            const int lineHeight = layout->lineHeight > 0 ? std::abs(layout->lineHeight) : item.font.points * 23;
            const CRect lines(item.left, item.top - int(layout->lines.size()) * lineHeight, item.left + widest,
                              item.top);
            // A dot leader runs along the first line to its end.
            if (Meets(logical, lines) ||
                (item.leaderX > 0 &&
                 Meets(logical, CRect(item.left + item.width, item.top - lineHeight, item.leaderX, item.top)))) {
                dc.SelectObject(oldFont);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    dc.SelectObject(oldFont);
    return false;
}

// The form window's field buttons: where they stand beside the field being edited so
// that they lie on no other box and they, and the shadow they cast, hide no text
// between the boxes (the shadows are not drawn on other boxes). The form's own place
// comes first (right of the editor, or left where they would pass the window's edge),
// then the other side, then inside the editor's box at its right end (the editor made
// narrower), then over or under that end: the first place clear of every other box and
// text. A box hemmed in on every side (the 1040's initials, the W-2's state codes)
// keeps smaller buttons inside its own right half.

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
    // first that hides nothing, then the other side.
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
    const CRect above(end - size.cx, box.top - size.cy, end, box.top);
    const CRect below(end - size.cx, box.bottom, end, box.bottom + size.cy);
    CClientDC dc(this);
    PrepareMapping(dc);
    CSize shadow = kShadowOffset;
    dc.LPtoDP(&shadow);
    const CRect client = GetClientRect();
    const auto free = [&](const CRect& place) {
        if (place.left < 0 || place.right > edge || place.top < 0 || place.bottom > client.bottom)
            return false;
        // Inside the box they cover what the editor covers, and their shadow is the
        // editor's own.
        if (place == inside)
            return true;
        const CRect covered(place.left, place.top, place.right + std::abs(int(shadow.cx)),
                            place.bottom + std::abs(int(shadow.cy)));
        return !HidesOtherRecord(index, place, covered);
    };
    for (const CRect& place : {right ? onRight : onLeft, right ? onLeft : onRight, inside, above, below}) {
        if (place == inside && end - box.left < 2 * size.cx)
            continue;
        if (!free(place))
            continue;
        if (place == inside)
            editor.right = inside.left;
        return place;
    }
    // Hemmed in by boxes: smaller buttons (of the same shape) in the right half of the
    // part of the box in the window, in the middle of its height. The editor keeps the
    // left half; one whose box runs past the window's edge stays whole under them (its
    // part out of sight is more than they cover).
    const int width = std::max(4, std::min(int(size.cx), (end - int(box.left)) / 2));
    const int height = std::min(int(size.cy), (width + 2) / 2);
    const int top = box.top + std::max(0, (int(box.Height()) - 1 - height) / 2);
    const CRect small(end - width, top, end, top + height);
    if (box.right <= edge)
        editor.right = small.left;
    return small;
}

bool CFormWnd::HidesOtherRecord(size_t index, const CRect& place, const CRect& covered)
{
    // The areas in layout units, normalized as the records' boxes are: the buttons' own
    // against the boxes (their shadow is not drawn on another box), the buttons' with
    // their shadow against the texts between the boxes.
    CClientDC dc(this);
    PrepareMapping(dc);
    CRect logical = place;
    dc.DPtoLP(&logical);
    logical.NormalizeRect();
    CRect shaded = covered;
    dc.DPtoLP(&shaded);
    shaded.NormalizeRect();
    for (size_t i = 0; i < m_layout.items.size(); ++i) {
        const LayoutItem& item = m_layout.items[i];
        if (i == index || !item.visible || item.top < m_formEnd)
            continue;
        switch (item.type) {
        case kLayoutEntry:
            if (!item.IsExitPlace() && Meets(logical, NormalizedRecordRect(item)))
                return true;
            break;
        case kLayoutChoice:
        case kLayoutCheck:
        case kLayoutRadio:
            if (Meets(logical, NormalizedRecordRect(item)))
                return true;
            break;
        case kLayoutText: {
            const FormTextLayout* layout = i < m_textLines.size() ? m_textLines[i].get() : nullptr;
            if (!layout || layout->lines.empty()) {
                // An arrow, or a text not laid out: its box.
                if (!item.text.empty() && Meets(shaded, NormalizedRecordRect(item)))
                    return true;
                break;
            }
            int widest = 0;
            for (const FormTextLine& line : layout->lines)
                widest = std::max(widest, line.referenceWidth);
            const int lineHeight = layout->lineHeight > 0 ? std::abs(layout->lineHeight) : item.font.points * 23;
            const CRect lines(item.left, item.top - int(layout->lines.size()) * lineHeight, item.left + widest,
                              item.top);
            // A dot leader runs along the first line to its end.
            if (Meets(shaded, lines) ||
                (item.leaderX > 0 &&
                 Meets(shaded, CRect(item.left + item.width, item.top - lineHeight, item.leaderX, item.top))))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return false;
}

#include "core/FormLayout.h"

#include "core/TaxModule.h"

#include <algorithm>
#include <cstring>

namespace {

class CRecordReader
{
public:
    CRecordReader(std::string_view layout, size_t at) : m_bytes(reinterpret_cast<const uint8_t*>(layout.data()) + at) {}
    uint8_t U8(size_t at) const { return m_bytes[at]; }
    int16_t I16(size_t at) const { return int16_t(uint16_t(m_bytes[at] | m_bytes[at + 1] << 8)); }
    uint16_t U16(size_t at) const { return uint16_t(m_bytes[at] | m_bytes[at + 1] << 8); }
    uint32_t U32(size_t at) const
    {
        return uint32_t(m_bytes[at]) | uint32_t(m_bytes[at + 1]) << 8 | uint32_t(m_bytes[at + 2]) << 16 |
               uint32_t(m_bytes[at + 3]) << 24;
    }
    int32_t I32(size_t at) const { return int32_t(U32(at)); }
    // A NUL-terminated text within a field of `field` bytes; a field without its NUL
    // gives all of its bytes, never more.
    std::string Text(size_t at, size_t field) const
    {
        const char* start = reinterpret_cast<const char*>(m_bytes + at);
        return std::string(start, strnlen(start, field));
    }
    LayoutFont Font(size_t at) const
    {
        return {U8(at + LayoutFontBytes::kKind), U8(at + LayoutFontBytes::kPoints), U8(at + LayoutFontBytes::kStyle),
                U8(at + LayoutFontBytes::kWeight)};
    }
    void Box(size_t at, LayoutItem& item) const
    {
        item.top = I32(at + LayoutBoxBytes::kTop);
        item.left = I32(at + LayoutBoxBytes::kLeft);
        item.height = I32(at + LayoutBoxBytes::kHeight);
        item.width = I32(at + LayoutBoxBytes::kWidth);
    }

private:
    const uint8_t* m_bytes;
};

void Decode(const CRecordReader& r, LayoutItem& item, FormLayout& layout)
{
    switch (item.type) {
    case kLayoutHeader:
        if (!layout.hasHeader) {
            layout.hasHeader = true;
            layout.font = r.Font(FormLayoutHeader::kFont);
            layout.height = r.I32(FormLayoutHeader::kHeight);
            layout.width = r.I32(FormLayoutHeader::kWidth);
            layout.backColor = r.U32(FormLayoutHeader::kBackColor);
            layout.textColor = r.U32(FormLayoutHeader::kTextColor);
        }
        item.font = r.Font(FormLayoutHeader::kFont);
        item.height = r.I32(FormLayoutHeader::kHeight);
        item.width = r.I32(FormLayoutHeader::kWidth);
        item.backColor = r.U32(FormLayoutHeader::kBackColor);
        item.textColor = r.U32(FormLayoutHeader::kTextColor);
        break;
    case kLayoutText:
        item.border = r.U8(FormTextItem::kBorder) != 0;
        item.font = r.Font(FormTextItem::kFont);
        item.align = r.U8(FormTextItem::kAlign);
        r.Box(FormTextItem::kBox, item);
        item.leaderX = r.I32(FormTextItem::kLeaderX);
        item.opaque = r.U8(FormTextItem::kOpaque) == 1;
        item.visible = r.U8(FormTextItem::kVisible) != 0;
        item.backColor = r.U32(FormTextItem::kBackColor);
        item.textColor = r.U32(FormTextItem::kTextColor);
        item.textLength = r.U16(FormTextItem::kLength); // the text itself is taken by the walk
        break;
    case kLayoutEntry:
        item.border = r.U8(FormEntryItem::kBorder) != 0;
        item.moneyFormat = r.U16(FormEntryItem::kMoneyFormat);
        item.item = r.I16(FormEntryItem::kItem);
        item.places = r.U8(FormEntryItem::kPlaces);
        item.align = r.U8(FormEntryItem::kAlign);
        item.occurrence = r.I16(FormEntryItem::kOccurrence);
        r.Box(FormEntryItem::kBox, item);
        item.visible = r.U8(FormEntryItem::kVisible) != 0;
        item.name = r.Text(FormEntryItem::kName, kLayoutNameField);
        item.backColor = r.U32(FormEntryItem::kBackColor);
        item.textColor = r.U32(FormEntryItem::kTextColor);
        break;
    case kLayoutLine:
        item.textColor = r.U32(FormLineItem::kColor);
        item.top = r.I32(FormLineItem::kFromY);
        item.left = r.I32(FormLineItem::kFromX);
        item.toY = r.I32(FormLineItem::kToY);
        item.toX = r.I32(FormLineItem::kToX);
        break;
    case kLayoutRadio:
        item.font = r.Font(FormRadioItem::kFont);
        item.visible = r.U8(FormRadioItem::kVisible) != 0;
        r.Box(FormRadioItem::kBox, item);
        item.occurrence = r.I16(FormRadioItem::kOccurrence);
        item.item = r.I16(FormRadioItem::kItem);
        item.align = r.U8(FormRadioItem::kTextAlign);
        item.name = r.Text(FormRadioItem::kName, kLayoutNameField);
        item.text = r.Text(FormRadioItem::kCaption, kLayoutCaptionField);
        item.group = r.Text(FormRadioItem::kGroup, kLayoutCaptionField);
        item.backColor = r.U32(FormRadioItem::kBackColor);
        item.textColor = r.U32(FormRadioItem::kTextColor);
        break;
    case kLayoutCheck:
        item.font = r.Font(FormCheckItem::kFont);
        item.visible = r.U8(FormCheckItem::kVisible) != 0;
        item.boxed = r.U8(FormCheckItem::kBoxed) != 0;
        r.Box(FormCheckItem::kBox, item);
        item.occurrence = r.I16(FormCheckItem::kOccurrence);
        item.item = r.I16(FormCheckItem::kItem);
        item.align = r.U8(FormCheckItem::kTextAlign);
        item.name = r.Text(FormCheckItem::kName, kLayoutNameField);
        item.text = r.Text(FormCheckItem::kCaption, kLayoutCaptionField);
        item.group = r.Text(FormCheckItem::kGroup, kLayoutCaptionField);
        item.textColor = r.U32(FormCheckItem::kTextColor);
        break;
    case kLayoutChoice:
        item.visible = r.U8(FormChoiceItem::kVisible) != 0;
        r.Box(FormChoiceItem::kBox, item);
        item.fieldOffset = r.I16(FormChoiceItem::kFieldOffset);
        item.item = r.I16(FormChoiceItem::kItem);
        item.name = r.Text(FormChoiceItem::kName, kLayoutNameField);
        item.backColor = r.U32(FormChoiceItem::kBackColor);
        break;
    case kLayoutShape:
        item.shapeKind = r.U8(FormShapeItem::kKind);
        item.penStyle = r.U8(FormShapeItem::kPenStyle);
        item.penWidth = r.U8(FormShapeItem::kPenWidth);
        r.Box(FormShapeItem::kBox, item);
        item.textColor = r.U32(FormShapeItem::kPenColor);
        item.backColor = r.U32(FormShapeItem::kFillColor);
        break;
    case kLayoutHidden:
        r.Box(FormHiddenItem::kBox, item);
        item.occurrence = r.I16(FormHiddenItem::kOccurrence);
        item.item = r.I16(FormHiddenItem::kItem);
        item.name = r.Text(FormHiddenItem::kName, kLayoutNameField);
        break;
    default:
        break;
    }
}

int32_t WithinLayout(int32_t value)
{
    return std::clamp(value, -kLayoutCoordinateLimit, kLayoutCoordinateLimit);
}

} // namespace

size_t LayoutRecordSize(std::string_view layout, size_t at)
{
    if (at >= layout.size())
        return 0;
    const size_t available = layout.size() - at;
    size_t size = 0;
    switch (uint8_t(layout[at])) {
    case kLayoutHeader:
        size = FormLayoutHeader::kSize;
        break;
    case kLayoutText:
        if (available < FormTextItem::kFixedSize)
            return 0;
        size = FormTextItem::kFixedSize + CRecordReader(layout, at).U16(FormTextItem::kLength);
        break;
    case kLayoutEntry:
        size = FormEntryItem::kSize;
        break;
    case kLayoutLine:
        size = FormLineItem::kSize;
        break;
    case kLayoutRadio:
        size = FormRadioItem::kSize;
        break;
    case kLayoutCheck:
        size = FormCheckItem::kSize;
        break;
    case kLayoutChoice:
        size = FormChoiceItem::kSize;
        break;
    case kLayoutShape:
        size = FormShapeItem::kSize;
        break;
    case kLayoutHidden:
        size = FormHiddenItem::kSize;
        break;
    default:
        return 0;
    }
    return size <= available ? size : 0;
}

bool LayoutItem::IsExitPlace() const
{
    return type == kLayoutEntry && name.size() == 4 && (name[0] | 0x20) == 'e' && (name[1] | 0x20) == 'x' &&
           (name[2] | 0x20) == 'i' && (name[3] | 0x20) == 't';
}

int FormLayout::PageCount() const
{
    if (items.empty())
        return 0;
    return std::max(1, -height / kLayoutPageHeight + 1);
}

FormLayout ReadFormLayout(std::string_view bytes)
{
    FormLayout layout;
    layout.size = bytes.size();
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t size = LayoutRecordSize(bytes, at);
        if (size == 0) {
            const uint8_t type = uint8_t(bytes[at]);
            const bool known = type == kLayoutHeader || type == kLayoutText || type == kLayoutEntry ||
                               type == kLayoutLine || type == kLayoutRadio || type == kLayoutCheck ||
                               type == kLayoutChoice || type == kLayoutShape || type == kLayoutHidden;
            layout.damage =
                known ? "the record at byte " + std::to_string(at) + " is cut short"
                      : "byte " + std::to_string(at) + " starts no record (type " + std::to_string(type) + ")";
            break;
        }
        LayoutItem item;
        item.type = uint8_t(bytes[at]);
        item.offset = at;
        const CRecordReader reader(bytes, at);
        Decode(reader, item, layout);
        // A header's height decides how many pages the form prints on; one outside what a
        // form can span would count pages below zero (dropping the copy from a print) or
        // overflow, so such a layout is refused whole.
        if (item.type == kLayoutHeader && (item.height > 0 || item.height < -kLayoutMaxHeight)) {
            FormLayout refused;
            refused.size = bytes.size();
            refused.damage = item.height > 0
                                 ? "the form's height is out of range"
                                 : "the form's height spans more than " + std::to_string(kLayoutMaxPages) + " pages";
            return refused;
        }
        for (int32_t* value : {&item.top, &item.left, &item.height, &item.width, &item.toX, &item.toY, &item.leaderX})
            *value = WithinLayout(*value);
        // A text record's text is not NUL-terminated: every byte of its length counts.
        if (item.type == kLayoutText)
            item.text.assign(bytes.data() + at + FormTextItem::kText, std::min(item.textLength, kLayoutMaxDrawnText));
        layout.items.push_back(std::move(item));
        at += size;
    }
    layout.height = WithinLayout(layout.height);
    layout.width = WithinLayout(layout.width);
    return layout;
}

bool LoadFormLayout(CTaxModule* module, WORD form, FormLayout& layout)
{
    const FormLayout* kept = module ? module->GetFormLayout(form) : nullptr;
    layout = kept ? *kept : FormLayout();
    return kept != nullptr;
}

bool ReadFormLayoutEntry(CTaxModule* module, WORD form, FormLayout& layout, std::string* problem)
{
    const auto fail = [&](std::string what) {
        layout = FormLayout();
        if (problem)
            *problem = std::move(what);
        return false;
    };
    layout = FormLayout();
    if (problem)
        problem->clear();
    if (!module || !form)
        return fail("the module has no such form");
    const std::string name = module->GetFormName(form);
    if (name.empty())
        return fail("the module has no such form");
    if (module->GetArchive().GetEntrySize(name) <= 0)
        return fail("its layout is missing from the module's files");
    std::string bytes;
    if (!module->GetArchive().ReadEntry(name, bytes) || bytes.empty())
        return fail("its layout cannot be read from the module's files");
    layout = ReadFormLayout(bytes);
    // A layout read in part would show and print a form with lines missing, as if whole.
    if (!layout.damage.empty())
        return fail("its layout is damaged (" + layout.damage + ")");
    if (layout.IsEmpty())
        return fail("its layout is damaged (it holds no records)");
    return true;
}

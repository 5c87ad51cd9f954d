/*
 * Sizes, draws and hit-tests the pictures that stand within a block's text. The constructor turns
 * the tag's attributes into members, Layout fetches the picture and settles the box the text flows
 * around, and Paint draws it and records where it landed. HitTest later compares points with that
 * record, so it depends on Layout and Paint having run. Recorded positions are in document
 * coordinates, while drawing uses coordinates with the scroll offset taken off. The array finds
 * images by character position with a binary search and therefore relies on ascending order.
 */
#include "html/InlineImage.h"

#include "html/DrawHelpers.h"
#include "html/HTMLDocument.h"
#include "html/HTMLFont.h"
#include "html/MarkupTables.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DC.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The placeholder box and its ALT text are drawn in 8-point Arial.
CHTMLFont PlaceholderStyle(const CHTMLDocument* doc)
{
    CHTMLFont style;
    style.face = "Arial";
    style.pointSize = 8;
    (void)doc;
    return style;
}

} // namespace

// Attributes are applied in list order, so a repeated one overrides the earlier. Values that are
// not recognised leave the member's default, for example bottom alignment for an unknown ALIGN.
CInlineImage::CInlineImage(int position, const CHTMLAttributeList& attributes) : m_position(position)
{
    for (const auto& a : attributes) {
        switch (a.id) {
        case Attr::SRC:
            m_source = a.text;
            break;
        case Attr::ALT:
            m_altText = a.text;
            break;
        case Attr::ALIGN: {
            const std::string value = MakeUpper(a.text);
            if (value == "TOP")
                m_alignment = AlignTop;
            else if (value == "MIDDLE" || value == "ABSMIDDLE")
                m_alignment = AlignMiddle;
            else if (value == "LEFT")
                m_alignment = AlignLeft;
            else if (value == "RIGHT")
                m_alignment = AlignRight;
            break;
        }
        case Attr::TEXT:
            m_caption = a.text;
            break;
        case Attr::WIDTH:
            // A plain "120" is a width in pixels. "50%" is stored as 50 with the percent flag,
            // which keeps Layout from taking it as pixels. "150%" is out of range and changes
            // nothing.
            if (a.text.find('%') == std::string::npos) {
                m_widthAttribute = a.number;
                m_widthIsPercent = false;
            } else if (a.number >= 1 && a.number <= 100) {
                m_widthAttribute = a.number;
                m_widthIsPercent = true;
            }
            break;
        case Attr::TRANSP:
            m_transparent = a.number != 0;
            break;
        case Attr::ISMAP:
            m_serverMap = true;
            break;
        case Attr::USEMAP: {
            m_clientMap = true;
            std::string name = Trim(MakeUpper(a.text));
            // "#nav" becomes "NAV", the form in which HitTest asks the document for the map. A
            // lone "#" is kept because of the size test.
            if (name.size() > 1 && name[0] == '#')
                name.erase(0, 1);
            m_mapName = name;
            break;
        }
        case Attr::HEIGHT:
            m_heightAttribute = a.number;
            break;
        case Attr::HSPACE:
            // The sign is dropped and the value capped: -8 gives 8 and 35 gives 20. Without the
            // attribute the space stays 5.
            m_horizontalSpace = std::min(std::abs(a.number), 20);
            break;
        case Attr::TRANSPCOLOR: {
            COLORREF color = 0;
            // A colour that cannot be parsed changes neither the key colour nor the transparency
            // flag.
            if (ParseColor(a.text, color)) {
                m_transparentColor = color;
                m_transparent = true;
            }
            break;
        }
        default:
            break;
        }
    }
}

// The copy shares the picture pointer without owning it, and m_laidOut comes along, so the clone's
// Layout does not load the picture again. Box size and drawn position start at zero until the
// clone is laid out and painted itself.
CInlineImage::CInlineImage(CHTMLDocument* clone, const CInlineImage& source)
    : m_position(source.m_position), m_heightAttribute(source.m_heightAttribute),
      m_widthAttribute(source.m_widthAttribute), m_widthIsPercent(source.m_widthIsPercent),
      m_displayHeight(source.m_displayHeight), m_displayWidth(source.m_displayWidth), m_sizeFixed(source.m_sizeFixed),
      m_source(source.m_source), m_altText(source.m_altText), m_alignment(source.m_alignment),
      m_picture(source.m_picture), m_placeholder(source.m_placeholder), m_laidOut(source.m_laidOut), m_document(clone),
      m_transparent(source.m_transparent), m_serverMap(source.m_serverMap), m_horizontalSpace(source.m_horizontalSpace),
      m_transparentColor(source.m_transparentColor)
{}

void CInlineImage::SetImageInput(CFormControl* control)
{
    m_imageInput = control;
}

// Any one of three reasons is enough: the document has pictures turned off, the load failed, or
// there is no picture yet. Before Layout has set a document, only the last two count.
bool CInlineImage::ShowsPlaceholder() const
{
    return (m_document && !m_document->ShowsPictures()) || m_placeholder || !m_picture;
}

void CInlineImage::Layout(CHTMLDocument* doc, CDC* dc, const CStyleRun* /*run*/, int /*availableWidth*/)
{
    m_document = doc;
    if (doc && doc->ShowsPictures()) {
        if (!m_laidOut) {
            // Set before the load, so each image is requested once; a failed load is not tried
            // again at the next layout and the placeholder stays.
            m_laidOut = true;
            const CBitmap* picture = nullptr;
            bool fromCache = false;
            if (!m_source.empty())
                doc->LoadImage(&picture, m_source, &fromCache);
            if (picture) {
                m_picture = picture;
                m_placeholder = false;
            } else {
                m_picture = nullptr;
                m_placeholder = true;
                m_transparent = false;
            }
        }
    } else {
        m_picture = nullptr;
        m_placeholder = true;
    }
    // Once fixed, the size survives later layouts. An unfixed size is reset to zero below and
    // measured again each time.
    if (!m_sizeFixed) {
        if (m_picture && !m_placeholder) {
            // A loaded picture is drawn at its own size; HEIGHT and WIDTH do not scale it.
            m_displayWidth = m_picture->Width();
            m_displayHeight = m_picture->Height();
            m_sizeFixed = true;
        } else if (m_heightAttribute > 0 && m_widthAttribute > 0 && !m_widthIsPercent) {
            m_displayWidth = m_widthAttribute;
            m_displayHeight = m_heightAttribute;
            m_sizeFixed = true;
        } else {
            m_displayWidth = 0;
            m_displayHeight = 0;
        }
    }
    // An ALT text 60 wide and 12 high gives a box of 60 + 2 + 24 = 86 by 24; without ALT text the
    // box is 24 by 24. Without a device context nothing can be measured and an unfixed size stays
    // zero.
    if (ShowsPlaceholder() && !m_sizeFixed && dc) {
        CHTMLFont style = PlaceholderStyle(doc);
        CFontScope font(dc, style, doc && doc->IsPrinting());
        const int textWidth = m_altText.empty() ? 0 : GetTextWidth(dc, m_altText) + 2;
        const int textHeight = m_altText.empty() ? 0 : GetTextHeight(dc);
        m_displayWidth = std::max(m_displayWidth, textWidth + kPlaceholderMinimum);
        m_displayHeight = std::max(m_displayHeight, std::max(textHeight, kPlaceholderMinimum));
    }
    // The picture of an image input takes its room in the flow like any picture: the
    // text after it starts beside it, and a click on it reaches the input.
    m_boxWidth = m_displayWidth;
    m_boxHeight = m_displayHeight;
}

void CInlineImage::Paint(CDC* dc, int x, int top, int bottom, const CStyleRun& run)
{
    if (!m_document)
        return;
    const int scroll = m_document->GetScrollTop();
    // Line positions arrive in document coordinates: with a scroll of 300, a top of 350 is drawn
    // at 50.
    top -= scroll;
    bottom -= scroll;
    const bool placeholder = ShowsPlaceholder();
    const int inset = placeholder ? 4 : 0;
    int imageTop = top;
    // Centres the box on the middle of the text, taking bottom as the baseline. With bottom 100,
    // descent 4, character height 16 and box height 40, the image starts at 100 + 4 - 8 - 20 = 76,
    // so both centres lie at 96. Top-aligned and floating images keep the line's top.
    if (m_alignment == AlignMiddle)
        imageTop = bottom + run.descent - run.characterHeight / 2 - m_boxHeight / 2;
    else if (m_alignment == AlignBottom)
        imageTop = bottom - m_boxHeight;
    {
        // The inner block limits the placeholder font to this part, so that the caption further
        // down is drawn in the block's own font.
        CHTMLFont style = PlaceholderStyle(m_document);
        CFontScope font(dc, style, m_document->IsPrinting());
        const COLORREF oldColor = dc->SetTextColor(RGB(0, 0, 0));
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        if (!placeholder && m_picture) {
            DrawImage(dc, *m_picture, x + inset, imageTop + inset);
        } else if (m_displayWidth >= kPlaceholderMinimum && m_displayHeight >= kPlaceholderMinimum) {
            // The placeholder picture itself draws nothing; its place is still recorded.
            m_drawnX = x + inset;
            // The scroll offset is added back because HitTest works in document coordinates.
            m_drawnY = imageTop + inset + scroll;
        }
        if (placeholder) {
            if (!m_altText.empty())
                DrawWrappedText(dc, x + kPlaceholderMinimum, imageTop + inset, x - 2 + m_displayWidth,
                                imageTop + m_displayHeight - 1, m_altText);
            DrawBevel(m_document, dc, x, imageTop, x + m_displayWidth - 1, imageTop + m_displayHeight - 1, false);
        }
        dc->SetTextColor(oldColor);
        dc->SetBkMode(oldMode);
        // The alignment is set to a fixed value here, not restored from a saved one as colour and
        // background mode are.
        dc->SetTextAlign(TA_LEFT | TA_BASELINE);
    }
    if (!m_caption.empty()) {
        // A label over the picture, in the block's font, with a white shadow.
        const UINT oldAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        const int boxLeft = x + inset;
        const int boxTop = imageTop + inset;
        const int cx = boxLeft + m_boxWidth / 2;
        // For a box 40 high at 10 and text 12 high, the text starts at 10 + 14 = 24. The white
        // copy goes first, one pixel right and down, so the coloured text covers it.
        const int cy = boxTop + (m_boxHeight - GetTextHeight(dc)) / 2;
        const COLORREF oldColor = dc->SetTextColor(RGB(255, 255, 255));
        dc->TextOut(cx + 1, cy + 1, m_caption);
        dc->SetTextColor(kCaptionColor);
        dc->TextOut(cx, cy, m_caption);
        dc->SetTextColor(oldColor);
        dc->SetBkMode(oldMode);
        dc->SetTextAlign(oldAlign);
    }
}

void CInlineImage::DrawImage(CDC* dc, const CBitmap& picture, int x, int y)
{
    m_drawnX = x;
    // The y passed in already has the scroll taken off, so it is added again for the record that
    // HitTest reads.
    m_drawnY = y + (m_document ? m_document->GetScrollTop() : 0);
    // On paper the key colour is drawn white, which on white paper is the same as
    // leaving it out.
    if (m_transparent)
        dc->DrawBitmapTransparent(picture, x, y, PlainColor(m_transparentColor));
    else
        dc->DrawBitmap(picture, x, y);
}

// ---- The images of a block ----

bool CInlineImageArray::CopyFrom(CHTMLDocument* clone, const CInlineImageArray& other)
{
    // Appends in the source's order, which keeps the positions ascending as FindImage needs;
    // images already in this array are not removed.
    for (const auto& image : other.images)
        images.push_back(std::make_unique<CInlineImage>(clone, *image));
    return true;
}

CInlineImage* CInlineImageArray::FindImage(int position) const
{
    // The binary search stops at the first image not before the position, which need not be an
    // exact match. With images at 3, 17 and 40, asking for 20 stops at 40, so the position is
    // compared again and the result is null.
    auto it = std::lower_bound(
        images.begin(), images.end(), position,
        [](const std::unique_ptr<CInlineImage>& image, int pos) { return image->GetPosition() < pos; });
    if (it == images.end() || (*it)->GetPosition() != position)
        return nullptr;
    return it->get();
}

int CInlineImageArray::GetImageHeight(int position, int* alignment) const
{
    const CInlineImage* image = FindImage(position);
    // -1 keeps "no image here" apart from an image with a box height of 0; the alignment output is
    // left untouched in that case.
    if (!image)
        return -1;
    if (alignment)
        *alignment = image->GetAlignment();
    return image->GetBoxHeight();
}

int CInlineImageArray::GetImageWidth(int position, int* alignment) const
{
    const CInlineImage* image = FindImage(position);
    if (!image)
        return -1;
    if (alignment)
        *alignment = image->GetAlignment();
    return image->GetBoxWidth();
}

int CInlineImageArray::DistanceToNextImage(int position) const
{
    // With images at 3, 17 and 40, position 5 gives 12, position 17 gives 0 and position 41 gives
    // 9999.
    for (const auto& image : images) {
        if (image->GetPosition() >= position)
            return image->GetPosition() - position;
    }
    return 9999;
}

bool CInlineImageArray::HitTest(const CHTMLDocument* doc, int x, int y, int* dx, int* dy, int* position,
                                bool* serverMap, bool* clientMap, CFormControl** imageInput) const
{
    for (const auto& image : images) {
        const int ix = x - image->GetDrawnX();
        const int iy = y - image->GetDrawnY();
        // The right and bottom edges are exclusive: a box 24 wide drawn at 100 takes x from 100 to
        // 123. An image with an empty box can never be hit. Where boxes overlap, the earlier image
        // wins, and on a miss the output parameters stay unchanged.
        if (ix < 0 || iy < 0 || ix >= image->GetBoxWidth() || iy >= image->GetBoxHeight())
            continue;
        *dx = ix;
        *dy = iy;
        *position = image->GetPosition();
        *serverMap = image->HasServerMap();
        *imageInput = image->GetImageInput();
        *clientMap = image->HasClientMap() && doc && doc->FindImageMap(image->GetMapName()) != nullptr;
        return true;
    }
    return false;
}

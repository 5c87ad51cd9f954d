/*
 * Keeps a page's blocks together with its forms, controls, image maps, colours and pictures, and
 * runs layout and painting over them. Layout sizes the form controls before the block list places
 * anything. Pictures come through LoadImage, whose cache owns them while others hold plain
 * pointers, so Reset has to destroy things in a fixed order. A flag set during Reset makes
 * painting and background loading back off until it has finished.
 */
#include "html/HTMLDocument.h"

#include "html/FormControls.h"
#include "html/HTMLFont.h"
#include "html/HTMLForm.h"
#include "html/Section.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/DC.h"
#include "platform/system/Text.h"

void CTextSink::WriteLine(const char* text, int count)
{
    Write(text, count);
    Write("\r\n", 2);
}

CHTMLDocument::CHTMLDocument() : CSectionList(this) {}

// The list is constructed for this document rather than copied from the source's, and the settings
// are set before the blocks arrive. The title, image maps and background picture name are not
// taken over here.
CHTMLDocument::CHTMLDocument(const CHTMLDocument& source) : CSectionList(this)
{
    m_showPictures = source.m_showPictures;
    m_printing = source.m_printing;
    m_scrollTop = source.m_scrollTop;
    m_styleBits = source.m_styleBits;
    m_face = source.m_face;
    m_fixedFace = source.m_fixedFace;
    m_textColor = source.m_textColor;
    m_linkColor = source.m_linkColor;
    m_host = source.m_host;
    m_backgroundColor = source.m_backgroundColor;
    CopyBlocksFrom(source);
}

CHTMLDocument::~CHTMLDocument()
{
    Reset();
    // Reset empties this list early on; anything entered while the rest was being torn down goes
    // now.
    m_formControls.clear();
}

void CHTMLDocument::Reset()
{
    // The old value is restored at the end, so a Reset called from within another does not clear
    // the flag while the outer one is still destroying blocks.
    const bool nested = m_resetting;
    m_resetting = true;
    m_formControls.clear();
    m_forms.clear();
    // Forgotten after the controls are gone: a control that took the focus while its
    // neighbours were being destroyed must not stay recorded.
    m_focusField = nullptr;
    m_focusControl = nullptr;
    m_imageMaps.clear();
    DeleteAll();
    // The background picture is the cache's: it goes with it.
    m_imageCache.Clear();
    m_backgroundPicture = nullptr;
    m_backgroundLoaded = false;
    m_title.clear();
    m_resetting = nested;
}

void CHTMLDocument::SetScrollTop(int top)
{
    if (top == m_scrollTop)
        return;
    m_scrollTop = top;
    // Controls placed for the old scroll position no longer fit, so each form gives up their
    // placement.
    for (auto& form : m_forms)
        form->UnplaceControls();
}

int CHTMLDocument::Layout(CDC* dc, int top, int width, int* maxRight, int* charIndex)
{
    ++m_layoutGeneration;
    for (auto& form : m_forms)
        form->SizeControls(dc);
    return CSectionList::Layout(dc, top, width, maxRight, charIndex);
}

int CHTMLDocument::Paint(CDC* dc, const CRect& clip, int viewWidth, int x, int y)
{
    if (m_resetting)
        return y; // blocks and controls are being destroyed
    m_pageEnd = clip.bottom;
    try {
        return CSectionList::Paint(dc, clip, viewWidth, x, y);
    } catch (const std::exception&) {
        return y; // that paint ends; the next one starts afresh
    }
}

void CHTMLDocument::SetDocumentStyle(const std::string& face, const std::string& fixedFace, int base, WORD styleBits,
                                     COLORREF text, COLORREF link, COLORREF background)
{
    m_face = face;
    m_fixedFace = fixedFace;
    baseSize = base;
    m_styleBits = styleBits;
    m_textColor = text;
    m_linkColor = link;
    SetBackgroundColor(background);
    ApplyDocumentStyle();
}

void CHTMLDocument::SetControlFont(const std::string& face, int pointSize, WORD styleBits)
{
    CHTMLFont style;
    style.face = face;
    style.pointSize = pointSize;
    style.styleBits = styleBits;
    style.BuildLogFont(m_controlFont, false);
    m_hasControlFont = true;
}

// Leaves font untouched when none has been set, so a caller can fill in its own default
// beforehand.
bool CHTMLDocument::GetControlFont(LOGFONT& font) const
{
    if (m_hasControlFont)
        font = m_controlFont;
    return m_hasControlFont;
}

// Loads nothing; GetBackgroundBitmap does that on demand. Any earlier picture stays in the cache.
void CHTMLDocument::SetBackgroundBitmapName(const std::string& name)
{
    m_backgroundPicture = nullptr;
    m_backgroundName = name;
    m_backgroundLoaded = false;
}

const CBitmap* CHTMLDocument::GetBackgroundBitmap()
{
    if (m_resetting)
        return nullptr; // a picture loaded now would go with the cache being cleared
    if (m_showPictures && !m_backgroundLoaded && !m_backgroundName.empty() && !m_backgroundPicture) {
        bool fromCache = false;
        if (LoadImage(&m_backgroundPicture, m_backgroundName, &fromCache))
            m_backgroundLoaded = true;
    }
    return m_backgroundPicture;
}

// Moves *blockTop from the top of the block to the top of the line at y, so that a page does not
// cut through a line. With y 500 and a block at 460, a line starting 36 into the section gives
// 496.
CSectionBase* CHTMLDocument::FindPageBreak(int y, int* blockTop, int* index) const
{
    CSectionBase* block = GetBlockAt(y, blockTop, index);
    if (auto* section = dynamic_cast<CSection*>(block)) {
        int lineTop = 0;
        section->FindLineAt(y - *blockTop, &lineTop);
        *blockTop += lineTop;
    }
    return block;
}

// Tries the cache, then a file, then a resource of the full name, then one named after the file's
// stem. The result is borrowed and lasts until Reset clears the cache. An empty name returns false
// and leaves *image alone, while a failed load sets it to null.
bool CHTMLDocument::LoadImage(const CBitmap** image, const std::string& name, bool* fromCache)
{
    if (fromCache)
        *fromCache = false;
    if (name.empty())
        return false;
    const std::string key = Trim(MakeUpper(name));
    if (key.empty())
        return false;
    if (const CBitmap* cached = m_imageCache.Find(key)) {
        *image = cached;
        if (fromCache)
            *fromCache = true;
        return true;
    }
    auto picture = std::make_unique<CBitmap>();
    const size_t dot = key.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    bool loaded = hasExtension && picture->LoadFromFile(key);
    if (!loaded)
        loaded = picture->LoadBitmap(ResourceId(key));
    if (!loaded && hasExtension) {
        // "...\IDB_WHITE.BMP" names the resource IDB_WHITE.
        size_t start = dot;
        while (start > 0) {
            // Walks back from the dot to the first character that cannot be in a name:
            // "C:\ART\BLUE SKY.BMP" gives "BLUE SKY".
            const char c = key[start - 1];
            const bool wordChar =
                (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_';
            if (!wordChar)
                break;
            --start;
        }
        const std::string base = key.substr(start, dot - start);
        if (!base.empty())
            loaded = picture->LoadBitmap(ResourceId(base));
    }
    if (!loaded) {
        *image = nullptr;
        return false;
    }
    *image = picture.get();
    // Moving the pointer does not move the bitmap, so *image stays valid. Failures are not cached
    // and are tried again next time.
    m_imageCache.Add(key, std::move(picture));
    return true;
}

// Compares exactly, and the parser stores map names in upper case, so pass the name in upper case.
// The first of several equal names wins.
const CHTMLImageMap* CHTMLDocument::FindImageMap(const std::string& name) const
{
    for (const auto& map : m_imageMaps) {
        if (map->name == name)
            return map.get();
    }
    return nullptr;
}

#pragma once
// An ordered list of layout blocks that owns them: the page itself (CHTMLDocument is one)
// and the content of every table cell and caption. It lays its blocks out from top to
// bottom inside its own float margins, paints them, and passes hit tests to the block
// under the point.

#include "html/FloatMargins.h"
#include "html/SectionBase.h"

#include <memory>
#include <vector>

class CSectionList
{
public:
    CSectionList() = default;
    explicit CSectionList(CHTMLDocument* owner) : m_owner(owner) {}
    // A copy of source for the cloned document owner: every block of a class that can
    // be made again is copied.
    CSectionList(CHTMLDocument* owner, const CSectionList& source);
    virtual ~CSectionList();
    CSectionList(const CSectionList&) = delete;
    CSectionList& operator=(const CSectionList&) = delete;

    void DeleteAll();
    // Appends a block (a null one is ignored): an empty preformatted line gets one blank,
    // and the block joins the list's document.
    void Add(std::unique_ptr<CSectionBase> block);
    void ApplyDocumentStyle();
    void SetOwner(CHTMLDocument* owner);
    CHTMLDocument* GetOwner() const { return m_owner; }

    CSectionBase* GetBlockAt(int y, int* blockTop, int* index) const;
    virtual int Layout(CDC* dc, int top, int width, int* maxRight, int* charIndex);
    // The height the list takes when laid out at width (kept for one layout of the page,
    // since table rows ask for their cells' heights before laying them out in place).
    int MeasureHeight(CDC* dc, int width);
    virtual void GetWidthRange(CDC* dc, int* minWidth, int* maxWidth);
    virtual int Paint(CDC* dc, const CRect& clip, int viewWidth, int x, int y);
    virtual bool HitTestLink(CDC* dc, int x, int y, CHTMLLink& out, CFormControl** imageInput);
    virtual void DrawLinkFocus(CDC* dc, int x, int y, const CHTMLLink& link);
    virtual void GetLinkExtent(CDC* dc, int* top, int* bottom, const CHTMLLink& link);
    int HitTestChar(CDC* dc, int x, int y, int* charX, int* lineTop, int* lineHeight, CSectionList** owner);
    int FindText(int from, std::string_view text, bool matchCase);
    bool GetCharPos(CDC* dc, int index, int* x, int* y);
    bool GetCharAt(int index, char* ch, CSectionBase** block);

    int GetCount() const { return static_cast<int>(m_blocks.size()); }
    bool IsEmpty() const { return m_blocks.empty(); }
    CSectionBase* GetAt(int i) const { return m_blocks[static_cast<size_t>(i)].get(); }
    const std::vector<std::unique_ptr<CSectionBase>>& Blocks() const { return m_blocks; }
    CFloatMargins& Margins() { return m_margins; }
    int GetLayoutTop() const { return m_layoutTop; }
    int GetFirstChar() const { return m_firstChar; }
    int GetCharCount() const { return m_charCount; }

    int baseSize = 12; // points; only the document's is used
    bool hasBackground = false;
    COLORREF background = 0xFFFFFF;

protected:
    // Appends a copy of every block of source (of a class that can be made again).
    void CopyBlocksFrom(const CSectionList& source);

    std::vector<std::unique_ptr<CSectionBase>> m_blocks;
    CHTMLDocument* m_owner = nullptr;
    int m_layoutTop = 0;
    int m_firstChar = 0;
    int m_charCount = 0;
    CFloatMargins m_margins;

private:
    int m_measureGeneration = -1;
    int m_measureWidth = 0;
    int m_measureHeight = 0;
    int m_rangeGeneration = -1;
    int m_rangeMin = 0;
    int m_rangeMax = 0;
};

#pragma once
// The layout blocks a page is made of. A page is a vertical sequence of blocks in a block
// list (CSectionList); every block lays itself out at a document y inside the flow edges
// of its list, paints itself, answers link and character queries, and copies itself for
// a printing clone of the page. This header holds their common base and the four simple
// blocks: the printed page break, the paragraph gap, the heading gap and the rule.
//
// Coordinates are document coordinates: pixels from the top of the laid-out page, y
// downwards; what a block draws lands at its document y minus the document's scroll top.

#include "html/HTMLAttribute.h"
#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <memory>
#include <string_view>

class CDC;
class CFloatMargins;
class CFormControl;
class CHTMLDocument;
class CSectionList;

class CSectionBase
{
public:
    CSectionBase() = default;
    virtual ~CSectionBase() = default;
    CSectionBase(const CSectionBase&) = delete;
    CSectionBase& operator=(const CSectionBase&) = delete;

    // The block's class name ("CSection", "CHTMLTable" ...) and a new, empty block of the
    // same class (the printing clone copies blocks through it).
    virtual const char* GetClassName() const { return "CSectionBase"; }
    virtual std::unique_ptr<CSectionBase> CreateSameClass() const { return std::make_unique<CSectionBase>(); }

    // Fills this block, made by source.CreateSameClass(), as a copy of source for the
    // cloned document doc.
    virtual bool CopyFrom(CHTMLDocument* doc, const CSectionBase& source);
    virtual void WriteText() {}
    // Lays the block out at document y top inside the flow edges of margins; stores the
    // right-most x it needs through right, reads and advances the running character
    // index, and returns the height it takes in the flow.
    virtual int Layout(CDC* dc, int top, CFloatMargins* margins, int* right, int* charIndex);
    // Draws the block with its top at document y and its left edge at x; returns the y of
    // the next block.
    virtual int Paint(CDC* dc, const CRect& clip, CFloatMargins* margins, int x, int y);
    // y relative to the block's top.
    virtual bool HitTestLink(CDC* dc, int x, int y, CHTMLLink& link, CFormControl** imageControl);
    virtual void DrawLinkFocus(CDC* /*dc*/, int /*x*/, int /*y*/, const CHTMLLink& /*link*/) {}
    virtual void GetLinkExtent(CDC* /*dc*/, int* /*top*/, int* /*bottom*/, const CHTMLLink& /*link*/) {}
    virtual int HitTestChar(CDC* dc, int x, int y, int* charX, int* lineTop, int* lineHeight, CSectionList** list);
    virtual int FindText(int from, std::string_view text, bool matchCase);
    virtual bool GetCharPos(CDC* dc, int index, int* x, int* y);
    virtual bool GetCharAt(int index, char* ch, CSectionBase** block);
    virtual void ApplyDocumentStyle() { RecalcHeight(); }
    virtual void RecalcHeight() {}
    virtual void SetDocument(CHTMLDocument* doc);
    virtual void GetWidthRange(CDC* dc, int* minWidth, int* maxWidth);
    virtual bool IsPreformatted() const { return false; }

    CHTMLDocument* GetDocument() const { return m_document; }
    int GetHeight() const { return m_height; }
    int GetExtent() const { return m_extent; }
    int GetTop() const { return m_top; }
    int GetFirstChar() const { return m_firstChar; }
    int GetTextLength() const { return m_textLength; }

protected:
    CHTMLDocument* m_document = nullptr;
    int m_height = 0;     // space the block takes in the flow
    int m_extent = 0;     // what painting and hit tests consider; floats can reach lower
    int m_top = 0;        // document y of the block's top
    int m_firstChar = 0;  // first character in the document's character numbering
    int m_textLength = 0; // characters the block holds
};

// PAGE: ends the printed page where it stands; on screen it takes no space.
class CPage : public CSectionBase
{
public:
    const char* GetClassName() const override { return "CPage"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<CPage>(); }
    int Paint(CDC* dc, const CRect& clip, CFloatMargins* margins, int x, int y) override;
};

// The gap between paragraphs (P).
class CParagraphSpace : public CSectionBase
{
public:
    const char* GetClassName() const override { return "CParagraphSpace"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<CParagraphSpace>(); }
    void RecalcHeight() override;
};

// The gap around a heading's text.
class CHeadingSpace : public CSectionBase
{
public:
    explicit CHeadingSpace(int level = 0) : m_level(level) {}
    const char* GetClassName() const override { return "CHeadingSpace"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<CHeadingSpace>(); }
    bool CopyFrom(CHTMLDocument* doc, const CSectionBase& source) override;
    void RecalcHeight() override;
    int GetLevel() const { return m_level; }

private:
    int m_level;
};

// HR: a rule, etched or (with COLOR) a solid bar.
class CHorzLine : public CSectionBase
{
public:
    CHorzLine() = default;
    explicit CHorzLine(const CHTMLAttributeList& attributes);
    const char* GetClassName() const override { return "CHorzLine"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<CHorzLine>(); }
    bool CopyFrom(CHTMLDocument* doc, const CSectionBase& source) override;
    void RecalcHeight() override;
    int Paint(CDC* dc, const CRect& clip, CFloatMargins* margins, int x, int y) override;

    int GetSize() const { return m_size; }
    int GetWidth() const { return m_width; }
    bool IsWidthPercent() const { return m_widthIsPercent; }
    bool HasColor() const { return m_hasColor; }
    COLORREF GetColor() const { return m_color; }

private:
    int m_size = 2;   // thickness, 1..20
    int m_width = -1; // -1: from 10 pixels inside the left edge to 10 inside the right
    bool m_widthIsPercent = false;
    COLORREF m_color = 0;
    bool m_hasColor = false;
};

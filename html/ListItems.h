#pragma once
// The text blocks that specialise CSection: one line of preformatted text (kept blanks,
// never wrapped), and the list items whose first line carries a marker: bulleted,
// definition and numbered items.

#include "html/Section.h"

// One source line of a PRE element.
class CPreformated : public CSection
{
public:
    CPreformated() = default;
    CPreformated(int level, const CHTMLFont* style, const CHTMLLink* link, int alignment, short extraFlags,
                 int* verticalPosition)
        : CSection(level, style, link, alignment, extraFlags, verticalPosition)
    {}
    const char* GetClassName() const override { return "CPreformated"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<CPreformated>(); }
    // Appends the whole text, blanks included.
    int AppendText(std::string_view text) override;
    int Layout(CDC* dc, int top, CFloatMargins* margins, int* right, int* charIndex) override;
    void GetWidthRange(CDC* dc, int* minWidth, int* maxWidth) override;
    bool IsPreformatted() const override { return true; }

    // A preformatted line asks a table for at most this much width.
    static constexpr int kMaxMinimumWidth = 500;
};

// LI inside UL, DIR, MENU or BLOCKQUOTE: a bulleted item (no bullet when plain).
class CUListItem : public CSection
{
public:
    CUListItem() = default;
    CUListItem(int level, const CHTMLFont* style, const CHTMLLink* link, short extraFlags, int* verticalPosition);
    const char* GetClassName() const override { return "CUListItem"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<CUListItem>(); }
    bool CopyFrom(CHTMLDocument* doc, const CSectionBase& source) override;
    void SetPlain(bool plain) { m_plain = plain; }
    bool IsPlain() const { return m_plain; }
};

// DT and DD inside DL.
class CDListItem : public CUListItem
{
public:
    CDListItem() = default;
    CDListItem(int level, const CHTMLFont* style, const CHTMLLink* link, short extraFlags, int* verticalPosition);
    const char* GetClassName() const override { return "CDListItem"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<CDListItem>(); }
};

// LI inside OL: numbered by its item number in the style of its numbering character
// ('A', 'a', 'I', 'i', anything else decimal).
class COListItem : public CUListItem
{
public:
    COListItem() = default;
    COListItem(int level, int itemNumber, char numbering, const CHTMLFont* style, const CHTMLLink* link,
               short extraFlags, int* verticalPosition);
    const char* GetClassName() const override { return "COListItem"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<COListItem>(); }
    bool CopyFrom(CHTMLDocument* doc, const CSectionBase& source) override;
    char GetNumbering() const { return m_numbering; }
};

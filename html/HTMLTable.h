#pragma once
// The layout block of a TABLE: rows of cells, each cell a block list of its own, and a
// caption. At layout it normalises the grid for COLSPAN and ROWSPAN, derives each
// column's minimum and maximum width from its cells, shares the available width among
// the columns (pixel and percentage widths, the table's WIDTH), makes the rows as tall
// as their tallest cells and places the table (or lets it float); it paints cell
// backgrounds, the border colour and 3-D bevels, and passes link and character queries
// to the cell under the point.

#include "html/SectionBase.h"
#include "html/SectionList.h"

#include <memory>
#include <vector>

class CTableCell
{
public:
    // A real cell; content receives its blocks.
    CTableCell(CHTMLDocument* doc, int valign, const CHTMLAttributeList& attributes);
    // A place covered by a span of another cell.
    static std::unique_ptr<CTableCell> Placeholder(int rowspan);
    std::unique_ptr<CTableCell> Clone(CHTMLDocument* doc) const;

    bool IsPlaceholder() const { return colspan == 0; }

    int colspan = 1; // 0 marks a placeholder
    int rowspan = 1;
    int width = 0;  // laid out: the spanned columns
    int height = 0; // laid out: the spanned rows
    int contentHeight = 0;
    int heightAttr = 0;
    int valignOffset = 0;
    int valign = 1; // 0 top, 1 middle, 2 bottom
    int widthAttr = 0;
    bool widthIsPercent = false;
    std::unique_ptr<CSectionList> content; // null for a placeholder

private:
    CTableCell() = default;
};

class CTableRow
{
public:
    // The row's own attributes (BGCOLOR).
    void ReadAttributes(const CHTMLAttributeList& attributes);
    std::unique_ptr<CTableRow> Clone(CHTMLDocument* doc) const;

    std::vector<std::unique_ptr<CTableCell>> cells;
    int height = 0;
    int spanHeight = 0;
    bool hasBackground = false;
    COLORREF background = 0xFFFFFF;
    int align = 0;  // horizontal default of its cells (0: none given)
    int valign = 1; // vertical default of its cells
};

class CHTMLTable : public CSectionBase
{
public:
    // Hostile pages must not be able to make a grid without bound: a cell spans at most
    // this many columns and a table has at most this many columns and grid places.
    static constexpr int kMaxSpan = 1000;
    static constexpr int kMaxColumns = 1000;
    static constexpr int kMaxGridCells = 200000;

    CHTMLTable();
    CHTMLTable(CHTMLDocument* doc, const CHTMLAttributeList& attributes, int alignment, CSectionList* container,
               int level);
    ~CHTMLTable() override;

    const char* GetClassName() const override { return "CHTMLTable"; }
    std::unique_ptr<CSectionBase> CreateSameClass() const override { return std::make_unique<CHTMLTable>(); }

    // ---- Building ----
    void AddRow(std::unique_ptr<CTableRow> row) { rows.push_back(std::move(row)); }
    CSectionList* GetCaptionList() { return m_caption->content.get(); }
    void SetCaptionOnTop(bool onTop) { m_captionOnTop = onTop; }
    bool IsCaptionOnTop() const { return m_captionOnTop; }
    void SetHeaderRow(CTableRow* row) { m_headerRow = row; }
    CTableRow* GetHeaderRow() const { return m_headerRow; }

    // ---- Layout ----
    bool CopyFrom(CHTMLDocument* doc, const CSectionBase& source) override;
    void WriteText() override;
    int Layout(CDC* dc, int top, CFloatMargins* margins, int* right, int* charIndex) override;
    int Paint(CDC* dc, const CRect& clip, CFloatMargins* margins, int x, int y) override;
    bool HitTestLink(CDC* dc, int x, int y, CHTMLLink& link, CFormControl** imageControl) override;
    void DrawLinkFocus(CDC* dc, int x, int y, const CHTMLLink& link) override;
    void GetLinkExtent(CDC* dc, int* top, int* bottom, const CHTMLLink& link) override;
    int HitTestChar(CDC* dc, int x, int y, int* charX, int* lineTop, int* lineHeight, CSectionList** list) override;
    int FindText(int from, std::string_view text, bool matchCase) override;
    bool GetCharPos(CDC* dc, int index, int* x, int* y) override;
    bool GetCharAt(int index, char* ch, CSectionBase** block) override;
    void ApplyDocumentStyle() override;
    void SetDocument(CHTMLDocument* doc) override;
    void GetWidthRange(CDC* dc, int* minWidth, int* maxWidth) override;

    std::vector<std::unique_ptr<CTableRow>> rows;

    int GetCellPadding() const { return m_cellPadding; }
    int GetCellSpacing() const { return m_cellSpacing; }
    bool HasBorder() const { return m_border; }
    bool IsFloating() const { return m_floating; }
    int GetAlignment() const { return m_alignment; }
    int GetColumnCount() const { return m_columnCount; }
    const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }
    int GetGridWidth() const { return m_gridWidth; }
    int GetTableWidth() const { return m_tableWidth; }
    int GetTableX() const { return m_tableX; }
    int GetGridX() const { return m_gridX; }
    int GetGridHeight() const { return m_gridHeight; }
    int GetCaptionHeight() const { return m_captionHeight; }
    int GetHspace() const { return m_hspace; }

private:
    int Extra() const { return 2 * m_cellPadding + m_cellSpacing - 1; } // E: what a cell adds around its content
    void Normalize();
    void ColumnRanges(CDC* dc, int reference, bool withPercents, std::vector<int>& mins, std::vector<int>& maxs,
                      int* sumMin, int* sumMax);
    void ShareTableWidth(int width, const std::vector<int>& mins, const std::vector<int>& maxs);
    bool PercentagePass(int width, std::vector<int>& mins, std::vector<int>& maxs, int* sumMin, int* sumMax);
    int LayoutCellHeight(CDC* dc, CTableCell& cell);
    int ColumnX(int column) const;
    CTableCell* CellAt(int x, int y, int* cellTop, int* cellLeft);

    std::unique_ptr<CTableCell> m_caption;
    std::vector<std::unique_ptr<CTableCell>> m_dropped;
    CTableRow* m_headerRow = nullptr;
    bool m_normalized = false;
    bool m_border = false;
    bool m_captionOnTop = true;
    int m_gridX = 0;
    int m_tableX = 0;
    int m_alignment = 1;
    bool m_floating = false;
    int m_columnCount = 0;
    int m_gridWidth = 0;
    int m_tableWidth = 0;
    int m_width = 0;
    bool m_widthIsPercent = false;
    bool m_hasFixedCell = false;
    int m_captionHeight = 0;
    int m_gridHeight = 0;
    int m_cellPadding = 2;
    int m_cellSpacing = 3;
    int m_captionMinWidth = 0;
    std::vector<int> m_columnWidths;
    std::vector<int> m_columnPercents;
    int m_hspace = 5;
    int m_level = 0;
    int m_paintX = 0;
    int m_paintY = 0;
    bool m_hasBackground = false;
    bool m_hasBorderColor = false;
    COLORREF m_background = 0xFFFFFF;
    COLORREF m_borderColor = 0;
    CSectionList* m_container = nullptr;
    // The width range is asked for often while nested tables lay out; it is kept for one
    // layout of the page.
    int m_rangeGeneration = -1;
    int m_rangeMin = 0;
    int m_rangeMax = 0;
};

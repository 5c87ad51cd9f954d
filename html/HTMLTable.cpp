/*
 * Measures, lays out, paints and searches one HTML table whose caption and cells hold section
 * lists of their own. Normalize first rebuilds the rows as a grid with placeholders for spanned
 * places, so that a cell's index in its row is its column; the later steps count on this. Layout
 * turns the width ranges found by ColumnRanges into column widths, derives the row heights from
 * them and places the contents, leaving sizes and offsets for Paint. Paint in turn records where
 * the grid stands on the screen, which the hit tests need. Searches and character queries are
 * handed on to the caption and the cells.
 */
#include "html/HTMLTable.h"

#include "html/DrawHelpers.h"
#include "html/HTMLDocument.h"
#include "html/HTMLFont.h"
#include "html/MarkupTables.h"
#include "platform/draw/DC.h"
#include "platform/system/Text.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>

// ---- Cells and rows ----

CTableCell::CTableCell(CHTMLDocument* doc, int cellValign, const CHTMLAttributeList& attributes)
    : valign(cellValign), content(std::make_unique<CSectionList>(doc))
{
    // Attributes are taken in page order, so the later of two equal ones wins. A span of 0 or
    // less, or one without a usable number, becomes 1.
    for (const auto& a : attributes) {
        switch (a.id) {
        case Attr::COLSPAN:
            colspan = a.number > 1 ? std::min(a.number, CHTMLTable::kMaxSpan) : 1;
            break;
        case Attr::ROWSPAN:
            rowspan = a.number > 1 ? std::min(a.number, CHTMLTable::kMaxSpan) : 1;
            break;
        case Attr::WIDTH:
            // A percentage counts only from 1 to 100; one outside that range leaves the cell as it
            // was. A negative pixel width becomes 0, which the measuring code reads as no width.
            if (a.text.find('%') == std::string::npos) {
                widthAttr = std::max(a.number, 0);
                widthIsPercent = false;
            } else if (a.number >= 1 && a.number <= 100) {
                widthAttr = a.number;
                widthIsPercent = true;
            }
            break;
        case Attr::HEIGHT:
            heightAttr = std::max(a.number, 0);
            break;
        case Attr::BGCOLOR: {
            COLORREF color = 0;
            // A colour that cannot be parsed leaves the cell without a background of its own, and
            // Normalize may then give it the row's or the table's.
            if (ParseColor(a.text, color)) {
                content->hasBackground = true;
                content->background = color;
            }
            break;
        }
        default:
            break;
        }
    }
}

// The row span tells the kinds of place apart: 0 for one covered from above or left empty, the
// owner's row span for one to the right of a spanning cell in its own row.
std::unique_ptr<CTableCell> CTableCell::Placeholder(int rowspan)
{
    std::unique_ptr<CTableCell> cell(new CTableCell());
    cell->colspan = 0;
    cell->rowspan = rowspan;
    return cell;
}

// Copies the measured sizes along with the attributes, so the copy keeps the layout of its source,
// and builds a new content list that belongs to the given document.
std::unique_ptr<CTableCell> CTableCell::Clone(CHTMLDocument* doc) const
{
    std::unique_ptr<CTableCell> cell(new CTableCell());
    cell->colspan = colspan;
    cell->rowspan = rowspan;
    cell->width = width;
    cell->height = height;
    cell->contentHeight = contentHeight;
    cell->heightAttr = heightAttr;
    cell->valignOffset = valignOffset;
    cell->valign = valign;
    cell->widthAttr = widthAttr;
    cell->widthIsPercent = widthIsPercent;
    if (content)
        cell->content = std::make_unique<CSectionList>(doc, *content); // printed cells carry no fill
    return cell;
}

void CTableRow::ReadAttributes(const CHTMLAttributeList& attributes)
{
    if (const CHTMLAttribute* bg = FindAttribute(attributes, Attr::BGCOLOR)) {
        COLORREF color = 0;
        if (ParseColor(bg->text, color)) {
            hasBackground = true;
            background = color;
        }
    }
}

// The cells keep their order, placeholders included, so an index still names the same column in
// the copy. The row's background is left behind.
std::unique_ptr<CTableRow> CTableRow::Clone(CHTMLDocument* doc) const
{
    auto row = std::make_unique<CTableRow>();
    for (const auto& cell : cells)
        row->cells.push_back(cell->Clone(doc));
    row->height = height;
    row->spanHeight = spanHeight;
    row->align = align;
    row->valign = valign;
    return row;
}

// ---- The table ----

CHTMLTable::CHTMLTable() : m_caption(std::make_unique<CTableCell>(nullptr, 1, CHTMLAttributeList())) {}

// The caption cell exists from the start, even when the page gives none, so the other methods use
// its content without a null check. The alignment passed in holds unless an ALIGN value known here
// replaces it.
CHTMLTable::CHTMLTable(CHTMLDocument* doc, const CHTMLAttributeList& attributes, int alignment, CSectionList* container,
                       int level)
    : m_caption(std::make_unique<CTableCell>(doc, 1, CHTMLAttributeList())), m_alignment(alignment),
      m_level(std::max(level, 0)), m_container(container)
{
    for (const auto& a : attributes) {
        switch (a.id) {
        case Attr::BORDER:
            m_border = a.number > 0;
            break;
        case Attr::ALIGN: {
            // LEFT and RIGHT also make the table float, so that later blocks flow beside it;
            // CENTER ends floating. Other values change neither setting.
            const std::string value = MakeUpper(a.text);
            if (value == "LEFT") {
                m_alignment = 1;
                m_floating = true;
            } else if (value == "CENTER") {
                m_alignment = 2;
                m_floating = false;
            } else if (value == "RIGHT") {
                m_alignment = 3;
                m_floating = true;
            }
            break;
        }
        case Attr::CELLSPACING:
            // Stored one larger than written and capped: 2 gives 3, 0 gives 1 and 60 gives 40.
            // CELLPADDING works the same way with its own cap, and negative values leave the
            // default.
            if (a.number >= 0)
                m_cellSpacing = std::min(a.number + 1, 40);
            break;
        case Attr::CELLPADDING:
            if (a.number >= 0)
                m_cellPadding = std::min(a.number + 1, 50);
            break;
        case Attr::WIDTH:
            if (a.text.find('%') == std::string::npos) {
                if (a.number > 0) {
                    m_width = a.number;
                    m_widthIsPercent = false;
                }
            } else if (a.number >= 1 && a.number <= 100) {
                m_width = a.number;
                m_widthIsPercent = true;
            }
            break;
        case Attr::BGCOLOR: {
            COLORREF color = 0;
            if (ParseColor(a.text, color)) {
                m_hasBackground = true;
                m_background = color;
            }
            break;
        }
        case Attr::BORDERCOLOR: {
            COLORREF color = 0;
            if (ParseColor(a.text, color)) {
                m_hasBorderColor = true;
                m_borderColor = color;
            }
            break;
        }
        case Attr::HSPACE:
            m_hspace = std::min(std::abs(a.number), 20);
            break;
        default:
            break;
        }
    }
    // Done after the loop because BORDER and CELLPADDING may come in either order. CELLPADDING=4
    // is stored as 5 and stays 5 with a border, but becomes 4 without one.
    if (!m_border)
        m_cellPadding -= 1;
}

CHTMLTable::~CHTMLTable() = default;

// The caption's list may have been made without a document, as the default constructor does, so it
// has to learn its owner here.
void CHTMLTable::SetDocument(CHTMLDocument* doc)
{
    CSectionBase::SetDocument(doc);
    if (m_caption->content)
        m_caption->content->SetOwner(doc);
}

void CHTMLTable::Normalize()
{
    // Both GetWidthRange and Layout call this, and whichever comes first does the work. A second
    // run would expand the spans again and shift cells to wrong columns.
    if (m_normalized)
        return;
    m_normalized = true;
    // On the screen, a table without a colour takes over the one of the list around it. This must
    // come before the cell loop, which passes the table's colour on to the cells.
    if (m_document && !m_document->IsPrinting() && !m_hasBackground && m_container && m_container->hasBackground) {
        m_hasBackground = true;
        m_background = m_container->background;
    }

    // Backgrounds, then every span made into placeholders: a cell spanning n columns is
    // followed by n - 1 places (with its row span), and the places below a cell spanning
    // rows are taken by placeholders, row by row from the top. A hostile page cannot make
    // the grid unbounded: a row has at most kMaxColumns places, and once the grid holds
    // kMaxGridCells places further spans are cut.
    long long places = 0;
    // The count starts with the real cells, so the loop below adds only the places that spans
    // create.
    for (const auto& row : rows)
        places += static_cast<long long>(row->cells.size());
    // Example: row 0 holds A (2 columns, 2 rows) and B, row 1 holds C. Row 0 becomes A,
    // placeholder, B and leaves pending at 1, 1, 0. In row 1 the two counts are used up by two
    // placeholders, so C lands in column 2, below B.
    std::vector<int> pending; // per column: rows still covered by a span from above
    for (size_t j = 0; j < rows.size(); ++j) {
        CTableRow& row = *rows[j];
        const int rowsBelow = static_cast<int>(rows.size() - j);
        std::vector<std::unique_ptr<CTableCell>> grid;
        grid.reserve(row.cells.size());
        auto coverFromAbove = [&] {
            // The next free column is the current size of the grid. Each placeholder uses up one
            // row of that column's count, and the loop stops at the first column that nothing
            // covers.
            while (grid.size() < pending.size() && pending[grid.size()] > 0) {
                --pending[grid.size()];
                grid.push_back(CTableCell::Placeholder(0));
                ++places;
            }
        };
        for (auto& cell : row.cells) {
            // The row's colour is tried before the table's, so a cell shows its own colour first,
            // then the row's, then the table's.
            if (row.hasBackground && cell->content && !cell->content->hasBackground) {
                cell->content->hasBackground = true;
                cell->content->background = row.background;
            }
            if (m_hasBackground && cell->content && !cell->content->hasBackground) {
                cell->content->hasBackground = true;
                cell->content->background = m_background;
            }
            // One pixel width anywhere is enough to make a table without a WIDTH of its own be
            // measured without percentages; see GetWidthRange and Layout.
            if (!cell->IsPlaceholder() && cell->widthAttr > 0 && !cell->widthIsPercent)
                m_hasFixedCell = true;
            coverFromAbove();
            const int column = static_cast<int>(grid.size());
            // Leaving the loop keeps this cell and those after it in row.cells, from where they
            // are moved to m_dropped below.
            if (column >= kMaxColumns)
                break;
            cell->colspan = std::min(cell->colspan, kMaxColumns - column);
            if (places + cell->colspan - 1 > kMaxGridCells)
                cell->colspan = 1;
            // A row span cannot reach past the last row. The limit check that follows uses the
            // column span after it may have been cut, as the places below are taken in each
            // spanned column.
            cell->rowspan = std::min(cell->rowspan, rowsBelow);
            if (places + static_cast<long long>(cell->rowspan - 1) * cell->colspan > kMaxGridCells)
                cell->rowspan = 1;
            // Both spans are saved first, because the cell pointer is null once it has been moved
            // into the grid.
            const int span = cell->colspan;
            const int down = cell->rowspan;
            grid.push_back(std::move(cell));
            for (int k = 1; k < span; ++k)
                grid.push_back(CTableCell::Placeholder(down));
            places += span - 1;
            if (pending.size() < grid.size())
                pending.resize(grid.size(), 0);
            // This row is already served, so one less than the row span remains. The count
            // replaces whatever an earlier span had left in these columns.
            for (int c = column; c < column + span; ++c)
                pending[static_cast<size_t>(c)] = down - 1;
        }
        // Places still covered at the row's end: placeholders up to the last of them.
        for (size_t c = grid.size(); c < pending.size(); ++c) {
            // Uncovered columns before c are filled as well, or the index would no longer match
            // the column. With one cell in the row and pending at 0, 0, 1, column 1 gets a filler
            // and column 2 the covered place.
            if (pending[c] > 0) {
                while (grid.size() < c)
                    grid.push_back(CTableCell::Placeholder(0));
                coverFromAbove();
            }
        }
        // Cells dropped past the last column are kept (anchors may name their text) but
        // take no place.
        for (auto& cell : row.cells) {
            // Cells that went into the grid are null by now, so only the dropped ones are left.
            if (cell)
                m_dropped.push_back(std::move(cell));
        }
        row.cells = std::move(grid);
    }
    // The longest row sets the count. Shorter rows are not padded, so a row may hold fewer cells
    // than the table has columns.
    m_columnCount = 0;
    for (const auto& row : rows)
        m_columnCount = std::max(m_columnCount, static_cast<int>(row->cells.size()));
}

// Finds the narrowest and widest useful width of each column and, as a side effect, refills
// m_columnPercents, which Layout and its helpers read next. With percentages on, a cell's pixel
// width is turned into a share of reference; a reference of 0 leaves pixel widths out. Requires a
// normalized grid.
void CHTMLTable::ColumnRanges(CDC* dc, int reference, bool withPercents, std::vector<int>& mins, std::vector<int>& maxs,
                              int* sumMin, int* sumMax)
{
    const size_t n = static_cast<size_t>(m_columnCount);
    mins.assign(n, 0);
    maxs.assign(n, 0);
    m_columnPercents.assign(n, 0);
    const int extra = Extra();
    // The cells by the columns they span, narrowest first, in page order within each.
    std::map<int, std::vector<std::pair<CTableCell*, size_t>>> bySpan;
    for (const auto& row : rows) {
        for (size_t k = 0; k < row->cells.size(); ++k) {
            if (!row->cells[k]->IsPlaceholder())
                bySpan[row->cells[k]->colspan].emplace_back(row->cells[k].get(), k);
        }
    }
    auto& percents = m_columnPercents;
    for (const auto& [s, cells] : bySpan) {
        for (const auto& [cellPtr, k] : cells) {
            CTableCell& cell = *cellPtr;
            {
                int percent = 0;
                if (withPercents && cell.widthAttr > 0) {
                    // A percentage is taken as written; 150 pixels in a reference of 600 count as
                    // 25, and a cell wider than the reference counts as 100.
                    if (cell.widthIsPercent)
                        percent = cell.widthAttr;
                    else if (reference > 0)
                        percent = std::min(MulDiv(cell.widthAttr, 100, reference), 100);
                }
                int cmin = 0;
                int cmax = 0;
                cell.content->GetWidthRange(dc, &cmin, &cmax);
                cmin += extra;
                cmax += extra;
                // A cell of one column simply raises that column's figures to the largest seen so
                // far.
                if (s == 1) {
                    if (!withPercents)
                        cmax += 1;
                    mins[k] = std::max(mins[k], cmin);
                    maxs[k] = std::max(maxs[k], cmax);
                    if (withPercents)
                        percents[k] = std::max(percents[k], percent);
                    continue;
                }
                // Sums up what the spanned columns already offer, so the cell's needs can be
                // compared with it.
                const size_t last = std::min(n, k + static_cast<size_t>(s));
                int sMin = 0;
                int sMax = 0;
                int pSum = 0;
                int free = 0;
                for (size_t c = k; c < last; ++c) {
                    sMin += mins[c];
                    sMax += maxs[c];
                    if (percents[c] > 0)
                        pSum += percents[c];
                    else
                        ++free;
                }
                // Percentages come first. A cell of 60 over three columns, one of which has 20,
                // gives the two others (60 - 20) / 2 = 20 each. If all the columns have one and
                // the cell asks for more, they are scaled up: 20 and 30 under a cell of 75 become
                // 30 and 45.
                if (withPercents && (percent > 0 || pSum > 0)) {
                    const int each = free > 0 ? std::max(0, (percent - pSum) / free) : 0;
                    if (free == 0 && percent > pSum) {
                        for (size_t c = k; c < last; ++c)
                            percents[c] = MulDiv(percents[c], percent, pSum);
                    } else if (each > 0) {
                        for (size_t c = k; c < last; ++c) {
                            if (percents[c] <= 0)
                                percents[c] = each;
                        }
                    }
                    // The total is above 0 in this branch, so it can divide. A minimum of 200 over
                    // columns of 20 and 30 asks for at least 80 and 120; a column that is already
                    // wider keeps its width.
                    const int total = std::max(pSum, percent);
                    if (cmin > sMin) {
                        for (size_t c = k; c < last; ++c)
                            mins[c] = std::max(mins[c], MulDiv(cmin, percents[c], total));
                    }
                    if (cmax > sMax) {
                        for (size_t c = k; c < last; ++c)
                            maxs[c] = std::max(maxs[c], MulDiv(cmax, percents[c], total));
                    }
                } else if (withPercents) {
                    // Without percentages the columns are scaled in proportion: minima of 30 and
                    // 10 under a cell that needs 80 become 60 and 20. Columns that are all still 0
                    // share the width evenly, which also avoids a division by 0.
                    if (cmin > sMin) {
                        for (size_t c = k; c < last; ++c)
                            mins[c] = sMin > 0 ? MulDiv(cmin, mins[c], sMin) : cmin / s;
                    }
                    if (cmax > sMax) {
                        for (size_t c = k; c < last; ++c)
                            maxs[c] = sMax > 0 ? MulDiv(cmax, maxs[c], sMax) : cmax / s;
                    }
                } else {
                    // Here the shortfall is added to what the columns have, again in proportion:
                    // 30 and 10 under a cell of 80 lack 40 and gain 30 and 10.
                    if (cmin > sMin) {
                        for (size_t c = k; c < last; ++c)
                            mins[c] += sMin > 0 ? MulDiv(mins[c], cmin - sMin, sMin) : (cmin - sMin) / s;
                    }
                    if (cmax > sMax) {
                        for (size_t c = k; c < last; ++c)
                            maxs[c] += sMax > 0 ? MulDiv(maxs[c], cmax - sMax, sMax) : (cmax - sMax) / s;
                    }
                }
            }
        }
    }
    *sumMin = std::accumulate(mins.begin(), mins.end(), 0);
    *sumMax = std::accumulate(maxs.begin(), maxs.end(), 0);
}

void CHTMLTable::GetWidthRange(CDC* dc, int* minWidth, int* maxWidth)
{
    // Has to come first, since it fills in the column count and m_hasFixedCell used below.
    Normalize();
    const int generation = m_document ? m_document->GetLayoutGeneration() : -1;
    // Nested tables are asked for their range again and again, so the result is kept for one
    // layout generation. Without a document the generation is -1, which never matches, and the
    // range is measured each time.
    if (generation >= 0 && generation == m_rangeGeneration) {
        *minWidth = m_rangeMin;
        *maxWidth = m_rangeMax;
        return;
    }
    std::vector<int> mins;
    std::vector<int> maxs;
    int sumMin = 0;
    int sumMax = 0;
    // The same choice of mode as in Layout. A table with a percentage width passes 0, as its width
    // in pixels is not known until Layout sees the room available.
    if (m_hasFixedCell && m_width == 0)
        ColumnRanges(dc, 0, false, mins, maxs, &sumMin, &sumMax);
    else
        ColumnRanges(dc, m_widthIsPercent ? 0 : m_width, true, mins, maxs, &sumMin, &sumMax);
    int lo = sumMin + m_cellSpacing;
    int hi = sumMax + m_cellSpacing;
    // A pixel width raises both ends of the range but never pushes them below what the content
    // needs. The caption's minimum then does the same.
    if (m_width > 0 && !m_widthIsPercent) {
        lo = std::max(lo, m_width);
        hi = std::max(hi, m_width);
    }
    int captionMax = 0;
    m_caption->content->GetWidthRange(dc, &m_captionMinWidth, &captionMax);
    lo = std::max(lo, m_captionMinWidth);
    hi = std::max(hi, m_captionMinWidth);
    *minWidth = m_rangeMin = lo;
    *maxWidth = m_rangeMax = hi;
    m_rangeGeneration = generation;
}

// Sets the column widths of a table with a stated width, which must be larger than the sum of the
// minima. Example: width 400, percentages 50, 0, 0, minima 40, 30, 30 and maxima 100, 90, 50. The
// first column gets 200, the others start at 30. The 140 left over go by slack, 60 to 20, adding
// 105 and 35, for 200 + 135 + 65 = 400.
void CHTMLTable::ShareTableWidth(int width, const std::vector<int>& mins, const std::vector<int>& maxs)
{
    const size_t n = m_columnWidths.size();
    std::vector<bool> locked(n, false);
    int pSum = 0;
    int free = 0;
    int freeSlack = 0;
    for (size_t c = 0; c < n; ++c) {
        const int p = m_columnPercents[c];
        if (p <= 0) {
            m_columnWidths[c] = mins[c];
            ++free;
            freeSlack += maxs[c] - mins[c];
        } else if (const int w = MulDiv(width, p, 100); w > mins[c]) {
            m_columnWidths[c] = w;
            pSum += p;
        } else {
            // The share does not exceed the minimum, so the column stays at its minimum and is
            // locked: the steps below neither widen nor narrow it.
            m_columnWidths[c] = mins[c];
            locked[c] = true;
        }
    }
    auto total = [&] { return std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0); };
    // Negative means room to give away, positive means the columns are too wide together.
    int d = total() - width;
    if (d < 0) {
        const int spare = -d;
        // Room goes to the columns without a percentage if there are any, by slack or, when none
        // has slack, evenly. Otherwise the unlocked percentage columns grow in proportion to their
        // percentages.
        if (free == 0) {
            if (pSum > 0) {
                for (size_t c = 0; c < n; ++c) {
                    if (m_columnPercents[c] > 0 && !locked[c])
                        m_columnWidths[c] += MulDiv(spare, m_columnPercents[c], pSum);
                }
            }
        } else if (freeSlack == 0) {
            for (size_t c = 0; c < n; ++c) {
                if (m_columnPercents[c] <= 0)
                    m_columnWidths[c] += spare / free;
            }
        } else {
            for (size_t c = 0; c < n; ++c) {
                if (m_columnPercents[c] <= 0)
                    m_columnWidths[c] += MulDiv(spare, maxs[c] - mins[c], freeSlack);
            }
        }
    } else if (d > 0) {
        // Finds the columns that cannot bear their part of the excess. Example: two columns of 100
        // at 50 percent each, minima 90 and 20, excess 60. The first would drop to 70, so it is
        // set to 90 and locked; the second must now give up 50. Each lock raises the part of the
        // others, hence the further passes.
        for (int pass = 0; pass < 4 && pSum > 0; ++pass) {
            bool lockedAny = false;
            for (size_t c = 0; c < n; ++c) {
                const int p = m_columnPercents[c];
                if (p <= 0 || locked[c] || pSum <= 0)
                    continue;
                if (m_columnWidths[c] - MulDiv(d, p, pSum) < mins[c]) {
                    d -= m_columnWidths[c] - mins[c];
                    m_columnWidths[c] = mins[c];
                    locked[c] = true;
                    pSum -= p;
                    lockedAny = true;
                }
            }
            if (!lockedAny)
                break;
        }
        // Only the columns still unlocked pay, by the excess and the percentage sum left after the
        // passes: the second column of the example goes from 100 to 50.
        if (pSum > 0) {
            const int shrink = d;
            for (size_t c = 0; c < n; ++c) {
                if (m_columnPercents[c] > 0 && !locked[c])
                    m_columnWidths[c] -= MulDiv(shrink, m_columnPercents[c], pSum);
            }
        }
    }
    d = total() - width;
    // The divisions above round, so a few pixels may still be missing or left over. The first
    // column takes up what is missing, the first unlocked one gives up what is too much. Without
    // columns there is nothing to correct.
    if (n == 0)
        return;
    if (d <= 0) {
        m_columnWidths[0] -= d;
    } else {
        for (size_t c = 0; c < n; ++c) {
            if (!locked[c]) {
                m_columnWidths[c] = std::max(0, m_columnWidths[c] - d);
                break;
            }
        }
    }
}

// Fits percentage columns into a table without a stated width; the caller makes sure the
// percentages add up to 1 to 100. True means the column widths are set. False means the caller
// must still choose them from the ranges, which may have been changed here to pin the percentage
// columns.
bool CHTMLTable::PercentagePass(int width, std::vector<int>& mins, std::vector<int>& maxs, int* sumMin, int* sumMax)
{
    const size_t n = m_columnWidths.size();
    std::vector<int> p = m_columnPercents;
    int pSum = 0;
    int fixedMax = 0; // F: the maxima of the columns without a percentage
    int natural = 0;
    for (size_t c = 0; c < n; ++c) {
        if (p[c] > 0) {
            pSum += p[c];
            // The table width at which this column's share equals its maximum: a maximum of 150 at
            // 30 percent asks for a table of 500.
            natural = std::max(natural, MulDiv(maxs[c], 100, p[c]));
        } else {
            fixedMax += maxs[c];
        }
    }
    // The other columns must fit into the percentage left over: maxima of 210 beside 30 percent
    // ask for 300. At a sum of 100 nothing is left to divide by, so that case is handled apart.
    const int q = pSum < 100 ? MulDiv(fixedMax, 100, 100 - pSum) : (fixedMax > 0 ? 30000 : 0);
    natural = std::max(natural, q);
    // Every column can have its maximum, so the table takes its natural width rather than all the
    // room. With 500 from the example above, the first column gets 150 and the other the remaining
    // 350.
    if (natural <= width) {
        const int rest = MulDiv(natural, 100 - pSum, 100);
        for (size_t c = 0; c < n; ++c)
            m_columnWidths[c] =
                p[c] > 0 ? MulDiv(natural, p[c], 100) : (fixedMax > 0 ? MulDiv(maxs[c], rest, fixedMax) : 0);
        return true;
    }
    // The natural width is too large, so the shares are cut until they fit beside the other
    // columns' minima. The work is done on the copy p, which leaves m_columnPercents as it is. A
    // column whose share falls below its minimum loses its percentage and counts with its minimum
    // from then on.
    for (int iteration = 0; iteration < 100; ++iteration) {
        for (size_t c = 0; c < n; ++c) {
            if (p[c] > 0 && MulDiv(width, p[c], 100) - 1 < mins[c])
                p[c] = 0;
        }
        int fixed = 0;
        int shares = 0;
        bool anyPercent = false;
        for (size_t c = 0; c < n; ++c) {
            if (p[c] > 0) {
                anyPercent = true;
                shares += MulDiv(width, p[c], 100) - 1;
            } else {
                fixed += mins[c];
            }
        }
        if (!anyPercent)
            return false;
        if (shares + fixed <= width) {
            // An equal minimum and maximum leave the column no slack, so the caller's sharing
            // gives it exactly this width.
            for (size_t c = 0; c < n; ++c) {
                if (p[c] > 0)
                    mins[c] = maxs[c] = MulDiv(width, p[c], 100);
            }
            *sumMin = std::accumulate(mins.begin(), mins.end(), 0);
            *sumMax = std::accumulate(maxs.begin(), maxs.end(), 0);
            return false;
        }
        if (shares <= 0)
            return false;
        // Example: width 400, two columns at 50 and 100 pixels of minima beside them. The shares
        // are 199 each, 398 in all, so 50 * 300 / 398 gives 37. The next round finds 147 + 147 +
        // 100 = 394, which fits, and the columns get 148 each.
        for (size_t c = 0; c < n; ++c) {
            if (p[c] > 0)
                p[c] = static_cast<int>(static_cast<long long>(p[c]) * (width - fixed) / shares);
        }
    }
    return false;
}

// The cell's width must be set before the call, as the height depends on where lines wrap. The
// result is also kept in the cell, where Layout later reads it to align the content vertically.
int CHTMLTable::LayoutCellHeight(CDC* dc, CTableCell& cell)
{
    cell.contentHeight = cell.content->MeasureHeight(dc, cell.width - Extra());
    return cell.contentHeight;
}

// Works in a fixed order: column widths, row heights, then positions, each built on the one
// before. The character index runs on through the caption and the cells in the order they are laid
// out, so that order also fixes the numbering of the text.
int CHTMLTable::Layout(CDC* dc, int top, CFloatMargins* margins, int* right, int* charIndex)
{
    m_top = top;
    m_firstChar = *charIndex;
    margins->SetIndentLevel(top, m_level);
    const int available = margins->RightEdgeAt(top) - margins->LeftEdgeAt(top);
    const int S = m_cellSpacing;
    const int P = m_cellPadding;
    const int extra = Extra();
    const bool hasWidth = m_width > 0;
    // From here on w is the room for the columns alone: one cell spacing is taken off and added
    // back in m_gridWidth. It never goes below 20.
    int w = m_widthIsPercent ? MulDiv(available, m_width, 100) : (hasWidth ? m_width : available);
    w -= S;
    if (w <= 20)
        w = 20;
    // Must run before the column count is read.
    Normalize();

    const size_t n = static_cast<size_t>(m_columnCount);
    m_columnWidths.assign(n, 0);
    std::vector<int> mins;
    std::vector<int> maxs;
    int sumMin = 0;
    int sumMax = 0;
    // Each column gets its minimum and a part of the spare room in proportion to its slack. Minima
    // of 50 and 50 with maxima of 100 and 200 in a width of 200 give 75 and 125. The callers rule
    // out equal sums, which would divide by 0.
    auto share = [&] {
        for (size_t c = 0; c < n; ++c)
            m_columnWidths[c] = mins[c] + MulDiv(maxs[c] - mins[c], w - sumMin, sumMax - sumMin);
    };
    if (m_hasFixedCell && !hasWidth) {
        ColumnRanges(dc, 0, false, mins, maxs, &sumMin, &sumMax);
        if (sumMin >= w)
            m_columnWidths = mins;
        else if (sumMax <= w)
            m_columnWidths = maxs;
        else
            share();
    } else {
        ColumnRanges(dc, w, true, mins, maxs, &sumMin, &sumMax);
        // The minima win over the room available, so such a table is wider than its surroundings.
        if (sumMin >= w) {
            m_columnWidths = mins;
        } else if (hasWidth) {
            ShareTableWidth(w, mins, maxs);
        } else {
            const int pSum = std::accumulate(m_columnPercents.begin(), m_columnPercents.end(), 0,
                                             [](int a, int p) { return a + std::max(p, 0); });
            bool set = false;
            if (pSum >= 1 && pSum <= 100)
                set = PercentagePass(w, mins, maxs, &sumMin, &sumMax);
            if (!set) {
                // PercentagePass may have pinned columns and changed both sums, so they are
                // compared again, including the case where no slack is left at all.
                if (sumMax <= w || sumMax == sumMin)
                    m_columnWidths = maxs;
                else
                    share();
            }
        }
    }
    m_gridWidth = S + std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), 0);
    int captionMax = 0;
    m_caption->content->GetWidthRange(dc, &m_captionMinWidth, &captionMax);
    m_tableWidth = std::max(m_gridWidth, m_captionMinWidth);

    // Row heights: first the cells of one row, then taller cells that span rows.
    std::vector<int> rowHeight(rows.size(), 0);
    std::map<int, std::vector<std::pair<size_t, CTableCell*>>> byRowSpan; // rows spanned -> (row, cell)
    // Makes sure the round for single rows runs, and runs first, even if no cell has a row span of
    // 1. That round gives every row its base height, which the wider spans then add to.
    byRowSpan[1];
    for (size_t k = 0; k < rows.size(); ++k) {
        auto& cells = rows[k]->cells;
        for (size_t c = 0; c < cells.size(); ++c) {
            CTableCell& cell = *cells[c];
            if (cell.IsPlaceholder())
                continue;
            // Set before any height is measured, since LayoutCellHeight wraps the content to this
            // width.
            cell.width = 0;
            for (size_t col = c; col < c + static_cast<size_t>(cell.colspan) && col < n; ++col)
                cell.width += m_columnWidths[col];
            byRowSpan[cell.rowspan].emplace_back(k, &cell);
        }
    }
    for (const auto& [j, cells] : byRowSpan) {
        std::vector<int> need(rows.size(), 0);
        for (const auto& [k, cell] : cells) {
            const int content = LayoutCellHeight(dc, *cell);
            // HEIGHT is only a lower limit: content that needs more makes the row taller.
            need[k] = std::max(need[k], std::max(content, cell->heightAttr - 2 * P + 2));
        }
        if (j == 1) {
            for (size_t k = 0; k < rows.size(); ++k)
                rowHeight[k] = need[k] + extra;
            continue;
        }
        // Rows without such a cell need only E, which they already have.
        for (size_t k = 0; k + static_cast<size_t>(j) <= rows.size(); ++k) {
            if (need[k] == 0)
                continue;
            // The missing height is spread evenly and the last row takes the remainder. A cell
            // that wants 100 over three rows of 30 lacks 10, so the rows become 33, 33 and 34.
            const int wanted = need[k] + extra;
            int sum = 0;
            for (size_t r = k; r < k + static_cast<size_t>(j); ++r)
                sum += rowHeight[r];
            if (sum < wanted) {
                const int more = (wanted - sum) / j;
                for (size_t r = k; r < k + static_cast<size_t>(j); ++r)
                    rowHeight[r] += more;
                rowHeight[k + static_cast<size_t>(j) - 1] += (wanted - sum) - more * j;
            }
        }
    }

    int height = 0;
    int captionRight = 0;
    m_captionHeight = 0;
    // A caption above is laid out before the cells and one below after them, so the text is
    // numbered in the order it is read.
    if (m_captionOnTop) {
        m_captionHeight = m_caption->content->Layout(dc, top, m_tableWidth, &captionRight, charIndex);
        height = m_captionHeight;
    }
    int y = top + height;
    for (size_t k = 0; k < rows.size(); ++k) {
        CTableRow& row = *rows[k];
        row.height = rowHeight[k];
        row.spanHeight = 0;
        for (auto& cell : row.cells) {
            if (cell->IsPlaceholder())
                continue;
            cell->height = 0;
            for (size_t r = k; r < k + static_cast<size_t>(cell->rowspan) && r < rows.size(); ++r)
                cell->height += rowHeight[r];
            // The tallest cell that starts in this row, rows below included. Paint uses it to
            // decide whether the row is visible and whether it crosses a page end.
            row.spanHeight = std::max(row.spanHeight, cell->height);
            if (cell->content->IsEmpty())
                continue;
            // The space left in the cell: 0 puts the content at the top, 1 in the middle, anything
            // else at the bottom. A height of 60 with content of 30 and extra of 6 leaves 24, so
            // the offsets are 0, 12 or 24.
            const int slack = cell->height - cell->contentHeight - extra;
            cell->valignOffset = cell->valign == 0 ? 0 : cell->valign == 1 ? slack / 2 : slack;
            int cellRight = 0;
            cell->content->Layout(dc, y + P + S + cell->valignOffset, cell->width - extra, &cellRight, charIndex);
        }
        height += row.height;
        y += row.height;
    }
    height += S;
    m_gridHeight = height - m_captionHeight;
    if (!m_captionOnTop) {
        m_captionHeight = m_caption->content->Layout(dc, top + m_gridHeight, m_tableWidth, &captionRight, charIndex);
        height += m_captionHeight;
    }

    m_tableX = 0;
    // A table as wide as the room, or wider, starts at the left edge whatever its alignment.
    if (m_tableWidth < available) {
        if (m_alignment == 2)
            m_tableX = (available - m_tableWidth) / 2;
        else if (m_alignment == 3)
            m_tableX = available - m_tableWidth;
    }
    m_tableX += margins->LeftEdgeAt(top);
    // When the caption's minimum is wider than the grid, the grid is centred under or above it.
    m_gridX = m_tableX + (m_tableWidth - m_gridWidth) / 2;
    m_textLength = *charIndex - m_firstChar;
    *right = m_tableWidth;
    if (m_floating) {
        // The following blocks flow beside a floating table.
        margins->AddFloat(top, m_tableWidth + m_hspace + 1, height, m_alignment == 1 ? 1 : 2);
        // The height handed on is 0, so the next block starts at the same top, while m_extent
        // keeps the real height for painting and hit testing.
        m_extent = height;
        m_height = 0;
        return 0;
    }
    m_extent = m_height = height;
    return height;
}

// ---- Painting ----

int CHTMLTable::Paint(CDC* dc, const CRect& clip, CFloatMargins* /*margins*/, int x, int y)
{
    // Every way out returns the same position below the table, so the blocks after it stay in
    // place even when nothing is painted.
    if (!m_document)
        return y + m_height;
    const int scroll = m_document->GetScrollTop();
    const bool printing = m_document->IsPrinting();
    const int d = y - scroll;
    const int S = m_cellSpacing;
    const int P = m_cellPadding;
    if (printing && d > (clip.top + clip.bottom) / 2 && y + m_height > m_document->GetPageEnd() &&
        m_height < clip.Height()) {
        // A table starting low on a page that does not fit there starts the next page.
        m_document->BreakPageAt(d);
        return y + m_height;
    }
    // Tested with m_extent because a floating table has a height of 0 and would otherwise vanish
    // too early when scrolled.
    if (d + m_extent < clip.top || d >= clip.bottom || (printing && y >= m_document->GetPageEnd()))
        return y + m_height;

    const int gx = x + m_gridX;
    // The hit tests compare against this position, so they answer for the place where the table
    // was last painted.
    m_paintX = gx;
    m_paintY = y;
    int cy = y;
    if (m_captionOnTop) {
        m_caption->content->Paint(dc, clip, m_tableWidth, x + m_tableX, cy);
        cy += m_captionHeight;
    }
    const int gridTop = cy;
    // Starts as the visible part of the whole grid. The painted cells are cut out of it one by
    // one, and what remains is filled with the border colour after the last row.
    CRgn border;
    const bool fillBorder = m_hasBorderColor && !printing;
    if (fillBorder)
        border.CreateRectRgn(gx, std::max(clip.top - 1, gridTop - scroll), gx + m_gridWidth,
                             std::min(clip.bottom, gridTop + m_gridHeight - scroll));
    for (auto& rowPtr : rows) {
        CTableRow& row = *rowPtr;
        const int sy = cy - scroll;
        if (printing && sy >= clip.top && cy < m_document->GetPageEnd() &&
            cy + row.spanHeight > m_document->GetPageEnd() && row.spanHeight < clip.Height()) {
            // A row (with the rows its cells span) that would cross the printed page's end
            // starts the next page whole, so no row is cut at a sheet's foot; a row taller
            // than the page is printed where it stands and its lines break it.
            m_document->BreakPageAt(cy);
        }
        // Uses spanHeight, not the row's height: a row that has scrolled off the top may own a
        // cell that still reaches into view.
        const bool skip =
            sy + row.spanHeight < clip.top || sy >= clip.bottom || (printing && cy >= m_document->GetPageEnd());
        if (!skip) {
            int cx = gx;
            for (size_t k = 0; k < row.cells.size(); ++k) {
                CTableCell& cell = *row.cells[k];
                // An empty cell gets no fill, no bevel and no cut in the border region, so a
                // border colour covers its place too.
                if (!cell.IsPlaceholder() && cell.content && !cell.content->IsEmpty()) {
                    if (cell.content->hasBackground && !printing)
                        dc->FillSolidRect(CRect(cx + S, sy + S, cx + cell.width + 1, sy + cell.height + 1),
                                          cell.content->background | kPaletteFlag);
                    cell.content->Paint(dc, clip, cell.width - 2 * P - S, cx + P + S, cy + P + S + cell.valignOffset);
                    if (m_border)
                        DrawBevel(m_document, dc, cx + S, sy + S, cx + cell.width, sy + cell.height, false);
                    if (fillBorder) {
                        CRect cut(cx + S, sy + S, cx + cell.width, sy + cell.height);
                        // With a bevel the cut is one pixel larger on each side, which keeps the
                        // later fill from painting over it.
                        if (m_border)
                            cut.InflateRect(1, 1);
                        CRgn hole;
                        hole.CreateRectRgnIndirect(cut);
                        border.CombineRgn(&border, &hole, RGN_DIFF);
                    }
                }
                // Moves on for placeholders too, so that the next real cell starts at its own
                // column.
                if (k < m_columnWidths.size())
                    cx += m_columnWidths[k];
            }
        }
        cy += row.height;
    }
    if (fillBorder) {
        CBrush brush(m_borderColor | kPaletteFlag);
        dc->FillRgn(&border, &brush);
    }
    // A table that a printed page's end cuts is closed at that end.
    const int frameBottom = printing ? std::min(cy + S, std::max(gridTop, m_document->GetPageEnd())) : cy + S;
    if (m_border && frameBottom > gridTop)
        DrawBevel(m_document, dc, gx, gridTop - scroll, gx + m_gridWidth, frameBottom - scroll, true);
    if (!m_captionOnTop)
        m_caption->content->Paint(dc, clip, m_tableWidth, x + m_tableX, gridTop + m_gridHeight);
    return y + m_height;
}

// ---- Queries passed to the cells ----

CTableCell* CHTMLTable::CellAt(int x, int y, int* cellTop, int* cellLeft)
{
    // Expects y from the grid's top, without the caption, and x as painted. All rows are walked
    // even after y has been passed, and a cell's area includes the rows and columns it spans. Null
    // means that no cell covers the point.
    int rowTop = 0;
    for (auto& row : rows) {
        int left = m_paintX;
        for (size_t k = 0; k < row->cells.size(); ++k) {
            CTableCell& cell = *row->cells[k];
            if (!cell.IsPlaceholder() && x >= left && x < left + cell.width && y >= rowTop &&
                y < rowTop + cell.height) {
                *cellTop = rowTop;
                *cellLeft = left;
                return &cell;
            }
            if (k < m_columnWidths.size())
                left += m_columnWidths[k];
        }
        rowTop += row->height;
    }
    return nullptr;
}

bool CHTMLTable::HitTestLink(CDC* dc, int x, int y, CHTMLLink& link, CFormControl** imageControl)
{
    // Here y counts from the table's top. m_extent is used so that a floating table can be hit as
    // well.
    if (y < 0 || y >= m_extent)
        return false;
    const bool inGrid = x >= m_paintX && x <= m_paintX + m_gridWidth;
    // Goes back from the grid's painted edge to the table's own left edge, which differs when the
    // caption is wider than the grid.
    const int captionLeft = m_paintX + m_tableX - m_gridX;
    const bool inCaption = x >= captionLeft && x <= captionLeft + m_tableWidth;
    int gridY = y;
    if (m_captionOnTop) {
        if (y < m_captionHeight)
            return inCaption && m_caption->content->HitTestLink(dc, x, y, link, imageControl);
        gridY = y - m_captionHeight;
    } else if (y >= m_gridHeight) {
        return inCaption && m_caption->content->HitTestLink(dc, x, y - m_gridHeight, link, imageControl);
    }
    if (!inGrid)
        return false;
    int cellTop = 0;
    int cellLeft = 0;
    CTableCell* cell = CellAt(x, gridY, &cellTop, &cellLeft);
    if (!cell || !cell->content)
        return false;
    // Takes off the same offsets that Layout added, so the content sees y from its own top.
    return cell->content->HitTestLink(dc, x, gridY - cellTop - m_cellSpacing - m_cellPadding - cell->valignOffset, link,
                                      imageControl);
}

int CHTMLTable::HitTestChar(CDC* dc, int x, int y, int* charX, int* lineTop, int* lineHeight, CSectionList** list)
{
    // A floating table has a height of 0, so the sum is the real height in both cases.
    if (y < 0 || y >= m_height + (m_floating ? m_extent : 0))
        return -1;
    int gridY = y;
    if (m_captionOnTop) {
        if (y < m_captionHeight)
            return m_caption->content->HitTestChar(dc, x, y, charX, lineTop, lineHeight, list);
        gridY = y - m_captionHeight;
    } else if (y >= m_gridHeight) {
        const int index = m_caption->content->HitTestChar(dc, x, y - m_gridHeight, charX, lineTop, lineHeight, list);
        // The content reports the line from its own top; the caption's position is added to make
        // it count from the table's top. A caption above starts there already and needs no change.
        if (index >= 0)
            *lineTop += m_gridHeight;
        return index;
    }
    int cellTop = 0;
    int cellLeft = 0;
    CTableCell* cell = CellAt(x, gridY, &cellTop, &cellLeft);
    if (!cell || !cell->content)
        return -1;
    const int offset = cellTop + m_cellSpacing + m_cellPadding + cell->valignOffset;
    const int index = cell->content->HitTestChar(dc, x, gridY - offset, charX, lineTop, lineHeight, list);
    // Undoes the shift made for the call, including the caption's height that was taken off y.
    if (index >= 0)
        *lineTop += offset + (m_captionOnTop ? m_captionHeight : 0);
    return index;
}

void CHTMLTable::DrawLinkFocus(CDC* dc, int x, int y, const CHTMLLink& link)
{
    if (m_captionOnTop)
        m_caption->content->DrawLinkFocus(dc, x, y, link);
    int rowY = y + (m_captionOnTop ? m_captionHeight : 0);
    for (auto& row : rows) {
        for (auto& cell : row->cells) {
            if (cell->content)
                cell->content->DrawLinkFocus(dc, x, rowY, link);
        }
        rowY += row->height;
    }
    if (!m_captionOnTop)
        m_caption->content->DrawLinkFocus(dc, x, y + m_gridHeight, link);
}

void CHTMLTable::GetLinkExtent(CDC* dc, int* top, int* bottom, const CHTMLLink& link)
{
    m_caption->content->GetLinkExtent(dc, top, bottom, link);
    for (auto& row : rows) {
        for (auto& cell : row->cells) {
            if (cell->content)
                cell->content->GetLinkExtent(dc, top, bottom, link);
        }
    }
}

int CHTMLTable::FindText(int from, std::string_view text, bool matchCase)
{
    // Follows the order in which Layout numbered the text, so the first match returned is the
    // earliest one. -1 means no match.
    if (m_captionOnTop) {
        if (int found = m_caption->content->FindText(from, text, matchCase); found != -1)
            return found;
    }
    for (auto& row : rows) {
        for (auto& cell : row->cells) {
            if (!cell->content)
                continue;
            if (int found = cell->content->FindText(from, text, matchCase); found != -1)
                return found;
        }
    }
    if (!m_captionOnTop)
        return m_caption->content->FindText(from, text, matchCase);
    return -1;
}

bool CHTMLTable::GetCharPos(CDC* dc, int index, int* x, int* y)
{
    // The position just behind the last character is let through, unlike in GetCharAt, whose range
    // ends before it.
    if (m_textLength == 0 || index > m_firstChar + m_textLength)
        return false;
    if (m_captionOnTop && m_caption->content->GetCharPos(dc, index, x, y))
        return true;
    for (auto& row : rows) {
        for (auto& cell : row->cells) {
            if (cell->content && cell->content->GetCharPos(dc, index, x, y))
                return true;
        }
    }
    return !m_captionOnTop && m_caption->content->GetCharPos(dc, index, x, y);
}

bool CHTMLTable::GetCharAt(int index, char* ch, CSectionBase** block)
{
    if (index < m_firstChar || index >= m_firstChar + m_textLength)
        return false;
    if (m_caption->content->GetCharAt(index, ch, block))
        return true;
    for (auto& row : rows) {
        for (auto& cell : row->cells) {
            if (cell->content && cell->content->GetCharAt(index, ch, block))
                return true;
        }
    }
    return false;
}

void CHTMLTable::ApplyDocumentStyle()
{
    for (auto& row : rows) {
        for (auto& cell : row->cells) {
            if (cell->content)
                cell->content->ApplyDocumentStyle();
        }
    }
    m_caption->content->ApplyDocumentStyle();
}

void CHTMLTable::WriteText()
{
    auto write = [](CSectionList& list) {
        for (const auto& block : list.Blocks())
            block->WriteText();
    };
    // The caption's text is written where the reader sees it, before or after the cells.
    if (m_captionOnTop)
        write(*m_caption->content);
    for (auto& row : rows) {
        for (auto& cell : row->cells) {
            if (cell->content)
                write(*cell->content);
        }
    }
    if (!m_captionOnTop)
        write(*m_caption->content);
}

bool CHTMLTable::CopyFrom(CHTMLDocument* doc, const CSectionBase& source)
{
    // The base part is copied before the type is checked, so a source that is not a table still
    // leaves that part copied when false is returned.
    CSectionBase::CopyFrom(doc, source);
    const auto* other = dynamic_cast<const CHTMLTable*>(&source);
    if (!other)
        return false;
    // The rows are appended, so the target should have none yet. The header row is found by its
    // place, since the source's pointer would refer to a row of the other table.
    for (size_t r = 0; r < other->rows.size(); ++r) {
        rows.push_back(other->rows[r]->Clone(doc));
        if (other->m_headerRow == other->rows[r].get())
            m_headerRow = rows.back().get();
    }
    m_caption = other->m_caption->Clone(doc);
    // The cloned rows already hold their placeholders, so the flag must come along, or the spans
    // would be expanded a second time.
    m_normalized = other->m_normalized;
    m_border = other->m_border;
    m_captionOnTop = other->m_captionOnTop;
    m_gridX = other->m_gridX;
    m_tableX = other->m_tableX;
    m_alignment = other->m_alignment;
    m_floating = other->m_floating;
    m_columnCount = other->m_columnCount;
    m_gridWidth = other->m_gridWidth;
    m_tableWidth = other->m_tableWidth;
    m_width = other->m_width;
    m_widthIsPercent = other->m_widthIsPercent;
    m_hasFixedCell = other->m_hasFixedCell;
    m_captionHeight = other->m_captionHeight;
    m_gridHeight = other->m_gridHeight;
    m_cellPadding = other->m_cellPadding;
    m_cellSpacing = other->m_cellSpacing;
    m_captionMinWidth = other->m_captionMinWidth;
    m_columnWidths = other->m_columnWidths;
    m_columnPercents = other->m_columnPercents;
    m_hspace = other->m_hspace;
    m_level = other->m_level;
    // A printed table carries its borders but no colour fills.
    m_hasBackground = false;
    m_hasBorderColor = false;
    return true;
}

#pragma once
// A page parsed into a document shown by an in-memory page host, and a compact text
// description of its blocks, for the page engine's tests.

#include "html/FormControls.h"
#include "html/HTMLDocument.h"
#include "html/HTMLParser.h"
#include "html/HTMLTable.h"
#include "html/HTMLWnd.h"
#include "html/ListItems.h"
#include "html/PageMemoryHost.h"
#include "html/Section.h"
#include "platform/window/PaintDC.h"

#include <optional>
#include <string>

struct TestPage
{
    CPageMemoryHost host;
    CHTMLDocument doc;
    CHTMLAnchorMap anchors;

    TestPage() { doc.SetHost(&host); }
    explicit TestPage(const std::string& html) : TestPage() { Parse(html); }
    void Parse(const std::string& html)
    {
        CHTMLParser parser;
        parser.ParseBuffer(&doc, &anchors, html.data(), static_cast<int>(html.size()));
    }
    // Lays the page out at width from y 0; returns its height.
    int Layout(CDC* dc, int width)
    {
        int right = 0;
        int charIndex = 0;
        return doc.Layout(dc, 0, width, &right, &charIndex);
    }
    CSectionBase* Block(int i) const { return doc.GetAt(i); }
    // The text block whose text is text.
    CSection* SectionWith(const std::string& text) const
    {
        for (const auto& block : doc.Blocks()) {
            if (auto* s = dynamic_cast<CSection*>(block.get()); s && s->GetText() == text)
                return s;
        }
        return nullptr;
    }
    CSection* Section(int i) const { return dynamic_cast<CSection*>(doc.GetAt(i)); }
    // The first table of the page.
    CHTMLTable* Table() const
    {
        for (const auto& block : doc.Blocks()) {
            if (auto* t = dynamic_cast<CHTMLTable*>(block.get()))
                return t;
        }
        return nullptr;
    }
};

// Prints the page as paper sees it: a printing copy laid out at width and the band from
// y 0 to height painted on printer. Returns the copy's height.
inline int PrintCopy(const CHTMLDocument& doc, CDC& printer, int width = 600, int height = 1000)
{
    CHTMLDocument clone(doc);
    clone.SetPrinting(true);
    clone.SetScrollTop(0);
    int right = 0;
    int charIndex = 0;
    const int laidOut = clone.Layout(&printer, 0, width, &right, &charIndex);
    clone.Paint(&printer, CRect(0, 0, width, height), width, 0, 0);
    return laidOut;
}

// The text of a block with its placeholders shown: '#' a control, '@' an image.
inline std::string ShownText(const CSection& section)
{
    std::string text = section.GetText();
    for (char& c : text) {
        if (c == CSection::kControlChar)
            c = '#';
        else if (c == CSection::kImageChar)
            c = '@';
    }
    return text;
}

std::string Describe(const CSectionList& list);

// One block: "S(text)" a text block (its level after S when above 0), "PRE(...)",
// "UL1(...)" "OL1:3A(...)" "DL0(...)" list items, "P", "H2", "HR", "PAGE", and
// "TABLE{[cell][cell]/[cell]}" with rows separated by '/'.
inline std::string Describe(const CSectionBase& block)
{
    if (auto* pre = dynamic_cast<const CPreformated*>(&block))
        return "PRE(" + ShownText(*pre) + ")";
    if (auto* ol = dynamic_cast<const COListItem*>(&block))
        return "OL" + std::to_string(ol->GetLevel()) + ":" + std::to_string(ol->GetItemNumber()) +
               std::string(1, ol->GetNumbering()) + "(" + ShownText(*ol) + ")";
    if (auto* dl = dynamic_cast<const CDListItem*>(&block))
        return "DL" + std::to_string(dl->GetLevel()) + "(" + ShownText(*dl) + ")";
    if (auto* ul = dynamic_cast<const CUListItem*>(&block))
        return std::string(ul->IsPlain() ? "ULP" : "UL") + std::to_string(ul->GetLevel()) + "(" + ShownText(*ul) + ")";
    if (auto* s = dynamic_cast<const CSection*>(&block))
        return "S" + (s->GetLevel() ? std::to_string(s->GetLevel()) : std::string()) + "(" + ShownText(*s) + ")";
    if (dynamic_cast<const CParagraphSpace*>(&block))
        return "P";
    if (auto* h = dynamic_cast<const CHeadingSpace*>(&block))
        return "H" + std::to_string(h->GetLevel());
    if (dynamic_cast<const CHorzLine*>(&block))
        return "HR";
    if (dynamic_cast<const CPage*>(&block))
        return "PAGE";
    if (auto* t = dynamic_cast<const CHTMLTable*>(&block)) {
        std::string out = "TABLE{";
        auto* table = const_cast<CHTMLTable*>(t);
        if (!table->GetCaptionList()->IsEmpty())
            out += "cap:" + Describe(*table->GetCaptionList()) + ";";
        for (size_t r = 0; r < t->rows.size(); ++r) {
            if (r)
                out += "/";
            for (const auto& cell : t->rows[r]->cells)
                out += cell->IsPlaceholder() ? std::string("[.]") : "[" + Describe(*cell->content) + "]";
        }
        return out + "}";
    }
    return "?";
}

// Empty plain text blocks (0 high, as the builder leaves them at boundaries) are left out.
inline std::string Describe(const CSectionList& list)
{
    std::string out;
    for (const auto& block : list.Blocks()) {
        if (auto* s = dynamic_cast<const CSection*>(block.get());
            s && s->GetText().empty() && std::string(s->GetClassName()) == "CSection")
            continue;
        if (!out.empty())
            out += " ";
        out += Describe(*block);
    }
    return out;
}

// A client point of a page view over a link (the one numbered index, or any link when
// none is named), found by hit-testing the painted page; (-1, -1) when there is none.
inline CPoint ClientPointOfLink(CHTMLWnd& view, std::optional<short> index = std::nullopt)
{
    const CRect client = view.GetClientRect();
    CClientDC dc(&view);
    for (int y = 0; y < client.Height(); y += 2) {
        for (int x = 0; x < client.Width(); x += 2) {
            CHTMLLink link;
            CFormControl* image = nullptr;
            const int docY = y + view.GetScrollPos(SB_VERT) - 4;
            if (view.GetDocument().HitTestLink(&dc, x, docY, link, &image) && (!index || link.index == *index))
                return CPoint(x, y);
        }
    }
    return CPoint(-1, -1);
}

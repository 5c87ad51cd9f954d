// Any bytes as a page: parsing, building, laying out at two widths, painting on screen
// and on paper, hit tests and the printing clone never crash, hang or read out of bounds,
// whatever nesting, spans, entities, comments or placeholder bytes the page holds.

#include "html/HTMLDocument.h"
#include "html/HTMLParser.h"
#include "html/PageMemoryHost.h"
#include "html/Section.h"
#include "platform/system/Modal.h"
#include "platform/testing/TestDC.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A comment open at the end is reported in a message box: answer it.
    static const bool answered = [] {
        SetModalHandler([](ModalRequest&) { return IDOK; });
        return true;
    }();
    (void)answered;

    const std::string page(reinterpret_cast<const char*>(data), size);
    CPageMemoryHost host;
    CHTMLDocument doc;
    doc.SetHost(&host);
    CHTMLAnchorMap anchors;
    try {
        CHTMLParser parser;
        parser.ParseBuffer(&doc, &anchors, page.data(), static_cast<int>(page.size()));
    } catch (const std::exception&) {
        // The blocks built before the failure stay and must still lay out.
    }
    CTestDC dc(2000, 2000);
    for (const int width : {37, 600}) {
        int right = 0;
        int charIndex = 0;
        const int height = doc.Layout(&dc, 4, width, &right, &charIndex);
        doc.SetScrollTop(height / 3);
        doc.Paint(&dc, CRect(0, 0, width + 16, 600), width + 16, 8, 4);
        CHTMLLink link;
        for (int y = 0; y < height && y < 400; y += 7)
            doc.HitTestLink(&dc, 8 + (y * 13) % (width + 8), y, link, nullptr);
        link.index = 1;
        doc.DrawLinkFocus(&dc, 0, 0, link);
    }
    CHTMLDocument clone(doc);
    clone.SetPrinting(true);
    clone.SetScrollTop(0);
    CTestDC printer(2000, 2000, 96, true);
    int right = 0;
    int charIndex = 0;
    clone.Layout(&printer, 0, 500, &right, &charIndex);
    clone.Paint(&printer, CRect(0, 0, 500, 300), 500, 0, 0);
    for (const auto& [name, section] : anchors)
        (void)section->GetTop();
    return 0;
}

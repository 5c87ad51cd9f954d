#pragma once
// The toolkit doing by itself what the platform layer does, so that benchmarks can
// weigh the layer against it. Benchmarks only; not part of the program.

#include "platform/draw/GdiObjects.h"

#include <memory>
#include <string>
#include <vector>

// Draws runs of text with the toolkit's painter straight onto a page image.
class CToolkitTextPage
{
public:
    CToolkitTextPage(int width, int height, const std::vector<LOGFONT>& fonts);
    ~CToolkitTextPage();
    // Measures and draws every run, flowing them across the page as the drawing
    // benchmark does through the context; returns the sum of the widths.
    int DrawRuns(const std::vector<std::string>& runs);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class CRecordedPage;

// Writes recorded letter pages into a PDF file with the toolkit's own PDF writer: each
// page's recorded drawing goes straight onto the writer's painter, one page each, at
// 300 dots per inch.
class CToolkitPdfPages
{
public:
    explicit CToolkitPdfPages(const std::vector<CRecordedPage>& pages);
    ~CToolkitPdfPages();
    // The file's size in bytes, 0 when it could not be written.
    size_t Write(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Lays out a Windows-1252 HTML page with the toolkit's own rich-text document at each
// width (less the page view's 16-pixel margins); returns the sum of the heights.
double ToolkitLayoutHtml(const std::string& page, const std::vector<int>& widths);

// Drawing a page of text: 3,000 short runs in 40 fonts, each font made and selected
// around its measurement as the page engine and the form drawers do, measured and
// drawn through the drawing context, against the same work done on the toolkit's
// painter directly. The context should cost at most 1.5 times the direct path.
//
// This benchmark alone includes the toolkit, for the direct path it compares against.

#include "bench/BenchSupport.h"
#include "platform/draw/ImageDC.h"
#include "platform/draw/MeasureDC.h"
#include "platform/reference/ToolkitReference.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 3000;
constexpr int kFonts = 40;
constexpr int kPageWidth = 1275; // a letter page at 150 dots per inch
constexpr int kPageHeight = 1650;

struct Page
{
    std::vector<LOGFONT> fonts;
    std::vector<std::string> runs;
};

const Page& ThePage()
{
    static const Page page = [] {
        Page p;
        const char* faces[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif", "Tahoma"};
        const int heights[] = {-11, -13, -16, -20};
        for (int i = 0; i < kFonts; ++i) {
            LOGFONT lf;
            lf.SetFaceName(faces[i % 5]);
            lf.lfHeight = heights[(i / 5) % 4];
            lf.lfWeight = (i / 20) % 2 ? FW_BOLD : FW_NORMAL;
            p.fonts.push_back(lf);
        }
        const char* words[] = {"Wages,",
                               "salaries,",
                               "tips",
                               "Taxable interest",
                               "$1,234.56",
                               "Line 7",
                               "Adjusted gross income",
                               "Form 1040",
                               "Schedule B",
                               "(see instructions)"};
        for (int i = 0; i < kRuns; ++i)
            p.runs.push_back(std::string(words[i % 10]) + " " + std::to_string(i));
        return p;
    }();
    return page;
}

void ThroughTheContext(benchmark::State& state)
{
    const Page& page = ThePage();
    CImageDC dc(kPageWidth, kPageHeight);
    dc.SetBkMode(TRANSPARENT);
    for (auto _ : state) {
        int x = 10, y = 10, total = 0;
        for (int i = 0; i < kRuns; ++i) {
            CFont font;
            font.CreateFontIndirect(page.fonts[i % kFonts]);
            CFont* old = dc.SelectObject(&font);
            const CSize size = dc.GetTextExtent(page.runs[i]);
            if (x + size.cx > kPageWidth) {
                x = 10;
                y = y + 22 > kPageHeight ? 10 : y + 22;
            }
            dc.TextOut(x, y, page.runs[i]);
            x += size.cx + 8;
            total += size.cx;
            dc.SelectObject(old);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(ThroughTheContext)->Unit(benchmark::kMillisecond);

void DirectPainter(benchmark::State& state)
{
    const Page& page = ThePage();
    CToolkitTextPage painter(kPageWidth, kPageHeight, page.fonts);
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.DrawRuns(page.runs));
    state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(DirectPainter)->Unit(benchmark::kMillisecond);

// Measuring alone, as pagination and line fitting do.
void MeasureOnly(benchmark::State& state)
{
    const Page& page = ThePage();
    CMeasureDC dc(96);
    for (auto _ : state) {
        int total = 0;
        for (int i = 0; i < kRuns; ++i) {
            CFont font;
            font.CreateFontIndirect(page.fonts[i % kFonts]);
            CFont* old = dc.SelectObject(&font);
            total += dc.GetTextExtent(page.runs[i]).cx;
            dc.SelectObject(old);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRuns);
}
BENCHMARK(MeasureOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RunOffscreenBenchmarks(argc, argv);
    return 0;
}

// Parsing a 200 KB page and laying it out at three widths (as a page view does when the
// user resizes it), through the page engine, against the toolkit's rich-text document
// doing the same with the same HTML. The page engine should be at most as slow.
//
// This benchmark includes the toolkit, for the document it compares against.

#include "bench/BenchSupport.h"
#include "platform/reference/ToolkitReference.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

constexpr int kWidths[] = {400, 700, 1000};
constexpr size_t kPageSize = 200 * 1024;

// A page like the program's own: headings, paragraphs with styles and links, tables of
// amounts (some nested), lists and rules, repeated to 200 KB.
const std::string& ThePage()
{
    static const std::string page = [] {
        std::string html = "<html><head><title>Benchmark</title></head><body>\n";
        for (int n = 0; html.size() < kPageSize; ++n) {
            const std::string id = std::to_string(n);
            html += "<h2>Section " + id + ": Income and adjustments</h2>\n";
            html += "<p>Enter the <b>wages, salaries and tips</b> shown in box 1 of each Form W-2 you received. "
                    "If you received a Form W-2 that is not correct, ask your employer for a corrected form. "
                    "See <a href=\"topic:wages" +
                    id +
                    "\">what counts as wages</a> and the "
                    "<i>instructions for line 7</i> before you go on; amounts are rounded to whole dollars "
                    "when the form says so, and <font color=#C11B17>negative amounts</font> are shown in red.</p>\n";
            html += "<table border=1 cellpadding=2 cellspacing=0 width=90%>\n"
                    "<tr><th>Line</th><th>Description</th><th>Amount</th></tr>\n";
            for (int r = 0; r < 5; ++r) {
                html += "<tr><td>" + std::to_string(7 + r) + "</td><td>Taxable interest from Schedule B, part " +
                        std::to_string(r + 1) + "</td><td align=right>$" + std::to_string(1234 * (r + 1)) +
                        ".00</td></tr>\n";
            }
            html += "<tr><td colspan=2><table><tr><td>Nested</td><td>detail</td></tr></table></td>"
                    "<td align=right>$0.00</td></tr>\n</table>\n";
            html += "<ul><li>Keep a copy of every form for your records.</li>"
                    "<li>Attach Forms W-2 to the front of your return.</li>"
                    "<li>Check the <a href=\"topic:alerts\">alerts</a> before you file.</li></ul>\n<hr>\n";
        }
        return html + "</body></html>\n";
    }();
    return page;
}

void PageEngine(benchmark::State& state)
{
    const std::string& page = ThePage();
    for (auto _ : state) {
        const int height = ParseAndLayOut(page, {kWidths[0], kWidths[1], kWidths[2]});
        benchmark::DoNotOptimize(height);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(PageEngine)->Unit(benchmark::kMillisecond);

void ToolkitDocument(benchmark::State& state)
{
    const std::vector<int> widths(std::begin(kWidths), std::end(kWidths));
    for (auto _ : state)
        benchmark::DoNotOptimize(ToolkitLayoutHtml(ThePage(), widths));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ThePage().size()));
}
BENCHMARK(ToolkitDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RunOffscreenBenchmarks(argc, argv);
    return 0;
}

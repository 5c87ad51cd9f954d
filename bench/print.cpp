// Printing the whole return into one PDF file: the federal and the state return queued
// eight times over (56 letter pages: the summaries with their barcodes, the forms drawn
// from their layouts, the worksheet), written by the print list through the page
// writer, against the toolkit's own PDF writer drawing the same pages, recorded
// beforehand, straight into a file. The print path should cost at most 1.2 times the
// toolkit's (the program ends with that ratio, by processor time), and a whole return
// at most 1 s per 50 pages (the "s per 50 pages" column).
//
// This benchmark includes the toolkit only through the reference it compares against.

#include "bench/BenchSupport.h"
#include "core/TaxModule.h"
#include "platform/reference/ToolkitReference.h"
#include "print/PdfPageWriter.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"
#include "tests/print/RecordedPrintPages.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 8;

void Enter(CFormManager* forms, CFormCopy* copy, const char* field, const char* text)
{
    if (CFormField* f = copy ? copy->GetField(forms->FindField(copy->GetFormId(), field, 0)) : nullptr) {
        f->SetText(text);
        f->SetFlag(FLD_ENTRYMARK, 1);
        f->Changed();
    }
}

// The return, entered and queued once: the list stays filled for the whole run.
int QueuedPages()
{
    static const int pages = [] {
        LoadBenchModules("print");
        CTaxModule* federal = theModuleManager.GetFederal();
        CFormManager* f = federal->GetFormManager();
        CFormCopy* form1040 = f->GetCopyAt(f->FindForm("USF1040"), 1);
        Enter(f, form1040, "TPFName", "Dana");
        Enter(f, form1040, "TPLName", "Reyes");
        Enter(f, form1040, "SSN", "123-45-6789");
        Enter(f, form1040, "Address", "1200 Harbor Street");
        Enter(f, form1040, "City", "Sacramento");
        Enter(f, form1040, "State", "CA");
        CFormCopy* w2 = f->CreateCopy(f->FindForm("USDW2"), 1, 0);
        Enter(f, w2, "EmpName", "Acme Tools");
        Enter(f, w2, "wages", "52,000.00");
        Enter(f, w2, "wh", "6,100.00");
        CTaxModule* state = theModuleManager.FindModule("CA");
        if (state)
            state->SetAttached(TRUE);
        for (int i = 0; i < kRounds; ++i) {
            federal->GetPrintManager()->QueueReturn();
            if (state)
                state->GetPrintManager()->QueueReturn();
        }
        PrintOptions::PdfOutput = 1;
        PrepareTaxPrint();
        CMeasureDC reference(300, 2550, 3300, true);
        CPdfPageWriter::SetLetterMapping(reference);
        BuildPrintPages(&reference);
        return CountPrintPages();
    }();
    return pages;
}

std::string OutputPath(const char* name)
{
    return PathJoin(Places::Data(), name);
}

void Report(benchmark::State& state, int pages)
{
    state.SetItemsProcessed(state.iterations() * pages);
    state.counters["pages"] = pages;
    state.counters["s per 50 pages"] =
        benchmark::Counter(pages / 50.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PrintListToPdf(benchmark::State& state)
{
    const int pages = QueuedPages();
    const std::string path = OutputPath("return.pdf");
    for (auto _ : state) {
        PrepareTaxPrint();
        if (!WritePrintListToPdf("Tax Return", path, FALSE))
            state.SkipWithError("the PDF file was not written");
    }
    Report(state, pages);
}
BENCHMARK(PrintListToPdf)->Unit(benchmark::kMillisecond);

void ToolkitPdfWriter(benchmark::State& state)
{
    const int pages = QueuedPages();
    // The same pages, drawn once onto recordings of letter pages at 300 dots per inch as
    // onto a PDF file's pages (the same pictures and text runs: ReturnPdfTest checks the
    // two files against each other).
    const CToolkitPdfPages toolkit(RecordPrintPages());
    const std::string path = OutputPath("toolkit.pdf");
    for (auto _ : state)
        if (toolkit.Write(path) == 0)
            state.SkipWithError("the PDF file was not written");
    Report(state, pages);
}
BENCHMARK(ToolkitPdfWriter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    RatioReporter reporter("PrintListToPdf", "ToolkitPdfWriter", "print path / toolkit's PDF writer", 1.2);
    RunOffscreenBenchmarks(argc, argv, &reporter);
    theModuleManager.UnloadAll();
    return 0;
}

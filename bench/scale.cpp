// How the program's work grows with the return: returns of the federal module with 50,
// 100 and 200 Forms W-2 (each with its employer, wages and withholding), and for each
// of them the whole recalculation, one edit (a W-2's wages changed, as the field's
// commit does it), saving (the module host's data into the container and the file
// written), opening (the file read and handed to the module) and the federal return
// printed into a PDF file (queued and written). Every operation should grow linearly:
// its cost per W-2 at 200 W-2s within 1.2 times its cost per W-2 at 50. The program
// ends with a table of the medians (processor time), the cost per W-2 at each size,
// the cost of each W-2 added between sizes, and the load average of the machine.

#include "bench/BenchSupport.h"
#include "core/ReturnDataFile.h"
#include "core/TaxModule.h"
#include "platform/system/Clock.h"
#include "platform/system/Platform.h"
#include "print/PrintList.h"
#include "print/PrintOptions.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSizes[] = {50, 100, 200};

void SetText(CFormCopy* copy, const char* field, const std::string& text)
{
    CFormManager* forms = copy->GetFormManager();
    if (CFormField* f = copy->GetField(forms->FindField(copy->GetFormId(), field, 0))) {
        f->SetText(text.c_str());
        f->SetFlag(FLD_ENTRYMARK, 1);
    }
}

CFormManager* Federal()
{
    return theModuleManager.GetFederal()->GetFormManager();
}

// The return of each size, built and saved once; the one the modules hold now.
std::map<int, std::string>& SavedReturns()
{
    static std::map<int, std::string> paths;
    return paths;
}
int g_loaded = 0;

void BuildReturns()
{
    LoadBenchModules("scale");
    for (const int w2s : kSizes) {
        theReturnFile.Close(1);
        if (!theModuleManager.NewReturn()) {
            std::fprintf(stderr, "No new return\n");
            std::exit(1);
        }
        CFormManager* f = Federal();
        CFormCopy* form1040 = f->GetCopyAt(f->FindForm("USF1040"), 1);
        SetText(form1040, "TPFName", "Dana");
        SetText(form1040, "TPLName", "Reyes");
        SetText(form1040, "SSN", "123-45-6789");
        SetText(form1040, "Address", "1200 Harbor Street");
        SetText(form1040, "City", "Sacramento");
        SetText(form1040, "State", "CA");
        for (int i = 1; i <= w2s; ++i) {
            CFormCopy* w2 = f->CreateCopy(f->FindForm("USDW2"), 1, 0);
            if (!w2) {
                std::fprintf(stderr, "The federal module refused W-2 %d\n", i);
                std::exit(1);
            }
            SetText(w2, "EmpName", "Employer " + std::to_string(i));
            SetText(w2, "EIN", "12-34567" + std::to_string(10 + i % 90));
            SetText(w2, "wages", std::to_string(20000 + 37 * i) + ".00");
            SetText(w2, "wh", std::to_string(1000 + 3 * i) + ".00");
        }
        form1040->Calculate(); // once, after every entry
        const std::string path = PathJoin(Places::Data(), "W2-" + std::to_string(w2s) + ".bx7");
        if (!theModuleManager.SaveToReturn() || theReturnFile.Save(&path) != 1) {
            std::fprintf(stderr, "The return could not be saved: %s\n", theReturnFile.GetLastError().c_str());
            std::exit(1);
        }
        SavedReturns()[w2s] = path;
        g_loaded = w2s;
    }
}

// Opens the saved return of that size into the modules.
bool Open(int w2s)
{
    theReturnFile.Close(1);
    if (theReturnFile.Open(SavedReturns()[w2s]) != 1)
        return false;
    theReturnFile.Close(0);
    return theModuleManager.LoadFromReturn() != FALSE;
}

// The modules hold the return of that size (opened outside the timing when they held
// another).
bool Use(benchmark::State& state, int w2s)
{
    if (SavedReturns().empty())
        BuildReturns();
    if (g_loaded != w2s) {
        g_loaded = 0;
        if (!Open(w2s)) {
            state.SkipWithError("the return did not open");
            return false;
        }
        g_loaded = w2s;
    }
    return true;
}

void Counters(benchmark::State& state, int w2s)
{
    state.counters["W-2s"] = w2s;
    state.counters["per W-2"] =
        benchmark::Counter(w2s, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The wages box of the W-2 at a position of the return, or null.
CFormField* W2Wages(CFormManager* f, WORD position)
{
    const WORD form = f->FindForm("USDW2");
    CFormCopy* w2 = f->GetCopyAt(form, position);
    return w2 ? w2->GetField(f->FindField(form, "wages", 0)) : nullptr;
}

void Recalculate(benchmark::State& state)
{
    const int w2s = static_cast<int>(state.range(0));
    if (!Use(state, w2s))
        return;
    CFormManager* f = Federal();
    CFormCopy* form1040 = f->GetCopyAt(f->FindForm("USF1040"), 1);
    // A return whose entries have not changed since its last calculation calculates
    // nothing: an entry is stored (the first W-2's wages, as an import stores them,
    // without the field's commit) before each calculation, so that each is a whole one.
    CFormField* wages = W2Wages(f, 1);
    if (!form1040 || !wages) {
        state.SkipWithError("no Form 1040 or W-2 wages");
        return;
    }
    const int64_t before = wages->GetMoney();
    int64_t amount = before;
    for (auto _ : state) {
        amount = amount == before ? before + 100 : before;
        wages->SetMoney(amount);
        form1040->Calculate();
    }
    wages->SetMoney(before);
    form1040->Calculate();
    Counters(state, w2s);
}

void Edit(benchmark::State& state)
{
    const int w2s = static_cast<int>(state.range(0));
    if (!Use(state, w2s))
        return;
    CFormField* wages = W2Wages(Federal(), static_cast<WORD>(w2s / 2));
    if (!wages) {
        state.SkipWithError("no W-2 wages");
        return;
    }
    const int64_t before = wages->GetMoney();
    int64_t amount = before;
    for (auto _ : state) {
        amount = amount == before ? before + 100 : before;
        wages->SetMoney(amount);
        wages->Changed();
    }
    wages->SetMoney(before);
    wages->Changed();
    Counters(state, w2s);
}

void Save(benchmark::State& state)
{
    const int w2s = static_cast<int>(state.range(0));
    if (!Use(state, w2s))
        return;
    for (auto _ : state)
        if (!theModuleManager.SaveToReturn() || theReturnFile.Save(nullptr) != 1) {
            state.SkipWithError("the return was not saved");
            break;
        }
    Counters(state, w2s);
}

void OpenReturn(benchmark::State& state)
{
    const int w2s = static_cast<int>(state.range(0));
    if (!Use(state, w2s))
        return;
    for (auto _ : state)
        if (!Open(w2s)) {
            g_loaded = 0;
            state.SkipWithError("the return did not open");
            break;
        }
    Counters(state, w2s);
}

void FederalPdf(benchmark::State& state)
{
    const int w2s = static_cast<int>(state.range(0));
    if (!Use(state, w2s))
        return;
    PrintOptions::PdfOutput = 1;
    const std::string path = PathJoin(Places::Data(), "federal.pdf");
    int pages = 0;
    for (auto _ : state) {
        theModuleManager.GetFederal()->GetPrintManager()->QueueReturn();
        PrepareTaxPrint();
        if (!WritePrintListToPdf("Tax Return", path, FALSE)) {
            state.SkipWithError("the PDF file was not written");
            break;
        }
        pages = CountPrintPages();
        EmptyPrintList();
    }
    state.counters["pages"] = pages;
    Counters(state, w2s);
}

#define SCALE_BENCHMARK(name) BENCHMARK(name)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)
SCALE_BENCHMARK(Recalculate);
SCALE_BENCHMARK(Edit);
SCALE_BENCHMARK(Save);
SCALE_BENCHMARK(OpenReturn);
SCALE_BENCHMARK(FederalPdf);

// Reports as the console does, then the table of growth.
class GrowthReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                m_times[run.run_name.function_name][std::atoi(run.run_name.args.c_str())] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nProcessor time (ms) and its growth with the W-2s; %s\n", LoadAverageText().c_str());
        std::printf("%-12s %9s %9s %9s | %8s %8s %8s | %9s | %9s %9s\n", "operation", "50", "100", "200", "/W-2 50",
                    "/W-2 100", "/W-2 200", "200 vs 50", "+W-2 <100", "+W-2 >100");
        for (const char* name : {"Recalculate", "Edit", "Save", "OpenReturn", "FederalPdf"}) {
            const auto found = m_times.find(name);
            if (found == m_times.end() || found->second.size() != 3)
                continue;
            std::map<int, double>& t = found->second;
            const double ratio = (t[200] / 200) / (t[50] / 50);
            std::printf("%-12s %9.3f %9.3f %9.3f | %8.4f %8.4f %8.4f | %6.2fx %s | %9.4f %9.4f\n", name, t[50], t[100],
                        t[200], t[50] / 50, t[100] / 100, t[200] / 200, ratio, ratio <= 1.2 ? "ok" : "over",
                        (t[100] - t[50]) / 50, (t[200] - t[100]) / 100);
        }
        std::printf("(\"200 vs 50\": the cost per W-2 at 200 W-2s over that at 50, at most 1.2; the last two "
                    "columns: what each W-2 added between 50 and 100, and between 100 and 200.)\n");
    }

private:
    std::map<std::string, std::map<int, double>> m_times;
};

// "--pdf-folder=DIR": instead of measuring, writes into DIR the federal PDF of each
// return ("federal-50.pdf" ...) and the whole return with California attached
// ("return-50.pdf" ...), printed at a fixed time, so that the files two builds write can
// be compared page by page.
int WritePdfs(const std::string& folder)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int qtArgc = 1;
    static char name[] = "bench_scale";
    static char* qtArgv[] = {name, nullptr};
    InitPlatform(qtArgc, qtArgv);
    FinishPlatformStart();
    // The print time on the pages is the same whichever build writes them.
    TestClock::SetLocal(2008, 4, 1, 10, 30);
    BuildReturns();
    PrintOptions::PdfOutput = 1;
    for (const int w2s : kSizes) {
        if (!Open(w2s))
            return 1;
        CTaxModule* federal = theModuleManager.GetFederal();
        federal->GetPrintManager()->QueueReturn();
        PrepareTaxPrint();
        bool written =
            WritePrintListToPdf("Tax Return", PathJoin(folder, "federal-" + std::to_string(w2s) + ".pdf"), FALSE);
        EmptyPrintList();
        CTaxModule* state = theModuleManager.FindModule("CA");
        if (state) {
            state->SetAttached(TRUE);
            federal->GetPrintManager()->QueueReturn();
            state->GetPrintManager()->QueueReturn();
            PrepareTaxPrint();
            written =
                WritePrintListToPdf("Tax Return", PathJoin(folder, "return-" + std::to_string(w2s) + ".pdf"), FALSE) &&
                written;
            EmptyPrintList();
        }
        if (!written)
            return 1;
    }
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--pdf-folder=", 13) == 0)
            return WritePdfs(argv[i] + 13);
    GrowthReporter reporter;
    RunOffscreenBenchmarks(argc, argv, &reporter);
    theModuleManager.UnloadAll();
    theReturnFile.Close();
    return 0;
}

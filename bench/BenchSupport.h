#pragma once
// What the benchmarks share: starting the toolkit without a screen for those that lay
// out or draw, and a run of the tax modules with settings and data of the run's own.

#include "core/ModuleManager.h"
#include "html/HTMLDocument.h"
#include "html/HTMLParser.h"
#include "html/PageMemoryHost.h"
#include "platform/draw/MeasureDC.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Platform.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The machine's load average over the last 1, 5 and 15 minutes, as a phrase printed
// beside a ratio: on a busy machine page faults and cache misses cost more, and the
// ratios move with them.
inline std::string LoadAverageText()
{
    std::ifstream in("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    if (!(in >> one >> five >> fifteen))
        return "load average unknown";
    char text[96];
    std::snprintf(text, sizeof text, "load average %.2f %.2f %.2f", one, five, fifteen);
    return text;
}

// Reports as the console does, then how many times the reference benchmark's processor
// time the measured one takes, against its budget (with repetitions, the medians').
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter(std::string measured, std::string reference, std::string label, double budget = 1.5)
        : m_measured(std::move(measured)), m_reference(std::move(reference)), m_label(std::move(label)),
          m_budget(budget)
    {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the median, reported after the runs, is the one kept.
        for (const Run& run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                m_times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto measured = m_times.find(m_measured);
        const auto reference = m_times.find(m_reference);
        if (measured == m_times.end() || reference == m_times.end() || reference->second <= 0)
            return;
        const double ratio = measured->second / reference->second;
        std::printf("%s: %.2f (%s the budget of %.1f; %s)\n", m_label.c_str(), ratio,
                    ratio <= m_budget ? "within" : "over", m_budget, LoadAverageText().c_str());
    }

private:
    std::string m_measured, m_reference, m_label;
    double m_budget;
    std::map<std::string, double> m_times;
};

// The toolkit started offscreen, then every benchmark of the program (reported by
// reporter when one is given).
inline void RunOffscreenBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    InitPlatform(qtArgc, qtArgv);
    benchmark::Initialize(&argc, argv);
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// The modules loaded from the build's program folder (or TAX_PROGRAM_DIR) with a new
// return; the settings and data of this run live in a temporary folder named after
// the benchmark, which the data place then names, made once a process and removed when
// the process ends through exit() or a return from main. Ends the program when they do
// not load.
inline void LoadBenchModules(const std::string& name)
{
    static const CTempFolder folder("brelix-bench-" + name);
    CreateFolders(PathJoin(folder.Path(), "config"));
    Places::SetData(folder.Path());
    Places::SetConfig(PathJoin(folder.Path(), "config")); // the settings of this run only
    const char* program = std::getenv("TAX_PROGRAM_DIR");
    Places::SetProgram(program ? std::string(program) : PathJoin(PathFolder(Places::Program()), "program"));
    if (!theModuleManager.LoadModules() || !theModuleManager.NewReturn()) {
        std::fprintf(stderr, "The modules did not load from %s\n", Places::Program().c_str());
        std::exit(1);
    }
}

// The page engine's work on a page as the page view does it: parsed into a document of
// its own, then laid out at each width (less the view's margins); the heights summed.
inline int ParseAndLayOut(const std::string& page, std::initializer_list<int> widths)
{
    static CMeasureDC dc(96);
    CPageMemoryHost host;
    CHTMLDocument doc;
    doc.SetHost(&host);
    CHTMLAnchorMap anchors;
    CHTMLParser parser;
    parser.ParseBuffer(&doc, &anchors, page.data(), static_cast<int>(page.size()));
    int height = 0;
    for (const int width : widths) {
        int right = 0;
        int charIndex = 0;
        height += doc.Layout(&dc, 4, width - 16, &right, &charIndex);
    }
    return height;
}

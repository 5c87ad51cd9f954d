// Start-up of the program, a whole process at a time: from starting it to a usable
// main frame with both stand-in modules loaded and the last return open (then it ends),
// against an application of the toolkit alone that starts and shows one empty window
// (then ends). The program should take at most three times as long; the ratio is the
// counter "times_empty_app".
//
// The benchmark runs itself as the two programs: "--program DATA" and "--empty"; first
// "--prepare DATA" saves a return with an entry and leaves it as the last one opened.

#include "core/FileHelpers.h"
#include "core/ModuleManager.h"
#include "core/TaxDoc.h"
#include "platform/framework/Resources.h"
#include "platform/reference/ToolkitReference.h"
#include "platform/system/Modal.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Platform.h"
#include "platform/window/MessageLoop.h"
#include "shell/MainFrame.h"
#include "shell/TaxApp.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string g_self;
std::string g_data;

// The program as its main starts it, with the settings and data of the benchmark's
// folder; every question is answered at once (the opening box that stands three
// seconds on a named return among them).
bool StartProgram(int argc, char** argv, const std::string& data)
{
    Places::SetData(data);
    Places::SetConfig(PathJoin(data, "config"));
    const char* program = std::getenv("TAX_PROGRAM_DIR");
    Places::SetProgram(program ? std::string(program) : PathJoin(PathFolder(Places::Program()), "program"));
    SetModalHandler([](ModalRequest&) { return IDNO; });
    InitPlatform(argc, argv);
    theApp.m_pszAppName = LoadString(AFX_IDS_APP_TITLE);
    SetAppTitle(theApp.m_pszAppName);
    // The first start's update question is not asked.
    theApp.WriteSettingInt("DATA", "INITIALSTARTUP", 0);
    if (!theApp.InitInstance()) {
        theApp.ExitInstance();
        return false;
    }
    // The start-up tasks the opening posted.
    PumpWaitingMessages();
    PumpWaitingMessages();
    return theApp.GetMainFrame() != nullptr;
}

int EndProgram()
{
    if (CMainFrame* frame = theApp.GetMainFrame())
        frame->DestroyWindow();
    theApp.ExitInstance();
    return 0;
}

int Prepare(int argc, char** argv, const std::string& data)
{
    std::filesystem::create_directories(PathJoin(data, "config"));
    if (!StartProgram(argc, argv, data))
        return 1;
    CTaxModule* federal = theModuleManager.GetFederal();
    CFormManager* forms = federal ? federal->GetFormManager() : nullptr;
    const WORD form = forms ? forms->FindForm("USF1040") : 0;
    CFormCopy* copy = form ? forms->GetCopy(form, 1) : nullptr;
    const WORD field = copy ? forms->FindField(form, "L65", 0) : 0;
    if (CFormField* f = field ? copy->GetField(field) : nullptr) {
        f->SetMoney(512300);
        f->Changed();
    }
    CTaxDoc* doc = theApp.GetActiveDocument();
    const std::string path = PathJoin(data, "Smith.bx7");
    if (!doc || !doc->OnSaveDocument(path))
        return 1;
    doc->SetPathName(path, true);
    return EndProgram();
}

// Runs this program with the arguments; its wall time in seconds, or -1 when it failed.
double TimeChild(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(g_self.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(g_self.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_StartUp(benchmark::State& state)
{
    double program = 0;
    double empty = 0;
    for (auto _ : state) {
        const double p = TimeChild({"--program", g_data});
        const double e = TimeChild({"--empty"});
        if (p < 0 || e < 0) {
            state.SkipWithError("a child program failed");
            return;
        }
        program += p;
        empty += e;
        state.SetIterationTime(p);
    }
    state.counters["program_ms"] = 1000 * program / state.iterations();
    state.counters["empty_app_ms"] = 1000 * empty / state.iterations();
    state.counters["times_empty_app"] = program / empty;
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc >= 2 && std::strcmp(argv[1], "--empty") == 0) {
        int one = 1;
        return RunEmptyToolkitWindow(one, argv);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--program") == 0) {
        int one = 1;
        if (!StartProgram(one, argv, argv[2]))
            return 1;
        // The last return, not a new one, must be open.
        CTaxDoc* doc = theApp.GetActiveDocument();
        const bool opened = doc && !IsUntitledPath(doc->GetPathName());
        EndProgram();
        return opened ? 0 : 1;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--prepare") == 0) {
        int one = 1;
        return Prepare(one, argv, argv[2]);
    }
    g_self = std::filesystem::canonical("/proc/self/exe").string();
    g_data = (std::filesystem::temp_directory_path() / ("brelix-bench-startup-" + std::to_string(::getpid()))).string();
    if (TimeChild({"--prepare", g_data}) < 0) {
        std::fprintf(stderr, "The return to open could not be prepared in %s\n", g_data.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(g_data, ec);
    return 0;
}

// The platform's system services on paths the system takes often: text conversion at
// the toolkit boundary, settings reads, and the atomic replace of a file.

#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Registry.h"
#include "platform/system/Text.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace {

// The run's own folder, which holds its settings; removed when the process ends.
const std::string& Folder()
{
    static const CTempFolder folder("brelix-bench-platform");
    static const std::string path = [] {
        Places::SetConfig(folder.Path());
        return folder.Path();
    }();
    return path;
}

void TextToUtf8(benchmark::State& state)
{
    std::string page;
    for (int i = 0; i < 4096; ++i)
        page += static_cast<char>(32 + i % 224);
    for (auto _ : state)
        benchmark::DoNotOptimize(Cp1252ToUtf8(page));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(page.size()));
}
BENCHMARK(TextToUtf8);

void SettingsRead(benchmark::State& state)
{
    Folder();
    Registry::SetString(RegRoot::CurrentUser, "Software\\Halvornstead Software\\Brelix 2007\\DATA", "LAST FILE OPENED",
                        "/home/user/Returns/Smith.bx7");
    for (auto _ : state)
        benchmark::DoNotOptimize(Registry::GetString(
            RegRoot::CurrentUser, "Software\\Halvornstead Software\\Brelix 2007\\DATA", "LAST FILE OPENED"));
}
BENCHMARK(SettingsRead);

void AtomicReplace(benchmark::State& state)
{
    const std::string path = PathJoin(Folder(), "replace.bin");
    const std::string bytes(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state)
        WriteFileAtomically(path, bytes);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AtomicReplace)->Arg(64 << 10)->Arg(2 << 20);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

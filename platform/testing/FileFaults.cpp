#include "platform/testing/FileFaults.h"

#include "platform/system/FileSeam.h"

#include <atomic>
#include <cstddef>

namespace {

std::atomic<int64_t> g_writeBudget{-1}; // -1: writes do not fail
std::atomic<bool> g_failFlush{false};
std::atomic<bool> g_failRename{false};

size_t AllowedWriteBytes(size_t wanted)
{
    const int64_t budget = g_writeBudget.load();
    if (budget < 0)
        return wanted;
    const size_t allowed = static_cast<size_t>(budget) < wanted ? static_cast<size_t>(budget) : wanted;
    g_writeBudget -= static_cast<int64_t>(allowed);
    return allowed;
}

const FileSeam kSeam{AllowedWriteBytes, [] { return g_failFlush.load(); }, [] { return g_failRename.load(); }};

void Install()
{
    InstallFileSeam(&kSeam);
}

} // namespace

void FileFaults::FailWritesAfter(int64_t bytes)
{
    Install();
    g_writeBudget = bytes;
}

void FileFaults::FailFlush(bool fail)
{
    Install();
    g_failFlush = fail;
}

void FileFaults::FailRename(bool fail)
{
    Install();
    g_failRename = fail;
}

void FileFaults::Clear()
{
    g_writeBudget = -1;
    g_failFlush = false;
    g_failRename = false;
    InstallFileSeam(nullptr);
}

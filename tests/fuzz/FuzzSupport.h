#pragma once
// What every fuzz target starts with, and how it reports a property that fails: the program folder of the build (for the cipher
// keys), data and configuration folders of the run's own (removed at its end), and a
// file to hand inputs to code that reads files.

#include "core/CipherKeys.h"

#include "platform/system/Places.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

// A property of the input's reading that must hold: a finding when it does not.
inline void FuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

// The run's own folder, made at the first call and removed when libFuzzer ends the
// process through exit(), as it does after its number of runs (a crash ends it through
// _Exit, which leaves the folder).
inline const std::string& FuzzFolder()
{
    static const CTempFolder own("brelix-fuzz");
    return own.Path();
}

inline void FuzzSetUp()
{
    if (const char* program = std::getenv("TAX_PROGRAM_DIR"))
        Places::SetProgram(program);
    // Nothing of a run goes into the program folder or the user's own folders.
    const std::string& own = FuzzFolder();
    Places::SetData(own + "/data");
    Places::SetDocuments(own + "/documents");
    Places::SetConfig(own + "/config");
    Places::SetTemp(own);
    std::string error;
    if (!LoadCipherKeys(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
}

// Puts the input into a file that lives in memory only, and returns a path that opens
// it. Nothing is written to any folder, so nothing is left behind, whether the run ends
// or the target crashes.
inline const std::string& FuzzInputFile(const uint8_t* data, size_t size)
{
    static const int fd = ::memfd_create("brelix-fuzz-input", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t wrote = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (wrote <= 0)
            std::abort();
        done += static_cast<size_t>(wrote);
    }
    return path;
}

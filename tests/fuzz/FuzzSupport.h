#pragma once
// What every fuzz target starts with: the program folder of the build (for the cipher
// keys), and a temporary file to hand inputs to code that reads files.

#include "core/CipherKeys.h"

#include "platform/system/File.h"
#include "platform/system/Places.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline void FuzzSetUp()
{
    if (const char* program = std::getenv("TAX_PROGRAM_DIR"))
        Places::SetProgram(program);
    std::string error;
    if (!LoadCipherKeys(&error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
}

// Writes the input to this process's own temporary file (not flushed to disk: only this
// process reads it back) and returns its path.
inline const std::string& FuzzInputFile(const uint8_t* data, size_t size)
{
    static const std::string path = Places::Temp() + "/brelix-fuzz-" + std::to_string(::getpid());
    CFile file;
    if (file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::typeBinary))
        file.Write(data, size);
    return path;
}

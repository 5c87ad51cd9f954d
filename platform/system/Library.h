#pragma once
// Loading libraries by name and finding their exports. A name "X.DLL" is the file
// "X.so" beside it (see LibraryFileName); loading one already loaded gives the same
// handle again, and each load is balanced by one FreeLibrary.

#include <string>

struct LibraryHandle;
using HMODULE = LibraryHandle*;

// Loads the library at path; nullptr on failure (LibraryError says why).
HMODULE LoadLibrary(const std::string& path);
// Loads a library of the system by its file name ("libcurl.so.4"), where the system's
// loader finds its libraries; nullptr on failure (LibraryError says why). What the
// program needs only now and then is loaded so, the first time it is needed, rather
// than with the program: starting it then maps none of that library nor of what it
// brings with it.
HMODULE LoadSystemLibrary(const std::string& name);
// The export of that name, or nullptr.
void* GetProcAddress(HMODULE library, const char* name);
bool FreeLibrary(HMODULE library);
// Whether the library at that path is loaded in the process (by whoever loaded it),
// without loading it.
bool IsLibraryLoaded(const std::string& path);
// The path of a loaded library; for nullptr, the running program.
std::string GetModuleFileName(HMODULE library);
// What the last failed load or lookup on this thread reported.
std::string LibraryError();

// A typed lookup: auto create = GetProcAddress<CreateFn>(lib, "Create").
template <typename Function> Function GetProcAddress(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(GetProcAddress(library, name));
}

// The export of that name into function; false when it is missing (LibraryError says why).
template <typename Function> bool GetProcAddress(HMODULE library, const char* name, Function& function)
{
    function = GetProcAddress<Function>(library, name);
    return function != nullptr;
}

/*
 * Wraps dlopen, dlsym and dlclose behind the HMODULE interface, where a handle is the loader's own
 * pointer under another type. Failed loads and lookups leave their reason in t_error, one per
 * thread, which LibraryError returns; a later success does not clear it, so it is meaningful just
 * after a failure.
 */
#include "platform/system/Library.h"

#include "platform/system/Path.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>

namespace {
thread_local std::string t_error;

// Opens a library by file or by name; a failure keeps the loader's reason, after what.
HMODULE Open(const std::string& fileOrName, const std::string& what)
{
    // RTLD_NOW makes a library with unresolved functions fail here, not at a later call;
    // RTLD_LOCAL keeps its symbols from being used to resolve libraries loaded later.
    void* handle = ::dlopen(fileOrName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        t_error = what + ": " + (why ? why : "unknown error");
    }
    return reinterpret_cast<HMODULE>(handle);
}
} // namespace

HMODULE LoadLibrary(const std::string& path)
{
    const std::string native = NativePath(path);
    std::string file = LibraryFileName(native);
    if (!FileExists(file)) {
        const std::string found = FindFileNoCase(PathFolder(file), PathFileName(file));
        if (!found.empty())
            file = found;
    }
    if (!FileExists(file)) {
        t_error = "Unable to load \"" + native + "\": the file does not exist";
        return nullptr;
    }
    return Open(file, "Unable to load \"" + file + "\"");
}

HMODULE LoadSystemLibrary(const std::string& name)
{
    return Open(name, "Unable to load the system library \"" + name + "\"");
}

void* GetProcAddress(HMODULE library, const char* name)
{
    if (!library || !name) {
        t_error = "No library to look in";
        return nullptr;
    }
    ::dlerror();
    // dlerror is emptied before this, so a message found afterwards belongs to this lookup; an
    // export whose address is null also counts as missing.
    void* symbol = ::dlsym(reinterpret_cast<void*>(library), name);
    if (!symbol) {
        const char* why = ::dlerror();
        t_error = std::string("The export \"") + name + "\" is missing" + (why ? std::string(": ") + why : "");
    }
    return symbol;
}

bool FreeLibrary(HMODULE library)
{
    return library && ::dlclose(reinterpret_cast<void*>(library)) == 0;
}

bool IsLibraryLoaded(const std::string& path)
{
    // RTLD_NOLOAD gives a handle only if the library is already in, but counts it as one more
    // load, so it is closed again to leave the count as it was.
    void* handle = ::dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

std::string GetModuleFileName(HMODULE library)
{
    if (!library) {
        std::error_code ec;
        return std::filesystem::read_symlink("/proc/self/exe", ec).string();
    }
    link_map* map = nullptr;
    if (::dlinfo(reinterpret_cast<void*>(library), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return AbsolutePath(map->l_name);
}

std::string LibraryError()
{
    return t_error;
}

/*
 * Turns a compiler's mangled type name into readable text, handing back the mangled name when
 * demangling fails.
 */
#include "platform/framework/RuntimeClass.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string RuntimeClassName(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

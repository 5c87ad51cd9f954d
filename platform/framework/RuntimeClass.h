#pragma once
// Classes made at run time by what names them: the document template makes its
// document, frame and view, a splitter makes the view of a pane, from a CRuntimeClass
// that the program passes (RuntimeClass<CTaxView>()). IsInstance answers whether an
// object is of the class (or derived from it).

#include "platform/window/CmdTarget.h"

#include <string>
#include <type_traits>
#include <typeinfo>

struct CRuntimeClass
{
    std::string m_lpszClassName;
    CCmdTarget* (*m_pfnCreateObject)() = nullptr;
    bool (*m_pfnIsInstance)(const CCmdTarget*) = nullptr;

    // A new object of the class, or null when the class cannot be made (abstract, or
    // without a constructor taking no arguments).
    CCmdTarget* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsInstance(const CCmdTarget* object) const { return object && m_pfnIsInstance && m_pfnIsInstance(object); }
};

// The demangled name of a type (the class name a runtime class reports).
std::string RuntimeClassName(const char* mangled);

template <class T> const CRuntimeClass* RuntimeClass()
{
    static_assert(std::is_base_of_v<CCmdTarget, T>, "a runtime class is a command target");
    static const CRuntimeClass info = [] {
        CRuntimeClass rc;
        rc.m_lpszClassName = RuntimeClassName(typeid(T).name());
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            rc.m_pfnCreateObject = []() -> CCmdTarget* { return new T; };
        rc.m_pfnIsInstance = [](const CCmdTarget* object) { return dynamic_cast<const T*>(object) != nullptr; };
        return rc;
    }();
    return &info;
}

// True when object is of the class named by runtimeClass (or derived from it).
inline bool IsKindOf(const CCmdTarget* object, const CRuntimeClass* runtimeClass)
{
    return runtimeClass && runtimeClass->IsInstance(object);
}

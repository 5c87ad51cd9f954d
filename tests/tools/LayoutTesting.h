#pragma once
// Layouts that tests write in the readable form and compile with the layout compiler.

#include <string>

// The binary layout of a readable one; fails the test when it does not compile.
std::string CompileTestLayout(const std::string& source);

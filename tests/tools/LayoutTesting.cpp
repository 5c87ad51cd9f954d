#include "tests/tools/LayoutTesting.h"

#include "tools/LayoutCompiler.h"

#include <gtest/gtest.h>

std::string CompileTestLayout(const std::string& source)
{
    CompiledLayout layout;
    std::string error;
    EXPECT_TRUE(CompileLayout(source, layout, error)) << error;
    return layout.records;
}

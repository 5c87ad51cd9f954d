#include "platform/system/Library.h"
#include "platform/system/Path.h"

#include <gtest/gtest.h>

TEST(Library, LoadsByItsSystemNameAndFindsExports)
{
    // The system asks for "TESTLIB.DLL"; the file beside it is TESTLIB.so.
    HMODULE lib = LoadLibrary(PathJoin(TEST_LOADABLE_DIR, "testlib.dll"));
    ASSERT_NE(lib, nullptr) << LibraryError();
    auto answer = GetProcAddress<int (*)()>(lib, "TestLibraryAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(PathFileName(GetModuleFileName(lib)), "TESTLIB.so");

    // A second load is the same library (its state is shared), balanced by its own free.
    HMODULE again = LoadLibrary(PathJoin(TEST_LOADABLE_DIR, "TESTLIB.DLL"));
    ASSERT_EQ(again, lib);
    auto count = GetProcAddress<int (*)()>(lib, "TestLibraryCount");
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(GetProcAddress<int (*)()>(again, "TestLibraryCount")(), 2);
    EXPECT_TRUE(FreeLibrary(again));

    EXPECT_EQ(GetProcAddress(lib, "CreatePrintManager"), nullptr);
    EXPECT_NE(LibraryError().find("CreatePrintManager"), std::string::npos);
    EXPECT_TRUE(FreeLibrary(lib));
}

TEST(Library, AMissingLibraryIsAClearError)
{
    EXPECT_EQ(LoadLibrary("/no/such/folder/FEDCALC.DLL"), nullptr);
    EXPECT_NE(LibraryError().find("FEDCALC.DLL"), std::string::npos);
    EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
    EXPECT_FALSE(GetModuleFileName(nullptr).empty()); // the running program
}

// The temporary folder of a test, fuzz target or benchmark: its own, and gone with all
// it holds when the object goes, but never through a forked child's way out.

#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>

namespace fs = std::filesystem;

TEST(TempFolder, EachIsNewAndOwnerOnlyAndGoesWithAllItHolds)
{
    std::string first, second;
    {
        const CTempFolder one("brelix-temp-test");
        const CTempFolder two("brelix-temp-test");
        first = one.Path();
        second = two.Path();
        EXPECT_NE(first, second);
        EXPECT_TRUE(fs::equivalent(fs::path(first).parent_path(), fs::temp_directory_path()));
        EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_all);
        fs::create_directories(fs::path(first) / "data" / "Auto-Backup");
        std::ofstream(fs::path(first) / "data" / "Auto-Backup" / "Smith.bak") << "return";
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

TEST(TempFolder, AForkedChildsWayOutAndKeepLeaveItInPlace)
{
    auto folder = std::make_unique<CTempFolder>("brelix-temp-test");
    const std::string path = folder->Path();
    // A child forked by a test (another running copy of the program) that ends through
    // exit() runs the destructors it inherited, as this one does by hand.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        folder.reset();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::is_directory(path));

    folder->Keep();
    folder.reset();
    EXPECT_TRUE(fs::is_directory(path));
    fs::remove_all(path);
}

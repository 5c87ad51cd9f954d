// The per-taxpayer settings sections: named under a secret of the installation, kept
// owner-only in the configuration folder, and sections of the earlier naming moved.

#include "core/SettingsStore.h"
#include "platform/system/Clock.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/testing/FileFaults.h"
#include "tests/platform/ChildProcess.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <cerrno>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// Settings in memory, moving sections as the application's store does.
class CMemorySettings : public CSettingsStore
{
public:
    CMemorySettings() { m_previous = SetSettingsStore(this); }
    ~CMemorySettings() override { SetSettingsStore(m_previous); }

    int GetSettingInt(const char*, const char*, int defaultValue) override { return defaultValue; }
    std::string GetSettingString(const char* section, const char* key, const char* defaultValue) override
    {
        const auto it = values.find(section);
        if (it == values.end() || !it->second.count(key))
            return defaultValue ? defaultValue : "";
        return it->second.at(key);
    }
    bool WriteSettingInt(const char*, const char*, int) override { return false; }
    bool WriteSettingString(const char* section, const char* key, const char* value) override
    {
        values[section][key] = value;
        return true;
    }
    bool MoveSection(const char* from, const char* to) override
    {
        moves.emplace_back(from, to);
        const auto it = values.find(from);
        if (it == values.end())
            return false;
        auto moved = it->second;
        values.erase(it);
        for (const auto& [key, value] : moved)
            values[to].emplace(key, value); // what the target holds stays
        return true;
    }

    std::map<std::string, std::map<std::string, std::string>> values;
    std::vector<std::pair<std::string, std::string>> moves;

private:
    CSettingsStore* m_previous = nullptr;
};

// The section of a number as another installation (another configuration folder) names it.
std::string SectionOnInstallation(const std::string& folder, const std::string& ssn)
{
    Places::SetConfig(TestPath(folder));
    return TaxpayerSection(ssn);
}

} // namespace

// Each installation names a taxpayer's section under its own secret, so the name on one
// machine says nothing about the number on another; on one installation the name stays.
TEST(TaxpayerSection, EachInstallationNamesItsOwn)
{
    CMemorySettings settings;
    const std::string first = SectionOnInstallation("first", "123-45-6789");
    const std::string second = SectionOnInstallation("second", "123-45-6789");
    ASSERT_EQ(first.rfind("DATA\\", 0), 0u);
    EXPECT_EQ(first.size(), 25u);
    EXPECT_NE(first, second);
    EXPECT_EQ(SectionOnInstallation("first", "123-45-6789"), first);
    EXPECT_NE(SectionOnInstallation("first", "987-65-4321"), first);

    // The secret: 32 bytes from the system's random source, readable by its owner only.
    const std::string secret = PathJoin(TestPath("first"), kTaxpayerSecretFile);
    struct stat info = {};
    ASSERT_EQ(::stat(secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 32);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

// Where the secret's file cannot be locked, the secret is made all the same once the
// user has been told (once), and every taxpayer still has a section under it.
TEST(TaxpayerSection, WithoutALockTheSecretIsMadeOnceTheUserIsTold)
{
    CMemorySettings settings;
    Places::SetConfig(TestPath("no-locks"));
    FileFaults::FailLocks(ENOLCK);
    ModalScript script;
    script.AnswerAllWith(IDOK);
    const std::string section = TaxpayerSection("123-45-6789");
    EXPECT_EQ(section.size(), 25u);
    ASSERT_EQ(script.Count(), 1u);
    EXPECT_NE(script.Texts()[0].find("Brelix cannot lock your settings"), std::string::npos) << script.Texts()[0];
    EXPECT_EQ(TaxpayerSection("123-45-6789"), section);
    EXPECT_EQ(TaxpayerTag("123-45-6789").size(), 20u);
    EXPECT_EQ(script.Count(), 1u);
}

// A section named the earlier way (under a key that is the same on every installation)
// is found by that name the first time and moved to the new one; values already under
// the new name win.
TEST(TaxpayerSection, SectionsOfTheEarlierNamingAreMoved)
{
    CMemorySettings settings;
    const std::string section = TaxpayerSection("123-45-6789");
    ASSERT_EQ(settings.moves.size(), 1u);
    const std::string earlier = settings.moves[0].first;
    EXPECT_EQ(settings.moves[0].second, section);
    EXPECT_NE(earlier, section);
    // The earlier name is the same whatever the installation.
    SectionOnInstallation("elsewhere", "123-45-6789");
    EXPECT_EQ(settings.moves.back().first, earlier);
    Places::SetConfig(TestPath("mine"));
    const std::string mine = TaxpayerSection("123-45-6789");

    settings.WriteSettingString(earlier.c_str(), "BACKUPDATEDAILY", "06/15/2007");
    settings.WriteSettingString(earlier.c_str(), "BACKUPDATEWEEKLY", "06/10/2007");
    settings.WriteSettingString(mine.c_str(), "BACKUPDATEWEEKLY", "06/14/2007");
    EXPECT_EQ(TaxpayerSection("123-45-6789"), mine);
    EXPECT_EQ(settings.values.count(earlier), 0u);
    EXPECT_EQ(settings.GetSettingString(mine.c_str(), "BACKUPDATEDAILY", ""), "06/15/2007");
    EXPECT_EQ(settings.GetSettingString(mine.c_str(), "BACKUPDATEWEEKLY", ""), "06/14/2007");

    EXPECT_EQ(TaxpayerSection(""), "DATA\\");
}

// Copies of the program started together, none finding a secret, all end up naming
// taxpayers under the one secret left in the file.
TEST(TaxpayerSection, CopiesMakingTheSecretAtOnceShareOne)
{
    constexpr int kTrials = 10;
    constexpr int kCopies = 4;
    for (int trial = 0; trial < kTrials; ++trial) {
        Places::SetConfig(TestPath("race" + std::to_string(trial)));
        int go[2], tags[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(tags), 0);
        std::vector<pid_t> children;
        for (int copy = 0; copy < kCopies; ++copy)
            children.push_back(StartChild([&] {
                ::close(go[1]);
                char byte;
                (void)::read(go[0], &byte, 1); // every copy starts when the pipe closes
                const std::string tag = TaxpayerTag("123-45-6789") + "\n";
                return tag.size() == 21 && ::write(tags[1], tag.data(), tag.size()) == 21;
            }));
        ::close(go[0]);
        ::close(go[1]);
        ::close(tags[1]);
        for (pid_t child : children)
            ASSERT_EQ(WaitForChild(child), 0);
        std::string all(kCopies * 21 + 1, '\0');
        size_t got = 0;
        for (ssize_t n; got < all.size() && (n = ::read(tags[0], all.data() + got, all.size() - got)) > 0;)
            got += static_cast<size_t>(n);
        ::close(tags[0]);
        ASSERT_EQ(got, size_t(kCopies * 21));
        const std::string mine = TaxpayerTag("123-45-6789") + "\n";
        for (int copy = 0; copy < kCopies; ++copy)
            ASSERT_EQ(all.substr(size_t(copy) * 21, 21), mine) << "trial " << trial << ", copy " << copy;
    }
}

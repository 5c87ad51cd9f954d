// The settings store of the test programs below the application. The program's
// settings live in the application object, which those tests do not start; each of them
// gets this store instead, kept as the application keeps its own (in the platform's key
// store in the test's configuration folder, so every test starts with none), and
// installed before the first test runs.

#include "core/SettingsStore.h"
#include "platform/system/Registry.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class CTestSettings : public CSettingsStore
{
public:
    int GetSettingInt(const char* section, const char* key, int defaultValue) override
    {
        const auto value = Registry::GetDword(RegRoot::CurrentUser, Key(section), key ? key : "");
        return value ? static_cast<int>(*value) : defaultValue;
    }
    std::string GetSettingString(const char* section, const char* key, const char* defaultValue) override
    {
        const auto value = Registry::GetString(RegRoot::CurrentUser, Key(section), key ? key : "");
        return value ? *value : defaultValue ? defaultValue : "";
    }
    bool WriteSettingInt(const char* section, const char* key, int value) override
    {
        return Registry::SetDword(RegRoot::CurrentUser, Key(section), key ? key : "", static_cast<uint32_t>(value));
    }
    bool WriteSettingString(const char* section, const char* key, const char* value) override
    {
        return Registry::SetString(RegRoot::CurrentUser, Key(section), key ? key : "", value ? value : "");
    }
    bool DeleteSetting(const char* section, const char* key) override
    {
        return Registry::DeleteValue(RegRoot::CurrentUser, Key(section), key ? key : "");
    }
    bool MoveSection(const char* from, const char* to) override
    {
        const std::string source = Key(from);
        const std::string target = Key(to);
        if (!Registry::KeyExists(RegRoot::CurrentUser, source))
            return false;
        for (const std::string& name : Registry::ValueNames(RegRoot::CurrentUser, source)) {
            if (Registry::GetDword(RegRoot::CurrentUser, target, name) ||
                Registry::GetString(RegRoot::CurrentUser, target, name))
                continue;
            if (const auto number = Registry::GetDword(RegRoot::CurrentUser, source, name))
                Registry::SetDword(RegRoot::CurrentUser, target, name, *number);
            else if (const auto text = Registry::GetString(RegRoot::CurrentUser, source, name))
                Registry::SetString(RegRoot::CurrentUser, target, name, *text);
        }
        return Registry::DeleteKey(RegRoot::CurrentUser, source);
    }

private:
    static std::string Key(const char* section)
    {
        return std::string("Software\\Brelix Tests\\") + (section ? section : "");
    }
};

class TestSettingsEnvironment : public testing::Environment
{
public:
    void SetUp() override { m_previous = SetSettingsStore(&m_store); }
    void TearDown() override { SetSettingsStore(m_previous); }

private:
    CTestSettings m_store;
    CSettingsStore* m_previous = nullptr;
};

[[maybe_unused]] testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new TestSettingsEnvironment);

} // namespace

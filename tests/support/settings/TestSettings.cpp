// The settings store of the test programs below the application. The program's
// settings live in the application object, which those tests do not start; each of them
// gets this store instead, kept as the application keeps its own (in the platform's key
// store in the test's configuration folder, so every test starts with none) under a key
// of its own, and installed before the first test runs.

#include "core/SettingsStore.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class TestSettingsEnvironment : public testing::Environment
{
public:
    void SetUp() override { m_previous = SetSettingsStore(&m_store); }
    void TearDown() override { SetSettingsStore(m_previous); }

private:
    CKeyStoreSettings m_store{"Software\\Brelix Tests"};
    CSettingsStore* m_previous = nullptr;
};

[[maybe_unused]] testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new TestSettingsEnvironment);

} // namespace

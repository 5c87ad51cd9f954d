#include "core/SettingsStore.h"

#include "core/CipherKeys.h"
#include "core/Sha256.h"

namespace {

// Keeps nothing: what a build-time tool sees when no application object exists.
class CNullSettings : public CSettingsStore
{
public:
    int GetSettingInt(const char*, const char*, int defaultValue) override { return defaultValue; }
    std::string GetSettingString(const char*, const char*, const char* defaultValue) override
    {
        return defaultValue ? defaultValue : "";
    }
    bool WriteSettingInt(const char*, const char*, int) override { return false; }
    bool WriteSettingString(const char*, const char*, const char*) override { return false; }
};

CNullSettings g_null;
CSettingsStore* g_store = nullptr;

} // namespace

CSettingsStore& Settings()
{
    return g_store ? *g_store : g_null;
}

CSettingsStore* SetSettingsStore(CSettingsStore* store)
{
    CSettingsStore* previous = g_store;
    g_store = store;
    return previous;
}

std::string TaxpayerSection(const std::string& ssn)
{
    if (ssn.empty())
        return "DATA\\";
    const std::string key = TextScramblerKey();
    if (key.empty())
        return "";
    // 20 characters of base 32 (100 bits of the digest): short enough for a section
    // name, far too long to collide between two taxpayers.
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
    const auto digest = HmacSha256(key, "taxpayer-section:" + ssn);
    std::string name = "DATA\\";
    uint32_t bits = 0;
    int count = 0;
    size_t next = 0;
    for (int i = 0; i < 20; ++i) {
        while (count < 5) {
            bits = (bits << 8) | digest[next++];
            count += 8;
        }
        name += kAlphabet[(bits >> (count - 5)) & 31];
        count -= 5;
    }
    return name;
}

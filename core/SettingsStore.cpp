#include "core/SettingsStore.h"

#include "core/CipherKeys.h"
#include "core/Helpers.h"
#include "platform/system/Crypto.h"
#include "platform/system/File.h"
#include "platform/system/FileLock.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Registry.h"

#include <cstdint>
#include <string_view>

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

std::string CKeyStoreSettings::SectionKey(const char* section) const
{
    return m_rootKey + "\\" + (section ? section : "");
}

int CKeyStoreSettings::GetSettingInt(const char* section, const char* key, int defaultValue)
{
    const auto value = Registry::GetDword(RegRoot::CurrentUser, SectionKey(section), key ? key : "");
    return value ? static_cast<int>(*value) : defaultValue;
}

std::string CKeyStoreSettings::GetSettingString(const char* section, const char* key, const char* defaultValue)
{
    const auto value = Registry::GetString(RegRoot::CurrentUser, SectionKey(section), key ? key : "");
    if (value)
        return *value;
    return defaultValue ? defaultValue : "";
}

bool CKeyStoreSettings::WriteSettingInt(const char* section, const char* key, int value)
{
    return Registry::SetDword(RegRoot::CurrentUser, SectionKey(section), key ? key : "", static_cast<uint32_t>(value));
}

bool CKeyStoreSettings::WriteSettingString(const char* section, const char* key, const char* value)
{
    return Registry::SetString(RegRoot::CurrentUser, SectionKey(section), key ? key : "", value ? value : "");
}

void CKeyStoreSettings::WriteSettingIntDeferred(const char* section, const char* key, int value)
{
    Registry::SetDwordDeferred(RegRoot::CurrentUser, SectionKey(section), key ? key : "", static_cast<uint32_t>(value));
}

bool CKeyStoreSettings::CommitDeferredSettings()
{
    return Registry::CommitDeferred();
}

bool CKeyStoreSettings::DeleteSetting(const char* section, const char* key)
{
    return Registry::DeleteValue(RegRoot::CurrentUser, SectionKey(section), key ? key : "");
}

bool CKeyStoreSettings::MoveSection(const char* from, const char* to)
{
    const std::string source = SectionKey(from);
    const std::string target = SectionKey(to);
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

namespace {

constexpr size_t kSecretSize = 32;

// The installation's secret, made on first use. Another copy of the program may want to
// make one at the same moment: the secret is made only under the lock of its file, after
// the file is read again there, so the first copy makes it and the other reads it. The
// file is only ever replaced whole, so a read without the lock sees a whole secret or
// none. Without the lock (the rule of platform/system/FileLock.h) it is made all the
// same once the user has been told, and the secret used is the one read back from the
// file, so that at worst a copy that made one at the same moment names a taxpayer's
// section afresh.
std::string InstallationSecret()
{
    const std::string path = PathJoin(Places::Config(), kTaxpayerSecretFile);
    std::string secret;
    if (ReadWholeFile(path, secret, nullptr, 4096) && secret.size() == kSecretSize)
        return secret;
    CreateFolders(Places::Config());
    CFileLock lock(path, "the key that names each taxpayer's settings");
    lock.TellWhenNotLocked();
    if (ReadWholeFile(path, secret, nullptr, 4096) && secret.size() == kSecretSize)
        return secret;
    secret.assign(kSecretSize, '\0');
    SystemRandomBytes(secret.data(), secret.size());
    // Files the system makes are readable and writable by their owner only.
    if (!WriteFileAtomically(path, secret))
        return {};
    if (!ReadWholeFile(path, secret, nullptr, 4096) || secret.size() != kSecretSize)
        return {};
    return secret;
}

// 20 characters of base 32 (100 bits of the keyed digest): short enough for a section
// or file name, far too long to collide between two taxpayers.
std::string Base32Digest(std::string_view key, const std::string& message)
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
    const Sha256Digest digest = HmacSha256(key, message);
    std::string name;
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

std::string SectionName(std::string_view key, const std::string& ssn)
{
    return "DATA\\" + Base32Digest(key, "taxpayer-section:" + ssn);
}

} // namespace

std::string TaxpayerSection(const std::string& ssn)
{
    if (ssn.empty())
        return "DATA\\";
    const std::string secret = InstallationSecret();
    if (secret.empty())
        return "";
    const std::string section = SectionName(secret, ssn);
    const std::string earlierKey = TextScramblerKey();
    if (!earlierKey.empty())
        Settings().MoveSection(SectionName(earlierKey, ssn).c_str(), section.c_str());
    return section;
}

std::string TaxpayerTag(std::string_view ssn)
{
    const std::string digits = DigitsOnly(ssn);
    if (digits.empty())
        return {};
    const std::string secret = InstallationSecret();
    return secret.empty() ? std::string() : Base32Digest(secret, "taxpayer-tag:" + digits);
}

/*
 * Reads the online settings and builds from them the hosts, https addresses and network limits
 * that the exchanges use. All the functions here read through OnlineSetting, so the user's value
 * wins over Online.ini for each of them alike. OnlineUrl gets its host from OnlineHost, and a
 * rejected host comes back as an empty address that callers must test for.
 */
#include "online/OnlineConfig.h"

#include "core/SettingsStore.h"
#include "platform/system/Path.h"
#include "platform/system/Places.h"
#include "platform/system/Profile.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A marker no configured value is, so that an empty user setting still overrides.
constexpr char kUnset[] = "\x01unset";

// Zero, negative numbers and words without leading digits give the fallback, and larger values are
// cut to most: a ConnectTimeout of "900" becomes 600.
int Seconds(const char* key, int fallback, int most)
{
    const std::string text = OnlineSetting(key);
    const int value = text.empty() ? fallback : std::atoi(text.c_str());
    return value < 1 ? fallback : value > most ? most : value;
}

} // namespace

std::string OnlineSetting(const char* key)
{
    const std::string user = Settings().GetSettingString("Online", key, kUnset);
    if (user != kUnset)
        return user;
    return GetPrivateProfileString("Online", key, "", PathJoin(Places::Program(), kOnlineIni));
}

std::string OnlineHost(const char* key)
{
    const std::string host = OnlineSetting(key);
    // Any of these characters could end or move the host part of the address built by OnlineUrl,
    // so the whole value is dropped, not trimmed.
    if (host.empty() || host.find_first_of("/@?# \t\r\n\\") != std::string::npos)
        return {};
    return host;
}

std::string OnlineUrl(const char* hostKey, const std::string& path)
{
    const std::string host = OnlineHost(hostKey);
    if (host.empty())
        return {};
    return "https://" + host + "/" + (path.starts_with('/') ? path.substr(1) : path);
}

NetSettings OnlineNetSettings()
{
    NetSettings settings;
    settings.caFile = OnlineSetting("CAFile");
    settings.connectTimeoutMs = Seconds("ConnectTimeout", 15, 600) * 1000;
    settings.stallTimeoutMs = Seconds("StallTimeout", 30, 600) * 1000;
    settings.totalTimeoutMs = Seconds("TotalTimeout", 120, 3600) * 1000;
    settings.proxy = OnlineSetting("Proxy");
    const std::string retries = OnlineSetting("Retries");
    // Unlike the time limits, "0" is kept here and means no retries; "9" becomes 5.
    settings.retries = retries.empty() ? 2 : std::clamp(std::atoi(retries.c_str()), 0, 5);
    return settings;
}

#pragma once
// What the online tests share: settings kept in memory, and the configuration that
// points every service at a loopback server.

#include "core/SettingsStore.h"

#include <map>
#include <string>

class CLoopbackServer;

// Settings in memory, installed for the object's life ("Online/EFileUser" -> value).
class COnlineTestSettings : public CSettingsStore
{
public:
    COnlineTestSettings();
    ~COnlineTestSettings() override;
    int GetSettingInt(const char* section, const char* key, int defaultValue) override;
    std::string GetSettingString(const char* section, const char* key, const char* defaultValue) override;
    bool WriteSettingInt(const char* section, const char* key, int value) override;
    bool WriteSettingString(const char* section, const char* key, const char* value) override;
    std::map<std::string, std::string> values;

private:
    CSettingsStore* m_previous = nullptr;
};

// The upload servers (primary https_a and ftps_a, backup https_b and ftps_b), the web
// server (https_a), the test authority, the server's account and short time limits.
void PointOnlineAt(CSettingsStore& settings, const CLoopbackServer& server);

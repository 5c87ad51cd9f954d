#include "tests/online/OnlineTesting.h"

#include "tests/support/LoopbackServer.h"

#include <cstdlib>

COnlineTestSettings::COnlineTestSettings()
{
    m_previous = SetSettingsStore(this);
}

COnlineTestSettings::~COnlineTestSettings()
{
    SetSettingsStore(m_previous);
}

int COnlineTestSettings::GetSettingInt(const char* section, const char* key, int defaultValue)
{
    const auto it = values.find(std::string(section) + "/" + key);
    return it == values.end() ? defaultValue : std::atoi(it->second.c_str());
}

std::string COnlineTestSettings::GetSettingString(const char* section, const char* key, const char* defaultValue)
{
    const auto it = values.find(std::string(section) + "/" + key);
    return it != values.end() ? it->second : defaultValue ? defaultValue : "";
}

bool COnlineTestSettings::WriteSettingInt(const char* section, const char* key, int value)
{
    values[std::string(section) + "/" + key] = std::to_string(value);
    return true;
}

bool COnlineTestSettings::WriteSettingString(const char* section, const char* key, const char* value)
{
    values[std::string(section) + "/" + key] = value ? value : "";
    return true;
}

void PointOnlineAt(CSettingsStore& settings, const CLoopbackServer& server)
{
    const auto set = [&settings](const char* key, const std::string& value) {
        settings.WriteSettingString("Online", key, value.c_str());
    };
    set("EFileHttpServer1", server.HostPort("https_a"));
    set("EFileHttpServer2", server.HostPort("https_b"));
    set("EFileFtpServer1", server.HostPort("ftps_a"));
    set("EFileFtpServer2", server.HostPort("ftps_b"));
    set("EFileStatusHost", server.HostPort("https_a"));
    set("WebServer", server.HostPort("https_a"));
    set("CAFile", server.CaFile());
    set("EFileUser", CLoopbackServer::User());
    set("EFilePassword", CLoopbackServer::Password());
    set("ConnectTimeout", "5");
    set("StallTimeout", "5");
}

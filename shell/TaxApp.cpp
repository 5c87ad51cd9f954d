#include "shell/TaxApp.h"

#include "platform/system/Registry.h"

CTaxApp theApp;

CTaxApp::CTaxApp()
{
    // The return-data code reaches the settings through this object.
    SetSettingsStore(this);
}

CTaxApp::~CTaxApp()
{
    if (&Settings() == this)
        SetSettingsStore(nullptr);
}

std::string CTaxApp::SectionKey(const char* section) const
{
    return "Software\\" + m_registryKey + "\\" + m_profileName + "\\" + (section ? section : "");
}

int CTaxApp::GetSettingInt(const char* section, const char* key, int defaultValue)
{
    const auto value = Registry::GetDword(RegRoot::CurrentUser, SectionKey(section), key ? key : "");
    return value ? static_cast<int>(*value) : defaultValue;
}

std::string CTaxApp::GetSettingString(const char* section, const char* key, const char* defaultValue)
{
    const auto value = Registry::GetString(RegRoot::CurrentUser, SectionKey(section), key ? key : "");
    if (value)
        return *value;
    return defaultValue ? defaultValue : "";
}

bool CTaxApp::WriteSettingInt(const char* section, const char* key, int value)
{
    return Registry::SetDword(RegRoot::CurrentUser, SectionKey(section), key ? key : "", static_cast<uint32_t>(value));
}

bool CTaxApp::WriteSettingString(const char* section, const char* key, const char* value)
{
    return Registry::SetString(RegRoot::CurrentUser, SectionKey(section), key ? key : "", value ? value : "");
}

bool CTaxApp::DeleteSetting(const char* section, const char* key)
{
    return Registry::DeleteValue(RegRoot::CurrentUser, SectionKey(section), key ? key : "");
}

bool CTaxApp::MoveSection(const char* from, const char* to)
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

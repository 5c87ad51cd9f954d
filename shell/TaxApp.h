#pragma once
// CTaxApp: the application object, and its one instance theApp. For now it is the
// settings store: every part of the system reads and writes its settings through
// these four members, by section and key with the default at the call site. They live
// in the settings key store of the current user under
// "Software\Halvornstead Software\Brelix 2007\<section>"; nothing is cached, so each
// read sees the last write of any part of the system.

#include "core/SettingsStore.h"

#include <string>

class CTaxApp : public CSettingsStore
{
public:
    CTaxApp();
    ~CTaxApp() override;
    CTaxApp(const CTaxApp&) = delete;
    CTaxApp& operator=(const CTaxApp&) = delete;

    // The stored value, or the default when the value or its section does not exist (or
    // is not a number). A read never creates anything.
    int GetSettingInt(const char* section, const char* key, int defaultValue) override;
    // The stored text, or the default (empty when null) when the value does not exist.
    std::string GetSettingString(const char* section, const char* key, const char* defaultValue = nullptr) override;
    // Create the section when needed; false when the store refuses the write. A write
    // that changes nothing leaves the store's file alone.
    bool WriteSettingInt(const char* section, const char* key, int value) override;
    bool WriteSettingString(const char* section, const char* key, const char* value) override;
    // Removes the value; false when it (or its section) does not exist.
    bool DeleteSetting(const char* section, const char* key) override;
    // Copies the section's values into the other (keeping any it already holds), then
    // deletes the section; false when the section does not exist.
    bool MoveSection(const char* from, const char* to) override;

    // The company key and the profile name under "Software" (start-up sets them).
    void SetRegistryKey(const std::string& company) { m_registryKey = company; }
    void SetProfileName(const std::string& name) { m_profileName = name; }
    // "Software\<company>\<profile>\<section>".
    std::string SectionKey(const char* section) const;

private:
    std::string m_registryKey = "Halvornstead Software";
    std::string m_profileName = "Brelix 2007";
};

extern CTaxApp theApp;

#pragma once
// What the online tests share: settings kept in memory, and stand-in programs (the
// browser, the updater, the installers) that record the argument vector they were
// started with.

#include "core/SettingsStore.h"

#include <map>
#include <string>
#include <vector>

class MemorySettings : public CSettingsStore
{
public:
    MemorySettings();
    ~MemorySettings() override;
    int GetSettingInt(const char* section, const char* key, int defaultValue) override;
    std::string GetSettingString(const char* section, const char* key, const char* defaultValue) override;
    bool WriteSettingInt(const char* section, const char* key, int value) override;
    bool WriteSettingString(const char* section, const char* key, const char* value) override;
    std::map<std::string, std::string> values; // "Settings/Browser" -> "101"

private:
    CSettingsStore* m_previous;
};

// Writes an executable script at path that records its arguments, one a line, in
// path + ".args" when it runs.
void MakeRecorderProgram(const std::string& path);
// The arguments the recorder at path was started with, waiting up to five seconds for
// it to have run; empty when it did not run.
std::vector<std::string> RecordedArguments(const std::string& path);

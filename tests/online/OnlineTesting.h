#pragma once
// What the online tests share: settings kept in memory, and stand-in programs (the
// browser, the updater, the installers) that record the argument vector they were
// started with.

#include "core/SettingsStore.h"
#include "tests/print/PrintTesting.h"

#include <string>
#include <vector>

// Settings kept in memory, installed as the program's store for the test's length.
class OnlineSettings : public MemorySettings
{
public:
    OnlineSettings() : m_previous(SetSettingsStore(this)) {}
    ~OnlineSettings() override { SetSettingsStore(m_previous); }

private:
    CSettingsStore* m_previous;
};

// Writes an executable script at path that records its arguments, one a line, in
// path + ".args" when it runs.
void MakeRecorderProgram(const std::string& path);
// The arguments the recorder at path was started with, waiting up to five seconds for
// it to have run; empty when it did not run.
std::vector<std::string> RecordedArguments(const std::string& path);

struct WindowImage;
// Saves a picture of a window in the test's folder, and in TAX_SCREENSHOT_DIR when set.
void KeepPicture(const WindowImage& image, const std::string& fileName);

#pragma once
// What every test starts with: its own empty folders for the data, documents,
// configuration and temporary places (the program folder is the build's, and the test
// main fails the run when it changed), the real clock, no file faults, and a modal
// handler that fails the test on any unexpected dialog.

#include <string>

// The current test's own folder; removed when the test ends.
const std::string& TestFolder();
// A path inside it.
std::string TestPath(const std::string& name);
// The folder of the test fixtures in the source tree.
std::string FixturePath(const std::string& name);
// A picture saved at path is also copied into the folder TAX_SCREENSHOT_DIR names
// (docs/ is made this way).
void KeepPicture(const std::string& path, const std::string& fileName);

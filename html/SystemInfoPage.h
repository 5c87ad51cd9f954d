#pragma once
// The System Information page: the product, the installed versions and last update
// dates of the federal and state modules (from the module INI), the operating system,
// the memory, the screen and the installation folder, as a "string:" page for the Help
// Center. Nothing is stored; the page is built each time it is shown.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the page tells about the machine and the loaded modules.
struct SystemFacts
{
    // The titles of the loaded modules after the first (the federal one), in list order.
    std::vector<std::string> stateModuleTitles;
    bool osKnown = false;
    std::string osName;
    uint64_t totalMemory = 0;     // bytes
    uint64_t availableMemory = 0; // bytes
    int screenWidth = 0;
    int screenHeight = 0;
    // The program file's path, spelled as it is on disk.
    std::string programPath;
};

// The facts of this machine and the module list; tests install a fixed provider
// (empty: the machine's own).
void SetSystemFactsProvider(std::function<SystemFacts()> provider);
SystemFacts GatherSystemFacts();

// The page, beginning "string:", from the facts gathered now.
std::string BuildSystemInformationPage();
std::string BuildSystemInformationPage(const SystemFacts& facts);

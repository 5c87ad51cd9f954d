#pragma once
// The interview's page commands that open web pages: the GainsKeeper site and the bank
// product's pages, each read from the "Online" settings or the maker's redirect page.

#include <string>

// Installs the handler of the web-page commands (an empty install removes it).
void InstallWebPageCommands(bool install = true);
// The address a web-page command opens ("" for a name that is none of them).
std::string WebPageCommandAddress(const std::string& command);

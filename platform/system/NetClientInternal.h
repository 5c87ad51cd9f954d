#pragma once
// The network client's library, inside the platform and its tests.

#include <string>

// The file name of the network library the next exchange loads if it is not loaded
// yet ("" gives back the build's own); a test names one that is not there to see an
// exchange fail as it does on a system without it.
void SetNetworkLibraryName(const std::string& name);

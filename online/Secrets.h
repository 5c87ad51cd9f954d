#pragma once
// Passwords and PINs of the download services live only in memory for one exchange;
// their buffers are overwritten before they are let go.

#include <string>

// Overwrites the text's characters (the compiler may not leave it out) and empties it.
void WipeSecret(std::string& secret);

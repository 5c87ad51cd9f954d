#pragma once
// The marketing source code the web server hands out with a filing: a header line of
// its reply carries "SOURCE CODE BEGIN|<code>|SOURCE CODE END".

#include <string>
#include <string_view>

// Asks the web server (at most three tries, within the configured time limits) while
// the wait box shows; the code, or empty when none came or it is not 1 to 15 of A-Z,
// a-z, 0-9, "_" and "-". cancelled (when given) says whether the user cancelled the wait.
std::string DownloadSourceCode(bool* cancelled = nullptr);
// The code in a reply's header lines, under the same rule.
std::string FindSourceCode(std::string_view headers);

#pragma once
// Where the online services are and how the program reaches them. Each value is the
// user's setting of its name in the "Online" section when there is one, else the
// installed default of the same name in Online.ini beside the program (section
// [Online]). Hosts are "host:port" (tests point them at 127.0.0.1).

#include "platform/system/NetClient.h"

#include <string>

inline constexpr char kOnlineIni[] = "Online.ini";

// The value of a configuration key; empty when neither place has it.
std::string OnlineSetting(const char* key);
// The "host:port" of a configured host; empty when missing or not a plain host:port
// (no scheme, path, account or blank).
std::string OnlineHost(const char* key);
// "https://<host:port>/<path>" of a configured host; empty when the host is missing.
std::string OnlineUrl(const char* hostKey, const std::string& path);
// The certificate authorities, time limits, retries and proxy of every exchange.
NetSettings OnlineNetSettings();

#pragma once
// The proxy variables of the environment set (or, with no value, unset) for an object's
// life; no_proxy is always unset, so that 127.0.0.1 goes through the proxy too.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ProxyEnvironment
{
public:
    explicit ProxyEnvironment(const std::vector<std::pair<const char*, std::string>>& values)
    {
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY",
                                 "no_proxy", "NO_PROXY"}) {
            const char* old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values)
            ::setenv(name, value.c_str(), 1);
    }
    ~ProxyEnvironment()
    {
        for (const auto& [name, value] : m_saved)
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

/*
 * Fetches a code over the network and cuts it out of the reply's header lines. DownloadSourceCode
 * builds the request and runs it behind the wait box; FindSourceCode then extracts and checks the
 * text, and a failure at either stage gives an empty string.
 */
#include "online/SourceCode.h"

#include "online/NetWaitBox.h"
#include "online/OnlineConfig.h"
#include "platform/system/Clock.h"

#include <cctype>

std::string FindSourceCode(std::string_view headers)
{
    constexpr std::string_view kBegin = "SOURCE CODE BEGIN|";
    constexpr std::string_view kEnd = "|SOURCE CODE END";
    const size_t begin = headers.find(kBegin);
    if (begin == std::string_view::npos)
        return {};
    // Searching only past the begin marker keeps an earlier end marker from matching.
    const std::string_view rest = headers.substr(begin + kBegin.size());
    const size_t end = rest.find(kEnd);
    if (end == std::string_view::npos)
        return {};
    std::string_view code = rest.substr(0, end);
    // Blanks after the code are the server's padding, not part of it.
    while (!code.empty() && code.back() == ' ')
        code.remove_suffix(1);
    // Checked after trimming: "AB12  " passes as "AB12", while blanks alone are empty by now and
    // refused.
    if (code.empty() || code.size() > 15)
        return {};
    for (const char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            return {};
    return std::string(code);
}

std::string DownloadSourceCode(bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    NetRequest request;
    request.url = OnlineUrl("WebServer", "s_state_download/SourceCode.asp?T=" + std::to_string(GetTickCount()));
    if (request.url.empty())
        return {};
    request.retries = 2;
    request.maxReplyBytes = 64 * 1024;
    const NetReply reply = ExchangeWithWaitBox(request, OnlineNetSettings(),
                                               "Connecting to the e-file server\r\n\r\nPlease wait...");
    if (cancelled)
        *cancelled = reply.failure == NetFailure::Cancelled;
    // A 200 alone is not enough: a reply that also carries a failure is not parsed.
    return reply.status == 200 && reply.failure == NetFailure::None ? FindSourceCode(reply.headers) : std::string();
}

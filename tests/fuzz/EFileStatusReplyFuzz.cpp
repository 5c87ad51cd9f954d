// The status reply of the e-file web server: whatever comes back, it is read within
// bounds, and only a whole reply is taken as found.

#include "online/EFileStatusReply.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const EFileStatusReply reply = ParseEFileStatusReply(body);
    if (reply.kind != EFileStatusReply::Kind::Error && !body.starts_with("STATUS:"))
        std::abort();
    size_t total = 0;
    for (const std::string& value : reply.values) {
        if (value.find('|') != std::string::npos || value.find('\n') != std::string::npos)
            std::abort();
        total += value.size();
        GetEFileStatusText(EFileStatusNumber(value));
    }
    if (total > size)
        std::abort();
    return 0;
}

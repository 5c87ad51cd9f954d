#include "core/DocumentHost.h"

#include "core/ReturnDataFile.h"

namespace {

CDocumentHost g_default;
CDocumentHost* g_host = nullptr;

} // namespace

BOOL CDocumentHost::CheckReturnPassword(CReturnDataFile& file, const std::string&)
{
    // Nobody to ask: only a return without a password may be used.
    return file.HasEntry("AppPassword") ? FALSE : TRUE;
}

CDocumentHost& DocumentHost()
{
    return g_host ? *g_host : g_default;
}

CDocumentHost* SetDocumentHost(CDocumentHost* host)
{
    CDocumentHost* previous = g_host;
    g_host = host;
    return previous;
}

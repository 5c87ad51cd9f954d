#include "core/ReturnFileHost.h"

#include "core/SettingsStore.h"

namespace {

CReturnFileHost g_default;
CReturnFileHost* g_host = nullptr;

} // namespace

bool CReturnFileHost::GetAutoBackup()
{
    return Settings().GetSettingInt("DATA", "AUTOBACKUP", 1) != 0;
}

CReturnFileHost& ReturnFileHost()
{
    return g_host ? *g_host : g_default;
}

CReturnFileHost* SetReturnFileHost(CReturnFileHost* host)
{
    CReturnFileHost* previous = g_host;
    g_host = host;
    return previous;
}

#include "ui/AppServices.h"

#include "core/SettingsStore.h"

#include <algorithm>

namespace {

CAppServices* g_services = nullptr;

} // namespace

CAppServices& AppServices()
{
    static CAppServices plain;
    return g_services ? *g_services : plain;
}

CAppServices* SetAppServices(CAppServices* services)
{
    CAppServices* previous = g_services;
    g_services = services;
    return previous;
}

int CAppServices::GetFormZoomLevel()
{
    const int level = Settings().GetSettingInt("DATA", "FORMZOOMLEVEL", 5);
    if (level == 5)
        return Settings().GetSettingInt("DATA", "SIZEFORMS", 1) == 0 ? 0 : 2;
    return std::clamp(level, 0, 2);
}

void CAppServices::SetFormZoomLevel(int level)
{
    Settings().WriteSettingInt("DATA", "FORMZOOMLEVEL", level);
}

COLORREF CAppServices::GetFormBackgroundColor()
{
    return static_cast<COLORREF>(Settings().GetSettingInt("DATA", "FORMBGCOLOR", 0x02FFFFFF));
}

bool CAppServices::IsCalendarOptionOn()
{
    return Settings().GetSettingInt("DATA", "CALENDAR", 0) != 0;
}

/*
 * Answers questions about form display from the installed hooks first and otherwise from the
 * application's DATA settings.
 */
#include "forms/FormsSeams.h"

#include "shell/TaxApp.h"

namespace {

FormsAppHooks& Hooks()
{
    static FormsAppHooks hooks;
    return hooks;
}

} // namespace

void SetFormsAppHooks(FormsAppHooks hooks)
{
    Hooks() = std::move(hooks);
}

const FormsAppHooks& GetFormsAppHooks()
{
    return Hooks();
}

int GetFormZoomLevel()
{
    if (Hooks().zoomLevel)
        return Hooks().zoomLevel();
    // Level 5, also the default, defers to SIZEFORMS: 0 there gives level 0, while another value
    // or none gives 2. Other levels are returned unchanged.
    const int level = theApp.GetSettingInt("DATA", "FORMZOOMLEVEL", 5);
    if (level == 5)
        return theApp.GetSettingInt("DATA", "SIZEFORMS", 1) == 0 ? 0 : 2;
    return level;
}

COLORREF GetFormBackgroundColor()
{
    if (Hooks().backgroundColor)
        return Hooks().backgroundColor();
    return static_cast<COLORREF>(theApp.GetSettingInt("DATA", "FORMBGCOLOR", 0x02FFFFFF));
}

bool IsCalendarOptionOn()
{
    if (Hooks().calendarOption)
        return Hooks().calendarOption();
    return theApp.GetSettingInt("DATA", "CALENDAR", 0) != 0;
}

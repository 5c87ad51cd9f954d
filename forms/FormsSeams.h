#pragma once
// What the form window needs of the application around it: the form zoom level, the
// form background and the calendar option (settings the application reads at start-up
// and changes later), going back in the navigation history, the autosave run when a
// form is let go, the application's closing flag and the history entry of a form. The
// application installs its answers at start-up; until it does, each one does the
// plain thing said beside it.

#include "core/TaxModuleInterface.h"

#include <functional>

struct FormsAppHooks
{
    // The form zoom level (0, 1 or 2). Without it: the setting DATA/FORMZOOMLEVEL, where
    // 5 (unset) means 2, or 0 when DATA/SIZEFORMS is 0.
    std::function<int()> zoomLevel;
    // The background of forms. Without it: the setting DATA/FORMBGCOLOR, white by default.
    std::function<COLORREF()> backgroundColor;
    // The drop-down calendar opens by itself under date fields. Without it: DATA/CALENDAR.
    std::function<bool()> calendarOption;
    // Commits and goes back to the previous entry of the navigation history. Without it:
    // nothing.
    std::function<void()> goBack;
    // Saves a modified return when autosave is on; whether one runs now. Without them:
    // nothing runs.
    std::function<void()> autoSave;
    std::function<bool()> isAutoSaving;
    // The application is closing (form copies are not let go one by one). Without it: no.
    std::function<bool()> isClosing;
    // The navigation-history entry of a form now names this field. Without it: nothing.
    std::function<void(int historyIndex, const FormLocator& locator)> updateHistoryFormEntry;
    // An entry was stored on a copy shown in the forms view: the forms tree retitles it
    // (UWM_FORMCOPYCHANGED to the forms splitter). Without it: nothing.
    std::function<void(CFormCopy* copy)> copyChanged;
};
void SetFormsAppHooks(FormsAppHooks hooks);
const FormsAppHooks& GetFormsAppHooks();

int GetFormZoomLevel();
COLORREF GetFormBackgroundColor();
bool IsCalendarOptionOn();

#pragma once
// What the views and commands of the subsystems need of the application above them:
// the main frame's panes and bars, the view choices the application keeps (the form
// zoom level, the forms tree, the status bar), the open return, and a few steps of the
// navigation. The subsystems never include the application's headers; the application
// implements this interface and installs it at start-up (shut-down takes it away).
// Until then every answer is the plain one said beside it, so a view made on its own
// (in a test, or before the frame exists) still works.

#include "platform/system/Constants.h"
#include "platform/system/Geometry.h"

#include <string>

class CFormsToolBar;
class CFrameWnd;
class CHTMLWnd;
struct CRuntimeClass;
class CSplitterWnd;
class CTaxDoc;
class CView;
class CWnd;
struct FormLocator;

// The view in the main frame's upper pane, as the state selection dialog, the field edit
// and the print dialogs need to know it.
enum class UpperPaneView
{
    Other,         // anything else: a removal is allowed
    FormsExplorer, // the Forms Explorer: a removal is allowed
    Interview,     // the interview view
    Forms,         // the forms view (tree and form)
};

struct UpperPaneState
{
    UpperPaneView kind = UpperPaneView::Other;
    // The forms view: asked for its focused field (UWM_GETFOCUSFIELD).
    CWnd* view = nullptr;
    // The interview: the module index of the form of the last navigation history entry
    // when that entry is an interview page, else 0.
    int lastHistoryPageModule = 0;
    // The interview: the module index of the second form location its interview engine
    // keeps (the form of the alert being reviewed), else 0.
    int alertFormModule = 0;
};

class CAppServices
{
public:
    virtual ~CAppServices() = default;

    // ---- The main frame ----
    // The program's main frame; null before it is made (or without the application).
    virtual CFrameWnd* GetMainFrame() { return nullptr; }
    // The views in the splitter's upper pane (interview, forms, report) and lower pane
    // (the window view); null without a frame.
    virtual CWnd* GetUpperPane() { return nullptr; }
    virtual CWnd* GetLowerPane() { return nullptr; }
    virtual CSplitterWnd* GetSplitter() { return nullptr; }
    // What the upper pane shows. Without a frame: "Other".
    virtual UpperPaneState QueryUpperPane() { return {}; }
    // The form view inside the forms splitter view of the upper pane, or null.
    virtual CView* GetCurrentFormsView() { return nullptr; }
    virtual void SetCurrentFormsView(CView* /*view*/) {}
    // The forms toolbar (its title shows the form or report); null without a frame.
    virtual CFormsToolBar* GetFormsToolBar() { return nullptr; }
    virtual void ShowFormsToolBar(int /*nCmdShow*/) {}
    virtual bool IsStatusBarVisible() { return false; }
    virtual void ShowStatusBar(bool /*show*/) {}
    // Replaces both panes: the upper by a view of the class, the lower by a new window
    // view. Without a frame: nothing.
    virtual void RecreatePanes(const CRuntimeClass* /*viewClass*/) {}
    // Puts a new view of the class, of that size, in the upper pane in place of the one
    // there (made with the frame's template, on the active document); the new view, or
    // null when none could be made.
    virtual CView* ReplaceUpperPane(const CRuntimeClass* /*viewClass*/, CSize /*size*/) { return nullptr; }
    // The window view lets go of the form it shows under the page.
    virtual void ReleaseWindowViewForm() {}

    // ---- What the application keeps for the views ----
    // The form zoom level (0, 1 or 2). Without the application: the setting
    // DATA/FORMZOOMLEVEL, where 5 (unset) means 2, or 0 when DATA/SIZEFORMS is 0.
    virtual int GetFormZoomLevel();
    // Stores the level (DATA/FORMZOOMLEVEL) and, with the application, keeps it.
    virtual void SetFormZoomLevel(int level);
    // The background of forms. Without the application: the setting DATA/FORMBGCOLOR,
    // white by default.
    virtual COLORREF GetFormBackgroundColor();
    // The drop-down calendar opens by itself under date fields. Without the application:
    // DATA/CALENDAR.
    virtual bool IsCalendarOptionOn();
    // The forms view shows the forms tree; the status bar is wanted where a view shows it.
    // Without the application: yes.
    virtual bool IsFormsTreeShown() { return true; }
    virtual bool IsStatusBarWanted() { return true; }

    // ---- The open return ----
    // The main frame's active document, or null.
    virtual CTaxDoc* GetActiveDocument() { return nullptr; }
    // Saves a modified return when autosave is on; whether such a save runs now. Without
    // the application: nothing runs.
    virtual void AutoSave() {}
    virtual bool IsAutoSaving() { return false; }
    // The application is closing (form copies are not let go one by one).
    virtual bool IsClosing() { return false; }
    // The prompt for state work without a state module (statesInstalled: some are
    // installed; always: also for a client in a state without income tax).
    virtual void PromptForStateModule(short /*statesInstalled*/, WORD /*always*/) {}
    // Whether the states attached changed while no interview view was shown, so that
    // the site map's state topics wait to be read again; the interview view that comes
    // asks once (the answer is true only once per change).
    virtual bool TakeSiteMapRefresh() { return false; }

    // Commits the entry being typed in the main frame's panes, as every command of the
    // menus does first; false when the entry is refused (its view has said why).
    // Without a frame: nothing to commit.
    virtual bool CommitActiveEntry() { return true; }

    // ---- Navigation ----
    // The Forms command (the forms view at the form last shown).
    virtual void ShowForms() {}
    // Commits and goes back to the previous entry of the navigation history.
    virtual void GoBack() {}
    // The navigation-history entry of a form now names this field.
    virtual void UpdateHistoryFormEntry(int /*historyIndex*/, const FormLocator& /*locator*/) {}
    // A report was shown: a new history entry with this caption becomes the current one.
    virtual void AddReportToHistory(int /*report*/, const std::string& /*caption*/) {}

    // ---- Printing ----
    // Prints the page a page view shows with the print job titled (the tax summary).
    // Without the application nothing is printed.
    virtual void PrintTitledPage(CHTMLWnd& /*page*/, const std::string& /*title*/) {}
};

// The installed application, or one that gives the plain answers when none is.
CAppServices& AppServices();
// Installs the application (null removes it); returns the one it replaces.
CAppServices* SetAppServices(CAppServices* services);

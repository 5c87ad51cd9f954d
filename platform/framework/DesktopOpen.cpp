#include "platform/framework/DesktopOpen.h"

#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/system/Process.h"
#include "platform/window/Wnd.h"

namespace {

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main && IsWindow(main->GetSafeHwnd()) ? main->GetSafeHwnd() : nullptr;
}

// The window a message about a request from `from` belongs to, kept by its handle:
// what the user does meanwhile may close it (handles are never reused).
HWND OwnerOf(CWnd* from)
{
    CWnd* window = from ? from : CWnd::GetActiveWindow();
    while (window && (window->GetStyle() & WS_CHILD))
        window = window->GetParent();
    return window ? window->GetSafeHwnd() : MainWindow();
}

// What to do with the desktop's answer: tell `message` when nothing took the target.
OpenAnswer TellWhenNotOpened(CWnd* from, std::string message)
{
    return [owner = OwnerOf(from), message = std::move(message)](bool opened) {
        if (opened)
            return;
        // Asked with no window up at all (the program works without one): told plainly.
        HWND over = owner;
        if (over && !IsWindow(over)) {
            over = MainWindow();
            if (!over)
                return;
        }
        MessageBox(over, message, GetAppTitle(), MB_OK | MB_ICONINFORMATION);
    };
}

} // namespace

void OpenUrlOrTell(const std::string& url, std::string message, CWnd* from)
{
    OpenUrl(url, TellWhenNotOpened(from, std::move(message)));
}

void OpenDocumentOrTell(const std::string& path, std::string message, CWnd* from)
{
    OpenDocument(path, TellWhenNotOpened(from, std::move(message)));
}

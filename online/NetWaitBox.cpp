#include "online/NetWaitBox.h"

#include "platform/framework/Dialog.h"
#include "platform/framework/WinApp.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ProgressCtrl.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

constexpr UINT kWaitBox = 739;
constexpr int kMessage = 1019;
constexpr int kProgress = 1162;

std::function<void(CDialog&)>& WaitHook()
{
    static std::function<void(CDialog&)> hook;
    return hook;
}

class CNetWaitBox : public CDialog
{
public:
    explicit CNetWaitBox(std::string text) : CDialog(kWaitBox), m_text(std::move(text)) {}

    bool Cancelled() const { return m_cancelled; }
    void ShowProgress(uint64_t done, uint64_t total)
    {
        if (total == 0)
            return;
        // The bar counts bytes, or larger units when the size would not fit its range.
        const uint64_t unit = total / INT_MAX + 1;
        const int whole = static_cast<int>(total / unit);
        const int part = static_cast<int>(std::min(done, total) / unit);
        if (whole != m_whole) {
            m_progress.SetRange32(0, whole);
            m_whole = whole;
        }
        m_progress.SetPos(part);
    }

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_progress.SubclassDlgItem(kProgress, this);
        SetDlgItemText(kMessage, m_text);
        return true;
    }
    void OnOK() override {}
    void OnCancel() override { m_cancelled = true; }

private:
    std::string m_text;
    CProgressCtrl m_progress;
    int m_whole = -1;
    bool m_cancelled = false;
};

} // namespace

void SetNetWaitHookForTests(std::function<void(CDialog& box)> hook)
{
    WaitHook() = std::move(hook);
}

NetReply ExchangeWithWaitBox(NetRequest& request, const NetSettings& settings, const std::string& text)
{
    // The box belongs to the window the user works in (a dialog may be in front of the
    // main window); both stay painting but take no input while it shows, so that nothing
    // starts another request meanwhile.
    CWnd* main = AfxGetMainWnd();
    CWnd* active = CWnd::GetActiveWindow();
    CNetWaitBox box(text);
    if (!box.Create(kWaitBox, active ? active : main)) {
        // Without its definition the request still runs, within its time limits, and the
        // windows still paint.
        request.keepAlive = [] { return PumpWaitingMessages(); };
        NetReply reply = NetExchange(request, settings);
        request.keepAlive = nullptr;
        return reply;
    }
    box.ShowWindow(SW_SHOW);
    std::vector<std::pair<HWND, bool>> held; // window, and whether it was disabled before
    for (CWnd* window : {main, active})
        if (window && window != &box && window->GetSafeHwnd() &&
            std::none_of(held.begin(), held.end(), [&](const auto& h) { return h.first == window->GetSafeHwnd(); }))
            held.emplace_back(window->GetSafeHwnd(), window->EnableWindow(false));
    PumpWaitingMessages();

    bool quit = false;
    const auto wait = [&] {
        if (!PumpWaitingMessages())
            quit = true; // the quit request stays pending for the main loop
        if (WaitHook())
            WaitHook()(box);
        return !quit && !box.Cancelled();
    };
    request.keepAlive = wait;
    request.progress = [&](uint64_t done, uint64_t total) {
        box.ShowProgress(done, total);
        return wait();
    };
    NetReply reply = NetExchange(request, settings);
    request.keepAlive = nullptr;
    request.progress = nullptr;

    for (const auto& [handle, wasDisabled] : held)
        if (CWnd* window = IsWindow(handle) ? CWnd::FromHandle(handle) : nullptr; window && !wasDisabled)
            window->EnableWindow(true);
    box.DestroyWindow();
    return reply;
}

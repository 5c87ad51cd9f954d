#include "online/NetWaitBox.h"

#include "platform/framework/Dialog.h"
#include "platform/framework/WinApp.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ProgressCtrl.h"

#include <algorithm>
#include <climits>
#include <utility>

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
        // The bar counts kilobytes, so that any size fits its range.
        const int whole = static_cast<int>(std::min<uint64_t>((total + 1023) / 1024, INT_MAX));
        const int part = static_cast<int>(std::min<uint64_t>((std::min(done, total) + 1023) / 1024, INT_MAX));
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
    CWnd* main = AfxGetMainWnd();
    CNetWaitBox box(text);
    if (!box.Create(kWaitBox, main)) {
        // Without its definition the request still runs, within its time limits, and the
        // windows still paint.
        request.keepAlive = [] { return PumpWaitingMessages(); };
        NetReply reply = NetExchange(request, settings);
        request.keepAlive = nullptr;
        return reply;
    }
    box.ShowWindow(SW_SHOW);
    // The box stands in for a modal one: the windows behind it paint but take no input.
    const bool mainWasDisabled = main && main->GetSafeHwnd() && main->EnableWindow(false);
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

    if (main && main->GetSafeHwnd() && !mainWasDisabled)
        main->EnableWindow(true);
    box.DestroyWindow();
    return reply;
}

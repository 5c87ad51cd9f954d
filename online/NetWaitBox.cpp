#include "online/NetWaitBox.h"

#include "platform/framework/Dialog.h"
#include "platform/framework/ModalDialogs.h"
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
    void ShowText(const std::string& text)
    {
        if (text == m_text)
            return;
        m_text = text;
        SetDlgItemText(kMessage, m_text);
    }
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

// The box shown over the window the user works in for the object's life: the dialog
// running modally when one does (the status dialog's check runs its request from the
// dialog's command, when the window the toolkit calls active may be another), else the
// active window, else the main window. Owned by that window, the box is above it and
// takes the keyboard; the windows under it stay painting but take no input while it
// shows, so that nothing starts another request meanwhile.
class CShownWaitBox
{
public:
    explicit CShownWaitBox(const std::string& text) : m_box(text)
    {
        CWnd* main = AfxGetMainWnd();
        CWnd* active = CWnd::GetActiveWindow();
        CWnd* modal = InnermostModalDialog();
        CWnd* owner = modal ? modal : active ? active : main;
        m_created = m_box.Create(kWaitBox, owner);
        if (!m_created)
            return;
        m_box.ShowWindow(SW_SHOW);
        for (CWnd* window : {main, active, owner})
            if (window && window != &m_box && window->GetSafeHwnd() &&
                std::none_of(m_held.begin(), m_held.end(),
                             [&](const auto& h) { return h.first == window->GetSafeHwnd(); }))
                m_held.emplace_back(window->GetSafeHwnd(), window->EnableWindow(false));
        PumpWaitingMessages();
    }
    ~CShownWaitBox()
    {
        for (const auto& [handle, wasDisabled] : m_held)
            if (CWnd* window = IsWindow(handle) ? CWnd::FromHandle(handle) : nullptr; window && !wasDisabled)
                window->EnableWindow(true);
        if (m_created)
            m_box.DestroyWindow();
    }
    CShownWaitBox(const CShownWaitBox&) = delete;
    CShownWaitBox& operator=(const CShownWaitBox&) = delete;

    // Without its definition the work still runs, within its time limits, and the
    // windows still paint.
    bool Created() const { return m_created; }
    CNetWaitBox& Box() { return m_box; }
    // Handles what waits; false when the work is to stop (Cancel, or the program quits:
    // the quit request stays pending for the main loop).
    bool Wait()
    {
        if (!PumpWaitingMessages())
            m_quit = true;
        if (m_created && WaitHook())
            WaitHook()(m_box);
        return !m_quit && !m_box.Cancelled();
    }

private:
    CNetWaitBox m_box;
    bool m_created = false;
    bool m_quit = false;
    std::vector<std::pair<HWND, bool>> m_held; // window, and whether it was disabled before
};

} // namespace

void SetNetWaitHookForTests(std::function<void(CDialog& box)> hook)
{
    WaitHook() = std::move(hook);
}

NetReply ExchangeWithWaitBox(NetRequest& request, const NetSettings& settings, const std::string& text)
{
    CShownWaitBox shown(text);
    request.keepAlive = [&] { return shown.Wait(); };
    if (shown.Created())
        request.progress = [&](uint64_t done, uint64_t total) {
            shown.Box().ShowProgress(done, total);
            return shown.Wait();
        };
    NetReply reply = NetExchange(request, settings);
    request.keepAlive = nullptr;
    request.progress = nullptr;
    return reply;
}

bool RunInWaitBox(const WaitBoxJob& job)
{
    CShownWaitBox shown(job.text ? job.text() : std::string());
    for (;;) {
        if (!shown.Wait())
            return false;
        if (!job.step())
            return true;
        if (shown.Created()) {
            if (job.text)
                shown.Box().ShowText(job.text());
            if (job.progress) {
                const auto [done, total] = job.progress();
                shown.Box().ShowProgress(done, total);
            }
        }
    }
}

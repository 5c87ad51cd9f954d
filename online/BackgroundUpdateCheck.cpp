#include "online/BackgroundUpdateCheck.h"

#include "platform/framework/WinApp.h"

namespace {

CBackgroundUpdateCheck* g_running = nullptr;

} // namespace

bool CBackgroundUpdateCheck::Start(std::unique_ptr<CProgramFetch> fetch,
                                   std::function<void(const CProgramFetch&)> ended)
{
    if (g_running)
        return false;
    auto* check = new CBackgroundUpdateCheck;
    check->m_fetch = std::move(fetch);
    check->m_ended = std::move(ended);
    // Hidden and owned by the main frame, it goes when the frame goes.
    if (!check->CreateEx(0, nullptr, "Update check", WS_POPUP, CRect(0, 0, 0, 0), AfxGetMainWnd(), 0)) {
        delete check;
        return false;
    }
    g_running = check;
    check->SetTimer(1, kStepMs);
    return true;
}

bool CBackgroundUpdateCheck::IsRunning()
{
    return g_running != nullptr;
}

void CBackgroundUpdateCheck::Stop()
{
    if (g_running)
        g_running->DestroyWindow();
}

CBackgroundUpdateCheck::~CBackgroundUpdateCheck()
{
    if (g_running == this)
        g_running = nullptr;
}

void CBackgroundUpdateCheck::OnTimer(UINT_PTR)
{
    if (!m_fetch || m_fetch->Step(0))
        return;
    KillTimer(1);
    // The window goes first, so that what the end shows (a message) finds no check
    // running; the fetch and the callback live on until then.
    std::unique_ptr<CProgramFetch> fetch = std::move(m_fetch);
    std::function<void(const CProgramFetch&)> ended = std::move(m_ended);
    DestroyWindow(); // deletes this
    if (ended)
        ended(*fetch);
}

void CBackgroundUpdateCheck::OnDestroy()
{
    KillTimer(1);
    g_running = nullptr;
    m_fetch.reset(); // a fetch still running is cancelled: nothing written or run
    CWnd::OnDestroy();
}

void CBackgroundUpdateCheck::PostNcDestroy()
{
    delete this;
}

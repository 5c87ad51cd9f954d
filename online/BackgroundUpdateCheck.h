#pragma once
// The automatic update check at start-up, run while the user works: a hidden window
// owned by the main frame steps the fetch (online/ProgramFetch.h) on a timer, so the
// program's windows are never held, whatever the server does (a silent server, one that
// trickles, a name that takes long to look up). The check ends with the main frame (the
// program closing) or when the user asks for a check of his own; either way nothing is
// written or run.

#include "online/ProgramFetch.h"
#include "platform/window/Wnd.h"

#include <functional>
#include <memory>

class CBackgroundUpdateCheck : public CWnd
{
public:
    // How often the fetch goes on; each step waits for nothing.
    static constexpr UINT kStepMs = 20;

    // Starts stepping the fetch unless a check runs already (false); ended gets the
    // fetch once it has ended by itself.
    static bool Start(std::unique_ptr<CProgramFetch> fetch, std::function<void(const CProgramFetch&)> ended);
    static bool IsRunning();
    // Ends a running check at once.
    static void Stop();

protected:
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    CBackgroundUpdateCheck() = default;
    ~CBackgroundUpdateCheck() override;

    std::unique_ptr<CProgramFetch> m_fetch;
    std::function<void(const CProgramFetch&)> m_ended;
};

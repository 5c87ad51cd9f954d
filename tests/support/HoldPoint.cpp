/*
 * Two flags under one mutex carry the handshake between the held thread and the test. Both are set
 * once and stay set, so a point serves for a single hold.
 */
#include "tests/support/HoldPoint.h"

#include <thread>

void HoldPoint::Hold()
{
    std::unique_lock lock(m_mutex);
    m_held = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_letGo; });
}

bool HoldPoint::WaitUntilHeld(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_held; });
}

void HoldPoint::LetGo()
{
    {
        std::lock_guard lock(m_mutex);
        m_letGo = true;
    }
    m_changed.notify_all();
}

bool DoneWhileHeld(HoldPoint& point, const std::function<void()>& work, std::chrono::milliseconds limit)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false, gaveUp = false;
    // Work that waits for the held thread would block for ever, so this thread opens the point
    // once the limit has passed.
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!changed.wait_for(lock, limit, [&] { return done; })) {
            gaveUp = true;
            point.LetGo();
        }
    });
    work();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    changed.notify_all();
    watchdog.join();
    point.LetGo();
    // The join has ended the other user of gaveUp, so it is read without the lock.
    return !gaveUp;
}

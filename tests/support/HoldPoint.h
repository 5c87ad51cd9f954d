#pragma once
// A thread of the code under test held at a point (a hook it calls: a decode, a flush)
// until the test lets it go, so that the test can see what the other threads can do
// meanwhile without waiting for it.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class HoldPoint
{
public:
    // Called on the thread to hold: says it is there and waits until let go (at once
    // once the point has been let go).
    void Hold();
    // Waits until a thread is held here; false when none came within the limit.
    bool WaitUntilHeld(std::chrono::milliseconds limit = std::chrono::seconds(10));
    void LetGo();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_letGo = false;
};

// Runs work on the calling thread while point holds another, then lets the point go.
// True when work was done while the other thread was still held; when it waits for
// that thread instead, the point is let go after the limit, so that the test ends and
// says so (false).
bool DoneWhileHeld(HoldPoint& point, const std::function<void()>& work,
                   std::chrono::milliseconds limit = std::chrono::seconds(5));

#pragma once
// The desktop's opener (xdg-open) played by a script of the test's own: first on PATH
// while a StandInOpener lives, it notes its arguments and then runs the shell lines the
// test gives it ("exit 3": no program takes the target; "sleep 1; exit 3": it takes a
// second to find none). And waiting, with the event loop running, for what the opener's
// end brings.

#include <chrono>
#include <functional>
#include <string>

class StandInOpener
{
public:
    explicit StandInOpener(const std::string& script);
    ~StandInOpener();
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // What the next runs do after noting their arguments.
    void SetScript(const std::string& script);
    // The arguments of every run so far, each followed by '|'.
    std::string Arguments() const;

private:
    std::string m_program;
    std::string m_noted;
    std::string m_savedPath;
};

// Handles the waiting messages until done() or until limit has passed; done()'s answer.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// The processes this one started that have not been reaped, running or ended (zombies).
int UnreapedChildren();

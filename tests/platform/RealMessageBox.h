#pragma once
// Works the toolkit's real message box that the code under test shows next.

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

// Looks for the box every 30 ms, up to 100 times, from the box's own message loop, and
// hands it to work once it is up (which answers it); noBox runs if it never shows.
// Call it before the code that shows the box; keep the object until that code returns.
class WhenMessageBoxShows
{
public:
    WhenMessageBoxShows(std::function<void(QMessageBox*)> work, std::function<void()> noBox = {})
        : m_work(std::move(work)), m_noBox(std::move(noBox))
    {
        Look(100);
    }

private:
    void Look(int triesLeft)
    {
        QTimer::singleShot(30, &m_timers, [this, triesLeft] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box)
                m_work(box);
            else if (triesLeft > 0)
                Look(triesLeft - 1);
            else if (m_noBox)
                m_noBox();
        });
    }

    std::function<void(QMessageBox*)> m_work;
    std::function<void()> m_noBox;
    QObject m_timers;
};

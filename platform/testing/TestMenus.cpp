// The menu bar as a person uses it: what it shows and choosing its commands.

#include "platform/testing/TestInput.h"

#include "platform/system/Text.h"
#include "platform/window/WndInternal.h"
#include "platform/window/WndWidgets.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

std::string PlainMenuText(const QString& text)
{
    std::string t = StripMnemonics(FromQt(text));
    if (const size_t tab = t.find('\t'); tab != std::string::npos)
        t.erase(tab);
    return Trim(t);
}

QMenuBar* MenuBarOf(CWnd& frame)
{
    auto* widget = dynamic_cast<WndFrameWidget*>(FrameWidget(&frame));
    return widget ? qobject_cast<QMenuBar*>(widget->NonClientTop()) : nullptr;
}

} // namespace

std::vector<std::string> MenuBarTitles(CWnd& frame)
{
    std::vector<std::string> out;
    if (QMenuBar* bar = MenuBarOf(frame)) {
        for (QAction* a : bar->actions())
            out.push_back(PlainMenuText(a->text()));
    }
    return out;
}

namespace {

// The entry at the end of path, each popup on the way opened (its owner updates its
// entries, which are then read afresh); null when a step is missing or greyed.
QAction* FindMenuEntry(CWnd& frame, const std::vector<std::string>& path, MenuEntryState& state)
{
    state = MenuEntryState::Missing;
    QMenuBar* bar = MenuBarOf(frame);
    if (!bar || path.empty())
        return nullptr;
    QList<QAction*> actions = bar->actions();
    for (size_t level = 0; level < path.size(); ++level) {
        QAction* found = nullptr;
        for (QAction* a : actions) {
            if (!a->isSeparator() && EqualsNoCase(PlainMenuText(a->text()), path[level]))
                found = a;
        }
        if (!found)
            return nullptr;
        if (level + 1 == path.size()) {
            if (found->menu())
                return nullptr;
            state = found->isEnabled() ? MenuEntryState::Chosen : MenuEntryState::Disabled;
            return found;
        }
        QMenu* menu = found->menu();
        if (!menu)
            return nullptr;
        if (!found->isEnabled()) {
            state = MenuEntryState::Disabled;
            return nullptr;
        }
        emit menu->aboutToShow();
        actions = menu->actions();
    }
    return nullptr;
}

} // namespace

MenuEntryState SimulateMenuCommand(CWnd& frame, const std::vector<std::string>& path)
{
    MenuEntryState state = MenuEntryState::Missing;
    QAction* entry = FindMenuEntry(frame, path, state);
    if (entry && state == MenuEntryState::Chosen)
        entry->trigger();
    return state;
}

std::string MenuEntryKeyText(CWnd& frame, const std::vector<std::string>& path)
{
    MenuEntryState state = MenuEntryState::Missing;
    QAction* entry = FindMenuEntry(frame, path, state);
    if (!entry)
        return {};
    const std::string text = FromQt(entry->text());
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : Trim(text.substr(tab + 1));
}

std::vector<std::string> OpenMenuByKeyboard(CWnd& frame, char letter)
{
    std::vector<std::string> entries;
    QMenuBar* bar = MenuBarOf(frame);
    if (!bar)
        return entries;
    // Alt and the title's underlined letter, as the bar takes them: it opens the popup.
    const QString text(QChar(letter).toLower());
    QKeyEvent press(QEvent::KeyPress, QChar(letter).toUpper().unicode(), Qt::AltModifier, text);
    QApplication::sendEvent(bar, &press);
    QAction* active = bar->activeAction();
    QMenu* menu = active ? active->menu() : nullptr;
    if (!menu || !menu->isVisible())
        return entries;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator())
            entries.push_back(PlainMenuText(a->text()) + (a->menu() ? " >" : ""));
    }
    menu->hide();
    return entries;
}

std::string OpenMenuTitle(CWnd& frame)
{
    QMenuBar* bar = MenuBarOf(frame);
    QAction* active = bar ? bar->activeAction() : nullptr;
    QMenu* menu = active ? active->menu() : nullptr;
    return menu && menu->isVisible() ? PlainMenuText(active->text()) : std::string();
}

void CloseOpenMenu(CWnd& frame)
{
    QMenuBar* bar = MenuBarOf(frame);
    QAction* active = bar ? bar->activeAction() : nullptr;
    if (QMenu* menu = active ? active->menu() : nullptr)
        menu->hide();
}

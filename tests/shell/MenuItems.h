#pragma once
// The commands of the main frame's menus as a person finds them: each item's path of
// titles as shown (without '&' and the shortcut's text) and its command, for the tests
// that choose every one of them.

#include "platform/framework/Menu.h"

#include <cctype>
#include <string>
#include <vector>

struct MenuItemPath
{
    std::vector<std::string> path;
    UINT id;
};

// An item's text as the menu shows it: no mnemonic mark ("&&" is one '&'), no shortcut.
inline std::string ShownMenuText(const std::string& text)
{
    std::string out;
    const std::string item = text.substr(0, text.find('\t'));
    for (size_t i = 0; i < item.size(); ++i) {
        if (item[i] != '&')
            out += item[i];
        else if (i + 1 < item.size() && item[i + 1] == '&')
            out += item[++i];
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The letter an item's text marks with '&' (0 when none), lower case.
inline char MenuMnemonic(const std::string& text)
{
    const std::string item = text.substr(0, text.find('\t'));
    for (size_t i = 0; i + 1 < item.size(); ++i) {
        if (item[i] != '&')
            continue;
        if (item[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(item[i + 1])));
        ++i;
    }
    return 0;
}

// Every command item of the menu and its submenus, in menu order.
inline void CollectMenuItems(CMenu& menu, const std::vector<std::string>& path, std::vector<MenuItemPath>& items)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const std::string text = ShownMenuText(menu.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION));
        if (CMenu* sub = menu.GetSubMenu(i)) {
            auto inner = path;
            inner.push_back(text);
            CollectMenuItems(*sub, inner, items);
        } else if (const UINT id = menu.GetMenuItemID(i); id != 0 && !text.empty()) {
            auto whole = path;
            whole.push_back(text);
            items.push_back({whole, id});
        }
    }
}

// "File > Save As".
inline std::string JoinedMenuPath(const std::vector<std::string>& path)
{
    std::string out;
    for (const std::string& part : path)
        out += (out.empty() ? "" : " > ") + part;
    return out;
}

#include "platform/framework/Menu.h"

#include "platform/framework/MenuInternal.h"
#include "platform/framework/Resources.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndInternal.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <memory>

// ---- The menus ----

struct MenuItem
{
    UINT flags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED, MFT_RADIOCHECK, MF_DEFAULT
    UINT id = 0;
    HMENU popup = nullptr;
    std::string text;
};

struct MenuData
{
    HMENU handle = nullptr;
    bool popup = false;
    std::vector<MenuItem> items;
    std::unique_ptr<CMenu> object; // what FromHandle and GetSubMenu hand out
};

struct MenuAccess
{
    static void Set(CMenu& menu, HMENU handle) { menu.m_hMenu = handle; }
};

namespace {

std::map<HMENU, std::unique_ptr<MenuData>>& Menus()
{
    static std::map<HMENU, std::unique_ptr<MenuData>> menus;
    return menus;
}

MenuData* DataOf(HMENU menu)
{
    auto it = Menus().find(menu);
    return it == Menus().end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popup)
{
    static uintptr_t next = 0x20000;
    next += 0x10;
    auto handle = reinterpret_cast<HMENU>(next);
    auto data = std::make_unique<MenuData>();
    data->handle = handle;
    data->popup = popup;
    data->object = std::make_unique<CMenu>();
    MenuAccess::Set(*data->object, handle);
    Menus()[handle] = std::move(data);
    return handle;
}

void Destroy(HMENU menu)
{
    MenuData* data = DataOf(menu);
    if (!data)
        return;
    for (auto& item : data->items) {
        if (item.popup)
            Destroy(item.popup);
    }
    MenuAccess::Set(*data->object, nullptr);
    Menus().erase(menu);
}

HMENU Build(const std::vector<MenuTemplateItem>& items, bool popup)
{
    HMENU handle = NewMenu(popup);
    for (const auto& t : items) {
        MenuItem item;
        item.flags = t.flags;
        item.id = t.id;
        item.text = t.text;
        if (t.flags & MF_POPUP)
            item.popup = Build(t.items, true);
        DataOf(handle)->items.push_back(std::move(item));
    }
    return handle;
}

// The entry of a position (MF_BYPOSITION) or of a command id, searched in popups too.
struct Found
{
    MenuData* menu = nullptr;
    size_t index = 0;
};

Found FindItem(MenuData* data, UINT position, UINT flags)
{
    if (!data)
        return {};
    if (flags & MF_BYPOSITION) {
        if (position < data->items.size())
            return {data, position};
        return {};
    }
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& item = data->items[i];
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == position)
            return {data, i};
    }
    for (auto& item : data->items) {
        if (item.popup) {
            Found f = FindItem(DataOf(item.popup), position, flags);
            if (f.menu)
                return f;
        }
    }
    return {};
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, const std::string& text)
{
    MenuItem item;
    item.flags = flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK |
                          MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    item.text = text;
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
        if (MenuData* sub = DataOf(item.popup))
            sub->popup = true;
    } else if (!(flags & MF_SEPARATOR)) {
        item.id = static_cast<UINT>(idOrPopup);
    }
    return item;
}

std::string TextForUser(const std::string& text)
{
    return StripMnemonics(text);
}

void Describe(const MenuData* data, const std::string& prefix, std::vector<std::string>& out)
{
    for (const auto& item : data->items) {
        if (item.flags & MF_SEPARATOR)
            continue;
        if (item.popup) {
            if (const MenuData* sub = DataOf(item.popup))
                Describe(sub, prefix + TextForUser(item.text) + " > ", out);
            continue;
        }
        std::string t = TextForUser(item.text);
        if (const size_t tab = t.find('\t'); tab != std::string::npos)
            t.erase(tab);
        out.push_back(prefix + t + "\t" + std::to_string(item.id));
    }
}

// The commands of a menu and its submenus that stand greyed or disabled.
void CollectGreyed(const MenuData* data, std::vector<UINT>& out)
{
    for (const auto& item : data->items) {
        if (item.popup) {
            if (const MenuData* sub = DataOf(item.popup))
                CollectGreyed(sub, out);
        } else if (!(item.flags & MF_SEPARATOR) && (item.flags & (MF_GRAYED | MF_DISABLED))) {
            out.push_back(item.id);
        }
    }
}

} // namespace

// ---- CMenu ----

CMenu::CMenu() = default;

CMenu::~CMenu()
{
    if (m_owned && m_hMenu)
        Destroy(m_hMenu);
}

bool CMenu::CreateMenu()
{
    if (m_hMenu)
        return false;
    m_hMenu = NewMenu(false);
    m_owned = true;
    return true;
}

bool CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return false;
    m_hMenu = NewMenu(true);
    m_owned = true;
    return true;
}

bool CMenu::LoadMenu(UINT id)
{
    if (m_hMenu)
        return false;
    const MenuTemplate* t = FindMenuTemplate(static_cast<int>(id));
    if (!t)
        return false;
    m_hMenu = Build(t->items, false);
    m_owned = true;
    return true;
}

bool CMenu::DestroyMenu()
{
    if (!m_hMenu || !DataOf(m_hMenu))
        return false;
    Destroy(m_hMenu);
    m_hMenu = nullptr;
    m_owned = false;
    return true;
}

bool CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !DataOf(menu))
        return false;
    m_hMenu = menu;
    m_owned = true;
    return true;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    m_owned = false;
    return h;
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    MenuData* data = DataOf(menu);
    return data ? data->object.get() : nullptr;
}

int CMenu::GetMenuItemCount() const
{
    const MenuData* data = DataOf(m_hMenu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int position) const
{
    const MenuData* data = DataOf(m_hMenu);
    if (!data || position < 0 || static_cast<size_t>(position) >= data->items.size())
        return 0xFFFFFFFF;
    const MenuItem& item = data->items[static_cast<size_t>(position)];
    if (item.popup)
        return 0xFFFFFFFF;
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

UINT CMenu::GetMenuState(UINT position, UINT flags) const
{
    Found f = FindItem(DataOf(m_hMenu), position, flags);
    if (!f.menu)
        return 0xFFFFFFFF;
    const MenuItem& item = f.menu->items[f.index];
    UINT state =
        item.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK);
    if (item.popup) {
        const MenuData* sub = DataOf(item.popup);
        state |= (sub ? static_cast<UINT>(sub->items.size()) & 0xFF : 0) << 8;
    }
    return state;
}

int CMenu::GetMenuString(UINT position, std::string& text, UINT flags) const
{
    Found f = FindItem(DataOf(m_hMenu), position, flags);
    text = f.menu ? f.menu->items[f.index].text : std::string();
    return static_cast<int>(text.size());
}

std::string CMenu::GetMenuString(UINT position, UINT flags) const
{
    std::string text;
    GetMenuString(position, text, flags);
    return text;
}

CMenu* CMenu::GetSubMenu(int position) const
{
    const MenuData* data = DataOf(m_hMenu);
    if (!data || position < 0 || static_cast<size_t>(position) >= data->items.size())
        return nullptr;
    return FromHandle(data->items[static_cast<size_t>(position)].popup);
}

bool CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, const std::string& text)
{
    MenuData* data = DataOf(m_hMenu);
    if (!data || ((flags & MF_POPUP) && !DataOf(reinterpret_cast<HMENU>(idOrPopup))))
        return false;
    data->items.push_back(MakeItem(flags, idOrPopup, text));
    return true;
}

bool CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const std::string& text)
{
    MenuData* data = DataOf(m_hMenu);
    if (!data || ((flags & MF_POPUP) && !DataOf(reinterpret_cast<HMENU>(idOrPopup))))
        return false;
    if (flags & MF_BYPOSITION) {
        // A position past the end appends, as the platform does with -1.
        const size_t at = position >= data->items.size() ? data->items.size() : position;
        data->items.insert(data->items.begin() + static_cast<ptrdiff_t>(at), MakeItem(flags, idOrPopup, text));
        return true;
    }
    Found f = FindItem(data, position, flags);
    if (!f.menu)
        return false;
    f.menu->items.insert(f.menu->items.begin() + static_cast<ptrdiff_t>(f.index), MakeItem(flags, idOrPopup, text));
    return true;
}

bool CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, const std::string& text)
{
    Found f = FindItem(DataOf(m_hMenu), position, flags);
    if (!f.menu)
        return false;
    MenuItem& item = f.menu->items[f.index];
    if (item.popup && item.popup != reinterpret_cast<HMENU>(idOrPopup))
        Destroy(item.popup);
    item = MakeItem(flags, idOrPopup, text);
    return true;
}

bool CMenu::RemoveMenu(UINT position, UINT flags)
{
    Found f = FindItem(DataOf(m_hMenu), position, flags);
    if (!f.menu)
        return false;
    f.menu->items.erase(f.menu->items.begin() + static_cast<ptrdiff_t>(f.index));
    return true;
}

bool CMenu::DeleteMenu(UINT position, UINT flags)
{
    Found f = FindItem(DataOf(m_hMenu), position, flags);
    if (!f.menu)
        return false;
    HMENU popup = f.menu->items[f.index].popup;
    f.menu->items.erase(f.menu->items.begin() + static_cast<ptrdiff_t>(f.index));
    if (popup)
        Destroy(popup);
    return true;
}

namespace {

// Sets the state bits of mask on an entry to those of value; the previous bits, or
// 0xFFFFFFFF when there is no such entry.
UINT SetItemState(HMENU menu, UINT position, UINT flags, UINT mask, UINT value)
{
    Found f = FindItem(DataOf(menu), position, flags);
    if (!f.menu)
        return 0xFFFFFFFF;
    MenuItem& item = f.menu->items[f.index];
    const UINT old = item.flags & mask;
    item.flags = (item.flags & ~mask) | (value & mask);
    return old;
}

} // namespace

UINT CMenu::EnableMenuItem(UINT position, UINT enable)
{
    return SetItemState(m_hMenu, position, enable, MF_GRAYED | MF_DISABLED, enable);
}

UINT CMenu::CheckMenuItem(UINT position, UINT check)
{
    return SetItemState(m_hMenu, position, check, MF_CHECKED, check);
}

bool CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags)
{
    MenuData* data = DataOf(m_hMenu);
    if (!data)
        return false;
    bool found = false;
    if (flags & MF_BYPOSITION) {
        for (UINT i = first; i <= last && i < data->items.size(); ++i) {
            MenuItem& e = data->items[i];
            e.flags = i == item ? (e.flags | MF_CHECKED | MFT_RADIOCHECK) : (e.flags & ~MF_CHECKED);
            found |= i == item;
        }
        return found;
    }
    for (auto& e : data->items) {
        if (e.popup || (e.flags & MF_SEPARATOR) || e.id < first || e.id > last)
            continue;
        e.flags = e.id == item ? (e.flags | MF_CHECKED | MFT_RADIOCHECK) : (e.flags & ~MF_CHECKED);
        found |= e.id == item;
    }
    return found;
}

bool CMenu::SetDefaultItem(UINT position, bool byPosition)
{
    MenuData* data = DataOf(m_hMenu);
    if (!data)
        return false;
    for (auto& e : data->items)
        e.flags &= ~MF_DEFAULT;
    Found f = FindItem(data, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!f.menu)
        return false;
    f.menu->items[f.index].flags |= MF_DEFAULT;
    return true;
}

std::vector<std::string> CMenu::DescribeItems() const
{
    std::vector<std::string> out;
    if (const MenuData* data = DataOf(m_hMenu))
        Describe(data, "", out);
    return out;
}

// ---- The toolkit's menus ----

namespace {

// Sends WM_INITMENUPOPUP for a popup about to open, so that its owner can update the
// entries (the frame's command UI).
void PrepareToOpen(HMENU menu, CWnd* owner, UINT index)
{
    if (owner && IsWindow(owner->GetSafeHwnd()))
        owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(static_cast<WORD>(index), 0));
}

} // namespace

void FillMenu(QMenu* qmenu, HMENU menu, CWnd* owner, bool postCommands, UINT* chosen)
{
    qmenu->clear();
    const MenuData* data = DataOf(menu);
    if (!data)
        return;
    const HWND ownerHandle = owner ? owner->GetSafeHwnd() : nullptr;
    if (!qmenu->property("menuSelectHooked").toBool()) {
        // The entry under the mouse: its owner shows the command's prompt.
        qmenu->setProperty("menuSelectHooked", true);
        QObject::connect(qmenu, &QMenu::hovered, qmenu, [ownerHandle](QAction* action) {
            const UINT id = action->data().toUInt();
            const WORD flags = static_cast<WORD>(action->menu() ? MF_POPUP : action->isSeparator() ? MF_SEPARATOR : 0);
            ::SendMessage(ownerHandle, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), flags), 1);
        });
    }
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& item = data->items[i];
        if (item.flags & MF_SEPARATOR) {
            qmenu->addSeparator();
            continue;
        }
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.popup) {
            QMenu* sub = qmenu->addMenu(ToQt(item.text));
            sub->setEnabled(enabled);
            const HMENU subHandle = item.popup;
            const UINT index = static_cast<UINT>(i);
            // The entries are made as the popup opens, by mouse or keyboard: a menu
            // nobody opens costs nothing (the commands' keys are the accelerator
            // table's, which needs no menu).
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, subHandle, ownerHandle, index, postCommands, chosen] {
                CWnd* w = CWnd::FromHandle(ownerHandle);
                PrepareToOpen(subHandle, w, index);
                FillMenu(sub, subHandle, w, postCommands, chosen);
            });
            continue;
        }
        QAction* action = qmenu->addAction(ToQt(item.text));
        action->setData(item.id);
        action->setEnabled(enabled);
        if (item.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item.flags & MF_DEFAULT) {
            QFont f = action->font();
            f.setBold(true);
            action->setFont(f);
        }
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, action, [id, ownerHandle, postCommands, chosen] {
            if (chosen)
                *chosen = id;
            if (!postCommands)
                return;
            // The menu closes first; the command then goes to the window as the platform
            // sends it, after the click has been handled.
            ::PostMessage(ownerHandle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        });
    }
}

void FillMenuBar(QMenuBar* bar, HMENU menu, CWnd* owner)
{
    bar->clear();
    const MenuData* data = DataOf(menu);
    if (!data)
        return;
    const HWND ownerHandle = owner ? owner->GetSafeHwnd() : nullptr;
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& item = data->items[i];
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.flags & MF_SEPARATOR)
            continue;
        if (item.popup) {
            QMenu* sub = bar->addMenu(ToQt(item.text));
            sub->setEnabled(enabled);
            const HMENU subHandle = item.popup;
            const UINT index = static_cast<UINT>(i);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, subHandle, ownerHandle, index] {
                CWnd* w = CWnd::FromHandle(ownerHandle);
                PrepareToOpen(subHandle, w, index);
                FillMenu(sub, subHandle, w, true, nullptr);
            });
            // The menu closes: the prompt gives way to the idle message again.
            QObject::connect(sub, &QMenu::aboutToHide, sub,
                             [ownerHandle] { ::SendMessage(ownerHandle, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); });
            // Its entries are made when it opens (see FillMenu): the bar holds only the
            // titles, which are all the first window shows and all Alt+letter needs.
        } else {
            // A command on the bar itself.
            QAction* action = bar->addAction(ToQt(item.text));
            action->setEnabled(enabled);
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, action, [id, ownerHandle] {
                ::PostMessage(ownerHandle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
            });
        }
    }
}

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect*)
{
    if (!DataOf(m_hMenu) || !owner)
        return 0;
    const HWND ownerHandle = owner->GetSafeHwnd();
    PrepareToOpen(m_hMenu, owner, 0);
    ModalRequest request;
    request.kind = ModalKind::PopupMenu;
    request.window = owner;
    request.menuItems = DescribeItems();
    if (const MenuData* data = DataOf(m_hMenu))
        CollectGreyed(data, request.greyedItems);
    for (const auto& line : request.menuItems)
        request.text += (request.text.empty() ? "" : "\n") + line;
    UINT chosen = 0;
    const int result = RunModal(request, [&] {
        QMenu menu;
        FillMenu(&menu, m_hMenu, owner, false, &chosen);
        QPoint at(x, y);
        const QSize size = menu.sizeHint();
        if (flags & TPM_CENTERALIGN)
            at.rx() -= size.width() / 2;
        else if (flags & TPM_RIGHTALIGN)
            at.rx() -= size.width();
        if (flags & TPM_VCENTERALIGN)
            at.ry() -= size.height() / 2;
        else if (flags & TPM_BOTTOMALIGN)
            at.ry() -= size.height();
        menu.exec(at);
        return static_cast<int>(chosen);
    });
    // Only a command the menu offers, and only while it is enabled, can be chosen.
    const UINT id = static_cast<UINT>(result);
    Found f = id ? FindItem(DataOf(m_hMenu), id, MF_BYCOMMAND) : Found{};
    if (!f.menu || (f.menu->items[f.index].flags & (MF_GRAYED | MF_DISABLED)))
        return 0;
    if (flags & TPM_RETURNCMD)
        return id;
    if (!(flags & TPM_NONOTIFY))
        ::PostMessage(ownerHandle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return 1;
}

// ---- Command UI of menu entries ----

void CMenuCmdUI::Enable(bool on)
{
    m_enabled = on;
    m_bEnableChanged = true;
    if (m_pMenu)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void CMenuCmdUI::SetCheck(int check)
{
    m_checked = check;
    if (m_pMenu)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CMenuCmdUI::SetRadio(bool on)
{
    SetCheck(on ? 1 : 0);
}

void CMenuCmdUI::SetText(const std::string& text)
{
    m_text = text;
    m_textChanged = true;
    if (!m_pMenu)
        return;
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), m_nID,
                        text);
}

// ---- Accelerators ----

namespace {

std::map<HACCEL, std::vector<ACCEL>>& Tables()
{
    static std::map<HACCEL, std::vector<ACCEL>> tables;
    return tables;
}

HACCEL NewTable(std::vector<ACCEL> entries)
{
    static uintptr_t next = 0x30000;
    next += 0x10;
    auto handle = reinterpret_cast<HACCEL>(next);
    Tables()[handle] = std::move(entries);
    return handle;
}

} // namespace

HACCEL LoadAccelerators(int id)
{
    static std::map<int, HACCEL> loaded;
    if (auto it = loaded.find(id); it != loaded.end())
        return it->second;
    const AcceleratorTemplate* t = FindAcceleratorTemplate(id);
    if (!t)
        return nullptr;
    HACCEL handle = NewTable(t->entries);
    loaded[id] = handle;
    return handle;
}

HACCEL CreateAcceleratorTable(const std::vector<ACCEL>& entries)
{
    return NewTable(entries);
}

bool TranslateAccelerator(CWnd* wnd, HACCEL table, const MSG* msg)
{
    if (!wnd || !msg || !table)
        return false;
    auto it = Tables().find(table);
    if (it == Tables().end())
        return false;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool character = msg->message == WM_CHAR;
    if (!keyDown && !character)
        return false;
    BYTE mods = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        mods |= FSHIFT;
    if (GetKeyState(VK_CONTROL) < 0)
        mods |= FCONTROL;
    if (GetKeyState(VK_MENU) < 0)
        mods |= FALT;
    for (const ACCEL& a : it->second) {
        const bool virtualKey = (a.fVirt & FVIRTKEY) != 0;
        if (virtualKey ? !keyDown : !character)
            continue;
        if (a.key != static_cast<WORD>(msg->wParam))
            continue;
        if (virtualKey && (a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods)
            continue;
        wnd->SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return true;
    }
    return false;
}

std::string AcceleratorText(const ACCEL& a)
{
    std::string text;
    if (a.fVirt & FCONTROL)
        text += "Ctrl+";
    if (a.fVirt & FALT)
        text += "Alt+";
    if (a.fVirt & FSHIFT)
        text += "Shift+";
    if (!(a.fVirt & FVIRTKEY)) {
        text += static_cast<char>(a.key);
        return text;
    }
    if (a.key >= VK_F1 && a.key <= VK_F24)
        return text + "F" + std::to_string(a.key - VK_F1 + 1);
    switch (a.key) {
    case VK_DELETE:
        return text + "Del";
    case VK_INSERT:
        return text + "Ins";
    case VK_RETURN:
        return text + "Enter";
    case VK_ESCAPE:
        return text + "Esc";
    case VK_BACK:
        return text + "Backspace";
    case VK_TAB:
        return text + "Tab";
    case VK_SPACE:
        return text + "Space";
    case VK_HOME:
        return text + "Home";
    case VK_END:
        return text + "End";
    case VK_PRIOR:
        return text + "PgUp";
    case VK_NEXT:
        return text + "PgDn";
    case VK_LEFT:
        return text + "Left";
    case VK_RIGHT:
        return text + "Right";
    case VK_UP:
        return text + "Up";
    case VK_DOWN:
        return text + "Down";
    default:
        break;
    }
    text += static_cast<char>(a.key);
    return text;
}

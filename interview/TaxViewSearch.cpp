// The two quick ways into the interview along the top of the interview view: the Q&A
// search, whose list of search terms comes from the federal module's "QNASEARCH" entry,
// and the navigation menus that drop down from the step tabs with the site map's topics.

#include "interview/TaxView.h"

#include "core/HostShell.h"
#include "core/ModuleHelpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "interview/QnASearchEntry.h"
#include "interview/SiteMapItems.h"
#include "interview/SiteMapWnd.h"
#include "interview/preprocessor/PageContext.h"
#include "platform/draw/DC.h"
#include "platform/framework/Menu.h"
#include "platform/system/Text.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

#include <algorithm>

// ---- The Q&A search ----

LRESULT CTaxView::OnSearchTextChanged()
{
    // An open list is kept as it is, so further typing only moves its selection; the edit does
    // that itself once this message returns.
    if (m_searchList.GetSafeHwnd() || !m_searchEdit.GetSafeHwnd())
        return 1;
    const CRect edit = m_searchEdit.GetWindowRect();
    // Both rectangles are in screen coordinates. With the edit's bottom at or below the view's, no
    // room is left under it and no list opens.
    if (edit.bottom >= GetWindowRect().bottom)
        return 1;
    if (!m_searchList.Create(this, &m_searchEdit))
        return 1;
    // The edit looks at this pointer as soon as the message returns, to select the term for its
    // text, so it is set before the list is filled.
    m_searchEdit.m_pList = &m_searchList;

    std::string entry;
    CTaxModule* federal = theModuleManager.GetModule(1);
    if (federal)
        federal->GetArchive().ReadEntry("QNASEARCH", entry);
    CPageContext context;
    context.SetModuleManager(&theModuleManager);
    context.SetFormManager(federal ? federal->GetFormManager() : nullptr);
    std::string longest;
    for (const QnASearchPair& pair : ReadQnASearchEntry(entry)) {
        std::string term;
        context.Preprocess(term, pair.term.c_str());
        // Trimmed after the preprocessing, so that a term that expands to nothing but blanks
        // counts as empty below.
        term = Trim(term);
        const std::string target = Trim(pair.target);
        std::string script;
        std::string question;
        // A target that names no question the program may read is left out.
        if (term.empty() || target.empty() || !SplitQnASearchTarget(target, script, question))
            continue;
        // The first pair of a term wins.
        if (m_searchList.FindStringExact(-1, term) >= 0)
            continue;
        // Length is counted in characters, and only terms the list really took are compared.
        if (m_searchList.AddTerm(term, target) >= 0 && term.size() > longest.size())
            longest = term;
    }

    // As wide as the longest term in the list's font, measured on the main window.
    int width = 200;
    CWnd* main = CWnd::FromHandle(HostShell().GetMainWindow());
    CWnd* measuring = main ? main : this;
    if (CDC* dc = measuring->GetDC()) {
        CFont* old = dc->SelectObject(m_searchList.GetFont());
        // The 21 pixels are room beyond the text: a longest term 150 pixels wide gives a list of
        // 171. The 200 set above stays only when no device context can be had.
        width = dc->GetTextExtent(longest).cx + 21;
        // The list's font must be out of the device context before it is released, since the list
        // deletes that font when it closes.
        dc->SelectObject(old);
        measuring->ReleaseDC(dc);
    }
    // The right edges of list and edit line up, and a longer term widens the list to the left:
    // with the edit's right edge at 600 and a width of 171, the list starts at 429.
    CRect place(edit.right - width, edit.bottom, edit.right, edit.bottom + 200);
    ScreenToClient(&place);
    // The list was created hidden and appears only here, filled and sized. It must not be
    // activated, or the typing would lose the focus.
    m_searchList.SetWindowPos(&CWnd::wndTop, place.left, place.top, place.Width(), place.Height(),
                              SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return 1;
}

LRESULT CTaxView::OnSearchItemChosen(const char* target)
{
    std::string script;
    std::string question;
    // The target is checked before the active entry is committed, so a bad target changes nothing.
    // An entry that cannot be committed keeps the user on the page.
    if (!target || !SplitQnASearchTarget(target, script, question) || !AppServices().CommitActiveEntry())
        return 1;
    CTaxModule* federal = theModuleManager.GetModule(1);
    // The flags are set before the request is sent, because the message is handled before
    // SendMessage returns.
    SetFlagField(federal, "LEStopTopics", 1);
    SetFlagField(federal, "FromStepCombo", 1);
    SetFlagField(federal, "ShowTopics", 1);
    SetFlagField(federal, "EFAlerted", 1);
    SetFlagField(federal, "EFByPass", 0);
    QuestionRecord request;
    request.m_bCompiled = 1;
    request.m_strScript = script;
    request.m_strName = question;
    // The request lives on this stack frame: its address is good only until SendMessage returns.
    SendMessage(UWM_GOTOQUESTION, kGoToQuestionReplace, reinterpret_cast<LPARAM>(&request));
    return 1;
}

// ---- The navigation menus ----

void CTaxView::CloseNavMenu()
{
    if (m_navMenu.GetSafeHwnd())
        m_navMenu.DestroyMenuTree();
}

LRESULT CTaxView::OnButtonHover(CDIBButton* button, LPARAM held)
{
    if (Settings().GetSettingInt("DATA", "SHOWNAVMENUS", 1) == 0)
        return 1;
    const bool open = m_navMenu.GetSafeHwnd() != nullptr;
    // Three cases count from here on: closed and held opens the tab's menu, open and not held may
    // close it, closed and not held forgets the last step.
    if (!open && held) {
        m_searchList.Close();
        int step = 0;
        for (int n = 1; n <= kStepCount; ++n)
            if (button == &GetStepTab(n))
                step = n;
        // Zero means that the button is none of the step tabs, whose numbers start at 1.
        if (!step)
            return 1;
        const CRect tab = button->GetWindowRect();
        const BOOL checked = button->GetCheck();
        const int before = m_navMenu.GetTag();
        m_navMenu.SetTag(step);
        // The tag remembers the step last tried, so repeated calls for the same held tab do not
        // open its menu again. It has to return to 0 first, which happens when the hover ends or
        // an item is chosen.
        if (step == before)
            return 1;
        if (!m_navMenu.Create(tab.left, tab.top, this, checked, button, this))
            return 1;
        // Set again after Create, so the tag names this step whatever Create leaves in it.
        m_navMenu.SetTag(step);
        CSiteMapWnd* siteMap = GetSiteMap();
        HTREEITEM root = siteMap ? siteMap->GetStepItem(step) : nullptr;
        if (root) {
            CTreeCtrl& tree = siteMap->GetTree();
            // The step's own item is not shown; its children become the top level of the menu.
            if (HTREEITEM first = tree.GetChildItem(root))
                BuildNavMenu(tree, first, *siteMap, m_navMenu, checked);
        }
        if (step == 4) {
            // OnNavMenuCommand recognises these two entries by their exact text, so the wording
            // must change in both places and in OpenStepMenu.
            m_navMenu.AddItem("Install State", FALSE);
            if (theModuleManager.GetModuleCount() > 1)
                m_navMenu.AddItem("Select State", FALSE);
        }
        if (m_navMenu.GetItemCount() == 0) {
            // A step without topics drops nothing (an empty menu is a bare frame).
            m_navMenu.DestroyMenuTree();
            return 1;
        }
        m_navMenu.ShowAt(tab.left, tab.bottom);
        button->SetAttachedPopup(&m_navMenu);
        return 1;
    }
    if (open && !held) {
        CPoint cursor;
        GetCursorPos(&cursor);
        // Moving from the tab into the menu also ends the hover, so the menu goes only when the
        // cursor is outside it.
        if (!m_navMenu.HoldsPoint(cursor)) {
            m_navMenu.SetTag(0);
            m_navMenu.DestroyMenuTree();
        }
        return 1;
    }
    if (!open && !held)
        m_navMenu.SetTag(0);
    return 1;
}

// Adds item and the siblings after it, and calls itself for the children of each branch; a null
// item adds nothing.
void CTaxView::BuildNavMenu(CTreeCtrl& tree, HTREEITEM item, const CSiteMapWnd& siteMap, CNavMenu& menu, BOOL dark)
{
    for (; item; item = tree.GetNextSiblingItem(item)) {
        const std::string text = siteMap.GetItemText(item);
        const std::string check = SiteMapItemField(text, 6);
        // The topic's check mark comes from a field reference: the sixth field of its text with
        // ".1" added, read together with the second. No sixth field means no mark.
        const int done = check.empty() ? 0 : GetFieldRefValue(check + ".1", SiteMapItemField(text, 2));
        if (HTREEITEM child = tree.GetChildItem(item)) {
            auto submenu = std::make_unique<CNavMenu>();
            // A branch whose submenu cannot be created is left out with all its topics, and the
            // walk goes on with the next sibling.
            if (!submenu->Create(0, 0, &menu, dark, nullptr, nullptr))
                continue;
            BuildNavMenu(tree, child, siteMap, *submenu, dark);
            menu.AddItem(text, done ? TRUE : FALSE, std::move(submenu));
        } else {
            menu.AddItem(text, done ? TRUE : FALSE);
        }
    }
}

namespace {

// The first command id of a step's topic menu opened by the keyboard (one per entry).
constexpr UINT kFirstStepMenuCommand = 0xE100;

// A menu caption shows '&' as itself.
std::string MenuCaption(const std::string& text)
{
    // For example, "Q&A" becomes "Q&&A"; a single '&' would underline the next letter instead.
    std::string caption;
    for (char c : text) {
        if (c == '&')
            caption += '&';
        caption += c;
    }
    return caption;
}

} // namespace

// Walks the site map as BuildNavMenu does, but puts the full text of each leaf into entries, which
// all levels share. A leaf's command id is the first id plus its index, so the third leaf gets
// 0xE102 at whatever depth it lies.
void CTaxView::BuildStepMenu(CTreeCtrl& tree, HTREEITEM item, const CSiteMapWnd& siteMap, CMenu& menu,
                             std::vector<std::string>& entries)
{
    for (; item; item = tree.GetNextSiblingItem(item)) {
        const std::string text = siteMap.GetItemText(item);
        const std::string check = SiteMapItemField(text, 6);
        const bool done = !check.empty() && GetFieldRefValue(check + ".1", SiteMapItemField(text, 2)) != 0;
        std::string caption = SiteMapItemField(text, 3);
        if (caption.empty())
            caption = text;
        if (HTREEITEM child = tree.GetChildItem(item)) {
            CMenu submenu;
            if (!submenu.CreatePopupMenu())
                continue;
            BuildStepMenu(tree, child, siteMap, submenu, entries);
            // Detach hands the submenu to its parent, which destroys it with itself; otherwise the
            // local CMenu would destroy it at the end of this block.
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.Detach()), MenuCaption(caption));
        } else {
            // The full text is kept beside the shorter caption because OnNavMenuCommand needs it
            // to open the item.
            entries.push_back(text);
            menu.AppendMenu(MF_STRING | (done ? MF_CHECKED : MF_UNCHECKED),
                            kFirstStepMenuCommand + static_cast<UINT>(entries.size() - 1), MenuCaption(caption));
        }
    }
}

void CTaxView::OpenStepMenu(int step)
{
    // The topics the mouse finds in the step's navigation menu, as a menu of the
    // platform's that the keyboard works (arrows, Enter, Esc), under the tab.
    CloseNavMenu();
    m_searchList.Close();
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    std::vector<std::string> entries;
    CSiteMapWnd* siteMap = GetSiteMap();
    if (HTREEITEM root = siteMap ? siteMap->GetStepItem(step) : nullptr) {
        CTreeCtrl& tree = siteMap->GetTree();
        BuildStepMenu(tree, tree.GetChildItem(root), *siteMap, menu, entries);
    }
    if (step == 4) {
        for (const char* command : {"Install State", "Select State"}) {
            if (std::string(command) == "Select State" && theModuleManager.GetModuleCount() <= 1)
                continue;
            entries.push_back(command);
            menu.AppendMenu(MF_STRING, kFirstStepMenuCommand + static_cast<UINT>(entries.size() - 1), command);
        }
    }
    // Branches add no entries of their own, so a menu of empty branches counts as empty too.
    if (entries.empty()) {
        MessageBeep(0); // a step without topics has no menu
        return;
    }
    CDIBButton& tab = GetStepTab(step);
    const CRect place = tab.GetWindowRect();
    // The menu runs its own message loop, in which this view can be destroyed. The handle is kept
    // in a local so that the check after it touches no member.
    const HWND self = GetSafeHwnd();
    const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD, place.left, place.bottom, this);
    if (!IsWindow(self))
        return;
    // The result is the command id, or 0 when the menu was dismissed, which falls below the range.
    // 0xE102 picks entries[2].
    if (chosen >= kFirstStepMenuCommand && chosen < kFirstStepMenuCommand + entries.size()) {
        OnNavMenuCommand(entries[chosen - kFirstStepMenuCommand].c_str());
    } else if (tab.GetSafeHwnd()) {
        tab.SetFocus(); // Esc: the keyboard stays on the tab
    }
}

LRESULT CTaxView::OnNavMenuCommand(const char* text)
{
    if (!text || !*text)
        return 1;
    // The text belongs to the menu, which goes now.
    const std::string item = text;
    // With the tag at 0, hovering over the same tab can open its menu again.
    m_navMenu.SetTag(0);
    CloseNavMenu();
    if (item == "Install State")
        SendToMainWindow(ID_STATE_INSTALL);
    else if (item == "Select State")
        SendToMainWindow(ID_STATE_SELECT);
    else if (CSiteMapWnd* siteMap = GetSiteMap())
        siteMap->OpenItem(item);
    return 1;
}

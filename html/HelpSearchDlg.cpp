/*
 * Runs a modal phrase search over the help sets and follows the link of the topic the user picks.
 * ShowHelpSearch copies the state kept from the last search into the dialog, and OnInitDialog
 * fills the controls from it. OnSearch gathers the options into m_state, lets Search run m_search
 * over each selected set, and copies the findings to the list and back to m_state. OnOK turns the
 * selected row into m_chosenLink, which ShowHelpSearch reads once the modal loop has ended. The
 * list shows only display texts; the links stay in m_state.results.
 */
#include "html/HelpSearchDlg.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "html/HelpIndexDlg.h"
#include "html/HelpTopics.h"
#include "html/LinkDispatcher.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"

namespace {

constexpr char kButtonBitmap[] = "IDB_MDKBTN";
constexpr int kButtonPoints = 10;
constexpr int kPhraseLimit = 127;
constexpr char kAllHelpTypes[] = "All help types";
constexpr const char* kMainHelpTypes[] = {"Federal Instructions", "Expert Tax Help", "Program Help"};

// Built on first use and kept until the program ends, so a search can be reopened with its earlier
// results.
HelpSearchState& SavedState()
{
    static HelpSearchState state;
    return state;
}

} // namespace

// m_search measures texts through the callback, so its widest value is in the units of the results
// list and can serve as the scroll extent. The callback captures this and may only run once
// m_results is attached to its control.
CHelpSearchDlg::CHelpSearchDlg(const HelpSearchState& state)
    : CDialog(IDD), m_state(state), m_whiteBrush(0xFFFFFF),
      m_search([this](const std::string& text) { return ListTextWidth(m_results, text); })
{
    MapCommand(kSearchId, [this] { OnSearch(); });
    MapControl(LBN_SELCHANGE, kResultsId, [this] { UpdateDisplayButton(); });
    MapControl(LBN_DBLCLK, kResultsId, [this] { OnOK(); });
}

void CHelpSearchDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kPhraseId, m_phrase);
    DDX_Control(dx, kResultsId, m_results);
    DDX_Control(dx, kHelpTypeId, m_helpType);
}

bool CHelpSearchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    if (!m_background.LoadFromResource("IDB_LTGRAY")) {
        EndDialog(IDCANCEL);
        // Neither this result nor the 0 used further down is IDOK, so ShowHelpSearch opens no page
        // after a failed start.
        return false;
    }
    if (!CreateCaptionButton(m_searchButton, 0, 0, this, kSearchId, kButtonBitmap, "Search", kButtonPoints) ||
        !CreateCaptionButton(m_displayButton, 0, 0, this, IDOK, kButtonBitmap, "Display Topic", kButtonPoints) ||
        !CreateCaptionButton(m_closeButton, 0, 0, this, IDCANCEL, kButtonBitmap, "Close", kButtonPoints)) {
        EndDialog(0);
        return false;
    }
    FitListToWholeRows(m_results);
    const CRect client = GetClientRect();
    // With a client width of 600 and buttons 90 wide, a third is 200: Search spans 110 to 200,
    // Display Topic 255 to 345, and Close starts at 400, which leaves equal gaps of 55.
    const int third = client.Width() / 3;
    const CSize button = m_searchButton.GetWindowRect().Size();
    const int y = client.Height() - button.cy - 15;
    constexpr UINT kPlace = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    m_searchButton.SetWindowPos(nullptr, third - button.cx, y, 0, 0, kPlace);
    m_displayButton.SetWindowPos(nullptr, third + (third - m_displayButton.GetWindowRect().Width()) / 2, y, 0, 0,
                                 kPlace);
    m_closeButton.SetWindowPos(nullptr, 2 * third, y, 0, 0, kPlace);

    m_helpType.AddString(kAllHelpTypes);
    for (const char* type : kMainHelpTypes)
        m_helpType.AddString(type);
    // Modules are numbered from 1, so the loop includes the count itself. The text added here must
    // match the one Search builds from the module title, or the type would select no set.
    for (int i = 1; i <= theModuleManager.GetModuleCount(); ++i) {
        CTaxModule* module = theModuleManager.GetModule(i);
        if (module->IsStateModule() && module->IsAttached())
            m_helpType.AddString(module->GetTitle() + " Instructions");
    }
    // The number of entries depends on the attached state modules, so a saved index can lie past
    // the end; -1 then leaves nothing selected.
    m_helpType.SetCurSel(m_state.helpTypeIndex < m_helpType.GetCount() ? m_state.helpTypeIndex : -1);
    CheckRadioButton(kAllContentId, kTopicsOnlyId, m_state.topicsOnly ? kTopicsOnlyId : kAllContentId);
    SetWindowText("Help Center - Search");
    CenterWindow();

    std::string failed;
    if (!m_search.ReadMainTables(&failed)) {
        AfxMessageBox("Unable to open the help file \"" + failed + ".DAT\".\n\nPlease reinstall the program.",
                      MB_OK | MB_ICONEXCLAMATION);
        EndDialog(0);
        return false;
    }

    for (const std::string& result : m_state.results)
        m_results.AddString(GetToken(result, 1, '|'));
    m_results.SetHorizontalExtent(m_state.widest + 10);
    m_results.SetCurSel(m_state.selected);
    // Setting the selection from code sends no LBN_SELCHANGE, so the button has to be updated by
    // hand.
    UpdateDisplayButton();
    m_phrase.SetWindowText(m_state.phrase);
    m_phrase.LimitText(kPhraseLimit);
    return true;
}

void CHelpSearchDlg::UpdateDisplayButton()
{
    m_displayButton.EnableWindow(m_results.GetCurSel() >= 0);
}

// Collects the sets that match the type, then searches them in turn: topics first, and page
// content only when topicsOnly is off. The first failure ends the whole search with false, but
// what was found until then stays in the search object.
bool CHelpSearchDlg::Search(CHelpSearch& search, const std::string& helpType, const std::string& phrase)
{
    const bool all = helpType == kAllHelpTypes;
    std::vector<std::string> sets;
    for (const char* type : kMainHelpTypes)
        if (all || helpType == type)
            sets.push_back(HelpSetOfType(type));
    for (int i = 1; i <= theModuleManager.GetModuleCount(); ++i) {
        CTaxModule* module = theModuleManager.GetModule(i);
        if (module->IsStateModule() && (all || helpType == module->GetTitle() + " Instructions"))
            sets.push_back(StateNameToCode(module->GetTitle()) + " INSTRUCTIONS");
    }
    for (const std::string& set : sets) {
        if (!search.SearchTopics(set, phrase))
            return false;
        if (!m_state.topicsOnly && !search.SearchContent(set, phrase))
            return false;
    }
    return true;
}

void CHelpSearchDlg::OnSearch()
{
    // The list, m_search and the saved results are emptied together, because OnOK looks up list
    // rows in m_state.results. This happens before the phrase is checked, so a rejected phrase
    // also leaves an empty list.
    m_results.ResetContent();
    m_search.Clear();
    m_state.results.clear();
    m_state.widest = 0;
    m_state.topicsOnly = IsDlgButtonChecked(kTopicsOnlyId) != 0;
    m_state.phrase = m_phrase.GetWindowText();
    if (m_state.phrase.empty())
        return;
    if (m_state.phrase.size() == 1) {
        AfxMessageBox("Single character searches are not allowed.", MB_OK);
        return;
    }
    m_state.helpTypeIndex = m_helpType.GetCurSel();
    // Without a selection the type is empty and equals no entry, so no set is searched and the
    // not-found message appears.
    const std::string helpType = m_state.helpTypeIndex >= 0 ? m_helpType.GetLBText(m_state.helpTypeIndex) : "";
    CWaitCursor wait;
    // Only the argument is upper-cased; m_state.phrase keeps the user's spelling for the next time
    // the dialog opens.
    const bool searched = Search(m_search, helpType, MakeUpper(m_state.phrase));
    for (const std::string& display : m_search.listed)
        m_results.AddString(display);
    m_results.SetHorizontalExtent(m_search.widest + 10);
    m_state.results = m_search.results;
    m_state.widest = m_search.widest;
    if (!searched) {
        EndDialog(0);
        return;
    }
    UpdateDisplayButton();
    if (m_results.GetCount() == 0)
        AfxMessageBox(m_state.topicsOnly ? "The phrase you searched for does not occur in the topics list.  You may "
                                           "want to select \"Search all content\" and try again."
                                         : "The phrase you searched for does not occur in the help content.",
                      MB_OK);
}

void CHelpSearchDlg::OnOK()
{
    m_state.selected = m_results.GetCurSel();
    if (m_state.selected < 0) {
        EndDialog(IDCANCEL);
        return;
    }
    // The row is matched by its text, not its index. From "Program Help - Backup" the part before
    // " - " gives the help type, and the first result starting with "Program Help - Backup|" gives
    // the page after the bar. Of results with equal display texts, the first one wins.
    const std::string shown = m_results.GetText(m_state.selected);
    const std::string helpType = shown.substr(0, shown.find(" - "));
    std::string page;
    for (const std::string& result : m_state.results)
        if (result.rfind(shown + "|", 0) == 0) {
            page = result.substr(result.find('|') + 1);
            break;
        }
    m_chosenLink = HelpSetOfType(helpType) + "/" + page;
    EndDialog(IDOK);
}

// Enter in the phrase box searches; elsewhere it displays the chosen topic.
bool CHelpSearchDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_phrase.GetSafeHwnd() &&
        CWnd::GetFocus() == &m_phrase) {
        // Returning true consumes the key, so Enter does not also reach the dialog's default
        // handling and close it.
        OnSearch();
        return true;
    }
    return CDialog::PreTranslateMessage(msg);
}

bool CHelpSearchDlg::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    m_background.Tile(dc, GetClientRect());
    return true;
}

CBrush* CHelpSearchDlg::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor)
{
    return HelpDialogControlColor(dc, ctlColor, m_whiteBrush);
}

void ShowHelpSearch()
{
    HelpSearchState saved = SavedState();
    saved.phrase = g_searchPhrase;
    CHelpSearchDlg search(saved);
    const INT_PTR result = search.DoModal();
    if (result == IDOK && !search.m_chosenLink.empty()) {
        // The flag and the phrase must both be set before FollowLink, since the opened page uses
        // them to mark the phrase; the flag is cleared right after so that ordinary links are not
        // marked.
        g_searchingHelp = true;
        g_searchPhrase = search.m_state.phrase;
        int kind = 0;
        FollowLink(search.m_chosenLink, &kind, nullptr);
        g_searchingHelp = false;
    }
    // The state is kept after a cancel too, so the phrase and results survive closing the dialog
    // without choosing a topic.
    SavedState() = search.m_state;
    g_searchPhrase = search.m_state.phrase;
}

/*
 * Runs the Help Center, a modeless window with a contents column, a topic view and a strip of
 * buttons above them. OpenHelpCenter shows a page: it makes the window if needed, lets
 * SelectHelpSet choose the help set and contents row, loads the page, records it in the history
 * and sets the title. Clicked links arrive as UWM_LINKCLICKED and pass through OnLinkClicked to
 * the topic and link functions. Back and Forward follow stored entries with recording switched
 * off. m_helpSet and m_contentsRow are shared by these steps, so SelectHelpSet has to run before
 * the history is written.
 */
#include "html/HelpDialog.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "html/HelpArchive.h"
#include "html/HelpCommands.h"
#include "html/HelpIndexDlg.h"
#include "html/HelpSearchDlg.h"
#include "html/HelpTopics.h"
#include "html/LinkDispatcher.h"
#include "html/SystemInfoPage.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/Cursor.h"
#include "platform/window/PaintDC.h"
#include "ui/Messages.h"

namespace {

// Button strips: normal, pressed, hover and disabled rows, one frame of animation.
constexpr int kButtonRows = kRowNormal | kRowPressed | kRowHover | kRowDisabled;
// A COLORREF keeps red in its lowest byte, so 0x95 at the right-hand end is the red 149.
constexpr COLORREF kSeparatorColor = 0x02999695; // RGB 149, 150, 153
constexpr char kLinkBlueText[] = "#075AAF";
// The width OnSize gives the contents column; the rectangles used in MakeParts last only until the
// first layout.
constexpr int kContentsWidth = 129;
constexpr int kMinTrackWidth = 480;
constexpr int kMinTrackHeight = 360;

struct ContentsEntry
{
    const char* label;
    // The text a click sends back. OnLinkClicked compares most of these literally, so a target
    // changed here must be changed there too, or it is followed as an ordinary link. The
    // glossary's target is meant to take that last path.
    const char* target;
    // Begins with "Help Center - " in each filled row, because GetPageRowTitle cuts that many
    // characters off the front.
    const char* caption;
};
// Rows 1 to 9 of the contents column (row 5, a state's instructions, is made per state).
constexpr ContentsEntry kContents[] = {
    {"", "", ""},
    {"Program Help", "Program Help", "Help Center - Program Help"},
    {"Quentley Expert Tax Help", "Expert Help", "Help Center - Quentley Expert Tax Help"},
    {"Federal Instructions", "Federal Instructions", "Help Center - Federal Instructions"},
    {"Tech Support", "Contact Us", "Help Center - Technical Support"},
    {"", "", ""},
    {"System Information", "System Information", "Help Center - System Information"},
    {"IRS Publications", "IRS Publications", "Help Center - IRS Publications"},
    {"Quentley Tax Glossary", "Expert Help/BAPP06_GLSRY_PAGE_1", "Help Center - Quentley Tax Glossary"},
    {"Brelix Tour", "Brelix Tour", "Help Center - Brelix Tour"},
};
// A spacer row that also opens the next row and its cell, so whatever is appended after it has to
// end with "</td></tr>".
constexpr char kRowGap[] = "<tr height=\"5\"><td> </td></tr><tr><td>";

// Empty until SetHelpPagePrinter is called; OnPrint tests for that before using it.
std::function<void(CHTMLWnd&)>& PagePrinter()
{
    static std::function<void(CHTMLWnd&)> printer;
    return printer;
}

bool Contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// One row of the contents column: the current one in bold without a link.
std::string ContentsRowText(const std::string& label, const std::string& target, bool current)
{
    if (current)
        return std::string("<font color=\"") + kLinkBlueText + "\"><b>" + label + "</b></font>";
    return "<a href=\"" + target + "\"><font color=\"" + kLinkBlueText + "\">" + label + "</font></a>";
}

} // namespace

CHelpDialog::CHelpDialog() : CDialog(IDD)
{
    // The commands are mapped once, in the constructor, because the object outlives its window and
    // CreateHelpWindow may run on it many times.
    MapCommand(kBackId, [this] { OnBack(); });
    MapCommand(kForwardId, [this] { OnForward(); });
    MapCommand(kContentsId, [this] { OnContents(); });
    MapCommand(kIndexId, [this] { OnIndex(); });
    MapCommand(kSearchId, [this] { OnSearch(); });
    MapCommand(kPrintId, [this] { OnPrint(); });
}

CHelpDialog::~CHelpDialog() = default;

bool CHelpDialog::CreateHelpWindow(CWnd* owner)
{
    // Cleared before Create, since a value left from an earlier window would let OnSize lay out
    // controls that are not made yet. OnInitDialog sets it again.
    m_partsMade = false;
    // The window is made again after each close: the owner of an earlier one (a dialog
    // or a main window since gone) is not carried over.
    m_pParentWnd = owner;
    if (!Create(IDD, owner))
        return false;
    // OnInitDialog returns false on success as well as on failure, so this flag tells the two
    // apart. A window with some of its parts missing is taken down again.
    if (!m_partsMade) {
        DestroyWindow();
        return false;
    }
    return true;
}

bool CHelpDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_recording = true;
    m_history.clear();
    m_historyPos = -1;
    // Forgetting the last size makes OnSize lay out the new window even when it has the same size
    // as the one before.
    m_lastSize = CSize(0, 0);
    m_partsMade = MakeParts();
    if (!m_partsMade)
        return false;
    // Needs the views from MakeParts. The resize that follows leads to OnSize, which places them,
    // so both steps come after m_partsMade is set.
    BuildContentsPage();
    SizeFromMainWindow();
    UpdateHistoryButtons();

    // The topics of what the user is looking at, for the Help menu's commands.
    SetHelpTopicsFromContext();
    return false;
}

bool CHelpDialog::MakeParts()
{
    if (!m_background.LoadFromResource("IDB_LTGRAY"))
        return false;
    if (!m_back.Create(134, 8, this, kBackId, "IDB_MTBACK", kButtonRows))
        return false;
    // GetWindowRect gives screen coordinates, while Create takes a position within the dialog,
    // hence the conversion. The button's actual right edge is where Forward starts.
    CRect back = m_back.GetWindowRect();
    ScreenToClient(&back);
    if (!m_forward.Create(back.right, back.top, this, kForwardId, "IDB_MTFORWARD", kButtonRows))
        return false;
    CRect next = m_forward.GetWindowRect();
    ScreenToClient(&next);
    struct Part
    {
        CDIBButton& button;
        UINT id;
        const char* bitmap;
    };
    // The gap of 18 leaves room for the line that OnPaint draws 8 pixels to the right of Forward.
    int x = next.right + 18;
    for (const Part& part : {Part{m_contents, kContentsId, "IDB_CONTENTSBTN"}, Part{m_index, kIndexId, "IDB_INDEXBTN"},
                             Part{m_search, kSearchId, "IDB_SEARCHBTN"}, Part{m_print, kPrintId, "IDB_PRINTBTN"}}) {
        if (!part.button.Create(x, back.top, this, part.id, part.bitmap, kButtonRows))
            return false;
        // Each button starts where the previous one ends, so the strip adapts to the widths of the
        // bitmaps.
        x += part.button.GetWindowRect().Width();
    }

    const CRect client = GetClientRect();
    const int top = back.bottom + 20;
    // A provisional rectangle; OnSize moves both views to their real places.
    if (!m_topicView.Create(CRect(client.left + 100, top, client.right, client.bottom), this, kTopicViewId))
        return false;
    m_topicView.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_topicView.SetBackgroundColor(CHTMLWnd::kWhite);
    m_topicView.SetLinkColor(CHTMLWnd::kLinkBlue);
    m_topicView.SetBaseFontSize(GetSystemMetrics(SM_CXFULLSCREEN) <= 640 ? 9 : 12);
    if (!m_contentsView.Create(CRect(client.left, top, client.left + 121, client.bottom), this, kContentsViewId))
        return false;
    m_contentsView.SetBackgroundBitmap("IDB_LTGRAY");
    m_contentsView.SetBaseFontSize(9);
    return true;
}

// 95 % of the main window's width, three quarters of that high (at most 90 % of the
// main window's height), centred on the owner.
void CHelpDialog::SizeFromMainWindow()
{
    CWnd* main = AfxGetMainWnd();
    // The full-screen size stands in when there is no main window.
    CSize reference(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    if (main && main->GetSafeHwnd())
        reference = main->GetWindowRect().Size();
    const int width = reference.cx * 95 / 100;
    // A main window of 1000 by 800 gives a width of 950 and a height of 712, below the limit of
    // 720. One of 1600 by 900 gives 1520 wide, and the height of 1140 is cut to 810.
    const int height = std::min(width * 3 / 4, reference.cy * 9 / 10);
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
}

// Sets m_helpSet and m_contentsRow for the page about to be shown. Links with a contents row of
// their own are tested before the help set, because they live in "PROGRAM HELP" or "EXPERT HELP"
// and would otherwise mark the general row. The comparisons are case-sensitive.
void CHelpDialog::SelectHelpSet(const char* helpSet, const std::string& link)
{
    const std::string set = helpSet ? helpSet : "";
    if (link == "CONTACTUS.HTM") {
        m_helpSet = "PROGRAM HELP";
        m_contentsRow = kTechSupportRow;
    } else if (Contains(link, "TUTORIAL_")) {
        m_helpSet = "PROGRAM HELP";
        m_contentsRow = kTourRow;
    } else if (link.rfind("BAPP06_GLSRY_PAGE_1", 0) == 0) {
        m_helpSet = "EXPERT HELP";
        m_contentsRow = kGlossaryRow;
    } else if (link == "ADDITIONALPUBS.HTM") {
        m_helpSet = "PROGRAM HELP";
        m_contentsRow = kPublicationsRow;
    } else if (Contains(link, "Federal Version:")) {
        // A page passed whole in the link has no name to compare, so it is recognized by words in
        // its text.
        m_helpSet = "PROGRAM HELP";
        m_contentsRow = kSystemInformationRow;
    } else if (Contains(set, "TAX GUIDE")) {
        m_helpSet = "TAX GUIDE"; // the row stays as it was
    } else if (Contains(set, "FEDERAL INSTRUCTIONS")) {
        m_helpSet = "FEDERAL INSTRUCTIONS";
        m_contentsRow = kFederalInstructionsRow;
    } else if (const size_t at = set.find(" INSTRUCTIONS"); at != std::string::npos) {
        // Keeps the two characters before " INSTRUCTIONS": for "CA INSTRUCTIONS" at is 2 and the
        // code is "CA". With fewer than two characters in front, it takes what there is and does
        // not run below position 0.
        m_helpSet = set.substr(at >= 2 ? at - 2 : 0, std::min<size_t>(at, 2)) + " INSTRUCTIONS";
        m_contentsRow = kStateInstructionsRow;
    } else if (Contains(set, "EXPERT HELP")) {
        m_helpSet = "EXPERT HELP";
        m_contentsRow = kExpertHelpRow;
    } else {
        m_helpSet = "PROGRAM HELP";
        m_contentsRow = kProgramHelpRow;
    }
    // Contents, Index and Search work on a help set, so they are disabled when none was passed, as
    // for most "file:" and "string:" pages, and for the tax guide.
    const bool browsable = !set.empty() && !Contains(set, "TAX GUIDE");
    m_contents.EnableWindow(browsable);
    m_index.EnableWindow(browsable);
    m_search.EnableWindow(browsable);
    BuildContentsPage();
}

void CHelpDialog::BuildContentsPage()
{
    std::string caption;
    // Besides returning the row's markup, this stores the caption of the current row, so building
    // the page also finds the window title.
    const auto row = [&](int number) {
        const ContentsEntry& entry = kContents[number];
        const bool current = m_contentsRow == number;
        if (current)
            caption = entry.caption;
        return ContentsRowText(entry.label, entry.target, current);
    };
    // The "string:" prefix marks what follows as the page itself, not the name of one.
    std::string page = "string:<HTML><STYLE type=\"text/css\"></STYLE><Body align=\"left\" topmargin=\"0\" "
                       "leftmargin=\"0\" marginwidth=\"0\" marginheight=\"0\">"
                       "<table width=\"100%\" cellpadding=\"0\" border=\"0\" align=\"center\"><tr><td>";
    page += row(kProgramHelpRow) + "</td></tr>" + kRowGap + row(kFederalInstructionsRow) + "</td></tr>";
    if (!Settings().GetSettingString("IRS Pubs", "Location", "").empty())
        page += kRowGap + row(kPublicationsRow) + "</td></tr>";
    page += kRowGap + row(kExpertHelpRow) + "</td></tr>" + kRowGap + row(kGlossaryRow) + "</td></tr>";
    page += kRowGap + row(kTourRow) + "</td></tr>" + kRowGap + row(kTechSupportRow) + "</td></tr>" + kRowGap +
            row(kSystemInformationRow) + "</td></tr>";
    // Module numbers start at 1, so the count itself is the last valid number.
    for (int i = 1; i <= theModuleManager.GetModuleCount(); ++i) {
        CTaxModule* module = theModuleManager.GetModule(i);
        if (!module->IsStateModule())
            continue;
        const std::string code = StateNameToCode(module->GetTitle());
        const std::string label = code + " Instructions";
        // Several states can share kStateInstructionsRow, so the help set decides which of them is
        // current. For "CA" that is "CA INSTRUCTIONS".
        const bool current = m_contentsRow == kStateInstructionsRow && m_helpSet == code + " INSTRUCTIONS";
        if (current)
            caption = "Help Center - " + module->GetTitle() + " Instructions";
        // The label doubles as the link target: OnLinkClicked splits "CA Instructions" and looks
        // the code up again.
        page += kRowGap + ContentsRowText(label, label, current) + "</td></tr>";
    }
    page += "</table></Body></HTML>";
    if (m_contentsView.GetSafeHwnd()) {
        int kind = 0;
        // The contents view is passed so that the page lands in this column; the other FollowLink
        // calls here pass null.
        FollowLink(page, &kind, &m_contentsView);
    }
    // An interim title when called from OpenHelpCenter, which sets the final one after loading the
    // page.
    if (GetSafeHwnd())
        SetWindowText(caption);
}

std::string CHelpDialog::GetPageRowTitle() const
{
    if (m_contentsRow != kTechSupportRow && m_contentsRow != kPublicationsRow && m_contentsRow != kGlossaryRow)
        return {};
    constexpr std::string_view prefix = "Help Center - ";
    // "Help Center - Technical Support" gives "Technical Support".
    return std::string(kContents[m_contentsRow].caption).substr(prefix.size());
}

void CHelpDialog::AddToHistory(const std::string& link)
{
    if (!m_recording)
        return;
    std::string entry = link;
    // A bare page name means something only within its help set, so the set is put in front:
    // "FORM1040.HTM" under "FEDERAL INSTRUCTIONS" is stored as "FEDERAL
    // INSTRUCTIONS/FORM1040.HTM". Back can then find it after the set has changed. Links with a
    // prefix or a separator are stored unchanged.
    if (!StartsWithNoCase(link, "file:") && !StartsWithNoCase(link, "string:") &&
        link.find_first_of("/\\") == std::string::npos) {
        std::string set = m_helpSet;
        if (set.empty()) {
            // With no help set chosen, it is inferred from the archive that the topic view has
            // open.
            const std::string shown = HelpSetOfArchive(m_topicView.m_strArchivePath);
            if (Contains(shown, " INSTRUCTIONS"))
                set = g_instructionsSet;
            else if (Contains(shown, "TAX GUIDE"))
                set = "TAX GUIDE";
            else
                set = "PROGRAM HELP";
        }
        entry = set + "/" + link;
    }
    // Visiting a new page drops the entries ahead of the current one: with five entries and
    // position 2, three remain and the new one becomes index 3. Position -1 leaves an empty list
    // to start from.
    m_history.resize(static_cast<size_t>(m_historyPos + 1));
    m_history.push_back(entry);
    m_historyPos = static_cast<int>(m_history.size()) - 1;
    m_back.EnableWindow(m_historyPos > 0);
    m_forward.EnableWindow(false);
}

// The pointer leads into m_history and is good only until the history changes; null means that
// there is no current entry.
const std::string* CHelpDialog::GetCurrentEntry() const
{
    if (m_historyPos < 0 || m_historyPos >= static_cast<int>(m_history.size()))
        return nullptr;
    return &m_history[static_cast<size_t>(m_historyPos)];
}

void CHelpDialog::UpdateHistoryButtons()
{
    m_back.EnableWindow(m_historyPos > 0);
    m_forward.EnableWindow(m_historyPos >= 0 && m_historyPos + 1 < static_cast<int>(m_history.size()));
}

// Back (-1) and Forward (+1): the entry there is shown again without being recorded.
void CHelpDialog::Retrace(int step)
{
    // AddToHistory returns at once while this is false. Otherwise showing an old entry again would
    // cut off those ahead of it, and Forward would have nowhere to go.
    m_recording = false;
    const int target = m_historyPos + step;
    if (m_historyPos >= 0 && target >= 0 && target < static_cast<int>(m_history.size())) {
        m_historyPos = target;
        // A copy: following the entry may change the history.
        const std::string entry = m_history[static_cast<size_t>(target)];
        int kind = 0;
        FollowLink(entry, &kind, nullptr);
    }
    // Needed here because AddToHistory, which otherwise sets the two buttons, is skipped during
    // the step.
    UpdateHistoryButtons();
    m_recording = true;
}

void CHelpDialog::OnBack()
{
    Retrace(-1);
}

void CHelpDialog::OnForward()
{
    Retrace(+1);
}

void CHelpDialog::OnContents()
{
    const std::string set = MakeUpper(m_helpSet);
    if (!set.empty())
        ShowHelpTopic(set, "default", nullptr);
}

void CHelpDialog::OnIndex()
{
    const std::string set = MakeUpper(m_helpSet);
    if (!set.empty())
        ShowHelpIndex(set);
}

void CHelpDialog::OnSearch()
{
    ShowHelpSearch();
}

void CHelpDialog::OnPrint()
{
    if (PagePrinter())
        PagePrinter()(m_topicView);
    else
        AfxMessageBox("Printing help pages is not available in this version of the program yet.",
                      MB_OK | MB_ICONINFORMATION);
}

void CHelpDialog::OnLinkClicked(const std::string& target)
{
    // Clicks are ignored until SelectHelpSet has chosen a help set.
    if (m_helpSet.empty())
        return;
    int kind = 0;
    bool contentsChanged = true;
    if (target == "CloseHelp") {
        // WM_CLOSE destroys the window, so the function returns without touching the contents
        // page.
        SendMessage(WM_CLOSE);
        return;
    } else if (target == "Program Help") {
        ShowHelpTopic("PROGRAM HELP", g_programHelpTopic, nullptr);
    } else if (target == "Federal Instructions") {
        // The stored instructions topic may belong to a state. It is used only when its help set
        // is the federal one; otherwise an empty topic is passed.
        ShowHelpTopicOrContents("FEDERAL INSTRUCTIONS",
                                g_instructionsSet == "FEDERAL INSTRUCTIONS" ? g_instructionsTopic : "", nullptr);
    } else if (target == "IRS Publications") {
        FollowLink("program help/additionalpubs.htm", &kind, nullptr);
    } else if (target == "Attachments") {
        FollowLink("program help/Attachments.htm", &kind, nullptr);
    } else if (target == "Contact Us") {
        ShowHelpTopic("PROGRAM HELP", "Contact Us", nullptr);
    } else if (target == "Brelix Tour") {
        ShowHelpTopic("PROGRAM HELP", "Tour", nullptr);
    } else if (target == "System Information") {
        FollowLink(BuildSystemInformationPage(), &kind, nullptr);
    } else if (target == "Expert Help") {
        FollowLink(g_expertHelpLink, &kind, nullptr);
    } else if (const size_t at = target.find(" Instructions"); at != std::string::npos) {
        // "CA Instructions" counts as a state's row only if "CA" is a known state code. Other
        // texts containing " Instructions" are followed as ordinary links.
        if (!StateCodeToName(target.substr(0, at)).empty()) {
            ShowHelpTopic(target, "", nullptr);
        } else {
            FollowLink(target, &kind, nullptr);
            contentsChanged = false;
        }
    } else {
        FollowLink(target, &kind, nullptr);
        contentsChanged = false;
    }
    // The page may have closed the Help Center.
    if (contentsChanged && GetSafeHwnd())
        BuildContentsPage();
}

LRESULT CHelpDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_LINKCLICKED) {
        // A copy: the page that holds the text may be replaced while it is followed.
        const std::string target = wParam ? reinterpret_cast<const char*>(wParam) : "";
        OnLinkClicked(target);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CHelpDialog::OnCancel()
{
    // The window was made with Create, so it is destroyed directly. The CHelpDialog object stays
    // and can make a new window later.
    DestroyWindow();
}

void CHelpDialog::OnClose()
{
    DestroyWindow();
}

void CHelpDialog::OnDestroy()
{
    // The history belongs to one window's lifetime; the next window starts without entries.
    m_history.clear();
    m_historyPos = -1;
    CDialog::OnDestroy();
}

void CHelpDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // Minimizing needs no layout, and sizes can arrive while the window is being made, before the
    // buttons exist.
    if ((type != SIZE_RESTORED && type != SIZE_MAXIMIZED) || !m_partsMade || !m_back.GetSafeHwnd())
        return;
    if (m_lastSize == CSize(cx, cy))
        return;
    m_lastSize = CSize(cx, cy);
    CRect back = m_back.GetWindowRect();
    ScreenToClient(&back);
    // At a width of 800 the inner area runs from 2 to 790. The contents column takes 2 to 131 and
    // the topic view starts at 134, leaving it 656 wide. The heights and the topic width are kept
    // from going negative in a very small window.
    CRect inner(2, back.bottom + 8, cx - 10, cy - 10);
    m_contentsView.MoveWindow(inner.left, inner.top, kContentsWidth, std::max(0, inner.Height()));
    m_contentsView.ShowWindow(SW_SHOW);
    const int left = inner.left + kContentsWidth + 3;
    m_topicView.MoveWindow(left, inner.top, std::max(0, inner.right - left), std::max(0, inner.Height()));
    // A new width breaks the lines differently and moves the anchor, so the view is sent back to
    // it. An entry ending in "FORM1040.HTM#LINE7" gives "LINE7".
    if (const std::string* entry = GetCurrentEntry(); entry && entry->find('#') != std::string::npos)
        m_topicView.GoToAnchor(GetToken(*entry, 2, '#'));
    RedrawWindow(nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool CHelpDialog::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    m_background.Tile(dc, GetClientRect());
    // True reports the background as painted, so it is not erased a second time.
    return true;
}

// A thin line between Back and Forward and the other buttons.
void CHelpDialog::OnPaint()
{
    CPaintDC dc(this);
    if (!m_forward.GetSafeHwnd())
        return;
    CRect forward = m_forward.GetWindowRect();
    ScreenToClient(&forward);
    CPen pen(PS_SOLID, 1, kSeparatorColor);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(forward.right + 8, forward.top + 3);
    dc.LineTo(forward.right + 8, forward.bottom - 3);
    // The old pen is put back before pen goes out of scope, since a GDI object must not be deleted
    // while it is selected.
    dc.SelectObject(old);
}

void CHelpDialog::OnGetMinMaxInfo(MINMAXINFO* info)
{
    CDialog::OnGetMinMaxInfo(info);
    // Set after the base class has run, so that this minimum is the one that stands.
    info->ptMinTrackSize = CPoint(kMinTrackWidth, kMinTrackHeight);
}

bool CHelpDialog::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // The wheel goes to the topic view, one line per message; only the sign of zDelta counts.
    m_topicView.SendMessage(WM_VSCROLL, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN);
    return true;
}

// Returns the id of the button under the point, or -1 for none. ti may be null when the caller
// wants just the id. Button rectangles are converted to client coordinates to match point.
INT_PTR CHelpDialog::OnToolHitTest(CPoint point, TOOLINFO* ti) const
{
    struct Tip
    {
        const CDIBButton& button;
        const char* text;
    };
    for (const Tip& tip : {Tip{m_back, "Go Back"}, Tip{m_forward, "Go Forward"}, Tip{m_contents, "Go to Contents"},
                           Tip{m_index, "Go to Index"}, Tip{m_search, "Search Topics"}, Tip{m_print, "Print Topic"}}) {
        if (!tip.button.GetSafeHwnd() || !tip.button.IsWindowVisible())
            continue;
        CRect rect = tip.button.GetWindowRect();
        ScreenToClient(&rect);
        if (!rect.PtInRect(point))
            continue;
        if (ti) {
            ti->hwnd = GetSafeHwnd();
            ti->uId = static_cast<UINT_PTR>(tip.button.GetDlgCtrlID());
            ti->rect = rect;
            ti->text = tip.text;
        }
        return tip.button.GetDlgCtrlID();
    }
    return -1;
}

CHelpDialog& HelpCenter()
{
    // Made on first use, after start-up has installed the page views' seams, and never
    // destroyed: its window goes with its owner before the program ends.
    static CHelpDialog* const center = new CHelpDialog;
    return *center;
}

CHelpDialog* HelpCenterIfOpen()
{
    // This may create the object but never its window, so asking whether the Help Center is open
    // does not open it.
    CHelpDialog& center = HelpCenter();
    return center.GetSafeHwnd() ? &center : nullptr;
}

void OpenHelpCenter(const char* archivePath, const std::string& link)
{
    CHelpDialog& center = HelpCenter();
    if (!center.GetSafeHwnd()) {
        CWnd* main = AfxGetMainWnd();
        // Owned by the active pop-up, the window stays above a dialog that is in front of the main
        // window.
        if (!center.CreateHelpWindow(main ? main->GetLastActivePopup() : nullptr))
            return;
    }
    CWaitCursor wait;
    CHTMLWnd& view = center.GetTopicView();
    if (StartsWithNoCase(link, "file:") || StartsWithNoCase(link, "string:")) {
        // A null help set disables Contents, Index and Search. The expert-help link is the
        // exception, as it still belongs to a set that can be browsed.
        center.SelectHelpSet(link == g_expertHelpLink ? "EXPERT HELP" : nullptr, link);
        if (StartsWithNoCase(link, "file:"))
            view.LoadFile(link.substr(5));
        else
            view.LoadHTML(std::string_view(link).substr(7), FALSE);
    } else {
        const std::string archive = archivePath ? archivePath : "";
        const std::string set = HelpSetOfArchive(archive);
        center.SelectHelpSet(set.c_str(), link);
        // The phrase is passed only while g_searchingHelp is set; null means that the page is
        // loaded without one.
        view.LoadHelpPage(archive, link, g_searchingHelp ? g_searchPhrase.c_str() : nullptr);
    }
    // Follows SelectHelpSet because the entry is completed with m_helpSet. While Retrace is
    // running this call records nothing.
    center.AddToHistory(link);
    view.SetBackgroundColor(CHTMLWnd::kWhite);
    view.SetLinkColor(CHTMLWnd::kLinkBlue);
    view.Invalidate();
    CRect band = center.GetClientRect();
    CRect topic = view.GetWindowRect();
    center.ScreenToClient(&topic);
    // Limits the repaint to the strip above the topic view; the view was invalidated separately.
    band.bottom = topic.top;
    center.InvalidateRect(&band, true);

    // The title the view holds is the first choice, then a fixed name if it is empty. A tutorial
    // link replaces a title that was found, and a row title overrides them all.
    std::string title = view.m_strHelpSetTitle;
    if (title.empty())
        title = link == g_expertHelpLink ? "Quentley Expert Tax Help" : "System Information";
    else if (Contains(link, "TUTORIAL_"))
        title = "Brelix Tour";
    // A page with a row of its own in the contents (technical support, the publications,
    // the glossary) is titled as its row, not as the help set it belongs to.
    if (const std::string row = center.GetPageRowTitle(); !row.empty())
        title = row;
    center.SetWindowText("Help Center - " + title);
    // Shown as the platform shows a window: in front and active.
    center.ShowWindow(center.IsIconic() ? SW_RESTORE : SW_SHOW);
    center.SetActiveWindow();
    center.EnableToolTips(true);
    view.SetFocus();
}

void SetHelpPagePrinter(std::function<void(CHTMLWnd& view)> printer)
{
    // Replaces an earlier printer. Passing an empty function brings back the message in OnPrint.
    PagePrinter() = std::move(printer);
}

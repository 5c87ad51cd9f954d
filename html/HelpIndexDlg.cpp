/*
 * Runs the index window of one help set: it fills a list with the archive's topic keys, moves the
 * selection as the user types, and follows the page behind the chosen key. ShowHelpIndex sets the
 * archive path before the dialog runs; OnInitDialog reads the topics once and closes the archive,
 * so later steps work from m_topics alone. The filter box and the list drive each other, and
 * m_copyingSelection stops the echo between them. The free functions at the top hold no dialog
 * state and take the list or brush they work on.
 */
#include "html/HelpIndexDlg.h"

#include "html/LinkDispatcher.h"
#include "platform/framework/DataExchange.h"
#include "platform/system/Text.h"
#include "platform/window/PaintDC.h"

namespace {

constexpr char kButtonBitmap[] = "IDB_MDKBTN";
constexpr int kButtonPoints = 10;

} // namespace

int ListTextWidth(CListBox& list, const std::string& text)
{
    if (!list.GetSafeHwnd())
        return 0;
    CClientDC dc(&list);
    // A new device context does not carry the list's font, so the width would be measured in
    // another one. The old font goes back before the context is released.
    CFont* old = dc.SelectObject(list.GetFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    return width;
}

void FitListToWholeRows(CListBox& list)
{
    const int row = list.GetItemHeight(0);
    // The rows keep the height the list is fitted to: measured before any row is in the
    // list, the height is a guess from the font, and real rows of another height would
    // leave the last one cut.
    if (row > 0)
        list.SetItemHeight(0, static_cast<UINT>(row));
    const CRect window = list.GetWindowRect();
    const CRect client = list.GetClientRect();
    if (row <= 0 || client.Height() % row == 0)
        return;
    // SetWindowPos takes the outer height, so the frame is added back. With rows of 16, a client
    // height of 100 and a frame of 4, the list becomes 4 + 6 * 16 = 100 high instead of 104.
    const int frame = window.Height() - client.Height();
    list.SetWindowPos(nullptr, 0, 0, window.Width(), frame + client.Height() / row * row,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CBrush* HelpDialogControlColor(CDC* dc, UINT ctlColor, CBrush& white)
{
    if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX) {
        dc->SetBkColor(0xFFFFFF);
        return &white;
    }
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return GetStockBrush(NULL_BRUSH);
    }
    return nullptr;
}

CHelpIndexDlg::CHelpIndexDlg() : CDialog(IDD), m_whiteBrush(0xFFFFFF)
{
    MapControl(EN_CHANGE, kFilterId, [this] { OnFilterChanged(); });
    MapControl(LBN_SELCHANGE, kListId, [this] { OnSelectionChanged(); });
    MapControl(LBN_DBLCLK, kListId, [this] { OnOK(); });
}

void CHelpIndexDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, kFilterId, m_filter);
    DDX_Control(dx, kListId, m_list);
}

bool CHelpIndexDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_background.LoadFromResource("IDB_LTGRAY")) {
        EndDialog(IDCANCEL);
        return false;
    }
    FitListToWholeRows(m_list);
    CRect list = m_list.GetWindowRect();
    ScreenToClient(&list);
    const int middle = GetClientRect().Width() / 2;
    if (!CreateCaptionButton(m_displayButton, 0, 0, this, IDOK, kButtonBitmap, "Display Topic", kButtonPoints) ||
        !CreateCaptionButton(m_closeButton, middle + 10, list.bottom + 9, this, IDCANCEL, kButtonBitmap, "Close",
                             kButtonPoints)) {
        EndDialog(0);
        return false;
    }
    // The button is made at 0, 0 first because its place depends on its own width: its right edge
    // ends 10 left of the middle, as Close begins 10 right of it.
    m_displayButton.SetWindowPos(nullptr, middle - m_displayButton.GetWindowRect().Width() - 10, list.bottom + 9, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    CHelpArchive archive;
    if (!archive.Open(m_archivePath) || !archive.ReadTopics(m_topics)) {
        m_title.clear();
        m_topics.clear();
        EndDialog(0);
        return false;
    }
    m_title = archive.ReadTitle();
    archive.Close();

    int widest = 0;
    for (const HelpTopic& topic : m_topics) {
        if (EqualsNoCase(topic.key, "default"))
            continue;
        m_list.AddString(topic.key);
        widest = std::max(widest, ListTextWidth(m_list, topic.key));
    }
    // A list box does not work out its scroll width from its rows, so it is told the widest key
    // plus a small margin.
    m_list.SetHorizontalExtent(widest + 10);
    SetWindowText("Help Center - " + (m_title.empty() ? std::string() : m_title + " ") + "Index");
    m_displayButton.EnableWindow(false);
    CenterWindow();
    return true;
}

// The first key that begins with what is typed; when none does, with less of it.
void CHelpIndexDlg::OnFilterChanged()
{
    // Setting the filter's text from the list raises EN_CHANGE again; without this test the search
    // below would run on it and could move the selection to an earlier key with the same
    // beginning.
    if (m_copyingSelection)
        return;
    std::string text = m_filter.GetWindowText();
    while (!text.empty()) {
        for (int i = 0; i < m_list.GetCount(); ++i) {
            if (StartsWithNoCase(m_list.GetText(i), text)) {
                m_list.SetCurSel(i);
                m_displayButton.EnableWindow(true);
                return;
            }
        }
        // With "taxz" typed and no such key, "tax" is tried next and may select "Tax credits".
        // Only the local copy is shortened; the filter keeps what was typed.
        text.pop_back();
    }
    m_list.SetCurSel(-1);
    m_displayButton.EnableWindow(false);
}

void CHelpIndexDlg::OnSelectionChanged()
{
    const int selected = m_list.GetCurSel();
    if (selected < 0) {
        m_displayButton.EnableWindow(false);
        return;
    }
    m_copyingSelection = true;
    m_filter.SetWindowText(m_list.GetText(selected));
    m_copyingSelection = false;
    m_displayButton.EnableWindow(true);
}

void CHelpIndexDlg::OnOK()
{
    const int selected = m_list.GetCurSel();
    if (selected < 0) {
        EndDialog(IDCANCEL);
        return;
    }
    // The key is looked up by its text because list positions do not match m_topics, which also
    // holds the "default" entry. Of topics with equal keys, the first gives the page.
    const std::string key = m_list.GetText(selected);
    m_chosenPage.clear();
    for (const HelpTopic& topic : m_topics)
        if (topic.key == key) {
            m_chosenPage = topic.page;
            break;
        }
    EndDialog(IDOK);
}

bool CHelpIndexDlg::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    m_background.Tile(dc, GetClientRect());
    return true;
}

CBrush* CHelpIndexDlg::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor)
{
    return HelpDialogControlColor(dc, ctlColor, m_whiteBrush);
}

void ShowHelpIndex(const std::string& helpSet)
{
    CHelpIndexDlg index;
    index.m_archivePath = HelpArchivePath(helpSet);
    if (index.DoModal() != IDOK || index.m_chosenPage.empty())
        return;
    const std::string& page = index.m_chosenPage;
    int kind = 0;
    // A page without a slash is taken to lie in this help set: "PRINT.HTM" becomes "PROGRAM
    // HELP/PRINT.HTM". One with a slash goes on unchanged.
    FollowLink(page.find_first_of("/\\") != std::string::npos ? page : helpSet + "/" + page, &kind, nullptr);
}

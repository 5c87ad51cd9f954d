/*
 * Shows the print actions as links on an HTML page inside a dialog and turns the link clicked into
 * the dialog's result. One table drives both directions: BuildPage writes its entries into the
 * page, and CodeOfLink finds the clicked target in the same table. OnInitDialog first has
 * MakeParts create the controls, then places them and loads the page. A click comes back as
 * UWM_LINKCLICKED, and WindowProc ends the dialog with the matching code.
 */
#include "print/PrintCHome.h"

#include "html/HelpTopics.h"
#include "html/LinkDispatcher.h"
#include "ui/AppServices.h"
#include "ui/Messages.h"

namespace {

constexpr int kPageId = 110;
constexpr int kCaptionId = 1117;
constexpr int kHelpId = 57670;

// The link text is at once the label shown, the HREF target and the key CodeOfLink compares, so
// changing it changes all three together.
struct Action
{
    const char* link;
    int code;
    const char* explanation;
};
// In the order of the page; links are compared in the order of kLinkOrder.
constexpr Action kActions[] = {
    {"Print Form", PrintCHome::kPrintForm, "Select this option to print the currently-open form."},
    {"Mail Paper Return", PrintCHome::kMailPaperReturn,
     "Select this option to go through the process of printing and mailing a paper return"},
    {"Print Return", PrintCHome::kPrintReturn, "Select this option to print the currently-open return."},
    {"Print Reports", PrintCHome::kPrintReports,
     "Select this option to print the various reports that are available in the program."},
    {"Custom Print", PrintCHome::kCustomPrint,
     "Select this option to print individual tax forms for the currently-open return."},
    {"Print Blank Forms", PrintCHome::kPrintBlankForms, "Select this option to print blank forms."},
};

} // namespace

PrintCHome::PrintCHome(CWnd* parent) : CDialog(IDD, parent)
{
    MapCommand(kHelpId, [] { ShowProgramHelpAt("Print Center"); });
}

std::string PrintCHome::BuildPage(bool formOpen)
{
    std::string page = "string:<HTML><STYLE type=\"text/css\"></STYLE><BODY topmargin=\"0\" leftmargin=\"0\" "
                       "marginwidth=\"0\" marginheight=\"0\">";
    for (const Action& action : kActions) {
        // Only this entry depends on an open form; the others are listed either way.
        if (action.code == kPrintForm && !formOpen)
            continue;
        // The table's texts go into the mark-up as they stand, so a quote or an angle bracket in
        // one would break its link.
        page += std::string("<p><A HREF=\"") + action.link + "\"><B><FONT SIZE = 3>" + action.link +
                "</FONT></B></A> - - " + action.explanation;
    }
    return page + "</BODY></HTML>";
}

int PrintCHome::CodeOfLink(const std::string& href)
{
    for (const Action& action : kActions)
        if (href == action.link)
            return action.code;
    // No action has the code 0, so 0 can stand for "not one of ours".
    return 0;
}

// Stops at the first part that cannot be made; OnInitDialog then closes the dialog with -1.
bool PrintCHome::MakeParts()
{
    if (!m_background.LoadFromResource("IDB_LTGRAY"))
        return false;
    const CRect client = GetClientRect();
    if (!m_page.Create(client, this, kPageId))
        return false;
    m_page.SetBackgroundBitmap("IDB_LTGRAY");
    m_caption.SetLightBackground(TRUE);
    if (!m_caption.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(15, 15, 315, 40), this, kCaptionId))
        return false;
    LOGFONT font;
    font.SetFaceName("Arial");
    // A negative height asks for the height of the characters themselves, without the internal
    // leading.
    font.lfHeight = -26;
    font.lfWeight = 800;
    font.lfCharSet = DEFAULT_CHARSET;
    if (m_caption.GetAlternateFont().CreateFontIndirect(font))
        m_caption.UseAlternateFont(TRUE);
    m_caption.SetWindowText("Print Center");
    // Both buttons are made at 0, 0 because their final places depend on their size, which
    // OnInitDialog reads once they exist. Close carries IDOK, which is none of the action codes.
    return CreateCaptionButton(m_close, 0, 0, this, IDOK, "IDB_SLDKBTN", "Close", 10) &&
           CreateCaptionButton(m_help, 0, 0, this, kHelpId, "IDB_SLDKBTN", "Help", 10);
}

bool PrintCHome::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!MakeParts()) {
        EndDialog(-1);
        return false;
    }
    SetWindowText("Print Center");
    // Places from the dialog's outer rectangle in its own client coordinates.
    CRect outer = GetWindowRect();
    ScreenToClient(&outer);
    CRect label = m_caption.GetWindowRect();
    ScreenToClient(&label);
    m_page.MoveWindow(CRect(CPoint(outer.left + 30, label.bottom + 2),
                            CSize(outer.Width() - 50, outer.Height() - label.Height() - 102)));
    const CSize button = m_close.GetWindowRect().Size();
    // The pair is centred with a gap of 30: in an outer width of 500 with buttons 80 wide, Close
    // spans 155 to 235 and Help starts at 265.
    m_close.MoveWindow(CRect(CPoint(outer.Width() / 2 - button.cx - 15, outer.bottom - 45), button));
    m_help.MoveWindow(CRect(CPoint(outer.Width() / 2 + 15, outer.bottom - 45), m_help.GetWindowRect().Size()));
    const bool formOpen = AppServices().QueryUpperPane().kind == UpperPaneView::Forms;
    FollowLink(BuildPage(formOpen), nullptr, &m_page);
    return true;
}

bool PrintCHome::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    m_background.Tile(dc, GetClientRect());
    // True tells the system the background is done, so the default brush does not paint over the
    // tiles.
    return true;
}

LRESULT PrintCHome::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UWM_LINKCLICKED) {
        const int code = wParam ? CodeOfLink(reinterpret_cast<const char*>(wParam)) : 0;
        // A null or unknown target gives 0 and leaves the dialog open; the message counts as
        // handled either way.
        if (code)
            EndDialog(code);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

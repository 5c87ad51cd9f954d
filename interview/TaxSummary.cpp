/*
 * Lists the attached modules as returns in a modal dialog and shows the summary page of the chosen
 * one. The list text is the only link between an entry and its module: it is built as title plus
 * suffix, and each selection strips the suffix again to find the module and the script name.
 * OnCreate makes the page view and the buttons, which OnInitDialog then styles and places before
 * it loads the first page.
 */
#include "interview/TaxSummary.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "html/HTMLWnd.h"
#include "interview/engine/InterviewEngine.h"
#include "interview/engine/QuestionRecord.h"
#include "platform/draw/DC.h"
#include "platform/draw/GdiObjects.h"
#include "platform/draw/SystemMetrics.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Text.h"
#include "ui/AppServices.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

namespace {

constexpr char kReturnSuffix[] = " Return";
constexpr char kSummaryQuestion[] = "TAXSUMMARY";
constexpr int kButtonPoints = 8;

std::string WithoutSuffix(const std::string& entry)
{
    // Cuts at the last " Return", so "New York Return" gives "New York"; an entry without the
    // suffix comes back whole.
    const size_t at = entry.rfind(kReturnSuffix);
    return at == std::string::npos ? entry : entry.substr(0, at);
}

std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

} // namespace

CTaxSummary::CTaxSummary(CWnd* parent) : CDialog(IDD, parent)
{
    MapControl(CBN_SELCHANGE, kReturnListId, [this] { OnSelectReturn(); });
    MapCommand(kPrintId, [this] { OnPrint(); });
}

CTaxSummary::~CTaxSummary() = default;

void CTaxSummary::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kReturnListId, m_returns);
}

std::string CTaxSummary::SummaryScriptOf(const std::string& entry)
{
    const std::string name = WithoutSuffix(entry);
    if (EqualsNoCase(name, "federal"))
        return "IV_USSTEP3";
    const std::string code = StateNameToCode(name);
    // For "New York Return" the code is NY and the result "IV_NYNewYork". The name is looked up
    // again from the code, so the script name does not depend on how the entry spells it.
    return WithoutBlanks("IV_" + code + StateCodeToName(code));
}

int CTaxSummary::OnCreate(CREATESTRUCT* cs)
{
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    // Without its page view or its buttons the dialog does not open.
    m_pageView = std::make_unique<CHTMLWnd>();
    m_printButton = std::make_unique<CDIBButton>();
    m_closeButton = std::make_unique<CDIBButton>();
    // The buttons start at 0, 0 and get their places in OnInitDialog. Close carries IDOK, so it
    // ends the dialog through OnOK.
    if (!m_pageView->Create(CRect(12, 37, 491, 402), this, kPageViewId) ||
        !CreateCaptionButton(*m_printButton, 0, 0, this, kPrintId, "IDB_SLDKBTN", "Print", kButtonPoints) ||
        !CreateCaptionButton(*m_closeButton, 0, 0, this, IDOK, "IDB_SLDKBTN", "Close", kButtonPoints))
        return -1;
    return 0;
}

bool CTaxSummary::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_returns, so the list can be filled only
    // after it.
    CDialog::OnInitDialog();
    for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
        CTaxModule* module = theModuleManager.GetModule(index);
        // Inserting at the end keeps the entries in module order, which the choice by position
        // below relies on.
        if (module && module->IsAttached())
            m_returns.InsertString(m_returns.GetCount(), module->GetTitle() + kReturnSuffix);
    }
    int selected = 0;
    if (!m_bFederalFirst && m_returns.GetCount() >= 2) {
        const int found = m_returns.FindString(-1, m_strPreselected + kReturnSuffix);
        // With the entries Federal, New York and Ohio, a preselected "Ohio" finds "Ohio Return" at
        // 2. An empty or unknown name falls back to entry 1, and a list with one entry stays at 0.
        selected = !m_strPreselected.empty() && found >= 0 ? found : 1;
    }
    m_returns.SetCurSel(selected);
    m_returns.SetTopIndex(selected);

    m_pageView->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_pageView->SetBackgroundColor(CHTMLWnd::kWhite);
    m_pageView->SetLinkColor(CHTMLWnd::kLinkBlue);
    m_pageView->SetBackgroundBitmap("IDB_WHITE");
    m_pageView->SetBaseFontSize(GetSystemMetrics(SM_CXFULLSCREEN) <= 640 ? 9 : 12);

    const CRect client = GetClientRect();
    const CRect button = m_printButton->GetWindowRect();
    const int y = client.Height() - button.Height() - 10;
    constexpr UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;
    // The buttons stand 12 pixels either side of the middle. In a client 500 wide with buttons 80
    // wide, Print runs from 158 to 238 and Close starts at 262.
    m_printButton->SetWindowPos(nullptr, client.Width() / 2 - (button.Width() + 12), y, 0, 0, kMoveOnly);
    m_closeButton->SetWindowPos(nullptr, client.Width() / 2 + 12, y, 0, 0, kMoveOnly);
    // Posted, so the focus moves to Close once initialization is over; returning false below keeps
    // the dialog from choosing a focus itself.
    PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_closeButton->GetSafeHwnd()), 1);

    // SetCurSel sends no CBN_SELCHANGE, so the first page has to be loaded by hand.
    OnSelectReturn();
    return false;
}

void CTaxSummary::OnSelectReturn()
{
    const int selected = m_returns.GetCurSel();
    if (selected < 0 || !m_pageView)
        return;
    const std::string entry = m_returns.GetLBText(selected);
    const std::string name = WithoutSuffix(entry);
    const bool federal = EqualsNoCase(name, "federal");
    // The federal module is looked up by its name, a state's by its code.
    CTaxModule* module = theModuleManager.FindModule(federal ? name : StateNameToCode(name));
    if (!module)
        return;
    std::string script = SummaryScriptOf(entry);
    std::string question = kSummaryQuestion;
    CInterviewEngine engine;
    // If no question is found, the page shown before stays.
    std::unique_ptr<QuestionRecord> record = engine.LoadScriptQuestion(script, question, module);
    if (!record)
        return;
    m_pageView->LoadHTML(record->m_strText, FALSE);
    // The record is released only after LoadHTML has taken its text.
    CInterviewEngine::DeleteQuestion(record);
    Invalidate();
    UpdateWindow();
}

void CTaxSummary::OnPrint()
{
    const int selected = m_returns.GetCurSel();
    const std::string title = selected >= 0 ? m_returns.GetLBText(selected) + " Summary" : "Summary";
    if (m_pageView)
        AppServices().PrintTitledPage(*m_pageView, title);
}

void CTaxSummary::OnOK()
{
    m_returns.ResetContent();
    EndDialog(IDOK);
}

void CTaxSummary::OnCancel()
{
    m_returns.ResetContent();
    EndDialog(IDCANCEL);
}

bool CTaxSummary::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    // The tile picture is loaded at the first erase and kept for later ones.
    if (!m_background) {
        m_background = std::make_unique<CDIBImage>();
        m_background->LoadFromResource(ResourceId("IDB_LTGRAY"));
    }
    m_background->Tile(dc, GetClientRect());
    // Frames the page view, created at 12, 37, 491, 402, from just outside, so the sunken edge is
    // not hidden under it.
    CRect edge(10, 35, 492, 404);
    dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    return true;
}

CBrush* CTaxSummary::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // "Select Return" stands on the tiled background.
    if (ctlColor == CTLCOLOR_STATIC && dc) {
        // Transparent text and a hollow brush let the tiles show through behind the label.
        dc->SetBkMode(TRANSPARENT);
        return GetStockBrush(NULL_BRUSH);
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void ShowTaxSummary(const std::string& stateName)
{
    CTaxSummary summary(AfxGetMainWnd());
    // Both members must be set before DoModal, because OnInitDialog reads them. An empty name
    // leaves the federal return chosen.
    if (!stateName.empty()) {
        summary.m_bFederalFirst = FALSE;
        summary.m_strPreselected = stateName;
    }
    summary.DoModal();
}

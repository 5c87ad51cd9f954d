#include "shell/OptionsDlg.h"

#include "platform/DataExchange.h"
#include "platform/PaintDC.h"
#include "shell/DialogHelpers.h"
#include "shell/ShellSeams.h"
#include "shell/TaxApp.h"

namespace {

constexpr UINT kSelectColor = 1272;
constexpr UINT kResetDefault = 1273;
constexpr UINT kSpecifyBrowser = 1278;

// The preview: 100 x 60 pixels, centred, 28 pixels from the top; four lines 2 pixels
// wide in the colours the forms draw with, so that the user sees whether they show.
constexpr int kPreviewTop = 28;
constexpr int kPreviewWidth = 100;
constexpr int kPreviewHeight = 60;
constexpr COLORREF kLineColors[] = {0x02008000, 0x020000FF, 0x02FF0000, 0x02000000};

} // namespace

COptionsDlg::COptionsDlg(CWnd* parent) : CDialog(IDD, parent), m_colorDialog(kDefaultFormColor, 0, this)
{
    m_bCheckForUpdates = theApp.GetSettingInt("DATA", "CHECKFORUPDATES", 1);
    m_bShowWelcomeBack = theApp.GetSettingInt("DATA", "SHOWWELCOMEBACK", 1);
    m_bAutoBackup = theApp.GetSettingInt("DATA", "AUTOBACKUP", 1);
    m_bShowFormsTree = theApp.GetSettingInt("DATA", "SHOWFORMSTREE", 1);
    RouteHelpToProgramHelp(*this);
    MapCommand(kSelectColor, [this] { OnSelectColor(); });
    MapCommand(kResetDefault, [this] { OnResetDefault(); });
    MapCommand(kSpecifyBrowser, [] { ShowBrowserDialog(); });
}

bool COptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_colorDialog.SetCurrentColor(m_formBgColor);
    return true;
}

void COptionsDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, 1259, m_bAttachStates);
    DDX_Check(dx, 1256, m_bAutoBackup);
    DDX_Check(dx, 1255, m_bAutoSave);
    DDX_Check(dx, 1257, m_bPopupCalendar);
    DDX_Check(dx, 1263, m_bCheckForUpdates);
    DDX_Check(dx, 1261, m_bShowWelcomeBack);
    DDX_Check(dx, 1343, m_bShowFormsTree);
}

void COptionsDlg::OnSelectColor()
{
    m_colorDialog.m_cc.Flags |= CC_RGBINIT | CC_FULLOPEN;
    if (m_colorDialog.DoModal() == IDOK)
        Invalidate();
}

void COptionsDlg::OnResetDefault()
{
    m_colorDialog.SetCurrentColor(kDefaultFormColor);
    Invalidate();
}

CRect COptionsDlg::PreviewRect() const
{
    const int middle = GetClientRect().Width() / 2;
    return CRect(middle - kPreviewWidth / 2, kPreviewTop, middle + kPreviewWidth / 2, kPreviewTop + kPreviewHeight);
}

void COptionsDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect preview = PreviewRect();
    dc.FillSolidRect(preview, m_colorDialog.GetColor());
    CRect edge = preview;
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    for (int i = 0; i < 4; ++i) {
        const int x = preview.left + 20 * (i + 1);
        dc.FillSolidRect(CRect(x, 40, x + 2, 76), kLineColors[i]);
    }
}

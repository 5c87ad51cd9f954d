/*
 * Lets the user edit the program's choices in member variables; the check boxes and the colour are
 * not written to the settings here. The check boxes travel through DoDataExchange, while the
 * colour lives in m_colorDialog, which both the picker and the reset change. The preview refers to
 * that same object, so a new colour needs only a repaint. The caller sets m_formBgColor before
 * DoModal, because OnInitDialog copies it into the colour dialog.
 */
#include "shell/OptionsDlg.h"

#include "online/WebPage.h"
#include "platform/framework/DataExchange.h"
#include "platform/window/PaintDC.h"
#include "shell/TaxApp.h"
#include "ui/DialogHelpers.h"

namespace {

constexpr UINT kSelectColor = 1272;
constexpr UINT kResetDefault = 1273;
constexpr UINT kSpecifyBrowser = 1278;

// The preview: 100 x 60 pixels, centred, 28 pixels from the top; four lines 2 pixels
// wide, 20 pixels apart, from 12 to 48 pixels into it: green, red, blue and black.
constexpr int kPreviewTop = 28;
constexpr int kPreviewWidth = 100;
constexpr int kPreviewHeight = 60;
constexpr int kLinesTop = 12;
constexpr int kLinesBottom = 48;
// A COLORREF holds blue, green and red from high byte to low, so 0x020000FF is red; the leading 02
// marks the colour as palette-relative.
constexpr COLORREF kLineColors[] = {0x02008000, 0x020000FF, 0x02FF0000, 0x02000000};

} // namespace

class CColorPreview : public CWnd
{
public:
    explicit CColorPreview(const CColorDialog& colors) : m_colors(colors) {}

protected:
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    bool OnEraseBkgnd(CDC*) override { return true; }
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect area = GetClientRect();
        dc.FillSolidRect(area, m_colors.GetColor());
        dc.DrawEdge(&area, EDGE_SUNKEN, BF_RECT);
        for (int i = 0; i < 4; ++i) {
            // Gives 20, 40, 60 and 80, which leaves the background colour visible on both sides of
            // each line.
            const int x = 20 * (i + 1);
            dc.FillSolidRect(CRect(x, kLinesTop, x + 2, kLinesBottom), kLineColors[i]);
        }
    }

private:
    // Must outlive this window: COptionsDlg declares m_preview after m_colorDialog, so the preview
    // is destroyed first.
    const CColorDialog& m_colors;
};

COptionsDlg::COptionsDlg(CWnd* parent) : CDialog(IDD, parent), m_colorDialog(kDefaultFormColor, 0, this)
{
    m_bCheckForUpdates = theApp.GetSettingInt("DATA", "CHECKFORUPDATES", 1);
    m_bShowWelcomeBack = theApp.GetSettingInt("DATA", "SHOWWELCOMEBACK", 1);
    m_bAutoBackup = theApp.GetSettingInt("DATA", "AUTOBACKUP", 1);
    m_bShowFormsTree = theApp.GetSettingInt("DATA", "SHOWFORMSTREE", 1);
    RouteHelpToProgramHelp(*this);
    MapCommand(kSelectColor, [this] { OnSelectColor(); });
    MapCommand(kResetDefault, [this] { OnResetDefault(); });
    MapCommand(kSpecifyBrowser, [] { RunBrowserDialog(); });
}

// Defined here because unique_ptr needs the complete CColorPreview to delete it, and the header
// only declares that class.
COptionsDlg::~COptionsDlg() = default;

bool COptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_colorDialog.SetCurrentColor(m_formBgColor);
    m_preview = std::make_unique<CColorPreview>(m_colorDialog);
    if (m_preview->Create(nullptr, "", WS_CHILD | WS_VISIBLE, PreviewRect(), this, 0xFFFF))
        m_preview->SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
    if (m_colorDialog.DoModal() == IDOK && m_preview)
        m_preview->Invalidate();
}

void COptionsDlg::OnResetDefault()
{
    m_colorDialog.SetCurrentColor(kDefaultFormColor);
    if (m_preview)
        m_preview->Invalidate();
}

CRect COptionsDlg::PreviewRect() const
{
    // A client area 300 wide gives middle 150 and a rectangle from 100 to 200 across and 28 to 88
    // down.
    const int middle = GetClientRect().Width() / 2;
    return CRect(middle - kPreviewWidth / 2, kPreviewTop, middle + kPreviewWidth / 2, kPreviewTop + kPreviewHeight);
}

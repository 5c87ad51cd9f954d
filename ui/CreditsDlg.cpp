/*
 * Animates a list of text lines in a dialog by flipping a picture of one line at a time.
 * OnInitDialog loads the lines, has RenderLine draw the first one into m_lineBitmap and starts the
 * timer. Each tick runs Roll, which squeezes that picture into m_workBitmap, invalidates its band
 * and moves m_step on; OnPaint only copies the finished frame. RenderLine must therefore have run
 * before the first tick, and m_lines must not be empty by then.
 */
#include "ui/CreditsDlg.h"

#include "platform/draw/DC.h"
#include "platform/framework/Resources.h"
#include "platform/window/PaintDC.h"
#include "ui/CaptionLabel.h"

namespace {

constexpr char kHeading[] = "Brelix 2007 is brought to you by...";
constexpr int kHeadingTop = 25;
constexpr int kOkButtonAboveBottom = 8;

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The bound includes text.size(), so text ending in a newline takes one more pass, finds an
    // empty line and stops there: "A\nB\n" gives A and B. Empty text gives no lines.
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The text ends at its first empty line.
        if (line.empty())
            break;
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

CCreditsDlg::CCreditsDlg(CWnd* parent) : CDialog(IDD, parent) {}

CCreditsDlg::~CCreditsDlg()
{
    // Done here because virtual calls still reach this class's OnDestroy; once this body ends they
    // no longer would.
    DestroyWindow();
}

bool CCreditsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_background.LoadFromResource("IDB_LTGRAY");
    LOGFONT lf;
    lf.SetFaceName("Times New Roman");
    // 30 points at a fixed 96 dots per inch: 30 * 96 / 72 = 40, negative to ask for character
    // height and not cell height. The width below becomes 10.
    lf.lfHeight = -MulDiv(30, 96, 72);
    lf.lfWidth = MulDiv(30, 96, 72) / 4;
    lf.lfWeight = FW_EXTRABOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (!m_lineFont.CreateFontIndirect(lf)) {
        EndDialog(0);
        return true;
    }
    if (!CreateCaptionButton(m_okButton, 0, 0, this, IDOK, "IDB_SLDKBTN", "OK", 10)) {
        EndDialog(0);
        return true;
    }
    const CRect client = GetClientRect();
    // Read only after creation, since the caption can widen the button beyond its picture.
    const CRect button = m_okButton.GetWindowRect();
    m_okButton.MoveWindow(client.Width() / 2 - button.Width() / 2,
                          client.bottom - kOkButtonAboveBottom - button.Height(), button.Width(), button.Height());
    CenterWindow();
    m_lines = SplitLines(LoadString(kCreditsText));
    // RenderLine indexes m_lines unchecked, so there must be at least one entry.
    if (m_lines.empty())
        m_lines.push_back("Halvornstead Software");
    m_step = -1;
    m_rising = FALSE;
    m_currentLine = 0;
    RenderLine();
    m_timerId = SetTimer(kRollTimer, kStepMs);
    return true;
}

void CCreditsDlg::RenderLine()
{
    m_lineBitmap.DeleteObject();
    m_workBitmap.DeleteObject();
    const std::string& line = m_lines[m_currentLine];
    CClientDC measure(this);
    measure.SelectObject(&m_lineFont);
    CSize size = measure.GetTextExtent(line);
    // One pixel more each way, for the white copy drawn at 1, 1.
    size.cx += 1;
    size.cy += 1;
    if (!m_lineBitmap.CreateCompatibleBitmap(&measure, size.cx, size.cy) ||
        !m_workBitmap.CreateCompatibleBitmap(&measure, size.cx, size.cy))
        return;
    CDC memory;
    memory.CreateCompatibleDC(&measure);
    CBitmap* old = memory.SelectObject(&m_lineBitmap);
    m_background.Tile(&memory, CRect(0, 0, size.cx, size.cy));
    CFont* oldFont = memory.SelectObject(&m_lineFont);
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextAlign(TA_LEFT);
    memory.SetTextColor(RGB(255, 255, 255));
    memory.TextOut(1, 1, line);
    memory.SetTextColor(kHeadingColor);
    memory.TextOut(0, 0, line);
    memory.SelectObject(oldFont);
    // A bitmap can be selected into only one DC at a time, and Roll selects this one into its own.
    memory.SelectObject(old);
}

CRect CCreditsDlg::LineArea() const
{
    const int width = m_lineBitmap.Width(), height = m_lineBitmap.Height();
    // Negative for a line wider than the dialog, which cuts both ends equally: 340 in a client
    // width of 300 gives -20.
    const int x = (GetClientRect().Width() - width) / 2;
    return CRect(x, kLineTop, x + width, kLineTop + height);
}

void CCreditsDlg::Roll()
{
    // Without both bitmaps only the drawing is skipped; the steps run on, so the next line still
    // gets its turn.
    if (m_lineBitmap.IsCreated() && m_workBitmap.IsCreated()) {
        const int width = m_lineBitmap.Width(), height = m_lineBitmap.Height();
        CDC line, work;
        line.CreateCompatibleDC(nullptr);
        work.CreateCompatibleDC(nullptr);
        CBitmap* oldLine = line.SelectObject(&m_lineBitmap);
        CBitmap* oldWork = work.SelectObject(&m_workBitmap);
        m_background.Tile(&work, CRect(0, 0, width, height));
        work.SetStretchBltMode(COLORONCOLOR);
        // |step| / 6 of the height, centred; a negative height turns the line over.
        work.StretchBlt(0, height - MulDiv(height, m_step + 6, 12), width, MulDiv(height, m_step, 6), &line, 0, 0,
                        width, height, SRCCOPY);
        work.SelectObject(oldWork);
        line.SelectObject(oldLine);
        // What the roll drew shows at the next paint; the band is erased, so a longer
        // line before leaves nothing behind.
        const CRect band(0, kLineTop, GetClientRect().right, kLineTop + height);
        InvalidateRect(&band, true);
    }
    // Setting the same timer id again replaces its interval. Step 6 is drawn and held for
    // kPauseMs; the next tick, at step 5 going down, restores kStepMs.
    if (m_step == 6) {
        m_timerId = SetTimer(kRollTimer, kPauseMs);
    } else if (!m_rising && m_step == 5) {
        m_timerId = SetTimer(kRollTimer, kStepMs);
    } else if (!m_rising && m_step == 0) {
        // The line changes only at step 0 on the way down, where it has no height. The way up
        // passes 0 too but keeps the line, so the new one appears first upside down, then upright.
        m_currentLine = m_currentLine + 1 < m_lines.size() ? m_currentLine + 1 : 0;
        RenderLine();
    }
    // m_step swings between 6 and -6, so a full turn takes 24 ticks: one wait of 1500 ms and 23 of
    // 50, about 2.65 seconds a line.
    if (m_rising) {
        if (++m_step == 6)
            m_rising = FALSE;
    } else if (--m_step == -6) {
        m_rising = TRUE;
    }
}

void CCreditsDlg::OnTimer(UINT_PTR id)
{
    if (id == kRollTimer)
        Roll();
}

bool CCreditsDlg::OnEraseBkgnd(CDC* dc)
{
    if (!dc)
        return false;
    m_background.Tile(dc, GetClientRect());
    return true;
}

void CCreditsDlg::OnPaint()
{
    CPaintDC dc(this);
    CFont heading;
    LOGFONT lf;
    lf.SetFaceName("Arial");
    lf.lfHeight = -MulDiv(16, 96, 72);
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = DEFAULT_CHARSET;
    heading.CreateFontIndirect(lf);
    CFont* oldFont = dc.SelectObject(&heading);
    dc.SetBkMode(TRANSPARENT);
    constexpr UINT format = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX;
    CRect area = GetClientRect();
    area.top = kHeadingTop;
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(kHeading, &area, format);
    // The coloured text goes one pixel up and left over the white, which leaves a light edge at
    // the lower right, as RenderLine does for the credits.
    area.OffsetRect(-1, -1);
    dc.SetTextColor(kHeadingColor);
    dc.DrawText(kHeading, &area, format);
    dc.SelectObject(oldFont);
    if (m_workBitmap.IsCreated())
        dc.DrawBitmap(m_workBitmap, LineArea().left, kLineTop);
}

void CCreditsDlg::OnDestroy()
{
    // Zero when OnInitDialog ended early, before the timer was set.
    if (m_timerId)
        KillTimer(m_timerId);
    m_timerId = 0;
    m_lineBitmap.DeleteObject();
    m_workBitmap.DeleteObject();
    m_lineFont.DeleteObject();
    CDialog::OnDestroy();
}

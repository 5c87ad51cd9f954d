/*
 * Drives a modal form whose controls are built in code, in a loan or a savings layout chosen by
 * m_nMode before the window opens. Edits and selections arrive through OnCommand, which reads the
 * boxes into a CalculatorRecord, passes it to the arithmetic functions and writes the result box.
 * Leaving a field arrives as a commit message, which either reformats the text or posts a refusal
 * back to this dialog, and the refusal then shows a tip and returns the focus. Saved records live
 * in m_records while the description list holds raw pointers to them, so a new record must be
 * stored before its item points at it. Saving packs the whole list into one entry of the return.
 */
#include "print/CalculatorDlg.h"

#include "core/Helpers.h"
#include "core/HostShell.h"
#include "core/ReturnDataFile.h"
#include "core/TaxDate.h"
#include "platform/framework/WinApp.h"
#include "platform/system/Modal.h"
#include "platform/system/Text.h"
#include "platform/window/PaintDC.h"
#include "ui/DialogHelpers.h"
#include "ui/Messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

constexpr char kRateTip[] = "Enter a value between 0.0 and 100.0";
constexpr char kDateTip[] = "Enter a date as mm/dd/yyyy";

// The refusal kind of a box: 5 for a date that names a day its month does not have
// ("02/30/2007"), else 0.
WPARAM RefusalKind(CWnd& box, bool date)
{
    // OnInvalidEntry receives this number as its kind and, on 5, asks NoSuchDayText again for the
    // wording.
    return date && !NoSuchDayText(box.GetWindowText()).empty() ? 5 : 0;
}
// The high byte 2 marks a palette-relative RGB value; the rest is blue AF, green 5A, red 07.
constexpr COLORREF kLabelColor = 0x2AF5A07;
constexpr int kRowShift = 36; // the savings calculator's beginning balance takes the first row

// Each mode has its own entry, so saving the loan list leaves the savings list untouched.
const char* EntryName(int mode)
{
    return mode == kSavingsCalculator ? "CALCDATA_SAVINGS" : "CALCDATA_LOAN";
}

// The rate as the user types it (atof rules).
double RateOf(const std::string& text)
{
    // Text that does not begin with a number gives 0, so an empty rate box passes as a rate of
    // zero.
    return std::atof(text.c_str());
}

// The rates the calculators take: 0 to 100 percent.
bool IsRateAccepted(double percent)
{
    return percent >= 0 && percent <= 100;
}

// Four decimals of a percent match the millionth to which CalculatorPeriodRate rounds the
// fraction: 6.25 becomes "6.2500". The largest accepted rate, "100.0000", has eight characters,
// the limit set on the rate box.
std::string FormatRate(double percent)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", percent);
    return text;
}

} // namespace

CCalculatorDlg::CCalculatorDlg(CWnd* parent) : CDialog(IDD, parent) {}

CCalculatorDlg::~CCalculatorDlg() = default;

// Builds the rows 36 pixels apart so that they line up with the labels drawn in OnPaint; a change
// to one needs the same change in the other. m_font must exist already, because each box takes it
// here. Returns false at the first control that fails, and OnInitDialog then closes the dialog.
bool CCalculatorDlg::CreateControls()
{
    const int shift = IsSavings() ? kRowShift : 0;
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    const auto edit = [&](CMaskEdit& box, UINT id, const CRect& rect, DWORD align, WORD kind, int limit) {
        if (!box.Create(kChild | ES_AUTOHSCROLL | align, rect, this, id))
            return false;
        box.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        box.SetMargins(1, 1);
        box.SetEntryKind(kind);
        box.LimitText(limit);
        box.SetFont(&m_font);
        return true;
    };
    // The height of a combo box rectangle includes its dropped list, hence 100 pixels here.
    // CBS_SORT puts a new item at its alphabetical place, so code that adds one must use the index
    // AddString returns.
    if (!m_description.Create(kChild | WS_GROUP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT |
                                  CBS_HASSTRINGS,
                              CRect(210, 12, 380, 112), this, kDescriptionId))
        return false;
    m_description.SetFont(&m_font);
    // 63 characters and the terminating NUL fill the 64 bytes of CalculatorRecord::description.
    m_description.LimitText(63);
    if (IsSavings() && !edit(m_beginning, kBeginningId, CRect(280, 48, 380, 68), ES_RIGHT, 1, 11))
        return false;
    if (!edit(m_amount, kAmountId, CRect(280, 48 + shift, 380, 68 + shift), ES_RIGHT, 1, 11) ||
        !edit(m_rate, kRateId, CRect(280, 84 + shift, 380, 104 + shift), ES_RIGHT, 4, 8))
        return false;
    // These two lists are not sorted, because ReadCalculatorInputs turns the selected index itself
    // into a length or a frequency.
    if (!m_period.Create(kChild | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(280, 120 + shift, 380, 220 + shift), this,
                         kPeriodId) ||
        !m_frequency.Create(kChild | CBS_DROPDOWNLIST, CRect(280, 156 + shift, 380, 256 + shift), this, kFrequencyId))
        return false;
    m_period.SetFont(&m_font);
    m_frequency.SetFont(&m_font);
    if (IsSavings()) {
        m_period.AddString("1 Year");
        for (int years = 2; years <= 30; ++years)
            m_period.AddString(std::to_string(years) + " Years");
    } else {
        // Items follow the order of kLoanLengths, so index 4 is 24 months and reads "2 Years".
        // Lengths from 12 up are whole years, so the division loses nothing.
        for (uint16_t months : kLoanLengths)
            m_period.AddString(months < 12    ? std::to_string(months) + " Months"
                               : months == 12 ? std::string("1 Year")
                                              : std::to_string(months / 12) + " Years");
    }
    // Index 0 stands for frequency 1 and index 1 for frequency 2, both when reading and when
    // showing a record.
    m_frequency.AddString("Monthly");
    m_frequency.AddString("Annually");
    if (!edit(m_firstDate, kFirstDateId, CRect(280, 192 + shift, 380, 212 + shift), ES_LEFT, 3, 10))
        return false;
    const CRect result(280, 228 + shift, 380, 248 + shift);
    if (!m_result.Create(kChild | ES_RIGHT | ES_READONLY, result, this, kResultId))
        return false;
    m_result.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_result.SetFont(&m_font);
    // The buttons and the window height hang from this value: 248 for a loan, 284 for savings.
    m_resultBottom = result.bottom;
    constexpr int kPoints = 8;
    // Close carries IDCANCEL, so its click needs no case in OnCommand and goes on to CDialog.
    if (!CreateCaptionButton(m_schedule, 90, m_resultBottom + 12, this, kScheduleId, "IDB_LLDKBTN", "Display Schedule",
                             kPoints) ||
        !CreateCaptionButton(m_save, 10, m_resultBottom + 56, this, kSaveId, "IDB_SLDKBTN", "Save", kPoints) ||
        !CreateCaptionButton(m_clear, 135, m_resultBottom + 56, this, kClearId, "IDB_SLDKBTN", "Clear", kPoints) ||
        !CreateCaptionButton(m_close, 260, m_resultBottom + 56, this, IDCANCEL, "IDB_SLDKBTN", "Close", kPoints))
        return false;
    // A new group starts at the schedule button and another at Save, which keeps arrow-key
    // movement within each set.
    m_schedule.ModifyStyle(0, WS_GROUP);
    m_save.ModifyStyle(0, WS_GROUP);
    if (!m_tips.Create(this))
        return false;
    m_tips.SetDelay(3000);
    // Only the rate and the date have tips; OnInvalidEntry relies on this and shows none for the
    // money boxes.
    return m_tips.AddControl(&m_rate) && m_tips.AddControl(&m_firstDate);
}

bool CCalculatorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LOGFONT controls{};
    controls.SetFaceName("MS Sans Serif");
    controls.lfHeight = -13;
    controls.lfCharSet = DEFAULT_CHARSET;
    LOGFONT labels{};
    labels.SetFaceName("Arial");
    labels.lfHeight = -15;
    labels.lfWeight = FW_BOLD;
    labels.lfCharSet = DEFAULT_CHARSET;
    // The order matters: the fonts and the brush come first because CreateControls hands m_font to
    // the controls. If any step fails the dialog ends at once.
    if (!m_font.CreateFontIndirect(controls) || !m_labelFont.CreateFontIndirect(labels) ||
        !m_white.CreateSolidBrush(0x2FFFFFF) || !CreateControls()) {
        EndDialog(0);
        return true;
    }
    m_background.LoadFromResource("IDB_LTGRAY");
    // Puts every box in its empty state first, so a return with no saved calculation opens blank
    // with a result of "0.00".
    OnClear();
    // The saved calculations, listed by description.
    std::string saved;
    if (theReturnFile.ReadEntry(EntryName(m_nMode), saved) && !saved.empty()) {
        // Each record gets its own heap allocation, so the pointer kept in the list item stays
        // valid when m_records grows and moves its elements.
        for (const CalculatorRecord& record : UnpackCalculatorRecords(saved)) {
            m_records.push_back(std::make_unique<CalculatorRecord>(record));
            const int item = m_description.AddString(record.description);
            m_description.SetItemDataPtr(item, m_records.back().get());
        }
        // Item 0 is the first description in sorted order, not the first one stored. Selecting by
        // code sends no CBN_SELCHANGE, so the record has to be shown explicitly. With an empty
        // list the selection stays at -1 and nothing is shown.
        m_description.SetCurSel(0);
        ShowCalculatorRecord();
    }
    SetWindowText(IsSavings() ? "Savings Calculator" : "Loan Calculator");
    SetWindowPos(nullptr, 0, 0, 400, m_resultBottom + 130, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    return true;
}

void CCalculatorDlg::OnOK()
{
    NextDlgCtrl();
}

// Reads the boxes as they stand, without checking the rate or reporting a bad date. Whatever is
// not chosen stays 0, which the arithmetic takes as "no result" and OnDisplaySchedule as a missing
// entry.
CalculatorRecord CCalculatorDlg::ReadCalculatorInputs() const
{
    CalculatorRecord record;
    SetCalculatorDescription(record, m_description.GetWindowText());
    if (IsSavings())
        record.beginningBalance = ParseMoney(m_beginning.GetWindowText());
    record.amount = ParseMoney(m_amount.GetWindowText());
    // The box holds a percent and the record a fraction: "6.25" is stored as 0.0625.
    record.rate = RateOf(m_rate.GetWindowText()) / 100;
    const int frequency = m_frequency.GetCurSel();
    record.frequency = frequency == 0 ? 1 : frequency == 1 ? 2 : 0;
    const int period = m_period.GetCurSel();
    // The savings list runs year by year, so index 4 gives (4 + 1) * 12 = 60 months; in the loan
    // list index 4 gives kLoanLengths[4], 24 months.
    if (period >= 0)
        record.months = IsSavings()                                ? uint16_t((period + 1) * 12)
                        : size_t(period) < std::size(kLoanLengths) ? kLoanLengths[period]
                                                                   : uint16_t(0);
    CTaxDate date;
    // A date that does not parse leaves firstDate at 0, meaning none.
    if (date.Parse(m_firstDate.GetWindowText()))
        record.firstDate = date.GetDayNumber();
    return record;
}

void CCalculatorDlg::ShowCalculatorResult(const CalculatorRecord& record)
{
    const int64_t cents = IsSavings() ? ComputeFutureValue(record) : ComputeLoanPayment(record);
    m_result.SetWindowText(FormatMoney(0, cents));
}

// Checks the rate before the date and reports one refusal at a time. On refusal the caller's
// record is left unchanged, which is why Recompute has to fill it again.
bool CCalculatorDlg::ReadCheckedInputs(CalculatorRecord& record, bool withDate)
{
    CMaskEdit* refused = nullptr;
    CTaxDate date;
    const std::string dateText = m_firstDate.GetWindowText();
    // Without withDate the date is not looked at. With it, text in which DigitsOnly finds nothing
    // counts as no date given and passes.
    if (!IsRateAccepted(RateOf(m_rate.GetWindowText()))) {
        m_tips.SetTipText(&m_rate, kRateTip);
        refused = &m_rate;
    } else if (withDate && !DigitsOnly(dateText).empty() && !date.Parse(dateText)) {
        m_tips.SetTipText(&m_firstDate, kDateTip);
        refused = &m_firstDate;
    }
    // The refusal is posted, not sent, so the tip and the focus change happen after the current
    // command has returned.
    if (refused) {
        PostMessage(UWM_INVALIDENTRY, RefusalKind(*refused, refused == &m_firstDate),
                    reinterpret_cast<LPARAM>(refused->GetSafeHwnd()));
        return false;
    }
    record = ReadCalculatorInputs();
    return true;
}

// Runs on each change of a money box, the rate, the length or the frequency. With 6.0000 accepted,
// typing "150" shows the result at 15 percent after the second key and at 6 percent after the
// third. If no rate has been accepted yet, the empty text counts as 0.
void CCalculatorDlg::Recompute()
{
    CalculatorRecord record;
    // The result does not depend on the date. A rate refused as it is typed is not used:
    // the result is figured at the last rate the box accepted, not at what the box held
    // a keystroke before ("15" on the way to "150").
    if (!ReadCheckedInputs(record, false)) {
        record = ReadCalculatorInputs();
        record.rate = RateOf(m_acceptedRate) / 100;
    }
    ShowCalculatorResult(record);
}

// No selection is index -1 and gives null. The pointer still belongs to m_records, so callers must
// not delete it.
CalculatorRecord* CCalculatorDlg::RecordAt(int item) const
{
    return item < 0 ? nullptr : static_cast<CalculatorRecord*>(m_description.GetItemDataPtr(item));
}

// Fills the boxes from the selected record. Setting the text of an edit control raises EN_CHANGE,
// so Recompute can run part way through on a mixture of old and new values; the result written at
// the end replaces those interim ones.
void CCalculatorDlg::ShowCalculatorRecord()
{
    const CalculatorRecord* record = RecordAt(m_description.GetCurSel());
    if (!record)
        return;
    if (IsSavings())
        m_beginning.SetWindowText(FormatMoney(0, record->beginningBalance));
    m_amount.SetWindowText(FormatMoney(0, record->amount));
    // Set before the box, so a recomputation started by the new text already has this rate to fall
    // back on.
    m_acceptedRate = FormatRate(record->rate * 100);
    m_rate.SetWindowText(m_acceptedRate);
    m_frequency.SetCurSel(record->frequency == 1 ? 0 : record->frequency == 2 ? 1 : -1);
    if (record->months == 0) {
        m_period.SetCurSel(-1);
    } else if (IsSavings()) {
        // The reverse of the reading step: 60 months gives 60 / 12 - 1 = index 4.
        m_period.SetCurSel(record->months / 12 - 1);
    } else {
        // The loan lengths are unevenly spaced, so the index has to be searched for, not
        // calculated.
        const auto* found = std::find(std::begin(kLoanLengths), std::end(kLoanLengths), record->months);
        if (found != std::end(kLoanLengths))
            m_period.SetCurSel(int(found - std::begin(kLoanLengths)));
    }
    m_firstDate.SetWindowText(record->firstDate ? CTaxDate(record->firstDate).GetText() : std::string());
    // Figured from the record itself, not from the boxes.
    ShowCalculatorResult(*record);
}

// Empties the form only; the saved calculations stay in the list and in the return.
void CCalculatorDlg::OnClear()
{
    m_description.SetCurSel(-1);
    m_description.SetWindowText("");
    m_acceptedRate.clear();
    // In loan mode m_beginning is never created, so it has no window to write to.
    for (CMaskEdit* box : {&m_beginning, &m_amount, &m_rate, &m_firstDate})
        if (box->GetSafeHwnd())
            box->SetWindowText("");
    m_frequency.SetCurSel(-1);
    m_period.SetCurSel(-1);
    // Written last, after any recomputation that clearing the boxes set off.
    m_result.SetWindowText("0.00");
}

void CCalculatorDlg::OnDisplaySchedule()
{
    CalculatorRecord record;
    // The date is checked too, since the schedule receives it in the record.
    if (!ReadCheckedInputs(record, true))
        return;
    // A schedule needs periods and something to figure them on; without them it would be
    // a page of no rows or of nothing but zeros.
    const char* missing = record.frequency == 0 ? "You must enter a frequency"
                          : record.months == 0
                              ? (IsSavings() ? "You must select the savings period length"
                                             : "You must select the length of the loan")
                          : IsSavings() ? (record.beginningBalance <= 0 && record.amount <= 0
                                               ? "You must enter a beginning balance or a deposit amount"
                                               : nullptr)
                          : record.amount <= 0 ? "You must enter the amount of the loan"
                                               : nullptr;
    // The first gap found is the one reported, in the order frequency, length, money. Savings need
    // a balance or a deposit, not both; a loan needs its amount.
    if (missing) {
        AfxMessageBox(missing, MB_OK);
        return;
    }
    RunCalculatorSchedule(record, IsSavings() ? 24 : 23);
}

// Adds the current inputs under their description or overwrites the calculation already saved
// under it, then writes the whole list back. A refused rate or date, or an empty description,
// stops it before anything changes.
void CCalculatorDlg::SaveCalculatorEntries()
{
    CalculatorRecord record;
    if (!ReadCheckedInputs(record, true))
        return;
    if (record.description[0] == '\0') {
        AfxMessageBox("A description is required to save the information.", MB_OK | MB_ICONEXCLAMATION);
        m_description.SetFocus();
        return;
    }
    // The same description in any letter case replaces the earlier calculation.
    int item = -1;
    for (int i = 0; i < m_description.GetCount(); ++i)
        if (CompareNoCase(m_description.GetLBText(i), record.description) == 0)
            item = i;
    // Overwriting in place keeps the item's pointer valid. A new record goes into m_records first,
    // and its item then points at the stored copy, not at the local variable.
    if (item >= 0) {
        *RecordAt(item) = record;
    } else {
        m_records.push_back(std::make_unique<CalculatorRecord>(record));
        item = m_description.AddString(record.description);
        m_description.SetItemDataPtr(item, m_records.back().get());
    }
    m_description.SetCurSel(item);
    StoreRecords();
}

// Rebuilds the entry from the list, so records are stored in the list's sorted order. The return
// is then marked modified.
void CCalculatorDlg::StoreRecords()
{
    std::vector<CalculatorRecord> records;
    for (int i = 0; i < m_description.GetCount(); ++i)
        if (const CalculatorRecord* record = RecordAt(i))
            records.push_back(*record);
    theReturnFile.AddEntry(EntryName(m_nMode), PackCalculatorRecords(records));
    HostShell().SetReturnModified(true);
}

bool CCalculatorDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The date box and typing in the description are not handled here, since neither affects the
    // result.
    if (code == CBN_SELCHANGE && (id == kPeriodId || id == kFrequencyId)) {
        Recompute();
        return true;
    }
    if (code == CBN_SELCHANGE && id == kDescriptionId) {
        ShowCalculatorRecord();
        return true;
    }
    if (code == EN_CHANGE && (id == kBeginningId || id == kAmountId || id == kRateId)) {
        Recompute();
        return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case kScheduleId:
            OnDisplaySchedule();
            return true;
        case kSaveId:
            SaveCalculatorEntries();
            return true;
        case kClearId:
            OnClear();
            return true;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

// The null test matters in loan mode: m_beginning has no window there, and a null handle would
// otherwise match it.
CMaskEdit* CCalculatorDlg::EditOf(HWND window)
{
    for (CMaskEdit* box : {&m_beginning, &m_amount, &m_rate, &m_firstDate})
        if (window && box->GetSafeHwnd() == window)
            return box;
    return nullptr;
}

// Answers UWM_COMMITFIELD: 1 accepts the field, 0 means it was refused or is not one of the four
// boxes.
LRESULT CCalculatorDlg::OnCommitField(HWND window)
{
    CMaskEdit* box = EditOf(window);
    if (!box)
        return 0;
    const std::string text = box->GetWindowText();
    // Text that is unchanged or empty passes without being reformatted.
    if (!box->GetModify() || text.empty()) {
        if (box == &m_rate && text.empty())
            m_acceptedRate.clear(); // a rate left empty is 0
        return 1;
    }
    bool accepted = true;
    if (box == &m_beginning || box == &m_amount) {
        box->SetWindowText(FormatMoney(0, ParseMoney(text)));
    } else if (box == &m_rate) {
        const double rate = RateOf(text);
        if (IsRateAccepted(rate)) {
            // The accepted rate is stored before the box is rewritten, because that rewrite can
            // start a recomputation. Zero is shown as "0", not "0.0000".
            m_acceptedRate = rate == 0 ? std::string("0") : FormatRate(rate);
            box->SetWindowText(m_acceptedRate);
        } else {
            m_tips.SetTipText(box, kRateTip);
            accepted = false;
        }
    } else {
        CTaxDate date;
        if (date.Parse(text)) {
            // Replaces what was typed with the parsed date's own spelling.
            box->SetWindowText(date.GetText());
        } else {
            m_tips.SetTipText(box, kDateTip);
            accepted = false;
        }
    }
    if (!accepted) {
        // Posted so that the focus returns to the box after the move that caused the commit has
        // finished.
        PostMessage(UWM_INVALIDENTRY, RefusalKind(*box, box == &m_firstDate),
                    reinterpret_cast<LPARAM>(box->GetSafeHwnd()));
        return 0;
    }
    // With the flag cleared, leaving the box again without typing takes the early return above.
    box->SetModify(false);
    m_tips.Pop();
    return 1;
}

// Handles refusals posted by this dialog and chooses the date wording by kind: 1 for the month, 2
// for the day, 5 for a day its month lacks. Other kinds get the general date tip.
LRESULT CCalculatorDlg::OnInvalidEntry(WPARAM kind, HWND window)
{
    CMaskEdit* box = EditOf(window);
    if (!box) {
        m_tips.Pop();
        return 0;
    }
    if (box == &m_firstDate) {
        // Kept in a named variable because the tip call below uses its c_str pointer. The text is
        // read again since it may have changed after the message was posted.
        const std::string noSuchDay = kind == 5 ? NoSuchDayText(box->GetWindowText()) : std::string();
        m_tips.SetTipText(box, kind == 1            ? "A month must be between 1 and 12"
                               : kind == 2          ? "A day must be between 1 and 31"
                               : !noSuchDay.empty() ? noSuchDay.c_str()
                                                    : kDateTip);
    } else if (box != &m_rate) {
        // The money boxes have no tip to show.
        m_tips.Pop();
        return 0;
    }
    m_tips.ShowAtControl(box);
    box->SetFocus();
    return 0;
}

LRESULT CCalculatorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UWM_COMMITFIELD:
        return OnCommitField(reinterpret_cast<HWND>(wParam));
    case UWM_INVALIDENTRY:
        return OnInvalidEntry(wParam, reinterpret_cast<HWND>(lParam));
    case UWM_NEXTFIELD:
        // 0 moves forward and 1 back; other values are swallowed without moving.
        if (wParam == 0)
            NextDlgCtrl();
        else if (wParam == 1)
            PrevDlgCtrl();
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

bool CCalculatorDlg::OnEraseBkgnd(CDC* dc)
{
    // Without the bitmap the standard background is used. Returning true after tiling tells
    // Windows the erasing is done.
    if (!dc || !m_background.IsLoaded())
        return CDialog::OnEraseBkgnd(dc);
    m_background.Tile(dc, GetClientRect());
    return true;
}

// Draws the labels as text, not as controls. Starting at 12 and stepping 36, the seventh loan
// label lands at 228 and the eighth savings label at 264, the tops of the result box in the two
// layouts.
void CCalculatorDlg::OnPaint()
{
    CPaintDC dc(this);
    static constexpr const char* kLoanLabels[] = {
        "Enter the loan description:",    "Enter the amount of the loan:",    "Enter the annual interest rate:",
        "Select the length of the loan:", "Select the frequency of payment:", "Enter the date of the first payment:",
        "The amount of each payment:",
    };
    static constexpr const char* kSavingsLabels[] = {
        "Enter the description:",
        "Enter the beginning balance:",
        "Enter the deposit amount:",
        "Enter the annual interest rate:",
        "Select the savings period length:",
        "Select the frequency of deposit:",
        "Enter the date of the first deposit:",
        "The amount of the future value:",
    };
    CFont* old = dc.SelectObject(&m_labelFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kLabelColor);
    int y = 12;
    // The arrays have seven and eight entries and so different types; the spans give both branches
    // one type.
    for (const char* label :
         IsSavings() ? std::span<const char* const>(kSavingsLabels) : std::span<const char* const>(kLoanLabels)) {
        dc.TextOut(10, y, label);
        y += 36;
    }
    // The earlier font goes back before the DC is released, so m_labelFont is not left selected in
    // it.
    dc.SelectObject(old);
}

CBrush* CCalculatorDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The result box is white although it is read-only.
    if (wnd == &m_result && dc) {
        // The background colour fills behind the characters and the brush fills the rest, so both
        // must be the same white. The brush is a member because Windows uses it after this
        // function returns.
        dc->SetBkColor(0x2FFFFFF);
        return &m_white;
    }
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// A mode other than savings opens the loan calculator. The mode is set before DoModal because the
// controls, the entry name and the labels all depend on it.
void RunCalculator(int mode)
{
    CCalculatorDlg dialog(AfxGetMainWnd());
    dialog.m_nMode = mode == kSavingsCalculator ? kSavingsCalculator : kLoanCalculator;
    dialog.DoModal();
}

#pragma once
// CCalculatorDlg: the loan calculator (the payment of each period) and the savings
// calculator (the future value of a balance and deposits), one modal dialog in two
// modes. It recomputes while the user types, shows a calculation's schedule in the page
// dialog, and keeps named calculations with the return ("CALCDATA_LOAN",
// "CALCDATA_SAVINGS"). Its controls are made at run time on the empty dialog 595.

#include "forms/MaskEdit.h"
#include "platform/draw/GdiObjects.h"
#include "platform/framework/Dialog.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "print/CalculatorMath.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"
#include "ui/EntryToolTip.h"

#include <memory>
#include <vector>

class CCalculatorDlg : public CDialog
{
public:
    static constexpr UINT IDD = 595;
    static constexpr UINT kDescriptionId = 168;
    static constexpr UINT kBeginningId = 172;
    static constexpr UINT kAmountId = 162;
    static constexpr UINT kRateId = 163;
    static constexpr UINT kPeriodId = 164;
    static constexpr UINT kFrequencyId = 165;
    static constexpr UINT kFirstDateId = 166;
    static constexpr UINT kResultId = 167;
    static constexpr UINT kScheduleId = 169;
    static constexpr UINT kSaveId = 170;
    static constexpr UINT kClearId = 171;

    explicit CCalculatorDlg(CWnd* parent = nullptr);
    ~CCalculatorDlg() override;

    // kLoanCalculator (the constructor's) or kSavingsCalculator, set before DoModal.
    int m_nMode = kLoanCalculator;

    CalculatorRecord ReadCalculatorInputs() const;
    void ShowCalculatorRecord();
    void ShowCalculatorResult(const CalculatorRecord& record);
    void SaveCalculatorEntries();
    void OnClear();
    void OnDisplaySchedule();

    CComboBox m_description;
    CMaskEdit m_beginning{"###########"};
    CMaskEdit m_amount{"###########"};
    CMaskEdit m_rate{"#######"};
    CComboBox m_period;
    CComboBox m_frequency;
    CMaskEdit m_firstDate{"##/##/####"};
    CEdit m_result;
    CDIBButton m_schedule, m_save, m_clear, m_close;
    CEntryToolTip m_tips;

protected:
    bool OnInitDialog() override;
    // Enter (the dialog's OK, which has no button here) moves on to the next box, as it
    // does in the amount, rate and date boxes; only Close and Esc end the calculator.
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC* dc) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    bool IsSavings() const { return m_nMode == kSavingsCalculator; }
    bool CreateControls();
    // The inputs as every action reads them: the rate (and, withDate, the first date)
    // pass the checks of their commit. A refused one gets its tip and the focus back, and
    // the action does nothing (false).
    bool ReadCheckedInputs(CalculatorRecord& record, bool withDate);
    void Recompute();
    CMaskEdit* EditOf(HWND window);
    LRESULT OnCommitField(HWND window);
    LRESULT OnInvalidEntry(WPARAM kind, HWND window);
    // The records of the description list, owned here; each item's data points at one.
    CalculatorRecord* RecordAt(int item) const;
    void StoreRecords();

    std::vector<std::unique_ptr<CalculatorRecord>> m_records;
    // The rate's text as the box last accepted it (its commit, a saved calculation shown,
    // Clear): the rate the result is figured at while the box holds a refused one.
    std::string m_acceptedRate;
    CDIBImage m_background;
    CBrush m_white;
    CFont m_font;
    CFont m_labelFont;
    int m_resultBottom = 0;
};

// Runs the loan (kLoanCalculator) or savings (kSavingsCalculator) calculator.
void RunCalculator(int mode);

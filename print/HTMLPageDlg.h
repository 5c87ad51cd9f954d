#pragma once
// CHTMLPageDlg: a dialog that shows one numbered page (filing instructions, comparisons,
// the report summaries, a calculator's schedule) with Print and Close buttons. The
// caller sets the page number and, for a module's page, the form locator, then runs it.

#include "core/TaxModuleInterface.h"
#include "html/HTMLWnd.h"
#include "platform/framework/Dialog.h"
#include "print/CalculatorMath.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

#include <optional>
#include <string>

class CHTMLPageDlg : public CDialog
{
public:
    static constexpr UINT IDD = 595;
    static constexpr int kPageViewId = 145;
    // The depreciation summaries of this year and of the years to come on one page.
    static constexpr int kJoinedDepreciationPage = 36;

    explicit CHTMLPageDlg(CWnd* parent = nullptr);

    int m_nPage = 0;
    // Its module index chooses the module of the filing-instructions pages (30, 31); the
    // whole locator is the page's form context.
    FormLocator m_locator{};
    // The calculation whose schedule pages 23 and 24 show.
    std::optional<CalculatorRecord> m_schedule;
    // A link of the page other than a sort (a copy's form) closes the dialog and is
    // followed after it has gone: it would otherwise replace the view behind the modal
    // dialog, whose window the dialog gives the focus back to.
    std::string m_linkAfterClose;

    CHTMLWnd m_page;
    CDIBButton m_print;
    CDIBButton m_close;

    // The text between the first <TITLE ...> and the next tag, without regard to case;
    // empty when the page has no title.
    static std::string TitleOf(const std::string& text);
    // The page text of a page number (the schedules excepted), sorted by column.
    static std::string PageText(int page, BYTE moduleIndex, int sortColumn);

protected:
    bool OnInitDialog() override;
    // Print: the page is printed; the dialog stays open.
    void OnOK() override;
    void OnSize(UINT type, int cx, int cy) override;
    bool OnMouseWheel(UINT flags, short zDelta, CPoint pt) override;
    bool OnEraseBkgnd(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Page Up and Page Down, Home and End scroll the page wherever the keyboard stands.
    bool PreTranslateMessage(MSG* msg) override;

private:
    void BuildScheduleHtml();
    void OnLinkClicked(const std::string& link);
    void Layout(int cx, int cy);

    CDIBImage m_background;
    CSize m_lastSize{0, 0};
};

// Runs the page dialog on a page (the locator for a module's pages).
void RunHtmlPageDialog(int page, const FormLocator& locator = {});
// Shows the schedule of a calculation (page 23 a loan's payments, 24 a savings plan's
// deposits) over the calculator.
void RunScheduleDialog(const CalculatorRecord& record, int page);

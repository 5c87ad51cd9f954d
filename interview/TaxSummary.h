#pragma once
// CTaxSummary, the "Tax Summary" dialog: the returns of the open file (the federal
// return and each attached state's) in a list, and the chosen return's summary page,
// the question "TAXSUMMARY" of its module's script, in a page view that can be printed.

#include "platform/framework/Dialog.h"
#include "platform/window/ComboBox.h"

#include <memory>
#include <string>

class CDIBButton;
class CDIBImage;
class CHTMLWnd;

class CTaxSummary : public CDialog
{
public:
    static constexpr UINT IDD = 253;
    static constexpr UINT kReturnListId = 1028;
    static constexpr UINT kPageViewId = 1000;
    static constexpr UINT kPrintId = 3;

    explicit CTaxSummary(CWnd* parent = nullptr);
    ~CTaxSummary() override;

    // 1: the federal return is chosen first; 0: the preselected state's (its full name).
    BOOL m_bFederalFirst = TRUE;
    std::string m_strPreselected;

    CComboBox& GetReturnList() { return m_returns; }
    CHTMLWnd* GetPageView() const { return m_pageView.get(); }

    // Shows the summary page of the return chosen in the list.
    void OnSelectReturn();
    // Prints the page, titled with the chosen return.
    void OnPrint();

    // The summary page's script of a list entry ("Federal Return", "New York Return"):
    // "IV_USSTEP3", or "IV_" + state code + state name without blanks.
    static std::string SummaryScriptOf(const std::string& entry);

protected:
    int OnCreate(CREATESTRUCT* cs) override;
    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnEraseBkgnd(CDC* dc) override;
    CBrush* OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    CComboBox m_returns;
    std::unique_ptr<CHTMLWnd> m_pageView;
    std::unique_ptr<CDIBButton> m_printButton;
    std::unique_ptr<CDIBButton> m_closeButton;
    std::unique_ptr<CDIBImage> m_background;
};

// Opens the dialog on the federal return (empty state name) or on the state's return
// from the main frame's panel (the application calls it for Tools > Tax Summary and the
// refund/owe panel's states).
void ShowTaxSummary(const std::string& stateName);

#pragma once
// PrintCHome: the Print Center's home page, a small dialog that lists the print actions
// as a page of links. Choosing one closes it with the action's code, which the
// application turns into the matching command.

#include "html/HTMLWnd.h"
#include "platform/framework/Dialog.h"
#include "ui/CaptionLabel.h"
#include "ui/DIBButton.h"
#include "ui/DIBImage.h"

#include <string>

class PrintCHome : public CDialog
{
public:
    static constexpr UINT IDD = 1549;
    // The codes the actions end the dialog with.
    static constexpr int kPrintForm = 57607; // ID_FILE_PRINT
    static constexpr int kMailPaperReturn = 32788;
    static constexpr int kPrintReturn = 59145;
    static constexpr int kPrintReports = 59146;
    static constexpr int kCustomPrint = 59147;
    static constexpr int kPrintBlankForms = 59148;

    explicit PrintCHome(CWnd* parent = nullptr);

    // The page of actions ("string:" and its mark-up); "Print Form" only when a form is
    // open in the forms view.
    static std::string BuildPage(bool formOpen);
    // The code of a link's target, compared exactly; 0 for any other target.
    static int CodeOfLink(const std::string& href);

    CHTMLWnd m_page;
    CCaptionLabel m_caption;
    CDIBButton m_close;
    CDIBButton m_help;

protected:
    bool OnInitDialog() override;
    bool OnEraseBkgnd(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool MakeParts();

    CDIBImage m_background;
};

#pragma once
// CPrintCtrPropSheet: the Print Center's sheet, where the user chooses what to print:
// the return, reports and instructions, chosen forms and documents, or blank forms. Its
// Print button closes it only when the page that is showing asks for something.

#include "platform/framework/PropertySheet.h"
#include "print/PrintCtrPrintBlankForms.h"
#include "print/PrintCtrPrintCustom.h"
#include "print/PrintCtrPrintInst.h"
#include "print/PrintCtrPrintReturn.h"
#include "print/PrintSeams.h"

class CPrintCtrPropSheet : public CPropertySheet
{
public:
    // mode: the Print Center's modes (0 every page; 2 one state's return and 3 saving
    // the return as a PDF file show the Return page only).
    CPrintCtrPropSheet(CWnd* parent, int mode);

    // The page shown first, by the Print Center's page types (0 the first page, 1
    // Return, 2 Reports, 3 Custom, 7 Blank Forms; any other changes nothing).
    void SelectPage(int pageType);
    // Whether the page that is showing asks for something to print; says why not when
    // it does not. Records the page as the closing page.
    BOOL ValidatePage();

    // Runs the sheet on a page in a mode and hands back what its closing page asks for.
    static PrintCenterChoice Run(int pageType, int mode);

    CPrintCtrPrintReturn m_return;
    CPrintCtrPrintInst m_reports;
    CPrintCtrPrintCustom m_custom;
    CPrintCtrPrintBlankForms m_blankForms;
    int m_nMode;
    // The index of the page that was showing when Print was pressed.
    int m_nClosingPage = -1;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool m_refused = false;
};

#pragma once
// CPrintCtrPrintReturn: the Return page of the Print Center: how many federal returns
// and how many of each attached state's return to print (or, when the return is saved
// as a PDF file, to save).

#include "print/PrintCtrPage.h"

class CPrintCtrPrintReturn : public CPrintCtrPage
{
public:
    static constexpr UINT IDD = 842;
    static constexpr int kStateCopiesEdit = 1105;

    CPrintCtrPrintReturn() : CPrintCtrPage(IDD) {}

    std::string m_strFederalCopies;
    std::string m_strStateCopies;
    // The sheet's mode (the Print Center's modes).
    int m_nMode = 0;

protected:
    bool OnInitDialog() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* dx) override;
};

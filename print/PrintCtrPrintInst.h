#pragma once
// CPrintCtrPrintInst: the Reports page of the Print Center: the reports, comparisons
// and filing instructions of the attached modules, each with a check box.

#include "platform/window/ListBox.h"
#include "print/PrintCtrPage.h"

#include <vector>

class CPrintCtrPrintInst : public CPrintCtrPage
{
public:
    static constexpr UINT IDD = 845;
    static constexpr int kList = 1000;

    CPrintCtrPrintInst();

    CCheckListBox m_list;
    // After a successful apply: the titles checked, in list order.
    std::vector<std::string> m_chosenTitles;

    // The titles the attached modules offer, in the order they are added (the sorted
    // list shows them alphabetically).
    static std::vector<std::string> OfferedTitles();

protected:
    bool OnInitDialog() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* dx) override;
};

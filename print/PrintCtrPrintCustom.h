#pragma once
// CPrintCtrPrintCustom: the Custom page of the Print Center: every copy of the
// attached modules' forms and schedules in one list, of their documents and worksheets
// in another, each with a check box; the last choice of the taxpayer is checked again.

#include "core/TaxModuleInterface.h"
#include "platform/window/ListBox.h"
#include "print/PrintCtrPage.h"

#include <vector>

class CPrintCtrPrintCustom : public CPrintCtrPage
{
public:
    static constexpr UINT IDD = 843;
    static constexpr int kFormsList = 1134;
    static constexpr int kDocumentsList = 1135;

    CPrintCtrPrintCustom();

    CCheckListBox m_forms;
    CCheckListBox m_documents;
    // Item k of a list is element k; after a successful apply the elements of the
    // unchecked items are null.
    std::vector<CFormCopy*> m_formCopies;
    std::vector<CFormCopy*> m_documentCopies;

protected:
    bool OnInitDialog() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* dx) override;
};

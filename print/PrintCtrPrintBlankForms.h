#pragma once
// CPrintCtrPrintBlankForms: the Blank Forms page of the Print Center: the blank forms
// the federal module offers, each with a check box; the taxpayer's last choice is
// checked again.

#include "platform/window/ListBox.h"
#include "print/PrintCtrPage.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

class CPrintCtrPrintBlankForms : public CPrintCtrPage
{
public:
    static constexpr UINT IDD = 889;
    static constexpr int kList = 1134;

    CPrintCtrPrintBlankForms();

    CCheckListBox m_list;
    // Element k belongs to list item k: its blank-form id, and after a successful apply
    // 1 when it was checked, else 0.
    std::vector<std::string> m_formIds;
    std::vector<uint16_t> m_chosen;

    // The title and id pairs of a blank-form list block: NUL-terminated texts, title then
    // id, ended by an empty text. A block cut short ends the list where it is cut.
    static std::vector<std::pair<std::string, std::string>> ReadBlankFormList(std::string_view block);

protected:
    bool OnInitDialog() override;
    bool OnApply() override;
    void DoDataExchange(CDataExchange* dx) override;
};

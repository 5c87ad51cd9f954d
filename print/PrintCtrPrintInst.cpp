#include "print/PrintCtrPrintInst.h"

#include "core/Helpers.h"
#include "core/ModuleManager.h"
#include "core/TaxModule.h"
#include "interview/FieldEditSeams.h"
#include "platform/framework/DataExchange.h"

namespace {

constexpr int kSelectAll = 3;
constexpr int kClearAll = 4;
constexpr char kCopiesKey[] = "PrintInstructions_Copies";

} // namespace

CPrintCtrPrintInst::CPrintCtrPrintInst() : CPrintCtrPage(IDD)
{
    MapCommand(kSelectAll, [this] { CheckAll(m_list, true); });
    MapCommand(kClearAll, [this] { CheckAll(m_list, false); });
}

void CPrintCtrPrintInst::DoDataExchange(CDataExchange* dx)
{
    CPrintCtrPage::DoDataExchange(dx);
    DDX_Control(dx, kList, m_list);
}

std::vector<std::string> CPrintCtrPrintInst::OfferedTitles()
{
    std::vector<std::string> titles;
    for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
        CTaxModule* module = theModuleManager.GetModule(index);
        if (!module || !module->IsAttached())
            continue;
        if (module->IsFederal()) {
            titles.insert(titles.end(), {"Federal Electronic Filing Instructions", "Federal Paper Filing Instructions",
                                         "Federal Prior Year Comparison"});
            if (module->GetFieldInt("HaveDepreciation"))
                titles.insert(titles.end(), {"Depreciation Summary - Current", "Depreciation Summary - Future",
                                             "Depreciation Summary - Disposals", "Depreciation Summary - State"});
            if (module->GetFieldInt("HaveSTCapGains"))
                titles.emplace_back("Capital Gains - Short Term Summary");
            if (module->GetFieldInt("HaveLTCapGains"))
                titles.emplace_back("Capital Gains - Long Term Summary");
            if (module->GetFieldInt("HaveMFJReturn"))
                titles.emplace_back("Federal Joint vs. Separate Comparison");
            titles.insert(titles.end(), {"Federal National Averages Comparison", "Federal Tax Calculator 2008",
                                         "Federal Trendora 2008"});
        } else if (module->IsStateModule()) {
            const std::string state = StateCodeToName(module->GetName());
            titles.push_back(state + " Paper Filing Instructions");
            if (IsEFileModule(state))
                titles.push_back(state + " Electronic Filing Instructions");
        }
    }
    return titles;
}

bool CPrintCtrPrintInst::OnInitDialog()
{
    CPrintCtrPage::OnInitDialog();
    for (const std::string& title : OfferedTitles())
        m_list.AddString(title);
    LoadCopies(kCopiesKey);
    UpdateData(false);
    return true;
}

bool CPrintCtrPrintInst::OnApply()
{
    if (!AskSheet())
        return false;
    StoreCopies(kCopiesKey);
    m_chosenTitles.clear();
    for (int i = 0; i < m_list.GetCount(); ++i)
        if (m_list.GetCheck(i) == BST_CHECKED)
            m_chosenTitles.push_back(m_list.GetText(i));
    return CPrintCtrPage::OnApply();
}

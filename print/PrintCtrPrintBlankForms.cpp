#include "print/PrintCtrPrintBlankForms.h"

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "platform/framework/DataExchange.h"

#include <algorithm>

namespace {

constexpr char kCopiesKey[] = "PrintBlank_Copies";
constexpr char kIdKey[] = "BLANK_FORM_ID";

std::string ReadResource(CPrintManager& print, const char* name)
{
    const int32_t size = print.GetResourceSize(name);
    if (size <= 0)
        return {};
    std::string block(static_cast<size_t>(size), '\0');
    if (!print.GetResource(name, block.data()))
        return {};
    return block;
}

} // namespace

std::vector<std::pair<std::string, std::string>> CPrintCtrPrintBlankForms::ReadBlankFormList(std::string_view block)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    // Each text must end with its NUL inside the block.
    auto next = [&](size_t& at, std::string& text) {
        const size_t end = block.find('\0', at);
        if (end == std::string_view::npos)
            return false;
        text.assign(block.substr(at, end - at));
        at = end + 1;
        return true;
    };
    size_t at = 0;
    std::string title, id;
    while (next(at, title) && !title.empty() && next(at, id))
        pairs.emplace_back(title, id);
    return pairs;
}

CPrintCtrPrintBlankForms::CPrintCtrPrintBlankForms() : CPrintCtrPage(IDD)
{
    MapCommand(1026, [this] { CheckAll(m_list, true); });
    MapCommand(1028, [this] { CheckAll(m_list, false); });
}

void CPrintCtrPrintBlankForms::DoDataExchange(CDataExchange* dx)
{
    CPrintCtrPage::DoDataExchange(dx);
    DDX_Control(dx, kList, m_list);
}

bool CPrintCtrPrintBlankForms::OnInitDialog()
{
    CPrintCtrPage::OnInitDialog();
    m_formIds.clear();
    m_chosen.clear();
    CTaxModule* federal = theModuleManager.GetFederal();
    if (CPrintManager* print = federal ? federal->GetPrintManager() : nullptr) {
        for (const char* resource : {"BLANKFORMS", "CONSUMERBLANKFORMS"})
            for (const auto& [title, id] : ReadBlankFormList(ReadResource(*print, resource))) {
                // The list is sorted: the id goes where the title went.
                const int at = m_list.AddString(title);
                if (at < 0)
                    continue;
                m_formIds.insert(m_formIds.begin() + at, id);
                m_chosen.insert(m_chosen.begin() + at, 0);
            }
        FitHorizontalExtent(m_list);
    }
    LoadCopies(kCopiesKey);
    if (const std::string section = TaxpayerSettings(); !section.empty())
        for (int i = 0;; ++i) {
            const std::string id = Settings().GetSettingString(section.c_str(), NumberedKey(kIdKey, i).c_str(), "");
            if (id.empty())
                break;
            const auto found = std::find(m_formIds.begin(), m_formIds.end(), id);
            if (found != m_formIds.end())
                m_list.SetCheck(static_cast<int>(found - m_formIds.begin()), BST_CHECKED);
        }
    UpdateData(false);
    return true;
}

bool CPrintCtrPrintBlankForms::OnApply()
{
    if (!AskSheet())
        return false;
    const std::string section = TaxpayerSettings();
    int n = 0;
    for (size_t k = 0; k < m_formIds.size(); ++k) {
        const bool checked = m_list.GetCheck(static_cast<int>(k)) == BST_CHECKED;
        m_chosen[k] = checked ? 1 : 0;
        if (checked && !section.empty())
            Settings().WriteSettingString(section.c_str(), NumberedKey(kIdKey, n++).c_str(), m_formIds[k].c_str());
    }
    RemoveNumbered(section, {kIdKey}, n);
    StoreCopies(kCopiesKey);
    return CPrintCtrPage::OnApply();
}

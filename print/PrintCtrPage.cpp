#include "print/PrintCtrPage.h"

#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "platform/framework/DataExchange.h"
#include "platform/window/ListBox.h"
#include "platform/window/PaintDC.h"
#include "print/PdfFileName.h"
#include "ui/Messages.h"

#include <algorithm>
#include <cstdlib>

void CPrintCtrPage::CheckAll(CCheckListBox& list, bool check)
{
    for (int i = 0; i < list.GetCount(); ++i)
        list.SetCheck(i, check ? BST_CHECKED : BST_UNCHECKED);
}

int CPrintCtrPage::FirstChecked(const CCheckListBox& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetCheck(i) == BST_CHECKED)
            return i;
    return -1;
}

void CPrintCtrPage::FitHorizontalExtent(CCheckListBox& list)
{
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetDialogFont());
    int widest = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        widest = std::max(widest, dc.GetTextExtent(list.GetText(i)).cx);
    dc.SelectObject(old);
    list.SetHorizontalExtent(widest + 20);
}

bool CPrintCtrPage::OnSetActive()
{
    if (CPropertySheet* sheet = GetSheet())
        if (CWnd* print = sheet->GetDlgItem(IDOK))
            print->EnableWindow(true);
    return CPropertyPage::OnSetActive();
}

void CPrintCtrPage::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kCopiesEdit, m_strCopies);
    DDV_PrintCopies(dx, kCopiesEdit, m_strCopies);
}

bool CPrintCtrPage::AskSheet()
{
    if (!UpdateData(true))
        return false;
    CPropertySheet* sheet = GetSheet();
    return sheet && sheet->SendMessage(UWM_VALIDATEPRINTPAGE, 0, 0) != 0;
}

void CPrintCtrPage::LoadCopies(const char* key)
{
    m_strCopies = std::to_string(Settings().GetSettingInt("Print", key, 1));
}

void CPrintCtrPage::StoreCopies(const char* key) const
{
    Settings().WriteSettingInt("Print", key, std::atoi(m_strCopies.c_str()));
}

std::string CPrintCtrPage::TaxpayerSettings()
{
    CTaxModule* federal = theModuleManager.GetFederal();
    return TaxpayerSection(federal ? federal->GetFieldText("TaxpayerSSN") : std::string());
}

void CPrintCtrPage::RemoveNumbered(const std::string& section, std::initializer_list<const char*> keys, int from)
{
    if (section.empty())
        return;
    for (int n = from;; ++n) {
        bool any = false;
        for (const char* key : keys)
            any = Settings().DeleteSetting(section.c_str(), NumberedKey(key, n).c_str()) || any;
        if (!any)
            return;
    }
}

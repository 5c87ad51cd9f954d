#include "online/BrowserDlg.h"

#include "core/SettingsStore.h"
#include "online/WebPage.h"
#include "platform/framework/FileDialog.h"
#include "ui/DialogHelpers.h"

CBrowserDlg::CBrowserDlg(CWnd* parent) : CDialog(IDD, parent)
{
    RouteHelpToProgramHelp(*this);
    for (int id : {kSystemDefault, kExplorer, kNavigator, kAol})
        MapCommand(id, [this] { EnableOther(false); });
    MapCommand(kOther, [this] { EnableOther(true); });
    MapCommand(kBrowse, [this] { OnBrowse(); });
}

bool CBrowserDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const BrowserTemplates browsers = DetectBrowsers();
    for (int id : {kExplorer, kNavigator, kAol})
        GetDlgItem(id)->EnableWindow(false);
    const int checked = browsers.kind == kBrowserOther ? kOther : kSystemDefault;
    CheckRadioButton(kSystemDefault, kOther, checked);
    SetDlgItemText(kOtherCommand, browsers.other);
    EnableOther(checked == kOther);
    return true;
}

void CBrowserDlg::EnableOther(bool enable)
{
    GetDlgItem(kOtherCommand)->EnableWindow(enable);
    GetDlgItem(kBrowse)->EnableWindow(enable);
}

void CBrowserDlg::OnBrowse()
{
    // The folder of the program the command names now.
    const std::string command = GetDlgItemText(kOtherCommand);
    const std::vector<std::string> args = BrowserCommand(command, "%URL", "");
    CFileDialog dialog(true, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Programs (*)|*||", this);
    if (!args.empty()) {
        const size_t slash = args[0].rfind('/');
        if (slash != std::string::npos)
            dialog.m_ofn.lpstrInitialDir = args[0].substr(0, slash);
    }
    if (dialog.DoModal() != IDOK)
        return;
    // A path with blanks is quoted, so that it stays the program's one word.
    const std::string path = dialog.GetPathName();
    const bool quote = path.find_first_of(" \t") != std::string::npos;
    SetDlgItemText(kOtherCommand, (quote ? "\"" + path + "\"" : path) + " %URL");
}

void CBrowserDlg::OnOK()
{
    const int checked = GetCheckedRadioButton(kSystemDefault, kOther);
    const int kind = checked == kExplorer    ? kBrowserExplorer
                     : checked == kNavigator ? kBrowserNavigator
                     : checked == kAol       ? kBrowserAol
                     : checked == kOther     ? kBrowserOther
                                             : kBrowserSystem;
    Settings().WriteSettingInt("Settings", "Browser", kind);
    Settings().WriteSettingString("Settings", "BrowserOther", GetDlgItemText(kOtherCommand).c_str());
    CDialog::OnOK();
}

// Pictures of the online dialogs as the user sees them (docs/online-*.png).

#include "online/BrowserDlg.h"
#include "online/DownloadState.h"
#include "online/InstallDialog.h"
#include "online/UserInfoDlg.h"
#include "platform/testing/TestInput.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Answers the next dialog by taking its picture after prepare has worked it.
void Picture(ModalScript& script, const std::string& fileName, std::function<void(CWnd&)> prepare = {})
{
    script.Answer([fileName, prepare](ModalRequest& request) {
        if (prepare)
            prepare(*request.window);
        KeepPicture(CaptureWindow(*request.window), fileName);
        return IDCANCEL;
    });
}

TEST(OnlineDialogPictures, TheDialogsOfTheBrowserTheStateModulesAndTheLogin)
{
    COnlineTestSettings settings;
    settings.WriteSettingInt("Settings", "Browser", 101);
    settings.WriteSettingString("Settings", "BrowserOther", "/usr/bin/firefox --new-window %URL");
    ModalScript script;
    Picture(script, "online-browser.png");
    CBrowserDlg().DoModal();

    Picture(script, "online-install-state.png",
            [](CWnd& dialog) { static_cast<CDownloadState&>(dialog).m_states.SelectString(-1, "Ohio"); });
    CDownloadState().DoModal();

    std::filesystem::create_directories(TestPath("disk/Downloads"));
    MakeRecorderProgram(TestPath("disk/Downloads/bx07OH1040.exe"));
    Picture(script, "online-install.png", [](CWnd& dialog) {
        auto& install = static_cast<CInstallDialog&>(dialog);
        install.m_roots = {TestPath("disk")};
        install.SendMessage(WM_COMMAND, CInstallDialog::kEasyFind);
        install.m_found.SetCurSel(0);
    });
    CInstallDialog().DoModal();

    Picture(script, "online-gains-login.png", [](CWnd& dialog) {
        dialog.SetDlgItemText(CUserInfoDlg::kLoginId, "pat.sample");
        dialog.SetDlgItemText(CUserInfoDlg::kPassword, "secret");
    });
    CUserInfoDlg().DoModal();
    EXPECT_EQ(script.Pending(), 0u);
}

} // namespace

// Pictures of the online dialogs as the user sees them (docs/online-*.png).

#include "online/BrowserDlg.h"
#include "online/DownloadState.h"
#include "online/InstallDialog.h"
#include "online/UserInfoDlg.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ListBox.h"
#include "platform/testing/TestInput.h"
#include "tests/online/OnlineTesting.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

// What a picture showed: the dialog's size, the picture's and how many colours it has.
struct Taken
{
    int resourceId = 0;
    std::string title;
    // The window's own size is kept beside the picture's so that the test can demand that the two
    // are equal, which a cropped picture would fail.
    int windowWidth = 0, windowHeight = 0;
    int width = 0, height = 0;
    // Counts distinct pixel values, so a picture of one flat colour gives 1.
    size_t colours = 0;
};

// Answers the next dialog by taking its picture after prepare has worked it and check
// has looked at it.
void Picture(ModalScript& script, std::vector<Taken>& taken, const std::string& fileName,
             std::function<void(CWnd&)> prepare = {}, std::function<void(CWnd&)> check = {})
{
    // This runs later, inside DoModal, when Picture has long returned. The name and the two
    // functions are therefore captured by value; taken is captured by reference and must outlive
    // the dialog.
    script.Answer([&taken, fileName, prepare, check](ModalRequest& request) {
        CWnd& window = *request.window;
        if (prepare)
            prepare(window);
        const WindowImage image = CaptureWindow(window);
        KeepPicture(image, fileName);
        Taken t{request.resourceId, request.title};
        const CRect rect = window.GetWindowRect();
        t.windowWidth = rect.Width();
        t.windowHeight = rect.Height();
        t.width = image.width;
        t.height = image.height;
        t.colours = std::set<uint32_t>(image.argb.begin(), image.argb.end()).size();
        taken.push_back(t);
        // The check comes after the capture, so nothing it does can alter the picture. An ASSERT
        // that fails in it leaves only that function, and the dialog is still closed below.
        if (check)
            check(window);
        return IDCANCEL;
    });
}

TEST(OnlineDialogPictures, TheDialogsOfTheBrowserTheStateModulesAndTheLogin)
{
    COnlineTestSettings settings;
    // Both values must be stored before the dialog opens; the check below expects them to come up
    // as the Other button and its command.
    settings.WriteSettingInt("Settings", "Browser", 101);
    settings.WriteSettingString("Settings", "BrowserOther", "/usr/bin/firefox --new-window %URL");
    ModalScript script;
    std::vector<Taken> taken;
    // The browser choice shows the saved "Other" command; the other platforms' browsers are greyed.
    Picture(script, taken, "online-browser.png", {}, [](CWnd& dialog) {
        EXPECT_EQ(dialog.IsDlgButtonChecked(CBrowserDlg::kOther), 1u);
        EXPECT_EQ(dialog.GetDlgItemText(CBrowserDlg::kOtherCommand), "/usr/bin/firefox --new-window %URL");
        EXPECT_FALSE(dialog.GetDlgItem(CBrowserDlg::kExplorer)->IsWindowEnabled());
    });
    CBrowserDlg().DoModal();

    // The casts to the dialog's class are unchecked, so each Picture call must be followed by the
    // DoModal of the dialog it was written for.
    Picture(
        script, taken, "online-install-state.png",
        [](CWnd& dialog) { static_cast<CDownloadState&>(dialog).m_states.SelectString(-1, "Ohio"); },
        [](CWnd& dialog) {
            const CComboBox& states = static_cast<CDownloadState&>(dialog).m_states;
            // SelectString leaves the selection alone when nothing matches, so reading the text
            // back shows that Ohio was really found.
            EXPECT_EQ(states.GetLBText(states.GetCurSel()), "Ohio");
        });
    CDownloadState().DoModal();

    std::filesystem::create_directories(TestPath("disk/Downloads"));
    MakeRecorderProgram(TestPath("disk/Downloads/bx07OH1040.exe"));
    Picture(
        script, taken, "online-install.png",
        [](CWnd& dialog) {
            auto& install = static_cast<CInstallDialog&>(dialog);
            // The roots are replaced before the command is sent, so that the search finds the one
            // file made above. SendMessage returns only when the command has been handled, so the
            // list can be used on the next line.
            install.m_roots = {TestPath("disk")};
            install.SendMessage(WM_COMMAND, CInstallDialog::kEasyFind);
            install.m_found.SetCurSel(0);
        },
        [](CWnd& dialog) {
            const CListBox& found = static_cast<CInstallDialog&>(dialog).m_found;
            // Stops this check when the list is empty, before its first line is read.
            ASSERT_EQ(found.GetCount(), 1);
            EXPECT_NE(found.GetText(0).find("bx07OH1040.exe"), std::string::npos) << found.GetText(0);
        });
    CInstallDialog().DoModal();

    Picture(
        script, taken, "online-gains-login.png",
        [](CWnd& dialog) {
            dialog.SetDlgItemText(CUserInfoDlg::kLoginId, "pat.sample");
            dialog.SetDlgItemText(CUserInfoDlg::kPassword, "secret");
        },
        [](CWnd& dialog) {
            EXPECT_EQ(dialog.GetDlgItemText(CUserInfoDlg::kLoginId), "pat.sample");
            // The password style is what makes the edit box show mask characters instead of the
            // typed text.
            EXPECT_TRUE(dialog.GetDlgItem(CUserInfoDlg::kPassword)->GetStyle() & ES_PASSWORD);
        });
    CUserInfoDlg().DoModal();

    // Each picture is of its own dialog, whole, with something drawn in it.
    const std::vector<std::pair<int, std::string>> expected = {
        {647, "Specify Browser"}, {462, ""}, {1545, ""}, {736, "Retrieve GainsKeeper Data"}};
    // Entries are in the order of the DoModal calls, one for each dialog; the sizes must agree
    // because the loop indexes both lists.
    ASSERT_EQ(taken.size(), expected.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i].resourceId, expected[i].first);
        // An empty title in the table means that the title is not compared.
        if (!expected[i].second.empty()) {
            EXPECT_EQ(taken[i].title, expected[i].second);
        }
        EXPECT_GT(taken[i].width, 100);
        EXPECT_EQ(taken[i].width, taken[i].windowWidth);
        EXPECT_EQ(taken[i].height, taken[i].windowHeight);
        EXPECT_GT(taken[i].colours, 3u);
    }
    // file_size throws for a missing file, so a picture that was not written fails the test as
    // well as one that is too small.
    for (const char* file : {"online-browser.png", "online-install-state.png", "online-install.png",
                             "online-gains-login.png"})
        EXPECT_GT(std::filesystem::file_size(TestPath(file)), 1000u) << file;
}

} // namespace

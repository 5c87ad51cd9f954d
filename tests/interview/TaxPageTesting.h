#pragma once
// A page view under a recording parent with the stand-in modules loaded and a new
// return: interview pages bound to the federal module's fields, as the tax-bound
// controls' tests need them.

#include "core/HostShell.h"
#include "core/ModuleManager.h"
#include "core/TaxModuleInterface.h"
#include "html/HTMLWnd.h"
#include "html/PageViewSeams.h"
#include "interview/FieldEditSeams.h"
#include "interview/TaxControlBinder.h"
#include "interview/TaxFormControls.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "ui/Messages.h"
#include "ui/SkinResources.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Counts what the host is told.
class CountingShell : public CHostShell
{
public:
    void SetReturnModified(bool modified) override
    {
        CHostShell::SetReturnModified(modified);
        if (modified)
            ++modifiedCalls;
    }
    int modifiedCalls = 0;
};

// The page view's parent: an interview view or a plain owner, recording the page's
// messages.
class RecordingView : public CWnd, public CPageViewOwner
{
public:
    bool interview = false;
    std::vector<std::pair<WPARAM, LPARAM>> goToField;
    std::vector<std::string> fieldChanges; // the text of each UWM_FIELDCHANGED, "(none)" without
    std::vector<WPARAM> fieldChangeKinds;  // the wParam of each UWM_FIELDCHANGED
    std::vector<std::pair<std::string, std::string>> pageCommands;
    int locateFieldAnswer = 0;
    // Runs inside a page command (the view loading another page, say).
    std::function<void()> onPageCommand;

    bool IsInterviewView() const override { return interview; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case UWM_GOTOFIELD:
            goToField.emplace_back(wParam, lParam);
            return 1;
        case UWM_FIELDCHANGED: {
            const auto* info = reinterpret_cast<const FieldChangedInfo*>(lParam);
            fieldChanges.push_back(info && info->text ? info->text : "(none)");
            fieldChangeKinds.push_back(wParam);
            return 1;
        }
        case UWM_PAGECOMMAND:
            pageCommands.emplace_back(reinterpret_cast<const char*>(wParam), reinterpret_cast<const char*>(lParam));
            if (onPageCommand)
                onPageCommand();
            return 1;
        case UWM_LOCATEFIELD:
            return locateFieldAnswer;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

class TaxPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetInputStateForTests();
        ASSERT_TRUE(LoadSkinResources());
        theModuleManager.UnloadAll();
        SetHostShell(&shell);
        ASSERT_TRUE(theModuleManager.LoadModules());
        ASSERT_TRUE(theModuleManager.NewReturn());
        InstallTaxControlBinder();
        ASSERT_TRUE(view.CreateEx(0, nullptr, "View", WS_OVERLAPPEDWINDOW, CRect(40, 40, 720, 600), nullptr, 0));
        ASSERT_TRUE(page.Create(CRect(0, 0, 640, 520), &view, 1000));
        ASSERT_TRUE(ShowAndActivateForTests(view));
    }
    void TearDown() override
    {
        ResetInputStateForTests();
        view.DestroyWindow();
        PumpWaitingMessages();
        SetDefaultControlBinder(nullptr);
        SetFieldEditHooks({});
        theModuleManager.UnloadAll();
        SetHostShell(nullptr);
    }

    CFormManager* Federal() { return theModuleManager.GetFederal()->GetFormManager(); }
    CFormCopy* Copy(const char* form, WORD position = 1)
    {
        const WORD id = Federal()->FindForm(form);
        return id ? Federal()->GetCopyAt(id, position) : nullptr;
    }
    CFormField* Field(const char* form, const char* name, WORD occurrence = 0, WORD position = 1)
    {
        const WORD id = Federal()->FindForm(form);
        CFormCopy* copy = Copy(form, position);
        const WORD field = id ? Federal()->FindField(id, name, occurrence) : 0;
        return copy && field ? copy->GetField(field) : nullptr;
    }
    // Binds the page to copy 1 of a federal form and loads the mark-up.
    void LoadPage(const char* form, const std::string& html)
    {
        FormLocator locator{};
        locator.moduleIndex = 1;
        locator.formId = Federal()->FindForm(form);
        CFormCopy* copy = Copy(form);
        locator.copyNumber = copy ? copy->GetCopyNumber() : 1;
        page.SetFormContext(locator);
        ASSERT_TRUE(page.LoadHTML(html));
        page.Invalidate();
        page.UpdateWindow();
        PumpWaitingMessages();
    }
    CFormControl* Control(size_t i)
    {
        auto& list = page.GetDocument().FormControls();
        return i < list.size() ? list[i] : nullptr;
    }
    template <class T> T* ControlAs(size_t i) { return dynamic_cast<T*>(Control(i)); }

    CountingShell shell;
    RecordingView view;
    CHTMLWnd page;
};

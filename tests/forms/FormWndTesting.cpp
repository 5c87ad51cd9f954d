#include "tests/forms/FormWndTesting.h"

#include "core/FormLayout.h"
#include "core/ModuleManager.h"
#include "core/SettingsStore.h"
#include "core/TaxModule.h"
#include "platform/testing/TestDC.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/modules/ModuleHarness.h"
#include "ui/Messages.h"
#include "ui/SkinResources.h"

#include <algorithm>

void FormWndTest::SetUp()
{
    FormsTest::SetUp();
    ASSERT_TRUE(LoadSkinResources()) << "the back button's picture is drawn by the build";
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Forms", WS_OVERLAPPEDWINDOW, CRect(20, 20, 1000, 800), nullptr, 0));
    ASSERT_TRUE(ShowAndActivateForTests(top));
    wnd.SetHostKind(CFormWnd::kFormsViewHost);
    ASSERT_TRUE(wnd.Create(WS_VISIBLE | WS_BORDER, top.GetClientRect(), &top, 1000));
}

void FormWndTest::TearDown()
{
    if (wnd.GetSafeHwnd())
        wnd.SendMessage(UWM_UNLOADFORM, 1);
    ThePopupCalendar().Close();
    wnd.DestroyWindow();
    top.DestroyWindow();
    PumpWaitingMessages();
    ResetInputStateForTests();
    for (const char* key : {"FORMZOOMLEVEL", "CALENDAR"})
        Settings().DeleteSetting("DATA", key);
    FormsTest::TearDown();
}

std::vector<FormWndTest::StandInForm> FormWndTest::StandInForms()
{
    std::vector<StandInForm> found;
    for (int m = 1; m <= theModuleManager.GetModuleCount(); ++m) {
        CTaxModule* module = theModuleManager.GetModule(m);
        CFormManager* forms = module ? module->GetFormManager() : nullptr;
        if (!forms)
            continue;
        for (WORD form = 1; form <= forms->GetFormCount(); ++form) {
            FormLayout layout;
            if (LoadFormLayout(module, form, layout) && !layout.items.empty())
                found.push_back({m, form, module->GetFormName(form)});
        }
    }
    return found;
}

bool FormWndTest::LoadStandInForm(const StandInForm& form)
{
    CFormManager* forms = theModuleManager.GetModule(form.module)->GetFormManager();
    CFormCopy* copy = forms->GetCopyAt(form.form, 1);
    if (!copy)
        copy = NewCopy(forms, form.name.c_str());
    if (!copy)
        return false;
    FormLocator locator{BYTE(form.module), 1, form.form, copy->GetCopyNumber(), 0};
    wnd.SetLocator(&locator);
    wnd.LoadForm();
    PumpWaitingMessages();
    return true;
}

void FormWndTest::Show(const char* form, WORD copyNumber, WORD field)
{
    FormLocator locator{1, 1, FormId(form), copyNumber, field};
    wnd.SetLocator(&locator);
    wnd.LoadForm();
    PumpWaitingMessages();
}

void FormWndTest::Show(CFormCopy* copy, WORD field)
{
    FormLocator locator{1, 1, copy->GetFormId(), copy->GetCopyNumber(), field};
    wnd.SetLocator(&locator);
    wnd.LoadForm();
    PumpWaitingMessages();
}

size_t FormWndTest::RecordOf(const char* name, int occurrence) const
{
    const auto& items = wnd.GetLayout().items;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].IsField() && items[i].name == name && items[i].occurrence == occurrence)
            return i;
    ADD_FAILURE() << "no record shows " << name;
    return 0;
}

void FormWndTest::Click(size_t record)
{
    const LayoutItem& item = wnd.GetLayout().items[record];
    const CRect box = wnd.ClientRectOfRecord(record);
    const bool mark = item.type == kLayoutRadio || item.type == kLayoutCheck;
    SimulateClick(wnd, CPoint(mark ? box.left + 3 : box.CenterPoint().x, box.CenterPoint().y));
    PumpWaitingMessages();
}

void FormWndTest::Type(const std::string& text)
{
    SimulateTyping(wnd, text);
    PumpWaitingMessages();
}

void FormWndTest::Press(UINT key)
{
    SimulateKeystroke(wnd, key);
    PumpWaitingMessages();
}

std::string FormWndTest::EditorText()
{
    return wnd.GetFieldEdit().GetWindowText();
}

std::string FormWndTest::CurrentName() const
{
    const auto& items = wnd.GetLayout().items;
    for (const LayoutItem& item : items)
        if (item.IsField() && wnd.GetCurrentItem() != 0 && WORD(item.item) == wnd.GetCurrentItem())
            return item.name;
    return "";
}

std::vector<std::string> FormWndTest::DrawnTexts()
{
    CTestDC dc(1200, 2000);
    wnd.PrepareMapping(dc);
    wnd.DrawRecords(dc);
    std::vector<std::string> texts;
    for (const DrawCall& call : dc.TextCalls())
        texts.push_back(call.text);
    return texts;
}

bool FormWndTest::Drawn(const std::string& text)
{
    const std::vector<std::string> texts = DrawnTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

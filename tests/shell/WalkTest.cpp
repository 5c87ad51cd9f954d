// The walk: every page of every interview script the modules ship, and every form of the
// forms view, used through the running program's windows as a person uses them, under
// the sanitizers of the test build. On each page every field is given a good value and
// a refused one and left with Tab and with Shift+Tab, every check box and radio button
// is clicked, every list's copies are opened and a new one asked for, and every page
// button is pressed twice, its questions answered yes the first time and no the second.
// On each form every field is given a value and left with Tab, and a form that takes
// more copies gets one, which is then deleted from the forms tree.
//
// A fault fails the test with the page or form, the control and what was done: a failed
// expectation names them, and a sanitizer that ends the run prints them first.
//
// The walk is split into parts (pages and forms by their place in the list, modulo the
// number of parts), each a test of its own, so that CTest runs them side by side.

#include "tests/shell/InterviewAppTesting.h"
#include "tests/shell/ProgramCommands.h"

#include "core/ModuleManager.h"
#include "core/TaxDate.h"
#include "core/TaxDoc.h"
#include "core/TaxModule.h"
#include "forms/FormCopyNames.h"
#include "forms/FormWnd.h"
#include "forms/FormsSplitterView.h"
#include "forms/FormsTreeView.h"
#include "forms/FormsView.h"
#include "html/HelpDialog.h"
#include "interview/TaxComboBox.h"
#include "interview/TaxEdit.h"
#include "interview/TaxMarkButtons.h"
#include "interview/TaxTreeCtrl.h"
#include "platform/framework/Dialog.h"
#include "platform/system/Process.h"
#include "platform/system/Text.h"
#include "platform/testing/TestInput.h"
#include "platform/window/MessageLoop.h"
#include "tests/forms/FormsTesting.h"
#include "tests/print/ReportSample.h"
#include "ui/Messages.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TAX_WALK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAX_WALK_SANITIZED 1
#endif
#ifdef TAX_WALK_SANITIZED
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace {

// ---- Where the walk is ----

// The page or form, the control and the action under way: named by every failure and
// printed when a sanitizer ends the run.
struct WalkPlace
{
    std::string where;
    std::string control;
    std::string action;
};
WalkPlace g_place;

std::string PlaceText()
{
    return g_place.where + (g_place.control.empty() ? "" : ", " + g_place.control) +
           (g_place.action.empty() ? "" : ": " + g_place.action);
}

#ifdef TAX_WALK_SANITIZED
void SayWhereTheWalkWas()
{
    std::fprintf(stderr, "\nThe walk ended at %s\n", PlaceText().c_str());
}
#endif

// ---- Answers ----

// The walk's answer to every question: yes (OK, Yes) or no (Cancel, No). The question
// before closing or replacing the return is always cancelled, so that the program and
// the return stay for the rest of the walk; file, print and colour dialogs are
// cancelled (nothing is written or printed outside the test's folder).
class WalkAnswers
{
public:
    WalkAnswers()
    {
        m_previous = SetModalHandler([this](ModalRequest& request) { return Answer(request); });
    }
    ~WalkAnswers() { SetModalHandler(m_previous); }
    bool answerYes = true;
    int shown = 0;
    // A new act of the walk: its dialogs are new ones.
    void NewAct()
    {
        m_answered.clear();
        m_thisAct = 0;
    }

private:
    int Answer(const ModalRequest& request)
    {
        ++shown;
        // A question asked again and again in one act (a retry answered yes) is given up
        // as a person gives up.
        const bool giveUp = ++m_thisAct > 30;
        if (std::getenv("TAX_WALK_LOG"))
            std::fprintf(stderr, "walk question: %d %d \"%s\" %s\n", static_cast<int>(request.kind), request.resourceId,
                         request.title.c_str(), request.text.substr(0, 100).c_str());
        switch (request.kind) {
        case ModalKind::MessageBox: {
            const UINT type = request.style & MB_TYPEMASK;
            const bool yes = answerYes && !giveUp;
            if (request.text.find("Do you wish to save the changes?") != std::string::npos)
                return IDCANCEL;
            if (type == MB_YESNO || type == MB_YESNOCANCEL)
                return yes ? IDYES : IDNO;
            if (type == MB_OKCANCEL || type == MB_RETRYCANCEL)
                return yes && type == MB_OKCANCEL ? IDOK : IDCANCEL;
            return IDOK;
        }
        case ModalKind::Dialog:
        case ModalKind::PropertySheet: {
            const bool yes = answerYes && !giveUp;
            // The boxes that work on their own: a transfer is started at once (it fails
            // at the closed port and the box ends itself); the processing box ends on
            // its first tick.
            if (request.window && (request.resourceId == kFtpBox || request.resourceId == kHttpBox)) {
                if (m_answered.insert(request.window).second && request.window->GetDlgItem(kTransferButton))
                    request.window->SendMessage(WM_COMMAND, kTransferButton);
                return IDCANCEL;
            }
            if (request.window && request.resourceId == kProcessingBox) {
                auto* box = static_cast<CDialog*>(request.window);
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (box->GetEndCode() == -1 && std::chrono::steady_clock::now() < until)
                    PumpWaitingMessages();
                return IDCANCEL;
            }
            // A dialog asked again (its OK refused a value, or printed and stayed) is
            // cancelled the second time.
            const bool again = request.window && !m_answered.insert(request.window).second;
            return yes && !again ? IDOK : IDCANCEL;
        }
        case ModalKind::PopupMenu:
            return 0;
        default:
            return IDCANCEL;
        }
    }
    ModalHandler m_previous;
    std::set<CWnd*> m_answered; // the dialogs of this act
    int m_thisAct = 0;
    static constexpr int kFtpBox = 734;
    static constexpr int kHttpBox = 735;
    static constexpr int kProcessingBox = 737;
    static constexpr int kTransferButton = 1165; // the upload boxes' hidden Transfer
};

// ---- Values ----

// What is typed into a field: a value it takes, and one it refuses (empty when no typed
// text is refused, as in a plain text field).
struct Typing
{
    std::string good;
    std::string refused;
};

std::string DateText(int dayNumber)
{
    return CTaxDate(dayNumber).GetText();
}

// The value within the field's limits nearest to the one wanted.
template <typename T> T Within(T wanted, T low, T high)
{
    return wanted < low ? low : (wanted > high && high >= low ? high : wanted);
}

Typing TypingFor(CFormField& field)
{
    switch (field.GetType()) {
    case FIELD_MONEY:
        return {std::to_string(Within<int64_t>(1234'00, field.GetMoneyMin(), field.GetMoneyMax()) / 100), "xq"};
    case FIELD_INTEGER:
        return {std::to_string(Within(3, field.GetIntegerMin(), field.GetIntegerMax())), "xq"};
    case FIELD_DECIMAL: {
        const double value = Within(1.5, field.GetDecimalMin(), field.GetDecimalMax());
        return {value == 1.5 ? "1.5" : std::to_string(static_cast<int>(value)), "xq"};
    }
    case FIELD_DATE: {
        const int low = field.GetDateMin();
        const int high = field.GetDateMax();
        const int day = low > 0 && high >= low ? low + (high - low) / 2 : CTaxDate(15, 1, 2007).GetDayNumber();
        return {DateText(day), "13/45/2007"};
    }
    case FIELD_SSN:
        return {"123-45-6789", "12"};
    case FIELD_EIN:
        return {"12-3456789", "12"};
    case FIELD_PHONE:
        return {"5551234567", "55"};
    case FIELD_TEXT:
        if (field.TestFlag(FLD_STATECODE))
            return {"CA", "zz"};
        if (field.TestFlag(FLD_ZIPCODE))
            return {"94110", "Walk"};
        return {"Walk", ""};
    default:
        return {"Walk", ""};
    }
}

// What a field holds, as text to compare.
std::string ValueText(CFormField& field)
{
    switch (field.GetType()) {
    case FIELD_MONEY:
        return std::to_string(field.GetMoney());
    case FIELD_INTEGER:
        return std::to_string(field.GetInteger());
    case FIELD_DECIMAL:
        return std::to_string(field.GetDecimal());
    case FIELD_DATE:
        return std::to_string(field.GetDate());
    case FIELD_CHECK:
    case FIELD_GROUPCHECK:
        return std::to_string(field.GetCheck());
    default: {
        char text[kLongTextSize] = {};
        field.GetText(text, sizeof text);
        return text;
    }
    }
}

// ---- The page's controls ----

enum class Kind
{
    Edit,
    Combo,
    Radio,
    Check,
    Button,
    List,
};

// A control of the page, found again after the page is prepared anew by its kind, its
// name and its place among controls of the same kind and name.
struct ControlKey
{
    Kind kind;
    std::string name;
    int nth = 0;
};

std::string FieldName(CFormField* field)
{
    CFormCopy* copy = field ? field->GetCopy() : nullptr;
    CFormManager* forms = copy ? copy->GetFormManager() : nullptr;
    if (!forms)
        return "(no field)";
    char form[kModuleNameSize] = {};
    char name[kModuleNameSize] = {};
    forms->GetFormName(form, copy->GetFormId());
    forms->GetFieldName(name, copy->GetFormId(), field->GetFieldId());
    std::string text = std::string(form) + "." + name;
    if (field->GetOccurrence() > 0)
        text += "[" + std::to_string(field->GetOccurrence()) + "]";
    return text;
}

// The key of a control, or nothing for a control the walk does not use.
std::optional<ControlKey> KeyOf(CFormControl* control)
{
    if (auto* edit = dynamic_cast<CTaxEditFormControl*>(control); edit && edit->GetEdit())
        return ControlKey{Kind::Edit, FieldName(edit->GetEdit()->GetField())};
    if (auto* combo = dynamic_cast<CTaxComboBoxFormControl*>(control); combo && combo->GetCombo())
        return ControlKey{Kind::Combo, FieldName(combo->GetCombo()->GetField())};
    if (auto* radio = dynamic_cast<CTaxRadioButtonFormControl*>(control); radio && radio->GetButton())
        return ControlKey{Kind::Radio, FieldName(radio->GetButton()->GetField())};
    if (auto* check = dynamic_cast<CTaxCheckBoxFormControl*>(control); check && check->GetButton())
        return ControlKey{Kind::Check, FieldName(check->GetButton()->GetField())};
    if (auto* button = dynamic_cast<CTaxButtonFormControl*>(control); button && button->GetButton())
        return ControlKey{Kind::Button, MakeUpper(button->GetName()) + " \"" + button->GetButton()->GetText() + "\""};
    if (auto* list = dynamic_cast<CTaxCopyListFormControl*>(control); list && list->GetTree()) {
        CTaxModule* module = list->GetTree()->GetModule();
        return ControlKey{Kind::List, module ? module->GetFormName(list->GetTree()->GetForm()) : "(no form)"};
    }
    return std::nullopt;
}

std::string KindName(Kind kind)
{
    switch (kind) {
    case Kind::Edit:
        return "field";
    case Kind::Combo:
        return "list";
    case Kind::Radio:
        return "radio button";
    case Kind::Check:
        return "check box";
    case Kind::Button:
        return "button";
    case Kind::List:
        return "copy list";
    }
    return "";
}

class WalkTest : public InterviewAppTest
{
protected:
    void SetUp() override
    {
        InterviewAppTest::SetUp();
#ifdef TAX_WALK_SANITIZED
        __sanitizer_set_death_callback(SayWhereTheWalkWas);
#endif
        g_place = {};
        InstallProgramCommands();
        // Nothing leaves the machine: every service is a closed port on this machine,
        // and the browser, viewers and helpers are taken as started.
        SetShellHandlerForTests(
            [](const std::string&, const std::string&, const std::vector<std::string>&) { return true; });
        StartAndSettle();
        for (const char* host :
             {"EFileHttpServer1", "EFileHttpServer2", "EFileFtpServer1", "EFileFtpServer2", "EFileStatusHost",
              "WebServer", "W2ExpressHost", "PaylocityHost", "GainsKeeperHost", "ProbeAddress", "UpdateHost"})
            Settings().WriteSettingString("Online", host, "127.0.0.1:9");
        Settings().WriteSettingString("Online", "Proxy", "none");
        Settings().WriteSettingString("Online", "ConnectTimeout", "1");
        Settings().WriteSettingString("Online", "TotalTimeout", "2");
        Settings().WriteSettingString("Online", "Retries", "0");
        // A return with something on every list: taxpayers, a dependent and a W-2 (the
        // sample of the pictures), a second W-2, two businesses with their property,
        // sales and capital gains.
        CFormManager* forms = Federal()->GetFormManager();
        EnterSampleReturn(forms);
        if (CFormCopy* w2 = forms->CreateCopy(forms->FindForm("USDW2"), TRUE, 0))
            w2->GetField(forms->FindField(w2->GetFormId(), "EmpName", 0))->SetText("Pier Nine Cafe");
        EnterReportSample(forms);
        answers.emplace();
    }
    void TearDown() override
    {
        answers.reset();
        script.AnswerAllWith(IDNO);
        InterviewAppTest::TearDown();
        SetShellHandlerForTests(nullptr);
#ifdef TAX_WALK_SANITIZED
        __sanitizer_set_death_callback(nullptr);
#endif
    }

    // The program is idle between two of the user's acts: posted messages, the idle
    // work (a page prepared again with the figures it shows) and the painting.
    void Settle()
    {
        Pump();
        theApp.OnIdle(0);
        theApp.OnIdle(1);
        Pump();
    }
    void Act(const std::string& action)
    {
        g_place.action = action;
        ++acts;
        if (answers)
            answers->NewAct();
        if (std::getenv("TAX_WALK_LOG"))
            std::fprintf(stderr, "walk: %s\n", PlaceText().c_str());
    }
    bool InTheInterview()
    {
        return dynamic_cast<CTaxView*>(Frame()->GetUpperPane()) != nullptr;
    }

    // ---- Pages ----

    void Show(const std::string& identity)
    {
        if (!InTheInterview()) {
            Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
            Settle();
        }
        QuestionRecord target;
        const size_t cut = identity.rfind('_');
        target.m_strScript = identity.substr(0, cut);
        target.m_strName = identity.substr(cut + 1);
        theApp.GoToQuestion(target, 0, TRUE, 0);
        Settle();
    }
    // The way to the page being walked, taken again whenever an act led elsewhere: a
    // jump to the page, or the road through a list (a copy chosen and opened, then
    // Continue) that gives the page its copy as a person reaches it.
    using Route = std::function<void()>;
    Route m_route;
    bool m_routeIsJump = true;
    bool m_lost = false; // the page could not be reached again: its walk ends
    bool OnPage(const std::string& page)
    {
        return Frame() && InTheInterview() && Page() == page;
    }
    // Back on the page when an act led elsewhere: false (with a failure) when it cannot
    // be shown.
    bool BackOn(const std::string& page)
    {
        if (!Frame()) {
            ADD_FAILURE() << "the program ended at " << PlaceText();
            return false;
        }
        if (OnPage(page))
            return true;
        if (m_route)
            m_route();
        if (OnPage(page))
            return true;
        // A jump always shows its page. The road through a list may lead elsewhere once
        // the walk has changed the return (the copy it opened went): the rest of that
        // page is left.
        if (m_routeIsJump)
            ADD_FAILURE() << "the page cannot be shown again after " << PlaceText();
        m_lost = true;
        return false;
    }
    std::vector<ControlKey> Controls()
    {
        std::vector<ControlKey> keys;
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (std::optional<ControlKey> key = KeyOf(control)) {
                for (const ControlKey& before : keys)
                    key->nth += before.kind == key->kind && before.name == key->name;
                keys.push_back(*key);
            }
        return keys;
    }
    CFormControl* Find(const ControlKey& wanted)
    {
        int nth = 0;
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (std::optional<ControlKey> key = KeyOf(control);
                key && key->kind == wanted.kind && key->name == wanted.name && nth++ == wanted.nth)
                return control;
        return nullptr;
    }
    CWnd* WindowOfControl(const ControlKey& key)
    {
        return WindowOf(Find(key));
    }
    // Brings the control into view and clicks it.
    bool ClickControl(const ControlKey& key)
    {
        CWnd* window = WindowOfControl(key);
        if (!window || !window->IsWindowVisible() || !window->IsWindowEnabled())
            return false;
        View().GetPageView().ScrollIntoView(window);
        Pump();
        ClickWindowAt(*window, CPoint(4, 4));
        return true;
    }
    void Press(UINT vk, bool shift = false)
    {
        CWnd* focus = CWnd::GetFocus();
        if (!focus)
            return;
        SetKeyStateForTests(VK_SHIFT, shift);
        SimulateKeystroke(*focus, vk);
        SetKeyStateForTests(VK_SHIFT, false);
    }
    bool HintShown()
    {
        CHintWnd& hint = View().GetPageView().GetHint();
        return hint.GetSafeHwnd() && hint.IsWindowVisible();
    }
    CTaxEdit* EditOf(const ControlKey& key)
    {
        auto* control = dynamic_cast<CTaxEditFormControl*>(Find(key));
        return control ? control->GetEdit() : nullptr;
    }

    // Types into a field and leaves it with Tab or Shift+Tab; a refused value is then
    // given up with Esc, as a person does, and the field left again.
    void TypeAndLeave(const std::string& page, const ControlKey& key, const std::string& text, bool refused,
                      bool backwards)
    {
        const std::string leave = backwards ? "Shift+Tab" : "Tab";
        Act((refused ? "refused \"" : "\"") + text + "\", " + leave);
        if (!BackOn(page) || !ClickControl(key))
            return;
        CTaxEdit* edit = EditOf(key);
        if (!edit || CWnd::GetFocus() != edit)
            return; // a protected field, or a question that took the focus away
        CFormField* field = edit->GetField();
        const bool takesEntry = field && !field->TestFlag(FLD_PROTECTED) &&
                                !(field->TestFlag(FLD_CALCULATED) && !field->TestFlag(FLD_ENTERABLE));
        const std::string before = field ? ValueText(*field) : "";
        Press(VK_HOME);
        Press(VK_END, true);
        SimulateTyping(*edit, text);
        Pump();
        Press(VK_TAB, backwards);
        Settle();
        if (!InTheInterview() || Page() != page)
            return;
        CTaxEdit* now = EditOf(key);
        const bool held = now && CWnd::GetFocus() == now;
        if (takesEntry && !refused) {
            EXPECT_FALSE(held && HintShown()) << "a good value was refused at " << PlaceText();
        }
        if (held) {
            Act((refused ? "refused \"" : "\"") + text + "\", " + leave + ", Esc, " + leave);
            Press(VK_ESCAPE);
            Pump();
            Press(VK_TAB, backwards);
            Settle();
        }
        // What was refused (a key the field does not take, or an entry of the wrong
        // shape) is not stored: the field reads as it did.
        if (takesEntry && refused && InTheInterview() && Page() == page && (now = EditOf(key)) &&
            now->GetField() == field) {
            EXPECT_EQ(ValueText(*field), before) << "a refused value was stored at " << PlaceText();
        }
    }

    void WalkField(const std::string& page, const ControlKey& key)
    {
        CTaxEdit* edit = EditOf(key);
        if (!edit || !edit->GetField())
            return;
        const Typing typing = TypingFor(*edit->GetField());
        for (const bool backwards : {false, true}) {
            TypeAndLeave(page, key, typing.good, false, backwards);
            if (!typing.refused.empty())
                TypeAndLeave(page, key, typing.refused, true, backwards);
        }
    }

    void WalkMark(const std::string& page, const ControlKey& key)
    {
        // A check box is ticked and cleared again; a radio button chosen (a page's answer
        // may lead on to another page).
        for (int click = 0; click < (key.kind == Kind::Check ? 2 : 1); ++click) {
            Act(click ? "clicked again" : "clicked");
            if (!BackOn(page) || !ClickControl(key))
                return;
            Settle();
        }
    }

    void WalkCombo(const std::string& page, const ControlKey& key)
    {
        for (const UINT vk : {VK_DOWN, VK_UP}) {
            Act(vk == VK_DOWN ? "Down, Tab" : "Up, Shift+Tab");
            if (!BackOn(page))
                return;
            CWnd* window = WindowOfControl(key);
            if (!window || !window->IsWindowEnabled())
                return;
            View().GetPageView().ScrollIntoView(window);
            window->SetFocus();
            Pump();
            Press(vk);
            Pump();
            Press(VK_TAB, vk == VK_UP);
            Settle();
        }
    }

    // The list's item (from 0: its copies, then "New Copy"), or none.
    HTREEITEM ListItem(const ControlKey& key, int item, CTaxTreeCtrl** list = nullptr)
    {
        auto* control = dynamic_cast<CTaxCopyListFormControl*>(Find(key));
        CTaxTreeCtrl* tree = control ? control->GetTree() : nullptr;
        if (list)
            *list = tree;
        if (!tree || !tree->GetRootItem())
            return nullptr;
        HTREEITEM chosen = tree->GetChildItem(tree->GetRootItem());
        for (int n = 0; chosen && n < item; ++n)
            chosen = tree->GetNextSiblingItem(chosen);
        return chosen;
    }
    std::string ListItemText(const ControlKey& key, int item)
    {
        CTaxTreeCtrl* tree = nullptr;
        HTREEITEM chosen = ListItem(key, item, &tree);
        return chosen ? tree->GetItemText(chosen) : "";
    }
    // Chooses the list's item and opens it with Enter; false when the list has no such
    // item.
    bool OpenListItem(const ControlKey& key, int item)
    {
        CTaxTreeCtrl* tree = nullptr;
        HTREEITEM chosen = ListItem(key, item, &tree);
        if (!chosen)
            return false;
        View().GetPageView().ScrollIntoView(tree);
        tree->SetFocus();
        tree->SelectItem(chosen);
        Pump();
        Press(VK_RETURN);
        Settle();
        return true;
    }

    // Every copy of the list opened, and "New Copy", each with the keyboard, and the
    // pages each leads to gone through with Continue. The pages reached from the first
    // copy and from "New Copy" are walked as reached this way (so they work on that
    // copy), lists on them included; the other copies lead through the same pages.
    void WalkList(const std::string& page, const ControlKey& key)
    {
        if (m_listDepth >= 2)
            return; // the property of a business's copy, but no deeper
        const Route listRoute = m_route;
        const WalkPlace listPlace = g_place;
        // The items as the list stands now: walking the new copy's pages adds copies.
        int items = 0;
        while (ListItem(key, items))
            ++items;
        for (int item = 0; item < items; ++item) {
            g_place = listPlace;
            m_route = listRoute;
            Act("item " + std::to_string(item + 1) + ", Enter");
            if (!BackOn(page))
                return;
            const Route route = [this, listRoute, key, item] {
                listRoute();
                OpenListItem(key, item);
            };
            m_route = route;
            const std::string text = ListItemText(key, item);
            if (!OpenListItem(key, item))
                break;
            if (!Frame())
                return;
            if (InTheInterview() && Page() != page) {
                ++m_listDepth;
                WalkChain(route, page, g_place.where + " > " + g_place.control + " item " + std::to_string(item + 1),
                          item == 0 || text == "New Copy");
                --m_listDepth;
            }
            if (HasFatalFailure() || !Frame())
                return;
        }
        m_route = listRoute;
        g_place = listPlace;
    }

    // The page a list opened, and on with Continue while the pages stay in its script or
    // the list's, until the list comes back (at most five pages).
    void WalkChain(Route route, const std::string& listPage, const std::string& road, bool walkControls)
    {
        const auto scriptOf = [](const std::string& page) { return page.substr(0, page.rfind('_') + 1); };
        const std::string first = InTheInterview() ? Page() : "";
        std::set<std::string> walked;
        for (int step = 0; step < 5; ++step) {
            if (!Frame() || !InTheInterview())
                return;
            const std::string page = Page();
            if (page == listPage || !walked.insert(page).second ||
                (!page.starts_with(scriptOf(listPage)) && !page.starts_with(scriptOf(first))))
                return;
            if (walkControls) {
                const WalkPlace outer = g_place;
                const Route outerRoute = m_route;
                const bool outerJump = m_routeIsJump;
                m_route = route;
                m_routeIsJump = false;
                WalkControls(page, road + " > " + page);
                m_route = outerRoute;
                m_routeIsJump = outerJump;
                m_lost = false;
                g_place = outer;
            }
            if (HasFatalFailure() || !Frame())
                return;
            // On to the next page of the copy, from the page as this road reaches it.
            if (walkControls)
                route();
            if (!OnPage(page))
                return;
            g_place = {road + " > " + page, "Continue", ""};
            if (!ContinueLeadsOn(page))
                return;
            route = [this, route] {
                route();
                if (ContinueShown()) {
                    ClickWindowAt(View().GetContinueButton(), CPoint(10, 10));
                    Settle();
                }
            };
        }
    }

    bool ContinueShown()
    {
        return InTheInterview() && View().GetContinueButton().IsWindowVisible() &&
               View().GetContinueButton().IsWindowEnabled();
    }
    // Continue pressed on the page: it leads to another page, or says why not (a
    // question or a message); a page where it does nothing has no way on. False when
    // Continue is not offered (a gate whose own buttons lead on) or did not lead on.
    bool ContinueLeadsOn(const std::string& page)
    {
        if (!ContinueShown())
            return false;
        // The Help Center a page opened (the tour) is closed first, as a person closes
        // a window that lies over the button.
        if (CHelpDialog* help = HelpCenterIfOpen()) {
            Act("the Help Center closed");
            help->SendMessage(WM_CLOSE);
            Settle();
            if (!OnPage(page) || !ContinueShown())
                return false;
        }
        Act("pressed");
        const int asked = answers->shown;
        ClickWindowAt(View().GetContinueButton(), CPoint(10, 10));
        Settle();
        if (!Frame()) {
            ADD_FAILURE() << "the program ended at " << PlaceText();
            return false;
        }
        const bool led = !InTheInterview() || Page() != page;
        EXPECT_TRUE(led || answers->shown != asked || HintShown()) << "Continue did nothing at " << PlaceText();
        return led;
    }

    void WalkButton(const std::string& page, const ControlKey& key)
    {
        for (const bool yes : {true, false}) {
            Act(std::string("pressed, questions answered ") + (yes ? "yes" : "no"));
            if (!BackOn(page))
                return;
            // A list's Edit and Delete wait for a copy to be chosen.
            if (CWnd* window = WindowOfControl(key); window && !window->IsWindowEnabled())
                for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
                    if (auto* list = dynamic_cast<CTaxCopyListFormControl*>(control); list && list->GetTree()) {
                        CTaxTreeCtrl& tree = *list->GetTree();
                        if (HTREEITEM root = tree.GetRootItem(); root && tree.GetChildItem(root)) {
                            tree.SelectItem(tree.GetChildItem(root));
                            Pump();
                        }
                    }
            // Leaving the program is answered by keeping it: the return stays modified so
            // that the close asks (and is cancelled).
            Doc()->SetModifiedFlag(true);
            answers->answerYes = yes;
            const bool pressed = ClickControl(key);
            Settle();
            answers->answerYes = true;
            if (!pressed)
                return;
            ASSERT_TRUE(Frame()) << "the program ended at " << PlaceText();
        }
    }

    // Every page of the modules, reached by a jump (the site map's and the search's way).
    void WalkPage(const std::string& page)
    {
        m_route = [this, page] { Show(page); };
        m_routeIsJump = true;
        m_lost = false;
        m_route();
        ASSERT_TRUE(OnPage(page)) << "not shown: " << page;
        WalkControls(page, page);
        if (HasFatalFailure() || !Frame())
            return;
        // Shown afresh (no entry of the walk's left refused on it), then Continue.
        g_place = {page, "Continue", ""};
        m_route();
        if (OnPage(page))
            ContinueLeadsOn(page);
    }

    void WalkControls(const std::string& page, const std::string& where)
    {
        g_place = {where, "", "shown"};
        SCOPED_TRACE(where);
        const std::vector<ControlKey> controls = Controls();
        // Fields and marks first, then the lists and buttons that lead elsewhere.
        for (const Kind kind : {Kind::Edit, Kind::Combo, Kind::Check, Kind::Radio, Kind::List, Kind::Button})
            for (const ControlKey& key : controls) {
                if (key.kind != kind)
                    continue;
                g_place.control = KindName(key.kind) + " " + key.name;
                switch (kind) {
                case Kind::Edit:
                    WalkField(page, key);
                    break;
                case Kind::Combo:
                    WalkCombo(page, key);
                    break;
                case Kind::Check:
                case Kind::Radio:
                    WalkMark(page, key);
                    break;
                case Kind::List:
                    WalkList(page, key);
                    break;
                case Kind::Button:
                    WalkButton(page, key);
                    break;
                }
                if (HasFatalFailure() || !Frame() || m_lost)
                    return;
            }
    }

    // ---- Forms ----

    CFormWnd* FormWindow()
    {
        if (!Frame() || !dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()) || !Frame()->m_pCurrentFormsView)
            return nullptr;
        return &Frame()->m_pCurrentFormsView->GetFormWnd();
    }
    CFormsTreeView* FormsTree()
    {
        auto* splitter = Frame() ? dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane()) : nullptr;
        return splitter ? splitter->GetTreeView() : nullptr;
    }
    // The record of the field the form window has the focus on; -1 when none.
    int CurrentRecord(CFormWnd& wnd)
    {
        const auto& items = wnd.GetLayout().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].IsField() && items[i].item == wnd.GetCurrentItem() && wnd.GetBinding().FieldOf(i))
                return static_cast<int>(i);
        return -1;
    }
    // Every field of the copy shown, from the first on with Tab: a value typed into an
    // entry, the next choice of a list, a mark ticked.
    void WalkFormFields(const std::string& where)
    {
        CFormWnd* wnd = FormWindow();
        if (!wnd)
            return;
        const auto& items = wnd->GetLayout().items;
        WORD first = 0;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].IsField() && items[i].type != kLayoutHidden && wnd->GetBinding().FieldOf(i) &&
                !wnd->GetBinding().FieldOf(i)->TestFlag(FLD_NOFOCUS) && (!first || items[i].item < first))
                first = static_cast<WORD>(items[i].item);
        if (!first)
            return;
        g_place = {where, "", "first field"};
        Act("the first field clicked");
        wnd->FocusItem(first, TRUE);
        Pump();
        const int start = CurrentRecord(*wnd);
        if (start < 0)
            return;
        SimulateClick(*wnd, wnd->ClientRectOfRecord(static_cast<size_t>(start)).CenterPoint());
        Settle();
        std::set<WORD> visited;
        for (size_t step = 0; step <= items.size(); ++step) {
            wnd = FormWindow();
            if (!wnd)
                return;
            const int index = CurrentRecord(*wnd);
            if (index < 0 || !visited.insert(wnd->GetCurrentItem()).second)
                return;
            const LayoutItem& record = wnd->GetLayout().items[static_cast<size_t>(index)];
            CFormField* field = wnd->GetBinding().FieldOf(static_cast<size_t>(index));
            g_place.control = "field " + FieldName(field);
            if (record.type == kLayoutEntry && CWnd::GetFocus() == &wnd->GetFieldEdit()) {
                const std::string text = TypingFor(*field).good;
                Act("\"" + text + "\", Tab");
                Press(VK_HOME);
                Press(VK_END, true);
                SimulateTyping(wnd->GetFieldEdit(), text);
                Pump();
            } else if (record.type == kLayoutChoice && wnd->GetChoiceBox().IsWindowVisible()) {
                Act("Down, Tab");
                Press(VK_DOWN);
            } else if (record.type == kLayoutCheck || record.type == kLayoutRadio) {
                Act("Space, Tab");
                SimulateKeystroke(*wnd, VK_SPACE);
            } else {
                Act("Tab");
            }
            Settle();
            Press(VK_TAB);
            Settle();
        }
    }
    // A new copy made with the bar's New Copy button and given a value; the copy before
    // shown; the new copy deleted from the forms tree, the question answered no, then yes.
    void AddAndDeleteCopy(const std::string& where, CTaxModule* module, WORD form)
    {
        CFormWnd* wnd = FormWindow();
        CDIBButton* newCopy = wnd ? Frame()->m_pCurrentFormsView->GetToolBar().GetButton(ID_FORM_NEWCOPY) : nullptr;
        if (!newCopy || !newCopy->IsWindowEnabled())
            return;
        CFormManager* forms = module->GetFormManager();
        const WORD before = forms->GetCopyCount(form);
        g_place = {where, "New Copy", "pressed"};
        Act("pressed");
        ClickWindowAt(*newCopy, CPoint(5, 5));
        Settle();
        wnd = FormWindow();
        CFormCopy* made = wnd ? wnd->GetCopy() : nullptr;
        if (!made || made->GetFormId() != form || forms->GetCopyCount(form) != before + 1)
            return; // a child form's copy goes under the copy shown; none was made here
        const FormLocator locator = LocatorOfCopy(made);
        WalkFormFields(where + " (its new copy)");
        wnd = FormWindow();
        CDIBButton* previous = wnd ? Frame()->m_pCurrentFormsView->GetToolBar().GetButton(ID_FORM_PREVCOPY) : nullptr;
        g_place = {where, "Previous Copy", "pressed"};
        Act("pressed");
        if (previous && previous->IsWindowEnabled()) {
            ClickWindowAt(*previous, CPoint(5, 5));
            Settle();
        } else {
            Frame()->SendMessage(WM_COMMAND, ID_GO_QNA);
            Settle();
            theApp.GoToForm(FormLocator{1, 1, Federal()->GetFormManager()->FindForm("USF1040"), 1, 0}, TRUE, 0, TRUE);
            Settle();
        }
        CFormsTreeView* tree = FormsTree();
        if (!tree || !forms->GetCopy(locator.formId, locator.copyNumber))
            return;
        for (const bool yes : {false, true}) {
            g_place = {where, "the new copy in the forms tree",
                       std::string("Delete, answered ") + (yes ? "yes" : "no")};
            Act(g_place.action);
            HTREEITEM item = tree->FindItem(locator);
            ASSERT_TRUE(item) << "no tree item for the new copy at " << PlaceText();
            tree->GetTree().SetFocus();
            tree->GetTree().SelectItem(item);
            Pump();
            answers->answerYes = yes;
            tree->OnDelete();
            answers->answerYes = true;
            Settle();
            tree = FormsTree();
            if (!tree)
                return;
        }
        EXPECT_EQ(forms->GetCopy(locator.formId, locator.copyNumber), nullptr) << "not deleted: " << PlaceText();
    }
    void WalkForm(CTaxModule* module, WORD form)
    {
        const BYTE moduleIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(module->GetName()));
        CFormManager* forms = module->GetFormManager();
        const std::string where = module->GetName() + " " + module->GetFormName(form);
        g_place = {where, "", "opened"};
        SCOPED_TRACE(where);
        CFormCopy* copy = forms->GetCopyAt(form, 1);
        // A form that lives only under a parent is opened where a copy exists.
        if (!copy && (forms->HasParentForms(form) || forms->HasFederalParentForms(form)))
            return;
        theApp.GoToForm(FormLocator{moduleIndex, 0, form, WORD(copy ? copy->GetCopyNumber() : 0), 0}, TRUE, 0, TRUE);
        Settle();
        CFormWnd* wnd = FormWindow();
        ASSERT_TRUE(wnd && wnd->GetCopy()) << "not opened: " << where;
        if (wnd->GetCopy()->GetFormId() != form)
            return; // shown as another form (the return's main one)
        WalkFormFields(where);
        if (HasFatalFailure())
            return;
        AddAndDeleteCopy(where, module, form);
    }

    std::optional<WalkAnswers> answers;
    int acts = 0;
    int m_listDepth = 0;
};

std::vector<std::string> ShippedPages()
{
    std::vector<std::string> pages;
    for (const auto& [identity, text] : ShippedInterviewPages())
        pages.push_back(identity);
    return pages;
}

constexpr int kPageParts = TAX_WALK_PAGE_PARTS; // the parts tests/shell/CMakeLists.txt makes tests of

class PageWalkTest : public WalkTest, public testing::WithParamInterface<int>
{};

} // namespace

TEST_P(PageWalkTest, EveryControlOfThePages)
{
    const std::vector<std::string> pages = ShippedPages();
    ASSERT_GT(pages.size(), 50u);
    const auto start = std::chrono::steady_clock::now();
    int walked = 0;
    // TAX_WALK_ONLY=<text> walks only the pages whose name holds it (to look at one).
    const char* only = std::getenv("TAX_WALK_ONLY");
    for (size_t n = static_cast<size_t>(GetParam()); n < pages.size(); n += kPageParts) {
        if (only && pages[n].find(only) == std::string::npos)
            continue;
        WalkPage(pages[n]);
        ++walked;
        if (HasFatalFailure())
            break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("walked %d pages in %.1f s: %d acts, %d questions answered\n", walked, seconds, acts, answers->shown);
}

namespace {

constexpr int kFormParts = TAX_WALK_FORM_PARTS;

class FormWalkTest : public WalkTest, public testing::WithParamInterface<int>
{};

} // namespace

TEST_P(FormWalkTest, EveryFieldAndCopyOfTheForms)
{
    // Every form of every module taking part in the return (the forms view lists them),
    // numbered in module order.
    std::vector<std::pair<CTaxModule*, WORD>> all;
    for (int index = 1; index <= theModuleManager.GetModuleCount(); ++index) {
        CTaxModule* module = theModuleManager.GetModule(index);
        if (!module || !module->IsAttached() || !module->GetFormManager())
            continue;
        for (WORD form = 1; form <= module->GetFormManager()->GetFormCount(); ++form)
            if (module->GetFormLayout(form) && !module->GetFormManager()->TestFormKind(form, FORMKIND_NOSOURCE))
                all.emplace_back(module, form);
    }
    ASSERT_GT(all.size(), 20u);
    const char* only = std::getenv("TAX_WALK_ONLY");
    const auto start = std::chrono::steady_clock::now();
    int walked = 0;
    for (size_t n = static_cast<size_t>(GetParam()); n < all.size(); n += kFormParts) {
        if (only &&
            (all[n].first->GetName() + " " + all[n].first->GetFormName(all[n].second)).find(only) == std::string::npos)
            continue;
        WalkForm(all[n].first, all[n].second);
        ++walked;
        if (HasFatalFailure() || !Frame())
            break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("walked %d forms in %.1f s: %d acts, %d questions answered\n", walked, seconds, acts, answers->shown);
}

INSTANTIATE_TEST_SUITE_P(Walk, FormWalkTest, testing::Range(0, kFormParts),
                         [](const testing::TestParamInfo<int>& info) { return "Part" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Walk, PageWalkTest, testing::Range(0, kPageParts),
                         [](const testing::TestParamInfo<int>& info) { return "Part" + std::to_string(info.param); });

// The walk: every page of every interview script the modules ship, and every form of the
// forms view, used through the running program's windows as a person uses them, under
// the sanitizers of the test build. On each page every field is given a good value and
// a refused one (a text too long for it, a state or ZIP that is not one) and left with
// Tab and with Shift+Tab, every check box is ticked and cleared, every radio button
// chosen and the choice taken back, every list's copies are opened and a new one asked
// for, every page button is pressed twice, its questions answered yes the first time
// and no the second, and every link on the page is followed. On each form every field
// that takes the focus, reached by Tab or else by a click, is given a refused value and
// a good one and left with Tab, then given a good one again and left with Shift+Tab; a
// calculated field is overridden (the question answered with Override), the override
// cleared again and an entry marked as an estimate and unmarked through the field's
// menu; a form that takes more copies gets one, which is then deleted from the forms
// tree; a form made only under a parent copy is opened under its parent. The roads of
// their own: the review of the overrides left standing, the save question at Exit, New
// and Open answered Save and Don't Save, the W-2 download's replace question answered
// both ways, and every command of every menu and toolbar with its dialogs answered
// both ways.
//
// A fault fails the test with the page or form, the control and what was done: a failed
// expectation names them, and a sanitizer that ends the run prints them first. What the
// walk reached and what it passed over are counted by kind and printed at the end of
// each part; a skip fails the walk unless kListedSkips names it with its reason.
//
// The walk is split into parts (pages and forms by their place in the list, modulo the
// number of parts; the roads one a part), each a test of its own, so that CTest runs
// them side by side.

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
#include "forms/FormsViewToolBar.h"
#include "html/HTMLUrlWnd.h"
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
#include "tests/modules/ModuleHarness.h"
#include "tests/online/OnlineTesting.h"
#include "tests/print/ReportSample.h"
#include "tests/shell/MenuItems.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEnvironment.h"
#include "ui/DIBButton.h"
#include "ui/FormsToolBar.h"
#include "ui/Messages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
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

// ---- What the walk reached, and what it passed over ----

// The skips the walk allows: a kind and the start of the skipped thing's name (the road
// to its page or form first), with the reason it cannot be reached there. Any other skip
// fails the walk.
struct ListedSkip
{
    const char* kind;
    const char* name;
    const char* reason;
};
constexpr ListedSkip kListedSkips[] = {
    {"field", "the review of overrides > AD_USOVERRIDES",
     "the review's page binds the field it names to a hidden input, for its Yes to clear: nothing to type"},
    {"button", "IV_USINTERVIEW_BUSASSETS: NEWFORM",
     "reached by a jump the asset page has no business: its list is empty and Add greyed (pressed on the "
     "road through the business list)"},
    {"button", "IV_USINTERVIEW_BUSASSETS: REVIEWFORM",
     "reached by a jump the asset page has no business: no asset to edit (pressed on the road through the "
     "business list)"},
    {"button", "IV_USINTERVIEW_BUSASSETS: DELETEFORM",
     "reached by a jump the asset page has no business: no asset to delete (a list's Delete is pressed by "
     "CopyListRoadTest)"},
    {"menu command", "from the interview: File > Password > Change", "greyed: the walk's return has no password"},
    {"menu command", "from the interview: File > Password > Delete", "greyed: the walk's return has no password"},
    {"menu command", "from the forms view: File > Password > Change", "greyed: the walk's return has no password"},
    {"menu command", "from the forms view: File > Password > Delete", "greyed: the walk's return has no password"},
    {"menu command", "from the interview: File > Recent File",
     "the placeholder gives way to the returns' names once the walk saved one (those are chosen)"},
    {"menu command", "from the forms view: File > Recent File",
     "the placeholder gives way to the returns' names once the walk saved one (those are chosen)"},
    {"menu command", "from the interview: Tools > Forward", "greyed: no place lies ahead after a jump"},
    {"menu command", "from the forms view: Tools > Forward", "greyed: no place lies ahead after a jump"},
    {"toolbar button", "from the interview: 32862 ", "Forward, greyed: no place lies ahead after a jump"},
    {"toolbar button", "from the forms view: 32862 ", "Forward, greyed: no place lies ahead after a jump"},
    {"toolbar button", "from the interview: 32785 ", "Q&A, greyed in the interview itself"},
};

// Counts by kind ("field", "button", "link", "override", "form", "menu command" ...):
// reached, and skipped by reason.
struct WalkCounts
{
    std::map<std::string, int> reached;
    std::map<std::string, std::map<std::string, int>> skipped;
};
WalkCounts g_counts;

void Reached(const std::string& kind, int count = 1)
{
    g_counts.reached[kind] += count;
}

// A thing the walk could not reach: counted with its reason, and a failure unless the
// skip is listed.
void Skipped(const std::string& kind, const std::string& name, const std::string& reason)
{
    for (const ListedSkip& listed : kListedSkips)
        if (kind == listed.kind && name.starts_with(listed.name)) {
            ++g_counts.skipped[kind][listed.reason];
            return;
        }
    ++g_counts.skipped[kind]["NOT LISTED: " + reason];
    ADD_FAILURE() << "the walk skipped the " << kind << " " << name << ": " << reason;
}

// The counts as one line per kind, for the log.
void PrintCounts(const char* part)
{
    std::set<std::string> kinds;
    for (const auto& [kind, n] : g_counts.reached)
        kinds.insert(kind);
    for (const auto& [kind, reasons] : g_counts.skipped)
        kinds.insert(kind);
    std::printf("walk counts of %s:\n", part);
    for (const std::string& kind : kinds) {
        std::printf("  %s: %d reached", kind.c_str(), g_counts.reached[kind]);
        for (const auto& [reason, n] : g_counts.skipped[kind])
            std::printf("; %d skipped (%s)", n, reason.c_str());
        std::printf("\n");
    }
    std::fflush(stdout);
}

#ifdef TAX_WALK_SANITIZED
void SayWhereTheWalkWas()
{
    std::fprintf(stderr, "\nThe walk ended at %s\n", PlaceText().c_str());
}
#endif

// ---- Answers ----

// The walk's answer to every question: yes (OK, Yes) or no (Cancel, No); the question
// before overriding a calculated field is answered with Override (and the e-file
// warning after it Yes) when yes, Cancel when no. The question before closing or
// replacing the return is cancelled, so that the program and the return stay for the
// rest of the walk, except where a save road sets saveAnswer. The program's print
// dialogs are answered OK: the machine has no printer, so they print into PDF files in
// the test's own folder. The system's file, print and colour dialogs are cancelled
// unless a road gives the file to answer with (nothing is written outside the test's
// folder). A pop-up menu is answered with popupCommand when it offers it.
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
    int overrideQuestions = 0;
    int saveAnswer = IDCANCEL; // the save question at Exit, New and Open
    std::string fileToAnswer;  // a file dialog's answer (empty: cancelled)
    std::string fileToOpen;    // an open dialog's answer, when not fileToAnswer
    UINT popupCommand = 0;     // the command a pop-up menu is answered with
    bool popupOffered = false; // the last pop-up menu offered popupCommand
    // The answers to a W-2 download's "Your return already has the Form W-2 from ..."
    // questions, in turn, and the questions asked.
    std::deque<int> replaceAnswers;
    std::vector<std::string> replaceQuestions;
    // A new act of the walk: its dialogs are new ones.
    void NewAct()
    {
        m_answered.clear();
        m_thisAct = 0;
    }

private:
    int Answer(ModalRequest& request)
    {
        ++shown;
        // A question asked again and again in one act (a retry answered yes) is given up
        // as a person gives up.
        const bool giveUp = ++m_thisAct > 30;
        if (std::getenv("TAX_WALK_LOG"))
            std::fprintf(stderr, "walk question: %d %d \"%s\" %s\n", static_cast<int>(request.kind), request.resourceId,
                         request.title.c_str(),
                         request.text.substr(0, request.kind == ModalKind::PopupMenu ? 1000 : 100).c_str());
        switch (request.kind) {
        case ModalKind::MessageBox: {
            const UINT type = request.style & MB_TYPEMASK;
            const bool yes = answerYes && !giveUp;
            if (request.text.find("Do you wish to save the changes?") != std::string::npos)
                return saveAnswer;
            if (request.text.starts_with(kReplaceQuestion)) {
                replaceQuestions.push_back(request.text);
                const int answer = replaceAnswers.empty() ? IDNO : replaceAnswers.front();
                if (!replaceAnswers.empty())
                    replaceAnswers.pop_front();
                return answer;
            }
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
            if (request.resourceId == kOverrideQuestion) {
                ++overrideQuestions;
                return yes && !again ? kOverrideButton : IDCANCEL;
            }
            return yes && !again ? IDOK : IDCANCEL;
        }
        case ModalKind::FileOpen:
        case ModalKind::FileSave: {
            const std::string& file =
                request.kind == ModalKind::FileOpen && !fileToOpen.empty() ? fileToOpen : fileToAnswer;
            if (file.empty() || giveUp)
                return IDCANCEL;
            request.files = {file};
            request.fileName = file;
            return IDOK;
        }
        case ModalKind::PopupMenu: {
            popupOffered = false;
            const std::string id = "\t" + std::to_string(popupCommand);
            for (const std::string& item : request.menuItems)
                popupOffered |= popupCommand && item.size() >= id.size() && item.ends_with(id);
            return popupOffered ? static_cast<int>(popupCommand) : 0;
        }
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
    static constexpr int kOverrideQuestion = 242; // "Warning": the field is calculated
    static constexpr int kOverrideButton = 1027;  // its Override
    static constexpr int kTransferButton = 1165;  // the upload boxes' hidden Transfer
    static constexpr char kReplaceQuestion[] = "Your return already has the Form W-2 from ";
};

// ---- Values ----

// What is typed into a field: a value it takes, and one it refuses (empty when no typed
// text is refused). A plain text field refuses the characters past its length; a state
// or ZIP field a code that is not one (a refusal counted, not yet required: the fields
// are being taught to refuse).
struct Typing
{
    std::string good;
    std::string refused;
    bool tooLong = false;   // refused: only the characters past the field's length
    bool countOnly = false; // refused: counted when taken, no failure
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
    case FIELD_TEXT: {
        // A state or ZIP field refuses a word; a plain one the characters past its length.
        if (field.TestFlag(FLD_STATECODE))
            return {"CA", "zz"};
        if (field.TestFlag(FLD_ZIPCODE))
            return {"94110", "Walk"};
        const int length = field.GetTextLength();
        if (length > 0 && length < 200)
            return {"Walk", std::string(static_cast<size_t>(length) + 3, 'W'), true};
        return {"Walk", ""};
    }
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
        g_counts = {};
        InstallProgramCommands();
        // Nothing leaves the machine: every service is a closed port on this machine,
        // and the browser, viewers and helpers are taken as started.
        SetShellHandlerForTests(
            [](const std::string&, const std::string&, const std::vector<std::string>&) { return true; });
        StartAndSettle();
        PointOnlineAtAClosedPort();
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

    static void PointOnlineAtAClosedPort()
    {
        for (const char* host :
             {"EFileHttpServer1", "EFileHttpServer2", "EFileFtpServer1", "EFileFtpServer2", "EFileStatusHost",
              "WebServer", "W2ExpressHost", "PaylocityHost", "GainsKeeperHost", "ProbeAddress", "UpdateHost"})
            Settings().WriteSettingString("Online", host, "127.0.0.1:9");
        Settings().WriteSettingString("Online", "Proxy", "none");
        Settings().WriteSettingString("Online", "ConnectTimeout", "1");
        Settings().WriteSettingString("Online", "TotalTimeout", "2");
        Settings().WriteSettingString("Online", "Retries", "0");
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

    // The control clicked, or the skip said: hidden or greyed when its turn came.
    bool ClickOrSkip(const ControlKey& key)
    {
        if (ClickControl(key))
            return true;
        CWnd* window = WindowOfControl(key);
        Skipped(KindName(key.kind), g_place.where + ": " + key.name,
                !window ? "gone from the page" : (!window->IsWindowVisible() ? "hidden" : "greyed"));
        return false;
    }

    // Types into a field and leaves it with Tab or Shift+Tab; a refused value is then
    // given up with Esc, as a person does, and the field left again.
    void TypeAndLeave(const std::string& page, const ControlKey& key, const Typing& typing, bool refused,
                      bool backwards)
    {
        const std::string& text = refused ? typing.refused : typing.good;
        const std::string leave = backwards ? "Shift+Tab" : "Tab";
        Act((refused ? "refused \"" : "\"") + text + "\", " + leave);
        if (!BackOn(page) || !ClickOrSkip(key))
            return;
        CTaxEdit* edit = EditOf(key);
        if (!edit || CWnd::GetFocus() != edit) {
            Reached("page field taking no entry (the focus stayed off it)");
            return; // a protected field, or a question that took the focus away
        }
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
        Reached(refused ? "page field: refused value typed" : "page field: good value typed");
        Reached(backwards ? "page field left with Shift+Tab" : "page field left with Tab");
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
        // shape) is not stored: the field reads as it did. A text too long keeps the
        // characters that fit.
        if (takesEntry && refused && InTheInterview() && Page() == page && (now = EditOf(key)) &&
            now->GetField() == field) {
            const std::string after = ValueText(*field);
            if (typing.countOnly)
                Reached(after == before ? "page state or ZIP field: a wrong code refused"
                                        : "page state or ZIP field: a wrong code taken (refusal not yet made)");
            else if (typing.tooLong)
                EXPECT_LE(after.size(), static_cast<size_t>(field->GetTextLength()))
                    << "a text longer than the field was stored at " << PlaceText();
            else
                EXPECT_EQ(after, before) << "a refused value was stored at " << PlaceText();
        }
    }

    void WalkField(const std::string& page, const ControlKey& key)
    {
        CTaxEdit* edit = EditOf(key);
        if (!edit || !edit->GetField()) {
            Skipped("field", g_place.where + ": " + key.name, "no field behind it");
            return;
        }
        Reached("page field");
        const Typing typing = TypingFor(*edit->GetField());
        for (const bool backwards : {false, true}) {
            TypeAndLeave(page, key, typing, false, backwards);
            if (!typing.refused.empty())
                TypeAndLeave(page, key, typing, true, backwards);
        }
    }

    // The radio buttons of the page that are chosen now.
    std::vector<ControlKey> ChosenRadios()
    {
        std::vector<ControlKey> chosen;
        for (const ControlKey& key : Controls())
            if (key.kind == Kind::Radio)
                if (auto* radio = dynamic_cast<CTaxRadioButtonFormControl*>(Find(key));
                    radio && radio->GetButton() && radio->GetButton()->GetCheck())
                    chosen.push_back(key);
        return chosen;
    }
    static bool SameKey(const ControlKey& a, const ControlKey& b)
    {
        return a.kind == b.kind && a.name == b.name && a.nth == b.nth;
    }

    void WalkMark(const std::string& page, const ControlKey& key)
    {
        if (key.kind == Kind::Check) {
            // A check box is ticked and cleared again.
            Reached("check box");
            for (int click = 0; click < 2; ++click) {
                Act(click ? "clicked again" : "clicked");
                if (!BackOn(page) || !ClickOrSkip(key))
                    return;
                Settle();
            }
            return;
        }
        // A radio button is chosen (a page's answer may lead on to another page), then
        // the choice taken back: the button of its group chosen before is clicked again
        // (one alone in its group takes its own mark back).
        Reached("radio button");
        Act("clicked");
        if (!BackOn(page))
            return;
        const std::vector<ControlKey> before = ChosenRadios();
        const bool wasChosen =
            std::any_of(before.begin(), before.end(), [&](const ControlKey& k) { return SameKey(k, key); });
        if (!ClickOrSkip(key))
            return;
        Settle();
        Act("the choice taken back");
        if (!BackOn(page))
            return;
        std::vector<ControlKey> back;
        const std::vector<ControlKey> after = ChosenRadios();
        for (const ControlKey& k : before)
            if (!SameKey(k, key) &&
                std::none_of(after.begin(), after.end(), [&](const ControlKey& a) { return SameKey(a, k); }))
                back.push_back(k);
        auto* radio = dynamic_cast<CTaxRadioButtonFormControl*>(Find(key));
        if (back.empty() && !wasChosen && radio && radio->GetButton() && radio->GetButton()->TakesBackItsMark())
            back.push_back(key);
        if (back.empty()) {
            Reached("radio button with no earlier choice to take back");
            return;
        }
        for (const ControlKey& k : back) {
            g_place.control = KindName(k.kind) + " " + k.name + " (taking back " + key.name + ")";
            if (!BackOn(page) || !ClickOrSkip(k))
                return;
            Settle();
        }
        Reached("radio choice taken back");
    }

    // Every link of the page followed with Enter, as a person follows one with the
    // keyboard; the Help Center a link opens is closed again.
    void WalkLinks(const std::string& page)
    {
        if (!BackOn(page))
            return;
        const size_t links = View().GetPageView().LinkWindows().size();
        for (size_t n = 0; n < links; ++n) {
            if (!BackOn(page))
                return;
            const auto& windows = View().GetPageView().LinkWindows();
            if (n >= windows.size()) {
                Skipped("link", g_place.where + " link " + std::to_string(n + 1), "gone when the page was shown again");
                continue;
            }
            CHTMLUrlWnd& link = *windows[n];
            g_place.control = "link " + link.m_strUrl;
            Act("Enter");
            View().GetPageView().ScrollIntoView(&link);
            Pump();
            link.SetFocus();
            Pump();
            SimulateKeyDown(link, VK_RETURN); // the page and its link may go with the key
            Settle();
            if (!Frame()) {
                ADD_FAILURE() << "the program ended at " << PlaceText();
                return;
            }
            Reached("link");
            if (CHelpDialog* help = HelpCenterIfOpen()) {
                help->SendMessage(WM_CLOSE);
                Settle();
            }
        }
    }

    void WalkCombo(const std::string& page, const ControlKey& key)
    {
        for (const UINT vk : {VK_DOWN, VK_UP}) {
            Act(vk == VK_DOWN ? "Down, Tab" : "Up, Shift+Tab");
            if (!BackOn(page))
                return;
            CWnd* window = WindowOfControl(key);
            if (!window || !window->IsWindowEnabled()) {
                Skipped("list", g_place.where + ": " + key.name, !window ? "gone from the page" : "greyed");
                return;
            }
            Reached(vk == VK_DOWN ? "page list: next choice, Tab" : "page list: previous choice, Shift+Tab");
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
        if (m_listDepth >= 2) {
            Skipped("copy list", g_place.where + ": " + key.name, "a list three lists deep");
            return; // the property of a business's copy, but no deeper
        }
        Reached("copy list");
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
            Reached("copy list item opened");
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

    // A list's first copy chosen, for its Edit and Delete: false when no list of the
    // page holds a copy.
    bool ChooseAListsCopy()
    {
        for (CFormControl* control : View().GetPageView().GetDocument().FormControls())
            if (auto* list = dynamic_cast<CTaxCopyListFormControl*>(control); list && list->GetTree()) {
                CTaxTreeCtrl& tree = *list->GetTree();
                HTREEITEM root = tree.GetRootItem();
                for (HTREEITEM item = root ? tree.GetChildItem(root) : nullptr; item;
                     item = tree.GetNextSiblingItem(item))
                    if (tree.GetItemText(item) != "New Copy") {
                        View().GetPageView().ScrollIntoView(&tree);
                        tree.SetFocus();
                        tree.SelectItem(item);
                        Pump();
                        return true;
                    }
            }
        return false;
    }

    void WalkButton(const std::string& page, const ControlKey& key)
    {
        for (const bool yes : {true, false}) {
            Act(std::string("pressed, questions answered ") + (yes ? "yes" : "no"));
            if (!BackOn(page))
                return;
            // A list's Edit and Delete wait for a copy to be chosen.
            if (CWnd* window = WindowOfControl(key); window && !window->IsWindowEnabled())
                ChooseAListsCopy();
            // Leaving the program is answered by keeping it: the return stays modified so
            // that the close asks (and is cancelled).
            Doc()->SetModifiedFlag(true);
            answers->answerYes = yes;
            const bool pressed = ClickOrSkip(key);
            Settle();
            answers->answerYes = true;
            if (!pressed)
                return;
            Reached(yes ? "button: questions answered yes" : "button: questions answered no");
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
        // Fields and marks first, then the buttons and lists that lead elsewhere (the
        // buttons first: a list's Edit wants a copy the roads of its copies may delete).
        for (const Kind kind : {Kind::Edit, Kind::Combo, Kind::Check, Kind::Radio, Kind::Button, Kind::List})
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
        g_place.control = "";
        WalkLinks(page);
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
    // The field records of the copy shown that can take the focus.
    std::vector<size_t> FocusableRecords(CFormWnd& wnd)
    {
        std::vector<size_t> records;
        const auto& items = wnd.GetLayout().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].IsField() && items[i].type != kLayoutHidden && wnd.GetBinding().FieldOf(i) &&
                !wnd.GetBinding().FieldOf(i)->TestFlag(FLD_NOFOCUS))
                records.push_back(i);
        return records;
    }
    // The record clicked (scrolled into view first): true when it has the focus then.
    bool ClickRecord(size_t index)
    {
        CFormWnd* wnd = FormWindow();
        if (!wnd)
            return false;
        const WORD item = static_cast<WORD>(wnd->GetLayout().items[index].item);
        wnd->FocusItem(item, TRUE);
        Pump();
        SimulateClick(*wnd, wnd->ClientRectOfRecord(index).CenterPoint());
        Settle();
        wnd = FormWindow();
        return wnd && wnd->GetCurrentItem() == item;
    }
    void TypeIntoForm(CFormWnd& wnd, const std::string& text)
    {
        Press(VK_HOME);
        Press(VK_END, true);
        SimulateTyping(wnd.GetFieldEdit(), text);
        Pump();
    }
    // The field the form window has the focus on, used and left with Tab or Shift+Tab:
    // an entry given a refused value first when refusedToo (not stored: given up with
    // Esc, the field clicked again), then a good one; a list its next choice (the one
    // before, backwards); a mark Space. A calculated field asks before it is
    // overridden, and is.
    void ActOnFormField(const std::string& where, bool backwards, bool refusedToo)
    {
        CFormWnd* wnd = FormWindow();
        const int index = wnd ? CurrentRecord(*wnd) : -1;
        if (index < 0)
            return;
        const LayoutItem record = wnd->GetLayout().items[static_cast<size_t>(index)];
        CFormField* field = wnd->GetBinding().FieldOf(static_cast<size_t>(index));
        CFormCopy* copy = wnd->GetCopy();
        const WORD item = wnd->GetCurrentItem();
        g_place = {where, "field " + FieldName(field), ""};
        const std::string leave = backwards ? "Shift+Tab" : "Tab";
        const bool wasOverridden = field->TestFlag(FLD_OVERRIDDEN) != FALSE;
        if (record.type == kLayoutEntry && CWnd::GetFocus() == &wnd->GetFieldEdit()) {
            const Typing typing = TypingFor(*field);
            if (refusedToo && !typing.refused.empty()) {
                const std::string before = ValueText(*field);
                Act("refused \"" + typing.refused + "\", " + leave);
                TypeIntoForm(*wnd, typing.refused);
                Press(VK_TAB, backwards);
                Settle();
                wnd = FormWindow();
                if (!wnd || wnd->GetCopy() != copy)
                    return;
                if (wnd->GetCurrentItem() == item) {
                    Press(VK_ESCAPE);
                    Pump();
                }
                Reached("form field: refused value typed");
                const std::string after = ValueText(*field);
                if (typing.countOnly)
                    Reached(after == before ? "form state or ZIP field: a wrong code refused"
                                            : "form state or ZIP field: a wrong code taken (refusal not yet made)");
                else if (typing.tooLong)
                    EXPECT_LE(after.size(), static_cast<size_t>(field->GetTextLength()))
                        << "a text longer than the field was stored at " << PlaceText();
                else
                    EXPECT_EQ(after, before) << "a refused value was stored at " << PlaceText();
                g_place.action = "clicked again";
                if (!ClickRecord(static_cast<size_t>(index)))
                    return;
                wnd = FormWindow();
                if (CWnd::GetFocus() != &wnd->GetFieldEdit())
                    return;
            }
            Act("\"" + typing.good + "\", " + leave);
            TypeIntoForm(*wnd, typing.good);
            Reached("form field: good value typed");
        } else if (record.type == kLayoutChoice && wnd->GetChoiceBox().IsWindowVisible()) {
            Act(std::string(backwards ? "Up, " : "Down, ") + leave);
            Press(backwards ? VK_UP : VK_DOWN);
            Reached("form list: a choice made");
        } else if (record.type == kLayoutCheck || record.type == kLayoutRadio) {
            Act("Space, " + leave);
            SimulateKeystroke(*wnd, VK_SPACE);
            Reached("form mark: Space");
        } else {
            Act(leave);
            Reached("form field taking no entry");
        }
        Settle();
        Press(VK_TAB, backwards);
        Settle();
        Reached(backwards ? "form field left with Shift+Tab" : "form field left with Tab");
        wnd = FormWindow();
        if (wnd && wnd->GetCopy() == copy && !wasOverridden && field->TestFlag(FLD_OVERRIDDEN)) {
            Reached("override");
            m_overridden.push_back(static_cast<size_t>(index));
        }
    }
    // The field's right-button menu, answered with a command: false when the menu did
    // not offer it.
    bool FieldMenuCommand(UINT command)
    {
        CFormWnd* wnd = FormWindow();
        if (!wnd || CWnd::GetFocus() != &wnd->GetFieldEdit())
            return false;
        answers->popupCommand = command;
        // The field's menu opens as the right button goes down.
        SimulateMouse(wnd->GetFieldEdit(), WM_RBUTTONDOWN, CPoint(3, 3));
        SimulateMouse(wnd->GetFieldEdit(), WM_RBUTTONUP, CPoint(3, 3));
        answers->popupCommand = 0;
        Settle();
        return answers->popupOffered;
    }
    // The overrides the walk made on the copy shown cleared through the field's menu,
    // and the first field that takes an entry marked as an estimate and unmarked.
    void UndoOverridesAndEstimate(const std::string& where)
    {
        CFormWnd* wnd = FormWindow();
        if (!wnd)
            return;
        CFormCopy* copy = wnd->GetCopy();
        for (const size_t index : std::vector<size_t>(m_overridden)) {
            wnd = FormWindow();
            if (!wnd || wnd->GetCopy() != copy)
                return;
            CFormField* field = wnd->GetBinding().FieldOf(index);
            g_place = {where, "field " + FieldName(field), "Clear Override from its menu"};
            Act(g_place.action);
            if (!ClickRecord(index) || !FieldMenuCommand(ID_EDIT_CLEAROVERRIDE)) {
                Skipped("override undo", where + " " + FieldName(field), "the field's menu offered no Clear Override");
                continue;
            }
            EXPECT_FALSE(field->TestFlag(FLD_OVERRIDDEN)) << "the override stayed at " << PlaceText();
            Reached("override cleared");
        }
        m_overridden.clear();
        wnd = FormWindow();
        if (!wnd || wnd->GetCopy() != copy)
            return;
        for (const size_t index : FocusableRecords(*wnd)) {
            CFormField* field = wnd->GetBinding().FieldOf(index);
            if (wnd->GetLayout().items[index].type != kLayoutEntry || field->TestFlag(FLD_PROTECTED) ||
                field->TestFlag(FLD_CALCULATED))
                continue;
            g_place = {where, "field " + FieldName(field), "Mark as Estimate from its menu, twice"};
            Act(g_place.action);
            if (!ClickRecord(index))
                return;
            if (!FieldMenuCommand(ID_EDIT_MARKESTIMATE)) {
                Skipped("estimate", where + " " + FieldName(field), "the field's menu offered no Mark as Estimate");
                return;
            }
            EXPECT_TRUE(field->TestFlag(FLD_ESTIMATED)) << "not marked at " << PlaceText();
            FieldMenuCommand(ID_EDIT_MARKESTIMATE);
            EXPECT_FALSE(field->TestFlag(FLD_ESTIMATED)) << "still marked at " << PlaceText();
            Reached("estimate marked and unmarked");
            return;
        }
    }
    // Every field of the copy shown: from the first on with Tab, then those Tab passed
    // over reached with a click, each given a refused and a good value and left with
    // Tab; then from the first on with Shift+Tab, each given a good value again. Then
    // the overrides made are cleared and an estimate marked.
    void WalkFormFields(const std::string& where)
    {
        CFormWnd* wnd = FormWindow();
        if (!wnd)
            return;
        m_overridden.clear();
        const std::vector<size_t> records = FocusableRecords(*wnd);
        if (records.empty()) {
            Reached("form with no field taking the focus");
            return;
        }
        const auto& items = wnd->GetLayout().items;
        const size_t first = *std::min_element(records.begin(), records.end(),
                                               [&](size_t a, size_t b) { return items[a].item < items[b].item; });
        std::set<WORD> byTab;
        size_t last = first; // the last field Tab reached: the backward pass starts there
        for (const bool backwards : {false, true}) {
            g_place = {where, "", backwards ? "the last field Tab reached clicked" : "the first field clicked"};
            Act(g_place.action);
            if (!ClickRecord(backwards ? last : first))
                return;
            std::set<WORD> visited;
            for (size_t step = 0; step <= items.size(); ++step) {
                wnd = FormWindow();
                if (!wnd)
                    return;
                const int index = CurrentRecord(*wnd);
                if (index < 0 || !visited.insert(wnd->GetCurrentItem()).second)
                    break;
                Reached(backwards ? "form field reached by Shift+Tab" : "form field reached by Tab");
                if (!backwards)
                    last = static_cast<size_t>(index);
                ActOnFormField(where, backwards, !backwards);
            }
            if (!backwards) {
                byTab = visited;
                // The fields Tab passes over, reached with a click: those that take the
                // focus, and those shown only (a click on one must leave it alone).
                for (size_t index = 0; index < items.size(); ++index) {
                    wnd = FormWindow();
                    if (!wnd)
                        return;
                    CFormField* field = wnd->GetBinding().FieldOf(index);
                    if (!items[index].IsField() || items[index].type == kLayoutHidden || !field ||
                        byTab.count(static_cast<WORD>(items[index].item)))
                        continue;
                    const bool focusable = !field->TestFlag(FLD_NOFOCUS);
                    const std::string before = ValueText(*field);
                    g_place = {where, "field " + FieldName(field), "clicked"};
                    Act("clicked");
                    if (!focusable) {
                        ClickRecord(index);
                        wnd = FormWindow();
                        if (wnd && wnd->GetBinding().FieldOf(index) == field) {
                            EXPECT_EQ(ValueText(*field), before)
                                << "a click changed a field shown only at " << PlaceText();
                        }
                        Reached("form field shown only (never takes the focus): clicked");
                        continue;
                    }
                    if (!ClickRecord(index)) {
                        Skipped("form field", where + " " + FieldName(field), "reached neither by Tab nor by a click");
                        continue;
                    }
                    Reached("form field reached by a click (Tab passes it over)");
                    ActOnFormField(where, false, true);
                }
            }
        }
        UndoOverridesAndEstimate(where);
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
    // The first copy of one of the form's parent forms shown, then the form asked for
    // under it (a new child copy): false when the return holds no parent copy.
    bool OpenUnderParent(CTaxModule* module, WORD form)
    {
        CFormManager* forms = module->GetFormManager();
        const bool federalParents = forms->HasFederalParentForms(form);
        CTaxModule* parentModule = federalParents ? Federal() : module;
        CFormManager* parentForms = parentModule->GetFormManager();
        const WORD parents = federalParents ? forms->GetFederalParentFormCount(form) : forms->GetParentFormCount(form);
        for (WORD n = 1; n <= parents; ++n) {
            const WORD parent = federalParents ? forms->GetFederalParentForm(form, n) : forms->GetParentForm(form, n);
            CFormCopy* parentCopy = parentForms->GetCopyAt(parent, 1);
            if (!parentCopy)
                continue;
            const auto parentIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(parentModule->GetName()));
            g_place.action = "its parent " + parentModule->GetFormName(parent) + " shown";
            theApp.GoToForm(FormLocator{parentIndex, 0, parent, parentCopy->GetCopyNumber(), 0}, TRUE, 0, TRUE);
            Settle();
            const auto moduleIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(module->GetName()));
            // With the parent shown, the form's New Copy opened in the forms tree makes it
            // under the parent (a state's form under its federal parent as well).
            g_place.action = "its New Copy opened in the forms tree";
            CFormsTreeView* tree = FormsTree();
            HTREEITEM item =
                tree ? tree->FindItem(FormLocator{moduleIndex, CategoryOfForm(forms, form), form, 0, 0}) : nullptr;
            for (item = item ? tree->GetTree().GetChildItem(item) : nullptr;
                 item && tree->GetTree().GetItemText(item) != "New Copy";)
                item = tree->GetTree().GetNextSiblingItem(item);
            if (!item) {
                ADD_FAILURE() << "no New Copy in the forms tree at " << PlaceText();
                return true;
            }
            tree->GetTree().SetFocus();
            tree->GetTree().SelectItem(item);
            Pump();
            tree->OnOpen();
            Reached(federalParents ? "form made under its federal parent copy from the forms tree"
                                   : "form made under its parent copy from the forms tree");
            Settle();
            return true;
        }
        return false;
    }
    void WalkForm(CTaxModule* module, WORD form)
    {
        const BYTE moduleIndex = static_cast<BYTE>(theModuleManager.GetModuleIndex(module->GetName()));
        CFormManager* forms = module->GetFormManager();
        const std::string where = module->GetName() + " " + module->GetFormName(form);
        g_place = {where, "", "opened"};
        SCOPED_TRACE(where);
        CFormCopy* copy = forms->GetCopyAt(form, 1);
        const bool underParent = forms->HasParentForms(form) || forms->HasFederalParentForms(form);
        if (!copy && underParent) {
            // A form made only under a parent: the parent's first copy shown, and the
            // form asked for under it, as the form's link from its parent asks.
            if (!OpenUnderParent(module, form)) {
                Skipped("form", where, "no parent copy to make it under");
                return;
            }
        } else {
            theApp.GoToForm(FormLocator{moduleIndex, 0, form, WORD(copy ? copy->GetCopyNumber() : 0), 0}, TRUE, 0,
                            TRUE);
            Settle();
        }
        CFormWnd* wnd = FormWindow();
        ASSERT_TRUE(wnd && wnd->GetCopy()) << "not opened: " << where;
        if (wnd->GetCopy()->GetFormId() != form) {
            Skipped("form", where, "shown as another form");
            return;
        }
        Reached("form");
        WalkFormFields(where);
        if (HasFatalFailure())
            return;
        AddAndDeleteCopy(where, module, form);
    }

    std::optional<WalkAnswers> answers;
    std::vector<size_t> m_overridden; // the records of the copy shown the walk overrode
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
    Reached("override question", answers->overrideQuestions);
    PrintCounts(testing::UnitTest::GetInstance()->current_test_info()->name());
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
    Reached("override question", answers->overrideQuestions);
    PrintCounts(testing::UnitTest::GetInstance()->current_test_info()->name());
}

INSTANTIATE_TEST_SUITE_P(Walk, FormWalkTest, testing::Range(0, kFormParts),
                         [](const testing::TestParamInfo<int>& info) { return "Part" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Walk, PageWalkTest, testing::Range(0, kPageParts),
                         [](const testing::TestParamInfo<int>& info) { return "Part" + std::to_string(info.param); });

// ---- The roads of their own ----

namespace {

class RoadWalkTest : public WalkTest
{
protected:
    // The Form 1040 in the forms view, its field clicked, the text typed and Tab.
    void TypeInto1040(const char* name, const std::string& text)
    {
        CFormManager* forms = Federal()->GetFormManager();
        const WORD form = forms->FindForm("USF1040");
        theApp.GoToForm(FormLocator{1, 1, form, 1, 0}, TRUE, 0, TRUE);
        Settle();
        CFormWnd* wnd = FormWindow();
        ASSERT_TRUE(wnd && wnd->GetCopy());
        CFormField* field = wnd->GetCopy()->GetField(forms->FindField(form, name, 0));
        ASSERT_TRUE(field);
        const auto& items = wnd->GetLayout().items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].IsField() && wnd->GetBinding().FieldOf(i) == field) {
                ASSERT_TRUE(ClickRecord(i)) << name;
                TypeIntoForm(*FormWindow(), text);
                Press(VK_TAB);
                Settle();
                return;
            }
        FAIL() << "no record of " << name;
    }
    // The program ended by the road's Exit brought to its end, and started again.
    void StartAgain()
    {
        answers.reset();
        if (!Frame()) {
            running = false;
            if (IsQuitRequested())
                theApp.Run();
            else
                theApp.ExitInstance();
            PumpWaitingMessages();
        }
        script.Answer(IDOK); // the wait box over the return opened again at start-up
        StartAndSettle();
        answers.emplace();
    }
    // The return at path opened with File > Open (the current one unchanged).
    void OpenWithTheMenu(const std::string& path)
    {
        answers->fileToAnswer = path;
        answers->saveAnswer = IDNO;
        SimulateMenuCommand(*Frame(), {"File", "Open..."});
        Settle();
        answers->fileToAnswer.clear();
        answers->saveAnswer = IDCANCEL;
    }
};

} // namespace

// Exit, New Return and Open each ask whether to save the changes: Save keeps what was
// typed in the file (asked for a name first when the return has none), Don't Save
// leaves the file as it was; the return is opened again and read. Open opens the
// return open itself, which is read from its file again.
TEST_F(RoadWalkTest, TheSaveQuestionAnsweredSaveAndDontSave)
{
    CTempFolder folder("walk-save");
    const std::string path = folder.Path() + "/Walk.bx7";
    const std::vector<std::vector<std::string>> commands = {
        {"File", "Exit"}, {"File", "New Return"}, {"File", "Open..."}};
    int n = 0;
    for (const std::vector<std::string>& command : commands)
        for (const int answer : {IDYES, IDNO, IDCANCEL}) {
            // Cancel only at Open: it is the last road, and keeps the return as it stands.
            if (answer == IDCANCEL && command[1] != "Open...")
                continue;
            const std::string road =
                JoinedMenuPath(command) + (answer == IDYES ? ", Save" : (answer == IDNO ? ", Don't Save" : ", Cancel"));
            SCOPED_TRACE(road);
            g_place = {road, "", ""};
            // The file holds what the road before saved; the return open is that file
            // (the first road: the walk's untitled return).
            const std::string before = n == 0 ? std::string() : Text("USF1040", "TPFName");
            const std::string typed = "Road" + std::string(1, static_cast<char>('A' + n++));
            TypeInto1040("TPFName", typed);
            ASSERT_EQ(Text("USF1040", "TPFName"), typed);
            ASSERT_TRUE(Doc()->IsModified());
            Act("chosen");
            answers->saveAnswer = answer;
            // The Save As of an untitled return, and Open's file.
            answers->fileToAnswer = path;
            SimulateMenuCommand(*Frame(), command);
            Settle();
            answers->saveAnswer = IDCANCEL;
            answers->fileToAnswer.clear();
            Reached(answer == IDYES  ? "save question answered Save"
                    : answer == IDNO ? "save question answered Don't Save"
                                     : "save question answered Cancel");
            if (answer == IDCANCEL) {
                ASSERT_TRUE(Frame() && Doc());
                EXPECT_EQ(Text("USF1040", "TPFName"), typed) << "Cancel did not keep what was typed";
                EXPECT_TRUE(Doc()->IsModified());
                continue;
            }
            if (command[1] == "Exit") {
                ASSERT_FALSE(Frame()) << "the program stayed after Exit";
                StartAgain();
                OpenWithTheMenu(path);
            } else if (command[1] == "New Return") {
                ASSERT_TRUE(Frame());
                EXPECT_EQ(Text("USF1040", "TPFName"), "") << "New Return kept the return";
                OpenWithTheMenu(path);
            }
            ASSERT_TRUE(Frame() && Doc());
            EXPECT_EQ(Doc()->GetPathName(), path);
            EXPECT_EQ(Text("USF1040", "TPFName"), answer == IDYES ? typed : before)
                << "the return as opened again after " << road;
            EXPECT_FALSE(Doc()->IsModified());
        }
    PrintCounts("the save roads");
}

// Three calculated lines of Form 1040 overridden in the form (the question answered with
// Override), then Review My Return with the overridden figures chosen: every page of the
// review is walked as it is reached (its Yes clears the override it names, its No keeps
// it) and each leads on with Continue; the overrides whose Yes was pressed are gone.
TEST_F(RoadWalkTest, TheReviewOfOverrides)
{
    const std::vector<const char*> lines = {"L22", "L37", "L44"};
    for (const char* line : lines) {
        g_place = {"FEDERAL USF1040", std::string("field USF1040.") + line, "\"1234\", Tab"};
        Act(g_place.action);
        TypeInto1040(line, "1234");
        ASSERT_FALSE(HasFatalFailure());
    }
    CFormManager* forms = Federal()->GetFormManager();
    CFormCopy* form1040 = forms->GetCopyAt(forms->FindForm("USF1040"), 1);
    const auto overridden = [&] {
        int count = 0;
        for (const char* line : lines)
            count +=
                form1040->GetField(forms->FindField(form1040->GetFormId(), line, 0))->TestFlag(FLD_OVERRIDDEN) != 0;
        return count;
    };
    ASSERT_EQ(overridden(), 3) << "the override question was not answered with Override";
    Reached("override", 3);

    // The road to the review: step 5, the overridden figures chosen, Review My Return.
    const std::string step5 = "IV_USINTERVIEW_STEP5";
    const Route road = [this, step5] {
        Show(step5);
        if (!OnPage(step5))
            return;
        ClickControl(ControlKey{Kind::Radio, "USFInterview.EFQualifiesAlerts"});
        Settle();
        if (OnPage(step5))
            ClickControl(ControlKey{Kind::Button, "IDC_STARTAUDITS \"Review My Return\""});
        Settle();
    };
    g_place = {step5, "button IDC_STARTAUDITS \"Review My Return\"", "pressed"};
    Act(g_place.action);
    road();
    ASSERT_TRUE(InTheInterview());
    ASSERT_TRUE(Page().starts_with("AD_USOVERRIDES")) << Page();
    std::set<std::string> walked;
    for (int step = 0; step < 10 && InTheInterview() && Page().starts_with("AD_USOVERRIDES"); ++step) {
        const std::string page = Page();
        if (!walked.insert(page).second)
            break;
        Reached("override review page");
        m_route = road;
        m_routeIsJump = false;
        m_lost = false;
        WalkControls(page, "the review of overrides > " + page);
        ASSERT_FALSE(HasFatalFailure());
        // The review taken again from its start: the next page it shows is walked.
        road();
    }
    EXPECT_GE(walked.size(), 1u);
    EXPECT_LT(overridden(), 3) << "no Yes of the review cleared its override";
    Reached("override cleared by the review", 3 - overridden());
    PrintCounts("the review of overrides");
}

// The W-2 download's replace road against a W-2 service on this machine, reached from
// the W-2 question's "Download Forms W-2" as a user reaches it. The service sends two
// W-2s of one EIN for the taxpayer: "First Employer" (its fifth box-12 code on a further
// copy) and "Second Employer". The first download writes them without a question; each
// later one asks of each whether to replace the W-2 the return has, answered Yes and
// Yes, No and No, Yes and No, No and Yes. After each, the return holds its other W-2s as
// they were, each downloaded W-2 replaced by Yes and kept by No (the wages the user
// corrected tell the kept one apart), and its W-2s are shown in the forms tree.
TEST_F(RoadWalkTest, TheW2DownloadsReplaceQuestionAnsweredYesAndNo)
{
    CLoopbackServer server;
    ASSERT_TRUE(server.Started()) << server.Error();
    PointOnlineAt(Settings(), server);
    Settings().WriteSettingString("Online", "TotalTimeout", "60");
    server.SetKnobs({"w2.reply_file=" + FixturePath("online/w2-same-employer.xml")});
    CFormManager* forms = Federal()->GetFormManager();
    const WORD w2Form = forms->FindForm("USDW2");
    // The walk's own W-2 of the taxpayer is of another employer's EIN, so that only the
    // downloaded ones are asked about.
    Enter(FieldOf(CopyOf(forms, "USDW2"), "EIN"), "98-7654321");
    // Each W-2 copy as "<employer> <wages>", sorted.
    const auto w2s = [&] {
        std::vector<std::string> all;
        for (WORD position = 1; position <= forms->GetCopyCount(w2Form); ++position) {
            CFormCopy* copy = forms->GetCopyAt(w2Form, position);
            all.push_back(TextOf(FieldOf(copy, "EmpName")) + " " +
                          std::to_string(FieldOf(copy, "wages")->GetMoney() / 100));
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto withTheReturns = [&, before = w2s()](std::vector<std::string> downloaded) {
        downloaded.insert(downloaded.end(), before.begin(), before.end());
        std::sort(downloaded.begin(), downloaded.end());
        return downloaded;
    };
    // The wages of a downloaded W-2 corrected on its copy, as a user corrects them.
    const auto correct = [&](const std::string& w2, int64_t wages) {
        for (WORD position = 1; position <= forms->GetCopyCount(w2Form); ++position) {
            CFormCopy* copy = forms->GetCopyAt(w2Form, position);
            if (TextOf(FieldOf(copy, "EmpName")) + " " + std::to_string(FieldOf(copy, "wages")->GetMoney() / 100) == w2)
                Enter(FieldOf(copy, "wages"), std::to_string(wages));
        }
    };

    // The taxpayer's number on step 1, then the download from the W-2 question's button.
    const std::string question = "IV_USINTERVIEW_W2QUESTION";
    const std::string download = "IV_USSTEP3_IMPORTWAGES";
    Show("IV_USINTERVIEW_STEP1");
    Type("USF1040", "SSN", "123-45-6789");
    const auto downloadW2s = [&](std::deque<int> answers) {
        g_place = {question, "button RUNSCRIPT \"Download Forms W-2\"", "pressed"};
        Act(g_place.action);
        Show(question);
        ASSERT_TRUE(OnPage(question));
        ASSERT_TRUE(ClickControl(ControlKey{Kind::Button, "RUNSCRIPT \"Download Forms W-2\""}));
        Settle();
        ASSERT_TRUE(OnPage(download)) << Page();
        g_place = {download, "button Download", "W2 Express, SSN, PIN, pressed"};
        Act(g_place.action);
        ClickPageField(View(), "USFINTERVIEWA", "W2IMPORTEXPRESS");
        Type("USFINTERVIEWA", "W2IMPORTSSN", "123-45-6789");
        Type("USFINTERVIEWA", "W2IMPORTPIN", "4321");
        this->answers->replaceAnswers = answers;
        this->answers->replaceQuestions.clear();
        InterviewAppTest::Press("Download");
        Settle();
        ASSERT_TRUE(Frame()) << "the program ended at " << PlaceText();
        Reached("W-2 download");
    };
    ASSERT_NO_FATAL_FAILURE(downloadW2s({}));
    EXPECT_TRUE(answers->replaceQuestions.empty()) << answers->replaceQuestions.front();
    ASSERT_EQ(w2s(), withTheReturns({"First Employer 0", "First Employer 1000", "Second Employer 2000"}));
    correct("First Employer 1000", 1100);
    correct("Second Employer 2000", 2200);

    const struct
    {
        int first, second;
        std::vector<std::string> after;
    } rounds[] = {
        {IDYES, IDYES, {"First Employer 0", "First Employer 1000", "Second Employer 2000"}},
        {IDNO, IDNO, {"First Employer 0", "First Employer 1100", "Second Employer 2200"}},
        {IDYES, IDNO, {"First Employer 0", "First Employer 1000", "Second Employer 2200"}},
        {IDNO, IDYES, {"First Employer 0", "First Employer 1100", "Second Employer 2000"}},
    };
    for (const auto& round : rounds) {
        const std::string answered =
            std::string(round.first == IDYES ? "Yes" : "No") + "/" + (round.second == IDYES ? "Yes" : "No");
        SCOPED_TRACE(answered);
        ASSERT_NO_FATAL_FAILURE(downloadW2s({round.first, round.second}));
        ASSERT_EQ(answers->replaceQuestions.size(), 2u);
        EXPECT_TRUE(answers->replaceQuestions[0].starts_with(
            "Your return already has the Form W-2 from First Employer (EIN 12-3456789)"))
            << answers->replaceQuestions[0];
        EXPECT_TRUE(answers->replaceQuestions[1].starts_with(
            "Your return already has the Form W-2 from Second Employer (EIN 12-3456789)"))
            << answers->replaceQuestions[1];
        Reached("W-2 download: replace answered " + answered);
        EXPECT_EQ(w2s(), withTheReturns(round.after));
        // The W-2s listed in the forms tree beside Form 1040.
        g_place = {"the forms view", "Form 1040 and its tree", "shown after " + answered};
        Act(g_place.action);
        theApp.GoToForm(FormLocator{1, 1, forms->FindForm("USF1040"), 1, 0}, TRUE, 0, TRUE);
        Settle();
        ASSERT_TRUE(FormsTree());
        for (WORD position = 1; position <= forms->GetCopyCount(w2Form); ++position)
            EXPECT_TRUE(FormsTree()->FindItem(LocatorOfCopy(forms->GetCopyAt(w2Form, position))))
                << "no tree item for the W-2 at " << position;
        // The downloaded W-2s in the return again as the user had corrected them.
        correct("First Employer 1000", 1100);
        correct("Second Employer 2000", 2200);
    }
    PointOnlineAtAClosedPort();
    PrintCounts("the W-2 download's replace road");
}

// Every command of every menu, from the interview and from the forms view, with the
// return open, chosen twice: its questions and dialogs answered yes (OK, Yes; a file
// dialog with a file of the test's folder, a print into a PDF file) and then no (Cancel,
// No). Then every toolbar button the same way. Exit and New Return are left to the save
// roads above; what each command shows is looked at by tests/shell/MenuWalkTest.cpp
// (which cancels every dialog): here nothing may end the program or a sanitizer's run.
TEST_F(RoadWalkTest, EveryMenuCommandAndToolbarButtonAnsweredBothWays)
{
    CTempFolder folder("walk-menus");
    std::vector<MenuItemPath> items;
    CollectMenuItems(*Frame()->GetMenu(), {}, items);
    ASSERT_GT(items.size(), 80u);
    ASSERT_TRUE(ShowAndActivateForTests(*Frame()));
    // The menus are used from the interview and from Form 1040 in the forms view; the
    // toolbars from the interview and from the middle one of three W-2s in the forms
    // view, with the last one chosen in the forms tree: the copy buttons want copies on
    // both sides, the tree's own an item chosen (its Delete one not shown: a copy is not
    // deleted while it is open). The tree is 140 pixels wide in the walk's window (under
    // 1,002 pixels): its bar shows Open, and Q&A and Delete lie past its edge, where a
    // click lands on the forms view's bar. For the tree's buttons it is widened as a user
    // drags its edge (the test's screen, 800 pixels, has no room for both bars whole).
    const auto goTo = [this](bool forms, bool forToolbar = false, bool wideTree = false) {
        Settings().WriteSettingInt("DATA", "FORMSSPLITTERWIDTH", wideTree ? 250 : 0);
        if (CHelpDialog* help = HelpCenterIfOpen())
            help->DestroyWindow();
        if (!Frame()->GetMainToolBar().IsVisible())
            Frame()->SendMessage(WM_COMMAND, ID_TOOLS_TOOLBAR);
        if (!forms) {
            Frame()->SendMessage(WM_COMMAND, ID_RETURN_LIFEEVENTS);
            Settle();
            return;
        }
        CFormManager* federal = Federal()->GetFormManager();
        const WORD form = federal->FindForm(forToolbar ? "USDW2" : "USF1040");
        // The middle one of three W-2s: Previous Copy and Next Copy both lead somewhere.
        // The first two hold an entry: an empty copy goes when the view leaves it, and
        // the middle one would be the first by the time it is shown. The last is empty,
        // as the tree's Q&A opens the interview only for an empty W-2 (a copy holding
        // entries opens its form's review page, which the W-2 has not); when it was the
        // copy shown, it went as the view left it, and another is made.
        CFormCopy* last = nullptr;
        for (int round = 0; round < 2; ++round) {
            WORD lastNumber = 0;
            if (forToolbar) {
                while (federal->GetCopyCount(form) < 3)
                    federal->CreateCopy(form, TRUE, 0);
                for (WORD at = 1; at <= 2; ++at)
                    if (CFormCopy* w2 = federal->GetCopyAt(form, at);
                        !w2->TestFlag(COPY_ENTERED) && !w2->TestFlag(COPY_REQUIRED))
                        Enter(FieldOf(w2, "EmpName"), "Walk Employer " + std::to_string(at));
                last = federal->GetCopyAt(form, federal->GetCopyCount(form));
                if (last->TestFlag(COPY_ENTERED) || last->TestFlag(COPY_REQUIRED))
                    last = federal->CreateCopy(form, TRUE, 0);
                lastNumber = last->GetCopyNumber();
            }
            CFormCopy* copy = federal->GetCopyAt(form, forToolbar ? 2 : 1);
            const FormLocator locator{1, 1, form, WORD(copy ? copy->GetCopyNumber() : 1), 0};
            theApp.GoToForm(locator, TRUE, 0, TRUE);
            Settle();
            last = lastNumber ? federal->GetCopy(form, lastNumber) : nullptr;
            if (!forToolbar || last)
                break;
        }
        if (CFormsTreeView* tree = last ? FormsTree() : nullptr) {
            // The copies made here, past the forms view, are listed as the tree lists a
            // copy made elsewhere.
            if (!tree->FindItem(LocatorOfCopy(last)))
                tree->RebuildFormItem(LocatorOfCopy(last));
            HTREEITEM item = tree->FindItem(LocatorOfCopy(last));
            EXPECT_NE(item, nullptr) << "the last W-2 is not in the forms tree";
            if (item) {
                // Chosen afresh, as a click chooses it, so that the tree's bar hears of it.
                tree->GetTree().SetFocus();
                tree->GetTree().SelectItem(nullptr);
                Pump();
                tree->GetTree().SelectItem(item);
                Settle(); // the buttons are brought up to date when the program is idle
            }
        }
    };
    // A file dialog's answer when yes: a new file of the test's folder for a save (a
    // return under another name, a backup, an export); for an open, a copy of the return
    // open, made anew (Open, Restore and Delete Return each get a file that is there).
    int file = 0;
    const auto answerFiles = [&](bool yes) {
        answers->fileToAnswer = yes ? folder.Path() + "/Walk" + std::to_string(++file) + ".bx7" : "";
        answers->fileToOpen.clear();
        if (yes && Doc() && std::filesystem::exists(Doc()->GetPathName())) {
            answers->fileToOpen = folder.Path() + "/Open" + std::to_string(file) + ".bx7";
            std::filesystem::copy_file(Doc()->GetPathName(), answers->fileToOpen,
                                       std::filesystem::copy_options::overwrite_existing);
        }
    };
    // The toolbars in view: the main one, the frame's forms toolbar, and the forms
    // view's and the forms tree's own.
    const auto toolbars = [] {
        std::vector<CWnd*> bars = {&Frame()->GetMainToolBar(), &Frame()->GetFormsToolBar()};
        if (auto* splitter = dynamic_cast<CFormsSplitterView*>(Frame()->GetUpperPane())) {
            if (CFormsView* view = splitter->GetFormsView())
                bars.push_back(&view->GetToolBar());
            if (CFormsTreeView* tree = splitter->GetTreeView())
                bars.push_back(&tree->GetToolBar());
        }
        return bars;
    };
    for (const bool forms : {false, true}) {
        const std::string from = forms ? "from the forms view" : "from the interview";
        for (const MenuItemPath& item : items) {
            if (item.id == ID_APP_EXIT || item.id == ID_FILE_NEW)
                continue;
            for (const bool yes : {true, false}) {
                goTo(forms);
                g_place = {from, JoinedMenuPath(item.path), std::string("chosen, answered ") + (yes ? "yes" : "no")};
                Act(g_place.action);
                answers->answerYes = yes;
                answerFiles(yes);
                const MenuEntryState state = SimulateMenuCommand(*Frame(), item.path);
                Settle();
                answers->answerYes = true;
                answerFiles(false);
                ASSERT_TRUE(Frame()) << "the program ended at " << PlaceText();
                if (state == MenuEntryState::Chosen)
                    Reached(yes ? "menu command answered yes" : "menu command answered no");
                else if (!yes)
                    Skipped("menu command", from + ": " + JoinedMenuPath(item.path),
                            state == MenuEntryState::Disabled ? "greyed" : "missing");
            }
        }
        goTo(forms, true);
        // Each button by its bar and id: the frame's forms toolbar, hidden here, holds
        // buttons of the same ids as the forms tree's.
        struct BarButton
        {
            size_t bar;
            int id;
            bool onTree;
        };
        std::vector<BarButton> ids;
        const std::vector<CWnd*> bars = toolbars();
        for (size_t bar = 0; bar < bars.size(); ++bar)
            for (CWnd* child = bars[bar]->GetTopWindow(); child; child = child->GetNextWindow())
                if (auto* button = dynamic_cast<CDIBButton*>(child); button && button->IsWindowVisible())
                    ids.push_back(
                        {bar, button->GetDlgCtrlID(), FormsTree() && bars[bar] == &FormsTree()->GetToolBar()});
        for (const auto& [bar, id, onTree] : ids)
            for (const bool yes : {true, false}) {
                goTo(forms, true, onTree);
                g_place = {from, "toolbar button " + std::to_string(id),
                           std::string("clicked, answered ") + (yes ? "yes" : "no")};
                Act(g_place.action);
                CDIBButton* button = nullptr;
                if (const std::vector<CWnd*> now = toolbars(); bar < now.size())
                    for (CWnd* child = now[bar]->GetTopWindow(); child && !button; child = child->GetNextWindow())
                        if (auto* b = dynamic_cast<CDIBButton*>(child); b && b->GetDlgCtrlID() == id)
                            button = b;
                if (!button || !button->IsWindowVisible() || !button->IsWindowEnabled()) {
                    if (!yes)
                        Skipped("toolbar button", from + ": " + std::to_string(id) + " ", !button ? "gone" : "greyed");
                    continue;
                }
                // The click lands on the button, not on a window over it.
                CPoint at(5, 5);
                button->ClientToScreen(&at);
                if (CWnd::WindowFromPoint(at) != button) {
                    Skipped("toolbar button", from + ": " + std::to_string(id) + " ", "covered");
                    continue;
                }
                answers->answerYes = yes;
                answerFiles(yes);
                ClickWindowAt(*button, CPoint(5, 5));
                Settle();
                answers->answerYes = true;
                answerFiles(false);
                ASSERT_TRUE(Frame()) << "the program ended at " << PlaceText();
                Reached(yes ? "toolbar button answered yes" : "toolbar button answered no");
            }
    }
    PrintCounts("the menus and toolbars");
}

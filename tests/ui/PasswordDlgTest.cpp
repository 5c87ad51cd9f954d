// The return password dialogs: a new password typed twice (refused when empty or when
// the two differ, even in letter case), the password of a protected return, at most
// 8 characters masked, and Help passed on as the Program Help command.

#include "ui/PasswordDlg.h"
#include "platform/framework/Resources.h"
#include "platform/testing/TestInput.h"
#include "platform/window/Edit.h"
#include "tests/support/ModalScript.h"
#include "ui/Messages.h"

#include <gtest/gtest.h>

namespace {

// The protected-return dialog has its password box under kNew too, so the helpers below serve both
// dialogs.
constexpr int kNew = 1056;
constexpr int kConfirm = 1057;

// Types into one of the dialog's boxes as a person does.
void TypeInto(ModalRequest& r, int id, const std::string& text)
{
    CWnd* box = r.window->GetDlgItem(id);
    // ASSERT_NE returns from this helper alone, so a missing box marks the test failed while the
    // calling lambda goes on and still gives its button.
    ASSERT_NE(box, nullptr);
    SimulateTyping(*box, text);
}

// Types the two passwords, then presses a button.
auto Type(std::string first, std::string second, int press)
{
    // The lambda runs later, inside DoModal, when the parameters of Type are gone, so it must
    // capture them by value.
    return [=](ModalRequest& r) {
        TypeInto(r, kNew, first);
        // The second text is typed only where a confirmation box exists; a dialog without one
        // ignores it.
        if (r.window->GetDlgItem(kConfirm))
            TypeInto(r, kConfirm, second);
        return press;
    };
}

// A dialog that records the commands it routes.
template <class Dialog> class Recording : public Dialog
{
public:
    std::vector<UINT> commands;
    bool OnCmdMsg(UINT id, int code, void* extra, CmdHandlerQuery* query) override
    {
        // Only a CN_COMMAND call without a query object counts as a command being carried out.
        // Everything is still passed to the dialog, so recording does not change how it behaves.
        if (!query && code == CN_COMMAND)
            commands.push_back(id);
        return Dialog::OnCmdMsg(id, code, extra, query);
    }
};

} // namespace

TEST(PasswordDialogs, DefinitionsHaveTheirSizes)
{
    for (int id : {598, 599}) {
        const DialogTemplate* definition = FindDialogTemplate(id);
        ASSERT_NE(definition, nullptr) << id;
        EXPECT_EQ(definition->rect.Size(), CSize(213, 98));
    }
    // The loop has asserted that both definitions exist, so these lookups can be dereferenced.
    EXPECT_EQ(FindDialogTemplate(599)->caption, "Add Password");
    EXPECT_EQ(FindDialogTemplate(598)->caption, "Password Protected Return");
}

TEST(PasswordDialogs, ANewPasswordMustBeGivenTwiceExactly)
{
    struct Case
    {
        const char* what;
        std::string first, second;
        bool accepted;
        const char* message; // what a refusal says
    };
    const std::string differ =
        "The password and its confirmation do not match.\n\nPlease type the same password in both boxes.";
    // An empty first box is reported before a mismatch: "" with "Tax2007" gives the
    // missing-password message although the two differ, while "Tax2007" with "" gives the mismatch
    // message. The c_str() pointers hold because differ outlives the table.
    const Case cases[] = {
        {"the same twice", "Tax2007", "Tax2007", true, ""},
        {"a letter in another case", "Tax2007", "tax2007", false, differ.c_str()},
        {"another confirmation", "Tax2007", "Tax2008", false, differ.c_str()},
        {"no confirmation", "Tax2007", "", false, differ.c_str()},
        {"nothing at all", "", "", false, "Missing or Invalid Password"},
        {"only the confirmation", "", "Tax2007", false, "Missing or Invalid Password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalScript script;
        // Answers are used up in the order the modal windows appear. An accepted case needs one; a
        // refused case needs three: OK in the dialog, OK in the message, Cancel in the dialog.
        script.Answer(Type(c.first, c.second, IDOK));
        if (!c.accepted)
            script.Answer(IDOK).Answer(IDCANCEL); // the message, then Cancel in the dialog still up
        CAddPassword dialog;
        const INT_PTR result = dialog.DoModal();
        if (c.accepted) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(dialog.m_newPassword, c.first);
            EXPECT_EQ(script.Count(), 1u);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            // This has to be an ASSERT, since the next lines index the list of shown windows;
            // entry 0 is the dialog and entry 1 the message.
            ASSERT_EQ(script.Count(), 3u);
            EXPECT_EQ(script.ShownModals()[1].text, c.message);
            // The mask keeps only the bits that choose the buttons, so the message's icon is free
            // to change.
            EXPECT_EQ(script.ShownModals()[1].style & MB_TYPEMASK, MB_OK);
        }
    }
}

TEST(PasswordDialogs, NineCharactersCannotBeTypedAndWhatIsTypedIsMasked)
{
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        for (int id : {kNew, kConfirm}) {
            auto* edit = dynamic_cast<CEdit*>(r.window->GetDlgItem(id));
            EXPECT_NE(edit, nullptr);
            EXPECT_TRUE(edit->GetStyle() & ES_PASSWORD);
            // Ten characters are typed and the box keeps the first eight, "abcdefgh"; the rest are
            // dropped without closing the dialog.
            TypeInto(r, id, "abcdefghij");
            EXPECT_EQ(edit->GetWindowText(), "abcdefgh");
        }
        return IDOK;
    });
    CAddPassword dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_newPassword, "abcdefgh");

    // A text longer than 8 put there by the program is refused on OK too.
    ModalScript again;
    again.Answer([](ModalRequest& r) {
        // Setting the texts directly goes round the limit on typing, so nine characters reach the
        // check made on OK. Both boxes get the same text, which leaves the length as the only
        // reason to refuse.
        r.controlTexts[kNew] = "abcdefghi";
        r.controlTexts[kConfirm] = "abcdefghi";
        return IDOK;
    });
    again.Answer(IDOK).Answer(IDCANCEL);
    CAddPassword refused;
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    // Only a fragment of the message is required, so its wording may change around "8 characters";
    // the full text is printed on failure.
    EXPECT_EQ(again.ShownModals()[1].text.find("8 characters") != std::string::npos, true)
        << again.ShownModals()[1].text;

    ModalScript check;
    check.Answer([](ModalRequest& r) {
        auto* edit = dynamic_cast<CEdit*>(r.window->GetDlgItem(kNew));
        EXPECT_TRUE(edit->GetStyle() & ES_PASSWORD);
        TypeInto(r, kNew, "123456789");
        EXPECT_EQ(edit->GetWindowText(), "12345678");
        return IDOK;
    });
    CCheckPasswordDlg protectedReturn;
    EXPECT_EQ(protectedReturn.DoModal(), IDOK);
    EXPECT_EQ(protectedReturn.m_password, "12345678");
}

TEST(PasswordDialogs, ChangingTitlesTheDialogAndCancelChangesNothing)
{
    ModalScript script;
    // The two passwords match and are short enough to be accepted, so only Cancel can be what
    // keeps m_newPassword empty.
    script.Answer(Type("NewOne", "NewOne", IDCANCEL));
    CAddPassword dialog;
    // Clearing m_isNew before DoModal replaces the definition's caption, "Add Password", with
    // "Change Password".
    dialog.m_isNew = FALSE;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script.ShownModals()[0].title, "Change Password");
    EXPECT_TRUE(dialog.m_newPassword.empty());
}

TEST(PasswordDialogs, TheProtectedReturnPromptIsTheCallersOrTheDefinitions)
{
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        // The caller's prompt must have reached the control by the time the dialog is up, so it is
        // read from inside the answer.
        EXPECT_EQ(r.controlTexts[1060], "Smith.bx7 is password protected. Enter its password.");
        r.controlTexts[kNew] = "secret";
        return IDOK;
    });
    CCheckPasswordDlg dialog;
    dialog.m_prompt = "Smith.bx7 is password protected. Enter its password.";
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_password, "secret"); // the caller checks it

    ModalScript plain;
    plain.Answer(IDCANCEL);
    CCheckPasswordDlg standard;
    EXPECT_EQ(standard.DoModal(), IDCANCEL);
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means that the text starts with this sentence.
    EXPECT_EQ(plain.ShownModals()[0].text.rfind("This return is password protected.", 0), 0u);
}

// The prompt names the file: "Smith & Jones.bx7" showed as "Smith _Jones.bx7", its '&'
// taken for the mark of a letter.
TEST(PasswordDialogs, TheProtectedReturnPromptShowsTheFileNameAsItIs)
{
    ModalScript script;
    script.Answer([](ModalRequest& r) {
        const CWnd* prompt = r.window->GetDlgItem(1060);
        // The lambda returns a value, so ASSERT, which returns nothing, would not compile here;
        // the if below does its work.
        EXPECT_NE(prompt, nullptr);
        if (prompt) {
            // The style is checked and not the text, because the control's text holds the '&'
            // either way and only the drawing differs.
            EXPECT_TRUE(prompt->GetStyle() & SS_NOPREFIX);
        }
        return IDCANCEL;
    });
    CCheckPasswordDlg dialog;
    dialog.m_prompt = "The return Smith & Jones.bx7 is password protected.";
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Count(), 1u);
}

TEST(PasswordDialogs, HelpAsksForTheProgramHelp)
{
    ModalScript script;
    // Help leaves the dialog open, so a second answer is needed to end DoModal.
    script.Answer(IDHELP).Answer(IDCANCEL);
    Recording<CAddPassword> dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The search accepts the command anywhere in the list, whatever else the dialog routed before
    // it closed.
    EXPECT_NE(std::find(dialog.commands.begin(), dialog.commands.end(), ID_HELP_PROGRAMHELP), dialog.commands.end());

    ModalScript again;
    again.Answer(IDHELP).Answer(IDCANCEL);
    Recording<CCheckPasswordDlg> check;
    EXPECT_EQ(check.DoModal(), IDCANCEL);
    EXPECT_NE(std::find(check.commands.begin(), check.commands.end(), ID_HELP_PROGRAMHELP), check.commands.end());
}

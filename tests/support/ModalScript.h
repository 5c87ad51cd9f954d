#pragma once
// Answers the dialogs and message boxes a test's code shows, in order, and records
// them. A modal that nothing answers fails the test with the text that was shown.
//
//     ModalScript script;
//     script.Answer(IDYES).Answer(IDOK);
//     RunTheCode();
//     EXPECT_EQ(script.Texts()[0], "Do you want to save?");

#include "platform/system/Modal.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class ModalScript
{
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next modal is answered with result.
    ModalScript& Answer(int result);
    // The next modal is answered by a function that may fill in the request (a file
    // dialog's files) or work the dialog in request.window.
    ModalScript& Answer(std::function<int(ModalRequest&)> answer);
    // The next modal, a file dialog, picks path.
    ModalScript& AnswerFile(const std::string& path, int result = IDOK);
    // Every further modal is answered with result (for code that may ask many times).
    ModalScript& AnswerAllWith(int result);

    struct Shown
    {
        ModalKind kind;
        std::string title;
        std::string text;
        UINT style;
        int resourceId;
        HWND owner; // a message box's window
    };
    const std::vector<Shown>& ShownModals() const { return m_shown; }
    std::vector<std::string> Texts() const;
    size_t Count() const { return m_shown.size(); }
    // Answers not yet used.
    size_t Pending() const { return m_answers.size(); }

private:
    int Handle(ModalRequest& request);

    std::deque<std::function<int(ModalRequest&)>> m_answers;
    std::vector<Shown> m_shown;
    bool m_answerAll = false;
    int m_answerAllResult = 0;
    ModalHandler m_previous;
};

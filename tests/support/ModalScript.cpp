/*
 * Takes over the modal handler for the object's life and feeds it from a queue of answer
 * functions. The handler records a modal, then uses the next queued answer, then the standing
 * answer if one is set, and otherwise fails the test. Answers left over at destruction fail it
 * too.
 */
#include "tests/support/ModalScript.h"

#include <gtest/gtest.h>

ModalScript::ModalScript()
{
    m_previous = SetModalHandler([this](ModalRequest& request) { return Handle(request); });
}

ModalScript::~ModalScript()
{
    // Putting the previous handler back lets scripts nest, provided the inner one is destroyed
    // first.
    SetModalHandler(m_previous);
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " scripted modal answer(s) were never used";
}

ModalScript& ModalScript::Answer(int result)
{
    m_answers.push_back([result](ModalRequest&) { return result; });
    return *this;
}

ModalScript& ModalScript::Answer(std::function<int(ModalRequest&)> answer)
{
    m_answers.push_back(std::move(answer));
    return *this;
}

ModalScript& ModalScript::AnswerFile(const std::string& path, int result)
{
    m_answers.push_back([path, result](ModalRequest& request) {
        request.files = {path};
        request.fileName = path;
        return result;
    });
    return *this;
}

ModalScript& ModalScript::AnswerAllWith(int result)
{
    m_answerAll = true;
    m_answerAllResult = result;
    return *this;
}

std::vector<std::string> ModalScript::Texts() const
{
    std::vector<std::string> texts;
    for (const auto& s : m_shown)
        texts.push_back(s.text);
    return texts;
}

int ModalScript::Handle(ModalRequest& request)
{
    m_shown.push_back({request.kind, request.title, request.text, request.style, request.resourceId, request.owner});
    if (!m_answers.empty()) {
        // The answer leaves the queue before it runs, because it may work a dialog that shows
        // another modal and so re-enters Handle, which must then find the next answer.
        auto answer = std::move(m_answers.front());
        m_answers.pop_front();
        return answer(request);
    }
    if (m_answerAll)
        return m_answerAllResult;
    ADD_FAILURE() << "Unanswered modal \"" << request.title << "\" (dialog " << request.resourceId
                  << "): " << request.text;
    // ADD_FAILURE does not stop the test, so the caller still needs a result to go on with.
    return IDCANCEL;
}

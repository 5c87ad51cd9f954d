#pragma once
// CInterviewEngine: turns a question's identity (script, "_", question) into its
// record and makes it the current question, and decides the next question when the
// user presses Continue. Scripts are text files in the program folder (preferred) or
// compiled entries of a module's archive; review scripts follow their chain of
// conditions and NEXT AUDIT links to the next question to be shown. Records live in
// the shared question history (theQuestionHistory), whose branch points Continue
// walks back through, stepping form-copy loops as it goes.
//
// The engine has no window: a view that shows its pages sets itself (SetView) to be
// told when a copy loop moves on (UWM_SETPAGEFORM), and the application answers
// through the interview host (InterviewHost.h).

#include "interview/engine/QuestionRecord.h"

#include <memory>
#include <string>
#include <string_view>

class CModuleManager;
class CTaxModule;
class CWnd;

class CInterviewEngine
{
public:
    CInterviewEngine() = default;
    virtual ~CInterviewEngine();
    CInterviewEngine(const CInterviewEngine&) = delete;
    CInterviewEngine& operator=(const CInterviewEngine&) = delete;

    int SetView(CWnd* view);
    // Makes the named question current; TRUE when its record was loaded. revisit drops
    // the top history entry first (unless keepTop); testOnly only tells whether the
    // question can be loaded and leaves the history and the current question as they
    // were.
    BOOL GoToQuestion(const std::string& identity, int revisit, int keepTop, int testOnly);
    BOOL CanLoadQuestion(const std::string& identity);
    // The program folder holds a readable file of that name.
    static BOOL ScriptFileExists(const std::string& fileName);
    // The question from the text script (a file name with ".ivs") or the module's
    // compiled entry; in review mode the review chain is followed. On return script
    // and question name where the record was found. Null when there is none.
    std::unique_ptr<QuestionRecord> LoadQuestionFromFile(std::string& fileName, std::string& question,
                                                         CTaxModule* module);
    std::unique_ptr<QuestionRecord> LoadQuestionFromModule(std::string& script, std::string& question,
                                                           CTaxModule* module);
    // The question from the script's text file when there is one, else from the
    // module's compiled entry of that name; null when neither has it.
    std::unique_ptr<QuestionRecord> LoadScriptQuestion(std::string& script, std::string& question, CTaxModule* module);
    // Evaluates one condition line of the question; on return text holds its GOTO
    // target (empty when it has none).
    BOOL EvaluateCondition(QuestionRecord* question, std::string& text);
    // Whether a review question that is due is shown, by the federal alert switches.
    BOOL PassesAlertFilter(QuestionRecord* question, CTaxModule* module);
    static void MakeVariantScriptName(std::string& result, const std::string& script);

    QuestionRecord* GetCurrentQuestion() const { return m_pCurrent; }
    // The current question's RHCONTROLS (WINDOWS) holds the name (case-sensitive).
    BOOL QuestionHasControl(std::string_view name) const;
    BOOL QuestionHasWindow(std::string_view name) const;

    // ---- Continue and the question history ----
    BOOL Continue();
    // Appends the record to the history and makes it current; its index, -1 when it
    // could not be stored (the current question is then unchanged).
    int PushQuestion(std::unique_ptr<QuestionRecord> record);
    // Deletes the entry at index, stores the record there and makes it current.
    int ReplaceQuestion(int index, std::unique_ptr<QuestionRecord> record);
    // For records loaded outside the history: deletes it. Always 1.
    static int DeleteQuestion(std::unique_ptr<QuestionRecord>& record);
    int LastOpenIndex() const;
    // Going back: opens (value 0) or closes the entries along the record's parent chain.
    BOOL MarkParentChain(QuestionRecord* record, int value, BOOL fromTop);
    void SetQuestionLocator(QuestionRecord* record, const FormLocator& locator);

    // ---- Keywords of the conditions ----
    // HAVECHILDREN(Parent, Copy, Child).
    BOOL TestFieldRef(const std::string& callText);
    // HAVECOPY(Form), or with next HAVENEXTCOPY(Form).
    BOOL TestCopyRef(const std::string& callText, bool next);

    int m_bFromHistory = 0;
    int m_bNextCopy = 0;
    FormLocator m_branchLocator{};
    FormLocator m_copyLocator{};
    std::string m_strBackLink;
    CWnd* m_pView = nullptr;
    int m_bInterviewScript = 1;
    QuestionRecord* m_pCurrent = nullptr;
    std::string m_strCurrentScript;

private:
    class Source;
    class TextSource;
    class ModuleSource;

    // Finds the script (its variant, a text file before a compiled entry) and loads the
    // question; script and question name where it was found.
    std::unique_ptr<QuestionRecord> LoadByName(std::string& script, std::string& question);
    // Makes a loaded record the current question: its parent, its navigation-history
    // entry, and its place on the history.
    BOOL PlaceQuestion(std::unique_ptr<QuestionRecord> record, const std::string& script, const std::string& question,
                       int revisit, int keepTop);
    std::unique_ptr<QuestionRecord> LoadQuestion(Source& source, std::string& script, std::string& question,
                                                 CTaxModule* module);
    void AdvanceCopyLoop(QuestionRecord& record);
    void RemoveFromHistory(QuestionRecord* record);

    // Loads nested through review-question tests; a script whose test names itself
    // would otherwise never end.
    int m_nLoadDepth = 0;
    // Loads made within one load from outside: a question whose tests name several
    // review questions, each testing several more, fans out to a number of loads that
    // grows as a power of the nesting; past a bound the further loads fail.
    int m_nNestedLoads = 0;
};

// The module a form name or module argument names by its first two letters ("US" is
// FEDERAL); null when it is not loaded.
CTaxModule* FindModuleByCode(CModuleManager* modules, std::string_view nameOrForm);
// A script name the engine may look up: at least five characters (the module code is
// its characters 4 and 5), no path separators, no "..".
bool IsUsableScriptName(std::string_view script);

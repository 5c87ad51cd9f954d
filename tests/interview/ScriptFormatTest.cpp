// The interview script in both of its forms, and the saved question history: the
// traps of the text form, the compiled records the archive builder writes and the
// engine reads, and the bounded reading of stored bytes that never leaves the entry.

#include "core/Bytes.h"
#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "interview/engine/ByteReader.h"
#include "interview/engine/CompiledScript.h"
#include "interview/engine/QuestionHistory.h"
#include "interview/engine/SavedHistory.h"
#include "interview/engine/TextScript.h"

#include <cstring>

#include <functional>
#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Checks the text and compiled readers of interview scripts and the storage of question history.
// Scripts are built as strings, searched by question name and parsed into a QuestionRecord;
// CompileTextScript joins the two forms, so one script can be read both ways and compared.
// Histories are encoded and decoded directly first, then saved to and loaded from a return file
// through the global theQuestionHistory, which that test must empty itself. Cut or damaged input
// is expected to yield the whole records before the damage, or a plain failure.
std::unique_ptr<QuestionRecord> ReadText(const std::string& script, const std::string& name)
{
    CTextScript file;
    file.SetText(script);
    if (!FindScriptQuestion(file, name))
        return nullptr;
    return ParseScriptQuestion(file);
}

// Searches the entry for the name, then parses at the offset found. The not-found value has to be
// caught before parsing because it is no offset into the entry. Null therefore means either that
// the name was not found or that the parse gave nothing.
std::unique_ptr<QuestionRecord> ReadCompiled(const std::string& entry, const std::string& name)
{
    const size_t offset = FindCompiledQuestion(entry.data(), entry.size(), name);
    return offset == kNoCompiledQuestion ? nullptr : ParseCompiledQuestion(entry.data(), entry.size(), offset);
}

std::string Compile(const std::string& script)
{
    std::string entry;
    std::string error;
    // A failed compile is reported with the builder's message but does not stop the caller, which
    // then works on whatever the entry holds.
    EXPECT_TRUE(CompileTextScript(script, entry, error)) << error;
    return entry;
}

// One question with the lines of its body after the name's empty line.
std::string Question(const std::string& name, const std::string& body)
{
    // The blank line after the name is needed: the text reader skips the line directly after a
    // name, so the first tag of the body would otherwise be lost. A body must be empty or end in a
    // line break, or the closing tag would land on its last line.
    return "<Question>\r\n\r\n<Name>\r\n" + name + "\r\n\r\n" + body + "</Question>\r\n";
}

// The brackets keep entry borders and empty entries visible: an empty entry followed by GOTO Q9
// gives [][GOTO Q9], while an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& list)
{
    std::string text;
    for (const std::string& item : list)
        text += "[" + item + "]";
    return text;
}

// A record laid out by hand: header words, then the bytes that follow.
std::string RawRecord(uint16_t size, const std::vector<uint16_t>& lengths, const std::string& rest)
{
    // Zero-filling makes every length the caller leaves out read as 0.
    std::string record(kCompiledHeaderSize, '\0');
    // The size is stored as given and not compared with the real length, so a test can write a
    // record whose size word is false.
    StoreLE16(reinterpret_cast<uint8_t*>(record.data()), size);
    // Length i goes to byte 2 + 2 * i, after the size word: the first to byte 2, the twelfth to
    // byte 24. Further lengths are ignored so that they cannot overwrite the bytes after the
    // header words.
    for (size_t i = 0; i < lengths.size() && i < 12; ++i)
        StoreLE16(reinterpret_cast<uint8_t*>(record.data()) + 2 + 2 * i, lengths[i]);
    return record + rest;
}

} // namespace

// Each row is a question body and what the text reader makes of it; the traps of the
// format are kept because stored scripts rely on them.
TEST(TextScript, TheFormatReadsItsLinesAsStoredScriptsExpect)
{
    struct Case
    {
        const char* what;
        std::string body;
        // Receives the parsed record and makes its own expectations, so a row names only the
        // fields it cares about.
        std::function<void(const QuestionRecord&)> check;
    };
    const std::vector<Case> cases = {
        {"tags in any case; values keep their case, the tax tip is upper-cased",
         "<Next Audit>\r\nAD_USAlerts_Q2\r\n<rhControls>\r\n  ID_Continue  \r\n<lhImages>\r\nIDB_RedAlert\r\n"
         "<Input>\r\nyes\r\n<TaxTip>\r\nsome Tip\r\n",
         [](const QuestionRecord& r) {
             EXPECT_EQ(r.m_strNextAudit, "AD_USAlerts_Q2");
             EXPECT_EQ(r.m_strRHControls, "ID_Continue");
             EXPECT_EQ(r.m_strLHImages, "IDB_RedAlert");
             EXPECT_EQ(r.m_strInput, "yes");
             EXPECT_EQ(r.m_strTaxTip, "SOME TIP");
         }},
        {"text lines are joined with nothing between them; backslash-n is CR LF",
         "<Text>\r\na\r\nb\\nc\r\nd\r\n</Text>\r\n",
         [](const QuestionRecord& r) { EXPECT_EQ(r.m_strText, "ab\r\ncd"); }},
        {"text is taken raw: blanks and case kept", "<Text>\r\n  <P>Keep  Me</P>  \r\n</Text>\r\n",
         [](const QuestionRecord& r) { EXPECT_EQ(r.m_strText, "  <P>Keep  Me</P>  "); }},
        {"a comment line is left out of the conditions, an empty line is an entry",
         "<Conditions>\r\nIF HAVESTATES GOTO Q5 // a state\r\n\r\ngoto Q9\r\n</Conditions>\r\n",
         [](const QuestionRecord& r) { EXPECT_EQ(Joined(r.m_conditions), "[][GOTO Q9]"); }},
        {"a SETFIELD list ends only at an empty line: a tag after it is an entry",
         "<SetField>\r\nUSFInterview.HaveW2Yes,1,1\r\n<Form>\r\nUSF1040,1\r\n\r\n",
         [](const QuestionRecord& r) {
             // The list took the form tag and the line after it as entries, upper-casing the tag,
             // which is why the form itself stays empty.
             EXPECT_EQ(Joined(r.m_setFields), "[USFINTERVIEW.HAVEW2YES,1,1][<FORM>][USF1040,1]");
             EXPECT_EQ(r.m_strForm, "");
         }},
        {"the first tag a line holds wins, text beside a tag is ignored",
         "<Form><Text> ignored\r\nbody\r\n</Text>\r\n<HelpID> also ignored\r\nStep1\r\n",
         [](const QuestionRecord& r) {
             // The text tag wins although the form tag stands before it, so the place within the
             // line does not decide which tag counts.
             EXPECT_EQ(r.m_strText, "body");
             EXPECT_EQ(r.m_strForm, "");
             EXPECT_EQ(r.m_strHelpId, "Step1");
         }},
        {"a value tag takes the next line whatever it is, even the question's end",
         "<Windows>\r\n</Question>\r\n<Form>\r\nUSF1040,1\r\n",
         [](const QuestionRecord& r) {
             // The closing tag was consumed as a value, so the question is still open and the form
             // after it is read too.
             EXPECT_EQ(r.m_strWindows, "</Question>");
             EXPECT_EQ(r.m_strForm, "USF1040,1");
         }},
        {"a question end inside the text ends the text and the question",
         "<Text>\r\nonly this\r\n</Question>\r\n<Form>\r\nUSF1040,1\r\n",
         [](const QuestionRecord& r) {
             EXPECT_EQ(r.m_strText, "only this");
             EXPECT_EQ(r.m_strForm, "");
         }},
        {"a text block that is never closed runs to the end of the script", "<Text>\r\na\r\nb\r\n",
         [](const QuestionRecord& r) { EXPECT_EQ(r.m_strText, "ab"); }},
        {"lists are upper-cased and trimmed; a NEXT QUESTION list ends at its closing line",
         "<Next Question>\r\n  if havenextcopy(usdw2) goto iv_usw2_q1  \r\n</Next Question>\r\n"
         "<QTLHelpID>\r\nhelp one\r\n\r\n",
         [](const QuestionRecord& r) {
             EXPECT_EQ(Joined(r.m_nextQuestions), "[IF HAVENEXTCOPY(USDW2) GOTO IV_USW2_Q1]");
             EXPECT_EQ(Joined(r.m_taxGuideHelpIds), "[HELP ONE]");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script says Q1 and the search says q1, so every row also relies on names matching in
        // any case.
        const auto record = ReadText("<Script>\r\n" + Question("Q1", c.body) + "</Script>\r\n", "q1");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_bCompiled, 0);
        EXPECT_EQ(record->m_bClosed, 1);
        c.check(*record);
    }
}

// Builds a script whose first question lacks the blank line after its name, followed by a second
// question, the end of the script and a third question beyond it. With its tag skipped, the line
// "lost" belongs to nothing, and reading resumes at the form tag.
TEST(TextScript, TheLineAfterTheNameIsNeverReadAndTheSearchOnlyGoesForward)
{
    // The text tag directly after the name is passed over: the text is lost.
    const std::string script = "<Name>\nQ1\n<Text>\nlost\n</Text>\n<Form>\nUSF1040,1\n</Question>\n" +
                               Question("Q2", "<HelpID>\nsecond\n") + "</SCRIPT>\n" + Question("Q3", "");
    const auto first = ReadText(script, "Q1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strText, "");
    EXPECT_EQ(first->m_strForm, "USF1040,1");

    CTextScript file;
    file.SetText(script);
    // Finding and parsing both work on the file's current position, so after this pair the
    // position is past Q2.
    ASSERT_TRUE(FindScriptQuestion(file, "Q2"));
    EXPECT_EQ(ParseScriptQuestion(file)->m_strHelpId, "second");
    // Q1 lies before the position reached, Q3 after the script's end.
    EXPECT_FALSE(FindScriptQuestion(file, "Q1"));
    // Setting the text again starts from the top, so the failure to find Q3 is due to the script's
    // end and not to the position left by the earlier search.
    file.SetText(script);
    EXPECT_FALSE(FindScriptQuestion(file, "Q3"));
}

// The archive builder compiles the text form; both readers then give the same
// question, except the line breaks of the text (CR LF from a text script, two blanks
// from a compiled one) and the compiled mark.
TEST(CompiledScript, BothFormsOfAScriptGiveTheSameQuestions)
{
    // Between them the two questions fill every string and list compared below; a field left empty
    // in both would compare equal without proving anything.
    const std::string script = "<Script>// fixture\r\n\r\n" +
                               Question("Intro", "<Text>\r\nfirst\\nline\r\n</Text>\r\n<HelpID>\r\nh1\r\n"
                                                 "<Windows>\r\nID_HTMLWND\r\n<Form>\r\nUSF1040,1\r\n"
                                                 "<Conditions>\r\nIF HAVESTATES GOTO Q5\r\n// no\r\nGOTO Q9\r\n"
                                                 "</Conditions>\r\n<SetField>\r\nUSFINTERVIEW.EFN,1,1\r\n\r\n") +
                               Question("Q9", "<Next Audit>\r\nAD_USAlerts_Q1\r\n<Advisor Script>\r\nAD_USX\r\n"
                                              "<TaxTip>\r\ntip\r\n<lhImages>\r\nIDB_YELLOWALERT\r\n"
                                              "<hpImages>\r\nIDB_HP\r\n<Input>\r\nin\r\n<rhControls>\r\nID_CONTINUE\r\n"
                                              "<QTLHelpID>\r\nT1\r\nT2\r\n\r\n<Next Question>\r\nGOTO IV_USB_Q1\r\n"
                                              "</Next Question>\r\n") +
                               "</Script>\r\n";
    const std::string entry = Compile(script);
    for (const char* name : {"Intro", "q9"}) {
        SCOPED_TRACE(name);
        const auto text = ReadText(script, name);
        const auto compiled = ReadCompiled(entry, name);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(compiled, nullptr);
        EXPECT_EQ(compiled->m_bCompiled, 1);
        EXPECT_EQ(compiled->m_bClosed, 1);
        std::string expectedText = text->m_strText;
        // The replacement has the same two-byte length and holds no CR LF, so searching again from
        // the start finishes after one pass per line break.
        for (size_t at = expectedText.find("\r\n"); at != std::string::npos; at = expectedText.find("\r\n"))
            expectedText.replace(at, 2, "  ");
        EXPECT_EQ(compiled->m_strText, expectedText);
        // The comparison goes through member pointers, so a new string field of the record is
        // checked only once it is added here.
        for (auto field : {&QuestionRecord::m_strNextAudit, &QuestionRecord::m_strAdvisorScript,
                           &QuestionRecord::m_strHelpId, &QuestionRecord::m_strTaxTip, &QuestionRecord::m_strLHImages,
                           &QuestionRecord::m_strHPImages, &QuestionRecord::m_strWindows,
                           &QuestionRecord::m_strRHControls, &QuestionRecord::m_strInput, &QuestionRecord::m_strForm})
            EXPECT_EQ(compiled.get()->*field, text.get()->*field);
        for (auto list : {&QuestionRecord::m_taxGuideHelpIds, &QuestionRecord::m_setFields,
                          &QuestionRecord::m_nextQuestions, &QuestionRecord::m_conditions})
            EXPECT_EQ(Joined(compiled.get()->*list), Joined(text.get()->*list));
    }
    // Compares with a literal as well, so that a mistake shared by both readers cannot hide behind
    // their agreement.
    EXPECT_EQ(ReadCompiled(entry, "Intro")->m_strText, "first  line");
    // The compiled search starts at the first record every time; nothing matches an
    // empty name or a name that is not there.
    EXPECT_NE(ReadCompiled(entry, "INTRO"), nullptr);
    EXPECT_EQ(FindCompiledQuestion(entry.data(), entry.size(), ""), kNoCompiledQuestion);
    EXPECT_EQ(FindCompiledQuestion(entry.data(), entry.size(), "Q5"), kNoCompiledQuestion);
}

TEST(CompiledScript, TheBuilderRefusesWhatTheCompiledFormCannotHold)
{
    struct Case
    {
        const char* what;
        std::string script;
        const char* error;
    };
    // The limits are tested at their edges. 30,000 bytes is the first refused value length. In the
    // last row each value stays within 29,999, but 29,999 + 29,999 + 9,000 = 68,998 bytes exceed
    // what the 16-bit size word can express. For a repeated name, the message quotes the second
    // spelling, q1.
    const std::vector<Case> cases = {
        {"no questions", "<Script>\n</Script>\n", "the script has no questions"},
        {"a name given twice", Question("Q1", "") + Question("q1", ""), "the question q1 is named twice"},
        {"a value above 29,999 bytes", Question("Q1", "<Text>\n" + std::string(30000, 'x') + "\n</Text>\n"),
         "a value of the question Q1 is longer than 29,999 bytes"},
        {"a record above 65,535 bytes",
         Question("Q1", "<Text>\n" + std::string(29999, 'x') + "\n</Text>\n<Conditions>\n" + std::string(29999, 'y') +
                            "\n" + std::string(9000, 'z') + "\n</Conditions>\n"),
         "the question Q1 is larger than a compiled record holds (65,535 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string entry;
        std::string error;
        EXPECT_FALSE(CompileTextScript(c.script, entry, error));
        EXPECT_EQ(error, c.error);
    }
}

// Damaged and hostile records end the search or the read cleanly: nothing is read
// outside the entry and nothing loops.
TEST(CompiledScript, HostileRecordsEndTheSearchOrTheRead)
{
    const std::string good = Compile(Question("Q1", "<Form>\nUSF1040,1\n") + Question("Q2", "<HelpID>\nh\n"));
    // Every cut of a good entry: the whole records before the cut are still found.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const std::string part = good.substr(0, cut);
        // Taken from the uncut entry, this is the offset of Q2's record and so also the length of
        // Q1's record.
        const size_t second = FindCompiledQuestion(good.data(), good.size(), "Q2");
        const auto q2 = ReadCompiled(part, "Q2");
        // Each cut is shorter than the entry and Q2 is the last record, so Q2 is expected to be
        // missing every time.
        EXPECT_EQ(q2 != nullptr, cut == good.size()) << "cut at " << cut;
        // From this length on Q1's record is complete, and the damage behind it must not affect
        // it.
        if (cut >= second) {
            EXPECT_NE(ReadCompiled(part, "Q1"), nullptr) << "cut at " << cut;
        }
    }

    struct Case
    {
        const char* what;
        std::string entry;
    };
    // A correct record with empty lists ends in four NULs, one for each list. In the unterminated
    // list row the size stops right after the x, and the three NULs behind it would end the list
    // for a reader that ran past the record. In the last row the size word is true, so only the
    // string's length is at fault.
    const std::vector<Case> cases = {
        {"a size word of 0", RawRecord(0, {2}, "Q1") + good},
        {"a size below the header", RawRecord(20, {2}, "Q1") + good},
        {"a size past the entry", RawRecord(500, {2}, "Q1\0\0\0\0"s)},
        {"lengths that run past the record", RawRecord(32, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40}, "Q1\0\0\0\0"s)},
        {"a list that does not end inside the record", RawRecord(31, {2}, "Q1\0\0x"s) + "\0\0\0"s},
        {"a string above 29,999 bytes",
         RawRecord(uint16_t(kCompiledHeaderSize + 2 + 30000 + 4), {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30000},
                   "Q1" + std::string(30000, 'x') + "\0\0\0\0"s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadCompiled(c.entry, "Q1"), nullptr);
        // In the first two rows a good entry holding Q2 follows the damaged record. It must stay
        // unfound, because the search ends at a size it cannot accept and does not look for the
        // next record.
        EXPECT_EQ(ReadCompiled(c.entry, "Q2"), nullptr);
    }
    // A record that fits is read even when a later one is damaged.
    const std::string first = good.substr(0, FindCompiledQuestion(good.data(), good.size(), "Q2"));
    EXPECT_NE(ReadCompiled(first + RawRecord(0, {}, ""), "Q1"), nullptr);
}

TEST(ByteReader, EveryReadStaysInsideTheBufferAndAFailureEndsTheReading)
{
    // The s suffix matters: without it the string would end at the first NUL. A list is a run of
    // NUL-terminated strings closed by an empty one, so the first read takes seven of the nine
    // bytes and leaves "ef".
    const std::string bytes = "ab\0cd\0\0ef"s;
    CByteReader reader(bytes.data(), bytes.size());
    std::vector<std::string> list;
    EXPECT_TRUE(reader.StringList(list));
    EXPECT_EQ(Joined(list), "[ab][cd]");
    // "ef" has no NUL inside the buffer: the list keeps nothing of it, and the reader
    // fails from then on.
    std::vector<std::string> rest;
    EXPECT_FALSE(reader.StringList(rest));
    EXPECT_TRUE(rest.empty());
    EXPECT_FALSE(reader.Ok());
    // After a failure numbers read as 0 and nothing counts as remaining, even though "ef" was not
    // consumed. A caller can thus read several values and check Ok() once at the end.
    EXPECT_EQ(reader.U16(), 0);
    EXPECT_EQ(reader.I32(), 0);
    EXPECT_EQ(reader.Remaining(), 0u);

    CByteReader numbers("\x01\x02\x03", 3);
    // Words are little-endian: bytes 01 02 give 0x0201. The single byte left is too short for
    // another word, so the next read gives 0 and fails instead of returning half a value.
    EXPECT_EQ(numbers.U16(), 0x0201);
    EXPECT_EQ(numbers.U16(), 0);
    EXPECT_FALSE(numbers.Ok());
    CByteReader empty(nullptr, 0);
    std::string text;
    EXPECT_FALSE(empty.String(text));
    // Asking for zero bytes gives an empty string even on a reader that has already failed.
    EXPECT_EQ(empty.FixedString(0), "");
}

namespace {

// Fills fields that are saved as well as fields that are not. Most values vary with n or differ
// from their neighbours, so a swapped or shifted field shows up when the record is read back.
std::unique_ptr<QuestionRecord> HistoryRecord(const std::string& script, const std::string& name, int n)
{
    auto record = std::make_unique<QuestionRecord>();
    record->m_strScript = script;
    record->m_strName = name;
    // The first record has no predecessor and names "None"; for n = 3 the parent is
    // IV_USInterview_Q2.
    record->m_strParent = n ? "IV_USInterview_Q" + std::to_string(n - 1) : "None";
    record->m_strForm = "USDW2,NEWCOPY";
    record->m_strAdvisorScript = "AD_X";
    // Fields marked this way must come back empty, which proves that they were left out and not
    // merely unchanged.
    record->m_strText = "not kept";
    record->m_strHelpId = "not kept";
    record->m_bCompiled = 1;
    record->m_bStop = n % 2;
    record->m_bRevisited = 1;
    record->m_bClosed = 0;
    record->m_bBranch = 1;
    record->m_nHistoryId = 1000 + n;
    record->m_bReopened = 1;
    // The copy number starts at 300, more than one byte can hold, so saving only its low byte
    // would be noticed.
    record->m_locator = {1, 3, 12, static_cast<WORD>(300 + n), 7};
    record->m_setFields = {"USFINTERVIEW.EFN,1,1"};
    // An empty condition never holds; it must not end the list early when saved.
    record->m_nextQuestions = {"", "GOTO Q2"};
    record->m_conditions = {"IF HAVESTATES GOTO Q5", "GOTO Q9"};
    record->m_taxGuideHelpIds = {"NOT KEPT"};
    return record;
}

std::string Names(const CQuestionHistory& history)
{
    std::string text;
    for (int i = 0; i < history.GetSize(); ++i)
        text += (i ? " " : "") + history.GetAt(i)->m_strName;
    return text;
}

} // namespace

TEST(QuestionHistory, SavedRecordsReadBackWithWhatIsKept)
{
    // Only two of the four records are expected back: the one from the AD_ script and the one
    // named AUDIT-GLUE-1 are left out when saving.
    CQuestionHistory history;
    history.Add(HistoryRecord("IV_USInterview", "Q0", 0));
    history.Add(HistoryRecord("AD_USAlerts", "Q1", 1));
    history.Add(HistoryRecord("IV_USInterview", "AUDIT-GLUE-1", 2));
    history.Add(HistoryRecord("IV_USInterview", "Q3", 3));
    const std::string saved = EncodeQuestionHistory(history, 200);
    // One NUL closes the whole entry after the last record; the damage test below subtracts it to
    // find where records end.
    ASSERT_EQ(saved.back(), '\0');

    CQuestionHistory read;
    EXPECT_EQ(DecodeQuestionHistory(saved.data(), saved.size(), read), 2);
    EXPECT_EQ(Names(read), "Q0 Q3");
    const QuestionRecord& r = *read.GetAt(1);
    const auto expected = HistoryRecord("IV_USInterview", "Q3", 3);
    for (auto flag : {&QuestionRecord::m_bCompiled, &QuestionRecord::m_bStop, &QuestionRecord::m_bRevisited,
                      &QuestionRecord::m_bClosed, &QuestionRecord::m_bBranch, &QuestionRecord::m_nHistoryId,
                      &QuestionRecord::m_bReopened})
        EXPECT_EQ(r.*flag, expected.get()->*flag);
    // Comparing raw bytes covers every member of the locator at once.
    EXPECT_EQ(std::memcmp(&r.m_locator, &expected->m_locator, sizeof(FormLocator)), 0);
    EXPECT_EQ(r.m_strParent, "IV_USInterview_Q2");
    EXPECT_EQ(r.m_strScript, "IV_USInterview");
    EXPECT_EQ(r.m_strAdvisorScript, "AD_X");
    EXPECT_EQ(r.m_strForm, "USDW2,NEWCOPY");
    EXPECT_EQ(Joined(r.m_setFields), "[USFINTERVIEW.EFN,1,1]");
    // The empty entry is dropped on saving and GOTO Q2 behind it survives.
    EXPECT_EQ(Joined(r.m_nextQuestions), "[GOTO Q2]");
    EXPECT_EQ(Joined(r.m_conditions), "[IF HAVESTATES GOTO Q5][GOTO Q9]");
    EXPECT_EQ(r.m_strText, "");
    EXPECT_EQ(r.m_strHelpId, "");
    EXPECT_TRUE(r.m_taxGuideHelpIds.empty());

    // Nothing to save: no entry.
    CQuestionHistory reviews;
    reviews.Add(HistoryRecord("AD_USAlerts", "Q1", 1));
    EXPECT_EQ(EncodeQuestionHistory(reviews, 200), "");
}

// With 250 records and a limit of 200, the first is kept and the other 199 places go to the
// newest, which begin at 250 - 199 + 1 = 52. Records 2 to 51 are dropped, so index 1 holds "52".
TEST(QuestionHistory, ALongHistoryKeepsItsFirstAndNewestRecords)
{
    CQuestionHistory history;
    for (int n = 1; n <= 250; ++n)
        history.Add(HistoryRecord("IV_USInterview", std::to_string(n), n));
    const std::string saved = EncodeQuestionHistory(history, 200);
    CQuestionHistory read;
    ASSERT_EQ(DecodeQuestionHistory(saved.data(), saved.size(), read), 200);
    EXPECT_EQ(read.GetAt(0)->m_strName, "1");
    EXPECT_EQ(read.GetAt(1)->m_strName, "52");
    EXPECT_EQ(read.GetAt(199)->m_strName, "250");
}

// A saved history cut anywhere, or with a damaged byte, reads its whole records and
// stops; reading never leaves the entry.
TEST(QuestionHistory, ADamagedEntryKeepsTheRecordsBeforeTheDamage)
{
    CQuestionHistory history;
    for (int n = 1; n <= 3; ++n)
        history.Add(HistoryRecord("IV_USInterview", "Q" + std::to_string(n), n));
    const std::string saved = EncodeQuestionHistory(history, 200);
    std::vector<size_t> recordEnds;
    for (int n = 1; n <= 3; ++n) {
        CQuestionHistory some;
        for (int k = 1; k <= n; ++k)
            some.Add(HistoryRecord("IV_USInterview", "Q" + std::to_string(k), k));
        // Encoding only the first n records and taking off the closing NUL gives the offset at
        // which record n ends in the full entry. This relies on a record's bytes not depending on
        // the records after it.
        recordEnds.push_back(EncodeQuestionHistory(some, 200).size() - 1);
    }
    // The longest cut lacks only the closing NUL, and all three records must still be read from
    // it.
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        CQuestionHistory read;
        const int count = DecodeQuestionHistory(saved.data(), cut, read);
        int whole = 0;
        // A record counts as whole when its end lies at or before the cut, so a cut exactly on a
        // border includes the record ending there.
        for (const size_t end : recordEnds)
            whole += end <= cut ? 1 : 0;
        EXPECT_EQ(count, whole) << "cut at " << cut;
    }
    // A record whose strings never end.
    std::string damaged = saved;
    // Replacing every NUL also changes the bytes of stored numbers; what counts is that no string
    // can end any more, so not even the first record is accepted.
    for (char& c : damaged)
        if (c == '\0')
            c = 'x';
    CQuestionHistory read;
    EXPECT_EQ(DecodeQuestionHistory(damaged.data(), damaged.size(), read), 0);
}

TEST(QuestionHistory, TheReturnKeepsTheHistoryAndForgetsEarlierYears)
{
    // The history is a global that other code may have filled, so the test starts by emptying it.
    theQuestionHistory.RemoveAll();
    CReturnDataFile file;
    // Entries under older names, which must be gone by the time the history has been saved and
    // loaded.
    file.AddEntry("AppF06PtrArray", "old");
    file.AddEntry("AppP07PtrArray", "old");
    file.AddEntry("AppPtrArray", "old");
    theQuestionHistory.Add(HistoryRecord("IV_USInterview", "Step1", 1));
    ASSERT_TRUE(SaveQnAHistory(file));
    // A missing setting is written back as 200.
    EXPECT_EQ(Settings().GetSettingInt("DATA", "MAXHISTORY", 0), 200);
    EXPECT_TRUE(file.HasEntry("AppF07PtrArray"));

    // Emptied between saving and loading, so that Step1 can only have come from the file.
    theQuestionHistory.RemoveAll();
    LoadQnAHistory(file);
    EXPECT_EQ(Names(theQuestionHistory), "Step1");
    for (const char* old : {"AppF06PtrArray", "AppP07PtrArray", "AppPtrArray"})
        EXPECT_FALSE(file.HasEntry(old)) << old;

    // An empty history leaves no entry that an open would read back.
    theQuestionHistory.RemoveAll();
    // Saving nothing still counts as success; the entry must be absent afterwards, or the next
    // load would bring back a history that was cleared.
    ASSERT_TRUE(SaveQnAHistory(file));
    EXPECT_FALSE(file.HasEntry("AppF07PtrArray"));
}

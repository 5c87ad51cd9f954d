#pragma once
// CTextScript: an interview script in its text form (".ivs"), read line by line with
// the line ends removed, and the two operations that read questions from it: the
// forward search for a question's name and the reading of one question's content.
//
// The format keeps its traps, since stored scripts rely on them: every line is tested
// for its tag by a substring test after trimming and upper-casing; the line after a
// question's name is never examined; SETFIELD and QTLHELPID lists end only at an empty
// line; the search goes forward only. The script linter (ScriptLinter.h) keeps our own
// scripts clear of them.

#include "interview/engine/QuestionRecord.h"

#include <memory>
#include <string>
#include <string_view>

class CTextScript
{
public:
    // Reads the whole file (a script larger than 16 MB is refused); false when it
    // cannot be read.
    bool Open(const std::string& path);
    // A script held in memory (the archive builder, tests).
    void SetText(std::string_view text);
    void Close();
    bool IsOpen() const { return m_open; }

    // The next line without its line end (LF or CR LF); false at the end.
    bool ReadLine(std::string& line);

private:
    std::string m_text;
    size_t m_pos = 0;
    bool m_open = false;
};

// Reads forward from the current position to the question's "<NAME>" line whose next
// line names it (compared trimmed, without regard to case), then past the line after
// the name. False at the end of the script or at a "</SCRIPT>" line.
bool FindScriptQuestion(CTextScript& script, std::string_view name);

// Reads one question's content from the current position, up to its "</QUESTION>"
// line or the end of the script. The record's script and name are left empty for the
// caller. With keepLineBreakMarks the TEXT keeps its backslash-n pairs as written (the
// compiled form stores them so); otherwise each becomes CR LF.
std::unique_ptr<QuestionRecord> ParseScriptQuestion(CTextScript& script, bool keepLineBreakMarks = false);

// Upper-cased and trimmed, as the text format tests its lines.
std::string ScriptLineKey(std::string_view line);

#pragma once
// The script linter: checks an interview script of our own (the text form, before the
// archive builder compiles it) for what the format and the condition language accept
// but read differently from how they look. Stored scripts rely on these quirks, so the
// engine keeps them; our scripts must simply not use them.
//
// Format: the line after a question's name must be empty (it is never read), a value
// tag must be followed by its value and not by another tag, SETFIELD and QTLHELPID
// lists must end with an empty line (they have no closing tag), TEXT, CONDITIONS and
// NEXT QUESTION blocks must be closed by their own closing tag, text beside a tag and
// unknown tags are ignored by the reader, an empty line in a condition list is an
// entry that never holds.
// Conditions: syntax errors, a line that starts with none of IF, GOTO, TRUE, FALSE,
// NOT before TRUE or FALSE (it does nothing), AND and OR mixed in one group (there is
// no precedence), a keyword without an argument list followed by more text in its
// group (it takes that text as its own), a target in the same script written with the
// script's name (compiled and text records name their scripts differently), and a
// target that names no question of the scripts linted together.

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The identities (SCRIPT_QUESTION, upper case) of the questions of a text script.
std::set<std::string> ScriptQuestionIdentities(std::string_view scriptName, std::string_view text);

// The problems found, each "question: what is wrong" (or "line n: ..." outside a
// question). knownQuestions holds the identities of every script linted together;
// a target in one of those scripts must name one of its questions.
std::vector<std::string> LintScript(std::string_view scriptName, std::string_view text,
                                    const std::set<std::string>& knownQuestions);

// The problems of one condition line (already upper-cased or not).
std::vector<std::string> LintCondition(std::string_view line);

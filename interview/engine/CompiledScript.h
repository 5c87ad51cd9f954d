#pragma once
// The compiled form of an interview script: an entry of a module's data archive named
// after the script, holding one record per question laid end to end.
//
// One record: a 26-byte header (the record's size, header included, then the lengths
// of the name, NEXT AUDIT, ADVISOR SCRIPT, HELPID, TAXTIP, LHIMAGES, HPIMAGES, WINDOWS,
// INPUT, FORM, RHCONTROLS and TEXT values, each a little-endian 16-bit word), the
// strings without terminators in the order name, NEXT AUDIT, ADVISOR SCRIPT, HELPID,
// TAXTIP, TEXT, LHIMAGES, HPIMAGES, WINDOWS, INPUT, FORM, RHCONTROLS (TEXT sixth), then
// the lists QTLHELPID, SETFIELD, NEXT QUESTION and CONDITIONS, each a run of
// NUL-terminated strings ended by one more NUL.
//
// The reader checks every size and length against the record and the entry: a record
// that does not fit (a size below the header, past the entry, lengths that run past
// the record, a list that does not end inside it, a string above 29,999 bytes) ends
// the search or the read with no record.

#include "interview/engine/QuestionRecord.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

inline constexpr size_t kCompiledHeaderSize = 26;
// The most bytes one string of a compiled record holds.
inline constexpr size_t kMaxCompiledString = 29999;
inline constexpr size_t kNoCompiledQuestion = static_cast<size_t>(-1);

// The offset of the first record whose name, upper-cased, equals the upper-cased
// wanted name; kNoCompiledQuestion when none does before the end of the entry or a
// damaged record. An empty wanted name matches nothing.
size_t FindCompiledQuestion(const void* entry, size_t size, std::string_view name);

// The question of the record at offset: strings as stored, backslash-n pairs of the
// TEXT as two blanks, entries holding "//" left out of the NEXT QUESTION and
// CONDITIONS lists. Null for a record that does not fit. Script and name of the
// record's identity are left for the caller (the name read is in m_strName).
std::unique_ptr<QuestionRecord> ParseCompiledQuestion(const void* entry, size_t size, size_t offset);

// Appends the record of one question (its name is m_strName; TEXT as given). False,
// with a reason, when a string is longer than the format holds, holds a NUL, or the
// record is larger than its 16-bit size allows.
bool AppendCompiledQuestion(std::string& entry, const QuestionRecord& question, std::string& error);

// Compiles a text script into the entry: every question in file order, TEXT with its
// backslash-n pairs as written. False, with a reason, for a script without questions,
// a name given twice, or a question the compiled form cannot hold.
bool CompileTextScript(std::string_view text, std::string& entry, std::string& error);

#pragma once
// CQuestionHistory: the question history that every interview engine shares
// (theQuestionHistory): the current question, the branch points still open below it
// and the questions to return to, index 0 at the bottom. It owns its records: one
// taken out of it is deleted.
//
// Its saved form is the return entry "AppF07PtrArray": per record the tag "PA" and a
// NUL, seven 32-bit little-endian ints (compiled, stop, revisited, closed, branch,
// history id, reopened), the 8-byte form locator, the NUL-terminated parent, script,
// name, advisor script and form, and the SETFIELD, NEXT QUESTION and CONDITIONS lists
// (NUL-terminated strings ended by one more NUL); one NUL ends the entry.

#include "interview/engine/QuestionRecord.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class CQuestionHistory
{
public:
    int GetSize() const { return static_cast<int>(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    // Null outside the history.
    QuestionRecord* GetAt(int index) const;
    QuestionRecord* Top() const { return m_records.empty() ? nullptr : m_records.back().get(); }
    // -1 when the record is not in the history.
    int IndexOf(const QuestionRecord* record) const;

    // Appends; the record's index.
    int Add(std::unique_ptr<QuestionRecord> record);
    // Puts the record in the place of the entry at index, which is deleted.
    void SetAt(int index, std::unique_ptr<QuestionRecord> record);
    void InsertAt(int index, std::unique_ptr<QuestionRecord> record);
    // Deletes the entry.
    void RemoveAt(int index);
    // Takes the entry out without deleting it.
    std::unique_ptr<QuestionRecord> Detach(int index);
    // Deletes every entry from size on.
    void Truncate(int size);
    void RemoveAll() { m_records.clear(); }

private:
    std::vector<std::unique_ptr<QuestionRecord>> m_records;
};

extern CQuestionHistory theQuestionHistory;

inline constexpr char kQuestionHistoryEntry[] = "AppF07PtrArray";
// The setting DATA/MAXHISTORY bounds the records saved.
inline constexpr int kDefaultMaxHistory = 200;

// The saved form of the history: the records of interview scripts (review scripts and
// connectors are left out), at most maxRecords of them (the first and the newest
// maxRecords - 1 when there are more). Empty when no record qualifies.
std::string EncodeQuestionHistory(const CQuestionHistory& history, int maxRecords);
// Appends the records of a saved history in their order; a record that is cut short
// or runs past the entry ends the reading (the records before it are kept). The
// number of records appended.
int DecodeQuestionHistory(const void* bytes, size_t size, CQuestionHistory& history);

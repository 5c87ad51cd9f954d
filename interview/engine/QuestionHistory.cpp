/*
 * Keeps the interview's question records in one owned stack, turns that stack into bytes for the
 * return file and reads it back. A raw pointer got from GetAt is good only until its entry is
 * replaced, removed or truncated. EncodeQuestionHistory filters and thins the records, then writes
 * each through the Put helpers; DecodeQuestionHistory reads the same sequence. The two sides share
 * no layout table, so a change to one must be made in the other, or saved histories no longer read
 * back.
 */
#include "interview/engine/QuestionHistory.h"

#include "core/Bytes.h"
#include "interview/engine/ByteReader.h"
#include "platform/system/Text.h"

CQuestionHistory theQuestionHistory;

QuestionRecord* CQuestionHistory::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_records[size_t(index)].get() : nullptr;
}

// Compares addresses, not identities: two records of the same question are different entries.
int CQuestionHistory::IndexOf(const QuestionRecord* record) const
{
    for (int i = GetSize() - 1; i >= 0; --i)
        if (m_records[size_t(i)].get() == record)
            return i;
    return -1;
}

int CQuestionHistory::Add(std::unique_ptr<QuestionRecord> record)
{
    // Growing the vector moves the owning pointers, not the records, so a QuestionRecord pointer
    // held elsewhere stays valid.
    m_records.push_back(std::move(record));
    return GetSize() - 1;
}

void CQuestionHistory::SetAt(int index, std::unique_ptr<QuestionRecord> record)
{
    // Outside the history nothing is stored, and the record passed in is destroyed when the call
    // returns.
    if (index >= 0 && index < GetSize())
        m_records[size_t(index)] = std::move(record);
}

void CQuestionHistory::InsertAt(int index, std::unique_ptr<QuestionRecord> record)
{
    // Here an index out of range means append, so the record is kept, unlike in SetAt.
    if (index < 0 || index > GetSize())
        index = GetSize();
    m_records.insert(m_records.begin() + index, std::move(record));
}

void CQuestionHistory::RemoveAt(int index)
{
    if (index >= 0 && index < GetSize())
        m_records.erase(m_records.begin() + index);
}

std::unique_ptr<QuestionRecord> CQuestionHistory::Detach(int index)
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    // Moved out first, so that the erase drops an empty slot and the record lives on with the
    // caller.
    std::unique_ptr<QuestionRecord> record = std::move(m_records[size_t(index)]);
    m_records.erase(m_records.begin() + index);
    return record;
}

void CQuestionHistory::Truncate(int size)
{
    // Shrinks only: with a larger size, resize would add null entries, which EncodeQuestionHistory
    // dereferences without a test.
    if (size >= 0 && size < GetSize())
        m_records.resize(size_t(size));
}

namespace {

bool IsSaved(const QuestionRecord& record)
{
    // The name is uppercased because kAuditGlue is in capitals; a name with "Audit-Glue" is left
    // out too.
    return !StartsWithNoCase(record.m_strScript, "AD_") &&
           MakeUpper(record.m_strName).find(kAuditGlue) == std::string::npos;
}

void PutInt(std::string& out, int32_t value)
{
    uint8_t bytes[4];
    StoreLE32(bytes, static_cast<uint32_t>(value));
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

void PutWord(std::string& out, uint16_t value)
{
    uint8_t bytes[2];
    StoreLE16(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 2);
}

void PutString(std::string& out, const std::string& text)
{
    // A NUL inside would end the string early and shift the record.
    out.append(text.c_str());
    out += '\0';
}

void PutList(std::string& out, const std::vector<std::string>& list)
{
    // An empty entry would read back as the end of the list and the rest of the record
    // as the next one; it is an always-false condition, so leaving it out changes
    // nothing.
    for (const std::string& item : list)
        if (!item.empty() && item[0] != '\0')
            PutString(out, item);
    out += '\0';
}

// A record whose strings and lists are all empty takes 47 bytes: 3 for the tag, 28 for the ints, 8
// for the locator, 5 and 3 for the NULs. The page mark-up and the other members not listed here
// are lost, so a decoded record has them empty.
void PutRecord(std::string& out, const QuestionRecord& record)
{
    out.append("PA", 3); // with its NUL
    for (const int value : {record.m_bCompiled, record.m_bStop, record.m_bRevisited, record.m_bClosed, record.m_bBranch,
                            record.m_nHistoryId, record.m_bReopened})
        PutInt(out, value);
    out += static_cast<char>(record.m_locator.moduleIndex);
    out += static_cast<char>(record.m_locator.category);
    PutWord(out, record.m_locator.formId);
    PutWord(out, record.m_locator.copyNumber);
    PutWord(out, record.m_locator.fieldId);
    for (const std::string* text :
         {&record.m_strParent, &record.m_strScript, &record.m_strName, &record.m_strAdvisorScript, &record.m_strForm})
        PutString(out, *text);
    PutList(out, record.m_setFields);
    PutList(out, record.m_nextQuestions);
    PutList(out, record.m_conditions);
}

} // namespace

std::string EncodeQuestionHistory(const CQuestionHistory& history, int maxRecords)
{
    std::vector<const QuestionRecord*> saved;
    for (int i = 0; i < history.GetSize(); ++i)
        if (IsSaved(*history.GetAt(i)))
            saved.push_back(history.GetAt(i));
    if (saved.empty())
        return {};
    // The erase below needs at least 1: with 0 its end would lie past the vector's end.
    if (maxRecords < 1)
        maxRecords = 1;
    // With 5 records and a maximum of 3, entries 1 and 2 go and 0, 3 and 4 stay; with a maximum of
    // 1 only the first stays.
    if (saved.size() > size_t(maxRecords))
        saved.erase(saved.begin() + 1, saved.end() - (maxRecords - 1));
    std::string out;
    for (const QuestionRecord* record : saved)
        PutRecord(out, *record);
    out += '\0';
    return out;
}

int DecodeQuestionHistory(const void* bytes, size_t size, CQuestionHistory& history)
{
    CByteReader reader(bytes, size);
    int count = 0;
    while (reader.Peek() > 0) {
        auto record = std::make_unique<QuestionRecord>();
        std::string tag;
        reader.String(tag); // its value is not tested
        int* const ints[] = {&record->m_bCompiled, &record->m_bStop,      &record->m_bRevisited, &record->m_bClosed,
                             &record->m_bBranch,   &record->m_nHistoryId, &record->m_bReopened};
        for (int* value : ints)
            *value = reader.I32();
        record->m_locator.moduleIndex = reader.U8();
        record->m_locator.category = reader.U8();
        record->m_locator.formId = reader.U16();
        record->m_locator.copyNumber = reader.U16();
        record->m_locator.fieldId = reader.U16();
        for (std::string* text : {&record->m_strParent, &record->m_strScript, &record->m_strName,
                                  &record->m_strAdvisorScript, &record->m_strForm})
            reader.String(*text);
        reader.StringList(record->m_setFields);
        reader.StringList(record->m_nextQuestions);
        reader.StringList(record->m_conditions);
        // One test covers all the reads above; on failure the partly filled record is destroyed
        // here and never enters the history.
        if (!reader.Ok())
            break;
        history.Add(std::move(record));
        ++count;
    }
    return count;
}

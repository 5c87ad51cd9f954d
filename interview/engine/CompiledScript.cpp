/*
 * Finds, reads and writes compiled questions, stored one after another in an entry. A record is a
 * header with its size and twelve string lengths, then the strings without terminators, then four
 * NUL-terminated lists. Searching hops from header to header by the size; parsing then decodes the
 * record at the offset found. CompileTextScript builds such an entry from a text script, one
 * AppendCompiledQuestion for each question.
 */
#include "interview/engine/CompiledScript.h"

#include "core/Bytes.h"
#include "interview/engine/ByteReader.h"
#include "interview/engine/TextScript.h"
#include "platform/system/Text.h"

#include <set>

namespace {

// The values are the positions of the lengths in the header, so their order is part of the stored
// format.
enum Length
{
    kName,
    kNextAudit,
    kAdvisor,
    kHelpId,
    kTaxTip,
    kLHImages,
    kHPImages,
    kWindows,
    kInput,
    kForm,
    kRHControls,
    kText,
    kLengthCount
};

// The order the strings are stored in (TEXT sixth, unlike the header).
constexpr Length kStoredOrder[kLengthCount] = {kName,     kNextAudit, kAdvisor, kHelpId, kTaxTip, kText,
                                               kLHImages, kHPImages,  kWindows, kInput,  kForm,   kRHControls};

// The size covers the whole record, header included.
struct RecordHeader
{
    size_t size = 0;
    size_t lengths[kLengthCount] = {};
};

// Reads and checks a record's header: its size lies between the header's and what is
// left of the entry, and its strings fit inside it.
bool ReadHeader(const uint8_t* data, size_t size, size_t offset, RecordHeader& header)
{
    if (offset >= size)
        return false;
    CByteReader reader(data + offset, size - offset);
    header.size = reader.U16();
    size_t total = kCompiledHeaderSize;
    for (size_t& length : header.lengths) {
        length = reader.U16();
        total += length;
    }
    // A size of at least the header's also makes the search move forward with each record, so it
    // cannot loop on a size of 0.
    return reader.Ok() && header.size >= kCompiledHeaderSize && header.size <= size - offset && total <= header.size;
}

std::string* Field(QuestionRecord& record, Length which)
{
    switch (which) {
    case kName:
        return &record.m_strName;
    case kNextAudit:
        return &record.m_strNextAudit;
    case kAdvisor:
        return &record.m_strAdvisorScript;
    case kHelpId:
        return &record.m_strHelpId;
    case kTaxTip:
        return &record.m_strTaxTip;
    case kLHImages:
        return &record.m_strLHImages;
    case kHPImages:
        return &record.m_strHPImages;
    case kWindows:
        return &record.m_strWindows;
    case kInput:
        return &record.m_strInput;
    case kForm:
        return &record.m_strForm;
    case kRHControls:
        return &record.m_strRHControls;
    case kText:
        return &record.m_strText;
    default:
        return nullptr;
    }
}

const std::string& FieldOf(const QuestionRecord& record, Length which)
{
    // The cast only lets both versions share one switch; nothing is written. kLengthCount must not
    // be passed, since Field returns null for it.
    return *Field(const_cast<QuestionRecord&>(record), which);
}

void DropComments(std::vector<std::string>& list)
{
    // An entry goes when "//" stands anywhere in it, not just at its start.
    std::erase_if(list, [](const std::string& entry) { return entry.find("//") != std::string::npos; });
}

bool AppendString(std::string& out, const std::string& text, const char* what, std::string& error)
{
    // Strings are cut at the first NUL when read, and in a list a NUL ends the entry, so a value
    // holding one would not come back whole.
    if (text.find('\0') != std::string::npos) {
        error = std::string("the ") + what + " holds a NUL byte";
        return false;
    }
    out += text;
    return true;
}

} // namespace

// Compares names without regard to case and returns the offset of the first match. The search ends
// at the first header that fails its check, so records after a damaged one are not found.
size_t FindCompiledQuestion(const void* entry, size_t size, std::string_view name)
{
    if (name.empty() || !entry)
        return kNoCompiledQuestion;
    const auto* data = static_cast<const uint8_t*>(entry);
    const std::string wanted = MakeUpper(name);
    size_t offset = 0;
    RecordHeader header;
    while (ReadHeader(data, size, offset, header)) {
        CByteReader reader(data + offset + kCompiledHeaderSize, header.size - kCompiledHeaderSize);
        // The name is the first string stored, so it can be read without decoding the others.
        if (MakeUpper(reader.FixedString(header.lengths[kName])) == wanted)
            return offset;
        offset += header.size;
    }
    return kNoCompiledQuestion;
}

std::unique_ptr<QuestionRecord> ParseCompiledQuestion(const void* entry, size_t size, size_t offset)
{
    const auto* data = static_cast<const uint8_t*>(entry);
    RecordHeader header;
    if (!entry || !ReadHeader(data, size, offset, header))
        return nullptr;
    for (const size_t length : header.lengths)
        if (length > kMaxCompiledString)
            return nullptr;
    auto record = std::make_unique<QuestionRecord>();
    record->m_bCompiled = 1;
    CByteReader reader(data + offset + kCompiledHeaderSize, header.size - kCompiledHeaderSize);
    // The strings have no separators: each starts where the one before it ended, so they must be
    // read in stored order while their lengths are looked up in header order.
    for (const Length which : kStoredOrder)
        *Field(*record, which) = reader.FixedString(header.lengths[which]);
    std::string& text = record->m_strText;
    // Here "\\n" is a backslash and the letter n, two characters in the stored text. Two spaces
    // replace them, so the text keeps its length.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2))
        text.replace(at, 2, "  ");
    // The lists must be read in the order AppendCompiledQuestion writes them. One that does not
    // end inside the record rejects the whole question.
    if (!reader.StringList(record->m_taxGuideHelpIds) || !reader.StringList(record->m_setFields) ||
        !reader.StringList(record->m_nextQuestions) || !reader.StringList(record->m_conditions))
        return nullptr;
    DropComments(record->m_nextQuestions);
    DropComments(record->m_conditions);
    return record;
}

// Builds the body apart and appends header and body only when everything fits, so a failure leaves
// entry as it was.
bool AppendCompiledQuestion(std::string& entry, const QuestionRecord& question, std::string& error)
{
    std::string body;
    for (const Length which : kStoredOrder) {
        const std::string& text = FieldOf(question, which);
        // ParseCompiledQuestion refuses strings over the same limit, so a longer one could be
        // written but not read.
        if (text.size() > kMaxCompiledString) {
            error = "a value of the question " + question.m_strName + " is longer than 29,999 bytes";
            return false;
        }
        if (!AppendString(body, text, "value", error))
            return false;
    }
    for (const auto* list :
         {&question.m_taxGuideHelpIds, &question.m_setFields, &question.m_nextQuestions, &question.m_conditions}) {
        for (const std::string& item : *list) {
            // An empty entry would end the list early; it is always false anyway.
            if (item.empty())
                continue;
            if (!AppendString(body, item, "list entry", error))
                return false;
            body += '\0';
        }
        // Written for an empty list too, since the reader expects an end for each of the four.
        body += '\0';
    }
    const size_t size = kCompiledHeaderSize + body.size();
    // The size is stored in 16 bits; a larger one would wrap and mislead the step to the next
    // record.
    if (size > 0xFFFF) {
        error = "the question " + question.m_strName + " is larger than a compiled record holds (65,535 bytes)";
        return false;
    }
    uint8_t header[kCompiledHeaderSize];
    StoreLE16(header, static_cast<uint16_t>(size));
    // The lengths go out in enum order, though the body holds the strings in stored order. Twelve
    // lengths after the two size bytes end at byte 26.
    for (int which = 0; which < kLengthCount; ++which)
        StoreLE16(header + 2 + 2 * which, static_cast<uint16_t>(FieldOf(question, Length(which)).size()));
    entry.append(reinterpret_cast<const char*>(header), sizeof header);
    entry += body;
    return true;
}

// After a failure, entry can still hold the questions compiled before the bad one, so it is usable
// only when the result is true.
bool CompileTextScript(std::string_view text, std::string& entry, std::string& error)
{
    entry.clear();
    CTextScript script;
    script.SetText(text);
    std::set<std::string> names;
    std::string line;
    while (script.ReadLine(line)) {
        const std::string key = ScriptLineKey(line);
        if (key == "</SCRIPT>")
            break;
        if (key.find("<NAME>") == std::string::npos)
            continue;
        // The name stands on the line after the tag.
        std::string name;
        script.ReadLine(name);
        name = Trim(name);
        if (name.empty()) {
            error = "a question has no name";
            return false;
        }
        // Upper case, because FindCompiledQuestion ignores case: of "Q1" and "q1" it could only
        // ever find the first.
        if (!names.insert(MakeUpper(name)).second) {
            error = "the question " + name + " is named twice";
            return false;
        }
        script.ReadLine(line); // not examined, as the reader does
        std::unique_ptr<QuestionRecord> question = ParseScriptQuestion(script, true);
        question->m_strName = name;
        if (!AppendCompiledQuestion(entry, *question, error))
            return false;
    }
    if (names.empty()) {
        error = "the script has no questions";
        return false;
    }
    return true;
}

#include "shell/HistoryFile.h"

#include "interview/engine/ByteReader.h"
#include "interview/engine/QuestionRecord.h"
#include "shell/HistoryItem.h"

#include <cstdint>
#include <deque>

namespace {

void PutByte(std::string& out, int value)
{
    out.push_back(static_cast<char>(value & 0xFF));
}

void PutInt(std::string& out, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        PutByte(out, static_cast<int>(bits >> shift));
}

void PutWord(std::string& out, WORD value)
{
    PutByte(out, value);
    PutByte(out, value >> 8);
}

void PutText(std::string& out, const std::string& text)
{
    // A text holds no NUL of its own: the first one ends it when it is read back.
    out.append(text.c_str());
    out.push_back('\0');
}

void PutLocator(std::string& out, const FormLocator& locator)
{
    PutByte(out, locator.moduleIndex);
    PutByte(out, locator.category);
    PutWord(out, locator.formId);
    PutWord(out, locator.copyNumber);
    PutWord(out, locator.fieldId);
}

FormLocator ReadLocator(CByteReader& reader)
{
    FormLocator locator{};
    locator.moduleIndex = reader.U8();
    locator.category = reader.U8();
    locator.formId = reader.U16();
    locator.copyNumber = reader.U16();
    locator.fieldId = reader.U16();
    return locator;
}

bool ReadText(CByteReader& reader, std::string& text)
{
    if (!reader.String(text))
        return false;
    if (text.size() > kMaxHistoryText)
        text.resize(kMaxHistoryText);
    return true;
}

std::unique_ptr<QuestionRecord> ReadPage(CByteReader& reader)
{
    auto record = std::make_unique<QuestionRecord>();
    // The second integer is stored before the first.
    record->m_bCompiled = reader.I32();
    record->m_bStop = reader.I32();
    for (int* value : {&record->m_bRevisited, &record->m_bClosed, &record->m_bBranch, &record->m_nHistoryId,
                       &record->m_bReopened})
        *value = reader.I32();
    record->m_locator = ReadLocator(reader);
    for (std::string* text : {&record->m_strParent, &record->m_strScript, &record->m_strName, &record->m_strForm}) {
        if (!ReadText(reader, *text))
            return nullptr;
    }
    return reader.Ok() ? std::move(record) : nullptr;
}

} // namespace

std::string ReportCaption(int reportId, const std::string& stored)
{
    if (reportId == 1)
        return "Depreciation Summary";
    if (reportId == 2)
        return "Future Year's Depreciation Summary";
    return stored;
}

std::string EncodeNavigationHistory(const std::vector<std::unique_ptr<CHistoryItem>>& history)
{
    std::string out;
    for (const auto& item : history) {
        const BYTE kind = item->GetKind();
        const QuestionRecord* record = item->GetRecord();
        if (kind == CHistoryItem::kQuestion && !record)
            continue;
        if (kind != CHistoryItem::kForm && kind != CHistoryItem::kFormsExplorer && kind != CHistoryItem::kRelatedForm &&
            kind != CHistoryItem::kQuestion && kind != CHistoryItem::kReport)
            continue;
        PutByte(out, kind);
        PutByte(out, item->GetReportId());
        PutText(out, item->GetCaption());
        PutText(out, item->GetModuleName());
        switch (kind) {
        case CHistoryItem::kForm:
        case CHistoryItem::kFormsExplorer:
            PutLocator(out, item->GetLocator());
            break;
        case CHistoryItem::kRelatedForm:
            PutLocator(out, item->GetLocator());
            PutInt(out, item->GetRelation());
            break;
        case CHistoryItem::kQuestion:
            PutInt(out, record->m_bCompiled);
            PutInt(out, record->m_bStop);
            for (int value : {record->m_bRevisited, record->m_bClosed, record->m_bBranch, record->m_nHistoryId,
                              record->m_bReopened})
                PutInt(out, value);
            PutLocator(out, record->m_locator);
            for (const std::string* text : {&record->m_strParent, &record->m_strScript, &record->m_strName,
                                            &record->m_strForm})
                PutText(out, *text);
            break;
        default:
            break;
        }
    }
    PutByte(out, 0);
    return out;
}

std::vector<std::unique_ptr<CHistoryItem>> DecodeNavigationHistory(const void* bytes, size_t size)
{
    CByteReader reader(bytes, size);
    std::deque<std::unique_ptr<CHistoryItem>> items;
    while (reader.Peek() > 0) {
        const BYTE kind = reader.U8();
        const BYTE reportId = reader.U8();
        std::string caption;
        std::string moduleName;
        if (!ReadText(reader, caption) || !ReadText(reader, moduleName))
            break;
        std::unique_ptr<CHistoryItem> item;
        switch (kind) {
        case CHistoryItem::kForm:
        case CHistoryItem::kFormsExplorer: {
            const FormLocator locator = ReadLocator(reader);
            item = std::make_unique<CHistoryItem>(kind, reportId, locator);
            break;
        }
        case CHistoryItem::kRelatedForm: {
            const FormLocator locator = ReadLocator(reader);
            const int relation = reader.I32();
            item = std::make_unique<CHistoryItem>(kind, reportId, locator, relation);
            break;
        }
        case CHistoryItem::kQuestion:
            if (auto record = ReadPage(reader))
                item = std::make_unique<CHistoryItem>(std::move(record));
            break;
        case CHistoryItem::kReport:
            item = std::make_unique<CHistoryItem>(kind, reportId);
            caption = ReportCaption(reportId, caption);
            moduleName.clear();
            break;
        default:
            break; // the size of an unknown record is not known: the list ends here
        }
        if (!item || !reader.Ok())
            break;
        item->SetCaption(caption);
        item->SetModuleName(moduleName);
        items.push_back(std::move(item));
        if (items.size() > static_cast<size_t>(kMaxHistoryEntries))
            items.pop_front();
    }
    return {std::make_move_iterator(items.begin()), std::make_move_iterator(items.end())};
}

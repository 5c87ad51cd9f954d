// Any bytes as the navigation history kept in a return: the reader stays within the
// bytes, keeps at most the newest entries with texts cut to their bound, and what it
// read writes back to an entry that reads back to the same entry.

#include "interview/engine/QuestionRecord.h"
#include "shell/HistoryFile.h"
#include "shell/HistoryItem.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto history = DecodeNavigationHistory(data, size);
    FuzzCheck(history.size() <= static_cast<size_t>(kMaxHistoryEntries));
    for (const auto& item : history) {
        FuzzCheck(item->GetCaption().size() <= kMaxHistoryText && item->GetModuleName().size() <= kMaxHistoryText);
        FuzzCheck(item->GetKind() != CHistoryItem::kQuestion || item->GetRecord() != nullptr);
        if (const QuestionRecord* record = item->GetRecord())
            for (const std::string* text :
                 {&record->m_strParent, &record->m_strScript, &record->m_strName, &record->m_strForm})
                FuzzCheck(text->size() <= kMaxHistoryText);
    }
    const std::string written = EncodeNavigationHistory(history);
    const auto again = DecodeNavigationHistory(written.data(), written.size());
    FuzzCheck(again.size() == history.size());
    FuzzCheck(EncodeNavigationHistory(again) == written);
    return 0;
}

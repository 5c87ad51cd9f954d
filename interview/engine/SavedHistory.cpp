/*
 * Moves the shared question history between memory and its entry in the return file, with the byte
 * format left to QuestionHistory.cpp.
 */
#include "interview/engine/SavedHistory.h"

#include "core/ReturnDataFile.h"
#include "core/SettingsStore.h"
#include "interview/engine/QuestionHistory.h"

#include <string>

BOOL SaveQnAHistory(CReturnDataFile& file)
{
    // The default of 0 sends a missing setting down the same path as an invalid one.
    int maxHistory = Settings().GetSettingInt("DATA", "MAXHISTORY", 0);
    if (maxHistory < 1) {
        maxHistory = kDefaultMaxHistory;
        Settings().WriteSettingInt("DATA", "MAXHISTORY", maxHistory);
    }
    const std::string bytes = EncodeQuestionHistory(theQuestionHistory, maxHistory);
    if (bytes.empty()) {
        file.DeleteEntry(kQuestionHistoryEntry);
        return TRUE;
    }
    return file.AddEntry(kQuestionHistoryEntry, bytes) ? TRUE : FALSE;
}

void LoadQnAHistory(CReturnDataFile& file)
{
    file.DeleteEntry("AppPtrArray");
    file.DeleteEntry("AppF99PtrArray");
    // Must stop at 6: "AppF07PtrArray" is the current entry, read below, and deleting it would
    // lose the saved history.
    for (int year = 0; year <= 6; ++year)
        file.DeleteEntry("AppF0" + std::to_string(year) + "PtrArray");
    for (int year = 0; year <= 7; ++year)
        file.DeleteEntry("AppP0" + std::to_string(year) + "PtrArray");
    std::string bytes;
    if (file.ReadEntry(kQuestionHistoryEntry, bytes))
        DecodeQuestionHistory(bytes.data(), bytes.size(), theQuestionHistory);
}

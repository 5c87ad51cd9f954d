#pragma once
// The question history in the return file: the document writes it into the return
// when the return is saved, and the application reads it back when it is opened
// (entry "AppF07PtrArray", see QuestionHistory.h).

#include "platform/system/Constants.h"

class CReturnDataFile;

// Writes theQuestionHistory, at most DATA/MAXHISTORY records (200, written back to the
// setting when it is missing or below 1). A history with nothing to save removes the
// entry, so that an old history is never read back. FALSE when the entry could not
// be stored.
BOOL SaveQnAHistory(CReturnDataFile& file);
// Appends the saved records to theQuestionHistory, after deleting the entries of
// earlier years' histories.
void LoadQnAHistory(CReturnDataFile& file);

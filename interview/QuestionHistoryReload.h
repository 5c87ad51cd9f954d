#pragma once
// The question history that goes with the open return: emptied for a new return or
// before a return opens, and read back from the return that opened in place of the
// one held. Its records are the pages the interview view shows, so the view lets go of
// its page first and, once the return's data is there, shows the first page again.

class CReturnDataFile;

void ResetQuestionHistory();
void ReloadQuestionHistory(CReturnDataFile& file);

#include "online/EFileLog.h"

#include "core/LogFile.h"

void WriteEFileLog(uint32_t type, const std::string& text)
{
    // A log object a line, so the file is closed between the flow's steps.
    CLogFile log(kLogEFile, "ef.log");
    log.Write(type, text);
}

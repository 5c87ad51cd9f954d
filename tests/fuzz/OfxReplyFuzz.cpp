// Any bytes as a reply of the download services: the OFX normaliser, the W-2 reader and
// the capital-gains reader stay within the bytes, keep each group at twelve entries and
// every value within its field's length, and never give W-2s or sales together with a
// service error.

#include "online/CapitalGainsReply.h"
#include "online/OfxText.h"
#include "online/W2Reply.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)NormaliseOfxReply(bytes);
    int year = 0, month = 0, day = 0;
    if (ParseOfxDate(bytes, year, month, day))
        FuzzCheck(year <= 9999 && month <= 99 && day <= 99);

    const W2Reply reply = ReadW2Reply(bytes);
    FuzzCheck(!reply.serviceError || reply.records.empty());
    for (const W2Record& w2 : reply.records) {
        FuzzCheck(w2.box12.size() <= W2Record::kMaxEntries && w2.box14.size() <= W2Record::kMaxEntries &&
              w2.states.size() <= W2Record::kMaxEntries && w2.locals.size() <= W2Record::kMaxEntries);
        FuzzCheck(w2.employeeSsn.size() <= 9 && w2.employerEin.size() <= 10 && w2.employerName1.size() <= 35 &&
              w2.wages.size() <= 10 && w2.statutory.size() == 1);
        FuzzCheck(CopiesNeeded(w2) >= 1 && CopiesNeeded(w2) <= 3);
    }

    const CapitalGainsReply gains = ReadCapitalGainsReply(bytes);
    FuzzCheck(!(gains.loginAgain && gains.serviceError));
    FuzzCheck(gains.records.empty() || (!gains.loginAgain && !gains.serviceError));
    for (const auto& sale : gains.records)
        FuzzCheck(sale && sale->description.size() <= 14 && sale->longShort.size() <= 99 && sale->soldMonth <= 99);
    return 0;
}

// The layout compiler over any text: it may refuse it, but never crash, and what it
// compiles is a sequence of whole records, beginning with the header, that the
// program's readers walk to its last byte and read on a usable page count.

#include "tools/LayoutCompiler.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    CompiledLayout layout;
    std::string error;
    if (!CompileLayout(source, layout, error)) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const std::string& records = layout.records;
    if (records.empty() || uint8_t(records[0]) != kLayoutHeader)
        std::abort();
    size_t at = 0;
    while (at < records.size()) {
        const size_t record = LayoutRecordSize(records, at);
        if (record == 0)
            std::abort();
        at += record;
    }
    // What the compiler accepts the reader takes whole, on a page count a print can use.
    const FormLayout read = ReadFormLayout(records);
    if (read.IsEmpty() || read.PageCount() < 1 || read.PageCount() > kLayoutMaxPages)
        std::abort();
    return 0;
}

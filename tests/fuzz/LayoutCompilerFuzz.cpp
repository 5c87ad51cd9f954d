// The layout compiler over any text: it may refuse it, but never crash, and what it
// compiles is a sequence of whole records, beginning with the header, that the
// program's readers walk to its last byte.

#include "tools/LayoutCompiler.h"

#include <cstdlib>
#include <string>

namespace {

size_t RecordSize(const std::string& layout, size_t at)
{
    switch (uint8_t(layout[at])) {
    case kLayoutHeader: return kLayoutHeaderSize;
    case kLayoutText:
        return at + kLayoutTextFixedSize <= layout.size()
                   ? kLayoutTextFixedSize + (uint8_t(layout[at + 37]) | uint8_t(layout[at + 38]) << 8)
                   : 0;
    case kLayoutEntry: return kLayoutEntrySize;
    case kLayoutLine: return kLayoutLineSize;
    case kLayoutRadio: return kLayoutRadioSize;
    case kLayoutCheck: return kLayoutCheckSize;
    case kLayoutChoice: return kLayoutChoiceSize;
    case kLayoutShape: return kLayoutShapeSize;
    case kLayoutHidden: return kLayoutHiddenSize;
    default: return 0;
    }
}

} // namespace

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
        const size_t record = RecordSize(records, at);
        if (record == 0 || record > records.size() - at)
            std::abort();
        at += record;
    }
    return 0;
}

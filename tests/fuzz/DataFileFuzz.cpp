// The container reader over any bytes: the disk reader opens them and reads every
// entry, and the image parser takes them as a return's plain image. Whatever they hold,
// neither may crash, read outside the bytes or allocate beyond them; an image that
// parses must write back to an image that parses to the same entries.

#include "core/DataFile.h"
#include "core/ReturnDataFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDataFile archive;
    if (archive.Open(FuzzInputFile(data, size)) == 1) {
        for (int i = 0; i < archive.GetEntryCount(); ++i) {
            std::string name, bytes;
            archive.GetEntryName(name, i);
            if (archive.ReadEntry(name, bytes) && bytes.size() != static_cast<size_t>(archive.GetEntrySize(name)))
                std::abort();
        }
    }
    archive.Close();

    CReturnDataFile image;
    if (image.ReadHeader(data, size) && image.ParseImage(data, size)) {
        const std::string written = image.BuildImage();
        CReturnDataFile again;
        const auto* bytes = reinterpret_cast<const uint8_t*>(written.data());
        if (!again.ReadHeader(bytes, written.size()) || !again.ParseImage(bytes, written.size()) ||
            again.GetEntryCount() != image.GetEntryCount() || again.BuildImage() != written)
            std::abort();
    }
    return 0;
}

// Any bytes as a .bmp file and as a packed DIB: loading either succeeds with a
// picture of a sane size or fails with a reason, never reads out of bounds.

#include "platform/draw/Bitmap.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBitmap file;
    if (file.LoadFromBmpBytes(data, size)) {
        if (file.Width() <= 0 || file.Height() <= 0)
            std::abort();
        file.GetPackedDib();
    } else if (file.LoadError().empty()) {
        std::abort();
    }
    CBitmap dib;
    if (dib.LoadFromPackedDib(data, size))
        dib.GetPixel(dib.Width() - 1, dib.Height() - 1);
    return 0;
}

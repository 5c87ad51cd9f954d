// The return-file loader over any bytes. The first byte chooses the form: even, the
// rest is a whole file as it would be on disk; odd, the rest is a plain image that is
// first compressed and enciphered as a save would, so that the fuzzer reaches the image
// parser behind the cipher; with bit 2 set as well, the next four bytes then replace
// the prefix's declared length. No input may crash, overflow or allocate without bound.

#include "core/ReturnDataFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    CReturnDataFile file;
    if (!(mode & 1)) {
        file.LoadFileBytes(data, size);
        return 0;
    }
    std::string declared;
    if ((mode & 2) && size >= 4) {
        declared.assign(reinterpret_cast<const char*>(data), 4);
        data += 4;
        size -= 4;
    }
    std::string encoded;
    if (!CReturnDataFile::EncodeImage(std::string(reinterpret_cast<const char*>(data), size), encoded))
        std::abort();
    if (!declared.empty())
        std::memcpy(encoded.data() + 80, declared.data(), 4);
    const int result = file.LoadFileBytes(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size());
    // A plain image that the parser takes must load the same behind the cipher.
    CReturnDataFile plain;
    if (declared.empty() && plain.ReadHeader(data, size) && plain.ParseImage(data, size) && result != 1)
        std::abort();
    return 0;
}

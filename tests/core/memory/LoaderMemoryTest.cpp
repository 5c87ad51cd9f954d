// How much memory the container readers take for hostile files. This program counts
// every byte the C++ allocation operators hand out (and can refuse them past a limit),
// so it runs on its own: what it measures would mean nothing among the other tests,
// and its limit must not reach them. The sanitizers' address reservations do not
// count; only what the readers ask for does.

#include "core/Bytes.h"
#include "core/DataFile.h"
#include "core/ReturnDataFile.h"
#include "platform/system/File.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <malloc.h>
#include <new>
#include <string>
#include <utility>

namespace {

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};
std::atomic<size_t> g_limit{std::numeric_limits<size_t>::max()};

void* Counted(void* block)
{
    if (!block)
        throw std::bad_alloc();
    const size_t size = malloc_usable_size(block);
    const size_t live = g_live += size;
    if (live > g_limit) {
        g_live -= size;
        std::free(block);
        throw std::bad_alloc();
    }
    for (size_t peak = g_peak; live > peak && !g_peak.compare_exchange_weak(peak, live);) {
    }
    return block;
}

void Release(void* block) noexcept
{
    if (!block)
        return;
    g_live -= malloc_usable_size(block);
    std::free(block);
}

void* Aligned(size_t size, std::align_val_t alignment)
{
    const size_t align = static_cast<size_t>(alignment);
    return Counted(std::aligned_alloc(align, (size + align - 1) / align * align));
}

// Measures the allocations of one piece of work: the peak of the bytes held beyond
// those held when it starts, with at most limit more bytes allowed.
class CAllocationMeter
{
public:
    explicit CAllocationMeter(size_t limit = std::numeric_limits<size_t>::max()) : m_base(g_live)
    {
        g_peak = m_base;
        g_limit = limit == std::numeric_limits<size_t>::max() ? limit : m_base + limit;
    }
    ~CAllocationMeter() { g_limit = std::numeric_limits<size_t>::max(); }
    size_t Peak() const { return g_peak - m_base; }

private:
    size_t m_base;
};

constexpr size_t kMB = size_t(1) << 20;

// A version-20 container image: the header with the count given, then the names, then
// whatever follows.
std::string Image(int32_t count, const std::string& names, const std::string& rest = {})
{
    std::string image(111, '\0');
    std::memcpy(image.data(), kDataFileSignature, kDataFileSignatureLength);
    auto* p = reinterpret_cast<uint8_t*>(image.data());
    StoreLE32(p + 100, kDataFileVersion20);
    StoreLE32(p + 104, static_cast<uint32_t>(count));
    StoreLE16(p + 108, 1);
    return image + names + rest;
}

// n one-letter names, each with its NUL.
std::string ShortNames(size_t n)
{
    std::string names(2 * n, '\0');
    for (size_t i = 0; i < names.size(); i += 2)
        names[i] = 'A';
    return names;
}

std::string WriteFile(const std::string& name, const std::string& bytes)
{
    const std::string path = TestPath(name);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::typeBinary));
    EXPECT_TRUE(file.Write(bytes.data(), bytes.size()));
    return path;
}

} // namespace

void* operator new(size_t size)
{
    return Counted(std::malloc(size ? size : 1));
}
void* operator new[](size_t size)
{
    return Counted(std::malloc(size ? size : 1));
}
void* operator new(size_t size, std::align_val_t alignment)
{
    return Aligned(size ? size : 1, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return Aligned(size ? size : 1, alignment);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    Release(block);
}

// 64 MB of one-letter names, made once for the tests that read them.
const std::string& HugeNameTable()
{
    static const std::string table = ShortNames(32 * kMB);
    return table;
}

// Opens a file as a return under a limit of 512 MB more; the result and the peak.
std::pair<int, size_t> OpenReturn(CReturnDataFile& file, const std::string& path)
{
    CAllocationMeter meter(512 * kMB);
    const int result = file.Open(path);
    return {result, meter.Peak()};
}

// A return whose name table is 64 MB of one-letter names is refused as a bad directory
// with little more memory than the image itself, whether it is stored enciphered (where
// such a table takes a file of some 65 KB) or plain, and whatever count it claims:
// before any name is kept, the count, the names and the directory are checked against
// the image.
TEST(LoaderMemory, AHugeNameTableInAReturnIsRefusedWithinItsSize)
{
    const size_t names = HugeNameTable().size() / 2;
    std::string image = Image(int32_t(names / 8), HugeNameTable(), std::string(1, '\0'));
    std::string enciphered;
    ASSERT_TRUE(CReturnDataFile::EncodeImage(image, enciphered));
    EXPECT_LT(enciphered.size(), 100 * 1024);
    struct Case
    {
        const char* what;
        const std::string* file;
        int32_t count;
    };
    for (const Case& c : {Case{"enciphered, a count the image could hold", &enciphered, 0},
                          Case{"plain, a count the image could hold", &image, int32_t(names / 8)},
                          Case{"plain, a count of every name", &image, int32_t(names)}}) {
        SCOPED_TRACE(c.what);
        if (c.file == &image)
            StoreLE32(reinterpret_cast<uint8_t*>(image.data()) + 104, static_cast<uint32_t>(c.count));
        const std::string path = WriteFile("names.bx7", *c.file);
        CReturnDataFile loaded;
        const auto [result, peak] = OpenReturn(loaded, path);
        EXPECT_EQ(result, -3) << loaded.GetLastError();
        EXPECT_EQ(loaded.GetEntryCount(), 0);
        // The file, the image and, while it is expanded, its growing buffer.
        EXPECT_LT(peak, 3 * image.size() + kMB);
    }
}

// The archive reader streams the name table: 64 MB of names cost it next to nothing.
TEST(LoaderMemory, AHugeNameTableInAnArchiveIsReadWithoutKeepingIt)
{
    const size_t names = HugeNameTable().size() / 2;
    const std::string path = WriteFile("names.dat", Image(int32_t(names), HugeNameTable(), std::string(1, '\0')));
    CDataFile file;
    int result = 0;
    size_t peak = 0;
    {
        CAllocationMeter meter(512 * kMB);
        result = file.Open(path);
        peak = meter.Peak();
    }
    // No directory record is whole, so there are no entries.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(file.GetEntryCount(), 0);
    EXPECT_LT(peak, 4 * kMB);
    file.Close();
}

// When memory does run out while a return or an archive is read, the read fails as a
// damaged file (-4) with nothing kept, and the program goes on.
TEST(LoaderMemory, RunningOutOfMemoryIsADamagedFile)
{
    const size_t entries = 200'000;
    std::string names;
    for (size_t i = 0; i < entries; ++i)
        names += "E" + std::to_string(i) + '\0';
    names += '\0';
    const size_t directoryStart = 111 + names.size();
    std::string directory;
    for (size_t i = 0; i < entries; ++i) {
        uint8_t record[8];
        StoreLE32(record, static_cast<uint32_t>(directoryStart + 8 * entries));
        StoreLE32(record + 4, 0);
        directory.append(reinterpret_cast<const char*>(record), 8);
    }
    const std::string image = Image(int32_t(entries), names, directory);
    const std::string path = WriteFile("many.bx7", image);

    CReturnDataFile loaded;
    {
        CAllocationMeter meter(image.size() + 2 * kMB); // the file, and not the entries
        EXPECT_EQ(loaded.Open(path), -4);
    }
    EXPECT_EQ(loaded.GetLastError(), "out of memory");
    EXPECT_EQ(loaded.GetEntryCount(), 0);
    loaded.Close();
    EXPECT_EQ(loaded.Open(path), 1);
    EXPECT_EQ(loaded.GetEntryCount(), int(entries));
    loaded.Close();

    CDataFile archive;
    {
        CAllocationMeter meter(2 * kMB);
        EXPECT_EQ(archive.Open(path), -4);
    }
    EXPECT_EQ(archive.GetEntryCount(), 0);
    archive.Close();
}

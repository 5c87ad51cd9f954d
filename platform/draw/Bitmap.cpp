#include "platform/draw/Bitmap.h"

#include "platform/draw/DCInternal.h"
#include "platform/system/File.h"
#include "platform/system/Path.h"
#include "platform/system/QtPath.h"
#include "platform/system/Text.h"

#include <QImage>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Pictures larger than this are refused as damaged: no bitmap of the system comes near.
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;
constexpr int kMaxSide = 32768;

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(U32(p));
}

void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// Value of a channel under a bit mask, scaled to 0..255.
int MaskedChannel(uint32_t pixel, uint32_t mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const uint32_t max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

// Where a packed DIB's pixels lie and how to read them, from its header.
struct DibLayout
{
    int width = 0;
    int rows = 0;
    int bpp = 0;
    bool topDown = false;
    size_t stride = 0; // bytes a row, padded to four
    size_t start = 0;  // where the first row lies from the start of the DIB
    uint32_t masks[3] = {0, 0, 0};
    QVector<QRgb> table;
};

// Reads a packed DIB's header and colour table from the first `available` bytes of a
// DIB of `size` bytes; bitsOffset, when not 0, is where the pixel rows start (from a
// file header). Every read is checked against what is there, and the rows must lie
// within size.
bool ReadDibLayout(const uint8_t* p, size_t available, size_t size, size_t bitsOffset, DibLayout& layout,
                   std::string& error)
{
    if (available < 12) {
        error = "the bitmap header is cut short";
        return false;
    }
    const uint32_t headerSize = U32(p);
    int width = 0, height = 0, planes = 1, bpp = 0;
    uint32_t compression = BI_RGB, colorsUsed = 0;
    size_t tableEntrySize = 4;
    size_t afterHeader = headerSize;
    uint32_t* masks = layout.masks;
    if (headerSize == 12) {
        width = U16(p + 4);
        height = static_cast<int16_t>(U16(p + 6));
        planes = U16(p + 8);
        bpp = U16(p + 10);
        tableEntrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && available >= headerSize) {
        width = I32(p + 4);
        height = I32(p + 8);
        planes = U16(p + 12);
        bpp = U16(p + 14);
        compression = U32(p + 16);
        colorsUsed = U32(p + 32);
        if (compression == BI_BITFIELDS) {
            if (headerSize >= 52) {
                for (int i = 0; i < 3; ++i)
                    masks[i] = U32(p + 40 + 4 * i);
            } else {
                if (available < 52) {
                    error = "the bitmap's colour masks are missing";
                    return false;
                }
                for (int i = 0; i < 3; ++i)
                    masks[i] = U32(p + 40 + 4 * i);
                afterHeader += 12;
            }
        }
    } else {
        error = "the bitmap header is not one this program reads";
        return false;
    }
    // The rows in 64 bits: the most negative height has no positive int.
    const int64_t rowCount = height < 0 ? -static_cast<int64_t>(height) : height;
    if (planes != 1 || width <= 0 || rowCount == 0 || width > kMaxSide || rowCount > kMaxSide ||
        static_cast<int64_t>(width) * rowCount > kMaxPixels) {
        error = "the bitmap's size is not valid";
        return false;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        error = "the bitmap has an unsupported depth of " + std::to_string(bpp) + " bits";
        return false;
    }
    if (compression == BI_BITFIELDS && bpp != 16 && bpp != 32) {
        error = "the bitmap's colour masks do not match its depth";
        return false;
    }
    if (compression != BI_RGB && compression != BI_BITFIELDS) {
        error = "compressed bitmaps are not supported";
        return false;
    }
    if (compression == BI_RGB && bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (compression == BI_RGB && bpp == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }

    QVector<QRgb>& table = layout.table;
    table.clear();
    if (bpp <= 8) {
        size_t count = colorsUsed ? colorsUsed : (size_t{1} << bpp);
        if (count > (size_t{1} << bpp)) {
            error = "the bitmap's colour table is too long";
            return false;
        }
        if (afterHeader + count * tableEntrySize > available) {
            error = "the bitmap's colour table is cut short";
            return false;
        }
        table.reserve(1 << bpp);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* e = p + afterHeader + i * tableEntrySize;
            table.push_back(qRgb(e[2], e[1], e[0]));
        }
        afterHeader += count * tableEntrySize;
        while (table.size() < (1 << bpp))
            table.push_back(qRgb(0, 0, 0));
    } else if (colorsUsed && colorsUsed < 65536) {
        afterHeader += colorsUsed * tableEntrySize; // an optional table a true-colour DIB may carry
    }
    const size_t start = bitsOffset ? bitsOffset : afterHeader;
    const int rows = static_cast<int>(rowCount);
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    if (start > size || stride * rows > size - start) {
        error = "the bitmap's pixels are cut short";
        return false;
    }
    layout.width = width;
    layout.rows = rows;
    layout.bpp = bpp;
    layout.topDown = height < 0;
    layout.stride = stride;
    layout.start = start;
    return true;
}

// The pixels of a DIB whose layout was read (and checked against its size) already.
QImage DecodeDibPixels(const uint8_t* p, const DibLayout& layout)
{
    const int width = layout.width, rows = layout.rows, bpp = layout.bpp;
    const size_t stride = layout.stride;
    const bool topDown = layout.topDown;
    const uint8_t* bits = p + layout.start;
    // The rows are written through the picture's own pointer (one detach check for the
    // whole picture); 8- and 24-bit rows, nearly all of the skin, go in one tight pass.
    QImage image;
    if (bpp <= 8) {
        image = QImage(width, rows, QImage::Format_Indexed8);
        image.setColorTable(layout.table);
        uchar* out = image.bits();
        const qsizetype outStride = image.bytesPerLine();
        for (int y = 0; y < rows; ++y) {
            const uint8_t* src = bits + stride * (topDown ? y : rows - 1 - y);
            uchar* dst = out + outStride * y;
            if (bpp == 8) {
                std::memcpy(dst, src, static_cast<size_t>(width));
                continue;
            }
            for (int x = 0; x < width; ++x) {
                const int index =
                    bpp == 4 ? (src[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F : (src[x / 8] >> (7 - (x & 7))) & 1;
                dst[x] = static_cast<uchar>(index);
            }
        }
    } else {
        image = QImage(width, rows, QImage::Format_RGB32);
        uchar* out = image.bits();
        const qsizetype outStride = image.bytesPerLine();
        for (int y = 0; y < rows; ++y) {
            const uint8_t* src = bits + stride * (topDown ? y : rows - 1 - y);
            QRgb* dst = reinterpret_cast<QRgb*>(out + outStride * y);
            if (bpp == 24) {
                for (QRgb* end = dst + width; dst != end; ++dst, src += 3)
                    *dst = 0xFF000000u | (QRgb{src[2]} << 16) | (QRgb{src[1]} << 8) | src[0];
                continue;
            }
            for (int x = 0; x < width; ++x) {
                const uint32_t v = bpp == 16 ? U16(src + 2 * x) : U32(src + 4 * x);
                dst[x] = qRgb(MaskedChannel(v, layout.masks[0]), MaskedChannel(v, layout.masks[1]),
                              MaskedChannel(v, layout.masks[2]));
            }
        }
    }
    return image;
}

// Decodes a packed DIB; bitsOffset, when not 0, is where the pixel rows start (from a
// file header).
bool DecodeDib(const uint8_t* p, size_t size, size_t bitsOffset, QImage& image, int& bpp, std::string& error)
{
    DibLayout layout;
    if (!ReadDibLayout(p, size, size, bitsOffset, layout, error))
        return false;
    image = DecodeDibPixels(p, layout);
    bpp = layout.bpp;
    return true;
}

// The layout of a .bmp file image (file header first) or of a packed DIB, of which the
// first `available` of `size` bytes are at p; dib is where the DIB starts in them.
bool ReadResourceLayout(const uint8_t* p, size_t available, size_t size, DibLayout& layout, size_t& dib,
                        std::string& error)
{
    if (available >= 2 && p[0] == 'B' && p[1] == 'M') {
        if (available < 14 + 12) {
            error = "the file is not a bitmap";
            return false;
        }
        const uint32_t offBits = U32(p + 10);
        dib = 14;
        const size_t bitsOffset = offBits > 14 && offBits < size ? offBits - 14 : 0;
        return ReadDibLayout(p + 14, available - 14, size - 14, bitsOffset, layout, error);
    }
    dib = 0;
    return ReadDibLayout(p, available, size, 0, layout, error);
}

// The most of a picture's file its header and colour table can take (a file header, the
// largest DIB header, colour masks, 256 colours).
constexpr size_t kLayoutBytes = 14 + 124 + 12 + 256 * 4;

std::atomic<int> g_resourceDecodes{0};
std::atomic<void (*)()> g_beforeDecode{nullptr};

// Up to `limit` bytes from the start of a picture of the program's resource folder (at
// most kLayoutBytes; 0: all of it) into bytes, and the file's size. The files are the
// program's own, only read: they need none of CFile's bookkeeping (locks held, the full
// path), and the buffer is not cleared before it is read into.
bool ReadResourceFile(const std::string& path, size_t limit, std::unique_ptr<uint8_t[]>& bytes, size_t& read,
                      size_t& size, std::string& error)
{
    const auto fail = [&](int fd) {
        error = "Unable to read \"" + path + "\": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(fd);
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        return fail(fd);
    if (!S_ISREG(st.st_mode) || st.st_size > (int64_t{1} << 30)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EFBIG;
        return fail(fd);
    }
    size = static_cast<size_t>(st.st_size);
    const size_t want = limit ? std::min(limit, size) : size;
    bytes.reset(new uint8_t[std::max<size_t>(want, 1)]);
    read = 0;
    while (read < want) {
        const ssize_t n = ::read(fd, bytes.get() + read, want - read);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(fd);
        if (n == 0)
            break;
        read += static_cast<size_t>(n);
    }
    ::close(fd);
    return true;
}

// One bitmap resource's picture. A bitmap loaded from the resource needs only its size
// and depth until it is drawn or its pixels read: the header is read when the first
// bitmap is loaded, the pixels are decoded when the first bitmap needs them, once, and
// every bitmap shares them until one is painted into (QImage copies them then). The
// skin's strips hold rows the first window never shows and buttons of panes not shown
// yet: those are not decoded at start-up.
class ResourcePicture
{
public:
    ResourcePicture(std::vector<uint8_t> bytes, std::string path) : m_bytes(std::move(bytes)), m_path(std::move(path))
    {
    }

    // The file read when the picture is needed ("" for a picture of bytes).
    const std::string& Path() const { return m_path; }

    // Reads the header once; false (and why) when the picture cannot be read or its
    // header does not describe what follows it.
    bool Examine(std::string& error)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_examined)
            return true;
        DibLayout layout;
        size_t dib = 0;
        if (!m_path.empty() && m_bytes.empty()) {
            std::unique_ptr<uint8_t[]> head;
            size_t read = 0, size = 0;
            if (!ReadResourceFile(m_path, kLayoutBytes, head, read, size, error) ||
                !ReadResourceLayout(head.get(), read, size, layout, dib, error))
                return false;
        } else if (!ReadResourceLayout(m_bytes.data(), m_bytes.size(), m_bytes.size(), layout, dib, error)) {
            return false;
        }
        m_width = layout.width;
        m_height = layout.rows;
        m_bitsPerPixel = layout.bpp;
        m_table = std::move(layout.table);
        m_examined = true;
        return true;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    // The colour table of a picture of up to 256 colours, as the header has it (the
    // decoded picture's own): read without the pixels.
    const QVector<QRgb>& ColorTable() const { return m_table; }

    // The pixels, decoded on the first call (after Examine). A file changed since its
    // header was read so that it no longer reads gives a black picture of the size read.
    QImage Pixels()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_decoded.isNull())
            return m_decoded;
        if (const auto hook = g_beforeDecode.load())
            hook();
        std::unique_ptr<uint8_t[]> fileBytes;
        size_t read = 0, fileSize = 0;
        std::string error;
        const bool fromFile = !m_path.empty() && m_bytes.empty();
        if (!fromFile || ReadResourceFile(m_path, 0, fileBytes, read, fileSize, error)) {
            const uint8_t* b = fromFile ? fileBytes.get() : m_bytes.data();
            const size_t size = fromFile ? read : m_bytes.size();
            DibLayout layout;
            size_t dib = 0;
            if (ReadResourceLayout(b, size, size, layout, dib, error) && layout.width == m_width &&
                layout.rows == m_height && layout.bpp == m_bitsPerPixel)
                m_decoded = DecodeDibPixels(b + dib, layout);
        }
        if (m_decoded.isNull()) {
            m_decoded = QImage(m_width, m_height, m_bitsPerPixel <= 8 ? QImage::Format_Indexed8 : QImage::Format_RGB32);
            if (m_bitsPerPixel <= 8)
                m_decoded.setColorTable(QVector<QRgb>(1 << m_bitsPerPixel, qRgb(0, 0, 0)));
            m_decoded.fill(0);
        }
        // Only the decoded picture is kept.
        std::vector<uint8_t>().swap(m_bytes);
        ++g_resourceDecodes;
        return m_decoded;
    }

private:
    std::mutex m_mutex;
    std::vector<uint8_t> m_bytes;
    std::string m_path;
    bool m_examined = false;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    QVector<QRgb> m_table;
    QImage m_decoded;
};

// A resource's picture is kept once read, so that a page that loads and frees the same
// button pictures over and over neither reads nor decodes them again.
struct ResourceEntry
{
    std::shared_ptr<ResourcePicture> picture;
};

struct ResourceTable
{
    std::map<int, ResourceEntry> numbers;
    std::map<std::string, ResourceEntry> names; // upper-cased
};

ResourceTable& Resources()
{
    static ResourceTable table;
    return table;
}

ResourceEntry* FindResource(const ResourceId& id)
{
    ResourceTable& t = Resources();
    if (id.IsNumber()) {
        auto it = t.numbers.find(id.number);
        return it == t.numbers.end() ? nullptr : &it->second;
    }
    auto it = t.names.find(MakeUpper(id.name));
    return it == t.names.end() ? nullptr : &it->second;
}

void AddResource(const ResourceId& id, ResourceEntry entry)
{
    if (id.IsNumber())
        Resources().numbers[id.number] = std::move(entry);
    else
        Resources().names[MakeUpper(id.name)] = std::move(entry);
}

// Decodes pictures on a thread of its own while it is on: the start turns it on before
// its first window loads the pictures of its buttons and bars and off once that window
// is drawn, so that the pixels the first paint needs are decoded while the main thread
// builds the window and waits for the display, not in the paint. A picture the paint
// reaches first is decoded there as before (the picture's lock makes the other wait).
// Only pictures loaded while it is on are decoded: the others wait to be drawn.
class AheadDecoder
{
public:
    ~AheadDecoder()
    {
        SetOn(false);
        if (m_ending.joinable())
            m_ending.join();
    }

    // Off does not wait for the thread: it ends once the picture in hand is decoded, and
    // the start, back at its window (keys typed as it appeared wait), is not held up by
    // a thread the busy machine has not run yet. It is joined when the decoding comes on
    // again, or at the end.
    void SetOn(bool on)
    {
        std::thread ended;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (on == m_on)
                return;
            m_on = on;
            if (!on) {
                m_queue.clear(); // what nothing drew yet waits to be drawn
                // The thread of this turn ends, even when the decoding comes on again
                // before it wakes: turning on waits for it.
                ++m_turn;
                m_ending = std::move(m_thread);
            } else {
                ended = std::move(m_ending);
            }
        }
        m_wake.notify_all();
        if (ended.joinable())
            ended.join();
    }

    void Add(std::shared_ptr<ResourcePicture> picture)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_on)
                return;
            m_queue.push_back(std::move(picture));
            if (!m_thread.joinable())
                m_thread = std::thread([this, turn = m_turn] { Run(turn); });
        }
        m_wake.notify_one();
    }

private:
    void Run(uint64_t turn)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this, turn] { return m_turn != turn || !m_queue.empty(); });
            if (m_turn != turn)
                return;
            std::shared_ptr<ResourcePicture> picture = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            (void)picture->Pixels();
            picture.reset();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<ResourcePicture>> m_queue;
    bool m_on = false;
    uint64_t m_turn = 0; // how many times the decoding went off
    std::thread m_thread;
    std::thread m_ending; // turned off, finishing the picture in hand
};

AheadDecoder& TheAheadDecoder()
{
    static AheadDecoder decoder;
    return decoder;
}

// The entry of count colours (colorAt(i) gives each) nearest to c.
template <typename ColorAt>
int NearestIndexOf(int count, ColorAt colorAt, QRgb c)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < count; ++i) {
        const QRgb t = colorAt(i);
        const int dr = qRed(t) - qRed(c), dg = qGreen(t) - qGreen(c), db = qBlue(t) - qBlue(c);
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int NearestIndex(const QVector<QRgb>& table, QRgb c)
{
    return NearestIndexOf(static_cast<int>(table.size()), [&table](int i) { return table[i]; }, c);
}

} // namespace

struct CBitmap::Impl
{
    std::shared_ptr<QImage> image; // RGB32 or Indexed8
    // A resource's picture whose pixels this bitmap has not needed yet (image is null).
    std::shared_ptr<ResourcePicture> pending;
    int bitsPerPixel = 0; // the depth the picture was made or loaded with

    // The pixels, decoded now if they were pending; null when there is no picture.
    QImage* Image()
    {
        if (pending) {
            image = std::make_shared<QImage>(pending->Pixels());
            pending.reset();
        }
        return image.get();
    }
    void Set(std::shared_ptr<QImage> picture, int bpp)
    {
        image = std::move(picture);
        pending.reset();
        bitsPerPixel = bpp;
    }
};

// ---- ResourceId ----

ResourceId::ResourceId(const char* text) : ResourceId(std::string_view(text ? text : "")) {}

ResourceId::ResourceId(std::string_view text)
{
    if (text.size() > 1 && text[0] == '#' && text.find_first_not_of("0123456789", 1) == std::string_view::npos &&
        text.size() < 10) {
        number = std::stoi(std::string(text.substr(1)));
        return;
    }
    name = std::string(text);
}

std::string ResourceId::ToString() const
{
    return IsNumber() ? "#" + std::to_string(number) : name;
}

// ---- CBitmap ----

CBitmap::CBitmap() : m_impl(std::make_unique<Impl>()) {}
CBitmap::~CBitmap() = default;

CBitmap::CBitmap(const CBitmap& other) : m_impl(std::make_unique<Impl>())
{
    *this = other;
}

CBitmap& CBitmap::operator=(const CBitmap& other)
{
    if (this != &other) {
        // A deep copy: the original may be a context's target, painted into in place.
        // A resource's picture not decoded yet is nobody's target: the copy shares it.
        m_impl->image = other.m_impl->image ? std::make_shared<QImage>(other.m_impl->image->copy()) : nullptr;
        m_impl->pending = other.m_impl->pending;
        m_impl->bitsPerPixel = other.m_impl->bitsPerPixel;
    }
    return *this;
}

CBitmap::CBitmap(CBitmap&& other) noexcept : m_impl(std::move(other.m_impl)), m_error(std::move(other.m_error))
{
    other.m_impl = std::make_unique<Impl>();
}

CBitmap& CBitmap::operator=(CBitmap&& other) noexcept
{
    if (this != &other) {
        m_impl = std::move(other.m_impl);
        m_error = std::move(other.m_error);
        other.m_impl = std::make_unique<Impl>();
    }
    return *this;
}

bool CBitmap::IsCreated() const
{
    return m_impl->pending || (m_impl->image && !m_impl->image->isNull());
}

bool CBitmap::DeleteObject()
{
    if (!IsCreated())
        return false;
    m_impl->Set(nullptr, 0);
    return true;
}

bool CBitmap::LoadFromPackedDib(const void* data, size_t size)
{
    QImage image;
    int bpp = 0;
    m_error.clear();
    if (!data || !DecodeDib(static_cast<const uint8_t*>(data), size, 0, image, bpp, m_error))
        return false;
    m_impl->Set(std::make_shared<QImage>(std::move(image)), bpp);
    return true;
}

bool CBitmap::LoadFromBmpBytes(const void* data, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_error.clear();
    if (!p || size < 14 + 12 || p[0] != 'B' || p[1] != 'M') {
        m_error = "the file is not a bitmap";
        return false;
    }
    const uint32_t offBits = U32(p + 10);
    QImage image;
    int bpp = 0;
    const size_t bitsOffset = offBits > 14 && offBits < size ? offBits - 14 : 0;
    if (!DecodeDib(p + 14, size - 14, bitsOffset, image, bpp, m_error))
        return false;
    m_impl->Set(std::make_shared<QImage>(std::move(image)), bpp);
    return true;
}

bool CBitmap::LoadFromFile(const std::string& path)
{
    const std::string native = NativePath(path);
    // The system names its pictures in any case: every folder of the path is looked
    // up without regard to case.
    std::string found = native;
    if (!FileExists(found))
        found = !native.empty() && native[0] == '/' ? ResolvePathNoCase("/", native.substr(1))
                                                    : ResolvePathNoCase(".", native);
    std::string bytes;
    m_error.clear();
    if (!ReadWholeFile(found, bytes, &m_error)) {
        if (m_error.empty())
            m_error = "the file cannot be read";
        return false;
    }
    return LoadFromBmpBytes(bytes.data(), bytes.size());
}

bool CBitmap::LoadBitmap(const ResourceId& id)
{
    ResourceEntry* entry = FindResource(id);
    m_error.clear();
    if (!entry) {
        m_error = "there is no bitmap resource " + id.ToString();
        return false;
    }
    // Only the header is read here: the pixels are decoded when first needed.
    std::shared_ptr<ResourcePicture> picture = entry->picture;
    if (!picture->Examine(m_error))
        return false;
    m_impl->Set(nullptr, picture->BitsPerPixel());
    TheAheadDecoder().Add(picture);
    m_impl->pending = std::move(picture);
    return true;
}

bool CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    (void)dc; // every device here is true-colour
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxPixels)
        return false;
    auto image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
    if (image->isNull())
        return false;
    image->fill(Qt::white);
    m_impl->Set(std::move(image), 32);
    return true;
}

bool CBitmap::CreateDib(int width, int height, int bitsPerPixel, const std::vector<COLORREF>& colorTable)
{
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > kMaxPixels)
        return false;
    std::shared_ptr<QImage> image;
    if (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8) {
        image = std::make_shared<QImage>(width, height, QImage::Format_Indexed8);
        QVector<QRgb> table;
        for (COLORREF c : colorTable)
            table.push_back(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        if (table.isEmpty() && bitsPerPixel == 1)
            table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        for (int i = static_cast<int>(table.size()); i < (1 << bitsPerPixel); ++i)
            table.push_back(qRgb(i * 255 / ((1 << bitsPerPixel) - 1), i * 255 / ((1 << bitsPerPixel) - 1),
                                 i * 255 / ((1 << bitsPerPixel) - 1)));
        table.resize(1 << bitsPerPixel);
        image->setColorTable(table);
        image->fill(0);
    } else if (bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32) {
        image = std::make_shared<QImage>(width, height, QImage::Format_RGB32);
        image->fill(Qt::black);
    } else {
        return false;
    }
    if (image->isNull())
        return false;
    m_impl->Set(std::move(image), bitsPerPixel);
    return true;
}

bool CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || !CreateDib(width, height, static_cast<int>(bitsPerPixel)))
        return false;
    if (!bits)
        return true;
    // Device-dependent rows: top-down, each padded to 16 bits.
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    const size_t stride = ((static_cast<size_t>(width) * bitsPerPixel + 15) / 16) * 2;
    QImage& image = *m_impl->Image();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = p + stride * y;
        // Indexed rows are written in place (one byte a pixel).
        uchar* line = bitsPerPixel <= 8 ? image.scanLine(y) : nullptr;
        for (int x = 0; x < width; ++x) {
            switch (bitsPerPixel) {
            case 1:
                line[x] = (row[x / 8] >> (7 - (x & 7))) & 1;
                break;
            case 4:
                line[x] = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F;
                break;
            case 8:
                line[x] = row[x];
                break;
            case 24:
                image.setPixel(x, y, qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
                break;
            case 32:
                image.setPixel(x, y, qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]));
                break;
            default:
                break;
            }
        }
    }
    return true;
}

bool CBitmap::GetBitmap(BITMAP* info) const
{
    if (!IsCreated() || !info)
        return false;
    const CSize size = GetSize();
    info->bmType = 0;
    info->bmWidth = size.cx;
    info->bmHeight = size.cy;
    info->bmBitsPixel = static_cast<WORD>(m_impl->bitsPerPixel);
    info->bmPlanes = 1;
    info->bmWidthBytes = ((info->bmWidth * info->bmBitsPixel + 15) / 16) * 2;
    return true;
}

CSize CBitmap::GetSize() const
{
    if (const ResourcePicture* pending = m_impl->pending.get())
        return CSize(pending->Width(), pending->Height());
    return IsCreated() ? CSize(m_impl->image->width(), m_impl->image->height()) : CSize();
}

int CBitmap::GetBitsPerPixel() const
{
    return IsCreated() ? m_impl->bitsPerPixel : 0;
}

std::vector<COLORREF> CBitmap::GetColorTable() const
{
    std::vector<COLORREF> table;
    if (!IsCreated())
        return table;
    // A picture not decoded yet gives the table of its header: a palette made when a
    // picture is loaded (the splash's) does not decode pixels that are drawn only later.
    const QVector<QRgb>& colors = m_impl->pending                                      ? m_impl->pending->ColorTable()
                                  : m_impl->image->format() == QImage::Format_Indexed8 ? m_impl->image->colorTable()
                                                                                       : QVector<QRgb>();
    for (QRgb c : colors)
        table.push_back(RGB(qRed(c), qGreen(c), qBlue(c)));
    return table;
}

COLORREF CBitmap::GetPixel(int x, int y) const
{
    if (!IsCreated() || !m_impl->Image()->valid(x, y))
        return CLR_NONE;
    const QRgb c = m_impl->image->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void CBitmap::SetPixel(int x, int y, COLORREF color)
{
    if (!IsCreated() || !m_impl->Image()->valid(x, y))
        return;
    QImage& image = *m_impl->image;
    const QRgb c = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    if (image.format() == QImage::Format_Indexed8) {
        // The table is read where it is: a copy of it for every pixel cost more than the
        // pixel (a barcode sets a few hundred thousand).
        const int index = NearestIndexOf(image.colorCount(), [&image](int i) { return image.color(i); }, c);
        image.scanLine(y)[x] = static_cast<uchar>(index);
    } else
        image.setPixel(x, y, c);
}

std::vector<uint8_t> CBitmap::GetPackedDib() const
{
    std::vector<uint8_t> out;
    if (!IsCreated())
        return out;
    const QImage& image = *m_impl->Image();
    const int width = image.width(), height = image.height();
    int bpp = m_impl->bitsPerPixel;
    if (bpp != 1 && bpp != 4 && bpp != 8)
        bpp = 24;
    QVector<QRgb> table;
    if (bpp <= 8) {
        table = image.format() == QImage::Format_Indexed8 ? image.colorTable() : QVector<QRgb>();
        if (table.isEmpty()) {
            // A picture that was drawn on (and so made true-colour) keeps its depth: its
            // pixels go back to the nearest colours of a black-to-white table.
            for (int i = 0; i < (1 << bpp); ++i) {
                const int v = i * 255 / ((1 << bpp) - 1);
                table.push_back(qRgb(v, v, v));
            }
        }
    }
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bpp));
    Put32(out, BI_RGB);
    Put32(out, static_cast<uint32_t>(stride * height));
    Put32(out, 11811); // 300 dots per inch in dots per metre
    Put32(out, 11811);
    Put32(out, static_cast<uint32_t>(table.size()));
    Put32(out, 0);
    for (QRgb c : table) {
        out.push_back(static_cast<uint8_t>(qBlue(c)));
        out.push_back(static_cast<uint8_t>(qGreen(c)));
        out.push_back(static_cast<uint8_t>(qRed(c)));
        out.push_back(0);
    }
    const size_t bitsStart = out.size();
    out.resize(bitsStart + stride * height, 0);
    const bool indexed = image.format() == QImage::Format_Indexed8;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out.data() + bitsStart + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            if (bpp == 24) {
                const QRgb c = image.pixel(x, y);
                row[3 * x] = static_cast<uint8_t>(qBlue(c));
                row[3 * x + 1] = static_cast<uint8_t>(qGreen(c));
                row[3 * x + 2] = static_cast<uint8_t>(qRed(c));
                continue;
            }
            const int index = indexed ? image.pixelIndex(x, y) : NearestIndex(table, image.pixel(x, y));
            if (bpp == 8)
                row[x] = static_cast<uint8_t>(index);
            else if (bpp == 4)
                row[x / 2] |= static_cast<uint8_t>(index << ((x & 1) ? 0 : 4));
            else if (index)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x & 7));
        }
    }
    return out;
}

bool CBitmap::SaveBmp(const std::string& path) const
{
    if (!IsCreated())
        return false;
    const std::vector<uint8_t> dib = GetPackedDib();
    const uint32_t table = U32(dib.data() + 32) * 4;
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    Put32(file, static_cast<uint32_t>(14 + dib.size()));
    Put32(file, 0);
    Put32(file, 14 + 40 + table);
    file.insert(file.end(), dib.begin(), dib.end());
    return WriteFileAtomically(path, file.data(), file.size());
}

bool CBitmap::SavePng(const std::string& path) const
{
    return IsCreated() && m_impl->Image()->save(PathToQt(path), "PNG");
}

// ---- Platform-internal access ----

QImage* BitmapImage(const CBitmap& bitmap)
{
    CBitmap::Impl* impl = bitmap.GetImpl();
    return impl ? impl->Image() : nullptr;
}

std::shared_ptr<QImage> SharedBitmapImage(const CBitmap& bitmap)
{
    CBitmap::Impl* impl = bitmap.GetImpl();
    if (!impl)
        return nullptr;
    impl->Image();
    return impl->image;
}

void SetBitmapImage(CBitmap& bitmap, const QImage& image)
{
    CBitmap::Impl* impl = bitmap.GetImpl();
    impl->Set(std::make_shared<QImage>(image),
              image.format() == QImage::Format_Indexed8 ? 8 : image.format() == QImage::Format_Mono ? 1 : 32);
}

// ---- Resources ----

int BitmapResourceDecodes()
{
    return g_resourceDecodes.load();
}

void DecodeBitmapResourcesAhead(bool on)
{
    TheAheadDecoder().SetOn(on);
}

void SetBeforeResourceDecodeForTests(void (*hook)())
{
    g_beforeDecode = hook;
}

void RegisterBitmapResource(const ResourceId& id, std::vector<uint8_t> bytes)
{
    AddResource(id, ResourceEntry{std::make_shared<ResourcePicture>(std::move(bytes), std::string())});
}

void RegisterBitmapResourceFile(const ResourceId& id, const std::string& path)
{
    if (const ResourceEntry* entry = FindResource(id); entry && entry->picture->Path() == path)
        return;
    AddResource(id, ResourceEntry{std::make_shared<ResourcePicture>(std::vector<uint8_t>(), path)});
}

void ExamineBitmapResources()
{
    std::string error; // a picture that does not read says so when it is loaded
    for (const auto& [number, entry] : Resources().numbers)
        entry.picture->Examine(error);
    for (const auto& [name, entry] : Resources().names)
        entry.picture->Examine(error);
}

int RegisterBitmapFolder(const std::string& folder)
{
    int count = 0;
    for (const std::string& name : ListFolder(folder)) {
        if (!EqualsNoCase(PathExtension(name), ".bmp"))
            continue;
        const std::string stem = PathStem(name);
        const std::string path = PathJoin(folder, name);
        const size_t dash = stem.find('-');
        const std::string first = stem.substr(0, dash);
        const bool numbered =
            !first.empty() && first.find_first_not_of("0123456789") == std::string::npos && first.size() < 10;
        if (numbered) {
            RegisterBitmapResourceFile(std::stoi(first), path);
            if (dash != std::string::npos && dash + 1 < stem.size())
                RegisterBitmapResourceFile(std::string_view(stem).substr(dash + 1), path);
        } else {
            RegisterBitmapResourceFile(std::string_view(stem), path);
        }
        ++count;
    }
    return count;
}

bool HasBitmapResource(const ResourceId& id)
{
    return FindResource(id) != nullptr;
}

void ClearBitmapResources()
{
    Resources().numbers.clear();
    Resources().names.clear();
}

#include "core/ZBuffer.h"

#include <algorithm>
#include <limits>
#include <new>
#include <zlib.h>

namespace {

// A zlib stream and its output buffer. The buffer starts at the size the result is
// expected to have and grows by at least 10240 bytes when fewer than 1024 remain.
class CZBuffer
{
public:
    explicit CZBuffer(std::string& out) : m_out(out) { m_out.clear(); }

    bool Compress(const void* data, size_t length)
    {
        if (length > std::numeric_limits<uInt>::max())
            return false;
        if (deflateInit(&m_stream, Z_DEFAULT_COMPRESSION) != Z_OK)
            return false;
        m_stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
        m_stream.avail_in = static_cast<uInt>(length);
        int status = Z_OK;
        if (Grow(deflateBound(&m_stream, static_cast<uLong>(length)) + 64)) {
            while (m_stream.avail_in > 0 && status == Z_OK) {
                status = deflate(&m_stream, Z_NO_FLUSH);
                if (!Grow(0))
                    status = Z_MEM_ERROR;
            }
            if (status == Z_OK || status == Z_BUF_ERROR) {
                do {
                    status = deflate(&m_stream, Z_FINISH);
                    if (!Grow(0))
                        status = Z_MEM_ERROR;
                } while (status == Z_OK);
            }
        } else {
            status = Z_MEM_ERROR;
        }
        const bool ended = deflateEnd(&m_stream) == Z_OK;
        return Finish(status == Z_STREAM_END && ended);
    }

    bool Expand(const void* data, size_t length, size_t maxOutput)
    {
        if (length > std::numeric_limits<uInt>::max())
            return false;
        if (maxOutput == std::numeric_limits<size_t>::max())
            --maxOutput;
        // One byte beyond the limit: a stream that fills it is longer than allowed.
        m_limit = maxOutput + 1;
        if (inflateInit(&m_stream) != Z_OK)
            return false;
        m_stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
        m_stream.avail_in = static_cast<uInt>(length);
        // Most returns compress about four to one.
        int status = Grow(std::min<size_t>(m_limit, length * 4 + 10240)) ? Z_OK : Z_MEM_ERROR;
        while (status == Z_OK) {
            status = inflate(&m_stream, Z_NO_FLUSH);
            if (status == Z_BUF_ERROR && m_stream.avail_out == 0)
                status = Z_OK; // only the output was full
            if (status == Z_OK && !Grow(0))
                status = Z_MEM_ERROR;
        }
        inflateEnd(&m_stream);
        return Finish(status == Z_STREAM_END && m_out.size() - m_stream.avail_out <= maxOutput);
    }

private:
    // Makes room for at least `wanted` more bytes, or 10240 when fewer than 1024 remain.
    bool Grow(size_t wanted)
    {
        const size_t used = m_out.size() - m_stream.avail_out;
        const size_t free = m_stream.avail_out;
        if (wanted == 0) {
            if (free >= 1024)
                return true;
            wanted = std::max<size_t>(10240, m_out.size() / 2);
        }
        size_t size = used + free + wanted;
        if (size > m_limit) {
            size = m_limit;
            if (size <= used + free)
                return free > 0; // at the cap: what is left must do
        }
        if (size - used > std::numeric_limits<uInt>::max())
            size = used + std::numeric_limits<uInt>::max();
        try {
            m_out.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_stream.next_out = reinterpret_cast<Bytef*>(m_out.data()) + used;
        m_stream.avail_out = static_cast<uInt>(size - used);
        return true;
    }

    bool Finish(bool ok)
    {
        if (ok) {
            m_out.resize(m_out.size() - m_stream.avail_out);
        } else {
            m_out.clear();
            m_out.shrink_to_fit();
        }
        return ok;
    }

    std::string& m_out;
    z_stream m_stream{};
    size_t m_limit = std::numeric_limits<size_t>::max();
};

} // namespace

int ZCompress(const void* data, size_t length, std::string& out)
{
    CZBuffer buffer(out);
    return buffer.Compress(data, length) ? 1 : 0;
}

int ZExpand(const void* data, size_t length, std::string& out, size_t maxOutput)
{
    CZBuffer buffer(out);
    return buffer.Expand(data, length, maxOutput) ? 1 : 0;
}

/*
 * A stream keeps only the block's handle and a position; Read locks the block just for the copy,
 * and the size is asked anew each time, so a block resized between calls is seen at its new
 * length. CreateStreamOnHGlobal hands out the first reference, and the Release that drops the
 * count to zero deletes the stream and, if asked, frees the block. Without that flag the block
 * stays the caller's to free, after the stream's last use.
 */
#include "base/HGlobalStream.h"

#include <algorithm>
#include <cstring>

namespace hglobal_stream {

class BlockStream final : public IStream {
public:
    BlockStream(HGLOBAL block, BOOL deleteOnRelease) : m_block(block), m_delete(deleteOnRelease) {}

    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override
    {
        // Kept in a local, as the members are gone after the delete.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT Read(void* bytes, ULONG count, ULONG* read) override
    {
        if (read)
            *read = 0;
        if (!bytes && count > 0)
            return E_POINTER;
        const SIZE_T size = GlobalSize(m_block);
        // A position past the end gives 0 instead of wrapping the unsigned difference. At position
        // 90 of 100 bytes, a request for 20 copies 10 and returns S_FALSE.
        const SIZE_T n = m_position < size ? std::min<SIZE_T>(count, size - m_position) : 0;
        if (n > 0) {
            const auto* data = static_cast<const unsigned char*>(GlobalLock(m_block));
            if (!data)
                return E_FAIL;
            std::memcpy(bytes, data + m_position, n);
            GlobalUnlock(m_block);
            m_position += n;
        }
        if (read)
            *read = static_cast<ULONG>(n);
        return n == count ? S_OK : S_FALSE;
    }

    HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) override
    {
        const LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                              : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(m_position)
                              : origin == STREAM_SEEK_END ? static_cast<LONGLONG>(GlobalSize(m_block))
                                                          : -1;
        // An unknown origin is -1 and fails here too. Moving past the end is allowed; Read then
        // finds nothing.
        if (base < 0 || base + move < 0)
            return E_INVALIDARG;
        m_position = static_cast<SIZE_T>(base + move);
        if (position)
            *position = m_position;
        return S_OK;
    }

    HRESULT GetSize(ULONGLONG* size) override
    {
        if (!size)
            return E_POINTER;
        *size = GlobalSize(m_block);
        return S_OK;
    }

private:
    // Private, so that outside code can end the stream only through Release.
    ~BlockStream() override
    {
        if (m_delete)
            GlobalFree(m_block);
    }

    HGLOBAL m_block;
    BOOL m_delete;
    ULONG m_references = 1;
    SIZE_T m_position = 0;
};

}  // namespace hglobal_stream

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream)
{
    if (!stream)
        return E_POINTER;
    *stream = nullptr;
    if (!block)
        return E_INVALIDARG;
    *stream = new hglobal_stream::BlockStream(block, deleteOnRelease);
    return S_OK;
}

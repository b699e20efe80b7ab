/*
 * Keeps one tag-length-value item with its own copy of the value, and converts it to and from MFER
 * bytes. GetRawDataLength gives the buffer size that Encode will fill. DecodeHeader works on raw
 * bytes alone, so a caller can measure an item before making one.
 */
#include "mfer/TLVBase.h"

#include <cstring>

namespace {

// Lengths below this take one byte; longer ones the byte 0x84 and four bytes.
constexpr UINT kShortLengthLimit = 128;

} // namespace

int CTLVBase::SetTLV(int tag, int channel, UINT length, const BYTE* bytes)
{
    m_tag = tag;
    if (channel >= 0)
        m_channel = channel;
    // The old value is freed before the copy, so `bytes` must not point into this item's own
    // value.
    ReleaseValue();
    m_length = length;
    // An empty value still gets one byte, which keeps GetValue non-null after SetTLV.
    m_value = std::make_unique<BYTE[]>(length > 0 ? length : 1);
    if (length > 0 && bytes != nullptr)
        std::memcpy(m_value.get(), bytes, length);
    return 1;
}

UINT CTLVBase::GetRawDataLength() const
{
    // A 300-byte value without a channel takes 306 bytes: tag, 0x84, four length bytes and the
    // value.
    return m_length + (m_length < kShortLengthLimit ? 2 : 6) + (m_channel >= 0 ? 1 : 0);
}

void CTLVBase::ReleaseValue()
{
    m_value.reset();
    m_length = 0;
}

UINT CTLVBase::Encode(BYTE* out) const
{
    BYTE* at = out;
    *at++ = static_cast<BYTE>(m_tag);
    if (m_channel >= 0)
        *at++ = static_cast<BYTE>(m_channel);
    if (m_length < kShortLengthLimit) {
        *at++ = static_cast<BYTE>(m_length);
    } else {
        *at++ = 0x84;
        for (int shift = 24; shift >= 0; shift -= 8)
            *at++ = static_cast<BYTE>(m_length >> shift);
    }
    if (m_length > 0)
        std::memcpy(at, m_value.get(), m_length);
    return static_cast<UINT>(at - out) + m_length;
}

bool CTLVBase::DecodeHeader(const BYTE* bytes, UINT available, bool withChannel, int& channel, UINT& headerSize,
                            UINT& valueLength)
{
    UINT at = 1;
    channel = -1;
    if (withChannel) {
        if (available < 2)
            return false;
        channel = bytes[at++];
    }
    if (available < at + 1)
        return false;
    const BYTE first = bytes[at++];
    if (first < kShortLengthLimit) {
        valueLength = first;
    } else {
        const UINT count = first & 0x7F;
        // 0x82 0x01 0x2C gives a length of 300; 0x80 announces no length bytes and is refused.
        if (count < 1 || count > 4 || available < at + count)
            return false;
        valueLength = 0;
        for (UINT i = 0; i < count; ++i)
            valueLength = (valueLength << 8) | bytes[at++];
    }
    headerSize = at;
    // The checks above keep `at` within `available`, so the subtraction cannot wrap.
    return valueLength <= available - at;
}

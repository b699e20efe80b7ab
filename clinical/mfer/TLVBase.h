// One MFER tag-length-value item, with its encoding and the decoding of an item's header.
#pragma once

#include "base/Types.h"

#include <memory>

class CTLVBase {
public:
    CTLVBase() = default;
    ~CTLVBase() = default;
    CTLVBase(const CTLVBase&) = delete;
    CTLVBase& operator=(const CTLVBase&) = delete;

    // A negative channel keeps the previous one; `bytes` may be null only for length 0.
    int SetTLV(int tag, int channel, UINT length, const BYTE* bytes);
    int GetTag() const { return m_tag; }
    int GetChannel() const { return m_channel; }
    UINT GetLength() const { return m_length; }
    const BYTE* GetValue() const { return m_value.get(); }
    // The encoded size: tag, channel byte when there is a channel, length form, value.
    UINT GetRawDataLength() const;
    void ReleaseValue();
    // Writes the encoded item (GetRawDataLength bytes) and returns the bytes written.
    UINT Encode(BYTE* out) const;

    // The header of an item at `bytes`, of which `available` can be read. False when the
    // header or the value would run past the data, or the long form announces more than
    // four length bytes.
    static bool DecodeHeader(const BYTE* bytes, UINT available, bool withChannel, int& channel, UINT& headerSize,
                             UINT& valueLength);

private:
    int m_tag = 0;
    int m_channel = -1;
    UINT m_length = 0;
    std::unique_ptr<BYTE[]> m_value;
};

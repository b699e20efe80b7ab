// A byte stream over a global memory block, as pictures are handed to the image decoders: read
// and positioned, reference counted, the block freed with the stream only when asked.
#pragma once

#include "base/BaseExport.h"
#include "base/ComError.h"
#include "base/GlobalMemory.h"

enum STREAM_SEEK : DWORD { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

class PLATFORM_BASE_EXPORT IStream {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // S_FALSE when fewer bytes than asked were left.
    virtual HRESULT Read(void* bytes, ULONG count, ULONG* read) = 0;
    virtual HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* position) = 0;
    // The stream's length in bytes.
    virtual HRESULT GetSize(ULONGLONG* size) = 0;

protected:
    virtual ~IStream() = default;
};

// The stream starts at the block's first byte, with one reference. With deleteOnRelease the
// last Release frees the block.
PLATFORM_BASE_EXPORT HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);

// How the data manager turns the handles that the loader's notifier writes into
// image_addr and volume_addr back into the objects they name.
#pragma once

#include "base/Types.h"

class IVStoreHandles {
public:
    virtual ~IVStoreHandles() = default;
    // The live image store the handle names, or null.
    virtual void* FindImageStore(ULONGLONG handle) = 0;
    // The live volume the handle names, or null.
    virtual void* FindVolume(ULONGLONG handle) = 0;
    // The live volume the handle names, handed over once: the caller owns it, and later calls
    // with the handle give null (one volume may be delivered to several callers).
    virtual void* TakeVolume(ULONGLONG handle) = 0;
    // The delivery of that frame of the store is over: clears its pending mark and frees the
    // store when it was marked for deletion meanwhile.
    virtual void ReleasePending(ULONGLONG handle, int frameIndex) = 0;
};

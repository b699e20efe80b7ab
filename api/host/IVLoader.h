// What the imaging library asks of the viewer shell's loader (viewer object 5023).
#pragma once

#include "api/host/ObjectIds.h"
#include "base/CString.h"

class IVMemoryManager;

namespace corbant {
// Request codes.
constexpr int kLoaderRequestFrame = 1;
constexpr int kLoaderRequestHeader = 14;
constexpr int kLoaderRequestHeaderForInstance = 15;
constexpr int kLoaderReleaseFrames = 3;
// Answer of a header request that delivered the header object.
constexpr int kLoaderHeaderDelivered = 3;
} // namespace corbant

class IVLoader {
public:
    virtual ~IVLoader() = default;
    // Codes 14 and 15, an instance record as target: reads its header synchronously and hands
    // the header object (a CDcmObject the pixel store keeps) back through result; 3 on success.
    // Code 1, a frame record as target: asks for the frame's decoded image for the caller named
    // by callerText (modeText "1"); the image may come back at once through result; 0 when the
    // request failed.
    virtual int Request(int code, void* target, CString& callerText, CString& modeText, void** result, int reserved1,
                        int reserved2, int flag) = 0;
    // Code 3: drops the callers' holds on the frames (count entries in each array).
    virtual int ReleaseRequest(int code, void** frames, CString* callerTexts, int count) = 0;

    // The rest of the loader's interface. Cancel kinds: 3 frames and callers (first: frame
    // records, second: caller-id texts, third: the count as an int*), 4 temporary loads of a
    // caller, 6 and 7 a series' queued orders of a caller (first: the series, second: a
    // caller-id text or null for every caller), 12 all foreground images, 13 everything.
    virtual int CancelOrders(int /*kind*/, void* /*first*/, void* /*second*/, void* /*third*/) { return 0; }
    virtual int Request3D(void* /*series*/, CString& /*callerId*/, CString& /*volumeId*/, void** /*volume*/,
                          CString /*type*/, CString /*sequence*/)
    {
        return 0;
    }
    virtual void RequestPre(void** /*frames*/, int /*count*/) {}
    // 1 enough memory, 2 not enough; query kind 2: 0, 3 or 4.
    virtual int CheckMemoryForLoading(int /*kind*/, void* /*list*/, int /*count*/, int /*flags*/) { return 1; }
    virtual int StopLoader() { return 1; }
    virtual int StartLoader() { return 1; }
    virtual int StartLoading() { return 0; }
    virtual int StopLoading() { return 1; }
    virtual void ClearOrderQueue() {}
    virtual int ResumeLoading() { return 1; }
    // The loader's memory manager, to which a pixel store hands the buffers it drops.
    virtual IVMemoryManager* GetFrameMemoryManager() { return nullptr; }
};

// What the imaging library asks of the viewer shell's loader (viewer object 5023).
#pragma once

#include "base/CString.h"

namespace corbant {
constexpr int kViewerLoader = 5023;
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
    // Cancel kind 6 drops the orders of an object; 1.
    virtual int CancelOrders(int kind, void* first, void* second, void* third) { return 1; }
    // Background loading of the current study: 1 started, 0 without a current study.
    virtual int StartLoading() { return 1; }
    // Empties the queues and waits for the worker; 1.
    virtual int StopLoading() { return 1; }
};

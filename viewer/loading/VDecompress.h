// The frame decompression agent: turns a frame's retrieved bytes into decoded pixels in the
// frame's data buffer and completes the frame data with the attributes the views need. One
// per process; it starts no thread, so frames decode on the thread that processes their order.
#pragma once

#include "api/framework/XPointer.h"
#include "base/CriticalSection.h"
#include "viewer/loading/VLoadOrder.h"
#include "viewer/loading/VQueue.h"
#include "viewer/module/HalvexExport.h"

#include <atomic>

class CLData;
class CLImage;
class CVDataFrameInfo;
class CVDataInstanceInfo;

struct DECOMPRESS_REQUEST {
    CVDataFrameInfo* pFrame = nullptr;
    CLImage* pImage = nullptr;
    CLData* pData = nullptr;
    int nFrameIndex = 0;
};

class HALVEX_EXPORT CVDecompress {
public:
    enum : int { kStateStopping = 2 };

    CVDecompress();
    ~CVDecompress();
    CVDecompress(const CVDecompress&) = delete;
    CVDecompress& operator=(const CVDecompress&) = delete;

    int StartDecompressAgent();
    int Stop();
    int StopDecompressAgent();
    void SetState(int state);
    // 1 decoded (or already), 0 nothing to do, -1 failure (state 9 and the loader's text).
    // The caller holds the frame's instance and frame locks.
    int DecompressFrame(const DECOMPRESS_REQUEST& request);
    // Whether a frame of the instance, decoded as DecompressFrame decodes it, is its file
    // bytes as they stand (native little endian, one sample of 8, 16 or 32 bits), so that
    // they may be read straight into a data buffer of decodedSize bytes.
    static bool PixelsAsStored(CVDataInstanceInfo* instance, CLImage* image, DWORD decodedSize);

    // Where the agent learns whether the user holds a privilege (the imaging library's
    // answer unless another source is set; null restores it).
    using PrivilegeCheck = int (*)(int code);
    void SetPrivilegeCheck(PrivilegeCheck check);

private:
    CCriticalSection m_stateLock;
    int m_nState = 0;
    // The agent could be fed by queues of orders; in this system they stay empty.
    CVQueue<CXPointer<CVLoadOrder>> m_orders[2];
    std::atomic<PrivilegeCheck> m_privilegeCheck{nullptr};
};

HALVEX_EXPORT CVDecompress* GetDecompressAgent();
HALVEX_EXPORT void DestroyDecompressAgent();

// State of the supply function that turns frames into encapsulated pixel data (offset
// table item, one item per frame, sequence delimiter) during one SetValueEx call.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "dicomkit/McFileTypes.h"

#include <cstdint>
#include <vector>

struct AMBREL_EXPORT SetValueExContext {
    virtual ~SetValueExContext();

    int nState = 0;                       // 0 item header next, 1 item data next, 2 last byte of an odd frame next
    std::vector<unsigned char> scratch;   // the piece handed out last
    int nFrameIndex = 0;                  // 0 while the offset table is supplied, then 1..frames
    int nFrames = 0;
    const int* pFrameSizes = nullptr;
    void** ppFrameAddresses = nullptr;

    // File-mapping form: frames lie one after the other in a named mapping.
    bool bFileMap = false;
    uint64_t nMapOffset = 0;
    uint32_t nGranularity = 65536;
    void* hMapping = nullptr;
    std::vector<void*> views;             // view of each frame, null when not mapped
    bool bDelimiterSent = false;

    // Maps frame `index` (1-based) before it is supplied; false when it cannot be mapped.
    bool MapFrame(int index);
    void UnmapAll();

    // The supply function handed to MC_Set_Value_From_Function; userInfo is the context.
    static MC_STATUS Supply(int msgId, unsigned long tag, int isFirst, void* userInfo, int* dataSize,
                            void** dataBuffer, int* isLast);
};

// State of the frame splitter between the pieces of one value: the item header being
// collected, the Basic Offset Table, and the position in the current frame.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct AMBREL_EXPORT GetValueExContext {
    virtual ~GetValueExContext() = default;

    unsigned char header[8] = {};
    int nHeaderBytes = 0;
    std::vector<unsigned char> table;     // Basic Offset Table bytes collected
    std::vector<uint32_t> offsets;        // taken from it
    unsigned int nNativeFrameSize = 0;    // 0 for encapsulated data
    uint16_t nFrames = 0;
    uint16_t nCurrentFrame = 0;           // from 1; 0 while the offset table is read
    uint32_t nRemaining = 0;              // bytes still expected in the current item or frame
    uint32_t nFrameDelivered = 0;         // bytes delivered in the current frame
    uint32_t nPieces = 0;
    uint64_t nBytesDelivered = 0;

    bool bInItem = false;                 // encapsulated: inside an item's value
    bool bInFrame = false;                // native: inside a frame
};

// Splits one piece of a value into frame events (frame, length, data, begin, end).
// `tableEvent` asks for the event that reports the offset table; `numberOfFrames`
// gives the object's Number of Frames for an empty offset table. On failure or at the
// end of the value the context is freed and set to null.
using FrameEvent = std::function<DCMRESULT(int frame, int length, void* data, int begin, int end)>;
AMBREL_EXPORT DCMRESULT SplitValuePiece(std::unique_ptr<GetValueExContext>& context, int nLength, void* pData, int bFirst, int bLast,
                          int nNativeFrameSize, const std::function<int()>& numberOfFrames, bool tableEvent,
                          const FrameEvent& event);

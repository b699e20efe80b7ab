#include "Ambrel/GetValueExContext.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Le32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
           | (static_cast<uint32_t>(p[3]) << 24);
}

enum class Step { Continue, Done, Failed };

Step SplitNative(GetValueExContext& c, unsigned char* data, int length, int last, const FrameEvent& event)
{
    int pos = 0;
    while (pos < length) {
        if (!c.bInFrame) {
            ++c.nCurrentFrame;
            c.nRemaining = c.nNativeFrameSize;
            c.nFrameDelivered = 0;
            c.bInFrame = true;
            if (event(c.nCurrentFrame, 0, data + pos, 1, 0) != DCM_SUCCESS)
                return Step::Failed;
        }
        const int n = static_cast<int>(std::min<uint32_t>(c.nRemaining, static_cast<uint32_t>(length - pos)));
        if (event(c.nCurrentFrame, n, data + pos, 0, 0) != DCM_SUCCESS)
            return Step::Failed;
        pos += n;
        c.nRemaining -= static_cast<uint32_t>(n);
        c.nFrameDelivered += static_cast<uint32_t>(n);
        c.nBytesDelivered += static_cast<uint64_t>(n);
        if (c.nRemaining == 0 && (pos < length || !last)) {
            if (event(c.nCurrentFrame, 0, data + pos, 0, 1) != DCM_SUCCESS)
                return Step::Failed;
            c.bInFrame = false;
        }
    }
    return Step::Continue;
}

// The offset table is complete: take the frame count from it, or from the object.
bool EndOfTable(GetValueExContext& c, const std::function<int()>& numberOfFrames, bool tableEvent,
                const FrameEvent& event, unsigned char* data)
{
    if (c.table.empty()) {
        const int frames = numberOfFrames ? numberOfFrames() : 1;
        c.nFrames = static_cast<uint16_t>(std::max(0, frames));
    } else {
        c.nFrames = static_cast<uint16_t>(c.table.size() / 4);
        for (size_t i = 0; i + 4 <= c.table.size(); i += 4)
            c.offsets.push_back(Le32(c.table.data() + i));
    }
    c.nCurrentFrame = 1;
    c.bInItem = false;
    if (tableEvent)
        return event(0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(c.table.size())), 0, 0) == DCM_SUCCESS;
    (void)data;
    return true;
}

Step SplitEncapsulated(GetValueExContext& c, unsigned char* data, int length, const std::function<int()>& numberOfFrames,
                       bool tableEvent, const FrameEvent& event)
{
    int pos = 0;
    while (pos < length) {
        if (!c.bInItem) {
            const int take = std::min(8 - c.nHeaderBytes, length - pos);
            memcpy(c.header + c.nHeaderBytes, data + pos, static_cast<size_t>(take));
            c.nHeaderBytes += take;
            pos += take;
            if (c.nHeaderBytes < 8)
                break;
            c.nHeaderBytes = 0;
            const uint16_t group = static_cast<uint16_t>(c.header[0] | (c.header[1] << 8));
            const uint16_t element = static_cast<uint16_t>(c.header[2] | (c.header[3] << 8));
            if (group != 0xFFFE)
                return Step::Failed;
            if (element == 0xE0DD)
                return Step::Done;
            if (element != 0xE000)
                return Step::Failed;
            c.nRemaining = Le32(c.header + 4);
            c.bInItem = true;
            if (c.nCurrentFrame != 0 && c.nFrames != 0 && event(c.nCurrentFrame, 0, data + pos, 1, 0) != DCM_SUCCESS)
                return Step::Failed;
            if (c.nCurrentFrame == 0 && c.nRemaining == 0 && !EndOfTable(c, numberOfFrames, tableEvent, event, data + pos))
                return Step::Failed;
            continue;
        }
        const int n = static_cast<int>(std::min<uint32_t>(c.nRemaining, static_cast<uint32_t>(length - pos)));
        if (c.nCurrentFrame == 0) {
            c.table.insert(c.table.end(), data + pos, data + pos + n);
            pos += n;
            c.nRemaining -= static_cast<uint32_t>(n);
            if (c.nRemaining == 0 && !EndOfTable(c, numberOfFrames, tableEvent, event, data + pos))
                return Step::Failed;
            continue;
        }
        if (n > 0 && event(c.nCurrentFrame, n, data + pos, 0, 0) != DCM_SUCCESS)
            return Step::Failed;
        pos += n;
        c.nRemaining -= static_cast<uint32_t>(n);
        c.nFrameDelivered += static_cast<uint32_t>(n);
        c.nBytesDelivered += static_cast<uint64_t>(n);
        if (c.nRemaining == 0) {
            c.bInItem = false;
            if (c.nCurrentFrame < c.nFrames) {
                if (event(c.nCurrentFrame, 0, data + pos, 0, 1) != DCM_SUCCESS)
                    return Step::Failed;
                ++c.nCurrentFrame;
                c.nFrameDelivered = 0;
            }
        }
    }
    return Step::Continue;
}

} // namespace

DCMRESULT SplitValuePiece(std::unique_ptr<GetValueExContext>& context, int nLength, void* pData, int bFirst, int bLast,
                          int nNativeFrameSize, const std::function<int()>& numberOfFrames, bool tableEvent,
                          const FrameEvent& event)
{
    auto* data = static_cast<unsigned char*>(pData);
    if (nLength < 0 || (nLength > 0 && data == nullptr)) {
        context.reset();
        return DCM_FAILURE;
    }
    if (bFirst) {
        context.reset();
        context = std::make_unique<GetValueExContext>();
        // A first piece shorter than the item tag is judged by the bytes it has.
        static const unsigned char kItemBytes[] = {0xFE, 0xFF, 0x00, 0xE0};
        const size_t prefix = static_cast<size_t>(std::min(nLength, 4));
        const bool encapsulated = prefix > 0 ? memcmp(data, kItemBytes, prefix) == 0 : nNativeFrameSize <= 0;
        if (!encapsulated) {
            if (nNativeFrameSize <= 0) {
                context.reset();
                return DCM_FAILURE;
            }
            context->nNativeFrameSize = static_cast<unsigned int>(nNativeFrameSize);
        }
    } else if (context == nullptr) {
        return DCM_FAILURE;
    }
    GetValueExContext& c = *context;
    ++c.nPieces;
    const Step step = c.nNativeFrameSize != 0 ? SplitNative(c, data, nLength, bLast, event)
                                              : SplitEncapsulated(c, data, nLength, numberOfFrames, tableEvent, event);
    if (step == Step::Failed) {
        context.reset();
        return DCM_FAILURE;
    }
    if (step == Step::Done || bLast) {
        const DCMRESULT result = event(c.nCurrentFrame, 0, data + nLength, 0, 2);
        context.reset();
        return result == DCM_SUCCESS ? DCM_SUCCESS : DCM_FAILURE;
    }
    return DCM_SUCCESS;
}

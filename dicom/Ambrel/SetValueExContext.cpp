/*
 * Feeds frames to the toolkit piece by piece as encapsulated pixel data, with the context carrying
 * the position from one call to the next. Supply hands out the offset table item, then for each
 * frame an item header and its data, and last the delimiter. Frame data is used in place, from the
 * caller's memory or from views that MapFrame opens just before they are needed. The frame count,
 * sizes and address array must be set beforehand, and views needs a slot per frame in the mapping
 * form.
 */
#include "Ambrel/SetValueExContext.h"

#include "base/FileMapping.h"

#include <cstring>

namespace {

void PutLe32(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Builds the 8 bytes of an item tag and its length; the tag is group FFFE in little endian, so
// element 0x00 gives an item (FFFE,E000) and 0xDD the sequence delimiter (FFFE,E0DD).
void Header(std::vector<unsigned char>& out, unsigned char element, uint32_t length)
{
    out.assign({0xFE, 0xFF, element, 0xE0, 0, 0, 0, 0});
    PutLe32(out.data() + 4, length);
}

// DICOM item lengths must be even: 5 becomes 6, 4 stays 4.
uint32_t Even(int size)
{
    return static_cast<uint32_t>(size + (size & 1));
}

} // namespace

SetValueExContext::~SetValueExContext()
{
    // This also clears entries of ppFrameAddresses, so that array must outlive the context
    // whenever views is not empty.
    UnmapAll();
}

bool SetValueExContext::MapFrame(int index)
{
    if (!bFileMap)
        return true;
    if (index > 2 && views[index - 3] != nullptr) {
        // Keep the previous frame's view: the toolkit may still hold its last piece.
        UnmapViewOfFile(views[index - 3]);
        views[index - 3] = nullptr;
        ppFrameAddresses[index - 3] = nullptr;
    }
    const uint64_t offset = nMapOffset;
    // A view can only start at a multiple of the granularity: offset 70000 with 65536 maps from
    // 65536, and the frame begins 4464 bytes into the view, which span must cover too.
    const uint64_t start = offset - offset % nGranularity;
    const size_t span = static_cast<size_t>(offset - start) + static_cast<size_t>(pFrameSizes[index - 1]);
    void* view = MapViewOfFile(hMapping, FILE_MAP_READ, static_cast<DWORD>(start >> 32),
                               static_cast<DWORD>(start & 0xFFFFFFFFu), span);
    if (view == nullptr)
        return false;
    views[index - 1] = view;
    ppFrameAddresses[index - 1] = static_cast<unsigned char*>(view) + (offset - start);
    // Advances by the unpadded size, so frames must be mapped once each and in ascending order.
    nMapOffset += static_cast<uint64_t>(pFrameSizes[index - 1]);
    return true;
}

void SetValueExContext::UnmapAll()
{
    for (size_t i = 0; i < views.size(); ++i) {
        if (views[i] != nullptr)
            UnmapViewOfFile(views[i]);
        views[i] = nullptr;
        if (ppFrameAddresses != nullptr)
            ppFrameAddresses[i] = nullptr;
    }
}

MC_STATUS SetValueExContext::Supply(int, unsigned long, int isFirst, void* userInfo, int* dataSize, void** dataBuffer,
                                    int* isLast)
{
    auto* c = static_cast<SetValueExContext*>(userInfo);
    if (c == nullptr || c->nFrames <= 0 || dataSize == nullptr || dataBuffer == nullptr || isLast == nullptr)
        return MC_CANNOT_COMPLY;
    *isLast = 0;
    if (isFirst) {
        // The Basic Offset Table: listed only for two or more frames.
        c->nFrameIndex = 0;
        c->nState = c->nFrames >= 2 ? 1 : 0;
        Header(c->scratch, 0x00, c->nFrames >= 2 ? 4u * static_cast<uint32_t>(c->nFrames) : 0u);
        if (c->nFrames < 2)
            c->nFrameIndex = 1;
    } else if (c->nFrameIndex == 0) {
        c->scratch.assign(4u * static_cast<size_t>(c->nFrames), 0);
        uint32_t offset = 0;
        // Offsets count from the first frame's item header, and each frame takes its padded size
        // plus 8 header bytes: sizes 5 and 4 give offsets 0 and 14.
        for (int i = 0; i < c->nFrames; ++i) {
            PutLe32(c->scratch.data() + 4 * i, offset);
            offset += Even(c->pFrameSizes[i]) + 8;
        }
        c->nFrameIndex = 1;
        c->nState = 0;
    } else if (c->nFrameIndex > c->nFrames) {
        Header(c->scratch, 0xDD, 0);
        *isLast = 1;
    } else if (c->nState == 0) {
        if (!c->MapFrame(c->nFrameIndex))
            return MC_CANNOT_COMPLY;
        Header(c->scratch, 0x00, Even(c->pFrameSizes[c->nFrameIndex - 1]));
        c->nState = 1;
    } else {
        const int size = c->pFrameSizes[c->nFrameIndex - 1];
        auto* frame = static_cast<unsigned char*>(c->ppFrameAddresses[c->nFrameIndex - 1]);
        if (size < 0 || (size > 0 && frame == nullptr))
            return MC_CANNOT_COMPLY;
        if (c->nState == 1) {
            // The frame's bytes are handed out where they lie; an odd last byte follows padded.
            const int whole = size & ~1;
            *dataSize = size & 1 ? size - 1 : size;
            *dataBuffer = frame;
            (void)whole;
            // Of 5 bytes this call gives 4, and the next gives the fifth with a zero; the index
            // moves on only after that, so the frame stays mapped.
            if (size & 1) {
                c->nState = 2;
            } else {
                c->nState = 0;
                ++c->nFrameIndex;
            }
            return MC_NORMAL_COMPLETION;
        }
        c->scratch = {frame[size - 1], 0};
        c->nState = 0;
        ++c->nFrameIndex;
    }
    *dataSize = static_cast<int>(c->scratch.size());
    *dataBuffer = c->scratch.data();
    return MC_NORMAL_COMPLETION;
}

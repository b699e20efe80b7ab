// Volume morphology, subtraction and hole filling: single passes with one scratch bit.
#include "api/segmentation/SegmentFill.h"
#include "api/segmentation/VBasicSegment.h"

using segfill::MaskStack;
using segfill::PixelReader;

namespace {

bool MaskStackUsable(unsigned char** masks, int width, int height, int depth)
{
    return width > 0 && height > 0 && depth > 0 && MaskStack(masks, width).HasSlices(depth);
}

void ClearScratchSlices(unsigned char** masks, int width, int height, int depth, unsigned char bit)
{
    for (int z = 0; z < depth; ++z)
        CVBasicSegment::ClearMask(masks[z], width, height, bit);
}

bool VoxelEligible(unsigned char m, unsigned char protectedBit, unsigned char requiredBit)
{
    return !(m & protectedBit) && (requiredBit == 0 || (m & requiredBit));
}

int Dilate3DCore(const unsigned char* voi, void** slices, unsigned int pixelType, unsigned char** masks, int w, int h,
                 int d, const CPtrArray* thresholds, unsigned char target, unsigned char scratch,
                 unsigned char protectedBit, unsigned char required)
{
    if (!MaskStackUsable(masks, w, h, d))
        return 0;
    const bool test = thresholds != nullptr && !thresholds->IsEmpty();
    const MaskStack mask(masks, w);
    const PixelReader pixels(slices, pixelType, w);
    ClearScratchSlices(masks, w, h, d, scratch);
    const int inset = voi != nullptr ? 1 : 0;
    auto spread = [&](int x, int y, int z) {
        if (x >= 0 && y >= 0 && z >= 0 && x < w && y < h && z < d && VoxelEligible(mask.At(x, y, z), protectedBit, required))
            mask.At(x, y, z) |= scratch;
    };
    for (int z = inset; z < d - inset; ++z)
        for (int y = inset; y < h - inset; ++y)
            for (int x = inset; x < w - inset; ++x) {
                const unsigned char m = mask.At(x, y, z);
                if (!(m & target) || !VoxelEligible(m, protectedBit, required))
                    continue;
                mask.At(x, y, z) |= scratch;
                spread(x - 1, y, z), spread(x + 1, y, z), spread(x, y - 1, z), spread(x, y + 1, z);
                spread(x, y, z - 1), spread(x, y, z + 1);
            }
    int count = 0;
    for (int z = 0; z < d; ++z)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char& m = mask.At(x, y, z);
                if (!(m & scratch) || (m & target))
                    continue;
                if (voi != nullptr && !CVBasicSegment::GetVOIBit(voi, x, y, z, w, h))
                    continue;
                if (test && (slices == nullptr || !CVBasicSegment::checkThreshold(thresholds, pixels.At(x, y, z))))
                    continue;
                m |= target;
                ++count;
            }
    return count;
}

int Erode3DCore(const unsigned char* voi, unsigned char** masks, int w, int h, int d, unsigned char target,
                unsigned char scratch, unsigned char protectedBit, unsigned char required)
{
    if (!MaskStackUsable(masks, w, h, d))
        return 0;
    const MaskStack mask(masks, w);
    ClearScratchSlices(masks, w, h, d, scratch);
    for (int z = 1; z < d - 1; ++z)
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x)
                if ((mask.At(x - 1, y, z) & target) && (mask.At(x + 1, y, z) & target) &&
                    (mask.At(x, y - 1, z) & target) && (mask.At(x, y + 1, z) & target) &&
                    (mask.At(x, y, z - 1) & target) && (mask.At(x, y, z + 1) & target))
                    mask.At(x, y, z) |= scratch;
    int count = 0;
    for (int z = 0; z < d; ++z)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char& m = mask.At(x, y, z);
                if (!(m & target) || !VoxelEligible(m, protectedBit, required) || (m & scratch))
                    continue;
                if (voi != nullptr && !CVBasicSegment::GetVOIBit(voi, x, y, z, w, h))
                    continue;
                m &= static_cast<unsigned char>(~target);
                ++count;
            }
    return count;
}

} // namespace

int CVBasicSegment::ExecuteTool3D(_SEG_INFO_BASIC_3D* t, _SEG_INFO_TOOL_3D* r)
{
    if (t == nullptr || r == nullptr || t->maskSlices == nullptr || (t->useVOI && t->voiBits == nullptr))
        return 0;
    const unsigned char* voi = t->useVOI ? t->voiBits : nullptr;
    const int w = t->width, h = t->height, d = t->depth;
    switch (r->tool) {
    case SEG_TOOL_FILL_HOLES:
        return FillHole3D_VOI(voi, t->maskSlices, w, h, d, t->targetBit, t->scratchBit, t->protectedBit, t->requiredBit);
    case SEG_TOOL_DILATE:
        return Dilate3DCore(voi, t->slices, t->pixelType, t->maskSlices, w, h, d, &r->thresholds, t->targetBit,
                            t->scratchBit, t->protectedBit, t->requiredBit);
    case SEG_TOOL_ERODE:
        return Erode3DCore(voi, t->maskSlices, w, h, d, t->targetBit, t->scratchBit, t->protectedBit, t->requiredBit);
    case SEG_TOOL_SUBTRACT:
        return Subtract3D_VOI(voi, t->slices, t->pixelType, t->maskSlices, w, h, d, &r->thresholds, t->targetBit,
                              t->scratchBit, t->protectedBit, t->requiredBit);
    default: return 0;
    }
}

int CVBasicSegment::Dilate3D(void** slices, unsigned int pixelType, unsigned char** masks, int width, int height,
                             int depth, const CPtrArray* thresholds, unsigned char targetBit, unsigned char scratchBit,
                             unsigned char protectedBit, unsigned char requiredBit)
{
    return Dilate3DCore(nullptr, slices, pixelType, masks, width, height, depth, thresholds, targetBit, scratchBit,
                        protectedBit, requiredBit);
}

int CVBasicSegment::Dilate3D_VOI(const unsigned char* voi, void** slices, unsigned int pixelType,
                                 unsigned char** masks, int width, int height, int depth, const CPtrArray* thresholds,
                                 unsigned char targetBit, unsigned char scratchBit, unsigned char protectedBit,
                                 unsigned char requiredBit)
{
    if (voi == nullptr)
        return 0;
    return Dilate3DCore(voi, slices, pixelType, masks, width, height, depth, thresholds, targetBit, scratchBit,
                        protectedBit, requiredBit);
}

int CVBasicSegment::Erode3D(unsigned char** masks, int width, int height, int depth, unsigned char targetBit,
                            unsigned char scratchBit, unsigned char protectedBit, unsigned char requiredBit)
{
    return Erode3DCore(nullptr, masks, width, height, depth, targetBit, scratchBit, protectedBit, requiredBit);
}

int CVBasicSegment::Erode3D_VOI(const unsigned char* voi, unsigned char** masks, int width, int height, int depth,
                                unsigned char targetBit, unsigned char scratchBit, unsigned char protectedBit,
                                unsigned char requiredBit)
{
    if (voi == nullptr)
        return 0;
    return Erode3DCore(voi, masks, width, height, depth, targetBit, scratchBit, protectedBit, requiredBit);
}

int CVBasicSegment::Subtract3D(void** slices, unsigned int pixelType, unsigned char** masks, int width, int height,
                               int depth, const CPtrArray* thresholds, unsigned char targetBit,
                               unsigned char scratchBit, unsigned char protectedBit, unsigned char requiredBit)
{
    return Subtract3D_VOI(nullptr, slices, pixelType, masks, width, height, depth, thresholds, targetBit, scratchBit,
                          protectedBit, requiredBit);
}

int CVBasicSegment::Subtract3D_VOI(const unsigned char* voi, void** slices, unsigned int pixelType,
                                   unsigned char** masks, int width, int height, int depth,
                                   const CPtrArray* thresholds, unsigned char targetBit, unsigned char scratchBit,
                                   unsigned char protectedBit, unsigned char requiredBit)
{
    if (!MaskStackUsable(masks, width, height, depth))
        return 0;
    int count = 0;
    for (int z = 0; z < depth; ++z)
        count += Subtract_VOI(voi, z, slices ? slices[z] : nullptr, pixelType, masks[z], width, height, thresholds,
                              targetBit, scratchBit, protectedBit, requiredBit);
    return count;
}

int CVBasicSegment::FillHole3D(unsigned char** masks, int width, int height, int depth, unsigned char targetBit,
                               unsigned char scratchBit, unsigned char protectedBit, unsigned char requiredBit)
{
    return FillHole3D_VOI(nullptr, masks, width, height, depth, targetBit, scratchBit, protectedBit, requiredBit);
}

int CVBasicSegment::FillHole3D_VOI(const unsigned char* voi, unsigned char** masks, int width, int height, int depth,
                                   unsigned char targetBit, unsigned char scratchBit, unsigned char protectedBit,
                                   unsigned char requiredBit)
{
    if (!MaskStackUsable(masks, width, height, depth))
        return 0;
    int count = 0;
    for (int z = 0; z < depth; ++z)
        count += FillHole_VOI(voi, z, masks[z], width, height, targetBit, scratchBit, protectedBit, requiredBit);
    return count;
}

// The target and request records of the segmentation engine. A request begins with the
// common head; the engine reads kind, tool and reverse and writes result. Each request owns the
// items of its lists (threshold ranges, points) and frees them with itself.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/PtrArray.h"

#include <cstdint>

// Bits of a 2D mask byte.
constexpr unsigned char SEG_MASK_THRESHOLD = 0x01;
constexpr unsigned char SEG_MASK_OBJECT = 0x02;
constexpr unsigned char SEG_MASK_SCRATCH = 0x04;
constexpr unsigned char SEG_MASK_PROTECTED = 0x08;
constexpr unsigned char SEG_MASK_PREVIEW = 0x20;

// Request kinds.
constexpr int SEG_KIND_GROW = 101;
constexpr int SEG_KIND_GROW_3D = 102;
constexpr int SEG_KIND_ROI = 103;
constexpr int SEG_KIND_FENCE = 104;
constexpr int SEG_KIND_PAINT = 105;
constexpr int SEG_KIND_TOOL = 106;
constexpr int SEG_KIND_TEMPLATE = 107;

// Tool codes.
constexpr int SEG_TOOL_TEMPLATE = 201;
constexpr int SEG_TOOL_SEED = 202;
constexpr int SEG_TOOL_RECTANGLE = 203;
constexpr int SEG_TOOL_ELLIPSE = 204;
constexpr int SEG_TOOL_BRUSH = 205;
constexpr int SEG_TOOL_FENCE = 206;
constexpr int SEG_TOOL_FREEHAND = 207;
constexpr int SEG_TOOL_POLYGON = 208;
constexpr int SEG_TOOL_CURVE = 210;
constexpr int SEG_TOOL_FILL_HOLES = 211;
constexpr int SEG_TOOL_DILATE = 212;
constexpr int SEG_TOOL_ERODE = 213;
constexpr int SEG_TOOL_SUBTRACT = 214;

// One inclusive value range of a threshold list.
struct SEG_THRESHOLD {
    std::int32_t low;
    std::int32_t high;
};

// A 2D target: one image and its mask (sourceMask: the neighbouring image's, for propagation).
struct _SEG_INFO_BASIC {
    void* pixels = nullptr;
    unsigned char* mask = nullptr;
    unsigned char* sourceMask = nullptr;
    std::uint32_t pixelType = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A 3D target: slice pointers of pixels and masks, the bits the operation works with.
struct _SEG_INFO_BASIC_3D {
    void** slices = nullptr;
    unsigned char** maskSlices = nullptr;
    std::uint32_t pixelType = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t depth = 0;
    unsigned char targetBit = 0;
    unsigned char protectedBit = 0;
    unsigned char requiredBit = 0;
    unsigned char scratchBit = 0;
    std::uint32_t useVOI = 0;
    const unsigned char* voiBits = nullptr;
};

struct CORBANT_EXPORT SEG_INFO_CMD {
    SEG_INFO_CMD() = default;
    virtual ~SEG_INFO_CMD() = default;
    SEG_INFO_CMD(const SEG_INFO_CMD&) = delete;
    SEG_INFO_CMD& operator=(const SEG_INFO_CMD&) = delete;

    std::int32_t kind = 0;
    std::int32_t tool = 0;
    std::int32_t ownerValue = 0;
    std::int32_t result = 0;
    std::int32_t viewIndex = 0;
    std::int32_t reverse = 0;
};

// A point coordinate rounded to a pixel (the integer part of c + 0.5). Coordinates beyond the
// range an image can have, and NaN, give a position far outside every image.
inline int SegRoundCoordinate(double c)
{
    const double r = c + 0.5;
    if (!(r > -1.0e6 && r < 1.0e6))
        return -1000000;
    return static_cast<int>(r);
}

// The same for the 16-bit voxel positions of a volume.
inline short SegRoundVoxelCoordinate(double c)
{
    const int r = SegRoundCoordinate(c);
    return static_cast<short>(r < -32768 ? -32768 : (r > 32767 ? 32767 : r));
}

// Frees every item of a threshold list or a point list and empties it.
CORBANT_EXPORT void SegFreeThresholds(CPtrArray& list);
CORBANT_EXPORT void SegFreePoints(CPtrArray& list);

struct CORBANT_EXPORT SEG_INFO_GROW : SEG_INFO_CMD {
    SEG_INFO_GROW() { kind = SEG_KIND_GROW; }
    ~SEG_INFO_GROW() override;
    std::int32_t tolerance = 0;
    std::int32_t useTolerance = 0;
    CPtrArray thresholds;
    CPtrArray seeds;
    CPtrArray trackedSeeds;
};

struct CORBANT_EXPORT _SEG_INFO_GROW_3D : SEG_INFO_CMD {
    _SEG_INFO_GROW_3D() { kind = SEG_KIND_GROW_3D; }
    ~_SEG_INFO_GROW_3D() override;
    std::int32_t tolerance = 0;
    std::int32_t useTolerance = 0;
    CPtrArray thresholds;
    CPtrArray seeds;
};

struct CORBANT_EXPORT SEG_INFO_ROI : SEG_INFO_CMD {
    SEG_INFO_ROI() { kind = SEG_KIND_ROI; }
    ~SEG_INFO_ROI() override;
    std::int32_t inside = 1;
    CPtrArray thresholds;
    CPtrArray outline;
    CPtrArray extraPoints;
};

struct CORBANT_EXPORT SEG_INFO_FENCE : SEG_INFO_CMD {
    SEG_INFO_FENCE() { kind = SEG_KIND_FENCE; tool = SEG_TOOL_FENCE; }
    ~SEG_INFO_FENCE() override;
    CPtrArray fencePoints;
    CPtrArray keepPoints;
};

struct CORBANT_EXPORT SEG_INFO_PAINT : SEG_INFO_CMD {
    SEG_INFO_PAINT() { kind = SEG_KIND_PAINT; tool = SEG_TOOL_BRUSH; }
    ~SEG_INFO_PAINT() override;
    std::int32_t penWidth = 1;
    CPtrArray thresholds;
    CPtrArray outline;
};

struct CORBANT_EXPORT SEG_INFO_TOOL : SEG_INFO_CMD {
    SEG_INFO_TOOL() { kind = SEG_KIND_TOOL; }
    ~SEG_INFO_TOOL() override;
    std::int32_t iterations = 1;
    CPtrArray thresholds;
};

struct CORBANT_EXPORT _SEG_INFO_TOOL_3D : SEG_INFO_CMD {
    _SEG_INFO_TOOL_3D() { kind = SEG_KIND_TOOL; }
    ~_SEG_INFO_TOOL_3D() override;
    CPtrArray thresholds;
};

// A list of grows and regions run in order; owns the listed requests.
struct CORBANT_EXPORT SEG_INFO_TEMPLATE : SEG_INFO_CMD {
    SEG_INFO_TEMPLATE() { kind = SEG_KIND_TEMPLATE; tool = SEG_TOOL_TEMPLATE; }
    ~SEG_INFO_TEMPLATE() override;
    CPtrArray requests;
};

// The statistics of the masked voxels of a volume.
struct _SEG_INFO_HISTOGRAM {
    std::int32_t* bins = nullptr;
    std::int32_t low = 0;
    std::int32_t high = 0;
    std::int32_t counted = 0;
    // Signed, so that negative CT values are reported as they are.
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t firstBin = 0;
    std::uint32_t lastBin = 0;
    std::int32_t peak = 0;
    std::int32_t binCount = 0;
    double mean = 0.0;
    double deviation = 0.0;
    std::uint64_t reserved = 0;
    // The size of one voxel in mm, set by whoever counts; n voxels take n x X x Y x Z mm^3.
    double spacingX = 0.0;
    double spacingY = 0.0;
    double spacingZ = 0.0;
};

// The segmentation engine: stateless operations on byte masks laid over one image (2D) or a
// stack of slices (3D). Every operation answers the number of pixels or voxels it changed (a
// select grow answers -1) and 0 for missing input; none keeps state between calls.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/host/CorbantExport.h"
#include "api/segmentation/VSegmentInfo.h"
#include "ui/Point.h"
#include "ui/Rect.h"

// A declaration is enough, since regions are passed by pointer only in this header.
class CRgn;

// Requests enter through Execute or Execute3D, which pick a handler by the request's kind; the
// handlers call the grows and helpers with the bits to use. Masks hold several flags per byte, so
// an operation is told which bit to set, which stops it and which serves as scratch. Being static,
// the functions keep all results in the masks and request records passed in.
class CORBANT_EXPORT CVBasicSegment {
public:
    // A compact voxel position, used as the queue entry of the 3D fill. Short is wide enough
    // because segfill::ValidSize limits each side to 32767.
    struct POINT3D {
        short x;
        short y;
        short z;
    };

    CVBasicSegment() = default;
    CVBasicSegment(const CVBasicSegment&) = default;
    virtual ~CVBasicSegment() = default;

    // Dispatch.
    static int Execute(_SEG_INFO_BASIC* target, SEG_INFO_CMD* request);
    // Takes 3D grows and 3D tools. The other kinds answer 0 and leave the request's result alone.
    static int Execute3D(_SEG_INFO_BASIC_3D* target, SEG_INFO_CMD* request);
    // Changes the request as well as the mask: seeds and tracked seeds may be freed or replaced,
    // so pointers into those lists must not be held across the call.
    static int ExecuteGrow(_SEG_INFO_BASIC* target, SEG_INFO_GROW* request);
    // Frees the request's seeds after a seed or rectangle grow, so the same record cannot be run
    // twice without new seeds. A tolerance grow keeps them.
    static int ExecuteGrow3D(_SEG_INFO_BASIC_3D* target, _SEG_INFO_GROW_3D* request);
    // Needs pixels and a mask even when the template holds ROI requests only. The entries of the
    // template must be SEG_INFO_CMD records.
    static int ExecuteTemplate(_SEG_INFO_BASIC* target, SEG_INFO_TEMPLATE* request);
    // Works on two masks of the same width and height. The source mask is not read-only here: its
    // scratch bit is rewritten.
    static int PropagateSeed(_SEG_INFO_BASIC* target, SEG_INFO_GROW* request);
    // Reached from Execute and from ExecuteTemplate. The request is null when the record did not
    // match its kind, as it is for the handlers below.
    static int ExecuteROI(_SEG_INFO_BASIC* target, SEG_INFO_ROI* request);
    static int ExecutePaint(_SEG_INFO_BASIC* target, SEG_INFO_PAINT* request);
    static int ExecuteFence(_SEG_INFO_BASIC* target, SEG_INFO_FENCE* request);
    static int ExecuteTool(_SEG_INFO_BASIC* target, SEG_INFO_TOOL* request);
    // Takes its own record type under the same kind value as the 2D tool, which is why Execute3D
    // casts to it.
    static int ExecuteTool3D(_SEG_INFO_BASIC_3D* target, _SEG_INFO_TOOL_3D* request);

    // 2D grows.
    static int SegmentGrow(const void* pixels, unsigned int pixelType, unsigned char* mask, int width, int height,
                           const CPoint* seeds, int seedCount, const CPtrArray* thresholds, unsigned char setBit,
                           unsigned char stopBit);
    // Works on mask bits alone, without pixel values or thresholds. The engine uses it to mark the
    // component under a seed, with the object bit as overBit and scratch as setBit. Its callers
    // clear the scratch bit first and read the marks from the mask afterwards.
    static int SegmentGrowLabel(unsigned char* mask, int width, int height, const CPoint* seeds, int seedCount,
                                unsigned char overBit, unsigned char setBit, unsigned char stopBit, int mode);
    // Takes a single seed and a tolerance in place of a threshold list, so a request's thresholds
    // play no part in it.
    static int SegmentGrowTolerance(const void* pixels, unsigned int pixelType, unsigned char* mask, int width,
                                    int height, CPoint seed, int tolerance, unsigned char setBit,
                                    unsigned char stopBit);
    // Needs no pixels, since it follows the object bit. The scratch bit must differ from the
    // object bit, as both live in the same mask byte.
    static int ReverseGrow(unsigned char* mask, int width, int height, const CPoint* seeds, int seedCount,
                           unsigned char objectBit, unsigned char scratchBit, unsigned char stopBit);
    // The list is passed to be changed. PropagateSeed hands it points that it still owns and moves
    // what is left to the request.
    static int RemoveOverlapSeed(unsigned char* mask, int width, int height, CPtrArray* seeds, unsigned char overBit,
                                 unsigned char scratchBit, unsigned char stopBit);

    // 3D grows; the _VOI forms also keep to the volume of interest.
    static int SegmentGrow3D(void** slices, unsigned int pixelType, unsigned char** masks, int width, int height,
                             int depth, const CVPoint3D<short>* seeds, int seedCount, const CPtrArray* thresholds,
                             unsigned char setBit, unsigned char stopBit, unsigned char requiredBit);
    // ExecuteGrow3D calls this form for every threshold grow and passes a null voi when the target
    // uses no volume of interest. GetVOIBit answers 0 for null, so null has to be tested before a
    // voxel is looked up, or no voxel would count as inside.
    static int SegmentGrow3D_VOI(const unsigned char* voi, void** slices, unsigned int pixelType,
                                 unsigned char** masks, int width, int height, int depth,
                                 const CVPoint3D<short>* seeds, int seedCount, const CPtrArray* thresholds,
                                 unsigned char setBit, unsigned char stopBit, unsigned char requiredBit);
    // The label grow over a stack. Like the 2D form it takes no pixels; membership is decided by
    // the bits of the mask slices.
    static int SegmentGrowLabel3D(unsigned char** masks, int width, int height, int depth,
                                  const CVPoint3D<short>* seeds, int seedCount, unsigned char overBit,
                                  unsigned char setBit, unsigned char stopBit, int mode);
    // The voi bits cover the whole stack in one buffer, unlike the masks, which are one pointer
    // per slice.
    static int SegmentGrowLabel3D_VOI(const unsigned char* voi, unsigned char** masks, int width, int height,
                                      int depth, const CVPoint3D<short>* seeds, int seedCount, unsigned char overBit,
                                      unsigned char setBit, unsigned char stopBit, int mode);
    static int SegmentGrowTolerance3D(void** slices, unsigned int pixelType, unsigned char** masks, int width,
                                      int height, int depth, CVPoint3D<short> seed, int tolerance,
                                      unsigned char setBit, unsigned char stopBit, unsigned char requiredBit);
    // The seed is already rounded to voxel coordinates when ExecuteGrow3D passes it, and voi may
    // be null as in the threshold form.
    static int SegmentGrowTolerance3D_VOI(const unsigned char* voi, void** slices, unsigned int pixelType,
                                          unsigned char** masks, int width, int height, int depth,
                                          CVPoint3D<short> seed, int tolerance, unsigned char setBit,
                                          unsigned char stopBit, unsigned char requiredBit);
    static int ReverseGrow3D(unsigned char** masks, int width, int height, int depth, const CVPoint3D<short>* seeds,
                             int seedCount, unsigned char objectBit, unsigned char scratchBit, unsigned char stopBit);
    // ExecuteGrow3D clears the scratch bit in all slices before the first call. For a rectangle it
    // calls this many times after that one clearing, so marks from earlier calls are not cleared
    // in between by the caller.
    static int ReverseGrow3D_VOI(const unsigned char* voi, unsigned char** masks, int width, int height, int depth,
                                 const CVPoint3D<short>* seeds, int seedCount, unsigned char objectBit,
                                 unsigned char scratchBit, unsigned char stopBit);

    // Regions and brush.
    static int SegmentROI(const void* pixels, unsigned int pixelType, unsigned char* mask, int width, int height,
                          const CRgn* region, const CPtrArray* thresholds, int inside, unsigned char setBit,
                          unsigned char stopBit);
    // Takes no pixels or thresholds, in contrast to SegmentROI: clearing a region does not depend
    // on image values.
    static int ReverseROI(unsigned char* mask, int width, int height, const CRgn* region, int inside,
                          unsigned char clearedBit, unsigned char stopBit);
    // The path is given as whole pixel positions with a count, and the pen width is separate, so
    // one path can be used with different pens.
    static int SegmentPaint(const void* pixels, unsigned int pixelType, unsigned char* mask, int width, int height,
                            const CPoint* path, int count, const CPtrArray* thresholds, int penWidth,
                            unsigned char objectBit, unsigned char stopBit);
    static int ReversePaint(const void* pixels, unsigned int pixelType, unsigned char* mask, int width, int height,
                            const CPoint* path, int count, const CPtrArray* thresholds, int penWidth,
                            unsigned char objectBit, unsigned char stopBit);

    // Morphology and hole filling.
    static int Dilate(const void* pixels, unsigned int pixelType, unsigned char* mask, int width, int height,
                      const CPtrArray* thresholds, int iterations, unsigned char objectBit, unsigned char scratchBit,
                      unsigned char protectedBit);
    // Needs no image and no thresholds, while Dilate takes both because the pixels it adds have
    // values of their own to be tested.
    static int Erode(unsigned char* mask, int width, int height, int iterations, unsigned char objectBit,
                     unsigned char scratchBit, unsigned char protectedBit);
    static int Subtract(const void* pixels, unsigned int pixelType, unsigned char* mask, int width, int height,
                        const CPtrArray* thresholds, unsigned char targetBit, unsigned char scratchBit,
                        unsigned char protectedBit, unsigned char requiredBit);
    // The mask is a single slice but voi spans the whole stack, so the slice number is needed to
    // find the right bits, as z in GetVOIBit.
    static int Subtract_VOI(const unsigned char* voi, int slice, const void* pixels, unsigned int pixelType,
                            unsigned char* mask, int width, int height, const CPtrArray* thresholds,
                            unsigned char targetBit, unsigned char scratchBit, unsigned char protectedBit,
                            unsigned char requiredBit);
    static int FillHole(unsigned char* mask, int width, int height, unsigned char objectBit, unsigned char scratchBit,
                        unsigned char protectedBit, unsigned char requiredBit);
    // Again takes the slice number along with voi, because the mask pointer alone does not tell
    // where in the stack it lies.
    static int FillHole_VOI(const unsigned char* voi, int slice, unsigned char* mask, int width, int height,
                            unsigned char objectBit, unsigned char scratchBit, unsigned char protectedBit,
                            unsigned char requiredBit);
    static int Dilate3D(void** slices, unsigned int pixelType, unsigned char** masks, int width, int height, int depth,
                        const CPtrArray* thresholds, unsigned char targetBit, unsigned char scratchBit,
                        unsigned char protectedBit, unsigned char requiredBit);
    // Bits are arguments here because the 3D target record carries its own, such as targetBit,
    // while the 2D grow handlers pass the SEG_MASK constants.
    static int Dilate3D_VOI(const unsigned char* voi, void** slices, unsigned int pixelType, unsigned char** masks,
                            int width, int height, int depth, const CPtrArray* thresholds, unsigned char targetBit,
                            unsigned char scratchBit, unsigned char protectedBit, unsigned char requiredBit);
    static int Subtract3D(void** slices, unsigned int pixelType, unsigned char** masks, int width, int height,
                          int depth, const CPtrArray* thresholds, unsigned char targetBit, unsigned char scratchBit,
                          unsigned char protectedBit, unsigned char requiredBit);
    static int Subtract3D_VOI(const unsigned char* voi, void** slices, unsigned int pixelType, unsigned char** masks,
                              int width, int height, int depth, const CPtrArray* thresholds, unsigned char targetBit,
                              unsigned char scratchBit, unsigned char protectedBit, unsigned char requiredBit);
    static int Erode3D(unsigned char** masks, int width, int height, int depth, unsigned char targetBit,
                       unsigned char scratchBit, unsigned char protectedBit, unsigned char requiredBit);
    // Has neither slices of pixels nor thresholds, like the 2D erosion; only masks and the volume
    // of interest are given.
    static int Erode3D_VOI(const unsigned char* voi, unsigned char** masks, int width, int height, int depth,
                           unsigned char targetBit, unsigned char scratchBit, unsigned char protectedBit,
                           unsigned char requiredBit);
    static int FillHole3D(unsigned char** masks, int width, int height, int depth, unsigned char targetBit,
                          unsigned char scratchBit, unsigned char protectedBit, unsigned char requiredBit);
    static int FillHole3D_VOI(const unsigned char* voi, unsigned char** masks, int width, int height, int depth,
                              unsigned char targetBit, unsigned char scratchBit, unsigned char protectedBit,
                              unsigned char requiredBit);

    // Fence and paths; the arrays answered are the caller's to delete[].
    static int MakeFence(unsigned char* mask, int width, int height, const CPoint* fence, int fenceCount,
                         const CPoint* keep, int keepCount);
    // The length of the array comes back through outCount, as the pointer alone does not tell it.
    // The same holds for the path functions below.
    static CPoint* findshortcut(const unsigned char* mask, int width, int height, const CPoint* points, int count,
                                int* outCount);
    // Two overloads: this one takes a pair of points, the next a list of them.
    static CPoint* interpolate(CPoint a, CPoint b, int* outCount);
    static CPoint* interpolate(const CPoint* points, int count, int* outCount);
    static CPoint* findminpath(const unsigned char* image, int width, int height, CPoint start, CPoint end,
                               int* outCount, int limit);
    // Differs from Dilate by case only and is a separate function: it takes no bits, thresholds or
    // iteration count. The same goes for erode and Erode.
    static void dilate(unsigned char* mask, int width, int height);
    static void erode(unsigned char* mask, int width, int height);
    // Changes the rectangle in place. The right and bottom edges are pixel positions that belong
    // to it, so loops over the result run with <=.
    static void checkROIValid(CRect& rect, int width, int height);

    // Analysis.
    static int connectedcomponent(const unsigned char* source, unsigned char* destination, unsigned char bits,
                                  int width, int height);
    // The result goes into the record passed in, so that the return value stays free for the
    // count.
    static int Histogram(void** slices, unsigned int pixelType, unsigned char** masks, int width, int height,
                         int depth, _SEG_INFO_HISTOGRAM* histogram, unsigned char bits);
    static void gradient(const unsigned char* source, unsigned char* destination, int width, int height, int invert);

    // Helpers.
    static void ClearMask(unsigned char* mask, int width, int height, unsigned char bits);
    // Walks the list for each call. For tests on many pixels, segfill::ValueTable holds the
    // answers in a table.
    static int checkThreshold(const CPtrArray* thresholds, int value);
    // Expects an index into one slice, x + width * y, not one into the whole stack.
    static int getRawValue(const void* pixels, unsigned int pixelType, std::size_t index);
    static POINT3D GetPOINT3D(int x, int y, int z);
    // Answers a nonzero bit value for a voxel inside, and 0 for one outside or for a null voi. The
    // coordinates are not checked against the size.
    static int GetVOIBit(const unsigned char* voi, int x, int y, int z, int width, int height);

    // Copies and freeing of requests.
    static void CopyTemplate(SEG_INFO_CMD** destination, const SEG_INFO_CMD* source);
    // Requests hold their points and thresholds as bare pointers, and ExecuteGrow frees points as
    // it goes. Two requests sharing the same points would therefore free them twice.
    static void CopyGrow(SEG_INFO_GROW* destination, const SEG_INFO_GROW* source);
    static void CopyGrow3D(_SEG_INFO_GROW_3D* destination, const _SEG_INFO_GROW_3D* source);
    static void CopyRoi(SEG_INFO_ROI* destination, const SEG_INFO_ROI* source);
    static void CopyFence(SEG_INFO_FENCE* destination, const SEG_INFO_FENCE* source);
    static void CopyPaint(SEG_INFO_PAINT* destination, const SEG_INFO_PAINT* source);
    // The entries are SEG_THRESHOLD objects, which SegFreeThresholds deletes; a list must not be
    // given to it if another list still uses its entries.
    static void CopyThreshold(CPtrArray* destination, const CPtrArray* source);
    // The entries are CVPoint3D<double> objects, the type that SegFreePoints deletes and that the
    // rounding of seeds reads.
    static void CopyPoint3D(CPtrArray* destination, const CPtrArray* source);
    static void RemoveTemplate(SEG_INFO_CMD* request);
};

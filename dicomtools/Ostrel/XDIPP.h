// The display pipeline of one image, and the overlay and palette-colour conversions it
// uses, which other libraries also call on their own buffers.
#pragma once

#include "Ostrel/DcmToolsTypes.h"

#include "base/Types.h"

class CDcmObjectCommon;
class CLData;

class CXDIPP {
public:
    CXDIPP() = default;
    virtual ~CXDIPP() = default;

    // Burns every overlay plane (groups 6000 to 601E) into image: one byte per pixel, or RGB
    // when the bytes per pixel exceed 2. With bitsAllocated and samplesPerPixel both 0 the
    // image values are read from the object. length := columns x rows.
    static int MakeOverlayImage2(CDcmObjectCommon* object, CLData* frame, unsigned char* image,
                                 unsigned long& length, unsigned short& unused1, int unused2,
                                 unsigned short bitsAllocated, unsigned short samplesPerPixel,
                                 unsigned short columns, unsigned short rows,
                                 unsigned short pixelRepresentation);
    // The older form: only the first separate overlay plane.
    static int MakeOverlayImage(CDcmObjectCommon* object, unsigned char* unused1, unsigned char* image,
                                unsigned long& length, unsigned short& unused2, int unused3);
    // PALETTE COLOR to interleaved RGB (a new buffer, delete[]); paddedWidth is the columns
    // rounded up to 4, though the rows are written without padding.
    static int MakePaletteColorImage(CDcmObjectCommon* object, unsigned char* pixels, unsigned char*& rgb,
                                     unsigned long& length, unsigned short& paddedWidth);
    // The RGB colour layer of a grey image with supplemental palettes; black where no
    // table maps the value.
    static int MakeSPCOverlay(CDcmObjectCommon* object, unsigned char* pixels, unsigned char*& rgb,
                              unsigned long& length);
    static int MakeSPCOverlayForMPR(CDcmObjectCommon* object, unsigned char* pixels, unsigned short width,
                                    unsigned short height, unsigned char*& rgb, unsigned long& length);

    // Bits of a packed bitmap, first pixel in the most significant bit.
    static void SetMask(unsigned char* bits, int index);
    static void ClearMask(unsigned char* bits, int index);
    static int GetMask(unsigned char* bits, int index);
    // ORs one plane's bits into the accumulation bitmap; byteCount bounds the plane.
    static void MergeOverlay(unsigned char* accumulated, unsigned char* plane, unsigned short rows,
                             unsigned short columns, unsigned short planeRows, unsigned short planeColumns,
                             unsigned long byteCount, int unused);
};

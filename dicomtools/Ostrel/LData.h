// The decoded data of one frame as the loaded-data model keeps it. The pixel tools read it
// (display pipeline, overlay conversion) and never free it; the pixel store that holds the
// record releases its buffers (through the loader's memory manager when it allocated them).
// It lives with the pixel tools, the lowest layer that reads it.
#pragma once

#include "Ostrel/LAsciiText.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CDcmObject;

class CLData {
public:
    CLData() = default;
    // owner: "CVLOADER" for records of the loader, "CVDataInstanceInfo" for the instance's.
    explicit CLData(const CString& owner) : m_strOwner(owner) {}
    CLData(const CLData&) = delete;
    CLData& operator=(const CLData&) = delete;
    virtual ~CLData() = default;

    // "%s_%s_%d" of study UID, SOP instance UID and frame index: the record's name in the
    // memory budget.
    void SetDataKey(const CString& key) { m_strDataKey = key; }

    // Modality values, one or two bytes per sample (four for 32-bit data), or interleaved
    // colour bytes; the owner keeps it valid while a reader holds the record.
    BYTE* m_pPixels = nullptr;
    DWORD m_nPixelLength = 0;  // bytes in m_pPixels
    // Overlay bits kept in the pixel data: one bit per plane pixel, first pixel in the
    // least significant bit.
    BYTE* m_pOverlayBits = nullptr;
    DWORD m_nOverlayBitsLength = 0;  // bytes in m_pOverlayBits

    int m_nColumns = 0;
    int m_nRows = 0;
    WORD m_nSamplesPerPixel = 0;
    WORD m_nBitsAllocated = 0;
    WORD m_nBitsStored = 0;
    WORD m_nPixelRepresentation = 0;
    CString m_strPhotometric;

    // In the order of the presentation record: column spacing, row spacing, horizontal
    // aspect value, vertical aspect value.
    double m_dColumnSpacing = 0.0;
    double m_dRowSpacing = 0.0;
    double m_dAspectHorizontal = 0.0;
    double m_dAspectVertical = 0.0;

    int m_nWindowCenter = 0;
    int m_nWindowWidth = 0;  // 0: none

    // Owner and key are ASCII in practice: one byte a character.
    CLAsciiText m_strOwner;
    // 1: the buffers come from the loader's memory manager and go back through it.
    int m_bMemoryManaged = 1;
    BYTE* m_pSecondBuffer = nullptr;
    DWORD m_nSecondBufferLength = 0;
    // The overlay bit of 8-bit and of signed 16-bit pixels.
    int m_nOverlayBitPosition = 0;
    // The overlay bits of unsigned 16-bit pixels; empty: every bit above the stored ones.
    std::vector<unsigned int> m_overlayBitPositions;
    // Set for a rescale slope above 5: the modality table is then the identity and the
    // renderer applies the rescale.
    int m_bRescaleOutsideTable = 0;
    WORD m_nHighBit = 0;
    DWORD m_nFileFrameSize = 0;  // the frame's bytes in the file at the current location
    double m_dRescaleSlope = 0.0;
    double m_dRescaleIntercept = 0.0;
    // The decoded state: the state value (6 final data, 7 an error) and the load flags
    // (0x02 complete, 0x20 final data in memory). Both are cleared when the pixels unload.
    int m_nState = 0;
    int m_nLoadFlags = 0;
    int m_nRequestMark = 0;  // set while the loader works on the frame
    int m_nInUse = 0;        // set while the 2D view parameter reads the pixels
    int m_bSwappedOut = 0;   // the pixels are in the memory manager's swap file
    CLAsciiText m_strDataKey;
    int m_nMemoryKey = 0;
    // The loader's view of the frame's bytes: m_pSecondBuffer is the raw buffer and
    // m_nSecondBufferLength its capacity; the bytes received so far, the frame's total raw
    // size (re-estimated while progressive steps arrive) and its offset in the file.
    DWORD m_nRawFilled = 0;
    DWORD m_nRawSize = 0;
    DWORD m_nFrameOffset = 0;
    // 1 when the frame's bytes in the file are its pixels as they stand: the loader reads them
    // straight into m_pPixels, and m_pSecondBuffer, while set, is that same block.
    int m_bRawInPixels = 0;
    // Geometry of the decoded frame: row then column direction cosines, and the position.
    double m_dOrientation[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double m_dPosition[3] = {0.0, 0.0, 0.0};
    WORD m_nPlanarConfiguration = 0;
    // 1 when the modality transform is kept for the renderer (large or tiny slopes, PET, NM).
    int m_nModalityLutFlag = 0;
    // The frames that carry an overlay in the pixel data's high bits, once each.
    std::vector<int> m_overlayFrames;
};

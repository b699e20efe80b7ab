// The decoded data of one frame as the loaded-data model keeps it. The pixel tools read it
// (display pipeline, overlay conversion) and never write or free it; the model owns the
// buffers. Header-only so that the pixel tools need no link to the imaging library.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

class CLData {
public:
    CLData() = default;
    CLData(const CLData&) = delete;
    CLData& operator=(const CLData&) = delete;
    virtual ~CLData() = default;

    // Modality values, one or two bytes per sample, or interleaved colour bytes; the owner
    // keeps it valid while a reader holds the record.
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
};

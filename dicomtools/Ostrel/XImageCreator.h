// Renders one image for display: the displayed area through the 8-bit output table of the
// windowing, padding and an optional shutter mask, burnt-in overlays, then scaled, mirrored
// and rotated into the caller's bitmap. Every buffer is stored bottom row first; colour is
// blue, green, red.
#pragma once

#include "Ostrel/OstrelExport.h"
#include "base/Types.h"
#include "ui/Rect.h"

#include <memory>

class CXWindowing;

struct OSTREL_EXPORT _IMAGE_INFO {
    int nBytesPerPixel = 0;  // 1, 2 (grey) or 3 (RGB)
    int nWidth = 0;
    int nHeight = 0;
    BYTE* pSource = nullptr;
    BYTE* pOutput = nullptr;  // GetOutputChannels x output width x output height, the caller's
    int nOutWidth = 0;
    int nOutHeight = 0;  // exchanged with the width for 90 and 270
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;  // right and bottom exclusive
    int nRotation = 0;
    int nHFlip = 0;
    int nShutterValue = 0;
    BYTE* pShutterMask = nullptr;  // width x height, non-zero = covered
    BYTE* pTable = nullptr;  // null: fetched from the windowing
    int nTableMinimum = 0;
    int nImageKind = 0;  // 0 plain, 1 palette converted, 2 supplemental palette, 3 overlays
    BYTE* pSuppPalette = nullptr;  // RGB, width x height x 3, top row first
    BYTE* pOverlay = nullptr;  // layout of the intermediate image
    CXWindowing* pWindowing = nullptr;
    double dAspect = 1.0;
    WORD nBitsStored = 0;
};
using IMAGE_INFO = _IMAGE_INFO;

struct OSTREL_EXPORT _OUTSIZE_INFO {
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    double dZoom = 1.0;
    double dAspect = 1.0;
    int nRotation = 0;
};
using OUTSIZE_INFO = _OUTSIZE_INFO;

struct OSTREL_EXPORT _ROI_INFO {
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    int nImageWidth = 0, nImageHeight = 0;
    int nRotation = 0, nFlip = 0;
    double dZoom = 1.0;
    int nPanX = 0, nPanY = 0;
    double dAspect = 1.0;
};
using ROI_INFO = _ROI_INFO;

class OSTREL_EXPORT CXImageCreator {
public:
    enum { XIC_OK = 0, XIC_BAD_SIZE = 1, XIC_NO_TABLE = 3, XIC_NO_COLOUR_TABLE = 4 };

    CXImageCreator() = default;
    virtual ~CXImageCreator();
    CXImageCreator(const CXImageCreator& other);
    CXImageCreator& operator=(const CXImageCreator& other);

    static int GetOutputSize(_OUTSIZE_INFO& info, CSize& size);
    // Bytes per output pixel the caller allocates: 3 for colour sources and for grey
    // images with a supplemental palette (kind 2, shown as their colour composite), else 1.
    static int GetOutputChannels(const _IMAGE_INFO& info);
    int GetImageWithInfo(_IMAGE_INFO& info);
    // Maps values in place through the windowing's modality table; 2 for a byte count
    // other than 1 or 2.
    static int ApplyModalityLUT(CXWindowing* windowing, unsigned char* pixels, CSize size, int bytesPerValue);
    static int GetRenderingROI(_ROI_INFO& info, CRect& rect);
    static CPoint CalcImagePanOffset(int rotation, int flip, CPoint pan);

private:
    int PrepareRender(_IMAGE_INFO& info);
    int Render(_IMAGE_INFO& info);
    template <typename T>
    void MapGrey(const _IMAGE_INFO& info, bool lowByte);
    void RawImg2PValue(const _IMAGE_INFO& info);
    void RawImg2PValue16(const _IMAGE_INFO& info);
    void RawImg2PValue16Half(const _IMAGE_INFO& info);
    int RenderColorImage(const _IMAGE_INFO& info);
    void RenderSuppPal(const _IMAGE_INFO& info);
    void ApplyOverlay(const _IMAGE_INFO& info);
    int ArrangeRender(_IMAGE_INFO& info);
    void HorizontalFlipImage(BYTE* buffer, int width, int height) const;
    std::unique_ptr<BYTE[]> RotateImage(const BYTE* buffer, int width, int height, int angle, int& newWidth,
                                        int& newHeight) const;
    void FreeBuffers();
    void CopyFrom(const CXImageCreator& other);

    std::unique_ptr<BYTE[]> m_pImage;  // width x height x channels
    std::unique_ptr<BYTE[]> m_pTable;  // copy of the output table
    std::unique_ptr<BYTE[]> m_pComposite;  // supplemental-palette composite
    int m_nChannels = 1;
    double m_dScale = 1.0;
    WORD m_nPaddingValue = 0;
    WORD m_nPaddingLimit = 0;
    int m_nPaddingPresent = 0;
    // Sizes of the owned buffers, so that copies duplicate them.
    size_t m_nImageBytes = 0;
    size_t m_nTableBytes = 0;
    size_t m_nCompositeBytes = 0;
    int m_nTableLength = 0;
};

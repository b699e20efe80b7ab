// The display pipeline of one image, and the overlay and palette-colour conversions it
// uses, which other libraries also call on their own buffers.
#pragma once

#include "Ostrel/DcmToolsTypes.h"

#include "base/CString.h"
#include "base/Types.h"
#include "ui/Rect.h"

#include <vector>

class CDC;
class CDcmApp;
class CDcmObject;
class CDcmObjectCommon;
class CLData;
class CXGSPSInfo;
class CXWindowing;
class CxDcmParser;

class CXDIPP {
public:
    CXDIPP();
    virtual ~CXDIPP();
    // A pipeline owns its parser, windowing and buffers; it is not copied.
    CXDIPP(const CXDIPP&) = delete;
    CXDIPP& operator=(const CXDIPP&) = delete;

    // One frame of a file (read up to Pixel Data), of an object already read, or another
    // frame of the source held; the image's own presentation values and its modality stage
    // apply. The parser's error, or 25 without a data set; the previous image stays then.
    int Initialize(CDcmApp* app, CString path, CSize view, int frame);
    int Initialize(CDcmApp* app, CDcmObject* object, CSize view, int frame);
    int Initialize(CDcmApp* app, CSize view, int frame);
    // Stored values already through the modality stage, with the object's attributes.
    int Initialize(CDcmApp* app, CDcmObject* object, unsigned char* pixels, CSize view, int maximum, int minimum,
                   int ignored);
    // A frame decoded by the loaded-data model; kind 5 burns overlays, 2 converts palette
    // colour, 3 makes the supplemental-palette layer (conversions only with an object).
    int Initialize(CDcmObjectCommon* object, CLData* frame, CSize view, int maximum, int minimum, int kind,
                   int paddingPresent, unsigned short paddingValue, unsigned short paddingLimit);
    int Initialize(CLData* frame, CSize view, int maximum, int minimum, int paddingPresent,
                   unsigned short paddingValue, unsigned short paddingLimit);
    // A raw buffer without DICOM attributes.
    int Initialize(unsigned char* pixels, CSize view, CSize image, int bytesPerPixel, int maximum, int minimum,
                   int pixelRepresentation, int paddingPresent, unsigned short paddingValue,
                   unsigned short paddingLimit);

    // A presentation state (a file, or an object already read) for the image loaded; the
    // stored pixels stay, its displayed area applies at the next view-size change.
    int ApllyGSPSObject(CDcmApp* app, CString path);
    int ApllyGSPSObject(CDcmApp* app, CDcmObject* presentationState);

    int UpdateVOILUT_Offset(int levelSteps, int widthSteps);
    int UpdateVOILUT_ABS(int level, int width);
    int UpdatePresentationLUT_Toggle();
    int Inverse();
    int GetWindowingFactor(int& width, int& level) const;
    int UpdateZoom_Offset(int d);
    int UpdateZoom_ABS(double zoom);
    int UpdatePan_Offset(CPoint delta);
    int UpdatePan_ABS(CPoint pan);
    int UpdateRotate_Offset(int degrees);
    int UpdateRotate_ABS(int degrees);
    int UpdateHFlip_Toggle();
    int UpdateViewSize(CSize view);
    double GetZoomFactor() const { return m_dZoom; }
    CPoint GetPanOffset() const { return CPoint(m_nPanX, m_nPanY); }
    int GetPixelSpace(double& horizontal, double& vertical) const;
    int GetRotation() const { return m_nRotation; }
    int GetHFlip() const { return m_nHFlip; }
    RECT GetDisplayedArea() const { return m_displayedArea; }

    int Render();
    int GetResultImageInfo(CSize& size, int& channels) const;
    // Copies at most length bytes, and never more than the result image holds.
    int GetResultImage(unsigned char*& buffer, int length) const;
    int Draw(CDC* dc);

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

private:
    // The attributes of the data set that a load needs.
    struct ImageAttributes {
        int columns = 0;
        int rows = 0;
        int samplesPerPixel = 0;
        int bitsAllocated = 0;
        int bitsStored = 0;
        int pixelRepresentation = 0;
        int BytesPerPixel() const { return bitsAllocated * samplesPerPixel / 8; }
        size_t Pixels() const { return static_cast<size_t>(columns) * static_cast<size_t>(rows); }
    };

    struct Padding {
        int present = 0;
        WORD value = 0;
        WORD limit = 0;
        int isSigned = 0;
    };

    int LoadFrame(CSize view, int frame, bool newSource);
    static int ReadImageAttributes(CDcmObjectCommon* dataSet, ImageAttributes& image);
    static Padding ReadPadding(CDcmObjectCommon* dataSet);
    void SetPadding(const Padding& padding);
    static CXGSPSInfo* ReadPresentation(CDcmObjectCommon* presentation, const ImageAttributes& image,
                                        const CString& sopInstanceUID);
    void AdoptImage(const ImageAttributes& image, CSize view, CXGSPSInfo* record, BYTE* pixels, size_t bytes);
    int ApplyPresentationState(CDcmObjectCommon* presentationState);
    void TakeRecordGeometry();
    // Switches the windowing to the VOI LUT Function that the image's header names (SIGMOID),
    // or back to the linear window.
    void ApplyVOIFunction(CDcmObjectCommon* dataSet);
    std::vector<int> MakeModalityTable(const ImageAttributes& image, const CXGSPSInfo& record) const;
    void ApplyModalityLUT(const ImageAttributes& image, const CXGSPSInfo& record, const std::vector<int>& table,
                          const BYTE* frame, BYTE* stored);
    void ResetRange();
    void PrepareDisplayAreaTransform();
    void ScaleToFit();
    void CentreDisplayedArea();
    void ResetDisplayedArea();
    int AdoptFrame(CLData* frame, const BYTE* pixels, size_t bytes, int maximum, int minimum);
    CXGSPSInfo* NewFrameRecord(const CLData& frame) const;
    void ReplaceRecord(CXGSPSInfo* record);
    void FreeImages();

    CxDcmParser* m_pParser = nullptr;
    CXWindowing* m_pWindowing = nullptr;
    CXGSPSInfo* m_pRecord = nullptr;
    BYTE* m_pOverlayImage = nullptr;
    BYTE* m_pSuppPalette = nullptr;
    int m_nPixelRepresentation = 0;
    BYTE* m_pStoredPixels = nullptr;
    size_t m_nStoredBytes = 0;
    BYTE* m_pResultImage = nullptr;
    CSize m_resultSize;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nViewWidth = 0;
    int m_nViewHeight = 0;
    int m_nRotation = 0;
    int m_nHFlip = 0;
    double m_dZoom = 0.0;
    int m_nPanX = 0;
    int m_nPanY = 0;
    int m_nResultChannels = 0;
    int m_nBytesPerPixel = 0;
    WORD m_nBitsStored = 0;
    RECT m_displayedArea{0, 0, 0, 0};
    double m_dPixelAspect = 0.0;
    int m_nInverse = 0;
    int m_nMinimum = 99999;
    int m_nMaximum = -99999;
    int m_nImageKind = 0;
    WORD m_nPaddingValue = 0;
    WORD m_nPaddingLimit = 0;
    int m_nPaddingPresent = 0;
    int m_nPaddingSigned = 0;  // Pixel Padding Value read as SS
    bool m_bParserImage = false;  // the image shown is the parser's, not a handed-in frame
};

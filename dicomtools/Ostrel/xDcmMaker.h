// Makes DICOM image objects: a new object from raw frames captured from a source image,
// inheriting the source's patient, study and acquisition attributes, or an existing object
// converted to another transfer syntax. Also makes the DICOM dates, times and UIDs of new
// objects.
#pragma once

#include "Ostrel/DcmToolsTypes.h"

#include "Ostrel/OstrelExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>
#include <vector>

class CDcmApp;
class CDcmObject;
class CXGSPSInfo;
class CXGSPSObject;

// What the caller chooses for a new object. An empty string leaves the attribute (or the
// file name) as it is.
struct OSTREL_EXPORT _USER_SETTING_INFO {
    CString strModality;  // "PR", "SR", ...
    int nDocumentKind = 0;  // for "SR": 1 to 6 choose the report's SOP class
    CString strSeriesNumber;
    CString strInstanceNumber;
    CString strPatientName;
    CString strSeriesDescription;
    CString strInstitutionName;
    CString strSeriesInstanceUID;
    CString strFileName;
    int nCompressionKind = DTX_NONE;  // DCM_TOOLS_XFERSYNTAX; 0 means 1
};
using USER_SETTING_INFO = _USER_SETTING_INFO;

// The frames that follow DcmMakerInit.
struct OSTREL_EXPORT _FRAME_INFO {
    short nSamplesPerPixel = 1;
    CString strPhotometric;
    WORD nRows = 0;
    WORD nColumns = 0;
    CString strPixelSpacingRow;
    CString strPixelSpacingColumn;
    short nBitsAllocated = 8;
    short nBitsStored = 8;
    short nPixelRepresentation = 0;
    CString strWindowCenter;
    CString strWindowWidth;
};
using FRAME_INFO = _FRAME_INFO;

// The image description of the object being made. Numbers are -1 and strings empty when
// not given.
struct OSTREL_EXPORT _DCM_MAKER_PARAM {
    int nTransferSyntax = DTS_EXPLICIT_VR_LITTLE_ENDIAN;  // of the frames held
    int nSamplesPerPixel = -1;
    CString strPhotometric;
    int nPlanarConfiguration = -1;
    int nRows = -1;
    int nColumns = -1;
    CString strPixelSpacingRow;
    CString strPixelSpacingColumn;
    int nBitsAllocated = -1;
    int nBitsStored = -1;
    int nHighBit = -1;
    int nPixelRepresentation = -1;
    CString strWindowCenter;
    CString strWindowWidth;
    CString strRescaleIntercept;
    CString strRescaleSlope;
    int nCompressionKind = DTX_NONE;
    int nQuality = 20;
};
using DCM_MAKER_PARAM = _DCM_MAKER_PARAM;

// One frame: the bytes handed to the maker (its own from then on) and their decoded or
// palette-expanded form.
struct OSTREL_EXPORT _DCM_MAKER_FRAME {
    std::unique_ptr<BYTE[]> raw;
    DWORD nRawLength = 0;
    std::unique_ptr<BYTE[]> converted;
    DWORD nConvertedLength = 0;
};
using DCM_MAKER_FRAME = _DCM_MAKER_FRAME;

class OSTREL_EXPORT CxDcmMaker {
public:
    CxDcmMaker();
    virtual ~CxDcmMaker();
    CxDcmMaker(const CxDcmMaker&) = delete;
    CxDcmMaker& operator=(const CxDcmMaker&) = delete;

    // Starts a new object from the source; the frame info (optional) describes the frames
    // that follow.
    DCM_TOOLS_MESSAGE DcmMakerInit(CDcmObject* source, _USER_SETTING_INFO* settings, _FRAME_INFO* frameInfo);
    // Appends one frame of Columns x Rows x Bits Allocated x Samples per Pixel / 8 bytes,
    // which the maker frees with delete[]. Returns 0.
    DCM_TOOLS_MESSAGE AddFrame(BYTE* frame);
    // Writes the Pixel Data of the frames added and hands the object over (the caller
    // deletes it); the description and the frames are emptied.
    DCM_TOOLS_MESSAGE MakeDcmObject(CDcmObject*& result);
    // The three steps above for one frame; the first nonzero result of them.
    DCM_TOOLS_MESSAGE MakeDcmObject(CDcmObject* source, _USER_SETTING_INFO* settings, _FRAME_INFO* frameInfo,
                                    BYTE* frame, CDcmObject*& result);
    // Converts an existing object in place to the compression kind of the settings and
    // applies the settings. A nonzero reencode re-encodes JPEG 2000 objects that already
    // have the requested JPEG 2000 syntax.
    DCM_TOOLS_MESSAGE MakeDcmObject(CDcmApp* app, CDcmObject* object, _USER_SETTING_INFO* settings, int reencode);

    // SOP class, modality and the user fields of a presentation state or report. Returns 1,
    // or 0 when an attribute could not be written.
    int UpdateUserSettingInfo(const CXGSPSInfo& info, CDcmObject* object);

    // "YYYYMMDD", local time.
    static CString GetDate();
    // "HHMMSS.ffffff", local time; the fraction is the milliseconds followed by "000".
    static CString GetTime();
    // New UIDs under the prefix; empty when the prefix leaves no room for a valid UID.
    static CString GetSeriesUID(const CString& prefix);
    static CString GetSOPInstanceUID(const CString& prefix);

    // A copy of the frame with the rows reversed (8 and 16 bits per pixel), red and blue
    // exchanged (24) or reduced to three bytes in reverse order (32); the old buffer is
    // freed. False for other depths, the frame left as it was.
    static bool AdjustImage(BYTE*& frame, int columns, int rows, int bitsPerPixel);

private:
    friend class CXGSPSObject;  // writes its identification through the skeleton

    DCM_TOOLS_MESSAGE MakeBasicObject(CDcmObject* source, _USER_SETTING_INFO* settings);
    DCM_TOOLS_MESSAGE MakeDcmSkeleton(CDcmObject* source, CDcmObject* object);
    DCM_TOOLS_MESSAGE SetBasicInfo(CDcmObject* source, CDcmObject* object);
    DCM_TOOLS_MESSAGE UpdateUserSettingInfo(_USER_SETTING_INFO* settings, CDcmObject* object);
    // A captured image is a secondary capture whatever the class of its source.
    DCM_TOOLS_MESSAGE SetCaptureClass(CDcmObject* object);
    // A lossy result is a new instance: a new SOP Instance UID, and how it was compressed.
    DCM_TOOLS_MESSAGE MarkLossyInstance(CDcmObject* object, int kind);
    void DescribeFromFrameInfo(CDcmObject* source, const _FRAME_INFO& frameInfo);
    static void DescribeFromObject(CDcmObject& object, _DCM_MAKER_PARAM& param);
    DCM_TOOLS_MESSAGE CarryPaletteTables(CDcmObject* source);

    DCM_TOOLS_MESSAGE MakeDcmPixelObject();
    DCM_TOOLS_MESSAGE ProcessObjectForExportAction();
    DCM_TOOLS_MESSAGE CreateDICOMExportObject();
    DCM_TOOLS_MESSAGE GetRGBBufferFromPaletteImage(DCM_MAKER_FRAME& frame);
    DCM_TOOLS_MESSAGE CompleteDescription();
    DCM_TOOLS_MESSAGE WriteImageAttributes();
    void WriteWindowAndRescale();
    DCM_TOOLS_MESSAGE EncodeFrames(std::vector<std::vector<BYTE>>& encoded);
    DCM_TOOLS_MESSAGE WritePixelData(std::vector<std::vector<BYTE>>& encoded);

    DCM_TOOLS_MESSAGE ConvertFrames(CDcmApp* app, CDcmObject* object, _USER_SETTING_INFO* settings);
    void Reset();

    std::unique_ptr<CDcmObject> m_ownedObject;  // a made object until handed over; null in place
    CDcmObject* m_pObject = nullptr;            // the object written, made or converted in place
    std::unique_ptr<_DCM_MAKER_PARAM> m_pParam;
    std::vector<DCM_MAKER_FRAME> m_frames;
};

// The fields of an instance's record, in the order a data unit reads them: what building and
// sorting reads of every instance first, the full record after it, the texts most records leave
// empty behind one pointer. The instance record owns one; its parts read and write it.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/framework/VPoint3D.h"
#include "api/instance/VRareText.h"
#include "Ostrel/LAsciiText.h"
#include "base/CString.h"
#include "base/Types.h"
#include "xml/XMLDOMNode.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

class CDcmObject;
class CLData;
class CLImage;
class CVDataFrameInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVShareLogin;
class CXmlChildren;

// One display shutter of an image or a presentation state: shape 0 circular (the bounding box
// of its circle), 1 rectangular (its edges), 2 polygonal (its vertices as column, row pairs,
// the box around them), 3 a bitmap (the overlay's plane from its origin, one byte a pixel,
// set where masked; the box is the plane's extent).
struct _DICOM_SHUTTER {
    short shape = 1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    std::vector<int32_t> vertices;
    std::vector<unsigned char> bitmap;
};

// One ultrasound calibration region.
struct _REGION_CALIBRATION {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    WORD xUnits = 0;
    WORD yUnits = 0;
    double xDelta = 0.0;
    double yDelta = 0.0;
    WORD value13 = 0;
    WORD value14 = 0;
    WORD regionKind = 0;
};

class CVDataInstanceInfo;

// Plain data: only the instance record holds one, and it hands it to none but its parts.
class CORBANT_EXPORT CVInstanceRecord {
public:
    // The record of the instance at index of the series, with an empty image store.
    explicit CVInstanceRecord(int index = 0, CVDataSeriesInfo* series = nullptr);
    CVInstanceRecord(const CVInstanceRecord&) = delete;
    CVInstanceRecord& operator=(const CVInstanceRecord&) = delete;
    ~CVInstanceRecord() = default;

    CString EnhanceUID() const
    {
        const CVRareText& own = ReadRare().m_strSOPInstanceUIDForEnhance;
        return own.IsEmpty() ? m_strSOPInstanceUID.Get() : own.Get();
    }

    // Tells the parent series that the number or the frames changed (it keeps them for its rows).
    void KeysChanged() const;

    // The texts most records leave empty, held together behind one pointer, null while every
    // one is empty: a record of a plain series pays 8 bytes for them instead of 8 a text.
    struct RareTexts {
        // Only a frame record of a split enhanced object has its own; empty: the instance UID.
        CVRareText m_strSOPInstanceUIDForEnhance;
        CVRareText m_strKOSOPInstanceUID;
        CVRareText m_strConcateUID;
        CVRareText m_strKOSeriesUID;
        CVRareText m_strKOInstanceKey;
        CVRareText m_strReferedFileLocation;
        CVRareText m_strLoginInfo;
        CVRareText m_strLocalPath;
        CVRareText m_strCurDimUID;
        CVRareText m_strEchoTime;
        CVRareText m_strOncallPath;
        CVRareText m_strOriginalAnnotation;
        CVRareText m_strOldAnnotation;
        CVRareText m_strScanningSequence;
        CVRareText m_strSequenceVariant;
        CVRareText m_strRepetitionTime;
        CVRareText m_strInversionTime;
        CVRareText m_strAngioFlag;
        CVRareText m_strFlipAngle;
        CVRareText m_strScanOptions;
        CVRareText m_strAcquisitionType;
        CVRareText m_strImagingFrequency;
        CVRareText m_strEchoTrainLength;
        CVRareText m_strPercentSampling;
        CVRareText m_strPercentPhase;
        CVRareText m_strHeartRate;
        CVRareText m_strReceiveCoil;
        CVRareText m_strTransmitCoil;
        CVRareText m_strAcquisitionMatrix;
        CVRareText m_strPhaseEncodingDirection;
        CVRareText m_strContrastBolusAgent;
        CVRareText m_strSequenceName;
        CVRareText m_strXRayTubeCurrent;
        CVRareText m_strSensitivity;
        CVRareText m_strImageComment;
        CVRareText m_strExposure;
        CVRareText m_strExposureTime;
        CVRareText m_strNumberOfAverages;
        CVRareText m_strAcqNo;
        CVRareText m_strFMXTemplateType;
        CVRareText m_strDispToothKey;
        CVRareText m_strFMXType;
        CVRareText m_strSliceNo;
        CVRareText m_strLaterality;
        CVRareText m_strViewPosition;
        CVRareText m_strProtocolName;
        CVRareText m_strOverlayType;
        CVRareText m_strOverlayOrigin;
        CVRareText m_strOverlayROIArea;
        CVRareText m_strOverlayROIMean;
        CVRareText m_strOverlayROISD;
        CVRareText m_strXMLLoginInfo;
        CVRareText m_strReportDttm;
        CVRareText m_strTitleCodes;
        CVRareText m_strFrameTime;
        CVRareText m_strPrimaryAngle;
        CVRareText m_strSecondaryAngle;
        CVRareText m_strStageName;
        CVRareText m_strStageNumber;
        CVRareText m_strNumberOfStages;
        CVRareText m_strViewNumber;
        CVRareText m_strNumberOfViewsInStage;
        CVRareText m_strVideoInfo;
        CVRareText m_strDimensionUID;
        CVRareText m_strRetakeReason;
        CVRareText m_strGantryAngle;
        CVRareText m_strImageLaterality;
        CVRareText m_strPresentationIntentType;
        CVRareText m_strPatientOrientation1;
        CVRareText m_strPatientOrientation2;
        bool AllEmpty() const;
    };
    // The set as it stands, or an empty one; the set to write, made on first use.
    const RareTexts& ReadRare() const;
    RareTexts& WriteRare();
    void EmptyRare(CVRareText RareTexts::*text);
    // Frees the set once every text in it is empty again.
    void SettleRare();

    // What building and sorting a data unit reads of every instance, together at the start.
    std::vector<std::unique_ptr<CVDataFrameInfo>> m_frames;
    int m_nFrameCount = 1;
    int m_nFramesHeld = -1; // -1 until the loader knows
    int m_nInstanceNo = 0;
    double m_dSliceLocation = 0.0;
    int m_nIndex = 0;
    CVDataSeriesInfo* m_pParentSeries = nullptr;
    CVDataStudyInfo* m_pParentStudy = nullptr;
    CLAsciiText m_strSOPInstanceUID;
    CLAsciiText m_strSOPClassUID;
    CLAsciiText m_strInstanceKey;
    CLAsciiText m_strLocalFullPath;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nOrdinal = 1;
    int m_nEnhanced = 0;
    int m_nInfoUpdatedFromHeader = 0;
    struct GSPSLinks;
    struct GSPSLinksDeleter {
        void operator()(GSPSLinks* links) const;
    };
    std::unique_ptr<GSPSLinks, GSPSLinksDeleter> m_pGSPSLinks; // created on first use
    int m_nKOState = 0;
    int m_nKOMarked = 0;
    std::vector<std::shared_ptr<const CVShareLogin>> m_referedLogins;
    std::vector<CString> m_filePaths;
    std::shared_ptr<CLImage> m_pImage;
    std::recursive_mutex m_imageLock;
    std::atomic<int> m_nInUse{0};
    std::unique_ptr<RareTexts> m_pRare;

    // Fields of the full record, in the order of their groups.
    CVDataSeriesInfo* m_pVirtualSeries = nullptr;
    CLAsciiText m_strImageInfo;
    CLAsciiText m_strImageTime;
    std::vector<CString> m_shareNames;
    std::vector<CString> m_volumeCodes;
    std::vector<std::shared_ptr<const CVShareLogin>> m_shareLogins;
    std::vector<CString> m_transferSyntaxes;
    int m_nSamplesPerPixel = 0;
    int m_nBitsAllocated = 0;
    int m_nBitsStored = 0;
    int m_nHighBit = 0;
    CLAsciiText m_strPhotometric;
    int m_nPlanarConfig = 0;
    int m_nPixelRepresentation = 0;
    double m_dAspectHorizontal = 1.0;
    double m_dAspectVertical = 1.0;
    int m_nFileSize = 0;
    CLAsciiText m_strCurrentTransferSyntax;
    int m_nHeaderProcess = 0;
    int m_nOldRotate = 0;
    int m_nFirstFrameOfEnhanced = 0;
    std::unique_ptr<BYTE[]> m_enhancedHeader;
    int m_nEnhancedHeaderSize = 0;
    CDcmObject* m_pEnhancedHeaderObject = nullptr;
    int m_nOriginalRotate = 0;
    int m_nOriginalFlip = 0;
    int m_nOriginalInverse = 0;
    int m_nOriginalHide = 0;
    int m_nOriginalOrdinal = 0;
    int m_nOldFlip = 0;
    int m_nOldInverse = 0;
    int m_nOldHide = 0;
    int m_nLocationID = 0;
    int m_nOpenType = 0;
    int m_nOnCall = 0;
    int m_nColorFlip = 0;
    std::vector<std::unique_ptr<_REGION_CALIBRATION>> m_regionCalibrations;
    double m_dSpacingBetweenSlices = 0.0;
    CLAsciiText m_strImageType;
    CLAsciiText m_strAcqDttm;
    int m_nOverlayRows = 0;
    int m_nOverlayColumns = 0;
    int m_nOverlayKind = 0;
    int m_nOverlayBitsAllocated = 0;
    int m_nOverlayBitPosition = 0;
    int m_nOverlayFrames = 0;
    int m_nOverlayImageFrameOrigin = 0;
    int m_nOverlayRepeat = 0;
    int m_nErrorType = 0;
    int m_nFrameSelectionMode = 0;
    CLAsciiText m_strXMLFileLocation;
    int m_nDICOMShutter = 0;
    int m_nShutterInit = 0;
    std::vector<std::unique_ptr<_DICOM_SHUTTER>> m_dicomShutters;
    CString m_strCompleteStat = L"P";
    CString m_strVerifyStat = L"U";
    int m_nDisplayFrameRate = 0;
    int m_nFrameTimeVector = 0;
    int m_nCurve = 0;
    int m_nPostProcessMLUT = 0;
    int m_nAnnotationUpdated = 0;
    int m_nRotateFlipUpdated = 0;
    int m_nInverseUpdated = 0;
    unsigned int m_nActiveGSPSIndex = 0;
    int m_nGSPSFlag = 0;
    int m_nDeleted = 0;
    int m_nTomoSlabFirst = 0;
    int m_nTomoSlabLast = 0;
    CString m_strFrameOfReferenceUID;
    std::vector<CString> m_specialViewTypes;
    std::unique_ptr<std::vector<int>> m_pVolumePriority;
    double m_dMagFactor = -1.0;
    std::vector<unsigned int> m_overlayBitPositions;
    std::mutex m_locationLock;
    int m_nMammographyType = -1;
    int m_nThumbRotate = 0;
    int m_nThumbFlip = 0;
};

// The record of one instance of a series: its identity, file locations, pixel attributes,
// current and archived viewing state, acquisition and overlay attributes, frames and header
// store.
#pragma once

#include "api/framework/CorbantExport.h"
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

class CORBANT_EXPORT CVDataInstanceInfo {
public:
    CVDataInstanceInfo();
    // From a worklist "instance" element.
    CVDataInstanceInfo(int index, IXMLDOMNodePtr instanceNode, CVDataSeriesInfo* series, int openMode);
    // From a header read out of a file image; the caller frees the image after the call.
    CVDataInstanceInfo(int index, CDcmObject* header, unsigned char* fileImage, unsigned long length,
                       unsigned long headerEnd, CVDataSeriesInfo* series, int openType);
    // A copy of the source for another series, sharing no owned object with it: the whole
    // instance, or (split 1) the record of one frame of an enhanced multi-frame object.
    CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int split, int frameIndex);
    // A reference instance of a key-object series (flag 1): the source's identity with only
    // the frames whose numbers are listed, in list order; numbers without a frame are skipped.
    CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int keyObject,
                       const std::vector<int>* frameNumbers);
    CVDataInstanceInfo(const CVDataInstanceInfo&) = delete;
    CVDataInstanceInfo& operator=(const CVDataInstanceInfo&) = delete;
    virtual ~CVDataInstanceInfo();

    CVDataSeriesInfo* GetParentSeries() const { return m_pParentSeries; }
    CVDataStudyInfo* GetParentStudy() const { return m_pParentStudy; }
    void SetParentStudy(CVDataStudyInfo* study) { m_pParentStudy = study; }
    int GetInstanceIndex() const { return m_nIndex; }

    CString GetSOPInstanceUID() const { return m_strSOPInstanceUID; }
    CString GetSOPClassUID() const { return m_strSOPClassUID; }
    CString GetSOPInstanceUIDForEnhance() const { return EnhanceUID(); }
    CString GetInstanceKey() const { return m_strInstanceKey; }
    CString GetKOSOPInstanceUID() const { return ReadRare().m_strKOSOPInstanceUID; }
    CString GetConcateUID() const { return ReadRare().m_strConcateUID; }
    int GetFrameCount() const { return m_nFrameCount; }
    // The frames the file's pixel data holds, once the loader has found them: a Number of
    // Frames past it is a claim, and the frame count never exceeds it.
    void SetFramesHeld(int held);
    // cx the columns, cy the rows.
    SIZE GetImageSize() const { return SIZE{m_nColumns, m_nRows}; }
    void SetImageSize(SIZE size)
    {
        m_nColumns = size.cx;
        m_nRows = size.cy;
    }
    int GetInstanceNo() const { return m_nInstanceNo; }
    void SetInstanceNo(int number)
    {
        m_nInstanceNo = number;
        KeysChanged();
    }
    int GetOrdinal() const { return m_nOrdinal; }
    void SetOrdinal(int ordinal) { m_nOrdinal = ordinal; }
    // Frames of the record that were viewed.
    int GetViewedFrameCount() const;
    int IsEnhancedCTMR() const { return m_nEnhanced; }
    CVDataFrameInfo* GetFrameInfo(int index) const;
    int IsInfoUpdatedFromHeader() const { return m_nInfoUpdatedFromHeader; }
    void SetInfoUpdatedFrameHeader(int updated) { m_nInfoUpdatedFromHeader = updated; }
    CString GetLocalFullPath() const { return m_strLocalFullPath; }

    // Key-object references: 2 for a reference instance, 4 marks a key image.
    void SetKOState(int state) { m_nKOState = state; }
    int GetKOState() const { return m_nKOState; }
    int GetKOMarked() const { return m_nKOMarked; }
    void SetKOSeriesUID(CString uid) { WriteRare().m_strKOSeriesUID = uid; }
    CString GetKOSeriesUID() const { return ReadRare().m_strKOSeriesUID; }
    void SetKOInstanceKey(CString key) { WriteRare().m_strKOInstanceKey = key; }
    CString GetKOInstanceKey() const { return ReadRare().m_strKOInstanceKey; }
    void SetKOSOPInstanceUID(CString uid) { WriteRare().m_strKOSOPInstanceUID = uid; }
    void SetReferedFileLocation(CString location) { WriteRare().m_strReferedFileLocation = location; }
    CString GetReferedFileLocation() const { return ReadRare().m_strReferedFileLocation; }
    // The logins of the key-object document that refers to this instance, shared with it.
    void SetReferedShareLogins(const std::vector<std::shared_ptr<const CVShareLogin>>& logins) { m_referedLogins = logins; }
    const std::vector<std::shared_ptr<const CVShareLogin>>& GetReferedShareLogins() const { return m_referedLogins; }
    // The file locations of the instance; the first one can be set.
    std::vector<CString>& GetFilePathList() { return m_filePaths; }
    int ParseFilePathInfo(const CString& fileLocation);
    int ParseLoginInfo(CString loginInfo);

    // File locations by location id (a position in the per-location lists; -1 when every
    // location was tried). Outside a list the texts are empty.
    CString GetShareName(int location) const;
    CString GetVolumeCode(int location) const;
    CString GetTransferSyntax(int location) const;
    // 1 when the stored syntax differed (without case) and was replaced.
    int ModifyTransferSyntax(int location, CString transferSyntax);
    // Always empty: logins are asked with GetVolLogin.
    CString GetUserNameW(int location) const;
    CString GetPassword(int location) const;
    int GetVolLogin(int location, CString& user, CString& password) const;
    // The volume's root followed by the path; empty when the path would leave the root.
    CString GetFileLocation(int location) const;
    void SetLocationID(int location);
    int GetLocationID();
    int NextLocationID();
    int IsMainLocation();
    int IsHSMVolumeLocation();
    // Orders the volume priority list by the server's access ranks.
    void SortInstanceVolume();

    void SetInstanceInfo(CString sopInstanceUID, CString sopClassUID);
    // Also the first file location.
    void SetLocalFullPath(CString path);
    // Both read the instance's identity, numbers, frames and positions from a header.
    int ParseDICOMInstanceInfo(CDcmObject* header);
    int ParseDICOMDIRInfo(CDcmObject* header);
    int RefreshInstanceInfo(IXMLDOMNodePtr instanceNode);
    // Appends the instance's viewing state under the series element.
    int WritePSInfo(IXMLDOMNodePtr seriesElement);
    // Links a presentation state (its index in the study) to a frame key, -1 for every frame:
    // 2 when added, 0 when it was linked already.
    int PutGSPSLink(int index, int frameKey);
    // count: the states linked under -1 and under the key; objects (room for count entries, or
    // null to ask the count) receives the study's objects, those under -1 first. 0 when no
    // link was ever put, else 2.
    int GetGSPSLink(int frameKey, CDcmObject** objects, int& count) const;

    // Locks the instance (re-entrant) and returns its image store, possibly null; every call
    // is paired with ReleaseImageData.
    CLImage* GetImageData();
    void ReleaseImageData();
    // As GetImageData without waiting: null, and nothing held, when another thread holds the
    // store or there is none.
    CLImage* TryGetImageData();
    // Set while a frame of the instance is registered as in use with the memory manager.
    int IsInUse() const { return m_nInUse.load(); }
    void SetInUse(int inUse) { m_nInUse.store(inUse); }
    // A share of the store for a holder that may outlive the record (the loader's thread):
    // the store goes with its last holder.
    std::shared_ptr<CLImage> ShareImageData();
    // Frees the pixel memory of every frame through the memory manager; always 1.
    int UnloadImage();
    // Appends a frame modelled on frame 0 with its pixel record; always 1.
    int AddFrame4OldDB();
    // Copies the viewing state of another record of the same instance; always 2.
    int CopyPSInfo(CVDataInstanceInfo* source);
    // Null is ignored.
    void AddDICOMShutter(std::unique_ptr<_DICOM_SHUTTER> shutter);
    void ClearDICOMShutter();
    void SetMeAsScoutOfSeries(CString seriesUID);
    CString GetParentFrameOfReferenceUID() const;
    void SetAnnotationNShutterUpdatedFlag(int flag) { m_nAnnotationUpdated = flag; }
    void SetRotateNFlipUpdatedFlag(int flag) { m_nRotateFlipUpdated = flag; }
    void SetInverseUpdatedFlag(int flag) { m_nInverseUpdated = flag; }
    // Resets the cached mammography type.
    void InitValue();

    // Readers of a header: the display frame rate once, the frame time when it changed, the
    // retake reason (2 when read).
    void GetDisplayFrameRate(CDcmObject* header);
    void GetFrameTime(CDcmObject* header);
    int ParsingRetakeReason(CDcmObject* header, CString& reason);
    // 1 when the image size, samples and bit depths are all known.
    int CheckValidateImageInfo() const;
    // 1 for a movie: any video transfer syntax (MPEG-2, H.264, HEVC), not MPEG-2 alone.
    int IsMPEG2DICOM();
    static bool IsVideoTransferSyntax(const CString& syntax);
    int IsEncapsulatedPDF() const;
    // Unpacks the ECG archive of the private attribute (0051,xx01) of "Tessarin_ECG_NK" into a
    // new folder under targetFolder (the program's temporary folder when empty): 2 with result
    // "<folder>NAME.MWF,,<folder>NAME.XML", -1 when there is no archive, it holds no MWF or no
    // XML member or a member cannot be extracted; a failure leaves no file behind.
    int GetNKMferData(const CString& targetFolder, CString& result);
    int GetFrameSelectionMode() const { return m_nFrameSelectionMode; }
    int IsFrameTimeVector() const { return m_nFrameTimeVector; }
    int IsCurveData() const { return m_nCurve; }
    // Bit positions of further overlay planes that differ from the first plane's.
    const std::vector<unsigned int>& GetOverlayBitPositions() const { return m_overlayBitPositions; }
    void AppendOverlayBitPositions(const std::vector<unsigned int>& positions)
    {
        m_overlayBitPositions.insert(m_overlayBitPositions.end(), positions.begin(), positions.end());
    }

    // Mammography, tomosynthesis and dental attributes of a header.
    void UpdateMammoInfo(CDcmObject* header);
    // The mammography type and, for mammograms lacking view code or laterality, the header.
    void UpdateHeaderInfo();
    int GetMammoMGType();
    int ParsingToothCodeByImageComment(CDcmObject* header, CString& fmxType, CString& toothCodes);
    int ParsingToothCodeBySlideNumber(CDcmObject* header, CString fmxType, CString& toothCodes);
    int CheckValidateImgCommentFMX(CString& fmxType, CString& templateType, CString& toothCodes);

    // Links and identity.
    CVDataStudyInfo* GetParentStudyInfo() const;
    CVDataSeriesInfo* GetVirtualSeriesInfo() const { return m_pVirtualSeries; }
    void SetVirtualSeriesInfo(CVDataSeriesInfo* series) { m_pVirtualSeries = series; }
    void SetInstanceIndex(int index) { m_nIndex = index; }
    CString GetImageInfo() const { return m_strImageInfo; }
    CString GetLoginInfo() const { return ReadRare().m_strLoginInfo; }
    CString GetLocalPath() const { return ReadRare().m_strLocalPath; }
    CString GetCurDimUID() const { return ReadRare().m_strCurDimUID; }
    void SetCurDimUID(CString uid) { WriteRare().m_strCurDimUID = uid; }
    CString GetImageTime() const { return m_strImageTime; }
    CString GetEchoTime() const { return ReadRare().m_strEchoTime; }

    // Per file location. A share login is held once and shared by the records that use it.
    std::vector<CString>& GetShareNames() { return m_shareNames; }
    std::vector<CString>& GetVolumeCodes() { return m_volumeCodes; }
    std::vector<CString>& GetTransferSyntaxes() { return m_transferSyntaxes; }
    std::vector<CString>& GetFileLocations() { return m_filePaths; }
    std::vector<std::shared_ptr<const CVShareLogin>>& GetShareLogins() { return m_shareLogins; }
    // Null outside the list.
    const CVShareLogin* GetShareLogin(int location) const;

    // Pixel attributes.
    CString GetOncallPath() const { return ReadRare().m_strOncallPath; }
    int GetSamplePerPixel() const { return m_nSamplesPerPixel; }
    int GetBitsAllocated() const { return m_nBitsAllocated; }
    int GetBitsStored() const { return m_nBitsStored; }
    int GetHighBit() const { return m_nHighBit; }
    CString GetPhotometric() const { return m_strPhotometric; }
    int GetPlanarConfig() const { return m_nPlanarConfig; }
    int GetPixelRepresentation() const { return m_nPixelRepresentation; }
    // x horizontal, y vertical.
    CVPoint2D<double> GetAspectRatio() const { return CVPoint2D<double>{m_dAspectHorizontal, m_dAspectVertical}; }
    int GetAspectRatio(double& horizontal, double& vertical) const;
    void SetAspectRatio(double horizontal, double vertical)
    {
        m_dAspectHorizontal = horizontal;
        m_dAspectVertical = vertical;
    }
    int GetFileSize() const { return m_nFileSize; }
    int GetHeaderProcess() const { return m_nHeaderProcess; }

    // Current (Old) and archived (Original) viewing state.
    int GetOldRotate() const { return m_nOldRotate; }
    void SetOldRotate(int rotate) { m_nOldRotate = rotate; }
    int IsFirstFrameForEnhancedCTMR() const { return m_nFirstFrameOfEnhanced; }
    BYTE* GetHeaderForEnhancedCRMR() const { return m_enhancedHeader.get(); }
    int GetHeaderSizeForEnhancedCRMR() const { return m_nEnhancedHeaderSize; }
    // Takes a copy of the bytes.
    void SetHeaderForEnhancedCRMR(const BYTE* bytes, int size);
    CDcmObject* GetObjHeaderForEnhancedCRMR() const { return m_pEnhancedHeaderObject; }
    void SetObjHeaderForEnhancedCRMR(CDcmObject* header) { m_pEnhancedHeaderObject = header; }
    int GetOriginalRotate() const { return m_nOriginalRotate; }
    int GetOriginalFlip() const { return m_nOriginalFlip; }
    int GetOriginalInverse() const { return m_nOriginalInverse; }
    int GetOriginalHide() const { return m_nOriginalHide; }
    CString GetOriginalAnnotation() const { return ReadRare().m_strOriginalAnnotation; }
    int GetOldFlip() const { return m_nOldFlip; }
    void SetOldFlip(int flip) { m_nOldFlip = flip; }
    void SetOldFlip(int flip, int rotate)
    {
        m_nOldFlip = flip;
        m_nOldRotate = rotate;
    }
    int GetOldInverse() const { return m_nOldInverse; }
    void SetOldInverse(int inverse) { m_nOldInverse = inverse; }
    // 256 when hidden: callers test non-zero.
    int GetOldHide() const { return m_nOldHide; }
    void SetOldHide(int hide) { m_nOldHide = hide; }
    CString GetOldAnnotation() const { return ReadRare().m_strOldAnnotation; }
    CString GetAnnotation() const { return ReadRare().m_strOldAnnotation; }
    void SetOldAnnotation(CString text) { WriteRare().m_strOldAnnotation = text; }
    // Adds one record (with its closing "\") and counts it; a shutter record ("SD") replaces
    // the one there is; "SDREMOVE" removes the shutter record.
    void AddOldAnnotation(CString record);
    // Appends the text as it stands (the frame-index list).
    void AddOldAnnotation2(CString text) { WriteRare().m_strOldAnnotation += text; }
    // Merges a whole annotation text with its own count into a text that is not empty.
    void AddOldAnnotation3(CString text);
    // Hands each record but the instance-level ones (scout line, shutter, presentation state)
    // to the frame it names; a record naming no frame of the record is left out.
    void SetFrameAnnotation(CString text);

    // Location state.
    int GetOpenType() const { return m_nOpenType; }
    int IsOnCallEnabled() const { return m_nOnCall; }
    int IsColorFilp() const { return m_nColorFlip; }
    int GetRegionCalCount() const { return static_cast<int>(m_regionCalibrations.size()); }
    _REGION_CALIBRATION* GetRegionCalInfo(int index) const;
    void AddRegionCalInfo(std::unique_ptr<_REGION_CALIBRATION> region) { m_regionCalibrations.push_back(std::move(region)); }

    // Acquisition attributes.
    CString GetScanningSequence() const { return ReadRare().m_strScanningSequence; }
    CString GetSequenceVariant() const { return ReadRare().m_strSequenceVariant; }
    CString GetRepetitionTime() const { return ReadRare().m_strRepetitionTime; }
    CString GetInversionTime() const { return ReadRare().m_strInversionTime; }
    CString GetAngioFlag() const { return ReadRare().m_strAngioFlag; }
    CString GetFlipAngle() const { return ReadRare().m_strFlipAngle; }
    CString GetScanOption() const { return ReadRare().m_strScanOptions; }
    CString GetAcquisitionType() const { return ReadRare().m_strAcquisitionType; }
    CString GetImageFrequency() const { return ReadRare().m_strImagingFrequency; }
    double GetSpaceBetween() const { return m_dSpacingBetweenSlices; }
    CString GetEchoTrainLength() const { return ReadRare().m_strEchoTrainLength; }
    CString GetPercentSampling() const { return ReadRare().m_strPercentSampling; }
    CString GetPercentPhase() const { return ReadRare().m_strPercentPhase; }
    CString GetPrecentPhase() const { return ReadRare().m_strPercentPhase; }
    CString GetHeartRate() const { return ReadRare().m_strHeartRate; }
    CString GetReceivingCoil() const { return ReadRare().m_strReceiveCoil; }
    CString GetTransmitCoil() const { return ReadRare().m_strTransmitCoil; }
    CString GetAcquisitionMatrix() const { return ReadRare().m_strAcquisitionMatrix; }
    CString GetPhaseEncodingDir() const { return ReadRare().m_strPhaseEncodingDirection; }
    CString GetContrastBolusAgent() const { return ReadRare().m_strContrastBolusAgent; }
    double GetSliceLocation() const { return m_dSliceLocation; }
    CString GetSequenceName() const { return ReadRare().m_strSequenceName; }
    CString GetXRayTubeCurrent() const { return ReadRare().m_strXRayTubeCurrent; }
    CString GetSensitivityf() const { return ReadRare().m_strSensitivity; }
    CString GetImageComment() const { return ReadRare().m_strImageComment; }
    CString GetExposure() const { return ReadRare().m_strExposure; }
    CString GetExposureTime() const { return ReadRare().m_strExposureTime; }
    CString GetNumOfAverage() const { return ReadRare().m_strNumberOfAverages; }
    CString GetImageType() const { return m_strImageType; }
    CString GetAcqDttm() const { return m_strAcqDttm; }
    CString GetAcqNo() const { return ReadRare().m_strAcqNo; }
    CString GetFMXTemplateType() const { return ReadRare().m_strFMXTemplateType; }
    CString GetDispToothKey() const { return ReadRare().m_strDispToothKey; }
    void SetDispToothKey(CString key) { WriteRare().m_strDispToothKey = key; }
    CString GetFMXType() const { return ReadRare().m_strFMXType; }
    CString GetSliceNo() const { return ReadRare().m_strSliceNo; }
    CString GetLaterality() const { return ReadRare().m_strLaterality; }
    CString GetViewPos() const { return ReadRare().m_strViewPosition; }
    CString GetProtocolName() const { return ReadRare().m_strProtocolName; }
    void SetProtocolName(CString name) { WriteRare().m_strProtocolName = name; }

    // First overlay plane: kind 0 none, 1 separate data, 2 in the high bits of the pixels.
    int GetOverlayRows() const { return m_nOverlayRows; }
    int GetOverlayCols() const { return m_nOverlayColumns; }
    int GetOverlayType() const { return m_nOverlayKind; }
    CString _GetOverlayType() const { return ReadRare().m_strOverlayType; }
    CString GetOverlayOrigin() const { return ReadRare().m_strOverlayOrigin; }
    int GetOverlayBitsAllocated() const { return m_nOverlayBitsAllocated; }
    int GetOverlayBitPosition() const { return m_nOverlayBitPosition; }
    CString GetOverlayROIArea() const { return ReadRare().m_strOverlayROIArea; }
    CString GetOverlayROIMean() const { return ReadRare().m_strOverlayROIMean; }
    CString GetOverlayROISD() const { return ReadRare().m_strOverlayROISD; }
    int GetOverlayNumberOfFrames() const { return m_nOverlayFrames; }
    int GetOverlayImageFrameOrigin() const { return m_nOverlayImageFrameOrigin; }
    int GetOverlayRepeat() const { return m_nOverlayRepeat; }

    // Archive state, shutters and presentation states.
    int GetErrorType() const { return m_nErrorType; }
    CString GetXMLFileLocation() const { return m_strXMLFileLocation; }
    CString GetXMLLoginInfo() const { return ReadRare().m_strXMLLoginInfo; }
    int IsDICOMShutter() const { return m_nDICOMShutter; }
    int GetShutterInit() const { return m_nShutterInit; }
    void SetShutterInit(int init) { m_nShutterInit = init; }
    const std::vector<std::unique_ptr<_DICOM_SHUTTER>>& GetDICOMShutters() const { return m_dicomShutters; }
    CString GetReportDttm() const { return ReadRare().m_strReportDttm; }
    CString GetTitleCodes() const { return ReadRare().m_strTitleCodes; }
    CString GetCompleteStat() const { return m_strCompleteStat; }
    CString GetVerifyStat() const { return m_strVerifyStat; }

    // Cine and X-ray angiography attributes.
    int GetDisplayFrameRate() const { return m_nDisplayFrameRate; }
    CString GetFrameTime() const { return ReadRare().m_strFrameTime; }
    CString GetPositionPriAngle() const { return ReadRare().m_strPrimaryAngle; }
    CString GetPositionSecAngle() const { return ReadRare().m_strSecondaryAngle; }
    CString GetStageName() const { return ReadRare().m_strStageName; }
    CString GetStageNo() const { return ReadRare().m_strStageNumber; }
    CString GetNoOfStage() const { return ReadRare().m_strNumberOfStages; }
    CString GetViewNo() const { return ReadRare().m_strViewNumber; }
    CString GetNoOfViewInStage() const { return ReadRare().m_strNumberOfViewsInStage; }

    // Viewing-state flags, dental, mammography and special-view attributes.
    int GetPostProcessMLUTImage() const { return m_nPostProcessMLUT; }
    void SetPostProcessMLUTImage(int flag) { m_nPostProcessMLUT = flag; }
    int IsAnnotationNShutterUpdated() const { return m_nAnnotationUpdated; }
    int IsRotateNFlipUpdated() const { return m_nRotateFlipUpdated; }
    int IsInverseUpdated() const { return m_nInverseUpdated; }
    unsigned int GetActiveGSPSIndex() const { return m_nActiveGSPSIndex; }
    void SetActiveGSPSIndex(unsigned int index) { m_nActiveGSPSIndex = index; }
    int GetGSPSflag() const { return m_nGSPSFlag; }
    void SetGSPSflag(int flag) { m_nGSPSFlag = flag; }
    CString GetDimensionUID() const { return ReadRare().m_strDimensionUID; }
    CString GetRetakeReason() const { return ReadRare().m_strRetakeReason; }
    void SetRetakeReason(CString reason) { WriteRare().m_strRetakeReason = reason; }
    void DeleteImage() { m_nDeleted = 1; }
    int IsDeletedImage() const { return m_nDeleted; }
    void GetTomoSlabRange(int& first, int& last) const;
    void SetTomoSlabRange(int first, int last);
    // Points into the record's own text; valid while the text is not changed.
    LPCWSTR GetFrameOfReferenceUID() const { return m_strFrameOfReferenceUID.GetString(); }
    CString GetGantryAngle() const { return ReadRare().m_strGantryAngle; }
    int GetNumOfSpecialViewType() const { return static_cast<int>(m_specialViewTypes.size()); }
    CString GetSpecialViewType(int index) const;
    CString GetImageLaterality() const { return ReadRare().m_strImageLaterality; }
    CString GetPresentationIntentType() const { return ReadRare().m_strPresentationIntentType; }
    CString GetPatOri1() const { return ReadRare().m_strPatientOrientation1; }
    CString GetPatOri2() const { return ReadRare().m_strPatientOrientation2; }
    std::vector<int>* GetVolumePriority() const { return m_pVolumePriority.get(); }
    // The factor when above 0.0, else 1.0.
    double GetMagFactor() const { return m_dMagFactor > 0.0 ? m_dMagFactor : 1.0; }
    int GetRotate4Thumb() const { return m_nThumbRotate; }
    int GetFlip4Thumb() const { return m_nThumbFlip; }
    // The image store without its lock.
    CLImage* GetImageData3DWS() const { return m_pImage.get(); }
    void ReleaseImageData3DWS() {}
    // The header asked of the loader (request 14 or 15); null without a loader or header.
    CDcmObject* RequestHeaderFromLoader(int code);

protected:
    // The DICOM object of the pixel store, else the loader's header; null without either.
    CDcmObject* MferSourceObject();
    // Raw bytes of one frame.
    unsigned long CalculateImageSize() const;
    // A pixel record for the frame with its data key and sizes.
    std::unique_ptr<CLData> NewPixelRecord(int frameIndex) const;
    CString EnhanceUID() const
    {
        const CVRareText& own = ReadRare().m_strSOPInstanceUIDForEnhance;
        return own.IsEmpty() ? m_strSOPInstanceUID.Get() : own.Get();
    }
    // Pixel buffer and file frame sizes of the frame's record, when they differ.
    void UpdatePixelRecordSizes(CLData* record, int frameIndex);
    // keepUnread: an attribute the header lacks leaves the field as it is.
    void ReadImagePixelAttributes(CDcmObject* header, bool keepUnread);
    void ReadFirstOverlay(CDcmObject* header, bool rowsOnly);
    // The plain text attributes that both DICOM readers take, in reading order.
    struct TextAttribute;
    static const TextAttribute* TextAttributes(int* count);
    void ReadTextAttributes(CDcmObject* header);
    // The first Dimension Organization UID of an enhanced header, recorded with the study.
    void ReadDimensionOrganization(CDcmObject* header);
    void RecordDimensionOrganization(const CString& uid);
    void ReadTransferSyntax(CDcmObject* header);
    void ApplyColorFlipRule(CDcmObject* header);
    void LayOutFrames(CDcmObject* header, unsigned char* fileImage, unsigned long length, unsigned long headerEnd);
    void FinishConstruction();
    void ResetViewState();
    // The parts of the header refresh.
    void ShortHeaderRefresh(CDcmObject* header);
    void FullHeaderRefresh(CDcmObject* header);
    void RefreshPixelAttributes(CDcmObject* header);
    void RefreshTextAttributes(CDcmObject* header);
    void RefreshAcquisitionMatrix(CDcmObject* header);
    void RefreshDentalTemplate(CDcmObject* header);
    void RefreshOverlays(CDcmObject* header);
    void RefreshCineAttributes(CDcmObject* header);
    // false when a frame's reader failed.
    bool RefreshFrames(CDcmObject* header, bool pixelRecords);
    void ReadViewCodes(CDcmObject* header);
    void ComputeMagnification(CDcmObject* header);
    void OrientThumbnail(CDcmObject* header);
    int ReadToothCodes(CDcmObject* header, CString& toothCodes, CString* fmxType);


    void ReadInstanceNode(const IXMLDOMNodePtr& node);
    struct TextScratch;
    // scratch holds every packed text of the element in turn.
    void ReadInstanceChildren(const CXmlChildren& children, TextScratch& scratch);
    void FinishXmlConstruction();
    void MakeFrames(int count);
    int ParseTransferSyntex(std::wstring_view transferSyntaxes);

    // Readers of the archive's packed texts.
    int ParseImageInfo(std::wstring_view text);
    int ParseImageInfoOldDB(const CString& text);
    int ParseImageInfo2(std::wstring_view text);
    // The tooth codes of an intra-oral image from its header when the archive gave none.
    int ReadDentalFallback();
    int ParseImageInfoEx(std::wstring_view text);
    int ParseRegionCalibration(const CString& text);
    int ParseVideoInfo(const CString& text);
    void ReadPixelFields(std::wstring_view text, int& position);
    void ReadViewFields(std::wstring_view text, int& position);
    void ApplyDisplayFlags(int flags, int setKOState);
    void ReadDentalElements(const CXmlChildren& children);
    void ReadAcquisitionFields(std::wstring_view text, int extraColons);
    void ReadOverlayFields(std::wstring_view text);
    void BuildFramesFromXml(const CXmlChildren* children);
    // Appends the frame with its pixel record, named and sized or (named false) bare.
    void AppendFrameWithRecord(std::unique_ptr<CVDataFrameInfo> frame, bool named, int normalize);
    int MapLocationID(int location) const;
    CString GetCurrentShareName(const CString& csCode);

    // Tells the parent series that the number or the frames changed (it keeps them for its rows).
    void KeysChanged() const;
    // The parts of the two copy constructors: what the series gives, what the source gives,
    // a copied frame with its pixel record, and the fields every new record starts with.
    void StartCopy(CVDataSeriesInfo* series, int index);
    void CopyFieldsFrom(const CVDataInstanceInfo& source);
    void AppendCopiedFrame(std::unique_ptr<CVDataFrameInfo> frame);
    void FinishCopy(const CVDataInstanceInfo* source);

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
    std::unique_ptr<GSPSLinks, GSPSLinksDeleter> m_pGSPSLinks;  // created on first use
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

public:
    // The archive's location text for records not read from an open answer.
    void SetXMLFileLocation(const CString& location) { m_strXMLFileLocation = location; }
    // What the split of an enhanced CT or MR object sets on the record of its frame
    // frameIndex: one frame selected, the enhanced flags and the per-frame object UID.
    void MarkAsEnhancedFrame(int frameIndex)
    {
        m_nFrameSelectionMode = 1;
        m_nEnhanced = 1;
        m_nFirstFrameOfEnhanced = frameIndex == 0 ? 1 : 0;
        WriteRare().m_strSOPInstanceUIDForEnhance.Format(L"%s_%d", m_strSOPInstanceUID.Get().GetString(), frameIndex);
    }
};

// An instance's attributes as its header or the archive gave them: pixels, acquisition,
// overlay, cine and X-ray angiography.
#pragma once

#include "api/instance/info/locations/VInstanceLocations.h"

class CORBANT_EXPORT CVInstanceAttributes : public CVInstanceLocations {
public:
    using CVInstanceLocations::CVInstanceLocations;

    int GetFrameSelectionMode() const { return m_nFrameSelectionMode; }
    int IsFrameTimeVector() const { return m_nFrameTimeVector; }
    int IsCurveData() const { return m_nCurve; }
    // Bit positions of further overlay planes that differ from the first plane's.
    const std::vector<unsigned int>& GetOverlayBitPositions() const { return m_overlayBitPositions; }
    void AppendOverlayBitPositions(const std::vector<unsigned int>& positions)
    {
        m_overlayBitPositions.insert(m_overlayBitPositions.end(), positions.begin(), positions.end());
    }

    // Pixel attributes.
    CString GetOncallPath() const { return ReadRare().m_strOncallPath; }
    int GetHighBit() const { return m_nHighBit; }
    int GetPlanarConfig() const { return m_nPlanarConfig; }
    int GetPixelRepresentation() const { return m_nPixelRepresentation; }
    void SetAspectRatio(double horizontal, double vertical)
    {
        m_dAspectHorizontal = horizontal;
        m_dAspectVertical = vertical;
    }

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
    CString _GetOverlayType() const { return ReadRare().m_strOverlayType; }
    CString GetOverlayOrigin() const { return ReadRare().m_strOverlayOrigin; }
    int GetOverlayBitsAllocated() const { return m_nOverlayBitsAllocated; }
    CString GetOverlayROIArea() const { return ReadRare().m_strOverlayROIArea; }
    CString GetOverlayROIMean() const { return ReadRare().m_strOverlayROIMean; }
    CString GetOverlayROISD() const { return ReadRare().m_strOverlayROISD; }
    int GetOverlayNumberOfFrames() const { return m_nOverlayFrames; }
    int GetOverlayImageFrameOrigin() const { return m_nOverlayImageFrameOrigin; }
    int GetOverlayRepeat() const { return m_nOverlayRepeat; }

    // Archive state, shutters and presentation states.
    int GetErrorType() const { return m_nErrorType; }
    int IsDICOMShutter() const { return m_nDICOMShutter; }
    int GetShutterInit() const { return m_nShutterInit; }
    void SetShutterInit(int init) { m_nShutterInit = init; }
    CString GetTitleCodes() const { return ReadRare().m_strTitleCodes; }
    CString GetPositionPriAngle() const { return ReadRare().m_strPrimaryAngle; }
    CString GetPositionSecAngle() const { return ReadRare().m_strSecondaryAngle; }
    CString GetStageName() const { return ReadRare().m_strStageName; }
    CString GetStageNo() const { return ReadRare().m_strStageNumber; }
    CString GetNoOfStage() const { return ReadRare().m_strNumberOfStages; }
    CString GetViewNo() const { return ReadRare().m_strViewNumber; }
    CString GetNoOfViewInStage() const { return ReadRare().m_strNumberOfViewsInStage; }
};

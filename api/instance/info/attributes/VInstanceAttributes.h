// An instance's attributes as its header or the archive gave them: pixels, acquisition,
// overlay, cine and X-ray angiography.
#pragma once

#include "api/instance/info/record/VInstanceRecord.h"

// Gives callers the attribute view of an instance without owning any data: its getters and setters
// go straight to the CVInstanceRecord it was built over. Numbers, the image type and m_strAcqDttm
// are fields of the record itself, while the other texts are reached through ReadRare() for
// reading and WriteRare() for writing. CVDataInstanceInfo builds the object for the length of one
// call, so it must not be kept beyond that or outlive the record. A copy of it refers to the same
// record, so a change made through one shows in the other.
class CORBANT_EXPORT CVInstanceAttributes {
public:
    int GetFrameSelectionMode() const { return m_record.m_nFrameSelectionMode; }
    // The Is... methods of this class hand out the stored int as it stands and do not reduce it to
    // 0 or 1.
    int IsFrameTimeVector() const { return m_record.m_nFrameTimeVector; }
    int IsCurveData() const { return m_record.m_nCurve; }
    // Bit positions of further overlay planes that differ from the first plane's.
    const std::vector<unsigned int>& GetOverlayBitPositions() const { return m_record.m_overlayBitPositions; }
    // Adds at the end and drops no duplicates: {12} followed by {13, 12} gives {12, 13, 12}.
    // Growth may move the storage, so iterators and element references taken from
    // GetOverlayBitPositions() before the call no longer hold. The argument must be a different
    // list, as a vector may not insert a range of its own elements.
    void AppendOverlayBitPositions(const std::vector<unsigned int>& positions)
    {
        m_record.m_overlayBitPositions.insert(m_record.m_overlayBitPositions.end(), positions.begin(), positions.end());
    }

    // Pixel attributes.
    CString GetOncallPath() const { return m_record.ReadRare().m_strOncallPath; }
    int GetHighBit() const { return m_record.m_nHighBit; }
    int GetPlanarConfig() const { return m_record.m_nPlanarConfig; }
    // Decides how the top stored bit is read: in DICOM 0 means unsigned and 1 two's complement, so
    // twelve bits of 0xFFF are 4095 or -1.
    int GetPixelRepresentation() const { return m_record.m_nPixelRepresentation; }
    // The horizontal part comes first, whereas DICOM's Pixel Aspect Ratio lists the vertical one
    // first, so a caller holding that pair has to swap it. Nothing is checked or reduced here: 2
    // and 4 stay 2 and 4, and a zero is stored too. CVInstanceIdentity::GetAspectRatio() reads the
    // same two fields back as x and y.
    void SetAspectRatio(double horizontal, double vertical)
    {
        m_record.m_dAspectHorizontal = horizontal;
        m_record.m_dAspectVertical = vertical;
    }

    // Acquisition attributes.
    CString GetScanningSequence() const { return m_record.ReadRare().m_strScanningSequence; }
    CString GetSequenceVariant() const { return m_record.ReadRare().m_strSequenceVariant; }
    // Handed out as text, like the other timing values here, so a caller that calculates with it
    // has to convert it and allow for an empty one.
    CString GetRepetitionTime() const { return m_record.ReadRare().m_strRepetitionTime; }
    CString GetInversionTime() const { return m_record.ReadRare().m_strInversionTime; }
    CString GetAngioFlag() const { return m_record.ReadRare().m_strAngioFlag; }
    CString GetFlipAngle() const { return m_record.ReadRare().m_strFlipAngle; }
    CString GetScanOption() const { return m_record.ReadRare().m_strScanOptions; }
    CString GetAcquisitionType() const { return m_record.ReadRare().m_strAcquisitionType; }
    CString GetImageFrequency() const { return m_record.ReadRare().m_strImagingFrequency; }
    double GetSpaceBetween() const { return m_record.m_dSpacingBetweenSlices; }
    CString GetEchoTrainLength() const { return m_record.ReadRare().m_strEchoTrainLength; }
    CString GetPercentSampling() const { return m_record.ReadRare().m_strPercentSampling; }
    CString GetPercentPhase() const { return m_record.ReadRare().m_strPercentPhase; }
    // Reads the same field as GetPercentPhase(), so both names give the same result.
    CString GetPrecentPhase() const { return m_record.ReadRare().m_strPercentPhase; }
    CString GetHeartRate() const { return m_record.ReadRare().m_strHeartRate; }
    CString GetReceivingCoil() const { return m_record.ReadRare().m_strReceiveCoil; }
    CString GetTransmitCoil() const { return m_record.ReadRare().m_strTransmitCoil; }
    CString GetAcquisitionMatrix() const { return m_record.ReadRare().m_strAcquisitionMatrix; }
    CString GetPhaseEncodingDir() const { return m_record.ReadRare().m_strPhaseEncodingDirection; }
    CString GetContrastBolusAgent() const { return m_record.ReadRare().m_strContrastBolusAgent; }
    double GetSliceLocation() const { return m_record.m_dSliceLocation; }
    CString GetSequenceName() const { return m_record.ReadRare().m_strSequenceName; }
    CString GetXRayTubeCurrent() const { return m_record.ReadRare().m_strXRayTubeCurrent; }
    CString GetSensitivityf() const { return m_record.ReadRare().m_strSensitivity; }
    CString GetImageComment() const { return m_record.ReadRare().m_strImageComment; }
    CString GetExposure() const { return m_record.ReadRare().m_strExposure; }
    CString GetExposureTime() const { return m_record.ReadRare().m_strExposureTime; }
    CString GetNumOfAverage() const { return m_record.ReadRare().m_strNumberOfAverages; }
    CString GetImageType() const { return m_record.m_strImageType; }
    CString GetAcqDttm() const { return m_record.m_strAcqDttm; }
    CString GetAcqNo() const { return m_record.ReadRare().m_strAcqNo; }
    CString GetFMXTemplateType() const { return m_record.ReadRare().m_strFMXTemplateType; }
    CString GetDispToothKey() const { return m_record.ReadRare().m_strDispToothKey; }
    // Goes through WriteRare(), as a change to these texts must. GetDispToothKey() gives the new
    // key from its next call on; texts it returned earlier are copies and keep the old one.
    void SetDispToothKey(CString key) { m_record.WriteRare().m_strDispToothKey = key; }
    CString GetFMXType() const { return m_record.ReadRare().m_strFMXType; }
    CString GetSliceNo() const { return m_record.ReadRare().m_strSliceNo; }
    CString GetLaterality() const { return m_record.ReadRare().m_strLaterality; }
    CString GetViewPos() const { return m_record.ReadRare().m_strViewPosition; }
    CString GetProtocolName() const { return m_record.ReadRare().m_strProtocolName; }
    void SetProtocolName(CString name) { m_record.WriteRare().m_strProtocolName = name; }

    // First overlay plane: kind 0 none, 1 separate data, 2 in the high bits of the pixels.
    int GetOverlayRows() const { return m_record.m_nOverlayRows; }
    int GetOverlayCols() const { return m_record.m_nOverlayColumns; }
    CString _GetOverlayType() const { return m_record.ReadRare().m_strOverlayType; }
    CString GetOverlayOrigin() const { return m_record.ReadRare().m_strOverlayOrigin; }
    int GetOverlayBitsAllocated() const { return m_record.m_nOverlayBitsAllocated; }
    CString GetOverlayROIArea() const { return m_record.ReadRare().m_strOverlayROIArea; }
    CString GetOverlayROIMean() const { return m_record.ReadRare().m_strOverlayROIMean; }
    CString GetOverlayROISD() const { return m_record.ReadRare().m_strOverlayROISD; }
    int GetOverlayNumberOfFrames() const { return m_record.m_nOverlayFrames; }
    int GetOverlayImageFrameOrigin() const { return m_record.m_nOverlayImageFrameOrigin; }
    int GetOverlayRepeat() const { return m_record.m_nOverlayRepeat; }

    // Cine and X-ray angiography attributes.
    int GetDisplayFrameRate() const { return m_record.m_nDisplayFrameRate; }
    CString GetFrameTime() const { return m_record.ReadRare().m_strFrameTime; }

    // Archive state, shutters and presentation states.
    int GetErrorType() const { return m_record.m_nErrorType; }
    int IsDICOMShutter() const { return m_record.m_nDICOMShutter; }
    int GetShutterInit() const { return m_record.m_nShutterInit; }
    // Changes this number alone; what IsDICOMShutter() reports is a separate field and stays as it
    // was.
    void SetShutterInit(int init) { m_record.m_nShutterInit = init; }
    CString GetTitleCodes() const { return m_record.ReadRare().m_strTitleCodes; }
    CString GetPositionPriAngle() const { return m_record.ReadRare().m_strPrimaryAngle; }
    CString GetPositionSecAngle() const { return m_record.ReadRare().m_strSecondaryAngle; }
    CString GetStageName() const { return m_record.ReadRare().m_strStageName; }
    CString GetStageNo() const { return m_record.ReadRare().m_strStageNumber; }
    CString GetNoOfStage() const { return m_record.ReadRare().m_strNumberOfStages; }
    CString GetViewNo() const { return m_record.ReadRare().m_strViewNumber; }
    CString GetNoOfViewInStage() const { return m_record.ReadRare().m_strNumberOfViewsInStage; }

private:
    friend class CVDataInstanceInfo;
    // Built by the instance record over its own fields, for the length of a call.
    CVInstanceAttributes(CVDataInstanceInfo& info, CVInstanceRecord& record) : m_info(info), m_record(record) {}

    // References rather than copies: they tie the object to one record for its whole life and rule
    // out assignment.
    CVDataInstanceInfo& m_info;
    CVInstanceRecord& m_record;
};

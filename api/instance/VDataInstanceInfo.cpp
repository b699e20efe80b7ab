/*
 * Implements the basic operations of an instance's record: building it, keeping its frames and
 * frame count consistent, and storing its less common texts. The fields live in one
 * CVInstanceRecord, and the parts made by calls such as Identity() work directly on it, so a
 * change through one part is seen by the others. The rare texts sit in a separate block that is
 * allocated on the first write and can be released once all are empty. Changes to the frame count
 * end in KeysChanged, which tells the parent series.
 */
#include "api/instance/VDataInstanceInfo.h"

#include "Ambrel/DcmObject.h"
#include "api/host/XmlHelpers.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VShareLogin.h"
#include "api/study/VDataSeriesInfo.h"

#include <cstring>
#include <cwchar>

// Decides whether SettleRare may free the block. A text added to RareTexts must be listed here as
// well, or a block holding nothing but that text would count as empty and be dropped with it.
bool CVInstanceRecord::RareTexts::AllEmpty() const
{
    static constexpr CVRareText RareTexts::*kTexts[] = {
        &RareTexts::m_strSOPInstanceUIDForEnhance,
        &RareTexts::m_strKOSOPInstanceUID,
        &RareTexts::m_strConcateUID,
        &RareTexts::m_strKOSeriesUID,
        &RareTexts::m_strKOInstanceKey,
        &RareTexts::m_strReferedFileLocation,
        &RareTexts::m_strLoginInfo,
        &RareTexts::m_strLocalPath,
        &RareTexts::m_strCurDimUID,
        &RareTexts::m_strEchoTime,
        &RareTexts::m_strOncallPath,
        &RareTexts::m_strOriginalAnnotation,
        &RareTexts::m_strOldAnnotation,
        &RareTexts::m_strScanningSequence,
        &RareTexts::m_strSequenceVariant,
        &RareTexts::m_strRepetitionTime,
        &RareTexts::m_strInversionTime,
        &RareTexts::m_strAngioFlag,
        &RareTexts::m_strFlipAngle,
        &RareTexts::m_strScanOptions,
        &RareTexts::m_strAcquisitionType,
        &RareTexts::m_strImagingFrequency,
        &RareTexts::m_strEchoTrainLength,
        &RareTexts::m_strPercentSampling,
        &RareTexts::m_strPercentPhase,
        &RareTexts::m_strHeartRate,
        &RareTexts::m_strReceiveCoil,
        &RareTexts::m_strTransmitCoil,
        &RareTexts::m_strAcquisitionMatrix,
        &RareTexts::m_strPhaseEncodingDirection,
        &RareTexts::m_strContrastBolusAgent,
        &RareTexts::m_strSequenceName,
        &RareTexts::m_strXRayTubeCurrent,
        &RareTexts::m_strSensitivity,
        &RareTexts::m_strImageComment,
        &RareTexts::m_strExposure,
        &RareTexts::m_strExposureTime,
        &RareTexts::m_strNumberOfAverages,
        &RareTexts::m_strAcqNo,
        &RareTexts::m_strFMXTemplateType,
        &RareTexts::m_strDispToothKey,
        &RareTexts::m_strFMXType,
        &RareTexts::m_strSliceNo,
        &RareTexts::m_strLaterality,
        &RareTexts::m_strViewPosition,
        &RareTexts::m_strProtocolName,
        &RareTexts::m_strOverlayType,
        &RareTexts::m_strOverlayOrigin,
        &RareTexts::m_strOverlayROIArea,
        &RareTexts::m_strOverlayROIMean,
        &RareTexts::m_strOverlayROISD,
        &RareTexts::m_strXMLLoginInfo,
        &RareTexts::m_strReportDttm,
        &RareTexts::m_strTitleCodes,
        &RareTexts::m_strFrameTime,
        &RareTexts::m_strPrimaryAngle,
        &RareTexts::m_strSecondaryAngle,
        &RareTexts::m_strStageName,
        &RareTexts::m_strStageNumber,
        &RareTexts::m_strNumberOfStages,
        &RareTexts::m_strViewNumber,
        &RareTexts::m_strNumberOfViewsInStage,
        &RareTexts::m_strVideoInfo,
        &RareTexts::m_strDimensionUID,
        &RareTexts::m_strRetakeReason,
        &RareTexts::m_strGantryAngle,
        &RareTexts::m_strImageLaterality,
        &RareTexts::m_strPresentationIntentType,
        &RareTexts::m_strPatientOrientation1,
        &RareTexts::m_strPatientOrientation2,
    };
    for (CVRareText RareTexts::*text : kTexts)
        if (!(this->*text).IsEmpty())
            return false;
    return true;
}

// Reading never allocates: a record without a block answers from one shared, constant set of empty
// texts. The reference must not be kept, since a later WriteRare can create a block and SettleRare
// can free it.
const CVInstanceRecord::RareTexts& CVInstanceRecord::ReadRare() const
{
    static const RareTexts none;
    return m_pRare ? *m_pRare : none;
}

// Creates the block on first use, even if the text then written is empty. Use EmptyRare to clear a
// text, as it does not allocate.
CVInstanceRecord::RareTexts& CVInstanceRecord::WriteRare()
{
    if (!m_pRare)
        m_pRare = std::make_unique<RareTexts>();
    return *m_pRare;
}

void CVInstanceRecord::EmptyRare(CVRareText RareTexts::*text)
{
    if (m_pRare)
        (m_pRare.get()->*text).Empty();
}

// Frees the block once its last text is gone, and with it any reference obtained from WriteRare.
// EmptyRare does not call this itself.
void CVInstanceRecord::SettleRare()
{
    if (m_pRare && m_pRare->AllEmpty())
        m_pRare.reset();
}

CVDataInstanceInfo::CVDataInstanceInfo()
{
    ViewState().InitValue();
    // Gives a record built without a source one frame, with index 0 and number 1.
    Identity().MakeFrames(1);
}

CVDataInstanceInfo::CVDataInstanceInfo(int index, IXMLDOMNodePtr instanceNode, CVDataSeriesInfo* series, int openMode)
    : m_record(index, series)
{
    ViewState().InitValue();
    // Set before the node is read, so that anything asking GetOpenType during the reading gets the
    // right mode; RefreshFrameInfo, for one, picks the text form by it.
    m_record.m_nOpenType = openMode;
    Readers().ReadInstanceNode(instanceNode);
}

// A record without a parent series has nobody to tell, so the call does nothing.
void CVInstanceRecord::KeysChanged() const
{
    if (m_pParentSeries != nullptr)
        m_pParentSeries->Instances().InstanceKeysChanged();
}

int CVInstanceIdentity::GetViewedFrameCount() const
{
    int viewed = 0;
    for (const auto& frame : m_record.m_frames)
        viewed += frame->IsViewed() != 0 ? 1 : 0;
    return viewed;
}

// Records the number of frames held and lowers the frame count to it, never raising it: with 100
// frames, 40 held gives a count of 40. Zero or less is only recorded, and a record with a frame
// selection mode other than 0 keeps its count. The frame objects themselves stay.
void CVInstanceIdentity::SetFramesHeld(int held)
{
    m_record.m_nFramesHeld = held;
    if (held >= 1 && m_record.m_nFrameCount > held && m_record.m_nFrameSelectionMode == 0) {
        m_record.m_nFrameCount = held;
        m_record.KeysChanged();
    }
}

// Replaces all frames, so pointers from an earlier GetFrameInfo are no longer valid. Indexes start
// at 0 and frame numbers at 1.
void CVInstanceIdentity::MakeFrames(int count)
{
    m_record.m_frames.clear();
    for (int i = 0; i < count; ++i) {
        m_record.m_frames.push_back(std::make_unique<CVDataFrameInfo>(&m_info, i, i + 1));
        // Adds a pixel record only where the image store has none for this index, so calling again
        // does not pile up records. The store is not shortened when the new count is smaller.
        if (m_record.m_pImage->GetFrameDataCount() <= i)
            m_record.m_pImage->AddFrameData(m_info.Identity().NewPixelRecord(i), 0);
    }
    m_record.m_nFrameCount = count;
    m_record.KeysChanged();
    // The slab is set back to the whole range, 0 to 4 for five frames; a count of 0 leaves the
    // last index at -1.
    m_record.m_nTomoSlabFirst = 0;
    m_record.m_nTomoSlabLast = count - 1;
}

CVDataFrameInfo* CVDataInstanceInfo::GetFrameInfo(int index) const
{
    // Checked against the frame objects, not GetFrameCount: after SetFramesHeld has lowered the
    // count, the frames beyond it can still be reached. The record keeps ownership of the result.
    if (index < 0 || index >= static_cast<int>(m_record.m_frames.size()))
        return nullptr;
    return m_record.m_frames[static_cast<size_t>(index)].get();
}

void CVInstanceIdentity::SetInstanceInfo(CString sopInstanceUID, CString sopClassUID)
{
    m_record.m_strSOPInstanceUID = std::move(sopInstanceUID);
    // The enhanced UID is built from the instance UID, so a new one makes it stale.
    // MarkAsEnhancedFrame therefore has to be called after this method.
    m_record.EmptyRare(&RareTexts::m_strSOPInstanceUIDForEnhance);
    m_record.m_strSOPClassUID = sopClassUID;
}

CVDataStudyInfo* CVDataInstanceInfo::GetParentStudyInfo() const
{
    // A study set on the record itself takes precedence over the series' study; with neither, the
    // result is null.
    if (m_record.m_pParentStudy != nullptr)
        return m_record.m_pParentStudy;
    return m_record.m_pParentSeries != nullptr ? m_record.m_pParentSeries->GetParentStudy() : nullptr;
}

const CVShareLogin* CVInstanceIdentity::GetShareLogin(int location) const
{
    if (location < 0 || location >= static_cast<int>(m_record.m_shareLogins.size()))
        return nullptr;
    return m_record.m_shareLogins[static_cast<size_t>(location)].get();
}

int CVInstanceIdentity::GetAspectRatio(double& horizontal, double& vertical) const
{
    horizontal = m_record.m_dAspectHorizontal;
    vertical = m_record.m_dAspectVertical;
    return 1;
}

// Keeps its own copy, so the caller's buffer may go afterwards. The held header is released first,
// so the bytes must not point into it. Null or a size of zero or less just clears the header.
void CVInstanceIdentity::SetHeaderForEnhancedCRMR(const BYTE* bytes, int size)
{
    m_record.m_enhancedHeader.reset();
    m_record.m_nEnhancedHeaderSize = 0;
    if (bytes == nullptr || size <= 0)
        return;
    m_record.m_enhancedHeader = std::make_unique<BYTE[]>(static_cast<size_t>(size));
    std::memcpy(m_record.m_enhancedHeader.get(), bytes, static_cast<size_t>(size));
    m_record.m_nEnhancedHeaderSize = size;
}

_REGION_CALIBRATION* CVDataInstanceInfo::GetRegionCalInfo(int index) const
{
    if (index < 0 || index >= GetRegionCalCount())
        return nullptr;
    return m_record.m_regionCalibrations[static_cast<size_t>(index)].get();
}

void CVInstanceIdentity::GetTomoSlabRange(int& first, int& last) const
{
    first = m_record.m_nTomoSlabFirst;
    last = m_record.m_nTomoSlabLast;
}

void CVInstanceIdentity::SetTomoSlabRange(int first, int last)
{
    m_record.m_nTomoSlabFirst = first;
    m_record.m_nTomoSlabLast = last;
}

CString CVInstanceIdentity::GetSpecialViewType(int index) const
{
    if (index < 0 || index >= m_info.ViewState().GetNumOfSpecialViewType())
        return CString();
    return m_record.m_specialViewTypes[static_cast<size_t>(index)];
}

// The bytes of a single frame, not of the whole instance: 512 by 512 with 16 bits and one sample
// gives 524288. Any depth above 8 bits counts as two bytes per sample.
unsigned long CVInstanceIdentity::CalculateImageSize() const
{
    const unsigned long bytesPerSample = m_record.m_nBitsAllocated > 8 ? 2 : 1;
    return bytesPerSample * static_cast<unsigned long>(m_record.m_nSamplesPerPixel) *
           static_cast<unsigned long>(m_record.m_nRows) * static_cast<unsigned long>(m_record.m_nColumns);
}

void CVInstanceIdentity::MarkAsEnhancedFrame(int frameIndex)
{
    // With this mode set, SetFramesHeld no longer lowers the frame count.
    m_record.m_nFrameSelectionMode = 1;
    m_record.m_nEnhanced = 1;
    m_record.m_nFirstFrameOfEnhanced = frameIndex == 0 ? 1 : 0;
    // Joins the instance UID and the zero-based frame index, so "1.2.3" and index 4 give
    // "1.2.3_4". The instance UID itself is unchanged.
    m_record.WriteRare().m_strSOPInstanceUIDForEnhance.Format(L"%s_%d", m_record.m_strSOPInstanceUID.Get().GetString(),
                                                              frameIndex);
}

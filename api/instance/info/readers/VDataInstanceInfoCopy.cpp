// Records copied from another record of the same instance: for a virtual series, the data
// manager's detached copy, a key-object series' subset of frames and the split of an enhanced
// multi-frame object into one record per frame. A copy owns everything it holds, so that either
// record can go first.
#include "api/instance/VDataInstanceInfo.h"

#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

namespace instanceinfocopy {

// The kinds of the frame record's copy constructor.
constexpr int kWholeFrame = 0;
constexpr int kSplitFrame = 1;
constexpr int kKeyObjectFrame = 2;

template <typename T>
std::vector<std::unique_ptr<T>> DeepCopies(const std::vector<std::unique_ptr<T>>& source)
{
    std::vector<std::unique_ptr<T>> copies;
    copies.reserve(source.size());
    for (const auto& item : source)
        copies.push_back(std::make_unique<T>(*item));
    return copies;
}

} // namespace instanceinfocopy

CVDataInstanceInfo::CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int split,
                                       int frameIndex)
    : CVInstanceReaders(index, series)
{
    using namespace instanceinfocopy;
    StartCopy(series, index);
    const bool splitting = split != 0 && source != nullptr;
    m_nFrameSelectionMode = splitting ? 1 : 0;
    m_nEnhanced = splitting ? 1 : 0;
    m_nFirstFrameOfEnhanced = splitting && frameIndex == 0 ? 1 : 0;
    if (source == nullptr) {
        FinishCopy(nullptr);
        return;
    }
    CopyFieldsFrom(*source);
    WriteRare().m_strOldAnnotation = source->ReadRare().m_strOldAnnotation;
    WriteRare().m_strOriginalAnnotation = source->ReadRare().m_strOriginalAnnotation;
    m_nKOMarked = source->m_nKOMarked;
    m_nKOState = m_nKOMarked != 0 ? 3 : 0;
    if (splitting) {
        WriteRare().m_strSOPInstanceUIDForEnhance.Format(L"%s_%d", m_strSOPInstanceUID.Get().GetString(), frameIndex);
        m_nInstanceNo = index;
        // The record's only frame: its pixel record stands at 0, and the offsets it copies
        // still point at that frame's bytes in the enhanced object.
        if (const CVDataFrameInfo* frame = source->GetFrameInfo(frameIndex))
            AppendCopiedFrame(std::make_unique<CVDataFrameInfo>(this, frame, 0, kSplitFrame));
        m_nFrameCount = 1;
    } else {
        m_nInstanceNo = source->m_nInstanceNo;
        for (const auto& frame : source->m_frames)
            AppendCopiedFrame(
                std::make_unique<CVDataFrameInfo>(this, frame.get(), frame->GetFrameIndex(), kWholeFrame));
        m_nFrameCount = source->m_nFrameCount;
        m_nFramesHeld = source->m_nFramesHeld;
    }
    FinishCopy(source);
}

CVDataInstanceInfo::CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int keyObject,
                                       const std::vector<int>* frameNumbers)
    : CVInstanceReaders(index, series)
{
    using namespace instanceinfocopy;
    StartCopy(series, index);
    m_nFrameSelectionMode = keyObject != 0 ? 2 : 0;
    m_nKOMarked = keyObject != 0 ? 1 : 0;
    m_nKOState = keyObject != 0 ? 2 : 0;
    if (source == nullptr) {
        FinishCopy(nullptr);
        return;
    }
    CopyFieldsFrom(*source);
    m_nInstanceNo = source->m_nInstanceNo;
    if (m_nFrameSelectionMode == 2 && frameNumbers != nullptr) {
        for (const int number : *frameNumbers) {
            for (const auto& frame : source->m_frames) {
                // A frame that no reader numbered (a single frame the archive did not list)
                // counts by its position.
                const int own = frame->GetFrameNumber() > 0 ? frame->GetFrameNumber() : frame->GetFrameIndex() + 1;
                if (own != number)
                    continue;
                const int next = static_cast<int>(m_frames.size());
                auto copy = std::make_unique<CVDataFrameInfo>(this, frame.get(), next, kKeyObjectFrame);
                // The copy answers to the number the key object lists, also for such a frame.
                copy->SetFrameNumber(number);
                const CString annotation = copy->GetFrameAnnotation();
                AppendCopiedFrame(std::move(copy));
                if (!annotation.IsEmpty())
                    AddOldAnnotation(annotation);
                break;
            }
        }
        m_nFrameCount = static_cast<int>(m_frames.size());
        if (source->m_frames.size() == 1) {
            WriteRare().m_strOldAnnotation = source->ReadRare().m_strOldAnnotation;
            WriteRare().m_strOriginalAnnotation = source->ReadRare().m_strOriginalAnnotation;
        } else {
            WriteRare().m_strOriginalAnnotation = ReadRare().m_strOldAnnotation;
        }
    } else {
        for (const auto& frame : source->m_frames)
            AppendCopiedFrame(
                std::make_unique<CVDataFrameInfo>(this, frame.get(), frame->GetFrameIndex(), kWholeFrame));
        m_nFrameCount = source->m_nFrameCount;
        m_nFramesHeld = source->m_nFramesHeld;
        WriteRare().m_strOldAnnotation = source->ReadRare().m_strOldAnnotation;
        WriteRare().m_strOriginalAnnotation = source->ReadRare().m_strOriginalAnnotation;
    }
    FinishCopy(source);
}

void CVInstanceReaders::StartCopy(CVDataSeriesInfo* series, int index)
{
    InitValue();
    m_nIndex = index;
    m_pParentSeries = series;
    m_pParentStudy = series != nullptr ? series->GetParentStudy() : nullptr;
    m_frames.clear();
    m_pImage->SetInstanceIndex(index);
    if (series == nullptr)
        return;
    m_pImage->SetSeriesIndex(series->GetSeriesIndex(0));
    if (m_pParentStudy != nullptr)
        m_pImage->SetStudyKey(m_pParentStudy->GetStudyKey());
    WriteRare().m_strLaterality = series->GetSeriesLaterality();
    WriteRare().m_strViewPosition = series->GetSeriesViewPos();
    const CString modality = series->GetModality();
    const bool plainRadiograph = modality.CompareNoCase(L"CR") == 0 || modality.CompareNoCase(L"DR") == 0;
    WriteRare().m_strProtocolName = plainRadiograph ? CString() : series->GetSeriesProtocolName();
}

void CVInstanceReaders::CopyFieldsFrom(const CVDataInstanceInfo& source)
{
    using namespace instanceinfocopy;
    m_strSOPInstanceUID = source.m_strSOPInstanceUID;
    m_strSOPClassUID = source.m_strSOPClassUID;
    m_strInstanceKey = source.m_strInstanceKey;
    WriteRare().m_strLocalPath = source.ReadRare().m_strLocalPath;
    m_strLocalFullPath = source.m_strLocalFullPath;
    WriteRare().m_strConcateUID = source.ReadRare().m_strConcateUID;
    m_nOpenType = source.m_nOpenType;
    m_strXMLFileLocation = source.m_strXMLFileLocation;
    // The login text stays with the source: the copy reaches the shares through the same
    // share-login objects, so that the secret exists once and goes with its last holder.
    m_pImage->SetSOPInstanceUID(m_strSOPInstanceUID);
    m_filePaths = source.m_filePaths;
    m_shareNames = source.m_shareNames;
    m_volumeCodes = source.m_volumeCodes;
    // Share logins are never changed once made: the copy may hold the same ones.
    m_shareLogins = source.m_shareLogins;
    m_transferSyntaxes = source.m_transferSyntaxes;
    m_strCurrentTransferSyntax = source.m_strCurrentTransferSyntax;
    if (source.m_pVolumePriority != nullptr)
        m_pVolumePriority = std::make_unique<std::vector<int>>(*source.m_pVolumePriority);
    m_dicomShutters = DeepCopies(source.m_dicomShutters);
    m_nDICOMShutter = source.m_nDICOMShutter;
    m_nShutterInit = source.m_nShutterInit;
    m_nOnCall = source.m_nOnCall;
    m_nColumns = source.m_nColumns;
    m_nRows = source.m_nRows;
    m_nSamplesPerPixel = source.m_nSamplesPerPixel;
    m_nBitsAllocated = source.m_nBitsAllocated;
    m_nBitsStored = source.m_nBitsStored;
    m_nHighBit = source.m_nHighBit;
    m_strPhotometric = source.m_strPhotometric;
    m_strPhotometric.Fill().Text().Trim();
    if (m_strPhotometric == L"YBR_FULL")
        m_nSamplesPerPixel = 3;
    m_nPlanarConfig = source.m_nPlanarConfig;
    m_nPixelRepresentation = source.m_nPixelRepresentation;
    m_dAspectHorizontal = source.m_dAspectHorizontal;
    m_dAspectVertical = source.m_dAspectVertical;
    if (m_dAspectHorizontal * 20.0 < m_dAspectVertical || m_dAspectHorizontal > m_dAspectVertical * 20.0)
        m_dAspectHorizontal = m_dAspectVertical = 1.0;
    m_nHeaderProcess = source.m_nHeaderProcess;
    m_nFileSize = source.m_nFileSize < 0 ? 0 : source.m_nFileSize;
    m_dSpacingBetweenSlices = source.m_dSpacingBetweenSlices;
    m_dSliceLocation = source.m_dSliceLocation;
    m_nColorFlip = source.m_nColorFlip;
    m_nOrdinal = source.m_nOrdinal;
    m_nOriginalOrdinal = source.m_nOriginalOrdinal;
    m_nOldRotate = source.m_nOldRotate;
    m_nOldFlip = source.m_nOldFlip;
    m_nOldInverse = source.m_nOldInverse;
    m_nOldHide = source.m_nOldHide;
    m_nOriginalRotate = source.m_nOriginalRotate;
    m_nOriginalFlip = source.m_nOriginalFlip;
    m_nOriginalInverse = source.m_nOriginalInverse;
    m_nOriginalHide = source.m_nOriginalHide;
    WriteRare().m_strImageComment = source.ReadRare().m_strImageComment;
    WriteRare().m_strReportDttm = source.ReadRare().m_strReportDttm;
    WriteRare().m_strTitleCodes = source.ReadRare().m_strTitleCodes;
    m_strCompleteStat = source.m_strCompleteStat;
    m_strVerifyStat = source.m_strVerifyStat;
    m_regionCalibrations = DeepCopies(source.m_regionCalibrations);
}

void CVInstanceReaders::AppendCopiedFrame(std::unique_ptr<CVDataFrameInfo> frame)
{
    const int index = frame->GetFrameIndex();
    m_frames.push_back(std::move(frame));
    std::unique_ptr<CLData> record = NewPixelRecord(index);
    // The sizes come from the copied frame: a split record's one frame is not the record's
    // frame of the same index in the file.
    record->m_nFileFrameSize = m_frames.back()->GetFrameSize(Self().GetLocationID());
    m_pImage->AddFrameData(std::move(record), 0);
}

void CVInstanceReaders::FinishCopy(const CVDataInstanceInfo* source)
{
    if (source != nullptr) {
        m_nOverlayRows = source->m_nOverlayRows;
        m_nOverlayColumns = source->m_nOverlayColumns;
        WriteRare().m_strOverlayType = source->ReadRare().m_strOverlayType;
        WriteRare().m_strOverlayOrigin = source->ReadRare().m_strOverlayOrigin;
        m_nOverlayBitsAllocated = source->m_nOverlayBitsAllocated;
        m_nOverlayBitPosition = source->m_nOverlayBitPosition;
        WriteRare().m_strOverlayROIArea = source->ReadRare().m_strOverlayROIArea;
        WriteRare().m_strOverlayROIMean = source->ReadRare().m_strOverlayROIMean;
        WriteRare().m_strOverlayROISD = source->ReadRare().m_strOverlayROISD;
        m_nOverlayFrames = source->m_nOverlayFrames;
        m_nOverlayImageFrameOrigin = source->m_nOverlayImageFrameOrigin;
        const bool empty = m_nOverlayRows < 1 || m_nOverlayColumns < 1 || m_nOverlayBitsAllocated < 1;
        m_nOverlayKind = empty ? 0 : (m_nOverlayBitPosition != 0 ? 2 : 1);
        m_strFrameOfReferenceUID = source->m_strFrameOfReferenceUID;
    }
    if (m_pParentSeries != nullptr) {
        m_pParentSeries->SetMultiFrameFlag(m_nFrameCount > 1 ? 1 : 0);
        if (m_pParentSeries->GetModality().Find(L"MG") >= 0)
            m_nHeaderProcess = 1;
        const bool intraOral =
            m_pParentSeries->GetModality() == L"IO" || m_strSOPClassUID == L"1.2.840.10008.5.1.4.1.1.1.3";
        if (intraOral && !ReadRare().m_strImageComment.IsEmpty() && m_pParentSeries->IsFMXType() == 0)
            m_pParentSeries->SetFMXType(1);
    }
    if (m_nFrameSelectionMode != 2 && m_nFrameCount > 1)
        Self().SetFrameAnnotation(ReadRare().m_strOldAnnotation);
    ResetViewState();
    KeysChanged();
    SettleRare();
}

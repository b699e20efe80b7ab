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
// Whole frames keep the index they had in the source. Split and key-object frames are given a new
// one, counted from 0 in the copy.
constexpr int kSplitFrame = 1;
constexpr int kKeyObjectFrame = 2;

// Dereferences each item, so the source must hold no null entries. The order is kept.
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

// With split 0 the whole record is copied, otherwise only the frame at frameIndex. The steps
// depend on each other: StartCopy resets, CopyFieldsFrom fills the fields that the frames need,
// and FinishCopy reads the frame count, selection mode and annotation set here.
CVDataInstanceInfo::CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int split,
                                       int frameIndex)
    : m_record(index, series)
{
    using namespace instanceinfocopy;
    Readers().StartCopy(series, index);
    // Without a source nothing can be split, so the three flags below stay 0 whatever split says.
    const bool splitting = split != 0 && source != nullptr;
    // The selection mode is 0 for a whole copy and 1 for a split frame; the key-object constructor
    // uses 2.
    m_record.m_nFrameSelectionMode = splitting ? 1 : 0;
    m_record.m_nEnhanced = splitting ? 1 : 0;
    m_record.m_nFirstFrameOfEnhanced = splitting && frameIndex == 0 ? 1 : 0;
    // Even an empty record must pass through FinishCopy, which updates the series, resets the view
    // state and settles the rare fields.
    if (source == nullptr) {
        Readers().FinishCopy(nullptr);
        return;
    }
    Readers().CopyFieldsFrom(*source);
    // CopyFieldsFrom leaves the annotations to the constructors, because a key-object subset
    // gathers its own.
    m_record.WriteRare().m_strOldAnnotation = source->m_record.ReadRare().m_strOldAnnotation;
    m_record.WriteRare().m_strOriginalAnnotation = source->m_record.ReadRare().m_strOriginalAnnotation;
    m_record.m_nKOMarked = source->m_record.m_nKOMarked;
    // A marked source gives state 3 here, while a record made for a key object gets 2.
    m_record.m_nKOState = m_record.m_nKOMarked != 0 ? 3 : 0;
    if (splitting) {
        // Uses the UID that CopyFieldsFrom has just set. The frame index counts from 0, so the
        // first frame of 1.2.3 becomes "1.2.3_0". The record's own SOP instance UID stays that of
        // the enhanced object.
        m_record.WriteRare().m_strSOPInstanceUIDForEnhance.Format(
            L"%s_%d", m_record.m_strSOPInstanceUID.Get().GetString(), frameIndex);
        // Each split record takes its index as number; the source's number would be the same for
        // every frame of the object.
        m_record.m_nInstanceNo = index;
        // The record's only frame: its pixel record stands at 0, and the offsets it copies
        // still point at that frame's bytes in the enhanced object.
        if (const CVDataFrameInfo* frame = source->GetFrameInfo(frameIndex))
            Readers().AppendCopiedFrame(std::make_unique<CVDataFrameInfo>(this, frame, 0, kSplitFrame));
        m_record.m_nFrameCount = 1;
    } else {
        m_record.m_nInstanceNo = source->m_record.m_nInstanceNo;
        for (const auto& frame : source->m_record.m_frames)
            Readers().AppendCopiedFrame(
                std::make_unique<CVDataFrameInfo>(this, frame.get(), frame->GetFrameIndex(), kWholeFrame));
        // Both counts come from the source and are not measured from the frames appended above.
        m_record.m_nFrameCount = source->m_record.m_nFrameCount;
        m_record.m_nFramesHeld = source->m_record.m_nFramesHeld;
    }
    Readers().FinishCopy(source);
}

// Differs from the split constructor only in the type of the last argument. A literal 0 there is
// an int and picks the split constructor; pass nullptr to reach this one without a frame list.
CVDataInstanceInfo::CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int keyObject,
                                       const std::vector<int>* frameNumbers)
    : m_record(index, series)
{
    using namespace instanceinfocopy;
    Readers().StartCopy(series, index);
    m_record.m_nFrameSelectionMode = keyObject != 0 ? 2 : 0;
    // The mark follows the argument alone. Unlike the other constructor, this one does not take
    // over a mark the source had.
    m_record.m_nKOMarked = keyObject != 0 ? 1 : 0;
    m_record.m_nKOState = keyObject != 0 ? 2 : 0;
    if (source == nullptr) {
        Readers().FinishCopy(nullptr);
        return;
    }
    Readers().CopyFieldsFrom(*source);
    m_record.m_nInstanceNo = source->m_record.m_nInstanceNo;
    // A null list falls to the branch below and copies every frame, though the mode stays 2. An
    // empty list is different and gives a record without frames.
    if (m_record.m_nFrameSelectionMode == 2 && frameNumbers != nullptr) {
        // The list is the outer loop, so copies stand in the key object's order. With frames 1 to
        // 3, the list 3, 1, 3 gives three copies at indexes 0, 1 and 2, and a number that matches
        // no frame is passed over.
        for (const int number : *frameNumbers) {
            for (const auto& frame : source->m_record.m_frames) {
                // A frame that no reader numbered (a single frame the archive did not list)
                // counts by its position.
                const int own = frame->GetFrameNumber() > 0 ? frame->GetFrameNumber() : frame->GetFrameIndex() + 1;
                if (own != number)
                    continue;
                // Taken before the append, so the copy's index equals its position in the list and
                // the indexes have no gaps.
                const int next = static_cast<int>(m_record.m_frames.size());
                auto copy = std::make_unique<CVDataFrameInfo>(this, frame.get(), next, kKeyObjectFrame);
                // The copy answers to the number the key object lists, also for such a frame.
                copy->SetFrameNumber(number);
                // Must be read before the move in the next line, after which the pointer is null.
                const CString annotation = copy->GetFrameAnnotation();
                Readers().AppendCopiedFrame(std::move(copy));
                if (!annotation.IsEmpty())
                    AddOldAnnotation(annotation);
                // Only the first frame with this number is taken. A second copy needs the number
                // listed twice.
                break;
            }
        }
        // Counted from the copies and not from the list, since unmatched numbers add no frame.
        m_record.m_nFrameCount = static_cast<int>(m_record.m_frames.size());
        // With a single-frame source the record's annotation belongs to that frame, so it replaces
        // whatever the loop gathered.
        if (source->m_record.m_frames.size() == 1) {
            m_record.WriteRare().m_strOldAnnotation = source->m_record.ReadRare().m_strOldAnnotation;
            m_record.WriteRare().m_strOriginalAnnotation = source->m_record.ReadRare().m_strOriginalAnnotation;
        } else {
            // The original annotation starts out equal to this record's own old one. Taking the
            // source's would bring in the annotations of frames that were not listed.
            m_record.WriteRare().m_strOriginalAnnotation = m_record.ReadRare().m_strOldAnnotation;
        }
    } else {
        for (const auto& frame : source->m_record.m_frames)
            Readers().AppendCopiedFrame(
                std::make_unique<CVDataFrameInfo>(this, frame.get(), frame->GetFrameIndex(), kWholeFrame));
        m_record.m_nFrameCount = source->m_record.m_nFrameCount;
        m_record.m_nFramesHeld = source->m_record.m_nFramesHeld;
        m_record.WriteRare().m_strOldAnnotation = source->m_record.ReadRare().m_strOldAnnotation;
        m_record.WriteRare().m_strOriginalAnnotation = source->m_record.ReadRare().m_strOriginalAnnotation;
    }
    Readers().FinishCopy(source);
}

// Ties the new record to its series and study before anything is copied. The image object must
// exist already, as it is used without a check.
void CVInstanceReaders::StartCopy(CVDataSeriesInfo* series, int index)
{
    // Comes first so that the starting values cannot overwrite anything set by the later steps.
    m_info.ViewState().InitValue();
    m_record.m_nIndex = index;
    m_record.m_pParentSeries = series;
    // The study is reached only through the series, so a record without a series has no study
    // either.
    m_record.m_pParentStudy = series != nullptr ? series->GetParentStudy() : nullptr;
    m_record.m_frames.clear();
    m_record.m_pImage->SetInstanceIndex(index);
    if (series == nullptr)
        return;
    m_record.m_pImage->SetSeriesIndex(series->GetSeriesIndex(0));
    // A series may have no study. The image then gets its series index but no study key.
    if (m_record.m_pParentStudy != nullptr)
        m_record.m_pImage->SetStudyKey(m_record.m_pParentStudy->GetStudyKey());
    // These texts come from the new parent series and not from the source record, which may belong
    // to another series.
    m_record.WriteRare().m_strLaterality = series->GetSeriesLaterality();
    m_record.WriteRare().m_strViewPosition = series->GetSeriesViewPos();
    const CString modality = series->GetModality();
    // For CR and DR, in any case, the protocol name is left empty even when the series has one.
    const bool plainRadiograph = modality.CompareNoCase(L"CR") == 0 || modality.CompareNoCase(L"DR") == 0;
    m_record.WriteRare().m_strProtocolName = plainRadiograph ? CString() : series->GetSeriesProtocolName();
}

// Copies what both constructors share. Annotations, key-object mark, instance number and frames
// are left to them, and the overlay fields to FinishCopy. It must run before frames are appended,
// because their sizes depend on the current location.
void CVInstanceReaders::CopyFieldsFrom(const CVDataInstanceInfo& source)
{
    using namespace instanceinfocopy;
    m_record.m_strSOPInstanceUID = source.m_record.m_strSOPInstanceUID;
    m_record.m_strSOPClassUID = source.m_record.m_strSOPClassUID;
    m_record.m_strInstanceKey = source.m_record.m_strInstanceKey;
    m_record.WriteRare().m_strLocalPath = source.m_record.ReadRare().m_strLocalPath;
    m_record.m_strLocalFullPath = source.m_record.m_strLocalFullPath;
    m_record.WriteRare().m_strConcateUID = source.m_record.ReadRare().m_strConcateUID;
    m_record.m_nOpenType = source.m_record.m_nOpenType;
    m_record.m_strXMLFileLocation = source.m_record.m_strXMLFileLocation;
    // The login text stays with the source: the copy reaches the shares through the same
    // share-login objects, so that the secret exists once and goes with its last holder.
    m_record.m_pImage->SetSOPInstanceUID(m_record.m_strSOPInstanceUID);
    // The per-location lists are copied together, since one location id is used as the position in
    // each of them.
    m_record.m_filePaths = source.m_record.m_filePaths;
    m_record.m_shareNames = source.m_record.m_shareNames;
    m_record.m_volumeCodes = source.m_record.m_volumeCodes;
    // Share logins are never changed once made: the copy may hold the same ones.
    m_record.m_shareLogins = source.m_record.m_shareLogins;
    m_record.m_transferSyntaxes = source.m_record.m_transferSyntaxes;
    m_record.m_strCurrentTransferSyntax = source.m_record.m_strCurrentTransferSyntax;
    // The list itself is duplicated, so reordering the locations of one record does not change the
    // walk of the other.
    if (source.m_record.m_pVolumePriority != nullptr)
        m_record.m_pVolumePriority = std::make_unique<std::vector<int>>(*source.m_record.m_pVolumePriority);
    m_record.m_dicomShutters = DeepCopies(source.m_record.m_dicomShutters);
    m_record.m_nDICOMShutter = source.m_record.m_nDICOMShutter;
    m_record.m_nShutterInit = source.m_record.m_nShutterInit;
    m_record.m_nOnCall = source.m_record.m_nOnCall;
    m_record.m_nColumns = source.m_record.m_nColumns;
    m_record.m_nRows = source.m_record.m_nRows;
    m_record.m_nSamplesPerPixel = source.m_record.m_nSamplesPerPixel;
    m_record.m_nBitsAllocated = source.m_record.m_nBitsAllocated;
    m_record.m_nBitsStored = source.m_record.m_nBitsStored;
    m_record.m_nHighBit = source.m_record.m_nHighBit;
    m_record.m_strPhotometric = source.m_record.m_strPhotometric;
    // DICOM pads such values with spaces to an even length, and the exact comparison below would
    // miss a padded "YBR_FULL". Longer names such as "YBR_FULL_422" do not match and keep the
    // source's sample count.
    m_record.m_strPhotometric.Fill().Text().Trim();
    if (m_record.m_strPhotometric == L"YBR_FULL")
        m_record.m_nSamplesPerPixel = 3;
    m_record.m_nPlanarConfig = source.m_record.m_nPlanarConfig;
    m_record.m_nPixelRepresentation = source.m_record.m_nPixelRepresentation;
    m_record.m_dAspectHorizontal = source.m_record.m_dAspectHorizontal;
    m_record.m_dAspectVertical = source.m_record.m_dAspectVertical;
    // A ratio beyond 20 to 1 either way is replaced by square pixels: 1 to 25 becomes 1 to 1,
    // since 20 is less than 25, while exactly 1 to 20 is kept. A zero on one side is caught as
    // well.
    if (m_record.m_dAspectHorizontal * 20.0 < m_record.m_dAspectVertical ||
        m_record.m_dAspectHorizontal > m_record.m_dAspectVertical * 20.0)
        m_record.m_dAspectHorizontal = m_record.m_dAspectVertical = 1.0;
    m_record.m_nHeaderProcess = source.m_record.m_nHeaderProcess;
    // A negative size becomes 0 in the copy.
    m_record.m_nFileSize = source.m_record.m_nFileSize < 0 ? 0 : source.m_record.m_nFileSize;
    m_record.m_dSpacingBetweenSlices = source.m_record.m_dSpacingBetweenSlices;
    m_record.m_dSliceLocation = source.m_record.m_dSliceLocation;
    m_record.m_nColorFlip = source.m_record.m_nColorFlip;
    m_record.m_nOrdinal = source.m_record.m_nOrdinal;
    m_record.m_nOriginalOrdinal = source.m_record.m_nOriginalOrdinal;
    m_record.m_nOldRotate = source.m_record.m_nOldRotate;
    m_record.m_nOldFlip = source.m_record.m_nOldFlip;
    m_record.m_nOldInverse = source.m_record.m_nOldInverse;
    m_record.m_nOldHide = source.m_record.m_nOldHide;
    m_record.m_nOriginalRotate = source.m_record.m_nOriginalRotate;
    m_record.m_nOriginalFlip = source.m_record.m_nOriginalFlip;
    m_record.m_nOriginalInverse = source.m_record.m_nOriginalInverse;
    m_record.m_nOriginalHide = source.m_record.m_nOriginalHide;
    m_record.WriteRare().m_strImageComment = source.m_record.ReadRare().m_strImageComment;
    m_record.WriteRare().m_strReportDttm = source.m_record.ReadRare().m_strReportDttm;
    m_record.WriteRare().m_strTitleCodes = source.m_record.ReadRare().m_strTitleCodes;
    m_record.m_strCompleteStat = source.m_record.m_strCompleteStat;
    m_record.m_strVerifyStat = source.m_record.m_strVerifyStat;
    m_record.m_regionCalibrations = DeepCopies(source.m_record.m_regionCalibrations);
}

// Adds a frame and its pixel record together, so that the frame list and the image stay in step.
// The frame must not be null.
void CVInstanceReaders::AppendCopiedFrame(std::unique_ptr<CVDataFrameInfo> frame)
{
    // Read before the move below, which leaves the parameter empty.
    const int index = frame->GetFrameIndex();
    m_record.m_frames.push_back(std::move(frame));
    std::unique_ptr<CLData> record = m_info.Identity().NewPixelRecord(index);
    // The sizes come from the copied frame: a split record's one frame is not the record's
    // frame of the same index in the file.
    record->m_nFileFrameSize = m_record.m_frames.back()->GetFrameSize(m_info.GetLocationID());
    // The image takes ownership of the pixel record, so its size has to be filled in before this
    // call.
    m_record.m_pImage->AddFrameData(std::move(record), 0);
}

// The last step of both constructors. It expects the frame count, selection mode, SOP class and
// annotations to be final, because it draws conclusions from them.
void CVInstanceReaders::FinishCopy(const CVDataInstanceInfo* source)
{
    if (source != nullptr) {
        m_record.m_nOverlayRows = source->m_record.m_nOverlayRows;
        m_record.m_nOverlayColumns = source->m_record.m_nOverlayColumns;
        m_record.WriteRare().m_strOverlayType = source->m_record.ReadRare().m_strOverlayType;
        m_record.WriteRare().m_strOverlayOrigin = source->m_record.ReadRare().m_strOverlayOrigin;
        m_record.m_nOverlayBitsAllocated = source->m_record.m_nOverlayBitsAllocated;
        m_record.m_nOverlayBitPosition = source->m_record.m_nOverlayBitPosition;
        m_record.WriteRare().m_strOverlayROIArea = source->m_record.ReadRare().m_strOverlayROIArea;
        m_record.WriteRare().m_strOverlayROIMean = source->m_record.ReadRare().m_strOverlayROIMean;
        m_record.WriteRare().m_strOverlayROISD = source->m_record.ReadRare().m_strOverlayROISD;
        m_record.m_nOverlayFrames = source->m_record.m_nOverlayFrames;
        m_record.m_nOverlayImageFrameOrigin = source->m_record.m_nOverlayImageFrameOrigin;
        const bool empty =
            m_record.m_nOverlayRows < 1 || m_record.m_nOverlayColumns < 1 || m_record.m_nOverlayBitsAllocated < 1;
        // Without rows, columns or allocated bits the kind is 0. Otherwise bit position 0 gives 1
        // and another position gives 2: 512 by 512 with 16 bits allocated and position 12 is kind
        // 2.
        m_record.m_nOverlayKind = empty ? 0 : (m_record.m_nOverlayBitPosition != 0 ? 2 : 1);
        m_record.m_strFrameOfReferenceUID = source->m_record.m_strFrameOfReferenceUID;
    }
    if (m_record.m_pParentSeries != nullptr) {
        // Looks at this record alone: a split record counts one frame and so passes 0, even though
        // its source had many.
        m_record.m_pParentSeries->SetMultiFrameFlag(m_record.m_nFrameCount > 1 ? 1 : 0);
        // A search and not a comparison, so a modality text that merely contains "MG" counts. It
        // overrides the value copied from the source and must therefore come after CopyFieldsFrom.
        if (m_record.m_pParentSeries->GetModality().Find(L"MG") >= 0)
            m_record.m_nHeaderProcess = 1;
        // Intra-oral images are known by the modality or by the DICOM class for intra-oral X-ray
        // images for presentation, so either one is enough.
        const bool intraOral = m_record.m_pParentSeries->GetModality() == L"IO" ||
                               m_record.m_strSOPClassUID == L"1.2.840.10008.5.1.4.1.1.1.3";
        // Only an image with a comment switches the series, and only while its type is still 0; a
        // type set before is kept.
        if (intraOral && !m_record.ReadRare().m_strImageComment.IsEmpty() && m_record.m_pParentSeries->IsFMXType() == 0)
            m_record.m_pParentSeries->SetFMXType(1);
    }
    // Hands the record's annotation to its frames. Key-object records are left out, as their text
    // was gathered from the frames in the first place.
    if (m_record.m_nFrameSelectionMode != 2 && m_record.m_nFrameCount > 1)
        m_info.SetFrameAnnotation(m_record.ReadRare().m_strOldAnnotation);
    // The closing order matters: the view state and keys are refreshed once all fields are set,
    // and the rare fields are settled last, after the final write to them.
    ResetViewState();
    m_record.KeysChanged();
    m_record.SettleRare();
}

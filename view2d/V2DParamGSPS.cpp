// One image's presentation as a grayscale softcopy presentation-state record: the reference,
// the display pipeline, shutters, displayed area, rotation and flip, and the annotations.
#include "view2d/V2DParam.h"

#include "Ostrel/XGSPSInfo.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "view2d/PlimsorEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VParamShutter.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VNewSeriesNumbers.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Point.h"

#include <algorithm>

namespace v2dparamgsps {

// The pipeline values the image's own presentation record holds.
void CopyPipeline(const CXGSPSInfo& from, CXGSPSInfo& to, bool withVOIAndModality)
{
    // The presentation LUT fields go over in each case. Without withVOIAndModality the function
    // stops after them, and the target keeps whatever VOI and modality values it already had.
    to.m_presentationLUT = from.m_presentationLUT;
    to.m_nPresentationLUTFirstMapped = from.m_nPresentationLUTFirstMapped;
    to.m_nPresentationLUTEntries = from.m_nPresentationLUTEntries;
    to.m_nPresentationLUTBits = from.m_nPresentationLUTBits;
    to.m_nPresentationShape = from.m_nPresentationShape;
    if (!withVOIAndModality)
        return;
    to.m_voiLUT = from.m_voiLUT;
    to.m_nVOILUTFirstMapped = from.m_nVOILUTFirstMapped;
    to.m_nVOILUTEntries = from.m_nVOILUTEntries;
    to.m_nVOILUTBits = from.m_nVOILUTBits;
    to.m_strVOILUTExplanation = from.m_strVOILUTExplanation;
    to.m_nWindowCenter = from.m_nWindowCenter;
    to.m_nWindowWidth = from.m_nWindowWidth;
    to.m_modalityLUT = from.m_modalityLUT;
    to.m_nModalityLUTEntries = from.m_nModalityLUTEntries;
    to.m_nModalityLUTFirstMapped = from.m_nModalityLUTFirstMapped;
    to.m_nModalityOffset = from.m_nModalityOffset;
    to.m_dRescaleIntercept = from.m_dRescaleIntercept;
    to.m_dRescaleSlope = from.m_dRescaleSlope;
}

} // namespace v2dparamgsps

int CV2DParam::HasAnnotations() const
{
    // A null annotation object counts as no annotations, so the answer is 0 and the count is not
    // asked for.
    const CVParamAnnotate2D* annotate = MadeAnnotate();
    return annotate != nullptr && annotate->GetCount() > 0 ? 1 : 0;
}

// Fills the record in layers: identity and references first, then the values of the image's own
// m_gsps, then what the windowing, the shutter and the annotations write themselves. It answers -1
// without a data unit, a record or the user information, and in those cases no field has been
// written yet. Success is 2.
int CV2DParam::SaveAsGSPS(CXGSPSInfo* record)
{
    CVDataUnit* unit = GetDataUnit();
    if (unit == nullptr || record == nullptr)
        return -1;
    auto* server = static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
    if (server == nullptr) {
        ZeltoTraceEx(L"can't get userid from IXInfoFromServer!!");
        return -1;
    }
    record->m_nObjectKind = 1;
    const CVDataStudyInfo* study = unit->GetBaseStudy();
    // The new series number is one above the largest the study holds: 7 gives "8", and without a
    // study the result is "1".
    record->m_strSeriesNumber.Format(L"%d", (study != nullptr ? CVNewSeriesNumbers::LargestHeld(*study) : 0) + 1);
    record->m_strInstanceNumber = L"100";
    record->m_strContentDescription = L"Zelto_GSPS_FILE";
    record->m_strContentCreatorName.Format(L"%d", server->GetUserID());
    if (CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo())
        record->m_strReferencedSeriesInstanceUID = series->GetSeriesUID(0, 0);
    const CVDataFrameInfo* frame = GetFrameRecord(unit);
    if (const CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr) {
        record->m_strReferencedSOPClassUID = instance->Identity().GetSOPClassUID();
        record->m_strReferencedSOPInstanceUID = instance->GetSOPInstanceUID();
        // The instance's own series is only a fallback, for a unit that gave no volume series or
        // one with an empty UID.
        if (record->m_strReferencedSeriesInstanceUID.IsEmpty())
            if (CVDataSeriesInfo* series = instance->GetParentSeries())
                record->m_strReferencedSeriesInstanceUID = series->GetSeriesUID(0, 0);
    }
    record->m_nReferencedFrame = -1;
    record->m_nColumns = m_width;
    record->m_nRows = m_height;
    if (m_gsps) {
        // The VOI and modality values are copied for images of up to 16 stored bits. The windowing
        // and the shutter must write after this copy, as it would otherwise put the older values
        // back over theirs.
        v2dparamgsps::CopyPipeline(*m_gsps, *record, m_bitsStoredSamples <= 16);
        record->m_dColumnSpacing = m_gsps->m_dColumnSpacing;
        record->m_dRowSpacing = m_gsps->m_dRowSpacing;
        record->m_dAspectHorizontal = m_gsps->m_dAspectHorizontal;
        record->m_dAspectVertical = m_gsps->m_dAspectVertical;
        record->m_dMagnification = m_gsps->m_dMagnification;
    }
    m_windowing->SaveAsGSPS(record);
    GetShutter()->SaveAsGSPS(record);
    CPoint topLeft;
    CPoint bottomRight;
    ConvertSpatialTransform(topLeft, bottomRight);
    // Before the view has laid the image out there is no area shown: the whole image is.
    if (bottomRight.x < topLeft.x || bottomRight.y < topLeft.y) {
        // The corners count from 1 and include the last pixel, so an image 512 wide and 400 high
        // gives (1,1) to (512,400). The lower limit of 1 keeps the area from being empty when the
        // image has no size yet.
        topLeft = CPoint(1, 1);
        bottomRight = CPoint(std::max(m_width, 1), std::max(m_height, 1));
    }
    record->m_nDisplayedTLHCColumn = topLeft.x;
    record->m_nDisplayedTLHCRow = topLeft.y;
    record->m_nDisplayedBRHCColumn = bottomRight.x;
    record->m_nDisplayedBRHCRow = bottomRight.y;
    record->m_nSizeMode = GSPS_SIZE_SCALE_TO_FIT;
    // Flip and rotation must be written as a pair. A mirrored view at 90 degrees is stored as 270
    // with the flip set, and one at 270 as 90. At 0 or 180 the order of flip and turn makes no
    // difference, so the angle stays as it is.
    record->m_nHorizontalFlip = m_mirror != 0 ? 1 : 0;
    // The state flips after it rotates; the view flips first.
    record->m_nRotation = m_mirror != 0 && m_rotation % 180 != 0 ? (m_rotation + 180) % 360 : m_rotation;
    GetAnnotate()->SaveAsGSPS(record);
    return 2;
}

// The conversion of a 2D view's movie (an MPEG-in-DICOM image) into another video format by the
// outside encoder, through the export dialog.
#include "viewer/thumbnail/VThumbnailContainer.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VDataUnit.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/thumbnail/VExportPicture.h"
#include "viewer/thumbnail/VMovieEncoder.h"
#include "viewer/thumbnail/VThumbnailImageExport.h"
#include "viewer/workflow/VDlgDCMConvert.h"

#include <algorithm>

namespace thumbnailcontainervideo {

constexpr UINT kFailedText = 1171;

} // namespace thumbnailcontainervideo

int CVThumbnailContainer::CheckFrameMix(CVDataUnit& unit, int& largest, int& images)
{
    largest = 0;
    images = 0;
    for (int i = 0; i < unit.GetNumOfInstance(); ++i) {
        CVDataInstanceInfo* instance = unit.GetInstanceInfo(static_cast<unsigned int>(i));
        if (instance == nullptr)
            continue;
        const int frames = instance->GetFrameCount();
        if ((frames <= 1 && largest > 1) || (frames > 1 && largest == 1))
            return 0;
        largest = std::max(largest, frames);
        ++images;
    }
    return 2;
}

void CVThumbnailContainer::ExportSeriesToVideo(void* view, void* movie)
{
    using namespace thumbnailcontainervideo;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* unit = relations != nullptr && view != nullptr
                     ? dynamic_cast<CVDataUnit*>(relations->GetData(static_cast<CVView*>(view), 0))
                     : nullptr;
    CVDataInstanceInfo* first = unit != nullptr ? unit->GetInstanceInfo(0) : nullptr;
    CVDataStudyInfo* study = first != nullptr ? first->GetParentStudyInfo() : nullptr;
    if (study == nullptr || movie == nullptr)
        return;
    int largest = 0, images = 0;
    if (CheckFrameMix(*unit, largest, images) == 0) {
        CXMsgBox box(L"Multi-frame and single-frame images cannot be converted at the same time.", 2, nullptr);
        DOMODAL(&box);
        return;
    }
    CVDlgDCMConvert dialog(study, largest, -1, this);
    if (DOMODAL(&dialog) != IDOK)
        return;
    CString folder = dialog.m_strExportFolder;
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        folder += L"/";
    const CString base =
        CVThumbnailImageExport::FreeName(folder + CVDlgDCMConvert::PathComponent(dialog.m_strFilePrefix), L".avi");
    BEGINWAITCURSOR();
    const CVMovieEncoder encoder;
    // "Saved" only for a movie the encoder finished; a part it left is gone already.
    const bool saved = !base.IsEmpty() && encoder.Convert(dialog.m_nAviCodec, dialog.m_nBitrate,
                                                          *static_cast<CString*>(movie), base + L".avi") ==
                                              CVMovieEncoder::kReencoded;
    ENDWAITCURSOR();
    if (saved) {
        ShowViewerTimedMessage(L"Saved");
    } else {
        CXMsgBox box(CVViewerMLSupport::GetString(kFailedText), 2, nullptr);
        DOMODAL(&box);
    }
    if (study->GetOpenType() != 3 && study->GetOpenType() != 4)
        CVExportPicture::ReportExport(study, false, saved ? 1 : 0);
}

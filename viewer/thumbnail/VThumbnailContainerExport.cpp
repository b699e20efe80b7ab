// The bar's image export: the images of the thumbnail under the last right-click or of the
// whole study, through the export dialog, each fetched from where the study came from.
#include "viewer/thumbnail/VThumbnailContainer.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/FrameMenuCommandIds.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/thumbnail/VExportPicture.h"
#include "viewer/thumbnail/VThumbnailImageExport.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailWnd.h"
#include "viewer/workflow/VDlgDCMConvert.h"

#include <vector>

namespace thumbnailcontainerexport {

constexpr UINT kSomeFailedText = 1171;
constexpr UINT kNothingText = 1201;

using Images = std::vector<CVThumbnailImageExport::Image>;

void AddSeries(Images& images, CVDataSeriesInfo* series, int thumbnail)
{
    for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i)
        if (CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
            images.push_back({instance, thumbnail});
}

// Every image of the study, each with its thumbnail: the series' own in series mode, the
// image's in image mode (the bar lists the images series by series).
Images StudyImages(CVDataStudyInfo& study, int imageMode)
{
    Images images;
    for (int s = 0; s < study.GetSeriesCount(); ++s) {
        const size_t before = images.size();
        AddSeries(images, study.GetSeriesInfo(s), imageMode != 0 ? -1 : s);
        for (size_t i = before; imageMode != 0 && i < images.size(); ++i)
            images[i].thumbnail = static_cast<int>(i);
    }
    return images;
}

int FirstFrameCount(const Images& images)
{
    return images.empty() || images.front().instance == nullptr ? 0 : images.front().instance->GetFrameCount();
}

} // namespace thumbnailcontainerexport

int CVThumbnailContainer::ExportImages(UINT command)
{
    using namespace thumbnailcontainerexport;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->FindStudyByUID(m_currentStudyUID) : nullptr;
    if (study == nullptr || !m_wnd)
        return 0;
    const CString source = study->GetOpenType() == 3 || study->GetOpenType() == 4 ? L"DICOMDIR" : L"SERVER";
    const int imageMode = GetThumbnailMode() == 1 ? 1 : 0;
    Images images;
    if (command == corbant::kFrameMenuExportThumbnail && imageMode != 0) {
        if (CVDataInstanceInfo* instance = m_wnd->GetInstanceAtClickPoint())
            images.push_back({instance, m_wnd->GetIndexAtClickPoint()});
    } else if (command == corbant::kFrameMenuExportThumbnail) {
        AddSeries(images, m_wnd->GetSeriesAtClickPoint(), m_wnd->GetIndexAtClickPoint());
    } else {
        images = StudyImages(*study, imageMode);
    }
    if (images.empty())
        return 0;
    CVDlgDCMConvert dialog(study, FirstFrameCount(images), -1, this);
    if (DOMODAL(&dialog) != IDOK)
        return 0;
    // Anonymising is kept to privileges this system does not grant: the images go as they are.
    BEGINWAITCURSOR();
    CVThumbnailImageExport exporter(m_paramSet.get());
    exporter.SetMovie(dialog.m_nAviCodec, dialog.m_nBitrate);
    const int written = exporter.ExportImages(images, source, dialog.m_strExportFolder,
                                              CVDlgDCMConvert::PathComponent(dialog.m_strFilePrefix),
                                              dialog.m_nImageType, dialog.m_nJpegQuality);
    ENDWAITCURSOR();
    const bool all = written == static_cast<int>(images.size());
    if (written == 0) {
        CXMsgBox box(CVViewerMLSupport::GetString(kNothingText), 2, nullptr);
        DOMODAL(&box);
    } else {
        // The failure text only when an image failed, "Saved" only when none did.
        ShowViewerTimedMessage(all ? CString(L"Saved") : CVViewerMLSupport::GetString(kSomeFailedText));
    }
    if (source == L"SERVER")
        CVExportPicture::ReportExport(study, dialog.m_nImageType == CVThumbnailImageExport::kDicom, all ? 1 : 0);
    return written;
}

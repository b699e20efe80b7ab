// The movies of a 2D view through the export dialog: its selected images as files or as one movie
// of their pictures as drawn, and its movie (an MPEG-in-DICOM image) converted into another video
// format by the outside encoder.
#include "viewer/thumbnail/VThumbnailContainer.h"

#include "Ambrel/DcmApp.h"
#include "Ostrel/xDcmParser.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VParam2D.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/thumbnail/VAviWriter.h"
#include "viewer/thumbnail/VExportFileName.h"
#include "viewer/thumbnail/VExportPicture.h"
#include "viewer/thumbnail/VMovieEncoder.h"
#include "viewer/thumbnail/VThumbnailImageExport.h"
#include "viewer/workflow/VDlgDCMConvert.h"

#include <algorithm>
#include <vector>

namespace thumbnailcontainervideo {

constexpr UINT kFailedText = 1171;
constexpr UINT kNothingText = 1201;
constexpr UINT kSelected = 10401;
constexpr const wchar_t* kMixText = L"Multi-frame and single-frame images cannot be converted at the same time.";

// The images of a 2D view that an export takes: those selected, with their data unit's records.
struct ViewImages {
    CVParameter* set = nullptr;
    CVDataUnit* unit = nullptr;
    CVDataStudyInfo* study = nullptr;
    std::vector<int> selected;

    CVParam2D* Image(int i) const { return dynamic_cast<CVParam2D*>(set->GetComponent(i)); }
    CVDataInstanceInfo* Instance(int i) const { return unit->GetInstanceInfo(static_cast<unsigned int>(i)); }
};

CVView* RootOf(void* view)
{
    auto* given = static_cast<CVView*>(view);
    auto* root = given != nullptr ? dynamic_cast<CVView*>(given->GetRoot()) : nullptr;
    return root != nullptr ? root : given;
}

ViewImages SelectedImages(void* view)
{
    ViewImages images;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CVView* root = RootOf(view);
    if (relations == nullptr || root == nullptr)
        return images;
    images.set = relations->GetParamSet(root, 0);
    images.unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    CVDataInstanceInfo* first = images.unit != nullptr ? images.unit->GetInstanceInfo(0) : nullptr;
    images.study = first != nullptr ? first->GetParentStudyInfo() : nullptr;
    if (images.set == nullptr || images.study == nullptr)
        return images;
    for (int i = 0; i < images.set->GetComponentCount(); ++i) {
        int on = 0;
        if (images.set->GetParam(CVParamIDGen::GenID(CString(), 0, kSelected, i), &on, nullptr) == 2 && on != 0 &&
            images.Instance(i) != nullptr && images.Image(i) != nullptr)
            images.selected.push_back(i);
    }
    return images;
}

// 0 as soon as the frame counts mix multi-frame and single-frame images, else 2, with the
// largest count.
int FrameMix(const std::vector<int>& counts, int& largest)
{
    largest = 0;
    for (int frames : counts) {
        if ((frames <= 1 && largest > 1) || (frames > 1 && largest == 1))
            return 0;
        largest = std::max(largest, frames);
    }
    return 2;
}

int FrameMix(const ViewImages& images, int& largest)
{
    std::vector<int> counts;
    for (int i : images.selected)
        counts.push_back(images.Instance(i)->GetFrameCount());
    return FrameMix(counts, largest);
}

void ShowBox(const CString& text)
{
    CXMsgBox box(text, 2, nullptr);
    DOMODAL(&box);
}

CString FolderOf(const CVDlgDCMConvert& dialog)
{
    CString folder = dialog.m_strExportFolder;
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        folder += L"/";
    return folder;
}

// One file each; how many were written (the number of a name counts the files written).
int ExportEach(const ViewImages& images, const CVDlgDCMConvert& dialog, const CString& source)
{
    CVThumbnailImageExport exporter;
    exporter.SetMovie(dialog.m_nAviCodec, dialog.m_nBitrate);
    const CString folder = FolderOf(dialog);
    const CString prefix = CVDlgDCMConvert::PathComponent(dialog.m_strFilePrefix);
    int written = 0;
    for (int i : images.selected) {
        CString name;
        name.Format(L"%s%d", prefix.GetString(), written);
        written += exporter.ProcessConvertImage(source, folder, name, dialog.m_nImageType, dialog.m_nJpegQuality,
                                                {images.Instance(i), -1});
    }
    return written;
}

// The pictures as drawn, without overlays, kept by the writer as frames; false when one
// cannot be captured or kept.
bool CapturePictures(const ViewImages& images, const CString& folder, CVAviWriter& writer)
{
    for (int i : images.selected) {
        CVDib picture;
        if (images.Image(i)->CaptureImageOnlyDIB(L"2D", &picture, 0, 0) != 1 ||
            !writer.AddCapturedFrame(picture, folder.IsEmpty() ? CString(L".") : folder.Left(folder.GetLength() - 1),
                                     i))
            return false;
    }
    return !images.selected.empty();
}

} // namespace thumbnailcontainervideo

void CVThumbnailContainer::SaveSeriesAsAvi(void* view)
{
    using namespace thumbnailcontainervideo;
    const ViewImages images = SelectedImages(view);
    if (images.study == nullptr || images.selected.empty())
        return;
    int largest = 0;
    if (FrameMix(images, largest) == 0) {
        ShowBox(kMixText);
        return;
    }
    // A view of one image offers the formats by frame count; else the privileges decide.
    CVDlgDCMConvert dialog(images.study, largest, images.set->GetComponentCount() == 1 ? -1 : -2, this);
    if (DOMODAL(&dialog) != IDOK)
        return;
    const bool server = images.study->GetOpenType() != 3 && images.study->GetOpenType() != 4;
    const bool movie = dialog.m_nImageType == CVThumbnailImageExport::kAvi && largest == 1;
    // Anonymising is kept to privileges this system does not grant: the DICOM copies of the
    // view's images go as they are, as the thumbnail bar's do (ending here wrote nothing and said
    // nothing).
    BEGINWAITCURSOR();
    bool written = false;
    if (movie) {
        // The pictures as drawn, without overlays, in one movie.
        const CString folder = FolderOf(dialog);
        m_pAviWriter = std::make_unique<CVAviWriter>(dialog.m_nAviCodec, dialog.m_nBitrate);
        m_nAviQuality = dialog.m_bBitrateEnabled ? dialog.m_nBitrate : -1;
        written = CapturePictures(images, folder, *m_pAviWriter) &&
                  WriteCapturedFramesToAvi(folder + CVDlgDCMConvert::PathComponent(dialog.m_strFilePrefix)) == 2;
        m_pAviWriter.reset();
    } else {
        written = ExportEach(images, dialog, server ? L"SERVER" : L"DICOMDIR") > 0;
    }
    ENDWAITCURSOR();
    // "Saved" only for what was written.
    if (!written)
        ShowBox(CVViewerMLSupport::GetString(movie ? kFailedText : kNothingText));
    else
        ShowViewerTimedMessage(L"Saved");
    if (server)
        CVExportPicture::ReportExport(images.study, false, written ? 1 : 0);
}

int CVThumbnailContainer::CheckFrameMix(CVDataUnit& unit, int& largest, int& images)
{
    std::vector<int> counts;
    for (int i = 0; i < unit.GetNumOfInstance(); ++i)
        if (CVDataInstanceInfo* instance = unit.GetInstanceInfo(static_cast<unsigned int>(i)))
            counts.push_back(instance->GetFrameCount());
    images = static_cast<int>(counts.size());
    return thumbnailcontainervideo::FrameMix(counts, largest);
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
        ShowBox(kMixText);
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
    const bool saved =
        !base.IsEmpty() && encoder.Convert(dialog.m_nAviCodec, dialog.m_nBitrate, *static_cast<CString*>(movie),
                                           base + L".avi") == CVMovieEncoder::kReencoded;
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

int CVThumbnailContainer::SplitFramesToTempFiles(const CString& dicomPath, std::vector<CString>& frameFiles)
{
    frameFiles.clear();
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CxDcmParser parser;
    if (app == nullptr || parser.Initialize(app, dicomPath, 1) != DTM_SUCCESS) {
        ZeltoTraceEx(L"initialize failed (by ostrel)\n");
        return -1;
    }
    if (!m_pAviWriter)
        m_pAviWriter = std::make_unique<CVAviWriter>(0, 0);
    if (!m_pAviWriter->SplitFrames(parser, CVExportFileName::FolderOf(dicomPath))) {
        m_pAviWriter.reset();
        return -1;
    }
    frameFiles = m_pAviWriter->FrameFiles();
    return 0;
}

int CVThumbnailContainer::WriteCapturedFramesToAvi(const CString& target)
{
    if (!m_pAviWriter)
        return -1;
    CString written;
    return m_pAviWriter->WriteCapturedFrames(target, CVAviWriter::kDefaultRate, m_nAviQuality, written);
}

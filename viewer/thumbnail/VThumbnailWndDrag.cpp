// Dragging a thumbnail out of the bar: its picture follows the cursor over every monitor, and
// the release over a pane shows the series (or image) there; the page strip is dragged too.
#include "viewer/thumbnail/VThumbnailWnd.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/LayoutQueryIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/framework/VDib.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Bitmap.h"
#include "ui/ClientDC.h"
#include "ui/Gdi.h"
#include "ui/ImageList.h"
#include "ui/ListCtrl.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailRelation.h"
#include "viewer/thumbnail/VThumbnailView.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>
#include <memory>

namespace thumbnailwnddrag {

constexpr int kDragOffset = 30;
constexpr int kHotSpot = 30;
constexpr int kLayoutName = CVParamLayout::kISLayoutName;
constexpr int kLayoutDimension = CVParamLayout::kLayoutExtra;

// A monitor's text of the layout parameters: its image-set layout name or its special study
// type (empty in normal layouts).
CString LayoutText(CVLayoutManager* layout, int id, int monitor)
{
    CString text;
    if (CVParamLayout* parameters = layout->GetParamLayout())
        parameters->GetParam(static_cast<std::uint64_t>(id), 0, &monitor, &text);
    return text;
}

// Whether a study shown on a monitor takes a thumbnail of another study: in the single-study
// open mode any study does, otherwise the same study or one of its study group.
bool Accepts(int openMode, const CVDataStudyInfo* shown, const CVDataStudyInfo* dropped)
{
    if (openMode == 0)
        return true;
    if (openMode != 1 || shown == nullptr || dropped == nullptr)
        return false;
    if (shown->GetStudyUID() == dropped->GetStudyUID())
        return true;
    return !shown->Record().GetStudyGroupID().IsEmpty() &&
           shown->Record().GetStudyGroupID() == dropped->Record().GetStudyGroupID();
}

// What a drop places, where, and the services it goes through.
struct Drop {
    CVLayoutManager& layout;
    CVDataManager& data;
    IXCaptureManager& captures;
    CString key;
    CString studyUID;
    CVDataInstanceInfo* instance = nullptr;
    int thumbnail = -1;
    int pane = -1;
    int monitor = 0;
    int ownMonitor = 0;
    bool imageMode = false;
    bool dimensions = false;
};

// The pane's own series (or image) from the bar.
void ApplyDrop(Drop& drop)
{
    if (drop.imageMode) {
        drop.layout.ApplyDataLayout(corbant::kDataDragImageToMonitor, drop.instance, &drop.pane, nullptr);
    } else {
        CString seriesUID = drop.key;
        drop.layout.ApplyDataLayout(corbant::kDataDragSeriesToMonitor, &drop.studyUID, &seriesUID, &drop.pane);
    }
}

// The dimension of the item in the pane of a monitor laid out by dimensions; false when the
// pane does not take it.
bool PlaceDimension(const Drop& drop)
{
    return CVLayoutManipulator().ShowDimensionInVirtualMonitor(drop.pane, drop.studyUID, drop.key, drop.thumbnail) != 0;
}

// Asks the first loaded study that lists the related exam to open it; false when none lists it.
bool OpenListedRelatedExam(CVDataManager& data, const CString& studyUID)
{
    for (int s = 0; s < data.GetLoadedStudyCount(); ++s) {
        CVDataStudyInfo* owner = data.GetLoadedStudy(s);
        for (int r = 0; owner != nullptr && r < owner->GetRelatedExamCount(); ++r) {
            const CVDataStudyInfo* exam = owner->GetRelatedExam(r);
            if (exam != nullptr && exam->GetStudyUID().CompareNoCase(studyUID) == 0) {
                data.RequestOpenRelatedExam(r, 0, exam->GetStudyUID(), 0, owner);
                return true;
            }
        }
    }
    return false;
}

// A drop the shown study does not take: when a loaded study belongs with the item's (the same
// one, or one of its study group), the drop monitor is laid out again with the item.
void ShowWithStudyOfItsGroup(Drop& drop, const CVDataStudyInfo* study)
{
    for (int s = 0; study != nullptr && s < drop.data.GetLoadedStudyCount(); ++s) {
        const CVDataStudyInfo* loaded = drop.data.GetLoadedStudy(s);
        if (loaded == nullptr || !Accepts(1, loaded, study))
            continue;
        if (!drop.dimensions) {
            const CString image = drop.imageMode ? drop.instance->GetSOPInstanceUID() : CString();
            drop.layout.ResetThumbnailNonActive(drop.monitor, loaded->GetStudyUID(), drop.key, image, 1);
        } else if (drop.monitor == drop.ownMonitor) {
            PlaceDimension(drop);
        }
        drop.captures.SelectCaptureSet(drop.studyUID);
        return;
    }
}

} // namespace thumbnailwnddrag

int CVThumbnailWnd::OwnMonitor()
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors == nullptr || GetSafeHwnd() == nullptr)
        return 0;
    CRect rect;
    GetWindowRect(&rect);
    const CPoint centre = rect.CenterPoint();
    return monitors->GetMonitorIndexAtPoint(centre.x, centre.y, 0);
}

void CVThumbnailWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (m_pageDrag != 0) {
        ShowPageAt(point);
        return;
    }
    if (m_pressed != 0 && (flags & MK_LBUTTON) != 0) {
        DragPressedCell();
        if (m_dragging != 0)
            return;
    }
    // The base window requests leave notices, takes the focus and runs the view's right-button
    // windowing.
    CVWnd::OnMouseMove(flags, point);
}

void CVThumbnailWnd::OnMouseLeave()
{
    m_pageDrag = 0;
    CVWnd::OnMouseLeave();
}

void CVThumbnailWnd::DragPressedCell()
{
    const POINT cursor = [] {
        POINT p{};
        ::GetCursorPos(&p);
        return p;
    }();
    const CPoint screen(cursor.x - thumbnailwnddrag::kDragOffset, cursor.y);
    if (m_pressedCell < 0 || m_pressedCell + GetFirstIndex() >= m_count)
        return;
    if (m_dragging == 0 && !BeginDragImage(screen))
        return;
    ImageList_DragMove(screen.x, screen.y);
    ImageList_DragShowNolock(TRUE);
    m_dragging = 1;
}

bool CVThumbnailWnd::BeginDragImage(CPoint screen)
{
    m_dragImages.reset();
    if (m_dragList && m_dragList->GetSafeHwnd() != nullptr)
        m_dragList->DeleteAllItems();
    CBitmap bitmap;
    if (!MakeDragBitmap(bitmap))
        return false;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    auto images = std::make_unique<CImageList>();
    if (!images->Create(info.bmWidth, info.bmHeight, ILC_COLOR32, 1, 1) || images->Add(&bitmap, nullptr) < 0)
        return false;
    if (m_dragList && m_dragList->GetSafeHwnd() != nullptr) {
        m_dragList->SetImageList(images.get(), LVSIL_NORMAL);
        m_dragList->InsertItem(0, L"");
    }
    m_dragImages = std::move(images);
    ImageList_BeginDrag(*m_dragImages, 0, thumbnailwnddrag::kHotSpot, thumbnailwnddrag::kHotSpot);
    ImageList_DragEnter(::GetDesktopWindow(), screen.x, screen.y);
    SetCapture();
    return true;
}

bool CVThumbnailWnd::MakeDragBitmap(CBitmap& bitmap)
{
    auto* view = dynamic_cast<CVThumbnailView*>(GetView());
    // Movies and PDFs are dragged as their marks.
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    CVDataInstanceInfo* instance =
        unit != nullptr ? unit->GetInstanceInfo(static_cast<unsigned int>(m_pressedCell + GetFirstIndex())) : nullptr;
    if (instance != nullptr && (instance->IsMPEG2DICOM() != 0 || instance->IsEncapsulatedPDF() != 0)) {
        CClientDC screen(nullptr);
        return CVThumbnailView::MakeMarkBitmap(&screen, instance->IsMPEG2DICOM() != 0 ? 1 : 0, bitmap);
    }
    CVThumbnailView* cell = view != nullptr ? view->GetCellView(m_pressedCell) : nullptr;
    const CVDib* picture = cell != nullptr ? cell->GetDib(m_pressedCell) : nullptr;
    if (picture == nullptr || picture->GetBMPImage() == nullptr) {
        if (m_dragList && m_dragList->GetSafeHwnd() != nullptr)
            m_dragList->RedrawWindow();
        return false;
    }
    CVDib copy(*picture);
    copy.AlignXYSizeToQuadruple();
    const int converted = copy.GetBitCount() == 8    ? copy.Convert8To32()
                          : copy.GetBitCount() == 24 ? copy.Convert24To32()
                                                     : 1;
    const CSize size = copy.GetDimensions();
    if (converted == 0 || copy.GetBitCount() != 32 || size.cx < 1 || size.cy < 1)
        return false;
    CClientDC screen(nullptr);
    HBITMAP made = ::CreateDIBitmap(screen.GetSafeHdc(), copy.GetBMPHeader(), CBM_INIT, copy.GetBMPImage(),
                                    reinterpret_cast<const BITMAPINFO*>(copy.GetBMPHeader()), DIB_RGB_COLORS);
    return made != nullptr && bitmap.Attach(made) != FALSE;
}

CString CVThumbnailWnd::EndDragItem()
{
    if (m_dragging == 0)
        return CString();
    m_dragging = 0;
    ImageList_DragLeave(::GetDesktopWindow());
    ImageList_EndDrag();
    m_dragImages.reset();
    if (m_dragList && m_dragList->GetSafeHwnd() != nullptr)
        m_dragList->DeleteAllItems();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    if (layout == nullptr || unit == nullptr)
        return CString();
    if (!thumbnailwnddrag::LayoutText(layout, thumbnailwnddrag::kLayoutDimension, OwnMonitor()).IsEmpty())
        return unit->GetDimensionUID();
    CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(m_pressedCell + GetFirstIndex()));
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    return series != nullptr ? series->GetSeriesUID(0, -1) : CString();
}

void CVThumbnailWnd::DropAt(CPoint screen, const CString& key)
{
    using namespace thumbnailwnddrag;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
    auto* set = dynamic_cast<CVThumbnailParamSet*>(CVThumbnailRelation::ParamSetOf(this));
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    if (monitors == nullptr || layout == nullptr || data == nullptr || captures == nullptr || set == nullptr ||
        unit == nullptr)
        return;
    Drop drop{*layout, *data, *captures, key};
    drop.thumbnail = m_pressedCell + GetFirstIndex();
    drop.instance = unit->GetInstanceInfo(static_cast<unsigned int>(drop.thumbnail));
    CVDataSeriesInfo* series = drop.instance != nullptr ? drop.instance->GetParentSeries() : nullptr;
    if (series == nullptr)
        return;
    drop.studyUID = series->GetStudyUID();
    drop.imageMode = set->GetMode() == 1;
    drop.ownMonitor = OwnMonitor();
    drop.monitor = monitors->GetMonitorIndexAtPoint(screen.x, screen.y, 0);
    drop.dimensions = !LayoutText(layout, kLayoutDimension, drop.monitor).IsEmpty();
    // A monitor offering a choice of layouts takes the one under the point first; the pane is
    // then looked up in the new layout.
    if (LayoutText(layout, kLayoutName, drop.monitor) == CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice))
        CVLayoutManipulator().ApplyLayoutChoiceAtPoint(drop.monitor, screen.x, screen.y);
    POINT at = screen;
    layout->GetValue(corbant::kQueryVirtualMonitorAtPoint, &at, &drop.pane);
    CVDataStudyInfo* study = data->GetStudyInfoByUID(drop.studyUID);
    if (study == nullptr) {
        // A related exam not opened yet: the study that lists it opens it, then it is shown
        // when it could be.
        if (OpenListedRelatedExam(*data, drop.studyUID))
            ShowWithStudyOfItsGroup(drop, data->GetStudyInfoByUID(drop.studyUID));
        return;
    }
    CVVirtualMonitor* target = layout->GetVirtualMonitor(drop.pane);
    if (target == nullptr)
        return;
    CString shownUID, shownSeries, sequence, dimension;
    target->GetImageSetKeys(shownUID, shownSeries, sequence, dimension);
    CVDataStudyInfo* shown = shownUID.IsEmpty() ? nullptr : data->GetStudyInfoByUID(shownUID);
    if (shown != nullptr && !Accepts(layout->GetDisplayMode(), shown, study)) {
        ShowWithStudyOfItsGroup(drop, study);
        return;
    }
    // A monitor laid out by dimensions takes drops from its own bar only.
    if (drop.dimensions && drop.monitor != drop.ownMonitor)
        return;
    if (!drop.dimensions || !PlaceDimension(drop))
        ApplyDrop(drop);
    captures->SelectCaptureSet(drop.studyUID);
}

bool CVThumbnailWnd::OnPageStrip(CPoint point)
{
    auto* view = dynamic_cast<CVThumbnailView*>(GetView());
    if (view == nullptr)
        return false;
    const CVThumbnailView::PageStrip strip = view->CalcPageStrip();
    return strip.pages > 1 && strip.strip.PtInRect(point);
}

bool CVThumbnailWnd::ShowPageAt(CPoint point)
{
    auto* view = dynamic_cast<CVThumbnailView*>(GetView());
    IVParameter* set = CVThumbnailRelation::ParamSetOf(this);
    if (view == nullptr || set == nullptr)
        return false;
    const CVThumbnailView::PageStrip strip = view->CalcPageStrip();
    CRect client;
    GetClientRect(&client);
    const bool wide = strip.strip.Width() > strip.strip.Height();
    const int length = wide ? strip.track.right - client.left : strip.track.bottom - client.top;
    const int along = wide ? point.x - client.left : point.y - client.top;
    if (strip.pages < 1 || length <= 0 || along < 0 || along > length)
        return false;
    const int page = std::min(along * strip.pages / length, strip.pages - 1);
    const CSize grid = view->GetViewLayout();
    int delta = grid.cx * grid.cy * page - GetFirstIndex();
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, CVThumbnailParamSet::kScroll, -1), &delta, nullptr);
    return true;
}

#include "units3d/voi/V3DUnitVOIBatch.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/CropParamIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPlane.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VWndBatchControl.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "ui/DC.h"
#include "ui/WinUserConst.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/view/V3DUnitView.h"
#include "view3d/VUICapture.h"

namespace v3dunitvoibatch {

constexpr int kMaking = 8307;
constexpr unsigned int kBatchSwitch = 45009;
constexpr unsigned int kBatchProgress = 10419;
constexpr unsigned int kCaptureShownImage = 10116;

IVRelationManager* Relations() { return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager); }

CVUICapture* CaptureOf(CV3DUnitView& view)
{
    for (int i = 0; i < view.GetComponentCount(); ++i)
        if (auto* capture = dynamic_cast<CVUICapture*>(view.GetUIComponent(i)))
            return capture;
    return nullptr;
}

// The planes of image index in patient millimetres (normal, n . x + c = 0), for the traces of a
// run under test.
void TracePlanes(CV3DUnitView& view, CV3DUnitParam& camera, int index)
{
    CVPlane planes[2];
    CVVolumeData* volume = view.GetVolume();
    CVCoordinateConverter* converter = volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
    if (converter == nullptr || camera.GetParam(corbant::kCropPlanes, planes, nullptr) != 2)
        return;
    double traced[8];
    for (int k = 0; k < 2; ++k) {
        const CVPlane plane = planes[k].TransformPlane(converter->GetMatrixNVStoPCS());
        const CVVect4D n = plane.GetNormal();
        const CVVect4D o = plane.GetOrientation();
        traced[4 * k] = n.x;
        traced[4 * k + 1] = n.y;
        traced[4 * k + 2] = n.z;
        traced[4 * k + 3] = -(n.x * o.x + n.y * o.y + n.z * o.z);
    }
    ZeltoTraceEx(L"units3d batch planes %d %.12f %.12f %.12f %.12f %.12f %.12f %.12f %.12f\n", index, traced[0], traced[1],
                 traced[2], traced[3], traced[4], traced[5], traced[6], traced[7]);
}

} // namespace v3dunitvoibatch

CV3DUnitVOIBatch::CV3DUnitVOIBatch(CV3DUnitView* view, CV3DUnitParam* camera, std::function<void()> changed)
    : m_view(view), m_camera(camera), m_changed(std::move(changed))
{
}

CV3DUnitVOIBatch::~CV3DUnitVOIBatch() { Unregister(); }

void CV3DUnitVOIBatch::Unregister()
{
    // Only while batch making is on does the relation hold this window.
    IVRelationManager* relations = m_registered ? v3dunitvoibatch::Relations() : nullptr;
    m_registered = false;
    if (relations != nullptr && m_view != nullptr && relations->GetToolWnd(m_view, 0) == this)
        relations->SetToolWnd(m_view->GetRelationID(), nullptr, 0);
}

bool CV3DUnitVOIBatch::Register()
{
    IVRelationManager* relations = v3dunitvoibatch::Relations();
    if (relations == nullptr || m_view == nullptr)
        return false;
    // The VOI finds the unit's tool window through the view's relation.
    if (relations->GetToolWnd(m_view, 0) == this)
        return true;
    relations->SetToolWnd(m_view->GetRelationID(), this, 0);
    m_registered = relations->GetToolWnd(m_view, 0) == this;
    return m_registered;
}

bool CV3DUnitVOIBatch::Toggle()
{
    if (m_camera == nullptr || m_making || !Register())
        return false;
    int on = 0;
    int viewId = 0;
    m_camera->GetParam(v3dunitvoibatch::kBatchSwitch, &on, &viewId);
    on = on != 0 && viewId == m_view->GetRelationID() ? 0 : 1;
    viewId = m_view->GetRelationID();
    if (on != 0)
        m_cineBefore = m_view->IsShowCineControl() != 0;
    m_camera->SetParam(v3dunitvoibatch::kBatchSwitch, &on, &viewId);
    // A stop shows the cine bar; the view goes back to what it showed before batch making.
    if (on == 0 && !m_cineBefore && m_view->IsShowCineControl() != 0)
        m_view->PrepareCineControl(0, 1);
    if (on == 0)
        Unregister();
    // The bar took the view's top or gave it back: the rendering is made for the new size.
    if (m_changed)
        m_changed();
    ZeltoTraceEx(L"units3d batch switch %d\n", on);
    return true;
}

int CV3DUnitVOIBatch::Process(int command, void* value, void* extra)
{
    (void)extra;
    if (command != v3dunitvoibatch::kMaking)
        return 0;
    const bool start = value != nullptr && *static_cast<int*>(value) == 2;
    if (start) {
        CVUIBatch* batch = m_view != nullptr ? m_view->GetUIBatch() : nullptr;
        m_count = batch != nullptr ? batch->m_nBatchNumber : 0;
        m_filed = 0;
        // The VOI writes this batch's scouts after telling of the start.
        if (m_camera != nullptr)
            m_camera->ClearBatchScouts();
        m_making = m_count > 0;
        SetProgress(0);
        ZeltoTraceEx(L"units3d batch start %d\n", m_count);
        return 2;
    }
    // An end while images were still due: the making failed or was stopped; the dialog must not
    // wait on for them.
    const bool early = m_making;
    m_making = false;
    ZeltoTraceEx(L"units3d batch end %d %d\n", m_filed, m_count);
    if (early)
        EndWait();
    // The VOI went back to its starting planes without notice: show them again.
    if (m_changed)
        m_changed();
    return 2;
}

void CV3DUnitVOIBatch::ImageWritten(int index)
{
    if (!m_making || m_view == nullptr || index < 0 || index >= m_count)
        return;
    // The planes of image index stand in the crop parameter now: the cells draw the slab anew,
    // and the rendering is made with them before its picture is taken.
    m_view->MarkCellsDirty();
    m_view->RenderNow();
    if (m_camera != nullptr)
        v3dunitvoibatch::TracePlanes(*m_view, *m_camera, index);
    CVUICapture* capture = v3dunitvoibatch::CaptureOf(*m_view);
    m_filing = index;
    const int filed = capture != nullptr ? capture->Capture(v3dunitvoibatch::kCaptureShownImage) : 0;
    m_filing = -1;
    if (filed == 2)
        ++m_filed;
    ZeltoTraceEx(L"units3d batch image %d %d\n", index, filed);
    SetProgress(index);
    if (index == m_count - 1) {
        m_making = false;
        EndWait();
    }
}

void CV3DUnitVOIBatch::SetProgress(int index)
{
    if (m_camera != nullptr)
        m_camera->SetParam(CVParamIDGen::GenID(CString(), 0, v3dunitvoibatch::kBatchProgress, -1), &index, nullptr);
    if (auto* bar = m_view != nullptr ? dynamic_cast<CVWndBatchControl*>(m_view->GetWndBatchControl()) : nullptr)
        bar->SetBatchProgress(0, index);
}

void CV3DUnitVOIBatch::EndWait()
{
    CWnd* bar = m_view != nullptr ? m_view->GetWndBatchControl() : nullptr;
    if (bar != nullptr && bar->GetSafeHwnd() != nullptr)
        bar->PostMessage(WM_COMMAND, CVWndBatchControl::kCancel, 0);
}

void CV3DUnitVOIBatch::DrawScout(CDC* dc, const CRect& scout) const
{
    CVDib* picture = m_camera != nullptr && m_filing >= 0 ? m_camera->BatchScout(m_filing) : nullptr;
    if (dc == nullptr || picture == nullptr || picture->GetDimensions().cx <= 0 || scout.IsRectEmpty())
        return;
    picture->DrawStretched(dc, scout.TopLeft(), scout.Size());
}

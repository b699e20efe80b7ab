#include "units3d/V3DUnitVOIBatch.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VWndBatchControl.h"
#include "ui/WinUserConst.h"
#include "units3d/V3DUnitParam.h"
#include "units3d/V3DUnitView.h"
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

} // namespace v3dunitvoibatch

CV3DUnitVOIBatch::CV3DUnitVOIBatch(CV3DUnitView* view, CV3DUnitParam* camera) : m_view(view), m_camera(camera) {}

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
    if (m_view != nullptr) {
        m_view->MarkCellsDirty();
        m_view->Redraw();
    }
    return 2;
}

void CV3DUnitVOIBatch::ImageWritten(int index)
{
    if (!m_making || m_view == nullptr || index < 0 || index >= m_count)
        return;
    // The planes of image index stand in the crop parameter now: the cells draw the slab anew.
    m_view->MarkCellsDirty();
    CVUICapture* capture = v3dunitvoibatch::CaptureOf(*m_view);
    const int filed = capture != nullptr ? capture->Capture(v3dunitvoibatch::kCaptureShownImage) : 0;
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

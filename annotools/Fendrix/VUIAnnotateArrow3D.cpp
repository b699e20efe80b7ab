#include "Fendrix/VUIAnnotateArrow3D.h"

#include "Fendrix/Annotate3DViews.h"
#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/ViewPropertyIds.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/config/OptionIds.h"
#include "api/config/VProperties.h"
#include "api/framework/IVParameter.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "ui/User.h"

#include <memory>

namespace vuiannotatearrow3d {

CVPoint3D<double> Flat(const POINT& p)
{
    return CVPoint3D<double>(p.x, p.y, 0);
}

} // namespace vuiannotatearrow3d

CVUIAnnotateArrow3D::CVUIAnnotateArrow3D(CVUIAnnotateManager* manager, int id) : CVUIAnnotateArrow(manager, id)
{
    m_type = annotatekind::kArrow3D;
    m_line = {1, 0xFFFF00, 1, 1, 0, 0, 0};
    ReadLineOption(corbant::kOptionAnnotationArrow3D);
}

std::unique_ptr<CVUIAnnotateArrow> CVUIAnnotateArrow3D::MakeSibling(int id)
{
    return std::make_unique<CVUIAnnotateArrow3D>(m_manager, id);
}

int CVUIAnnotateArrow3D::HeadBase() const
{
    return static_cast<int>(12 * m_ratio);
}

int CVUIAnnotateArrow3D::LineTolerance() const
{
    return static_cast<int>(10 * m_ratio);
}

int CVUIAnnotateArrow3D::IsVisibleHere()
{
    if (m_manager == nullptr)
        return 0;
    return annotate3d::IsShownHere(*m_manager, dynamic_cast<CVView*>(GetRoot()), m_start.z, m_storedStart);
}

int CVUIAnnotateArrow3D::HitTest(POINT* point)
{
    return IsVisibleHere() != 0 ? CVUIAnnotateArrow::HitTest(point) : kNone;
}

int CVUIAnnotateArrow3D::Draw(CDC* dc)
{
    return IsVisibleHere() != 0 ? CVUIAnnotateArrow::Draw(dc) : 0;
}

int CVUIAnnotateArrow3D::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || m_manager == nullptr)
        return 0;
    if (m_hitPart != kNone && m_manager->IsSelectStatus() == 0)
        m_hitPart = kNone;
    m_lastX = point->x;
    m_lastY = point->y;
    if (m_status == kNew || m_status == kDrawing) {
        StartDrawingPress(*point);
        m_storedStart = m_manager->GetSurfacePoint(m_start);
        MovePlanes();
        return 2;
    }
    if (m_status == kDone || m_status == kSelected)
        return SelectionPress(flags);
    return 0;
}

int CVUIAnnotateArrow3D::ReshapeDrag(const POINT& point)
{
    if (m_hitPart == kStart) {
        m_dragStart.x = point.x;
        m_dragStart.y = point.y;
    } else if (m_hitPart == kEnd) {
        m_dragEnd.x = point.x;
        m_dragEnd.y = point.y;
    } else if (m_hitPart == kLine) {
        ReshapeMove(point);
    }
    return 2;
}

int CVUIAnnotateArrow3D::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    if ((flags & MK_LBUTTON) == 0 || (flags & MK_RBUTTON) != 0)
        return CVUIAnnotateArrow::EndDragging(flags, point);
    if (m_status == kSelected) {
        FinishReshape();
    } else if (m_status == kDrawing) {
        m_end = vuiannotatearrow3d::Flat(*point);
        m_storedEnd = m_manager->GetSurfacePoint(m_end);
        m_dragEnd = m_end;
        if (m_end.x == m_start.x && m_end.y == m_start.y)
            return 100;
        m_status = kDone;
    } else {
        return 0;
    }
    UpdateVolData();
    if (m_hitPart != kEnd)
        SetParamAnnotate(0);
    return 2;
}

int CVUIAnnotateArrow3D::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    m_storedStart = m_manager->GetSurfacePoint(m_start);
    m_storedEnd = m_manager->GetSurfacePoint(m_end);
    return 2;
}

void CVUIAnnotateArrow3D::ReadRecord(ANNOTATE_ANNOTATION_ARROW& record)
{
    CVUIAnnotateArrow::ReadRecord(record);
    m_status = kDone;
    m_dragStart = m_start;
    m_dragEnd = m_end;
}

bool CVUIAnnotateArrow3D::OwnedByOtherView(const ANNOTATE_INFO& info)
{
    return annotate3d::OwnedByOtherView(*m_manager, dynamic_cast<CVView*>(GetRoot()), info);
}

int CVUIAnnotateArrow3D::UpdateImgData(int force)
{
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr)
        return 0;
    ANNOTATE_INFO info;
    info.id = m_id;
    info.kind = annotatekind::kArrow3D;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DElement, m_manager->ImageIndex()), &info,
                         nullptr) <= 0)
        return 0;
    std::unique_ptr<ANNOTATE_BASIC> owned(info.record);
    auto* record = dynamic_cast<ANNOTATE_ANNOTATION_ARROW*>(info.record);
    if (record == nullptr || (force == 0 && !OwnedByOtherView(info)))
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_pointsLock);
    m_storedStart = record->p[0];
    m_storedEnd = record->p[1];
    m_start = m_manager->VP2IP(m_storedStart);
    m_end = m_manager->VP2IP(m_storedEnd);
    m_dragStart = m_start;
    m_dragEnd = m_end;
    m_status = record->status;
    return 2;
}

void CVUIAnnotateArrow3D::MovePlanes()
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI1(corbant::kViewerPropertyManager));
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (view == nullptr || properties == nullptr || params == nullptr)
        return;
    CString unit;
    view->GetFUName(unit);
    CVProperties* set = properties->GetProperties(unit);
    int follow = 0;
    if (set == nullptr || set->GetProperty(fendrixview::kProp3DFollowPlanes, &follow, nullptr) != 2 || follow == 0)
        return;
    double point[3] = {m_storedStart.x, m_storedStart.y, m_storedStart.z};
    for (int i = 0; i < 3; ++i) {
        int plane = i;
        params->SetParam(CVParamIDGen::GenID(CString(), i, corbant::kMPRPlaneNumber, 0), &plane, nullptr);
        params->SetParam(CVParamIDGen::GenID(L"MPR", i, corbant::kMPRPlaneCentre, 0), point, nullptr);
    }
}

int CVUIAnnotateArrow3D::SetParamAnnotate(int /*flag*/)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (view == nullptr || params == nullptr || GetParent() == nullptr)
        return 0;
    const int index = m_manager->ImageIndex();
    std::unique_ptr<ANNOTATE_INFO> info(MakeInfo(m_storedStart, m_storedEnd, m_status == kSelected ? kDone : m_status));
    m_manager->OwnerId(info->ownerIdLow, info->ownerIdHigh);
    MovePlanes();
    int frame = 0;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DFrameIndex, index), &frame, nullptr) > 0)
        info->frameIndex = frame;
    params->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate3DElement, index), info.get(), nullptr);
    CVParamAnnotate2D::ReleaseElement(info.release());
    return 2;
}

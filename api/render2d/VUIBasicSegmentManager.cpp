#include "api/render2d/VUIBasicSegmentManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VUIBasicSegSeed.h"
#include "api/render2d/VView.h"
#include "api/render3d/VVolumeData.h"
#include "api/segmentation/VBasicSegmentExManager.h"
#include "api/study/VDataUnit.h"
#include "base/PtrArray.h"

#include <algorithm>
#include <cmath>

namespace {
struct SegmentToolRow {
    int attribute;
    int command;
    int drawType;
    int cursor;
};

constexpr SegmentToolRow kSegmentToolRows[] = {
    {12201, 101, 202, 30013}, {12202, 103, 203, 30016}, {12203, 103, 204, 30015}, {12204, 103, 207, 30017},
    {12205, 103, 210, 30018}, {12206, 105, 205, 30011}, {12207, 104, 206, 30014}, {12208, 102, 202, 30012},
    {12270, 0, 0, 30061},     {12271, 0, 0, 30062},     {12272, 0, 0, 30063},     {12273, 0, 0, 30064},
    {12281, 0, 0, 30065},
};

const SegmentToolRow* SegmentToolRowOf(int attribute)
{
    for (const SegmentToolRow& row : kSegmentToolRows)
        if (row.attribute == attribute)
            return &row;
    return nullptr;
}

constexpr int kBrushAttribute = 12206;
constexpr int kBrushMinimum = 1;
constexpr int kBrushMaximum = 50;
constexpr int kBrushWheelMinimum = 3;
constexpr unsigned int kShiftFlag = 0x0004;
} // namespace

CVUIBasicSegmentManager::CVUIBasicSegmentManager(CVView* view) : CVUIComponent(0), m_view(view)
{
    if (m_view != nullptr)
        m_viewComponentId = m_view->GetComponentID();
    if (auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
        manager->Attach(this);
}

CVUIBasicSegmentManager::~CVUIBasicSegmentManager()
{
    if (auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
        manager->Detach(this);
}

int CVUIBasicSegmentManager::GetCommandFromAttrib(int attribute)
{
    const SegmentToolRow* row = SegmentToolRowOf(attribute);
    return row != nullptr ? row->command : 0;
}

int CVUIBasicSegmentManager::GetTypeFromAttrib(int attribute)
{
    const SegmentToolRow* row = SegmentToolRowOf(attribute);
    return row != nullptr ? row->drawType : 0;
}

int CVUIBasicSegmentManager::GetCursorFromAttrib(int attribute)
{
    const SegmentToolRow* row = SegmentToolRowOf(attribute);
    return row != nullptr ? row->cursor : 0;
}

IVParameter* CVUIBasicSegmentManager::GetViewParam() const
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return relations != nullptr && m_view != nullptr ? relations->GetParamSet(m_view, 0) : nullptr;
}

CVDataUnit* CVUIBasicSegmentManager::GetDataUnit() const
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return relations != nullptr && m_view != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(m_view, 0)) : nullptr;
}

int CVUIBasicSegmentManager::GetFUIndex() const { return m_view != nullptr ? m_view->GetFUIndex() : 0; }

int CVUIBasicSegmentManager::GetSlot() const
{
    int base = 0;
    if (IVParameter* param = GetViewParam())
        param->GetParam(CVParamIDGen::GenID(L"", GetFUIndex(), 10419, -1), &base, nullptr);
    return m_viewComponentId + base;
}

std::uint64_t CVUIBasicSegmentManager::ViewSlotId(unsigned int id) const
{
    return CVParamIDGen::GenID(L"", GetFUIndex(), id, GetSlot());
}

int CVUIBasicSegmentManager::CurrentAttribute() const
{
    return m_view != nullptr ? static_cast<int>(m_view->GetToolAttribute(nullptr)) : 0;
}

int CVUIBasicSegmentManager::IsValidToolAttribute()
{
    const int attribute = CurrentAttribute();
    int valid = 0;
    if (attribute >= kFirstAttribute && attribute <= kLastAttribute) {
        CVDataUnit* unit = GetDataUnit();
        CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
        valid = volume != nullptr && volume->IsVolumeLoaded() != 0 ? 1 : 0;
    }
    m_toolValid = valid;
    return valid;
}

int CVUIBasicSegmentManager::HitTest(POINT* point) { return IsValidToolAttribute() != 0 ? CVUIComponent::HitTest(point) : 0; }

int CVUIBasicSegmentManager::StartDragging(unsigned int flags, POINT* point)
{
    if (IsValidToolAttribute() == 0 || point == nullptr)
        return 0;
    const bool left = (flags & 0x0001) != 0;
    if (left && DoClickProcess(1) != 0)
        return 2;
    m_textBoxFlag = 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* child = dynamic_cast<IVUI*>(GetComponent(i)))
            if (child->StartDragging(flags, point) > 1)
                return 2;
    if ((flags & 0x0002) == 0)
        return CreateDraw(flags, point);
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* child = dynamic_cast<IVUI*>(GetComponent(i)))
            if (child->IsSelected() > 0)
                return 2;
    return 0;
}

int CVUIBasicSegmentManager::DoClickProcess(int execute)
{
    const int attribute = CurrentAttribute();
    switch (attribute) {
    case 12257:
    case 12259:
        if (execute != 0)
            CallSegmentModule(attribute == 12257 ? 6 : 9, 0);
        return 0;
    case 12270: case 12271: case 12272: case 12273: case 12277:
        if (execute != 0)
            CallSegmentModule(8, attribute);
        return 1;
    case 12274: case 12275:
        if (execute != 0)
            Undo();
        return 1;
    case 12281:
        if (execute != 0)
            CallSegmentModule(7, attribute);
        return 1;
    default: return 0;
    }
}

int CVUIBasicSegmentManager::CreateDraw(unsigned int flags, POINT* point)
{
    const int attribute = CurrentAttribute();
    const int command = GetCommandFromAttrib(attribute);
    const int type = GetTypeFromAttrib(attribute);
    if (type != 202)
        return 0;
    auto* seed = new CVUIBasicSegSeed(this, command == 102 ? 1 : 0);
    seed->SetDrawType(type);
    seed->SetCommand(command);
    seed->Enable(1);
    seed->Show(1);
    seed->SetPriority(0);
    seed->SetID(GetNewID());
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        AddComponent(seed);
    }
    seed->StartDragging(flags, point);
    return 2;
}

int CVUIBasicSegmentManager::Dragging(unsigned int flags, POINT* point)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    m_hover = 1;
    if (DoClickProcess(0) != 0)
        return 2;
    return CVUIComponent::Dragging(flags, point);
}

int CVUIBasicSegmentManager::EndDragging(unsigned int flags, POINT* point)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    m_lastMouse[0] = -1;
    m_lastMouse[1] = -1;
    if (DoClickProcess(0) != 0)
        return 2;
    return CVUIComponent::EndDragging(flags, point);
}

int CVUIBasicSegmentManager::Wheel(unsigned int flags, short delta, CPoint point)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    if (CurrentAttribute() == kBrushAttribute && (flags & kShiftFlag) != 0) {
        int width = 0;
        GetBrushWidth(&width, 0);
        SetBrushWidth(std::max(kBrushWheelMinimum, width + delta / -120));
        return 2;
    }
    return CVUIComponent::Wheel(flags, delta, point);
}

int CVUIBasicSegmentManager::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    return IsValidToolAttribute() != 0 ? CVUIComponent::KeyDown(key, repeat, flags) : 0;
}

int CVUIBasicSegmentManager::DClick(unsigned int flags, CPoint point)
{
    return IsValidToolAttribute() != 0 ? CVUIComponent::DClick(flags, point) : 0;
}

int CVUIBasicSegmentManager::IsSelected() { return IsValidToolAttribute() != 0 ? CVUIComponent::IsSelected() : 0; }

int CVUIBasicSegmentManager::Select(POINT* point)
{
    if (IsValidToolAttribute() == 0)
        return 0;
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* child = dynamic_cast<IVUI*>(GetComponent(i)))
            result = child->Select(point);
    return result;
}

int CVUIBasicSegmentManager::Reset()
{
    m_lastMouse[0] = -1;
    m_lastMouse[1] = -1;
    m_textBox = RECT{0, 0, 0, 0};
    m_nextId = 1;
    m_textBoxFlag = 1;
    IsValidToolAttribute();
    std::fill(std::begin(m_statistics), std::end(m_statistics), 0.0);
    return CVUIComponent::Reset();
}

int CVUIBasicSegmentManager::GetBrushWidth(int* width, int imagePixels)
{
    auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager);
    int stored = manager != nullptr ? manager->GetBrushWidth() : 20;
    if (imagePixels != 0) {
        double zoom = 1.0;
        if (IVParameter* param = GetViewParam())
            param->GetParam(ViewSlotId(10101), &zoom, nullptr);
        const double pixels = std::isfinite(zoom) && zoom > 0.0 ? std::max(1.0, stored / zoom) : 1.0;
        stored = static_cast<int>(std::floor(pixels + 0.5));
    }
    if (width != nullptr)
        *width = stored;
    return stored;
}

void CVUIBasicSegmentManager::SetBrushWidth(int width)
{
    if (auto* manager = GetViewerObject<CVBasicSegmentExManager>(corbant::kViewerSegmentManager))
        manager->SetBrushWidth(std::clamp(width, kBrushMinimum, kBrushMaximum));
}

CVMatrix4D CVUIBasicSegmentManager::ViewMatrix(unsigned int id) const
{
    CVMatrix4D matrix;
    matrix.LoadIdentity();
    if (IVParameter* param = GetViewParam())
        param->GetParam(ViewSlotId(id), &matrix, nullptr);
    return matrix;
}

int CVUIBasicSegmentManager::Transform(CPtrArray* points, const CVMatrix4D& matrix) const
{
    if (points == nullptr)
        return 0;
    for (INT_PTR i = 0; i < points->GetSize(); ++i)
        if (auto* p = static_cast<CVPoint3D<double>*>(points->GetAt(i)))
            *p = matrix * *p;
    return 1;
}

int CVUIBasicSegmentManager::VP2IP(CPtrArray* points) { return Transform(points, ViewMatrix(10060)); }

CVPoint3D<double> CVUIBasicSegmentManager::VP2IP(CVPoint3D<double> point) { return ViewMatrix(10060) * point; }

int CVUIBasicSegmentManager::IP2VP(CPtrArray* points) { return Transform(points, ViewMatrix(10060).Inverse()); }

CVPoint3D<double> CVUIBasicSegmentManager::IP2VP(CVPoint3D<double> point) { return ViewMatrix(10060).Inverse() * point; }

int CVUIBasicSegmentManager::VP2VP3D(CPtrArray* points) { return Transform(points, ViewMatrix(10059).Inverse()); }

CVPoint3D<double> CVUIBasicSegmentManager::VP2VP3D(CVPoint3D<double> point) { return ViewMatrix(10059).Inverse() * point; }

int CVUIBasicSegmentManager::GetImage(_IMAGE_2D* image, int fuIndex, int slot)
{
    if (image == nullptr)
        return 1;
    *image = _IMAGE_2D{};
    if (IVParameter* param = GetViewParam())
        param->GetParam(CVParamIDGen::GenID(L"", fuIndex, 10411, slot), image, nullptr);
    return 1;
}

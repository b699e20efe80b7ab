/*
 * Turns a freehand line into a segmentation request and keeps it in place when the view changes.
 * CVUIFreehand does the drawing and editing; its result codes tell EndDragging whether to save the
 * line as new, as changed or not at all. SaveToParam copies the drawn m_line into m_raw in raw
 * coordinates, and RefreshFromRaw rebuilds m_line from m_raw after a restore or a view change.
 */
#include "api/render2d/VUIBasicSegFreehand.h"

#include "api/framework/VParamIDGen.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/segmentation/VSegmentInfo.h"
#include "base/PtrArray.h"

namespace {
constexpr unsigned int kFreehandLeftButton = 0x0001;
constexpr COLORREF kFreehandShadow = 0x000000;
constexpr COLORREF kFreehandColour = 0xFFFFFF;
} // namespace

CVUIBasicSegFreehand::CVUIBasicSegFreehand(CVUIBasicSegmentManager* component, int closed, int discardShort)
    : CVUIFreehand(component != nullptr ? component->GetView() : nullptr, discardShort), m_component(component)
{
    m_closed = closed;
    // A finished line is not edited further by its base; it is moved and its points dragged.
    m_editable = 0;
    m_pointHitTest = 1;
    SetDrawType(closed != 0 ? SEG_TOOL_FREEHAND : SEG_TOOL_FENCE);
}

int CVUIBasicSegFreehand::SaveToParam(int isNew)
{
    if (m_component == nullptr)
        return 0;
    CPtrArray points;
    m_line.GetPoints(&points);
    // The conversion works in place and must come before the copy, since m_raw holds raw
    // coordinates.
    m_component->IP2VP(&points);
    m_raw.Reset();
    m_raw.AddPtrArray(&points);
    m_component->SavePoint2Param(isNew, 1, m_erase, GetID(), GetCommand(), GetDrawType(), &points, nullptr, 0, nullptr);
    SegFreePoints(points);
    return 0;
}

int CVUIBasicSegFreehand::RestoreFromPoints(CPtrArray* points)
{
    // Fewer than two points make no line, and the present one is then left untouched.
    if (points == nullptr || points->GetSize() < 2)
        return 0;
    m_raw.Reset();
    m_raw.AddPtrArray(points);
    RefreshFromRaw();
    m_visible = 1;
    m_enabled = 1;
    m_mode = 3;
    return 2;
}

void CVUIBasicSegFreehand::RefreshFromRaw()
{
    if (m_component == nullptr)
        return;
    // The lock is not recursive, so this must not be called with m_lock held.
    std::lock_guard<std::mutex> guard(m_lock);
    CPtrArray points;
    m_raw.GetPoints(&points);
    m_component->VP2IP(&points);
    m_line.Reset();
    m_line.AddPtrArray(&points);
    m_line.MakeSamplePoint(1.0);
    SegFreePoints(points);
}

int CVUIBasicSegFreehand::StartDragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || point == nullptr)
        return 0;
    m_press = *point;
    const int result = CVUIFreehand::StartDragging(flags, point);
    // The mode is read after the base call, as the press itself may start the line. While it is 1
    // the button fixes the erase flag: flags 0x0002 gives 1, 0x0001 gives 0.
    if (m_mode == 1)
        m_erase = (flags & kFreehandLeftButton) == 0 ? 1 : 0;
    return result;
}

int CVUIBasicSegFreehand::Dragging(unsigned int flags, POINT* point)
{
    if (!m_enabled)
        return 0;
    const int result = CVUIFreehand::Dragging(flags, point);
    if (result == 1 || result == 2)
        return result;
    // The base's codes 9 and 10 are reported as a plain 2 during the move; EndDragging passes them
    // on unchanged.
    return result == 9 || result == 10 ? 2 : 0;
}

int CVUIBasicSegFreehand::EndDragging(unsigned int flags, POINT* point)
{
    if (!m_enabled)
        return 0;
    const int result = CVUIFreehand::EndDragging(flags, point);
    // A dropped short line (7) is handed on as nothing.
    if (result == 6)
        SaveToParam(1);
    else if (result == 9 || result == 10 || result == 11)
        SaveToParam(0);
    return result;
}

int CVUIBasicSegFreehand::IsSelected() { return m_enabled && CVUIFreehand::IsSelected() != 0 ? 2 : 0; }

int CVUIBasicSegFreehand::Select(POINT* point)
{
    if (!m_enabled)
        return 0;
    const int result = CVUIFreehand::Select(point);
    return result == 5 ? 0 : result;
}

int CVUIBasicSegFreehand::Reset()
{
    {
        // The lock covers this class's own fields and is released before the base resets. The raw
        // copy must go too, or the next view change would bring the old line back.
        std::lock_guard<std::mutex> guard(m_lock);
        m_press = POINT{0, 0};
        m_raw.Reset();
        m_erase = 0;
    }
    return CVUIFreehand::Reset();
}

int CVUIBasicSegFreehand::Draw(CDC* dc)
{
    if (!m_visible)
        return 0;
    // The black copy is drawn first, so that the white line lies on top of it.
    m_lineColour = kFreehandShadow;
    m_offset = 1;
    CVUIFreehand::Draw(dc);
    m_lineColour = kFreehandColour;
    m_offset = 0;
    CVUIFreehand::Draw(dc);
    return 2;
}

int CVUIBasicSegFreehand::Update(CVSubject*, std::uint64_t packedId)
{
    if (!CVUIBasicSegmentManager::IsViewChangeId(CVParamIDGen::FetchID(packedId)))
        return 0;
    RefreshFromRaw();
    return 2;
}

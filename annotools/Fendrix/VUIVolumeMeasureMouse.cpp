// The volume measure's presses, moves and releases: the manager's status says which end the
// next click places, and a press on a finished measurement's marker or box drags it.
#include "Fendrix/VUIVolumeMeasure.h"

#include "api/annotation/VolumeMeasure.h"
#include "api/host/IVVolumeMeasureManager.h"

#include <cmath>

namespace vuivolumemeasuremouse {

constexpr unsigned int kLeft = 1, kRight = 2;
// The comparison in Near is strict, so a press counts up to 4 pixels away on either axis, a square
// of 9 by 9.
constexpr int kHitTolerance = 5;

// The marker's position is cut to whole pixels just as DrawMovePoint does, so the test is centred
// on what is on the screen.
bool Near(const CVPoint3D<double>& marker, const POINT& point)
{
    const auto x = static_cast<float>(static_cast<int>(marker.x));
    const auto y = static_cast<float>(static_cast<int>(marker.y));
    return std::fabs(x - static_cast<float>(point.x)) < kHitTolerance &&
           std::fabs(y - static_cast<float>(point.y)) < kHitTolerance;
}

} // namespace vuivolumemeasuremouse

// Besides giving the hit code, this refreshes m_status and makes the measurement it hits the
// manager's selected one. The first record that matches wins, and within a record its markers come
// before its box.
int CVUIVolumeMeasure::HitTest(POINT* point)
{
    IVVolumeMeasureManager* manager = Manager();
    if (manager != nullptr)
        m_status = manager->GetStatus();
    // Above 5 an end is being placed, and no marker or box can be taken hold of. This comes before
    // the null checks, so without a manager the last known status still decides.
    if (m_status > 5)
        return kPlacing;
    if (manager == nullptr || point == nullptr)
        return 0;
    const CString study = GetStudyKey();
    const CString instance = GetInstanceKey();
    std::vector<_VOLUME_MEASURE> records;
    manager->GetVolumeMeasureArr(study, GetSeriesKey(), records);
    for (const _VOLUME_MEASURE& record : records) {
        if (record.shown != 1)
            continue;
        for (int end = 0; end < kEnds; ++end) {
            const _VOLUME_MEASURE_AXIS& axis = Axis(record, end / 2);
            if (axis.instanceKey != instance || !vuivolumemeasuremouse::Near(VP2IP(axis.points[end % 2]), *point))
                continue;
            // StartHandleDrag reads this id back. Dragging also comes through here on each move,
            // so the selected id can change by hovering alone; a drag therefore keeps its own copy
            // in m_selectedId.
            manager->SetSelectedID(record.id);
            return kHitFirstEnd + end;
        }
        if (record.volume.instanceKey != instance || record.valueText.IsEmpty())
            continue;
        // The box as it is drawn: offset from the anchor.
        const CVPoint3D<double> anchor = VP2IP(record.volume.points[0]);
        const CSize size = GetTextSize(record.valueText);
        const double left = anchor.x + kBoxOffset;
        const double top = anchor.y + kBoxOffset;
        // The edges of the text count as inside, but the 3 pixels of frame that DrawBoxAt adds
        // around it do not.
        if (point->x >= left && point->x <= left + size.cx && point->y >= top && point->y <= top + size.cy) {
            manager->SetSelectedID(record.id);
            return kHitBox;
        }
    }
    return 0;
}

// IP2VP turns a view position into the one stored with the image, and VP2IP turns it back.
void CVUIVolumeMeasure::PlaceEnd(int end, const POINT& point)
{
    m_viewPoints[end] = m_workPoints[end] = CVPoint3D<double>(point.x, point.y, 0);
    m_imagePoints[end] = IP2VP(m_viewPoints[end]);
}

// Unlike PlaceEnd this leaves m_imagePoints alone: the end is only previewed until a release
// places it.
void CVUIVolumeMeasure::FollowEnd(int end, const POINT& point)
{
    m_viewPoints[end] = m_workPoints[end] = CVPoint3D<double>(point.x, point.y, 0);
}

// Expects a manager and a fresh HitTest, whose selected id it takes over. It returns 2 when a drag
// has begun.
int CVUIVolumeMeasure::StartHandleDrag()
{
    IVVolumeMeasureManager* manager = Manager();
    m_moving = 1;
    m_selectedId = manager->GetSelectedID();
    _VOLUME_MEASURE record;
    if (manager->GetCurrentVolumeMeasure(GetStudyKey(), GetSeriesKey(), m_selectedId, record) != 0 &&
        record.shown == 1) {
        if (m_pressHit >= kHitFirstEnd && m_pressHit <= kHitLastEnd) {
            const int end = m_pressHit - kHitFirstEnd;
            // The drag starts from the stored position and not from the mouse, so a marker pressed
            // 4 pixels off its centre does not jump.
            m_viewPoints[end] = m_workPoints[end] = VP2IP(Axis(record, end / 2).points[end % 2]);
            return 2;
        }
        if (m_pressHit == kHitBox) {
            m_textAnchor = m_textWork = VP2IP(record.volume.points[0]);
            return 2;
        }
    }
    // The measurement is gone or hidden, so m_moving is taken back; otherwise the next moves would
    // count as a drag.
    m_moving = 0;
    return 0;
}

int CVUIVolumeMeasure::StartDragging(unsigned int flags, POINT* point)
{
    IVVolumeMeasureManager* manager = Manager();
    if ((flags & vuivolumemeasuremouse::kRight) != 0 || manager == nullptr || point == nullptr)
        return 0;
    m_lastX = point->x;
    m_lastY = point->y;
    m_moving = 0;
    // The conditional covers the whole "or": the press is tested when the last move found nothing
    // under the mouse or when IsSelectStatus agrees. Otherwise it counts as hitting nothing.
    m_pressHit = m_hitCode == 0 || IsSelectStatus() != 0 ? HitTest(point) : 0;
    // The region under this press gives the scale of what it measures; outside every region
    // (or off an ultrasound image) lengths come from the pixel spacing.
    m_calibrated = InitializeUSCalibration();
    if (m_calibrated != 0 && GetCaliInfo(*point) == 0)
        m_calibrated = 0;
    // This relies on the order of the codes: the ends and the box must lie above kPlacing.
    if ((flags & vuivolumemeasuremouse::kLeft) != 0 && m_pressHit > kPlacing)
        return StartHandleDrag();
    if (IsValidToolState() == 0 || manager->IsShowVolumeMeasureDlg() == 0)
        return 0;
    m_status = manager->GetStatus();
    m_currentId = manager->GetCurID();
    m_formulaMode = manager->GetFomulaMode();
    m_instanceKey = GetInstanceKey();
    switch (m_status) {
    case 0:
    case 12:
        // Both ends start at the press, so no end of an earlier line shows up in the new one. From
        // status 0 the press sets 6, its release places the start and sets 7, and the next release
        // places the end and sets 8.
        FollowEnd(kLStart, *point);
        FollowEnd(kLEnd, *point);
        manager->SetStatus(m_status == 0 ? 6 : 13);
        break;
    case 8:
    case 15:
        FollowEnd(kHStart, *point);
        FollowEnd(kHEnd, *point);
        break;
    case 10:
    case 17:
        FollowEnd(kWStart, *point);
        FollowEnd(kWEnd, *point);
        break;
    // Nothing to prepare here, but the press is still taken, as the release does the placing.
    case 6: case 7: case 9: case 11: case 13: case 14: case 16: case 18:
        break;
    default:
        return 0;
    }
    m_hitCode = kPlacing;
    return 2;
}

int CVUIVolumeMeasure::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr)
        return 0;
    m_hitCode = HitTest(point);
    IVVolumeMeasureManager* manager = Manager();
    if ((flags & vuivolumemeasuremouse::kRight) != 0 || manager == nullptr)
        return 0;
    m_status = manager->GetStatus();
    m_instanceKey = GetInstanceKey();
    if (m_moving != 0) {
        // Each move adds only the step since the last one: from 100 to 104 and then 110 adds 4 and
        // 6, so the grip keeps its distance from the mouse.
        const double dx = point->x - m_lastX;
        const double dy = point->y - m_lastY;
        CVPoint3D<double>* moved = nullptr;
        if (m_pressHit >= kHitFirstEnd && m_pressHit <= kHitLastEnd)
            moved = &m_workPoints[m_pressHit - kHitFirstEnd];
        else if (m_pressHit == kHitBox)
            moved = &m_textWork;
        if (moved == nullptr)
            return 0;
        moved->x += dx;
        moved->y += dy;
        m_lastX = point->x;
        m_lastY = point->y;
        return 2;
    }
    int end = -1;
    const int s = m_status;
    // With the left button down only 7, 9 and 11 move an end. Without it, every status from 6 to
    // 18 but 12 does.
    if ((flags & vuivolumemeasuremouse::kLeft) != 0)
        end = s == 7 ? kLEnd : (s == 9 ? kHEnd : (s == 11 ? kWEnd : -1));
    else if (s == 6 || s == 7 || s == 13 || s == 14)
        end = kLEnd;
    else if (s == 8 || s == 9 || s == 15 || s == 16)
        end = kHEnd;
    else if (s == 10 || s == 11 || s == 17 || s == 18)
        end = kWEnd;
    if (end < 0) {
        UpdateCursor();
        return 0;
    }
    FollowEnd(end, *point);
    UpdateCursor();
    return 2;
}

// Stores the dragged end or box. The changes are made to a local record and reach the manager only
// through UpdateVolumeMeasure, so a return before that leaves the stored measurement as it was.
int CVUIVolumeMeasure::EndHandleDrag()
{
    IVVolumeMeasureManager* manager = Manager();
    const int hit = m_pressHit;
    m_moving = 0;
    if (hit < kHitFirstEnd || hit > kHitBox)
        return 0;
    // The measurement is looked up again: another view may have removed it meanwhile.
    _VOLUME_MEASURE record;
    if (manager->GetCurrentVolumeMeasure(GetStudyKey(), GetSeriesKey(), m_selectedId, record) == 0) {
        ReDrawView();
        return 2;
    }
    if (hit == kHitBox) {
        m_textAnchor = m_textWork;
        record.volume.points[0] = IP2VP(m_textAnchor);
    } else {
        const int end = hit - kHitFirstEnd;
        const int line = end / 2;
        m_viewPoints[end] = m_workPoints[end];
        _VOLUME_MEASURE_AXIS& axis = Axis(record, line);
        axis.points[end % 2] = IP2VP(m_viewPoints[end]);
        double length = 0.0;
        if (!GetMeasureValue(axis.points, 1, length)) {
            ReDrawView();
            return 2;
        }
        static constexpr int kValueOfLine[3] = {0, 2, 1};
        m_values[kValueOfLine[line]] = length;
        axis.value = length;
        // The order matters: the volume is worked out from the record, so axis.value is set first,
        // and the text is made only once the new volume is in. The record's own mode counts here,
        // not the one now set in the manager.
        record.volume.value = CalculateVolumeValue(record, record.mode);
        record.valueText = manager->MakeVolumeValue(&record);
    }
    if (manager->UpdateVolumeMeasure(record) != 0 && hit != kHitBox)
        TraceRecord(record);
    ReDrawView();
    return 2;
}

int CVUIVolumeMeasure::PlaceByStatus(int status, int mode, const POINT& point)
{
    IVVolumeMeasureManager* manager = Manager();
    // Each finishing release: the end it places, the line measured and the status after it;
    // a line that cannot be measured is drawn again from its start.
    struct Step {
        int status, end, line, next, retry;
    };
    // 6 to 11 draw the three lines one after the other. 13 to 18 draw one line anew and go
    // straight to 4. In both, a failed length goes back to the status that places the same line's
    // start.
    static constexpr Step kSteps[] = {{6, kLStart, -1, 7, 0},   {7, kLEnd, 0, 8, 6},     {8, kHStart, -1, 9, 0},
                                      {9, kHEnd, 1, 10, 8},     {10, kWStart, -1, 11, 0}, {11, kWEnd, 2, 4, 10},
                                      {13, kLStart, -1, 14, 0}, {14, kLEnd, 0, 4, 13},   {15, kHStart, -1, 16, 0},
                                      {16, kHEnd, 1, 4, 15},    {17, kWStart, -1, 18, 0}, {18, kWEnd, 2, 4, 17}};
    if (status == 4 || status == 5) {
        UpdateCursor();
        return 2;
    }
    for (const Step& step : kSteps) {
        if (step.status != status)
            continue;
        PlaceEnd(step.end, point);
        int next = step.next;
        if (step.line >= 0) {
            bool measured = true;
            UpdateMeasureValue(step.line, mode, measured);
            if (!measured)
                next = step.retry;
            else if (status == 7 && mode == 1)
                next = 10;
        }
        manager->SetStatus(next);
        UpdateCursor();
        return 2;
    }
    return 0;
}

int CVUIVolumeMeasure::EndDragging(unsigned int flags, POINT* point)
{
    IVVolumeMeasureManager* manager = Manager();
    if (manager == nullptr || point == nullptr)
        return 0;
    m_status = manager->GetStatus();
    const int mode = manager->GetFomulaMode();
    m_instanceKey = GetInstanceKey();
    if ((flags & vuivolumemeasuremouse::kRight) != 0) {
        // HitTest runs first for its side effect too: it selects the measurement under the mouse
        // before the menu opens.
        if (HitTest(point) != 0 && m_status == 4) {
            ShowContextMenu();
            return 2;
        }
        if (m_status >= 6 && m_status <= 11) {
            // The measurement in progress is dropped; drawing starts again with L.
            Reset();
            manager->ResetVolumeMeasureDlg();
            manager->SetStatus(6);
            return 2;
        }
        m_hitCode = HitTest(point);
        return 0;
    }
    // This comes before the tool check, so a drag is finished even if the tool has been changed
    // meanwhile.
    if (m_moving != 0)
        return EndHandleDrag();
    if (IsValidToolState() == 0 || manager->IsShowVolumeMeasureDlg() == 0)
        return 0;
    return PlaceByStatus(m_status, mode, *point);
}

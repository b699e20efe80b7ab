/*
 * Connects a curve laid point by point to segmentation requests and keeps it in place when the
 * view changes. Mouse and key calls go to CVUICurve, whose result codes decide what follows: a
 * newly finished curve is saved as new, a changed one as an update, and some codes are turned into
 * 0. SaveToParam rebuilds m_raw from the drawn m_curve; RefreshFromRaw goes the other way,
 * rebuilding m_curve from m_raw after a restore or a view change.
 */
#include "api/render2d/VUIBasicSegCurve.h"

#include "api/framework/VParamIDGen.h"
#include "api/render2d/VUIBasicSegmentManager.h"
#include "api/segmentation/VSegmentInfo.h"
#include "base/PtrArray.h"

namespace {
constexpr unsigned int kCurveLeftButton = 0x0001;
constexpr unsigned int kCurveRightButton = 0x0002;
constexpr COLORREF kCurveShadow = 0x000000;
constexpr COLORREF kCurveColour = 0xFFFFFF;
} // namespace

CVUIBasicSegCurve::CVUIBasicSegCurve(CVUIBasicSegmentManager* component, int closed)
    : CVUICurve(component != nullptr ? component->GetView() : nullptr), m_component(component)
{
    SetClosable(closed);
    // A placed curve is finished (3); it is reshaped by its points and moved by its centre.
    m_editable = 0;
    CVUICurve::Reset();
    SetDrawType(closed != 0 ? SEG_TOOL_CURVE : 209);
}

int CVUIBasicSegCurve::SaveToParam(int isNew)
{
    if (m_component == nullptr)
        return 0;
    CPtrArray control;
    m_curve.GetBasisPoint(&control);
    m_component->IP2VP(&control);
    m_raw.Reset();
    m_raw.AddPtrArray(&control);
    // The sparse points are taken from m_raw, so it must already hold the converted control
    // points. Both arrays are owned here and freed after the request.
    CPtrArray sparse;
    m_raw.GetSparsePoint(&sparse);
    m_component->SavePoint2Param(isNew, 1, m_erase, GetID(), GetCommand(), GetDrawType(), &sparse, &control, 0, nullptr);
    SegFreePoints(sparse);
    SegFreePoints(control);
    return 0;
}

int CVUIBasicSegCurve::RestoreFromPoints(CPtrArray* points)
{
    if (points == nullptr)
        return 0;
    m_raw.Reset();
    m_raw.AddPtrArray(points);
    RefreshFromRaw();
    // Whether the curve is closed follows from the draw type, so that must be set before the
    // points are restored.
    m_closed = GetDrawType() == SEG_TOOL_CURVE ? 1 : 0;
    m_curveMode = kModePlaced;
    return 2;
}

void CVUIBasicSegCurve::RefreshFromRaw()
{
    if (m_component == nullptr)
        return;
    // A std::mutex is not recursive, so the caller must not hold m_lock. m_raw is only read: every
    // view change converts afresh from raw coordinates, and rounding does not build up over many
    // zooms.
    std::lock_guard<std::mutex> guard(m_lock);
    CPtrArray points;
    m_raw.GetBasisPoint(&points);
    m_component->VP2IP(&points);
    m_curve.Reset();
    m_curve.AddPtrArray(&points);
    m_curve.MakeSamplePoint(1.0);
    SegFreePoints(points);
}

int CVUIBasicSegCurve::Show(int show)
{
    CVUICurve::Show(show);
    return 0;
}

int CVUIBasicSegCurve::HitTest(POINT* point) { return m_enabled != 0 ? CVUICurve::HitTest(point) : 0; }

int CVUIBasicSegCurve::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    return m_enabled != 0 ? CVUICurve::KeyDown(key, repeat, flags) : 0;
}

int CVUIBasicSegCurve::StartDragging(unsigned int flags, POINT* point)
{
    if (m_enabled == 0 || point == nullptr)
        return 0;
    // The result is dropped; the call matters for what it does to the curve's own state before the
    // base handles the press.
    if ((flags & kCurveLeftButton) != 0 && (m_curveMode == kModePlaced || m_curveMode == kModeEditable))
        CVUICurve::HitTest(point);
    const int result = CVUICurve::StartDragging(flags, point);
    // The button sets the erase flag only while the curve has at most two points; from the third
    // on, a press with another button no longer changes it.
    if (m_curveMode == kModeDrawing && m_curve.GetNumPoint() <= 2)
        m_erase = (flags & kCurveLeftButton) == 0 ? 1 : 0;
    m_press = *point;
    return result;
}

int CVUIBasicSegCurve::Dragging(unsigned int flags, POINT* point)
{
    if (m_curveMode == 0 || m_curveMode == kModeEditable || (flags & kCurveRightButton) != 0)
        return 0;
    const int result = CVUICurve::Dragging(flags, point);
    // Codes 1 and 2 pass unchanged, 14 and 15 become 2 and the rest become 0. Nothing is saved
    // during the move; EndDragging does that.
    if (result == 1 || result == 2)
        return result;
    return result == 14 || result == 15 ? 2 : 0;
}

int CVUIBasicSegCurve::EndDragging(unsigned int flags, POINT* point)
{
    if (m_curveMode == 0 || m_curveMode == kModeEditable)
        return 0;
    const int result = CVUICurve::EndDragging(flags, point);
    switch (result) {
    // 8 hands on a new curve, while 14 and 15 hand on a change to an existing one, hence isNew 0.
    // 11 reaches the caller as 0.
    case 8: SaveToParam(1); return 8;
    case 11: return 0;
    case 14:
    case 15: SaveToParam(0); return result;
    default: return result;
    }
}

int CVUIBasicSegCurve::DClick(unsigned int flags, CPoint point)
{
    if (m_enabled == 0)
        return 0;
    const int result = CVUICurve::DClick(flags, point);
    // Only a finished curve goes on: a dropped one (9) or a click on a placed one hands nothing on.
    if (result == 7)
        SaveToParam(1);
    return result == 9 ? 0 : result;
}

int CVUIBasicSegCurve::IsSelected() { return m_curveMode == kModePlaced && m_hitPart != kHitNone ? 2 : 0; }

int CVUIBasicSegCurve::Select(POINT* point)
{
    if (m_enabled == 0 || m_curveMode == 0)
        return 0;
    const int result = CVUICurve::Select(point);
    return result == 5 ? 0 : result;
}

int CVUIBasicSegCurve::Reset()
{
    m_erase = 0;
    return CVUICurve::Reset();
}

int CVUIBasicSegCurve::Draw(CDC* dc)
{
    if (m_visible == 0)
        return 0;
    // The black pass at offset 1 has to come first, or it would lie over the white line.
    SetCurveColor(kCurveShadow);
    SetDrawingOffset(1);
    CVUICurve::Draw(dc);
    SetCurveColor(kCurveColour);
    SetDrawingOffset(0);
    CVUICurve::Draw(dc);
    return 2;
}

int CVUIBasicSegCurve::Update(CVSubject*, std::uint64_t packedId)
{
    // Other ids leave the curve alone. The rebuild takes nothing from the subject, because m_raw
    // already holds the points.
    if (!CVUIBasicSegmentManager::IsViewChangeId(CVParamIDGen::FetchID(packedId)))
        return 0;
    RefreshFromRaw();
    return 2;
}

// Zoom, pan, turns and fit of the 3D view: each is a change of the viewing parameter of the
// root view, which applies it and redraws its observers; the view keeps no camera of its own.
#include "Gorvane/V3DView.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane/V3DProperties.h"
#include "api/config/VProperties.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VVect4D.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VWndCineControl.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace v3dmotion {

// One pixel of drag turns the volume by 0.12 degrees, so a drag of 100 pixels gives 12 degrees.
constexpr double kDegreesPerPixel = 0.03 * 4;
// Both rays of a free drag get this z, so a drag near the view's centre gives an axis lying almost
// in the screen plane, and one far from it tilts the axis towards z.
constexpr double kTrackballDepth = -200.0;
constexpr double kWheelDegrees = 5.0;
constexpr double kActionDegrees = 5.0;
constexpr int kActionZoomStep = 20;
constexpr double kFitShare = 0.8;

// Halves go up: 2.5 gives 3 and -2.5 gives -2. The cast is undefined for a value no int can hold,
// so CalculateUVWMinMax tests with IsPixel first.
int RoundToPixel(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// A pixel coordinate that an int holds; NaN or one out of range is no place on the screen.
bool IsPixel(double value) { return std::isfinite(value) && std::fabs(value) < static_cast<double>(INT_MAX / 2); }

} // namespace v3dmotion

// Turns a vertical offset into a change of scale, 300 pixels for 1.0, upwards to enlarge. Returns
// 2 when a zoom was set and 0 when nothing was.
int CV3DView::DoZoom(CPoint offset)
{
    CVParameter* parameter = RootParameter();
    if (Relations() == nullptr || parameter == nullptr || offset.y == 0)
        return 0;
    double scale = 1.0;
    if (parameter->GetParam(CVParamIDGen::GenID(m_fuName, corbant::kViewing3DZoom, GetComponentID()),
                            &scale, nullptr) != 2)
        scale = 1.0;
    // The offset changes the scale itself, but the zoom parameter takes a factor relative to the
    // current scale. At scale 2.0 an offset of 30 gives next = 1.9 and factor = 0.95.
    double next = scale - offset.y / 300.0;
    // The negated test also catches NaN, which then becomes the minimum. A view already at the
    // minimum has nothing to change and reports 0.
    if (!(next > gorvane::kMinimumZoom)) {
        if (scale == gorvane::kMinimumZoom)
            return 0;
        next = gorvane::kMinimumZoom;
    }
    double factor = next / scale;
    parameter->SetParam(CVParamIDGen::GenID(m_fuName, corbant::kViewing3DZoom, GetComponentID()), &factor,
                        nullptr);
    // With the cine control shown, the same factor is set a second time under an id made from the
    // current frame, or from -1 when the window is not a CVWndCineControl.
    if (IsShowCineControl()) {
        auto* cine = dynamic_cast<CVWndCineControl*>(GetWndCineControl());
        const int frame = cine != nullptr ? cine->GetCurrentFrame() : -1;
        parameter->SetParam(CVParamIDGen::GenID(m_fuName, corbant::kViewing3DZoom, frame), &factor, nullptr);
    }
    return 2;
}

int CV3DView::DoZoomABS(double factor)
{
    CVParameter* parameter = RootParameter();
    // Written as a negated comparison so that NaN is refused together with factors below the
    // minimum.
    if (Relations() == nullptr || parameter == nullptr || !(factor >= gorvane::kMinimumZoom))
        return 0;
    parameter->SetParam(CVParamIDGen::GenID(m_fuName, corbant::kViewing3DZoomAbsolute, GetComponentID()),
                        &factor, nullptr);
    return 2;
}

int CV3DView::DoPan(CPoint offset)
{
    CVParameter* parameter = RootParameter();
    if (Relations() == nullptr || parameter == nullptr)
        return 0;
    int pan[2] = {offset.x, offset.y};
    parameter->SetParam(CVParamIDGen::GenID(m_fuName, corbant::kViewing3DPan, GetComponentID()), pan,
                        nullptr);
    return 2;
}

// The common end of drags, wheel turns and rotate actions: the angle goes as the first value and
// the axis as the second. The axis is copied because SetParam is given a non-const pointer.
int CV3DView::RotateAbout(double degrees, const CVVect4D& axis)
{
    CVParameter* parameter = RootParameter();
    if (Relations() == nullptr || parameter == nullptr)
        return 0;
    CVVect4D turnAxis = axis;
    parameter->SetParam(CVParamIDGen::GenID(m_fuName, corbant::kViewing3DRotateAxis, GetComponentID()),
                        &degrees, &turnAxis);
    return 2;
}

// Makes an angle from the length of the drag and an axis from its direction, either snapped to x
// or y (locked) or found by a trackball (free).
int CV3DView::DoRotate(CPoint offset)
{
    if (Relations() == nullptr || RootParameter() == nullptr || (offset.x == 0 && offset.y == 0))
        return 0;
    // Stays 0, a free turn, when there is no property manager or no property set for this view.
    int locked = 0;
    if (auto* properties = static_cast<IVPropertyManager*>(GetViewerObjectUI2(corbant::kViewerPropertyManager)))
        if (CVProperties* set = properties->GetProperties(m_fuName))
            set->GetProperty(gorvane::kPropRotationIgnore, &locked, nullptr);
    int dx = offset.x;
    int dy = offset.y;
    CVVect4D axis;
    if (locked != 0) {
        // The larger component alone survives, and a tie counts as vertical. An offset of (30,
        // -10) becomes a turn of 3.6 degrees about (0, -1, 0).
        if (std::abs(dx) > std::abs(dy)) {
            dy = 0;
            axis = dx > 0 ? CVVect4D(0, -1, 0, 0) : CVVect4D(0, 1, 0, 0);
        } else {
            dx = 0;
            axis = dy > 0 ? CVVect4D(1, 0, 0, 0) : CVVect4D(-1, 0, 0, 0);
        }
    } else {
        // The drag's start and its end become rays measured from the middle of the view, so the
        // same offset gives a different axis depending on where the drag began.
        const CPoint p = GetDragStartPoint();
        const int hw = (m_position.right - m_position.left) / 2;
        const int hh = (m_position.bottom - m_position.top) / 2;
        CVVect4D a(p.x - hw, p.y - hh, v3dmotion::kTrackballDepth, 0.0);
        CVVect4D b(p.x + dx - hw, p.y + dy - hh, v3dmotion::kTrackballDepth, 0.0);
        a.Normalize();
        b.Normalize();
        // The axis is perpendicular to both rays. A drag to the right from the centre gives (0,
        // -1, 0), the same axis as the locked branch, so both modes turn the same way.
        axis = a.CrossProduct(b);
        axis.w = 0.0;
        // Two rays along one line give no axis to turn about.
        if (axis.Normalize() == 0 || !std::isfinite(axis.x + axis.y + axis.z))
            return 0;
    }
    // The components are widened to double before they are squared, as the int products could
    // overflow.
    const double degrees = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) *
                           v3dmotion::kDegreesPerPixel;
    return RotateAbout(degrees, axis);
}

// Offers the wheel to the base class first, then to the cine control, then to the batch, and turns
// the volume only when none of these took it.
int CV3DView::Wheel(unsigned int flags, short delta, CPoint point)
{
    const int base = CVView::Wheel(flags, delta, point);
    if (base >= 2)
        return base;
    if (Relations() == nullptr || RootParameter() == nullptr)
        return 0;
    if (IsShowCineControl()) {
        // One frame for each wheel event, whatever the size of delta: forward for a negative
        // delta, back otherwise.
        if (auto* cine = dynamic_cast<CVWndCineControl*>(GetWndCineControl()))
            cine->MoveFrameByOffset(delta < 0 ? 1 : -1, 1);
        return 0;
    }
    if (IsShowBatchControl() && GetUIBatch() != nullptr)
        return WheelBatch(delta, point);
    // An integer division, so a delta of 240 turns by 10 degrees and one of 60 by none; the result
    // is 2 either way.
    RotateAbout(static_cast<double>(delta / 120) * v3dmotion::kWheelDegrees, CVVect4D(0, 0, -1, 0));
    return 2;
}

// Steps the batch number by one for each event, however many notches it holds. The caller must
// have checked that GetUIBatch is not null.
int CV3DView::WheelBatch(short delta, CPoint point)
{
    CVUIBatch* batch = GetUIBatch();
    const int notches = delta / 120;
    const int type = batch->GetBatchViewType();
    if (type == 3) {
        // The hit test has to come first: it is given the wheel's point, while the question after
        // it takes none.
        batch->HitTestScoutView(point);
        if (batch->IsPointerInScout() == 0)
            return 0;
    } else if (type != 5) {
        return 0;
    }
    int changed = 0;
    if (notches > 0)
        changed = batch->IncreaseBatchNumber();
    else if (notches < 0)
        changed = batch->DecreaseBatchNumber();
    if (changed != 0)
        UpdateBatchValue();
    return 0;
}

// Projects the eight corners of the volume box through the viewing matrix and keeps their bounds
// as min and max of x, y and z in turn. m_uvwMinMax is written at the very end, so a failure
// leaves the former bounds.
bool CV3DView::CalculateUVWMinMax()
{
    CVParameter* parameter = RootParameter();
    if (Relations() == nullptr || parameter == nullptr)
        return false;
    CVMatrix4D matrix;
    if (parameter->GetParam(CVParamIDGen::GenID(m_fuName, corbant::kViewing3DMatrix, GetComponentID()),
                            &matrix, nullptr) != 2)
        return false;
    // The start value is the whole volume in normalised coordinates.
    double box[6] = {0, 1, 0, 1, 0, 1};
    parameter->GetParam(CVParamIDGen::GenID(m_fuName, gorvane::kParamVolumeBox, GetComponentID()), box,
                        nullptr);
    int extent[6] = {INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks the low or high side of one axis: corner 5 (binary 101) takes
        // box[1], box[2] and box[5].
        const CVVect4D p = matrix * CVVect4D(box[(corner & 1) ? 1 : 0], box[(corner & 2) ? 3 : 2],
                                             box[(corner & 4) ? 5 : 4], 1.0);
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            if (!v3dmotion::IsPixel(c[k]))
                return false;
            const int v = v3dmotion::RoundToPixel(c[k]);
            extent[2 * k] = std::min(extent[2 * k], v);
            extent[2 * k + 1] = std::max(extent[2 * k + 1], v);
        }
    }
    std::copy(extent, extent + 6, m_uvwMinMax);
    return true;
}

int CV3DView::DoFit(int flag) { return FitInto(m_position, flag); }

// Centres the volume, measures it again, zooms it to the rectangle and centres once more. Each
// step changes the matrix, so the bounds are recalculated before each use.
int CV3DView::FitInto(const CRect& rect, int flag)
{
    CVParameter* parameter = RootParameter();
    // Widened before the multiplication so that large sides cannot overflow.
    const long long area = static_cast<long long>(rect.Width()) * rect.Height();
    if (Relations() == nullptr || parameter == nullptr || area == 0 || !CalculateUVWMinMax())
        return 0;
    CentreIn(parameter, rect, true);
    // Points into the member, so e shows the new bounds as soon as the next call has written them.
    const int* e = m_uvwMinMax;
    // The centring has already been applied here, so even a volume without width or height reports
    // 2.
    if (!CalculateUVWMinMax() || e[1] - e[0] <= 0 || e[3] - e[2] <= 0)
        return 2;
    // The tighter side decides. A rectangle of 399 x 299 and bounds of 200 x 100 give min(2, 3) *
    // 0.8 = 1.6.
    double factor = std::min((rect.Width() + 1.0) / (e[1] - e[0]), (rect.Height() + 1.0) / (e[3] - e[2])) *
                    v3dmotion::kFitShare;
    int refresh = flag;
    parameter->SetParam(CVParamIDGen::GenID(m_fuName, corbant::kViewing3DZoom, GetComponentID()), &factor,
                        &refresh);
    // The parameter zooms about its own viewport's centre, which lies half a pixel off the
    // view's: a large factor carries the volume that much times further off, so centre again.
    if (CalculateUVWMinMax())
        CentreIn(parameter, rect, false);
    return 2;
}

// Reads m_uvwMinMax, so CalculateUVWMinMax must have succeeded since the last change of the
// matrix. Depth is centred on 0, not on the rectangle.
void CV3DView::CentreIn(CVParameter* parameter, const CRect& rect, bool always)
{
    const int* e = m_uvwMinMax;
    int move[3] = {v3dmotion::RoundToPixel((rect.left + rect.right) * 0.5 - (e[0] + e[1]) * 0.5),
                   v3dmotion::RoundToPixel((rect.top + rect.bottom) * 0.5 - (e[2] + e[3]) * 0.5),
                   v3dmotion::RoundToPixel(-(e[4] + e[5]) * 0.5)};
    // A zero move is sent only when always is set, as FitInto does for its first centring.
    if (move[0] != 0 || move[1] != 0 || move[2] != 0 || always)
        parameter->SetParam(CVParamIDGen::GenID(m_fuName, corbant::kViewing3DMove, GetComponentID()), move,
                            nullptr);
}

int CV3DView::ResetZoom(int refresh)
{
    CVParameter* parameter = RootParameter();
    if (Relations() == nullptr || parameter == nullptr)
        return 0;
    m_previousSize = CSize(0, 0);
    // A negative value stands for no preset and leads to a fit; it is put back when the read
    // fails.
    double preset = -1.0;
    if (parameter->GetParam(CVParamIDGen::GenID(m_fuName, 0, gorvane::kParamPresetZoom, GetComponentID()), &preset,
                            nullptr) != 2)
        preset = -1.0;
    if (preset < 0)
        return DoFit(refresh);
    DoZoomABS(preset);
    // DoZoomABS has no refresh argument, so a wanted refresh goes out as a parameter of its own.
    // DoFit passes the flag along with its zoom.
    if (refresh != 0)
        parameter->SetParam(CVParamIDGen::GenID(m_fuName, 0, gorvane::kParamCineRefresh, GetComponentID()), nullptr,
                            nullptr);
    return 2;
}

int CV3DView::ActionZoomIn(UINT, int)
{
    // A negative y enlarges: 20 pixels add 20 / 300, about 0.067, to the scale.
    DoZoom(CPoint(0, -v3dmotion::kActionZoomStep));
    return 2;
}

int CV3DView::ActionZoomOut(UINT, int)
{
    DoZoom(CPoint(0, v3dmotion::kActionZoomStep));
    return 2;
}

int CV3DView::ActionRotateUp(UINT, int)
{
    // Minus 5 degrees about +x is the same turn as 5 degrees about -x, the axis of a locked upward
    // drag. The other three actions match the drags in the same way.
    RotateAbout(-v3dmotion::kActionDegrees, CVVect4D(1, 0, 0, 0));
    return 2;
}

int CV3DView::ActionRotateDown(UINT, int)
{
    RotateAbout(v3dmotion::kActionDegrees, CVVect4D(1, 0, 0, 0));
    return 2;
}

int CV3DView::ActionRotateLeft(UINT, int)
{
    RotateAbout(v3dmotion::kActionDegrees, CVVect4D(0, 1, 0, 0));
    return 2;
}

int CV3DView::ActionRotateRight(UINT, int)
{
    RotateAbout(-v3dmotion::kActionDegrees, CVVect4D(0, 1, 0, 0));
    return 2;
}

int CV3DView::ActionFitToWindow(UINT, int)
{
    DoFit(1);
    return 2;
}

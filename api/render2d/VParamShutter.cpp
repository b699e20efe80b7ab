/*
 * Keeps the shutter's shapes in image coordinates while callers pass and receive them in view
 * coordinates; the owning view parameter converts in both directions. GetParam and SetParam take
 * the lock and hand over to private helpers that rely on it being held. Accepting a shape switches
 * the other two off and stores its bounds, which are read back unconverted in image coordinates.
 * Without an owner no shape can be set, and reads deliver only the flags.
 */
#include "api/render2d/VParamShutter.h"

#include "api/framework/ShutterParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParam2D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vparamshutter {

// The parameter's lock for the length of a call.
class ShutterLock {
public:
    explicit ShutterLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~ShutterLock() { m_param.UnlockParam(); }
    ShutterLock(const ShutterLock&) = delete;
    ShutterLock& operator=(const ShutterLock&) = delete;

private:
    CVParameter& m_param;
};

// Image coordinates of a polyline point, truncated toward zero within the int range.
int ShutterImageCoordinate(double value)
{
    // Converting NaN, an infinity or an out-of-range double to int is undefined, so the first two
    // become 0 and the rest is clamped before the cast.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace vparamshutter

// The base is built fresh instead of being copied. The owner pointer is shared and this class does
// not delete it.
CVParamShutter::CVParamShutter(const CVParamShutter& other) : CVParameter(), m_owner(other.m_owner)
{
    CopyFrom(other);
}

CVParamShutter& CVParamShutter::operator=(const CVParamShutter& other)
{
    if (this != &other) {
        const vparamshutter::ShutterLock lock(*this);
        // The owner is taken over too, so later conversions go through the other object's view.
        m_owner = other.m_owner;
        CopyFrom(other);
    }
    return *this;
}

CVParamShutter::~CVParamShutter()
{
    m_polyline.Reset();
}

// Leaves the owner and the locking to its callers; a new shape member has to be added here to
// survive a copy.
void CVParamShutter::CopyFrom(const CVParamShutter& other)
{
    m_ellipseOn = other.m_ellipseOn;
    m_rectangleOn = other.m_rectangleOn;
    m_polylineOn = other.m_polylineOn;
    std::copy(std::begin(other.m_ellipse), std::end(other.m_ellipse), m_ellipse);
    std::copy(std::begin(other.m_rectangle), std::end(other.m_rectangle), m_rectangle);
    m_polyline = other.m_polyline;
    m_bounds = other.m_bounds;
}

int CVParamShutter::GetParam(std::uint64_t id, void* value, void* extra)
{
    const vparamshutter::ShutterLock lock(*this);
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (param == corbant::kShutterBounds) {
        if (value == nullptr)
            return 0;
        *static_cast<RECT*>(value) = m_bounds;
        return 2;
    }
    if (param == corbant::kShutterPolyline)
        return GetPolyline(static_cast<CVFreehandLine*>(value), static_cast<int*>(extra));
    if (param != corbant::kShutterEllipse && param != corbant::kShutterRectangle)
        return 0;
    const int on = param == corbant::kShutterEllipse ? m_ellipseOn : m_rectangleOn;
    const int* corners = param == corbant::kShutterEllipse ? m_ellipse : m_rectangle;
    // A shape that is off leaves the rectangle unwritten while the call still answers 2, so the
    // flag in extra decides whether the rectangle means anything.
    if (on != 0 && value != nullptr && m_owner != nullptr) {
        // Both corners are converted as stored and not put in order, so left may be greater than
        // right for a shape drawn from right to left.
        const CPoint first = m_owner->ConvertImage2View(CPoint(corners[0], corners[1]));
        const CPoint second = m_owner->ConvertImage2View(CPoint(corners[2], corners[3]));
        *static_cast<RECT*>(value) = RECT{first.x, first.y, second.x, second.y};
    }
    if (extra != nullptr)
        *static_cast<int*>(extra) = on;
    return 2;
}

int CVParamShutter::GetPolyline(CVFreehandLine* viewLine, int* flag)
{
    const int count = m_polyline.GetNumPoint();
    // With no points, neither the line nor the flag is written; the caller has to preset the flag.
    if (count == 0)
        return 2;
    // Unlike the two rectangles, the points are delivered even when the polyline is switched off.
    if (viewLine != nullptr && m_owner != nullptr) {
        viewLine->Reset();
        for (int i = 0; i < count; ++i)
            viewLine->AddPoint(m_owner->ConvertImage2View(m_polyline.GetPointAt(i)));
    }
    if (flag != nullptr)
        *flag = m_polylineOn;
    return 2;
}

int CVParamShutter::SetParam(std::uint64_t id, void* value, void* extra)
{
    const vparamshutter::ShutterLock lock(*this);
    const unsigned int param = CVParamIDGen::FetchID(id);
    switch (param) {
    case corbant::kShutterEllipse:
    case corbant::kShutterRectangle:
        return SetShape(param, static_cast<const RECT*>(value));
    case corbant::kShutterPolyline:
        return SetPolyline(static_cast<const CVFreehandLine*>(value));
    // Switching off clears the flag and the bounds; the corners or points themselves are kept.
    case corbant::kShutterEllipseOff:
        m_ellipseOn = 0;
        m_bounds = RECT{0, 0, 0, 0};
        return 2;
    case corbant::kShutterRectangleOff:
        m_rectangleOn = 0;
        m_bounds = RECT{0, 0, 0, 0};
        return 2;
    case corbant::kShutterPolylineOff:
        m_polylineOn = 0;
        m_bounds = RECT{0, 0, 0, 0};
        return 2;
    default:
        return 0;
    }
}

int CVParamShutter::SetShape(unsigned int id, const RECT* viewRect)
{
    if (viewRect == nullptr || m_owner == nullptr)
        return 0;
    const CPoint first = m_owner->ConvertView2Image(CPoint(viewRect->left, viewRect->top));
    const CPoint second = m_owner->ConvertView2Image(CPoint(viewRect->right, viewRect->bottom));
    // The size is measured in image pixels after conversion: x from 100 to 102 is refused, 100 to
    // 103 accepted. The wider type keeps the subtraction from overflowing, and a refusal leaves
    // the present shutter untouched.
    if (std::abs(static_cast<long long>(second.x) - first.x) < 3 || std::abs(static_cast<long long>(second.y) - first.y) < 3)
        return 0;
    int* corners = id == corbant::kShutterEllipse ? m_ellipse : m_rectangle;
    corners[0] = first.x;
    corners[1] = first.y;
    corners[2] = second.x;
    corners[3] = second.y;
    m_bounds = RECT{first.x, first.y, second.x, second.y};
    // One flag is set and the others cleared together, which keeps at most one shape on.
    m_ellipseOn = id == corbant::kShutterEllipse ? 1 : 0;
    m_rectangleOn = id == corbant::kShutterRectangle ? 1 : 0;
    m_polylineOn = 0;
    return 2;
}

int CVParamShutter::SetPolyline(const CVFreehandLine* viewLine)
{
    if (viewLine == nullptr || m_owner == nullptr)
        return 0;
    m_polyline.Reset();
    const int count = viewLine->GetNumPoint();
    if (count < 2)
        return 2;
    // The box starts inside out, so the first point replaces all four sides.
    RECT box = {std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::min(),
                std::numeric_limits<LONG>::min()};
    for (int i = 0; i < count; ++i) {
        const CVPoint3D<double> image = m_owner->ConvertView2Image(viewLine->GetPointAt(i));
        // The line keeps its fractions while the box uses whole pixels.
        m_polyline.AddPoint(image.x, image.y, 0.0);
        const int x = vparamshutter::ShutterImageCoordinate(image.x);
        const int y = vparamshutter::ShutterImageCoordinate(image.y);
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x);
        box.bottom = std::max<LONG>(box.bottom, y);
    }
    // Measured on the truncated box: x from 10.9 to 13.2 becomes 10 to 13, a width of 3, which is
    // accepted. A smaller line is dropped along with its bounds.
    if (static_cast<long long>(box.right) - box.left < 3 || static_cast<long long>(box.bottom) - box.top < 3) {
        m_bounds = RECT{0, 0, 0, 0};
        m_polyline.Reset();
        return 0;
    }
    m_bounds = box;
    m_polylineOn = 1;
    m_ellipseOn = m_rectangleOn = 0;
    return 2;
}

int CVParamShutter::Reset(int flag)
{
    const vparamshutter::ShutterLock lock(*this);
    m_ellipseOn = m_rectangleOn = m_polylineOn = 0;
    std::fill(std::begin(m_ellipse), std::end(m_ellipse), 0);
    std::fill(std::begin(m_rectangle), std::end(m_rectangle), 0);
    m_bounds = RECT{0, 0, 0, 0};
    return 2;
}

int CVParamShutter::Refresh()
{
    // Waits for the lock but changes nothing.
    const vparamshutter::ShutterLock lock(*this);
    return 2;
}

IVParameter* CVParamShutter::Duplicate()
{
    auto* copy = new CVParamShutter(m_owner);
    copy->m_bounds = m_bounds;
    return copy;
}

// Fitting, zooming and the conversions between view, image and bitmap points.
#include "api/render2d/VParam2D.h"

#include "Ostrel/XGSPSInfo.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVRelationEntity.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParamShutter.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/render2d/VWnd.h"
#include "ui/Wnd.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/ShutterParamIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vparam2dgeometry {
// A mirrored view's turn is its rotation plus this, so one switch tells all eight placements.
constexpr int kMirrored = 1000;

// Folds turn and flip into one switch value: rotation 90 with any nonzero mirror gives 1090. The
// switches have cases for 0, 90, 180 and 270, so a rotation outside these lands in their default
// branch.
int Turn(int rotation, int mirror)
{
    return rotation + (mirror != 0 ? kMirrored : 0);
}

// Truncation toward zero that stays defined for values no int holds (an unfitted zoom).
int Trunc(double value)
{
    // Dividing by a zero zoom yields infinity or NaN, and casting either to int is undefined, so
    // both become 0 here.
    if (!std::isfinite(value))
        return 0;
    // Both int limits are exact in a double, so a clamped value always fits the cast.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lo, hi));
}

// A presentation state flips after rotating, the view mirrors before: with a flip, a
// quarter turn turns the other way. The same conversion serves both directions.
int ViewRotation(int rotation, int flip)
{
    // With a flip, 90 becomes 270 and 270 becomes 90, while 0 and 180 stay. Applying it twice
    // restores a quarter turn, which is why PrepareDisplayArea and UpdateDisplayArea can both use
    // it.
    rotation %= 360;
    return flip != 0 && rotation % 180 != 0 ? 360 - rotation : rotation;
}

// The offset that centres a picture of the shown extent in the view's extent, in whole screen
// pixels: the picture is drawn on whole pixels, and the mouse is mapped back by the same offset.
double Centring(double view, double shown)
{
    // Halves round upward on both sides of zero: view 101 and picture 100 give 1, view 100 and
    // picture 103 give -1. The offset is negative when the picture is larger than the view.
    return std::floor((view - shown) / 2.0 + 0.5);
}

bool IsQuarterTurn(int rotation)
{
    return rotation == 90 || rotation == 270;
}
} // namespace vparam2dgeometry

// The root is asked for the rectangle under this component's ID as left, top, right, bottom. With
// no root that is an IVParameter the result is all zeros, so callers see an empty view.
RECT CVParam2D::GetViewRect()
{
    int values[4] = {0, 0, 0, 0};
    if (auto* root = dynamic_cast<IVParameter*>(GetRoot()))
        root->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DViewRect, GetComponentID()), values, nullptr);
    return RECT{values[0], values[1], values[2], values[3]};
}

// Screen pixels per image column. The aspect pair counts only when both parts are nonzero. A zero
// zoom makes the scale 0, so code that divides by it has to cope with infinities.
double CVParam2D::ScaleX() const
{
    const bool plain = m_aspectX == 0.0 || m_aspectY == 0.0;
    return (plain ? 1.0 : m_aspectX) * m_zoom;
}

double CVParam2D::ScaleY() const
{
    // The same test as in ScaleX, so both axes drop to 1 together and a half-set pair cannot
    // distort the picture.
    const bool plain = m_aspectX == 0.0 || m_aspectY == 0.0;
    return (plain ? 1.0 : m_aspectY) * m_zoom;
}

// The size is measured along the image's own axes, before any turn; callers swap the two for a
// quarter turn.
void CVParam2D::ShownSize(double& dw, double& dh) const
{
    dw = m_width * ScaleX();
    dh = m_height * ScaleY();
}

// The order is mirror, scale, turn, centre, pan, and ConvertView2Image undoes it backwards.
// Example: a 200 x 100 image at zoom 1, rotation 90, in a 300 x 300 view at the origin without
// pan. Image point (0, 0) gives u = 100, v = 0, the centring adds 100 and 50, and the result is
// (200, 50), the top right corner of the turned picture.
CVPoint3D<double> CVParam2D::ConvertImage2View(CVPoint3D<double> point)
{
    const RECT view = GetViewRect();
    const double vw = view.right - view.left, vh = view.bottom - view.top;
    double dw, dh;
    ShownSize(dw, dh);
    const double x = (m_mirror != 0 ? m_width - point.x : point.x) * ScaleX();
    const double y = point.y * ScaleY();
    double u, v, sw = dw, sh = dh;
    switch (m_rotation) {
    case 0:
        u = x, v = y;
        break;
    case 90:
        // After a quarter turn the image's height lies along the view's width, so the extents used
        // for centring are swapped as well.
        u = dh - y, v = x, sw = dh, sh = dw;
        break;
    case 180:
        u = dw - x, v = dh - y;
        break;
    case 270:
        u = y, v = dw - x, sw = dh, sh = dw;
        break;
    default:
        return CVPoint3D<double>(view.left + m_panX, view.top + m_panY, 0.0);
    }
    // The view rectangle is the cell in the coordinates of the view's components (a root view's
    // cell lies inside its border): mouse points and the drawn picture use this one mapping.
    return CVPoint3D<double>(view.left + vparam2dgeometry::Centring(vw, sw) + u + m_panX,
                             view.top + vparam2dgeometry::Centring(vh, sh) + v + m_panY, 0.0);
}

CPoint CVParam2D::ConvertImage2View(CPoint point)
{
    // Fractions are cut toward zero, not rounded.
    const CVPoint3D<double> view = ConvertImage2View(CVPoint3D<double>(point.x, point.y, 0.0));
    return CPoint(vparam2dgeometry::Trunc(view.x), vparam2dgeometry::Trunc(view.y));
}

// Takes off view origin, centring and pan, then turns back, unscales and unmirrors. In the example
// of ConvertImage2View, (200, 50) gives u = 100 and v = 0, hence x = 0 and y = 100 - 100 = 0. The
// centring must come from the same function as there, or clicks would miss the drawn pixel.
CVPoint3D<double> CVParam2D::ConvertView2Image(CVPoint3D<double> point)
{
    const RECT view = GetViewRect();
    const double vw = view.right - view.left, vh = view.bottom - view.top;
    double dw, dh;
    ShownSize(dw, dh);
    const bool quarter = vparam2dgeometry::IsQuarterTurn(m_rotation);
    const double sw = quarter ? dh : dw, sh = quarter ? dw : dh;
    const double u = point.x - view.left - vparam2dgeometry::Centring(vw, sw) - m_panX;
    const double v = point.y - view.top - vparam2dgeometry::Centring(vh, sh) - m_panY;
    double x, y;
    switch (m_rotation) {
    case 90:
        x = v, y = dh - u;
        break;
    case 180:
        x = dw - u, y = dh - v;
        break;
    case 270:
        x = dw - v, y = u;
        break;
    default:
        x = u, y = v;
        break;
    }
    // At zoom 0 this division gives infinity or NaN; the CPoint overload turns that into column 0
    // and row m_height.
    x /= ScaleX();
    y /= ScaleY();
    // The mirror is undone after the division because m_width counts image pixels, not screen
    // pixels.
    if (m_mirror != 0)
        x = m_width - x;
    return CVPoint3D<double>(x, y, 0.0);
}

// Rows are truncated as distances from the bottom edge, so rows inside the image round up.
CPoint CVParam2D::ConvertView2Image(CPoint point)
{
    // With a height of 100, an image row of 30.4 becomes 100 - 69 = 31, while a column of 30.4
    // becomes 30.
    const CVPoint3D<double> image = ConvertView2Image(CVPoint3D<double>(point.x, point.y, 0.0));
    return CPoint(vparam2dgeometry::Trunc(image.x), m_height - vparam2dgeometry::Trunc(m_height - image.y));
}

// Expresses the view's pan along the image's own axes and in image pixels. The cases are the
// inverse of those in ConvertPanOffsetImgToView, so a change to one switch needs the matching
// change in the other. Example: rotation 90, pan (10, 20), scale 2 on both axes gives x = 20, y =
// -10 and the result (10, -5).
CPoint CVParam2D::CalcImagePanOffset()
{
    const int px = m_panX, py = m_panY;
    double x, y;
    switch (vparam2dgeometry::Turn(m_rotation, m_mirror)) {
    case 90:
        x = py, y = -px;
        break;
    case 180:
        x = -px, y = -py;
        break;
    case 270:
        x = -py, y = px;
        break;
    case vparam2dgeometry::kMirrored:
        x = -px, y = py;
        break;
    case vparam2dgeometry::kMirrored + 90:
        x = -py, y = -px;
        break;
    case vparam2dgeometry::kMirrored + 180:
        x = px, y = -py;
        break;
    case vparam2dgeometry::kMirrored + 270:
        x = py, y = px;
        break;
    default:
        x = px, y = py;
        break;
    }
    return CPoint(vparam2dgeometry::Trunc(x / ScaleX()), vparam2dgeometry::Trunc(y / ScaleY()));
}

// Turns and mirrors an offset from image axes to view axes without scaling it, so the caller
// passes screen pixels. At rotation 90 an offset of (20, -10) becomes (10, 20).
CPoint CVParam2D::ConvertPanOffsetImgToView(CPoint offset)
{
    const int p = offset.x, q = offset.y;
    switch (vparam2dgeometry::Turn(m_rotation, m_mirror)) {
    case 90:
        return CPoint(-q, p);
    case 180:
        return CPoint(-p, -q);
    case 270:
        return CPoint(q, -p);
    case vparam2dgeometry::kMirrored:
        return CPoint(-p, q);
    case vparam2dgeometry::kMirrored + 90:
        return CPoint(-q, -p);
    case vparam2dgeometry::kMirrored + 180:
        return CPoint(p, -q);
    case vparam2dgeometry::kMirrored + 270:
        return CPoint(q, p);
    default:
        return CPoint(p, q);
    }
}

// Computes the visible part of the image into m_displayedArea, with rows counted from the image's
// bottom edge. Example: a 100 x 100 image at zoom 2 in a 100 x 100 view has ex = ey = -25. A
// downward pan of 20 screen pixels is 10 rows, so columns 25 to 75 and rows 35 to 85 are visible,
// which are rows 15 to 65 from the top.
int CVParam2D::CalcDisplayArea()
{
    const RECT view = GetViewRect();
    double vw = view.right - view.left, vh = view.bottom - view.top;
    // The area is measured on the image's axes, so for a quarter turn the view's sides are swapped
    // rather than the image's.
    if (vparam2dgeometry::IsQuarterTurn(m_rotation))
        std::swap(vw, vh);
    const CPoint pan = CalcImagePanOffset();
    // Half the surplus of the view over the image, in image pixels; negative when the image
    // overflows the view. A zero zoom makes it infinite for a view with extent, and the clamp then
    // yields the whole image.
    const double ex = (vw / ScaleX() - m_width) / 2.0;
    const double ey = (vh / ScaleY() - m_height) / 2.0;
    const auto round = [](double value, double limit) {
        // Clamping comes first, so the value is never negative and adding 0.5 before the cut
        // rounds to nearest.
        return vparam2dgeometry::Trunc(std::clamp(value, 0.0, limit) + 0.5);
    };
    const double w = m_width, h = m_height;
    m_displayedArea.left = round(-pan.x - ex, w);
    m_displayedArea.top = round(pan.y - ey, h);
    m_displayedArea.right = round(w + ex - pan.x, w);
    m_displayedArea.bottom = round(h + ey + pan.y, h);
    return 2;
}

// A zoom of 0 means not yet chosen. Any other zoom is kept and only m_shutterBounds is refreshed.
// The pan changes only when a new zoom is fitted to the shutter.
int CVParam2D::DoFit()
{
    m_shutterBounds = RECT{0, 0, m_width, m_height};
    const bool toShutter = Get2DPropertyFitToShutter() != 0;
    if (toShutter) {
        const RECT bounds = ShutterBounds();
        RECT& b = m_shutterBounds;
        // The shutter's edges may come in either order; sorting them keeps the width and height
        // below from going negative.
        b = RECT{std::min(bounds.left, bounds.right), std::min(bounds.top, bounds.bottom),
                 std::max(bounds.left, bounds.right), std::max(bounds.top, bounds.bottom)};
        // A shutter under 3 pixels in either direction would give an extreme zoom, so the whole
        // image is fitted instead.
        if (b.right - b.left < 3 || b.bottom - b.top < 3)
            b = RECT{0, 0, m_width, m_height};
    }
    if (m_zoom != 0.0)
        return 2;
    const RECT view = GetViewRect();
    const double vw = view.right - view.left, vh = view.bottom - view.top;
    const double sw = m_shutterBounds.right - m_shutterBounds.left;
    const double sh = m_shutterBounds.bottom - m_shutterBounds.top;
    // An image without pixels stays unfitted rather than taking an infinite zoom.
    if (sw <= 0.0 || sh <= 0.0)
        return 2;
    const bool plain = m_aspectX == 0.0 || m_aspectY == 0.0;
    const double ax = plain ? 1.0 : m_aspectX, ay = plain ? 1.0 : m_aspectY;
    // The smaller ratio wins so that both directions fit. For a quarter turn the rows run along
    // the view's width: 200 x 100 square pixels in a 300 x 300 view give min(300 / 100, 300 / 200)
    // = 1.5.
    m_zoom = vparam2dgeometry::IsQuarterTurn(m_rotation) ? std::min(vw / (ay * sh), vh / (ax * sw))
                                                         : std::min(vw / (ax * sw), vh / (ay * sh));
    if (!toShutter)
        return 2;
    // The distance from the shutter's middle to the image's middle. Width 100 with a shutter from
    // 10 to 50 gives (100 - 50 - 10) / 2 = 20 columns, which is a shift of 40 screen pixels at
    // zoom 2.
    const double t = (m_width - m_shutterBounds.right - m_shutterBounds.left) / 2.0;
    const double u = (m_height - m_shutterBounds.bottom - m_shutterBounds.top) / 2.0;
    const int zt = vparam2dgeometry::Trunc(m_zoom * t), zu = vparam2dgeometry::Trunc(m_zoom * u);
    // The same mapping from image axes to view axes as in ConvertPanOffsetImgToView, with zt and
    // zu as the offset.
    switch (vparam2dgeometry::Turn(m_rotation, m_mirror)) {
    case 90:
        m_panX = -zu, m_panY = zt;
        break;
    case 180:
        m_panX = -zt, m_panY = -zu;
        break;
    case 270:
        m_panX = zu, m_panY = -zt;
        break;
    case vparam2dgeometry::kMirrored + 90:
        m_panX = -zu, m_panY = -zt;
        break;
    case vparam2dgeometry::kMirrored + 180:
        m_panX = zt, m_panY = -zu;
        break;
    case vparam2dgeometry::kMirrored + 270:
        m_panX = zu, m_panY = zt;
        break;
    default:
        if (m_mirror != 0)
            m_panX = -zt, m_panY = zu;
        else
            m_panX = zt, m_panY = zu;
        break;
    }
    return 2;
}

// Copies the record that PrepareDisplayArea fills into the working members, then lets the size
// mode settle zoom, pan and visible area. Without a record it returns 0 and changes nothing.
int CVParam2D::UpdateDisplayArea()
{
    if (!m_gsps)
        return 0;
    const CXGSPSInfo& ps = *m_gsps;
    // The mirror is set first because the conversion of the rotation depends on it: a stored 90
    // with a flip is 270 in the view.
    m_mirror = ps.m_nHorizontalFlip != 0 ? 1 : 0;
    m_rotation = vparam2dgeometry::ViewRotation(ps.m_nRotation, m_mirror);
    const int x1 = ps.m_nDisplayedTLHCColumn, y1 = ps.m_nDisplayedTLHCRow;
    const int x2 = ps.m_nDisplayedBRHCColumn, y2 = ps.m_nDisplayedBRHCRow;
    // The record names the corners as displayed, so in a turned picture they are other corners of
    // the image. At 90 the displayed top left is the image's bottom left, for example row 100
    // against row 1, and the swap brings the smaller row first.
    int d = x1, c = x2, b = y1, e = y2;
    switch (m_rotation) {
    case 90:
        b = y2, e = y1;
        break;
    case 180:
        d = x2, c = x1, b = y2, e = y1;
        break;
    case 270:
        d = x2, c = x1;
        break;
    default:
        break;
    }
    // Stored pixels count from 1 and include the last one, while the rectangle holds edges from 0:
    // columns 1 to 100 become 0 to 100. Rows count from the top here, unlike after
    // CalcDisplayArea.
    m_displayedArea = RECT{d - 1, b - 1, c, e};
    if (m_mirror != 0) {
        m_displayedArea.left = c;
        m_displayedArea.right = d - 1;
    }
    m_sizeMode = ps.m_nSizeMode;
    m_spacingX = ps.m_dColumnSpacing;
    m_spacingY = ps.m_dRowSpacing;
    m_aspectX = ps.m_dAspectHorizontal;
    m_aspectY = ps.m_dAspectVertical;
    m_magnification = ps.m_dMagnification;
    // A pixel's shape is its spacing's; the aspect ratio stands in where there is no spacing
    // (an image without an aspect ratio reads as 1 : 1, which would draw a 0.6 x 0.8 mm pixel
    // square).
    if (m_spacingX > 0.0 && m_spacingY > 0.0) {
        // The column is the unit, so the zoom stays screen pixels per column. A spacing of 0.6 by
        // 0.8 gives 1 : 1.333, and 100 rows at zoom 1 cover about 133 screen pixels.
        m_aspectX = 1.0;
        m_aspectY = m_spacingY / m_spacingX;
    } else if (m_aspectX != 0.0) {
        // The division has to precede the next line, which overwrites the divisor.
        m_aspectY /= m_aspectX;
        m_aspectX = 1.0;
    }
    switch (m_sizeMode) {
    case 0:
        return DoScaleToFit();
    case 1:
        return DoTrueSize();
    case 2:
        return DoMagnify();
    default:
        return 2;
    }
}

// Fits the stored area, or the whole image when the record's bottom right corner is 0, 0, as
// PrepareDisplayArea leaves it. A zoom or pan that is already set is kept.
int CVParam2D::DoScaleToFit()
{
    const bool noArea = !m_gsps || (m_gsps->m_nDisplayedBRHCColumn == 0 && m_gsps->m_nDisplayedBRHCRow == 0);
    // Without a stored area the fitted whole image is shown.
    if (noArea) {
        DoFit();
        return CalcDisplayArea();
    }
    const RECT& area = m_displayedArea;
    // The edges can be in reverse order for a mirrored picture, so only their distance counts.
    const double aw = std::abs(area.right - area.left), ah = std::abs(area.bottom - area.top);
    if (m_zoom == 0.0 && aw > 0.0 && ah > 0.0) {
        const RECT view = GetViewRect();
        const bool plain = m_aspectX == 0.0 || m_aspectY == 0.0;
        const double ax = plain ? 1.0 : m_aspectX, ay = plain ? 1.0 : m_aspectY;
        m_zoom = std::min((view.right - view.left) / (ax * aw), (view.bottom - view.top) / (ay * ah));
    } else if (m_zoom == 0.0) {
        DoFit();
    }
    // The pan must be worked out before CalcDisplayArea runs, because area refers to
    // m_displayedArea and that call overwrites it.
    if (m_panX == 0 && m_panY == 0) {
        m_panX = vparam2dgeometry::Trunc((m_width / 2 - (area.left + area.right) / 2) * m_zoom);
        m_panY = vparam2dgeometry::Trunc((m_height / 2 - (area.top + area.bottom) / 2) * m_zoom);
    }
    return CalcDisplayArea();
}

// Picks the monitor under the middle of the view's window and sets the zoom from its pixel pitch.
// Without a monitor it returns 0 before changing zoom, pan or area.
int CVParam2D::DoTrueSize()
{
    RECT screen = {0, 0, 0, 0};
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (CWnd* view = relations != nullptr ? relations->GetWnd(dynamic_cast<IVRelationEntity*>(GetRoot()), 0) : nullptr)
        view->GetWindowRect(&screen);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint((screen.left + screen.right) / 2,
                                                                           (screen.top + screen.bottom) / 2)
                                             : nullptr;
    if (monitor == nullptr)
        return 0;
    double pitchX = 1.0, pitchY = 1.0;
    monitor->GetPixelPitch(&pitchX, &pitchY);
    // Image spacing over screen pitch is the number of screen pixels per column: 0.5 over 0.25
    // gives 2. Unlike in the other two modes, a zoom already set is replaced.
    if (pitchX > 0.0)
        m_zoom = m_spacingX / pitchX;
    else if (m_zoom == 0.0)
        DoFit(); // a monitor without a pitch: fitted rather than an infinite zoom
    const bool noArea = !m_gsps || (m_gsps->m_nDisplayedBRHCColumn == 0 && m_gsps->m_nDisplayedBRHCRow == 0);
    if (m_panX == 0 && m_panY == 0 && !noArea) {
        const RECT& area = m_displayedArea;
        m_panX = m_width / 2 - (area.left + area.right) / 2;
        m_panY = m_height / 2 - (area.top + area.bottom) / 2;
    }
    // Runs last, since it replaces the stored area that the pan was just derived from.
    CalcDisplayArea();
    return 2;
}

// The record's magnification serves as the zoom only while none is set, so a zoom chosen since
// PrepareDisplayArea survives repeated updates.
int CVParam2D::DoMagnify()
{
    if (m_zoom == 0.0)
        m_zoom = m_magnification;
    const bool noArea = !m_gsps || (m_gsps->m_nDisplayedBRHCColumn == 0 && m_gsps->m_nDisplayedBRHCRow == 0);
    if (m_panX == 0 && m_panY == 0 && !noArea) {
        const RECT& area = m_displayedArea;
        m_panX = m_width / 2 - (area.left + area.right) / 2;
        m_panY = m_height / 2 - (area.top + area.bottom) / 2;
    }
    return CalcDisplayArea();
}

// Fills the record for a frame and resets zoom and pan, so that the next UpdateDisplayArea chooses
// them afresh. The reset happens even for a null frame, which then returns 0 with the record
// untouched.
int CVParam2D::PrepareDisplayArea(CVDataFrameInfo* frame, _HP_2D hp)
{
    m_zoom = 0.0;
    m_panX = m_panY = 0;
    if (frame == nullptr)
        return 0;
    if (!m_gsps)
        m_gsps = std::make_unique<CXGSPSInfo>();
    CXGSPSInfo& ps = *m_gsps;
    // Zero corners mark that no area is stored, which the sizing methods test for.
    ps.m_nDisplayedTLHCColumn = ps.m_nDisplayedTLHCRow = 0;
    ps.m_nDisplayedBRHCColumn = ps.m_nDisplayedBRHCRow = 0;
    const CVPoint2D<double> spacing = frame->GetPixelSpace();
    ps.m_dColumnSpacing = spacing.x;
    ps.m_dRowSpacing = spacing.y;
    // Without a parent instance, the aspect ratio, flip and rotation already in the record remain.
    if (const CVDataInstanceInfo* instance = frame->GetParentInstance()) {
        instance->Identity().GetAspectRatio(ps.m_dAspectHorizontal, ps.m_dAspectVertical);
        // The record keeps a presentation state's order: the flip after the rotation.
        ps.m_nHorizontalFlip = instance->ViewState().GetOldFlip() != 0 ? 1 : 0;
        // Uses the flip stored just above. A view rotation of 90 with a flip is recorded as 270,
        // and UpdateDisplayArea turns it back into 90.
        ps.m_nRotation = vparam2dgeometry::ViewRotation(instance->ViewState().GetOldRotate(), ps.m_nHorizontalFlip);
    }
    // 0 selects fitting and -1 true size; any other value is a percentage, so 150 becomes a
    // magnification of 1.5.
    if (hp.zoomMode == 0) {
        ps.m_nSizeMode = 0;
    } else if (hp.zoomMode == -1) {
        ps.m_nSizeMode = 1;
    } else {
        ps.m_nSizeMode = 2;
        ps.m_dMagnification = hp.zoomMode / 100.0;
    }
    return 2;
}

// Works the other way round from CalcDisplayArea: it derives zoom and pan from the area already in
// m_displayedArea. The root's zoom is asked for first, and a value under 0.001 counts as unset.
int CVParam2D::CalcDisplayFactorWithArea()
{
    if (auto* root = dynamic_cast<IVParameter*>(GetRoot()))
        root->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DZoom, GetComponentID()), &m_zoom, nullptr);
    const RECT& area = m_displayedArea;
    const double aw = area.right - area.left, ah = area.bottom - area.top;
    // An empty area cannot be fitted; the zoom is kept rather than made infinite.
    if (m_zoom < 0.001 && aw != 0.0 && ah != 0.0) {
        const RECT view = GetViewRect();
        const double vw = view.right - view.left, vh = view.bottom - view.top;
        m_zoom = vparam2dgeometry::IsQuarterTurn(m_rotation) ? std::min(vw / ah, vh / aw) : std::min(vw / aw, vh / ah);
    }
    const int p = vparam2dgeometry::Trunc((m_width / 2 - (area.left + area.right) / 2) * m_zoom);
    // Rows count from the bottom here, so the sign is opposite to that in DoScaleToFit. With
    // height 100 and rows 50 to 100, the upper half, the result is (75 - 50) * 2 = 50 at zoom 2:
    // the picture moves down and centres that half.
    const int q = vparam2dgeometry::Trunc(((area.top + area.bottom) / 2 - m_height / 2) * m_zoom);
    const CPoint pan = ConvertPanOffsetImgToView(CPoint(p, q));
    m_panX = pan.x;
    m_panY = pan.y;
    return 2;
}

// Maps an image point to the bitmap of the displayed area, with y growing upward from the area's
// lower edge. The area must be the one CalcDisplayArea leaves, whose rows count from the bottom.
CPoint CVParam2D::ConvertImage2DIB(CPoint point)
{
    const RECT& area = m_displayedArea;
    const int aw = area.right - area.left, ah = area.bottom - area.top;
    // In a mirrored view the distance is taken from the right edge, which replaces a separate
    // flip.
    const double u = m_mirror != 0 ? area.right - point.x : point.x - area.left;
    const double v = (m_height - area.top) - point.y;
    // A turn by (360 - rotation) degrees, then shifted back into the area.
    const double angle = (360 - m_rotation) * 6.2831847 / 360.0;
    const double c = std::cos(angle), s = std::sin(angle);
    // The inputs are whole numbers and the turns are quarter turns, so rounding removes just the
    // residue of sine and cosine. At rotation 90, u = 10 and v = 20 give (20, -10), and an area
    // 100 wide shifts that to (20, 90).
    double x = std::round(u * c - v * s), y = std::round(u * s + v * c);
    switch (m_rotation) {
    case 90:
        y += aw;
        break;
    case 180:
        x += aw, y += ah;
        break;
    case 270:
        x += ah;
        break;
    default:
        break;
    }
    return CPoint(vparam2dgeometry::Trunc(x * m_zoom), vparam2dgeometry::Trunc(y * m_zoom));
}

// Gets the visible corners as if the picture were neither turned nor mirrored, by clearing both
// members, running CalcDisplayArea and putting everything back. The object is briefly in a false
// state, so nothing else may read it during the call.
void CVParam2D::ConvertSpatialTransform(CPoint& topLeft, CPoint& bottomRight)
{
    const int rotation = m_rotation, mirror = m_mirror;
    // This has to be a copy, not a reference as elsewhere, because CalcDisplayArea overwrites the
    // member that is restored below.
    const RECT area = m_displayedArea;
    m_rotation = 0;
    m_mirror = 0;
    CalcDisplayArea();
    // Converts rows counted from the bottom to rows counted from the top: with height 100, rows 35
    // to 85 become 15 to 65.
    topLeft = CPoint(m_displayedArea.left, m_height - m_displayedArea.bottom);
    bottomRight = CPoint(m_displayedArea.right, m_height - m_displayedArea.top);
    m_rotation = rotation;
    m_mirror = mirror != 0 ? 1 : 0;
    m_displayedArea = area;
    switch (rotation) {
    case 90:
        ++topLeft.x, ++bottomRight.y;
        break;
    case 180:
        ++bottomRight.x, ++bottomRight.y;
        break;
    case 270:
        ++topLeft.y, ++bottomRight.x;
        break;
    default:
        // For an unturned picture, edges from 0 become pixels counted from 1 with the last
        // included: 0 to 100 becomes 1 to 100, which UpdateDisplayArea reverses by subtracting 1.
        ++topLeft.x, ++topLeft.y;
        break;
    }
}

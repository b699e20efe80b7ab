// Reset, refit, write-back and copies of the image parameter.
#include "view2d/V2DParam.h"

#include "api/framework/ShutterParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/VParamShutter.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"

#include <algorithm>
#include <mutex>
#include <cmath>

namespace v2dparamreset {

bool IsQuarterTurn(int rotation)
{
    // Only the exact values count; -90 or 450 would be treated as no quarter turn.
    return rotation == 90 || rotation == 270;
}

} // namespace v2dparamreset

// Fits the shown area into the rectangle and stores the zoom and the pan that centre it. A null or
// empty rectangle, or an empty area, leaves the old zoom and pan in place, and the answer is 0 in
// each case.
int CV2DParam::SetPosition(RECT* rect, int flag)
{
    if (rect == nullptr)
        return 0;
    const double viewW = rect->right - rect->left;
    const double viewH = rect->bottom - rect->top;
    const double W = m_width;
    const double H = m_height;
    // An aspect of 0 on either axis drops both, and the pixels count as square.
    const bool plain = m_aspectX == 0.0 || m_aspectY == 0.0;
    const double ax = plain ? 1.0 : m_aspectX;
    const double ay = plain ? 1.0 : m_aspectY;
    const bool fitShutter = Get2DPropertyFitToShutter() != 0;
    RECT fit = m_shutterBounds;
    if (fitShutter) {
        fit = ShutterBounds();
        // Shutter bounds without width or height are replaced by the whole image, which then takes
        // the wholeFit path and uses the displayed area.
        if (fit.right - fit.left == 0 || fit.bottom - fit.top == 0)
            fit = RECT{0, 0, m_width, m_height};
    }
    const RECT& area = m_displayedArea;
    const bool wholeFit = fit.left == 0 && fit.top == 0 && fit.right == m_width && fit.bottom == m_height;
    const bool emptyFit = fit.right <= fit.left || fit.bottom <= fit.top;
    double left;
    double right;
    double top;
    double bottom;
    double rw;
    double rh;
    if (!fitShutter || emptyFit || wholeFit) {
        left = area.left;
        right = area.right;
        top = area.top;
        bottom = area.bottom;
        rw = std::min<double>(W, area.right - area.left) * ax;
        rh = std::min<double>(H, area.bottom - area.top) * ay;
    } else {
        left = std::max<double>(fit.left, area.left);
        right = std::min<double>(fit.right, area.right);
        // The shutter's rows are counted from the opposite edge to the area's. With H = 400, a fit
        // from 50 to 300 covers the area rows 100 to 350.
        top = std::max<double>(H - fit.bottom, area.top);
        bottom = std::min<double>(area.bottom, H - fit.top);
        rw = (right - left) * ax;
        rh = (bottom - top) * ay;
    }
    if (rw <= 0.0 || rh <= 0.0 || viewW <= 0.0 || viewH <= 0.0)
        return 0;
    const bool quarter = v2dparamreset::IsQuarterTurn(m_rotation);
    // The smaller ratio wins so that the area fits both ways: a view of 800 by 600 and an area of
    // 400 by 400 give 2.0 and 1.5, so the zoom is 1.5. After a quarter turn the view's sides
    // change places.
    const double zx = (quarter ? viewH : viewW) / rw;
    const double zy = (quarter ? viewW : viewH) / rh;
    const double zoom = std::min(zx, zy);
    // The pan brings the middle of the area to the middle of the view. With W = 400, an aspect of
    // 1 and a zoom of 2, an area from 200 to 400 gives (400 - 400 - 200) * 2 / 2 = -200. The
    // vertical term has the opposite sign.
    double px = ax * zoom * (W - right - left) / 2.0;
    double py = ay * zoom * (bottom + top - H) / 2.0;
    if (quarter)
        std::swap(px, py);
    const double sideW = quarter ? viewH : viewW;
    const double sideH = quarter ? viewW : viewH;
    const double mx = std::fabs(sideW - ax * zoom * (right - left)) / 2.0;
    const double my = std::fabs(sideH - ay * zoom * (bottom - top)) / 2.0;
    const double sx = ax * zoom;
    const double sy = ay * zoom;
    const bool straight = m_rotation == 0 || m_rotation == 180;
    // Only the axis with room to spare can take the margin, which is half of that room: 800 pixels
    // of view for 600 of image leave 100. After a quarter turn that axis is held in the other pan
    // value, as the two were swapped above. A pan of 0 stays 0.
    if ((straight || quarter) && zx != zy) {
        double& v = zx < zy ? (straight ? py : px) : (straight ? px : py);
        const double s = zx < zy ? (straight ? sy : sx) : (straight ? sx : sy);
        const double margin = zx < zy ? my : mx;
        const bool push = zx < zy ? (v < 0 || v / s + H - viewH / s > 0) : (v < 0 || v / s + W - viewW / s > 4);
        if (push)
            v += v > 0 ? margin : (v < 0 ? -margin : 0.0);
    }
    m_zoom = zoom;
    const int panX = static_cast<int>(px + 0.5);
    const int panY = static_cast<int>(py + 0.5);
    if (panX != m_panX || panY != m_panY) {
        m_panX = panX;
        m_panY = panY;
    }
    CalcDisplayArea();
    return 0;
}

IVParameter* CV2DParam::Duplicate()
{
    // The inner locks come before the parameter lock, as for a renderer that holds the pixels
    // and asks for another id: taken the other way round, the two threads wait for each other.
    const std::scoped_lock inner(m_pixelLock, m_maskLock, m_byteMaskLock);
    LockParam();
    // The copy starts with index 0 and takes its real position from the fields below. It is a
    // plain new object, so it belongs to the caller.
    auto* copy = new CV2DParam(0);
    DuplicateInto(*copy);
    copy->m_valid = m_valid;
    copy->m_imageReady = m_imageReady;
    copy->m_sliceIndex = m_sliceIndex;
    copy->m_frameIndex = m_frameIndex;
    copy->m_frameCount = m_frameCount;
    copy->m_deleted = m_deleted;
    copy->m_sopInstanceUID = m_sopInstanceUID;
    UnlockParam();
    return copy;
}

CVParameter& CV2DParam::operator=(const CVParameter& source)
{
    CVParam2D::operator=(source);
    // The source may be any parameter. One of another type, or the image itself, takes part in the
    // base assignment only.
    if (const auto* other = dynamic_cast<const CV2DParam*>(&source); other != nullptr && other != this) {
        m_valid = other->m_valid;
        m_selected = other->m_selected;
        m_sliceIndex = other->m_sliceIndex;
        m_sopInstanceUID = other->m_sopInstanceUID;
        m_duplicate = other->m_duplicate;
        m_shutterBounds = other->m_shutterBounds;
        if (other->m_duplicate != 0) {
            // A duplicate's pixels belong to its source; they are shared, never copied.
            auto* from = const_cast<CV2DParam*>(other);
            const std::lock_guard<std::recursive_mutex> theirs(from->m_pixelLock);
            const std::lock_guard<std::recursive_mutex> mine(m_pixelLock);
            m_pixels = from->m_pixels;
        }
    }
    return *this;
}

int CV2DParam::SetCommonImageAttribute(_IMAGE_COMMON& image)
{
    // The record is marked invalid at a zoom of 0 and its other fields stay untouched. SetPosition
    // stores a zoom only from sizes above 0, so a fitted image passes this test.
    if (m_zoom == 0.0) {
        image.valid = 0;
        return 2;
    }
    image.valid = 1;
    image.reserved1 = m_mirror;
    image.bytesPerPixel = m_bytesPerPixel;
    // The pointer is borrowed and takes no share in the buffer, so it holds only as long as this
    // image keeps its pixels.
    image.pixels = m_pixels.get();
    image.width = m_width;
    image.height = m_height;
    image.reserved2 = m_rotation;
    image.extra[0] = m_displayedArea.left;
    image.extra[1] = m_displayedArea.top;
    image.extra[2] = m_displayedArea.right;
    image.extra[3] = m_displayedArea.bottom;
    image.invert = m_inverse;
    m_windowing->SetCommonImageAttribute(image);
    image.text = m_annotationText;
    return 2;
}

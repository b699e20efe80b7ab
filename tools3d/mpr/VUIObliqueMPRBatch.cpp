// Batch making of the oblique tool: planes parallel to the cut line or turned about its centre,
// drawn around it, edited by wheel and vertical drag, and handed to the view's unit.
#include "mpr/VUIObliqueMPR.h"

#include "api/framework/BatchParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "mpr/MPRPointArray.h"
#include "mpr/MPRToolLookups.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>

namespace obliquemprbatch {

constexpr unsigned int kZoom = 10101;
constexpr unsigned int kCurrentImage = 10419;
constexpr unsigned short kParallelCursor = 2041;
constexpr unsigned short kRotatingCursor = 2040;

} // namespace obliquemprbatch

std::uint64_t CVUIObliqueMPR::ScoutId(int image)
{
    return CVParamIDGen::GenID(CString(), m_pView->GetFUIndex(), corbant::kBatchScout, image);
}

// Batch editing starts only from a double click on the centre handle while batch making is on for
// this view; other double clicks go on to the base. The hit test gets a copy of the point because
// it takes a writable pointer, and the base's version is named so that this class's override does
// not run.
int CVUIObliqueMPR::DClick(unsigned int flags, CPoint point)
{
    if (m_enabled == 0 || mpr::Is3DMPRShown() == 0 || IsValidToolAttribute() == 0 || mpr::ParamsOf(m_pView) == nullptr)
        return 0;
    POINT p = point;
    if (mpr::IsBatchOnFor(m_pView) != 0 && CVUIOblique::HitTest(&p) == kHitCentre) {
        EnterBatchEditing();
        m_hitPart = kHitNone;
        return 2;
    }
    return CVUIOblique::DClick(flags, point);
}

// The interval is kept as a real length, so it is turned into pixels at the view's zoom and then
// into a step along x and y by the line's angle. A failed conversion counts as 0 pixels, which
// leaves the planes on one centre instead of failing the call.
bool CVUIObliqueMPR::PlaneOffset(CVPoint3D<double>& offset)
{
    IVParameter* params = mpr::ParamsOf(m_pView);
    CVMeasureCalculator* calculator = mpr::Calculator();
    if (params == nullptr || calculator == nullptr)
        return false;
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(mpr::FUNameOf(m_pView), m_pView->GetFUIndex(), obliquemprbatch::kZoom, 0),
                     &zoom, nullptr);
    double pixels = 0.0;
    if (calculator->ConvertReal2Pixel(static_cast<unsigned int>(m_pView->GetRelationID()), GetParallelInterval(),
                                      &pixels, zoom) == 0)
        pixels = 0.0;
    offset = CVUIBatch::CalcCenterOffset(pixels, CVUIOblique::m_angle);
    // Callers cast centre plus k steps to int, which is undefined for NaN or infinity, so such a
    // step is refused here.
    return std::isfinite(offset.x) && std::isfinite(offset.y);
}

// Plane 0 is the cut line itself; the others lie k steps from its centre and are turned by k
// rotating intervals. The line is laid across the unscaled view and its ends are scaled
// afterwards, so a scout shows the same line as the view, only smaller.
void CVUIObliqueMPR::DrawPlane(CDC* dc, int k, const CVPoint3D<double>& offset, double scale, COLORREF colour)
{
    const CRect view = m_pView->GetPosition();
    const CPoint centre(static_cast<int>(m_centre.x + k * offset.x), static_cast<int>(m_centre.y + k * offset.y));
    POINT ends[2];
    LineAcross(centre, CVUIOblique::m_angle + k * GetRotatingInterval(), CSize(view.Width(), view.Height()), ends);
    CPen pen(PS_SOLID, m_penWidth, colour);
    // Declared after the pen, so it is destroyed first and the pen is no longer held by the scope
    // when it goes.
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    dc->MoveTo(static_cast<int>(ends[0].x * scale), static_cast<int>(ends[0].y * scale));
    dc->LineTo(static_cast<int>(ends[1].x * scale), static_cast<int>(ends[1].y * scale));
}

int CVUIObliqueMPR::DrawBatchLine(CDC* dc)
{
    CVPoint3D<double> offset;
    if (dc == nullptr || !PlaneOffset(offset))
        return 0;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_nBatchNumber; ++i) {
        // The integer division puts the cut line in the middle: 7 planes give k from -3 to 3, 6
        // give -3 to 2. DrawScoutPlane and MakeSamplePoint_Batch count the same way, and they must
        // agree for the line, the scout and the plane of one image to match.
        const int k = i - m_nBatchNumber / 2;
        DrawPlane(dc, k, offset, 1.0, k == 0 ? m_highlightColour : m_lineColour);
    }
    dc->SetBkMode(oldMode);
    return 1;
}

int CVUIObliqueMPR::DrawScoutPlane(CDC* dc, int image)
{
    CVPoint3D<double> offset;
    if (dc == nullptr || !PlaneOffset(offset))
        return 0;
    DrawPlane(dc, image - m_nBatchNumber / 2, offset, m_scoutScale, m_lineColour);
    return 1;
}

// A batch has either a parallel or a rotating interval to edit; a parallel interval above 0
// decides for the first. Returns 0 only without parameters, otherwise 2, even when nothing
// changed.
int CVUIObliqueMPR::OffsetBatchInterval(POINT* point)
{
    using namespace obliquemprbatch;
    IVParameter* params = mpr::ParamsOf(m_pView);
    if (params == nullptr)
        return 0;
    const bool parallel = GetParallelInterval() > 0.0;
    mpr::SetRootCursor(RootView(), parallel ? kParallelCursor : kRotatingCursor);
    int image = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, kCurrentImage, -1), &image, nullptr);
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), m_pView->GetFUIndex(), kZoom, image + GetComponentID()),
                     &zoom, nullptr);
    // Upward motion is positive because y grows downwards: 20 pixels up at zoom 1 give 2. The
    // rotating interval takes this number directly, the parallel one after conversion to a real
    // length.
    const double d = (m_lastPoint.y - point->y) * zoom / 10.0;
    if (d == 0.0)
        return 2;
    int changed = 0;
    if (parallel) {
        double real = 0.0;
        CVMeasureCalculator* calculator = mpr::Calculator();
        if (calculator != nullptr &&
            calculator->ConvertPixel2Real(static_cast<unsigned int>(m_pView->GetRelationID()), d, &real, zoom) != 0)
            changed = OffsetBatchParallelInterval(real);
    } else {
        changed = OffsetBatchRotatingInterval(d);
    }
    m_lastPoint = *point;
    // The root view is told only when the interval did change.
    if (changed != 0)
        if (CVView* root = RootView())
            root->UpdateBatchValue();
    return 2;
}

int CVUIObliqueMPR::MakeSamplePoint_Batch(double slabVoxels)
{
    using namespace obliquemprbatch;
    IVParameter* params = mpr::ParamsOf(m_pView);
    CVPoint3D<double> offset;
    if (params == nullptr || mpr::ConverterOf(m_pView) == nullptr || !PlaneOffset(offset))
        return 0;
    const CString fu = mpr::FUNameOf(m_pView);
    const int u = m_pView->GetFUIndex();
    int zero = 0;
    WriteBatchSlabs(params, fu, u, slabVoxels);
    for (int i = 0; i < m_nBatchNumber; ++i) {
        const int k = i - m_nBatchNumber / 2;
        // PlaneCorners takes whole pixels, so the shifted centre is rounded: two steps of 4.29
        // move it by 9.
        const CPoint centre(static_cast<int>(std::lround(m_centre.x + k * offset.x)),
                            static_cast<int>(std::lround(m_centre.y + k * offset.y)));
        // A plane that misses the image is the cleared plane, never one of fallback points.
        CVPoint3D<double> corners[3];
        // Only the turn against the cut line is passed, since CalcIntersectPt adds the line's own
        // angle; DrawPlane has to add it itself.
        if (!PlaneCorners(centre, k * GetRotatingInterval(), corners))
            corners[0] = corners[1] = corners[2] = CVPoint3D<double>(0.0, 0.0, 0.0);
        mpr::PointArray plane;
        for (const CVPoint3D<double>& c : corners)
            plane.Add(c);
        int one = 1;
        params->SetParam(CVParamIDGen::GenID(fu, u, corbant::kMPRBatchPlaneStart, GetComponentID()), &zero, nullptr);
        params->SetParam(CVParamIDGen::GenID(fu, u, corbant::kMPRBatchPlane, i), &plane.array, &one);
    }
    return 2;
}

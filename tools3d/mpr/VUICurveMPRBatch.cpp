// Batch making of the curved MPR tool: copies of the curve across it, edited by wheel and drag,
// each handed to the view's unit with its slab settings and a scout picture of the view with
// that copy drawn on it.
#include "mpr/VUICurveMPR.h"

#include "api/framework/BatchParamIds.h"
#include "api/framework/MPRParamIds.h"
#include "mpr/MPRPointArray.h"
#include "mpr/MPRToolLookups.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <vector>

namespace curvemprbatch {

constexpr unsigned int kZoom = 10101;
constexpr unsigned int kCurrentImage = 10419;
constexpr unsigned short kIntervalCursor = 2041;

} // namespace curvemprbatch

std::uint64_t CVUICurveMPR::ScoutId(int image)
{
    return CVParamIDGen::GenID(ViewFUName(), m_pView->GetFUIndex(), corbant::kBatchScout, image);
}

// The base works on a local copy of the last drag point, and whatever it leaves there is stored
// back, so the next move is measured from the point it chose.
int CVUICurveMPR::OffsetBatchInterval(POINT* point)
{
    CPoint last = m_lastDrag;
    const int result = CVUIMPRBatch::OffsetBatchInterval(point, last);
    m_lastDrag = last;
    return result;
}

// Gives the x and y pixel distance from one copy to the next at the view's present zoom: the
// interval becomes pixels first, then CalcCenterOffset gives it a direction. On false the caller's
// offset is left as it was. A curve without basis points gives a zero offset and still true, which
// puts the copies on top of each other.
bool CVUICurveMPR::CopyOffset(CVPoint3D<double>& offset)
{
    using namespace curvemprbatch;
    IVParameter* params = ViewParams();
    CVMeasureCalculator* calculator = mpr::Calculator();
    if (params == nullptr || calculator == nullptr)
        return false;
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(ViewFUName(), m_pView->GetFUIndex(), kZoom, 0), &zoom, nullptr);
    double pixels = 0.0;
    if (calculator->ConvertReal2Pixel(static_cast<unsigned int>(m_pView->GetRelationID()), GetParallelInterval(),
                                      &pixels, zoom) == 0)
        return false;
    offset = CalcCenterOffset(pixels);
    return true;
}

int CVUICurveMPR::DrawCopy(CDC* dc, int image, double scale, const CVPoint3D<double>& offset)
{
    mpr::PointArray sparse;
    if (m_curve.GetSparsePoint(&sparse.array) <= 0)
        return 0;
    // Integer division puts copy N/2 on the curve itself: 5 copies get k from -2 to 2, 4 copies
    // get -2 to 1.
    const int k = image - m_nBatchNumber / 2;
    std::vector<POINT> line;
    line.reserve(static_cast<std::size_t>(sparse.Size()));
    // The offset is added before scaling, so the gaps shrink with the curve on a scout. With x
    // 100, k -2, offset 7.5 and scale 0.5, (100 - 15) * 0.5 is 42.5, which the cast cuts to 42.
    for (INT_PTR j = 0; j < sparse.Size(); ++j)
        line.push_back(POINT{static_cast<LONG>((sparse.At(j).x + k * offset.x) * scale),
                             static_cast<LONG>((sparse.At(j).y + k * offset.y) * scale)});
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CPen pen(PS_SOLID, std::max(1, m_lineWidth), m_curveColour);
    // Declared after the pen, so it is destroyed before the pen whose handle it holds.
    const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
    dc->Polyline(line.data(), static_cast<int>(line.size()));
    dc->SetBkMode(oldMode);
    return 2;
}

int CVUICurveMPR::DrawBatchLine(CDC* dc)
{
    CVPoint3D<double> offset;
    if (dc == nullptr || !CopyOffset(offset) || m_curve.GetSparsePointCount() <= 0)
        return 0;
    for (int i = 0; i < m_nBatchNumber; ++i)
        DrawCopy(dc, i, 1.0, offset);
    return 1;
}

// Uses the same offset and copy number as DrawBatchLine, so the scout's line is the view's line
// for that image, reduced by m_scoutScale.
int CVUICurveMPR::DrawScoutPlane(CDC* dc, int image)
{
    CVPoint3D<double> offset;
    if (dc == nullptr || !CopyOffset(offset))
        return 0;
    return DrawCopy(dc, image, m_scoutScale, offset);
}

int CVUICurveMPR::MakeSamplePoint_Batch(double slabVoxels)
{
    using namespace curvemprbatch;
    IVParameter* params = ViewParams();
    CVPoint3D<double> offset;
    if (params == nullptr || Converter() == nullptr || m_curve.GetNumPoint() < 1 || !CopyOffset(offset))
        return 0;
    const CString fu = ViewFUName();
    const int u = m_pView->GetFUIndex();
    WriteBatchSlabs(params, fu, u, slabVoxels);
    for (int i = 0; i < m_nBatchNumber; ++i) {
        // Must stay the same formula as in DrawCopy, or image i would be cut along another line
        // than the one drawn for it.
        const int k = i - m_nBatchNumber / 2;
        // The shift is in view pixels and is added to the control points before they leave the
        // view, so z stays 0. For 5 copies, image 4 and offset (3, -4) it is (6, -8, 0).
        const CVPoint3D<double> shift(k * offset.x, k * offset.y, 0.0);
        WriteSamples(m_curve, CVParamIDGen::GenID(fu, u, corbant::kMPRDepthAxis, i), nullptr, CVParamIDGen::GenID(fu, u, corbant::kMPRBatchSamples, i),
                     &shift);
    }
    return 2;
}


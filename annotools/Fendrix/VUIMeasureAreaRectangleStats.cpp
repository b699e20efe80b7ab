// The rectangle's texts (area, statistics, length), its CSV export and its link to the
// time-intensity-curve manager.
#include "Fendrix/VUIMeasureAreaRectangle.h"

#include "Fendrix/MeasureGraph.h"
#include "Fendrix/VDlgROIHistogram.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VTICManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <memory>

// Falls back on the middles of the two corner window pixels, taken to image space, and replaces
// them with the kept image points only when those still belong to the current corners. The
// statistics, the export and the curve entry all get their corners here, so they agree on one
// outline.
void CVUIMeasureAreaRectangle::DrawnCorners(Point& a, Point& b) const
{
    a = m_manager->IP2VP(m_manager->PixelCentre(Point(m_corner.left, m_corner.top, 0)));
    b = m_manager->IP2VP(m_manager->PixelCentre(Point(m_corner.right, m_corner.bottom, 0)));
    // The image points kept (drawn, or read from a state) stand for the outline while the window
    // corners are theirs: the window's whole pixels would move it by up to a pixel at a zoom.
    if (m_image.size() < 2)
        return;
    const Point wa = m_manager->VP2IP(m_image[0]);
    const Point wb = m_manager->VP2IP(m_image[1]);
    // The casts cut the fraction, which turns a window position back into its whole pixel: a kept
    // point that lands at 120.5 gives 120 and matches a corner at 120. After a corner has moved to
    // 121 the comparison fails and the window corners are used. All four edges must match, so one
    // moved edge drops both kept points.
    const CRect kept(static_cast<int>(wa.x), static_cast<int>(wa.y), static_cast<int>(wb.x), static_cast<int>(wb.y));
    if (kept == m_corner) {
        a = m_image[0];
        b = m_image[1];
    }
}

CVRegionPixels CVUIMeasureAreaRectangle::DrawnPixels(bool elliptic) const
{
    Point a;
    Point b;
    DrawnCorners(a, b);
    return elliptic ? CVRegionPixels::Ellipse(a.x, a.y, b.x, b.y) : CVRegionPixels::Rectangle(a.x, a.y, b.x, b.y);
}

// The box comes from the rectangle through the corners even for a derived shape; such a shape
// narrows it through PixelRegion. Its bounds are inclusive: a single pixel has x0 equal to x1, and
// a box holding no pixel has x1 below x0 or y1 below y0.
CVROIStatistics::Box CVUIMeasureAreaRectangle::PixelBox() const
{
    const CVRegionPixels shape = DrawnPixels(false);
    return CVROIStatistics::Box{shape.Left(), shape.Top(), shape.Right(), shape.Bottom()};
}

std::unique_ptr<CVROIRegion> CVUIMeasureAreaRectangle::PixelRegion(const CVROIStatistics::Box& /*box*/) const
{
    return nullptr;
}

// Has three outcomes: an empty string when there is nothing to state, "error" when the box lies
// inside the image yet no pixel was counted, and otherwise the statistics text. m_stats is
// replaced only in the last case, so after the others it still holds the previous result.
CString CVUIMeasureAreaRectangle::GetAnalyzeValue()
{
    const CVROICellData cell = Cell();
    IVParameter* params = cell.Parameters();
    if (RootView() == nullptr || params == nullptr)
        return CString();
    // Volume views come with the 3D plug-ins; they count nothing here.
    if (!CVROICellData::IsFlatUnitName(cell.UnitName()))
        return CString();
    const CVROICellData::WaitCursor wait;
    const CVROIStatistics::Box box = PixelBox();
    const std::unique_ptr<CVROIRegion> region = PixelRegion(box);
    int index = 0;
    // Instance() fills index, which the lent pixels and the sign lookup below need, so it has to
    // run first.
    CVDataInstanceInfo* instance = cell.Instance(&index);
    CVROIStatistics stats;
    bool inside = false;
    {
        // The lent pixels live only inside this block; just the counts and the inside flag leave
        // it.
        CVROICellData::Lent lent(params, index);
        if (!CVROIStatistics::HasValues(lent.pixels))
            return CString();
        // The sign has to be set before counting, since it decides how the stored samples are
        // read.
        lent.pixels.isSigned = cell.SamplesSigned(index, instance);
        inside = CVROIStatistics::InsideImage(box, lent.pixels.width, lent.pixels.height);
        if (region)
            stats.Count(lent.pixels, box, lent.table, *region, true);
        else
            stats.Count(lent.pixels, box, lent.table, nullptr, nullptr, true);
    }
    // Tested before the instance check, so an empty region inside the image is reported even
    // without an instance. A zero count for a box that is not inside gives an empty string
    // instead.
    if (inside && stats.GetCount() == 0)
        return L"error";
    if (instance == nullptr || stats.GetCount() == 0)
        return CString();
    // Rescaling works on the local copy, so m_stats never holds values that are still to be
    // rescaled.
    cell.RescaleAsShown(stats, index, instance);
    m_stats = std::move(stats);
    return m_stats.Text();
}

// An override has to leave its results in m_measuredArea and m_measuredLength, because
// MeasureAreaAndLength reads them from there after the call.
void CVUIMeasureAreaRectangle::MeasureShape(CVMeasureCalculator& calculator, unsigned int relation, int image,
                                            CVVect4D corners[2], int flag, int& areaResult, int& lengthResult)
{
    areaResult = calculator.MeasureRectangleArea(relation, image, corners, &m_measuredArea, flag);
    lengthResult = calculator.MeasureRectangleLength(relation, image, corners, &m_measuredLength, flag);
}

// Returns 0 without touching the two lines, m_area or m_length when a needed object is absent or
// either result code is 0.
int CVUIMeasureAreaRectangle::MeasureAreaAndLength(CString& areaLine, CString& lengthLine)
{
    auto* calculator =
        static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = RootView();
    if (calculator == nullptr || root == nullptr || GetParent() == nullptr)
        return 0;
    const unsigned int relation = static_cast<unsigned int>(root->GetRelationID());
    const int image = GetParent()->GetComponentID();
    const Point a = m_manager->IP2VP(m_manager->PixelCentre(Point(m_corner.left, m_corner.top, 0)));
    const Point b = m_manager->IP2VP(m_manager->PixelCentre(Point(m_corner.right, m_corner.bottom, 0)));
    CVVect4D corners[2] = {CVVect4D(a.x, a.y, a.z), CVVect4D(b.x, b.y, b.z)};
    const int flag = m_caliFlag;
    int areaResult = 0;
    int lengthResult = 0;
    // Cleared first so that figures from an earlier measurement cannot pass for new ones.
    m_measuredArea = m_measuredLength = 0.0;
    MeasureShape(*calculator, relation, image, corners, flag, areaResult, lengthResult);
    double area = m_measuredArea;
    double length = m_measuredLength;
    if (areaResult == 0 || lengthResult == 0)
        return 0;
    if (flag == 0) {
        m_manager->ApplyMagFactor(&length);
        // The length's code picks the unit for both lines: 1 gives the manager's formatted units,
        // any other non-zero code gives points.
        if (lengthResult == 1) {
            areaLine = L"Area : " + m_manager->GetCobbangleMeasureUnit(area, 0);
            lengthLine = L"Length : " + m_manager->GetCobbangleMeasureUnit(length, 1);
        } else {
            areaLine.Format(L"Area : %.2fpt2", area);
            lengthLine.Format(L"Length : %.2fpt", length);
        }
    } else if (m_unitX == L"Cm" && m_unitY.IsEmpty()) {
        // The scale applies once per dimension, twice for the area, and 100 and 10 turn square
        // centimetres and centimetres into millimetre units. With f = 0.05, an area of 400 gives
        // 0.05 * 400 * 0.05 * 100 = 100, and a length of 80 gives 0.05 * 80 * 10 = 40.
        const double f = m_scaleX;
        areaLine = m_manager->GetCobbangleMeasureUnit(f * area * f * 100, 0);
        lengthLine = m_manager->GetCobbangleMeasureUnit(f * length * 10, 1);
    } else {
        areaLine.Format(L"Area : %.2fpt2", area);
        lengthLine.Format(L"Length : %.2fpt", length);
    }
    m_area = area;
    m_length = length;
    return 1;
}

// Flag 0 measures area and length afresh; any other value reuses the two stored lines and recounts
// only the statistics.
CString CVUIMeasureAreaRectangle::GetMeasureValue(int flag)
{
    if (GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr || m_manager == nullptr)
        return CString();
    if (flag == 0 && MeasureAreaAndLength(m_areaText, m_lengthText) == 0) {
        // Emptied so that a later call with a non-zero flag does not show lines from an earlier
        // shape.
        m_areaText.Empty();
        m_lengthText.Empty();
        return CString();
    }
    const CString block = GetAnalyzeValue();
    // The marker is returned alone, without the area and length lines, so a caller can compare the
    // whole text with it.
    if (block == L"error")
        return block;
    if (block.IsEmpty())
        return m_areaText + L"\n" + m_lengthText;
    return m_areaText + L"\n" + block + L"\n" + m_lengthText;
}

// Any unmet condition leaves the text empty, and SaveCSV is still called with it and supplies the
// return value.
int CVUIMeasureAreaRectangle::ExportCSV()
{
    const CVROICellData cell = Cell();
    IVParameter* params = cell.Parameters();
    CString text;
    if (RootView() != nullptr && params != nullptr && GetParent() != nullptr &&
        CVROICellData::IsFlatUnitName(cell.UnitName())) {
        const CVROIStatistics::Box box = PixelBox();
        const std::unique_ptr<CVROIRegion> region = PixelRegion(box);
        int index = 0;
        CVDataInstanceInfo* instance = cell.Instance(&index);
        CVROICellData::Lent lent(params, index);
        lent.pixels.isSigned = cell.SamplesSigned(index, instance);
        // The rescale is attached to the pixels before the text is built, because the export
        // writes single values; the statistics are rescaled after counting instead.
        cell.TakeStoredRescale(lent.pixels, index, instance);
        // A region inside the image that holds no pixel has nothing to export.
        if (box.x1 >= box.x0 && box.y1 >= box.y0)
            text = region ? CVROIStatistics::CSVText(m_text, lent.pixels, box, *region)
                          : CVROIStatistics::CSVText(m_text, lent.pixels, box, nullptr, nullptr);
    }
    return CVROIStatistics::SaveCSV(text, ClassName());
}

// ---- the curve link ----

int CVUIMeasureAreaRectangle::SetTICInfo()
{
    auto* curves = static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    if (curves == nullptr)
        return 1;
    auto entry = std::make_unique<_TIME_INTENSITY_CURVE>();
    entry->regionKind = m_type;
    entry->regionNumber = m_id;
    entry->studyKey = GetStudyKey();
    entry->seriesKey = GetSeriesKey();
    entry->instanceKey = GetInstKey();
    // The corners the statistics count from, so the curve's means are theirs.
    Point a;
    Point b;
    DrawnCorners(a, b);
    entry->firstCorner = {a.x, a.y, m_image[0].z, 1.0};
    entry->secondCorner = {b.x, b.y, m_image[1].z, 1.0};
    entry->ticKey = GetTICKey();
    // Ownership of the entry passes to the manager, so it must be complete before this call.
    curves->AddTICInfo(std::move(entry), 1);
    return 1;
}

void CVUIMeasureAreaRectangle::SetSelectedFlag()
{
    auto* curves = static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    if (curves == nullptr)
        return;
    const bool combined = IsCombine() != 0;
    // A combined view is looked up by study with an empty series key, any other by series with an
    // empty study key. The index found is handed on unchanged.
    const int index = curves->GetCurIndexforTICInfo(m_id, combined ? GetStudyKey() : CString(),
                                                    combined ? CString() : GetSeriesKey(), GetInstKey());
    curves->SetSelectedIndex(index);
}

// Shows the figures kept by the last successful measurement and does not measure again, so
// GetMeasureValue has to run first for them to match the current shape.
int CVUIMeasureAreaRectangle::DrawHistogram()
{
    return CVDlgROIHistogram::ShowFor(m_stats, m_area, m_length);
}

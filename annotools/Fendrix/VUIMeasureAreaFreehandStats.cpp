// The freehand region's texts (area, statistics, perimeter), its pixel scan under the winding
// rule, its CSV export, histogram and link to the time-intensity-curve manager.
#include "Fendrix/VUIMeasureAreaFreehand.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgROIHistogram.h"
#include "Fendrix/VROIRegion.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/TimeIntensityCurve.h"
#include "api/annotation/VTICManager.h"
#include "api/annotation/VTextBox.h"
#include "api/framework/IVParameter.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VMeasureCalculator.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The outline's image points, truncated, and the box of pixels the winding rule can count: the
// right and bottom edges stay out, so columns trunc(min x) .. trunc(max x) - 1.
std::vector<std::pair<int, int>> CVUIMeasureAreaFreehand::ImageVertices(CVROIStatistics::Box& box)
{
    std::vector<std::pair<int, int>> vertices;
    const int n = CVUIFreehand::m_line.GetNumPoint();
    if (m_manager == nullptr || n < 2) {
        box = CVROIStatistics::Box{};
        return vertices;
    }
    vertices.reserve(static_cast<std::size_t>(n));
    int x0 = std::numeric_limits<int>::max(), y0 = x0;
    int x1 = std::numeric_limits<int>::min(), y1 = x1;
    for (int i = 0; i < n; ++i) {
        const Point p = m_manager->IP2VP(CVUIFreehand::m_line.GetPointAt(i));
        const int x = static_cast<int>(p.x);
        const int y = static_cast<int>(p.y);
        vertices.emplace_back(x, y);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    box = CVROIStatistics::Box{x0, y0, x1 - 1, y1 - 1};
    return vertices;
}

CString CVUIMeasureAreaFreehand::GetAnalyzeValue2D(Point corners[2], double& fraction)
{
    fraction = 0.0;
    const CVROICellData cell = Cell();
    IVParameter* params = cell.Parameters();
    if (RootView() == nullptr || params == nullptr)
        return CString();
    CVROIStatistics::Box box;
    const std::vector<std::pair<int, int>> vertices = ImageVertices(box);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < CVUIFreehand::m_line.GetNumPoint(); ++i) {
        const Point p = m_manager->IP2VP(CVUIFreehand::m_line.GetPointAt(i));
        minX = i == 0 ? p.x : std::min(minX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    corners[0] = Point(minX, minY, 0);
    corners[1] = Point(maxX, maxY, 0);
    int index = 0;
    CVDataInstanceInfo* instance = cell.Instance(&index);
    CVROIStatistics stats;
    {
        CVROICellData::Lent lent(params, index);
        if (!CVROIStatistics::HasValues(lent.pixels) || vertices.size() < 2)
            return CString();
        const CVROICellData::WaitCursor wait;
        lent.pixels.isSigned = cell.SamplesSigned(index, instance);
        const CVROIRegion region = CVROIRegion::Polygon(vertices);
        // The share of the box inside the outline counts every region pixel, on the image or
        // not; the statistics count only the pixels read.
        const long long boxPixels =
            static_cast<long long>(box.x1 - box.x0 + 1) * static_cast<long long>(box.y1 - box.y0 + 1);
        if (box.x1 >= box.x0 && box.y1 >= box.y0)
            fraction = static_cast<double>(region.CountIn(box.x0, box.y0, box.x1, box.y1)) / static_cast<double>(boxPixels);
        stats.Count(lent.pixels, box, lent.table, region, true);
    }
    if (instance == nullptr || stats.GetCount() == 0)
        return CString();
    cell.RescaleAsShown(stats, index, instance);
    m_stats = std::move(stats);
    return m_stats.Text();
}

CString CVUIMeasureAreaFreehand::GetAnalyzeValue(Point corners[2], double& fraction)
{
    // Volume views count voxels through the 3D units; this build counts image pixels only.
    if (!CVROICellData::IsFlatUnitName(Cell().UnitName())) {
        fraction = 0.0;
        corners[0] = corners[1] = Point(0, 0, 0);
        return CString();
    }
    return GetAnalyzeValue2D(corners, fraction);
}

int CVUIMeasureAreaFreehand::MeasureLength(double& length)
{
    length = 0.0;
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = RootView();
    if (calculator == nullptr || root == nullptr || GetParent() == nullptr || m_manager == nullptr)
        return 0;
    const int n = CVUIFreehand::m_line.GetNumPoint();
    if (n < 2)
        return 1;
    int result = 1;
    Point previous = m_manager->IP2VP(CVUIFreehand::m_line.GetPointAt(0));
    for (int i = 1; i < n; ++i) {
        const Point p = m_manager->IP2VP(CVUIFreehand::m_line.GetPointAt(i));
        CVPoint3D<double> segment[2] = {previous, p};
        double d = 0.0;
        result = calculator->MeasureLine(static_cast<unsigned int>(root->GetRelationID()),
                                         GetParent()->GetComponentID(), segment, &d, m_caliFlag);
        if (result == 0)
            return 0;
        length += d;
        previous = p;
    }
    return result;
}

void CVUIMeasureAreaFreehand::FormLines(double area, double length, int lengthResult)
{
    if (m_caliFlag != 0 && m_unitX == L"Cm" && m_unitY.IsEmpty()) {
        const double s = m_scaleX;
        m_areaText = m_manager->GetCobbangleMeasureUnit(area * s * s * 100, 0);
        m_lengthText = m_manager->GetCobbangleMeasureUnit(s * length * 10, 1);
    } else if (m_caliFlag == 0 && lengthResult == 1) {
        m_areaText = L"Area : " + m_manager->GetCobbangleMeasureUnit(area, 0);
        m_lengthText = L"Length : " + m_manager->GetCobbangleMeasureUnit(length, 1);
    } else {
        m_areaText.Format(L"Area : %.2fpt2", area);
        m_lengthText.Format(L"Length : %.0fpt", length);
    }
}

// The bounding box's area (a) times the share, and the perimeter, magnified as shown without a
// calibration region. 0 when the calculator is missing or fails.
int CVUIMeasureAreaFreehand::MeasureAreaAndLength(double& area, double& length, int& lengthResult)
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = RootView();
    if (calculator == nullptr || root == nullptr || GetParent() == nullptr || m_manager == nullptr)
        return 0;
    Point corners[2];
    double fraction = 0.0;
    const CString block = GetAnalyzeValue(corners, fraction);
    CVVect4D box[2] = {CVVect4D(corners[0].x, corners[0].y, corners[0].z),
                       CVVect4D(corners[1].x, corners[1].y, corners[1].z)};
    double a = 0.0;
    if (calculator->MeasureRectangleArea(static_cast<unsigned int>(root->GetRelationID()),
                                         GetParent()->GetComponentID(), box, &a, m_caliFlag) == 0)
        return 0;
    lengthResult = MeasureLength(length);
    if (m_caliFlag == 0)
        m_manager->ApplyMagFactor(&length);
    area = a * fraction;
    FormLines(area, length, lengthResult);
    m_workingBlock = block;
    return 1;
}

CPoint CVUIMeasureAreaFreehand::CreatedBoxAnchor() const
{
    const int n = CVUIFreehand::m_line.GetNumPoint();
    const Point a = CVUIFreehand::m_line.GetPointAt(0);
    const Point b = CVUIFreehand::m_line.GetPointAt(n >= 2 ? n - 2 : 0);
    Point at(std::max(a.x, b.x), std::max(a.y, b.y), 0);
    if (a.x == b.x || (a.x > b.x && a.y == b.y))
        at = b;
    const int r = static_cast<int>(3 * m_ratio);
    return CPoint(static_cast<int>(at.x) + r, static_cast<int>(at.y) + r);
}

int CVUIMeasureAreaFreehand::CreateTextBox()
{
    m_textBoxObject.reset();
    if (GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr || m_manager == nullptr ||
        CVUIFreehand::m_line.GetNumPoint() < 2)
        return 0;
    double area = 0.0;
    double length = 0.0;
    int lengthResult = 0;
    if (MeasureAreaAndLength(area, length, lengthResult) == 0)
        return 0;
    const CString& block = m_workingBlock;
    CString text = block.IsEmpty() ? m_areaText + L"\n" + m_lengthText : m_areaText + L"\n" + block + L"\n" + m_lengthText;
    if (!m_shownText.IsEmpty())
        text = m_shownText;
    else
        m_shownText = text;
    m_area = area;
    m_length = length;
    auto* parent = dynamic_cast<CVUIComponent*>(GetParent());
    m_textBoxObject = std::make_unique<CVTextBox>(m_manager->GetParentView(),
                                                  parent != nullptr ? parent->GetComponentID() : 0, this);
    if (m_anchorStored == 0)
        m_anchor = m_movingAnchor = CreatedBoxAnchor();
    m_textBoxObject->SetValue(m_anchor, text);
    return 2;
}

void CVUIMeasureAreaFreehand::ReCalculateMeasure(int flag)
{
    if (GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr || m_manager == nullptr)
        return;
    CString block;
    if (m_caliFlag != 0 && flag != 0) {
        // A calibrated outline only moved: its area and perimeter stand.
        Point corners[2];
        double fraction = 0.0;
        block = GetAnalyzeValue(corners, fraction);
    } else {
        double area = 0.0;
        double length = 0.0;
        int lengthResult = 0;
        if (MeasureAreaAndLength(area, length, lengthResult) == 0)
            return;
        block = m_workingBlock;
        m_area = area;
        m_length = length;
    }
    const CString text =
        block.IsEmpty() ? m_areaText + L"\n" + m_lengthText : m_areaText + L"\n" + block + L"\n" + m_lengthText;
    if (m_textBoxObject)
        m_textBoxObject->SetText(text);
    m_shownText = text;
}

int CVUIMeasureAreaFreehand::ExportCSV()
{
    const CVROICellData cell = Cell();
    IVParameter* params = cell.Parameters();
    CString text;
    bool failed = RootView() == nullptr || params == nullptr;
    if (!failed && CVUIFreehand::m_line.GetNumPoint() >= 2 && CVROICellData::IsFlatUnitName(cell.UnitName())) {
        CVROIStatistics::Box box;
        const std::vector<std::pair<int, int>> vertices = ImageVertices(box);
        int index = 0;
        CVDataInstanceInfo* instance = cell.Instance(&index);
        CVROICellData::Lent lent(params, index);
        lent.pixels.isSigned = cell.SamplesSigned(index, instance);
        cell.TakeStoredRescale(lent.pixels, index, instance);
        const CVROICellData::WaitCursor wait;
        text = CVROIStatistics::CSVText(m_shownText, lent.pixels, box, CVROIRegion::Polygon(vertices));
    }
    return CVROIStatistics::SaveCSV(text, L"CVUIMeasureAreaFreehand");
}

int CVUIMeasureAreaFreehand::DrawHistogram()
{
    return CVDlgROIHistogram::ShowFor(m_stats, m_area, m_length);
}

int CVUIMeasureAreaFreehand::SetTICInfo()
{
    auto* curves = static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    if (curves == nullptr)
        return 1;
    const CVROICellData cell = Cell();
    auto entry = std::make_unique<_TIME_INTENSITY_CURVE>();
    entry->regionKind = m_type;
    entry->regionNumber = m_id;
    entry->studyKey = cell.StudyKey();
    entry->seriesKey = cell.SeriesKey();
    entry->instanceKey = cell.InstanceKey();
    for (int i = 0; i < m_imageOutline.GetNumPoint(); ++i) {
        const Point p = m_imageOutline.GetPointAt(i);
        entry->outline.push_back({p.x, p.y});
    }
    entry->ticKey = cell.TICKey();
    curves->AddTICInfo(std::move(entry), 1);
    return 1;
}

void CVUIMeasureAreaFreehand::SetSelectedFlag()
{
    auto* curves = static_cast<IVTICManager*>(GetViewerObjectUI1(corbant::kViewerTICManager));
    if (curves == nullptr)
        return;
    const CVROICellData cell = Cell();
    const bool combined = cell.IsCombine() != 0;
    const int index = curves->GetCurIndexforTICInfo(m_id, combined ? cell.StudyKey() : CString(),
                                                    combined ? CString() : cell.SeriesKey(), cell.InstanceKey());
    curves->SetSelectedIndex(index);
}

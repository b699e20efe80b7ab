// The profile's samples, figures, texts, export and drawing.
#include "Fendrix/VUIMeasureProfile.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgMeasureProfile.h"
#include "Fendrix/VROICellData.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowingParamIds.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VRenderer.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Pen.h"

#include <algorithm>
#include <cmath>

namespace vuimeasureprofilesampling {

using Point = CVPoint3D<double>;

int StoredAt(const CVROIStatistics::Pixels& pixels, int x, int y)
{
    return CVROIStatistics::StoredValue(pixels, x, y);
}

// Turns a stored value into an index into the display table: with a start of -1024 the value 0
// reads entry 1024. Values below the table take its first entry and values above it the last.
// Without a table the offset itself serves as the level.
int LevelOf(const CVROIStatistics::Table& table, int value)
{
    const int offset = value - table.start;
    if (table.levels == nullptr)
        return offset;
    // An empty table would give the clamp an upper bound below its lower one, which std::clamp
    // does not allow.
    if (table.size <= 0)
        return 0;
    return table.levels[std::clamp(offset, 0, table.size - 1)];
}

CString EndText(const Point& p)
{
    CString text;
    // The casts cut towards zero, the way SampleLine picks its pixels, so 12.9 is shown as 12.
    text.Format(L"(%d, %d)", static_cast<int>(p.x), static_cast<int>(p.y));
    return text;
}

CVDataFrameInfo* FrameAt(CVView* root, int index)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    auto* unit =
        relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    // A negative index is refused before the cast, which would turn -1 into the largest unsigned
    // number.
    return unit != nullptr && index >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
}

void Segment(CDC* dc, double x0, double y0, double x1, double y1)
{
    // GDI takes whole coordinates, and LineTo leaves out the last pixel of the segment.
    dc->MoveTo(static_cast<int>(x0), static_cast<int>(y0));
    dc->LineTo(static_cast<int>(x1), static_cast<int>(y1));
}

} // namespace vuimeasureprofilesampling

// Walks from start in steps of one pixel along the unit direction. From (0, 0) to (3, 4) the
// length is 5 and the direction (0.6, 0.8), which gives five samples at t = 0 to 4; t = 3 falls on
// (1.8, 2.4) and reads pixel (1, 2). The end point itself is not sampled here, as t stays below
// the length.
std::vector<CVUIMeasureProfile::Sample> CVUIMeasureProfile::SampleLine(const CVROIStatistics::Pixels& pixels,
                                                                       const CVROIStatistics::Table& table,
                                                                       const Point& start, const Point& end,
                                                                       bool wholeSteps)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // A length of 4.5 gives 4 samples with whole steps and 5 without, because t = 4 is still below
    // 4.5. The lower bound of 1 makes coincident ends yield the one pixel they lie on.
    const double n = std::max(1.0, wholeSteps ? std::trunc(length) : length);
    // Coincident ends have no direction; zero avoids the division and keeps the only sample at the
    // start.
    const double ux = length > 0 ? dx / length : 0.0;
    const double uy = length > 0 ? dy / length : 0.0;
    std::vector<Sample> samples;
    samples.reserve(static_cast<size_t>(n) + 1);
    for (int t = 0; t < n; ++t) {
        const double fx = start.x + t * ux;
        const double fy = start.y + t * uy;
        Sample sample;
        // Far outside points are not truncated into an int's range.
        if (!(fx >= 0 && fy >= 0 && fx < pixels.width && fy < pixels.height) || !CVROIStatistics::HasValues(pixels)) {
            // An outside sample keeps its place in the list, so an index still tells the distance
            // from the start. The flag is what excludes it later, since -1024 may also be a real
            // stored value. A coordinate that is not a number ends up here as well, because it
            // fails the comparisons inside the negation.
            sample.value = kOutside;
            sample.outside = true;
        } else {
            sample.value = vuimeasureprofilesampling::StoredAt(pixels, static_cast<int>(fx), static_cast<int>(fy));
        }
        sample.level = vuimeasureprofilesampling::LevelOf(table, sample.value);
        samples.push_back(sample);
    }
    return samples;
}

CVUIMeasureProfile::Statistics CVUIMeasureProfile::StatisticsOf(const std::vector<Sample>& samples)
{
    Statistics stats;
    // The sum is wider than int, so a long line of large values does not overflow it.
    long long sum = 0;
    for (const Sample& sample : samples) {
        if (sample.outside)
            continue;
        // The first inside sample sets both bounds. Starting from the initial 0 would report a
        // minimum of 0 for the values 40 and 60.
        if (stats.counted == 0) {
            stats.minimum = stats.maximum = sample.value;
        } else {
            stats.minimum = std::min(stats.minimum, sample.value);
            stats.maximum = std::max(stats.maximum, sample.value);
        }
        sum += sample.value;
        ++stats.counted;
    }
    // The cast cuts towards zero: 10 and 11 give 10, -10 and -11 give -10. The count is checked
    // first, as a line wholly outside the image leaves nothing to divide by.
    stats.mean = stats.counted > 0 ? static_cast<int>(static_cast<double>(sum) / stats.counted) : 0;
    return stats;
}

CString CVUIMeasureProfile::ProfileCSV(const CString& distance, const CString& start, const CString& end,
                                       const Statistics& stats, const std::vector<Sample>& samples)
{
    CString startText = start;
    CString endText = end;
    // The end texts look like "(12, 40)"; their comma would split them over two cells of the file.
    startText.Replace(L",", L" ");
    endText.Replace(L",", L" ");
    CString text = L"Export profile infomation\n\n";
    CString figures;
    // The leading comma leaves the first column empty, so names and values line up in the second
    // and third.
    figures.Format(L",Distance,%s\n,Start point,%s\n,End point,%s\n,Min,%d\n,Max,%d\n,Mean,%d\n\n",
                   distance.GetString(), startText.GetString(), endText.GetString(), stats.minimum, stats.maximum,
                   stats.mean);
    text += figures;
    text += L",#,Value\n";
    for (size_t i = 0; i < samples.size(); ++i) {
        CString row;
        // Samples outside the image are written too, as -1024, which keeps the row numbers in step
        // with the positions on the line.
        row.Format(L",%d,%d\n", static_cast<int>(i), samples[i].value);
        text += row;
    }
    return text;
}

// Writes the length in the form the calibration state calls for: without calibration one measured
// length or one in points, with it one scaled length or a pair of them. A result of 0 gives an
// empty text.
CString CVUIMeasureProfile::DistanceText(const Point& start, const Point& end, int& result)
{
    double length = 0.0;
    result = MeasureImageLine(start, end, length, m_caliFlag);
    CString text;
    if (result == 0)
        return text;
    if (m_caliFlag == 0) {
        m_manager->ApplyMagFactor(&length);
        if (result == 1)
            text.Format(L"%s(Real)", m_manager->GetCobbangleMeasureUnit(length, 1).GetString());
        else
            text.Format(L"%.2fpt", length);
        return text;
    }
    // With no second unit and no second scale, one factor holds for the whole line: a length of 10
    // at a scale of 0.5 reads 5.00 and the unit.
    if (m_unitY.IsEmpty() && m_scaleY == 0.0F) {
        text.Format(L"%.2f%s", length * m_scaleX, m_unitX.GetString());
        return text;
    }
    // The two directions have scales of their own here, so a slanted length has no single unit.
    // The horizontal and the vertical part are measured apart: 100 across at 0.01 and 50 down at
    // 0.1 read 1.00 and 5.00 in their units. The result handed back stays that of the full line.
    double across = 0.0;
    double down = 0.0;
    MeasureImageLine(start, Point(end.x, start.y, 0), across, m_caliFlag);
    MeasureImageLine(start, Point(start.x, end.y, 0), down, m_caliFlag);
    text.Format(L"%.2f%s, %.2f%s", across * m_scaleX, m_unitX.GetString(), down * m_scaleY, m_unitY.GetString());
    return text;
}

// Rebuilds samples, texts and figures from m_points. The early returns all come before the first
// of these is written, so a failed run keeps the previous profile and opens no dialog.
void CVUIMeasureProfile::CalculateProfile(int showDialog)
{
    CVView* root = RootView();
    if (root == nullptr || GetParent() == nullptr || m_manager == nullptr ||
        GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr)
        return;
    const CVROICellData cell(root, m_manager);
    IVParameter* params = cell.Parameters();
    int index = 0;
    CVDataInstanceInfo* instance = cell.Instance(&index);
    if (params == nullptr || instance == nullptr)
        return;
    // m_points holds window positions from the mouse, while the samples are read at image pixels.
    Point start = m_manager->IP2VP(Point(m_points[0].x, m_points[0].y, 0));
    Point end = m_manager->IP2VP(Point(m_points[1].x, m_points[1].y, 0));
    // Here the ends are rounded to whole image pixels, 12.4 to 12 and 12.6 to 13. The samples of a
    // flat image, its end texts and the distance then all start from the same rounded ends.
    if (m_manager->GetSaveOption() != 0)
        for (Point* p : {&start, &end})
            *p = Point(std::trunc(p->x + 0.5), std::trunc(p->y + 0.5), std::trunc(p->z + 0.5));
    if (CVROICellData::IsFlatUnitName(cell.UnitName())) {
        // Lives until the end of this branch, past the last read of its pixels and table; the
        // samples hold plain copies.
        CVROICellData::Lent lent(params, index);
        if (lent.pixels.data == nullptr)
            return;
        // Has to be set before the sampling, because the same bits give different values: the
        // 16-bit pattern 0xFFFF is -1 when signed and 65535 when not.
        lent.pixels.isSigned = cell.SamplesSigned(index, instance);
        m_samples = SampleLine(lent.pixels, lent.table, start, end);
        const CVDataFrameInfo* frame = vuimeasureprofilesampling::FrameAt(root, index);
        // Value and level are converted by the frame's rescale line: with slope 2 and intercept
        // -1024 a stored 100 becomes -824. Outside samples are passed over so that they keep
        // -1024.
        if (instance->GetPostProcessMLUTImage() != 0 && frame != nullptr) {
            const double slope = frame->GetRescaleSlope();
            const double intercept = frame->GetRescaleIntercept();
            for (Sample& sample : m_samples) {
                if (sample.outside)
                    continue;
                sample.value = static_cast<int>(sample.value * slope + intercept);
                sample.level = static_cast<int>(sample.level * slope + intercept);
            }
        }
        m_startText = vuimeasureprofilesampling::EndText(start);
        m_endText = vuimeasureprofilesampling::EndText(end);
    } else if (cell.UnitName() == L"MPR") {
        // The slice sampler maps the ends by its own matrix and sets their texts itself; start and
        // end from above then serve only the distance.
        if (!SampleSlice(params, index))
            return;
    } else {
        m_startText.Empty();
        m_endText.Empty();
    }
    m_distance = DistanceText(start, end, m_measureResult);
    // Taken after the rescaling, so minimum, maximum and mean are in the same units as the samples
    // shown.
    m_stats = StatisticsOf(m_samples);
    // Comes last, as the dialog is filled from the members set above.
    if (showDialog != 0)
        ShowDialog();
}

// Builds a pixel and table description around the renderer's slice, so that SampleLine can read it
// like a flat image. Samples and end texts are written only after the slice has proved usable.
bool CVUIMeasureProfile::SampleSlice(IVParameter* params, int index)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = RootView();
    CVRenderer* engine = relations != nullptr && root != nullptr ? relations->GetEngine(root, 0) : nullptr;
    CSize size(0, 0);
    const short* slice = engine != nullptr ? engine->GetRawImage(&size) : nullptr;
    if (slice == nullptr || size.cx <= 0 || size.cy <= 0)
        return false;
    const int fu = root->GetFUIndex();
    int length = 0;
    int offset = 0;
    params->GetParam(CVParamIDGen::GenID(L"MPR", fu, corbant::kWindowTableSize, index), &length, nullptr);
    params->GetParam(CVParamIDGen::GenID(L"MPR", fu, corbant::kWindowZeroIndex, index), &offset, nullptr);
    std::vector<unsigned char> levels;
    if (length > 0) {
        // The buffer gets its full length before the parameter is copied into it. If the read
        // fails it is emptied again, which leaves the table pointer null and lets LevelOf fall
        // back to the plain offset.
        levels.assign(static_cast<size_t>(length), 0);
        if (params->GetParam(CVParamIDGen::GenID(L"MPR", fu, corbant::kWindowTable, index), levels.data(), nullptr) <=
            0)
            levels.clear();
    }
    CVMatrix4D matrix;
    params->GetParam(CVParamIDGen::GenID(L"MPR", fu, corbant::kImage2DRawToView, index), &matrix, nullptr);
    // The stored matrix leads from the slice to the view; the points come from the window and need
    // the way back.
    const CVMatrix4D inverse = matrix.Inverse();
    const Point start = inverse * Point(m_points[0].x, m_points[0].y, 0);
    const Point end = inverse * Point(m_points[1].x, m_points[1].y, 0);
    CVROIStatistics::Pixels pixels;
    // The renderer hands out shorts, hence two signed bytes per pixel. The description only
    // borrows that memory and is gone when this method returns.
    pixels.bytesPerPixel = 2;
    pixels.isSigned = 1;
    pixels.data = slice;
    pixels.width = size.cx;
    pixels.height = size.cy;
    CVROIStatistics::Table table;
    table.levels = levels.empty() ? nullptr : levels.data();
    table.size = static_cast<int>(levels.size());
    // The start is negative whichever sign the zero index carries: for 1024 or -1024 it is -1024,
    // so the value 0 reads entry 1024.
    table.start = -std::abs(offset);
    m_samples = SampleLine(pixels, table, start, end, true);
    m_startText = vuimeasureprofilesampling::EndText(start);
    m_endText = vuimeasureprofilesampling::EndText(end);
    return true;
}

void CVUIMeasureProfile::ShowDialog()
{
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(m_samples.size());
    for (const Sample& sample : m_samples)
        pairs.emplace_back(sample.value, sample.level);
    const std::vector<measuregraph::Sample> bars = measuregraph::SamplesOf(pairs);
    // The dialog takes pointers into bars, so bars must neither change nor go out of scope before
    // DoModal returns.
    std::vector<const measuregraph::Sample*> items;
    items.reserve(bars.size());
    for (const measuregraph::Sample& bar : bars)
        items.push_back(&bar);
    CVDlgMeasureProfile dialog(this, nullptr);
    dialog.SetProfileInfo(m_distance, m_stats.minimum, m_stats.maximum, m_stats.mean, m_startText, m_endText, items);
    dialog.DoModal();
    // While the dialog is open SelectPoint marks the sample under the pointer; once it is closed
    // the line is drawn without a mark.
    m_selected = -1;
}

int CVUIMeasureProfile::ExportProfile()
{
    if (RootView() == nullptr || GetParent() == nullptr)
        return CVROIStatistics::SaveCSV(CString(), L"CVUIMeasureProfile");
    // Writes the profile as last calculated; nothing is sampled anew for the export.
    return CVROIStatistics::SaveCSV(ProfileCSV(m_distance, m_startText, m_endText, m_stats, m_samples),
                                    L"CVUIMeasureProfile");
}

// ---- drawing ----

bool CVUIMeasureProfile::TriangleAt(const Point& p, const Point& q, double size, POINT corners[3])
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Below one pixel the direction means little, and at zero length the division would fail.
    if (length < 1)
        return false;
    const double ux = dx / length;
    const double uy = dy / length;
    // u x (0, 0, -1), already of unit length.
    const double nx = -uy;
    const double ny = ux;
    // The base's middle lies size pixels from the tip towards q, and its corners half of size to
    // either side. For p (0, 0), q (100, 0) and size 8 the corners are (0, 0), (8, 4) and (8, -4).
    const double bx = p.x + size * ux;
    const double by = p.y + size * uy;
    corners[0] = POINT{static_cast<LONG>(p.x), static_cast<LONG>(p.y)};
    corners[1] = POINT{static_cast<LONG>(bx + size / 2 * nx), static_cast<LONG>(by + size / 2 * ny)};
    corners[2] = POINT{static_cast<LONG>(bx - size / 2 * nx), static_cast<LONG>(by - size / 2 * ny)};
    return true;
}

void CVUIMeasureProfile::DrawTriangles(CDC* dc, int offset, COLORREF colour)
{
    const Point& s = m_points[0];
    const Point& e = m_points[1];
    // Both extents must be short for the triangles to be dropped: at ratio 1 a line of 11 by 11
    // gets none, while one of 12 by 0 does. On shorter lines the two, each about 8 pixels long
    // plus the line width, would run into each other.
    if (std::fabs(s.x - e.x) < 12 * m_ratio && std::fabs(s.y - e.y) < 12 * m_ratio)
        return;
    const double size = m_line.width + static_cast<int>(8 * m_ratio);
    dc->SetPolyFillMode(WINDING);
    for (int end = 0; end < 2; ++end) {
        POINT corners[3];
        // Swapping the two ends turns the second triangle round, so both bases face the middle of
        // the line.
        if (!TriangleAt(m_points[static_cast<size_t>(end)], m_points[static_cast<size_t>(1 - end)], size, corners))
            return;
        // The black copy goes down first, shifted by offset in both directions, and the coloured
        // triangle covers all but its edge.
        if (offset != 0) {
            POINT shadow[3];
            for (int i = 0; i < 3; ++i)
                shadow[i] = POINT{corners[i].x + offset, corners[i].y + offset};
            CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
            CBrush brush(RGB(0, 0, 0));
            CPen* oldPen = dc->SelectObject(&pen);
            CBrush* oldBrush = dc->SelectObject(&brush);
            dc->Polygon(shadow, 3);
            dc->SelectObject(oldBrush);
            dc->SelectObject(oldPen);
        }
        CPen pen(PS_SOLID, 1, colour);
        CBrush brush(colour);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Polygon(corners, 3);
        // The former objects go back before the local pen and brush are destroyed, since GDI does
        // not properly delete an object still selected into a device context.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
}

void CVUIMeasureProfile::DrawSelectedSample(CDC* dc)
{
    // The index is checked against the present samples, as a recalculation can leave fewer of them
    // than when the mark was set.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_samples.size()) || m_manager == nullptr)
        return;
    const Point a = m_manager->IP2VP(Point(m_points[0].x, m_points[0].y, 0));
    const Point b = m_manager->IP2VP(Point(m_points[1].x, m_points[1].y, 0));
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Samples lie one image pixel apart, so the position is worked out in image space and then
    // mapped to the window. Sample 25 on a line of length 100 sits a quarter of the way along,
    // whatever the zoom.
    const double step = length > 0 ? m_selected / length : 0.0;
    const Point at = m_manager->VP2IP(Point(a.x + step * dx, a.y + step * dy, a.z));
    const int h = static_cast<int>(3 * m_ratio);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush brush(static_cast<COLORREF>(0xFF50FF));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(static_cast<int>(at.x) - h, static_cast<int>(at.y) - h, static_cast<int>(at.x) + h,
                  static_cast<int>(at.y) + h);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CVUIMeasureProfile::DrawProfileLine(CDC* dc)
{
    using vuimeasureprofilesampling::Segment;
    const Point& s = m_points[0];
    const Point& e = m_points[1];
    const COLORREF colour = static_cast<COLORREF>(m_line.colour);
    {
        // The layers build up from the bottom: the black shadow line, the triangles with their
        // shadows, the coloured line, the triangles again, and the selected sample on top.
        CPen shadow(m_line.style, 1, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&shadow);
        Segment(dc, s.x + 1, s.y + 1, e.x + 1, e.y + 1);
        dc->SelectObject(old);
    }
    DrawTriangles(dc, 1, colour);
    const double size = m_line.width + static_cast<int>(8 * m_ratio);
    const double dx = e.x - s.x;
    const double dy = e.y - s.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length < 1)
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    const double nx = -uy;
    const double ny = ux;
    // The coloured line runs between the triangles' bases.
    const Point inner0(s.x + (size + nx) * ux, s.y + (size + ny) * uy, 0);
    // For a line from (0, 0) to (100, 0) with size 9 the coloured part runs from x = 9 to x = 91,
    // which keeps a wide pen from blunting the tips.
    const Point inner1(e.x + (size - nx) * -ux, e.y + (size - ny) * -uy, 0);
    CPen pen(m_line.style, static_cast<int>(m_line.width * m_ratio), colour);
    CPen* old = dc->SelectObject(&pen);
    Segment(dc, inner0.x, inner0.y, inner1.x, inner1.y);
    dc->SelectObject(old);
    // The second pass, without shadows, covers the line's ends where a thick pen reaches into the
    // triangles.
    DrawTriangles(dc, 0, colour);
    DrawSelectedSample(dc);
}

void CVUIMeasureProfile::DrawByStatus(CDC* dc)
{
    if (m_status == kCreating) {
        DrawRegionOutline(dc);
        DrawProfileLine(dc);
    } else if (m_status == kDone || m_status == kSelected) {
        DrawProfileLine(dc);
        // During an edit the old line stays in place and the working copy is drawn over it with
        // the drawing pen; when both agree, nothing extra is drawn.
        if (m_status == kSelected && (m_working[0].x != m_points[0].x || m_working[0].y != m_points[0].y ||
                                      m_working[1].x != m_points[1].x || m_working[1].y != m_points[1].y)) {
            CPen shadow(m_drawingPen.style, 1, RGB(0, 0, 0));
            CPen pen(m_drawingPen.style, static_cast<int>(m_drawingPen.width * m_ratio),
                     static_cast<COLORREF>(m_drawingPen.colour));
            CPen* old = dc->SelectObject(&shadow);
            vuimeasureprofilesampling::Segment(dc, m_working[0].x + 1, m_working[0].y + 1, m_working[1].x + 1,
                                               m_working[1].y + 1);
            // The pen returned here is the shadow, so it is not kept; old still holds the
            // context's own pen, and putting that back releases both local ones.
            dc->SelectObject(&pen);
            vuimeasureprofilesampling::Segment(dc, m_working[0].x, m_working[0].y, m_working[1].x, m_working[1].y);
            dc->SelectObject(old);
        }
    } else {
        // A line not yet begun shows nothing, not even handles.
        return;
    }
    if (m_hitCode != 0)
        DrawHandles(dc, 0, 2);
}

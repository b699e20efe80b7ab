/*
 * Keeps one text box per control point of the curve and fills the boxes with measured lengths.
 * AddTextBox and SyncTextBoxes change the box list, then call CalcLength, which converts the
 * curve, has the viewer's calculator measure it and writes each text through LengthText. Box i and
 * m_lengths[i] both belong to control point i, so insertions and removals have to preserve that
 * order. The box list is guarded by m_boxLock; CalcLength reads the points under m_curveLock and
 * lets go of it before taking the box lock.
 */
#include "Fendrix/VUIMeasureCurve2D.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/config/OptionIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"
#include "ui/DC.h"
#include "ui/User.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace vuimeasurecurve2d {

// CalcLength measures on the manager's own component for these three names and on the root view's
// component for others.
bool IsFlatUnitName(const CString& unit)
{
    return unit == L"2D" || unit == L"Mammo" || unit == L"FMX";
}

} // namespace vuimeasurecurve2d

CVUIMeasureCurve2D::CVUIMeasureCurve2D(CVUIAnnotateManager* manager, int id)
    : CVUICurve(manager != nullptr ? manager->GetParentView() : nullptr), m_manager(manager)
{
    m_id = id;
    m_type = annotatekind::kCurve;
    m_multiSelected = 0;
    m_closable = 0;
    // Finishing places the curve (status 3) rather than leaving it open for more points.
    m_editable = 0;
    m_fill.applicable = 0;
    m_font.applicable = 1;
    m_textBox.applicable = 1;
    m_visible = 1;
    // The qualified call names this class's Reset, the one virtual dispatch would reach from a
    // constructor anyway.
    CVUIMeasureCurve2D::Reset();
    if (m_manager != nullptr) {
        m_manager->GetOptionProperty(corbant::kOptionMeasurementBox, &m_textBox);
        m_manager->GetOptionProperty(corbant::kOptionMeasurementCurve2D, &m_line);
        m_manager->GetOptionProperty(corbant::kOptionMeasurementText, &m_font);
        m_caliFlag = m_manager->InitializeUSCalibration();
        m_ratio = m_manager->GetMoniterRatio();
    }
    m_regionOutline = 1;
    m_caliRect.SetRectEmpty();
}

CVUIMeasureCurve2D::~CVUIMeasureCurve2D() = default;

// ---- text boxes ----

std::unique_ptr<CVTextBox> CVUIMeasureCurve2D::NewBox(int index)
{
    // The index must be valid, as it is not checked here. The box starts 10 to the right of and
    // below its point with coordinates truncated, so a point at (120.7, 80.2) puts it at (130,
    // 90), showing a formatted zero until CalcLength runs.
    CVView* view = m_manager != nullptr ? m_manager->GetParentView() : nullptr;
    auto box = std::make_unique<CVTextBox>(view, m_manager != nullptr ? m_manager->GetComponentID() : 0, this);
    const CVPoint3D<double> p = m_curve.GetPointAt(index);
    const CString zero = m_manager != nullptr ? m_manager->GetCobbangleMeasureUnit(0, 1) : CString();
    box->SetValue(CPoint(static_cast<int>(p.x) + 10, static_cast<int>(p.y) + 10), zero);
    return box;
}

int CVUIMeasureCurve2D::AddTextBox(int index, int recalc)
{
    if (index < 0 || index >= m_curve.GetNumPoint())
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_boxLock);
        std::unique_ptr<CVTextBox> box = NewBox(index);
        const int count = static_cast<int>(m_boxes.size());
        // While drawing, boxes are appended. Later, a box for a point put into the middle goes in
        // at that index: with 4 boxes and index 2, the old boxes 2 and 3 become 3 and 4, still
        // matching their points.
        if (m_curveMode == kModeDrawing || (m_curveMode > kModeEditable && index == count) || index >= count)
            m_boxes.push_back(std::move(box));
        else
            m_boxes.insert(m_boxes.begin() + index, std::move(box));
    }
    // The answer is 1 once the box exists, even if the measuring fails and the box keeps its zero.
    CalcLength(recalc);
    return 1;
}

int CVUIMeasureCurve2D::SyncTextBoxes()
{
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    int wanted = m_curve.GetNumPoint();
    if (m_curveMode == kModeDrawing)
        wanted -= 1;
    // With no points while drawing, the count would be -1 and the removal loop below would pop
    // from an empty vector.
    wanted = std::max(wanted, 0);
    // AddTextBox refuses an index past the last point; without the break such a refusal would loop
    // forever.
    while (static_cast<int>(m_boxes.size()) < wanted)
        if (AddTextBox(static_cast<int>(m_boxes.size()), 0) == 0)
            break;
    while (static_cast<int>(m_boxes.size()) > wanted) {
        m_boxes.pop_back();
        CalcLength(0);
    }
    // A grabbed index past the shortened list is dropped; Dragging takes -1 as no box.
    if (m_grabbedBox >= static_cast<int>(m_boxes.size()))
        m_grabbedBox = -1;
    return 1;
}

void CVUIMeasureCurve2D::DeleteTextBoxes()
{
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    m_boxes.clear();
}

void CVUIMeasureCurve2D::MoveTextBoxes(int dx, int dy)
{
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    for (auto& box : m_boxes)
        box->Move(CPoint(dx, dy), 0);
}

void CVUIMeasureCurve2D::DrawTextBoxes(CDC* dc)
{
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    // Box 0 stands at the first point, where the length is zero. It is never drawn or hit, and
    // exists so that box and point indices agree.
    for (size_t i = 1; i < m_boxes.size(); ++i)
        m_boxes[i]->Draw(dc);
}

int CVUIMeasureCurve2D::HitTestTextBox(POINT* point)
{
    if (point == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    for (size_t i = 1; i < m_boxes.size(); ++i) {
        if (m_boxes[i]->HitTest(CPoint(point->x, point->y)) != 0) {
            // The hit also records which box Dragging will move. A miss leaves the earlier index
            // in place.
            m_grabbedBox = static_cast<int>(i);
            return kHitTextBox;
        }
    }
    return 0;
}

// ---- lengths ----

CString CVUIMeasureCurve2D::LengthText(int box, double& length, int result)
{
    // The length is a reference on purpose: without calibration ApplyMagFactor changes it in
    // place, so CalcLength stores the same value that the text shows.
    CString text;
    if (m_caliFlag != 0) {
        const CVPoint3D<double> p = m_curve.GetPointAt(box);
        if (m_manager->GetCaliInfo(CPoint(static_cast<int>(p.x), static_cast<int>(p.y)), m_unitX, m_unitY, m_scaleX,
                                   m_scaleY, m_caliRect) == 0) {
            text.Format(L"%.2fpt", length);
            return text;
        }
        // Only a region without a second unit and scale gives a length text; otherwise the text
        // stays empty. With m_scaleX 0.02 and a length of 150, the manager formats 0.02 * 150 * 10
        // = 30.
        if (m_unitY.IsEmpty() && m_scaleY == 0.0F)
            return m_manager->GetCobbangleMeasureUnit(m_scaleX * length * 10, 1);
        return text;
    }
    m_manager->ApplyMagFactor(&length);
    if (result == 1)
        return m_manager->GetCobbangleMeasureUnit(length, 1);
    text.Format(L"%.2fpt", length);
    return text;
}

// Returns 2 when the texts and m_lengths were renewed. On 0 both keep their former values.
int CVUIMeasureCurve2D::CalcLength(int leaveLast)
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = m_manager != nullptr ? dynamic_cast<CVView*>(m_manager->GetRoot()) : nullptr;
    if (calculator == nullptr || root == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    CString unit;
    root->GetFUName(unit);
    // The cell's image, as the other 2D measurements name it.
    const int image = vuimeasurecurve2d::IsFlatUnitName(unit) ? m_manager->GetComponentID() : root->GetComponentID();
    CVCurve measured;
    {
        std::lock_guard<std::recursive_mutex> lock(m_curveLock);
        if (m_curve.GetNumPoint() < 2)
            return 0;
        CVCurve converted;
        m_manager->ICurve2VCurve(m_curve, converted);
        // With leaveLast set, 5 control points are measured as 4. At least two must remain, or
        // nothing is measured.
        const int keep = converted.GetNumPoint() - (leaveLast != 0 ? 1 : 0);
        for (int i = 0; i < keep; ++i)
            measured.AddPoint(converted.GetPointAt(i));
    }
    if (measured.GetNumPoint() < 2)
        return 0;
    measured.MakeSamplePoint(1.0);
    std::vector<double> lengths(static_cast<size_t>(measured.GetNumPoint()), 0.0);
    const int result = calculator->MeasureCurve(static_cast<unsigned int>(root->GetRelationID()), image, &measured,
                                                lengths.data(), m_caliFlag);
    if (result == 0)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    // The two lists can differ in length, for instance when the last point was left out; boxes
    // past the measured points keep their text.
    for (size_t i = 0; i < m_boxes.size() && i < lengths.size(); ++i)
        m_boxes[i]->SetText(LengthText(static_cast<int>(i), lengths[i], result));
    m_lengths = std::move(lengths);
    return 2;
}

CString CVUIMeasureCurve2D::GetUnitText()
{
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr)
        return L"mm";
    const int index = m_manager->ImageIndex();
    double spacing[2] = {0.0, 0.0};
    double aspect[2] = {0.0, 0.0};
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DPixelSpacing, index), spacing, nullptr);
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DAspect, index), aspect, nullptr);
    // One missing value is enough for "pt": spacing 0.15 and 0.15 with an aspect still at its
    // initial 0 gives "pt". Without view parameters the answer is "mm".
    for (double v : {spacing[0], spacing[1], aspect[0], aspect[1]})
        if (v < 0.00001)
            return L"pt";
    return L"mm";
}

// The curve length's record: its control points, status and text positions, stored and read back.
#include "Fendrix/VUIMeasureCurve2D.h"

#include "Fendrix/VUIAnnotateCopy.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/VParamAnnotate2D.h"
#include "api/render2d/VView.h"

#include <cstdio>
#include <memory>

namespace vuimeasurecurve2drecord {

void CopyControlPoints(const CVCurve& from, CVCurve& to)
{
    // The target is emptied first, so both arguments must not be the same curve.
    to.Reset();
    for (int i = 0; i < from.GetNumPoint(); ++i)
        to.AddPoint(from.GetPointAt(i));
}

} // namespace vuimeasurecurve2drecord

// Returns a new info that owns a raw record; the caller must hand both on or release them. Until
// the end they sit in unique pointers, so an exception on the way leaks neither.
ANNOTATE_INFO* CVUIMeasureCurve2D::MakeInfo()
{
    auto info = std::make_unique<ANNOTATE_INFO>();
    auto record = std::make_unique<ANNOTATE_MEASURE_CURVE>();
    {
        std::lock_guard<std::recursive_mutex> lock(m_curveLock);
        m_curve.MakeSamplePoint(1.0);
        CVCurve data;
        // Without a manager the record's curve stays empty, as no conversion is possible.
        if (m_manager != nullptr)
            m_manager->ICurve2VCurve(m_curve, data);
        vuimeasurecurve2drecord::CopyControlPoints(data, record->curve);
        record->curveState = m_curveMode;
    }
    CString unit;
    if (auto* root = dynamic_cast<CVView*>(GetRoot()))
        root->GetFUName(unit);
    const bool flat = unit == L"2D" || unit == L"FMX" || unit == L"Mammo";
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    // For other unit names, or fewer than two points, no labels are written. SetAnnotateInfo takes
    // an empty list as the sign to make and measure the boxes anew.
    if (flat && m_curve.GetNumPoint() >= 2) {
        // Box 0 is left out, so box i becomes label i - 1; BoxesFromPositions reverses this shift.
        for (size_t i = 1; i < m_boxes.size(); ++i) {
            const CVPoint3D<double> corner = m_boxes[i]->GetLTVolPosition();
            double value = i < m_lengths.size() ? m_lengths[i] : 0.0;
            if (m_caliFlag != 0 && !m_unitX.IsEmpty()) {
                CString text = m_boxes[i]->GetTextValue();
                // With calibration the value is read back from the shown text: "12.30mm" with unit
                // "mm" is cut to "12.30" and read as 12.3. A text shorter than the unit becomes
                // empty, the scan fails and the value from m_lengths stays.
                text = text.Left(std::max(0, text.GetLength() - m_unitX.GetLength()));
                std::swscanf(text.GetString(), L"%lf", &value);
            }
            record->labels.push_back(std::make_shared<AnnotatePoint>(corner.x, corner.y, value));
        }
    }
    info->record = record.release();
    info->kind = m_type;
    info->id = m_id;
    GetProperty(&info->property);
    return info.release();
}

int CVUIMeasureCurve2D::SetParamAnnotate(int flag)
{
    auto* view = dynamic_cast<CVView*>(GetRoot());
    if (view == nullptr || m_manager == nullptr || GetParent() == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    // A nonzero flag stores under the view's popup component instead of the manager's own.
    const int cell = flag != 0 ? view->GetPopupComponentID() : m_manager->GetComponentID();
    return m_manager->StoreElement(view, cell, MakeInfo());
}

void CVUIMeasureCurve2D::GetAnnotateInfo(int& type, int& graphicType, ANNOTATE_INFO* info)
{
    type = m_type;
    graphicType = m_graphicType;
    if (info != nullptr)
        CVParamAnnotate2D::TakeMadeRecord(info, MakeInfo());
}

CVUIAnnotate* CVUIMeasureCurve2D::CopyThis(int id)
{
    if (m_manager == nullptr)
        return nullptr;
    // The info holds its record as a raw pointer, so a plain delete would not be enough;
    // ReleaseElement is the deleter and runs once the copy has read the record.
    std::unique_ptr<ANNOTATE_INFO, void (*)(ANNOTATE_INFO*)> info(MakeInfo(), &CVParamAnnotate2D::ReleaseElement);
    auto* copy = new CVUIMeasureCurve2D(m_manager, id);
    m_manager->AddComponent(copy);
    copy->SetPriority(0);
    // Gives the copy its curve, properties and placed mode, which must happen before the next call
    // stores a record under the new id.
    copy->SetAnnotateInfo(info.get(), 0);
    copy->SetParamAnnotate(0);
    return copy;
}

CString CVUIMeasureCurve2D::ValueText(double value, const CString& unit)
{
    // Millimetres go through the manager's formatter; another unit is appended directly, so 12.5
    // with "pt" reads "12.50pt".
    if (unit == L"mm")
        return m_manager->GetCobbangleMeasureUnit(value, 1);
    CString text;
    text.Format(L"%.2f%s", value, unit.GetString());
    return text;
}

// The curve must be loaded and the manager non-null, since the number of boxes and their default
// places come from m_curve.
void CVUIMeasureCurve2D::BoxesFromPositions(const ANNOTATE_MEASURE_CURVE& record)
{
    const CString unit = GetUnitText();
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    m_boxes.clear();
    m_boxes.push_back(NewBox(0));
    const int points = m_curve.GetNumPoint();
    m_lengths.assign(static_cast<size_t>(points), 0.0);
    for (int k = 1; k < points; ++k) {
        // Label k - 1 belongs to point k. With 4 points and 2 labels, points 1 and 2 get their
        // stored places and values, while point 3 gets a fresh box and keeps length 0.
        const size_t at = static_cast<size_t>(k - 1);
        // A record short of positions gets the missing boxes made as new ones.
        if (at >= record.labels.size() || !record.labels[at]) {
            m_boxes.push_back(NewBox(k));
            continue;
        }
        const AnnotatePoint& stored = *record.labels[at];
        const CVPoint3D<double> place = m_manager->VP2IP(CVPoint3D<double>(stored.x, stored.y, 0));
        auto box = NewBox(k);
        // Replaces the default place beside the point by the stored corner, converted to image
        // positions.
        box->SetValue(CPoint(static_cast<int>(place.x), static_cast<int>(place.y)), ValueText(stored.z, unit));
        m_boxes.push_back(std::move(box));
        m_lengths[static_cast<size_t>(k)] = stored.z;
    }
}

int CVUIMeasureCurve2D::SetAnnotateInfo(ANNOTATE_INFO* info, int /*fromOtherView*/)
{
    if (m_enabled == 0 || info == nullptr || m_manager == nullptr)
        return 0;
    const auto* record = dynamic_cast<const ANNOTATE_MEASURE_CURVE*>(info->record);
    // A record of another kind fails the cast and leaves the curve untouched.
    if (record == nullptr)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_curveLock);
        m_manager->VCurve2ICurve(record->curve, m_curve);
        SetProperty(&info->property);
        // The curve becomes placed whatever state the record carries, unlike in
        // LoadCurveFromRecord.
        m_curveMode = m_status = kModePlaced;
        m_hitPart = kHitNone;
    }
    // Stored labels are shown as they are, without measuring; only a record with none is measured
    // here.
    if (record->labels.empty()) {
        SyncTextBoxes();
        CalcLength(0);
    } else {
        BoxesFromPositions(*record);
    }
    return 2;
}

void CVUIMeasureCurve2D::LoadCurveFromRecord(const ANNOTATE_MEASURE_CURVE& record)
{
    std::lock_guard<std::recursive_mutex> lock(m_curveLock);
    m_manager->VCurve2ICurve(record.curve, m_curve);
    // Only a state from editable to placed is taken over; with any other the current mode stays.
    if (record.curveState >= kModeEditable && record.curveState <= kModePlaced)
        m_curveMode = m_status = record.curveState;
    m_curve.MakeSamplePoint(1.0);
}

int CVUIMeasureCurve2D::UpdateImgData(int /*force*/)
{
    IVParameter* params = m_manager != nullptr ? m_manager->ViewParameter() : nullptr;
    if (params == nullptr || GetRoot() == nullptr)
        return 0;
    ANNOTATE_INFO element;
    // The id and kind tell the parameter lookup which annotation of this image to fill in.
    element.id = m_id;
    element.kind = m_type;
    int result = 0;
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kAnnotate2DElement, m_manager->ImageIndex()),
                         &element, nullptr) > 0) {
        if (const auto* record = dynamic_cast<const ANNOTATE_MEASURE_CURVE*>(element.record)) {
            LoadCurveFromRecord(*record);
            if (record->labels.empty())
                SyncTextBoxes();
            else
                BoxesFromPositions(*record);
            // Fresh lengths replace the stored ones when measuring succeeds; if it fails, the
            // values taken from the record remain.
            CalcLength(0);
            result = 2;
        }
    }
    // Reached whether or not a record was found. The element itself is on the stack, so only its
    // record is released.
    CVParamAnnotate2D::ReleaseRecord(&element);
    return result;
}

int CVUIMeasureCurve2D::UpdateVolData()
{
    SetParamAnnotate(0);
    std::lock_guard<std::recursive_mutex> lock(m_boxLock);
    for (auto& box : m_boxes)
        box->UpdateVolPosition();
    return 2;
}

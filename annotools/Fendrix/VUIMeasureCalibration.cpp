/*
 * Turns a line dragged over a structure of known length into a new pixel spacing for the shown
 * image. A press reads the mode and starts the line, moves stretch it, and the release measures it
 * and runs the input dialog. The dialog's answer reaches UpdateCalibrationInfo, which lets
 * NewSpacing work out the pair from what was kept of that line and stores it only if both values
 * are usable. The reset mode needs no line: Update writes the reset marker when it is notified of
 * that mode.
 */
#include "Fendrix/VUIMeasureCalibration.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgMeasureCalibration.h"
#include "Fendrix_MLSupport/FendrixTextIds.h"
#include "Fendrix_MLSupport/VFendrixMLSupport.h"
#include "Ylvane/XMsgBox.h"
#include "api/annotation/AnnotationToolIds.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/User.h"

#include <cmath>

namespace vuimeasurecalibration {

constexpr double kNoSpacing = 0.001;

CVStateVariables* GroupOf(CVView* view)
{
    auto* manager = static_cast<CVStateVariablesManager*>(GetViewerObjectUI1(corbant::kViewerStateVariablesManager));
    return manager != nullptr && view != nullptr ? manager->GetStateVariable(view->GetStateName()) : nullptr;
}

} // namespace vuimeasurecalibration

CVUIMeasureCalibration::CVUIMeasureCalibration() : CVUIComponent(0) {}

CVUIMeasureCalibration::~CVUIMeasureCalibration() = default;

int CVUIMeasureCalibration::IsValidToolAttribute()
{
    CVStateVariables* group = vuimeasurecalibration::GroupOf(dynamic_cast<CVView*>(GetParent()));
    if (group == nullptr)
        return 0;
    unsigned int current = 0;
    unsigned int tool = 0;
    if (group->GetParam(1, &current, &tool) != 2)
        return 0;
    return tool == kCalibrationTool ? 1 : 0;
}

int CVUIMeasureCalibration::ReadMode()
{
    CVStateVariables* group = vuimeasurecalibration::GroupOf(dynamic_cast<CVView*>(GetParent()));
    if (group == nullptr)
        return kNoMode;
    unsigned int key = kCalibrationTool;
    int mode = kNoMode;
    if (group->GetParam(CVParamIDGen::GenID(CString(), 0, static_cast<unsigned int>(corbant::kToolGroup)), &key,
                        &mode) != 2)
        return kNoMode;
    return mode;
}

// The index is the cell's component id plus the first image shown: with first 12 and id 3 it is
// 15. params can be set even when -1 comes back, so callers test the index, not the pointer.
int CVUIMeasureCalibration::ImageIndex(IVParameter*& params)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = dynamic_cast<CVView*>(GetRoot());
    params = relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    if (params == nullptr || GetParent() == nullptr)
        return -1;
    int first = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage), &first, nullptr);
    return GetParent()->GetComponentID() + first;
}

// x and y go in as well as out: without an image they keep what the caller put there, so callers
// set them to 0 first.
void CVUIMeasureCalibration::GetPixelSpace(double* x, double* y)
{
    IVParameter* params = nullptr;
    const int index = ImageIndex(params);
    if (index < 0 || x == nullptr || y == nullptr)
        return;
    double spacing[2] = {*x, *y};
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DPixelSpacing, index), spacing, nullptr);
    // Below the smallest spacing (and the reset marker -1) the image has none.
    *x = spacing[0] < vuimeasurecalibration::kNoSpacing ? 0.0 : spacing[0];
    *y = spacing[1] < vuimeasurecalibration::kNoSpacing ? 0.0 : spacing[1];
}

void CVUIMeasureCalibration::SetPixelSpace(double x, double y)
{
    IVParameter* params = nullptr;
    const int index = ImageIndex(params);
    if (index < 0)
        return;
    double pair[2] = {x, y};
    unsigned int target = 10800;
    params->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DApplyToSelected, index), pair, &target);
}

// A "2D" view converts through the image's own parameter, other views through the inverse of their
// matrix. Without an image the result is the origin, so both line ends coincide.
CVPoint3D<double> CVUIMeasureCalibration::IP2VP(const POINT& point)
{
    IVParameter* params = nullptr;
    const int index = ImageIndex(params);
    if (index < 0)
        return CVPoint3D<double>(0, 0, 0);
    CString unit;
    if (auto* root = dynamic_cast<CVView*>(GetRoot()))
        root->GetFUName(unit);
    double in[3] = {static_cast<double>(point.x), static_cast<double>(point.y), 0.0};
    if (unit == L"2D") {
        double out[3] = {0.0, 0.0, 0.0};
        params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DViewToImage, index), out, in);
        return CVPoint3D<double>(out[0], out[1], out[2]);
    }
    CVMatrix4D matrix;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kViewing3DMatrix, index), &matrix, nullptr);
    const CVVect4D p = matrix.Inverse() * CVVect4D(in[0], in[1], in[2], 1.0);
    return CVPoint3D<double>(p.x, p.y, p.z);
}

void CVUIMeasureCalibration::SetMeasureValue()
{
    auto* calculator = static_cast<CVMeasureCalculator*>(GetViewerObjectUI1(corbant::kViewerMeasureCalculator));
    CVView* root = dynamic_cast<CVView*>(GetRoot());
    if (calculator == nullptr || root == nullptr || GetParent() == nullptr)
        return;
    CVPoint3D<double> points[2] = {IP2VP(m_start), IP2VP(m_end)};
    double length = 0.0;
    const int result = calculator->MeasureLine(static_cast<unsigned int>(root->GetRelationID()),
                                               GetParent()->GetComponentID(), points, &length, 0);
    m_measured = result == 2 ? 0.0 : length;
    const double dx = points[1].x - points[0].x;
    const double dy = points[1].y - points[0].y;
    const double dz = points[1].z - points[0].z;
    // The cast drops the fraction: offsets of 10 and 10 give 14.14 and are kept as 14. NewSpacing
    // compares the typed count with this whole number to tell whether the user changed it.
    m_pixelLength = static_cast<int>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// ---- the new spacing ----

bool CVUIMeasureCalibration::NewSpacing(int mode, double sx, double sy, double realLength, double pixelCount,
                                        double measured, int pixelLength, int equalSides, double& nx, double& ny)
{
    using vuimeasurecalibration::kNoSpacing;
    if (mode == kReset) {
        nx = ny = -1.0;
        return true;
    }
    if (mode != kBoth && mode != kAcross && mode != kDown)
        return false;
    // For a pair of 0.2 with 50 measured, typing 100 and leaving the count gives k = 2 and a
    // spacing of 0.4. Changing a count of 250 to 200 gives k = 1.25 and 0.25.
    double k = 0.0;
    if (std::fabs(sx) >= kNoSpacing && std::fabs(sy) >= kNoSpacing) {
        // A count left as measured scales by the lengths, a changed one by the counts; either
        // divisor of 0 gives no factor.
        if (pixelCount == pixelLength)
            k = measured != 0.0 ? realLength / measured : 0.0;
        else
            k = pixelCount != 0.0 ? pixelLength / pixelCount : 0.0;
        // In a one-axis mode the other axis keeps its spacing, or with equal sides takes the
        // calibrated axis's new one. With 0.2 across, 0.3 down and k = 2, kAcross gives 0.4 and
        // 0.3, or 0.4 twice with equal sides; kBoth gives 0.4 and 0.6.
        nx = mode == kDown && equalSides == 0 ? sx : (mode == kDown ? sy * k : sx * k);
        ny = mode == kAcross && equalSides == 0 ? sy : (mode == kAcross ? sx * k : sy * k);
        return true;
    }
    // Without a present spacing the new one comes from the typed values, so both must be above 0.
    // The pair of 0 returned otherwise is what UpdateCalibrationInfo reports as failed.
    if (realLength <= 0 || pixelCount <= 0) {
        nx = ny = 0.0;
        return true;
    }
    // A length of 50 over 250 pixels gives 0.2. A one-axis mode without equal sides passes the
    // other axis on as it was, and if that is 0 the caller refuses the whole pair.
    k = realLength / pixelCount;
    nx = mode == kDown && equalSides == 0 ? sx : k;
    ny = mode == kAcross && equalSides == 0 ? sy : k;
    return true;
}

// The spacing is read afresh, while mode, measured length and pixel count are those of the last
// drawn line, so the dialog must answer before another line is started.
void CVUIMeasureCalibration::UpdateCalibrationInfo(double realLength, double pixelCount, int equalSides)
{
    double sx = 0.0;
    double sy = 0.0;
    GetPixelSpace(&sx, &sy);
    double nx = 0.0;
    double ny = 0.0;
    if (!NewSpacing(m_mode, sx, sy, realLength, pixelCount, m_measured, m_pixelLength, equalSides, nx, ny))
        return;
    // A spacing of 0 would corrupt every later measure: the old one stays.
    if (nx == 0.0 || ny == 0.0 || !std::isfinite(nx) || !std::isfinite(ny)) {
        CXMsgBox box(CVFendrixMLSupport::GetString(fendrixtext::kTextCalibrationFailed), 2, nullptr);
        box.DoModal();
        return;
    }
    SetPixelSpace(nx, ny);
}

// ---- the line ----

void CVUIMeasureCalibration::Follow(const POINT& point)
{
    // One-axis modes move a single coordinate, so the line stays level or upright: from (100, 80)
    // with the mouse at (180, 95), kAcross ends it at (180, 80). kReset moves nothing, and
    // EndDragging opens no dialog for a line of no length.
    if (m_mode == kBoth)
        m_end = point;
    else if (m_mode == kAcross)
        m_end.x = point.x;
    else if (m_mode == kDown)
        m_end.y = point.y;
}

int CVUIMeasureCalibration::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || IsValidToolAttribute() == 0)
        return 0;
    // The mode is read once at the press and kept for the whole line, so a later change of the
    // state does not alter a line being drawn.
    m_mode = ReadMode();
    if (m_mode == kNoMode)
        return 0;
    m_start = m_end = *point;
    m_state = kDrawing;
    return 2;
}

int CVUIMeasureCalibration::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || IsValidToolAttribute() == 0 || m_mode == kNoMode ||
        m_state != kDrawing)
        return 0;
    Follow(*point);
    return 2;
}

int CVUIMeasureCalibration::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || IsValidToolAttribute() == 0 || m_mode == kNoMode ||
        m_state != kDrawing)
        return 0;
    Follow(*point);
    if (m_start.x == m_end.x && m_start.y == m_end.y)
        return 0;
    double sx = 0.0;
    double sy = 0.0;
    GetPixelSpace(&sx, &sy);
    // This fills m_measured and m_pixelLength, which the dialog receives and UpdateCalibrationInfo
    // uses again, so it has to run before RunInput.
    SetMeasureValue();
    // Set before the modal dialog: Draw shows the line only in kDrawing, so a repaint behind the
    // dialog leaves it out.
    m_state = kDrawn;
    RunInput(m_measured, m_pixelLength, sx, sy);
    return 2;
}

void CVUIMeasureCalibration::RunInput(double measured, int pixelLength, double sx, double sy)
{
    CVDlgMeasureCalibration dialog(this, nullptr);
    dialog.SetMeasureInfo(measured, pixelLength, sx, sy, m_mode);
    dialog.DoModal();
}

int CVUIMeasureCalibration::Draw(CDC* dc)
{
    if (dc == nullptr || m_state != kDrawing)
        return 0;
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(m_start.x, m_start.y);
    dc->LineTo(m_end.x, m_end.y);
    dc->SelectObject(old);
    return 2;
}

int CVUIMeasureCalibration::Reset()
{
    return 0;
}

int CVUIMeasureCalibration::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (CVParamIDGen::FetchID(packedId) != 10200 || IsValidToolAttribute() == 0)
        return 0;
    if (ReadMode() == kReset)
        SetPixelSpace(-1.0, -1.0);
    return 0;
}

// The geometry of the DICOM overlay: the patient directions of the image's bottom and right
// edges after the view's rotation and flip, the spine label of the image's plane, the layout's
// message and the percentage picker.
#include "api/dialogs/VDlgUITextControlBkgnd.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVRelationManager.h"
#include "api/framework/VPlane.h"
#include "api/host/IVLayoutManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/V2DUIDisplayDICOM.h"
#include "api/render2d/V2DUIDisplayDICOMState.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "api/framework/Param2DIds.h"

#include <cmath>

namespace v2duidisplaydicomdirection {

// Works out patient geometry from the frame record of the cell, looked up again at each call, so
// no geometry is kept between drawings. The orientation vectors are turned in the image's own axes
// and brought back to patient axes before they become letters. The study, series and plane lookups
// serve one query to the scout manager, whose answer is appended to a text. The percentage picker
// is the part that writes: it needs the hot rectangle, font height and percentage left by the last
// drawing, and stores the choice in the frame record.
constexpr double kPi = 3.14159265358979323846;

// Values from -0.1 to 0.1 give no letter, so a slightly tilted plane is not labelled with an axis
// it barely follows.
const wchar_t* DirectionLetter(double value, const wchar_t* above, const wchar_t* below)
{
    return value > 0.1 ? above : value < -0.1 ? below : L"";
}

// The fourth component is 0 because this is a direction: a translation in a matrix must not move
// it.
CVVect4D Direction(double x, double y, double z)
{
    return CVVect4D(x, y, z, 0.0);
}

} // namespace v2duidisplaydicomdirection

// Follows the DICOM patient axes: x grows to the left, y to the back, z to the head. For (0.05,
// 0.7, -0.7) the result is "[FP]": z gives F, y gives P, and x is too small to count.
CString CV2DUIDisplayDICOM::GetDirectionText(const CVVect4D& d)
{
    using v2duidisplaydicomdirection::DirectionLetter;
    CString text = L"[";
    text += DirectionLetter(d.z, L"H", L"F");
    text += DirectionLetter(d.y, L"P", L"A");
    text += DirectionLetter(d.x, L"L", L"R");
    text += L"]";
    return text;
}

// Writes both texts and returns 2, or returns 0 and leaves both untouched. An axial image with x =
// (1,0,0) and y = (0,1,0), neither turned nor flipped, gives "[L]" at the right and "[P]" at the
// bottom; a flip alone changes the right one to "[R]".
int CV2DUIDisplayDICOM::GetDirectionInfo(CString* bottom, CString* right)
{
    using v2duidisplaydicomdirection::Direction;
    CVDataUnit* unit = HostDataUnit();
    if (unit == nullptr)
        return 0;
    IVParameter* params = HostParameter();
    const int row = CellRow(params);
    // A negative row is stopped here, since the cast would turn it into a huge index.
    CVDataFrameInfo* frame = row >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(row)) : nullptr;
    if (frame == nullptr)
        return 0;
    const CVVect4D rx = frame->GetOrientationX();
    const CVVect4D ry = frame->GetOrientationY();
    const CVVect4D x = Direction(rx.x, rx.y, rx.z);
    const CVVect4D y = Direction(ry.x, ry.y, ry.z);
    // A zero row vector means there is no usable orientation; the matrix built from it below would
    // have no inverse.
    if (x.x == 0.0 && x.y == 0.0 && x.z == 0.0)
        return 0;
    CVVect4D n = x.CrossProduct(y);
    n.w = 0.0;
    int angle = ReadInt(params, L"2D", corbant::kImage2DRotation, row, 0);
    // Swapped so that the matrix turns the opposite way to the stored angle; 0 and 180 are the
    // same in both senses.
    if (angle == 90)
        angle = 270;
    else if (angle == 270)
        angle = 90;
    const int flip = ReadInt(params, L"2D", corbant::kImage2DFlip, row, 0);
    CVMatrix4D m(x, y, n);
    const CVMatrix4D inverse = m.Inverse();
    const double theta = angle * v2duidisplaydicomdirection::kPi / 180.0;
    const CVMatrix4D rz(std::cos(theta), -std::sin(theta), 0, 0, std::sin(theta), std::cos(theta), 0, 0, 0, 0, 1, 0, 0,
                        0, 0, 1);
    m = rz * m;
    // Multiplied in after the rotation, so the flip mirrors the picture as already turned. The
    // other order would give different letters at 90 and 270 degrees.
    if (flip != 0) {
        const CVMatrix4D f(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        m = f * m;
    }
    // A change of basis: the rotation and flip act in the image's axes, and the inverse brings the
    // result back to patient axes. With no rotation and no flip the product is the identity and
    // the letters are those of the stored vectors.
    const CVMatrix4D t = inverse * m;
    CVVect4D xr = t * x;
    CVVect4D yr = t * y;
    xr.Normalize();
    yr.Normalize();
    if (bottom == nullptr || right == nullptr)
        return 0;
    *bottom = GetDirectionText(yr);
    *right = GetDirectionText(xr);
    return 2;
}

// The normal is the cross product of the row and column directions, and the plane passes through
// the frame's position. Without a frame the result is a default plane.
CVPlane CV2DUIDisplayDICOM::GetThisPlaneInfo(int cellRow)
{
    CVDataUnit* unit = HostDataUnit();
    CVDataFrameInfo* frame =
        unit != nullptr && cellRow >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(cellRow)) : nullptr;
    if (frame == nullptr)
        return CVPlane();
    const CVPoint3D<double> point = frame->Get3DPosition();
    return CVPlane(frame->GetOrientationX().CrossProduct(frame->GetOrientationY()),
                   CVVect4D(point.x, point.y, point.z));
}

CString CV2DUIDisplayDICOM::GetStudyUID()
{
    CVDataUnit* unit = HostDataUnit();
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    return study != nullptr ? study->GetStudyUID() : CString();
}

// A unit with a volume series answers directly. Otherwise the series is reached through the frame
// in this cell, from frame to instance to series, and a missing link gives an empty string.
CString CV2DUIDisplayDICOM::GetModifiedSeriesUID()
{
    CVDataUnit* unit = HostDataUnit();
    if (unit == nullptr)
        return CString();
    if (CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo())
        return series->GetSeriesUID(0, 0);
    IVParameter* params = HostParameter();
    if (params == nullptr)
        return CString();
    CString fuName;
    if (CVView* view = HostView())
        view->GetFUName(fuName);
    int first = 0;
    params->GetParam(CVParamIDGen::GenID(fuName, 0, corbant::kView2DFirstImage, -1), &first, nullptr);
    auto* parent = dynamic_cast<CVComposite*>(GetParent());
    // The parent's component number is the cell's offset from the first image shown: first image
    // 12 and component 3 give frame 15.
    CVDataFrameInfo* frame = unit->GetFrameInfo((parent != nullptr ? parent->GetComponentID() : 0) + first, 0);
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    return series != nullptr ? series->GetSeriesUID(0, 0) : CString();
}

// Adds the nearest label in brackets, so "15" with the label "L4" becomes "15 (L4)". The text
// stays as it was when there is no scout manager, no label from another series for this plane, or
// an empty answer.
void CV2DUIDisplayDICOM::AddSpineLabelString(CString& text, int cellRow)
{
    auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager);
    if (scouts == nullptr)
        return;
    const CString study = GetStudyUID();
    const CString series = GetModifiedSeriesUID();
    const CVPlane plane = GetThisPlaneInfo(cellRow);
    if (scouts->HasOtherSeriesSpineLabels(study, series, plane) == 0)
        return;
    const CString label = scouts->GetNearestSpineLabelText(&plane, study, series);
    if (!label.IsEmpty())
        text += L" (" + label + L")";
}

void CV2DUIDisplayDICOM::DrawOrientation(v2duidisplaydicom::DrawState& s)
{
    CString bottom;
    CString right;
    if (GetDirectionInfo(&bottom, &right) != 2 || bottom.IsEmpty() || s.demographic == 0)
        return;
    const int b = s.height;
    // With height 512, line height 16 and margin 4 this band runs from 492 to 508. DrawNoticeLines
    // starts one line higher to leave it free.
    DrawTextW(s.dc, bottom, s.Cell(0, b - s.lineHeight - s.margin, s.width, b - s.margin),
              v2duidisplaydicom::kCentreSingleLine, s.textColour, 0);
    DrawTextW(s.dc, right,
              s.Cell(0, s.height / 2 - s.lineHeight / 2, s.width - s.margin - 10, s.height / 2 + s.lineHeight / 2),
              v2duidisplaydicom::kRightSingleLine, s.textColour, 0);
}

void CV2DUIDisplayDICOM::DrawLayoutMessage(v2duidisplaydicom::DrawState& s)
{
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr || layout->IsMessageShown() == 0)
        return;
    const CString message = layout->GetMessageText();
    CRect area = s.Cell(20, s.height / 2 + 5, s.width - 20, s.height);
    s.dc->SetTextColor(0x00FFFF);
    // Goes straight to the DC, without the shadow of the other texts, so the colour (yellow) is
    // set by hand and the text colour put back afterwards.
    s.dc->DrawText(message, &area, v2duidisplaydicom::kCentreWordBreak);
    s.dc->SetTextColor(s.textColour);
}

// The percentage picker over the number the user clicked; its choice becomes the frame's
// progressive loading value, told to the view's parameter observers. 2 when set.
int CV2DUIDisplayDICOM::MakeControl()
{
    CVDataUnit* unit = HostDataUnit();
    CVView* view = HostView();
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (unit == nullptr || view == nullptr)
        return 0;
    CWnd* window = relations != nullptr ? relations->GetWnd(view, 0) : nullptr;
    // The hot rectangle comes from the last drawing; its corners are converted one by one before
    // the picker is placed.
    POINT corners[2] = {{m_hotRect.left, m_hotRect.top}, {m_hotRect.right, m_hotRect.bottom}};
    view->GetAbsolutePostion(&corners[0]);
    view->GetAbsolutePostion(&corners[1]);
    CRect place(corners[0], corners[1]);
    place.OffsetRect(-3, 0);
    CVDlgUITextControlBkgnd picker(window, CVDlgUITextControlBkgnd::kPercentBar, m_fontHeight, m_progressive);
    picker.SetPosition(place);
    // The dialog is modal, and leaving it without OK changes nothing.
    if (DOMODAL(&picker) != IDOK)
        return 0;
    const int percent = picker.GetPercentValue();
    IVParameter* params = HostParameter();
    if (params == nullptr)
        return 0;
    const int row = CellRow(params);
    const int frame = ReadInt(params, L"", corbant::kImage2DFrameIndex, row, 0);
    // The record of the current frame is preferred; the row's own record stands in when there is
    // none.
    CVDataFrameInfo* record = unit->GetFrameInfo(row, frame);
    if (record == nullptr)
        record = unit->GetFrameInfo(static_cast<unsigned int>(row));
    if (record != nullptr)
        record->SetProgressiveLoadingValue(percent);
    // No value is passed, as the percentage is held by the frame record; the call is there for the
    // observers. DrawViewState reads the same id at the next drawing.
    params->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DProgress, row), nullptr, nullptr);
    return 2;
}

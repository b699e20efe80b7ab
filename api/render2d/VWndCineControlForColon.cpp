/*
 * Runs the cine strip of a colon view on top of the shared bar, which supplies the sliders, the
 * range, the play state and the capture helpers. ReadSpeedAndFrames sets the sliders to the last
 * frame and the stored speed. ProcessButton then turns the hovered button into a step, a start or
 * stop of the play timer, or a capture. Steps end in the one-argument MoveFrameByOffset, which
 * keeps m_currentFrame, the position grip and the view's frame parameter in line. Captures read
 * pictures by frame index, so the shown frame stays where it is.
 */
#include "api/render2d/VWndCineControlForColon.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "Ylvane/XWaitCursor.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VDib.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>

namespace vwndcinecolon {

constexpr unsigned int kCineSpeed = 10201;
constexpr UINT_PTR kPlayTimer = 0;
constexpr UINT_PTR kSpareTimer = 1;
constexpr int kSpeedSteps = 45;

} // namespace vwndcinecolon

// Mode 1 selects the recording variant, whose ten buttons give the indices 0 to 9 that
// ProcessButton switches on.
CVWndCineControlForColon::CVWndCineControlForColon(CVView* view, int frameCount) : CVWndCineControl(view, 1, frameCount)
{
}

CVWndCineControlForColon::~CVWndCineControlForColon() = default;

// Fixed sizes: the colon bar takes no monitor ratio.
void CVWndCineControlForColon::SetSizesByRatio()
{
    m_resRatio = 1.0f;
    m_buttonWidth = 20;
    m_buttonHeight = 20;
    m_wideButtonWidth = 45;
    m_wideButtonHeight = 18;
}

CRect CVWndCineControlForColon::FrameSliderRect() const
{
    const CPoint origin = LayoutOrigin();
    const int x = origin.x + 130;
    return CRect(x, origin.y, x + 100, origin.y + m_buttonHeight);
}

void CVWndCineControlForColon::ReadSpeedAndFrames()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* properties =
        manager != nullptr && m_view != nullptr ? manager->GetProperties(m_view->GetStateName()) : nullptr;
    int speed = 20;
    // Only a result of 2 counts as read; otherwise speed is set again, whatever the call left in
    // it.
    if (properties == nullptr || properties->GetProperty(vwndcinecolon::kCineSpeed, &speed, nullptr) != 2)
        speed = 20;
    // Frame indices start at 0 and grip values at 1: with 120 frames the index is 119 and the grip
    // stands at 120.
    m_currentFrame = m_frameCount - 1;
    m_frameSlider->SetRange(1, std::max(m_frameCount, 1), FALSE);
    m_frameSlider->SetValueOfStartGrip(1, FALSE);
    m_frameSlider->SetValueOfEndGrip(std::max(m_frameCount, 1), FALSE);
    m_frameSlider->SetValueOfSelGrip(0, m_currentFrame + 1, TRUE);
    // The stored speed counts from 1 and the slider from 0: 20 becomes position 19, and 60 is cut
    // to 45 and becomes 44.
    m_speedPosition = std::clamp(speed, 1, vwndcinecolon::kSpeedSteps) - 1;
    m_speedSlider->SetRange(0, vwndcinecolon::kSpeedSteps - 1, FALSE);
    m_speedSlider->SetFunctionToMakeTickText(&CVUICineControl::MakeTickTextForSpeed);
    m_speedSlider->SetValueOfSelGrip(0, m_speedPosition, TRUE);
}

int CVWndCineControlForColon::MoveFrameByOffset(int offset)
{
    IVParameter* params = ParameterSet();
    if (params == nullptr)
        return 0;
    if (!m_frameSlider)
        return 2;
    int lo = 0;
    int hi = 0;
    GetRange(lo, hi);
    const int next = m_currentFrame + offset;
    // A step past an end lands on the opposite end and drops the excess: in the range 2 to 7,
    // going from 6 by 3 gives 2, not 3.
    m_currentFrame = next < lo ? hi : next > hi ? lo : next;
    m_frameSlider->SetValueOfSelGrip(0, m_currentFrame + 1, TRUE);
    int frame = m_currentFrame;
    params->SetParam(kShowFrame, &frame, nullptr);
    return 2;
}

// Calls made through the base class arrive here; notify has no effect, since the step writes the
// frame parameter regardless.
int CVWndCineControlForColon::MoveFrameByOffset(int offset, int)
{
    return MoveFrameByOffset(offset);
}

int CVWndCineControlForColon::Refresh(int)
{
    return 1;
}

int CVWndCineControlForColon::CineDICOMSave()
{
    return 0;
}

int CVWndCineControlForColon::CaptureColonFrames()
{
    CXWaitCursor wait;
    CDcmObject* common = nullptr;
    IVParameter* params = ParameterSet();
    if (params == nullptr || !HasCaptureTarget(m_view, &common) || common == nullptr)
        return 0;
    int added = 0;
    for (int i = 0; i < m_frameCount; ++i) {
        CVDib picture;
        int frame = i;
        // The third argument names the frame wanted. A frame without a picture is skipped, but
        // later ones keep their own index and the count stays m_frameCount.
        if (params->GetParam(kFramePicture, &picture, &frame) <= 0)
            continue;
        if (AddCapturedImage(m_view, picture, FUName(), common, m_frameCount, i, GetFrameSpeed(), 0) == 2)
            ++added;
    }
    IVRelationManager* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* unit = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(m_view, 0)) : nullptr;
    CString uid = unit != nullptr && unit->GetBaseStudy() != nullptr ? unit->GetBaseStudy()->GetStudyUID() : CString();
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)) {
        int tab = 1;
        layout->DoCommand(corbant::kLayoutSelectStudyTab, &tab, &uid, nullptr);
    }
    return added;
}

void CVWndCineControlForColon::ProcessButton()
{
    switch (m_hoverIndex) {
    case 0:
        MoveFrameByOffset(-m_currentFrame);
        break;
    case 1:
        MoveFrameByOffset(-1);
        break;
    case 2:
    case 4:
        // The direction is set before the timer starts, so the first tick already finds it.
        m_playDirection = m_hoverIndex == 4 ? 1 : -1;
        StartPlayTimer();
        break;
    case 3:
        KillTimer(vwndcinecolon::kPlayTimer);
        KillTimer(vwndcinecolon::kSpareTimer);
        SetPlayStatus(0);
        break;
    case 5:
        MoveFrameByOffset(1);
        break;
    case 6:
        MoveFrameByOffset(m_frameCount - m_currentFrame - 1);
        break;
    case 7:
        CaptureColonFrames();
        break;
    case 9:
        CaptureCurrentImage();
        break;
    default:
        break; // 8: the left half of the capture picture does nothing
    }
}

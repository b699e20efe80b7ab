#include "api/render2d/VWndCineControl.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VComposite.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParameter.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VCineBitmaps.h"
#include "api/render2d/VUICineControl.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <algorithm>

namespace vwndcinecontrol {

constexpr unsigned int kCurrentFrame = 10419;
constexpr unsigned int kStepFrames = 10002;
constexpr unsigned int kCineSpeed = 10201;
constexpr unsigned int kCineMode = 10118;
constexpr unsigned int kFrameMode = 10404;
constexpr unsigned int kFrameIndex = 10406;
constexpr unsigned int kFrameCount = 10407;
constexpr unsigned int kGoToFrame = 31061;
constexpr unsigned int kDisplayFrameRate = 31106;
constexpr int kLowestTop = 45;    // the slider's top speed, in frames a second, at the least
constexpr int kHighestTop = 1000; // and at the most
constexpr UINT kFrameSliderId = 1;
constexpr UINT kSpeedSliderId = 2;
constexpr UINT_PTR kPlayTimer = 0;
constexpr UINT_PTR kSpareTimer = 1;
// A picture that does not come (a frame that fails to load) holds a recording up no longer.
constexpr std::chrono::seconds kLongestRender{5};
constexpr COLORREF kButtonFill = RGB(108, 111, 133);
constexpr COLORREF kTransparent = RGB(255, 0, 255);

std::uint64_t CineParamId(unsigned int id)
{
    return CVParamIDGen::GenID(CString(), 0, id, -1);
}

std::uint64_t ImageParamId(unsigned int id, int image)
{
    return CVParamIDGen::GenID(L"2D", 0, id, image);
}

int ReadImageInt(IVParameter* params, unsigned int id, int image)
{
    int value = 0;
    if (params == nullptr || params->GetParam(ImageParamId(id, image), &value, nullptr) != 2)
        return 0;
    return value;
}

IVRelationManager* CineRelations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

CEXResMngr* CineResources(int percent)
{
    const int object = percent < 120   ? corbant::kGlobalResMngrOrdinary
                       : percent < 160 ? corbant::kGlobalResMngrHigh
                                       : corbant::kGlobalResMngrVeryHigh;
    return GetGlobalObject<CEXResMngr>(object);
}

CString SpeedText3D(SGripInfo grip)
{
    const int value = static_cast<int>(grip.dValue + 0.5);
    return value == 0 ? CString(L"Slow") : value == 20 ? CString(L"Fast") : CString();
}

bool IsUnit3D(const CString& name)
{
    return name == L"VR" || name == L"MIP" || name == L"Endo";
}

int RoundedGrip(double value)
{
    return static_cast<int>(value + 0.5);
}

// Draws picture index of a strip into rect with magenta keyed out.
void DrawStripPicture(CDC* dc, CDC* source, const CRect& rect, int sourceX, int width, int height)
{
    dc->TransparentBlt(rect.left, rect.top, width, height, source, sourceX, 0, width, height,
                       vwndcinecontrol::kTransparent);
}

} // namespace vwndcinecontrol

CVWndCineControl::CVWndCineControl(CVView* view, int mode, int frameCount)
    : m_view(view), m_frameCount(frameCount), m_recordingVariant(mode)
{
}

CVWndCineControl::~CVWndCineControl()
{
    for (auto* slider : {m_frameSlider.get(), m_speedSlider.get()})
        if (slider != nullptr && ::IsWindow(slider->GetSafeHwnd()))
            slider->DestroyWindow();
    m_frameSlider.reset();
    m_speedSlider.reset();
    if (::IsWindow(GetSafeHwnd())) {
        KillTimer(vwndcinecontrol::kPlayTimer);
        KillTimer(vwndcinecontrol::kSpareTimer);
    }
}

CString CVWndCineControl::FUName() const
{
    CString name;
    if (m_view != nullptr)
        m_view->GetFUName(name);
    return name;
}

IVParameter* CVWndCineControl::ParameterSet() const
{
    IVRelationManager* relations = vwndcinecontrol::CineRelations();
    return relations != nullptr && m_view != nullptr ? relations->GetParamSet(m_view, 0) : nullptr;
}

int CVWndCineControl::ReadCineMode() const
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* properties =
        manager != nullptr && m_view != nullptr ? manager->GetProperties(m_view->GetStateName()) : nullptr;
    int mode = 0;
    if (properties == nullptr || properties->GetProperty(vwndcinecontrol::kCineMode, &mode, nullptr) != 2)
        mode = 0;
    return mode;
}

void CVWndCineControl::GetRange(int& lo, int& hi) const
{
    double start = 0.0;
    double end = 0.0;
    if (m_frameSlider) {
        m_frameSlider->GetValueOfStartGrip(start);
        m_frameSlider->GetValueOfEndGrip(end);
    }
    lo = static_cast<int>(start) - 1;
    hi = static_cast<int>(end) - 1;
}

// ---- sizes and layout ----

void CVWndCineControl::SetSizesByRatio()
{
    const bool large = static_cast<int>(m_resRatio * 100.0f + 0.5f) >= 160;
    m_buttonWidth = large ? 32 : 20;
    m_buttonHeight = large ? 32 : 20;
    m_wideButtonWidth = large ? 57 : 45;
    m_wideButtonHeight = large ? 28 : 18;
}

CPoint CVWndCineControl::LayoutOrigin() const
{
    CRect client;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    return CPoint((client.left + client.right) / 2, client.top + 2);
}

CRect CVWndCineControl::ButtonRect(int index) const
{
    const CPoint origin = LayoutOrigin();
    const int middle = origin.x;
    const int top = origin.y;
    if (index <= 7) {
        const int left = middle - (HalfButtons() - index) * m_buttonWidth;
        return CRect(left, top, left + m_buttonWidth, top + m_buttonHeight);
    }
    const int left = middle + 2 * m_buttonWidth + (index - 8) * m_wideButtonWidth;
    return CRect(left, top, left + m_wideButtonWidth, top + m_buttonHeight);
}

CRect CVWndCineControl::FrameSliderRect() const
{
    const CPoint origin = LayoutOrigin();
    const int middle = origin.x;
    const int top = origin.y;
    const int width = static_cast<int>(m_resRatio * 100.0f);
    int x = middle + (HalfButtons() - 1) * m_buttonWidth;
    if (IsRecordingVariant())
        x = middle + 2 * m_buttonWidth + (FUName() == L"MPR" ? 2 : 1) * m_wideButtonWidth;
    return CRect(x, top, x + width, top + m_buttonHeight);
}

CRect CVWndCineControl::SpeedSliderRect() const
{
    const CPoint origin = LayoutOrigin();
    const int middle = origin.x;
    const int top = origin.y;
    const int width = static_cast<int>(m_resRatio * 100.0f);
    const int x = middle - HalfButtons() * m_buttonWidth - width;
    return CRect(x, top, x + width, top + m_buttonHeight);
}

void CVWndCineControl::RecalcLayout()
{
    if (m_frameSlider && ::IsWindow(m_frameSlider->GetSafeHwnd()))
        m_frameSlider->MoveWindow(FrameSliderRect(), TRUE);
    if (m_speedSlider && ::IsWindow(m_speedSlider->GetSafeHwnd()))
        m_speedSlider->MoveWindow(SpeedSliderRect(), TRUE);
}

int CVWndCineControl::HitButton(CPoint point) const
{
    const int count = IsRecordingVariant() ? 10 : 7;
    for (int i = 0; i < count; ++i)
        if (ButtonRect(i).PtInRect(point))
            return i;
    return -1;
}

void CVWndCineControl::ResizeBarWindow(CWnd* bar, CSize size)
{
    if (bar != nullptr && ::IsWindow(bar->GetSafeHwnd()))
        bar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_SHOWWINDOW);
}

void CVWndCineControl::ResizeWindow(CSize size)
{
    ResizeBarWindow(this, size);
}

// ---- creation ----

int CVWndCineControl::OnCreate()
{
    IVRelationManager* relations = vwndcinecontrol::CineRelations();
    if (CVWnd* window = relations != nullptr && m_view != nullptr ? relations->GetWnd(m_view, 0) : nullptr)
        m_resRatio = window->GetResRatioOfWnd();
    SetSizesByRatio();
    m_frameSlider = std::make_unique<CEXMultiSliderCtrl>();
    m_speedSlider = std::make_unique<CEXMultiSliderCtrl>();
    // The recording variant places the frame slider as for "MPR" until the first size.
    CRect frameRect = FrameSliderRect();
    if (IsRecordingVariant()) {
        CRect client;
        GetClientRect(&client);
        const int x = (client.left + client.right) / 2 + 2 * m_buttonWidth + 2 * m_wideButtonWidth;
        frameRect = CRect(x, frameRect.top, x + frameRect.Width(), frameRect.bottom);
    }
    if (!m_frameSlider->Create(WS_CHILD | WS_VISIBLE, frameRect, this, vwndcinecontrol::kFrameSliderId) ||
        !m_speedSlider->Create(WS_CHILD | WS_VISIBLE, SpeedSliderRect(), this, vwndcinecontrol::kSpeedSliderId))
        return -1;
    const int percent = static_cast<int>(m_resRatio * 100.0f + 0.5f);
    CEXResMngr* resources = vwndcinecontrol::CineResources(percent);
    if (auto* theme =
            resources != nullptr ? dynamic_cast<CEXMultiSliderCtrlTheme*>(resources->GetTheme(kThemeId)) : nullptr) {
        m_sliderTheme = std::make_unique<CEXMultiSliderCtrlTheme>(*theme);
        m_frameSlider->SetTheme(m_sliderTheme.get(), FALSE);
        m_speedSlider->SetTheme(m_sliderTheme.get(), FALSE);
    }
    SetupSliders();
    ReadSpeedAndFrames();
    const int remembered = m_currentFrame;
    m_currentFrame = 0;
    MoveFrameByOffset(remembered, 0);
    return 0;
}

void CVWndCineControl::SetupSliders()
{
    m_frameSlider->TickDrawing(TRUE);
    m_frameSlider->AddStartGrip(0);
    m_frameSlider->AddEndGrip(0);
    m_frameSlider->AddSelGrip(0);
    m_frameSlider->SetPreventCrossing(TRUE);
    m_speedSlider->TickDrawing(TRUE);
    m_speedSlider->AddSelGrip(1);
    m_speedSlider->SetCurGrip(0);
}

void CVWndCineControl::ReadSpeedAndFrames()
{
    const CString name = FUName();
    IVParameter* params = ParameterSet();
    if (name == L"2D" && m_frameCount == 0)
        if (auto* composite = dynamic_cast<CVComposite*>(params))
            m_frameCount = composite->GetComponentCount();
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* properties =
        manager != nullptr && m_view != nullptr ? manager->GetProperties(m_view->GetStateName()) : nullptr;
    int speed = 20;
    if (properties == nullptr || properties->GetProperty(vwndcinecontrol::kCineSpeed, &speed, nullptr) != 2)
        speed = 20;
    m_currentFrame = 0;
    if (params != nullptr)
        params->GetParam(vwndcinecontrol::CineParamId(vwndcinecontrol::kCurrentFrame), &m_currentFrame, nullptr);
    m_frameImage = name == L"2D" ? FindFrameImage(params) : -1;
    if (m_frameImage >= 0)
        ReadImageFrames(params, speed);
    if (name != L"2D" && m_currentFrame != m_frameCount - 1) {
        m_currentFrame = m_frameCount - 1;
        if (params != nullptr)
            params->SetParam(vwndcinecontrol::CineParamId(vwndcinecontrol::kCurrentFrame), &m_currentFrame, nullptr);
    }
    if (m_frameCount != 0) {
        m_frameSlider->SetRange(1, m_frameCount, FALSE);
        m_frameSlider->SetValueOfStartGrip(1, FALSE);
        m_frameSlider->SetValueOfEndGrip(m_frameCount, FALSE);
        m_frameSlider->SetValueOfSelGrip(0, m_currentFrame + 1, TRUE);
    } else {
        m_frameSlider->SetRange(0, 0, FALSE);
    }
    if (vwndcinecontrol::IsUnit3D(name)) {
        m_speedPosition = 15;
        m_speedSlider->SetRange(0, 20, FALSE);
        m_speedSlider->SetFunctionToMakeTickText(&vwndcinecontrol::SpeedText3D);
    } else {
        m_speedPosition = std::clamp(speed, 1, m_maximumSpeed) - 1;
        m_speedSlider->SetRange(0, m_maximumSpeed - 1, FALSE);
        m_speedSlider->SetFunctionToMakeTickText(&CVUICineControl::MakeTickTextForSpeed);
    }
    m_speedSlider->SetValueOfSelGrip(0, m_speedPosition, TRUE);
}

// ---- stepping and playing ----

int CVWndCineControl::Refresh(int readFromParameter)
{
    m_currentFrame = 0;
    IVParameter* params = ParameterSet();
    if (readFromParameter != 0 && params != nullptr)
        params->GetParam(vwndcinecontrol::CineParamId(vwndcinecontrol::kCurrentFrame), &m_currentFrame, nullptr);
    if (!m_frameSlider)
        return 1;
    if (m_frameImage >= 0 || (FUName() == L"2D" && FindFrameImage(params) >= 0)) {
        // The view paged to another image or stepped the frames itself: the bar follows.
        const int image = FindFrameImage(params);
        if (image != m_frameImage) {
            int speed = m_speedPosition + 1;
            m_frameImage = image;
            if (image >= 0) {
                ReadImageFrames(params, speed);
            } else if (auto* composite = dynamic_cast<CVComposite*>(params)) {
                // Back on images of one frame: the bar pages the images again.
                m_frameCount = composite->GetComponentCount();
            }
            m_frameSlider->SetRange(1, std::max(m_frameCount, 1), FALSE);
            m_frameSlider->SetValueOfStartGrip(1, FALSE);
            m_frameSlider->SetValueOfEndGrip(std::max(m_frameCount, 1), FALSE);
        }
        if (m_frameImage >= 0)
            m_currentFrame = vwndcinecontrol::ReadImageInt(params, vwndcinecontrol::kFrameIndex, m_frameImage);
    }
    int lo = 0;
    int hi = 0;
    GetRange(lo, hi);
    if (m_currentFrame < lo)
        m_frameSlider->SetValueOfStartGrip(m_currentFrame + 1, FALSE);
    else if (m_currentFrame > hi)
        m_frameSlider->SetValueOfEndGrip(m_currentFrame + 1, FALSE);
    m_frameSlider->SetValueOfSelGrip(0, m_currentFrame + 1, TRUE);
    return 1;
}

int CVWndCineControl::MoveFrameByOffset(int offset, int notify)
{
    IVParameter* params = ParameterSet();
    if (params == nullptr)
        return 0;
    // Without frames there is no range to step in.
    if (m_frameCount <= 0 || !m_frameSlider)
        return 2;
    int lo = 0;
    int hi = 0;
    GetRange(lo, hi);
    int step = offset;
    bool wrappedToStart = false;
    if (ReadCineMode() != 1) {
        const int next = m_currentFrame + offset;
        if (next < lo) {
            m_currentFrame = hi;
            step = hi - lo;
        } else if (next > hi) {
            m_currentFrame = lo;
            step = lo - hi;
            wrappedToStart = true;
        } else {
            m_currentFrame = next;
        }
    } else {
        step = m_sweepReversed != 0 ? -offset : offset;
        const int next = m_currentFrame + step;
        if (next < lo || next > hi) {
            step = -step;
            m_currentFrame += step;
            m_sweepReversed = m_sweepReversed != 0 ? 0 : 1;
        } else {
            m_currentFrame = next;
        }
    }
    const int current = m_frameSlider->GetCurGrip();
    m_frameSlider->SetValueOfSelGrip(0, m_currentFrame + 1, TRUE);
    if (wrappedToStart && current == -2)
        m_frameSlider->SetCurGrip(-2);
    if (notify != 0) {
        m_stepTime = std::chrono::steady_clock::now();
        if (m_frameImage >= 0) {
            int frame = m_currentFrame;
            params->SetParam(vwndcinecontrol::ImageParamId(vwndcinecontrol::kGoToFrame, m_frameImage), &frame, nullptr);
        } else {
            params->SetParam(vwndcinecontrol::CineParamId(vwndcinecontrol::kStepFrames), &step, nullptr);
        }
    }
    return 2;
}

int CVWndCineControl::IntervalOfSpeed(int position)
{
    // The slider's "%.0ffps" is the rate played: one step per 1000 / fps ms. (Taking a
    // rendering's 25 ms off each step played 20 fps as 40.)
    const int fps = position + 1;
    if (fps <= 0)
        return 0;
    return 1000 / fps;
}

int CVWndCineControl::DeterminInterval()
{
    double position = m_speedPosition;
    if (m_speedSlider)
        m_speedSlider->GetValueOfSelGrip(0, position);
    m_speedPosition = static_cast<int>(position);
    return IntervalOfSpeed(m_speedPosition);
}

int CVWndCineControl::GetFrameSpeed()
{
    double position = m_speedPosition;
    if (m_speedSlider)
        m_speedSlider->GetValueOfSelGrip(0, position);
    return std::min(static_cast<int>(position) + 1, m_maximumSpeed);
}

void CVWndCineControl::SetPlayStatus(int status)
{
    m_playStatus = status;
    if (m_view != nullptr)
        m_view->SetCinePlayStatus(status);
}

void CVWndCineControl::StartPlayTimer()
{
    const int interval = DeterminInterval();
    m_schedule.Start(m_speedPosition + 1);
    SetTimer(vwndcinecontrol::kPlayTimer, static_cast<UINT>(interval));
    SetPlayStatus(1);
}

void CVWndCineControl::StopCellCines()
{
    if (m_view != nullptr)
        m_view->StopCellCines();
}

int CVWndCineControl::StartPlaying()
{
    StopCellCines();
    m_playDirection = 1;
    StartPlayTimer();
    Invalidate();
    return 2;
}

int CVWndCineControl::StopPlaying()
{
    m_hoverIndex = 3;
    ProcessButton();
    Invalidate();
    return 2;
}

void CVWndCineControl::ShowText(UINT id)
{
    CXMsgBox box(CVAPIMLSupport::GetString(id), 2, this);
    box.DoModal();
}

void CVWndCineControl::ProcessButton()
{
    const CString name = FUName();
    int index = m_hoverIndex;
    if (index == 8 && name != L"MPR")
        index = 9;
    switch (index) {
    case 0:
        MoveFrameByOffset(-m_currentFrame, 1);
        break;
    case 1:
        MoveFrameByOffset(-1, 1);
        break;
    case 2:
    case 4:
        // One player steps the frames at a time: the cells' own bars give way to the pane's.
        StopCellCines();
        m_playDirection = index == 4 ? 1 : -1;
        StartPlayTimer();
        break;
    case 3:
        KillTimer(vwndcinecontrol::kPlayTimer);
        KillTimer(vwndcinecontrol::kSpareTimer);
        SetPlayStatus(0);
        StopCellCines();
        break;
    case 5:
        MoveFrameByOffset(1, 1);
        break;
    case 6:
        MoveFrameByOffset(m_frameCount - m_currentFrame - 1, 1);
        break;
    case 7: {
        const CSize layout = m_view != nullptr ? m_view->GetViewLayout() : CSize(1, 1);
        if (layout.cx * layout.cy != 1)
            ShowText(96);
        else if (name == L"2D")
            StartCineRecord();
        else
            CineCapture();
        break;
    }
    case 8:
        CineDICOMSave();
        break;
    case 9:
        CaptureCurrentImage();
        break;
    default:
        break;
    }
}

// ---- messages ----

BOOL CVWndCineControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = 0;
    switch (message) {
    case WM_CREATE:
        CWnd::OnWndMsg(message, wParam, lParam, &answer);
        if (answer != -1)
            answer = OnCreate();
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_ERASEBKGND:
        answer = 1;
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam));
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case WM_LBUTTONUP:
        OnLButtonUp();
        break;
    case WM_SIZE:
        CWnd::OnWndMsg(message, wParam, lParam, &answer);
        if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
            RecalcLayout();
        break;
    case WM_TIMER:
        OnTimer(wParam);
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    case WM_EXMULTISLIDER_MOVED:
    case WM_EXMULTISLIDER_DONE:
        answer = OnGripMove(wParam, lParam);
        break;
    default:
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    if (result != nullptr)
        *result = answer;
    return TRUE;
}

void CVWndCineControl::OnMouseMove(CPoint point)
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    const int before = m_hoverIndex;
    m_hoverIndex = HitButton(point);
    if (before != m_hoverIndex)
        Invalidate(FALSE);
}

void CVWndCineControl::OnLButtonDown(UINT flags)
{
    if ((flags & MK_LBUTTON) != 0 && m_hoverIndex >= 0) {
        m_pressed = 1;
        Invalidate(FALSE);
    }
}

void CVWndCineControl::OnLButtonUp()
{
    m_pressed = 0;
    if (m_hoverIndex >= 0) {
        ProcessButton();
        if (::IsWindow(GetSafeHwnd()))
            Invalidate(FALSE);
    }
}

void CVWndCineControl::OnTimer(UINT_PTR id)
{
    if (id != vwndcinecontrol::kPlayTimer)
        return;
    if (m_recording == 0 && !m_schedule.Due())
        return;
    if (m_recording != 0) {
        // The view's picture of a step comes from its renderer later: a tick before it records
        // nothing and does not step on.
        if (!CurrentFrameShown())
            return;
        RecordTick();
    }
    MoveFrameByOffset(m_playDirection, 1);
}

int CVWndCineControl::FindFrameImage(IVParameter* params) const
{
    if (params == nullptr || m_view == nullptr)
        return -1;
    const CSize layout = m_view->GetViewLayout();
    int frameMode = 0;
    if (layout.cx * layout.cy != 1 ||
        params->GetParam(vwndcinecontrol::CineParamId(vwndcinecontrol::kFrameMode), &frameMode, nullptr) != 2 ||
        frameMode == 0)
        return -1;
    int image = 0;
    params->GetParam(vwndcinecontrol::CineParamId(vwndcinecontrol::kCurrentFrame), &image, nullptr);
    return image >= 0 && vwndcinecontrol::ReadImageInt(params, vwndcinecontrol::kFrameCount, image) > 1 ? image : -1;
}

void CVWndCineControl::ReadImageFrames(IVParameter* params, int& speed)
{
    m_frameCount = vwndcinecontrol::ReadImageInt(params, vwndcinecontrol::kFrameCount, m_frameImage);
    m_currentFrame = std::clamp(vwndcinecontrol::ReadImageInt(params, vwndcinecontrol::kFrameIndex, m_frameImage), 0,
                                std::max(m_frameCount - 1, 0));
    // A clip plays at its own rate, which the slider can double.
    const int rate = vwndcinecontrol::ReadImageInt(params, vwndcinecontrol::kDisplayFrameRate, m_frameImage);
    m_maximumSpeed = rate > 0 ? std::clamp(2 * rate, vwndcinecontrol::kLowestTop, vwndcinecontrol::kHighestTop)
                              : vwndcinecontrol::kLowestTop;
    if (rate > 0)
        speed = std::min(rate, m_maximumSpeed);
}

bool CVWndCineControl::CurrentFrameShown() const
{
    if (m_frameImage >= 0)
        return true;
    return m_view == nullptr || m_view->IsShowingImage(m_currentFrame) ||
           std::chrono::steady_clock::now() - m_stepTime > vwndcinecontrol::kLongestRender;
}

LRESULT CVWndCineControl::OnGripMove(WPARAM wParam, LPARAM lParam)
{
    const auto* grip = reinterpret_cast<const SGripInfo*>(lParam);
    if (wParam == 0 || grip == nullptr || grip->nID != 0)
        return 0;
    const int value = vwndcinecontrol::RoundedGrip(grip->dValue);
    const HWND from = reinterpret_cast<HWND>(wParam);
    if (m_frameSlider && from == m_frameSlider->GetSafeHwnd()) {
        MoveFrameByOffset(value - m_currentFrame - 1, 1);
    } else if (m_speedSlider && from == m_speedSlider->GetSafeHwnd()) {
        if (m_playStatus != 0) {
            m_schedule.Start(value + 1);
            SetTimer(vwndcinecontrol::kPlayTimer, static_cast<UINT>(IntervalOfSpeed(value)));
        }
        m_speedPosition = value;
    }
    return 0;
}

// ---- drawing ----

void CVWndCineControl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC buffer;
    buffer.CreateCompatibleDC(&paint);
    CBitmap surface;
    surface.CreateCompatibleBitmap(&paint, std::max(1, client.Width()), std::max(1, client.Height()));
    const CSelectedObject surfaceScope(buffer.GetSafeHdc(), surface.GetSafeHandle());
    buffer.FillSolidRect(&client, RGB(0, 0, 0));
    DrawButtons(&buffer);
    if (IsRecordingVariant())
        DrawWideButtons(&buffer);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &buffer, 0, 0, SRCCOPY);
}

void CVWndCineControl::DrawButtons(CDC* dc)
{
    const bool large = static_cast<int>(m_resRatio * 100.0f + 0.5f) >= 160;
    const CVCineBitmaps::Strip strips = CVCineBitmaps::SmallStrips(large);
    const int count = IsRecordingVariant() ? 8 : 7;
    CBitmap normal, pressed, hover;
    CVCineBitmaps::Load(normal, strips.normal);
    CVCineBitmaps::Load(pressed, strips.pressed);
    CVCineBitmaps::Load(hover, strips.hover);
    CDC source;
    source.CreateCompatibleDC(dc);
    for (int i = 0; i < count; ++i) {
        CBitmap* strip = i == m_hoverIndex ? (m_pressed != 0 ? &pressed : &hover) : &normal;
        const CRect rect = ButtonRect(i);
        dc->FillSolidRect(&rect, vwndcinecontrol::kButtonFill);
        if (strip->GetSafeHandle() == nullptr)
            continue;
        const CSelectedObject stripScope(source.GetSafeHdc(), strip->GetSafeHandle());
        vwndcinecontrol::DrawStripPicture(dc, &source, rect, i * m_buttonWidth, m_buttonWidth, m_buttonHeight);
    }
}

void CVWndCineControl::DrawWideButtons(CDC* dc)
{
    const bool large = static_cast<int>(m_resRatio * 100.0f + 0.5f) >= 160;
    const CVCineBitmaps::Strip strips = CVCineBitmaps::WideStrips(large);
    CBitmap normal, pressed, hover;
    CVCineBitmaps::Load(normal, strips.normal);
    CVCineBitmaps::Load(pressed, strips.pressed);
    CVCineBitmaps::Load(hover, strips.hover);
    CDC source;
    source.CreateCompatibleDC(dc);
    const bool mpr = FUName() == L"MPR";
    for (int button = 8; button <= (mpr ? 9 : 8); ++button) {
        // Button 8 stands for the capture (button 9) outside "MPR": it shows the right half.
        const int half = mpr ? button - 8 : 1;
        const int shownAs = mpr ? button : 9;
        const bool hovered = m_hoverIndex == button || (!mpr && m_hoverIndex == shownAs);
        CBitmap* strip = hovered ? (m_pressed != 0 ? &pressed : &hover) : &normal;
        CRect rect = ButtonRect(button);
        dc->FillSolidRect(&rect, vwndcinecontrol::kButtonFill);
        if (strip->GetSafeHandle() == nullptr)
            continue;
        rect.top += 1;
        const CSelectedObject stripScope(source.GetSafeHdc(), strip->GetSafeHandle());
        vwndcinecontrol::DrawStripPicture(dc, &source, rect, half * m_wideButtonWidth, m_wideButtonWidth,
                                          m_wideButtonHeight);
    }
}

/*
 * Plays a multi-frame image inside a cell with a bar of eight drawn buttons, two slider windows
 * and a timer window. ResetCine decides whether the bar is wanted, CreateCtrl builds its windows,
 * UpdateCtrl loads the frame and speed and may start playing, and DeleteCtrl takes it down. Timer
 * ticks, buttons and the frame slider step through MoveFrameByOffset, which writes the new frame
 * to the root view's parameter set. A step clears m_frameReady, and no further step is taken until
 * SetDibInfo sets it again or the frame turns out unchanged.
 */
#include "api/render2d/VUICineControl.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VComposite.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParameter.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXSettingManager.h"
#include "api/render2d/VCineBitmaps.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndSlider4Cine.h"
#include "api/framework/WindowingParamIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/video/VCineTimer.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "api/config/OptionIds.h"

#include <algorithm>
#include <cwchar>

namespace vuicine {

constexpr unsigned int kFirstImage = 10419;
constexpr unsigned int kFrameIndex = 10406;
constexpr unsigned int kFrameCount = 10407;
constexpr unsigned int kGoToFrame = 31061;
constexpr unsigned int kCineRate = 31106;
constexpr unsigned int kCineSpeed = 10201;
constexpr unsigned int kCineMode = 10118;
constexpr unsigned int kCineOn = 10350;
constexpr unsigned int kCineOff = 10351;
constexpr unsigned int kImageChanged = 10002;
constexpr int kDefaultSpeed = 20;
constexpr int kLowestTop = 45;
constexpr int kHighestClipRate = 1000; // frames a second a clip's own rate counts up to
constexpr COLORREF kButtonFill = RGB(108, 111, 133);
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr unsigned int kLeftButton = 0x1;

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

std::uint64_t ImageId(unsigned int id, int image)
{
    return CVParamIDGen::GenID(L"2D", 0, id, image);
}

int PropertyOf(const CString& set, UINT id, int fallback)
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* properties = manager != nullptr ? manager->GetProperties(set) : nullptr;
    int value = fallback;
    // GetProperty reports success with 2; on any other result the fallback is returned, not
    // whatever value holds by then.
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

// Notifications after which a running cine stops: paging, layout and windowing changes.
bool StopsCine(unsigned int id)
{
    switch (id) {
    case corbant::kImage2DZoomTo:
    case corbant::kImage2DPanTo:
    case corbant::kImage2DZoomAndPan:
    case corbant::kImage2DFlip:
    case corbant::kImage2DRotation:
    case corbant::kWindowInvert:
    case corbant::kImage2DColourTable:
    case corbant::kImage2DColourTableOn:
    case corbant::kWindowWidthAndCentre:
        return true;
    default:
        return false;
    }
}

} // namespace vuicine

CVUICineControl::CVUICineControl() : CVUIComponent(0) {}

CVUICineControl::~CVUICineControl()
{
    DeleteCtrl();
}

// ---- pure rules ----

CString CVUICineControl::MakeTickTextForSpeed(SGripInfo grip)
{
    CString text;
    text.Format(L"%.0ffps", grip.dValue + 1.0);
    return text;
}

// The top counts the positions, so the last index is top - 1: 50 with a top of 45 becomes 44. A
// top below 1 counts as 1 and gives index 0.
int CVUICineControl::ClampSpeedIndex(int speedIndex, int top)
{
    // A speed of 0 or less, or one past the slider's end, would give no interval or a position
    // the slider lacks.
    return std::clamp(speedIndex, 0, std::max(top, 1) - 1);
}

int CVUICineControl::IntervalOf(int speedIndex, int top)
{
    // The index is one less than the frames a second, so index 19 gives 1000 / 20 = 50 ms.
    // Clamping first keeps the divisor at 1 or more.
    return 1000 / (ClampSpeedIndex(speedIndex, top) + 1);
}

CRect CVUICineControl::ButtonRect(const CRect& cell, int index, int width, int height)
{
    // The eight buttons are centred on the cell: buttons 0 to 3 lie left of the middle and button
    // 4 begins at it. In a cell from 0 to 800 with buttons 20 wide, button 0 starts at 320 and
    // button 7 at 460.
    const int left = (cell.left + cell.right) / 2 - (4 - index) * width;
    return CRect(left, cell.top + 4, left + width, cell.top + 4 + height);
}

// Gives the first and last button to show as cx and cy, dropping them in pairs from the outside as
// the cell narrows. A cell 130 wide with 20-wide buttons has a spare width of -30; 130 is not
// above 140 but is above 120, so buttons 1 to 6 remain.
CSize CVUICineControl::ActiveRange(int width, int height, int spareWidth, int buttonWidth)
{
    if (width == 0 || height == 0)
        return CSize(width, height);
    if (spareWidth >= 0 || width > 7 * buttonWidth)
        return CSize(0, 7);
    if (width > 6 * buttonWidth)
        return CSize(1, 6);
    if (width > 4 * buttonWidth)
        return CSize(2, 5);
    return CSize(3, 4);
}

int CVUICineControl::NextFrame(int mode, int frame, int offset, int count, int& bouncing)
{
    if (count <= 0)
        return frame;
    // Outside mode 1 a step past either end lands on the opposite end, however far it overshoots:
    // with 10 frames, frame 8 plus 5 gives 0.
    if (mode != 1) {
        const int next = frame + offset;
        if (next < 0)
            return count - 1;
        return next >= count ? 0 : next;
    }
    const int step = bouncing != 0 ? -offset : offset;
    const int next = frame + step;
    if (next >= 0 && next < count)
        return next;
    // Mode 1 sweeps back and forth. At the end only the direction flips and the frame stays: of 10
    // frames, frame 9 stepping by 1 returns 9, and the next call returns 8. The caller must keep
    // bouncing between calls.
    bouncing = bouncing != 0 ? 0 : 1;
    return frame;
}

bool CVUICineControl::AutoCineOf(IXMLDOMNodePtr optionNode)
{
    IXMLDOMNodePtr screen = optionNode ? SelectSingleNode(optionNode, L"Screen") : IXMLDOMNodePtr();
    CString value;
    // Starting is the default: a missing node or attribute, or an empty value, gives true. Text
    // that is not a number reads as 0 and gives false.
    if (!screen || !GetAttribute(screen, L"AutoCine", value))
        return true;
    return value.IsEmpty() || std::wcstol(value.GetString(), nullptr, 10) != 0;
}

// The general option decides when the modality has no node or has Use_Hangingprotocol at 1;
// otherwise Auto_play alone decides. A missing or empty attribute counts as 0, so a node with
// neither attribute gives false.
bool CVUICineControl::AutoPlayOf(IXMLDOMNodePtr modalityNode, int option)
{
    if (!modalityNode)
        return option != 0;
    const auto flag = [&modalityNode](LPCWSTR name) {
        CString value;
        if (!GetAttribute(modalityNode, name, value) || value.IsEmpty())
            value = L"0";
        return std::wcstol(value.GetString(), nullptr, 10);
    };
    if (flag(L"Use_Hangingprotocol") == 1)
        return option != 0;
    return flag(L"Auto_play") == 1;
}

// ---- what the component reaches ----

CVView* CVUICineControl::Cell()
{
    return dynamic_cast<CVView*>(GetParent());
}

CVView* CVUICineControl::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

CVWnd* CVUICineControl::RootWindow()
{
    IVRelationManager* relations = vuicine::Relations();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

IVParameter* CVUICineControl::Params()
{
    IVRelationManager* relations = vuicine::Relations();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

// Adds the cell's component ID to the root view's first image: cell 2 in a view starting at image
// 8 shows image 10. Without params the first image counts as 0.
int CVUICineControl::ImageIndex(IVParameter* params)
{
    CVView* cell = Cell();
    int first = 0;
    if (params != nullptr)
        params->GetParam(CVParamIDGen::GenID(CString(), 0, vuicine::kFirstImage, -1), &first, nullptr);
    return (cell != nullptr ? cell->GetComponentID() : 0) + first;
}

bool CVUICineControl::ImageIndexValid(IVParameter* params, int index)
{
    auto* images = dynamic_cast<CVComposite*>(params);
    return images != nullptr && index >= 0 && index < images->GetComponentCount();
}

// A failed read and a stored 0 look the same to the caller, so a missing frame count means no bar
// in ResetCine and a missing rate means the speed property in UpdateCtrl.
int CVUICineControl::ReadImage(IVParameter* params, unsigned int id, int index)
{
    int value = 0;
    if (params == nullptr || params->GetParam(vuicine::ImageId(id, index), &value, nullptr) != 2)
        return 0;
    return value;
}

int CVUICineControl::SpeedProperty()
{
    CVView* cell = Cell();
    return vuicine::PropertyOf(cell != nullptr ? cell->GetStateName() : CString(L"2D"), vuicine::kCineSpeed,
                               vuicine::kDefaultSpeed);
}

int CVUICineControl::CineMode()
{
    CVView* cell = Cell();
    return vuicine::PropertyOf(cell != nullptr ? cell->GetStateName() : CString(L"2D"), vuicine::kCineMode, 0);
}

IXMLDOMNodePtr CVUICineControl::SettingNode(const CString& xpath)
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    return settings != nullptr ? settings->GetSettingNode(xpath) : IXMLDOMNodePtr();
}

int CVUICineControl::AutoCineOption()
{
    return vuicine::PropertyOf(L"OPTION", corbant::kOptionAutoCine, 1);
}

// ---- the bar's windows ----

CRect CVUICineControl::GetButtonRect(int index) const
{
    return ButtonRect(m_position, index, m_buttonWidth, m_buttonHeight);
}

std::unique_ptr<CVWndSlider4Cine> CVUICineControl::MakeSlider(const CRect& rect, UINT id)
{
    CVView* cell = Cell();
    CVWnd* window = RootWindow();
    if (cell == nullptr || window == nullptr)
        return nullptr;
    POINT from{rect.left, rect.top};
    POINT to{rect.right, rect.bottom};
    cell->GetAbsolutePostion(&from);
    cell->GetAbsolutePostion(&to);
    auto slider = std::make_unique<CVWndSlider4Cine>(this);
    if (!slider->Create(nullptr, L"CineControlWnd", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                        CRect(from.x, from.y, to.x, to.y), window, id))
        return nullptr;
    return slider;
}

int CVUICineControl::CreateCtrl()
{
    // Removes an earlier bar first, so two sets of windows never exist together. It also clears
    // m_shown, so the flag has to be set after it.
    DeleteCtrl();
    m_shown = 1;
    CVWnd* window = RootWindow();
    CVView* cell = Cell();
    if (window == nullptr || cell == nullptr)
        return 0;
    m_position = cell->GetPosition();
    m_ratio = window->GetResRatioOfWnd();
    // Buttons are 20 pixels below a ratio of 1.6 and 32 from there; Draw picks its strips by
    // testing for 32.
    m_buttonWidth = m_buttonHeight = static_cast<int>(m_ratio * 100.0F) < 160 ? 20 : 32;
    m_speedIndex = ClampSpeedIndex(SpeedProperty() - 1, m_maximumSpeed);
    m_timer = std::make_unique<CVCineTimer>(this);
    // A timer whose window cannot be created is dropped; StartTimer, StartCine and StopCine test
    // for null, and the previous and next buttons still step.
    if (!m_timer->Create(L"Cine Timer", WS_CHILD, CRect(0, 0, 0, 0), window, kTimerId))
        m_timer.reset();
    m_spareWidth = m_position.Width() - 8 * m_buttonWidth;
    const int sliderWidth = static_cast<int>(m_ratio * 100.0F);
    // Sliders need room on both sides of the eight buttons. At a ratio of 1.0 the buttons take 160
    // and each slider 100, so the cell must be wider than 360; in a narrower one both pointers
    // stay null.
    if (m_spareWidth - 2 * sliderWidth > 0) {
        const int centre = (m_position.left + m_position.right) / 2;
        const int top = m_position.top + 4;
        const int right = centre + 4 * m_buttonWidth;
        m_frameSlider = MakeSlider(CRect(right, top, right + sliderWidth, top + m_buttonHeight), kFrameSliderId);
        const int left = centre - 4 * m_buttonWidth;
        m_speedSlider = MakeSlider(CRect(left - sliderWidth, top, left, top + m_buttonHeight), kSpeedSliderId);
    }
    UpdateCinePlaySpeed();
    return 2;
}

void CVUICineControl::UpdateCinePlaySpeed()
{
    CEXMultiSliderCtrl* slider = m_speedSlider != nullptr ? m_speedSlider->GetSlider() : nullptr;
    if (slider == nullptr)
        return;
    slider->SetRange(0, m_maximumSpeed - 1, FALSE);
    slider->SetFunctionToMakeTickText(&CVUICineControl::MakeTickTextForSpeed);
    slider->SetValueOfSelGrip(0, m_speedIndex, TRUE);
}

void CVUICineControl::SetFrameGrip(int frame)
{
    CEXMultiSliderCtrl* slider = m_frameSlider != nullptr ? m_frameSlider->GetSlider() : nullptr;
    if (slider != nullptr)
        slider->SetValueOfSelGrip(0, frame + 1, TRUE);
}

int CVUICineControl::UpdateCtrl()
{
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    const int image = ImageIndex(params);
    if (ImageIndexValid(params, image)) {
        m_frameCount = 0;
        m_currentFrame = ReadImage(params, vuicine::kFrameIndex, image);
        m_frameCount = ReadImage(params, vuicine::kFrameCount, image);
        if (CEXMultiSliderCtrl* slider = m_frameSlider != nullptr ? m_frameSlider->GetSlider() : nullptr) {
            // Slider positions run from 1 while frames count from 0. With no frames the range is
            // still 1 to 1 rather than ending below its start.
            slider->SetRange(1, std::max(m_frameCount, 1), FALSE);
            SetFrameGrip(m_currentFrame);
        }
        const int rate = ReadImage(params, vuicine::kCineRate, image);
        // The top is twice the clip's own rate but at least 45: a rate of 30 gives 60 and index
        // 29, a rate of 10 gives 45 and index 9. Capping the rate at 1000 keeps the top at 2000 or
        // less. The index is clamped to this top, so it is set after it.
        m_maximumSpeed = rate > 0 ? std::max(vuicine::kLowestTop, 2 * std::min(rate, vuicine::kHighestClipRate))
                                  : vuicine::kLowestTop;
        m_speedIndex = ClampSpeedIndex((rate > 0 ? rate : SpeedProperty()) - 1, m_maximumSpeed);
        UpdateCinePlaySpeed();
    }
    // Comes after the speed grip is set, because StartTimer reads the speed back from the slider.
    if (ShouldAutoStart()) {
        m_direction = 1;
        m_playing = 1;
        StartTimer();
    }
    return 2;
}

bool CVUICineControl::ShouldAutoStart()
{
    CString xpath;
    xpath.Format(L"//%s/%s", L"viewer_config", L"OPTION");
    if (AutoCineOf(SettingNode(xpath)))
        return true;
    IVRelationManager* relations = vuicine::Relations();
    CVView* root = RootView();
    auto* unit =
        relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (unit == nullptr)
        return false;
    const CVDataStudyInfo* study = unit->GetBaseStudy();
    CString modalityName = study != nullptr ? study->GetModality() : CString();
    // A study listed without its modalities goes by the modality of the series shown.
    if (modalityName.IsEmpty() && unit->GetVolumeSeriesInfo() != nullptr)
        modalityName = unit->GetVolumeSeriesInfo()->GetModality();
    xpath.Format(L"//%s/%s/%s", L"General", L"Layout_Setting", L"Default_Layout");
    IXMLDOMNodePtr layout = SettingNode(xpath);
    IXMLDOMNodePtr modality;
    if (layout) {
        CString rule;
        rule.Format(L"./Modality_sequence[@Name=\"%s\"]", modalityName.GetString());
        modality = SelectSingleNode(layout, rule);
    }
    return AutoPlayOf(modality, AutoCineOption());
}

int CVUICineControl::DeleteCtrl()
{
    m_shown = 0;
    m_playing = 0;
    CancelRecord();
    // Windows destroys child windows along with their parent, so the handle may already be gone
    // and is tested before use.
    if (m_timer != nullptr && ::IsWindow(m_timer->GetSafeHwnd())) {
        m_timer->StopTimer(kTimerId);
        m_timer->DestroyWindow();
    }
    m_timer.reset();
    for (auto* slider : {&m_frameSlider, &m_speedSlider}) {
        if (*slider != nullptr && ::IsWindow((*slider)->GetSafeHwnd()))
            (*slider)->DestroyWindow();
        slider->reset();
    }
    return 2;
}

int CVUICineControl::ResetCine()
{
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    int enabled = 0;
    params->GetParam(CVParamIDGen::GenID(L"2D", 0, vuicine::kCineOn, -1), &enabled, nullptr);
    m_cineEnabled = enabled != 0 ? 1 : 0;
    const int image = ImageIndex(params);
    // A view of one image whose pane shows the cine strip plays its frames there; the cells of a
    // view of several keep their own bars.
    const CVView* root = RootView();
    const bool paneBar = root != nullptr && Cell() == root && root->IsShowCineControl() != 0;
    const bool wanted = m_cineEnabled != 0 && !paneBar && ImageIndexValid(params, image) &&
                        ReadImage(params, vuicine::kFrameCount, image) > 1;
    // Three cases: a wanted bar not yet shown is built and filled, a shown one no longer wanted is
    // removed, and a wanted one already shown is refreshed. The refresh goes through UpdateCtrl,
    // which can start playing again.
    if (wanted && m_shown == 0) {
        CreateCtrl();
        UpdateCtrl();
    } else if (!wanted && m_shown != 0) {
        DeleteCtrl();
    } else if (wanted) {
        UpdateCtrl();
    }
    return 0;
}

int CVUICineControl::EraseCine()
{
    ++m_erased;
    DeleteCtrl();
    return 2;
}

// ---- playing ----

int CVUICineControl::SetDibInfo()
{
    // Opens the gate that MoveFrameByOffset closes. Steps asked for before that are dropped, so
    // slow rendering lowers the playing speed instead of piling up steps.
    m_frameReady = 1;
    return 2;
}

int CVUICineControl::GetTimerInterval()
{
    if (CEXMultiSliderCtrl* slider = m_speedSlider != nullptr ? m_speedSlider->GetSlider() : nullptr) {
        double value = m_speedIndex;
        slider->GetValueOfSelGrip(0, value);
        m_speedIndex = static_cast<int>(value);
    }
    m_speedIndex = ClampSpeedIndex(m_speedIndex, m_maximumSpeed);
    return IntervalOf(m_speedIndex, m_maximumSpeed);
}

int CVUICineControl::GetFrameSpeed()
{
    double value = m_speedIndex;
    if (CEXMultiSliderCtrl* slider = m_speedSlider != nullptr ? m_speedSlider->GetSlider() : nullptr)
        slider->GetValueOfSelGrip(0, value);
    return std::min(m_maximumSpeed, static_cast<int>(value) + 1);
}

void CVUICineControl::StartTimer()
{
    if (m_timer == nullptr)
        return;
    // Must come before the schedule is started: it refreshes m_speedIndex from the slider.
    const int interval = GetTimerInterval();
    m_schedule.Start(m_speedIndex + 1);
    m_timer->StartTimer(kTimerId, static_cast<UINT>(interval));
}

void CVUICineControl::TimerProc(UINT id)
{
    // Ticks of the playing timer go on only when the schedule says a frame is due. While recording
    // each tick goes on and Due is not asked, as the test stops at the first true part; other
    // timer ids pass straight through.
    if (id != kTimerId || m_recording != 0 || m_schedule.Due())
        ProcessTimerAction(id);
}

int CVUICineControl::StartCine()
{
    m_direction = 1;
    // Needs the speed slider as well as the timer, so it returns 0 in a cell too narrow for
    // sliders. The direction is set to forward even then.
    if (m_speedSlider == nullptr || m_timer == nullptr)
        return 0;
    m_playing = 1;
    StartTimer();
    return 2;
}

int CVUICineControl::StopCine()
{
    m_playing = 0;
    CancelRecord();
    if (m_timer != nullptr)
        m_timer->StopTimer(kTimerId);
    return 2;
}

int CVUICineControl::MoveFrameByOffset(int offset)
{
    if (m_frameReady == 0)
        return 0;
    m_frameReady = 0;
    IVParameter* params = Params();
    if (params == nullptr || m_frameCount <= 0)
        return 0;
    const int before = m_currentFrame;
    // The stored frame is clamped first, since it was read apart from the count and NextFrame
    // expects one inside the range.
    m_currentFrame =
        NextFrame(CineMode(), std::clamp(m_currentFrame, 0, m_frameCount - 1), offset, m_frameCount, m_bouncing);
    if (m_frameSlider != nullptr && m_frameSlider->GetSlider() != nullptr)
        ::PostMessage(m_frameSlider->GetSlider()->GetSafeHwnd(), WM_EXMULTISLIDER_SETPOS,
                      static_cast<WPARAM>(m_currentFrame + 1), 1);
    // A frame that stays (a sweep turning, a single frame) brings no new rendering to wait for.
    if (m_currentFrame == before)
        m_frameReady = 1;
    int frame = m_currentFrame;
    params->SetParam(vuicine::ImageId(vuicine::kGoToFrame, ImageIndex(params)), &frame, nullptr);
    return 2;
}

int CVUICineControl::ProcessTimerAction(UINT id)
{
    if (id == kRecordWaitId) {
        BeginRecording();
        return 2;
    }
    if (id != kTimerId)
        return 0;
    if (m_recording != 0) {
        // Frames count from 0, so in a clip of 30 frame 29 ends the recording. The recording calls
        // come before the move below, while m_currentFrame still has the index of this tick.
        if (m_currentFrame + 1 == m_frameCount)
            FinishRecording();
        else
            CineRecord();
    }
    MoveFrameByOffset(m_direction);
    return 2;
}

int CVUICineControl::ProcessSliderAction(HWND slider, int value)
{
    if (m_frameSlider == nullptr || m_speedSlider == nullptr)
        return 0;
    if (slider == m_frameSlider->GetSafeHwnd()) {
        // The slider counts from 1: position 8 while at frame 4 gives 8 - 4 - 1, an offset of 3.
        MoveFrameByOffset(value - m_currentFrame - 1);
    } else if (slider == m_speedSlider->GetSafeHwnd()) {
        m_playing = 1;
        m_speedIndex = ClampSpeedIndex(value, m_maximumSpeed);
        StartTimer();
    }
    return 2;
}

void CVUICineControl::UpdateMoveFrame()
{
    IVParameter* params = Params();
    const int image = ImageIndex(params);
    if (ImageIndexValid(params, image))
        m_currentFrame = ReadImage(params, vuicine::kFrameIndex, image);
    SetFrameGrip(m_currentFrame);
}

// ---- buttons ----

CSize CVUICineControl::ActiveBtn()
{
    CVView* cell = Cell();
    const CRect view = cell != nullptr ? cell->GetPosition() : m_position;
    return ActiveRange(view.Width(), view.Height(), m_spareWidth, m_buttonWidth);
}

int CVUICineControl::IsActiveBtn(int index)
{
    const CSize range = ActiveBtn();
    return index >= range.cx && index <= range.cy ? 1 : 0;
}

int CVUICineControl::ProcessButton()
{
    // HitTest looks at all eight button places, also those not drawn in a narrow cell, so a hidden
    // one is filtered out here.
    if (m_hovered < 0 || IsActiveBtn(m_hovered) == 0)
        return 2;
    switch (m_hovered) {
    case kFirst:
        MoveFrameByOffset(-m_currentFrame);
        break;
    case kPrevious:
        MoveFrameByOffset(-1);
        break;
    case kBackward:
    case kForward:
        m_direction = m_hovered == kForward ? 1 : -1;
        m_playing = 1;
        StartTimer();
        break;
    case kStop:
        StopCine();
        break;
    case kNext:
        MoveFrameByOffset(1);
        break;
    case kLast:
        MoveFrameByOffset(m_frameCount - m_currentFrame - 1);
        break;
    case kRecord:
        StartCineRecord();
        break;
    default:
        break;
    }
    return 2;
}

int CVUICineControl::HitTest(POINT* point)
{
    if (!m_enabled || !m_shown || point == nullptr)
        return 0;
    int hovered = -1;
    for (int i = 0; i < 8 && hovered < 0; ++i)
        if (GetButtonRect(i).PtInRect(*point))
            hovered = i;
    if (hovered == m_hovered)
        return 0;
    m_hovered = hovered;
    return 2;
}

int CVUICineControl::StartDragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || !m_shown || m_pressed || point == nullptr)
        return 0;
    HitTest(point);
    if (m_hovered >= 0 && (flags & vuicine::kLeftButton) != 0) {
        m_pressed = 1;
        return 2;
    }
    // A press beside the buttons stops the cine but still returns 0.
    if (m_hovered < 0)
        StopCine();
    return 0;
}

int CVUICineControl::Dragging(unsigned int, POINT* point)
{
    if (!m_enabled || !m_shown)
        return 0;
    const int result = HitTest(point);
    CVView* root = RootView();
    CVWnd* window = RootWindow();
    if (m_hovered >= 0 && root != nullptr && window != nullptr && root->GetCursorFlag() == 0) {
        window->ChangeMouseCursor(kButtonCursor, GetLibraryInstance());
        root->SetCursorFlag(1);
    }
    return result == 2 ? 2 : 0;
}

int CVUICineControl::EndDragging(unsigned int, POINT* point)
{
    if (!m_enabled || !m_shown || !m_pressed)
        return 0;
    m_pressed = 0;
    if (point != nullptr)
        HitTest(point);
    // The button under the release point acts, even if another was pressed, and a release off the
    // buttons does nothing.
    if (m_hovered < 0)
        return 0;
    ProcessButton();
    return 2;
}

int CVUICineControl::DClick(unsigned int, CPoint point)
{
    if (!m_enabled || !m_shown || m_pressed)
        return 0;
    POINT at{point.x, point.y};
    HitTest(&at);
    return m_hovered >= 0 ? 2 : 0;
}

// ---- drawing and notifications ----

int CVUICineControl::Draw(CDC* dc)
{
    if (dc == nullptr || !m_enabled || !m_shown || m_position.IsRectEmpty())
        return 0;
    const CVCineBitmaps::Strip strips = CVCineBitmaps::SmallStrips(m_buttonWidth == 32);
    CBitmap normal, pressed, hover;
    CVCineBitmaps::Load(normal, strips.normal);
    CVCineBitmaps::Load(pressed, strips.pressed);
    CVCineBitmaps::Load(hover, strips.hover);
    CDC source;
    source.CreateCompatibleDC(dc);
    const CSize range = ActiveBtn();
    // For an empty view ActiveRange gives back its width and height instead of buttons, so the
    // range is limited to 0 to 7 here.
    for (int i = std::max(0, static_cast<int>(range.cx)); i <= std::min(7, static_cast<int>(range.cy)); ++i) {
        CBitmap* strip = i == m_hovered ? (m_pressed != 0 ? &pressed : &hover) : &normal;
        const CRect rect = GetButtonRect(i);
        dc->FillSolidRect(&rect, vuicine::kButtonFill);
        if (strip->GetSafeHandle() == nullptr)
            continue;
        const CSelectedObject scope(source.GetSafeHdc(), strip->GetSafeHandle());
        // The strip holds the eight pictures side by side, so at 32 pixels button 3 is taken from
        // x = 96. Pixels in the transparent colour let the fill drawn above show through.
        dc->TransparentBlt(rect.left, rect.top, m_buttonWidth, m_buttonHeight, &source, i * m_buttonWidth, 0,
                           m_buttonWidth, m_buttonHeight, vuicine::kTransparent);
    }
    return 2;
}

int CVUICineControl::Enable(int enable)
{
    m_enabled = enable;
    // Only disabling acts at once; after enabling, the bar returns with the next ResetCine that
    // wants it.
    if (enable == 0) {
        m_shown = 0;
        DeleteCtrl();
    }
    return 0;
}

int CVUICineControl::SetPosition(RECT* rect)
{
    if (rect != nullptr)
        m_position = *rect;
    if (!m_enabled)
        return 0;
    // The buttons, and whether sliders fit, depend on the cell's size, so the bar is rebuilt.
    // DeleteCtrl clears m_shown, which makes ResetCine create it anew instead of refreshing it.
    DeleteCtrl();
    ResetCine();
    return 2;
}

int CVUICineControl::Update(CVSubject*, std::uint64_t packedId)
{
    IVParameter* params = Params();
    if (!m_enabled || params == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id == vuicine::kImageChanged) {
        const int image = ImageIndex(params);
        if (m_cineEnabled != 0 && CVParamIDGen::FetchParamIndex(packedId) == image) {
            // Stops first, because ResetCine may start playing again for the new image.
            StopCine();
            ResetCine();
        }
        if (m_shown != 0 && !ImageIndexValid(params, image))
            DeleteCtrl();
    } else if (vuicine::StopsCine(id)) {
        if (m_shown != 0)
            StopCine();
    } else if (id == vuicine::kCineOn) {
        m_cineEnabled = 1;
        ResetCine();
    } else if (id == vuicine::kCineOff) {
        m_cineEnabled = 0;
        DeleteCtrl();
    } else if (id == vuicine::kGoToFrame && m_shown != 0) {
        UpdateMoveFrame();
    }
    return 0;
}

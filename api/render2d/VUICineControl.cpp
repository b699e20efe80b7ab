#include "api/render2d/VUICineControl.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParameter.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VComposite.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VCineBitmaps.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndSlider4Cine.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VDataUnit.h"
#include "api/video/VCineTimer.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <algorithm>
#include <cwchar>

namespace vuicinecontrol {

constexpr unsigned int kImageChanged = 10002;
constexpr unsigned int kCineMode = 10118;
constexpr unsigned int kCineSpeed = 10201;
constexpr unsigned int kCineOn = 10350;
constexpr unsigned int kCineOff = 10351;
constexpr unsigned int kFrameIndex = 10406;
constexpr unsigned int kFrameCount = 10407;
constexpr unsigned int kFirstImage = 10419;
constexpr unsigned int kGoToFrame = 31061;
constexpr unsigned int kCineRate = 31106;
constexpr unsigned int kAutoCineOption = 12030;
constexpr unsigned int kLeftButton = 0x1;
constexpr int kDefaultSpeed = 20;
constexpr int kTopSpeed = 45;
constexpr COLORREF kButtonFill = 0x856F6C;
constexpr COLORREF kTransparent = RGB(255, 0, 255);
constexpr unsigned int kStopNotices[] = {10106, 10107, 10116, 10420, 10421, 10422, 10450, 10451, 10703};

IVRelationManager* Relations()
{
    return GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
}

std::uint64_t ViewId(unsigned int id)
{
    return CVParamIDGen::GenID(CString(), 0, id, -1);
}

std::uint64_t ImageId(unsigned int id, int image)
{
    return CVParamIDGen::GenID(L"2D", 0, id, image);
}

int ReadImageInt(CVParameter* params, unsigned int id, int image, int fallback)
{
    int value = fallback;
    if (params == nullptr || params->GetParam(ImageId(id, image), &value, nullptr) != 2)
        return fallback;
    return value;
}

int ImageParamCount(CVParameter* params)
{
    auto* composite = dynamic_cast<CVComposite*>(params);
    return composite != nullptr ? composite->GetComponentCount() : 0;
}

IXMLDOMNodePtr ConfigNode(const wchar_t* xpath)
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    return settings != nullptr ? settings->GetSettingNode(xpath) : IXMLDOMNodePtr();
}

// The first child element called name, null for none.
IXMLDOMNodePtr ChildElement(IXMLDOMNodePtr node, const wchar_t* name)
{
    for (IXMLDOMNodePtr child = node ? GetChildNode(node) : IXMLDOMNodePtr(); child; child = child->GetnextSibling())
        if (child->GetnodeType() == NODE_ELEMENT && child->GetnodeName() == name)
            return child;
    return IXMLDOMNodePtr();
}

// The modality is matched by comparison, never put into an XPath.
IXMLDOMNodePtr ModalityEntry(IXMLDOMNodePtr layout, const CString& modality)
{
    for (IXMLDOMNodePtr child = layout ? GetChildNode(layout) : IXMLDOMNodePtr(); child; child = child->GetnextSibling())
        if (child->GetnodeType() == NODE_ELEMENT && child->GetnodeName() == L"Modality_sequence" &&
            GetAttributeText(child, L"Name") == modality)
            return child;
    return IXMLDOMNodePtr();
}

int OptionAutoCine()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* options = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    int value = 1;
    if (options == nullptr || options->GetProperty(kAutoCineOption, &value, nullptr) != 2)
        value = 1;
    return value;
}

} // namespace vuicinecontrol

CVUICineControl::CVUICineControl() : CVUIComponent(0) {}

CVUICineControl::~CVUICineControl()
{
    DeleteCtrl();
}

// ---- pure rules ----

int CVUICineControl::ClampSpeedIndex(int index, int maximumSpeed)
{
    // A speed of 0 or below, or one past the top, has no slider position: the nearest end holds.
    return std::clamp(index, 0, std::max(0, maximumSpeed - 1));
}

int CVUICineControl::IntervalOfIndex(int index, int maximumSpeed)
{
    return std::max(0, 1000 / (ClampSpeedIndex(index, maximumSpeed) + 1));
}

CRect CVUICineControl::ButtonRect(const CRect& cell, int index, int width, int height)
{
    const int left = (cell.left + cell.right) / 2 - (4 - index) * width;
    return CRect(left, cell.top + 4, left + width, cell.top + 4 + height);
}

CSize CVUICineControl::ActiveRange(int width, int height, int spare, int buttonWidth)
{
    if (width == 0 || height == 0)
        return CSize(width, height);
    if (spare >= 0 || width > 7 * buttonWidth)
        return CSize(0, 7);
    if (width > 6 * buttonWidth)
        return CSize(1, 6);
    if (width > 4 * buttonWidth)
        return CSize(2, 5);
    return CSize(3, 4);
}

int CVUICineControl::NextFrame(int frame, int count, int offset, int mode, int& bouncing)
{
    if (count <= 0)
        return frame;
    if (mode != 1) {
        frame += offset;
        if (frame < 0)
            return count - 1;
        return frame >= count ? 0 : frame;
    }
    const int candidate = bouncing == 0 ? frame + offset : frame - offset;
    if (candidate >= 0 && candidate < count)
        return candidate;
    bouncing = bouncing == 0 ? 1 : 0;
    return frame;
}

bool CVUICineControl::AutoStartByOption(const CString* autoCine)
{
    return autoCine == nullptr || static_cast<int>(std::wcstol(autoCine->GetString(), nullptr, 10)) != 0;
}

bool CVUICineControl::AutoStartByLayout(bool hasEntry, const CString& useHanging, const CString& autoPlay, int option)
{
    if (!hasEntry)
        return option != 0;
    const int hanging = useHanging.IsEmpty() ? 0 : static_cast<int>(std::wcstol(useHanging.GetString(), nullptr, 10));
    if (hanging == 1)
        return option != 0;
    return (autoPlay.IsEmpty() ? 0 : static_cast<int>(std::wcstol(autoPlay.GetString(), nullptr, 10))) == 1;
}

CString CVUICineControl::MakeTickTextForSpeed(SGripInfo grip)
{
    CString text;
    text.Format(L"%.0ffps", grip.dValue + 1.0);
    return text;
}

// ---- where the bar lives ----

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
    IVRelationManager* relations = vuicinecontrol::Relations();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

CVParameter* CVUICineControl::Params()
{
    IVRelationManager* relations = vuicinecontrol::Relations();
    CVView* root = RootView();
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

int CVUICineControl::ImageIndex(CVParameter* params)
{
    CVView* cell = Cell();
    if (params == nullptr || cell == nullptr)
        return -1;
    int first = 0;
    params->GetParam(vuicinecontrol::ViewId(vuicinecontrol::kFirstImage), &first, nullptr);
    const int index = first + cell->GetComponentID();
    return index >= 0 && index < vuicinecontrol::ImageParamCount(params) ? index : -1;
}

int CVUICineControl::ReadCineSpeed()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVView* root = RootView();
    CVProperties* properties = manager != nullptr && root != nullptr ? manager->GetProperties(root->GetStateName()) : nullptr;
    int speed = vuicinecontrol::kDefaultSpeed;
    if (properties == nullptr || properties->GetProperty(vuicinecontrol::kCineSpeed, &speed, nullptr) != 2)
        speed = vuicinecontrol::kDefaultSpeed;
    return speed;
}

int CVUICineControl::ReadCineMode()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVView* root = RootView();
    CVProperties* properties = manager != nullptr && root != nullptr ? manager->GetProperties(root->GetStateName()) : nullptr;
    int mode = 0;
    if (properties == nullptr || properties->GetProperty(vuicinecontrol::kCineMode, &mode, nullptr) != 2)
        mode = 0;
    return mode;
}

bool CVUICineControl::AutoStarts()
{
    using namespace vuicinecontrol;
    IXMLDOMNodePtr option = ConfigNode(L"//viewer_config/OPTION");
    IXMLDOMNodePtr screen = ChildElement(option, L"Screen");
    CString autoCine;
    const bool hasAttribute = screen && !GetAttributeText(screen, L"AutoCine").IsEmpty();
    if (hasAttribute)
        autoCine = GetAttributeText(screen, L"AutoCine");
    if (AutoStartByOption(hasAttribute ? &autoCine : nullptr))
        return true;
    IVRelationManager* relations = Relations();
    CVView* root = RootView();
    auto* unit = relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    if (unit == nullptr)
        return false;
    const CVDataStudyInfo* study = unit->GetBaseStudy();
    const CString modality = study != nullptr ? study->GetModality() : CString();
    IXMLDOMNodePtr entry = ModalityEntry(ConfigNode(L"//General/Layout_Setting/Default_Layout"), modality);
    return AutoStartByLayout(static_cast<bool>(entry), entry ? GetAttributeText(entry, L"Use_Hangingprotocol") : CString(),
                             entry ? GetAttributeText(entry, L"Auto_play") : CString(), OptionAutoCine());
}

// ---- the bar's windows ----

int CVUICineControl::DeleteCtrl()
{
    m_shown = 0;
    CancelRecordWait();
    if (m_timer != nullptr && ::IsWindow(m_timer->GetSafeHwnd())) {
        m_timer->StopTimer(kTimerId);
        m_timer->DestroyWindow();
    }
    m_timer.reset();
    m_playing = 0;
    m_recording = 0;
    for (auto* slider : {&m_frameSlider, &m_speedSlider}) {
        if (*slider != nullptr && ::IsWindow((*slider)->GetSafeHwnd()))
            (*slider)->DestroyWindow();
        slider->reset();
    }
    return 2;
}

int CVUICineControl::CreateCtrl()
{
    DeleteCtrl();
    m_shown = 1;
    // The cell shows a frame already: the first step need not wait for another rendering.
    m_frameReady = 1;
    CVWnd* window = RootWindow();
    CVView* cell = Cell();
    if (window == nullptr || cell == nullptr)
        return 0;
    m_ratio = window->GetResRatioOfWnd();
    m_buttonWidth = m_buttonHeight = m_ratio * 100.0F < 160.0F ? 20 : 32;
    m_speedIndex = ClampSpeedIndex(ReadCineSpeed() - 1, m_maximumSpeed);
    m_timer = std::make_unique<CVCineTimer>(this);
    m_timer->Create(L"Cine Timer", WS_CHILD, CRect(0, 0, 0, 0), window, kTimerId);
    const CRect rect = cell->GetPosition();
    m_spareWidth = rect.Width() - 8 * m_buttonWidth;
    const int sliderWidth = static_cast<int>(m_ratio * 100.0F);
    if (m_spareWidth - 2 * sliderWidth > 0) {
        const int centre = (rect.left + rect.right) / 2;
        const int top = rect.top + 4 + ((cell->IsShowCineControl() != 0 || cell->IsShowBatchControl() != 0) ? cell->GetCineSpace() : 0);
        auto make = [&](int left, UINT id) {
            POINT from{left, top};
            POINT to{left + sliderWidth, top + m_buttonHeight};
            cell->GetAbsolutePostion(&from);
            cell->GetAbsolutePostion(&to);
            auto slider = std::make_unique<CVWndSlider4Cine>(this);
            if (!slider->Create(nullptr, L"CineControlWnd", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                CRect(from.x, from.y, to.x, to.y), window, id))
                slider.reset();
            return slider;
        };
        m_frameSlider = make(centre + 4 * m_buttonWidth, kFrameSliderId);
        m_speedSlider = make(centre - 4 * m_buttonWidth - sliderWidth, kSpeedSliderId);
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

void CVUICineControl::SetFrameGrip(int value, bool post)
{
    CEXMultiSliderCtrl* slider = m_frameSlider != nullptr ? m_frameSlider->GetSlider() : nullptr;
    if (slider == nullptr)
        return;
    if (post && ::IsWindow(slider->GetSafeHwnd()))
        slider->PostMessage(WM_EXMULTISLIDER_SETPOS, static_cast<WPARAM>(value), 1);
    else
        slider->SetValueOfSelGrip(0, value, TRUE);
}

int CVUICineControl::UpdateCtrl()
{
    using namespace vuicinecontrol;
    CVParameter* params = Params();
    if (params == nullptr)
        return 0;
    const int image = ImageIndex(params);
    if (image >= 0) {
        m_frameCount = 0;
        m_currentFrame = ReadImageInt(params, kFrameIndex, image, 0);
        m_frameCount = std::max(0, ReadImageInt(params, kFrameCount, image, 0));
        if (CEXMultiSliderCtrl* slider = m_frameSlider != nullptr ? m_frameSlider->GetSlider() : nullptr) {
            slider->SetRange(1, std::max(1, m_frameCount), FALSE);
            slider->SetValueOfSelGrip(0, m_currentFrame + 1, TRUE);
        }
        const int rate = ReadImageInt(params, kCineRate, image, 0);
        if (rate > 0) {
            // A rate past any speed the slider can take is held at its top.
            m_maximumSpeed = std::max(kTopSpeed, 2 * std::min(rate, 1000));
            m_speedIndex = ClampSpeedIndex(rate - 1, m_maximumSpeed);
        } else {
            m_maximumSpeed = kTopSpeed;
            m_speedIndex = ClampSpeedIndex(ReadCineSpeed() - 1, m_maximumSpeed);
        }
        UpdateCinePlaySpeed();
    }
    if (AutoStarts())
        StartCine();
    return 2;
}

int CVUICineControl::ResetCine()
{
    CVParameter* params = Params();
    if (params == nullptr)
        return 0;
    int enabled = m_cineEnabled;
    if (params->GetParam(vuicinecontrol::ImageId(vuicinecontrol::kCineOn, -1), &enabled, nullptr) == 2)
        m_cineEnabled = enabled != 0 ? 1 : 0;
    const int image = m_cineEnabled ? ImageIndex(params) : -1;
    const bool wanted =
        image >= 0 && vuicinecontrol::ReadImageInt(params, vuicinecontrol::kFrameCount, image, 0) > 1;
    if (wanted && !m_shown) {
        CreateCtrl();
        UpdateCtrl();
    } else if (!wanted && m_shown) {
        DeleteCtrl();
    } else if (wanted) {
        UpdateCtrl();
    }
    return 0;
}

int CVUICineControl::EraseCine()
{
    ++m_erased;
    return DeleteCtrl();
}

// ---- playing ----

int CVUICineControl::SetDibInfo()
{
    m_frameReady = 1;
    return 2;
}

int CVUICineControl::GetTimerInterval()
{
    if (CEXMultiSliderCtrl* slider = m_speedSlider != nullptr ? m_speedSlider->GetSlider() : nullptr) {
        double value = 0.0;
        slider->GetPos(value, 0);
        m_speedIndex = static_cast<int>(value);
    }
    m_speedIndex = ClampSpeedIndex(m_speedIndex, m_maximumSpeed);
    return IntervalOfIndex(m_speedIndex, m_maximumSpeed);
}

int CVUICineControl::GetFrameSpeed() const
{
    double value = m_speedIndex;
    if (CEXMultiSliderCtrl* slider = m_speedSlider != nullptr ? m_speedSlider->GetSlider() : nullptr)
        slider->GetPos(value, 0);
    return std::min(m_maximumSpeed, static_cast<int>(value) + 1);
}

void CVUICineControl::RunTimer()
{
    if (m_timer == nullptr)
        return;
    m_playing = 1;
    m_timer->StartTimer(kTimerId, static_cast<UINT>(GetTimerInterval()));
}

int CVUICineControl::StartCine()
{
    m_direction = 1;
    if (m_timer == nullptr)
        return 0;
    RunTimer();
    return 2;
}

int CVUICineControl::StopCine()
{
    m_playing = 0;
    CancelRecordWait();
    if (m_timer != nullptr)
        m_timer->StopTimer(kTimerId);
    return 2;
}

int CVUICineControl::MoveFrameByOffset(int offset)
{
    if (m_frameReady == 0)
        return 0;
    m_frameReady = 0;
    if (m_frameCount <= 0)
        return 0;
    m_currentFrame = NextFrame(m_currentFrame, m_frameCount, offset, ReadCineMode(), m_bouncing);
    SetFrameGrip(m_currentFrame + 1, true);
    CVParameter* params = Params();
    const int image = ImageIndex(params);
    if (image < 0)
        return 0;
    int frame = m_currentFrame;
    params->SetParam(vuicinecontrol::ImageId(vuicinecontrol::kGoToFrame, image), &frame, nullptr);
    return 2;
}

int CVUICineControl::ProcessTimerAction(UINT id)
{
    if (id == kRecordDelayId) {
        CancelRecordWait();
        BeginRecording();
        return 2;
    }
    if (m_recording != 0) {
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
        MoveFrameByOffset(value - m_currentFrame - 1);
    } else if (slider == m_speedSlider->GetSafeHwnd()) {
        m_speedIndex = ClampSpeedIndex(value, m_maximumSpeed);
        if (m_timer != nullptr)
            m_timer->StopTimer(kTimerId);
        RunTimer();
    }
    return 2;
}

// ---- buttons ----

CSize CVUICineControl::ActiveBtn()
{
    CVView* cell = Cell();
    const CRect rect = cell != nullptr ? cell->GetPosition() : CRect();
    return ActiveRange(rect.Width(), rect.Height(), m_spareWidth, m_buttonWidth);
}

int CVUICineControl::IsActiveBtn(int index)
{
    const CSize range = ActiveBtn();
    return index >= range.cx && index <= range.cy ? 1 : 0;
}

int CVUICineControl::ProcessButton()
{
    if (m_hover < 0 || IsActiveBtn(m_hover) == 0)
        return 2;
    switch (m_hover) {
    case kFirst: MoveFrameByOffset(-m_currentFrame); break;
    case kPrevious: MoveFrameByOffset(-1); break;
    case kBackward:
        m_direction = -1;
        RunTimer();
        break;
    case kStop: StopCine(); break;
    case kForward:
        m_direction = 1;
        RunTimer();
        break;
    case kNext: MoveFrameByOffset(1); break;
    case kLast: MoveFrameByOffset(m_frameCount - m_currentFrame - 1); break;
    case kRecord: StartCineRecord(); break;
    default: break;
    }
    return 2;
}

int CVUICineControl::HitTest(POINT* point)
{
    CVView* cell = Cell();
    if (!m_enabled || !m_shown || point == nullptr || cell == nullptr)
        return 0;
    // The view draws its cells below its own cine strip when that shows: the buttons are hit
    // where they are drawn.
    const CPoint at(point->x, point->y - ((cell->IsShowCineControl() != 0 || cell->IsShowBatchControl() != 0) ? cell->GetCineSpace() : 0));
    const CRect rect = cell->GetPosition();
    int hover = -1;
    for (int i = 0; i < 8 && hover < 0; ++i)
        if (ButtonRect(rect, i, m_buttonWidth, m_buttonHeight).PtInRect(at))
            hover = i;
    if (hover == m_hover)
        return 0;
    m_hover = hover;
    return 2;
}

int CVUICineControl::StartDragging(unsigned int flags, POINT* point)
{
    if (!m_enabled || !m_shown || m_pressed)
        return 0;
    HitTest(point);
    if (m_hover >= 0 && (flags & vuicinecontrol::kLeftButton) != 0) {
        m_pressed = 1;
        return 2;
    }
    if (m_hover < 0)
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
    if (m_hover >= 0 && root != nullptr && window != nullptr && root->GetCursorFlag() == 0) {
        window->ChangeMouseCursor(kButtonCursor, GetLibraryInstance());
        root->SetCursorFlag(1);
    }
    return result;
}

int CVUICineControl::EndDragging(unsigned int, POINT* point)
{
    if (!m_enabled || !m_shown || !m_pressed)
        return 0;
    m_pressed = 0;
    HitTest(point);
    if (m_hover < 0)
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
    return m_hover >= 0 ? 2 : 0;
}

int CVUICineControl::Draw(CDC* dc)
{
    CVView* cell = Cell();
    if (!m_enabled || !m_shown || dc == nullptr || cell == nullptr)
        return 0;
    const CRect rect = cell->GetPosition();
    if (rect.IsRectEmpty())
        return 0;
    const CVCineBitmaps::Strip ids = CVCineBitmaps::SmallStrips(m_buttonWidth > 20);
    CBitmap pictures[3];
    CVCineBitmaps::Load(pictures[0], ids.normal);
    CVCineBitmaps::Load(pictures[1], ids.pressed);
    CVCineBitmaps::Load(pictures[2], ids.hover);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    dc->SetBkMode(TRANSPARENT);
    const CSize range = ActiveBtn();
    for (int i = std::max(0, static_cast<int>(range.cx)); i <= std::min(7, static_cast<int>(range.cy)); ++i) {
        const CRect button = ButtonRect(rect, i, m_buttonWidth, m_buttonHeight);
        const int state = m_hover == i ? (m_pressed ? 1 : 2) : 0;
        dc->FillSolidRect(&button, vuicinecontrol::kButtonFill);
        if (pictures[state].GetSafeHandle() == nullptr)
            continue;
        CBitmap* old = memory.SelectObject(&pictures[state]);
        dc->TransparentBlt(button.left, button.top, m_buttonWidth, m_buttonHeight, &memory, i * m_buttonWidth, 0,
                           m_buttonWidth, m_buttonHeight, vuicinecontrol::kTransparent);
        memory.SelectObject(old);
    }
    return 2;
}

// ---- notifications ----

int CVUICineControl::Update(CVSubject*, std::uint64_t packedId)
{
    using namespace vuicinecontrol;
    CVParameter* params = m_enabled ? Params() : nullptr;
    if (params == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    if (id == kImageChanged) {
        const int index = CVParamIDGen::FetchParamIndex(packedId);
        if (m_cineEnabled && index == ImageIndex(params)) {
            StopCine();
            ResetCine();
        }
        if (m_shown && ImageIndex(params) < 0)
            DeleteCtrl();
    } else if (std::find(std::begin(kStopNotices), std::end(kStopNotices), id) != std::end(kStopNotices)) {
        if (m_shown)
            StopCine();
    } else if (id == kCineOn) {
        m_cineEnabled = 1;
        ResetCine();
        // The bar's buttons are drawn by the view: it draws again when the bar came or went.
        return m_shown ? 2 : 0;
    } else if (id == kCineOff) {
        const int wasShown = m_shown;
        m_cineEnabled = 0;
        DeleteCtrl();
        return wasShown ? 2 : 0;
    } else if (id == kGoToFrame && m_shown) {
        UpdateMoveFrame();
    }
    return 0;
}

void CVUICineControl::UpdateMoveFrame()
{
    CVParameter* params = Params();
    const int image = ImageIndex(params);
    if (image >= 0)
        m_currentFrame = vuicinecontrol::ReadImageInt(params, vuicinecontrol::kFrameIndex, image, m_currentFrame);
    SetFrameGrip(m_currentFrame + 1, false);
}

int CVUICineControl::Enable(int enable)
{
    m_enabled = enable;
    if (!enable) {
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
    DeleteCtrl();
    ResetCine();
    return 2;
}

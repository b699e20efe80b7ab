/*
 * Shows a strip of cine controls and turns mouse and slider input into commands for a
 * CVMonitorCineProcessor. RecalcLayout sets the rectangles that painting, hit testing and the
 * slider window share. Mouse moves reduce the pointer to one hover index, which then picks the
 * picture, the tooltip and, on button release, the command. Playback state stays in the processor
 * and is read again at each paint. The processor may be null, in which case the strip still draws
 * but its commands do nothing.
 */
#include "viewer/module/VWndCineControlSCR.h"

#include "Wendril/EXMultiSliderCtrl.h"
#include "Wendril/EXMultiSliderCtrlTheme.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/PaintDC.h"
#include "ui/ResourceModule.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VMonitorCineProcessor.h"
#include "viewer/module/ViewerTooltipTimes.h"

#include <algorithm>
#include <cstdio>

// The slider's moved and done messages share one handler, so a speed change is handled during the
// drag as well as at its end.
BEGIN_MESSAGE_MAP(CVWndCineControlSCR, CVStripWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_MESSAGE(WM_EXMULTISLIDER_MOVED, OnGripMoved)
    ON_MESSAGE(WM_EXMULTISLIDER_DONE, OnGripMoved)
END_MESSAGE_MAP()

namespace vwndcinecontrolscr {

constexpr UINT kSliderTheme = 915000231;
constexpr COLORREF kFace = RGB(108, 111, 133);
// Pixels of this colour are skipped when the buttons and toggles are drawn, so the face shows
// through. The options pictures use kWhite as their key instead.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The tooltip texts of the hover indexes 0 to 10.
constexpr UINT kFirstTipText = 1530;
// Text ids run in step with the hover indexes, from 1530 for index 0 to 1540 for index 10, so the
// texts must stay consecutive and in that order.
constexpr int kTips = 11;
// These follow the eight buttons, which take 0 to 7. HitTest and CommandOfIndex use the same
// numbers as literals, so all of them must change together.
constexpr int kAllImagesIndex = 8;
constexpr int kSyncIndex = 9;
constexpr int kOptionsIndex = 10;

// The first group holds the button strips: normal, pressed, hovered. Next come the all-images and
// sync toggles, each as off, off hovered, on hovered, on. The last pair is the options button,
// normal and hovered. DrawPictures depends on this order.
constexpr CVWndCineControlSCR::Pictures kSmallPictures = {
    {6531, 6533, 6529}, {{6523, 6521, 6509, 6511}, {6527, 6525, 6517, 6519}}, {6515, 6513}};
constexpr CVWndCineControlSCR::Pictures kLargePictures = {
    {6532, 6534, 6530}, {{6524, 6522, 6510, 6512}, {6528, 6526, 6518, 6520}}, {6516, 6514}};

// Draws a picture of the library's resources, or the part of a strip at column `column` of
// `width`, at the rectangle's top-left at the rectangle's size; false when the picture is missing.
bool DrawPicture(CDC& dc, UINT id, const CRect& at, int column, int width, COLORREF key)
{
    CBitmap bitmap;
    // LoadBitmapW returns null for a missing resource and Attach then fails, which the caller
    // answers with a plain face. Once attached, the bitmap is deleted with the local object.
    if (bitmap.Attach(::LoadBitmapW(AfxLoadResourceModule(L"Halvex.dll"), MAKEINTRESOURCEW(id))) == FALSE)
        return false;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    // A width of 0 takes the whole picture. Otherwise column 3 of width 24 copies from x = 72, at
    // the picture's full height.
    const int w = width > 0 ? width : info.bmWidth;
    dc.TransparentBlt(at.left, at.top, at.Width(), at.Height(), &memory, column * w, 0, w, info.bmHeight, key);
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back before the locals are destroyed.
    memory.SelectObject(old);
    return true;
}

CString SpeedTickText(SGripInfo grip)
{
    CString text;
    // Positions 0, 1, 2 and 3 read 0.5x, 1.0x, 1.5x and 2.0x.
    text.Format(L"%.1fx", (grip.dValue + 1) * 0.5);
    return text;
}

} // namespace vwndcinecontrolscr

CVWndCineControlSCR::CVWndCineControlSCR(int frameIndex, float ratio)
    : CVWndCineControlSCR(frameIndex, ratio, std::make_unique<CVMonitorCineProcessor>(frameIndex, ratio))
{
}

CVWndCineControlSCR::CVWndCineControlSCR(int frameIndex, float ratio, std::unique_ptr<CVMonitorCineProcessor> processor)
    : CVStripWnd(30, 3, vwndcinecontrolscr::kFace), m_processor(std::move(processor)), m_ratio(ratio),
      m_frameIndex(frameIndex)
{
    // OnCreate sets the grip to this same m_speedPosition, so the processor and the slider start
    // at the same speed.
    if (m_processor != nullptr)
        m_processor->SetFrameRate(SpeedOfPosition(m_speedPosition));
    // Without a processor the position is -1, which the clamp turns into 0; anything above 1
    // becomes 1.
    SetBarPosition(std::clamp(GetControlPosition(), 0, 1));
    SetSizeByRatio();
}

CVWndCineControlSCR::~CVWndCineControlSCR()
{
    // The window must go while this class is still whole, so that its own OnDestroy runs and can
    // release the slider and the tooltip.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CVWndCineControlSCR::SetSizeByRatio()
{
    // A ratio of 1.25 gives 125 and the small sizes, 2.0 gives 200 and the large ones. PicturesFor
    // uses the same limit, which keeps pictures and rectangles matched.
    const bool large = m_ratio * 100 >= 160;
    m_buttonWidth = m_buttonHeight = large ? 41 : 24;
    m_toggleWidth = large ? 43 : 26;
    m_toggleHeight = large ? 41 : 24;
    m_syncWidth = large ? 51 : 31;
    m_syncHeight = large ? 41 : 24;
    m_optionsWidth = m_optionsHeight = large ? 41 : 24;
}

int CVWndCineControlSCR::GetControlPosition() const
{
    return m_processor != nullptr ? m_processor->GetOptions().controlPosition : -1;
}

void CVWndCineControlSCR::RecalcLayout(const CRect& client)
{
    const int top = client.top + 3;
    int x = client.left;
    const auto place = [&](int width, int height) {
        const CRect rect(x, top, x + width, top + height);
        x += width;
        return rect;
    };
    // The controls are placed from left to right: all-images toggle, speed slider, row of eight
    // buttons, sync toggle, options button. Other methods address them by these numbers.
    m_controls[0] = place(m_toggleWidth, m_toggleHeight);
    m_controls[1] = place(static_cast<int>(m_ratio * 100), m_buttonHeight);
    m_controls[2] = place(8 * m_buttonWidth, m_buttonHeight);
    m_controls[3] = place(m_syncWidth, m_syncHeight);
    m_controls[4] = place(m_optionsWidth, m_optionsHeight);
    // Centres the row in a client area that starts at 0. At ratio 1.0 the widths 26, 100, 192, 31
    // and 24 add up to 373, so a client 473 wide shifts everything by 50. A narrower client gives
    // a negative shift and cuts both ends.
    const int shift = (client.right - m_controls[4].right) / 2;
    for (CRect& control : m_controls)
        control.OffsetRect(shift, 0);
    // Runs after the shift because the buttons are measured from the row's final left edge. In the
    // same example the row starts at 176 and button 3 at 248.
    for (int i = 0; i < 8; ++i) {
        const int left = m_controls[2].left + i * m_buttonWidth;
        m_buttons[static_cast<size_t>(i)] =
            CRect(left, m_controls[2].top, left + m_buttonWidth, m_controls[2].top + m_buttonHeight);
    }
}

CRect CVWndCineControlSCR::GetCtrlRect(int index) const
{
    return index >= 0 && index < 5 ? m_controls[static_cast<size_t>(index)] : CRect();
}

CRect CVWndCineControlSCR::GetButtonRect(int index) const
{
    return index >= 0 && index < 8 ? m_buttons[static_cast<size_t>(index)] : CRect();
}

int CVWndCineControlSCR::HitTest(CPoint point, int previous) const
{
    // PtInRect leaves out the right and bottom edges, so a point on the border of two buttons
    // belongs to the right one only.
    for (int i = 0; i < 8; ++i)
        if (m_buttons[static_cast<size_t>(i)].PtInRect(point) != FALSE)
            return i;
    if (m_controls[0].PtInRect(point) != FALSE)
        return 8;
    if (m_controls[3].PtInRect(point) != FALSE)
        return 9;
    if (m_controls[4].PtInRect(point) != FALSE)
        return 10;
    // The slider has no hover index of its own, so a point over it keeps the previous one. The
    // eight buttons cover the row completely, so a point there has already been answered above.
    if (m_controls[1].PtInRect(point) != FALSE || m_controls[2].PtInRect(point) != FALSE)
        return previous;
    return -1;
}

int CVWndCineControlSCR::CommandOfIndex(int index)
{
    // Indexes 3 and 4 cross over: index 3 sends 5, the command StopCine uses, and index 4 sends 4,
    // which ToggleCine uses to play forward. No index sends command 2.
    static constexpr int kCommands[11] = {0, 1, 3, 5, 4, 6, 7, 8, 9, 10, 11};
    return index >= 0 && index <= 10 ? kCommands[index] : -1;
}

int CVWndCineControlSCR::IndexOfFrameCommand(int command)
{
    // The inverse of CommandOfIndex for the eight buttons only. Commands 9 to 11, which belong to
    // the toggles and the options, give -1, as does 2.
    switch (command) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 3:
        return 2;
    case 4:
        return 4;
    case 5:
        return 3;
    case 6:
        return 5;
    case 7:
        return 6;
    case 8:
        return 7;
    default:
        return -1;
    }
}

int CVWndCineControlSCR::ProcessButton()
{
    // The command comes from m_hover, not from a parameter, so callers must set the hover index
    // first. The result is 1 even when nothing was sent.
    const int command = CommandOfIndex(m_hover);
    if (command < 0 || m_processor == nullptr)
        return 1;
    m_processor->Process(command);
    // The options may have moved the strip; the frame lays itself out on the processor's word.
    if (command == 11)
        SetBarPosition(std::clamp(GetControlPosition(), 0, 1));
    return 1;
}

int CVWndCineControlSCR::StopCine()
{
    return m_processor != nullptr ? m_processor->Process(5) : 0;
}

int CVWndCineControlSCR::ToggleCine()
{
    if (m_processor == nullptr)
        return 0;
    if (m_processor->IsPlaying() != 0)
        return m_processor->Process(5);
    // Starts in the direction the processor already holds: 3 for backward, 4 for forward.
    return m_processor->Process(m_processor->IsBackward() != 0 ? 3 : 4);
}

int CVWndCineControlSCR::SetCineDirection(int direction)
{
    if (m_processor == nullptr)
        return 0;
    // A negative direction is passed on as 1, zero and positive ones as 0. This call itself starts
    // or restarts nothing.
    m_processor->SetDirection(direction < 0 ? 1 : 0);
    return 1;
}

int CVWndCineControlSCR::SetCineMode(int mode)
{
    const int index = IndexOfFrameCommand(mode);
    if (index < 0)
        return 0;
    // Borrows the hover index to act as if the button had been clicked, then clears it so that the
    // button is not left drawn as hovered. The mode is a command number, not an index: mode 5
    // becomes index 3, which sends 5 again.
    m_hover = index;
    ProcessButton();
    m_hover = -1;
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
    return 1;
}

bool CVWndCineControlSCR::IsCinePlaying() const
{
    return m_processor != nullptr && m_processor->IsPlaying() != 0;
}

LRESULT CVWndCineControlSCR::OnSpeedGrip(WPARAM slider, LPARAM grip)
{
    if (slider == 0 || grip == 0)
        return -1;
    const auto* info = reinterpret_cast<const SGripInfo*>(grip);
    // Adding a half makes the later cast round to the nearest position: 1.4 becomes 1 and 1.5
    // becomes 2. The range test has to come before the cast, since converting an out-of-range
    // double to int is undefined; written as a negation, it also rejects NaN. A value of 3.5
    // reaches 4.0 and is refused.
    const double rounded = info->dValue + 0.5;
    // The slider's range is 0 to 3; another value is no speed of the bar.
    if (!(rounded >= 0.0 && rounded < 4.0))
        return 0;
    const int value = static_cast<int>(rounded);
    m_speedPosition = value;
    if (m_processor != nullptr) {
        m_processor->SetFrameRate(SpeedOfPosition(value));
        // Only a running cine is restarted, so moving the slider while it is stopped stores the
        // speed without starting playback.
        if (m_processor->IsPlaying() != 0)
            m_processor->Restart();
    }
    return 0;
}

int CVWndCineControlSCR::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    // The slider is created in m_controls[1], so the layout has to exist first.
    RecalcLayout(client);
    m_slider = std::make_unique<CEXMultiSliderCtrl>();
    // Only -1 from this handler cancels the window, so when the slider cannot be created the strip
    // stays up without slider or tooltip, and later methods check for both.
    if (m_slider->Create(WS_CHILD | WS_VISIBLE, m_controls[1], this, kSpeedSlider) == FALSE)
        return 2;
    const int percent = static_cast<int>(m_ratio * 100);
    // These bands are finer than the button sizes: 125 percent takes the high resource manager
    // while the buttons keep their small size.
    const int global = percent < 120   ? corbant::kGlobalResMngrOrdinary
                       : percent < 160 ? corbant::kGlobalResMngrHigh
                                       : corbant::kGlobalResMngrVeryHigh;
    if (auto* resources = GetGlobalObject<CEXResMngr>(global))
        if (auto* theme =
                dynamic_cast<CEXMultiSliderCtrlTheme*>(resources->GetTheme(vwndcinecontrolscr::kSliderTheme))) {
            // The slider receives a raw pointer to this private copy, so the copy must outlive it.
            // OnDestroy frees the slider and leaves the copy in place.
            m_sliderTheme = std::make_unique<CEXMultiSliderCtrlTheme>(*theme);
            m_slider->SetTheme(m_sliderTheme.get(), FALSE);
        }
    m_slider->TickDrawing(TRUE);
    m_slider->AddSelGrip(1);
    m_slider->SetCurGrip(0);
    // OnSpeedGrip accepts exactly these positions, so another speed step means widening its range
    // test as well.
    m_slider->SetRange(0, 3, FALSE);
    m_slider->SetFunctionToMakeTickText(&vwndcinecontrolscr::SpeedTickText);
    m_slider->SetValueOfSelGrip(0, m_speedPosition, TRUE);
    m_tooltip = std::make_unique<CXTooltipWnd>();
    if (m_tooltip->CreateWithResRatio(this, 0, percent)) {
        m_tooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
        // Tools are registered under the hover indexes because RelayTip names the current tool by
        // m_hover.
        for (int i = 0; i < vwndcinecontrolscr::kTips; ++i)
            m_tooltip->AddToolByIndex(i, TipOfIndex(i));
    }
    return 2;
}

CString CVWndCineControlSCR::TipOfIndex(int index)
{
    return index >= 0 && index < vwndcinecontrolscr::kTips
               ? CVViewerMLSupport::GetString(vwndcinecontrolscr::kFirstTipText + static_cast<UINT>(index))
               : CString();
}

const CVWndCineControlSCR::Pictures& CVWndCineControlSCR::PicturesFor(float ratio)
{
    return ratio * 100 >= 160 ? vwndcinecontrolscr::kLargePictures : vwndcinecontrolscr::kSmallPictures;
}

void CVWndCineControlSCR::RelayTip(const MSG& msg)
{
    if (m_tooltip == nullptr || m_tooltip->GetSafeHwnd() == nullptr)
        return;
    // The tooltip takes a pointer to a message it may change, so it gets a copy. Handlers that
    // change m_hover do so before calling this, or the tip would belong to the control just left.
    MSG relayed = msg;
    m_tooltip->RelayEventByIndex(m_hover, &relayed);
}

LRESULT CVWndCineControlSCR::OnMouseLeave(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // Windows ends leave tracking once it has sent this message, so the next mouse move must ask
    // for it again.
    m_tracking = 0;
    // The mouse is not captured, so a release outside the strip may never arrive; clearing the
    // press here keeps a button from looking pressed on return.
    m_pressed = 0;
    if (m_hover != -1) {
        m_hover = -1;
        Invalidate(FALSE);
    }
    // A made-up move with hover index -1 tells the tooltip that the pointer is over no tool.
    const MSG move{GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, {}};
    RelayTip(move);
    return 0;
}

void CVWndCineControlSCR::OnDestroy()
{
    // The child windows are destroyed before the base handler runs. The reset pointers then make
    // RelayTip and OnSize skip them.
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->DestroyWindow();
    m_tooltip.reset();
    if (m_slider != nullptr && m_slider->GetSafeHwnd() != nullptr)
        m_slider->DestroyWindow();
    m_slider.reset();
    CWnd::OnDestroy();
}

void CVWndCineControlSCR::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A minimised window reports a size of 0; the last usable layout is kept then.
    if (cx <= 0 || cy <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client);
    // The slider is a window of its own and has to be moved; the other controls are only drawn at
    // their new rectangles.
    if (m_slider != nullptr && m_slider->GetSafeHwnd() != nullptr)
        m_slider->MoveWindow(&m_controls[1], TRUE);
}

void CVWndCineControlSCR::OnMouseMove(UINT flags, CPoint point)
{
    if (m_tracking == 0) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0};
        m_tracking = ::TrackMouseEvent(&track) != FALSE ? 1 : 0;
    }
    const int hover = HitTest(point, m_hover);
    // Repaints only when the index changes, not on every move within one control.
    if (hover != m_hover) {
        m_hover = hover;
        Invalidate(FALSE);
    }
    const MSG move{GetSafeHwnd(), WM_MOUSEMOVE, flags, MAKELPARAM(point.x, point.y), 0, {}};
    RelayTip(move);
}

void CVWndCineControlSCR::OnLButtonDown(UINT flags, CPoint point)
{
    const MSG down{GetSafeHwnd(), WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y), 0, {}};
    RelayTip(down);
    // Relies on the hover index left by the last mouse move; a press over no control changes
    // nothing.
    if ((flags & MK_LBUTTON) != 0 && m_hover >= 0) {
        m_pressed = 1;
        Invalidate(FALSE);
    }
}

void CVWndCineControlSCR::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    m_pressed = 0;
    // The control under the pointer at release is the one that acts, whichever control the press
    // began on.
    if (m_hover >= 0) {
        ProcessButton();
        Invalidate(FALSE);
    }
}

// The pictures come from the library's strips, by the resource ratio; a missing one leaves
// its control a plain face.
void CVWndCineControlSCR::DrawPictures(CDC& dc)
{
    namespace v = vwndcinecontrolscr;
    const Pictures& pictures = PicturesFor(m_ratio);
    for (int i = 0; i < 8; ++i) {
        const bool hovered = m_hover == i;
        // The pressed look needs both hover and press, so it follows the pointer while the button
        // is held down. Column i of the strip is cut at the button's width, so the pictures in a
        // strip must be exactly that wide.
        const UINT strip = hovered && m_pressed != 0 ? pictures.buttons[1]
                           : hovered                 ? pictures.buttons[2]
                                                     : pictures.buttons[0];
        const CRect& at = m_buttons[static_cast<size_t>(i)];
        if (!v::DrawPicture(dc, strip, at, i, at.Width(), v::kMagenta)) {
            CRect face = at;
            face.DeflateRect(2, 2);
            dc.FillSolidRect(&face, hovered ? RGB(140, 143, 165) : RGB(88, 91, 111));
        }
    }
    // Asked from the processor at each paint, so a toggle shows the processor's state and not the
    // last click.
    const bool on[2] = {m_processor != nullptr && m_processor->IsSelectAll() != 0,
                        m_processor != nullptr && m_processor->IsSynchronised() != 0};
    const int index[2] = {v::kAllImagesIndex, v::kSyncIndex};
    const CRect* rects[2] = {&m_controls[0], &m_controls[3]};
    // Toggles show hover and state but no pressed look, and the width of 0 draws each picture
    // whole.
    for (int t = 0; t < 2; ++t) {
        const bool hovered = m_hover == index[t];
        // off, off hovered, on hovered, on
        const int look = on[t] ? (hovered ? 2 : 3) : (hovered ? 1 : 0);
        if (!v::DrawPicture(dc, pictures.toggles[t][look], *rects[t], 0, 0, v::kMagenta)) {
            CRect face = *rects[t];
            face.DeflateRect(2, 2);
            dc.FillSolidRect(&face, on[t] ? RGB(200, 170, 60) : RGB(88, 91, 111));
        }
    }
    const UINT options = pictures.options[m_hover == v::kOptionsIndex ? 1 : 0];
    if (!v::DrawPicture(dc, options, m_controls[4], 0, 0, v::kWhite)) {
        CRect face = m_controls[4];
        face.DeflateRect(2, 2);
        dc.FillSolidRect(&face, RGB(88, 91, 111));
    }
}

void CVWndCineControlSCR::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(0, 0, 0));
    // The face has to be filled before the pictures, because their key-coloured pixels leave
    // whatever lies beneath. The slider is a child window and paints itself.
    dc.FillSolidRect(&client, vwndcinecontrolscr::kFace);
    DrawPictures(dc);
}

/*
 * Runs the segmentation panel: it turns clicks, edits and slider moves into commands for the GUI
 * controller, which is given this window's handle. WM_CREATE builds the controls, WM_SIZE places
 * them and Paint draws dotted lines between them. News comes back through Update, from the
 * observed record and the attached data unit; a notice from another thread is posted to the window
 * first. UpdateObjects then brings the toggles in step with the current unit. The box owns at most
 * one advanced dialog and follows its state through the record.
 */
#include "view2d/VToolsInfoBoxSegment.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XBufferDC.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonGroup.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/config/VToolsInfoData.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Tool2DIds.h"
#include "view2d/V2DGUIController.h"
#include "view2d/V2DSegmentObjects.h"
#include "view2d/VDlgBasicSegmentAdvance.h"
#include "view2d/MLSupport/V2DTextIds.h"

#include <algorithm>
#include <thread>

namespace vtoolsinfoboxsegment {

using Objects = CV2DSegmentObjects;

constexpr COLORREF kBoxColour = RGB(132, 137, 163);
constexpr UINT kButtonTheme = 901000102;
constexpr UINT kSliderTheme = 915000131;
constexpr UINT kEditTheme = 904000022;
// The tooltips show after half a second and hide after one and a half.
constexpr UINT kTooltipShowMs = 500;
constexpr UINT kTooltipHideMs = 1500;
// A notice that came on another thread, carried to the window's own (wParam the id, lParam 1
// when the tools-info record sent it).
constexpr UINT kDeferredUpdate = WM_APP + 0x175;
// The order here is the order in which the buttons are added to their group, and so the order the
// layout walks through.
constexpr UINT kFourTools[] = {30010, 30013, 30012, 30015};
constexpr UINT kEightTools[] = {30018, 30019, 30022, 30024, 30027, 30028, 30029, 30030};
// The data unit's notices of changed objects.
constexpr unsigned int kObjectNotices[] = {30100, 30101, 30103, 30112, 30113, 30114, 30115, 30120, 30127, 30128, 30130,
                                           30131, 30133, 30134, 30141, 30142, 30143, 30144, 30148, 30156, 30157};

// Null when the host has no manager or the module's controller is of another type, so callers test
// the result.
CV2DGUIController* Controller()
{
    auto* manager = static_cast<IVGUIControllerManager*>(GetHostViewerObject(corbant::kViewerGUIControllerManager));
    return manager != nullptr ? dynamic_cast<CV2DGUIController*>(manager->GetGUIController(Get2DModuleInstance()))
                              : nullptr;
}

// One value shared by every box. The first call fills it with the calling thread, and each
// constructor overwrites it, so a box must be constructed on the thread that runs its window;
// Update compares against it.
std::thread::id& BoxUiThread()
{
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

void Place(CWnd* window, int x, int y, int width, int height)
{
    // Missing controls are skipped, which lets the layouts go on when a control could not be
    // created.
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The width a check box needs for its mark and its whole caption, at least least and at most most:
// the share of the box's width it is given alone cut "Threshold Range" in the 100-pixel toolbox.
int CheckWidth(CWnd* window, int least, int most)
{
    auto* check = dynamic_cast<CEXButton*>(window);
    if (check == nullptr || check->GetSafeHwnd() == nullptr)
        return least;
    // A negative text width counts as 0; the 4 pixels are slack after the caption.
    const int whole = check->GetWidthWithoutText() + std::max(0, check->GetTextWidth()) + 4;
    // The upper bound is applied first, so least wins if the two conflict. In a tall box 100 wide
    // the bounds are 44 and 96: a caption needing 110 gets 96, one needing 30 gets 44.
    return std::max(least, std::min(whole, most));
}

// Gives the fallback unless the subject is a tools-info record and the read returns 2. A failed
// read may have touched value, so the fallback itself is returned.
int ReadItem(CVSubject* subject, unsigned int item, int fallback)
{
    auto* record = dynamic_cast<CVToolsInfoData*>(subject);
    int value = fallback;
    if (record == nullptr || record->GetParamInfo(item, &value, nullptr) != 2)
        return fallback;
    return value;
}

} // namespace vtoolsinfoboxsegment

// The ratio is a percentage; zero or a negative value becomes 100, so the layouts never scale by
// nothing.
CVToolsInfoBoxSegment::CVToolsInfoBoxSegment(int value) : m_ratio(value > 0 ? value : 100)
{
    vtoolsinfoboxsegment::BoxUiThread() = std::this_thread::get_id();
}

// Detaches from both subjects so that neither calls a dead observer. After a normal WM_DESTROY the
// pointers are already null and these steps do nothing; they matter for a box whose window was
// never made.
CVToolsInfoBoxSegment::~CVToolsInfoBoxSegment()
{
    CloseAdvancedDialog();
    if (m_record != nullptr)
        m_record->Detach(this);
    m_record = nullptr;
    if (m_unit != nullptr)
        DetachFromDataUnit();
}

// Leaves the old record before joining the new one, so the box watches one record at a time; null
// just stops watching. The pointer is not owned, so the record must outlive the watching.
void CVToolsInfoBoxSegment::Observe(CVToolsInfoData* record)
{
    if (m_record != nullptr)
        m_record->Detach(this);
    m_record = record;
    if (record != nullptr)
        record->Attach(this);
}

BOOL CVToolsInfoBoxSegment::CreatePanel(const CString& caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, caption, style, rect, parent, id);
}

LRESULT CVToolsInfoBoxSegment::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        if (CWnd::WindowProc(message, wParam, lParam) == -1)
            return -1;
        // Comes before the builders because they add their buttons to m_tooltip without testing
        // it.
        m_tooltip = std::make_unique<CXTooltipWnd>();
        if (!m_tooltip->Create(this, 0))
            return -1;
        m_tooltip->SetDelayTime(vtoolsinfoboxsegment::kTooltipShowMs, vtoolsinfoboxsegment::kTooltipHideMs);
        // The order matters: CreateControls ends by refreshing the toggles that
        // CreateObjectToggles made. A failure returns -1, which makes Windows abandon the window.
        return CreateObjectToggles() && CreateToolButtons() && CreateControls() ? 0 : -1;
    }
    case WM_DESTROY: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        OnDestroyWindow();
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        const int width = LOWORD(lParam);
        const int height = HIWORD(lParam);
        // A minimised or still empty window reports 0, and the layout is left as it was.
        if (width > 0 && height > 0)
            ArrangeControls(width, height);
        return result;
    }
    case WM_CTLCOLORSTATIC:
        return ColourStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ERASEBKGND:
        // Nothing is erased because Paint fills the whole client area itself; erasing first would
        // flicker.
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case vtoolsinfoboxsegment::kDeferredUpdate:
        // The subject is looked up again on arrival instead of being carried as a pointer, since
        // the record may have been let go of meanwhile. Notices from the data unit arrive with a
        // null subject.
        Update(lParam != 0 ? m_record : nullptr, static_cast<std::uint64_t>(wParam));
        return 0;
    case CV2DSegmentObjects::kSliderMoved:
    case CV2DSegmentObjects::kSliderDone:
        // A grip that moves shows its values in the edits; when the drag ends they take effect.
        Forward(plimsor::kSegmentSlider);
        // Only the end of a drag sends a second command, the one an edit sends when it loses the
        // focus. Panel value 25 decides whether it is the single edit's or the low edit's.
        if (CV2DGUIController* controller = vtoolsinfoboxsegment::Controller();
            message == CV2DSegmentObjects::kSliderDone && controller != nullptr)
            Forward(controller->GetPanelValue(25) != 0 ? plimsor::kSegmentSingleEdit : plimsor::kSegmentLowEdit);
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Both subjects are let go of before the controls are freed, so no notice from them finds a
// half-emptied box. A deferred notice still queued from the record then resolves to a null
// subject.
void CVToolsInfoBoxSegment::OnDestroyWindow()
{
    if (m_record != nullptr)
        m_record->Detach(this);
    m_record = nullptr;
    DetachFromDataUnit();
    m_tools.reset();
    m_objects.reset();
    m_objectTools.reset();
    m_slider.reset();
    m_controls.clear();
    CloseAdvancedDialog();
    m_tooltip.reset();
}

bool CVToolsInfoBoxSegment::CreateObjectToggles()
{
    m_objects = std::make_unique<CXButtonGroup>();
    for (int i = 0; i < CV2DSegmentObjects::kToggleCount; ++i) {
        // The id is the first toggle's id plus the object's index. OnCommand, OnObjectCommand and
        // UpdateObjects all rely on this to get from a toggle to its object and back.
        CXButtonBmp* toggle = CV2DSegmentObjects::AddButton(this, *m_objects, CV2DSegmentObjects::kFirstToggle + i,
                                                            m_ratio, vtoolsinfoboxsegment::kBoxColour, i);
        // A stand-by text; UpdateObjects replaces it with the object's name once there is an
        // object for the toggle.
        if (toggle != nullptr)
            m_tooltip->AddTool(toggle, L"Object");
    }
    return true;
}

bool CVToolsInfoBoxSegment::CreateToolButtons()
{
    m_tools = std::make_unique<CXButtonGroup>();
    // A button that could not be made is left out and the others still come; the tooltip repeats
    // the button's own window text.
    for (UINT id : vtoolsinfoboxsegment::kFourTools)
        if (CXButtonBmp* button =
                CV2DSegmentObjects::AddButton(this, *m_tools, id, m_ratio, vtoolsinfoboxsegment::kBoxColour, -1)) {
            CString caption;
            button->GetWindowText(caption);
            m_tooltip->AddTool(button, caption);
        }
    return true;
}

bool CVToolsInfoBoxSegment::CreateControls()
{
    using namespace vtoolsinfoboxsegment;
    // Controls are made with an empty rectangle and get their place at the next WM_SIZE.
    // m_controls owns them, while the other methods find them by id, so a failed one shows up
    // there as a null GetDlgItem.
    auto button = [this](UINT id, const CString& text, DWORD kind) {
        auto made = std::make_unique<CEXButton>();
        if (!made->Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, CRect(), this, id))
            return;
        if (ITheme* theme = Objects::Theme(m_ratio, kButtonTheme))
            made->SetTheme(theme);
        m_controls.push_back(std::move(made));
    };
    button(plimsor::kSegmentToleranceMode, CV2DMLSupport::GetString(plimsor::kTextThresholdRange), BS_AUTOCHECKBOX);
    m_slider = std::make_unique<CEXMultiSliderCtrl>();
    if (m_slider->Create(WS_CHILD | WS_VISIBLE, CRect(), this, plimsor::kSegmentSlider)) {
        if (ITheme* theme = Objects::Theme(m_ratio, kSliderTheme))
            m_slider->SetTheme(theme);
        m_slider->SetBkColor(kBoxColour, FALSE);
        m_slider->SetPreventCrossing(FALSE);
        m_slider->SetRange(plimsor::kSegmentValueLowest, plimsor::kSegmentValueHighest, FALSE);
        // The order of the two calls fixes the indexes: grip 0 is the lower limit and grip 1 the
        // upper, as ResetControls addresses them.
        m_slider->AddSelGrip(plimsor::kSegmentDefaultLower);
        m_slider->AddSelGrip(plimsor::kSegmentValueHighest);
    }
    auto edit = [this](UINT id, const wchar_t* text, bool shown) {
        auto made = std::make_unique<CEXEdit>();
        if (!made->Create(WS_CHILD | (shown ? WS_VISIBLE : 0) | WS_TABSTOP | WS_BORDER | ES_CENTER, CRect(), this, id))
            return;
        if (ITheme* theme = Objects::Theme(m_ratio, kEditTheme))
            made->SetTheme(theme);
        made->SetWindowText(text);
        m_controls.push_back(std::move(made));
    };
    // These three texts are repeated in ResetControls; a new starting value has to change in both
    // places.
    edit(plimsor::kSegmentLowEdit, L"150", true);
    edit(plimsor::kSegmentHighEdit, L"3071", true);
    // Starts hidden because it shares its place with the low edit in both layouts.
    edit(plimsor::kSegmentSingleEdit, L"20", false);
    button(kAdvancedButton, CV2DMLSupport::GetString(plimsor::kTextAdvanced), BS_PUSHBUTTON);
    m_objectTools = std::make_unique<CXButtonGroup>();
    for (UINT id : kEightTools)
        if (CXButtonBmp* tool = CV2DSegmentObjects::AddButton(this, *m_objectTools, id, m_ratio, kBoxColour, -1)) {
            CString caption;
            tool->GetWindowText(caption);
            m_tooltip->AddTool(tool, caption);
        }
    // The controller's variant decides which of the edits and slider grips show.
    if (CV2DGUIController* controller = Controller())
        controller->UpdatePanel(m_hWnd);
    // The toggles show only the objects there are.
    UpdateObjects(0);
    return true;
}

void CVToolsInfoBoxSegment::ArrangeControls(int width, int height)
{
    // A square box counts as tall, and Paint makes the same test; the two must agree or the lines
    // would not fit the layout.
    if (height < width)
        ArrangeWide(width, height);
    else
        ArrangeTall(width, height);
    // The dotted lines are computed from where the controls now stand, so each new layout needs a
    // repaint.
    Invalidate(FALSE);
}

// Puts toggles, threshold controls and edits in the left half, the tool buttons and the advanced
// button in the right. Sizes are scaled and cut to whole pixels: at ratio 150 the values of b, t,
// e and u are 37, 30, 40 and 60.
void CVToolsInfoBoxSegment::ArrangeWide(int w, int h)
{
    using vtoolsinfoboxsegment::Place;
    const double s = m_ratio / 100.0;
    const int b = static_cast<int>(25 * s);
    const int t = static_cast<int>(20 * s);
    const int e = static_cast<int>(27 * s);
    const int u = static_cast<int>(40 * s);
    for (int i = 0; m_objects != nullptr && i < m_objects->GetCount(); ++i)
        Place(m_objects->GetButton(i), i * e, 0, e, e);
    const int y1 = e + 6;
    // For w = 400 this is 94. The high edit then starts at 200 - 94 - 4 = 102 and ends at 196,
    // exactly where the slider ends.
    const int q = w / 4 - 6;
    CWnd* tolerance = GetDlgItem(plimsor::kSegmentToleranceMode);
    Place(tolerance, 0, y1, vtoolsinfoboxsegment::CheckWidth(tolerance, q, w / 2 - 4), b);
    Place(m_slider.get(), 0, y1 + b, w / 2 - 4, b);
    Place(GetDlgItem(plimsor::kSegmentSingleEdit), 0, y1 + 2 * b + 3, q, t);
    Place(GetDlgItem(plimsor::kSegmentLowEdit), 0, y1 + 2 * b + 3, q, t);
    Place(GetDlgItem(plimsor::kSegmentHighEdit), w / 2 - q - 4, y1 + 2 * b + 3, q, t);
    const int x0 = w / 2 + 2;
    for (int i = 0; m_tools != nullptr && i < m_tools->GetCount(); ++i)
        Place(m_tools->GetButton(i), x0 + i * u, 0, u, u);
    // Four buttons to a row. At ratio 100 the button with index 5 goes to column 1 of the second
    // row: x0 + 40 across and 40 + 6 + 43 = 89 down.
    for (int i = 0; m_objectTools != nullptr && i < m_objectTools->GetCount(); ++i)
        Place(m_objectTools->GetButton(i), x0 + (i % 4) * u, u + 6 + (i / 4) * (u + 3), u, u);
    Place(GetDlgItem(kAdvancedButton), x0, h - b, w / 2 - 4, b);
}

// Stacks everything in one column, with y carrying the top of the next row. At ratio 100 the check
// box starts at 27 + 24 + 40 + 20 = 111, the slider at 146, the edits at 181 and the object tools
// at 221.
void CVToolsInfoBoxSegment::ArrangeTall(int w, int h)
{
    using vtoolsinfoboxsegment::Place;
    const double s = m_ratio / 100.0;
    const int b = static_cast<int>(25 * s);
    const int t = static_cast<int>(20 * s);
    const int e = static_cast<int>(27 * s);
    const int u = static_cast<int>(40 * s);
    for (int i = 0; m_objects != nullptr && i < m_objects->GetCount(); ++i)
        Place(m_objects->GetButton(i), i * e, 4, e, e);
    for (int i = 0; m_tools != nullptr && i < m_tools->GetCount(); ++i)
        Place(m_tools->GetButton(i), i * u, e + 24, u, u);
    int y = e + 24 + u + 20;
    CWnd* tolerance = GetDlgItem(plimsor::kSegmentToleranceMode);
    Place(tolerance, 0, y, vtoolsinfoboxsegment::CheckWidth(tolerance, w / 2 - 6, w - 4), b);
    y += b + 10;
    Place(m_slider.get(), 0, y, w - 4, b);
    y += b + 10;
    Place(GetDlgItem(plimsor::kSegmentSingleEdit), 0, y, w / 2 - 6, t);
    Place(GetDlgItem(plimsor::kSegmentLowEdit), 0, y, w / 2 - 6, t);
    // Lined up with the slider's right end: for w = 100 the edit is 44 wide, starts at 52 and ends
    // at 96.
    Place(GetDlgItem(plimsor::kSegmentHighEdit), w - (w / 2 - 6) - 4, y, w / 2 - 6, t);
    y += t + 20;
    for (int i = 0; m_objectTools != nullptr && i < m_objectTools->GetCount(); ++i)
        Place(m_objectTools->GetButton(i), (i % 4) * u, y + (i / 4) * (u + 10), u, u);
    // Placed from the bottom edge rather than from y, so it stays at the foot of the box whatever
    // the height.
    Place(GetDlgItem(kAdvancedButton), 2, h - b - 10, w - 4, b);
}

void CVToolsInfoBoxSegment::Paint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CXBufferDC dc(paint.GetSafeHdc(), client);
    const int w = client.Width();
    const int h = client.Height();
    dc.FillSolidRect(&client, vtoolsinfoboxsegment::kBoxColour);
    // Gives the top or bottom of a control in client coordinates. A missing control yields -1000,
    // so a line hung on it falls far above the client area and is not seen.
    auto edge = [this](CWnd* window, bool bottom) {
        if (window == nullptr || window->GetSafeHwnd() == nullptr)
            return -1000;
        CRect rect;
        window->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return bottom ? rect.bottom : rect.top;
    };
    CWnd* firstToggle = m_objects != nullptr && m_objects->GetCount() > 0 ? m_objects->GetButton(0) : nullptr;
    CWnd* firstTool = m_tools != nullptr && m_tools->GetCount() > 0 ? m_tools->GetButton(0) : nullptr;
    // The wide layout is split by one line between its halves and one under the first row of each
    // half.
    if (h < w) {
        CV2DSegmentObjects::DottedLine(&dc, 0, h - 1, w / 2, true);
        CV2DSegmentObjects::DottedLine(&dc, 0, w / 2 - 1, edge(firstToggle, true) + 3, false);
        CV2DSegmentObjects::DottedLine(&dc, w / 2 + 1, w - 1, edge(firstTool, true) + 3, false);
        return;
    }
    // The tall layout's lines keep 10 pixels from real control edges, so they follow the layout at
    // every ratio.
    for (int y : {edge(firstTool, false) - 10, edge(firstTool, true) + 10,
                  edge(GetDlgItem(plimsor::kSegmentLowEdit), true) + 10, edge(GetDlgItem(kAdvancedButton), false) - 10})
        CV2DSegmentObjects::DottedLine(&dc, 0, w - 1, y, false);
}

LRESULT CVToolsInfoBoxSegment::ColourStatic(HDC dc, HWND control)
{
    ::SetTextColor(dc, RGB(72, 74, 89));
    ::SetBkMode(dc, TRANSPARENT);
    // Controls with this style bit get a drawn frame and the button-face brush; the rest get a
    // hollow brush, so the box's own colour shows behind their text. Both brushes belong to the
    // system and must not be deleted.
    if (control != nullptr && (::GetWindowLongW(control, GWL_STYLE) & 0x8) != 0) {
        RECT rect{};
        ::GetClientRect(control, &rect);
        ::InflateRect(&rect, -1, -1);
        CDC* controlDc = CDC::FromHandle(dc);
        controlDc->Draw3dRect(&rect, RGB(74, 76, 91), RGB(74, 76, 91));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    return reinterpret_cast<LRESULT>(::GetStockObject(HOLLOW_BRUSH));
}

// Sorts a command by its source. Menu choices, the advanced button and the toggles are dealt with
// here; what remains goes to the controller. The order of the tests matters, since each branch
// returns before the general path at the end.
BOOL CVToolsInfoBoxSegment::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    // A menu command carries only its own id, so the toggle it is meant for comes from
    // m_lastToggle, set by the right click that opened the menu. lParam 0 tells it from a
    // control's notice.
    if (id >= CV2DSegmentObjects::kFirstMenuCommand && id <= CV2DSegmentObjects::kLastMenuCommand && lParam == 0) {
        OnObjectCommand(id, static_cast<UINT>(m_lastToggle));
        return TRUE;
    }
    // Edits take effect when they lose the focus; their other notices are no commands.
    const bool isEdit = id >= plimsor::kSegmentLowEdit && id <= plimsor::kSegmentSingleEdit;
    // Without this test each keystroke's EN_CHANGE would be forwarded as a command, with a
    // half-typed number in the edit.
    if (isEdit && lParam != 0 && code != EN_KILLFOCUS)
        return CWnd::OnCommand(wParam, lParam);
    if (id == kAdvancedButton)
        return ShowAdvancedDialog() == 2 ? TRUE : FALSE;
    if (id >= CV2DSegmentObjects::kFirstToggle &&
        id < CV2DSegmentObjects::kFirstToggle + CV2DSegmentObjects::kToggleCount) {
        CV2DSegmentObjects::ToggleShown(static_cast<int>(id - CV2DSegmentObjects::kFirstToggle));
        UpdateObjects(0);
        return TRUE;
    }
    if (m_tools != nullptr) {
        // The four tools act as one radio group. An id such as 30013 checks its button and
        // releases the others; an object tool such as 30022, or the reset, releases all four.
        if (id == plimsor::kSegmentReset || (id >= 30018 && id <= 30030))
            m_tools->SetCheckAllButton(0);
        else if (id >= 30010 && id <= 30017)
            m_tools->SetRadioButton(id);
    }
    Forward(id);
    // The command may have changed the objects of a unit the box does not watch (a view of
    // another unit's segmentation): the toggles are read again.
    if (m_hWnd != nullptr)
        UpdateObjects(0);
    return TRUE;
}

// Passes the window handle along with the id, because the controller works on the controls of that
// window. The advanced button and the toggles do not come through here.
void CVToolsInfoBoxSegment::Forward(UINT command)
{
    ZeltoTraceEx(L"[CVToolsInfoBoxSegment] command %u\n", command);
    CV2DSegmentObjects::SendToController(m_hWnd, command);
}

BOOL CVToolsInfoBoxSegment::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
    // Enter and Escape stop here for the box and its child windows. An edit's value is thus not
    // taken on Enter, only when the edit loses the focus.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    if (msg->message == WM_RBUTTONUP) {
        const int id = msg->hwnd != nullptr ? ::GetDlgCtrlID(msg->hwnd) : 0;
        // Only a direct child whose id lies in the toggle range counts; a click on the box itself
        // or on another control opens no menu.
        const bool toggle = ::GetParent(msg->hwnd) == m_hWnd &&
                            id >= static_cast<int>(CV2DSegmentObjects::kFirstToggle) &&
                            id < static_cast<int>(CV2DSegmentObjects::kFirstToggle) + CV2DSegmentObjects::kToggleCount;
        if (toggle) {
            // Must be set before the menu opens: the chosen command arrives in OnCommand, which
            // reads it.
            m_lastToggle = id;
            CV2DSegmentObjects::ShowObjectMenu(this, static_cast<UINT>(id));
        }
        // Right-button releases elsewhere in the box are swallowed too, so no control receives
        // them.
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

// Carries out a menu command on the object behind a toggle. An id outside the toggle range gives
// an index that is rejected, so a command without a remembered toggle changes nothing.
void CVToolsInfoBoxSegment::OnObjectCommand(UINT command, UINT toggleId)
{
    const int k = static_cast<int>(toggleId) - static_cast<int>(CV2DSegmentObjects::kFirstToggle);
    if (command == CV2DSegmentObjects::kMenuShow) {
        // Showing or hiding from the menu takes the same path as a click on the toggle, its
        // refresh included.
        OnCommand(toggleId, 0);
        return;
    }
    if (k < 0 || k >= CV2DSegmentObjects::kToggleCount)
        return;
    CV2DSegmentObjects::RunObjectCommand(command, k);
    if (m_hWnd != nullptr)
        UpdateObjects(0);
}

// The box deletes itself with its window, so it must be made with new, and nobody may use the
// pointer after the window is destroyed.
void CVToolsInfoBoxSegment::PostNcDestroy()
{
    delete this;
}

int CVToolsInfoBoxSegment::Update(CVSubject* subject, std::uint64_t packedId)
{
    // The data unit goes: nothing is left to detach from. It is let go of at once, on the
    // thread the unit goes on.
    if (packedId == CVDataUnit::kNoticeGoing && m_unit != nullptr && subject == static_cast<CVSubject*>(m_unit)) {
        // Cleared without a Detach, and ahead of the thread test below: a posted notice would
        // arrive when the unit no longer exists.
        m_unit = nullptr;
        return 2;
    }
    // Without a window there is nothing to refresh, nor anywhere to post to.
    if (m_hWnd == nullptr)
        return 2;
    // The notice id sits in the low 16 bits; the comparison with kNoticeGoing above uses the whole
    // packed value.
    const unsigned int id = static_cast<unsigned int>(packedId & 0xFFFF);
    // Window calls belong to the window's own thread. The notice is posted, not sent, so the
    // notifying thread does not wait for the box.
    if (std::this_thread::get_id() != vtoolsinfoboxsegment::BoxUiThread()) {
        ::PostMessageW(m_hWnd, vtoolsinfoboxsegment::kDeferredUpdate, id, subject == m_record ? 1 : 0);
        return 2;
    }
    const auto& notices = vtoolsinfoboxsegment::kObjectNotices;
    if (std::find(std::begin(notices), std::end(notices), id) != std::end(notices)) {
        UpdateObjects(0);
        return 2;
    }
    switch (id) {
    case corbant::kToolsInfoActive:
        UpdateUnit(subject);
        break;
    case CVToolsInfoData::kSelectedTool:
        UpdateToolState(subject);
        break;
    case corbant::kVolObjVolumeLoaded:
        UpdateObjects(0);
        // A newly loaded volume starts from the default limits with no tool checked.
        ResetControls();
        break;
    case CVToolsInfoData::kAdvancedDialog:
        UpdateAdvancedState(subject);
        break;
    case CVToolsInfoData::kAdvancedDialogClosed:
        OnAdvancedClosed();
        break;
    case CVToolsInfoData::kBasicSegmentEnable:
        ZeltoTraceEx(L"[CVToolsInfoBoxSegment:Update] MV_BASIC_SEGMENT_ENABLE\n");
        // The fallback of 1 means that an unreadable item leaves the tools as they are; only a
        // stored 0 unchecks them.
        if (vtoolsinfoboxsegment::ReadItem(subject, CVToolsInfoData::kBasicSegmentEnable, 1) == 0)
            SetToolsCheck(0);
        break;
    default:
        // The controller's own notices after a preset: it brings the slider and edits in step.
        if (subject == m_record && subject != nullptr)
            if (CV2DGUIController* controller = vtoolsinfoboxsegment::Controller())
                controller->UpdatePanel(m_hWnd);
        break;
    }
    return 2;
}

// Follows the active flag: off, or no current unit, means detach and disable; on means attach to
// the unit in view. The box stays attached even when the volume has no data yet, so later notices
// of the unit still reach it.
void CVToolsInfoBoxSegment::UpdateUnit(CVSubject* subject)
{
    int value = vtoolsinfoboxsegment::ReadItem(subject, corbant::kToolsInfoActive, 0);
    if (value == 0) {
        DetachFromDataUnit();
        EnableWindow(FALSE);
        return;
    }
    CV2DSegmentObjects::CurrentUnit unit;
    if (unit.Unit() == nullptr) {
        DetachFromDataUnit();
        EnableWindow(FALSE);
        return;
    }
    AttachToDataUnit();
    CVVolumeData* volume = unit.Volume();
    if (volume == nullptr || volume->GetRawVolume(0, 0, 0) == nullptr) {
        UpdateObjects(0);
        // Clears the flag so that the last step disables the box, whatever UpdateObjects has just
        // set.
        value = 0;
    }
    unit.Release();
    EnableWindow(value != 0 ? TRUE : FALSE);
}

// Releases the checked tools when the current tool belongs to another module. If the record cannot
// be read, module stays -1, which normally differs from the own handle and so releases them as
// well.
void CVToolsInfoBoxSegment::UpdateToolState(CVSubject* subject)
{
    auto* record = dynamic_cast<CVToolsInfoData*>(subject);
    int module = -1;
    int second = -1;
    if (record != nullptr)
        record->GetParamInfo(CVToolsInfoData::kSelectedTool, &module, &second);
    // The record keeps the first 32 bits of the module handle of the current tool.
    const int own =
        static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Get2DModuleInstance())));
    if (module == own)
        return;
    if (m_tools != nullptr)
        m_tools->SetCheckAllButton(0);
    if (m_advanced != nullptr)
        m_advanced->ClearToolsCheck(0);
}

// Answers the states that ShowAdvancedDialog writes: 10 closes the dialog and enables the box, 11
// disables it while a dialog is up, 12 enables it again after a failed opening. Other values, and
// the fallback 0, change nothing.
void CVToolsInfoBoxSegment::UpdateAdvancedState(CVSubject* subject)
{
    switch (vtoolsinfoboxsegment::ReadItem(subject, CVToolsInfoData::kAdvancedDialog, 0)) {
    case 10:
        CloseAdvancedDialog();
        EnableWindow(TRUE);
        break;
    case 11:
        EnableWindow(FALSE);
        break;
    case 12:
        EnableWindow(TRUE);
        break;
    default:
        break;
    }
}

// Brings each toggle in step with the object of the same index in the current unit and hides the
// surplus ones. A nonzero hideAll, a missing unit, object or volume hides them all. A visible
// advanced dialog is refreshed first with the same argument.
int CVToolsInfoBoxSegment::UpdateObjects(int hideAll)
{
    if (m_advanced != nullptr && m_advanced->GetSafeHwnd() != nullptr && m_advanced->IsWindowVisible())
        m_advanced->UpdateObjects(hideAll);
    int shown = 0;
    bool hideEvery = hideAll != 0;
    {
        // The inner block ends the hold on the current unit before the surplus toggles are hidden.
        CV2DSegmentObjects::CurrentUnit unit;
        hideEvery = hideEvery || unit.Unit() == nullptr;
        CVVolumeObject* object = unit.Object();
        if (hideAll == 0 && object != nullptr && unit.Volume() != nullptr) {
            const bool loaded = unit.Volume()->IsVolumeLoaded() != 0;
            EnableWindow(loaded ? TRUE : FALSE);
            // More objects than toggles are cut to the number of toggles; an unloaded volume
            // counts as having none.
            shown = loaded ? std::min(CV2DSegmentObjects::Count(object), CV2DSegmentObjects::kToggleCount) : 0;
            for (int k = 0; k < shown; ++k) {
                CXButtonBase* toggle =
                    m_objects != nullptr ? m_objects->GetButton(CV2DSegmentObjects::kFirstToggle + k) : nullptr;
                if (toggle == nullptr)
                    continue;
                const CV2DSegmentObjects::ObjectState state = CV2DSegmentObjects::State(object, k);
                // A temporary object is unchecked and its toggle hidden, but it keeps its index,
                // so the toggles after it still match their objects.
                toggle->SetCheck(state.shown != 0 && state.temporary == 0 ? 1 : 0, 1);
                CV2DSegmentObjects::SetProtectedMark(dynamic_cast<CXButtonBmp*>(toggle), state.locked);
                toggle->ShowWindow(state.temporary == 0 ? SW_SHOW : SW_HIDE);
                if (m_tooltip != nullptr)
                    m_tooltip->ChangeResource(toggle, CV2DSegmentObjects::Name(object, k));
            }
        } else {
            hideEvery = true;
        }
    }
    // With three objects this starts at index 3 and hides the rest; when everything is to be
    // hidden it starts at 0.
    for (int k = hideEvery ? 0 : shown; m_objects != nullptr && k < CV2DSegmentObjects::kToggleCount; ++k)
        if (CXButtonBase* toggle = m_objects->GetButton(CV2DSegmentObjects::kFirstToggle + k))
            toggle->ShowWindow(SW_HIDE);
    ZeltoTraceEx(L"[CVToolsInfoBoxSegment] %d object toggles\n", hideEvery ? 0 : shown);
    return 2;
}

// Watches the unit now in view. Returns 2 when there is one, else -1; without a layout it leaves
// the toggles untouched.
int CVToolsInfoBoxSegment::AttachToDataUnit()
{
    int result = -1;
    {
        CV2DSegmentObjects::CurrentUnit unit;
        if (!unit.HasLayout())
            return -1;
        if (CVDataUnit* current = unit.Unit()) {
            // A unit already watched is not attached again, so repeated activations add no second
            // registration.
            if (m_unit != current) {
                if (m_unit != nullptr)
                    m_unit->Detach(this);
                current->Attach(this);
                m_unit = current;
            }
            result = 2;
        }
    }
    UpdateObjects(0);
    return result;
}

// Returns 2 only if the unit confirmed the detach; with no unit it gives -1 but still hides the
// toggles. The pointer is cleared before the refresh.
int CVToolsInfoBoxSegment::DetachFromDataUnit()
{
    int result = -1;
    if (m_unit != nullptr) {
        result = m_unit->Detach(this) != 0 ? 2 : -1;
        m_unit = nullptr;
    }
    if (m_hWnd != nullptr)
        UpdateObjects(1);
    return result;
}

void CVToolsInfoBoxSegment::SetToolsCheck(int value)
{
    for (int i = 0; m_tools != nullptr && i < m_tools->GetCount(); ++i)
        if (CXButtonBase* button = m_tools->GetButton(i))
            button->SetCheck(value, 1);
    // The advanced dialog has tool buttons of its own, kept in step only while it is visible.
    if (m_advanced != nullptr && m_advanced->GetSafeHwnd() != nullptr && m_advanced->IsWindowVisible())
        m_advanced->SetToolsCheck(value);
}

// Opens a fresh dialog each time and returns 2, or -1 without a record or window. The record is
// told 10 before the old dialog goes and 11 before the new one comes, in the order
// UpdateAdvancedState expects.
int CVToolsInfoBoxSegment::ShowAdvancedDialog()
{
    CVToolsInfoData* record = CV2DSegmentObjects::ToolsInfo();
    if (record == nullptr)
        return -1;
    int state = 10;
    record->SetParamInfo(CVToolsInfoData::kAdvancedDialog, &state, nullptr);
    CloseAdvancedDialog();
    state = 11;
    record->SetParamInfo(CVToolsInfoData::kAdvancedDialog, &state, nullptr);
    auto* monitors = static_cast<IXMonitorManager*>(GetHostObject(corbant::kGlobalMonitorManager));
    CWnd* owner = monitors != nullptr ? monitors->GetDialogParent() : nullptr;
    m_advanced = std::make_unique<CVDlgBasicSegmentAdvance>(m_ratio, CRect(0, 0, 340, 535), this, nullptr);
    // On failure the empty dialog is dropped and state 12 takes back the 11 written above, which
    // would otherwise leave the box disabled.
    if (!m_advanced->Create(CVDlgBasicSegmentAdvance::kTemplate, owner)) {
        m_advanced.reset();
        state = 12;
        record->SetParamInfo(CVToolsInfoData::kAdvancedDialog, &state, nullptr);
        return -1;
    }
    // The box stays disabled while the dialog is open; OnAdvancedClosed or state 10 enables it
    // again.
    EnableWindow(FALSE);
    return 2;
}

// Returns 0 when there is no dialog and 2 after closing one, so it may be called at any time, also
// twice in a row.
int CVToolsInfoBoxSegment::CloseAdvancedDialog()
{
    if (m_advanced == nullptr)
        return 0;
    // The member is emptied before the window is destroyed, so a notice raised on the way finds no
    // dialog and cannot close it a second time.
    std::unique_ptr<CVDlgBasicSegmentAdvance> dialog = std::move(m_advanced);
    if (dialog->GetSafeHwnd() != nullptr)
        dialog->DestroyWindow();
    // A command of the dialog itself may end here (its reset notice): then the object goes
    // once that command has returned.
    if (dialog->IsRunningCommand()) {
        // Ownership passes to the queued call, which captures only the dialog's pointer and
        // therefore does not need the box to be alive.
        CVDlgBasicSegmentAdvance* closing = dialog.release();
        RunOnUiThreadAfter(0, [closing] { delete closing; });
    }
    return 2;
}

// Only writes the item to the record; the box reacts when the record's notice reaches Update,
// which calls OnAdvancedClosed.
void CVToolsInfoBoxSegment::NotifyAdvancedClosed()
{
    if (CVToolsInfoData* record = CV2DSegmentObjects::ToolsInfo()) {
        int closed = 1;
        record->SetParamInfo(CVToolsInfoData::kAdvancedDialogClosed, &closed, nullptr);
    }
}

// A missing record or a failed read counts as closed, so the box is not left disabled for want of
// an answer. Closing also sends the reload command to the controller; a stored 0 disables the box
// instead.
void CVToolsInfoBoxSegment::OnAdvancedClosed()
{
    int value = 1;
    if (m_record != nullptr && m_record->GetParamInfo(CVToolsInfoData::kAdvancedDialogClosed, &value, nullptr) != 2)
        value = 1;
    if (value != 0) {
        EnableWindow(TRUE);
        Forward(plimsor::kSegmentReload);
    } else {
        EnableWindow(FALSE);
    }
}

// Returns the panel to the values it was created with, after closing the advanced dialog and
// unchecking the tools. No command is forwarded from here.
void CVToolsInfoBoxSegment::ResetControls()
{
    CloseAdvancedDialog();
    SetToolsCheck(0);
    if (m_slider != nullptr && m_slider->GetSafeHwnd() != nullptr) {
        m_slider->SetValueOfSelGrip(0, plimsor::kSegmentDefaultLower, FALSE);
        m_slider->SetValueOfSelGrip(1, plimsor::kSegmentValueHighest, TRUE);
    }
    CWnd* low = GetDlgItem(plimsor::kSegmentLowEdit);
    CWnd* high = GetDlgItem(plimsor::kSegmentHighEdit);
    CWnd* single = GetDlgItem(plimsor::kSegmentSingleEdit);
    // The texts are set all together or not at all. Setting them raises change notices, which
    // OnCommand does not forward since it waits for the loss of focus.
    if (low != nullptr && high != nullptr && single != nullptr) {
        low->SetWindowText(L"150");
        high->SetWindowText(L"3071");
        single->SetWindowText(L"20");
    }
    Invalidate(FALSE);
}

/*
 * Runs a modeless dialog for editing segmentation objects. WM_CREATE builds the tooltip and then
 * the child controls with provisional rectangles, and OnInitDialog scales the window and lays them
 * out. UpdateObjects refills lists and toggles from the current unit, both at creation and after
 * commands. OnCommand keeps list choices and object toggles to itself and passes tool and setting
 * commands to the controller, which may destroy the dialog meanwhile. The morphology count lives
 * in the tools info record, not in a member.
 */
#include "view2d/VDlgBasicSegmentAdvance.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXMultiSliderCtrl.h"
#include "Wendril/EXStatic.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonGroup.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/config/VToolsInfoData.h"
#include "api/host/ObjectIds.h"
#include "api/host/SegmentStateIds.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/DialogTemplate.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Tool2DIds.h"
#include "view2d/V2DSegmentObjects.h"
#include "view2d/V2DSettingsPageKit.h"
#include "view2d/VToolsInfoBoxSegment.h"
#include "view2d/MLSupport/V2DTextIds.h"

#include <algorithm>

namespace vdlgbasicsegmentadvance {

using Objects = CV2DSegmentObjects;

constexpr COLORREF kDialogColour = RGB(108, 111, 133);
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kSliderTheme = 915000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kLabelTheme = 912000022;
constexpr UINT kDialogTheme = 903000022;
constexpr UINT kFirstLabel = 30190;
constexpr UINT kSecondLabel = 30191;
// The tooltips show after half a second and hide after one and a half.
constexpr UINT kTooltipShowMs = 500;
constexpr UINT kTooltipHideMs = 1500;
// The eleven object tools in their order on the dialog: six on the first line, five below.
constexpr UINT kObjectTools[] = {30157, 30158, 30159, 30160, 30163, 30168, 30164, 30165, 30166, 30167, 30161};
constexpr UINT kObjectLists[] = {30171, 30172, 30173};
// Runs parallel to kObjectLists: UpdateObjects puts title i at the top of list i, so the two
// arrays must keep the same length and order.
constexpr UINT kListTitles[] = {1054, 1055, 1056};

// The template gives only the frame, caption and font. It holds no controls, since OnCreateWindow
// makes them, and OnInitDialog replaces its size with the scaled design size.
const CDialogTemplate& AdvancedTemplate()
{
    static const CDialogTemplate dialog(L"Advanced segmentation dialog",
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 227, 356, L"Tahoma",
                                        9);
    return dialog;
}

void RegisterAdvancedTemplate()
{
    static const bool registered = [] {
        v2dsettings::RegisterTemplate(CVDlgBasicSegmentAdvance::kTemplate, AdvancedTemplate());
        return true;
    }();
    (void)registered;
}

CString Text(UINT id)
{
    return CV2DMLSupport::GetString(id);
}

// Null and windowless controls are skipped, so the layout code can pass the result of Item or
// GetButton straight in even if a control was not created. SWP_NOREDRAW avoids a repaint for each
// control moved.
void Move(CWnd* window, int x, int y, int width, int height)
{
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

} // namespace vdlgbasicsegmentadvance

// The ratio is a percentage that scales the layout, and zero or a negative value falls back to
// 100. The template is registered inside the base initializer because its name must be known to
// the registry by then.
CVDlgBasicSegmentAdvance::CVDlgBasicSegmentAdvance(int ratio, const CRect& design, CVToolsInfoBoxSegment* box,
                                                   CWnd* parent)
    : CEXDialog((vdlgbasicsegmentadvance::RegisterAdvancedTemplate(), v2dsettings::TemplateName(kTemplate)), parent),
      m_box(box), m_design(design), m_ratio(ratio > 0 ? ratio : 100)
{
}

// The shared flag goes false first, so an OnCommand still on the stack can tell that its object is
// gone. The window is destroyed here, while WindowProc of this class still receives WM_DESTROY and
// releases the controls. The last call covers a dialog without a window; a second release does
// nothing.
CVDlgBasicSegmentAdvance::~CVDlgBasicSegmentAdvance()
{
    *m_alive = false;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    DestroyControls();
}

// The id passed in is ignored, as this dialog has just one template. Registering again is harmless
// because only the first call does anything.
BOOL CVDlgBasicSegmentAdvance::Create(UINT templateId, CWnd* parent)
{
    (void)templateId;
    vdlgbasicsegmentadvance::RegisterAdvancedTemplate();
    return CDialog::Create(v2dsettings::TemplateName(kTemplate), parent);
}

CWnd* CVDlgBasicSegmentAdvance::Item(UINT id) const
{
    return GetSafeHwnd() != nullptr ? GetDlgItem(static_cast<int>(id)) : nullptr;
}

// Handles creation, destruction, painting and the right click on an object toggle here; the other
// messages go to the base class.
LRESULT CVDlgBasicSegmentAdvance::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The base class handles the message first, so the dialog is set up before children are
        // added to it. A result of -1 makes Windows give up creating the window.
        const LRESULT made = CEXDialog::WindowProc(message, wParam, lParam);
        return made == -1 ? -1 : OnCreateWindow();
    }
    case WM_DESTROY: {
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        // Windows sends WM_DESTROY to a parent before its children are destroyed, so the controls
        // still have their windows when their objects are released here.
        DestroyControls();
        return result;
    }
    case WM_PAINT:
        Paint();
        return 0;
    // Paint fills the whole client area itself, so erasing it beforehand would only add flicker.
    case WM_ERASEBKGND:
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header != nullptr && header->code == CV2DSegmentObjects::kToggleRightClick &&
            header->idFrom >= CV2DSegmentObjects::kFirstToggle &&
            header->idFrom < CV2DSegmentObjects::kFirstToggle + CV2DSegmentObjects::kToggleCount) {
            ShowObjectMenu(static_cast<UINT>(header->idFrom));
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}

// The order matters: the toggles and tool buttons add themselves to the tooltip, so it has to
// exist first, and UpdateObjects comes last because it fills the lists and toggles made in
// between.
int CVDlgBasicSegmentAdvance::OnCreateWindow()
{
    m_tooltip = std::make_unique<CXTooltipWnd>();
    if (!m_tooltip->Create(this, 0))
        return -1;
    m_tooltip->SetDelayTime(vdlgbasicsegmentadvance::kTooltipShowMs, vdlgbasicsegmentadvance::kTooltipHideMs);
    if (!CreateObjectToggles() || !CreateToolButtons() || !CreateControls())
        return -1;
    UpdateObjects(0);
    return 0;
}

// The tooltip is released after the buttons that were added to it. Since the pointers are null
// afterwards, methods that can run late test them before use.
void CVDlgBasicSegmentAdvance::DestroyControls()
{
    m_tools.reset();
    m_objects.reset();
    m_objectTools.reset();
    m_setTools.reset();
    m_slider.reset();
    m_controls.clear();
    m_tooltip.reset();
}

// Toggle i gets the id kFirstToggle + i, and OnCommand and FillObjectLists rely on that to convert
// between id and object index. The text "Object" stands in the tooltip until FillObjectLists puts
// the object's name there.
bool CVDlgBasicSegmentAdvance::CreateObjectToggles()
{
    m_objects = std::make_unique<CXButtonGroup>();
    for (int i = 0; i < CV2DSegmentObjects::kToggleCount; ++i) {
        CXButtonBmp* toggle = CV2DSegmentObjects::AddButton(this, *m_objects, CV2DSegmentObjects::kFirstToggle + i,
                                                            m_ratio, vdlgbasicsegmentadvance::kDialogColour, i);
        if (toggle != nullptr)
            m_tooltip->AddTool(toggle, L"Object");
    }
    return true;
}

bool CVDlgBasicSegmentAdvance::CreateToolButtons()
{
    // Makes one group from a list of ids and uses each button's own caption as its tooltip. The
    // order of the ids is also the order on screen where the layout goes by index, as it does for
    // m_tools and m_setTools.
    auto addGroup = [this](std::unique_ptr<CXButtonGroup>& group, const UINT* ids, int count) {
        group = std::make_unique<CXButtonGroup>();
        for (int i = 0; i < count; ++i) {
            CXButtonBmp* button = CV2DSegmentObjects::AddButton(this, *group, ids[i], m_ratio,
                                                                vdlgbasicsegmentadvance::kDialogColour, -1);
            if (button != nullptr) {
                CString caption;
                button->GetWindowText(caption);
                m_tooltip->AddTool(button, caption);
            }
        }
    };
    // OnCommand tests for this same run of ids, 30045 to 30052, as a range; a tool added here with
    // an id outside it would not be marked when clicked.
    const UINT tools[] = {30045, 30046, 30047, 30048, 30049, 30050, 30051, 30052};
    const UINT sets[] = {30174, 30175, 30176, 30177};
    addGroup(m_tools, tools, 8);
    addGroup(m_objectTools, vdlgbasicsegmentadvance::kObjectTools, 11);
    addGroup(m_setTools, sets, 4);
    return true;
}

bool CVDlgBasicSegmentAdvance::CreateControls()
{
    using namespace vdlgbasicsegmentadvance;
    const int outline = Objects::Setting(corbant::kSegmentOutlineShown, 0);
    const int tolerance = Objects::Setting(corbant::kSegmentToleranceOn, 0);
    const int connected = Objects::Setting(corbant::kSegmentConnectedRegion, 0);
    // A control that cannot be created is dropped without failing the dialog. Item then finds
    // nothing under its id and the layout skips it.
    auto button = [this](UINT id, const CString& text, DWORD kind, int checked) {
        auto made = std::make_unique<CEXButton>();
        if (!made->Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, CRect(), this, id))
            return;
        if (ITheme* theme = Objects::Theme(m_ratio, kButtonTheme))
            made->SetTheme(theme);
        // The button type is a number in the low bits of the style, not a flag of its own, so it
        // has to be masked out before it is compared.
        if ((kind & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            made->SetCheck(checked != 0 ? BST_CHECKED : BST_UNCHECKED);
        m_controls.push_back(std::move(made));
    };
    button(plimsor::kSegmentShowOutline, Text(plimsor::kTextShowOutline), BS_AUTOCHECKBOX, outline);
    // The caption follows the mode as well as the check mark: text 1132 with tolerance on, 1131
    // with it off.
    button(plimsor::kSegmentToleranceMode, Text(tolerance != 0 ? 1132 : 1131), BS_AUTOCHECKBOX, tolerance);
    CreateSliderAndEdits(tolerance);
    button(plimsor::kSegmentApply, Text(plimsor::kTextApply), BS_PUSHBUTTON, 0);
    button(plimsor::kSegmentConnectedOnly, Text(plimsor::kTextConnectedRegionOnly), BS_AUTOCHECKBOX, connected);
    button(plimsor::kSegmentReset, L"Reset", BS_PUSHBUTTON, 0);
    button(plimsor::kSegmentResetAll, L"Reset All", BS_PUSHBUTTON, 0);
    button(IDCANCEL, Text(plimsor::kTextClose), BS_PUSHBUTTON, 0);
    CreateLowerControls();
    return true;
}

// Tolerance mode uses one grip from 1 to 200 and the single edit; otherwise two grips span the
// value range, with a low and a high edit. Stored settings are clamped for the grips, so a
// tolerance of 350 puts the grip at 200.
void CVDlgBasicSegmentAdvance::CreateSliderAndEdits(int tolerance)
{
    using namespace vdlgbasicsegmentadvance;
    const int lower = Objects::Setting(corbant::kSegmentLowerThreshold, plimsor::kSegmentDefaultLower);
    const int upper = Objects::Setting(corbant::kSegmentUpperThreshold, plimsor::kSegmentValueHighest);
    const int width = Objects::Setting(corbant::kSegmentTolerance, 20);
    m_slider = std::make_unique<CEXMultiSliderCtrl>();
    if (m_slider->Create(WS_CHILD | WS_VISIBLE, CRect(), this, plimsor::kSegmentSlider)) {
        if (ITheme* theme = Objects::Theme(m_ratio, kSliderTheme))
            m_slider->SetTheme(theme);
        m_slider->SetBkColor(kDialogColour, FALSE);
        m_slider->SetPreventCrossing(FALSE);
        if (tolerance != 0) {
            m_slider->SetRange(1, 200, FALSE);
            m_slider->AddSelGrip(std::clamp(width, 1, 200));
        } else {
            m_slider->SetRange(plimsor::kSegmentValueLowest, plimsor::kSegmentValueHighest, FALSE);
            m_slider->AddSelGrip(std::clamp(lower, plimsor::kSegmentValueLowest, plimsor::kSegmentValueHighest));
            m_slider->AddSelGrip(std::clamp(upper, plimsor::kSegmentValueLowest, plimsor::kSegmentValueHighest));
        }
    }
    // All three edits are created in either mode and differ only in WS_VISIBLE, so code that looks
    // one up by id finds it even while it is hidden.
    auto edit = [this](UINT id, int value, bool shown) {
        auto made = std::make_unique<CEXEdit>();
        const DWORD visible = shown ? WS_VISIBLE : 0;
        if (!made->Create(WS_CHILD | visible | WS_TABSTOP | WS_BORDER | ES_CENTER, CRect(), this, id))
            return;
        if (ITheme* theme = Objects::Theme(m_ratio, kEditTheme))
            made->SetTheme(theme);
        CString text;
        text.Format(L"%d", value);
        made->SetWindowText(text);
        m_controls.push_back(std::move(made));
    };
    edit(plimsor::kSegmentLowEdit, lower, tolerance == 0);
    edit(plimsor::kSegmentHighEdit, upper, tolerance == 0);
    edit(plimsor::kSegmentSingleEdit, width, tolerance != 0);
}

void CVDlgBasicSegmentAdvance::CreateLowerControls()
{
    using namespace vdlgbasicsegmentadvance;
    auto list = [this](UINT id) {
        auto made = std::make_unique<CEXComboBox>();
        // The height of a drop-down combo box includes its open list, so it is not zero here as it
        // is for the other controls.
        if (!made->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 60, 120),
                          this, id))
            return;
        if (ITheme* theme = Objects::Theme(m_ratio, kComboTheme))
            made->SetTheme(theme);
        m_controls.push_back(std::move(made));
    };
    for (UINT id : kObjectLists)
        list(id);
    list(kMorphCount);
    auto label = [this](UINT id, const CString& text) {
        auto made = std::make_unique<CEXStatic>();
        if (!made->Create(text, WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, CRect(), this, id))
            return;
        if (ITheme* theme = Objects::Theme(m_ratio, kLabelTheme))
            made->SetTheme(theme);
        m_controls.push_back(std::move(made));
    };
    label(kFirstLabel, L"(" + Text(plimsor::kTextMorphologyCount) + L")");
    label(kSecondLabel, L"[" + Text(plimsor::kTextObjectOperations) + L"]");
}

// Sizes the window from the scaled design, lays out the controls, then centers the window on the
// monitor under the mouse pointer and shows it.
BOOL CVDlgBasicSegmentAdvance::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    const double s = m_ratio / 100.0;
    // The scaled size is written back into m_design, so this step must run just once for a dialog
    // object: at ratio 150 a right edge of 400 becomes 600, and a second pass would make it 900.
    m_design.right = static_cast<int>(m_design.right * s);
    m_design.bottom = static_cast<int>(m_design.bottom * s);
    CRect window;
    CRect client;
    GetWindowRect(&window);
    CWnd::GetClientRect(&client);
    // The window rectangle less the client rectangle is the thickness of frame and caption. With a
    // window 320 wide around a client of 314, a design width of 600 asks for a window of 606.
    const int width = window.Width() - client.Width() + m_design.Width();
    const int height = window.Height() - client.Height() + m_design.Height();
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (ITheme* theme = CV2DSegmentObjects::Theme(m_ratio, vdlgbasicsegmentadvance::kDialogTheme))
        SetTheme(theme);
    // The layout takes its widths from the client area, so it has to follow the resize.
    ArrangeControls();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    auto* monitors = static_cast<IXMonitorManager*>(GetHostObject(corbant::kGlobalMonitorManager));
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(cursor.x, cursor.y) : nullptr;
    // The area stays empty if there is no monitor manager or no monitor, and CenterWindow takes
    // over. Otherwise the middle is computed from both edges, so it also works away from the
    // origin: an area from 1920 to 3840 puts a window 606 wide at x 2577.
    RECT area{0, 0, 0, 0};
    if (monitor != nullptr)
        monitor->GetMonitorRect(&area);
    GetWindowRect(&window);
    if (area.right > area.left && area.bottom > area.top)
        SetWindowPos(nullptr, (area.left + area.right - window.Width()) / 2,
                     (area.top + area.bottom - window.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
        CenterWindow();
    ShowWindow(SW_SHOW);
    // The rows hold the numbers 1 to 5, so a count of 3 selects row 2. A count of 0 means that
    // none could be read and leaves the selection alone.
    if (auto* count = dynamic_cast<CComboBox*>(Item(kMorphCount)); count != nullptr && GetMorphCount() > 0)
        count->SetCurSel(GetMorphCount() - 1);
    return TRUE;
}

void CVDlgBasicSegmentAdvance::PlaceTool(CXButtonGroup* group, UINT id, int x, int y, int u)
{
    if (group != nullptr)
        vdlgbasicsegmentadvance::Move(group->GetButton(id), x, y, u, u);
}

// Lays the rows out from top to bottom, each y derived from the one above, so a changed row height
// shifts everything below it. Sizes scale with the ratio, but the outer margin of 10 does not. At
// ratio 100 the rows y1 to y5 start at 57, 97, 122, 167 and 202.
void CVDlgBasicSegmentAdvance::ArrangeControls()
{
    using vdlgbasicsegmentadvance::Move;
    CRect client;
    CWnd::GetClientRect(&client);
    const int w = client.Width();
    const double s = m_ratio / 100.0;
    const int b = static_cast<int>(25 * s);
    const int e = static_cast<int>(27 * s);
    const int g = static_cast<int>(10 * s);
    const int u = static_cast<int>(40 * s);
    const int h = static_cast<int>(2 * s);
    // Here l is half the usable width and m a quarter. For a client width of 400 at ratio 100, h
    // is 2, l is 189 and m is 93, which leaves the slider 190 between the two edits.
    const int l = (w - h - 20) / 2;
    const int m = (w - 3 * h - 20) / 4;
    for (int i = 0; m_objects != nullptr && i < m_objects->GetCount(); ++i)
        Move(m_objects->GetButton(i), 10 + i * e, g, e, e);
    const int y1 = e + 3 * g;
    for (int i = 0; m_tools != nullptr && i < m_tools->GetCount(); ++i)
        Move(m_tools->GetButton(i), 10 + i * u, y1, u, u);
    const int y2 = y1 + u;
    Move(Item(plimsor::kSegmentShowOutline), 10, y2, l, b);
    const int y3 = y2 + b;
    Move(Item(plimsor::kSegmentConnectedOnly), 10, y3, l, b);
    Move(Item(plimsor::kSegmentApply), 10 + 2 * h + l, y3, l, b);
    const int y4 = y3 + b + 2 * g;
    Move(Item(plimsor::kSegmentToleranceMode), 10, y4, l, b);
    const int y5 = y4 + b + g;
    Move(Item(plimsor::kSegmentLowEdit), 10, y5, m, b);
    Move(m_slider.get(), 10 + h + m, y5, w - 2 * h - 2 * m - 20, b);
    Move(Item(plimsor::kSegmentHighEdit), w - m - 10, y5, m, b);
    // The single edit takes the same place as the high edit, which works because only one of the
    // two is created visible.
    Move(Item(plimsor::kSegmentSingleEdit), w - m - 10, y5, m, b);
    ArrangeLowerRows(w, client.Height(), y5);
}

// Continues the layout below the slider row. It computes the scaled sizes again with the same
// factors as ArrangeControls, so a change to one of them must be made in both methods.
void CVDlgBasicSegmentAdvance::ArrangeLowerRows(int w, int height, int y5)
{
    using namespace vdlgbasicsegmentadvance;
    const double s = m_ratio / 100.0;
    const int b = static_cast<int>(25 * s);
    const int g = static_cast<int>(10 * s);
    const int u = static_cast<int>(40 * s);
    const int h = static_cast<int>(2 * s);
    const int m = (w - 3 * h - 20) / 4;
    const int o = (w - 2 * h - 20) / 3;
    const int y6 = y5 + b + 2 * g;
    for (int i = 0; i < 6; ++i) {
        // The first two tools start at the left margin and the other four end at the right one. At
        // width 400 and ratio 100 they stand at 10 and 50, then at 230, 270, 310 and 350.
        const int x = i < 2 ? 10 + i * u : w - 4 * u - 10 + (i - 2) * u;
        PlaceTool(m_objectTools.get(), kObjectTools[i], x, y6, u);
    }
    const int y7 = y6 + u + g / 2;
    // Three row heights are given to leave room for the open list; the closed box takes its height
    // from the item height set at the end of this method.
    Move(Item(kMorphCount), 10, y7, 2 * u, 3 * b);
    Move(Item(kFirstLabel), 10 + g / 2 + 2 * u, y7, 200, b);
    const int y8 = y7 + b + 2 * g;
    for (int i = 6; i < 10; ++i)
        PlaceTool(m_objectTools.get(), kObjectTools[i], 10 + (i - 6) * u, y8, u);
    PlaceTool(m_objectTools.get(), kObjectTools[10], w - u - 10, y8, u);
    const int y9 = y8 + (u - b) / 2 + u + g / 2;
    Move(Item(kSecondLabel), 10, y9, 150, b);
    const int y10 = y9 + b;
    for (int i = 0; i < 3; ++i)
        Move(Item(kObjectLists[i]), 10 + i * (h + o), y10, o, 3 * b);
    for (int i = 0; m_setTools != nullptr && i < m_setTools->GetCount(); ++i)
        Move(m_setTools->GetButton(i), 10 + i * u, y10 + b + g / 2, u, u);
    Move(Item(IDCANCEL), w - m - 10, height - b - g, m, b);
    for (UINT id : {kObjectLists[0], kObjectLists[1], kObjectLists[2], kMorphCount})
        if (auto* list = dynamic_cast<CEXComboBox*>(Item(id))) {
            // Index -1 sets the height of the closed selection field and index 0 that of the list
            // rows. Without the first, the box would not match the other controls in its row.
            list->SetItemHeight(-1, static_cast<UINT>(b));
            list->SetItemHeight(0, static_cast<UINT>(b));
        }
}

// Fills the background and draws dotted separators at positions read from the controls themselves,
// so the lines follow the layout without a second set of coordinates.
void CVDlgBasicSegmentAdvance::Paint()
{
    CPaintDC dc(this);
    CRect client;
    CWnd::GetClientRect(&client);
    dc.FillSolidRect(&client, vdlgbasicsegmentadvance::kDialogColour);
    const int g = static_cast<int>(10 * (m_ratio / 100.0));
    // Gives -1 for a control that does not exist. Subtracting the gap keeps that negative, so line
    // skips it.
    auto topOf = [this](CWnd* window, bool bottom) {
        if (window == nullptr || window->GetSafeHwnd() == nullptr)
            return -1;
        CRect rect;
        window->GetWindowRect(&rect);
        ScreenToClient(&rect);
        return bottom ? rect.bottom : rect.top;
    };
    auto line = [&](int y) {
        if (y >= 0)
            CV2DSegmentObjects::DottedLine(&dc, 1, client.Width() - 2, y, false);
    };
    if (m_tools != nullptr && m_tools->GetCount() > 0)
        line(topOf(m_tools->GetButton(0), false) - g);
    line(topOf(Item(plimsor::kSegmentToleranceMode), false) - g);
    if (m_objectTools != nullptr && m_objectTools->GetCount() > 0) {
        CWnd* first = m_objectTools->GetButton(0);
        CWnd* last = m_objectTools->GetButton(m_objectTools->GetCount() - 1);
        line(topOf(first, false) - g);
        line(topOf(last, false) - g);
        const int below = topOf(last, true);
        // This line lies below the button, so the gap is added: -1 would become 9 at ratio 100 and
        // be drawn. That is why the missing case is tested before the addition.
        if (below >= 0)
            line(below + g);
    }
    line(topOf(Item(IDCANCEL), false) - g);
}

// The low word of wParam is the id and the high word the notification code; lParam is the
// control's window, or 0 for a menu. The tests run from special to general, and whatever none of
// them returns for goes to the controller.
BOOL CVDlgBasicSegmentAdvance::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = static_cast<UINT>(wParam & 0xFFFF);
    const UINT code = static_cast<UINT>((wParam >> 16) & 0xFFFF);
    // A menu pick does not say which object it was for, so m_lastToggle, set when the menu was
    // opened, supplies the toggle.
    if (id >= CV2DSegmentObjects::kFirstMenuCommand && id <= CV2DSegmentObjects::kLastMenuCommand && lParam == 0) {
        if (m_box != nullptr)
            m_box->OnObjectCommand(id, static_cast<UINT>(m_lastToggle));
        return TRUE;
    }
    if (id == kMorphCount && code == CBN_SELCHANGE) {
        if (auto* count = dynamic_cast<CComboBox*>(Item(kMorphCount)); count != nullptr && count->GetCurSel() >= 0)
            SetMorphCount(count->GetCurSel() + 1);
        return CEXDialog::OnCommand(wParam, lParam);
    }
    const bool isList = id == 30171 || id == 30172 || id == 30173 || id == kMorphCount;
    // Edits take effect when they lose the focus; their other notices are no commands.
    const bool isEdit = id >= plimsor::kSegmentLowEdit && id <= plimsor::kSegmentSingleEdit;
    // The close button goes to the base class, which leads to OnCancel, and the lists are only
    // read later by others, so neither is sent to the controller from here.
    if (id == IDCANCEL || isList || (isEdit && lParam != 0 && code != EN_KILLFOCUS))
        return CEXDialog::OnCommand(wParam, lParam);
    if (id >= CV2DSegmentObjects::kFirstToggle &&
        id < CV2DSegmentObjects::kFirstToggle + CV2DSegmentObjects::kToggleCount) {
        CV2DSegmentObjects::ToggleShown(static_cast<int>(id - CV2DSegmentObjects::kFirstToggle));
        UpdateObjects(0);
        return TRUE;
    }
    // Choosing from one of the two tool groups clears the marks in the other, and Reset clears
    // both, so a mark is not left on a tool that was replaced. Object tools outside 30157 to 30160
    // leave the marks as they are.
    if (id == plimsor::kSegmentReset) {
        ClearToolsCheck(0);
        if (m_objectTools != nullptr)
            m_objectTools->SetCheckAllButton(0);
    } else if (id >= 30045 && id <= 30052) {
        if (m_tools != nullptr)
            m_tools->SetRadioButton(id);
        if (m_objectTools != nullptr)
            m_objectTools->SetCheckAllButton(0);
    } else if (id >= 30157 && id <= 30160) {
        ClearToolsCheck(0);
        if (m_objectTools != nullptr)
            m_objectTools->SetRadioButton(id);
    }
    // The controller may delete this dialog while it handles the command. The local copy of the
    // pointer keeps the flag readable after that, and no member may be touched until it has been
    // tested.
    const std::shared_ptr<bool> alive = m_alive;
    ++m_running;
    CV2DSegmentObjects::SendToController(m_hWnd, id);
    if (*alive)
        --m_running;
    // The window can also be gone while the object lives on; then there are no lists left to
    // refresh and nothing for the base class to handle.
    if (!*alive || GetSafeHwnd() == nullptr)
        return TRUE;
    // The command may have added, removed or changed objects, so the lists and toggles are read
    // afresh.
    UpdateObjects(0);
    return CEXDialog::OnCommand(wParam, lParam);
}

// Without a loaded volume the controls are disabled, the close button not: a disabled dialog
// could be closed neither by that button nor by its caption's close box.
void CVDlgBasicSegmentAdvance::EnableControls(bool enable)
{
    if (GetSafeHwnd() == nullptr)
        return;
    EnableWindow(TRUE);
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
        if (child->GetDlgCtrlID() != IDCANCEL)
            child->EnableWindow(enable ? TRUE : FALSE);
}

BOOL CVDlgBasicSegmentAdvance::PreTranslateMessage(MSG* msg)
{
    // The tooltip has to see mouse messages before they are dispatched to the buttons.
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
    // Escape and Return are swallowed, so a key typed in an edit neither closes the dialog nor
    // presses a button.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    // Only queued messages pass through here, so the slider's notices have to be posted to be
    // seen; they still go on to the base class afterwards.
    if (msg->message == CV2DSegmentObjects::kSliderMoved || msg->message == CV2DSegmentObjects::kSliderDone)
        CV2DSegmentObjects::SendToController(m_hWnd, plimsor::kSegmentSlider);
    return CEXDialog::PreTranslateMessage(msg);
}

void CVDlgBasicSegmentAdvance::SetToolsCheck(int check)
{
    for (int i = 0; m_tools != nullptr && i < m_tools->GetCount(); ++i)
        if (CXButtonBase* button = m_tools->GetButton(i))
            button->SetCheck(check, 1);
}

// Only a flag of 0 clears the marks; any other value makes the call do nothing.
void CVDlgBasicSegmentAdvance::ClearToolsCheck(int flag)
{
    if (flag == 0 && m_tools != nullptr)
        m_tools->SetCheckAllButton(0);
}

// Any result but 2 from the record counts as no value and gives 0, which the callers read as
// "leave the selection alone".
int CVDlgBasicSegmentAdvance::GetMorphCount() const
{
    CVToolsInfoData* record = CV2DSegmentObjects::ToolsInfo();
    int count = 0;
    if (record == nullptr || record->GetParamInfo(CVToolsInfoData::kMorphologyCount, &count, nullptr) != 2)
        return 0;
    return count;
}

void CVDlgBasicSegmentAdvance::SetMorphCount(int value)
{
    if (CVToolsInfoData* record = CV2DSegmentObjects::ToolsInfo())
        record->SetParamInfo(CVToolsInfoData::kMorphologyCount, &value, nullptr);
}

// Expects lists that hold just their title row, as UpdateObjects leaves them, and adds the objects
// below it while updating each toggle.
void CVDlgBasicSegmentAdvance::FillObjectLists(int count, CVVolumeObject* object)
{
    for (int k = 0; k < count; ++k) {
        CXButtonBase* toggle =
            m_objects != nullptr ? m_objects->GetButton(CV2DSegmentObjects::kFirstToggle + k) : nullptr;
        if (toggle == nullptr)
            continue;
        const CV2DSegmentObjects::ObjectState state = CV2DSegmentObjects::State(object, k);
        toggle->SetCheck(state.shown != 0 && state.temporary == 0 ? 1 : 0, 1);
        CV2DSegmentObjects::SetProtectedMark(dynamic_cast<CXButtonBmp*>(toggle), state.locked);
        toggle->ShowWindow(state.temporary == 0 ? SW_SHOW : SW_HIDE);
        if (m_tooltip != nullptr)
            m_tooltip->ChangeResource(toggle, CV2DSegmentObjects::Name(object, k));
        // A temporary object gets no row, so row numbers and object indexes can drift apart. With
        // object 1 temporary, the rows after the title are Object1 and Object3, which is why each
        // row carries its index, here 0 and 2, as item data.
        if (state.temporary != 0)
            continue;
        CString text;
        text.Format(L"Object%d", k + 1);
        for (UINT id : vdlgbasicsegmentadvance::kObjectLists)
            if (auto* list = dynamic_cast<CComboBox*>(Item(id))) {
                const int row = list->AddString(text);
                list->SetItemData(row, static_cast<DWORD_PTR>(k));
            }
    }
}

// Rebuilds everything from scratch on each call, so it can be used after any change. A nonzero
// hideAll leaves the lists with their titles only and hides all the toggles. The selection in the
// three object lists goes back to the title.
int CVDlgBasicSegmentAdvance::UpdateObjects(int hideAll)
{
    using namespace vdlgbasicsegmentadvance;
    auto* morph = dynamic_cast<CComboBox*>(Item(kMorphCount));
    const int itemHeight = morph != nullptr ? morph->GetItemHeight(-1) : 0;
    for (int i = 0; i < 3; ++i)
        if (auto* list = dynamic_cast<CComboBox*>(Item(kObjectLists[i]))) {
            list->ResetContent();
            const int row = list->AddString(Text(kListTitles[i]));
            // The title row carries -2 and the new object row -1, values that no object index,
            // counted from 0, can take. Code that reads the item data has to test for them first.
            list->SetItemData(row, static_cast<DWORD_PTR>(static_cast<INT_PTR>(-2)));
            if (itemHeight > 0) {
                list->SetItemHeight(-1, static_cast<UINT>(itemHeight));
                list->SetItemHeight(0, static_cast<UINT>(itemHeight));
            }
            list->SetCurSel(0);
        }
    if (morph != nullptr) {
        morph->ResetContent();
        for (int n = 1; n <= 5; ++n) {
            CString text;
            text.Format(L"%d", n);
            morph->AddString(text);
        }
        // ResetContent dropped the selection along with the rows, so it is restored from the
        // record.
        if (GetMorphCount() > 0)
            morph->SetCurSel(GetMorphCount() - 1);
    }
    int shown = 0;
    bool hideEvery = hideAll != 0;
    {
        CV2DSegmentObjects::CurrentUnit unit;
        hideEvery = hideEvery || unit.Unit() == nullptr;
        // With a volume that is not loaded, shown stays 0 and the controls are disabled. Without a
        // unit, object or volume the enabled state is left as it was and only the toggles are
        // hidden.
        if (hideAll == 0 && unit.Object() != nullptr && unit.Volume() != nullptr) {
            if (unit.Volume()->IsVolumeLoaded() != 0) {
                EnableControls(true);
                shown = std::min(CV2DSegmentObjects::Count(unit.Object()), CV2DSegmentObjects::kToggleCount);
                FillObjectLists(shown, unit.Object());
            } else {
                EnableControls(false);
            }
            // Only the third list offers a new object, and its row comes after the existing ones,
            // whether or not the volume is loaded.
            if (auto* result = dynamic_cast<CComboBox*>(Item(kObjectLists[2]))) {
                const int row = result->AddString(Text(plimsor::kTextNewObject));
                result->SetItemData(row, static_cast<DWORD_PTR>(static_cast<INT_PTR>(-1)));
            }
        } else {
            hideEvery = true;
        }
    }
    // FillObjectLists has dealt with the toggles below shown, so hiding starts there: with 3
    // objects, toggles 0 to 2 are kept and the rest go.
    for (int k = hideEvery ? 0 : shown; m_objects != nullptr && k < CV2DSegmentObjects::kToggleCount; ++k)
        if (CXButtonBase* toggle = m_objects->GetButton(CV2DSegmentObjects::kFirstToggle + k))
            toggle->ShowWindow(SW_HIDE);
    return 2;
}

// The toggle is remembered before the menu opens, because OnCommand needs it when the pick
// arrives. It is stored as a control id, not as an object index.
void CVDlgBasicSegmentAdvance::ShowObjectMenu(UINT toggleId)
{
    m_lastToggle = static_cast<int>(toggleId);
    CV2DSegmentObjects::ShowObjectMenu(this, toggleId);
}

// Telling the box may lead back here, and the flag makes such a nested call return at once. It is
// cleared at the end so that a later close is reported again.
void CVDlgBasicSegmentAdvance::NotifyClosed()
{
    if (m_closing)
        return;
    m_closing = true;
    if (CVToolsInfoData* record = CV2DSegmentObjects::ToolsInfo()) {
        int closed = 12;
        record->SetParamInfo(CVToolsInfoData::kAdvancedDialog, &closed, nullptr);
    }
    if (m_box != nullptr)
        m_box->NotifyAdvancedClosed();
    m_closing = false;
}

// The close is reported while the window still exists. Handling the report may already have
// destroyed it, so the handle is tested before the base class is asked to close.
void CVDlgBasicSegmentAdvance::OnCancel()
{
    NotifyClosed();
    if (GetSafeHwnd() != nullptr)
        CEXDialog::OnCancel();
}

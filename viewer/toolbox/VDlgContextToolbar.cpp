/*
 * Runs a popup palette of tool groups that opens at the pointer and ends with the next mouse
 * release on it, apart from releases on the column box or the More button. Initialisation reads
 * the zoom ratio, loads the groups of the preset for the context kind, and only then measures and
 * places the window, since the size depends on all of these. PaletteSize and LayoutControls work
 * from the same ratio, column count and group sizes and have to be changed together. Mouse
 * releases are caught in PreTranslateMessage, before the controls see them, and the column count
 * is written to the settings on closing.
 */
#include "viewer/toolbox/VDlgContextToolbar.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSettingManager.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/DialogTemplate.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/VToolboxMoreDlg.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

#include <algorithm>
#include <cwchar>

namespace context_toolbar {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000012;
constexpr UINT kComboTheme = 902000322;
constexpr int kSimpleKind = 1;
constexpr UINT kTitleText = 1354;

CVGUIControllerManager* Controllers()
{
    return static_cast<CVGUIControllerManager*>(GetViewerObject(corbant::kViewerGUIControllerManager));
}

CVToolboxDataManager* ToolboxData()
{
    return static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));
}

// Keeps the count within the four entries of the column box: 0 becomes 1 and 7 becomes 4.
int ClampColumns(int columns)
{
    return std::clamp(columns, 1, 4);
}

CPoint CursorNow()
{
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    return CPoint(cursor.x, cursor.y);
}

// Callers test the result with IsRectEmpty to find out whether a monitor frame was found at the
// point.
CRect MonitorFrameRect(const CPoint& point)
{
    CRect rect;
    if (HWND frame = GetMonitorFrm(POINT{point.x, point.y}))
        ::GetWindowRect(frame, &rect);
    return rect;
}

} // namespace context_toolbar

BEGIN_MESSAGE_MAP(CVDlgContextToolbar, CEXDialog)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(CVDlgContextToolbar::kColumns, OnColumnsChanged)
END_MESSAGE_MAP()

void CVDlgContextToolbar::RegisterTemplate()
{
    // The static initialiser runs once per process, however many palettes are constructed. The
    // sizes in the template are only a start, as OnInitDialog and LayoutControls replace them.
    static const bool registered = [] {
        CDialogTemplate palette(L"", WS_POPUP | WS_BORDER, 0, 0, 60, 80, L"Tahoma", 9);
        palette.PushButton(L"More", kMore, 2, 2, 56, 12);
        palette.PushButton(L"Context", kContext, 2, 16, 26, 12);
        palette.ComboBox(kColumns, 32, 16, 26, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
        palette.PushButton(L"Close", kClose, 2, 30, 56, 12);
        AfxRegisterDialogTemplate(kTemplate, palette);
        return true;
    }();
    (void)registered;
}

// The comma expression registers the template before the base class receives its id.
CVDlgContextToolbar::CVDlgContextToolbar(CWnd* parent) : CEXDialog((RegisterTemplate(), kTemplate), parent) {}

CVDlgContextToolbar::~CVDlgContextToolbar() = default;

// Has to be called before the dialog is created, because LoadGroups picks the preset by this text;
// SaveColumnCount later picks the attribute by it. Kinds above 1 leave the present text unchanged.
void CVDlgContextToolbar::SetContextKind(int kind)
{
    if (kind <= 0)
        m_contextKind = L"2D";
    else if (kind == 1)
        m_contextKind = L"Mammo";
}

CVToolbox* CVDlgContextToolbar::GetGroup(int index) const
{
    return index >= 0 && index < GetGroupCount() ? m_groups[static_cast<size_t>(index)].get() : nullptr;
}

// Width of the client area for a number of tool columns. At ratio 1 with 2 columns the gaps and
// margins give (2 - 1) * 4 + 14 = 18, and the last line adds 2 more, so the result is twice
// kPixelsPerTool plus 20. Both casts cut off fractions.
int CVDlgContextToolbar::ContentWidth(float ratio, int columns)
{
    const float c = static_cast<float>(columns);
    const int tools = static_cast<int>(c * kPixelsPerTool * ratio + (c * ratio - 1.0f) * 4.0f + 14.0f);
    return static_cast<int>(ratio * c + static_cast<float>(tools));
}

// Opens the palette towards the middle of the monitor and tries up to four heights, keeping the
// first that fits. With a monitor from 0 to 1000 both ways, a size of 200 by 400 and the cursor at
// (700, 900), x becomes 500. Centring on the cursor gives y 700 and the 0.6 shift gives 660, which
// both end below 1000, so the bottom edge is put at the cursor and y is 500. If that fails too,
// the palette is centred vertically.
CPoint CVDlgContextToolbar::PlaceAtCursor(CPoint cursor, CSize size, const CRect& monitor)
{
    const int centreX = (monitor.left + monitor.right) / 2;
    const int centreY = (monitor.top + monitor.bottom) / 2;
    const int x = cursor.x > centreX ? cursor.x - size.cx : cursor.x;
    const bool lower = cursor.y > centreY;
    const auto outside = [&](int y) { return y < monitor.top || y + size.cy > monitor.bottom; };
    int y = cursor.y - size.cy / 2;
    if (outside(y))
        y = cursor.y - static_cast<int>(static_cast<double>(size.cy) * (lower ? 0.6 : 0.3));
    if (outside(y))
        y = lower ? cursor.y - size.cy : cursor.y;
    if (outside(y))
        y = centreY - size.cy / 2;
    return CPoint(x, y);
}

BOOL CVDlgContextToolbar::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    SetWindowText(CVViewerMLSupport::GetString(context_toolbar::kTitleText));
    m_moreButton.SubclassDlgItem(kMore, this);
    m_contextButton.SubclassDlgItem(kContext, this);
    m_closeButton.SubclassDlgItem(kClose, this);
    m_columnBox.SubclassDlgItem(kColumns, this);
    CRect window;
    GetWindowRect(&window);
    // The ratio must be known before the More dialog and the groups are made, since both take
    // their percentage from it. A ratio of zero or less would collapse every size, so 1 stands in.
    m_ratio = GetResRatio(POINT{window.CenterPoint().x, window.CenterPoint().y});
    if (m_ratio <= 0.0f)
        m_ratio = 1.0f;
    ApplyThemes();
    MakeMoreDialog();
    const bool preset = LoadGroups();
    for (const wchar_t* entry : {L"1", L"2", L"3", L"4"})
        m_columnBox.AddString(entry);
    // Without a preset nothing is chosen.
    if (preset && m_columns >= 2)
        m_columnBox.SetCurSel(m_columns - 1);
    // Measured only after LoadGroups, which sets the groups and the column count that the size is
    // built from.
    const CSize size = PaletteSize();
    const CPoint cursor = context_toolbar::CursorNow();
    // The monitor under the dialog's initial position is preferred, then the one under the cursor.
    // With neither, the palette opens with its top left corner at the cursor.
    CRect monitor = context_toolbar::MonitorFrameRect(window.CenterPoint());
    if (monitor.IsRectEmpty())
        monitor = context_toolbar::MonitorFrameRect(cursor);
    const CPoint at = monitor.IsRectEmpty() ? cursor : PlaceAtCursor(cursor, size, monitor);
    SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_SHOWWINDOW);
    // Called explicitly because the move above sends no size message when the size happens to stay
    // the same.
    LayoutControls();
    return TRUE;
}

void CVDlgContextToolbar::ApplyThemes()
{
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(POINT{window.CenterPoint().x, window.CenterPoint().y}));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(context_toolbar::kDialogTheme));
    for (CEXButton* button : {&m_moreButton, &m_contextButton, &m_closeButton}) {
        button->SetTheme(resources->GetTheme(context_toolbar::kButtonTheme));
        button->SetBkColor(toolbox::kBackground, FALSE);
    }
    m_columnBox.SetTheme(resources->GetTheme(context_toolbar::kComboTheme));
}

void CVDlgContextToolbar::MakeMoreDialog()
{
    const int percent = static_cast<int>(m_ratio * 100.0f);
    m_more = std::make_unique<CVToolboxMoreDlg>(percent, 1, this);
    // On failure the object stays without a window; ShowMoreDialog checks the handle and then does
    // nothing.
    if (!m_more->Create(CVToolboxMoreDlg::kTemplate, this))
        return;
    CRect window;
    // The scaled size has to be taken before the window is shrunk to nothing below; ShowMoreDialog
    // uses it to restore the dialog.
    m_more->GetWindowRect(&window);
    m_moreWidth = static_cast<int>(static_cast<float>(window.Width()) * m_ratio);
    m_moreHeight = static_cast<int>(static_cast<float>(window.Height()) * m_ratio);
    m_more->MoveWindow(0, 0, 0, 0, FALSE);
    m_more->ShowWindow(SW_HIDE);
}

// Answers whether a preset is named for the context kind, not whether any group was made from it.
bool CVDlgContextToolbar::LoadGroups()
{
    using namespace context_toolbar;
    CVGUIControllerManager* controllers = Controllers();
    // A missing manager gives an empty name, so the return below also covers the later uses of the
    // pointer.
    const CString name = controllers != nullptr ? controllers->GetContextToolbarPreset(m_contextKind) : CString();
    if (name.IsEmpty())
        return false;
    // A local manager receives the preset, so the data pointers taken from it are valid only
    // within this function.
    CVToolboxDataManager preset;
    controllers->GetToolbarPreset(&preset, name, kSimpleKind, 1);
    const int percent = static_cast<int>(m_ratio * 100.0f);
    for (int i = 0; i < preset.GetToolboxDataCount(kSimpleKind); ++i) {
        const CVToolboxData* data = preset.GetToolboxData(kSimpleKind, i);
        if (data == nullptr)
            continue;
        // Every group keeps its own count; the palette the last one's.
        m_columns = ClampColumns(data->GetColCount());
        // The group's window is created before its buttons are added. The control id follows the
        // preset index, so a skipped entry leaves a gap in the ids.
        auto group = std::make_unique<CVToolbox>(m_columns, percent);
        if (!group->CreateEx(0, AfxRegisterWndClass(0), data->GetCaption(), WS_CHILD | WS_VISIBLE, CRect(), this,
                             kFirstGroup + static_cast<UINT>(i)))
            continue;
        for (int t = 0; t < data->GetToolboxItemCount(); ++t)
            if (const _TOOLBOXITEM* item = data->GetToolboxItem(t))
                group->AddButton(toolbox::ModuleOfToolFile(item->module), item->id);
        m_groups.push_back(std::move(group));
    }
    return true;
}

// Outer size of the window: the content plus the frame, which is measured as the difference
// between the window and client areas. The three rows are More, Context with the column box, and
// Close.
CSize CVDlgContextToolbar::PaletteSize() const
{
    // The gap between rows is the ratio cut to a whole number: 1 pixel at 1.5 and 2 pixels at 2.0.
    const int e = static_cast<int>(m_ratio);
    const int percent = static_cast<int>(m_ratio * 100.0f);
    CRect window;
    CRect client;
    GetWindowRect(&window);
    ::GetClientRect(m_hWnd, &client);
    CPoint clientTop(0, 0);
    ::ClientToScreen(m_hWnd, &clientTop);
    const int width = ContentWidth(m_ratio, m_columns) + window.Width() - client.Width();
    int height = 3 * (e + static_cast<int>(kButtonHeight * m_ratio)) + (clientTop.y - window.top);
    for (const auto& group : m_groups)
        height += group->CalcGroupSize(percent, -1, 1).cy + e;
    return CSize(width, height);
}

// Stacks the groups from the top, then the three button rows, in the order PaletteSize adds them
// up.
void CVDlgContextToolbar::LayoutControls()
{
    // A size message can arrive before OnInitDialog has attached the controls.
    if (m_moreButton.GetSafeHwnd() == nullptr || m_closeButton.GetSafeHwnd() == nullptr)
        return;
    const int e = static_cast<int>(m_ratio);
    const int percent = static_cast<int>(m_ratio * 100.0f);
    const int w = ContentWidth(m_ratio, m_columns);
    const int b = static_cast<int>(kButtonHeight * m_ratio);
    const int x = 0;
    int y = 0;
    for (const auto& group : m_groups) {
        const CSize size = group->CalcGroupSize(percent, -1, 1);
        group->MoveWindow(x, y, size.cx, size.cy, FALSE);
        group->RedrawWindow();
        y += size.cy + e;
    }
    m_moreButton.MoveWindow(x, y, w, b, TRUE);
    const int y2 = y + b + e;
    m_contextButton.MoveWindow(x, y2, w / 2 - e, b, TRUE);
    // In whole numbers the width expression comes to w / 2.
    if (m_columnBox.GetSafeHwnd() != nullptr)
        m_columnBox.MoveWindow(x + w / 2 + e, y2, 2 * (w / 2) - w / 2, b, TRUE);
    m_closeButton.MoveWindow(x, y2 + b + e, w, b, TRUE);
}

void CVDlgContextToolbar::OnSize(UINT type, int cx, int cy)
{
    CEXDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CVDlgContextToolbar::OnColumnsChanged()
{
    const int selected = m_columnBox.GetCurSel();
    // The entries start at 1, so index 2 means 3 columns; no selection counts as 1.
    const int columns = context_toolbar::ClampColumns(selected < 0 ? 1 : selected + 1);
    if (columns == m_columns)
        return;
    m_columns = columns;
    // The groups take the new count before PaletteSize asks them for their sizes.
    for (const auto& group : m_groups)
        group->SetPerLine(std::max(1, columns));
    const CSize size = PaletteSize();
    CRect window;
    GetWindowRect(&window);
    const CRect monitor = context_toolbar::MonitorFrameRect(window.CenterPoint());
    // The left edge stays, and the top moves only when the new height does not fit. On a monitor
    // from 0 to 1000, a top of 700 with a height of 400 would end at 1100, so the top becomes 500
    // - 200 = 300.
    int top = window.top;
    if (!monitor.IsRectEmpty() && (top < monitor.top || top + size.cy > monitor.bottom))
        top = monitor.CenterPoint().y - size.cy / 2;
    SetWindowPos(nullptr, window.left, top, size.cx, size.cy, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
    LayoutControls();
    RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

BOOL CVDlgContextToolbar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kClose) {
        // The OK that its release posts ends the palette.
        SaveColumnCount(m_contextKind, m_columns);
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

void CVDlgContextToolbar::OnClose()
{
    SaveColumnCount(m_contextKind, m_columns);
    EndDialog(IDCANCEL);
}

void CVDlgContextToolbar::OnDestroy()
{
    // The child windows still exist when the parent gets this message, so they are destroyed while
    // their objects are alive, and the objects are freed afterwards.
    for (auto& group : m_groups)
        if (group->GetSafeHwnd() != nullptr)
            group->DestroyWindow();
    m_groups.clear();
    if (m_more != nullptr && m_more->GetSafeHwnd() != nullptr)
        m_more->DestroyWindow();
    m_more.reset();
    CEXDialog::OnDestroy();
}

void CVDlgContextToolbar::ShowMoreDialog()
{
    using namespace context_toolbar;
    if (m_more == nullptr || m_more->GetSafeHwnd() == nullptr)
        return;
    // A second press on More closes the dialog again.
    if (m_more->IsWindowVisible()) {
        m_more->EndWithParent(IDOK);
        return;
    }
    CVToolboxDataManager* data = ToolboxData();
    if (CVTBContainerData* container = data != nullptr ? data->GetTBContainerData() : nullptr) {
        container->Notify(halvex::kToolboxMoreDialogClosed);
        // Brings the dialog up to date before it is shown: the selected radio tool is checked and
        // the refresh tool enabled or disabled according to the toolbox data.
        HINSTANCE module = nullptr;
        unsigned int toolId = 0;
        container->GetSelectRadioBtn(&module, &toolId);
        m_more->CheckRadioTool(module, toolId);
        m_more->EnableTool(toolbox::ViewerResources(), toolbox::kRefreshTool, data->GetEnalbeRefreshBtn());
    }
    const CPoint cursor = CursorNow();
    const CRect monitor = MonitorFrameRect(cursor);
    // Opens away from the nearer monitor edges: in the right half the dialog lies left of the
    // cursor, in the lower half above it.
    int x = cursor.x;
    int y = cursor.y;
    if (!monitor.IsRectEmpty()) {
        if (cursor.x > monitor.CenterPoint().x)
            x -= m_moreWidth;
        if (cursor.y > monitor.CenterPoint().y)
            y -= m_moreHeight;
    }
    m_more->MoveWindow(x, y, m_moreWidth, m_moreHeight, TRUE);
    m_more->ShowWindow(SW_SHOW);
}

// Answers the palette itself, its direct child that contains the window, or null for a window
// outside the palette. A tool button therefore yields its group.
HWND CVDlgContextToolbar::ReleasedControl(const MSG* msg) const
{
    if (msg->hwnd == m_hWnd)
        return m_hWnd;
    // The palette's own child that holds the window released on.
    for (HWND h = msg->hwnd; h != nullptr; h = ::GetParent(h))
        if (::GetParent(h) == m_hWnd)
            return h;
    return nullptr;
}

BOOL CVDlgContextToolbar::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_LBUTTONUP)
        return CEXDialog::PreTranslateMessage(msg);
    const HWND control = ReleasedControl(msg);
    // The column box is exempt so that a count can be chosen without ending the palette. A release
    // on the bare background is not exempt and ends it.
    if (control == nullptr || control == m_columnBox.GetSafeHwnd())
        return CEXDialog::PreTranslateMessage(msg);
    // Set again on each such release, so it is 1 only if the latest one was on Context.
    m_contextClicked = control == m_contextButton.GetSafeHwnd() ? 1 : 0;
    for (const auto& group : m_groups)
        if (group->GetSafeHwnd() == control && msg->hwnd != control)
            ZeltoTraceEx(L"[Context toolbar] tool %d\n", ::GetDlgCtrlID(msg->hwnd));
    // Consuming the release keeps the palette open, since no OK is posted; the button itself never
    // sees it.
    if (control == m_moreButton.GetSafeHwnd()) {
        ShowMoreDialog();
        return TRUE;
    }
    // The release goes on to its control, so that a tool runs and "Close" stores the count
    // before the posted OK ends the palette.
    if (GetSafeHwnd() != nullptr)
        PostMessage(WM_COMMAND, IDOK, 0);
    return CEXDialog::PreTranslateMessage(msg);
}

// Answers 1 only when a changed count was written, and 0 when the settings or the node are missing
// or the count is the same.
int CVDlgContextToolbar::SaveColumnCount(const CString& kind, int columns)
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    if (settings == nullptr)
        return 0;
    CString path;
    path.Format(L"//%s/%s/%s/%s", L"viewer_config", L"General", L"Toolbar_Preset", L"Simple_Toolbar");
    IXMLDOMNodePtr node = settings->GetSettingNode(path);
    if (!node)
        return 0;
    const wchar_t* attribute = kind == L"Mammo" ? L"CON_MAMMOTB_COLCOUNT" : L"CON_TB_COLCOUNT";
    const CString stored = GetAttributeText(node, attribute);
    // A missing attribute counts as 2, so saving 2 over it writes nothing.
    const int count = stored.IsEmpty() ? 2 : static_cast<int>(std::wcstol(stored.GetString(), nullptr, 10));
    if (count == columns)
        return 0;
    CString text;
    text.Format(L"%d", columns);
    SetAttribute(node, attribute, text);
    settings->SetSettingNode(L"Toolbar_Preset", L"Simple_Toolbar", node);
    path.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"Toolbar_Preset");
    // The parent node is marked as updated before SaveSetting, so that the mark and the count are
    // stored by the same call.
    if (IXMLDOMNodePtr presets = settings->GetSettingNode(path)) {
        SetAttribute(presets, L"be_updated", L"1");
        settings->SetSettingNode(L"General", L"Toolbar_Preset", presets);
    }
    settings->SaveSetting();
    return 1;
}

#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/workflow/VDlgReportPreview.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXComboBoxTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "Wendril/RImage.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonTheme.h"
#include "Ylvane/XTooltipWnd.h"
#include "Ylvane/XWindowRect.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVLayoutManager.h"
#include "ui/User.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/VWndMammoHPSeq.h"
#include "viewer/module/VWndPatienInfo.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/VToolboxMore.h"
#include "viewer/toolbox/VToolsInfoDlg.h"
#include "viewer/toolbox/VToolsInfoWnd.h"
#include "viewer/workflow/VDlgExamInfoContainer.h"
#include "gui/Ylvane/YlvaneMonitors.h"
#include "viewer/module/ViewerTextIds.h"
#include "viewer/module/ViewerTooltipTimes.h"

namespace vtoolboxcontainer {

constexpr COLORREF kNavigationBand = RGB(77, 78, 98);
constexpr DWORD kIconButton = WS_CHILD | WS_VISIBLE | BS_ICON | BS_VCENTER;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kSwitchTheme = 901000600;
constexpr UINT kLayoutListTheme = 902000112;
// The end buttons' icon images (four states in one or two rows) by zoom band: ordinary, high,
// very high.
constexpr UINT kWorklistIcons[3] = {1033, 6305, 1035};
constexpr UINT kReportIcons[3] = {6050, 6313, 6051};
constexpr UINT kHPSwitchIcons[3] = {6317, 6316, 6097};
constexpr UINT kCloseExamIcons[3] = {6042, 6311, 6043};
constexpr UINT kMinimiseIcons[3] = {6378, 6379, 6380};
constexpr UINT kResizeModeIcons[3] = {6538, 6539, 6540};
constexpr UINT kExitIcons[3] = {1034, 6306, 1036};

template <typename T>
void DestroyChild(std::unique_ptr<T>& child)
{
    if (child != nullptr && child->GetSafeHwnd() != nullptr)
        child->DestroyWindow();
    child.reset();
}

void DestroyGroups(std::vector<std::unique_ptr<CVToolbox>>& groups)
{
    for (std::unique_ptr<CVToolbox>& group : groups)
        DestroyChild(group);
    groups.clear();
}

std::unique_ptr<CEXButton> MakeThemedButton(CWnd* parent, UINT id, const CString& caption, DWORD style)
{
    auto button = std::make_unique<CEXButton>();
    button->Create(caption, style, CRect(), parent, id);
    return button;
}

CString SpacedText(UINT id)
{
    CString text;
    text.Format(L" %s", static_cast<LPCWSTR>(CVViewerMLSupport::GetString(id)));
    return text;
}

} // namespace vtoolboxcontainer

BEGIN_MESSAGE_MAP(CVToolboxContainer, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CVToolboxContainer::CVToolboxContainer() = default;

CVToolboxContainer::~CVToolboxContainer()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    vtoolboxcontainer::DestroyGroups(m_groups1);
    vtoolboxcontainer::DestroyGroups(m_groups2);
}

BOOL CVToolboxContainer::CreateContainer(CWnd* parent, UINT id)
{
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), parent, id);
}

int CVToolboxContainer::MonitorIndex(int shownOnly)
{
    return GetSafeHwnd() != nullptr ? GetMonitorIndexOfWindow(this, shownOnly) : 0;
}

int CVToolboxContainer::LayoutMode()
{
    auto* layout = static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager));
    return layout != nullptr ? layout->GetMode() : 0;
}

CVToolboxDataManager* CVToolboxContainer::GlobalToolboxData()
{
    return static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager));
}

void CVToolboxContainer::ReadZoomPercent()
{
    auto* monitors = static_cast<IXMonitorManager*>(GetViewerObject(corbant::kGlobalMonitorManager));
    if (IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(MonitorIndex(0)) : nullptr)
        m_zoomPercent = monitor->GetDpiRatio();
}

int CVToolboxContainer::OnCreate(LPCREATESTRUCT cs)
{
    (void)cs;
    if (static_cast<int>(Default()) == -1)
        return -1;
    m_tooltip = std::make_unique<CXTooltipWnd>();
    if (m_tooltip->Create(this, 0))
        m_tooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
    ReadZoomPercent();
    CreateNavigation();
    CreateToolboxes();
    m_more = std::make_unique<CVToolboxMore>(1, GetToolboxPos(), m_zoomPercent);
    m_more->CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(), this, CVToolboxMore::kStripId);
    CreateEndButtons();
    ThemeButtons();
    MakeIcons();
    MakeLayoutListTheme();
    // The drop lists are taken over before they are filled: data given before moves over
    // only where it differs from the list's error value, and the first entry's -1 is that.
    for (CEXComboBox* list : {m_hpList.get(), m_configurationList.get()})
        list->SubClassChild();
    FillHPList();
    FillConfigurationList();
    m_infoDlg = std::make_unique<CVToolsInfoDlg>(m_zoomPercent, this);
    if (m_infoDlg->Create(CVToolsInfoDlg::kTemplate, this))
        m_infoDlg->ShowWindow(SW_HIDE);
    m_infoWnd = std::make_unique<CVToolsInfoWnd>(m_zoomPercent);
    m_infoWnd->CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(), this,
                        CVToolsInfoWnd::kWindowId);
    return 0;
}

void CVToolboxContainer::CreateNavigation()
{
    using namespace vtoolboxcontainer;
    const HINSTANCE resources = toolbox::ViewerResources();
    const int side = toolbox::Scaled(24, m_zoomPercent);
    auto navigation = [&](UINT id, UINT b1, UINT b2, UINT b3) {
        auto button = std::make_unique<CXButtonBmp>(-1);
        button->Create(L"", kIconButton, CRect(), this, id);
        button->LoadBitmaps(resources, toolbox::BandImage(m_zoomPercent, b1, b2, b3), CSize(side, side),
                            kNavigationBand, 0xFFFD);
        auto theme = std::make_unique<CXButtonTheme>();
        theme->SetBkColor(kNavigationBand);
        button->SetTheme(theme.release()); // the button takes its theme
        return button;
    };
    m_prevExam =
        navigation(kPrevExam, toolbox::kPrevExamImage, toolbox::kPrevExamImageHigh, toolbox::kPrevExamImageVeryHigh);
    m_nextExam =
        navigation(kNextExam, toolbox::kNextExamImage, toolbox::kNextExamImageHigh, toolbox::kNextExamImageVeryHigh);
    m_patientInfo = std::make_unique<CVWndPatienInfo>(GetToolboxType(), m_zoomPercent);
    m_patientInfo->CreateInfo(this, kPatientInfo);
    m_mammo = std::make_unique<CVWndMammoHPSeq>(GetToolboxType(), m_zoomPercent);
    m_mammo->CreateSequence(this, kMammoSequence);
    m_layoutList = std::make_unique<CEXComboBox>();
    m_layoutList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(), this, kLayoutList);
    m_layoutList->UseMouseWheelAtEdit(FALSE);
    FillLayoutList(1, CString());
    m_hpList = std::make_unique<CEXComboBox>();
    m_hpList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(), this, kHPList);
    m_hpList->UseMouseWheelAtEdit(FALSE);
    m_configurationList = std::make_unique<CEXComboBox>();
    m_configurationList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(), this,
                                kConfigurationList);
    m_configurationList->UseMouseWheelAtEdit(FALSE);
    m_worklist = MakeThemedButton(this, kWorklist, CString(), kIconButton);
    m_report = MakeThemedButton(this, kReport, CString(), kIconButton);
    m_hpSwitch = MakeThemedButton(this, kHPSwitch, CVViewerMLSupport::GetString(viewer_texts::kTextCrossLink),
                                  kIconButton | BS_AUTOCHECKBOX | BS_PUSHLIKE);
    if (m_tooltip->GetSafeHwnd() != nullptr) {
        m_tooltip->AddTool(m_worklist.get(), L"Worklist");
        m_tooltip->AddTool(m_report.get(), L"Report");
    }
}

void CVToolboxContainer::CreateEndButtons()
{
    using namespace vtoolboxcontainer;
    const DWORD style = kIconButton | BS_LEFT;
    m_closeExam = MakeThemedButton(this, kCloseExam, SpacedText(viewer_texts::kTextCloseExam), style);
    m_minimise = MakeThemedButton(this, kMinimise, SpacedText(viewer_texts::kTextMinimize), style);
    m_resizeMode = MakeThemedButton(this, kResizeMode, SpacedText(viewer_texts::kTextResizeMode), style);
    m_exit = MakeThemedButton(this, kExit, SpacedText(viewer_texts::kTextExit), style);
    m_groupsUp = MakeThemedButton(this, kGroupsUp, L"\u25B2", WS_CHILD | BS_CENTER | BS_VCENTER);
    m_groupsDown = MakeThemedButton(this, kGroupsDown, L"\u25BC", WS_CHILD | BS_CENTER | BS_VCENTER);
    if (m_tooltip->GetSafeHwnd() == nullptr)
        return;
    m_tooltip->AddTool(m_groupsUp.get(), CVViewerMLSupport::GetString(viewer_texts::kTextEarlierToolGroups));
    m_tooltip->AddTool(m_groupsDown.get(), CVViewerMLSupport::GetString(viewer_texts::kTextLaterToolGroups));
    m_tooltip->AddTool(m_closeExam.get(), CVViewerMLSupport::GetString(viewer_texts::kTextCloseExam));
    m_tooltip->AddTool(m_minimise.get(), CVViewerMLSupport::GetString(viewer_texts::kTextMinimize));
    m_tooltip->AddTool(m_resizeMode.get(), CVViewerMLSupport::GetString(viewer_texts::kTextResizeMode));
    m_tooltip->AddTool(m_exit.get(), CVViewerMLSupport::GetString(viewer_texts::kTextExit));
}

void CVToolboxContainer::ThemeButtons()
{
    CEXResMngr* resources = toolbox::BandResManager(m_zoomPercent);
    CEXButton* plain[] = {m_worklist.get(),   m_report.get(), m_closeExam.get(), m_minimise.get(),
                          m_resizeMode.get(), m_exit.get(),   m_groupsUp.get(),  m_groupsDown.get()};
    for (CEXButton* button : plain) {
        if (resources != nullptr)
            button->SetTheme(resources->GetTheme(vtoolboxcontainer::kButtonTheme));
        button->SetMargin(5, button->GetMargin().cy);
    }
    if (resources != nullptr)
        m_hpSwitch->SetTheme(resources->GetTheme(vtoolboxcontainer::kSwitchTheme));
    m_hpSwitch->SetMargin(5, m_hpSwitch->GetMargin().cy);
}

void CVToolboxContainer::MakeIcons()
{
    const CString file = toolbox::ViewerLibraryFileName();
    if (file.IsEmpty())
        return;
    toolbox::ViewerResources();
    struct Icon {
        CEXButton* button;
        const UINT* ids;
        int rows;
    };
    using namespace vtoolboxcontainer;
    const Icon icons[] = {{m_worklist.get(), kWorklistIcons, 1}, {m_report.get(), kReportIcons, 1},
                          {m_hpSwitch.get(), kHPSwitchIcons, 2}, {m_closeExam.get(), kCloseExamIcons, 2},
                          {m_minimise.get(), kMinimiseIcons, 2}, {m_resizeMode.get(), kResizeModeIcons, 2},
                          {m_exit.get(), kExitIcons, 2}};
    for (const Icon& icon : icons) {
        auto image = std::make_unique<CRImage>();
        image->SetResource(file, toolbox::BandImage(m_zoomPercent, icon.ids[0], icon.ids[1], icon.ids[2]), 4, icon.rows,
                           0, 0, MASK_MODE_COLOR, toolbox::kToolMask);
        icon.button->SetIcon(image.get());
        m_icons.push_back(std::move(image));
    }
}

void CVToolboxContainer::MakeLayoutListTheme()
{
    CEXResMngr* resources = toolbox::BandResManager(m_zoomPercent);
    auto* source = resources != nullptr
                       ? dynamic_cast<CEXComboBoxTheme*>(resources->GetTheme(vtoolboxcontainer::kLayoutListTheme))
                       : nullptr;
    if (source == nullptr)
        return;
    m_layoutTheme = std::make_unique<CEXComboBoxTheme>(*source);
    m_layoutFontSet = std::make_unique<CRFontSet>();
    CRFontSet* fonts = resources->GetFontSet(ylvane::kTooltipFontSet);
    CRFont* font = fonts != nullptr ? fonts->GetFont(0) : nullptr;
    m_layoutFont = font != nullptr ? std::make_unique<CRFont>(*font) : std::make_unique<CRFont>();
    m_layoutFont->SetSize(m_layoutFont->GetSize() + 4);
    for (int state = 0; state < 4; ++state)
        m_layoutFontSet->SetFont(state, m_layoutFont.get());
    m_layoutTheme->m_pFontSet = m_layoutFontSet.get();
    m_layoutList->SetTheme(m_layoutTheme.get());
    m_hpList->SetTheme(m_layoutTheme.get());
    m_configurationList->SetTheme(m_layoutTheme.get());
}

void CVToolboxContainer::DestroyChildControls()
{
    using vtoolboxcontainer::DestroyChild;
    DestroyChild(m_infoDlg);
    DestroyChild(m_infoWnd);
    vtoolboxcontainer::DestroyGroups(m_groups1);
    vtoolboxcontainer::DestroyGroups(m_groups2);
    if (m_layoutList != nullptr && m_layoutList->GetSafeHwnd() != nullptr)
        m_layoutList->ResetContent();
    for (CEXComboBox* list : {m_hpList.get(), m_configurationList.get()})
        if (list != nullptr && list->GetSafeHwnd() != nullptr)
            list->ResetContent();
    DestroyChild(m_prevExam);
    DestroyChild(m_nextExam);
    DestroyChild(m_patientInfo);
    DestroyChild(m_worklist);
    DestroyChild(m_report);
    DestroyChild(m_hpSwitch);
    DestroyChild(m_mammo);
    DestroyChild(m_layoutList);
    DestroyChild(m_hpList);
    DestroyChild(m_configurationList);
    m_layoutTheme.reset();
    m_layoutFontSet.reset();
    m_layoutFont.reset();
    DestroyChild(m_more);
    DestroyChild(m_closeExam);
    DestroyChild(m_exit);
    DestroyChild(m_resizeMode);
    DestroyChild(m_minimise);
    DestroyChild(m_groupsUp);
    DestroyChild(m_groupsDown);
    m_icons.clear();
}

void CVToolboxContainer::OnDestroy()
{
    DestroyChildControls();
    vtoolboxcontainer::DestroyChild(m_tooltip);
    vtoolboxcontainer::DestroyChild(m_reportPreview);
    Default();
}

int CVToolboxContainer::GetToolboxType()
{
    if (m_floating != 0)
        return 1;
    CVToolboxDataManager* data = GlobalToolboxData();
    return LayoutMode() == 1 || data == nullptr ? m_localType : data->GetToolboxType(MonitorIndex(0));
}

int CVToolboxContainer::GetToolboxPos()
{
    if (m_floating != 0)
        return 1;
    CVToolboxDataManager* data = GlobalToolboxData();
    return LayoutMode() == 1 || data == nullptr ? m_localPos : data->GetToolboxPos(MonitorIndex(0));
}

int CVToolboxContainer::GetToolboxVisible()
{
    CVToolboxDataManager* data = GlobalToolboxData();
    return LayoutMode() == 1 || data == nullptr ? m_localShow : data->GetToolboxVisible(MonitorIndex(0));
}

void CVToolboxContainer::ShowToolbox(int state)
{
    m_localShow = state;
    if (GetSafeHwnd() != nullptr)
        ShowWindow(state);
}

void CVToolboxContainer::StorePlacement(int value, bool position)
{
    const bool hidden = GetSafeHwnd() == nullptr || !IsWindowVisible();
    CVToolboxDataManager* data = GlobalToolboxData();
    if (LayoutMode() == 1 || data == nullptr) {
        (position ? m_localPos : m_localType) = value;
        if (hidden)
            ShowToolbox(5);
        return;
    }
    const int monitor = MonitorIndex(0);
    if (hidden) {
        if (GetSafeHwnd() != nullptr)
            ShowWindow(SW_SHOW);
        data->SetToolboxVisible(5, monitor);
    }
    if (position)
        data->SetToolboxPos(value, monitor);
    else
        data->SetToolboxType(value, monitor);
}

void CVToolboxContainer::StoreVisibility(int state)
{
    ShowToolbox(state);
    CVToolboxDataManager* data = GlobalToolboxData();
    if (LayoutMode() != 1 && data != nullptr)
        data->SetToolboxVisible(state, MonitorIndex(0));
}

int CVToolboxContainer::OnContextCommand(UINT id)
{
    switch (id) {
    case kMenuToolInfo:
        ShowToolInfoAtCursor();
        return 1;
    case kMenuOptionSheet:
        ShowOptionSheet(kToolbarsPage);
        return 1;
    case kMenuShow:
        StoreVisibility(5);
        return 1;
    case kMenuHide:
        StoreVisibility(0);
        return 1;
    case kMenuType1:
        SetToolboxType(1);
        return 1;
    case kMenuType2:
        SetToolboxType(2);
        return 1;
    case kMenuLeft:
        SetToolboxPos(0);
        return 1;
    case kMenuTop:
        SetToolboxPos(1);
        return 1;
    case kMenuRight:
        SetToolboxPos(2);
        return 1;
    case kMenuBottom:
        SetToolboxPos(3);
        return 1;
    default:
        return 0;
    }
}

int CVToolboxContainer::SetToolboxType(int type)
{
    if (m_floating != 0 || type == -1)
        return 0;
    StorePlacement(type, false);
    const int current = GetToolboxType();
    if (m_more != nullptr)
        m_more->SetToolboxType(current);
    if (m_patientInfo != nullptr)
        m_patientInfo->SetType(current);
    return 2;
}

int CVToolboxContainer::SetToolboxPos(int position)
{
    if (m_floating != 0 || position == -1)
        return 0;
    StorePlacement(position, true);
    const int current = GetToolboxPos();
    if (m_more != nullptr)
        m_more->SetToolboxPos(current);
    if (m_patientInfo != nullptr)
        m_patientInfo->SetDropDirection(current);
    for (std::vector<std::unique_ptr<CVToolbox>>* groups : {&m_groups1, &m_groups2})
        for (const auto& group : *groups)
            group->SetArrangement(current);
    return 2;
}

int CVToolboxContainer::GetColumnCount()
{
    return GetToolboxType() == 2 ? 4 : 2;
}

std::vector<std::unique_ptr<CVToolbox>>* CVToolboxContainer::GetToolboxList(int type)
{
    return type == 1 ? &m_groups1 : (type == 2 ? &m_groups2 : nullptr);
}

CWnd* CVToolboxContainer::GetChild(UINT id)
{
    CWnd* children[] = {m_prevExam.get(), m_nextExam.get(),  m_patientInfo.get(), m_layoutList.get(),
                        m_worklist.get(), m_exit.get(),      m_hpSwitch.get(),    m_minimise.get(),
                        m_mammo.get(),    m_report.get(),    m_closeExam.get(),   m_resizeMode.get(),
                        m_more.get(),     m_infoWnd.get(),   m_hpList.get(),      m_configurationList.get(),
                        m_groupsUp.get(), m_groupsDown.get()};
    for (CWnd* child : children)
        if (child != nullptr && child->GetSafeHwnd() != nullptr && static_cast<UINT>(child->GetDlgCtrlID()) == id)
            return child;
    return nullptr;
}

void CVToolboxContainer::FillGroup(CVToolbox* group, int type, int index, CVToolboxDataManager* manager)
{
    const CVToolboxData* data = manager->GetToolboxData(type, index);
    if (data == nullptr)
        return;
    group->SetWindowText(data->GetCaption());
    // A group whose every tool is a controller's that acts on 3D units' views only.
    auto* controllers = static_cast<CVGUIControllerManager*>(GetViewerObject(corbant::kViewerGUIControllerManager));
    bool volumeOnly = controllers != nullptr && data->GetToolboxItemCount() > 0;
    for (int i = 0; i < data->GetToolboxItemCount(); ++i)
        if (const _TOOLBOXITEM* item = data->GetToolboxItem(i)) {
            const HINSTANCE module = toolbox::ModuleOfToolFile(item->module);
            group->AddButton(module, item->id);
            CVGUIController* controller = controllers != nullptr ? controllers->GetGUIController(module) : nullptr;
            volumeOnly = volumeOnly && controller != nullptr && controller->IsForVolumePanes() != 0;
        }
    group->SetVolumePanesOnly(volumeOnly);
}

std::unique_ptr<CVToolbox> CVToolboxContainer::MakeGroup(int type, int index, UINT id, CVToolboxDataManager* manager)
{
    const CVToolboxData* data = manager->GetToolboxData(type, index);
    auto group = std::make_unique<CVToolbox>(type, GetToolboxPos(), m_zoomPercent, 1);
    if (!group->CreateEx(0, AfxRegisterWndClass(0), data != nullptr ? data->GetCaption() : CString(),
                         WS_CHILD | WS_VISIBLE, CRect(), this, id))
        return nullptr;
    FillGroup(group.get(), type, index, manager);
    return group;
}

void CVToolboxContainer::CreateToolboxes()
{
    CVToolboxDataManager* manager = GlobalToolboxData();
    if (manager == nullptr)
        return;
    for (int type = 1; type <= 2; ++type) {
        std::vector<std::unique_ptr<CVToolbox>>& groups = *GetToolboxList(type);
        for (int j = 0; j < manager->GetToolboxDataCount(type); ++j) {
            const CVToolboxData* data = manager->GetToolboxData(type, j);
            if (data == nullptr)
                break;
            if (data->GetToolboxItemCount() == 0)
                continue;
            if (std::unique_ptr<CVToolbox> group = MakeGroup(type, j, 1000 + static_cast<UINT>(j), manager))
                groups.push_back(std::move(group));
        }
    }
}

int CVToolboxContainer::SyncToolboxes(CVToolboxDataManager* manager, int redraw)
{
    if (manager == nullptr)
        manager = GlobalToolboxData();
    if (manager == nullptr)
        return 2;
    const int type = GetToolboxType();
    if (auto* controllers =
            static_cast<CVGUIControllerManager*>(GetViewerObject(corbant::kViewerGUIControllerManager))) {
        const CString preset = manager->GetTBPresetName(type);
        m_displayList = controllers->IsShowDisplayListPreset(preset, type);
        m_onlyMatched = controllers->IsShowOnlyMatcheHPlistPreset(preset, type);
    }
    bool visited = false;
    for (int t = 1; t <= 2; ++t) {
        std::vector<std::unique_ptr<CVToolbox>>& groups = *GetToolboxList(t);
        const int n = manager->GetToolboxDataCount(t);
        for (int j = 0; j < n; ++j) {
            if (manager->GetToolboxData(t, j) == nullptr)
                continue;
            visited = true;
            if (j < static_cast<int>(groups.size()) && groups[static_cast<std::size_t>(j)]->GetSafeHwnd() != nullptr) {
                CVToolbox* group = groups[static_cast<std::size_t>(j)].get();
                group->RemoveAllButtons();
                FillGroup(group, t, j, manager);
            } else if (std::unique_ptr<CVToolbox> group = MakeGroup(t, j, 500 + static_cast<UINT>(j), manager)) {
                groups.push_back(std::move(group));
            }
        }
        while (static_cast<int>(groups.size()) > std::max(0, n)) {
            vtoolboxcontainer::DestroyChild(groups.back());
            groups.pop_back();
        }
    }
    if (visited && GetSafeHwnd() != nullptr) {
        RecalcLayout();
        if (redraw != 0)
            RedrawAll();
    }
    return 2;
}

void CVToolboxContainer::RedrawAll()
{
    if (GetSafeHwnd() != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CVToolboxContainer::HidePopups()
{
    if (m_infoDlg != nullptr && m_infoDlg->GetSafeHwnd() != nullptr)
        m_infoDlg->ShowWindow(SW_HIDE);
    if (m_more != nullptr) {
        m_more->CloseMoreDialog();
        m_more->CloseRecentPopup();
    }
}

bool CVToolboxContainer::CloseShownMoreDialog()
{
    if (m_more == nullptr || !m_more->IsMoreDialogShown())
        return false;
    m_more->CloseMoreDialog();
    return true;
}

void CVToolboxContainer::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    if (cx > 0 && cy > 0)
        RecalcLayout();
}

void CVToolboxContainer::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    (void)point;
    CHANGECURSOR(CXWindowRect(this).CenterPoint(), toolbox::kToolboxCursor, toolbox::ViewerResources());
    Default();
}

// The wheel over the toolbox or one of its groups scrolls the groups that a short screen cannot
// show at once; a toolbox that shows them all takes no wheel.
BOOL CVToolboxContainer::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    (void)flags;
    (void)point;
    if (delta == 0 || !ScrollGroups(delta < 0 ? 1 : -1))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

BOOL CVToolboxContainer::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    (void)window;
    (void)hitTest;
    (void)message;
    return TRUE;
}

void CVToolboxContainer::ShowExamInfo(CPoint point)
{
    CWnd* parent = GetParent();
    CRect bounds;
    if (parent != nullptr)
        parent->GetWindowRect(&bounds);
    CVDlgExamInfoContainer dialog(point, bounds, 0, this);
    // The opened-exam list takes the new columns at once.
    if (DOMODAL(&dialog) == IDOK && m_patientInfo != nullptr)
        m_patientInfo->UpdateExamList();
}

BOOL CVToolboxContainer::PreTranslateMessage(MSG* msg)
{
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
    if (std::vector<std::unique_ptr<CVToolbox>>* groups = GetToolboxList(GetToolboxType()))
        for (const auto& group : *groups)
            group->RelayTooltipEvent(msg);
    if (msg->message == WM_MOUSEMOVE)
        CHANGECURSOR(CXWindowRect(this).CenterPoint(), toolbox::kToolboxCursor, toolbox::ViewerResources());
    if (msg->message == WM_RBUTTONDOWN)
        m_pressed = CPoint(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
    if (msg->message == WM_RBUTTONUP && m_floating == 0 && m_patientInfo != nullptr &&
        msg->hwnd == m_patientInfo->GetSafeHwnd() &&
        m_pressed == CPoint(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam))) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ShowExamInfo(CPoint(cursor));
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

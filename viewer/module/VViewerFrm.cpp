#include "viewer/module/VViewerFrm.h"

#include "Ylvane/RUvorevFrmTheme.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VSubject.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/FrameMessageIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/PaintDC.h"
#include "ui/CmdUI.h"
#include "ui/User.h"
#include "api/framework/StandInJournal.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/VViewerFrmServices.h"
#include "viewer/module/VWndCineControlSCR.h"
#include "viewer/module/VWndEnhancedToolbar.h"
#include "viewer/module/VWndMonitorToolBar.h"
#include "viewer/module/VWndScroll.h"
#include "viewer/viewmodel/VMonitorCineProcessor.h"
#include "viewer/thumbnail/VDlgFloatThumnail.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VDlgFloatToolbar.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/vmonitor/VPatientTabWnd.h"
#include "viewer/module/FrameMenuCommandIds.h"

#include <new>

namespace viewer_frm {

// The window ids of the frame's bars.
constexpr UINT kMonitorToolbarId = 1004;
constexpr UINT kToolboxContainerId = 1005;
constexpr UINT kThumbnailId = 1006;
constexpr UINT kPatientTabId = 1008;
constexpr UINT kEnhancedToolbarId = 8000;

template <typename T>
void DestroyAndDelete(std::unique_ptr<T>& window)
{
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->DestroyWindow();
    window.reset();
}

template <typename T>
void Detach(T* observer)
{
    if (CVSubject* subject = ChangeSubject(); subject != nullptr && observer != nullptr)
        subject->Detach(observer);
}

template <typename T>
void Attach(T* observer)
{
    if (CVSubject* subject = ChangeSubject(); subject != nullptr && observer != nullptr)
        subject->Attach(observer);
}

} // namespace viewer_frm

BEGIN_MESSAGE_MAP(CVViewerFrm, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_KEYDOWN()
    ON_WM_HSCROLL()
    ON_COMMAND_RANGE(corbant::kFrameMenuFirst, corbant::kFrameMenuLast, OnCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(corbant::kFrameMenuFirst, corbant::kFrameMenuLast, OnUpdateCommandRange)
    ON_MESSAGE(corbant::kFrameLayoutMessage, OnLayoutMsg)
    ON_MESSAGE(corbant::kFrameToolbarMessage, OnToolbarMsg)
END_MESSAGE_MAP()

CVViewerFrm::CVViewerFrm(int frameIndex) : m_frameIndex(frameIndex) {}

CVViewerFrm::~CVViewerFrm()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

int CVViewerFrm::SetFrameTheme(int style)
{
    m_theme.reset(new (std::nothrow) CRUvorevFrmTheme(style));
    return 1;
}

float CVViewerFrm::GetZoomRatio()
{
    auto* monitors = static_cast<IXMonitorManager*>(GetViewerObject(corbant::kGlobalMonitorManager));
    if (monitors == nullptr || GetSafeHwnd() == nullptr)
        return 0.0f;
    CRect window;
    GetWindowRect(&window);
    const CPoint centre((window.left + window.right) / 2, (window.top + window.bottom) / 2);
    IXMonitor* monitor = monitors->GetMonitorAtPoint(centre.x, centre.y);
    RECT area{};
    if (monitor == nullptr || monitor->GetMonitorRect(&area) == nullptr || !::PtInRect(&area, centre))
        return 0.0f;
    return static_cast<float>(monitor->GetDpiRatio()) / 100.0f;
}

int CVViewerFrm::DefaultPosition() const
{
    CRect client;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    return client.Height() >= client.Width() ? 1 : 0;
}

int CVViewerFrm::ResetToolboxLayout(CVToolboxDataManager* manager, int shownOnly)
{
    if (manager == nullptr)
        return 1;
    const int monitor = GetMonitorIndexOfWindow(this, shownOnly);
    const int position = DefaultPosition();
    manager->SetToolboxPos(position, monitor);
    manager->SetToolboxType(1, monitor);
    manager->SetToolboxVisible(5, monitor);
    manager->SetTNPos(position, monitor);
    manager->SetTNVisible(5, monitor);
    return 1;
}

int CVViewerFrm::CopyToolboxSettings(CVToolboxDataManager* manager)
{
    CVToolboxDataManager* global = viewer_frm::Toolbox();
    if (manager == nullptr || global == nullptr)
        return 1;
    const int all = GetMonitorIndexOfWindow(this, 0);
    const int shown = GetMonitorIndexOfWindow(this, 1);
    manager->SetToolboxPos(global->GetToolboxPos(all), shown);
    manager->SetToolboxType(global->GetToolboxType(all), shown);
    manager->SetToolboxVisible(global->GetToolboxVisible(all), shown);
    manager->SetTNPos(global->GetTNPos(all), shown);
    manager->SetTNVisible(global->GetTNVisible(all), shown);
    return 1;
}

std::unique_ptr<CVToolboxContainer> CVViewerFrm::AddToolboxContainer(int monitorIndex)
{
    auto container = std::make_unique<CVToolboxContainer>();
    container->CreateContainer(this, viewer_frm::kToolboxContainerId);
    viewer_frm::Attach(container.get());
    CVToolboxDataManager* toolbox = viewer_frm::Toolbox();
    container->ShowToolbox(toolbox != nullptr ? toolbox->GetToolboxVisible(monitorIndex) : 5);
    return container;
}

void CVViewerFrm::RemoveToolboxContainer(std::size_t index)
{
    std::unique_ptr<CVToolboxContainer>& container = m_toolboxes[index];
    viewer_frm::Detach(container.get());
    viewer_frm::DestroyAndDelete(container);
    m_toolboxes.erase(m_toolboxes.begin() + static_cast<std::ptrdiff_t>(index));
}

int CVViewerFrm::OnCreate(LPCREATESTRUCT cs)
{
    (void)cs;
    if (static_cast<int>(Default()) == -1)
        return -1;
    ResetToolboxLayout(viewer_frm::Toolbox(), 0);
    m_monitorToolbar = std::make_unique<CVWndMonitorToolBar>();
    m_monitorToolbar->CreateStrip(this, viewer_frm::kMonitorToolbarId, WS_CHILD | WS_VISIBLE);
    m_monitorToolbar->SetShowState(m_toolbarShowState);
    const int monitor = GetMonitorIndexOfWindow(this, 0);
    m_toolboxes.push_back(AddToolboxContainer(monitor));
    m_floatToolbar = std::make_unique<CVDlgFloatToolbar>();
    m_floatToolbar->CreateFloating(this);
    m_floatToolbar->MoveWindow(0, 0, 0, 0, FALSE);
    m_floatToolbar->SetOwnerFrame(this);
    CVToolboxDataManager* toolbox = viewer_frm::Toolbox();
    m_thumbnail = std::make_unique<CVThumbnailContainer>();
    m_thumbnail->CreateStrip(this, viewer_frm::kThumbnailId);
    m_thumbnail->SetShowState(toolbox != nullptr ? toolbox->GetTNVisible(monitor) : 5);
    m_thumbnail->SetOwnerFrame(this);
    m_floatThumbnail = std::make_unique<CVDlgFloatThumnail>(m_thumbnail.get());
    m_floatThumbnail->CreateFloating(this);
    m_floatThumbnail->MoveWindow(0, 0, 0, 0, FALSE);
    m_floatThumbnail->SetOwnerFrame(this);
    viewer_frm::Attach(m_thumbnail.get());
    m_patientTab = std::make_unique<CVPatientTabWnd>();
    m_patientTab->CreateStrip(this, viewer_frm::kPatientTabId);
    viewer_frm::Attach(m_patientTab.get());
    m_enhancedToolbar = std::make_unique<CVWndEnhancedToolbar>();
    m_enhancedToolbar->CreateStrip(this, viewer_frm::kEnhancedToolbarId);
    viewer_frm::Attach(m_enhancedToolbar.get());
    m_scroll = std::make_unique<CVWndScroll>();
    m_scroll->CreateBar(this, CVWndScroll::kControlId);
    if (m_cine == nullptr) {
        m_cine = std::make_unique<CVWndCineControlSCR>(m_frameIndex, GetZoomRatio());
        m_cine->CreateStrip(this, 0, WS_CHILD);
        m_cine->ShowWindow(SW_SHOW);
    }
    return 0;
}

void CVViewerFrm::OnDestroy()
{
    Default();
    m_theme.reset();
    while (!m_toolboxes.empty())
        RemoveToolboxContainer(m_toolboxes.size() - 1);
    viewer_frm::Detach(m_patientTab.get());
    viewer_frm::DestroyAndDelete(m_patientTab);
    viewer_frm::Detach(m_thumbnail.get());
    viewer_frm::DestroyAndDelete(m_thumbnail);
    viewer_frm::DestroyAndDelete(m_monitorToolbar);
    viewer_frm::DestroyAndDelete(m_floatToolbar);
    viewer_frm::DestroyAndDelete(m_floatThumbnail);
    viewer_frm::Detach(m_enhancedToolbar.get());
    viewer_frm::DestroyAndDelete(m_enhancedToolbar);
    viewer_frm::DestroyAndDelete(m_scroll);
    viewer_frm::DestroyAndDelete(m_cine);
}

void CVViewerFrm::OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params)
{
    (void)calcValid;
    if (m_theme != nullptr && params != nullptr) {
        RECT& r = params->rgrc[0];
        r.left += m_theme->GetBorder(BORDER_LEFT);
        r.top += m_theme->GetBorder(BORDER_TOP);
        r.right -= m_theme->GetBorder(BORDER_RIGHT);
        r.bottom -= m_theme->GetBorder(BORDER_BOTTOM);
    }
    Default();
}

void CVViewerFrm::OnNcPaint()
{
    if (m_theme != nullptr)
        m_theme->DrawFrame(this);
}

BOOL CVViewerFrm::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    (void)window;
    (void)hitTest;
    (void)message;
    return TRUE;
}

BOOL CVViewerFrm::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}

void CVViewerFrm::OnPaint()
{
    ValidateRect(nullptr);
}

void CVViewerFrm::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    Default();
    RecalcLayoutEx(cx, cy, kFullRepaint, 0, 1);
}

void CVViewerFrm::GetMonitorArea(CRect* rect)
{
    if (rect == nullptr)
        return;
    // In full screen the toolbox, the thumbnail bar and the tabs give their room to the panes.
    if (m_fullScreen != 0) {
        *rect = m_monitorArea;
        return;
    }
    GetClientRect(rect);
    const float ratio = GetZoomRatio();
    CVToolboxContainer* first = m_toolboxes.empty() ? nullptr : m_toolboxes[0].get();
    const bool side = first != nullptr && (first->GetToolboxPos() == 0 || first->GetToolboxPos() == 2);
    auto tab = [&] {
        CRect taken;
        if (m_patientTab != nullptr && m_patientTab->IsInUse())
            m_patientTab->CalcLayout(&taken, rect);
    };
    auto toolbox = [&] {
        CRect taken;
        if (first != nullptr && first->GetToolboxVisible() == 5)
            first->CalcToolboxRect(taken, *rect, -1);
    };
    if (side) {
        toolbox();
        tab();
    } else {
        tab();
        toolbox();
    }
    if (m_thumbnail != nullptr && m_thumbnail->GetShowState() == 5)
        m_thumbnail->CutStrip(*rect, ratio);
    if (m_toolbarShowState == 5)
        rect->top += static_cast<int>(ratio * CVWndMonitorToolBar::kDesignHeight);
    // The panes keep off the monitor cine strip, which stood over their bottom corner texts.
    if (m_cine != nullptr && IsCineBarShown())
        CutCineStrip(*rect, ratio);
}

int CVViewerFrm::RefreshToolboxes(CVToolboxDataManager* manager)
{
    for (const auto& container : m_toolboxes)
        container->SyncToolboxes(manager, 1);
    return 1;
}

void CVViewerFrm::SetToolbarMode(int showState)
{
    if (m_monitorToolbar == nullptr || showState == m_toolbarShowState)
        return;
    m_monitorToolbar->SetShowState(showState);
    m_toolbarShowState = showState;
    if (m_toolboxes.size() > 1)
        for (const auto& container : m_toolboxes)
            container->UpdateState(112, 0, showState == 5 ? 1 : 0);
    RecalcLayout(4, 0, 0);
}

void CVViewerFrm::ToggleBar(int bar)
{
    CWnd* window = nullptr;
    int state = 0;
    if (bar == 0 && !m_toolboxes.empty()) {
        window = m_toolboxes[0].get();
        state = m_toolboxes[0]->GetToolboxVisible();
    } else if (bar == 1 && m_thumbnail != nullptr) {
        window = m_thumbnail.get();
        state = m_thumbnail->GetShowState();
    }
    if (window != nullptr && window->GetSafeHwnd() != nullptr) {
        const bool visible = window->IsWindowVisible() != FALSE;
        if ((visible && state == 5) || (!visible && state == 0)) {
            auto* layout = static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager));
            CVToolboxDataManager* toolbox = viewer_frm::Toolbox();
            if ((layout == nullptr || layout->GetMode() == 0) && toolbox != nullptr) {
                const int monitor = GetMonitorIndexOfWindow(this, 0);
                const int opposite = state == 5 ? 0 : 5;
                if (bar == 0)
                    toolbox->SetToolboxVisible(opposite, monitor);
                else
                    toolbox->SetTNVisible(opposite, monitor);
            }
            if (bar == 0) {
                if (m_toolboxes[0]->GetToolboxPos() == -1)
                    m_toolboxes[0]->SetToolboxPos(DefaultPosition());
                if (m_toolboxes[0]->GetToolboxType() == -1)
                    m_toolboxes[0]->SetToolboxType(1);
            }
        }
    }
    RecalcLayout(kFullRepaint, 0, 1);
}

void CVViewerFrm::SetToolboxCount(int count)
{
    m_toolboxCount = count;
    if (count == 0)
        return;
    if (count < 2) {
        while (m_toolboxes.size() > 1)
            RemoveToolboxContainer(m_toolboxes.size() - 1);
    } else {
        const int monitor = GetMonitorIndexOfWindow(this, 0);
        while (static_cast<int>(m_toolboxes.size()) < count) {
            std::unique_ptr<CVToolboxContainer> added = AddToolboxContainer(monitor);
            if (!m_toolboxes.empty()) {
                CVToolboxContainer* first = m_toolboxes[0].get();
                if (first->GetToolboxPos() == 0 || first->GetToolboxPos() == 2)
                    first->SetToolboxPos(1);
                if (m_thumbnail != nullptr && (m_thumbnail->GetPosition() == 0 || m_thumbnail->GetPosition() == 2))
                    m_thumbnail->SetPosition(1);
                added->SetToolboxPos(first->GetToolboxPos());
            }
            m_toolboxes.push_back(std::move(added));
        }
        while (static_cast<int>(m_toolboxes.size()) > count)
            RemoveToolboxContainer(m_toolboxes.size() - 1);
        if (m_thumbnail != nullptr) {
            CRect client;
            GetClientRect(&client);
            m_thumbnail->MoveTo(m_thumbnail->CalcRect(client, GetZoomRatio()), FALSE);
        }
    }
    if (m_thumbnail != nullptr)
        m_thumbnail->SetThumbnailCount(count * 10);
    if (m_floatToolbar != nullptr)
        m_floatToolbar->Close();
}

CVToolboxContainer* CVViewerFrm::GetToolboxContainer(int index)
{
    return index >= 0 && index < static_cast<int>(m_toolboxes.size())
               ? m_toolboxes[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void CVViewerFrm::ShowPatientTab(int show)
{
    if (m_patientTab == nullptr)
        return;
    m_patientTab->SetVisible(show);
    if (show != 0)
        m_patientTab->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

CString CVViewerFrm::GetOriginalStudyKey(const CString& patient, const CString& study)
{
    return m_patientTab != nullptr ? m_patientTab->GetOriginalStudyKey(study, patient) : CString();
}

int CVViewerFrm::StopCine()
{
    return m_cine != nullptr ? m_cine->StopCine() : 0;
}

int CVViewerFrm::ToggleCine()
{
    return m_cine != nullptr ? m_cine->ToggleCine() : 0;
}

int CVViewerFrm::SetCineDirection(int direction)
{
    return m_cine != nullptr ? m_cine->SetCineDirection(direction) : 0;
}

int CVViewerFrm::SetCineMode(int mode)
{
    return m_cine != nullptr ? m_cine->SetCineMode(mode) : 0;
}

bool CVViewerFrm::IsCinePlaying()
{
    return m_cine != nullptr && m_cine->IsCinePlaying();
}

void CVViewerFrm::SuspendCine(int hold)
{
    if (CVMonitorCineProcessor* processor = m_cine != nullptr ? m_cine->GetProcessor() : nullptr)
        processor->SetPause(hold);
}

void CVViewerFrm::RefreshMonitorToolbar()
{
    if (m_monitorToolbar != nullptr)
        m_monitorToolbar->Refresh();
}

void CVViewerFrm::UncheckMonitorToolbarSync()
{
    if (m_monitorToolbar != nullptr)
        m_monitorToolbar->UncheckSync();
}

void CVViewerFrm::UpdateMonitorToolbarSync(int checked)
{
    if (m_monitorToolbar != nullptr)
        m_monitorToolbar->UpdateSync(checked);
}

void CVViewerFrm::GetEnhancedToolbarState()
{
    NoteStandInCall("CVViewerFrm::GetEnhancedToolbarState");
}

void CVViewerFrm::NotifyViewerClosing()
{
    NoteStandInCall("CVViewerFrm::NotifyViewerClosing");
}

void CVViewerFrm::ShowThumbnailWindow(int show)
{
    if (m_thumbnail != nullptr)
        m_thumbnail->SetShowState(show != 0 ? 5 : 0);
}

/*
 * Leads from a view or other entity to the unit, pane and virtual monitor that hold it, and on
 * through the number of its first monitor to the viewer frame. The manager owns one core with the
 * lists of frames and virtual monitors and the layout parameter, and the four parts built on it
 * work on that same state. Methods of both classes stand here side by side. UnInitialize takes
 * everything down in a fixed order and frees the layout parameter last, so the methods here that
 * read the parameter test it for null first.
 */
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/loading/VDemoFolder3DLoader.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/FrameMessageIds.h"
#include "api/host/IVDataManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/render2d/VView.h"
#include "base/Exception.h"
#include "ui/User.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ToolbarActionIds.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorUnits.h"
#include "viewer/vmonitor/VWindowPane.h"

#include <cwchar>

namespace vlayoutmanager {

// The attribute as a number; the default when it is absent or empty.
int NumberAttribute(IXMLDOMNodePtr node, const wchar_t* name, int fallback)
{
    CString text;
    if (!GetAttribute(node, name, text))
        return fallback;
    // Text that does not begin with a number gives 0 and not the fallback, and trailing text is
    // ignored: "12s" reads as 12.
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// May be null; the callers here test it before use.
IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

} // namespace vlayoutmanager

// The core comes first because each part keeps a reference to it. The parts get the manager while
// it is still being built, so their constructors must not reach for a part that is created further
// down.
CVLayoutManager::CVLayoutManager() : m_pCore(std::make_unique<CVLayoutCore>(*this))
{
    m_pCommands = std::make_unique<CVLayoutCommands>(*this, *m_pCore);
    m_pProtocols = std::make_unique<CVLayoutProtocols>(*this, *m_pCore);
    m_pMonitors = std::make_unique<CVLayoutMonitors>(*this, *m_pCore);
    m_pStudies = std::make_unique<CVLayoutStudies>(*this, *m_pCore);
}

CVLayoutManager::~CVLayoutManager()
{
    // Unlike UnInitialize, this path calls neither Destroy on the monitors nor DestroyWindow on
    // the frames. After UnInitialize both lists are empty and there is nothing left to do here.
    m_pCore->m_dedicatedFunctions.clear();
    // The monitors' panes lie on the frames: the monitors go first, front to back.
    while (!m_pCore->m_virtualMonitors.empty())
        m_pCore->FreeVirtualMonitorAt(0);
    m_pCore->m_frames.clear();
}

// The list owns the frame; the pointer returned holds until FreeFrames. The place in the list is
// the index that GetViewerFrame and PostMonitorUpdate take.
CVViewerFrm* CVLayoutManager::AddViewerFrame(std::unique_ptr<CVViewerFrm> frame)
{
    return m_pCore->m_frames.emplace_back(std::move(frame)).get();
}

CVVirtualMonitor* CVLayoutManager::AddVirtualMonitor(std::unique_ptr<CVVirtualMonitor> monitor)
{
    return m_pCore->m_virtualMonitors.emplace_back(std::move(monitor)).get();
}

// The position may run from 0 to the size of the list, where the size appends. Pointers to the
// other monitors stay valid, as the list holds them by unique_ptr, but the index of each monitor
// from that position on goes up by one.
CVVirtualMonitor* CVLayoutCore::InsertVirtualMonitor(int at, std::unique_ptr<CVVirtualMonitor> monitor)
{
    return m_virtualMonitors.insert(m_virtualMonitors.begin() + at, std::move(monitor))->get();
}

void CVLayoutCore::FreeVirtualMonitorAt(int index)
{
    // The monitor is moved out and its slot erased before it dies at the end of the scope. Code
    // that its destructor calls thus walks a list without it, instead of meeting a null slot or a
    // half-destroyed monitor. The index is not checked and must be valid.
    const std::unique_ptr<CVVirtualMonitor> gone = std::move(m_virtualMonitors[static_cast<size_t>(index)]);
    m_virtualMonitors.erase(m_virtualMonitors.begin() + index);
}

CVLayoutManager& CVLayoutManager::Instance()
{
    // Built on the first call and destroyed when the program ends.
    static CVLayoutManager manager;
    return manager;
}

void CVLayoutCore::ReadGUIOptions()
{
    // Without the settings or the GUI_Option node every option keeps the value it has, at start-up
    // the default of the header.
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    if (settings == nullptr)
        return;
    IXMLDOMNodePtr options = settings->GetSettingNode(L"//viewer_config/General/GUI_Option");
    if (!options)
        return;
    using vlayoutmanager::NumberAttribute;
    IXMLDOMNodePtr openMode = SelectSingleNode(options, L"OpenMode");
    m_nDisplayMode = NumberAttribute(openMode, L"DisplayMode", 0);
    m_nOpenRelatedExam = NumberAttribute(openMode, L"Open_Related_Exam", 0);
    m_nOpenTNMode = NumberAttribute(openMode, L"Open_TN_Mode", 0);
    m_nAutoLoadingSeconds = NumberAttribute(options, L"Auto_Loading_Sec", 60);
    // Zero, a negative number or text without digits falls back to 60 seconds, so the interval is
    // at least 1.
    if (m_nAutoLoadingSeconds < 1)
        m_nAutoLoadingSeconds = 60;
    CString addImage;
    // Without the attribute both the switch and the seconds stay as they were. "None" turns the
    // check off and keeps the seconds, "30" turns it on with 30, and "0" turns it on with 10.
    if (GetAttribute(options, L"Check_Add_Img_Duration", addImage)) {
        if (addImage == L"None") {
            m_nAddImageCheck = 0;
        } else {
            m_nAddImageCheck = 1;
            m_nAddImageSeconds = static_cast<int>(std::wcstol(addImage.GetString(), nullptr, 10));
            if (m_nAddImageSeconds < 1)
                m_nAddImageSeconds = 10;
        }
    }
    m_nAutoCombine = NumberAttribute(options, L"Auto_Combine", 0);
    // Only the value 1 turns this on; a 2 counts as off.
    m_nCheckBeforeClosing = NumberAttribute(options, L"Chk_Add_Img_Before_Closing", 0) == 1 ? 1 : 0;
    m_nAutoCloseCount = NumberAttribute(options, L"Auto_Close_Exam", 5);
    m_nOpenFromWorklist = NumberAttribute(options, L"Open_Exam_From_Worklist", 0);
    m_nConfirmBeforeClose = NumberAttribute(options, L"Confirm_before_close", 1);
    m_nWarnNotAllViewed = NumberAttribute(options, L"Warning_Not_All_Viewed", 0);
    m_nImageThumbnail = NumberAttribute(options, L"Image_Thumbnail", 0);
}

CVViewerFrm* CVLayoutManager::GetViewerFrame(int index) const
{
    // The lower bound is tested before the cast, since -1 as size_t would become a huge index.
    return index >= 0 && index < GetViewerFrameCount() ? m_pCore->m_frames[static_cast<size_t>(index)].get() : nullptr;
}

CVViewerFrm* CVLayoutManager::FindViewerFrame(int monitor) const
{
    IXMonitorManager* monitors = vlayoutmanager::Monitors();
    if (monitors == nullptr || monitor < 0)
        return nullptr;
    // The number counts enabled monitors only, and the increment below is reached only for those.
    // With monitors 0 and 2 enabled and 1 disabled, number 1 means the manager's monitor 2.
    int inUse = -1;
    for (int i = 0; i < monitors->GetMonitorCount(); ++i) {
        IXMonitor* candidate = monitors->GetMonitor(i);
        if (candidate == nullptr || candidate->IsEnabled() == 0 || ++inUse != monitor)
            continue;
        // The program's monitor holds the viewer frame inside its own frame window and keeps
        // the frame's handle as its viewer window, which the start-up recorded.
        CWnd* window = candidate->GetFrame();
        const HWND viewer = candidate->GetViewerWindow();
        // A frame matches as the monitor's own frame window, by object or by handle, or as its
        // recorded viewer window. Null handles are excluded on the monitor's side; otherwise a
        // frame without a window would match a monitor without one.
        for (const auto& frame : m_pCore->m_frames) {
            const HWND own = frame->GetSafeHwnd();
            if (window != nullptr &&
                (frame.get() == window || (window->GetSafeHwnd() != nullptr && own == window->GetSafeHwnd())))
                return frame.get();
            if (viewer != nullptr && own == viewer)
                return frame.get();
        }
        // The monitor was found but none of the frames belongs to it; going on would only reach
        // monitors with other numbers.
        return nullptr;
    }
    return nullptr;
}

// Counts the way FindViewerFrame does, so the numbers that method can find run from 0 to this
// count less one. Without a monitor manager it is 0.
int CVLayoutCore::GetMonitorsInUse() const
{
    IXMonitorManager* monitors = vlayoutmanager::Monitors();
    int inUse = 0;
    for (int i = 0; monitors != nullptr && i < monitors->GetMonitorCount(); ++i)
        if (IXMonitor* monitor = monitors->GetMonitor(i); monitor != nullptr && monitor->IsEnabled() != 0)
            ++inUse;
    return inUse;
}

CVVirtualMonitor* CVLayoutManager::GetVirtualMonitor(int index) const
{
    // An index of -1, as GetActiveIndex gives when nothing is active, yields null, so callers can
    // pass it on untested.
    return index >= 0 && index < GetVirtualMonitorCount() ? m_pCore->m_virtualMonitors[static_cast<size_t>(index)].get()
                                                          : nullptr;
}

int CVLayoutManager::GetActiveIndex() const
{
    // Stays -1 once the layout parameter has been freed.
    int active = -1;
    if (m_pCore->m_pParamLayout != nullptr)
        m_pCore->m_pParamLayout->GetParam(CVParamLayout::kActiveVirtualMonitor, 0, &active, nullptr);
    return active;
}

CVVirtualMonitor* CVLayoutCore::VirtualMonitorOfEntity(void* entity) const
{
    if (entity == nullptr)
        return nullptr;
    // The first monitor in list order wins if several units know the entity.
    for (const auto& monitor : m_virtualMonitors)
        if (monitor->FindFUByEntity(entity) != nullptr)
            return monitor.get();
    return nullptr;
}

CVDisplay* CVLayoutManager::FindPaneOf(CVView* view)
{
    // The view is cast to its IVRelationEntity base before it becomes a void pointer, because
    // GetWindowPane casts it straight back to that type and the base may lie at another address
    // than the view.
    return view != nullptr ? GetWindowPane(static_cast<IVRelationEntity*>(view)) : nullptr;
}

// The void pointer must have been made from an IVRelationEntity pointer; one made from a derived
// class directly may carry another address and then matches nothing.
CVWindowPane* CVLayoutManager::GetWindowPane(void* entity)
{
    if (entity == nullptr)
        return nullptr;
    // Only compared with what the units hold: a stray pointer finds nothing.
    auto* related = static_cast<IVRelationEntity*>(entity);
    for (const auto& monitor : m_pCore->m_virtualMonitors)
        for (int i = 0; i < monitor->GetPaneCount(); ++i)
            if (CVWindowPane* pane = monitor->GetPane(i);
                pane != nullptr && pane->GetFU() != nullptr && pane->GetFU()->IsExist(related) != 0)
                return pane;
    return nullptr;
}

CVVirtualMonitor* CVLayoutCore::VirtualMonitorShowingView(CVView* view) const
{
    if (view == nullptr)
        return nullptr;
    auto* related = static_cast<IVRelationEntity*>(view);
    // The unit lookup runs over all monitors before any pane is asked. A later monitor whose unit
    // relates the view therefore wins over an earlier one that merely has it in a pane.
    if (CVVirtualMonitor* monitor = VirtualMonitorOfEntity(related))
        return monitor;
    for (const auto& monitor : m_virtualMonitors)
        for (int i = 0; i < monitor->GetPaneCount(); ++i)
            if (CVWindowPane* pane = monitor->GetPane(i);
                pane != nullptr && pane->GetFU() != nullptr && pane->GetFU()->IsExist(related) != 0)
                return monitor.get();
    return nullptr;
}

CVVirtualMonitor* CVLayoutCore::VirtualMonitorOfObject(const void* object) const
{
    if (object == nullptr)
        return nullptr;
    // Addresses are compared as they stand, so the pointer has to be of the monitor, the pane or
    // the window itself; a pointer to another base of the same object may not match.
    for (const auto& monitor : m_virtualMonitors) {
        if (static_cast<const void*>(monitor.get()) == object)
            return monitor.get();
        for (int i = 0; i < monitor->GetPaneCount(); ++i) {
            CVWindowPane* pane = monitor->GetPane(i);
            if (pane != nullptr && (static_cast<const void*>(pane) == object ||
                                    (pane->GetWnd() != nullptr && static_cast<const void*>(pane->GetWnd()) == object)))
                return monitor.get();
        }
    }
    return nullptr;
}

int CVLayoutManager::IsMonitorCinePlaying(CVView* view)
{
    // A view that no monitor shows, or a monitor without a frame, counts as not playing.
    const CVVirtualMonitor* monitor = m_pCore->VirtualMonitorShowingView(view);
    CVViewerFrm* frame = monitor != nullptr ? FindViewerFrame(monitor->GetFirstMonitor()) : nullptr;
    return frame != nullptr && frame->IsCinePlaying() ? 1 : 0;
}

void CVLayoutManager::SuspendMonitorCine(CVView* view, int flag)
{
    if (view == nullptr)
        return;
    // Only the pointer is kept: a view lets go of its hold as it closes.
    const void* key = static_cast<IVRelationEntity*>(view);
    // A release goes to the monitor noted when the hold began, not to the one showing the view
    // now. If a view held the cine of monitor 1 and has since moved to monitor 2, it is monitor 1
    // that runs on.
    if (flag == 0) {
        if (const auto held = m_pCore->m_cineHolds.find(key); held != m_pCore->m_cineHolds.end()) {
            // Copied before the erase, which invalidates the iterator. The hold is dropped even if
            // the frame is no longer found.
            const int monitor = held->second;
            m_pCore->m_cineHolds.erase(held);
            if (CVViewerFrm* frame = FindViewerFrame(monitor))
                frame->SuspendCine(0);
            return;
        }
    }
    // Reached by a suspend, and by a release for which no hold was noted; the latter acts on the
    // monitor that shows the view at the moment.
    const CVVirtualMonitor* monitor = m_pCore->VirtualMonitorShowingView(view);
    CVViewerFrm* frame = monitor != nullptr ? FindViewerFrame(monitor->GetFirstMonitor()) : nullptr;
    if (frame == nullptr)
        return;
    // One entry per view: a second suspend from the same view replaces the monitor noted before.
    if (flag != 0)
        m_pCore->m_cineHolds[key] = monitor->GetFirstMonitor();
    frame->SuspendCine(flag != 0 ? 1 : 0);
}

CVViewerFrm* CVLayoutCore::FindViewerFrameOfEntity(void* entity) const
{
    // The monitor's first monitor number picks the frame, also for a virtual monitor that spans
    // several.
    const CVVirtualMonitor* monitor = VirtualMonitorOfEntity(entity);
    return monitor != nullptr ? m_manager.FindViewerFrame(monitor->GetFirstMonitor()) : nullptr;
}

int CVLayoutManager::GetMonitorIndexOfView(void* entity) const
{
    const CVVirtualMonitor* monitor = m_pCore->VirtualMonitorOfEntity(entity);
    return monitor != nullptr ? monitor->GetFirstMonitor() : -1;
}

void CVLayoutManager::GetImageSetKeysAt(int index, CString& study, CString& series) const
{
    // With an index out of range both strings keep what the caller put in them. The last two keys
    // are fetched only because the call demands them.
    if (CVVirtualMonitor* monitor = GetVirtualMonitor(index)) {
        CString first;
        CString second;
        monitor->GetImageSetKeys(study, series, first, second);
    }
}

CVDataStudyInfo* CVLayoutManager::GetCurrentStudy() const
{
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    return data != nullptr ? data->GetCurrentStudy() : nullptr;
}

CVFunctionUnit* CVLayoutManager::GetActiveFU(CString name)
{
    // Null when no monitor is active or the active one has no unit of that name; whether the unit
    // is shown does not matter, unlike in FindShownFU.
    CVVirtualMonitor* monitor = GetVirtualMonitor(GetActiveIndex());
    return monitor != nullptr ? monitor->FindFUByName(name) : nullptr;
}

CVFunctionUnit* CVLayoutManager::FindShownFU(CString name)
{
    // Each monitor keeps a unit of every name, most of them hidden.
    if (CVFunctionUnit* unit = GetActiveFU(name); unit != nullptr && unit->IsShowFU() != 0)
        return unit;
    // A hidden unit in the active monitor does not end the search; the others are tried in list
    // order.
    for (const auto& monitor : m_pCore->m_virtualMonitors)
        if (CVFunctionUnit* unit = monitor->FindFUByName(name); unit != nullptr && unit->IsShowFU() != 0)
            return unit;
    return nullptr;
}

CVFunctionUnit* CVLayoutManager::FindFUOfData(CVDataUnit* unit, CString name)
{
    if (unit == nullptr)
        return nullptr;
    for (const auto& monitor : m_pCore->m_virtualMonitors)
        if (monitor->GetDataUnit() == unit)
            return monitor->FindFUByName(name);
    return nullptr;
}

CVFunctionUnit* CVLayoutManager::FindFUOfEntity(void* entity)
{
    CVVirtualMonitor* monitor = m_pCore->VirtualMonitorOfEntity(entity);
    return monitor != nullptr ? monitor->FindFUByEntity(entity) : nullptr;
}

int CVLayoutManager::StartFUs(int which)
{
    // Only -1 reaches the units. With any other value nothing is started, yet the result is 2 as
    // well.
    for (const auto& monitor : m_pCore->m_virtualMonitors)
        if (which == -1)
            monitor->StartFUs(which);
    return 2;
}

int CVLayoutManager::StopAllFU(int which)
{
    // As in StartFUs, only -1 has an effect and the result does not show the difference.
    for (const auto& monitor : m_pCore->m_virtualMonitors)
        if (which == -1)
            monitor->StopFUs(which);
    return 2;
}

int CVLayoutManager::StartShownFUs()
{
    for (const auto& monitor : m_pCore->m_virtualMonitors)
        monitor->Units().StartViewedFUs();
    return 2;
}

int CVLayoutManager::StopShownFUs()
{
    for (const auto& monitor : m_pCore->m_virtualMonitors)
        monitor->Units().StopViewedFUs();
    return 2;
}

void CVLayoutManager::GetStudyKeyOfEntity(CString& key, void* entity)
{
    // Emptied first, so an entity that is not found gives an empty key and not the caller's old
    // text.
    key.Empty();
    if (const CVVirtualMonitor* monitor = m_pCore->VirtualMonitorOfEntity(entity))
        key = GetMonitorStudyKey(monitor->GetFirstMonitor());
}

BOOL CVLayoutManager::IsLastMonitor(void* entity)
{
    const CVVirtualMonitor* monitor = m_pCore->VirtualMonitorOfEntity(entity);
    // Compares the monitor's own number, not its place in the list, with the highest index: with
    // four virtual monitors the last is number 3. This relies on the numbers running from 0
    // without gaps.
    return monitor != nullptr && monitor->GetMonitorWnd() == GetVirtualMonitorCount() - 1;
}

BOOL CVLayoutManager::IsFirstMonitor(void* entity)
{
    const CVVirtualMonitor* monitor = m_pCore->VirtualMonitorOfEntity(entity);
    return monitor != nullptr && monitor->GetMonitorWnd() == 0;
}

// The id decides what value must point to: an int for kMonitorCine, a CString for the two texts.
// The result is 2 for an id answered here and 0 for an unknown id, a null value or a freed layout
// parameter.
int CVLayoutManager::GetLayoutParam(int id, int index, void* value, void* extra)
{
    (void)extra;
    if (value == nullptr || m_pCore->m_pParamLayout == nullptr)
        return 0;
    switch (id) {
    case CVParamLayout::kMonitorCine: {
        // The parameter fills a bool while the caller holds an int, so the answer goes through a
        // local; written directly, it would set only one byte of the int.
        bool shows = false;
        m_pCore->m_pParamLayout->GetParam(CVParamLayout::kMonitorCine, 0, &index, &shows);
        *static_cast<int*>(value) = shows ? 1 : 0;
        return 2;
    }
    // The monitor's special study type (empty in a normal layout) and its image-set layout name,
    // which the frame and its enhanced toolbar go by.
    case CVParamLayout::kLayoutExtra:
    case CVParamLayout::kISLayoutName:
        // A monitor the parameters hold no record for has neither.
        static_cast<CString*>(value)->Empty();
        m_pCore->m_pParamLayout->GetParam(static_cast<std::uint64_t>(id), 0, &index, static_cast<CString*>(value));
        return 2;
    default:
        return 0;
    }
}

void CVLayoutManager::PostMonitorUpdate(int monitor)
{
    // The number is a direct index into the frames, disabled monitors included, and not the count
    // of enabled ones that FindViewerFrame uses.
    if (monitor < 0 || monitor >= static_cast<int>(m_pCore->m_frames.size()))
        return;
    CVViewerFrm* frame = m_pCore->m_frames[static_cast<size_t>(monitor)].get();
    // Posted, not sent: the toolbar is laid out again when the message loop gets to it, after this
    // method has returned.
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
        frame->PostMessage(corbant::kFrameToolbarMessage, corbant::kToolbarRecalcLayout, 0);
}

void CVLayoutManager::ResetAllMonitors()
{
    // Stopping a running cine is all this does; the layout and the frames that play nothing stay
    // as they are.
    for (const auto& frame : m_pCore->m_frames)
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr && frame->IsCinePlaying())
            frame->StopCine();
}

int CVLayoutManager::ToggleMonitorCineMode(int monitor)
{
    if (m_pCore->m_pParamLayout == nullptr || monitor < 0)
        return 0;
    // Starts as false, so a monitor for which GetParam fills in nothing is switched on.
    bool mode = false;
    m_pCore->m_pParamLayout->GetParam(CVParamLayout::kMonitorCine, 0, &monitor, &mode);
    mode = !mode;
    m_pCore->m_pParamLayout->SetParam(CVParamLayout::kMonitorCine, 0, &monitor, &mode);
    // Returns the new mode. A 0 can therefore mean switched off, but also that there was no layout
    // parameter or the number was negative.
    return mode ? 1 : 0;
}

void CVLayoutCore::SetToolbarModeAll(int mode)
{
    // Mode 5 also forgets the hover index and the current monitor, before any frame hears of the
    // mode.
    if (mode == 5) {
        m_nHoverIndex = -1;
        m_nCurrentMonitor = -1;
    }
    IXMonitorManager* monitors = vlayoutmanager::Monitors();
    for (size_t i = 0; i < m_frames.size(); ++i) {
        // Frame i is paired with the manager's monitor i. Where the manager has no such monitor,
        // the frame is treated as enabled and still gets the mode.
        IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(static_cast<int>(i)) : nullptr;
        if (m_frames[i] != nullptr && (monitor == nullptr || monitor->IsEnabled() != 0))
            m_frames[i]->SetToolbarMode(mode);
    }
}

void CVLayoutCore::UpdateToolboxes(CVToolboxDataManager* manager)
{
    IXMonitorManager* monitors = vlayoutmanager::Monitors();
    for (size_t i = 0; i < m_frames.size(); ++i) {
        CVViewerFrm* frame = m_frames[i].get();
        IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(static_cast<int>(i)) : nullptr;
        // Frames without a window or on a disabled monitor are left out; a monitor unknown to the
        // manager does not exclude its frame.
        if (frame == nullptr || frame->GetSafeHwnd() == nullptr || (monitor != nullptr && monitor->IsEnabled() == 0))
            continue;
        // The toolboxes show the buttons of that data (a new protocol's default presets), not
        // those the study's protocol gave them.
        frame->ResetToolboxLayout(manager, 1);
        frame->RefreshToolboxes(manager);
        // Posted last, so the toolbar is laid out after the toolboxes have their new content.
        frame->PostMessage(corbant::kFrameToolbarMessage, corbant::kToolbarRecalcLayout, 0);
    }
}

void CVLayoutCore::RelayoutAllMonitors()
{
    const RECT empty{0, 0, 0, 0};
    for (const auto& monitor : m_virtualMonitors) {
        // The busy mark encloses both steps, in which the panes go to an empty rectangle before
        // the layout is worked out anew.
        monitor->SetPanesBusy(1);
        monitor->MovePanes(&empty);
        monitor->RecalcLayout(0);
        monitor->SetPanesBusy(0);
    }
    // The frames are painted in a second loop, once all monitors are laid out, so each is drawn
    // once with its final arrangement. RDW_UPDATENOW makes the painting happen before the call
    // returns.
    for (const auto& frame : m_frames)
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

void CVLayoutCore::RelayoutMonitor(int index, int busy)
{
    const RECT empty{0, 0, 0, 0};
    for (const auto& monitor : m_virtualMonitors) {
        // Several virtual monitors can begin on the same monitor, so the loop goes on after a
        // match. The number is that of the first monitor, not an index into the list.
        if (monitor->GetFirstMonitor() != index)
            continue;
        // With busy 0 the panes' busy state is left alone, for a caller that manages it. The
        // frames are not redrawn here, unlike in RelayoutAllMonitors.
        if (busy != 0)
            monitor->SetPanesBusy(1);
        monitor->MovePanes(&empty);
        monitor->RecalcLayout(0);
        if (busy != 0)
            monitor->SetPanesBusy(0);
    }
}

void CVLayoutManager::UnInitialize()
{
    // All frames are told of the closing before anything is taken down, and the thumbnails close
    // while the virtual monitors still exist. A second call finds empty lists and no layout
    // parameter and does nothing.
    for (const auto& frame : m_pCore->m_frames)
        if (frame != nullptr)
            frame->NotifyViewerClosing();
    for (const auto& frame : m_pCore->m_frames)
        if (CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr)
            bar->CloseThumbnails();
    while (!m_pCore->m_virtualMonitors.empty()) {
        // Destroyed while still listed, as its panes may look it up.
        m_pCore->m_virtualMonitors.front()->Destroy();
        // The loop always takes the front, so it ends even if destroying a monitor changes the
        // list.
        m_pCore->FreeVirtualMonitorAt(0);
    }
    if (m_pCore->m_pParamLayout != nullptr) {
        // No virtual monitor is left, so none may be active. This has to come before FreeFrames,
        // which frees the layout parameter.
        int none = -1;
        m_pCore->m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &none, nullptr);
    }
    m_pCore->FreeFrames();
}

void CVLayoutCore::FreeFrames()
{
    for (std::unique_ptr<CVViewerFrm>& frame : m_frames) {
        // The window is destroyed while its C++ object still lives, so messages of the teardown
        // still reach the frame.
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->DestroyWindow();
        frame.reset();
    }
    m_frames.clear();
    // Goes after the frames, which may still read it while they close. From here on GetActiveIndex
    // answers -1 and GetLayoutParam 0.
    m_pParamLayout.reset();
}

std::unique_ptr<CVVirtualMonitor> CVLayoutCore::NewVirtualMonitor(int position)
{
    // The new monitor belongs to the caller and is not in the list until it is added or inserted
    // there.
    return m_factory ? m_factory(position) : std::make_unique<CVVirtualMonitor>(position);
}

POINT CVLayoutCore::CursorPoint() const
{
    // If the cursor position cannot be read, the point stays at (0, 0).
    POINT point{0, 0};
    ::GetCursorPos(&point);
    return point;
}

CVISCommonParam* CVLayoutManager::GetActiveISParam(HINSTANCE module)
{
    // Null when no virtual monitor is active.
    CVVirtualMonitor* monitor = GetVirtualMonitor(GetActiveIndex());
    return monitor != nullptr ? monitor->GetDSParam(module) : nullptr;
}

CVISCommonParam* CVLayoutManager::GetISParamOfEntity(HINSTANCE module, void* entity)
{
    CVVirtualMonitor* monitor = m_pCore->VirtualMonitorOfEntity(entity);
    return monitor != nullptr ? monitor->GetDSParam(module) : nullptr;
}

BOOL CVLayoutManager::IsCinePlayingOfEntity(void* entity)
{
    CVViewerFrm* frame = m_pCore->FindViewerFrameOfEntity(entity);
    return frame != nullptr && frame->IsCinePlaying() != 0;
}

CString CVLayoutManager::GetMainStudyUID(void* entity)
{
    CVVirtualMonitor* monitor = m_pCore->VirtualMonitorOfEntity(entity);
    if (monitor == nullptr)
        return CString();
    // The monitor's study key may turn out to be a UID or a key, so it is looked up as a UID first
    // and as a key only if that finds nothing.
    const CString key = GetMonitorStudyKey(monitor->GetFirstMonitor());
    CVDataManager* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    const CVDataStudyInfo* study = nullptr;
    if (data != nullptr && !key.IsEmpty()) {
        study = data->FindStudyByUID(key);
        if (study == nullptr)
            study = data->FindStudyByKey(key);
    }
    // Reached when the key is empty, unknown or there is no data manager: then the base study of
    // the monitor's data stands in, and without that the result is empty.
    if (study == nullptr && monitor->GetDataUnit() != nullptr)
        study = monitor->GetDataUnit()->GetBaseStudy();
    return study != nullptr ? study->GetStudyUID() : CString();
}

int CVLayoutManager::IsCinePlaying(CVView* view)
{
    // The cast to IVRelationEntity has to happen here, before the pointer loses its type.
    return view != nullptr && IsCinePlayingOfEntity(static_cast<IVRelationEntity*>(view)) != FALSE ? 1 : 0;
}

void CVLayoutManager::SetCineDirectionOfEntity(void* entity, int direction)
{
    if (CVViewerFrm* frame = m_pCore->FindViewerFrameOfEntity(entity))
        frame->SetCineDirection(direction);
}

int CVLayoutManager::GetMonitorSyncInfo(int number, int type, double* value, int* values)
{
    // The number is the monitor's own, not its index in the list. If none has it, the result is 0
    // and the output arguments are not touched.
    for (const auto& monitor : m_pCore->m_virtualMonitors)
        if (monitor->GetMonitorWnd() == number)
            return monitor->GetSyncInfo(type, value, values);
    return 0;
}

void CVLayoutManager::SetMonitorSyncInfo(int number, int type, int mode, double first, double second)
{
    // The first monitor of that number takes the values; an unknown number is passed over without
    // notice.
    for (const auto& monitor : m_pCore->m_virtualMonitors)
        if (monitor->GetMonitorWnd() == number) {
            monitor->SetSyncInfo(type, mode, first, second);
            return;
        }
}

void CVLayoutCore::GetToolbarNameAt(int index, CString& name) const
{
    // The name keeps its old content when the index is out of range, so the caller should empty it
    // beforehand.
    if (CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(index))
        name = monitor->GetToolbarName(0);
}

CVFunctionUnit* CVLayoutManager::FindFUInCurrentMonitor(CString name) const
{
    // Goes by the core's current monitor, not by the active one of the layout parameter that
    // GetActiveFU uses. It is -1 at first and after toolbar mode 5, which gives null.
    CVVirtualMonitor* monitor = GetVirtualMonitor(m_pCore->m_nCurrentMonitor);
    return monitor != nullptr ? monitor->FindFUByName(name) : nullptr;
}

CString CVLayoutManager::GetOriginalStudyKey(CString studyKey, CString patientID) const
{
    // Having no frames at all, as after UnInitialize, is treated as a caller's error and throws,
    // whereas an empty first slot just gives an empty text. Only the first frame is asked, and it
    // takes the patient ID before the study key, the reverse of the arguments here.
    if (m_pCore->m_frames.empty())
        throw CInvalidArgException();
    return m_pCore->m_frames.front() != nullptr ? m_pCore->m_frames.front()->GetOriginalStudyKey(patientID, studyKey)
                                                : CString();
}

/*
 * Keeps the list of 2D parameter sets and carries changes from one view to the views linked with
 * it. A view is linked while its function unit's sync flag is set; OnPointerToolEvent sets and
 * clears that flag, Participants collects the linked sets, and SyncAction repeats a change on them
 * or, for scrolling under crosslink, offers it to the scout manager instead. The list holds plain
 * pointers it does not own, so a set must be removed before it is destroyed. The list takes no
 * lock.
 */
#include "view2d/V2DSyncManager.h"

#include "api/framework/Param2DIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VWnd.h"
#include "ui/User.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ViewCommandIds.h"

#include <algorithm>
#include <cwchar>

CV2DSyncManager& CV2DSyncManager::Instance()
{
    static CV2DSyncManager manager;
    return manager;
}

void CV2DSyncManager::AddParamSet(int relationKey, CV2DParamSet* set)
{
    if (set == nullptr)
        return;
    // Removing first keeps a set listed once; adding it again moves it to the end under the new
    // key.
    RemoveParamSet(set);
    m_sets.push_back({relationKey, set});
}

void CV2DSyncManager::RemoveParamSet(CV2DParamSet* set)
{
    m_sets.erase(std::remove_if(m_sets.begin(), m_sets.end(), [set](const Entry& e) { return e.set == set; }),
                 m_sets.end());
}

bool CV2DSyncManager::HasParamSet(const CV2DParamSet* set) const
{
    return std::any_of(m_sets.begin(), m_sets.end(), [set](const Entry& e) { return e.set == set; });
}

void CV2DSyncManager::BroadcastValue(int value, CV2DParamSet* only, int redraw)
{
    // The pointers are copied out first, so a call that adds or removes an entry cannot invalidate
    // the loop.
    std::vector<CV2DParamSet*> sets;
    if (only != nullptr)
        sets.push_back(only);
    else
        for (const Entry& entry : m_sets)
            sets.push_back(entry.set);
    for (CV2DParamSet* set : sets) {
        if (set == nullptr)
            continue;
        // A fresh copy for each set, because SetParam takes a pointer it could write through.
        int v = value;
        set->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DShowDemographic, -1), &v, nullptr);
        CV2DView* view = redraw != 0 ? ViewOf(set) : nullptr;
        if (view != nullptr)
            view->Geometry().ReDrawView(-1);
    }
}

// Expects a set. The result is null when its unit is missing or the unit's first view is of
// another class.
CV2DView* CV2DSyncManager::ViewOf(CV2DParamSet* set)
{
    CVFunctionUnit* unit = set->GetParentFU();
    return unit != nullptr ? dynamic_cast<CV2DView*>(unit->GetView(0)) : nullptr;
}

std::vector<CV2DParamSet*> CV2DSyncManager::Participants() const
{
    std::vector<CV2DParamSet*> sets;
    for (const Entry& entry : m_sets) {
        CVFunctionUnit* unit = entry.set->GetParentFU();
        int flag = 0;
        // Both tests matter: the unit must answer 2 and the flag must be nonzero. The result is a
        // snapshot that later flag changes do not affect.
        if (unit != nullptr && unit->GetValue(corbant::kUnitSyncFlag, &flag, nullptr) == 2 && flag != 0)
            sets.push_back(entry.set);
    }
    return sets;
}

int CV2DSyncManager::ToggleSync()
{
    const std::vector<CV2DParamSet*> sets = Participants();
    // Switching on needs two linked views, switching off needs none: 0 with three linked views
    // becomes 1, the next call gives 0, and 0 with one linked view stays 0. The redraw comes
    // afterwards, so the views paint with the new state.
    m_on = m_on == 0 && sets.size() >= 2 ? 1 : 0;
    for (CV2DParamSet* set : sets)
        if (CV2DView* view = ViewOf(set))
            view->Geometry().ReDrawView(-1);
    return m_on;
}

void CV2DSyncManager::SetSyncFlagAll(int flag)
{
    const std::vector<Entry> entries = m_sets;
    for (const Entry& entry : entries)
        if (CVFunctionUnit* unit = entry.set->GetParentFU())
            unit->SetValue(corbant::kUnitSyncFlag, &flag, nullptr);
}

void CV2DSyncManager::BroadcastSyncValues(int demographic, int annotation, CV2DParamSet* only)
{
    std::vector<CV2DParamSet*> sets;
    if (only != nullptr) {
        sets.push_back(only);
    } else {
        sets = Participants();
        // Fewer than two linked views: the cycle reaches every open 2D view.
        if (sets.size() < 2) {
            sets.clear();
            for (const Entry& entry : m_sets)
                sets.push_back(entry.set);
        }
    }
    for (CV2DParamSet* set : sets) {
        if (set == nullptr)
            continue;
        int q = annotation;
        set->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DShowAnnotation, -1), &q, nullptr);
        // These four ids all take the demographic value, and the annotation id its own. The redraw
        // waits until all five are set, so each view is redrawn here once.
        for (unsigned int id : {31078u, 31079u, 31081u, 31083u}) {
            int p = demographic;
            set->SetParam(CVParamIDGen::GenID(CString(), 0, id, -1), &p, nullptr);
        }
        if (CV2DView* view = ViewOf(set))
            view->Geometry().ReDrawView(-1);
    }
}

namespace v2dsyncmanager {

// The window message a synchronised view's window answers: the parameter id and its value.
constexpr UINT kSyncMessage = 4024;

IVRelationManager* SyncRelations()
{
    return static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
}

// The window of the set's view, or null.
CVWnd* SyncWindowOf(IVRelationManager& relations, CV2DView* view)
{
    return view != nullptr ? relations.GetWnd(view, 0) : nullptr;
}

} // namespace v2dsyncmanager

// Works in two passes, since the smallest field of view is known only after every view has been
// fitted and measured. With fields of 300, 200 and 0, the 0 is passed over and 200, with the zoom
// of the view it came from, is applied to all sets.
int CV2DSyncManager::FitToCommonScale()
{
    namespace sync = v2dsyncmanager;
    IVRelationManager* relations = sync::SyncRelations();
    if (relations == nullptr)
        return 0;
    // A start value above the expected fields of view; found records whether a measured one
    // replaced it.
    double smallest = 999999999.0;
    double referenceZoom = 0.0;
    bool found = false;
    const std::vector<Entry> entries = m_sets;
    for (const Entry& entry : entries) {
        if (entry.set == nullptr)
            continue;
        CVWnd* window = sync::SyncWindowOf(*relations, ViewOf(entry.set));
        // Holds back painting between the passes. The second pass clears the flag on every window
        // it still finds, even when there is no scale to apply.
        if (window != nullptr && window->GetSafeHwnd() != nullptr)
            window->SetIgnoreDrawFlag(1);
        int start = 0;
        entry.set->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &start, nullptr);
        // The fit comes before the measurement, so the field of view is read from the fitted
        // image.
        entry.set->SetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DFit, start), nullptr, nullptr);
        double fieldOfView = 0.0;
        double zoom = 0.0;
        entry.set->FindSmallestFieldOfView(smallest, fieldOfView, zoom);
        if (fieldOfView != 0.0 && fieldOfView < smallest) {
            smallest = fieldOfView;
            referenceZoom = zoom;
            found = true;
        }
    }
    const bool apply = found && smallest > 0.0;
    for (const Entry& entry : entries) {
        if (entry.set == nullptr)
            continue;
        if (apply)
            entry.set->ZoomByFieldOfView(smallest, referenceZoom);
        CVWnd* window = sync::SyncWindowOf(*relations, ViewOf(entry.set));
        if (window == nullptr || window->GetSafeHwnd() == nullptr)
            continue;
        // Must precede the redraw, because RDW_UPDATENOW paints before RedrawWindow returns.
        window->SetIgnoreDrawFlag(0);
        window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return apply ? 1 : 0;
}

int CV2DSyncManager::HasSyncedPair() const
{
    return Participants().size() >= 2 ? 1 : 0;
}

// Keys are appended to what the vector already holds. The answer is 1 even when no key was added;
// 0 means there is no relation manager. Only a flag of exactly 1 counts here.
int CV2DSyncManager::GetSyncedKeys(std::vector<int>& keys) const
{
    if (v2dsyncmanager::SyncRelations() == nullptr)
        return 0;
    for (const Entry& entry : m_sets) {
        CVFunctionUnit* unit = entry.set != nullptr ? entry.set->GetParentFU() : nullptr;
        int flag = 0;
        if (unit != nullptr && unit->GetValue(corbant::kUnitSyncFlag, &flag, nullptr) == 2 && flag == 1)
            keys.push_back(entry.relationKey);
    }
    return 1;
}

int CV2DSyncManager::ReadClickOrWheelOption()
{
    auto* settings = static_cast<IXSettingManager*>(GetHostObject(corbant::kGlobalSettingManager));
    IXMLDOMNodePtr node = settings != nullptr
                              ? settings->GetSettingNode(L"//viewer_config/_2D/display/click_or_wheel_sync")
                              : IXMLDOMNodePtr();
    const CString text = node ? GetNodeText(node) : CString();
    // A missing or empty setting keeps the last value read; text without a leading number gives 0.
    if (!text.IsEmpty())
        m_clickOrWheel = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(text), nullptr, 10));
    return m_clickOrWheel;
}

int CV2DSyncManager::IsLinked(CV2DParamSet* set)
{
    CVFunctionUnit* unit = set != nullptr ? set->GetParentFU() : nullptr;
    int flag = 0;
    return unit != nullptr && unit->GetValue(corbant::kUnitSyncFlag, &flag, nullptr) == 2 && flag != 0 ? 1 : 0;
}

// The series being browsed is the scout source: the scout manager recomputes its lines for the
// data unit of the view the user pages, by the wheel, keys or the page controls alike, when that
// unit's page now starts in another series than the lines were made for. A scroll the program
// makes (a view following the source, a cine) hands nothing over, so the source never moves to
// a view the user did not page.
void CV2DSyncManager::CrosslinkHandOver(CV2DParamSet* browsed, int byClickOption)
{
    auto* scouts = static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager));
    IVRelationManager* relations = v2dsyncmanager::SyncRelations();
    // A scroll not marked as input ends here.
    if (scouts == nullptr || relations == nullptr || browsed == nullptr || !browsed->IsInputScroll())
        return;
    CVDataUnit* unit = browsed->GetBoundDataUnit();
    if (unit == nullptr)
        return;
    const CString reference = scouts->GetReferenceSeriesUID();
    if (reference.IsEmpty() && unit->GetVolumeSeriesInfo() != nullptr)
        return;
    CVParameter* set = relations->GetParamSet(unit, 0);
    int start = 0;
    if (set != nullptr)
        set->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &start, nullptr);
    // A negative start would turn into a huge unsigned index, so it is treated as no frame.
    CVDataFrameInfo* frame = start >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(start)) : nullptr;
    CVDataSeriesInfo* series = frame != nullptr ? frame->GetParentSeries() : nullptr;
    // Paging inside the reference series ends here. If images 0 to 19 belong to one series and 20
    // to 39 to the next, moving the start from 19 to 20 is what hands over.
    if (series == nullptr || series->GetSeriesUID(0, -1) == reference)
        return;
    // The option is read only when the caller asks for it: SyncAction passes 1 for an unlinked
    // view and 0 for a linked one, which therefore takes the crosslink call.
    if (byClickOption != 0 && ReadClickOrWheelOption() != 0)
        scouts->SetSourceUnit(unit);
    else
        scouts->SetSourceUnitForCrosslink(unit);
}

// Answers -1 without either manager, 0 when the change is not passed on to linked views, and 2
// after going through them.
int CV2DSyncManager::SyncAction(std::uint64_t id, int value, void* data, CV2DParamSet* source)
{
    IVRelationManager* relations = v2dsyncmanager::SyncRelations();
    auto* scouts = static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager));
    if (scouts == nullptr)
        ZeltoTraceEx(L"[ 2DSYNC ] EXCEPTION : Can't connect to SoutManager. \n");
    if (relations == nullptr || scouts == nullptr)
        return -1;
    const unsigned int param = CVParamIDGen::FetchID(id);
    // Both ids count as scrolling; only 10021 is later delivered by window message.
    const bool scroll = param == 10021 || param == 10002;
    const bool crosslink = scouts->GetScoutState() != 0;
    // A null source counts as unlinked, and CrosslinkHandOver ignores it.
    if (IsLinked(source) == 0) {
        if (scroll && crosslink && scouts->GetScoutLineMode() != 0)
            CrosslinkHandOver(source, 1);
        return 0;
    }
    // With crosslink on, scrolling is left to the scout manager and not repeated on the linked
    // views; other changes still go through the loop below.
    if (scroll && crosslink) {
        ZeltoTraceEx(L"[ 2DSYNC ] INFORMATION : Crosslink is on. Disable Manual Sync \n");
        CrosslinkHandOver(source, 0);
        return 0;
    }
    for (CV2DParamSet* set : Participants()) {
        // Skipping the source keeps the change from being applied to it a second time.
        if (set == source)
            continue;
        if (param == 10021) {
            CVWnd* window = v2dsyncmanager::SyncWindowOf(*relations, ViewOf(set));
            // Posting returns at once, so the integer itself travels in the message: the caller's
            // data may be gone when the window handles it. The id is cut to its low 32 bits.
            if (window != nullptr && window->GetSafeHwnd() != nullptr)
                ::PostMessageW(window->GetSafeHwnd(), v2dsyncmanager::kSyncMessage,
                               static_cast<WPARAM>(static_cast<std::uint32_t>(id)),
                               data != nullptr ? static_cast<LPARAM>(*static_cast<const int*>(data)) : 0);
        } else {
            // Other changes are applied directly, with data as the value and a fresh copy of the
            // integer as the extra argument.
            int v = value;
            set->SetParam(id, data, &v);
        }
    }
    return 2;
}

const CV2DSyncManager::Entry* CV2DSyncManager::EntryOf(const CVFunctionUnit* unit) const
{
    for (const Entry& entry : m_sets)
        if (entry.set != nullptr && unit != nullptr && entry.set->GetParentFU() == unit)
            return &entry;
    return nullptr;
}

// Answers 1 only when the event linked a view and then refreshed or activated it; 0 otherwise.
int CV2DSyncManager::OnPointerToolEvent(const POINT& point, int kind)
{
    if (m_on != 0)
        return 0;
    const int previous = m_lastEventKind;
    // Stored before the lookups below, so the next event can tell what came before it even if this
    // one hits no view.
    m_lastEventKind = kind;
    auto* layout = static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
    if (layout == nullptr)
        return 0;
    POINT at = point;
    // Stays -1 unless the layout manager fills in a monitor for the point.
    int monitor = -1;
    layout->GetValue(corbant::kQueryVirtualMonitorAtPoint, &at, &monitor);
    CVFunctionUnit* unit = nullptr;
    layout->GetValue(corbant::kQuery2DUnitAt, &monitor, &unit);
    if (unit == nullptr)
        return 0;
    const Entry* under = EntryOf(unit);
    const bool active = layout->GetActiveFU(L"2D") == unit;
    if (kind == 3) {
        // A click in place keeps only the view under it in the synchronisation.
        int off = 0;
        const std::vector<Entry> entries = m_sets;
        for (const Entry& entry : entries)
            if (entry.set != nullptr && (under == nullptr || entry.relationKey != under->relationKey))
                if (CVFunctionUnit* other = entry.set->GetParentFU())
                    other->SetValue(corbant::kUnitSyncFlag, &off, nullptr);
        if (active)
            layout->DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
        return 0;
    }
    if (under == nullptr)
        return 0;
    // Kind 2 counts only directly after kind 1: in the sequence 1, 2, 2 the last event is ignored.
    if (kind != 1 && kind != 4 && !(kind == 2 && previous == 1))
        return 0;
    int on = 1;
    unit->SetValue(corbant::kUnitSyncFlag, &on, nullptr);
    // Kind 1 links the view but leaves the active view alone; a following 2 goes on to the
    // commands below.
    if (kind == 1)
        return 0;
    // The active view only needs its change of data announced; another view is activated through
    // its monitor index.
    if (active)
        layout->DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    else
        layout->DoCommand(corbant::kLayoutActivateVirtualMonitor, &monitor, nullptr, nullptr);
    return 1;
}

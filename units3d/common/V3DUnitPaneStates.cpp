/*
 * Routes each read and write of the group's tool state to the state of one view. While a
 * V3DUnitStateScope lives, m_asking names that view; outside a scope the active pane's view is
 * looked up through m_active. Reads fall back until some state answers, whereas a write with no
 * matching view is refused. A change answered with 2 is followed by a notice, sent while the
 * changed view counts as the asking one.
 */
#include "units3d/common/V3DUnitPaneStates.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/ObjectIds.h"
#include "units3d/common/V3DUnitStates.h"

#include <algorithm>

CV3DUnitPaneStates::CV3DUnitPaneStates(bool captureAsShown)
    : m_captureAsShown(captureAsShown), m_unenrolled(std::make_unique<CV3DUnitStates>(captureAsShown))
{
}

CV3DUnitPaneStates::~CV3DUnitPaneStates() = default;

void CV3DUnitPaneStates::Enrol(const void* view)
{
    // Enrolling again keeps the existing state, and null is never listed, so StatesOf(nullptr)
    // finds nothing.
    if (view != nullptr && StatesOf(view) == nullptr)
        m_entries.push_back(Entry{view, std::make_unique<CV3DUnitStates>(m_captureAsShown)});
}

void CV3DUnitPaneStates::Withdraw(const void* view)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [view](const Entry& e) { return e.view == view; }),
                    m_entries.end());
    // A view may go during its own call; later reads must not look for it.
    if (m_asking == view)
        m_asking = nullptr;
}

const void* CV3DUnitPaneStates::SetAsking(const void* view)
{
    const void* before = m_asking;
    m_asking = view;
    return before;
}

CV3DUnitStates* CV3DUnitPaneStates::StatesOf(const void* view) const
{
    for (const Entry& e : m_entries)
        if (e.view == view)
            return e.states.get();
    return nullptr;
}

CV3DUnitStates* CV3DUnitPaneStates::Reading() const
{
    if (CV3DUnitStates* own = StatesOf(m_asking))
        return own;
    // The active view may be null or not enrolled; either way the read falls through to the first
    // entry.
    if (m_active)
        if (CV3DUnitStates* active = StatesOf(m_active(const_cast<CV3DUnitPaneStates*>(this)->GetStateName())))
            return active;
    return m_entries.empty() ? m_unenrolled.get() : m_entries.front().states.get();
}

int CV3DUnitPaneStates::GetParam(std::uint64_t id, void* value, void* extra)
{
    return Reading()->GetParam(id, value, extra);
}

int CV3DUnitPaneStates::SetParam(std::uint64_t id, void* value, void* extra)
{
    // An event (the localizer's pick) holds no state here; the views are told of it.
    if (CVParamIDGen::FetchID(id) == CVStateVariablesManager::kValueState) {
        Notify(id);
        return 0;
    }
    const void* target = m_asking;
    if (StatesOf(target) == nullptr) {
        // A choice from outside the views' calls: the active pane's view takes it, none while
        // the active pane shows no unit of this name; every view when there is no layout to ask.
        if (!m_active) {
            int answer = -1;
            for (const Entry& e : m_entries)
                answer = std::max(answer, e.states->SetParam(id, value, extra));
            // One notice covers all the views: answers of 0, 2 and 0 give 2 and a single Notify.
            if (answer == 2)
                Notify(id);
            return m_entries.empty() ? m_unenrolled->SetParam(id, value, extra) : answer;
        }
        target = m_active(GetStateName());
    }
    CV3DUnitStates* states = StatesOf(target);
    // Unlike Reading, a write does not fall back to the first entry, which would change a pane the
    // user did not choose.
    if (states == nullptr)
        return -1;
    const int answer = states->SetParam(id, value, extra);
    if (answer == 2) {
        // The views told read the state of the view that changed.
        const void* before = SetAsking(target);
        Notify(id);
        // Outside a scope this puts back null, so later reads follow the active pane again.
        SetAsking(before);
    }
    return answer;
}

V3DUnitStateScope::V3DUnitStateScope(const CString& stateName, const void* view)
    : m_group(units3d::PaneStatesOf(stateName))
{
    // The earlier view is remembered so that scopes nest: null, A, B, then back to A and null as
    // they end.
    if (m_group != nullptr)
        m_before = m_group->SetAsking(view);
}

V3DUnitStateScope::~V3DUnitStateScope()
{
    if (m_group != nullptr)
        m_group->SetAsking(m_before);
}

namespace units3d {

CV3DUnitPaneStates* PaneStatesOf(const CString& stateName)
{
    auto* manager = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    // A group of another type under the same name also gives null, and a scope built on null does
    // nothing.
    return manager != nullptr ? dynamic_cast<CV3DUnitPaneStates*>(manager->GetStateVariable(stateName)) : nullptr;
}

} // namespace units3d

/*
 * Holds the engines, views and parameters of one display unit and passes calls on to them in the
 * order they were added. A view or parameter also gets a pointer back to the unit when it is
 * added. Null pointers are dropped at that moment, which is why the loops call through the
 * elements without a check. The constructor and destructor form a pair around the display's count,
 * so a unit must be destroyed while its display still exists.
 */
#include "api/render2d/VFunctionUnit.h"

#include "api/config/VStateVariablesManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VDisplay.h"
#include "api/framework/VParameter.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render3d/IVEngine.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <algorithm>

namespace {

// An index below 0 or past the end gives null, so callers can probe for an element without knowing
// the count.
template <typename T>
T* At(const std::vector<T*>& items, int index)
{
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
}

} // namespace

CVFunctionUnit::CVFunctionUnit(CVDisplay* display) : m_display(display)
{
    if (m_display != nullptr)
        m_display->GetDS();
}

CVFunctionUnit::~CVFunctionUnit()
{
    // The handle is tested because the window may already be gone, for example destroyed along
    // with its parent.
    if (m_pWnd != nullptr && ::IsWindow(m_pWnd->GetSafeHwnd()))
        m_pWnd->DestroyWindow();
    m_pWnd.reset();
    if (m_display != nullptr)
        m_display->ReleaseDS();
}

int CVFunctionUnit::Start()
{
    for (IVEngine* engine : m_engines)
        engine->Start();
    return 1;
}

int CVFunctionUnit::Stop()
{
    for (IVEngine* engine : m_engines)
        engine->Stop();
    return 1;
}

int CVFunctionUnit::IsExist(IVRelationEntity* entity)
{
    if (entity == nullptr)
        return 0;
    // The base pointer parameter makes each element convert to IVRelationEntity before the
    // comparison, so the object is matched whichever list holds it.
    const auto same = [entity](IVRelationEntity* e) { return e == entity; };
    if (std::any_of(m_views.begin(), m_views.end(), same) ||
        std::any_of(m_engines.begin(), m_engines.end(), same) ||
        std::any_of(m_params.begin(), m_params.end(), same))
        return 1;
    return 0;
}

int CVFunctionUnit::GetValue(std::uint64_t id, void* value, void* extra)
{
    // All parameters get the same buffer, so if several answer one id, the last of them decides
    // what the caller reads.
    for (IVParameter* param : m_params)
        param->GetParam(id, value, extra);
    return 2;
}

int CVFunctionUnit::SetValue(std::uint64_t id, void* value, void* extra)
{
    for (IVParameter* param : m_params)
        param->SetParam(id, value, extra);
    return 2;
}

int CVFunctionUnit::CopyParam(CVParameter* source)
{
    for (IVParameter* param : m_params) {
        if (auto* p = dynamic_cast<CVParameter*>(param))
            p->CopyParam(source);
    }
    return 1;
}

int CVFunctionUnit::ShowFU()
{
    // Set before the display is called, so code reached from SetParamID that asks IsShowFU sees
    // the new state.
    m_shown = 1;
    if (m_display != nullptr)
        m_display->SetParamID(GetFUName());
    return 1;
}

int CVFunctionUnit::HideFU()
{
    m_shown = 0;
    if (m_display != nullptr)
        m_display->SetParamID(GetFUName());
    return 1;
}

CVView* CVFunctionUnit::GetView(int index) { return At(m_views, index); }
IVEngine* CVFunctionUnit::GetEngine(int index) { return At(m_engines, index); }
IVParameter* CVFunctionUnit::GetParameter(int index) { return At(m_params, index); }

CVStateVariables* CVFunctionUnit::GetStateVariable()
{
    CVView* view = GetView(0);
    if (view == nullptr)
        return nullptr;
    auto* manager = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
    return manager != nullptr ? manager->GetStateVariable(view->GetStateName()) : nullptr;
}

void CVFunctionUnit::AddEngine(IVEngine* engine)
{
    if (engine != nullptr)
        m_engines.push_back(engine);
}

void CVFunctionUnit::AddView(CVView* view)
{
    if (view == nullptr)
        return;
    m_views.push_back(view);
    view->SetParentFU(this);
}

void CVFunctionUnit::AddParameter(IVParameter* param)
{
    if (param == nullptr)
        return;
    m_params.push_back(param);
    param->SetParentFU(this);
}

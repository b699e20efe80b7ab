#include "view2d/V2DSyncManager.h"

#include "api/framework/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <algorithm>

CV2DSyncManager& CV2DSyncManager::Instance()
{
    static CV2DSyncManager manager;
    return manager;
}

void CV2DSyncManager::AddParamSet(int relationKey, CV2DParamSet* set)
{
    if (set == nullptr)
        return;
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
    std::vector<CV2DParamSet*> sets;
    if (only != nullptr)
        sets.push_back(only);
    else
        for (const Entry& entry : m_sets)
            sets.push_back(entry.set);
    for (CV2DParamSet* set : sets) {
        if (set == nullptr)
            continue;
        int v = value;
        set->SetParam(CVParamIDGen::GenID(CString(), 0, 31078, -1), &v, nullptr);
        CV2DView* view = redraw != 0 ? ViewOf(set) : nullptr;
        if (view != nullptr)
            view->ReDrawView(-1);
    }
}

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
        if (unit != nullptr && unit->GetValue(5530, &flag, nullptr) == 2 && flag != 0)
            sets.push_back(entry.set);
    }
    return sets;
}

int CV2DSyncManager::ToggleSync()
{
    const std::vector<CV2DParamSet*> sets = Participants();
    m_on = m_on == 0 && sets.size() >= 2 ? 1 : 0;
    for (CV2DParamSet* set : sets)
        if (CV2DView* view = ViewOf(set))
            view->ReDrawView(-1);
    return m_on;
}

void CV2DSyncManager::SetSyncFlagAll(int flag)
{
    const std::vector<Entry> entries = m_sets;
    for (const Entry& entry : entries)
        if (CVFunctionUnit* unit = entry.set->GetParentFU())
            unit->SetValue(5530, &flag, nullptr);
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
        set->SetParam(CVParamIDGen::GenID(CString(), 0, 31082, -1), &q, nullptr);
        for (unsigned int id : {31078u, 31079u, 31081u, 31083u}) {
            int p = demographic;
            set->SetParam(CVParamIDGen::GenID(CString(), 0, id, -1), &p, nullptr);
        }
        if (CV2DView* view = ViewOf(set))
            view->ReDrawView(-1);
    }
}

void CV2DSyncManager::AlignAll()
{
    for (const Entry& entry : m_sets)
        if (CV2DView* view = ViewOf(entry.set))
            view->ReDrawView(-1);
}

void CV2DSyncManager::PassScroll(std::uint64_t id, int quiet, int distance, CV2DParamSet* source)
{
    if (m_on == 0)
        return;
    unsigned char quietFlag = static_cast<unsigned char>(quiet);
    for (CV2DParamSet* set : Participants())
        if (set != source)
            set->SetParam(id, &distance, &quietFlag);
}

int CV2DSyncManager::PassChange(std::uint64_t id, unsigned int inner, void* value, CV2DParamSet* source)
{
    const std::vector<CV2DParamSet*> sets = Participants();
    if (std::find(sets.begin(), sets.end(), source) == sets.end())
        return 0;
    for (CV2DParamSet* set : sets)
        if (set != source)
            set->SetParam(id, value, &inner);
    return 2;
}

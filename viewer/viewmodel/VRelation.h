// One relation: the window, view, engine, parameter set, data and tool window lists of the
// objects that show one thing on screen. The relation holds its members without owning them.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <cstddef>
#include <vector>

class CVView;
class CVWnd;
class CVWndFUToolBase;
class CVRenderer;
class CVParameter;
class IVData;
class IVRelationEntity;

class HALVEX_EXPORT CVRelation {
public:
    explicit CVRelation(int id = 0) : m_id(id) {}
    CVRelation(const CVRelation&) = delete;
    CVRelation& operator=(const CVRelation&) = delete;
    virtual ~CVRelation() = default;

    // Remove the first entry equal to the member, closing the gap; 2 when one was removed.
    virtual int RemoveData(IVData* data);
    virtual int RemoveParamSet(CVParameter* paramSet);

    int GetID() const { return m_id; }

    // Null for an index outside the list.
    CVWnd* GetWndAt(int index) const { return EntryAt(m_windows, index); }
    CVView* GetViewAt(int index) const { return EntryAt(m_views, index); }
    CVRenderer* GetEngineAt(int index) const { return EntryAt(m_engines, index); }
    CVParameter* GetParamSetAt(int index) const { return EntryAt(m_paramSets, index); }
    IVData* GetDataAt(int index) const { return EntryAt(m_data, index); }
    CVWndFUToolBase* GetToolWndAt(int index) const { return EntryAt(m_toolWindows, index); }

    // Below the count the entry is replaced; otherwise the member is appended. The index used.
    int SetWndAt(CVWnd* window, int index) { return StoreAt(m_windows, window, index); }
    int SetViewAt(CVView* view, int index) { return StoreAt(m_views, view, index); }
    int SetEngineAt(CVRenderer* engine, int index) { return StoreAt(m_engines, engine, index); }
    int SetParamSetAt(CVParameter* paramSet, int index) { return StoreAt(m_paramSets, paramSet, index); }
    int SetDataAt(IVData* data, int index) { return StoreAt(m_data, data, index); }
    int SetToolWndAt(CVWndFUToolBase* toolWnd, int index) { return StoreAt(m_toolWindows, toolWnd, index); }

    int GetWndCount() const { return static_cast<int>(m_windows.size()); }
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    int GetEngineCount() const { return static_cast<int>(m_engines.size()); }
    int GetParamSetCount() const { return static_cast<int>(m_paramSets.size()); }
    int GetDataCount() const { return static_cast<int>(m_data.size()); }
    int GetToolWndCount() const { return static_cast<int>(m_toolWindows.size()); }

    // The first entry equal to the entity, -1 when there is none.
    int IndexOfData(const IVRelationEntity* entity) const;
    int IndexOfParamSet(const IVRelationEntity* entity) const;
    // The relation's id when any list holds the entity, else 0.
    int FindEntity(const IVRelationEntity* entity) const;

private:
    template <typename T>
    static T* EntryAt(const std::vector<T*>& list, int index)
    {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
    }
    template <typename T>
    static int StoreAt(std::vector<T*>& list, T* member, int index)
    {
        if (index >= 0 && index < static_cast<int>(list.size())) {
            list[static_cast<size_t>(index)] = member;
            return index;
        }
        list.push_back(member);
        return static_cast<int>(list.size()) - 1;
    }

    int m_id = 0;
    std::vector<CVWnd*> m_windows;
    std::vector<CVView*> m_views;
    std::vector<CVRenderer*> m_engines;
    std::vector<CVParameter*> m_paramSets;
    std::vector<IVData*> m_data;
    std::vector<CVWndFUToolBase*> m_toolWindows;
};

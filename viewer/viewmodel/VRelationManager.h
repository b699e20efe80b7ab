// The relation manager (viewer object 5002): the relations by id, and the observer links it
// makes between their data, parameter sets, views and engines as data joins or leaves.
#pragma once

#include "api/host/IVRelationManager.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <unordered_map>

class CVDataUnit;
class CVRelation;

class HALVEX_EXPORT CVRelationManager : public IVRelationManager {
public:
    CVRelationManager();
    CVRelationManager(const CVRelationManager&) = delete;
    CVRelationManager& operator=(const CVRelationManager&) = delete;
    // Deletes every relation; the members keep their ids.
    ~CVRelationManager() override;

    unsigned int GetNewRelationID() override { return m_lastID + 1; }
    CVWnd* GetWnd(int id, int index) override;
    CVWnd* GetWnd(IVRelationEntity* entity, int index) override;
    CVView* GetView(int id, int index) override;
    CVView* GetView(IVRelationEntity* entity, int index) override;
    CVRenderer* GetEngine(int id, int index) override;
    CVRenderer* GetEngine(IVRelationEntity* entity, int index) override;
    CVParameter* GetParamSet(int id, int index) override;
    CVParameter* GetParamSet(IVRelationEntity* entity, int index) override;
    IVData* GetData(int id, int index) override;
    IVData* GetData(IVRelationEntity* entity, int index) override;
    CVWndFUToolBase* GetToolWnd(int id, int index) override;
    CVWndFUToolBase* GetToolWnd(IVRelationEntity* entity, int index) override;
    int GetWndCount(IVRelationEntity* entity) override;
    int GetViewCount(IVRelationEntity* entity) override;
    int GetEngineCount(IVRelationEntity* entity) override;
    int GetParamSetCount(IVRelationEntity* entity) override;
    int GetDataCount(IVRelationEntity* entity) override;
    int GetToolWndCount(IVRelationEntity* entity) override;
    int SetWnd(int id, CVWnd* window, int index) override;
    int SetView(int id, CVView* view, int index) override;
    int SetEngine(int id, CVRenderer* engine, int index) override;
    int SetParamSet(int id, CVParameter* paramSet, int index) override;
    int SetData(int id, IVData* data, int index) override;
    int SetToolWnd(int id, CVWndFUToolBase* toolWnd, int index) override;
    int GetDataIndex(IVRelationEntity* entity) override;
    int GetParamSetIndex(IVRelationEntity* entity) override;
    int AddData(int id, IVData* data) override;
    int AddParamSet(int id, CVParameter* paramSet) override;
    int RemoveData(int id, IVData* data) override;
    int RemoveParamSet(int id, CVParameter* paramSet) override;
    int CreateRelation(CVWnd* window, CVView* view, CVRenderer* engine, CVParameter* paramSet, IVData* data,
                       CVWndFUToolBase* toolWnd) override;
    int DeleteRelation(int id) override;
    CVParameter* GetFirstParamSetOfData(IVRelationEntity* entity) override;
    CVParameter* GetNextParamSetOfData(IVRelationEntity* entity) override;
    int GetFirstRelationID(IVRelationEntity* entity) override;
    int GetNextRelationID(IVRelationEntity* entity) override;
    int AddDataAt(int id, IVData* data, int index) override;
    // Every entry of the window in any relation becomes null; ids and list lengths stay.
    void RemoveWndFromRelations(CVWnd* window);

    IVImageReceiver* GetEntity(int id, int index) override;
    // Stores a data unit at the index without wiring it: the saved state that follows wires it.
    virtual void AttachDataUnit(int id, CVDataUnit* unit, int index);

private:
    CVRelation* Find(int id) const;
    CVRelation* Find(IVRelationEntity* entity) const;
    // Ids from startId up to the last issued: the first whose relation holds the entity, or -1.
    int FindRelationOf(IVRelationEntity* entity, int startId) const;
    CVParameter* ParamSetOfDataIn(int id, IVRelationEntity* entity) const;
    // Asks the data for its own parameter and ties it to the parameter set, with the
    // relation's first view and first engine as its observers; unlinking undoes that.
    void LinkData(const CVRelation& relation, IVData* data, CVParameter* paramSet) const;
    void UnlinkData(const CVRelation& relation, IVData* data, CVParameter* paramSet) const;
    void DetachEngine(const CVRelation& relation, CVRenderer* engine) const;

    std::unordered_map<int, std::unique_ptr<CVRelation>> m_relations;
    unsigned int m_lastID = 0;
    int m_paramSetCursor = -1;
    int m_relationCursor = -1;
};

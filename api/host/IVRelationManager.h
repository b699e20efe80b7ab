// The relation manager (viewer object 5002) as every viewer library sees it: relations by id,
// each holding ordered lists of windows, views, engines, parameter sets, data and tool windows.
// A relation id that names no relation, a null entity or an index outside a list yields null
// or 0; the defaults below give those answers, so a host without relations can override only
// what it holds.
#pragma once

class CVView;
class CVWnd;
class CVWndFUToolBase;
class CVRenderer;
class CVParameter;
class IVData;
class IVImageReceiver;
class IVRelationEntity;

class IVRelationManager {
public:
    virtual ~IVRelationManager() = default;

    // The id that the next CreateRelation issues: the last one issued plus one.
    virtual unsigned int GetNewRelationID() { return 1; }

    // The member at the index of the relation named by the id or by the entity's own id.
    virtual CVWnd* GetWnd(int id, int index) { (void)id; (void)index; return nullptr; }
    virtual CVWnd* GetWnd(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }
    virtual CVView* GetView(int id, int index) { (void)id; (void)index; return nullptr; }
    virtual CVView* GetView(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }
    virtual CVRenderer* GetEngine(int id, int index) { (void)id; (void)index; return nullptr; }
    virtual CVRenderer* GetEngine(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }
    virtual CVParameter* GetParamSet(int id, int index) { (void)id; (void)index; return nullptr; }
    virtual CVParameter* GetParamSet(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }
    virtual IVData* GetData(int id, int index) { (void)id; (void)index; return nullptr; }
    virtual IVData* GetData(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }
    virtual CVWndFUToolBase* GetToolWnd(int id, int index) { (void)id; (void)index; return nullptr; }
    virtual CVWndFUToolBase* GetToolWnd(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }

    // Entries of the entity's relation, null entries included.
    virtual int GetWndCount(IVRelationEntity* entity) { (void)entity; return 0; }
    virtual int GetViewCount(IVRelationEntity* entity) { (void)entity; return 0; }
    virtual int GetEngineCount(IVRelationEntity* entity) { (void)entity; return 0; }
    virtual int GetParamSetCount(IVRelationEntity* entity) { (void)entity; return 0; }
    virtual int GetDataCount(IVRelationEntity* entity) { (void)entity; return 0; }
    virtual int GetToolWndCount(IVRelationEntity* entity) { (void)entity; return 0; }

    // Each returns the index used: below the count it replaces, otherwise it appends. SetEngine
    // moves the first data's observer link to the new engine; SetData unwires the data it
    // replaces and wires the new one to the first engine and parameter set.
    virtual int SetWnd(int id, CVWnd* window, int index) { (void)id; (void)window; (void)index; return 0; }
    virtual int SetView(int id, CVView* view, int index) { (void)id; (void)view; (void)index; return 0; }
    virtual int SetEngine(int id, CVRenderer* engine, int index) { (void)id; (void)engine; (void)index; return 0; }
    virtual int SetParamSet(int id, CVParameter* paramSet, int index) { (void)id; (void)paramSet; (void)index; return 0; }
    virtual int SetData(int id, IVData* data, int index) { (void)id; (void)data; (void)index; return 0; }
    virtual int SetToolWnd(int id, CVWndFUToolBase* toolWnd, int index) { (void)id; (void)toolWnd; (void)index; return 0; }

    // The entity's index in its relation's data or parameter-set list, -1 when absent.
    virtual int GetDataIndex(IVRelationEntity* entity) { (void)entity; return 0; }
    virtual int GetParamSetIndex(IVRelationEntity* entity) { (void)entity; return 0; }

    // AddData wires the data to the parameter set of its new index.
    virtual int AddData(int id, IVData* data) { (void)id; (void)data; return 0; }
    virtual int AddParamSet(int id, CVParameter* paramSet) { (void)id; (void)paramSet; return 0; }
    // 2 when the member was found, unwired and removed, else 0.
    virtual int RemoveData(int id, IVData* data) { (void)id; (void)data; return 0; }
    virtual int RemoveParamSet(int id, CVParameter* paramSet) { (void)id; (void)paramSet; return 0; }

    // A new relation holding the non-null members at index 0; nothing is wired.
    virtual int CreateRelation(CVWnd* window, CVView* view, CVRenderer* engine, CVParameter* paramSet, IVData* data,
                               CVWndFUToolBase* toolWnd)
    {
        (void)window; (void)view; (void)engine; (void)paramSet; (void)data; (void)toolWnd;
        return 0;
    }
    // Unwires the data and clears every member's id but the windows'; 2 when it existed.
    virtual int DeleteRelation(int id) { (void)id; return 0; }

    // Over the relations whose data list holds the entity: the parameter set at its index.
    virtual CVParameter* GetFirstParamSetOfData(IVRelationEntity* entity) { (void)entity; return nullptr; }
    virtual CVParameter* GetNextParamSetOfData(IVRelationEntity* entity) { (void)entity; return nullptr; }
    // Over the relations that hold the entity in any list, ids ascending; -1 when none is left.
    virtual int GetFirstRelationID(IVRelationEntity* entity) { (void)entity; return -1; }
    virtual int GetNextRelationID(IVRelationEntity* entity) { (void)entity; return -1; }

    // Stores the data at the index, wired to the parameter set of the index used.
    virtual int AddDataAt(int id, IVData* data, int index) { (void)id; (void)data; (void)index; return 0; }

    // The loader's receiver of the images asked for under the relation: the data at the index
    // when it receives images itself; null otherwise.
    virtual IVImageReceiver* GetEntity(int id, int index) { (void)id; (void)index; return nullptr; }
};

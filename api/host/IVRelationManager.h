// What the imaging library asks of the viewer shell's relation manager (viewer object 5002):
// each relation holds a list of parameter entries and a list of data entries.
#pragma once

class CVView;
class IVImageReceiver;
class CVWnd;
class IVRelationEntity;
class CWnd;
class IVParameter;
class IVData;
class IVEngine;

class IVRelationManager {
public:
    virtual ~IVRelationManager() = default;
    // Entry index of the relation's parameter list; null when there is none.
    virtual IVParameter* GetRelationParameter(int relationID, int index) = 0;
    // Entry index of the relation's data list; null when there is none.
    virtual IVData* GetRelationData(int relationID, int index) = 0;
    // Replaces the data entry; the entity that leaves gets ProcessRelation(2, ...), the one
    // that enters ProcessRelation(1, ...).
    virtual void SetRelationData(int relationID, IVData* data, int index) = 0;
    // The relations that hold an entity: the first (restarting the search) and the next one;
    // -1 when none is left.
    virtual int FindFirstRelationOf(void* entity) = 0;
    virtual int FindNextRelationOf(void* entity) = 0;
    // The view window at index of the relation that holds the entity (a parameter's root);
    // null when there is none.
    virtual CWnd* GetRelationViewOf(void* entity, int index) = 0;
    // The view object (not its window) at index of a relation; null when there is none.
    virtual CVView* GetRelationView(int relationID, int index)
    {
        (void)relationID;
        (void)index;
        return nullptr;
    }
    // The members a function unit registers under its relation key, each at an index.
    virtual void SetRelationParameter(int relationID, IVParameter* parameter, int index)
    {
        (void)relationID;
        (void)parameter;
        (void)index;
    }
    virtual void SetRelationView(int relationID, CVView* view, int index)
    {
        (void)relationID;
        (void)view;
        (void)index;
    }
    virtual void SetRelationEngine(int relationID, IVEngine* engine, int index)
    {
        (void)relationID;
        (void)engine;
        (void)index;
    }
    virtual void SetRelationToolWindow(int relationID, CWnd* toolWindow, int index)
    {
        (void)relationID;
        (void)toolWindow;
        (void)index;
    }
    // The engine at index of a relation, by its id or by an entity it holds; null when there
    // is none.
    virtual IVEngine* GetRelatedEngine(int relationID, int index)
    {
        (void)relationID;
        (void)index;
        return nullptr;
    }
    // The tool window at index of a relation; null when there is none.
    virtual CWnd* GetRelationToolWindow(int relationID, int index)
    {
        (void)relationID;
        (void)index;
        return nullptr;
    }
    // The entity's relation as views, view windows and their parameter sets and data see it;
    // null (0) when the entity has no relation or the index is out of range.
    virtual int GetRelatedWndCount(IVRelationEntity* entity) { (void)entity; return 0; }
    virtual CVWnd* GetRelatedWnd(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }
    virtual CVView* GetRelatedView(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }
    virtual IVParameter* GetRelatedParameter(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }
    virtual IVData* GetRelatedDataUnit(IVRelationEntity* entity, int index) { (void)entity; (void)index; return nullptr; }
    // The entity registered under the relation id at that index, as the loader's deliveries
    // reach it; null when there is none.
    virtual IVImageReceiver* GetEntity(int relationID, int index)
    {
        (void)relationID;
        (void)index;
        return nullptr;
    }
};

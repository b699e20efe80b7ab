// The segmentation manager (viewer object 5016): the operations the segmentation panel and
// its tools start on the segmented objects. Until the segmentation work lands each answers 0,
// as a failed operation does. The volume objects ask it for undo points before an object
// operation and tell it which tool owns the undo state.
#pragma once

#include "api/framework/ObjectIds.h"
#include "api/framework/CorbantExport.h"

class IVParameter;

class CORBANT_EXPORT CVBasicSegmentExManager {
public:
    virtual ~CVBasicSegmentExManager() = default;
    virtual int ExecuteDilate() { return 0; }
    virtual int ExecuteErode() { return 0; }
    virtual int ExecuteHistogram(int value) { (void)value; return 0; }
    virtual int ExecuteResetAll() { return 0; }
    virtual int ExecuteDone() { return 0; }
    virtual int ExecuteUndo() { return 0; }
    virtual int ExecuteRemove() { return 0; }
    virtual int ExecuteInverse() { return 0; }
    virtual int ExecuteCancel() { return 0; }
    virtual int ExecuteSubtract() { return 0; }
    virtual int ExecuteFillHoles() { return 0; }
    virtual int ExecuteRemoveFragment(int value) { (void)value; return 0; }
    // The three objects in order.
    virtual int ExecuteUnion(int first, int second, int third) { (void)first; (void)second; (void)third; return 0; }
    virtual int ExecuteDifference(int first, int second, int third) { (void)first; (void)second; (void)third; return 0; }
    virtual int ExecuteExclusive(int first, int second, int third) { (void)first; (void)second; (void)third; return 0; }
    virtual int ExecuteIntersection(int first, int second, int third) { (void)first; (void)second; (void)third; return 0; }

    // SetParam 30149 (value: the operation id, extra: the slot pointer) to the volume object
    // of the active data unit, under the wait cursor; 0 without one.
    virtual int UndoSave(int operation, int* slot);
    // The tool whose undo state it is; null for none.
    virtual void UndoNotify(void* tool) { m_undoTool = tool; }

    // The volume object of the active data unit (not owned); null for none.
    void SetActiveObject(IVParameter* object) { m_active = object; }
    void* GetUndoTool() const { return m_undoTool; }

private:
    IVParameter* m_active = nullptr;
    void* m_undoTool = nullptr;
};

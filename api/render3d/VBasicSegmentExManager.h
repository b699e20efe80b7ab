// The segmentation operation manager (viewer object 5016): the volume-wide commands of the
// segmentation panel on the volume object of the current data unit, the list of interactive
// segmentation components, who owns the last undoable step and the shared brush width.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/host/ObjectIds.h"
#include "base/PtrArray.h"

#include <cstdint>
#include <vector>

class CVDataUnit;
struct _SEG_INFO_HISTOGRAM;
class CVUIBasicSegmentManager;
class CVVolumeObject;
class IVLayoutManager;

class CORBANT_EXPORT CVBasicSegmentExManager {
public:
    // Undo owner codes; a component that owns the step is held by pointer.
    enum : int { kOwnerNone = -100, kOwnerManager = -1, kOwnerVolume = -10, kOwnerComponent = 0 };

    CVBasicSegmentExManager() = default;
    CVBasicSegmentExManager(const CVBasicSegmentExManager&) = delete;
    CVBasicSegmentExManager& operator=(const CVBasicSegmentExManager&) = delete;
    virtual ~CVBasicSegmentExManager() = default;

    virtual int ExecuteDilate();
    virtual int ExecuteErode();
    // -1 asks the user for the objects; histograms are shown by the histogram dialog.
    virtual int ExecuteHistogram(int index);
    virtual int ExecuteResetAll();
    virtual int ExecuteDone();
    virtual int ExecuteUndo();
    virtual int ExecuteRemove();
    virtual int ExecuteInverse();
    virtual int ExecuteDuplicate();
    virtual int ExecuteCancel();
    virtual int ExecuteSubtract();
    virtual int ExecuteFillHoles();
    virtual int ExecuteRemoveFragment(int mode);
    // The first, second and result objects (-1 makes a new one).
    virtual int ExecuteUnion(int first, int second, int result);
    virtual int ExecuteDifference(int first, int second, int result);
    virtual int ExecuteExclusive(int first, int second, int result);
    virtual int ExecuteIntersection(int first, int second, int result);
    // 2 added, 0 already in the list.
    virtual int Attach(CVUIBasicSegmentManager* component);
    // 2 removed, 0 not attached. A detached owner leaves nothing to undo.
    virtual int Detach(CVUIBasicSegmentManager* component);

    // Records an object step in the volume object (null: the temporary object). 2, or -1
    // without a volume object.
    int UndoSave(int operation, int* object);
    // The component that recorded the last step; null: the volume object did, on its own.
    void UndoNotify(CVUIBasicSegmentManager* component);
    int GetBrushWidth() const { return m_brushWidth; }
    void SetBrushWidth(int width) { m_brushWidth = width; }

    int GetUndoOwner() const { return m_undoOwner; }
    CVUIBasicSegmentManager* GetUndoComponent() const { return m_undoComponent; }
    int GetComponentCount() const { return static_cast<int>(m_components.GetSize()); }

    // The histogram the object menu shows of the mode's objects (the temporary one, the shown
    // ones, or the index's): bins over the volume's range and one voxel's size in millimetres.
    // 2; 0 without a volume or its samples; -1 for another mode or objects without a bit.
    static int FillHistogram(CVDataUnit* unit, int mode, int index, _SEG_INFO_HISTOGRAM& record,
                             std::vector<std::int32_t>& bins);

private:
    struct Target {
        IVLayoutManager* layout = nullptr;
        CVDataUnit* unit = nullptr;
        CVVolumeObject* object = nullptr;
    };
    // The current data unit's volume object (command 8204 sent); object null when missing.
    static Target CurrentTarget();
    static int Send(CVVolumeObject* object, unsigned int id, void* value = nullptr, void* extra = nullptr);
    static int SendWaiting(CVVolumeObject* object, unsigned int id, void* value = nullptr, void* extra = nullptr);
    // A temporary-object request after its undo step; result on success, -1 without data.
    int TemporaryCommand(unsigned int undoId, unsigned int id, int result, void* value = nullptr);
    int SetCommand(unsigned int id, int first, int second, int result);
    int UndoLoad();
    CVUIBasicSegmentManager* GetActiveUIManager() const;
    int ShowHistogram(CVDataUnit* unit, int mode, int index);
    // The object bits a histogram of the mode counts; 0 for none.
    static unsigned char HistogramBits(CVVolumeObject* object, int mode, int index);

    int m_undoOwner = kOwnerNone;
    CVUIBasicSegmentManager* m_undoComponent = nullptr;
    CPtrArray m_components;
    int m_brushWidth = 20;
};

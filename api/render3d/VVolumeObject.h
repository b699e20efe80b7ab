// The renderable object of a data unit's volume: up to six segmented objects, each one bit of a
// byte-per-voxel mask (slot = bit) with a record, the eleven transfer functions that render
// them (its only child component, so ids it does not handle reach the set), the undo store of
// the mask and a display record kept for the object overlay. Outside code reaches the voxels
// in pairs: GetParam 30139 / SetParam 30139 to read, 30140 / 30140 to write.
#pragma once

#include "api/framework/VParameter.h"
#include "api/framework/VVect4D.h"
#include "api/host/CorbantExport.h"
#include "api/render3d/VRWLock.h"

#include <cstdint>
#include <memory>
#include <mutex>

class CVDataUnit;
class CVMapper;
class CVObjectInfo;
class CVObjectMaskManager;
class CVOTFParamSet;
class CVVolumeData;
template <typename T>
class CVScatteredVolume;

class CORBANT_EXPORT CVVolumeObject : public CVParameter {
public:
    using Mask = CVScatteredVolume<unsigned char>;
    static constexpr int kTransferFunctionCount = 11;
    static constexpr int kRecordCount = 8;
    static constexpr int kObjectCapacity = 6;
    enum : unsigned short { kTagBegin = 5921, kTagEnd = 5922 };

    explicit CVVolumeObject(CVDataUnit* unit);
    ~CVVolumeObject() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    int Refresh() override { return 2; }
    IVParameter* Duplicate() override { return nullptr; }
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    int SaveParam(void* node) override;
    int LoadParam(void* node) override;
    CVFunctionUnit* GetParentFU() override { return nullptr; }
    void SetParentFU(CVFunctionUnit*) override {}
    void Valid(int flag) override { m_objectValid = flag; }

    CVDataUnit* GetDataUnit() const { return m_pUnit; }
    // The data unit's volume; null without a data unit.
    virtual CVVolumeData* GetVolumeData() const;
    CVOTFParamSet* GetOTFParamSet() const { return m_pOTFSet; }

    // 1 when it ran, 0 without a volume or extent.
    int PrepareObjectMask(int force, int ghost);
    int AutoRibCageRemoval();
    int SculptObject();
    // The sculpt undo store's state: 0 nothing kept, 1 a step to undo, 2 a step undone (the
    // next exchange redoes it).
    int GetSculptUndoState() const;

private:
    struct Outcome;
    class OwnMaskManager;

    // SetParam's handlers; each fills the outcome or leaves it unhandled.
    void HandleSet(unsigned int id, std::uint64_t packed, void* value, void* extra, Outcome& out);
    bool HandleRecordSet(unsigned int id, void* value, void* extra, Outcome& out);
    bool HandleObjectSet(unsigned int id, void* value, void* extra, Outcome& out);
    bool HandleTemporarySet(unsigned int id, void* value, void* extra, Outcome& out);
    bool HandleMaskSet(unsigned int id, void* value, void* extra, Outcome& out);
    bool HandleRecordGet(unsigned int id, void* value, void* extra);
    int TakeMaskLock(unsigned int id, void* value, bool any);
    void GiveBackMaskLock(unsigned int id);
    void NotifyUnit(std::uint64_t id);
    void RefreshGPU();
    // Every object texture of the volume's GPU set := 0xFF.
    void FillObjectTextures();
    void LogEntry(int level, const wchar_t* source, const wchar_t* text) const;

    // Object operations on the mask bits (none exists without a volume).
    bool Dimensions(int& width, int& height, int& depth) const;
    int SlotOf(int position) const;
    CVObjectInfo& Record(int slot) const;
    int AddObject(int temporary);
    int DeleteObject(int position);
    int InitializeObject(int position);
    void ClearObject(unsigned char bits);
    int DuplicateObject(int position);
    int InverseObject(int position);
    int RemoveTemp();
    int GetTempIndex() const;
    int GetFirstShowIndex() const;
    int PickObjectDone(int mode);
    int RemoveTempFromShown();
    int SetOperation(unsigned int id, const int* positions);
    int MarkTemporary(int position, int flag, bool& handled);
    int Morphology(int position, int count, bool dilate);
    int ErodeObject(int position);
    int DilateObject(int position);
    int GetDefaultMorphCnt() const;
    int ObjectRename();
    void UpdateObjectInfo(int shownOnly);
    void HideAll();
    unsigned char ShownBits(bool includeTemporary) const;
    // Every voxel of slices 0 .. depth - 1 := (voxel & keep) | set, eight at a time.
    void ApplyToAllVoxels(unsigned char keep, unsigned char set);
    void MarkMaskChanged();

    // Undo.
    void SaveObjectInfo();
    void UndoObjectInfo();
    int SculptUndoRedo(unsigned int id);
    int SaveUndoPoint(void* value, void* extra);
    int RestoreUndoPoint();

    // Picking and searches.
    int PickObject(const void* request, void* viewParam, unsigned int id);
    int FindPosition(unsigned int id, double* point, void* viewParam);
    // The first-hit march and what follows it (30121, 30123, 30158); the point in NVS.
    int MarchSearch(unsigned int id, CVVect4D origin, CVVect4D direction, double t0, double t1, IVParameter* view,
                    double* point);

    // Stored forms.
    CString MakeMaskFileName() const;
    bool IsInsideMaskFolder(const CString& path) const;

    CVDataUnit* m_pUnit;
    std::unique_ptr<CVObjectInfo[]> m_pObjects;
    std::unique_ptr<CVMapper> m_pMapper;
    int m_ghost = 1;
    std::unique_ptr<Mask> m_pMask;
    CVRWLock m_maskLock;
    // The holds granted through 30139 and 30140 and not yet given back.
    std::mutex m_holdLock;
    int m_maskReadCount = 0;
    int m_maskWriteHeld = 0;
    int m_objectValid = 1;
    std::recursive_mutex m_paramLock;
    unsigned int m_previewColor = 16711680u;
    CVOTFParamSet* m_pOTFSet; // the child component, owned through the composite
    std::unique_ptr<CVObjectMaskManager> m_pMaskManager;
    int m_display[6] = {0, 0, 0, 0, 0, 0};
    void* m_displayPointer = nullptr;
    std::unique_ptr<CVObjectInfo[]> m_pSavedObjects;
    std::unique_ptr<CVMapper> m_pSavedMapper;
};

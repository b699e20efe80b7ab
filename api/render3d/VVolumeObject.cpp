/*
 * Keeps the segmented objects of one volume, with their records, slots, voxel mask and transfer
 * functions, and routes parameter changes to them. SetParam runs the handlers under m_paramLock
 * and collects their effects in an Outcome, then refreshes the GPU and notifies the data unit
 * after releasing it. Ids no handler takes go on to the base class. The mask starts in a ghost
 * form and PrepareObjectMask turns it into a full one when an edit first needs it. Reset returns
 * everything to a single object covering the volume.
 */
#include "api/render3d/VVolumeObject.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/OTFParamIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/IVEngine.h"
#include "api/render3d/VGPUManager.h"
#include "api/render3d/VHalfVolume.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObjectOutcome.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/segmentation/VMapper.h"
#include "api/render3d/VObjectInfo.h"
#include "api/render3d/VObjectMaskManager.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "gpu/GpuDevice.h"
#include "api/framework/MPRParamIds.h"

#include <cstring>

// The undo store asks the volume object for the volume, so that holders which answer a volume
// of their own are stored with it.
class CVVolumeObject::OwnMaskManager : public CVObjectMaskManager {
public:
    // The owner is held as a plain pointer; the volume object owns this manager, so the pointer
    // stays good for the manager's lifetime.
    explicit OwnMaskManager(CVVolumeObject* owner) : CVObjectMaskManager(owner->GetDataUnit()), m_owner(owner) {}
    CVVolumeData* GetVolumeData() const override { return m_owner->GetVolumeData(); }

private:
    CVVolumeObject* m_owner;
};

namespace volumeobject {

// Names the edits after which HandleSet empties the undo store. Set operations such as
// kVolObjUnion are not among them, so their undo step survives.
bool ResetsUndoStore(unsigned int id)
{
    switch (id) {
    case corbant::kVolObjClear:
    case corbant::kVolObjDuplicate:
    case corbant::kVolObjPick:
    case corbant::kVolObjAdd:
    case corbant::kVolObjDelete:
    case corbant::kVolObjDilate:
    case corbant::kVolObjErode:
    case corbant::kVolObjFill:
    case corbant::kVolObjPickB:
    case corbant::kVolObjTempRemove:
    case corbant::kVolObjTempAdd:
    case corbant::kVolObjPickC:
        return true;
    default:
        return false;
    }
}

} // namespace volumeobject

CVVolumeObject::CVVolumeObject(CVDataUnit* unit)
    : CVParameter(0), m_pUnit(unit), m_pObjects(std::make_unique<CVObjectInfo[]>(kRecordCount)),
      m_pMapper(std::make_unique<CVMapper>(kObjectCapacity)), m_pOTFSet(new CVOTFParamSet())
{
    // Inside the constructor this virtual call reaches this class's own version, even when a
    // derived class answers a different volume.
    CVVolumeData* volume = GetVolumeData();
    for (int i = 0; i < kRecordCount; ++i)
        m_pObjects[i].InitObjectInfo(volume);
    // Without a loaded volume the mapper stays empty, so there are records but no objects.
    if (volume != nullptr && volume->IsVolumeLoaded() != 0) {
        const int slot = m_pMapper->AddNew();
        m_pObjects[slot].m_nShow = 1;
    }
    for (int kind = 0; kind < kTransferFunctionCount; ++kind)
        m_pOTFSet->AddComponent(new CVOTFParam(kind));
    AddComponent(m_pOTFSet);
    m_pMaskManager = std::make_unique<OwnMaskManager>(this);
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full types.
CVVolumeObject::~CVVolumeObject() = default;

CVVolumeData* CVVolumeObject::GetVolumeData() const
{
    return m_pUnit != nullptr ? m_pUnit->GetVolumeData() : nullptr;
}

void CVVolumeObject::LogEntry(int level, const wchar_t* source, const wchar_t* text) const
{
    if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
        log->WriteLog(level, 2, L"Velorna_API", source, text);
}

void CVVolumeObject::NotifyUnit(std::uint64_t id)
{
    if (m_pUnit != nullptr)
        static_cast<CVSubject*>(m_pUnit)->Notify(id);
}

// Does nothing when the viewer has no GPU manager or has one of another class, since the cast then
// gives null.
void CVVolumeObject::RefreshGPU()
{
    if (auto* gpu = dynamic_cast<CVGPUManager*>(GetViewerObject<IVGPUManager>(corbant::kViewerGPUManager)))
        gpu->SetObjectVolume(this);
}

// False also for a volume with a zero extent, so callers can rely on all three sizes being
// positive after true.
bool CVVolumeObject::Dimensions(int& width, int& height, int& depth) const
{
    CVVolumeData* volume = GetVolumeData();
    if (volume == nullptr)
        return false;
    volume->GetVolumeDimension(width, height, depth);
    return width > 0 && height > 0 && depth > 0;
}

// A position is an object's place in the mapper's order; a slot is its record index and mask bit.
// Callers treat a negative slot as no such object.
int CVVolumeObject::SlotOf(int position) const
{
    return m_pMapper->GetAt(position);
}

// The index is not checked, so the slot must be from 0 to kRecordCount - 1.
CVObjectInfo& CVVolumeObject::Record(int slot) const
{
    return m_pObjects[slot];
}

void CVVolumeObject::MarkMaskChanged()
{
    if (m_pMask != nullptr)
        m_pMask->SetModified(1);
}

// A full mask is kept as it is unless force or ghost asks for a new one. A ghost mask does not
// satisfy a call with both arguments 0, so the first edit replaces it with a full mask in which
// every voxel belongs to every slot.
int CVVolumeObject::PrepareObjectMask(int force, int ghost)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(width, height, depth))
        return 0;
    if (force == 0 && m_ghost == 0 && ghost == 0 && m_pMask != nullptr)
        return 1;
    m_ghost = ghost;
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr)
        return 0;
    if (force == 0 && ghost == 0) {
        // The renderers of this volume must not read the mask while it is rebuilt.
        for (const wchar_t* name : {L"VR", L"MIP", L"MPR"}) {
            CVFunctionUnit* unit = layout->FindFUOfData(m_pUnit, name);
            IVEngine* engine = unit != nullptr && unit->IsShowFU() != 0 ? unit->GetEngine(0) : nullptr;
            if (engine != nullptr) {
                engine->Stop();
                engine->Start();
            }
        }
    }
    m_maskLock.LockWrite(INFINITE);
    // The modified flag is carried across Create, so that building the mask does not by itself
    // count as an edit or hide an earlier one.
    const int modified = m_pMask != nullptr ? m_pMask->IsModified() : 0;
    if (m_pMask == nullptr)
        m_pMask = std::make_unique<Mask>();
    const int made = m_pMask->Create(width, height, depth + 2, m_ghost);
    if (made != 0 && m_ghost != 0) {
        std::memset(m_pMask->GetSlice(0), 0xFF, m_pMask->GetSliceBytes());
        ZeltoTraceEx(L"\nPrepare volume object : Ghost");
    } else if (made != 0) {
        // The two extra slices stay empty: at depth 100, slices 0 to 99 are filled with 0xFF and
        // slices 100 and 101 with 0.
        for (int z = 0; z < depth + 2; ++z)
            std::memset(m_pMask->GetSlice(z), z < depth ? 0xFF : 0, m_pMask->GetSliceBytes());
        ZeltoTraceEx(L"\nPrepare volume object : Full volume");
    }
    m_pMask->SetModified(modified);
    // After a failed Create no mask remains, so the next call tries again.
    if (made == 0)
        m_pMask.reset();
    m_maskLock.UnlockWrite(INFINITE);
    FillObjectTextures();
    return made != 0 ? 1 : 0;
}

void CVVolumeObject::FillObjectTextures()
{
    auto* gpu = dynamic_cast<CVGPUManager*>(GetViewerObject<IVGPUManager>(corbant::kViewerGPUManager));
    CVVolumeData* volume = GetVolumeData();
    CVDataSeriesInfo* series = volume != nullptr ? volume->GetSeries() : nullptr;
    CVHalfVolume* set =
        gpu != nullptr && series != nullptr ? gpu->GetSubVolumeInfo(series->GetSeriesUID(0, -1)) : nullptr;
    // A missing manager, series or texture set leaves set null and the loop does not run. Slots
    // without a texture, or whose texture cannot be locked, are passed over.
    for (int slot = 0; set != nullptr && slot < set->GetSlotCount(); ++slot) {
        gpu::GpuVolumeTexture* texture = set->GetObjectTexture(slot);
        gpu::GpuLockedBox box;
        if (texture == nullptr || !texture->LockBox(box))
            continue;
        // Rows are filled one by one because the pitches may exceed the width. With a row pitch of
        // 512 and a slice pitch of 131072, row 3 of slice 2 starts at byte 262144 + 1536 = 263680.
        for (int z = 0; z < texture->Depth(); ++z)
            for (int y = 0; y < texture->Height(); ++y)
                std::memset(static_cast<unsigned char*>(box.bits) + static_cast<size_t>(z) * box.slicePitch +
                                static_cast<size_t>(y) * box.rowPitch,
                            0xFF, static_cast<size_t>(texture->Width()));
        texture->UnlockBox();
    }
}

// Gives -1 without a volume and 2 otherwise. Flag 0 leaves out the closing notice and flag 2 adds
// the rib cage step before it.
int CVVolumeObject::Reset(int flag)
{
    CVVolumeData* volume = GetVolumeData();
    if (volume == nullptr)
        return -1;
    std::uint64_t changed = 0;
    {
        std::lock_guard<std::recursive_mutex> hold(m_paramLock);
        PrepareObjectMask(1, 1);
        if (m_pMask != nullptr)
            m_pMask->SetModified(0);
        m_pObjects = std::make_unique<CVObjectInfo[]>(kRecordCount);
        m_pMapper->RemoveAll();
        if (volume->IsVolumeLoaded() != 0) {
            int width = 0, height = 0, depth = 0;
            volume->GetVolumeDimension(width, height, depth);
            const int slot = m_pMapper->AddNew();
            m_pObjects[slot].m_nShow = 1;
            // The fresh mask has every bit set, so the object's count is the whole volume: 512 x
            // 512 x 300 gives 78643200 voxels.
            m_pObjects[slot].m_nVolume = width * height * depth;
            NotifyUnit(corbant::kVolObjVolumeLoaded);
        }
        m_pOTFSet->Reset(flag);
    }
    // Sent between the two locked parts, so that listeners do not run under the lock taken here.
    SetParam(corbant::kOTFSetNotify, nullptr, nullptr);
    {
        std::lock_guard<std::recursive_mutex> hold(m_paramLock);
        // m_holdLock is taken inside m_paramLock; code that needs both must keep this order or two
        // threads can block each other.
        const std::lock_guard<std::mutex> count(m_holdLock);
        m_maskReadCount = 0;
        m_pMaskManager->RemoveAll();
        std::fill(m_display, m_display + 6, 0);
        m_displayPointer = nullptr;
        changed = corbant::kVolObjCount;
    }
    if (flag == 0)
        return 2;
    if (flag == 2)
        AutoRibCageRemoval();
    NotifyUnit(changed);
    return 2;
}

int CVVolumeObject::AutoRibCageRemoval()
{
    auto* gpu = dynamic_cast<CVGPUManager*>(GetViewerObject<IVGPUManager>(corbant::kViewerGPUManager));
    auto* states = GetViewerObject<IVParameter>(corbant::kViewerStateVariablesManager);
    if (m_pUnit == nullptr || m_pUnit->IsDedicatedCVA() == 0 || gpu == nullptr || states == nullptr)
        return 0;
    std::uint64_t removal = CVParamIDGen::GenID(L"BASIC", 0, corbant::kMPRRibCageRemoval, 0);
    // The value passed is the address of a local id, so it can be read only during this call.
    states->SetParam(CVParamIDGen::GenID(L"BASIC", 0, corbant::kMPREngine, 0), &removal, nullptr);
    gpu->SetObjectVolume(this);
    return 1;
}

int CVVolumeObject::SetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int own = CVParamIDGen::FetchID(id);
    // Holds are given back without taking m_paramLock. A thread rebuilding the mask may own that
    // lock while it waits for these holds to end, and taking it here would block both.
    if (own == corbant::kVolObjMaskRead || own == corbant::kVolObjMaskWrite) {
        GiveBackMaskLock(own);
        if (m_objectValid != 0)
            NotifyUnit(id);
        return m_objectValid != 0 ? 2 : 0;
    }
    Outcome out;
    {
        std::lock_guard<std::recursive_mutex> hold(m_paramLock);
        HandleSet(CVParamIDGen::FetchID(id), id, value, extra, out);
    }
    if (out.gpu)
        RefreshGPU();
    // An object marked not valid still carries out the change, but answers 0 and sends no notice.
    if (out.handled) {
        if (m_objectValid != 0 && out.result == 2 && out.notify)
            NotifyUnit(out.changed);
        return m_objectValid != 0 ? out.result : 0;
    }
    const int result = CVParameter::SetParam(id, value, extra);
    if (result == 2)
        NotifyUnit(CVParamIDGen::FetchID(id));
    return result;
}

void CVVolumeObject::HandleSet(unsigned int id, std::uint64_t packed, void* value, void* extra, Outcome& out)
{
    // The first handler to return true ends the chain. The last one's return value is not needed,
    // because out.handled carries the answer.
    if (!HandleRecordSet(id, value, extra, out) && !HandleObjectSet(id, value, extra, out) &&
        !HandleTemporarySet(id, value, extra, out))
        HandleMaskSet(id, value, extra, out);
    // Showing one object alone is announced as a change of kVolObjShown; other ids are announced
    // in their packed form.
    if (out.handled && out.result == 2)
        out.changed = id == corbant::kVolObjShowOnly ? corbant::kVolObjShown : packed;
    // A handled edit empties the store even when its result is a failure, and duplication does so
    // even when left unhandled.
    if (volumeobject::ResetsUndoStore(id) && (out.handled || id == corbant::kVolObjDuplicate))
        m_pMaskManager->RemoveAll();
}

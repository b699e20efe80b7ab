// Sculpt undo (a whole copy of the mask, exchanged) and operation undo (the records, the mapper
// and one object's bit in bit 7). Both wait for the mask lock without the parameter lock.
#include "api/render3d/VVolumeObject.h"

#include "api/render3d/VObjectInfo.h"
#include "api/render3d/VObjectMaskManager.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObjectOutcome.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/segmentation/VMapper.h"

#include <algorithm>
#include <utility>

// Keeps one step: a second call overwrites the first. The mapper copy is allocated once and
// reused.
void CVVolumeObject::SaveObjectInfo()
{
    m_pSavedObjects = std::make_unique<CVObjectInfo[]>(kRecordCount);
    std::copy(m_pObjects.get(), m_pObjects.get() + kRecordCount, m_pSavedObjects.get());
    if (m_pSavedMapper == nullptr)
        m_pSavedMapper = std::make_unique<CVMapper>(kObjectCapacity);
    m_pMapper->CopyTo(m_pSavedMapper.get());
}

// Before the first SaveObjectInfo there is nothing to exchange and nothing changes. The records
// trade places with the saved ones, while the saved mapper becomes a copy of the restored one.
void CVVolumeObject::UndoObjectInfo()
{
    if (m_pSavedObjects != nullptr)
        std::swap(m_pObjects, m_pSavedObjects);
    if (m_pSavedMapper != nullptr) {
        std::swap(m_pMapper, m_pSavedMapper);
        m_pMapper->CopyTo(m_pSavedMapper.get());
    }
}

// The caller must hold m_paramLock exactly once. The mutex is recursive, so the single unlock
// below would not release a deeper hold.
int CVVolumeObject::SculptObject()
{
    PrepareObjectMask(0, 0);
    if (m_pMask == nullptr)
        return 2;
    // Waiting with this lock held could deadlock with a thread that has the mask lock and wants
    // this one. Guarded members may change until it is taken again.
    m_paramLock.unlock();
    m_maskLock.LockWrite(INFINITE);
    m_pMaskManager->SaveSculptUndo(m_pMask.get());
    m_maskLock.UnlockWrite(INFINITE);
    m_paramLock.lock();
    return 2;
}

int CVVolumeObject::GetSculptUndoState() const
{
    return m_pMaskManager != nullptr ? m_pMaskManager->GetSculptState() : 0;
}

int CVVolumeObject::SculptUndoRedo(unsigned int id)
{
    // Any id other than the undo one means redo.
    const bool undo = id == corbant::kVolObjSculptUndo;
    LogEntry(3, L"CVVolumeObject", undo ? L"SetParam MV_SCULPT_UNDO Start" : L"SetParam MV_SCULPT_REDO Start");
    int done = 0;
    if (m_pMask != nullptr) {
        m_paramLock.unlock();
        m_maskLock.LockWrite(INFINITE);
        done = undo ? m_pMaskManager->UndoSculpt(m_pMask.get()) : m_pMaskManager->RedoSculpt(m_pMask.get());
        m_maskLock.UnlockWrite(INFINITE);
        m_paramLock.lock();
    }
    LogEntry(3, L"CVVolumeObject", undo ? L"SetParam MV_SCULPT_UNDO End" : L"SetParam MV_SCULPT_REDO End");
    // Zero means that the mask was not changed, so there is nothing to mark or recompute.
    if (done != 0) {
        MarkMaskChanged();
        UpdateObjectInfo(0);
    }
    return done;
}

int CVVolumeObject::SaveUndoPoint(void* value, void* extra)
{
    CVVolumeData* volume = GetVolumeData();
    if (volume == nullptr)
        return 0;
    // The slot is worked out while the parameter lock is still held; without extra it is that of
    // the temporary object.
    const int slot = extra != nullptr ? SlotOf(volumeobject::IntArg(extra, -1)) : SlotOf(GetTempIndex());
    const int operation = volumeobject::IntArg(value, 0);
    m_paramLock.unlock();
    if (m_pMask != nullptr) {
        m_maskLock.LockRead(INFINITE);
        m_pMaskManager->SaveOperationUndo(m_pMask.get(), operation, slot, volume->GetVolumeID());
        m_maskLock.UnlockRead(INFINITE);
    }
    m_paramLock.lock();
    SaveObjectInfo();
    return 1;
}

// Records and mapper come back first, even when a missing volume then makes this return 0.
// UpdateObjectInfo therefore runs on the restored records and the restored mask bit.
int CVVolumeObject::RestoreUndoPoint()
{
    UndoObjectInfo();
    CVVolumeData* volume = GetVolumeData();
    if (volume == nullptr)
        return 0;
    if (m_pMask != nullptr) {
        m_paramLock.unlock();
        m_maskLock.LockWrite(INFINITE);
        const int done = m_pMaskManager->UndoOperation(m_pMask.get(), volume->GetVolumeID());
        m_maskLock.UnlockWrite(INFINITE);
        m_paramLock.lock();
        if (done != 0) {
            MarkMaskChanged();
            UpdateObjectInfo(0);
        }
    }
    return 2;
}

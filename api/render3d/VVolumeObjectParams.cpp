// The parameter ids of the volume object: records, display, object operations and the mask.
#include "api/render3d/VVolumeObject.h"

#include "api/framework/VParamIDGen.h"
#include "api/render3d/VObjectInfo.h"
#include "api/render3d/VObjectMaskManager.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObjectOutcome.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/segmentation/VMapper.h"

#include <algorithm>

using volumeobject::IntArg;

// Answers the volume object's parameter ids: four Set handlers sort the ids by subject, and
// GetParam serves the reads. A Set handler returns true when it has settled the id and written the
// outcome, false when the id is not its own or is left to its caller. Callers name an object by
// its position in the mapper; SlotOf turns that into the slot that indexes its record and its bit
// in masks, negative when there is none. Result 2 means done and carries the id to notify, -1
// means refused. GetParam holds the parameter lock over record reads but drops it before waiting
// for the mask.
bool CVVolumeObject::HandleRecordSet(unsigned int id, void* value, void* extra, Outcome& out)
{
    const int position = IntArg(extra, -1);
    const int slot = SlotOf(position);
    switch (id) {
    case corbant::kVolObjProtected:
        if (slot < 0)
            return out.Done(-1, 0), true;
        // A temporary object keeps its protection flag as it is, yet the call still ends with 2
        // and is notified.
        if (Record(slot).m_nTemporary == 0)
            Record(slot).m_nProtected = IntArg(value, 0);
        return out.Done(2, id), true;
    case corbant::kVolObjShown: {
        if (slot < 0)
            return out.Done(-1, 0), true;
        const int show = IntArg(value, 0);
        // Hiding is passed up unless another permanent object stays shown. With positions 0 and 1
        // shown and 1 temporary, hiding 0 finds no other, changes nothing and returns false.
        if (show == 0) {
            bool other = false;
            for (int p = 0; p < m_pMapper->GetCount(); ++p)
                other = other || (p != position && Record(SlotOf(p)).m_nShow != 0 && Record(SlotOf(p)).m_nTemporary == 0);
            if (!other)
                return false;
        }
        Record(slot).m_nShow = show;
        return out.Done(2, id), true;
    }
    case corbant::kVolObjShownBits: {
        // Bits are numbered by slot, not position: 5 shows slots 0 and 2 and hides the rest. A
        // null value counts as 0 and hides all objects, without the check that kVolObjShown makes.
        const unsigned char bits = value != nullptr ? *static_cast<unsigned char*>(value) : 0;
        for (int p = 0; p < m_pMapper->GetCount(); ++p)
            Record(SlotOf(p)).m_nShow = (bits >> SlotOf(p)) & 1;
        return out.Done(2, id), true;
    }
    case corbant::kVolObjValid:
        m_objectValid = IntArg(value, m_objectValid);
        return out.Done(2, id), true;
    case corbant::kVolObjNoticeA: case corbant::kVolObjNoticeB: case corbant::kVolObjNoticeC:
        return out.Done(2, id), true;
    case corbant::kVolObjRefused:
        return out.Done(-1, 0), true;
    case corbant::kVolObjPreviewColour:
        m_previewColor = value != nullptr ? *static_cast<unsigned int*>(value) : m_previewColor;
        return out.Done(2, id), true;
    case corbant::kVolObjExists:
        // Done drops the id for a result other than 2, so a missing object gives -1 and no id to
        // notify.
        return out.Done(slot >= 0 ? 2 : -1, id), true;
    case corbant::kVolObjName:
        if (slot >= 0 && value != nullptr)
            Record(slot).SetName(*static_cast<CString*>(value));
        return out.Done(2, id), true;
    case corbant::kVolObjRename:
        if (ObjectRename() == 0)
            return false;
        return out.Done(2, id), true;
    case corbant::kVolObjDisplay:
        // Both arguments are needed to store the six numbers and the pointer. If either is null
        // the pointer is cleared while the six numbers keep their last values.
        if (value != nullptr && extra != nullptr) {
            std::copy(static_cast<int*>(value), static_cast<int*>(value) + 6, m_display);
            m_displayPointer = *static_cast<void**>(extra);
        } else {
            m_displayPointer = nullptr;
        }
        return out.Done(2, id), true;
    case corbant::kVolObjShowOnly: {
        // A null value changes no flag but still ends with 2, so it serves as a plain
        // notification.
        if (value == nullptr)
            return out.Done(2, id), true;
        // Here the position comes through value, not extra. It is checked before the loop hides
        // anything, so a bad position leaves the shown flags as they were.
        const int chosen = SlotOf(IntArg(value, -1));
        if (chosen < 0)
            return out.Done(-1, 0), true;
        // Temporary objects are skipped and keep their own shown flag beside the chosen object.
        for (int p = 0; p < m_pMapper->GetCount(); ++p)
            if (Record(SlotOf(p)).m_nTemporary == 0)
                Record(SlotOf(p)).m_nShow = 0;
        Record(chosen).m_nShow = 1;
        return out.Done(2, id), true;
    }
    default:
        return false;
    }
}

// Runs the operations on whole objects and turns their negative returns into -1 and the rest
// mostly into 2. For some ids it also asks for the GPU textures to be refreshed, a request that
// stays in the outcome even when the handler then returns false.
bool CVVolumeObject::HandleObjectSet(unsigned int id, void* value, void* extra, Outcome& out)
{
    switch (id) {
    case corbant::kVolObjClear:
        // An extra that points to 0 turns the clear into a quiet no-op: result 0, no id and no
        // notification. A null extra does not count as 0 and lets the clear run.
        if (extra != nullptr && IntArg(extra, 1) == 0) {
            out.Done(0, 0);
            out.notify = false;
            return true;
        }
        ClearObject(value != nullptr ? *static_cast<unsigned char*>(value) : 0);
        return out.Done(2, id), true;
    case corbant::kVolObjDuplicate: {
        const int slot = DuplicateObject(IntArg(value, -1));
        out.gpu = slot >= 0;
        // The copy is already made here; an extra of 0 merely leaves the result to the caller,
        // with the GPU request already set.
        if (extra != nullptr && IntArg(extra, 1) == 0)
            return false;
        return out.Done(slot >= 0 ? 2 : -1, id), true;
    }
    case corbant::kVolObjPick: case corbant::kVolObjPickB: case corbant::kVolObjPickC:
        // PickObject gives a negative number for a request it refuses and 0 when nothing was
        // found, so an empty pick still ends with 2.
        return out.Done(PickObject(value, extra, id) < 0 ? -1 : 2, id), true;
    case corbant::kVolObjAdd: {
        const int slot = AddObject(0);
        // The caller receives the slot, not the position, and receives the negative number too
        // when no object could be added.
        if (value != nullptr)
            *static_cast<int*>(value) = slot;
        return out.Done(slot >= 0 ? 2 : -1, id), true;
    }
    case corbant::kVolObjDelete: {
        // The temporary object goes along with a deleted one, but after a failed deletion it
        // stays.
        const int slot = DeleteObject(IntArg(value, -1));
        if (slot >= 0)
            RemoveTemp();
        return out.Done(slot >= 0 ? 2 : -1, id), true;
    }
    case corbant::kVolObjDilate: case corbant::kVolObjErode: {
        // The repeat count defaults to 1 when extra is null. A count of 0 or less is refused
        // before Morphology is called, so the mask is not touched.
        const int count = extra != nullptr ? IntArg(extra, 1) : 1;
        const int done = count < 1 ? -1 : Morphology(IntArg(value, -1), count, id == corbant::kVolObjDilate);
        out.gpu = done >= 0;
        return out.Done(done >= 0 ? 2 : -1, id), true;
    }
    case corbant::kVolObjSculptSave:
        return out.Done(SculptObject(), id), true;
    case corbant::kVolObjFill:
        return out.Done(InitializeObject(IntArg(value, -1)) >= 0 ? 2 : -1, id), true;
    case corbant::kVolObjReset:
        Reset(0);
        return out.Done(2, id), true;
    case corbant::kVolObjUnion: case corbant::kVolObjIntersection:
    case corbant::kVolObjExclusiveOr: case corbant::kVolObjDifference: {
        out.gpu = true;
        if (value == nullptr)
            return out.Done(-1, 0), true;
        return out.Done(SetOperation(id, static_cast<const int*>(value)) < 0 ? -1 : 2, id), true;
    }
    case corbant::kVolObjInvert:
        return out.Done(InverseObject(IntArg(value, -1)) >= 0 ? 2 : -1, id), true;
    default:
        return false;
    }
}

// Works on the one temporary object, looked up once before the switch. temp is a position, not a
// slot, and is negative when there is no temporary object; it must not be used again after a call
// that removes or accepts the object.
bool CVVolumeObject::HandleTemporarySet(unsigned int id, void* value, void* extra, Outcome& out)
{
    const int temp = GetTempIndex();
    switch (id) {
    case corbant::kVolObjTempAccept: {
        out.gpu = true;
        if (temp < 0)
            return out.Done(-1, 0), true;
        // Mode defaults to 1. With mode 0 the pick is finished all the same, but false is
        // returned, so the id and result are not recorded here, though the GPU request is.
        const int mode = IntArg(value, 1);
        PickObjectDone(mode);
        if (mode == 0)
            return false;
        return out.Done(2, id), true;
    }
    case corbant::kVolObjTempRemove:
        return out.Done(RemoveTemp() > 0 ? 2 : -1, id), true;
    case corbant::kVolObjTemporary: {
        if (extra == nullptr)
            return out.Done(-1, 0), true;
        // MarkTemporary may clear handled; its result is then dropped and the id goes back to the
        // caller undecided.
        bool handled = true;
        const int result = MarkTemporary(IntArg(extra, -1), IntArg(value, 0), handled);
        if (!handled)
            return false;
        return out.Done(result, id), true;
    }
    case corbant::kVolObjTempAdd: {
        const int slot = AddObject(1);
        out.Done(slot >= 0 ? 2 : -1, id);
        // Done is called first and notify cleared after it: the id is recorded on success but no
        // notification is to go out for it.
        out.notify = false;
        return true;
    }
    case corbant::kVolObjTempCut:
        if (temp < 0)
            return out.Done(-1, 0), true;
        // The order matters: the temporary object must still exist while it is taken out of the
        // shown ones, and is removed after that.
        RemoveTempFromShown();
        RemoveTemp();
        return out.Done(2, id), true;
    case corbant::kVolObjTempInvert:
        // The test on temp comes first, so InverseObject is not called with a negative position.
        // After a good inversion the object is accepted in mode 1, the default of
        // kVolObjTempAccept.
        if (temp < 0 || InverseObject(temp) < 0)
            return out.Done(-1, 0), true;
        PickObjectDone(1);
        return out.Done(2, id), true;
    case corbant::kVolObjTempDilate: case corbant::kVolObjTempErode: {
        const int count = GetDefaultMorphCnt();
        // The conditional covers both tests: no temporary object or a count below 1 gives -1
        // without calling Morphology. Any failure, including these two, then empties the mask
        // manager.
        const int done = temp < 0 || count < 1 ? -1 : Morphology(temp, count, id == corbant::kVolObjTempDilate);
        if (done < 0)
            m_pMaskManager->RemoveAll();
        return out.Done(done >= 0 ? 2 : -1, id), true;
    }
    case corbant::kVolObjTempInvertOnly:
        return out.Done(temp >= 0 && InverseObject(temp) >= 0 ? 2 : -1, id), true;
    case corbant::kVolObjTempDuplicate:
        if (temp < 0 || DuplicateObject(temp) < 0)
            return out.Done(-1, 0), true;
        PickObjectDone(1);
        return out.Done(2, id), true;
    default:
        return false;
    }
}

// Handles the end of a sculpting step, undo and redo. Several branches return false on purpose, so
// that the caller goes on with the id after the work here is done or found not to apply.
bool CVVolumeObject::HandleMaskSet(unsigned int id, void* value, void* extra, Outcome& out)
{
    switch (id) {
    case corbant::kVolObjSculptStepEnded:
        if (extra != nullptr && IntArg(extra, 1) == 0)
            return false;
        out.gpu = true;
        return out.Done(2, id), true;
    case corbant::kVolObjSculptUndo: case corbant::kVolObjSculptRedo:
        if (SculptUndoRedo(id) == 0)
            return false;
        out.gpu = true;
        return out.Done(2, id), true;
    case corbant::kVolObjUndo:
        return out.Done(RestoreUndoPoint(), id), true;
    case corbant::kVolObjSaveUndoPoint:
        // A return of 0 ends the id here with result 0 and nothing to notify. Any other return
        // passes the id on to the caller.
        if (SaveUndoPoint(value, extra) == 0)
            return out.Done(0, 0), true;
        return false;
    default:
        return false;
    }
}

// Tries the mask locks, then the ray searches, then the records; what none of them answers goes to
// CVParameter after this call's hold on the lock has ended. The lock is recursive because a ray
// search calls GetParam again on the same object. A ray search that returns 0 also ends up in
// CVParameter, by then possibly with its point overwritten.
int CVVolumeObject::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int own = CVParamIDGen::FetchID(id);
    {
        std::unique_lock<std::recursive_mutex> hold(m_paramLock);
        if (own == corbant::kVolObjMaskRead || own == corbant::kVolObjMaskWrite) {
            // A writer has the mask prepared first and marked as modified before it gets it. A
            // reader does neither, and may therefore be given null.
            if (own == corbant::kVolObjMaskWrite && PrepareObjectMask(0, 0) != 0 && m_pMask != nullptr)
                m_pMask->SetModified(1);
            const bool any = m_pMask != nullptr;
            // Whether a mask exists is read under the lock, then the lock is released before the
            // wait. Keeping it would let this thread block a holder that needs the parameter lock
            // before it can give the mask back.
            hold.unlock();
            return TakeMaskLock(own, value, any);
        }
        if (own == corbant::kVolObjRayPointA || own == corbant::kVolObjRayPointB || own == corbant::kVolObjRayPointC ||
            own == corbant::kVolObjRayPointD) {
            const int found = FindPosition(own, static_cast<double*>(value), extra);
            if (found != 0)
                return found;
        } else if (HandleRecordGet(own, value, extra)) {
            return 2;
        }
    }
    return CVParameter::GetParam(id, value, extra);
}

// Taken without the parameter lock: the holder gives the mask back through SetParam while
// another thread may hold the parameter lock waiting for the mask (a rebuild of the mask, an
// undo), so neither the taking nor the giving back may wait for that lock once the mask is held.
int CVVolumeObject::TakeMaskLock(unsigned int id, void* value, bool any)
{
    // The flag any may be out of date by the time the lock is granted, so the pointer is read
    // again under it. If the mask has gone, the lock is released at once and the caller gets null,
    // still with result 2: callers must test the pointer.
    Mask* mask = nullptr;
    if (any) {
        if (id == corbant::kVolObjMaskRead)
            m_maskLock.LockRead(INFINITE);
        else
            m_maskLock.LockWrite(INFINITE);
        // The mask is made and dropped only under its write lock: stable while it is held.
        mask = m_pMask.get();
        if (mask == nullptr) {
            if (id == corbant::kVolObjMaskRead)
                m_maskLock.UnlockRead(INFINITE);
            else
                m_maskLock.UnlockWrite(INFINITE);
        } else {
            // m_holdLock is taken after the mask lock has been granted, not before. A thread
            // waiting for the mask with m_holdLock held would stop the holder from giving it back.
            const std::lock_guard<std::mutex> count(m_holdLock);
            ++(id == corbant::kVolObjMaskRead ? m_maskReadCount : m_maskWriteHeld);
        }
    }
    if (value != nullptr)
        *static_cast<Mask**>(value) = mask;
    return 2;
}

// Undoes one successful TakeMaskLock of the same kind. The count makes a surplus call harmless to
// the lock: at 0 it returns without unlocking, for instance after a read that was answered with
// null and so was not counted.
void CVVolumeObject::GiveBackMaskLock(unsigned int id)
{
    const std::lock_guard<std::mutex> count(m_holdLock);
    int& held = id == corbant::kVolObjMaskRead ? m_maskReadCount : m_maskWriteHeld;
    if (held <= 0)
        return;
    --held;
    if (id == corbant::kVolObjMaskRead)
        m_maskLock.UnlockRead(INFINITE);
    else
        m_maskLock.UnlockWrite(INFINITE);
}

// Writes the answer for a record or display id and returns true even where no object matches;
// depending on the id, value then holds a default or is left untouched, so callers should preset
// it.
bool CVVolumeObject::HandleRecordGet(unsigned int id, void* value, void* extra)
{
    const int position = IntArg(extra, -1);
    const int slot = SlotOf(position);
    // A caller that gives no place for the answer gets nothing written.
    alignas(8) unsigned char scratch[64];
    // The two name ids are left out because they treat value as a CString, which raw bytes are
    // not; they test for null themselves.
    if (value == nullptr && id != corbant::kVolObjName && id != corbant::kVolObjFindName)
        value = scratch;
    switch (id) {
    case corbant::kVolObjOTFSet:
        *static_cast<CVOTFParamSet**>(value) = m_pOTFSet;
        return true;
    case corbant::kVolObjCount:
        *static_cast<int*>(value) = m_pMapper->GetCount();
        return true;
    case corbant::kVolObjProtected:
        if (slot >= 0)
            *static_cast<int*>(value) = Record(slot).m_nProtected;
        return true;
    case corbant::kVolObjProtectedBits: case corbant::kVolObjShownBits: {
        unsigned char bits = 0;
        for (int p = 0; p < m_pMapper->GetCount(); ++p) {
            const CVObjectInfo& r = Record(SlotOf(p));
            // Temporary objects count among the protected bits but not among the shown ones.
            // Protected slots 1 and 3 give 2 + 8 = 10.
            if (id == corbant::kVolObjProtectedBits ? r.m_nProtected != 0 : r.m_nShow != 0 && r.m_nTemporary == 0)
                bits = static_cast<unsigned char>(bits | (1u << SlotOf(p)));
        }
        *static_cast<unsigned char*>(value) = bits;
        return true;
    }
    case corbant::kVolObjShown:
        *static_cast<int*>(value) = slot >= 0 ? Record(slot).m_nShow : 0;
        return true;
    case corbant::kVolObjSlot:
        *static_cast<int*>(value) = slot;
        return true;
    case corbant::kVolObjVolumeCc: {
        CVVolumeData* volume = GetVolumeData();
        double cc = 0.0;
        if (slot >= 0 && volume != nullptr) {
            // The count is of the slices' voxels: a column's width by a row's height by the
            // slice interval (the pixel spacing times the slice-to-pixel spacing ratio).
            const double spacing = volume->GetPixelSpace();
            // The factor 0.001 turns cubic millimetres into cubic centimetres. For 1000 voxels,
            // pixel and row spacing 0.5 and ratio 2: 1000 * 0.5 * 0.5 * 0.5 * 2 * 0.001 = 0.25.
            // Without an object or volume the answer is 0.
            cc = Record(slot).m_nVolume * spacing * volume->GetRowSpace() * spacing * volume->GetRatioZ() * 0.001;
        }
        *static_cast<double*>(value) = cc;
        return true;
    }
    case corbant::kVolObjAlwaysZero:
        *static_cast<double*>(value) = 0.0;
        return true;
    case corbant::kVolObjBoundingBox:
        if (slot >= 0)
            Record(slot).GetBoundingBox(static_cast<int*>(value));
        return true;
    case corbant::kVolObjValid:
        *static_cast<int*>(value) = m_objectValid;
        return true;
    case corbant::kVolObjTemporary:
        // Position -1, which a null extra also gives, asks whether there is a temporary object at
        // all; another position asks about that object alone.
        if (position == -1) {
            *static_cast<int*>(value) = GetTempIndex() >= 0 ? 1 : 0;
        } else if (slot >= 0) {
            *static_cast<int*>(value) = Record(slot).m_nTemporary;
        }
        return true;
    case corbant::kVolObjPreviewColour:
        *static_cast<unsigned int*>(value) = m_previewColor;
        return true;
    case corbant::kVolObjTempPosition:
        *static_cast<int*>(value) = GetTempIndex();
        return true;
    case corbant::kVolObjTempBoundingBox: {
        const int temp = GetTempIndex();
        int* box = static_cast<int*>(value);
        if (temp >= 0)
            Record(SlotOf(temp)).GetBoundingBox(box);
        else
            std::fill(box, box + 6, -1);
        return true;
    }
    case corbant::kVolObjName: {
        if (value == nullptr || extra == nullptr)
            return true;
        CString name;
        if (slot >= 0) {
            name = Record(slot).GetName();
            // The placeholder name is replaced in the answer alone, the record keeps it. Position
            // 0 reads as Object1, so the shown name moves with the position. A missing object
            // gives an empty name.
            if (name == L"!nameless!")
                name.Format(L"Object%d", position + 1);
        }
        *static_cast<CString*>(value) = name;
        return true;
    }
    case corbant::kVolObjDisplay:
        std::copy(m_display, m_display + 6, static_cast<int*>(value));
        if (extra != nullptr)
            *static_cast<void**>(extra) = m_displayPointer;
        return true;
    case corbant::kVolObjFindName: {
        int found = -1;
        // Here value is the name to look for and extra receives the position. The first match wins
        // among equal names, and -1 means none. Stored names are compared, so the made-up Object1
        // of a nameless object is not found.
        for (int p = 0; p < m_pMapper->GetCount() && found < 0 && value != nullptr; ++p)
            if (Record(SlotOf(p)).GetName() == *static_cast<CString*>(value))
                found = p;
        if (extra != nullptr)
            *static_cast<int*>(extra) = found;
        return true;
    }
    default:
        return false;
    }
}

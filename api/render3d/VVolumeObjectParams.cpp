// The parameter ids of the volume object: records, display, object operations and the mask.
#include "api/render3d/VVolumeObject.h"

#include "api/framework/VParamIDGen.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObjectOutcome.h"
#include "api/segmentation/VMapper.h"
#include "api/segmentation/VObjectInfo.h"
#include "api/segmentation/VObjectMaskManager.h"

#include <algorithm>

using volumeobject::IntArg;

bool CVVolumeObject::HandleRecordSet(unsigned int id, void* value, void* extra, Outcome& out)
{
    const int position = IntArg(extra, -1);
    const int slot = SlotOf(position);
    switch (id) {
    case 30101:
        if (slot < 0)
            return out.Done(-1, 0), true;
        if (Record(slot).m_nTemporary == 0)
            Record(slot).m_nProtected = IntArg(value, 0);
        return out.Done(2, id), true;
    case 30103: {
        if (slot < 0)
            return out.Done(-1, 0), true;
        const int show = IntArg(value, 0);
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
    case 30104: {
        const unsigned char bits = value != nullptr ? *static_cast<unsigned char*>(value) : 0;
        for (int p = 0; p < m_pMapper->GetCount(); ++p)
            Record(SlotOf(p)).m_nShow = (bits >> SlotOf(p)) & 1;
        return out.Done(2, id), true;
    }
    case 30110:
        m_objectValid = IntArg(value, m_objectValid);
        return out.Done(2, id), true;
    case 30125: case 30147: case 30191:
        return out.Done(2, id), true;
    case 30126:
        return out.Done(-1, 0), true;
    case 30135:
        m_previewColor = value != nullptr ? *static_cast<unsigned int*>(value) : m_previewColor;
        return out.Done(2, id), true;
    case 30145:
        return out.Done(slot >= 0 ? 2 : -1, id), true;
    case 30156:
        if (slot >= 0 && value != nullptr)
            Record(slot).SetName(*static_cast<CString*>(value));
        return out.Done(2, id), true;
    case 30157:
        if (ObjectRename() == 0)
            return false;
        return out.Done(2, id), true;
    case 30190:
        if (value != nullptr && extra != nullptr) {
            std::copy(static_cast<int*>(value), static_cast<int*>(value) + 6, m_display);
            m_displayPointer = *static_cast<void**>(extra);
        } else {
            m_displayPointer = nullptr;
        }
        return out.Done(2, id), true;
    case 30250: {
        if (value == nullptr)
            return out.Done(2, id), true;
        const int chosen = SlotOf(IntArg(value, -1));
        if (chosen < 0)
            return out.Done(-1, 0), true;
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

bool CVVolumeObject::HandleObjectSet(unsigned int id, void* value, void* extra, Outcome& out)
{
    switch (id) {
    case 30111:
        if (extra != nullptr && IntArg(extra, 1) == 0) {
            out.Done(0, 0);
            out.notify = false;
            return true;
        }
        ClearObject(value != nullptr ? *static_cast<unsigned char*>(value) : 0);
        return out.Done(2, id), true;
    case 30112: {
        const int slot = DuplicateObject(IntArg(value, -1));
        out.gpu = slot >= 0;
        if (extra != nullptr && IntArg(extra, 1) == 0)
            return false;
        return out.Done(slot >= 0 ? 2 : -1, id), true;
    }
    case 30113: case 30127: case 30138:
        return out.Done(PickObject(value, extra, id) < 0 ? -1 : 2, id), true;
    case 30114: {
        const int slot = AddObject(0);
        if (value != nullptr)
            *static_cast<int*>(value) = slot;
        return out.Done(slot >= 0 ? 2 : -1, id), true;
    }
    case 30115: {
        const int slot = DeleteObject(IntArg(value, -1));
        if (slot >= 0)
            RemoveTemp();
        return out.Done(slot >= 0 ? 2 : -1, id), true;
    }
    case 30116: case 30117: {
        const int count = extra != nullptr ? IntArg(extra, 1) : 1;
        const int done = count < 1 ? -1 : Morphology(IntArg(value, -1), count, id == 30116);
        out.gpu = done >= 0;
        return out.Done(done >= 0 ? 2 : -1, id), true;
    }
    case 30118:
        return out.Done(SculptObject(), id), true;
    case 30120:
        return out.Done(InitializeObject(IntArg(value, -1)) >= 0 ? 2 : -1, id), true;
    case 30133:
        Reset(0);
        return out.Done(2, id), true;
    case 30141: case 30142: case 30143: case 30144: {
        out.gpu = true;
        if (value == nullptr)
            return out.Done(-1, 0), true;
        return out.Done(SetOperation(id, static_cast<const int*>(value)) < 0 ? -1 : 2, id), true;
    }
    case 30146:
        return out.Done(InverseObject(IntArg(value, -1)) >= 0 ? 2 : -1, id), true;
    default:
        return false;
    }
}

bool CVVolumeObject::HandleTemporarySet(unsigned int id, void* value, void* extra, Outcome& out)
{
    const int temp = GetTempIndex();
    switch (id) {
    case 30128: {
        out.gpu = true;
        if (temp < 0)
            return out.Done(-1, 0), true;
        const int mode = IntArg(value, 1);
        PickObjectDone(mode);
        if (mode == 0)
            return false;
        return out.Done(2, id), true;
    }
    case 30129:
        return out.Done(RemoveTemp() > 0 ? 2 : -1, id), true;
    case 30130: {
        if (extra == nullptr)
            return out.Done(-1, 0), true;
        bool handled = true;
        const int result = MarkTemporary(IntArg(extra, -1), IntArg(value, 0), handled);
        if (!handled)
            return false;
        return out.Done(result, id), true;
    }
    case 30131: {
        const int slot = AddObject(1);
        out.Done(slot >= 0 ? 2 : -1, id);
        out.notify = false;
        return true;
    }
    case 30132:
        if (temp < 0)
            return out.Done(-1, 0), true;
        RemoveTempFromShown();
        RemoveTemp();
        return out.Done(2, id), true;
    case 30134:
        if (temp < 0 || InverseObject(temp) < 0)
            return out.Done(-1, 0), true;
        PickObjectDone(1);
        return out.Done(2, id), true;
    case 30151: case 30152: {
        const int count = GetDefaultMorphCnt();
        const int done = temp < 0 || count < 1 ? -1 : Morphology(temp, count, id == 30151);
        if (done < 0)
            m_pMaskManager->RemoveAll();
        return out.Done(done >= 0 ? 2 : -1, id), true;
    }
    case 30153:
        return out.Done(temp >= 0 && InverseObject(temp) >= 0 ? 2 : -1, id), true;
    case 30155:
        if (temp < 0 || DuplicateObject(temp) < 0)
            return out.Done(-1, 0), true;
        PickObjectDone(1);
        return out.Done(2, id), true;
    default:
        return false;
    }
}

bool CVVolumeObject::HandleMaskSet(unsigned int id, void* value, void* extra, Outcome& out)
{
    switch (id) {
    case 10912:
        if (extra != nullptr && IntArg(extra, 1) == 0)
            return false;
        out.gpu = true;
        return out.Done(2, id), true;
    case 10913: case 10914:
        if (SculptUndoRedo(id) == 0)
            return false;
        out.gpu = true;
        return out.Done(2, id), true;
    case 30148:
        return out.Done(RestoreUndoPoint(), id), true;
    case 30149:
        if (SaveUndoPoint(value, extra) == 0)
            return out.Done(0, 0), true;
        return false;
    default:
        return false;
    }
}

int CVVolumeObject::GetParam(std::uint64_t id, void* value, void* extra)
{
    const unsigned int own = CVParamIDGen::FetchID(id);
    {
        std::unique_lock<std::recursive_mutex> hold(m_paramLock);
        if (own == 30139 || own == 30140) {
            if (own == 30140 && PrepareObjectMask(0, 0) != 0 && m_pMask != nullptr)
                m_pMask->SetModified(1);
            const bool any = m_pMask != nullptr;
            hold.unlock();
            return TakeMaskLock(own, value, any);
        }
        if (own == 30121 || own == 30122 || own == 30123 || own == 30158) {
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
    Mask* mask = nullptr;
    if (any) {
        if (id == 30139)
            m_maskLock.LockRead(INFINITE);
        else
            m_maskLock.LockWrite(INFINITE);
        // The mask is made and dropped only under its write lock: stable while it is held.
        mask = m_pMask.get();
        if (mask == nullptr) {
            if (id == 30139)
                m_maskLock.UnlockRead(INFINITE);
            else
                m_maskLock.UnlockWrite(INFINITE);
        } else {
            const std::lock_guard<std::mutex> count(m_holdLock);
            ++(id == 30139 ? m_maskReadCount : m_maskWriteHeld);
        }
    }
    if (value != nullptr)
        *static_cast<Mask**>(value) = mask;
    return 2;
}

void CVVolumeObject::GiveBackMaskLock(unsigned int id)
{
    const std::lock_guard<std::mutex> count(m_holdLock);
    int& held = id == 30139 ? m_maskReadCount : m_maskWriteHeld;
    if (held <= 0)
        return;
    --held;
    if (id == 30139)
        m_maskLock.UnlockRead(INFINITE);
    else
        m_maskLock.UnlockWrite(INFINITE);
}

bool CVVolumeObject::HandleRecordGet(unsigned int id, void* value, void* extra)
{
    const int position = IntArg(extra, -1);
    const int slot = SlotOf(position);
    // A caller that gives no place for the answer gets nothing written.
    alignas(8) unsigned char scratch[64];
    if (value == nullptr && id != 30156 && id != 30251)
        value = scratch;
    switch (id) {
    case 10205:
        *static_cast<CVOTFParamSet**>(value) = m_pOTFSet;
        return true;
    case 30100:
        *static_cast<int*>(value) = m_pMapper->GetCount();
        return true;
    case 30101:
        if (slot >= 0)
            *static_cast<int*>(value) = Record(slot).m_nProtected;
        return true;
    case 30102: case 30104: {
        unsigned char bits = 0;
        for (int p = 0; p < m_pMapper->GetCount(); ++p) {
            const CVObjectInfo& r = Record(SlotOf(p));
            if (id == 30102 ? r.m_nProtected != 0 : r.m_nShow != 0 && r.m_nTemporary == 0)
                bits = static_cast<unsigned char>(bits | (1u << SlotOf(p)));
        }
        *static_cast<unsigned char*>(value) = bits;
        return true;
    }
    case 30103:
        *static_cast<int*>(value) = slot >= 0 ? Record(slot).m_nShow : 0;
        return true;
    case 30105:
        *static_cast<int*>(value) = slot;
        return true;
    case 30106: {
        CVVolumeData* volume = GetVolumeData();
        double cc = 0.0;
        if (slot >= 0 && volume != nullptr) {
            // The slice-to-pixel spacing ratio over the slices the volume interpolates.
            const double spacing = volume->GetPixelSpace();
            const double ratio = spacing > 0.0 ? volume->GetSliceInterval() / spacing / volume->GetRatioZ() : 1.0;
            cc = Record(slot).m_nVolume * spacing * spacing * spacing * ratio * 0.001;
        }
        *static_cast<double*>(value) = cc;
        return true;
    }
    case 30107:
        *static_cast<double*>(value) = 0.0;
        return true;
    case 30108:
        if (slot >= 0)
            Record(slot).GetBoundingBox(static_cast<int*>(value));
        return true;
    case 30110:
        *static_cast<int*>(value) = m_objectValid;
        return true;
    case 30130:
        if (position == -1) {
            *static_cast<int*>(value) = GetTempIndex() >= 0 ? 1 : 0;
        } else if (slot >= 0) {
            *static_cast<int*>(value) = Record(slot).m_nTemporary;
        }
        return true;
    case 30135:
        *static_cast<unsigned int*>(value) = m_previewColor;
        return true;
    case 30136:
        *static_cast<int*>(value) = GetTempIndex();
        return true;
    case 30137: {
        const int temp = GetTempIndex();
        int* box = static_cast<int*>(value);
        if (temp >= 0)
            Record(SlotOf(temp)).GetBoundingBox(box);
        else
            std::fill(box, box + 6, -1);
        return true;
    }
    case 30156: {
        if (value == nullptr || extra == nullptr)
            return true;
        CString name;
        if (slot >= 0) {
            name = Record(slot).GetName();
            if (name == L"!nameless!")
                name.Format(L"Object%d", position + 1);
        }
        *static_cast<CString*>(value) = name;
        return true;
    }
    case 30190:
        std::copy(m_display, m_display + 6, static_cast<int*>(value));
        if (extra != nullptr)
            *static_cast<void**>(extra) = m_displayPointer;
        return true;
    case 30251: {
        int found = -1;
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

// Adding, deleting, filling, clearing, duplicating and inverting objects, the temporary object
// and the set operations, all on the bits of the object mask.
#include "api/render3d/VVolumeObject.h"

#include "api/framework/OTFParamIds.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/render3d/VDlgObjectRename.h"
#include "api/render3d/VObjectInfo.h"
#include "api/render3d/VObjectMaskManager.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VolumeObjectParamIds.h"
#include "api/segmentation/VMapper.h"
#include "ui/User.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The byte repeated in all eight bytes of a word.
std::uint64_t RepeatedObjectByte(unsigned char b)
{
    // Multiplying copies the byte into each place without carries: 0xC0 gives 0xC0C0C0C0C0C0C0C0.
    return 0x0101010101010101ull * b;
}

} // namespace

// Passing 0xFF and a bit adds that bit, while passing the bit's complement and 0 removes it; for
// slot 2 these are (0xFF, 0x04) and (0xFB, 0). It returns without effect when there is no mask, so
// callers prepare one first.
void CVVolumeObject::ApplyToAllVoxels(unsigned char keep, unsigned char set)
{
    int width = 0, height = 0, depth = 0;
    if (m_pMask == nullptr || !Dimensions(width, height, depth))
        return;
    const std::uint64_t keepWord = RepeatedObjectByte(keep), setWord = RepeatedObjectByte(set);
    const size_t bytes = m_pMask->GetSliceBytes();
    const int slices = m_pMask->IsContiguous() != 0 ? 1 : depth;
    for (int z = 0; z < slices; ++z) {
        unsigned char* v = m_pMask->GetSlice(z);
        size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t w;
            // memcpy reads the word without requiring the slice to be aligned to 8 bytes.
            std::memcpy(&w, v + i, 8);
            w = (w & keepWord) | setWord;
            std::memcpy(v + i, &w, 8);
        }
        // Handles the bytes left after the last whole word: a 511 x 511 slice has 261121 bytes,
        // which leaves one.
        for (; i < bytes; ++i)
            v[i] = static_cast<unsigned char>((v[i] & keep) | set);
    }
    MarkMaskChanged();
}

// Changes the records only and leaves the mask bits alone. Callers follow it by showing one
// object, which makes that the sole visible one.
void CVVolumeObject::HideAll()
{
    for (int p = 0; p < m_pMapper->GetCount(); ++p)
        Record(SlotOf(p)).m_nShow = 0;
}

// Shown objects in slots 0 and 2 give 0x05.
unsigned char CVVolumeObject::ShownBits(bool includeTemporary) const
{
    unsigned char bits = 0;
    for (int p = 0; p < m_pMapper->GetCount(); ++p) {
        const CVObjectInfo& r = Record(SlotOf(p));
        if (r.m_nShow != 0 && (includeTemporary || r.m_nTemporary == 0))
            bits = static_cast<unsigned char>(bits | (1u << SlotOf(p)));
    }
    return bits;
}

// Returns the new slot, not a position, or -1 when there is no mask or no free slot. A temporary
// object starts empty and leaves the others visible; a regular one starts with the whole volume
// and hides them.
int CVVolumeObject::AddObject(int temporary)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(width, height, depth) || PrepareObjectMask(0, 0) == 0)
        return -1;
    // Done before AddNew so that the slot of a leftover temporary object is free again.
    RemoveTemp();
    const int slot = m_pMapper->AddNew();
    if (slot < 0)
        return -1;
    CVObjectInfo& record = Record(slot);
    record.m_nTemporary = temporary != 0 ? 1 : 0;
    const unsigned char bit = static_cast<unsigned char>(1u << slot);
    // Removing an object leaves its bit in the mask, so a reused slot must have the bit written
    // for the new object in either case.
    if (temporary != 0) {
        ApplyToAllVoxels(static_cast<unsigned char>(~bit), 0);
    } else {
        ApplyToAllVoxels(0xFF, bit);
        HideAll();
    }
    record.InitObjectInfo(GetVolumeData());
    record.m_nVolume = temporary != 0 ? 0 : width * height * depth;
    record.m_nShow = 1;
    record.m_nProtected = 0;
    return slot;
}

int CVVolumeObject::DeleteObject(int position)
{
    const int slot = SlotOf(position);
    if (slot < 0 || GetVolumeData() == nullptr || Record(slot).m_nProtected != 0)
        return -1;
    bool other = false;
    // At least one other shown, regular object has to remain. With two objects of which only the
    // first is shown, the first cannot be deleted but the second can.
    for (int p = 0; p < m_pMapper->GetCount(); ++p)
        other = other || (p != position && Record(SlotOf(p)).m_nShow != 0 && Record(SlotOf(p)).m_nTemporary == 0);
    if (!other)
        return -1;
    return m_pMapper->RemoveAt(position);
}

// Gives the object the whole volume again and returns its position. Its name and visibility are
// not touched.
int CVVolumeObject::InitializeObject(int position)
{
    int width = 0, height = 0, depth = 0;
    const int slot = SlotOf(position);
    if (slot < 0 || !Dimensions(width, height, depth) || PrepareObjectMask(0, 0) == 0)
        return -1;
    ApplyToAllVoxels(0xFF, static_cast<unsigned char>(1u << slot));
    Record(slot).m_nVolume = width * height * depth;
    return position;
}

// Takes a set of slot bits, so several objects can be emptied at once; 0x05 empties slots 0 and 2.
// The objects stay in the mapper with a count of 0.
void CVVolumeObject::ClearObject(unsigned char bits)
{
    if (PrepareObjectMask(0, 0) == 0)
        return;
    ApplyToAllVoxels(static_cast<unsigned char>(~bits), 0);
    for (int p = 0; p < m_pMapper->GetCount(); ++p)
        if ((bits >> SlotOf(p)) & 1)
            Record(SlotOf(p)).m_nVolume = 0;
}

int CVVolumeObject::InverseObject(int position)
{
    int width = 0, height = 0, depth = 0;
    const int slot = SlotOf(position);
    if (slot < 0 || !Dimensions(width, height, depth) || PrepareObjectMask(0, 0) == 0)
        return -1;
    const unsigned char bit = static_cast<unsigned char>(1u << slot);
    for (int z = 0; z < depth; ++z) {
        unsigned char* v = m_pMask->GetSlice(z);
        // Exclusive or flips this object's bit alone: with bit 0x04, a voxel of 0x05 becomes 0x01
        // and one of 0x01 becomes 0x05.
        for (size_t i = 0; i < m_pMask->GetSliceBytes(); ++i)
            v[i] ^= bit;
    }
    MarkMaskChanged();
    UpdateObjectInfo(0);
    return slot;
}

// Position -1 means the one object shown. More than one shown is ambiguous, so the user gets a
// message and nothing is copied.
int CVVolumeObject::DuplicateObject(int position)
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(width, height, depth) || PrepareObjectMask(0, 0) == 0)
        return -1;
    int source = 0;
    if (position == -1) {
        int shown = 0;
        for (int p = 0; p < m_pMapper->GetCount(); ++p)
            if (Record(SlotOf(p)).m_nShow != 0) {
                ++shown;
                source = SlotOf(p);
            }
        if (shown > 1) {
            ::MessageBoxW(nullptr, CVAPIMLSupport::GetString(23), nullptr, MB_OK);
            return -1;
        }
    } else {
        source = SlotOf(position);
        if (source < 0)
            return -1;
    }
    // The source is already held as a slot here, because removing a temporary object can change
    // positions.
    RemoveTemp();
    const int slot = m_pMapper->AddNew();
    if (slot < 0)
        return -1;
    const unsigned char from = static_cast<unsigned char>(1u << source), to = static_cast<unsigned char>(1u << slot);
    for (int z = 0; z < depth; ++z) {
        unsigned char* v = m_pMask->GetSlice(z);
        // The target bit is cleared and then set from the source bit. With source 0x01 and target
        // 0x08, 0x01 becomes 0x09 and 0x0A becomes 0x02.
        for (size_t i = 0; i < m_pMask->GetSliceBytes(); ++i)
            v[i] = static_cast<unsigned char>((v[i] & ~to) | ((v[i] & from) != 0 ? to : 0));
    }
    MarkMaskChanged();
    Record(slot).CopyFrom(Record(source));
    HideAll();
    // These flags are set after the copy and after HideAll, so neither can override them.
    Record(slot).m_nShow = 1;
    Record(slot).m_nProtected = 0;
    Record(slot).m_nTemporary = 0;
    return slot;
}

int CVVolumeObject::RemoveTemp()
{
    int removed = 0;
    // Runs from the last position down so that a removal does not shift the positions still to be
    // visited.
    for (int p = m_pMapper->GetCount() - 1; p >= 0; --p)
        if (Record(SlotOf(p)).m_nTemporary != 0) {
            m_pMapper->RemoveAt(p);
            ++removed;
        }
    return removed;
}

int CVVolumeObject::GetTempIndex() const
{
    for (int p = 0; p < m_pMapper->GetCount(); ++p)
        if (Record(SlotOf(p)).m_nTemporary != 0)
            return p;
    return -1;
}

int CVVolumeObject::GetFirstShowIndex() const
{
    // The highest position wins: with regular objects shown at positions 0 and 2, the answer is 2.
    for (int p = m_pMapper->GetCount() - 1; p >= 0; --p)
        if (Record(SlotOf(p)).m_nShow != 0 && Record(SlotOf(p)).m_nTemporary == 0)
            return p;
    return -1;
}

// Turns the temporary object into a regular one by clearing its flag; its mask bits are already in
// place. A non-zero mode also makes it the only one shown, while 0 keeps the visibility as it was.
int CVVolumeObject::PickObjectDone(int mode)
{
    const int temp = GetTempIndex();
    const int shown = GetFirstShowIndex();
    if (temp >= 0 && shown >= 0) {
        // The pair holds slots, with the shown object first and the temporary one second. SetParam
        // takes m_paramLock again, which works from inside a handler because that mutex is
        // recursive.
        int pair[2] = {SlotOf(shown), SlotOf(temp)};
        SetParam(CVParamIDGen::GenID(L"VR", 0, corbant::kOTFSetCopyFunction, 0), pair, nullptr);
    }
    if (temp >= 0) {
        CVObjectInfo& record = Record(SlotOf(temp));
        if (mode != 0) {
            HideAll();
            record.m_nShow = 1;
        }
        record.m_nTemporary = 0;
    }
    m_pMaskManager->RemoveAll();
    return 2;
}

// Takes the temporary object's voxels away from the shown objects, sparing protected ones. Without
// a temporary object there is nothing to subtract and the result is still 2.
int CVVolumeObject::RemoveTempFromShown()
{
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(width, height, depth) || PrepareObjectMask(0, 0) == 0)
        return -1;
    int last = -1;
    for (int p = 0; p < m_pMapper->GetCount(); ++p)
        if (Record(SlotOf(p)).m_nTemporary != 0)
            last = SlotOf(p);
    if (last < 0)
        return 2;
    unsigned char shown = 0;
    for (int p = 0; p < m_pMapper->GetCount(); ++p) {
        const CVObjectInfo& r = Record(SlotOf(p));
        if (r.m_nShow != 0 && r.m_nProtected == 0 && r.m_nTemporary == 0)
            shown = static_cast<unsigned char>(shown | (1u << SlotOf(p)));
    }
    const unsigned char t = static_cast<unsigned char>(1u << last);
    for (int z = 0; z < depth; ++z) {
        unsigned char* v = m_pMask->GetSlice(z);
        // With the temporary object in slot 3 and slots 0 and 1 shown, 0x0B becomes 0x08, while
        // 0x03 lies outside the temporary object and stays.
        for (size_t i = 0; i < m_pMask->GetSliceBytes(); ++i)
            if ((v[i] & t) != 0)
                v[i] = static_cast<unsigned char>(v[i] & ~shown);
    }
    MarkMaskChanged();
    UpdateObjectInfo(0);
    return 2;
}

int CVVolumeObject::MarkTemporary(int position, int flag, bool& handled)
{
    const int slot = SlotOf(position);
    if (slot < 0)
        return -1;
    if (flag == 0) {
        Record(slot).m_nTemporary = 0;
        return 2;
    }
    // This can remove the very object asked for if it was temporary already, and it can move the
    // others, so the position is looked up again from the slot.
    RemoveTemp();
    int now = m_pMapper->Find(slot);
    if (now < 0)
        return -1;
    // The last shown regular object may not become temporary. The request is then reported as
    // unhandled, though an earlier temporary object is already gone.
    if (Record(slot).m_nShow != 0) {
        bool other = false;
        for (int p = 0; p < m_pMapper->GetCount(); ++p)
            other = other || (p != now && Record(SlotOf(p)).m_nShow != 0 && Record(SlotOf(p)).m_nTemporary == 0);
        if (!other) {
            handled = false;
            return 0;
        }
    }
    m_pMapper->MoveToEnd(now);
    Record(slot).m_nTemporary = 1;
    return 2;
}

int CVVolumeObject::SetOperation(unsigned int id, const int* positions)
{
    // Both operands become slots before AddObject runs, since that call can change positions.
    const int a = SlotOf(positions[0]), b = SlotOf(positions[1]);
    if (a < 0 || b < 0)
        return 0;
    int width = 0, height = 0, depth = 0;
    if (!Dimensions(width, height, depth) || PrepareObjectMask(0, 0) == 0)
        return -1;
    // A third position of -1 asks for a new object to hold the result; otherwise the named object
    // is overwritten.
    const int t = positions[2] == -1 ? AddObject(0) : SlotOf(positions[2]);
    if (t < 0)
        return positions[2] == -1 ? -1 : 0;
    const unsigned char ta = static_cast<unsigned char>(1u << a), tb = static_cast<unsigned char>(1u << b);
    const unsigned char tt = static_cast<unsigned char>(1u << t);
    for (int z = 0; z < depth; ++z) {
        unsigned char* v = m_pMask->GetSlice(z);
        for (size_t i = 0; i < m_pMask->GetSliceBytes(); ++i) {
            // Both operand bits are read before the target bit is written, so the target may be
            // one of the operands. With operands 0x01 and 0x02 and target 0x04, a union turns 0x02
            // into 0x06.
            const bool x = (v[i] & ta) != 0, y = (v[i] & tb) != 0;
            bool r = false;
            switch (id) {
            case corbant::kVolObjUnion:
                r = x || y;
                break;
            case corbant::kVolObjIntersection:
                r = x && y;
                break;
            case corbant::kVolObjExclusiveOr:
                r = x != y;
                break;
            // Any other id is computed as a difference, the voxels of the first object outside the
            // second.
            default:
                r = x && !y;
                break;
            }
            if (r)
                v[i] |= tt;
            else
                // A difference that leaves nothing also drops the scratch bit; the saved undo
                // bit (7) stays, so the operation can still be undone.
                v[i] = static_cast<unsigned char>(v[i] & ~(tt | (id == corbant::kVolObjDifference ? 0x40 : 0)));
        }
    }
    MarkMaskChanged();
    // A new object needs no such step, because AddObject has already hidden the others and shown
    // it.
    if (positions[2] != -1) {
        HideAll();
        Record(t).m_nShow = 1;
    }
    Record(t).m_nVolume = 0;
    for (int z = 0; z < depth; ++z) {
        const unsigned char* v = m_pMask->GetSlice(z);
        for (size_t i = 0; i < m_pMask->GetSliceBytes(); ++i)
            Record(t).m_nVolume += (v[i] & tt) != 0 ? 1 : 0;
    }
    return 1;
}

// Recounts each object's voxels from the mask, eight at a time. A non-zero shownOnly leaves the
// counts of hidden objects as they were.
void CVVolumeObject::UpdateObjectInfo(int shownOnly)
{
    int width = 0, height = 0, depth = 0;
    if (m_pMask == nullptr || !Dimensions(width, height, depth))
        return;
    long long counts[8] = {};
    const size_t bytes = m_pMask->GetSliceBytes();
    constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
    // Each byte of a slot's accumulator counts up to 255 words before it is summed.
    constexpr size_t kRunWords = 255;
    for (int z = 0; z < depth; ++z) {
        const unsigned char* v = m_pMask->GetSlice(z);
        size_t i = 0;
        while (i + 8 <= bytes) {
            std::uint64_t acc[kObjectCapacity] = {};
            // A 512 x 512 slice has 32768 words, which makes 128 runs of 255 and a last one of
            // 128.
            const size_t end = i + 8 * std::min((bytes - i) / 8, kRunWords);
            for (; i < end; i += 8) {
                std::uint64_t w;
                std::memcpy(&w, v + i, 8);
                // The shift brings bit s of each byte to its lowest place, and the mask drops what
                // came in from the neighbouring byte.
                for (int s = 0; s < kObjectCapacity; ++s)
                    acc[s] += (w >> s) & kLowBits;
            }
            // Pairs of bytes add up to at most 510 per lane. The multiplication then gathers all
            // four lanes in the top 16 bits, where the largest total, 2040, fits.
            for (int s = 0; s < kObjectCapacity; ++s) // the bytes' sum, in 16-bit lanes first
                counts[s] += static_cast<long long>(
                    (((acc[s] & 0x00FF00FF00FF00FFull) + ((acc[s] >> 8) & 0x00FF00FF00FF00FFull)) *
                     0x0001000100010001ull) >>
                    48);
        }
        for (; i < bytes; ++i)
            for (int s = 0; s < kObjectCapacity; ++s)
                counts[s] += (v[i] >> s) & 1;
    }
    for (int p = 0; p < m_pMapper->GetCount(); ++p) {
        CVObjectInfo& r = Record(SlotOf(p));
        if (shownOnly == 0 || r.m_nShow != 0)
            r.m_nVolume = static_cast<int>(counts[SlotOf(p)]);
    }
}

// Offers the names by position and returns 1 if at least one was changed, 0 otherwise or when the
// dialog is not confirmed.
int CVVolumeObject::ObjectRename()
{
    CVDlgObjectRename dialog;
    CString started[CVDlgObjectRename::kFieldCount];
    for (int p = 0; p < CVDlgObjectRename::kFieldCount; ++p) {
        const int slot = SlotOf(p);
        if (slot < 0 || Record(slot).m_nTemporary != 0) {
            // Marks a row that has no regular object behind it.
            started[p] = L"!invalid!";
        } else {
            started[p] = Record(slot).GetName();
            if (started[p] == L"!nameless!")
                started[p] = L"";
        }
        dialog.m_names[p] = started[p];
    }
    if (DOMODAL(&dialog) != IDOK)
        return 0;
    int changed = 0;
    for (int p = 0; p < CVDlgObjectRename::kFieldCount; ++p) {
        const int slot = SlotOf(p);
        // An emptied field keeps the old name, and comparing with the starting text prevents an
        // untouched row from counting as a change.
        if (slot < 0 || Record(slot).m_nTemporary != 0 || dialog.m_names[p] == started[p] ||
            dialog.m_names[p].IsEmpty())
            continue;
        Record(slot).SetName(dialog.m_names[p]);
        changed = 1;
    }
    return changed;
}

// The ordered list of object slots in use (ids 0 to capacity - 1), handing out the lowest free
// one; a position is an index into the list.
#pragma once

#include "api/host/CorbantExport.h"

#include <vector>

class CVPresentationStateAgent;

class CORBANT_EXPORT CVMapper {
public:
    enum : unsigned short { kTagBegin = 5925, kTagEnd = 5926 };

    explicit CVMapper(int capacity);
    virtual ~CVMapper() = default;

    int GetCapacity() const { return m_capacity; }
    int GetCount() const { return static_cast<int>(m_ids.size()); }
    // The slot at the position, -1 outside the list.
    int GetAt(int position) const;
    // The lowest free slot, appended; -1 when the list is full.
    int AddNew();
    int RemoveAt(int position);
    void RemoveAll() { m_ids.clear(); }
    int MoveToEnd(int position);
    // The bits restricted to the slots in use.
    unsigned char MaskUsedBits(unsigned char bits) const;
    unsigned char FilterUsed(unsigned char bits) const { return MaskUsedBits(bits); }
    // The position of the slot, -1 when it is not listed.
    int Find(int slot) const;
    int CopyTo(CVMapper* other) const;

    int SaveParam(CVPresentationStateAgent* agent) const;
    // Entered after the begin tag; answers the tag after the block.
    int LoadParam(CVPresentationStateAgent* agent);
    int SaveParam(void* node) const;
    int LoadParam(void* node);

private:
    // Appends the slot when it lies in the capacity and is not listed yet.
    void AppendLoaded(int slot);

    int m_capacity;
    std::vector<int> m_ids;
};

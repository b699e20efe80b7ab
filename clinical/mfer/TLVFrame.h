// One frame of an MFER file: the tag sets that precede and include one waveform item, and
// every item in the order it was read or added.
#pragma once

#include "base/Types.h"

#include <map>
#include <memory>

class CTLVBase;
class CTLVSet;

class CTLVFrame {
public:
    CTLVFrame();
    ~CTLVFrame();
    CTLVFrame(const CTLVFrame&) = delete;
    CTLVFrame& operator=(const CTLVFrame&) = delete;

    CTLVSet* FindSet(int tag) const;
    CTLVSet* FindSetByIndex(int position) const;
    // For a tag that has no set yet; the frame owns the set from here on.
    void AddSet(int tag, CTLVSet* set);
    int AddRaw(const CTLVBase* item);
    // Forgets the raw entries of an item that is about to be deleted by its set.
    void ForgetRaw(const CTLVBase* item);
    int RemoveSet(int tag);
    void RemoveAll();
    bool IsEmpty() const { return m_byTag.empty(); }

    int GetRawCount() const { return m_rawCount; }
    int GetRawTag(int position) const;
    int GetRawChannel(int position) const;
    int GetRawLength(int position) const;
    const BYTE* GetRawValue(int position) const;

    // The sets in set-position order, for saving.
    const std::map<int, std::unique_ptr<CTLVSet>>& SetsByPosition() const { return m_byPosition; }

private:
    const CTLVBase* RawAt(int position) const;

    std::map<int, const CTLVBase*> m_raw;
    std::map<int, CTLVSet*> m_byTag;
    std::map<int, std::unique_ptr<CTLVSet>> m_byPosition;
    int m_rawCount = 0;
    int m_setCount = 0;
};

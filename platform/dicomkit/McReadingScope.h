// A stretch of reads of one object on one thread. While it lasts, a read of an attribute the
// object does not hold is answered from the list of its tags taken when the stretch began,
// without the registry lock and the walk over the object's elements that such a look-up takes
// otherwise: a header refresh asks for a hundred attributes, most of them absent. The answers
// are those the object itself gives (status and untouched output). Any other call on the
// object from this thread ends the shortcut; no other thread may change the object meanwhile.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

#include <cstdint>
#include <vector>

namespace dicomkit {

class PLATFORM_DICOMKIT_EXPORT ReadingScope {
public:
    explicit ReadingScope(int msgId);
    ~ReadingScope();
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

    bool active() const { return m_active; }

    // Within the layer: the status of a read of a standard tag the current stretch of msgId
    // knows to be absent; false when the object must be asked.
    static bool answersAbsent(int msgId, unsigned long tag, MC_STATUS& status);
    // Within the layer: an object is reached by a call other than a value read.
    static void reached(int msgId);
    // Within the layer: a value read is under way on this thread, so its own look-up keeps
    // the stretch.
    class ValueRead {
    public:
        ValueRead();
        ~ValueRead();
        ValueRead(const ValueRead&) = delete;
        ValueRead& operator=(const ValueRead&) = delete;
    };

private:
    int m_msgId = 0;
    bool m_active = false;
    bool m_installed = false;
    ReadingScope* m_previous = nullptr;
    int m_dictionaryEntries = 0;
    std::vector<uint32_t> m_tags;   // ascending
};

} // namespace dicomkit

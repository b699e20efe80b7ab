#include "dicomkit/internal/ListWalk.h"

namespace dicomkit {

namespace {

// The item read last, with the list's length then: the list's cursor still on that item and the
// length unchanged mean that nothing was inserted or removed since.
struct LastItem {
    const DcmSequenceOfItems* sequence = nullptr;
    unsigned long pos = 0;
    DcmObject* item = nullptr;
    unsigned long card = 0;
};

thread_local LastItem t_last;

} // namespace

DcmObject* entryAt(DcmSequenceOfItems& sequence, unsigned long pos)
{
    DcmList& list = itemsOf(sequence);
    const unsigned long card = list.card();
    if (pos >= card)
        return nullptr;
    const bool fromLast = t_last.sequence == &sequence && t_last.card == card && t_last.item != nullptr &&
                          list.valid() && list.get() == t_last.item;
    DcmObject* found = nullptr;
    if (fromLast && pos == t_last.pos)
        found = t_last.item;
    else if (fromLast && pos == t_last.pos + 1)
        found = list.seek(ELP_next);
    else
        found = list.seek_to(pos);
    t_last = LastItem{&sequence, pos, found, card};
    return found;
}

} // namespace dicomkit

// Walks of an item's elements and a sequence's items in time linear in their number. DCMTK's
// positional calls (getElement(i), getItem(i), remove(i), remove(object)) each walk the list
// from its head, so a loop over them is quadratic: a report of 100,000 sibling items or pixel
// data of a million fragments took minutes. These reach the lists' own cursor instead.
#pragma once

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dclist.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcsequen.h>

namespace dicomkit {

namespace list_walk {
// The lists themselves, which DCMTK keeps protected; only their cursor is used.
struct Elements : DcmItem {
    static DcmList* DcmItem::*member() { return &Elements::elementList; }
};
struct Items : DcmSequenceOfItems {
    static DcmList* DcmSequenceOfItems::*member() { return &Items::itemList; }
};
} // namespace list_walk

inline DcmList& elementsOf(DcmItem& item)
{
    return *(item.*list_walk::Elements::member());
}

inline DcmList& itemsOf(DcmSequenceOfItems& sequence)
{
    return *(sequence.*list_walk::Items::member());
}

// The item (or, in pixel data, the fragment) at pos; null past the end. A read of the entry after
// the one read last (the order in which the next-value calls and the frame walks read) steps
// from it; any other read seeks from the head.
DcmObject* entryAt(DcmSequenceOfItems& sequence, unsigned long pos);

inline DcmItem* itemAt(DcmSequenceOfItems& sequence, unsigned long pos)
{
    return static_cast<DcmItem*>(entryAt(sequence, pos));
}

inline DcmPixelItem* fragmentAt(DcmPixelSequence& sequence, unsigned long pos)
{
    return static_cast<DcmPixelItem*>(entryAt(sequence, pos));
}

// Removes the elements from the first at or beyond `tag` on and hands each to take, in order
// (the elements are in tag order: they are the list's tail).
template <typename Take>
void takeTailFrom(DcmItem& item, const DcmTagKey& tag, Take&& take)
{
    DcmList& list = elementsOf(item);
    if (list.empty())
        return;
    DcmObject* object = list.seek(ELP_first);
    while (object != nullptr && object->getTag() < tag)
        object = list.seek(ELP_next);
    while (object != nullptr) {
        DcmObject* removed = list.remove(); // the cursor moves on to the next
        removed->setParent(nullptr);
        take(static_cast<DcmElement*>(removed));
        object = list.valid() ? list.get() : nullptr;
    }
}

} // namespace dicomkit

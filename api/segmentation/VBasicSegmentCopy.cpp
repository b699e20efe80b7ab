// Deep copies of requests and the freeing of their lists.
#include "api/segmentation/VBasicSegment.h"

// Keeps the ownership of segmentation requests: a request owns the records its pointer lists refer
// to, its destructor frees them, and a copy gets records of its own. CopyTemplate is the entry
// when just the base pointer is known; it removes the old destination, picks the typed copy by
// kind and calls itself for the items of a template. The typed copies overwrite an existing
// request, head fields first, then the lists. Two requests must therefore never share a list
// element, or it would be freed twice.
SEG_INFO_GROW::~SEG_INFO_GROW()
{
    SegFreeThresholds(thresholds);
    SegFreePoints(seeds);
    SegFreePoints(trackedSeeds);
}

_SEG_INFO_GROW_3D::~_SEG_INFO_GROW_3D()
{
    SegFreeThresholds(thresholds);
    SegFreePoints(seeds);
}

SEG_INFO_ROI::~SEG_INFO_ROI()
{
    SegFreeThresholds(thresholds);
    SegFreePoints(outline);
    SegFreePoints(extraPoints);
}

SEG_INFO_FENCE::~SEG_INFO_FENCE()
{
    SegFreePoints(fencePoints);
    SegFreePoints(keepPoints);
}

SEG_INFO_PAINT::~SEG_INFO_PAINT()
{
    SegFreeThresholds(thresholds);
    SegFreePoints(outline);
}

SEG_INFO_TOOL::~SEG_INFO_TOOL() { SegFreeThresholds(thresholds); }

_SEG_INFO_TOOL_3D::~_SEG_INFO_TOOL_3D() { SegFreeThresholds(thresholds); }

// The items are owned requests stored as untyped pointers, so they must be added as SEG_INFO_CMD*
// for this cast to be valid. Null items may occur, and deleting null does nothing.
SEG_INFO_TEMPLATE::~SEG_INFO_TEMPLATE()
{
    for (INT_PTR i = 0; i < requests.GetSize(); ++i)
        delete static_cast<SEG_INFO_CMD*>(requests.GetAt(i));
    requests.RemoveAll();
}

namespace {

// Copies the fields common to the request types; a new field in the base has to be added here to
// reach the copies.
void CopySegHead(SEG_INFO_CMD* d, const SEG_INFO_CMD* s)
{
    d->kind = s->kind;
    d->tool = s->tool;
    d->ownerValue = s->ownerValue;
    d->viewIndex = s->viewIndex;
    d->reverse = s->reverse;
}

// Checks that the object really has the type its kind announces; a mismatch gives null instead of
// a wrong cast. The caller owns the new record.
template <typename Record, typename Copy>
SEG_INFO_CMD* NewRequestCopy(const SEG_INFO_CMD* source, Copy copy)
{
    const auto* typed = dynamic_cast<const Record*>(source);
    if (typed == nullptr)
        return nullptr;
    auto* record = new Record;
    copy(record, typed);
    return record;
}

} // namespace

// Appends without clearing, so a caller that wants a replacement frees the list first. Null
// entries are dropped, which can leave the copy shorter than the source.
void CVBasicSegment::CopyThreshold(CPtrArray* destination, const CPtrArray* source)
{
    if (destination == nullptr || source == nullptr)
        return;
    for (INT_PTR i = 0; i < source->GetSize(); ++i)
        if (const auto* r = static_cast<const SEG_THRESHOLD*>(source->GetAt(i)))
            destination->Add(new SEG_THRESHOLD(*r));
}

void CVBasicSegment::CopyPoint3D(CPtrArray* destination, const CPtrArray* source)
{
    if (destination == nullptr || source == nullptr)
        return;
    for (INT_PTR i = 0; i < source->GetSize(); ++i)
        if (const auto* p = static_cast<const CVPoint3D<double>*>(source->GetAt(i)))
            destination->Add(new CVPoint3D<double>(*p));
}

void CVBasicSegment::CopyGrow(SEG_INFO_GROW* d, const SEG_INFO_GROW* s)
{
    // Copying a request onto itself must stop here: freeing the destination lists would destroy
    // the source before it is read. The other typed copies keep the same guard.
    if (d == nullptr || s == nullptr || d == s)
        return;
    CopySegHead(d, s);
    d->tolerance = s->tolerance;
    d->useTolerance = s->useTolerance;
    // Freed before the refill, because the list copies append to what is there.
    SegFreeThresholds(d->thresholds);
    SegFreePoints(d->seeds);
    SegFreePoints(d->trackedSeeds);
    CopyThreshold(&d->thresholds, &s->thresholds);
    CopyPoint3D(&d->seeds, &s->seeds);
    CopyPoint3D(&d->trackedSeeds, &s->trackedSeeds);
}

void CVBasicSegment::CopyGrow3D(_SEG_INFO_GROW_3D* d, const _SEG_INFO_GROW_3D* s)
{
    if (d == nullptr || s == nullptr || d == s)
        return;
    CopySegHead(d, s);
    d->tolerance = s->tolerance;
    d->useTolerance = s->useTolerance;
    SegFreeThresholds(d->thresholds);
    SegFreePoints(d->seeds);
    CopyThreshold(&d->thresholds, &s->thresholds);
    CopyPoint3D(&d->seeds, &s->seeds);
}

void CVBasicSegment::CopyRoi(SEG_INFO_ROI* d, const SEG_INFO_ROI* s)
{
    if (d == nullptr || s == nullptr || d == s)
        return;
    CopySegHead(d, s);
    d->inside = s->inside;
    SegFreeThresholds(d->thresholds);
    SegFreePoints(d->outline);
    SegFreePoints(d->extraPoints);
    CopyThreshold(&d->thresholds, &s->thresholds);
    CopyPoint3D(&d->outline, &s->outline);
    CopyPoint3D(&d->extraPoints, &s->extraPoints);
}

void CVBasicSegment::CopyFence(SEG_INFO_FENCE* d, const SEG_INFO_FENCE* s)
{
    if (d == nullptr || s == nullptr || d == s)
        return;
    CopySegHead(d, s);
    SegFreePoints(d->fencePoints);
    SegFreePoints(d->keepPoints);
    CopyPoint3D(&d->fencePoints, &s->fencePoints);
    CopyPoint3D(&d->keepPoints, &s->keepPoints);
}

void CVBasicSegment::CopyPaint(SEG_INFO_PAINT* d, const SEG_INFO_PAINT* s)
{
    if (d == nullptr || s == nullptr || d == s)
        return;
    CopySegHead(d, s);
    d->penWidth = s->penWidth;
    SegFreeThresholds(d->thresholds);
    SegFreePoints(d->outline);
    CopyThreshold(&d->thresholds, &s->thresholds);
    CopyPoint3D(&d->outline, &s->outline);
}

// Replaces the request behind destination with a deep copy, or with null if source is null, has a
// kind without a case below, or does not match its kind.
void CVBasicSegment::CopyTemplate(SEG_INFO_CMD** destination, const SEG_INFO_CMD* source)
{
    if (destination == nullptr || *destination == source)
        return;
    // The old request is deleted, so the pointer must be null or owned on entry, and source must
    // not be an item inside it.
    RemoveTemplate(*destination);
    *destination = nullptr;
    if (source == nullptr)
        return;
    switch (source->kind) {
    case SEG_KIND_GROW: *destination = NewRequestCopy<SEG_INFO_GROW>(source, CopyGrow); break;
    case SEG_KIND_GROW_3D: *destination = NewRequestCopy<_SEG_INFO_GROW_3D>(source, CopyGrow3D); break;
    case SEG_KIND_ROI: *destination = NewRequestCopy<SEG_INFO_ROI>(source, CopyRoi); break;
    case SEG_KIND_FENCE: *destination = NewRequestCopy<SEG_INFO_FENCE>(source, CopyFence); break;
    case SEG_KIND_PAINT: *destination = NewRequestCopy<SEG_INFO_PAINT>(source, CopyPaint); break;
    case SEG_KIND_TEMPLATE: {
        const auto* s = dynamic_cast<const SEG_INFO_TEMPLATE*>(source);
        if (s == nullptr)
            break;
        auto* d = new SEG_INFO_TEMPLATE;
        CopySegHead(d, s);
        for (INT_PTR i = 0; i < s->requests.GetSize(); ++i) {
            // Has to start as null, since the nested call deletes whatever it finds there.
            SEG_INFO_CMD* item = nullptr;
            if (const auto* sourceItem = static_cast<const SEG_INFO_CMD*>(s->requests.GetAt(i)))
                CopyTemplate(&item, sourceItem);
            // A null item is added as well, so the positions in the copy match those in the
            // source.
            d->requests.Add(item);
        }
        *destination = d;
        break;
    }
    default: break;
    }
}

// Accepts null, which CopyTemplate relies on when its destination is still empty.
void CVBasicSegment::RemoveTemplate(SEG_INFO_CMD* request) { delete request; }

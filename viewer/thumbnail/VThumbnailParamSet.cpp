/*
 * Keeps a flat list of thumbnail children and a window onto it: grid cell c shows the child at
 * first index + c. Packed ids arrive through GetParam and SetParam, which answer the set's own ids
 * and pass others to the child at the id's index. Scroll moves the window, gives back the raw
 * images of the cells it leaves and notifies each newly filled cell. Reset either rebuilds the
 * children from the data unit or enables those of the first page, and both return the window to
 * the start. The result is 2 for a handled request, even one that changed nothing, and -1 when
 * there is no thumbnail or data unit to work on.
 */
#include "viewer/thumbnail/VThumbnailParamSet.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "base/SystemError.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailRelation.h"
#include "viewer/thumbnail/VThumbnailView.h"

#include <cstring>

namespace thumbnailparamset {

// Reads the calling thread's last system error as an int, to match the %d of the traces; it sets
// nothing.
int SetLastError()
{
    return static_cast<int>(GetLastError());
}

} // namespace thumbnailparamset

CVThumbnailParamSet::CVThumbnailParamSet() : CVMultiParam(0)
{
    m_subjectType = kSubjectType;
}

CVThumbnailParamSet::~CVThumbnailParamSet() = default;

CVThumbnailParameter* CVThumbnailParamSet::GetThumbnail(int index)
{
    // An index out of range and a component of another type both give null, so callers can probe
    // an index without checking it first.
    return index >= 0 && index < GetComponentCount() ? dynamic_cast<CVThumbnailParameter*>(GetComponent(index))
                                                     : nullptr;
}

int CVThumbnailParamSet::GetParam(std::uint64_t id, void* value, void* extra)
{
    switch (CVParamIDGen::FetchID(id)) {
    case kViewport:
        if (value != nullptr)
            *static_cast<RECT*>(value) = m_viewport;
        return 2;
    case kFirstIndex:
        if (value != nullptr)
            *static_cast<int*>(value) = m_firstIndex;
        return 2;
    default: {
        CVThumbnailParameter* child = GetThumbnail(CVParamIDGen::FetchParamIndex(id));
        return child != nullptr ? child->GetParam(id, value, extra) : -1;
    }
    }
}

int CVThumbnailParamSet::SetParam(std::uint64_t id, void* value, void* extra)
{
    switch (CVParamIDGen::FetchID(id)) {
    case kGrid:
        // The value points to two ints, rows first and then columns. Only the numbers are stored;
        // the cells are neither enabled nor redrawn here.
        if (value != nullptr) {
            m_rows = static_cast<int*>(value)[0];
            m_columns = static_cast<int*>(value)[1];
        }
        return 2;
    case kAppend:
        if (auto* child = static_cast<CVThumbnailParameter*>(value))
            AddComponent(child);
        return 2;
    case kScroll:
        return value != nullptr ? Scroll(*static_cast<int*>(value)) : 2;
    case kViewport:
        if (value != nullptr)
            m_viewport = *static_cast<RECT*>(value);
        // An extra of 1 also hands the viewport to each child, with the child's own index packed
        // into the id.
        if (extra != nullptr && *static_cast<int*>(extra) == 1) {
            for (int i = 0; i < GetComponentCount(); ++i)
                if (CVThumbnailParameter* child = GetThumbnail(i))
                    child->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, kViewport, i), value, nullptr);
        }
        return 2;
    case kRedrawAfter:
        return RedrawCellsAfter(CVParamIDGen::FetchParamIndex(id));
    default: {
        CVThumbnailParameter* child = GetThumbnail(CVParamIDGen::FetchParamIndex(id));
        return child != nullptr ? child->SetParam(id, value, extra) : -1;
    }
    }
}

// Blanks the cells behind the last thumbnail. With ten thumbnails, a 3 x 4 grid and first index 0,
// index 9 clears cells 10 and 11; an index that is not the last clears nothing, because the cells
// after it hold thumbnails.
int CVThumbnailParamSet::RedrawCellsAfter(int index)
{
    if (GetThumbnail(index) == nullptr)
        return -1;
    const int cells = m_rows * m_columns;
    if (index != GetComponentCount() - 1 || cells <= 1)
        return 2;
    auto* view = dynamic_cast<CVThumbnailView*>(CVThumbnailRelation::ViewOf(this));
    if (view == nullptr)
        return 2;
    for (int cell = index - m_firstIndex + 1; cell < cells; ++cell) {
        // The last thumbnail can lie before the visible page, which makes the first cell numbers
        // negative.
        if (cell < 0)
            continue;
        view->SetCellBlank(cell, 1);
        view->ReDrawView(cell);
    }
    return 2;
}

int CVThumbnailParamSet::Scroll(int delta)
{
    // A step past the end is dropped whole, while a step before the start is shortened to reach
    // thumbnail 0: from first index 3, a delta of -5 becomes -3.
    if (GetThumbnail(m_firstIndex + delta) == nullptr) {
        if (delta > 0 || m_firstIndex == 0)
            return 2;
        delta = -m_firstIndex;
    }
    CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
    const int cells = m_rows * m_columns;
    // The release has to come before the first index moves, since each caller record is made from
    // the old pairing of cell and thumbnail.
    for (int cell = 0; cell < cells && unit != nullptr; ++cell) {
        const int index = m_firstIndex + cell;
        if (GetThumbnail(index) == nullptr)
            continue;
        _CALLERID caller;
        caller.row = index;
        caller.viewId = cell;
        caller.imageIndex = index;
        caller.relationId = GetRelationID();
        unit->ReleaseRawImage(index, caller);
    }
    m_firstIndex += delta;
    for (int cell = 0; cell < cells; ++cell) {
        const int index = m_firstIndex + cell;
        CVThumbnailParameter* child = GetThumbnail(index);
        // Thumbnails are numbered without gaps, so the first missing one ends the page; the cells
        // after it get no notification.
        if (child == nullptr)
            break;
        CVDataInstanceInfo* instance = unit != nullptr ? unit->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
        CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
        // The flag is set on the child before Notify, so whoever reacts to the scroll already
        // finds the new value. It is 0 when no series is known.
        int keyObject = series != nullptr ? series->IsKOSeries() : 0;
        child->SetParam(CVParamIDGen::GenID(CString(), 0, CVThumbnailParameter::kKeyObject, index), &keyObject, nullptr);
        std::uint64_t id = CVParamIDGen::GenID(L"THUMBNAIL", 0, kScroll, index);
        // The id carries both numbers: the thumbnail as parameter index and the cell that shows it
        // as view.
        CVParamIDGen::SetViewID(id, cell);
        Notify(id);
    }
    return 2;
}

// Modes other than -1 and 1 change nothing. Exceptions end in the trace, so the result is 2 in
// each case.
int CVThumbnailParamSet::Reset(int mode)
{
    try {
        if (mode == -1) {
            m_firstIndex = 0;
            CreateChildParam();
        } else if (mode == 1) {
            m_firstIndex = 0;
            const int cells = m_rows * m_columns;
            for (int i = 0; i < GetComponentCount(); ++i) {
                CVThumbnailParameter* child = GetThumbnail(i);
                if (child == nullptr)
                    continue;
                // A 2 x 3 grid enables children 0 to 5 and disables the rest; each child is then
                // reset with the same flag as its mode.
                int enabled = i < cells ? 1 : 0;
                child->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParameter::kEnabled, i), &enabled, nullptr);
                child->Reset(enabled);
            }
        }
    } catch (...) {
        ZeltoTraceEx(L"\r\nCVThumbnailParamSet::Reset Failed, Error : %d", thumbnailparamset::SetLastError());
    }
    return 2;
}

int CVThumbnailParamSet::CreateChildParam()
{
    try {
        // The old children go before the data unit is looked up, so a missing unit leaves the set
        // empty.
        RemoveAllComponent();
        CVDataUnit* unit = CVThumbnailRelation::DataUnitOf(this);
        if (unit == nullptr)
            return -1;
        for (int i = 0; i < unit->GetNumOfInstance(); ++i)
            AddComponent(new CVThumbnailParameter(i, m_sizeFactor));
    } catch (...) {
        ZeltoTraceEx(L"\r\nCVThumbnailParamSet::CreateChildParam Failed, Error : %d", thumbnailparamset::SetLastError());
        return -1;
    }
    return 2;
}

IVParameter* CVThumbnailParamSet::Duplicate()
{
    auto* copy = new CVThumbnailParamSet;
    try {
        copy->m_rows = m_rows;
        copy->m_columns = m_columns;
        copy->m_firstIndex = m_firstIndex;
        copy->m_mode = m_mode;
        copy->m_sizeFactor = m_sizeFactor;
        copy->m_viewport = m_viewport;
        // At most one grid of children is copied, counted from index 0. An exception is traced and
        // the copy is returned as far as it was filled.
        for (int i = 0; i < m_rows * m_columns; ++i)
            if (CVThumbnailParameter* child = GetThumbnail(i))
                copy->AddComponent(dynamic_cast<CVComposite*>(child->Duplicate()));
    } catch (...) {
        ZeltoTraceEx(L"\r\nCVThumbnailParamSet::Duplicate Failed, Error : %d", thumbnailparamset::SetLastError());
    }
    return copy;
}

CVParameter& CVThumbnailParamSet::operator=(const CVParameter& source)
{
    const auto* other = dynamic_cast<const CVThumbnailParamSet*>(&source);
    if (other == nullptr || other == this)
        return *this;
    try {
        m_rows = other->m_rows;
        m_columns = other->m_columns;
        m_firstIndex = other->m_firstIndex;
        // The children are made new with the other set's size factor instead of being copied, so
        // they carry no state of the source's thumbnails. A source of another type, or the set
        // itself, leaves everything as it is.
        RemoveAllComponent();
        for (int i = 0; i < m_rows * m_columns; ++i)
            AddComponent(new CVThumbnailParameter(i, other->m_sizeFactor));
        m_sizeFactor = other->m_sizeFactor;
    } catch (...) {
        ZeltoTraceEx(L"\r\nCVThumbnailParamSet::operator= Failed, Error : %d", thumbnailparamset::SetLastError());
    }
    return *this;
}

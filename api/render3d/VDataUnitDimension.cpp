// The data unit's switches to one sequence or one dimension of what it shows.
#include "api/render3d/VDataUnit.h"

#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>

namespace vdataunitdimension {

// Rebuilds the data unit's row list for one sequence, one dimension, a set of selected series or a
// ready list of frames. The builders share one pattern: under m_lock they drop or replace the old
// rows, fill m_rows, then bring m_nRows and m_nTotalFrames into step. Rows built from reference
// lists or frame lists hold one frame each, while rows of selected series hold all frames of one
// instance. A dimension switch also marks its instances with the dimension, because the sort that
// follows reads it from there. The study shown is kept through a reference count that moves when
// another study is set.
CVDataInstanceInfo* FindInstance(CVDataSeriesInfo* series, const CString& sopInstanceUID)
{
    // A null series gives null, so callers can pass the result of a series lookup straight in.
    for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        if (instance != nullptr && instance->GetSOPInstanceUID() == sopInstanceUID)
            return instance;
    }
    return nullptr;
}

// The first matching entry wins; the pointer leads into the frame's own list and is good only
// while that list stays unchanged.
const _DIMENSION_SORT* FindSort(CVDataFrameInfo* frame, const CString& dimensionUID)
{
    for (const _DIMENSION_SORT& sort : frame->GetDimensionSorts()) {
        if (sort.strDimensionUID == dimensionUID)
            return &sort;
    }
    return nullptr;
}

} // namespace vdataunitdimension

// Adds to m_rows and m_nTotalFrames without resetting them, so callers must hold the lock and
// clear both first. Two instances of 1 and 3 frames give two rows and a total of 4.
void CVDataUnit::AppendSelectedSeriesRows()
{
    for (const CString& uid : m_selectedSeriesUIDs) {
        CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(uid, 0);
        if (series == nullptr)
            continue;
        // Must come before the index loop below, which takes the instances in whatever order the
        // series has by then.
        series->SortInstanceByOrdinal();
        if (series->IsMultiFrameSeries() != 0)
            m_nMultiFrame = 1;
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            Row row;
            // A null instance leaves its row empty, yet the row is still added and counted in
            // m_nRows.
            AppendFrames(series->GetInstanceInfo(i), row);
            // The size has to be read before the row is moved away.
            m_nTotalFrames += static_cast<int>(row.size());
            m_rows.push_back(std::move(row));
        }
    }
    m_nRows = static_cast<int>(m_rows.size());
}

int CVDataUnit::ChangeSequence(CString sequenceUID)
{
    if (m_pStudy == nullptr)
        return 0;
    Lock lock(m_lock);
    // Combined selections skip this branch even when a series is set, since their rows come from
    // m_selectedSeriesUIDs.
    if (m_pSeries != nullptr && m_nCombinedSelected == 0) {
        // A single series keeps its sequences itself and rebuilds its rows in its fold mode.
        m_strSequenceUID = sequenceUID;
        m_nNoSequence = sequenceUID.IsEmpty() ? 1 : 0;
        return m_nFolded != 0 ? MakeFoldedFrameArray(sequenceUID) : MakeUnfoldedFrameArray(sequenceUID);
    }
    DeleteFrameArray();
    m_rowFrameCounts.clear();
    m_nTotalFrames = 0;
    int count = 0;
    const CString* references = !sequenceUID.IsEmpty() ? GetSequenceRefArr(sequenceUID, count) : nullptr;
    if (references != nullptr && count > 0) {
        m_strSequenceUID = sequenceUID;
        // References form the outer loop, so rows follow the sequence's order and not that of the
        // series; a reference found in no selected series adds nothing.
        for (int r = 0; r < count; ++r) {
            for (const CString& uid : m_selectedSeriesUIDs) {
                if (CVDataInstanceInfo* instance =
                        vdataunitdimension::FindInstance(m_pStudy->GetSeriesInfo(uid, 0), references[r]))
                    AppendFrameRows(instance);
            }
        }
        m_nRows = m_nTotalFrames = static_cast<int>(m_rows.size());
        return 2;
    }
    // Reached when no sequence is given or it has no references: all selected series are shown
    // again, one row per instance.
    if (m_selectedSeriesUIDs.empty())
        return 2;
    AppendSelectedSeriesRows();
    m_nCombinedSelected = 1;
    m_strSequenceUID = sequenceUID;
    m_nNoSequence = sequenceUID.IsEmpty() ? 1 : 0;
    return 2;
}

int CVDataUnit::ChangeDimension(CString dimensionUID)
{
    Lock lock(m_lock);
    m_nFolded = 0;
    DeleteFrameArray();
    m_nTotalFrames = 0;
    m_rowFrameCounts.clear();
    int count = 0;
    const CString* references = m_pStudy != nullptr ? m_pStudy->GetDimensionRefArr(dimensionUID, count) : nullptr;
    for (int r = 0; references != nullptr && r < count; ++r) {
        // Searches every series of the study, not just the selected ones.
        for (int s = 0; s < m_pStudy->GetNumOfSeries(); ++s) {
            CVDataInstanceInfo* instance = vdataunitdimension::FindInstance(m_pStudy->GetSeriesInfo(s), references[r]);
            if (instance == nullptr)
                continue;
            // Must be set before SortDimension runs: OrderingByDimension finds each frame's values
            // through its parent instance's current dimension, and without it would look up the
            // wrong entry.
            instance->Identity().SetCurDimUID(dimensionUID);
            AppendFrameRows(instance);
        }
    }
    m_nRows = m_nTotalFrames = static_cast<int>(m_rows.size());
    return SortDimension();
}

int CVDataUnit::SortDimension()
{
    Lock lock(m_lock);
    // Stability keeps rows that compare equal in reference order. Empty rows are compared as null
    // frames and so end up last.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        CVDataFrameInfo* first = !a.empty() ? a.front() : nullptr;
        CVDataFrameInfo* second = !b.empty() ? b.front() : nullptr;
        return OrderingByDimension(first, second) < 0;
    });
    return 2;
}

// A frame without an index entry for its dimension goes after every frame with one (treating it
// as equal to all would be no ordering a sort can keep); values compare over the common length,
// then the shorter list first.
int CVDataUnit::OrderingByDimension(CVDataFrameInfo* a, CVDataFrameInfo* b)
{
    const auto entryOf = [](CVDataFrameInfo* frame) -> const _DIMENSION_SORT* {
        if (frame == nullptr || frame->GetParentInstance() == nullptr)
            return nullptr;
        return vdataunitdimension::FindSort(frame, frame->GetParentInstance()->Identity().GetCurDimUID());
    };
    const _DIMENSION_SORT* first = entryOf(a);
    const _DIMENSION_SORT* second = entryOf(b);
    // With only one entry present, that frame comes first; with neither, the two are equal.
    if (first == nullptr || second == nullptr)
        return first != nullptr ? -1 : second != nullptr ? 1 : 0;
    // For example, {1, 3} comes after {1, 2, 5} because 3 > 2 decides at the second value, while
    // {1, 2} comes before {1, 2, 5} because only the length differs.
    const size_t shorter = std::min(first->values.size(), second->values.size());
    for (size_t i = 0; i < shorter; ++i) {
        if (first->values[i] != second->values[i])
            return first->values[i] > second->values[i] ? 1 : -1;
    }
    if (first->values.size() != second->values.size())
        return first->values.size() < second->values.size() ? -1 : 1;
    return 0;
}

void CVDataUnit::HoldStudy(CVDataStudyInfo* study)
{
    // Returning early for a study already held keeps its count from dropping and rising again. The
    // same study not yet held passes on and gets counted.
    if (study == m_pStudy && (m_holdsStudy || study == nullptr))
        return;
    // Only a reference taken here is given back; a study pointer set without one is left
    // uncounted.
    if (m_holdsStudy && m_pStudy != nullptr)
        m_pStudy->ViewState().DecrementRefrenceCount();
    m_pStudy = study;
    m_holdsStudy = study != nullptr;
    if (study != nullptr)
        study->ViewState().IncrementRefrenceCount();
}

int CVDataUnit::MakeCombineSelectedSeries(CVDataStudyInfo* study, const std::vector<CString>* seriesUIDs)
{
    HoldStudy(study);
    if (study == nullptr || seriesUIDs == nullptr || seriesUIDs->empty())
        return 0;
    Lock lock(m_lock);
    m_selectedSeriesUIDs.clear();
    // Keeps only UIDs the study can resolve, in the given order; one listed twice is kept twice
    // and its rows appear twice.
    for (const CString& uid : *seriesUIDs)
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(uid, 0))
            m_selectedSeriesUIDs.push_back(series->GetSeriesUID(0, -1));
    DeleteFrameArray();
    m_nTotalFrames = 0;
    m_rowFrameCounts.clear();
    AppendSelectedSeriesRows();
    m_nCombinedSelected = 1;
    m_pCurrentSequenceSet = nullptr;
    RemoveSequenceInfo();
    MakeSequenceData();
    m_nNoSequence = m_strSequenceUID.IsEmpty() ? 1 : 0;
    return 2;
}

// Joins the series keys in selection order, each ended by a bar: keys A and B give "A|B|", and the
// reverse selection gives a different result. Without a study it is empty.
CString CVDataUnit::GenerateSelecteCombineUID()
{
    CString key;
    if (m_pStudy == nullptr)
        return key;
    for (const CString& uid : m_selectedSeriesUIDs)
        if (CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(uid, 0))
            key += series->GetSeriesKey() + L"|";
    return key;
}

int CVDataUnit::MakeFrameRows(CVDataStudyInfo* study, const std::vector<CVDataFrameInfo*>* frames,
                              const CString& uid)
{
    HoldStudy(study);
    if (study == nullptr || frames == nullptr || frames->empty())
        return 0;
    Lock lock(m_lock);
    m_strDimensionUID = uid;
    std::vector<Row> rows;
    rows.reserve(frames->size());
    for (CVDataFrameInfo* frame : *frames)
        rows.push_back(Row{frame});
    m_rowFrameCounts.clear();
    // Taken before the move below empties the list. With one frame per row it equals m_nRows, so
    // SortInstance covers all rows whichever of the two counts it uses.
    m_nTotalFrames = static_cast<int>(rows.size());
    SetRows(std::move(rows));
    return 2;
}

int CVDataUnit::CreateDimension(CVDataStudyInfo* study, const std::vector<CVDataFrameInfo*>* frames,
                                CString dimensionUID, int dimensions, int currentDimension)
{
    const int result = MakeFrameRows(study, frames, dimensionUID);
    // A failed build leaves the previous dimension count and index in place.
    if (result == 2) {
        m_nDimensions = dimensions;
        m_nDimensionIndex = currentDimension;
    }
    return result;
}

// Builds the same rows as CreateDimension but leaves m_nDimensions and m_nDimensionIndex
// untouched.
int CVDataUnit::CreateDimensionThumbnail(CVDataStudyInfo* study, const std::vector<CVDataFrameInfo*>* frames,
                                         CString dimensionUID)
{
    return MakeFrameRows(study, frames, dimensionUID);
}

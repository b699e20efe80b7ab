// The data unit's rows: built folded or unfolded from a series, a list of instances or the
// whole study, re-arranged in the series' order, and sorted by the sort types' comparators.
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VDataUnit.h"

#include <algorithm>
#include <cwchar>

namespace dataunitframes {

// Reduces a difference to -1, 0 or 1; a NaN fails both tests and therefore counts as equal.
int Sign(double difference)
{
    return difference < 0.0 ? -1 : (difference > 0.0 ? 1 : 0);
}

int Compare(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Compares code unit by code unit, so case matters and digits are not read as numbers: "10" sorts
// before "9".
int Compare(const CString& a, const CString& b)
{
    const int order = std::wcscmp(a.GetString(), b.GetString());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int ImageNo(const CVDataInstanceInfo* instance)
{
    return instance != nullptr ? instance->GetInstanceNo() : 0;
}

// The echo time is kept as text; wcstod reads its leading number and yields 0 when there is none,
// the same value a missing instance gets.
float EchoTime(const CVDataInstanceInfo* instance)
{
    return instance != nullptr ? static_cast<float>(std::wcstod(instance->GetEchoTime().GetString(), nullptr)) : 0.0f;
}

double AxisComponent(const CVDataFrameInfo* frame)
{
    const CVPoint3D<double> position = frame->Get3DPosition();
    const int axis = frame->GetMainAxis();
    return axis == 0 ? position.x : (axis == 1 ? position.y : position.z);
}

// Each key is consulted only when the ones before it tie: main axis, slice location, position
// along the axis, image number. Both frames must be non-null, which CompareRows checks beforehand.
int ComparePosition(CVDataFrameInfo* a, CVDataFrameInfo* b)
{
    const CVDataInstanceInfo* ia = a->GetParentInstance();
    const CVDataInstanceInfo* ib = b->GetParentInstance();
    int order = Compare(static_cast<int>(a->GetMainAxis()), static_cast<int>(b->GetMainAxis()));
    if (order == 0)
        order = Sign((ia != nullptr ? ia->GetSliceLocation() : 0.0) - (ib != nullptr ? ib->GetSliceLocation() : 0.0));
    // The main axes are equal by now, so both calls pick the same coordinate.
    if (order == 0)
        order = Sign(AxisComponent(a) - AxisComponent(b));
    return order != 0 ? order : Compare(ImageNo(ia), ImageNo(ib));
}

// Keeps the rows of one study together, then those of one series, then orders by image number. A
// missing parent counts as an empty text or as 0 instead of ending the comparison.
int CompareCombine(CVDataFrameInfo* a, CVDataFrameInfo* b)
{
    CVDataInstanceInfo* ia = a->GetParentInstance();
    CVDataInstanceInfo* ib = b->GetParentInstance();
    const auto studyUID = [](CVDataInstanceInfo* instance) {
        CVDataStudyInfo* study = instance != nullptr ? instance->GetParentStudyInfo() : nullptr;
        return study != nullptr ? study->GetStudyUID() : CString();
    };
    const auto series = [](CVDataInstanceInfo* instance) {
        return instance != nullptr ? instance->GetParentSeries() : nullptr;
    };
    int order = Compare(studyUID(ia), studyUID(ib));
    CVDataSeriesInfo* sa = series(ia);
    CVDataSeriesInfo* sb = series(ib);
    // Series numbers are texts but compared as integers, so series "9" comes before series "10".
    if (order == 0)
        order = Compare(sa != nullptr ? static_cast<int>(std::wcstol(sa->GetSeriesNO().GetString(), nullptr, 10)) : 0,
                        sb != nullptr ? static_cast<int>(std::wcstol(sb->GetSeriesNO().GetString(), nullptr, 10)) : 0);
    // Two series may share a number; the UID then keeps their images from interleaving.
    if (order == 0)
        order = Compare(sa != nullptr ? sa->GetSeriesUID(0, -1) : CString(),
                        sb != nullptr ? sb->GetSeriesUID(0, -1) : CString());
    return order != 0 ? order : Compare(ImageNo(ia), ImageNo(ib));
}

// Odd (remainder 1) or even (remainder 0) numbers first; the remainder keeps the number's
// sign, so a negative odd number is among the others.
int CompareParity(int a, int b, int first)
{
    // With first = 1 the numbers 1, 2, 3, 4 come out as 1, 3, 2, 4; with first = 0 as 2, 4, 1, 3.
    // Within each group the order is ascending.
    const int ga = a % 2 == first ? 0 : 1;
    const int gb = b % 2 == first ? 0 : 1;
    return ga != gb ? Compare(ga, gb) : Compare(a, b);
}

} // namespace dataunitframes

// Negative puts a first, positive puts b first. A type without a case makes all non-null frames
// equal; 10 has none because SortInstance handles it before comparing.
int CVDataUnit::CompareRows(int sortType, CVDataFrameInfo* a, CVDataFrameInfo* b)
{
    using namespace dataunitframes;
    // Skipped instance slots go last and are never read.
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? 1 : -1);
    const CVDataInstanceInfo* ia = a->GetParentInstance();
    const CVDataInstanceInfo* ib = b->GetParentInstance();
    switch (sortType) {
    case 1:
        return Compare(ImageNo(ia), ImageNo(ib));
    case 2:
        return Compare(ImageNo(ib), ImageNo(ia));
    case 3:
        return ComparePosition(a, b);
    case 4:
        // Swapping the arguments reverses the whole chain of keys, the image number included.
        return ComparePosition(b, a);
    case 5:
    case 6: {
        const CString ta = ia != nullptr ? ia->GetImageTime() : CString();
        const CString tb = ib != nullptr ? ib->GetImageTime() : CString();
        // Only the time is reversed for type 6; images with equal times stay in ascending number
        // order in both directions. The times are compared as texts.
        const int order = sortType == 5 ? Compare(ta, tb) : Compare(tb, ta);
        return order != 0 ? order : Compare(ImageNo(ia), ImageNo(ib));
    }
    case 7:
    case 8: {
        const float ea = EchoTime(ia);
        const float eb = EchoTime(ib);
        // As with the times, type 8 reverses the echo time but not the image number that breaks
        // ties.
        const int order = sortType == 7 ? Sign(ea - eb) : Sign(eb - ea);
        return order != 0 ? order : Compare(ImageNo(ia), ImageNo(ib));
    }
    case 9:
        return CompareCombine(a, b);
    case 11: {
        int order = Compare(ia != nullptr ? ia->GetOrdinal() : 0, ib != nullptr ? ib->GetOrdinal() : 0);
        if (order == 0)
            order = Compare(ImageNo(ia), ImageNo(ib));
        // Equal keys compare equal: a comparator that never does is no ordering at all.
        return order != 0 ? order
                          : Compare(ia != nullptr ? ia->GetInstanceKey() : CString(),
                                    ib != nullptr ? ib->GetInstanceKey() : CString());
    }
    case 13:
        return CompareParity(ImageNo(ia), ImageNo(ib), 1);
    case 14:
        return CompareParity(ImageNo(ia), ImageNo(ib), 0);
    default:
        return 0;
    }
}

// Frees the rows but not the frames, since a row holds plain pointers to them. The total and the
// per-row frame counts are left for the caller to reset.
int CVDataUnit::DeleteFrameArray()
{
    // The builders call this while already holding m_lock, so the lock has to admit the same
    // thread again.
    Lock lock(m_lock);
    m_rows.clear();
    m_nRows = 0;
    return 2;
}

// Takes over a finished list and updates m_nRows with it under one lock, so the two agree.
// m_nTotalFrames remains the caller's task.
void CVDataUnit::SetRows(std::vector<std::unique_ptr<Row>> rows)
{
    Lock lock(m_lock);
    m_rows = std::move(rows);
    m_nRows = static_cast<int>(m_rows.size());
}

// A null instance adds nothing and null frames are skipped, so a position in the row can be lower
// than the frame's index in its instance.
void CVDataUnit::AppendFrames(CVDataInstanceInfo* instance, Row& row)
{
    for (int f = 0; instance != nullptr && f < instance->GetFrameCount(); ++f) {
        if (CVDataFrameInfo* frame = instance->GetFrameInfo(f))
            row.push_back(frame);
    }
}

// Appends straight to m_rows without locking or counting: the caller must hold m_lock, clear old
// rows first and set m_nRows and m_nTotalFrames afterwards.
void CVDataUnit::AppendFrameRows(CVDataInstanceInfo* instance)
{
    Row frames;
    AppendFrames(instance, frames);
    for (CVDataFrameInfo* frame : frames)
        m_rows.push_back(std::make_unique<Row>(1, frame));
}

// Builds rows in one of three ways: one per concatenation UID, one per instance, or, for a given
// sequence, one per frame of the referenced instances. The sequence is not consulted when the
// concatenation branch applies.
int CVDataUnit::MakeFoldedFrameArray(CString sequenceUID)
{
    Lock lock(m_lock);
    m_nFolded = 1;
    // Clearing comes before the series check, so a unit without a series ends up empty rather than
    // keeping stale rows.
    DeleteFrameArray();
    m_nTotalFrames = 0;
    m_rowFrameCounts.clear();
    if (m_pSeries == nullptr)
        return 2;
    const int instances = m_pSeries->GetInstanceCount();
    std::vector<std::unique_ptr<Row>> rows;
    // Differing counts mean that some instances share a row. Instances with UIDs A, B, A and 2, 3,
    // 4 frames give rows of 6 and 3 frames, m_rowFrameCounts of 6 and 3, and a total of 9.
    if (instances != m_pSeries->GetConcateImageCount()) {
        for (int i = 0; i < instances; ++i) {
            CVDataInstanceInfo* instance = m_pSeries->GetInstanceInfo(i);
            if (instance == nullptr)
                continue;
            const CString uid = instance->GetConcateUID();
            bool earlier = false;
            // The first instance with a UID opens the row and collects all later members, so an
            // instance whose UID occurred before must not open a second one.
            for (int j = 0; j < i && !earlier; ++j) {
                const CVDataInstanceInfo* other = m_pSeries->GetInstanceInfo(j);
                earlier = other != nullptr && other->GetConcateUID() == uid;
            }
            if (earlier)
                continue;
            auto row = std::make_unique<Row>();
            for (int j = i; j < instances; ++j) {
                CVDataInstanceInfo* member = m_pSeries->GetInstanceInfo(j);
                if (member != nullptr && member->GetConcateUID() == uid)
                    AppendFrames(member, *row);
            }
            m_rowFrameCounts.push_back(static_cast<int>(row->size()));
            m_nTotalFrames += static_cast<int>(row->size());
            rows.push_back(std::move(row));
        }
        SetRows(std::move(rows));
        return 2;
    }
    if (sequenceUID.IsEmpty()) {
        // Rows follow the instances that are there, whatever count the series announces.
        for (int i = 0; i < instances; ++i) {
            auto row = std::make_unique<Row>();
            AppendFrames(m_pSeries->GetInstanceInfo(i), *row);
            m_nTotalFrames += static_cast<int>(row->size());
            // An instance without frames leaves a null slot, which keeps row index and instance
            // index equal until the rows are sorted. Readers of m_rows must therefore expect null.
            rows.push_back(row->empty() ? nullptr : std::move(row));
        }
        SetRows(std::move(rows));
        return 2;
    }
    int count = 0;
    // The order of the references decides the order of the rows. A reference without a matching
    // instance adds no row, and one listed twice adds its frames twice.
    const CString* references = m_pSeries->GetSequenceRefArr(sequenceUID, count);
    for (int r = 0; references != nullptr && r < count; ++r) {
        for (int i = 0; i < instances; ++i) {
            CVDataInstanceInfo* instance = m_pSeries->GetInstanceInfo(i);
            if (instance != nullptr && instance->GetSOPInstanceUIDForEnhance() == references[r]) {
                AppendFrameRows(instance);
                break;
            }
        }
    }
    // Every row here holds exactly one frame, so one number serves as both counts.
    m_nRows = m_nTotalFrames = static_cast<int>(m_rows.size());
    return 2;
}

// Gives each frame a row of its own, in instance order or, for a sequence, in the order of its
// references. Without a series both counts end at 0.
int CVDataUnit::MakeUnfoldedFrameArray(CString sequenceUID)
{
    Lock lock(m_lock);
    m_nFolded = 0;
    DeleteFrameArray();
    m_rowFrameCounts.clear();
    if (m_pSeries != nullptr) {
        const int instances = m_pSeries->GetInstanceCount();
        if (sequenceUID.IsEmpty()) {
            for (int i = 0; i < instances; ++i)
                AppendFrameRows(m_pSeries->GetInstanceInfo(i));
        } else {
            int count = 0;
            const CString* references = m_pSeries->GetSequenceRefArr(sequenceUID, count);
            for (int r = 0; references != nullptr && r < count; ++r) {
                for (int i = 0; i < instances; ++i) {
                    CVDataInstanceInfo* instance = m_pSeries->GetInstanceInfo(i);
                    if (instance != nullptr && instance->GetSOPInstanceUID() == references[r]) {
                        AppendFrameRows(instance);
                        break;
                    }
                }
            }
        }
    }
    m_nRows = m_nTotalFrames = static_cast<int>(m_rows.size());
    return 2;
}

// A null list returns 0 and leaves the present rows untouched, whereas an empty list replaces them
// with none.
int CVDataUnit::MakeFoldedFrameArray(const std::vector<CVDataInstanceInfo*>* list)
{
    if (list == nullptr)
        return 0;
    Lock lock(m_lock);
    m_nFolded = 1;
    m_rowFrameCounts.clear();
    m_nTotalFrames = 0;
    std::vector<std::unique_ptr<Row>> rows;
    for (CVDataInstanceInfo* instance : *list) {
        auto row = std::make_unique<Row>();
        AppendFrames(instance, *row);
        m_nTotalFrames += static_cast<int>(row->size());
        // The null slot keeps row i matched to list entry i.
        rows.push_back(row->empty() ? nullptr : std::move(row));
    }
    SetRows(std::move(rows));
    return 2;
}

int CVDataUnit::MakeUnfoldedFrameArray(const std::vector<CVDataInstanceInfo*>* list)
{
    if (list == nullptr)
        return 0;
    Lock lock(m_lock);
    m_nFolded = 0;
    m_rowFrameCounts.clear();
    // AppendFrameRows adds to whatever m_rows holds, so the old rows have to go first.
    DeleteFrameArray();
    for (CVDataInstanceInfo* instance : *list)
        AppendFrameRows(instance);
    m_nRows = m_nTotalFrames = static_cast<int>(m_rows.size());
    return 2;
}

// Collects one row per instance across all series of the study, then decides whether the ordinals
// may merge the series into one order.
int CVDataUnit::MakeCombineFoldedFrameArray()
{
    Lock lock(m_lock);
    m_nFolded = 1;
    m_rowFrameCounts.clear();
    m_nTotalFrames = 0;
    std::vector<std::unique_ptr<Row>> rows;
    int fromZero = 0;
    int fromOne = 0;
    for (int s = 0; m_pStudy != nullptr && s < m_pStudy->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(s);
        if (series == nullptr)
            continue;
        // This reorders the series' own instances, not just the rows, and must precede the loop
        // that reads them by index.
        series->SortInstanceByOrdinal();
        if (series->IsMultiFrameSeries() != 0)
            m_nMultiFrame = 1;
        // The minimum has to be set before the two tallies below read it.
        series->SetMinOrdinal();
        fromZero += series->GetMinOrdinal() == 0 ? 1 : 0;
        fromOne += series->GetMinOrdinal() == 1 ? 1 : 0;
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            auto row = std::make_unique<Row>();
            AppendFrames(series->GetInstanceInfo(i), *row);
            m_nTotalFrames += static_cast<int>(row->size());
            rows.push_back(row->empty() ? nullptr : std::move(row));
        }
    }
    SetRows(std::move(rows));
    // Ordinals merge the series only if at most one starts at 0 and at most one at 1. Minimums of
    // 1 and 21 pass; two series that both start at 1 make fromOne 2, and the rows stay series by
    // series.
    if (fromZero <= 1 && fromOne <= 1)
        SortInstance(11);
    // Runs after the ordinal sort and overrides it: std::sort is not stable, so the earlier order
    // does not survive among equal rows.
    if (m_nSortType >= 3 && m_nSortType <= 8)
        SortInstance(m_nSortType);
    return 2;
}

// Lists each frame as its own row, series after series, and applies no sort, unlike the folded
// variant.
int CVDataUnit::MakeCombineUnFoldedFrameArray()
{
    Lock lock(m_lock);
    m_nFolded = 0;
    m_rowFrameCounts.clear();
    DeleteFrameArray();
    for (int s = 0; m_pStudy != nullptr && s < m_pStudy->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(s);
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i)
            AppendFrameRows(series->GetInstanceInfo(i));
    }
    m_nRows = m_nTotalFrames = static_cast<int>(m_rows.size());
    return 2;
}

// Rebuilding from the series discards any sorted order; the stored sequence UID selects the same
// frames again.
int CVDataUnit::ArrangeFoldedFrameArray()
{
    return MakeFoldedFrameArray(m_strSequenceUID);
}

int CVDataUnit::ArrangeUnFoldedFrameArray()
{
    return MakeUnfoldedFrameArray(m_strSequenceUID);
}

// Restores the plain series and instance order. It does not sort, which matters because
// SortInstance calls it to undo a sort.
int CVDataUnit::ArrangeCombineFoldedFrameArray()
{
    Lock lock(m_lock);
    m_nTotalFrames = 0;
    std::vector<std::unique_ptr<Row>> rows;
    for (int s = 0; m_pStudy != nullptr && s < m_pStudy->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(s);
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
            auto row = std::make_unique<Row>();
            AppendFrames(series->GetInstanceInfo(i), *row);
            m_nTotalFrames += static_cast<int>(row->size());
            rows.push_back(row->empty() ? nullptr : std::move(row));
        }
    }
    SetRows(std::move(rows));
    return 2;
}

int CVDataUnit::ArrangeCombineUnFoldedFrameArray()
{
    return MakeCombineUnFoldedFrameArray();
}

// Type 10 asks for the series' own order, which is rebuilt rather than compared; the other
// supported types sort the existing rows in place.
int CVDataUnit::SortInstance(int sortType)
{
    // The rows are rebuilt or moved only under the lock, so that readers on other threads
    // never see them half sorted.
    Lock lock(m_lock);
    const int given = sortType;
    if (sortType == 10) {
        if (m_nNoSequence != 0) {
            // A single series takes precedence over a combined one; with neither, the rows stay as
            // they are.
            if (m_pSeries != nullptr)
                m_nFolded != 0 ? ArrangeFoldedFrameArray() : ArrangeUnFoldedFrameArray();
            else if (m_pCombinedSeries != nullptr)
                m_nFolded != 0 ? ArrangeCombineFoldedFrameArray() : ArrangeCombineUnFoldedFrameArray();
            m_nAppliedSortType = sortType;
            return 2;
        }
        // With m_nNoSequence at 0, type 10 falls back to ascending image number, yet 10 is what
        // gets recorded as applied.
        sortType = 1;
    }
    const bool comparable = (sortType >= 1 && sortType <= 9) || sortType == 11 || sortType == 13 || sortType == 14;
    if (comparable) {
        // The range is limited to the rows that exist, and a negative count becomes 0, so the end
        // iterator cannot pass the end of m_rows.
        const size_t count = std::min(m_rows.size(), static_cast<size_t>(std::max(0, m_nFolded != 0 ? m_nRows
                                                                                                   : m_nTotalFrames)));
        // A row is judged by its first frame alone, and a null or empty row passes nullptr. Images
        // 3, null, 1 become 1, 3, null under type 1 and 3, 1, null under type 2.
        std::sort(m_rows.begin(), m_rows.begin() + static_cast<long>(count),
                  [sortType](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) {
                      return CompareRows(sortType, a != nullptr && !a->empty() ? a->front() : nullptr,
                                         b != nullptr && !b->empty() ? b->front() : nullptr) < 0;
                  });
    }
    // An unsupported type moves nothing but is still recorded here and answered with 2.
    m_nAppliedSortType = given;
    return 2;
}

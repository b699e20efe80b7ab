// The data unit's rows: built folded or unfolded from a series, a list of instances or the
// whole study, re-arranged in the series' order, and sorted by the sort types' comparators.
#include "api/framework/NumberText.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/SeriesRowKeys.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace dataunitframes {

int Sign(double difference)
{
    return difference < 0.0 ? -1 : (difference > 0.0 ? 1 : 0);
}

int Compare(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int Compare(const CString& a, const CString& b)
{
    const int order = std::wcscmp(a.GetString(), b.GetString());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The keys of a row's first frame that one sort type reads, taken once per row so that a
// sort compares values that lie together.
struct RowKey {
    bool present = false;
    int number = 0;
    int axis = 0;
    double location = 0.0;
    double component = 0.0;
    float echo = 0.0f;
    int ordinal = 0;
    int seriesNo = 0;
    CString text;   // image time, study UID or instance key
    CString text2;  // series UID
};

RowKey KeyOf(int sortType, CVDataFrameInfo* frame)
{
    RowKey key;
    if (frame == nullptr)
        return key;
    key.present = true;
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    if (instance == nullptr)
        return key;
    key.number = instance->GetInstanceNo();
    switch (sortType) {
    case 3:
    case 4: {
        key.axis = frame->GetMainAxis();
        key.location = instance->Attributes().GetSliceLocation();
        const CVPoint3D<double> position = frame->Get3DPosition();
        key.component = key.axis == 0 ? position.x : (key.axis == 1 ? position.y : position.z);
        break;
    }
    case 5:
    case 6:
        key.text = instance->Identity().GetImageTime();
        break;
    case 7:
    case 8:
        key.echo = static_cast<float>(corbant::ToDouble(instance->Identity().GetEchoTime()));
        break;
    case 9: {
        CVDataStudyInfo* study = instance->GetParentStudyInfo();
        CVDataSeriesInfo* series = instance->GetParentSeries();
        key.text = study != nullptr ? study->GetStudyUID() : CString();
        if (series != nullptr) {
            key.seriesNo = corbant::ToInt(series->GetSeriesNO());
            key.text2 = series->GetSeriesUID(0, -1);
        }
        break;
    }
    case 11:
        key.ordinal = instance->Identity().GetOrdinal();
        key.text = instance->GetInstanceKey();
        break;
    default:
        break;
    }
    return key;
}

// Odd (remainder 1) or even (remainder 0) numbers first; the remainder keeps the number's
// sign, so a negative odd number is among the others.
int CompareParity(int a, int b, int first)
{
    const int ga = a % 2 == first ? 0 : 1;
    const int gb = b % 2 == first ? 0 : 1;
    return ga != gb ? Compare(ga, gb) : Compare(a, b);
}

int CompareKeys(int sortType, const RowKey& a, const RowKey& b)
{
    // Skipped instance slots go last and are never read.
    if (!a.present || !b.present)
        return a.present == b.present ? 0 : (a.present ? -1 : 1);
    int order = 0;
    switch (sortType) {
    case 1:
        return Compare(a.number, b.number);
    case 2:
        return Compare(b.number, a.number);
    case 3:
    case 4: {
        const RowKey& x = sortType == 3 ? a : b;
        const RowKey& y = sortType == 3 ? b : a;
        order = Compare(x.axis, y.axis);
        if (order == 0)
            order = Sign(x.location - y.location);
        if (order == 0)
            order = Sign(x.component - y.component);
        return order != 0 ? order : Compare(x.number, y.number);
    }
    case 5:
    case 6:
        order = sortType == 5 ? Compare(a.text, b.text) : Compare(b.text, a.text);
        return order != 0 ? order : Compare(a.number, b.number);
    case 7:
    case 8:
        order = sortType == 7 ? Sign(a.echo - b.echo) : Sign(b.echo - a.echo);
        return order != 0 ? order : Compare(a.number, b.number);
    case 9:
        order = Compare(a.text, b.text);
        if (order == 0)
            order = Compare(a.seriesNo, b.seriesNo);
        if (order == 0)
            order = Compare(a.text2, b.text2);
        return order != 0 ? order : Compare(a.number, b.number);
    case 11:
        order = Compare(a.ordinal, b.ordinal);
        if (order == 0)
            order = Compare(a.number, b.number);
        // Equal keys compare equal: a comparator that never does is no ordering at all.
        return order != 0 ? order : Compare(a.text, b.text);
    case 13:
        return CompareParity(a.number, b.number, 1);
    case 14:
        return CompareParity(a.number, b.number, 0);
    default:
        return 0;
    }
}

// The key of the number and position sorts, precomputed once per row and compared as plain
// values: these are the sorts of every series shown.
struct NumberKey {
    int absent = 1;  // skipped slots last
    int axis = 0;
    double location = 0.0;
    double component = 0.0;
    int number = 0;
    std::uint32_t row = 0;
};

// justBuilt: the rows were built right before, so the numbers they kept are the numbers.
NumberKey NumberKeyOf(int sortType, const CVDataUnitRow& rowFrames, std::uint32_t row, bool justBuilt)
{
    NumberKey key;
    key.row = row;
    if (rowFrames.empty())
        return key;
    CVDataFrameInfo* frame = rowFrames.front();
    // The row's instance where it kept it: the number sorts then never read the frame.
    CVDataInstanceInfo* instance = rowFrames.firstParent();
    if (instance == nullptr && frame != nullptr)
        instance = frame->GetParentInstance();
    if (frame == nullptr)
        return key;
    key.absent = 0;
    if (instance == nullptr)
        return key;
    key.number = justBuilt && rowFrames.firstParent() != nullptr ? rowFrames.firstNumberWhenBuilt()
                                                                 : instance->GetInstanceNo();
    if (sortType == 3 || sortType == 4) {
        key.axis = frame->GetMainAxis();
        key.location = instance->Attributes().GetSliceLocation();
        const CVPoint3D<double> position = frame->Get3DPosition();
        key.component = key.axis == 0 ? position.x : (key.axis == 1 ? position.y : position.z);
    }
    return key;
}

// The image-number sorts' key as one integer: skipped slots last, then the number (turned over
// for the descending sort), then the row, so that rows of one number keep their order and the
// sort compares plain integers.
std::uint64_t NumberOrderOf(int sortType, const NumberKey& key)
{
    const std::uint64_t number = static_cast<std::uint32_t>(key.number) ^ 0x80000000u;
    const std::uint64_t ordered = sortType == 2 ? ~number & 0xFFFFFFFFu : number;
    return (static_cast<std::uint64_t>(key.absent != 0) << 63) | (ordered << 31) | (key.row & 0x7FFFFFFFu);
}

// Sorts image-number keys (NumberOrderOf) made in row order: a stable radix sort on the bits
// above the row, which then stay in row order, gives what sorting the whole keys gives.
void SortNumberOrders(std::vector<std::uint64_t>& keys)
{
    constexpr int kRowBits = 31;
    constexpr int kDigitBits = 11;
    constexpr int kPasses = 3;  // the 33 bits of absence and number
    constexpr size_t kBuckets = size_t{1} << kDigitBits;
    std::vector<std::uint32_t> counts(kPasses * kBuckets, 0);
    const auto digit = [](std::uint64_t key, int pass) {
        return static_cast<size_t>((key >> (kRowBits + pass * kDigitBits)) & (kBuckets - 1));
    };
    for (const std::uint64_t key : keys) {
        for (int pass = 0; pass < kPasses; ++pass)
            ++counts[pass * kBuckets + digit(key, pass)];
    }
    std::vector<std::uint64_t> other(keys.size());
    for (int pass = 0; pass < kPasses; ++pass) {
        std::uint32_t* count = counts.data() + pass * kBuckets;
        // A digit all keys share leaves the order as it is.
        if (keys.empty() || count[digit(keys.front(), pass)] == keys.size())
            continue;
        std::uint32_t place = 0;
        for (size_t b = 0; b < kBuckets; ++b)
            place += std::exchange(count[b], place);
        for (const std::uint64_t key : keys)
            other[count[digit(key, pass)]++] = key;
        keys.swap(other);
    }
}

// A place as an unsigned integer in the same order, so that the position sorts compare plain
// integers: -0 as 0, and a place read as NaN (a file's position or slice location of "nan")
// after every other place, all such places equal. Compared as it stands NaN would be equal to
// every place, which no sort may be given.
std::uint64_t PlaceOrder(double place)
{
    if (std::isnan(place))
        return ~std::uint64_t{0};
    if (place == 0.0)
        place = 0.0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &place, sizeof bits);
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

// The key of sort types 1 to 4 as integers compared in turn, in the order CompareKeys gives
// (turned over for the descending types, skipped slots last either way), then the row: rows
// whose keys are all equal keep the order they stand in.
struct PlaceKey {
    std::uint64_t head = 0;  // absence, then the main axis
    std::uint64_t location = 0;
    std::uint64_t component = 0;
    std::uint64_t tail = 0;  // the number, then the row

    bool operator<(const PlaceKey& other) const
    {
        return std::tie(head, location, component, tail) <
               std::tie(other.head, other.location, other.component, other.tail);
    }
};

PlaceKey PlaceKeyOf(int sortType, const NumberKey& key)
{
    const bool descending = sortType == 2 || sortType == 4;
    const bool position = sortType == 3 || sortType == 4;
    const auto turn = [descending](std::uint64_t value, std::uint64_t mask) { return descending ? ~value & mask : value; };
    constexpr std::uint64_t kWord = 0xFFFFFFFFu;
    constexpr std::uint64_t kAll = ~std::uint64_t{0};
    PlaceKey ordered;
    const std::uint64_t axis = position ? static_cast<std::uint32_t>(key.axis) ^ 0x80000000u : 0;
    ordered.head = (static_cast<std::uint64_t>(key.absent != 0) << 32) | turn(axis, kWord);
    ordered.location = position ? turn(PlaceOrder(key.location), kAll) : 0;
    ordered.component = position ? turn(PlaceOrder(key.component), kAll) : 0;
    const std::uint64_t number = static_cast<std::uint32_t>(key.number) ^ 0x80000000u;
    ordered.tail = (turn(number, kWord) << 32) | key.row;
    return ordered;
}

// The first frame of a row; null for a missing row.
CVDataFrameInfo* FirstFrame(const CVDataUnitRow& row)
{
    return row.empty() ? nullptr : row.front();
}

// The first count rows in the order of the sorted keys (rowOf gives a key's row); the others
// stay after them as they were.
template <typename Rows, typename Keys, typename RowOf>
void Reorder(Rows& rows, size_t count, const Keys& keys, RowOf rowOf)
{
    Rows sorted;
    sorted.reserve(rows.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(rows[rowOf(key)]));
    for (size_t i = count; i < rows.size(); ++i)
        sorted.push_back(std::move(rows[i]));
    rows.swap(sorted);
}

} // namespace dataunitframes

int CVDataUnit::CompareRows(int sortType, CVDataFrameInfo* a, CVDataFrameInfo* b)
{
    using namespace dataunitframes;
    return CompareKeys(sortType, KeyOf(sortType, a), KeyOf(sortType, b));
}

int CVDataUnit::DeleteFrameArray()
{
    // The counts go with the rows: a view must never read rows that are gone.
    Lock lock(m_lock);
    m_rows.clear();
    m_nRows = 0;
    m_nTotalFrames = 0;
    return 2;
}

void CVDataUnit::SetRows(std::vector<Row> rows)
{
    Lock lock(m_lock);
    m_rows = std::move(rows);
    m_nRows = static_cast<int>(m_rows.size());
}

void CVDataUnit::SetRows(std::vector<std::unique_ptr<Row>> rows)
{
    std::vector<Row> held;
    held.reserve(rows.size());
    for (std::unique_ptr<Row>& row : rows)
        held.push_back(row != nullptr ? std::move(*row) : Row());
    SetRows(std::move(held));
}

void CVDataUnit::AppendFrames(CVDataInstanceInfo* instance, Row& row)
{
    for (int f = 0; instance != nullptr && f < instance->GetFrameCount(); ++f) {
        if (CVDataFrameInfo* frame = instance->GetFrameInfo(f))
            row.push_back(frame, instance, instance->GetInstanceNo());
    }
}

void CVDataUnit::AppendFrames(const InstanceRowKey& key, Row& row)
{
    if (key.frames == InstanceRowKey::kOneFrame)
        row.push_back(key.frame, key.instance, key.number);
    else if (key.frames == InstanceRowKey::kReadInstance)
        AppendFrames(key.instance, row);
}

void CVDataUnit::AppendFrameRows(CVDataInstanceInfo* instance)
{
    Row frames;
    AppendFrames(instance, frames);
    for (CVDataFrameInfo* frame : frames) {
        Row row;
        row.push_back(frame, instance, instance->GetInstanceNo());
        m_rows.push_back(std::move(row));
    }
}

int CVDataUnit::MakeFoldedFrameArray(CString sequenceUID)
{
    Lock lock(m_lock);
    m_nFolded = 1;
    DeleteFrameArray();
    m_nTotalFrames = 0;
    m_rowFrameCounts.clear();
    if (m_pSeries == nullptr)
        return 2;
    const int instances = m_pSeries->GetInstanceCount();
    std::vector<Row> rows;
    if (instances != m_pSeries->GetConcateImageCount()) {
        // One row per concatenation, in the order of its first member, its members' frames in
        // instance order.
        std::unordered_map<std::wstring, size_t> rowOfUID;
        for (CVDataInstanceInfo* instance : m_pSeries->Instances().GetInstanceInfos()) {
            if (instance == nullptr)
                continue;
            const auto [found, added] = rowOfUID.try_emplace(instance->Identity().GetConcateUID().str(), rows.size());
            if (added)
                rows.emplace_back();
            AppendFrames(instance, rows[found->second]);
        }
        for (const Row& row : rows) {
            m_rowFrameCounts.push_back(static_cast<int>(row.size()));
            m_nTotalFrames += static_cast<int>(row.size());
        }
        SetRows(std::move(rows));
        return 2;
    }
    if (sequenceUID.IsEmpty()) {
        // Rows follow the instances that are there, whatever count the series announces.
        std::unique_lock<std::recursive_mutex> seriesLock;
        const std::vector<InstanceRowKey>& keys = m_pSeries->Instances().LockInstanceRowKeys(seriesLock);
        rows.resize(static_cast<size_t>(std::max(0, m_pSeries->GetInstanceCount())));
        for (size_t i = 0; i < rows.size() && i < keys.size(); ++i) {
            AppendFrames(keys[i], rows[i]);
            m_nTotalFrames += static_cast<int>(rows[i].size());
        }
        SetRows(std::move(rows));
        return 2;
    }
    int count = 0;
    const CString* references = m_pSeries->GetSequenceRefArr(sequenceUID, count);
    for (int r = 0; references != nullptr && r < count; ++r) {
        for (int i = 0; i < instances; ++i) {
            CVDataInstanceInfo* instance = m_pSeries->GetInstanceInfo(i);
            if (instance != nullptr && instance->Identity().GetSOPInstanceUIDForEnhance() == references[r]) {
                AppendFrameRows(instance);
                break;
            }
        }
    }
    m_nRows = m_nTotalFrames = static_cast<int>(m_rows.size());
    return 2;
}

bool CVDataUnit::MakeFoldedFrameArrayByNumber(int sortType)
{
    using namespace dataunitframes;
    if ((sortType != 1 && sortType != 2) || m_pSeries == nullptr || !m_strSequenceUID.IsEmpty())
        return false;
    Lock lock(m_lock);
    std::unique_lock<std::recursive_mutex> seriesLock;
    const std::vector<InstanceRowKey>& keys = m_pSeries->Instances().LockInstanceRowKeys(seriesLock);
    const int instances = m_pSeries->GetInstanceCount();
    if (instances != m_pSeries->GetConcateImageCount() || instances < 0)
        return false;
    const size_t count = static_cast<size_t>(instances);
    std::vector<std::uint64_t> order(count);
    for (size_t i = 0; i < count; ++i) {
        NumberKey key;
        key.row = static_cast<std::uint32_t>(i);
        if (i < keys.size() && keys[i].frames == InstanceRowKey::kReadInstance)
            return false;
        if (i < keys.size() && keys[i].frames == InstanceRowKey::kOneFrame) {
            key.absent = 0;
            key.number = keys[i].number;
        }
        order[i] = NumberOrderOf(sortType, key);
    }
    SortNumberOrders(order);
    m_nFolded = 1;
    DeleteFrameArray();
    m_rowFrameCounts.clear();
    std::vector<Row> rows(count);
    for (size_t j = 0; j < count; ++j) {
        const size_t i = static_cast<size_t>(order[j] & 0x7FFFFFFFu);
        if (i < keys.size())
            AppendFrames(keys[i], rows[j]);
        m_nTotalFrames += static_cast<int>(rows[j].size());
    }
    SetRows(std::move(rows));
    m_nAppliedSortType = sortType;
    return true;
}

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

int CVDataUnit::MakeFoldedFrameArray(const std::vector<CVDataInstanceInfo*>* list)
{
    if (list == nullptr)
        return 0;
    Lock lock(m_lock);
    m_nFolded = 1;
    m_rowFrameCounts.clear();
    m_nTotalFrames = 0;
    std::vector<Row> rows;
    for (CVDataInstanceInfo* instance : *list) {
        Row row;
        AppendFrames(instance, row);
        m_nTotalFrames += static_cast<int>(row.size());
        rows.push_back(std::move(row));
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
    DeleteFrameArray();
    for (CVDataInstanceInfo* instance : *list)
        AppendFrameRows(instance);
    m_nRows = m_nTotalFrames = static_cast<int>(m_rows.size());
    return 2;
}

int CVDataUnit::MakeCombineFoldedFrameArray()
{
    Lock lock(m_lock);
    m_nFolded = 1;
    m_rowFrameCounts.clear();
    m_nTotalFrames = 0;
    std::vector<Row> rows;
    int fromZero = 0;
    int fromOne = 0;
    for (int s = 0; m_pStudy != nullptr && s < m_pStudy->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(s);
        if (series == nullptr)
            continue;
        series->SortInstanceByOrdinal();
        if (series->IsMultiFrameSeries() != 0)
            m_nMultiFrame = 1;
        series->SetMinOrdinal();
        fromZero += series->GetMinOrdinal() == 0 ? 1 : 0;
        fromOne += series->GetMinOrdinal() == 1 ? 1 : 0;
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            Row row;
            AppendFrames(series->GetInstanceInfo(i), row);
            m_nTotalFrames += static_cast<int>(row.size());
            rows.push_back(std::move(row));
        }
    }
    SetRows(std::move(rows));
    if (fromZero <= 1 && fromOne <= 1)
        SortInstance(11);
    if (m_nSortType >= 3 && m_nSortType <= 8)
        SortInstance(m_nSortType);
    return 2;
}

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

int CVDataUnit::ArrangeFoldedFrameArray()
{
    return MakeFoldedFrameArray(m_strSequenceUID);
}

int CVDataUnit::ArrangeUnFoldedFrameArray()
{
    return MakeUnfoldedFrameArray(m_strSequenceUID);
}

int CVDataUnit::ArrangeCombineFoldedFrameArray()
{
    Lock lock(m_lock);
    m_nTotalFrames = 0;
    std::vector<Row> rows;
    for (int s = 0; m_pStudy != nullptr && s < m_pStudy->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = m_pStudy->GetSeriesInfo(s);
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
            Row row;
            AppendFrames(series->GetInstanceInfo(i), row);
            m_nTotalFrames += static_cast<int>(row.size());
            rows.push_back(std::move(row));
        }
    }
    SetRows(std::move(rows));
    return 2;
}

int CVDataUnit::ArrangeCombineUnFoldedFrameArray()
{
    return MakeCombineUnFoldedFrameArray();
}

int CVDataUnit::SortInstance(int sortType)
{
    // The rows are rebuilt or moved only under the lock, so that readers on other threads
    // never see them half sorted.
    Lock lock(m_lock);
    const bool justBuilt = std::exchange(m_bRowsJustBuilt, false);
    const int given = sortType;
    if (sortType == 10) {
        if (m_nNoSequence != 0) {
            if (m_pSeries != nullptr)
                m_nFolded != 0 ? ArrangeFoldedFrameArray() : ArrangeUnFoldedFrameArray();
            else if (m_pCombinedSeries != nullptr)
                m_nFolded != 0 ? ArrangeCombineFoldedFrameArray() : ArrangeCombineUnFoldedFrameArray();
            m_nAppliedSortType = sortType;
            return 2;
        }
        sortType = 1;
    }
    const bool comparable = (sortType >= 1 && sortType <= 9) || sortType == 11 || sortType == 13 || sortType == 14;
    if (comparable) {
        using namespace dataunitframes;
        const size_t count = std::min(m_rows.size(), static_cast<size_t>(std::max(0, m_nFolded != 0 ? m_nRows
                                                                                                   : m_nTotalFrames)));
        if ((sortType == 1 || sortType == 2) && count < 0x80000000u) {
            std::vector<std::uint64_t> keys(count);
            for (size_t i = 0; i < count; ++i) {
                const NumberKey key = NumberKeyOf(sortType, m_rows[i], static_cast<std::uint32_t>(i), justBuilt);
                keys[i] = NumberOrderOf(sortType, key);
            }
            SortNumberOrders(keys);
            Reorder(m_rows, count, keys, [](std::uint64_t key) { return static_cast<size_t>(key & 0x7FFFFFFFu); });
            m_nAppliedSortType = given;
            return 2;
        }
        if (sortType >= 1 && sortType <= 4) {
            std::vector<PlaceKey> keys(count);
            for (size_t i = 0; i < count; ++i)
                keys[i] = PlaceKeyOf(sortType, NumberKeyOf(sortType, m_rows[i], static_cast<std::uint32_t>(i), justBuilt));
            std::sort(keys.begin(), keys.end());
            Reorder(m_rows, count, keys, [](const PlaceKey& key) { return static_cast<size_t>(key.tail & 0xFFFFFFFFu); });
            m_nAppliedSortType = given;
            return 2;
        }
        std::vector<RowKey> keys(count);
        std::vector<size_t> order(count);
        for (size_t i = 0; i < count; ++i) {
            keys[i] = KeyOf(sortType, FirstFrame(m_rows[i]));
            order[i] = i;
        }
        std::sort(order.begin(), order.end(),
                  [&keys, sortType](size_t a, size_t b) { return CompareKeys(sortType, keys[a], keys[b]) < 0; });
        Reorder(m_rows, count, order, [](size_t i) { return i; });
    }
    m_nAppliedSortType = given;
    return 2;
}

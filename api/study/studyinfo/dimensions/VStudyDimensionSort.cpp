// Sorts of a dimension organisation's frames: the frames in index order, grouped by leading
// indices, recorded once in the study's dimension index document ("D" / "S" / "I" / "F"), and
// the look-ups that read the groups back as frames.
#include "api/study/studyinfo/dimensions/VStudyDimensions.h"

#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/studyinfo/series/VStudySeries.h"
#include "xml/XMLDOMNodeList.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace studydimensionsort {

using Record = _FRAMEINFO_FOR_DIMENSION_SORT;

const _DIMENSION_SORT* SortEntryOf(CVDataFrameInfo* frame, const CString& dimensionUID)
{
    for (const _DIMENSION_SORT& sort : frame->GetDimensionSorts())
        if (sort.strDimensionUID == dimensionUID)
            return &sort;
    return nullptr;
}

std::vector<CString> PiecesOf(const CString& path, wchar_t separator)
{
    std::vector<CString> pieces;
    for (int position = 0; position < path.GetLength();) {
        int end = path.Find(separator, position);
        if (end < 0)
            end = path.GetLength();
        if (end > position)
            pieces.push_back(path.Mid(position, end - position));
        position = end + 1;
    }
    return pieces;
}

// A decimal value of the document or of a frame; -1 for a text that is no number.
int NumberOf(const CString& text)
{
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.GetString(), &end, 10);
    return end == text.GetString() || *end != L'\0' ? -1 : static_cast<int>(value);
}

// The child elements of that name, optionally only those whose attributes hold the texts;
// compared as texts, so the UIDs and paths of the files never become part of an XPath.
std::vector<IXMLDOMNodePtr> Children(IXMLDOMNodePtr parent, const wchar_t* name,
                                     std::initializer_list<std::pair<const wchar_t*, CString>> attributes = {})
{
    std::vector<IXMLDOMNodePtr> found;
    IXMLDOMNodeListPtr children = parent ? SelectNodes(parent, name) : IXMLDOMNodeListPtr();
    for (long i = 0; children && i < children->Getlength(); ++i) {
        IXMLDOMNodePtr child = children->Getitem(i);
        if (std::all_of(attributes.begin(), attributes.end(), [&](const auto& attribute) {
                return GetAttributeText(child, attribute.first) == attribute.second;
            }))
            found.push_back(child);
    }
    return found;
}

IXMLDOMNodePtr SortElement(IXMLDOMNodePtr root, const CString& dimensionUID, const CString& fullPath, bool create)
{
    const std::vector<IXMLDOMNodePtr> sorts = Children(root, L"S", {{L"U", dimensionUID}, {L"P", fullPath}});
    if (!sorts.empty())
        return sorts.front();
    if (!create || !root)
        return IXMLDOMNodePtr();
    return AppendChildElement(root, L"S", CString(), 4, L"U", dimensionUID.GetString(), L"P", fullPath.GetString());
}

int GroupCountOf(IXMLDOMNodePtr sort, const CString& groupPath)
{
    return static_cast<int>(Children(sort, L"I", {{L"P", groupPath}}).size());
}

// The first position at which two neighbours in sort order differ: the number of leading
// indices that form a group. -1 when all agree or their counts differ.
int LeadingIndexCount(const std::vector<Record>& records)
{
    for (size_t i = 1; i < records.size(); ++i) {
        const std::vector<int>& before = records[i - 1].values;
        const std::vector<int>& here = records[i].values;
        if (before == here)
            continue;
        if (before.size() != here.size())
            return -1;
        return static_cast<int>(std::mismatch(before.begin(), before.end(), here.begin()).first - before.begin());
    }
    return -1;
}

// In-Stack Position Number (0020,9057) as the tag paths write it.
constexpr const wchar_t* kInStackPositionTag = L"2134103";

// A stack's slices, with whatever varies within each slice, form one group: a grouping that
// would reach into the in-stack position index stops before it.
int StackBoundedLeadingCount(int leading, const std::vector<CString>& tags)
{
    const auto position = std::find(tags.begin(), tags.end(), CString(kInStackPositionTag));
    const int stackEnd = static_cast<int>(position - tags.begin());
    return position != tags.end() && stackEnd > 0 && leading > stackEnd ? stackEnd : leading;
}

CString GroupKeyOf(const std::vector<int>& values, int leading)
{
    CString key;
    for (int v = 0; v < leading && v < static_cast<int>(values.size()); ++v)
        key.AppendFormat(L"%d/", values[static_cast<size_t>(v)]);
    return key;
}

void AppendGroups(IXMLDOMNodePtr sort, const std::vector<Record>& records)
{
    IXMLDOMNodePtr group;
    const CString* previousKey = nullptr;
    int groups = 0;
    for (const Record& record : records) {
        if (previousKey == nullptr || *previousKey != record.strGroupKey) {
            CString number;
            number.Format(L"%d", groups++);
            group = AppendChildElement(sort, L"I", CString(), 4, L"I", number.GetString(), L"P",
                                       record.strIndexPath.GetString());
        }
        previousKey = &record.strGroupKey;
        CString frame;
        frame.Format(L"%d", record.nFrameIndex);
        AppendChildElement(group, L"F", CString(), 6, L"U1", record.strSeriesUID.GetString(), L"U2",
                           record.strSOPInstanceUID.GetString(), L"U3", frame.GetString());
    }
}

int GroupsIn(const std::vector<Record>& records)
{
    int groups = 0;
    for (size_t i = 0; i < records.size(); ++i)
        groups += i == 0 || records[i].strGroupKey != records[i - 1].strGroupKey ? 1 : 0;
    return groups;
}

void SortRecords(std::vector<Record>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return CVStudyDimensions::OrderingByDimension(&a, &b) < 0;
    });
}

} // namespace studydimensionsort

int CVStudyDimensions::OrderingByDimension(const void* first, const void* second)
{
    const auto* a = static_cast<const _FRAMEINFO_FOR_DIMENSION_SORT*>(first);
    const auto* b = static_cast<const _FRAMEINFO_FOR_DIMENSION_SORT*>(second);
    const bool aEmpty = a == nullptr || a->values.empty();
    const bool bEmpty = b == nullptr || b->values.empty();
    // Records without values go last; otherwise lexicographic, a shorter list before its
    // extensions, so the order is strict and total.
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty ? 0 : (aEmpty ? 1 : -1);
    if (a->values < b->values)
        return -1;
    return b->values < a->values ? 1 : 0;
}

std::vector<CVStudyDimensions::DimensionFrame> CVStudyDimensions::FramesOfDimension(const CString& dimensionUID) const
{
    std::vector<DimensionFrame> frames;
    int count = 0;
    const CString* references = GetDimensionRefArr(dimensionUID, count);
    for (int r = 0; r < count; ++r) {
        for (const auto& series : m_series.ImageSeries()) {
            for (int i = 0; i < series->GetInstanceCount(); ++i) {
                CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
                if (instance == nullptr || instance->GetSOPInstanceUID() != references[r])
                    continue;
                for (int f = 0; f < instance->GetFrameCount(); ++f)
                    if (CVDataFrameInfo* frame = instance->GetFrameInfo(f))
                        frames.push_back({series.get(), instance, frame, f});
            }
        }
    }
    return frames;
}

int CVStudyDimensions::SortDimension(CString dimensionUID, CString fullPath, CString groupPath)
{
    using namespace studydimensionsort;
    IXMLDOMNodePtr sort = SortElement(m_dimensionIndexRoot, dimensionUID, fullPath, true);
    if (!sort)
        return 0;
    if (const int built = GroupCountOf(sort, groupPath); built > 0)
        return built;
    const std::vector<CString> tags = PiecesOf(groupPath, L'/');
    if (tags.empty())
        return 0;
    const int grouping = static_cast<int>(tags.size());
    CString indexPath;
    for (const CString& tag : tags)
        indexPath += tag + L"/";
    std::vector<Record> records;
    for (const DimensionFrame& at : FramesOfDimension(dimensionUID)) {
        std::vector<int> values;
        for (const CString& piece : PiecesOf(at.frame->PrepareDimension(fullPath), L'/'))
            values.push_back(NumberOf(piece));
        if (static_cast<int>(values.size()) <= grouping)
            continue;
        CString key = GroupKeyOf(values, grouping);
        records.push_back({at.series->GetSeriesUID(0, -1), at.instance->GetSOPInstanceUID(), dimensionUID, indexPath,
                           std::move(key), at.index, std::move(values)});
    }
    if (records.empty())
        return 0;
    SortRecords(records);
    AppendGroups(sort, records);
    return GroupsIn(records);
}

int CVStudyDimensions::SortDefaultDimension(CString dimensionUID, CString& groupPath, CString& innerPath)
{
    using namespace studydimensionsort;
    const auto info = std::find_if(m_dimensionInfos.begin(), m_dimensionInfos.end(),
                                   [&](const _DIMENSION_INFO& entry) { return entry.strDimensionUID == dimensionUID; });
    if (info == m_dimensionInfos.end() || info->strTagPath.IsEmpty())
        return 0;
    const CString fullPath = info->strTagPath;
    IXMLDOMNodePtr sort = SortElement(m_dimensionIndexRoot, dimensionUID, fullPath, true);
    if (!sort)
        return 0;
    if (const int built = GroupCountOf(sort, groupPath); built > 0)
        return built;

    std::vector<Record> records;
    for (const DimensionFrame& at : FramesOfDimension(dimensionUID)) {
        const _DIMENSION_SORT* entry = SortEntryOf(at.frame, dimensionUID);
        if (entry == nullptr || entry->values.empty())
            continue;
        records.push_back({at.series->GetSeriesUID(0, -1), at.instance->GetSOPInstanceUID(), dimensionUID, CString(),
                           CString(), at.index, entry->values});
    }
    if (records.empty())
        return 0;
    SortRecords(records);

    int leading = 0;
    if (groupPath.IsEmpty() && innerPath.IsEmpty()) {
        const std::vector<CString> tags = PiecesOf(fullPath, L'/');
        leading = StackBoundedLeadingCount(LeadingIndexCount(records), tags);
        for (int t = 0; leading >= 0 && t < static_cast<int>(tags.size()); ++t)
            (t < leading ? groupPath : innerPath) += tags[static_cast<size_t>(t)] + L"/";
    }
    if (groupPath.IsEmpty() || innerPath.IsEmpty())
        return 0;
    // A grouping chosen again on a later call is already in the document: build it once.
    if (const int built = GroupCountOf(sort, groupPath); built > 0)
        return built;
    for (Record& record : records) {
        record.strIndexPath = groupPath;
        record.strGroupKey = GroupKeyOf(record.values, leading);
    }
    AppendGroups(sort, records);
    return GroupsIn(records);
}

CVDataFrameInfo* CVStudyDimensions::FrameOfElement(IXMLDOMNodePtr element, FrameLookup& last) const
{
    const CString seriesUID = GetAttributeText(element, L"U1");
    const CString sop = GetAttributeText(element, L"U2");
    const int index = studydimensionsort::NumberOf(GetAttributeText(element, L"U3"));
    if (last.series == nullptr || last.seriesUID != seriesUID) {
        last.series = m_series.GetSeriesInfo(seriesUID, 0);
        last.seriesUID = seriesUID;
        last.instance = nullptr;
    }
    if (last.series == nullptr)
        return nullptr;
    if (last.instance == nullptr || last.sop != sop) {
        last.instance = last.series->GetInstanceInfo(sop);
        last.sop = sop;
    }
    return last.instance != nullptr && index >= 0 ? last.instance->GetFrameInfo(index) : nullptr;
}

void CVStudyDimensions::GetFrameInfoInDimension(CString dimensionUID, CString fullPath, CString groupPath, int group,
                                                std::vector<CVDataFrameInfo*>* frames) const
{
    using namespace studydimensionsort;
    if (frames == nullptr)
        return;
    CString number;
    number.Format(L"%d", group);
    IXMLDOMNodePtr sort = SortElement(m_dimensionIndexRoot, dimensionUID, fullPath, false);
    const std::vector<IXMLDOMNodePtr> groups = Children(sort, L"I", {{L"I", number}, {L"P", groupPath}});
    if (groups.empty())
        return;
    FrameLookup last;
    for (const IXMLDOMNodePtr& element : Children(groups.front(), L"F"))
        if (CVDataFrameInfo* frame = FrameOfElement(element, last))
            frames->push_back(frame);
}

void CVStudyDimensions::GetFrameInfoInDimensionForTN(CString dimensionUID, CString fullPath, CString groupPath,
                                                     std::vector<CVDataFrameInfo*>* frames) const
{
    using namespace studydimensionsort;
    if (frames == nullptr)
        return;
    IXMLDOMNodePtr sort = SortElement(m_dimensionIndexRoot, dimensionUID, fullPath, false);
    FrameLookup last;
    for (const IXMLDOMNodePtr& group : Children(sort, L"I", {{L"P", groupPath}})) {
        const std::vector<IXMLDOMNodePtr> members = Children(group, L"F");
        if (members.empty())
            continue;
        if (CVDataFrameInfo* frame = FrameOfElement(members[members.size() / 2], last))
            frames->push_back(frame);
    }
}

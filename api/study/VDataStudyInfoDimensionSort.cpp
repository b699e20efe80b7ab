// The default sort of a dimension organisation's frames: the frames in index order, grouped by
// the leading indices that stay equal while the innermost changing one runs, recorded in the
// study's dimension index document.
#include "api/study/VDataStudyInfo.h"

#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "xml/XMLDOMNodeList.h"

#include <algorithm>
#include <vector>

namespace datastudydimensionsort {

// One frame of the organisation on its way into the document.
struct DimensionSortRecord {
    CString seriesUID;
    CString sopInstanceUID;
    int frameIndex = 0;
    std::vector<int> values;
    CString groupKey;
};

const _DIMENSION_SORT* SortEntryOf(CVDataFrameInfo* frame, const CString& dimensionUID)
{
    for (const _DIMENSION_SORT& sort : frame->GetDimensionSorts())
        if (sort.strDimensionUID == dimensionUID)
            return &sort;
    return nullptr;
}

std::vector<CString> TagsOfPath(const CString& path)
{
    std::vector<CString> tags;
    for (int position = 0; position < path.GetLength();) {
        int end = path.Find(L'/', position);
        if (end < 0)
            end = path.GetLength();
        if (end > position)
            tags.push_back(path.Mid(position, end - position));
        position = end + 1;
    }
    return tags;
}

// The child element of that name whose attributes hold the values; compared as texts, so the
// UIDs of the files never become part of an XPath.
IXMLDOMNodePtr ChildWithAttributes(IXMLDOMNodePtr parent, const wchar_t* name, const wchar_t* first,
                                   const CString& firstValue, const wchar_t* second, const CString& secondValue)
{
    IXMLDOMNodeListPtr children = SelectNodes(parent, name);
    for (long i = 0; children && i < children->Getlength(); ++i) {
        IXMLDOMNodePtr child = children->Getitem(i);
        if (GetAttributeText(child, first) == firstValue && GetAttributeText(child, second) == secondValue)
            return child;
    }
    return nullptr;
}

int GroupCountOf(IXMLDOMNodePtr sort, const CString& groupPath)
{
    int count = 0;
    IXMLDOMNodeListPtr groups = SelectNodes(sort, L"I");
    for (long i = 0; groups && i < groups->Getlength(); ++i)
        if (GetAttributeText(groups->Getitem(i), L"P") == groupPath)
            ++count;
    return count;
}

// The first position at which two neighbours in sort order differ: the number of leading
// indices that form a group. -1 when all agree or their counts differ.
int LeadingIndexCount(const std::vector<DimensionSortRecord>& records)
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

void AppendGroups(IXMLDOMNodePtr sort, const std::vector<DimensionSortRecord>& records, const CString& groupPath,
                  int* groups)
{
    IXMLDOMNodePtr group;
    const CString* previousKey = nullptr;
    for (const DimensionSortRecord& record : records) {
        if (previousKey == nullptr || *previousKey != record.groupKey) {
            CString number;
            number.Format(L"%d", *groups);
            group = AppendChildElement(sort, L"I", CString(), 4, L"I", number.GetString(), L"P", groupPath.GetString());
            ++*groups;
        }
        previousKey = &record.groupKey;
        CString frame;
        frame.Format(L"%d", record.frameIndex);
        AppendChildElement(group, L"F", CString(), 6, L"U1", record.seriesUID.GetString(), L"U2",
                           record.sopInstanceUID.GetString(), L"U3", frame.GetString());
    }
}

} // namespace datastudydimensionsort

int CVDataStudyInfo::SortDefaultDimension(CString dimensionUID, CString& groupPath, CString& innerPath)
{
    using namespace datastudydimensionsort;
    const auto info = std::find_if(m_dimensionInfos.begin(), m_dimensionInfos.end(),
                                   [&](const _DIMENSION_INFO& entry) { return entry.strDimensionUID == dimensionUID; });
    if (info == m_dimensionInfos.end() || info->strTagPath.IsEmpty() || !m_dimensionIndexRoot)
        return 0;
    const CString fullPath = info->strTagPath;
    IXMLDOMNodePtr sort = ChildWithAttributes(m_dimensionIndexRoot, L"S", L"U", dimensionUID, L"P", fullPath);
    if (!sort)
        sort = AppendChildElement(m_dimensionIndexRoot, L"S", CString(), 4, L"U", dimensionUID.GetString(), L"P",
                                  fullPath.GetString());
    if (!sort)
        return 0;
    if (const int built = GroupCountOf(sort, groupPath); built > 0)
        return built;

    std::vector<DimensionSortRecord> records;
    for (const CString& reference : info->referencedInstanceUIDs) {
        for (int s = 0; s < GetNumOfSeries(); ++s) {
            CVDataSeriesInfo* series = GetSeriesInfo(s);
            for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
                CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
                if (instance == nullptr || instance->GetSOPInstanceUID() != reference)
                    continue;
                for (int f = 0; f < instance->GetFrameCount(); ++f) {
                    CVDataFrameInfo* frame = instance->GetFrameInfo(f);
                    const _DIMENSION_SORT* entry = frame != nullptr ? SortEntryOf(frame, dimensionUID) : nullptr;
                    if (entry == nullptr || entry->values.empty())
                        continue;
                    records.push_back({series->GetSeriesUID(0, -1), reference, f, entry->values, CString()});
                }
            }
        }
    }
    if (records.empty())
        return 0;
    // Lexicographic over the values: a strict order also for the odd frame whose count differs.
    std::stable_sort(records.begin(), records.end(),
                     [](const DimensionSortRecord& a, const DimensionSortRecord& b) { return a.values < b.values; });

    int leading = 0;
    if (groupPath.IsEmpty() && innerPath.IsEmpty()) {
        leading = LeadingIndexCount(records);
        const std::vector<CString> tags = TagsOfPath(fullPath);
        for (int t = 0; leading >= 0 && t < static_cast<int>(tags.size()); ++t)
            (t < leading ? groupPath : innerPath) += tags[static_cast<size_t>(t)] + L"/";
    }
    if (groupPath.IsEmpty() || innerPath.IsEmpty())
        return 0;
    // A grouping chosen again on a later call is already in the document: build it once.
    if (const int built = GroupCountOf(sort, groupPath); built > 0)
        return built;
    for (DimensionSortRecord& record : records) {
        for (int v = 0; v < leading && v < static_cast<int>(record.values.size()); ++v) {
            CString piece;
            piece.Format(L"%d/", record.values[static_cast<size_t>(v)]);
            record.groupKey += piece;
        }
    }
    int groups = 0;
    AppendGroups(sort, records, groupPath, &groups);
    return groups;
}

/*
 * Sets up a case as a study around one CVDataVirtualSeriesInfo and passes counts, report lookups
 * and presentation-state writing on to it. The constructor reads the case record first, because
 * the series asks this study for its UID while it is being built. Later calls go from here to the
 * virtual series and on to the real studies it owns.
 */
#include "api/study/VDataVirtualStudyInfo.h"

#include "api/host/XmlHelpers.h"
#include "api/study/VDataVirtualSeriesInfo.h"

#include <memory>

CVDataVirtualStudyInfo::CVDataVirtualStudyInfo(IXMLDOMNodePtr caseNode, int openType)
{
    Record().SetOpenType(openType);
    ViewState().SetSelectedFlag(0);
    ViewState().SetCurrent3DSeriesIndex(-1);
    if (caseNode)
        Record().ReadCaseElements(caseNode, openType);
    auto series = std::make_unique<CVDataVirtualSeriesInfo>(caseNode, this, openType);
    // A nonzero result means the study now owns the series; otherwise the unique_ptr destroys it
    // together with its sub-studies.
    if (AddSeries(series.get(), 0) != 0)
        series.release();
    // Set again after the series is added, so these values hold whatever adding it changed.
    ViewState().SetSelectedFlag(0);
    Dimensions().ClearDimensionInfos();
    ViewState().SetCurrent3DSeriesIndex(-1);
}

CVDataVirtualStudyInfo::~CVDataVirtualStudyInfo() = default;

CVDataVirtualSeriesInfo* CVDataVirtualStudyInfo::GetVirtualSeries(int index) const
{
    // The cast also gives null for a series of another class, so callers test the result.
    return dynamic_cast<CVDataVirtualSeriesInfo*>(GetSeriesInfo(index));
}

int CVDataVirtualStudyInfo::GetViewedFrameCount() const
{
    int count = 0;
    for (int i = 0; i < GetSeriesCount(); ++i)
        if (const CVDataVirtualSeriesInfo* series = GetVirtualSeries(i))
            count += series->GetViewedFrameCount();
    return count;
}

int CVDataVirtualStudyInfo::GetNumOfSRSeries() const
{
    int count = 0;
    for (int i = 0; i < GetSeriesCount(); ++i)
        if (const CVDataVirtualSeriesInfo* series = GetVirtualSeries(i))
            count += series->GetNumOfSRSeries();
    return count;
}

CVDataSeriesInfo* CVDataVirtualStudyInfo::GetSRSeriesInfoByIndex(int index) const
{
    for (int i = 0; i < GetSeriesCount(); ++i)
        if (const CVDataVirtualSeriesInfo* series = GetVirtualSeries(i))
            if (CVDataSeriesInfo* found = series->GetSRSeriesInfoByIndex(index))
                return found;
    return nullptr;
}

int CVDataVirtualStudyInfo::WritePSInfo(IXMLDOMNodePtr parent)
{
    // With a null parent or a failed append nothing is written, yet the result is still 2.
    IXMLDOMNodePtr node = parent ? AppendChildElement(parent, L"case", L"", 0) : IXMLDOMNodePtr();
    if (!node)
        return 2;
    AppendChildElement(node, L"case_key", GetStudyKey(), 0);
    if (CVDataVirtualSeriesInfo* first = GetVirtualSeries(0))
        first->WritePSInfo(node);
    return 2;
}

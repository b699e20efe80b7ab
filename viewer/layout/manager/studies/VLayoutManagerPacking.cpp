// New series of an automatic load placed behind the image sets that have finished loading:
// the newest finished sets move to the front, the new series fill the monitors after them.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/host/XmlHelpers.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

namespace vlayoutmanagerpacking {

constexpr int kLoadingStarted = 2002;

} // namespace vlayoutmanagerpacking

// Compared in code rather than in an XPath text, so that a quote in the UID cannot break or
// widen the match.
std::vector<IXMLDOMNodePtr> CVLayoutStudies::AnsweredSeriesOfStudy(IXMLDOMNodePtr answer, const CString& studyUID)
{
    std::vector<IXMLDOMNodePtr> found;
    if (studyUID.IsEmpty())
        return found;
    IXMLDOMNodeListPtr series = answer ? SelectNodes(answer, L"//series") : IXMLDOMNodeListPtr();
    for (long i = 0; series && i < series->Getlength(); ++i) {
        CString study;
        if (GetAttribute(series->Getitem(i), L"study_instance_uid", study) && study == studyUID)
            found.push_back(series->Getitem(i));
    }
    return found;
}

// The monitor is emptied and, for an element with both UIDs, given its series (its whole
// study when the modality's rule combines series).
void CVLayoutStudies::ShowAnsweredSeries(CVVirtualMonitor* monitor, IXMLDOMNodePtr element, IXMLDOMNodePtr rules)
{
    CString seriesUID;
    CString studyUID;
    if (element) {
        GetAttribute(element, L"series_instance_uid", seriesUID);
        GetAttribute(element, L"study_instance_uid", studyUID);
        if (m_manager.Protocols().GetCombineSeriesOfModality(rules, GetNodeText(SelectSingleNode(element, L"modality"))) != 0)
            seriesUID = studyUID;
    }
    monitor->StopFUs(-1);
    monitor->SetCurrentTool(0, 1, 0);
    monitor->SetDataByStudyKey(L"", L"", L"", L"", 0, -1);
    monitor->SetLoadingStatus(vlayoutmanagerpacking::kLoadingStarted);
    if (element && !studyUID.IsEmpty() && !seriesUID.IsEmpty())
        monitor->SetDataFromLayoutPS(studyUID, seriesUID, L"", L"", -1);
}

void CVLayoutStudies::PackImageSetsAfterAutoLoading(IXMLDOMNodePtr answer)
{
    if (!answer || m_core.m_nDisplayMode != 0)
        return;
    IXMLDOMNodePtr rules = m_manager.GetDefaultLayoutNode();
    // No study on monitor 0: no new series to take, every monitor past the kept sets empties.
    const std::vector<IXMLDOMNodePtr> added = AnsweredSeriesOfStudy(answer, m_manager.GetMonitorStudyKey(0));
    // The list as it stands: showing a series may change it.
    std::vector<CVVirtualMonitor*> monitors;
    std::vector<CVVirtualMonitor*> loaded;
    for (const auto& monitor : m_core.m_virtualMonitors) {
        monitors.push_back(monitor.get());
        if (monitor->IsLoadingFinished() != 0)
            loaded.push_back(monitor.get());
    }
    size_t kept = added.size() > static_cast<size_t>(m_core.m_nLoadingCount) ? added.size() - m_core.m_nLoadingCount : 0;
    size_t next = 0;
    for (CVVirtualMonitor* monitor : monitors) {
        if (kept < loaded.size()) {
            CopyImageSetToMonitor(loaded[kept++], monitor);
            continue;
        }
        ShowAnsweredSeries(monitor, next < added.size() ? added[next] : IXMLDOMNodePtr(), rules);
        ++next;
    }
}

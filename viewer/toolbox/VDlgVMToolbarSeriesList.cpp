#include "viewer/toolbox/VDlgVMToolbarSeriesList.h"

#include "api/framework/ObjectIds.h"
#include "api/host/IVDataManager.h"
#include "api/host/ViewCommandIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/StringList.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

namespace vmtoolbarseries {

bool KeptKeyListed(CVVirtualMonitor* monitor, const CString& key)
{
    CStringList* kept = monitor != nullptr ? monitor->GetKeptKeys() : nullptr;
    if (kept == nullptr || key.IsEmpty())
        return false;
    for (POSITION at = kept->GetHeadPosition(); at != nullptr;)
        if (kept->GetNext(at).CompareNoCase(key) == 0)
            return true;
    return false;
}

} // namespace vmtoolbarseries

int CVDlgVMToolbarSeriesList::DisplayModeOf(CVVirtualMonitor* monitor)
{
    if (monitor == nullptr)
        return 0;
    if (!monitor->GetStudyUID().IsEmpty() && monitor->GetSeriesKey().CompareNoCase(monitor->GetStudyUID()) == 0)
        return 1;
    CStringList* kept = monitor->GetKeptKeys();
    return kept != nullptr && kept->GetCount() > 1 ? 2 : 0;
}

std::vector<CVDlgVMToolbarListBase::Column> CVDlgVMToolbarSeriesList::Columns() const
{
    return {{CString(), 22},
            {CVViewerMLSupport::GetString(1103), 64},
            {CVViewerMLSupport::GetString(1104), 80},
            {CVViewerMLSupport::GetString(1096), 64},
            {CVViewerMLSupport::GetString(1097), 64}};
}

void CVDlgVMToolbarSeriesList::FillSeries(CVDataStudyInfo* study, const CString& studyKey)
{
    if (study == nullptr || studyKey.IsEmpty())
        return;
    ClearList();
    for (int i = 0; i < study->GetSeriesCount(); ++i)
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(i))
            AddRow(series->GetSeriesUID(0, -1),
                   {series->GetSeriesNO(), series->GetSeriesDescription(), series->GetModality(), series->GetBodyPart()});
    AutoSizeColumns();
}

void CVDlgVMToolbarSeriesList::MarkSeries(const CString& seriesUID)
{
    CVVirtualMonitor* monitor = GetOwner();
    switch (DisplayModeOf(monitor)) {
    case 1:
        CheckRows([](int) { return true; });
        break;
    case 2:
        CheckRows([this, monitor](int row) { return vmtoolbarseries::KeptKeyListed(monitor, GetRowKey(row)); });
        break;
    default: {
        const int shown = FindRow(seriesUID);
        CheckRows([shown](int row) { return row == shown; });
    }
    }
    UpdateCaption();
}

void CVDlgVMToolbarSeriesList::UpdateCaption()
{
    m_strCaption.Empty();
    switch (DisplayModeOf(GetOwner())) {
    case 1: m_strCaption = L"A"; break;
    case 2: m_strCaption = L"S"; break;
    default:
        if (const int row = GetCheckedIndex(1); row >= 0)
            m_strCaption.Format(L"%d", row + 1);
    }
}

void CVDlgVMToolbarSeriesList::StepSeries(int forward)
{
    const int rows = GetRowCount();
    if (rows < 2)
        return;
    int target = -1;
    if (DisplayModeOf(GetOwner()) == 0) {
        const int first = GetCheckedIndex(1);
        target = first < 0 ? (forward != 0 ? 0 : -1) : first + (forward != 0 ? 1 : -1);
        if (target < 0 || target >= rows)
            return;
    } else {
        target = forward != 0 ? std::min(GetCheckedIndex(0) + 1, rows - 1) : std::max(GetCheckedIndex(1) - 1, 0);
    }
    CheckRows([target](int row) { return row == target; });
    UpdateCaption();
    PostMessage(kApplyMessage, 1, 0);
}

void CVDlgVMToolbarSeriesList::ApplySelection()
{
    CVVirtualMonitor* monitor = GetOwner();
    auto* data = vmonitorlookups::DataManager();
    if (monitor == nullptr || data == nullptr)
        return;
    CString studyUID, seriesUID, sequence, dimension;
    monitor->GetImageSetKeys(studyUID, seriesUID, sequence, dimension);
    if (studyUID.IsEmpty())
        studyUID = data->GetCurrentStudyUID();
    CVDataStudyInfo* study = data->FindStudyByUID(studyUID);
    const int row = GetCheckedIndex(1);
    if (study == nullptr || row < 0 || row != GetCheckedIndex(0))
        return;
    CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(row);
    if (series == nullptr)
        return;
    monitor->SetCurrentTool(0, 1, 0);
    monitor->SetDataBySequence(studyUID, series->GetSeriesUID(0, -1), CString(), 0);
    if (CVLayoutManager* layout = vmonitorlookups::LayoutManager())
        layout->DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    UpdateCaption();
}

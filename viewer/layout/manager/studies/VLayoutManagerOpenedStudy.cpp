// Studies whose content or presence changed without the user choosing a layout: a study just
// opened or opened again is laid out by protocol or default layout, and the answer of an
// automatic load is added to the data model and reloaded where it is shown.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "xml/XMLDOMNodeList.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace vlayoutmanageropenedstudy {

constexpr unsigned int kTextNotLaidOut = 1340;

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

} // namespace vlayoutmanageropenedstudy

// Each series' modality (the study's when it was opened in mode 1), cut at "\" into trimmed
// pieces, each followed by "|".
CString CVLayoutStudies::OpenedModalityList(CVDataStudyInfo* study)
{
    // Stays empty for a null study, and null series are skipped.
    CString list;
    for (int s = 0; study != nullptr && s < study->GetNumOfSeries(); ++s) {
        const CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(s);
        if (series == nullptr)
            continue;
        // In open mode 1 the study's modality is taken once per series, so a study "CT" with three
        // series gives "CT|CT|CT|".
        const CString text = study->Record().GetOpenMode() == 1 ? study->GetModality() : series->GetModality();
        int start = 0;
        while (start <= text.GetLength()) {
            const int cut = text.Find(L'\\', start);
            CString piece = cut < 0 ? text.Mid(start) : text.Mid(start, cut - start);
            start = cut < 0 ? text.GetLength() + 1 : cut + 1;
            piece.Trim();
            if (!piece.IsEmpty())
                list += piece + L"|";
        }
    }
    return list;
}

// Unlike OpenedModalityList, this neither splits nor trims: "CT\PT" stays one entry, "CT\PT|", and
// a series without modality still adds its bar.
CString CVLayoutStudies::SeriesModalityList(CVDataStudyInfo* study)
{
    CString list;
    for (int s = 0; study != nullptr && s < study->GetNumOfSeries(); ++s)
        if (const CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(s))
            list += series->GetModality() + L"|";
    return list;
}

// Does nothing when the toolbox or its container is missing.
void CVLayoutStudies::RefreshToolbarButtons()
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (CVTBContainerData* container = toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr) {
        container->RefreshButton(100, 0);
        container->RefreshButton(173, 0);
    }
}

// The advanced thumbnail dialog is not built yet: no dialog is open to refresh.
void CVLayoutStudies::RefreshAdvancedThumbnails() {}

// Chooses between hanging protocol and default layout, and leaves the choice in m_nReservedFlag: 0
// for the protocol, 1 for the default. optionSource only selects the option, while ruleName goes
// to the default layout. The callers take a result of 2 as laid out and close the exam on any
// other.
int CVLayoutStudies::LayOutStudy(CVDataStudyInfo* study, const CString& optionSource, const CString& ruleName, int a,
                                 void* p)
{
    CString useHP;
    m_manager.GetDefaultLayoutOption(useHP, optionSource, 3);
    m_core.m_nReservedFlag = 0;
    // An empty option counts as "0": protocols are not searched at all.
    if (useHP.IsEmpty() || std::wcstol(useHP.GetString(), nullptr, 10) == 0) {
        m_core.m_nReservedFlag = 1;
    } else {
        auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
        // Even with protocols enabled, a search that finds none falls back to the default layout.
        if (m_manager.Protocols().FindHangingProtocolForStudy(study, monitors != nullptr ? monitors->GetMonitorCount() : 0, -1) == 0)
            m_core.m_nReservedFlag = 1;
    }
    if (m_core.m_nReservedFlag == 0)
        return m_manager.ApplyHP(a, p);
    return m_manager.ApplyDefaultLayout(ruleName, a, p != nullptr ? 1 : 0);
}

// The exam that no layout could show is closed again, with a word to the user.
void CVLayoutStudies::CloseUnplacedExam()
{
    CVDataManager* data = vlayoutmanageropenedstudy::Data();
    // The key is taken before the exam is removed, since the trace and the removal both need it.
    const CString key = data != nullptr ? data->GetCurrentStudyUID() : CString();
    ZeltoTraceEx(L"No layout applies to the study %s: it is closed\n", static_cast<LPCWSTR>(key));
    if (data != nullptr)
        data->RemoveExam(key, 1);
    ShowViewerTimedMessage(CVViewerMLSupport::GetString(vlayoutmanageropenedstudy::kTextNotLaidOut));
}

// Returns 2 when mode 1 has no work here (a is 0 or p is null), 0 when the study could not be laid
// out and was closed, and 1 otherwise. In mode 1 with both given, the layout step is skipped, but
// the buttons, the closing limit and the clean-up still run.
int CVLayoutStudies::ApplyLayoutForOpenedStudy(CVDataStudyInfo** study, int, CString ruleName, int a, void* p,
                                               int refresh)
{
    using namespace vlayoutmanageropenedstudy;
    if ((a == 0 || p == nullptr) && m_core.m_nDisplayMode == 1)
        return 2;
    CVDataManager* data = Data();
    // A null pointer or an empty slot falls back to the current study, which may itself be null;
    // OpenedModalityList accepts that.
    CVDataStudyInfo* record = study != nullptr && *study != nullptr ? *study : m_manager.GetCurrentStudy();
    if (m_core.m_nDisplayMode == 0) {
        const CString key = data != nullptr ? data->GetCurrentStudyUID() : CString();
        // Each frame gets the current study before a layout is chosen for it.
        for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i)
            m_manager.DisplayStudyInMonitor(i, key);
        m_manager.Monitors().UpdateMonitorCineFlags();
        m_core.m_nReservedFlag = 0;
        // A name given by the caller is kept; only an empty one is built from the modalities. The
        // same text then serves as option source and as rule name.
        if (ruleName.IsEmpty())
            ruleName = OpenedModalityList(record);
        if (LayOutStudy(record, ruleName, ruleName, a, p) != 2) {
            CloseUnplacedExam();
            return 0;
        }
        RefreshAdvancedThumbnails();
    }
    if (refresh != 0)
        RefreshToolbarButtons();
    if (m_core.m_nAutoCloseCount != -1 && data != nullptr) {
        // Counting down keeps the lower indexes valid if a close shortens the list. With 4 open
        // and a limit of 1, indexes 2, 1 and 0 are closed; a limit of -1 closes none.
        for (int i = data->GetOpenedStudyCount() - m_core.m_nAutoCloseCount - 1; i >= 0; --i)
            data->SendExamClose(data->GetStudyKeyAt(i));
    }
    // Follows the layout and the closing, so that what is displayed has been settled before
    // studies not on display are dropped.
    if (data != nullptr)
        data->RemoveNotDisplayingStudy();
    m_manager.DisableToolButton32833();
    return 1;
}

// Mode 1 only resets the thumbnails for the study, mode 0 lays it out again, and other modes go
// straight to the tool button. The result is 0 only when the layout failed and the exam was
// closed, else 1.
int CVLayoutStudies::ReloadStudy(CVDataStudyInfo** study, int, int refresh)
{
    using namespace vlayoutmanageropenedstudy;
    CVDataStudyInfo* record = study != nullptr ? *study : nullptr;
    const CString uid = record != nullptr ? record->GetStudyUID() : CString();
    if (m_core.m_nDisplayMode == 1) {
        auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
        const HWND list = monitors != nullptr ? monitors->GetWorklistWindow() : nullptr;
        int monitor = 0;
        // Thumbnails go to monitor 0 unless the visible list has its centre there and more than
        // two monitors are in use; then monitor 1 takes them. With two monitors it stays 0 even
        // under the list.
        if (list != nullptr && ::IsWindowVisible(list) != FALSE && m_core.GetMonitorsInUse() > 2) {
            RECT rect{};
            ::GetWindowRect(list, &rect);
            if (monitors->GetMonitorIndexAtPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, 1) == 0)
                monitor = 1;
        }
        m_manager.ResetThumbnail(monitor, uid, refresh);
    } else if (m_core.m_nDisplayMode == 0) {
        CVDataManager* data = Data();
        const CString key = data != nullptr ? data->GetCurrentStudyUID() : CString();
        for (int i = 0; i < m_manager.GetViewerFrameCount(); ++i)
            m_manager.DisplayStudyInMonitor(i, key);
        m_manager.Monitors().UpdateMonitorCineFlags();
        m_core.m_nReservedFlag = 0;
        // The rule name is left empty here, so the modality list only decides whether protocols
        // are tried. Without a record the current study is laid out with an empty list.
        if (LayOutStudy(record != nullptr ? record : m_manager.GetCurrentStudy(), SeriesModalityList(record), CString(), 0,
                        nullptr) != 2) {
            CloseUnplacedExam();
            return 0;
        }
        if (refresh != 0)
            RefreshToolbarButtons();
        RefreshAdvancedThumbnails();
    }
    m_manager.DisableToolButton32833();
    return 1;
}

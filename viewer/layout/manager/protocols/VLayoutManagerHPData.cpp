// The data steps of a protocol-driven layout: every virtual monitor given the study and series
// its protocol image set selects, or one image of a mammography layout.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/MammoPlacement.h"
#include "viewer/layout/VHPImageSetChooser.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHP.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/render2d/VWnd.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>

namespace vlayoutmanagerhpdata {


// The place of the image among the images of the study's series in order; an image in none of
// them is shown from the first.
int ImageIndexInStudy(const CString& studyUID, const CString& sopInstanceUID)
{
    // With no data manager, or a key it has no study for, study stays null, the loop never runs
    // and the result is 0, the same value as for an image that isn't found.
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = data != nullptr ? data->GetStudyInfoByKey(studyUID) : nullptr;
    // The index runs on across series instead of restarting in each. With series of 3 and 4
    // images, the second image of the second series gets 3 + 1 = 4.
    int index = 0;
    for (int s = 0; study != nullptr && s < study->GetNumOfSeries(); ++s) {
        CVDataSeriesInfo* series = study->GetSeriesInfo(s);
        for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
            const CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            // A missing instance takes no number, so the images after it move up by one.
            if (instance == nullptr)
                continue;
            if (instance->GetSOPInstanceUID() == sopInstanceUID)
                return index;
            ++index;
        }
    }
    return 0;
}

} // namespace vlayoutmanagerhpdata

// Walks the virtual monitors from start to the last, a negative start counting as 0. A nonzero
// orderMode overrides relatedMode; with both at 0 the protocol's own rules choose.
void CVLayoutProtocols::ApplyHPData(CVDataStudyInfo* study, CVHP* protocol, int start, int relatedMode, int orderMode)
{
    using namespace vlayoutmanagerhpdata;
    // Stays 0 unless the walk visits virtual monitor 0 and finds it on a worklist screen; then 1
    // is activated instead. A start above 0 never visits it.
    int active = 0;
    if (study != nullptr && protocol != nullptr && m_core.m_pParamLayout != nullptr) {
        CVHPImageSetChooser chooser(*protocol, *study, GetViewerObject<CVDataManager>(corbant::kViewerDataManager));
        const CString layoutChoice = CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice);
        int ordered = 0;
        for (int p = std::max(start, 0); p < m_manager.GetVirtualMonitorCount(); ++p) {
            CVVirtualMonitor* target = m_manager.GetVirtualMonitor(p);
            const int monitor = target->GetFirstMonitor();
            const bool worklistScreen = CVHPImageSetChooser::IsWorklistScreen(*protocol, monitor);
            // Only the plain mode offers the layout picker: the monitor gets the study without a
            // series and waits in the picker status. Related and ordered runs go on to choose an
            // image set even here.
            if (relatedMode == 0 && orderMode == 0 && m_core.m_pParamLayout->GetISLayoutName(monitor) == layoutChoice) {
                target->SetImageSetKeys(study->GetStudyUID(), L"", L"", L"");
                target->SetLoadingStatus(CVWnd::kAutoLayoutPicker);
            } else {
                // The selectors of this virtual monitor are read first, because the choice calls
                // below take no virtual monitor index themselves.
                chooser.ReadSelectors(p, p);
                // Positions count from 0 whatever start is. With start 2 and five virtual
                // monitors, p runs 2, 3, 4 while position runs 0, 1, 2, and position picks both
                // the choice and its receiver.
                if (orderMode != 0) {
                    // A position past the list has no virtual monitor to receive its series.
                    const int position = ordered++;
                    if (CVVirtualMonitor* receiver = m_manager.GetVirtualMonitor(position))
                        CVHPImageSetChooser::Assign(*receiver, chooser.ChooseByPosition(position),
                                                    CVHPImageSetChooser::Form::Mammo);
                } else {
                    // In a related run a worklist screen gets an empty choice, which is still
                    // assigned, and ChooseNextRelated isn't called for it.
                    const _HPIMAGESET_CHOICE choice = relatedMode == 0 ? chooser.ChooseByRules()
                                                      : worklistScreen ? _HPIMAGESET_CHOICE()
                                                                       : chooser.ChooseNextRelated();
                    CVHPImageSetChooser::Assign(*target, choice, CVHPImageSetChooser::Form::Mammo);
                }
            }
            if (worklistScreen && p == 0)
                active = 1;
        }
    }
    // These closing steps also run when study, protocol or layout parameters are null; virtual
    // monitor 0 is then the one activated.
    m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &active, nullptr, nullptr);
    m_manager.Studies().ResetOtherThumbnails();
    DisableToolButton32833();
}

int CVLayoutProtocols::ApplyDataMammoLayout(const std::vector<_MAMMO_PLACEMENT>& placements, int start)
{
    // Read on entry into a local, so the reset of the stored index further down can't change which
    // virtual monitor is activated at the end. With none active, the first is used.
    int active = m_manager.GetActiveIndex();
    if (active == -1)
        active = 0;
    // Clamped before the cast, since a negative start turned into size_t would become a huge
    // index.
    const size_t first = static_cast<size_t>(std::max(start, 0));
    for (size_t i = 0; i < placements.size(); ++i) {
        // Placement i goes to virtual monitor first + i, so with start 2 the placements 0 and 1
        // land on 2 and 3. The first index without a virtual monitor ends the loop and drops the
        // remaining placements.
        CVVirtualMonitor* target = m_manager.GetVirtualMonitor(static_cast<int>(first + i));
        if (target == nullptr)
            break;
        const _MAMMO_PLACEMENT& placement = placements[i];
        target->SetDataByKeys(placement.StudyUID, placement.StudyUID);
        // Only a placement with an empty Key is moved to its image, by the study-wide index. One
        // with a Key keeps what SetDataByKeys gave it.
        if (placement.Key.IsEmpty())
            target->SetImageDataToFU(
                vlayoutmanagerhpdata::ImageIndexInStudy(placement.StudyUID, placement.SOPInstanceUID));
    }
    int none = -1;
    if (m_core.m_pParamLayout != nullptr)
        m_core.m_pParamLayout->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &none, nullptr);
    m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &active, nullptr, nullptr);
    m_manager.Studies().ResetOtherThumbnails();
    return 2;
}

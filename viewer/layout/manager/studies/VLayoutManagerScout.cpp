// What the scout lines need of the layout manager: the synchronisation between the 2D units of
// the virtual monitors, the image each one shows, and the base study of the active one.
#include "viewer/layout/VLayoutManager.h"
#include "api/framework/Param2DIds.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/IVParameter.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/LayoutQueryIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/StringList.h"
#include "viewer/layout/ScoutDataInfo.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ViewCommandIds.h"

#include <vector>

namespace vlayoutmanagerscout {

// The shown 2D unit of a virtual monitor that holds a data unit; null otherwise.
CVFunctionUnit* Shown2D(CVVirtualMonitor* monitor)
{
    // A result other than null therefore promises a data unit as well; SetScoutSync relies on that
    // when it uses GetDataUnit without a test.
    if (monitor == nullptr || monitor->GetDataUnit() == nullptr)
        return nullptr;
    CVFunctionUnit* unit = monitor->FindFUByName(L"2D");
    return unit != nullptr && unit->IsShowFU() != 0 ? unit : nullptr;
}

// 0 when the unit writes no value; SetScoutSync tests the result for a negative index before it
// asks for a frame.
int FirstImageOf(CVFunctionUnit* unit)
{
    int first = 0;
    unit->GetValue(corbant::kUnitFirstImage, &first, nullptr);
    return first;
}

// The index becomes part of the parameter id, so values kept per image are asked for with the
// image's index. A parameter that writes nothing reads as 0.
int ViewValue(IVParameter* parameters, unsigned int id, int index)
{
    int value = 0;
    parameters->GetParam(CVParamIDGen::GenID(CString(), 0, id, index), &value, nullptr);
    return value;
}

} // namespace vlayoutmanagerscout

// The pointer is a mere switch: null turns the synchronisation off, another value turns it on, and
// what it points to is never read.
int CVLayoutStudies::SetScoutSync(void* on)
{
    using namespace vlayoutmanagerscout;
    if (on != nullptr) {
        // Goes through ordered pairs, so that each unit learns the frames of the others: with
        // three shown 2D units A, B and C, A registers the frames of B and C, and there are up to
        // six registrations in all.
        for (const auto& first : m_core.m_virtualMonitors) {
            CVFunctionUnit* firstUnit = Shown2D(first.get());
            if (firstUnit == nullptr)
                continue;
            for (const auto& second : m_core.m_virtualMonitors) {
                CVFunctionUnit* secondUnit = second != first ? Shown2D(second.get()) : nullptr;
                if (secondUnit == nullptr)
                    continue;
                const int image = FirstImageOf(secondUnit);
                // GetFrameInfo takes an unsigned index, so a negative image has to be held back
                // here; converted, -1 would become a huge number.
                CVDataFrameInfo* frame =
                    image >= 0 ? second->GetDataUnit()->GetFrameInfo(static_cast<unsigned int>(image)) : nullptr;
                // The data unit of the first monitor receives the frame of the second, filed under
                // the image the first one shows.
                if (frame != nullptr)
                    first->GetDataUnit()->RegisterScoutSyncInfo(FirstImageOf(firstUnit), frame);
            }
        }
    } else {
        // Goes by data unit alone, without asking for a shown 2D unit, so that a registration also
        // ends when its 2D view has been hidden in the meantime.
        for (const auto& monitor : m_core.m_virtualMonitors)
            if (CVDataUnit* unit = monitor->GetDataUnit())
                unit->UnRegisterScoutSyncInfo();
    }
    auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager);
    // The toolbar mark follows the state of the scout manager, not the switch passed in.
    const int checked = scouts != nullptr && scouts->GetState() != 0 ? 1 : 0;
    for (const auto& frame : m_core.m_frames)
        if (frame != nullptr)
            frame->UpdateMonitorToolbarSync(checked);
    return 2;
}

CVDataStudyInfo* CVLayoutStudies::GetActiveBaseStudy()
{
    // Without an active monitor or a data unit in it the answer is null, and the command below is
    // not sent.
    CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(m_manager.GetActiveIndex());
    CVDataUnit* unit = monitor != nullptr ? monitor->GetDataUnit() : nullptr;
    if (unit == nullptr)
        return nullptr;
    CVDataStudyInfo* study = unit->GetBaseStudy();
    m_manager.DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
    return study;
}

CVDataStudyInfo* CVLayoutStudies::GetCurrentViewObject()
{
    CVDataUnit* unit = nullptr;
    m_manager.GetValue(corbant::kQueryActiveDataUnitValue, &unit, nullptr);
    // The monitor took its lock only when it answered a unit.
    if (unit == nullptr)
        return nullptr;
    // Read before the command that ends the lock taken by the query. The return above skips the
    // command, because without a unit there is no lock to give back.
    CVDataStudyInfo* study = unit->GetBaseStudy();
    m_manager.DoCommand(corbant::kLayoutVirtualMonitorValue, nullptr, nullptr, nullptr);
    return study;
}

// The instance and 1-based frame the monitor's 2D view shows; the record keeps its defaults
// when there is no view or no such image.
void CVLayoutStudies::FillScoutImage(CVVirtualMonitor* monitor, _SCOUT_DATAINFO& record)
{
    using vlayoutmanagerscout::ViewValue;
    CVFunctionUnit* unit = monitor->FindFUByName(L"2D");
    // The view itself is not used further on; without it the parameters are not asked for and the
    // record stays unchanged.
    CVView* view = unit != nullptr ? unit->GetView(0) : nullptr;
    IVParameter* parameters = view != nullptr ? unit->GetParameter(0) : nullptr;
    CVDataUnit* data = monitor->GetDataUnit();
    if (parameters == nullptr || data == nullptr)
        return;
    // Index of the image within the data unit. The frame parameters below are asked for with this
    // index, while the first image itself is kept under index 0.
    const int image = ViewValue(parameters, corbant::kView2DFirstImage, 0);
    CVDataInstanceInfo* instance = image >= 0 ? data->GetInstanceInfo(static_cast<unsigned int>(image)) : nullptr;
    if (instance == nullptr)
        return;
    record.SOPInstanceUID = instance->GetSOPInstanceUID();
    // The stored frame index counts from 0, the record from 1: index 4 gives frame 5. With the
    // frame mode at 0 the index is not read and the frame is 1.
    record.FrameNumber = ViewValue(parameters, corbant::kView2DFrameMode, image) != 0
                             ? ViewValue(parameters, corbant::kImage2DFrameIndex, image) + 1
                             : 1;
}

// An empty list of the hovered monitor takes the series of its data unit's study.
void CVLayoutStudies::FillSeriesList(CVVirtualMonitor* monitor, CStringList* list)
{
    CVDataUnit* unit = monitor->GetDataUnit();
    CVDataStudyInfo* study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    // A list that already has entries is the caller's choice and is left as it is.
    if (list == nullptr || list->GetCount() > 0 || study == nullptr)
        return;
    // The series are taken by position, and a position without a record is passed over.
    for (int s = 0; s < study->GetNumOfSeries(); ++s)
        if (CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(s))
            list->AddTail(series->GetSeriesUID(0, -1));
}

void CVLayoutStudies::SetSyncOtherExam(int flag)
{
    // Reduced to 0 or 1, so that a flag of 5 is stored as 1.
    m_core.m_nSyncOtherExam = flag != 0 ? 1 : 0;
    int on = m_core.m_nSyncOtherExam;
    // The address of the local value serves only as a pointer that is not null; SetScoutSync does
    // not keep it.
    SetScoutSync(on != 0 ? &on : nullptr);
}

// The host's automatic-loading state: off while the scout mode is on, else what the current
// protocol asks for.
void CVLayoutStudies::NotifyHostHPState(int flag)
{
    auto* system = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo);
    if (system == nullptr)
        return;
    // Stays 0 when the flag is set, without asking the protocol, and also when there is no
    // protocol manager. The host is told in both cases.
    int state = 0;
    if (flag == 0)
        if (auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager)) {
            int automatic = 0;
            // GetHP receives the address of a copy, so that m_strUserText cannot be changed
            // through it.
            CString text = m_core.m_strUserText;
            protocols->GetHP(corbant::kHPAutomaticLoading, &automatic, &text);
            state = automatic != 0 ? 1 : 0;
        }
    system->SetInfo(corbant::kSystemInfoAutoLoading, &state, nullptr);
}

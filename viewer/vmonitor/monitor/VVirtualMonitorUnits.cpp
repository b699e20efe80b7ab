// A virtual monitor's function units: making, finding, starting and stopping them, and what every
// unit is told at once.
#include "viewer/vmonitor/monitor/VMonitorUnits.h"

#include "api/render2d/VFunctionUnit.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVGUIControllerManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/framework/VStateVariables.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/module/VViewerGUIController.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/module/VWndVMToolBar.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/LayoutQueryIds.h"

#include <algorithm>
#include <cwchar>

namespace vvirtualmonitorunits {

// Keeps the monitor's function units in m_core.m_arrFU, which owns them; the finders hand out
// plain pointers that stay valid until FreeFUs. CreateFUs gathers unit names from several sources
// and passes them to AddFU, which makes a unit, stores it and links it with the others. Calls to
// all units run through the list in order of creation. Stopping a unit by name also passes its
// shared objects round the list, so units must be stopped while the list is still whole.
bool EndsWith(const CString& name, LPCWSTR suffix)
{
    const int length = static_cast<int>(std::wcslen(suffix));
    // The match is case-sensitive: "Fusion Axial" ends with "Axial" but not with "axial".
    return name.GetLength() >= length && name.Right(length) == suffix;
}

} // namespace vvirtualmonitorunits

CVFunctionUnit* CVMonitorUnits::GetFU(int index) const
{
    // The range is checked while the index is still signed, since a negative value cast to size_t
    // would become a huge one.
    return index >= 0 && index < m_core.GetFUCount() ? m_core.m_arrFU[static_cast<size_t>(index)].get() : nullptr;
}

// Case is ignored, so "2d" finds the unit "2D". The first match in creation order is returned.
CVFunctionUnit* CVMonitorUnits::FindFUByName(CString name)
{
    for (const auto& unit : m_core.m_arrFU)
        if (unit->GetFUName().CompareNoCase(name) == 0)
            return unit.get();
    return nullptr;
}

// The pointer is cast back without a check, so callers must pass one that was an IVRelationEntity
// pointer before it became void.
CVFunctionUnit* CVMonitorUnits::FindFUByEntity(void* entity)
{
    for (const auto& unit : m_core.m_arrFU)
        if (unit->IsExist(static_cast<IVRelationEntity*>(entity)) != 0)
            return unit.get();
    return nullptr;
}

// Only -1, meaning all units, is acted on. The result is that of the last unit started, so an
// earlier unit's result is not reported; an empty list gives 0.
int CVMonitorUnits::StartFUs(int which)
{
    if (which != -1)
        return 0;
    int result = 0;
    for (const auto& unit : m_core.m_arrFU)
        result = unit->Start();
    return result;
}

int CVMonitorUnits::StopFUs(int which)
{
    if (which != -1)
        return 0;
    int result = 0;
    for (const auto& unit : m_core.m_arrFU)
        result = unit->Stop();
    return result;
}

int CVMonitorUnits::StartViewedFUs()
{
    int result = 0;
    // A unit counts as viewed when its first view exists and has a nonzero relation ID; the others
    // are left as they are.
    for (const auto& unit : m_core.m_arrFU)
        if (CVView* view = unit->GetView(0); view != nullptr && view->GetRelationID() != 0)
            result = unit->Start();
    return result;
}

int CVMonitorUnits::StopViewedFUs()
{
    int result = 0;
    for (const auto& unit : m_core.m_arrFU)
        if (CVView* view = unit->GetView(0); view != nullptr && view->GetRelationID() != 0)
            result = unit->Stop();
    return result;
}

void CVMonitorUnits::ResetParamForChangingHP()
{
    for (const auto& unit : m_core.m_arrFU)
        unit->ResetParamForChangingHP();
}

// Returns 0 if no unit has the name and 2 once it is stopped. What the unit shared is then put to
// every unit in the list, itself included.
int CVMonitorUnits::StopFU(CString name)
{
    CVFunctionUnit* stopped = m_monitor.FindFUByName(name);
    if (stopped == nullptr)
        return 0;
    stopped->Stop();
    static const LPCWSTR kOwnReference[] = {L"Fusion Axial",       L"Fusion Coronal",  L"Fusion Sagittal",
                                            L"Fusion 3DMPR",       L"Reference Axial", L"Reference Coronal",
                                            L"Reference Sagittal", L"Reference 3DMPR"};
    bool keepsKindOne = false;
    for (LPCWSTR own : kOwnReference)
        keepsKindOne = keepsKindOne || stopped->GetFUName() == own;
    // Listed units pass on kind 0 only; the rest pass on kinds 0 and 1. A kind with no object is
    // skipped.
    for (int kind = 0; kind < (keepsKindOne ? 1 : 2); ++kind)
        if (void* object = stopped->GetSharedObject(kind))
            for (const auto& unit : m_core.m_arrFU)
                unit->PutSharedObject(object, kind);
    return 2;
}

// All units are stopped before the first is freed, because each stop calls into every unit in the
// list.
int CVMonitorUnits::DeleteFUs()
{
    for (size_t i = 0; i < m_core.m_arrFU.size(); ++i)
        StopFU(m_core.m_arrFU[i]->GetFUName());
    FreeFUs();
    return 2;
}

void CVMonitorUnits::FreeFUs()
{
    std::vector<std::unique_ptr<CVFunctionUnit>> units;
    // The list is emptied first and the units are destroyed from the local one, so code that runs
    // during a unit's destruction and looks at m_arrFU finds it empty, not half freed.
    units.swap(m_core.m_arrFU);
    for (std::unique_ptr<CVFunctionUnit>& unit : units)
        unit.reset();
}

// Only the end of the name counts, so prefixed variants of a 2D unit match too.
bool CVMonitorUnits::Is2DFUName(const CString& name)
{
    using vvirtualmonitorunits::EndsWith;
    return EndsWith(name, L"2D") || EndsWith(name, L"FMX") || EndsWith(name, L"Mammo");
}

// "Reference Coronal" matches by its last word and "2D" matches nothing here. The near-line
// wake-up relies on this to decide which units need a volume requested.
bool CVMonitorUnits::Is3DFUName(const CString& name)
{
    using vvirtualmonitorunits::EndsWith;
    for (LPCWSTR suffix : {L"VR", L"MIP", L"Endo", L"Axial", L"Coronal", L"Sagittal", L"3DMPR"})
        if (EndsWith(name, suffix))
            return true;
    return false;
}

void CVMonitorUnits::SetFirstImageIndex(int index)
{
    ZeltoTraceEx(L"CVVirtualMonitor::SetFirstImageIndex Start : Index(%d)\n", index);
    // Each unit gets the address of the same local index, so a unit that wrote to it would change
    // what the next one receives.
    for (const auto& unit : m_core.m_arrFU)
        unit->SetValue(corbant::kUnitFirstImage, &index, nullptr);
    ZeltoTraceEx(L"CVVirtualMonitor::SetFirstImageIndex End : Index(%d)\n", index);
}

void CVMonitorUnits::SetImageDataToFU(int index)
{
    ZeltoTraceEx(L"CVVirtualMonitor::SetImageDataToFU Start : Index(%d)\n", index);
    for (const auto& unit : m_core.m_arrFU)
        unit->SetValue(corbant::kUnitMoveToImage, &index, nullptr);
    ZeltoTraceEx(L"CVVirtualMonitor::SetImageDataToFU End : Index(%d)\n", index);
}

// The first unit that answers 2 ends the search. If none does, nothing here fills the two values,
// so callers should set them beforehand.
void CVMonitorUnits::GetFirstImageIndex(int& first, int& second)
{
    for (const auto& unit : m_core.m_arrFU)
        if (unit->GetValue(corbant::kUnitFirstImage, &first, &second) == 2)
            return;
}

// The text holds one digit per pane, picked by the first pane's ID. With "1402" and pane ID 1 the
// digit is 4, so the 2D unit is given one row of four columns, subject to fitting. An ID outside
// the text changes nothing.
void CVMonitorUnits::ApplyFULayoutString(const CString& text)
{
    const int position = m_monitor.GetInfo().GetPaneID(0);
    if (position < 0 || position >= text.GetLength())
        return;
    // The digit is copied out with its own terminator, since parsing from inside the text would
    // also take in the digits after it.
    const wchar_t digit[2] = {text[position], L'\0'};
    const int count = static_cast<int>(std::wcstol(digit, nullptr, 10));
    CVFunctionUnit* unit = m_monitor.FindFUByName(L"2D");
    // A character that is not a digit parses as 0 and is turned away here together with a real 0.
    if (count < 1 || unit == nullptr)
        return;
    CString empty;
    int grid[2] = {1, m_monitor.FitCellColumns(1, count)};
    unit->SetValue(corbant::kUnitDisplayProperty, &empty, grid);
}

int CVMonitorUnits::MoveImageInCombine(void* instance)
{
    ZeltoTraceEx(L"Start MoveImageInCombine\n");
    // Starting from -1 means that, without a layout object, a monitor with an index of zero or
    // more is not taken for the active one.
    int active = -1;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kActiveVirtualMonitor, &active, nullptr);
    int result = 0;
    // The instance is matched by address, not by UID, so it must come from this monitor's own data
    // unit. The result is 1 when it is found and 0 otherwise.
    if (m_core.m_pDataUnit != nullptr && instance != nullptr)
        for (int i = 0; i < m_core.m_pDataUnit->GetNumOfInstance(); ++i)
            if (static_cast<void*>(m_core.m_pDataUnit->GetInstanceInfo(static_cast<unsigned int>(i))) == instance) {
                m_monitor.SetImageDataToFU(i);
                result = 1;
                break;
            }
    // The tool is set on the active monitor whether or not the image was found.
    if (active == m_core.m_nMonitorIndex)
        m_monitor.SetCurrentTool(1, 0, 0);
    ZeltoTraceEx(L"End MoveImageInCombine Set FU\n");
    return result;
}

// The sources are taken in turn: startup units if asked for, additional units, units of the
// monitor's group, then those named in pane records. From the second source on, a name that
// already has a unit is skipped, so the earlier source wins.
void CVMonitorUnits::CreateFUs(bool startupUnits)
{
    CVFUManager* manager = vmonitorlookups::FUManager();
    if (manager == nullptr)
        return;
    if (startupUnits)
        for (int i = 0; i < manager->GetFUCount(); ++i) {
            const _FU_ENTITY entity = manager->GetFUEntityAt(i);
            if (entity.module != nullptr && entity.startupFlag != 0)
                AddFU(entity.name);
        }
    for (int i = 0; i < manager->GetAdditionalFUCount(); ++i) {
        const _FU_ENTITY entity = manager->GetAdditionalFUEntityAt(i);
        if (entity.module != nullptr && entity.startupFlag != 0 && m_monitor.FindFUByName(entity.name) == nullptr)
            AddFU(entity.name);
    }
    CString group;
    if (CVParamLayout* layout = vmonitorlookups::ParamLayout())
        layout->GetParam(CVParamLayout::kDedicatedSOLName, &m_core.m_nMonitorIndex, &group);
    int count = 0;
    // The returned array is owned here and freed with delete[]; count is filled by the same call.
    std::unique_ptr<CString[]> names(manager->GetFUNamesByModality(group, count));
    for (int i = 0; i < count; ++i)
        if (manager->GetFUEntity(names[i]).module != nullptr && m_monitor.FindFUByName(names[i]) == nullptr)
            AddFU(names[i]);
    // This last pass covers panes naming a unit that no earlier source supplied.
    const CArrayWindowPane records = m_core.PaneRecords();
    for (int k = 0; k < records.GetSize(); ++k) {
        const CString name = records.GetAt(k).FUName;
        if (!name.IsEmpty() && m_monitor.FindFUByName(name) == nullptr)
            AddFU(name);
    }
}

// Returns null if there is no manager or it cannot make the unit, and the list is then unchanged.
CVFunctionUnit* CVMonitorUnits::AddFU(const CString& name)
{
    CVFUManager* manager = vmonitorlookups::FUManager();
    CVFunctionUnit* unit = manager != nullptr ? manager->CreateFU(name, static_cast<CVDisplay*>(&m_monitor)) : nullptr;
    if (unit == nullptr)
        return nullptr;
    CVRelationManager* relations = vmonitorlookups::RelationManager();
    // Without a relation manager the unit gets relation 0, which StartViewedFUs and StopViewedFUs
    // treat as no relation when a view reports it.
    unit->SetRelation(
        relations != nullptr ? relations->CreateRelation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) : 0, 0);
    // The unit manager hands the new unit over.
    m_core.m_arrFU.emplace_back(unit);
    // Links run both ways. With A and B present and C new, A and B each learn of C and C learns of
    // both. C is linked to itself once, which works only because it is already in the list.
    for (const auto& each : m_core.m_arrFU) {
        each->LinkFU(unit, 0);
        if (each.get() != unit)
            unit->LinkFU(each.get(), 0);
    }
    return unit;
}

// The facade's members: each hands the call to the part that does the work.
#include "viewer/vmonitor/VVirtualMonitor.h"

#include "viewer/vmonitor/VWindowPane.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"
#include "viewer/vmonitor/monitor/VMonitorData.h"
#include "viewer/vmonitor/monitor/VMonitorPanes.h"
#include "viewer/vmonitor/monitor/VMonitorStates.h"
#include "viewer/vmonitor/monitor/VMonitorUnits.h"

#include <utility>

// m_core comes first because the other four parts take a reference to it. Each part also gets the
// facade while it is still being built, so a part's constructor can keep that reference but must
// not reach through it for parts not made yet.
CVVirtualMonitor::CVVirtualMonitor(int monitorIndex)
    : m_core(std::make_unique<CVMonitorCore>(*this, monitorIndex)),
      m_panes(std::make_unique<CVMonitorPanes>(*this, *m_core)),
      m_units(std::make_unique<CVMonitorUnits>(*this, *m_core)),
      m_data(std::make_unique<CVMonitorData>(*this, *m_core)),
      m_states(std::make_unique<CVMonitorStates>(*this, *m_core))
{
}

// All five parts still exist while this body runs, so the steps can use one another; the members
// go afterwards. The pointer that m_pSelf leads to is cleared first, so code that reads it finds
// null from then on. The timer stops before the units and panes are taken down, and the info goes
// last.
CVVirtualMonitor::~CVVirtualMonitor()
{
    *m_core->m_pSelf = nullptr;
    // Destroy releases everything in order; what a caller left is freed here without the
    // services it would have told.
    m_core->DestroyPollingTimer();
    // The panes drop their units before FreeFUs runs, so tearing the panes down later cannot reach
    // a freed unit. Entries of m_arrPane are used without a null check and must not be null.
    for (const auto& pane : m_core->m_arrPane)
        pane->ForgetFU();
    m_units->FreeFUs();
    m_panes->DestroyPanes();
    m_panes->DestroyToolbars();
    m_core->ClearSyncInfo();
    m_core->m_pInfo.reset();
}

// Setting up a monitor takes two steps: the constructor makes the parts, then this call gives the
// panes part the parent window.
int CVVirtualMonitor::Create(CWnd* parent)
{
    return m_panes->Create(parent);
}

// The destructor does not come through here; a caller who wants the full release calls this while
// the monitor is still alive.
int CVVirtualMonitor::Destroy()
{
    return m_panes->Destroy();
}

void CVVirtualMonitor::ShowToolbars(int show)
{
    m_panes->ShowToolbars(show);
}

int CVVirtualMonitor::IsDataKept()
{
    return m_core->IsDataKept();
}

// The pointers carry no type, so for each id the caller and CVMonitorPanes must agree on what in
// and extra point to; the compiler cannot catch a mismatch. GetValue follows the same rule, and
// takes its output before its input.
int CVVirtualMonitor::SetValue(UINT id, void* in, void* extra)
{
    return m_panes->SetValue(id, in, extra);
}

int CVVirtualMonitor::GetValue(UINT id, void* out, void* in)
{
    return m_panes->GetValue(id, out, in);
}

void CVVirtualMonitor::SetActive(int active)
{
    m_panes->SetActive(active);
}

int CVVirtualMonitor::StartFUs(int which)
{
    return m_units->StartFUs(which);
}

int CVVirtualMonitor::StopFUs(int which)
{
    return m_units->StopFUs(which);
}

void CVVirtualMonitor::TimerProc(UINT id)
{
    m_data->TimerProc(id);
}

// Timer ticks are handled by the data part, while StopPollingTimer and the destructor stop the
// polling timer through the core.
int CVVirtualMonitor::OnPollTimer(UINT id)
{
    return m_data->OnPollTimer(id);
}

int CVVirtualMonitor::ReadClickOrWheelSync()
{
    return m_data->ReadClickOrWheelSync();
}

int CVVirtualMonitor::GetMonitorWnd() const
{
    return m_core->GetMonitorWnd();
}

void CVVirtualMonitor::SetMonitorIndex(int index)
{
    m_core->SetMonitorIndex(index);
}

CVVirtualMonitorInfo& CVVirtualMonitor::GetInfo()
{
    return m_core->GetInfo();
}

// A const unique_ptr still gives access to a non-const object, so without as_const the call would
// pick the core's writable overload even in this const method.
const CVVirtualMonitorInfo& CVVirtualMonitor::GetInfo() const
{
    return std::as_const(*m_core).GetInfo();
}

int CVVirtualMonitor::GetFirstMonitor() const
{
    return m_core->GetFirstMonitor();
}

void CVVirtualMonitor::RebuildPanes()
{
    m_panes->RebuildPanes();
}

void CVVirtualMonitor::CreateToolbars(CWnd* parent)
{
    m_panes->CreateToolbars(parent);
}

// Sequence comes before dimension here and in SetImageSetKeys, the reverse of SetDataByStudyKey
// and CreateData. All four are CStrings, so swapped arguments compile without a warning.
void CVVirtualMonitor::GetImageSetKeys(CString& study, CString& series, CString& sequence, CString& dimension)
{
    m_core->GetImageSetKeys(study, series, sequence, dimension);
}

void CVVirtualMonitor::SetImageSetKeys(CString study, CString series, CString sequence, CString dimension)
{
    m_core->SetImageSetKeys(study, series, sequence, dimension);
}

int CVVirtualMonitor::GetSyncInfo(int type, double* value, int* values)
{
    return m_core->GetSyncInfo(type, value, values);
}

void CVVirtualMonitor::SetSyncInfo(int type, int mode, double first, double second)
{
    m_core->SetSyncInfo(type, mode, first, second);
}

void CVVirtualMonitor::ClearSyncInfo()
{
    m_core->ClearSyncInfo();
}

int CVVirtualMonitor::CheckKeptKey(const CString& key)
{
    return m_core->CheckKeptKey(key);
}

void CVVirtualMonitor::CleanUpLayoutPS(CVPresentationMap* ps)
{
    m_core->CleanUpLayoutPS(ps);
}

int CVVirtualMonitor::StopPollingTimer()
{
    return m_core->StopPollingTimer();
}

// The call goes to a static function of the core class, so the answer does not depend on this
// monitor's members.
int CVVirtualMonitor::LateralityFromText(CString text)
{
    return CVMonitorCore::LateralityFromText(text);
}

int CVVirtualMonitor::BuildPaneLayout(CWnd* parent)
{
    return m_panes->BuildPaneLayout(parent);
}

int CVVirtualMonitor::RebuildPaneLayout()
{
    return m_panes->RebuildPaneLayout();
}

void CVVirtualMonitor::RecalcLayout(int redraw)
{
    m_panes->RecalcLayout(redraw);
}

int CVVirtualMonitor::GetPaneCount()
{
    return m_core->GetPaneCount();
}

// The panes belong to the monitor and are taken down by its destructor, so a pointer from here
// must not be kept beyond the monitor's life.
CVWindowPane* CVVirtualMonitor::GetPane(int index)
{
    return m_panes->GetPane(index);
}

CVWindowPane* CVVirtualMonitor::FindPaneOf(int paneKey)
{
    return m_panes->FindPaneOf(paneKey);
}

CVWindowPane* CVVirtualMonitor::FindPaneByFUName(CString name)
{
    return m_panes->FindPaneByFUName(name);
}

int CVVirtualMonitor::HitTest(int x, int y, int frame)
{
    return m_panes->HitTest(x, y, frame);
}

void CVVirtualMonitor::MovePanes(const RECT* rect)
{
    m_panes->MovePanes(rect);
}

void CVVirtualMonitor::ResetPanes()
{
    m_panes->ResetPanes();
}

int CVVirtualMonitor::RedrawPanes()
{
    return m_panes->RedrawPanes();
}

int CVVirtualMonitor::SetPanesBusy(int busy)
{
    return m_panes->SetPanesBusy(busy);
}

int CVVirtualMonitor::IsLoadingFinished()
{
    return m_panes->IsLoadingFinished();
}

void CVVirtualMonitor::SetLoadingStatus(int status)
{
    m_panes->SetLoadingStatus(status);
}

void CVVirtualMonitor::EnableToolbars(int enable)
{
    m_panes->EnableToolbars(enable);
}

int CVVirtualMonitor::RedrawToolbars()
{
    return m_panes->RedrawToolbars();
}

void CVVirtualMonitor::UpdateToolbars()
{
    m_panes->UpdateToolbars();
}

void CVVirtualMonitor::UpdateSequenceList(CString sequenceUID)
{
    m_panes->UpdateSequenceList(sequenceUID);
}

CString CVVirtualMonitor::GetToolbarName(int index)
{
    return m_panes->GetToolbarName(index);
}

CVFunctionUnit* CVVirtualMonitor::FindFUByName(CString name)
{
    return m_units->FindFUByName(name);
}

CVFunctionUnit* CVVirtualMonitor::FindFUByEntity(void* entity)
{
    return m_units->FindFUByEntity(entity);
}

void CVVirtualMonitor::ResetParamForChangingHP()
{
    m_units->ResetParamForChangingHP();
}

int CVVirtualMonitor::DeleteFUs()
{
    return m_units->DeleteFUs();
}

// Answered by the panes part, unlike the neighbouring unit calls, which go to the units part.
int CVVirtualMonitor::Has3DFU()
{
    return m_panes->Has3DFU();
}

// Tests the name alone through a static function, so a name can be checked without a unit that
// bears it.
bool CVVirtualMonitor::Is2DFUName(const CString& name)
{
    return CVMonitorUnits::Is2DFUName(name);
}

bool CVVirtualMonitor::Is3DFUName(const CString& name)
{
    return CVMonitorUnits::Is3DFUName(name);
}

void CVVirtualMonitor::SetFirstImageIndex(int index)
{
    m_units->SetFirstImageIndex(index);
}

void CVVirtualMonitor::SetImageDataToFU(int index)
{
    m_units->SetImageDataToFU(index);
}

void CVVirtualMonitor::GetFirstImageIndex(int& first, int& second)
{
    m_units->GetFirstImageIndex(first, second);
}

// Resetting goes to the panes part but ApplyFULayoutString to the units part, so a change to how
// the layout info is handled has both parts to consider.
void CVVirtualMonitor::ResetFULayoutInfo()
{
    m_panes->ResetFULayoutInfo();
}

void CVVirtualMonitor::ApplyFULayoutString(const CString& text)
{
    m_units->ApplyFULayoutString(text);
}

int CVVirtualMonitor::FitCellColumns(int rows, int columns)
{
    return m_panes->FitCellColumns(rows, columns);
}

int CVVirtualMonitor::MoveImageInCombine(void* instance)
{
    return m_units->MoveImageInCombine(instance);
}

void CVVirtualMonitor::SetCurrentTool(int tool, int setSelected, int extra)
{
    m_panes->SetCurrentTool(tool, setSelected, extra);
}

void CVVirtualMonitor::ResetDisplayParams()
{
    m_panes->ResetDisplayParams();
}

// Dimension comes before sequence here. The two ints at the end can also be swapped unnoticed:
// skip comes first, then dataParam. SetDataFromLayoutPS has no skip, so its single int is
// dataParam.
int CVVirtualMonitor::SetDataByStudyKey(CString study, CString series, CString dimension, CString sequence, int skip,
                                        int dataParam)
{
    return m_data->SetDataByStudyKey(study, series, dimension, sequence, skip, dataParam);
}

int CVVirtualMonitor::SetDataFromLayoutPS(CString study, CString series, CString dimension, CString sequence,
                                          int dataParam)
{
    return m_data->SetDataFromLayoutPS(study, series, dimension, sequence, dataParam);
}

int CVVirtualMonitor::SetCombinedData(CString unitName, CString newKey, int rows, int columns)
{
    return m_data->SetCombinedData(unitName, newKey, rows, columns);
}

int CVVirtualMonitor::ReleaseData()
{
    return m_data->ReleaseData();
}

void CVVirtualMonitor::DeleteData()
{
    m_data->DeleteData();
}

int CVVirtualMonitor::ChangeData()
{
    return m_data->ChangeData();
}

// GetKeptKeyList is a separate call into the core, so one should not be exchanged for the other
// without comparing both there.
CStringList* CVVirtualMonitor::GetKeptKeys()
{
    return m_core->GetKeptKeys();
}

CVDataUnit* CVVirtualMonitor::GetDataUnit()
{
    return m_core->GetDataUnit();
}

int CVVirtualMonitor::IsDimensionMode()
{
    return m_core->IsDimensionMode();
}

void CVVirtualMonitor::SaveFUPS(CString keyPrefix)
{
    m_units->SaveFUPS(keyPrefix);
}

// Loading goes through the data part while SavePS goes through the states part, so a change to
// what is stored has to look at both.
int CVVirtualMonitor::LoadPS(CString a0, CStringList* a1, int a2)
{
    return m_data->LoadPS(a0, a1, a2);
}

void CVVirtualMonitor::SetDataBySequence(CString studyUID, CString seriesKey, CString dimensionKey, int noVolume)
{
    m_data->SetDataBySequence(studyUID, seriesKey, dimensionKey, noVolume);
}

// One of two overloads told apart by their arguments: this one takes two ints after the four keys
// and returns nothing, while the one with the keys alone returns the data part's result.
void CVVirtualMonitor::SetDataWithLayoutPS(CString studyUID, CString seriesKey, CString dimensionKey,
                                           CString sequenceKey, int skip, int noVolume)
{
    m_data->SetDataWithLayoutPS(studyUID, seriesKey, dimensionKey, sequenceKey, skip, noVolume);
}

void CVVirtualMonitor::SetDataWithLayoutPSInCombine(CString studyUID, CString seriesKey, CVDataInstanceInfo* instance)
{
    m_data->SetDataWithLayoutPSInCombine(studyUID, seriesKey, instance);
}

void CVVirtualMonitor::SetDataByKeys(CString studyUID, CString seriesKey)
{
    m_data->SetDataByKeys(studyUID, seriesKey);
}

int CVVirtualMonitor::SetDataByDimension(CString studyUID, CString dimensionUID, CString key3, CString key4, int number)
{
    return m_data->SetDataByDimension(studyUID, dimensionUID, key3, key4, number);
}

void CVVirtualMonitor::SetDataWithCellLayout(CString studyUID, CString seriesKey, CString dimensionKey,
                                             CVDataInstanceInfo* instance)
{
    m_data->SetDataWithCellLayout(studyUID, seriesKey, dimensionKey, instance);
}

int CVVirtualMonitor::SetDataWithCellLayoutEx(CString studyUID, CString seriesKey, CString dimensionKey,
                                              CString sequenceKey)
{
    return m_data->SetDataWithCellLayoutEx(studyUID, seriesKey, dimensionKey, sequenceKey);
}

int CVVirtualMonitor::SetDataByKeyList(CString studyUID, CStringList* keys, int restoreUnitStates)
{
    return m_data->SetDataByKeyList(studyUID, keys, restoreUnitStates);
}

void CVVirtualMonitor::SetMammoData(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey,
                                    int laterality)
{
    m_data->SetMammoData(studyUID, seriesKey, dimensionKey, sequenceKey, laterality);
}

// Ints stand on both sides of the two pointers: skipUnitStates and refreshTool before them,
// dataParam and noVolumeRequest after. A literal 0 fits an int and a pointer alike, so a call with
// its arguments out of order may still compile.
void CVVirtualMonitor::CreateData(CString studyUID, CString seriesKey, CString dimensionKey, CString sequenceKey,
                                  int skipUnitStates, int refreshTool, CVDataInstanceInfo* firstInstance,
                                  CVDataUnit* dataUnit, int dataParam, int noVolumeRequest)
{
    m_data->CreateData(studyUID, seriesKey, dimensionKey, sequenceKey, skipUnitStates, refreshTool, firstInstance,
                       dataUnit, dataParam, noVolumeRequest);
}

int CVVirtualMonitor::ChangeSequence(CString sequence)
{
    return m_units->ChangeSequence(sequence);
}

void CVVirtualMonitor::StartShowFU()
{
    m_units->StartShowFU();
}

int CVVirtualMonitor::RebindFUs(const _REBIND_FU_INFO& info)
{
    return m_units->RebindFUs(info);
}

void CVVirtualMonitor::Rebind2DFUs(const _REBIND_FU_INFO& info)
{
    m_units->Rebind2DFUs(info);
}

int CVVirtualMonitor::Rebind3DFUs(const _REBIND_FU_INFO& info)
{
    return m_units->Rebind3DFUs(info);
}

void CVVirtualMonitor::RefreshPaneFUs(const std::vector<CString>& previousNames, int previousCount)
{
    m_units->RefreshPaneFUs(previousNames, previousCount);
}

// Goes to the data part, while DeleteImageSetPSWithException goes to the states part with the same
// argument; a change to one path does not reach the other by itself.
int CVVirtualMonitor::DeleteImageSetPS(int deleteMap)
{
    return m_data->DeleteImageSetPS(deleteMap);
}

void CVVirtualMonitor::DeleteLayoutPS()
{
    m_data->DeleteLayoutPS();
}

// Handled by the data part, although most pane calls go to the panes part.
void CVVirtualMonitor::AdaptPanesToLayout()
{
    m_data->AdaptPanesToLayout();
}

int CVVirtualMonitor::SetDataWithLayoutPS(CString study, CString series, CString dimension, CString sequence)
{
    return m_data->SetDataWithLayoutPS(study, series, dimension, sequence);
}

CStringList* CVVirtualMonitor::GetKeptKeyList()
{
    return m_core->GetKeptKeyList();
}

int CVVirtualMonitor::SavePS(CVPresentationStateAgent* agent)
{
    return m_states->SavePS(agent);
}

// The map is passed by writable reference so the states part can fill it; LoadFU and its 2D, 3D
// and Org variants take it const.
int CVVirtualMonitor::SaveIS(CVStoredStates& map)
{
    return m_states->SaveIS(map);
}

int CVVirtualMonitor::LoadIS(CVPresentationStateAgent* agent)
{
    return m_states->LoadIS(agent);
}

int CVVirtualMonitor::LoadISWithException(CVPresentationStateAgent* agent)
{
    return m_states->LoadISWithException(agent);
}

int CVVirtualMonitor::DeleteImageSetPSWithException(int deleteMap)
{
    return m_states->DeleteImageSetPSWithException(deleteMap);
}

int CVVirtualMonitor::SaveFUWithException(CVStoredStates& map)
{
    return m_states->SaveFUWithException(map);
}

int CVVirtualMonitor::LoadFU(const CVStoredStates& map)
{
    return m_states->LoadFU(map);
}

void CVVirtualMonitor::LoadFU2D(const CVStoredStates& map)
{
    m_states->LoadFU2D(map);
}

void CVVirtualMonitor::LoadFU3D(const CVStoredStates& map)
{
    m_states->LoadFU3D(map);
}

void CVVirtualMonitor::LoadFUOrg(const CVStoredStates& map)
{
    m_states->LoadFUOrg(map);
}

// The node's smart pointer comes by value, so a COM reference is held until the call returns,
// whatever the caller does with its own.
void CVVirtualMonitor::LoadFUWithDemoFolder(IXMLDOMNodePtr node)
{
    m_states->LoadFUWithDemoFolder(node);
}

void CVVirtualMonitor::SaveDataUnitToDemoFolder(IXMLDOMNodePtr node)
{
    m_states->SaveDataUnitToDemoFolder(node);
}

void CVVirtualMonitor::SaveVolumeDataParam(IXMLDOMNodePtr node)
{
    m_states->SaveVolumeDataParam(node);
}

void CVVirtualMonitor::LoadVolumeDataParam(IXMLDOMNodePtr node)
{
    m_states->LoadVolumeDataParam(node);
}

void CVVirtualMonitor::OpenData(IXMLDOMNodePtr node)
{
    m_states->OpenData(node);
}

// The node comes back in a smart pointer, so the caller gives up its COM reference simply by
// letting that pointer go.
IXMLDOMNodePtr CVVirtualMonitor::RequestNewExam(const CString& studyKey, CVDataStudyInfo* current)
{
    return m_states->RequestNewExam(studyKey, current);
}

int CVVirtualMonitor::OpenRelatedExam(int frame, int position)
{
    return m_states->OpenRelatedExam(frame, position);
}

// The reference is writable, so the caller's own list may be changed by the choice; a caller who
// needs the original keys keeps a copy.
int CVVirtualMonitor::ChooseCombinedSeries(CStringList& keys)
{
    return m_data->ChooseCombinedSeries(keys);
}

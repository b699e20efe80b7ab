// The facade's members that hand the call to the part that does the work.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

// Hands calls made on the layout manager to five parts: core, commands, protocols, monitors and
// studies. Settings and counters live as plain fields in the core, so simple getters and setters
// touch them there directly, while work on studies, monitors or protocols goes to the part
// concerned, with arguments and result passed through. Some settings are read from the core but
// set through another part, so a getter and its setter can take different routes. The part
// pointers are dereferenced without a check, so the parts must exist before the first call. No
// lock is taken here; callers can get the shared one from GetLayoutLock.
CVLayoutCore& CVLayoutManager::Core() const
{
    return *m_pCore;
}

CVLayoutCommands& CVLayoutManager::Commands() const
{
    return *m_pCommands;
}

CVLayoutProtocols& CVLayoutManager::Protocols() const
{
    return *m_pProtocols;
}

CVLayoutMonitors& CVLayoutManager::Monitors() const
{
    return *m_pMonitors;
}

CVLayoutStudies& CVLayoutManager::Studies() const
{
    return *m_pStudies;
}

// The three pointers are untyped and pass through unchecked, so the caller must supply what the
// command behind id expects; the compiler can't catch a mismatch.
int CVLayoutManager::DoCommand(UINT id, void* p1, void* p2, void* p3)
{
    return m_pCommands->DoCommand(id, p1, p2, p3);
}

// The text is handed on by reference, so what the protocols part writes lands directly in the
// caller's string.
void CVLayoutManager::GetDefaultLayoutOption(CString& value, CString modalities, int option)
{
    m_pProtocols->GetDefaultLayoutOption(value, modalities, option);
}

int CVLayoutManager::SetScoutSync(void* on)
{
    return m_pStudies->SetScoutSync(on);
}

// Goes through the studies part rather than setting the core field that GetSyncOtherExam reads, so
// keep this route when changing how the flag is set.
void CVLayoutManager::SetSyncOtherExam(int flag)
{
    m_pStudies->SetSyncOtherExam(flag);
}

int CVLayoutManager::GetSyncOtherExam() const
{
    return m_pCore->m_nSyncOtherExam;
}

void CVLayoutManager::ShowMonitorToolbars(int show)
{
    m_pCore->SetToolbarModeAll(show);
}

void CVLayoutManager::UpdateToolboxes(CVToolboxDataManager* manager)
{
    m_pCore->UpdateToolboxes(manager);
}

void CVLayoutManager::NotifyHostHPState(int flag)
{
    m_pStudies->NotifyHostHPState(flag);
}

// Holds the Auto_Combine number read at start-up by ReadOptionKeys, or the field's earlier value
// if the configuration has no such key.
int CVLayoutManager::GetAutoCombine()
{
    return m_pCore->m_nAutoCombine;
}

// Stored as given, with no range check and no notification.
void CVLayoutManager::SetUserValue(int value)
{
    m_pCore->m_nUserValue = value;
}

int CVLayoutManager::GetUserValue()
{
    return m_pCore->m_nUserValue;
}

void CVLayoutManager::SetUserText(CString text)
{
    m_pCore->m_strUserText = text;
}

CString CVLayoutManager::GetUserText()
{
    return m_pCore->m_strUserText;
}

int CVLayoutManager::ApplyDataLayout(UINT command, void* p1, void* p2, void* p3)
{
    return m_pCommands->ApplyDataLayout(command, p1, p2, p3);
}

int CVLayoutManager::CloseExam(int which)
{
    return m_pStudies->CloseExam(which);
}

void CVLayoutManager::DeleteData()
{
    m_pStudies->DeleteData();
}

// Takes the same argument as DeleteStudyData but ends in a different routine of the studies part;
// swapping the two compiles without complaint.
void CVLayoutManager::DeleteExamData(CString studyUID)
{
    m_pStudies->DeleteExamData(studyUID);
}

void CVLayoutManager::DeleteStudyData(CString studyUID)
{
    m_pStudies->DeleteStudyData(studyUID);
}

int CVLayoutManager::SaveLayoutPSToAgent(StudyPresentationMap& presentation)
{
    return m_pStudies->SaveLayoutPSToAgent(presentation);
}

int CVLayoutManager::Load(const StudyPresentationMap& presentation)
{
    return m_pStudies->Load(presentation);
}

int CVLayoutManager::DestroyLayout()
{
    return m_pStudies->DestroyLayout();
}

void CVLayoutManager::RollbackMergedMonitor()
{
    m_pMonitors->RollbackMergedMonitor();
}

// Returns the configured number as it is, whereas IsChkAddImgBeforeClosing folds its value to 0 or
// 1.
int CVLayoutManager::GetConfirmBeforeClose() const
{
    return m_pCore->m_nConfirmBeforeClose;
}

// Only an exact 1 counts as on: a stored 2 gives 0, just as ReadOptionKeys treats the configured
// number.
int CVLayoutManager::IsChkAddImgBeforeClosing() const
{
    return m_pCore->m_nCheckBeforeClosing == 1 ? 1 : 0;
}

CVDataStudyInfo* CVLayoutManager::GetActiveStudyInfo()
{
    return m_pStudies->GetActiveStudyInfo();
}

void CVLayoutManager::ToggleCineInAllFrames()
{
    m_pStudies->ToggleCineInAllFrames();
}

void CVLayoutManager::SetPaneState(int value)
{
    m_pStudies->SetPaneState(value);
}

int CVLayoutManager::UpdateLayoutFromDataToPS(CStringList* studies, CStringList* series)
{
    return m_pStudies->UpdateLayoutFromDataToPS(studies, series);
}

int CVLayoutManager::ApplyHP(int a, void* p)
{
    return m_pProtocols->ApplyHP(a, p);
}

int CVLayoutManager::ApplyHPInMonitor(int useHP, int monitor)
{
    return m_pProtocols->ApplyHPInMonitor(useHP, monitor);
}

int CVLayoutManager::IsAutoLoadingInAnyMonitor()
{
    return m_pMonitors->IsAutoLoadingInAnyMonitor();
}

void CVLayoutManager::SetAutoLoadingTimer(int on)
{
    m_pMonitors->SetAutoLoadingTimer(on);
}

int CVLayoutManager::SaveLayoutToXML(IXMLDOMNodePtr node)
{
    return m_pStudies->SaveLayoutToXML(node);
}

void CVLayoutManager::LoadPS(CString studyUID, IXMLDOMNodePtr node, int refresh, int ordinal)
{
    m_pStudies->LoadPS(studyUID, node, refresh, ordinal);
}

int CVLayoutManager::GetDisplayMode() const
{
    return m_pCore->m_nDisplayMode;
}

// Changes the field and nothing else: no configuration write and no new layout, which the overload
// with a save argument does. That overload returns at once when the mode is unchanged, so calling
// it with the same mode after this one has no effect.
void CVLayoutManager::SetDisplayMode(int mode)
{
    m_pCore->m_nDisplayMode = mode;
}

int CVLayoutManager::GetOpenRelatedExam() const
{
    return m_pCore->m_nOpenRelatedExam;
}

int CVLayoutManager::GetOpenTNMode() const
{
    return m_pCore->m_nOpenTNMode;
}

// Routed through the protocols part, although GetOpenRelatedExam reads the value straight from the
// core.
void CVLayoutManager::SetOpenRelatedExam(int value)
{
    m_pProtocols->SetOpenRelatedExam(value);
}

void CVLayoutManager::SetOpenTNMode(int value)
{
    m_pProtocols->SetOpenTNMode(value);
}

int CVLayoutManager::GetAutoCloseCount() const
{
    return m_pCore->m_nAutoCloseCount;
}

// The replacement of values below 1 by 60 belongs to ReadOptionKeys and isn't applied here;
// seconds reaches the monitors part as given.
void CVLayoutManager::SetAutoLoadingSec(int seconds)
{
    m_pMonitors->SetAutoLoadingSec(seconds);
}

// Despite the general name, mode ends up as the related-exam setting; the display mode and the TN
// mode aren't touched here, and the second argument is ignored.
void CVLayoutManager::SetOpenMode(int mode, int)
{
    SetOpenRelatedExam(mode);
}

IXMLDOMNodePtr CVLayoutManager::GetDefaultLayoutNode() const
{
    return m_pProtocols->GetDefaultLayoutNode();
}

int CVLayoutManager::DisplayStudy(CVDataStudyInfo** studies, int refreshToolbox, int unused)
{
    return m_pMonitors->DisplayStudy(studies, refreshToolbox, unused);
}

int CVLayoutManager::DisplayStudyInMonitor(int index, CString key)
{
    return m_pMonitors->DisplayStudyInMonitor(index, key);
}

CString CVLayoutManager::GetMonitorStudyKey(int monitor)
{
    return m_pMonitors->GetMonitorStudyKey(monitor);
}

int CVLayoutManager::SetMonitorCurrentStudy(int monitor, CString key)
{
    return m_pMonitors->SetMonitorCurrentStudy(monitor, key);
}

int CVLayoutManager::DisplayStudySeries(int x, int y, int openCheck, CVDataStudyInfo* study, int index)
{
    return m_pMonitors->DisplayStudySeries(x, y, openCheck, study, index);
}

int CVLayoutManager::GetDisplayStateAtPoint(int x, int y, CString key)
{
    return m_pMonitors->IsStudyShownAtPoint(x, y, key);
}

int CVLayoutManager::ApplyDefaultLayout(CString modalityName, int spread, int sameStudy)
{
    return m_pProtocols->ApplyDefaultLayout(modalityName, spread, sameStudy);
}

// This overload takes a monitor object and goes to the studies part; the one taking a monitor
// index goes to the monitors part. A change to thumbnail resetting may therefore concern both.
void CVLayoutManager::ResetThumbnail(CVVirtualMonitor* monitor)
{
    m_pStudies->ResetThumbnail(monitor);
}

void CVLayoutManager::CleanUpLayoutPS(CVPresentationMap* map)
{
    m_pMonitors->CleanUpLayoutPS(map);
}

// Counts the frames that exist, which can be fewer than the monitors, because CreateMonitorFrames
// skips an index for which the monitor manager returns null.
int CVLayoutManager::GetViewerFrameCount() const
{
    return static_cast<int>(m_pCore->m_frames.size());
}

int CVLayoutManager::GetCurrentMonitorIndex() const
{
    return m_pCore->m_nCurrentMonitor;
}

// The core keeps ownership, so the caller must not delete the result. It can be null before
// Initialize, which creates the object when there is none.
CVParamLayout* CVLayoutManager::GetParamLayout() const
{
    return m_pCore->m_pParamLayout.get();
}

// Counts virtual monitors, not frames: start-up adds one for each cell of the frame's starting
// layout, so the two numbers needn't agree.
int CVLayoutManager::GetVirtualMonitorCount() const
{
    return static_cast<int>(m_pCore->m_virtualMonitors.size());
}

void CVLayoutManager::LoadDemoFolder3DJobs(unsigned int unit)
{
    m_pStudies->LoadDemoFolder3DJobs(unit);
}

void CVLayoutManager::DeleteDemoFolderFile()
{
    m_pStudies->DeleteDemoFolderStudyFile();
}

// Returns the lock itself without entering it. The caller has to enter and leave it, and must not
// keep the reference beyond the life of the core.
CCriticalSection& CVLayoutManager::GetLayoutLock()
{
    return m_pCore->m_layoutLock;
}

void CVLayoutManager::ShowResizeModeDialog()
{
    m_pMonitors->ShowResizeModeDialog();
}

void CVLayoutManager::SetResizeRect(int left, int top, int right, int bottom)
{
    m_pMonitors->SetResizeRect(left, top, right, bottom);
}

void CVLayoutManager::ToggleResizeMode()
{
    m_pMonitors->ToggleResizeMode();
}

void CVLayoutManager::OpenWorklistStudies(CVDataStudyInfo* study)
{
    m_pStudies->OpenWorklistStudies(study);
}

int CVLayoutManager::AddSeriesToDisplay(CVDataStudyInfo* study, CVDataSeriesInfo* series)
{
    return m_pStudies->AddSeriesToDisplay(study, series);
}

CString CVLayoutManager::GetCurrentHPName()
{
    return m_pProtocols->GetCurrentHPName();
}

int CVLayoutManager::SaveLayoutToHP(CVHP* protocol, const HPSaveChoices* choices)
{
    return m_pProtocols->SaveLayoutToHP(protocol, choices);
}

void CVLayoutManager::NotifyHostLayoutChanged(int flag)
{
    m_pProtocols->NotifyHostLayoutChanged(flag);
}

int CVLayoutManager::ApplyMultiPatientLayout()
{
    return m_pMonitors->ApplyMultiPatientLayout();
}

void CVLayoutManager::ResetThumbnail(int monitor, CString studyUID, int notify)
{
    m_pMonitors->ResetThumbnail(monitor, studyUID, notify);
}

// Also used by SetDisplayMode to lay out the current study again when the new mode isn't 1; it
// then passes an empty rule name, a null p and refresh 1.
int CVLayoutManager::ApplyLayoutForOpenedStudy(CVDataStudyInfo** study, int unused, CString ruleName, int a, void* p,
                                               int refresh)
{
    return m_pStudies->ApplyLayoutForOpenedStudy(study, unused, ruleName, a, p, refresh);
}

int CVLayoutManager::ReloadStudy(CVDataStudyInfo** study, int unused, int refresh)
{
    return m_pStudies->ReloadStudy(study, unused, refresh);
}

int CVLayoutManager::ResetImageSetDataAfterAutoLoading(IXMLDOMNodePtr answer)
{
    return m_pStudies->ResetImageSetDataAfterAutoLoading(answer);
}

int CVLayoutManager::ResetImageSetDataAfterRefresh(IXMLDOMNodePtr document)
{
    return m_pStudies->ResetImageSetDataAfterRefresh(document);
}

CVDataStudyInfo* CVLayoutManager::GetActiveBaseStudy()
{
    return m_pStudies->GetActiveBaseStudy();
}

CVDataStudyInfo* CVLayoutManager::GetCurrentViewObject()
{
    return m_pStudies->GetCurrentViewObject();
}

unsigned int CVLayoutManager::GetToolbarOptionValue() const
{
    return m_pProtocols->GetToolbarOptionValue();
}

void CVLayoutManager::DisableToolButton32833()
{
    m_pProtocols->DisableToolButton32833();
}

CString CVLayoutManager::GetDefaultCellLayout(CString modality, int monitorRows, int monitorColumns, int reserved) const
{
    return m_pProtocols->GetDefaultCellLayout(modality, monitorRows, monitorColumns, reserved);
}

int CVLayoutManager::ResetThumbnailNonActive(int monitor, CString studyUID, CString seriesUID, CString seriesKey,
                                             int notify)
{
    return m_pMonitors->ResetThumbnailNonActive(monitor, studyUID, seriesUID, seriesKey, notify);
}

int CVLayoutManager::HasHPInAnyMonitor()
{
    return m_pMonitors->HasHPInAnyMonitor();
}

void CVLayoutManager::StartShowFUInAllMonitors()
{
    m_pStudies->StartShowFUInAllMonitors();
}

int CVLayoutManager::StopFUsInAllMonitors(int which)
{
    return m_pStudies->StopFUsInAllMonitors(which);
}

// Replaces the pointer held by the core; the sequences it points to aren't copied, so later
// changes to them show through it.
void CVLayoutManager::SetMammoSequences(CVMammoHPSeqManager* sequences)
{
    m_pCore->m_pMammoSequences = sequences;
}

void CVLayoutManager::SetTamperFlag(int flag)
{
    m_pCore->m_nTamperFlag = flag;
}

void CVLayoutManager::SetWarningText(const CString& text)
{
    m_pCore->m_strWarningText = text;
}

// ReadResizeSetting and SetDisplayMode base their choices on this same core count, so changing how
// it is worked out also affects the resize window's position and the multi-patient layout.
int CVLayoutManager::GetMonitorsInUse() const
{
    return m_pCore->GetMonitorsInUse();
}

/*
 * Passes the auto-close settings on to the study list and tears the layout down when the viewer
 * module goes. SetAutoCloseExam stores its two values in the manager before sending them, and
 * DestroyLayout empties the frame and virtual monitor lists that the rest of the manager works on.
 * The remaining entry points leave the layout state alone and give a fixed answer or none, with a
 * journal entry in all but the auto-loading query.
 */
#include "viewer/layout/VLayoutManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IXCommonModule.h"
#include "viewer/module/StandInJournal.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

#include <string>

void CVLayoutManager::SetAutoCloseExam(int autoClose, int openFromWorklist)
{
    m_nAutoCloseCount = autoClose;
    m_nOpenFromWorklist = openFromWorklist;
    // The array is local, so the receiver can read the two values through the pointer just while
    // Send runs. Index 0 is the auto-close value, index 1 the worklist one.
    int values[2] = {m_nAutoCloseCount, m_nOpenFromWorklist};
    if (auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule))
        studyList->Send(corbant::kMsgAutoCloseExamChanged, nullptr, values);
}

int CVLayoutManager::CloseExam(int which)
{
    NoteStandInCall("CVLayoutManager::CloseExam " + std::to_string(which));
    return 2;
}

void CVLayoutManager::DeleteData()
{
    NoteStandInCall("CVLayoutManager::DeleteData");
}

// The viewer module goes: the frames the start-up made go with their virtual monitors.
int CVLayoutManager::DestroyLayout()
{
    // The toolboxes refresh while the virtual monitors still exist; after the next loop there
    // would be none left to look at.
    for (CVViewerFrm* frame : m_frames)
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->RefreshToolboxes();
    while (!m_virtualMonitors.empty()) {
        // The monitor leaves the list before Destroy runs, so code reached from Destroy does not
        // find a half-destroyed monitor there.
        CVVirtualMonitor* monitor = m_virtualMonitors.back();
        m_virtualMonitors.pop_back();
        monitor->Destroy();
        delete monitor;
    }
    for (CVViewerFrm* frame : m_frames) {
        if (frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->DestroyWindow();
        delete frame;
    }
    m_frames.clear();
    delete m_pParamLayout;
    m_pParamLayout = nullptr;
    return 1;
}

int CVLayoutManager::PrepareMonitors()
{
    NoteStandInCall("CVLayoutManager::PrepareMonitors");
    return 1;
}

void CVLayoutManager::RollbackMergedMonitor()
{
    NoteStandInCall("CVLayoutManager::RollbackMergedMonitor");
}

int CVLayoutManager::ApplyHPInMonitor(int flag, int monitor)
{
    (void)flag;
    (void)monitor;
    NoteStandInCall("CVLayoutManager::ApplyHPInMonitor");
    return 1;
}

// Without protocols no monitor loads automatically.
int CVLayoutManager::IsAutoLoadingInAnyMonitor()
{
    return 0;
}

void CVLayoutManager::SetAutoLoadingTimer(int on)
{
    (void)on;
    NoteStandInCall("CVLayoutManager::SetAutoLoadingTimer");
}

int CVLayoutManager::SaveLayoutToXML(IXMLDOMNodePtr document)
{
    (void)document;
    NoteStandInCall("CVLayoutManager::SaveLayoutToXML");
    return 1;
}

// The layout manager (viewer object 5001). Until the layout work lands it keeps the settings
// that the module reads (display mode, exam-closing limit, open-related-exam flag) at their
// values at construction and notes every other call.
#pragma once

#include "api/host/IVLayoutManager.h"
#include "base/CString.h"
#include "ui/WinDef.h"
#include "viewer/module/StandInJournal.h"
#include "xml/XMLDOMNode.h"

#include <string>

class CVDataStudyInfo;

class CVLayoutManager : public IVLayoutManager {
public:
    int DoCommand(int command, void* first, void* second, CString text) override
    {
        NoteStandInCall("CVLayoutManager::DoCommand " + std::to_string(command));
        return 1;
    }
    // Nothing is answered: out stays as it was.
    int GetValue(int id, void* out, void* extra)
    {
        NoteStandInCall("CVLayoutManager::GetValue " + std::to_string(id));
        return 0;
    }
    // -1: every exam.
    int CloseExam(int which)
    {
        NoteStandInCall("CVLayoutManager::CloseExam " + std::to_string(which));
        return 2;
    }
    void DeleteData() { NoteStandInCall("CVLayoutManager::DeleteData"); }
    int DestroyLayout()
    {
        NoteStandInCall("CVLayoutManager::DestroyLayout");
        return 1;
    }
    int PrepareMonitors()
    {
        NoteStandInCall("CVLayoutManager::PrepareMonitors");
        return 1;
    }
    int ApplyDataLayout(int command, CVDataStudyInfo* study, void* first, void* second)
    {
        NoteStandInCall("CVLayoutManager::ApplyDataLayout " + std::to_string(command));
        return 1;
    }
    void RollbackMergedMonitor() { NoteStandInCall("CVLayoutManager::RollbackMergedMonitor"); }
    int ApplyHP(int first, int second)
    {
        NoteStandInCall("CVLayoutManager::ApplyHP");
        return 1;
    }
    int ApplyHPInMonitor(int flag, int monitor)
    {
        NoteStandInCall("CVLayoutManager::ApplyHPInMonitor");
        return 1;
    }
    int IsAutoLoadingInAnyMonitor() { return 0; }
    void SetAutoLoadingTimer(int on) { NoteStandInCall("CVLayoutManager::SetAutoLoadingTimer"); }
    int SaveLayoutToXML(IXMLDOMNodePtr document)
    {
        NoteStandInCall("CVLayoutManager::SaveLayoutToXML");
        return 1;
    }
    CVDataStudyInfo* GetCurrentStudy() { return nullptr; }

    int DisplayMode() const { return m_nDisplayMode; }
    void SetDisplayMode(int mode) { m_nDisplayMode = mode; }
    int GetAutoCloseExam() const { return m_nAutoCloseExam; }
    void SetAutoCloseExam(int limit) { m_nAutoCloseExam = limit; }
    int GetOpenRelatedExam() const { return m_nOpenRelatedExam; }
    void SetOpenRelatedExam(int open) { m_nOpenRelatedExam = open; }

private:
    int m_nDisplayMode = 0;
    int m_nAutoCloseExam = 5;
    int m_nOpenRelatedExam = 0;
};

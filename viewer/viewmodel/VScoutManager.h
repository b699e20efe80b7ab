// The scout manager (viewer object 5022): the on-off state of the scout lines; the rest waits
// for the view-model work.
#pragma once

#include "api/host/IVScoutManager.h"
#include "base/CString.h"
#include "api/framework/StandInJournal.h"

class CVDataUnit;
class CWnd;

class CVScoutManager : public IVScoutManager {
public:
    int RegisterScoutLineText(CString text, CVDataInstanceInfo* instance) override
    {
        NoteStandInCall("CVScoutManager::RegisterScoutLineText");
        return 0;
    }
    int Initialize()
    {
        NoteStandInCall("CVScoutManager::Initialize");
        return 1;
    }
    int GetScoutState() const { return m_nScoutState; }
    void SetScoutState(int on) { m_nScoutState = on; }

    // The data whose scout lines are shown, the preview window and the redraw of the lines.
    void SetActiveData(CVDataUnit* unit)
    {
        NoteStandInCall("CVScoutManager::SetActiveData");
        m_pActiveData = unit;
    }
    CVDataUnit* GetActiveData() const { return m_pActiveData; }
    void SetPreviewWnd(CWnd* window)
    {
        NoteStandInCall("CVScoutManager::SetPreviewWnd");
        m_pPreviewWnd = window;
    }
    void RefreshScoutLines() { NoteStandInCall("CVScoutManager::RefreshScoutLines"); }

private:
    int m_nScoutState = 0;
    CVDataUnit* m_pActiveData = nullptr;
    CWnd* m_pPreviewWnd = nullptr;
};

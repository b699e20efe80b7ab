// The scout manager (viewer object 5022): the on-off state of the scout lines; the rest waits
// for the view-model work.
#pragma once

#include "api/host/IVScoutManager.h"
#include "base/CString.h"
#include "viewer/module/StandInJournal.h"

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

private:
    int m_nScoutState = 0;
};

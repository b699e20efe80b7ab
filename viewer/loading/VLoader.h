// The loader (viewer object 5023). Until the loading work lands it only runs the notifier,
// started with the loader and ended with it, so that notifications reach the module.
#pragma once

#include "api/host/IVLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/module/StandInJournal.h"

class CVLoader : public IVLoader {
public:
    CVLoader() = default;
    CVLoader(const CVLoader&) = delete;
    CVLoader& operator=(const CVLoader&) = delete;
    ~CVLoader() override { StopLoader(); }

    int Request(int code, void* target, CString& callerText, CString& modeText, void** result, int reserved1,
                int reserved2, int flag) override
    {
        NoteStandInCall("CVLoader::Request");
        return 0;
    }
    int ReleaseRequest(int code, void** frames, CString* callerTexts, int count) override
    {
        NoteStandInCall("CVLoader::ReleaseRequest");
        return 0;
    }
    int StartLoader()
    {
        NoteStandInCall("CVLoader::StartLoader");
        CVLoaderNotifier::GetNotifier()->StartNotifyThread();
        m_bStarted = 1;
        return 1;
    }
    int StopLoader()
    {
        if (m_bStarted == 0)
            return 1;
        NoteStandInCall("CVLoader::StopLoader");
        m_bStarted = 0;
        delete CVLoaderNotifier::GetNotifier();
        return 1;
    }
    int ReadLoadSetting()
    {
        NoteStandInCall("CVLoader::ReadLoadSetting");
        return 1;
    }

private:
    int m_bStarted = 0;
};

// One job per volume that a saved 3D arrangement of a demo folder builds again, and the progress
// dialog that shows their average. The layout manager makes one loader per reopening, adds the
// jobs, starts it, feeds it progress values on the user-interface thread and deletes it before
// the next reopening; the dialog lives on that thread too and goes with the loader, so no call
// of the loader can reach a dialog that is gone.
#pragma once

#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CVDlgDemoFolderProgress;

struct _DEMOFOLDER_3DJOB {
    unsigned int volumeKey = 0;
    int started = 0;
    int progress = 0;
    int active = 1;
};

class HALVEX_EXPORT cvDemoFolder3DLoader {
public:
    cvDemoFolder3DLoader();
    virtual ~cvDemoFolder3DLoader();
    cvDemoFolder3DLoader(const cvDemoFolder3DLoader&) = delete;
    cvDemoFolder3DLoader& operator=(const cvDemoFolder3DLoader&) = delete;

    void SetRange(int range) { m_nRange = range; }
    int GetRange() const { return m_nRange; }
    // The loader owns the job from now on.
    void AddJob(std::unique_ptr<_DEMOFOLDER_3DJOB> job);
    // Shows the progress dialog; 1, 0 when it cannot be made. A loader starts once.
    int Start();
    void StartVolume(unsigned int volumeKey);
    int AreAllStarted() const;
    void SetVolumeProgress(unsigned int volumeKey, int value);
    void SetVolumeActive(unsigned int volumeKey, int active);
    void EndIfNotCancelled();
    int IsCancelled() const { return m_bCancelled ? 1 : 0; }
    // Null before the start and after the dialog ended.
    CVDlgDemoFolderProgress* GetDialog() const;
    const std::vector<std::unique_ptr<_DEMOFOLDER_3DJOB>>& Jobs() const { return m_jobs; }

private:
    std::unique_ptr<CVDlgDemoFolderProgress> m_dialog;
    int m_nRange = 300;
    bool m_bStarted = false;
    bool m_bEnded = false;
    bool m_bCancelled = false;
    std::vector<std::unique_ptr<_DEMOFOLDER_3DJOB>> m_jobs;
};

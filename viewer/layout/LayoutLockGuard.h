// Holds the layout lock for its own life, and, when asked, background loading stopped: every
// return path gives both back.
#pragma once

class CVLayoutManager;

class CVLayoutLockGuard {
public:
    CVLayoutLockGuard(CVLayoutManager& layout, bool stopLoading);
    ~CVLayoutLockGuard();
    // Restarts the loading it stopped while the layout lock stays held.
    void StartLoading();
    CVLayoutLockGuard(const CVLayoutLockGuard&) = delete;
    CVLayoutLockGuard& operator=(const CVLayoutLockGuard&) = delete;

private:
    CVLayoutManager& m_layout;
    bool m_stopped;
};

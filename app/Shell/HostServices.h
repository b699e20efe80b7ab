// Host services of later stand-ins: the capture manager (1006), which keeps the viewer's image
// captures in capture sets by key; the rest of it answers without effect until it is built.
#pragma once

#include "api/host/IXCaptureManager.h"
#include "base/CString.h"

#include <map>
#include <memory>
#include <vector>

class CXCaptureSet;

// The viewer reaches it as IXCaptureManager (object 1006), so it answers that interface.
class CXCaptureManager : public IXCaptureManager {
public:
    CXCaptureManager();
    ~CXCaptureManager() override;
    CXCaptureManager(const CXCaptureManager&) = delete;
    CXCaptureManager& operator=(const CXCaptureManager&) = delete;

    bool IsAcceptableFunction(const CString&) override { return false; }
    // The start-up reset of the capture sets.
    virtual int ResetCaptureSets() { return 1; }
    // Every set with its captures and thumbnails, while the window system still runs: the
    // program's end, before the statics go.
    void ReleaseAll();
    int SelectCaptureSet(CString studyUID) override;
    // Notes the series number of the study's captures; the set is made when first used.
    void* AddCaptureSet(CString studyUID, int nextSeriesNumber) override;
    IXCaptureSet* GetCaptureSet(CString key) override;
    IXCaptureSet* GetCurrentCaptureSet() override;
    // The set of that name, null when there is none (GetCaptureSet makes it).
    IXCaptureSet* GetSet(CString name) override;
    int RemoveCaptureSet(CString name) override;
    int RemoveAllCaptureSets() override;
    int RegisterWindow(CWnd* window) override;
    void UnregisterWindow(CWnd* window) override;
    // Every registered window that still exists repaints at once.
    void RedrawWindows() override;

private:
    // The program's own folder for capture files, made on first use; empty when it cannot be.
    CString CaptureFolder();

    std::map<CString, std::unique_ptr<CXCaptureSet>> m_sets;
    std::map<CString, int> m_seriesNumbers;
    CString m_current;
    CString m_folder;
    std::vector<CWnd*> m_windows;
};

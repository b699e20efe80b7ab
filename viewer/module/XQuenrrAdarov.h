// The viewer module's facade, as far as the viewer is built: it takes the host's lookup,
// places an empty viewer window in every monitor's frame and confirms an exit at once, as a
// viewer without open exams does.
#pragma once

#include "api/host/IXCommonModule.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class CWnd;

class HALVEX_EXPORT CXQuenrrAdarov : public IXCommonModule {
public:
    CXQuenrrAdarov();
    ~CXQuenrrAdarov() override;
    CXQuenrrAdarov(const CXQuenrrAdarov&) = delete;
    CXQuenrrAdarov& operator=(const CXQuenrrAdarov&) = delete;

    // 1526 (exit confirmation) answers 2: no exam is open. 1002 takes a loader notification.
    int Send(UINT id, IXCommonModule* sender, void* data) override;
    int Request(UINT id, IXCommonModule* sender, void* in, void* out) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT lookup) override;
    int Destroy() override;

    // The host's object of that id; null before Init has handed the host's lookup over.
    static void* GetGlobalObject(UINT id);

protected:
    // Keeps the host's lookup for the whole library and hands it to the libraries it uses.
    static void SetGlobalObjectToAPI(PFN_GLOBAL_OBJECT lookup);

private:
    std::vector<CWnd*> m_viewerWindows;
};

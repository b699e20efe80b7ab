// Carries the settings of the hanging-protocol editor's view-parameter panel into the image
// box the editor model works on: the panel's property text when the selection moves, its
// layout when the panel comes up.
#pragma once

#include "api/framework/IVObserver.h"
#include "viewer/module/HalvexExport.h"

class CVWndViewParam;

class HALVEX_EXPORT CVWndViewParamTrigger : public IVObserver {
public:
    enum Code : unsigned int { kSelectionChanging = 1009, kCellLayoutWanted = 1012, kPanelShown = 10000 };
    static constexpr unsigned int kLayoutTaken = 1010;

    CVWndViewParamTrigger() = default;
    ~CVWndViewParamTrigger() override = default;

    void SetViewParamWnd(CVWndViewParam* panel) { m_panel = panel; }
    CVWndViewParam* GetViewParamWnd() const { return m_panel; }
    // The subject is the editor model; the code is the low word of the packed id, the extra
    // value the high word; only an extra value of 0 acts. Always 1.
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    int Update(CVSubject* subject, unsigned int code, unsigned int extra);

private:
    CVWndViewParam* m_panel = nullptr;
};

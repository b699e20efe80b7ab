// The base window of a function unit's tool panel: tied to its unit, observing it, and knowing
// the zoom ratio of its monitor. A double click on the panel acts on the window that holds it.
#pragma once

#include "api/framework/IVObserver.h"
#include "api/framework/IVRelationEntity.h"
#include "api/host/CorbantExport.h"
#include "ui/Wnd.h"

class CVFunctionUnit;

class CORBANT_EXPORT CVWndFUToolBase : public CWnd, public IVRelationEntity, public IVObserver {
public:
    CVWndFUToolBase() = default;
    ~CVWndFUToolBase() override = default;

    // Nothing in the base.
    virtual int Process(int command, void* value, void* extra) { (void)command; (void)value; (void)extra; return 0; }
    virtual void ResetTool() {}
    int Update(CVSubject* subject, std::uint64_t packedId) override { (void)subject; (void)packedId; return 0; }
    void AddSubjectRef() override { ++m_observeCount; }
    void ReleaseSubjectRef() override { --m_observeCount; }
    // The unit whose tool panel this is (not owned).
    void SetRelatedFU(CVFunctionUnit* unit) { m_pRelatedFU = unit; }
    CVFunctionUnit* GetRelatedFU() const { return m_pRelatedFU; }
    int GetObserveCount() const { return m_observeCount; }
    // The ratio in percent of the monitor under the centre of the holding window.
    int GetMonitorRatio() const { return m_monitorRatio; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int OnCreate(LPCREATESTRUCT create);
    void OnLButtonDblClk();

private:
    int m_observeCount = 0;
    CVFunctionUnit* m_pRelatedFU = nullptr;
    int m_monitorRatio = 100;
};

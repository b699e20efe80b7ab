// The base window of a function unit's tool panel.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/IVObserver.h"
#include "api/framework/IVRelationEntity.h"
#include "ui/Wnd.h"

class CVFunctionUnit;

class CORBANT_EXPORT CVWndFUToolBase : public CWnd, public IVRelationEntity, public IVObserver {
public:
    CVWndFUToolBase() = default;
    ~CVWndFUToolBase() override = default;

    // Nothing in the base.
    virtual int Process(int command, void* value, void* extra) { return 0; }
    virtual void ResetTool() {}
    int Update(CVSubject* subject, std::uint64_t packedId) override { return 0; }
    // The unit whose tool panel this is (not owned).
    void SetRelatedFU(CVFunctionUnit* unit) { m_pRelatedFU = unit; }
    CVFunctionUnit* GetRelatedFU() const { return m_pRelatedFU; }

private:
    CVFunctionUnit* m_pRelatedFU = nullptr;
};

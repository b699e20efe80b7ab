// The common implementation of parameters: a composite of child parameters plus a list of
// add-on parameters (not owned) that ids are passed to, a subject that tells observers after
// a change, and a re-entrant lock of its own. Derived parameters take the lock around their
// own values; Notify always follows after the lock is released.
#pragma once

#include "api/framework/IVParameter.h"
#include "api/framework/ImageCommon.h"
#include "api/framework/VComposite.h"
#include "api/framework/VSubject.h"
#include "api/host/CorbantExport.h"

#include <mutex>
#include <vector>

class CORBANT_EXPORT CVParameter : public IVParameter, public CVComposite, public CVSubject {
public:
    static constexpr int kSubjectType = 12;

    explicit CVParameter(int componentId = 0);
    // Fresh parts (component id 0, no observers, no add-ons), then assignment.
    CVParameter(const CVParameter& source);
    ~CVParameter() override;

    // First child, then first add-on, that answers 2.
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // Every child; the add-ons only when no child answered 2; notifies once when handled.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    int Refresh() override;
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    CVFunctionUnit* GetParentFU() override { return m_parentFU; }
    void SetParentFU(CVFunctionUnit* unit) override { m_parentFU = unit; }
    void Valid(int flag) override { m_valid = flag; }

    virtual int CopyParam(CVParameter* source);
    // The new index, or -1 when it already is an add-on.
    virtual int AddOnParam(IVParameter* param);
    virtual int RemoveAddOnParam(IVParameter* param);
    virtual int GetAddOnParamCount() { return static_cast<int>(m_addOns.size()); }
    // Throws CInvalidArgException for an index outside the list.
    virtual IVParameter* GetAddOnParam(int index);
    virtual int ResetAddOnParam(int index, void* value) { return 0; }
    // Child i from the source's child i; CInvalidArgException when the source has fewer.
    virtual CVParameter& operator=(const CVParameter& source);
    virtual int SetNewVolume(int volume) { return 0; }
    virtual int SetCommonImageAttribute(_IMAGE_COMMON& image) { return 0; }
    virtual int LockParam();
    virtual int UnlockParam();

    int IsSelected() const { return m_selected; }
    int IsValid() const { return m_valid; }
    // A child as a parameter, null when the index is outside the children or names none.
    CVParameter* GetChildParam(int index) const;

protected:
    // Adds a duplicate as the last child, which this parameter then owns; a duplicate that is
    // no parameter is freed. The child, or null.
    CVParameter* AddDuplicate(IVParameter* duplicate);

    int m_valid = 0;
    int m_selected = 0;

private:
    void LogException(LPCWSTR text);

    std::vector<IVParameter*> m_addOns;
    std::recursive_mutex m_lock;
    CVFunctionUnit* m_parentFU = nullptr;
};

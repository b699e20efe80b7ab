// The patient and exam tab strip of a viewer frame (control id 1008), above the monitor
// area while it is in use.
#pragma once

#include "api/framework/IVObserver.h"
#include "base/CString.h"
#include "viewer/module/VStripWnd.h"

class HALVEX_EXPORT CVPatientTabWnd : public CVStripWnd, public IVObserver {
public:
    static constexpr int kDesignHeight = 26;

    CVPatientTabWnd() : CVStripWnd(kDesignHeight, 1, RGB(104, 92, 40)) {}
    int IsInUse() const { return m_inUse; }
    void SetInUse(int inUse) { m_inUse = inUse; }
    // The original study key of a patient and study as the tabs know it; empty without one.
    CString GetOriginalStudyKey(const CString& patient, const CString& study) const;
    int Update(CVSubject* subject, std::uint64_t code) override;

private:
    int m_inUse = 0;
};

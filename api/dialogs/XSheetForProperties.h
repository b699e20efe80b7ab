// The property sheet of one function unit: its pages change the unit's property set in place
// and mark the sheet changed; OK and Apply store the set once, only after a change. OK stands
// where Cancel was and Cancel where Apply was.
#pragma once

#include "Wendril/EXPropertySheetEx.h"
#include "api/host/CorbantExport.h"

class CVProperties;

class CORBANT_EXPORT CXSheetForProperties : public CEXPropertySheetEx {
public:
    explicit CXSheetForProperties(float zoom = 1.0f);
    CXSheetForProperties(UINT captionId, CWnd* parent, UINT selectPage, float zoom);
    CXSheetForProperties(const CString& fuName, LPCWSTR caption, CWnd* parent, UINT selectPage, float zoom);
    ~CXSheetForProperties() override;

    CString GetFUName() const { return m_strFUName; }
    void SetFUName(const CString& name) { m_strFUName = name; }
    // The set that the property manager holds under the unit's name, none without one.
    CVProperties* GetProperties() const;
    void ChangedProperties() { m_bChanged = 1; }
    int IsChanged() const { return m_bChanged; }
    // 0 without a set; stores it when it changed; 1.
    int UpdateProperties();

    INT_PTR DoModal() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;

private:
    CString m_strFUName;
    int m_bChanged = 0;
};

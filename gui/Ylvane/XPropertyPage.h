// The page base of the settings sheets: scales its own controls by a percentage zoom.
#pragma once

#include "Wendril/EXPropertyPage.h"
#include "Ylvane/YlvaneExport.h"

class YLVANE_EXPORT CXPropertyPage : public CEXPropertyPage {
    DECLARE_DYNCREATE(CXPropertyPage)
public:
    CXPropertyPage();
    explicit CXPropertyPage(UINT templateId);
    ~CXPropertyPage() override;

    void SetFirstActive(int first) { m_bFirstSetActive = first; }
    void SetZoomPercent(int zoom) { m_nZoom = zoom; }
    int GetZoomPercent() const { return m_nZoom; }

    BOOL OnInitDialog() override;

private:
    int m_nZoom = 100;
};

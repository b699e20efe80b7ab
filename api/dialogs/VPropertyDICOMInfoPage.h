// The option sheet's page of the demographic overlay: it hosts the overlay-definition window
// over its whole area and hands the sheet's load and store calls on to it.
#pragma once

#include "Ylvane/XDlgPropertyPage.h"
#include "api/host/CorbantExport.h"

#include <memory>

class CVWndPropertyDICOMInfo;

class CORBANT_EXPORT CVPropertyDICOMInfoPage : public CXDlgPropertyPage {
public:
    enum { kTemplate = 16000, kHostedWindow = 30001 };

    explicit CVPropertyDICOMInfoPage(CWnd* sheet = nullptr);
    ~CVPropertyDICOMInfoPage() override;

    void InitProperties() override;
    void UpdateProperties() override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CVWndPropertyDICOMInfo* GetHostedWindow() const { return m_pWnd.get(); }

private:
    static UINT RegisteredTemplate();

    std::unique_ptr<CVWndPropertyDICOMInfo> m_pWnd;
};

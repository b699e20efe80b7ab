#include "api/dialogs/XSheetForProperties.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "ui/WinStyles.h"

CXSheetForProperties::CXSheetForProperties(float zoom) : CEXPropertySheetEx(zoom) {}

CXSheetForProperties::CXSheetForProperties(UINT captionId, CWnd* parent, UINT selectPage, float zoom)
    : CEXPropertySheetEx(captionId, parent, selectPage, zoom)
{
}

CXSheetForProperties::CXSheetForProperties(const CString& fuName, LPCWSTR caption, CWnd* parent, UINT selectPage,
                                           float zoom)
    : CEXPropertySheetEx(caption, parent, selectPage, zoom), m_strFUName(fuName)
{
}

CXSheetForProperties::~CXSheetForProperties() = default;

CVProperties* CXSheetForProperties::GetProperties() const
{
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectAPI(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(m_strFUName) : nullptr;
}

int CXSheetForProperties::UpdateProperties()
{
    CVProperties* properties = GetProperties();
    if (properties == nullptr)
        return 0;
    if (m_bChanged != 0) {
        properties->UpdatePropertyXML();
        m_bChanged = 0;
    }
    return 1;
}

INT_PTR CXSheetForProperties::DoModal()
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    if (monitors != nullptr)
        monitors->EnableViewerKeys(0);
    const INT_PTR result = CEXPropertySheetEx::DoModal();
    if (monitors != nullptr)
        monitors->EnableViewerKeys(1);
    return result;
}

LRESULT CXSheetForProperties::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CEXPropertySheetEx::WindowProc(message, wParam, lParam);
    if (message == WM_COMMAND && HIWORD(wParam) == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == ID_APPLY_NOW))
        UpdateProperties();
    return result;
}

BOOL CXSheetForProperties::OnInitDialog()
{
    const BOOL result = CEXPropertySheetEx::OnInitDialog();
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    CRect cancelRect, applyRect;
    if (cancel != nullptr) {
        ::GetWindowRect(cancel, &cancelRect);
        ScreenToClient(&cancelRect);
    }
    if (apply != nullptr) {
        ::GetWindowRect(apply, &applyRect);
        ScreenToClient(&applyRect);
    }
    if (ok != nullptr && cancel != nullptr)
        ::MoveWindow(ok, cancelRect.left, cancelRect.top, cancelRect.Width(), cancelRect.Height(), TRUE);
    if (cancel != nullptr && apply != nullptr)
        ::MoveWindow(cancel, applyRect.left, applyRect.top, applyRect.Width(), applyRect.Height(), TRUE);
    if (apply != nullptr)
        ::ShowWindow(apply, SW_HIDE);
    if (cancel != nullptr)
        ::SetWindowTextW(cancel, CVAPIMLSupport::GetString(12));
    return result;
}

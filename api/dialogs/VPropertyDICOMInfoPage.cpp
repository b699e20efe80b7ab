#include "api/dialogs/VPropertyDICOMInfoPage.h"

#include "api/dialogs/VWndPropertyDICOMInfo.h"
#include "ui/DialogTemplate.h"
#include "ui/WinStyles.h"

CVPropertyDICOMInfoPage::CVPropertyDICOMInfoPage(CWnd* sheet) : CXDlgPropertyPage(RegisteredTemplate(), sheet) {}

CVPropertyDICOMInfoPage::~CVPropertyDICOMInfoPage() = default;

UINT CVPropertyDICOMInfoPage::RegisteredTemplate()
{
    static const bool registered = [] {
        AfxRegisterDialogTemplate(static_cast<UINT>(kTemplate),
                                  CDialogTemplate(L"", WS_CHILD | DS_CONTROL, 0, 0, 315, 206));
        return true;
    }();
    (void)registered;
    return kTemplate;
}

BOOL CVPropertyDICOMInfoPage::OnInitDialog()
{
    CXDlgPropertyPage::OnInitDialog();
    return TRUE;
}

void CVPropertyDICOMInfoPage::InitProperties()
{
    if (m_pWnd != nullptr)
        m_pWnd->InitProperties();
}

void CVPropertyDICOMInfoPage::UpdateProperties()
{
    if (m_pWnd != nullptr)
        m_pWnd->UpdateProperties();
}

LRESULT CVPropertyDICOMInfoPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT made = CXDlgPropertyPage::WindowProc(message, wParam, lParam);
        if (made == -1)
            return -1;
        m_pWnd = std::make_unique<CVWndPropertyDICOMInfo>();
        CRect client;
        GetClientRect(&client);
        m_pWnd->Create(client, this, kHostedWindow);
        return 0;
    }
    case WM_SIZE:
        if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr)
            m_pWnd->MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        break;
    case WM_DESTROY: {
        const LRESULT result = CXDlgPropertyPage::WindowProc(message, wParam, lParam);
        if (m_pWnd != nullptr && m_pWnd->GetSafeHwnd() != nullptr)
            m_pWnd->DestroyWindow();
        m_pWnd.reset();
        return result;
    }
    default:
        break;
    }
    return CXDlgPropertyPage::WindowProc(message, wParam, lParam);
}

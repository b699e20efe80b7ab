/*
 * Shows the exam-information pop-up from a dialog template built in memory and hosts a
 * CVDlgExamInfo list inside it. OnInitDialog themes and scales the buttons, creates the list as a
 * child, sizes and places the frame, then fits the list above the Up button. Clicks on Up, Down
 * and OK are handed to the hosted list, which holds the rows. The list's window goes first on
 * WM_DESTROY, and the destructor catches one that is still alive.
 */
#include "viewer/workflow/VDlgExamInfoContainer.h"

#include "Wendril/EXResMngr.h"
#include "Wendril/RImage.h"
#include "api/framework/ApiHelpers.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/VDialogRatio.h"
#include "viewer/workflow/VDlgExamInfo.h"

namespace vdlgexaminfocontainer {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kCaptions[3] = {1088, 1089, 1090};

// The static local runs the lambda on the first call only, so later pop-ups reuse the template
// already registered.
void RegisterExamInfoTemplate()
{
    static const bool registered = [] {
        using D = CVDlgExamInfoContainer;
        CDialogTemplate box(L"Exam information", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 132, 176,
                            L"Tahoma", 9);
        box.PushButton(L"", D::kUp, 4, 156, 22, 14, WS_TABSTOP);
        box.PushButton(L"", D::kDown, 28, 156, 22, 14, WS_TABSTOP);
        box.DefPushButton(L"OK", IDOK, 56, 156, 34, 14, WS_TABSTOP);
        box.PushButton(L"Cancel", IDCANCEL, 94, 156, 34, 14, WS_TABSTOP);
        AfxRegisterDialogTemplate(D::kTemplate, box);
        return true;
    }();
    (void)registered;
}

} // namespace vdlgexaminfocontainer

// The comma expression registers the template before the base constructor receives its id. A kind
// outside 0 to 2 becomes 0, so m_kind can index the three captions unchecked.
CVDlgExamInfoContainer::CVDlgExamInfoContainer(const POINT& point, const RECT& bounds, int kind, CWnd* parent)
    : CEXDialog((vdlgexaminfocontainer::RegisterExamInfoTemplate(), kTemplate), parent), m_point(point),
      m_bounds(bounds), m_kind(kind >= 0 && kind <= 2 ? kind : 0)
{
}

CVDlgExamInfoContainer::~CVDlgExamInfoContainer()
{
    if (m_info != nullptr && m_info->GetSafeHwnd() != nullptr)
        m_info->DestroyWindow();
}

// Each axis flips on its own. With point (900, 100), size 200 x 300 and bounds ending at (1000,
// 800), 1100 passes the right edge, so x becomes 700, while 400 fits and y stays 100. A window
// ending exactly on the edge is not flipped.
CPoint CVDlgExamInfoContainer::Placement(const CPoint& point, const CSize& size, const CRect& bounds)
{
    CPoint corner = point;
    if (point.x + size.cx > bounds.right)
        corner.x = point.x - size.cx;
    if (point.y + size.cy > bounds.bottom)
        corner.y = point.y - size.cy;
    return corner;
}

void CVDlgExamInfoContainer::LoadButtonImages(float ratio)
{
    // The ratio is cut to a whole percentage that selects one of three picture sizes: 1.25 gives
    // 125, between 119 and 160, hence 6089 and 6086.
    const int percent = static_cast<int>(ratio * 100.0F);
    const UINT up = percent <= 119 ? 6087 : percent >= 160 ? 6088 : 6089;
    const UINT down = percent <= 119 ? 6084 : percent >= 160 ? 6085 : 6086;
    m_upImage = std::make_unique<CRImage>();
    m_upImage->SetResource(L"Halvex.dll", up, 4, 1, 0, 0, MASK_MODE_COLOR, RGB(255, 0, 255));
    m_downImage = std::make_unique<CRImage>();
    m_downImage->SetResource(L"Halvex.dll", down, 4, 1, 0, 0, MASK_MODE_COLOR, RGB(255, 0, 255));
    // The cast yields null unless a CEXButton object is attached to the control, and then the icon
    // is skipped. The dialog keeps ownership of the picture.
    if (auto* button = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kUp))))
        button->SetIcon(m_upImage.get());
    if (auto* button = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, kDown))))
        button->SetIcon(m_downImage.get());
}

BOOL CVDlgExamInfoContainer::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    CString caption;
    caption.Format(L"  %s", CVViewerMLSupport::GetString(vdlgexaminfocontainer::kCaptions[m_kind]).GetString());
    SetWindowText(caption);
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(vdlgexaminfocontainer::kDialogTheme));
        for (const int id : {IDOK, IDCANCEL, static_cast<int>(kUp), static_cast<int>(kDown)})
            if (auto* button = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, id))))
                button->SetTheme(resources->GetTheme(vdlgexaminfocontainer::kButtonTheme));
    }
    const float ratio = vdialogratio::RatioOf(*this);
    LoadButtonImages(ratio);
    // The buttons scale first; the hosted list is then placed by them.
    vdialogratio::ScaleChildren(*this, ratio);
    m_info = std::make_unique<CVDlgExamInfo>(m_kind, this, 2);
    m_info->Create(CVDlgExamInfo::kTemplateId, this);
    // rect was measured before any scaling, so the ratio is applied once here: a width of 200 at
    // 1.5 becomes 300.
    const CSize size(static_cast<int>(static_cast<float>(rect.Width()) * ratio),
                     static_cast<int>(static_cast<float>(rect.Height()) * ratio));
    const CPoint corner = Placement(m_point, size, m_bounds);
    SetWindowPos(nullptr, corner.x, corner.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect client;
    CWnd::GetClientRect(&client);
    CRect up;
    if (CWnd* button = GetDlgItem(kUp)) {
        button->GetWindowRect(&up);
        ScreenToClient(&up);
    }
    // up.top is in client coordinates by now. With the button at 200 the list runs from 3 to 193,
    // leaving 7 pixels above the button and 3 at either side.
    m_info->MoveWindow(3, 3, client.Width() - 6, up.top - 10);
    m_info->ShowWindow(SW_SHOW);
    return TRUE;
}

void CVDlgExamInfoContainer::OnOK()
{
    // The rows must be applied before the base class closes the dialog, while the list window
    // still exists.
    if (m_info != nullptr && m_info->GetSafeHwnd() != nullptr)
        m_info->ApplyColumnSelection(TRUE);
    CEXDialog::OnOK();
}

LRESULT CVDlgExamInfoContainer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Commands can arrive before OnInitDialog has created the list, hence the null test.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && m_info != nullptr) {
        if (LOWORD(wParam) == kUp) {
            m_info->MoveSelectedUp();
            return 0;
        }
        if (LOWORD(wParam) == kDown) {
            m_info->MoveSelectedDown();
            return 0;
        }
    }
    if (message == WM_DESTROY) {
        if (m_info != nullptr && m_info->GetSafeHwnd() != nullptr)
            m_info->DestroyWindow();
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        // The buttons were given bare pointers to these pictures, so they are released only after
        // the base class has handled the message.
        m_upImage.reset();
        m_downImage.reset();
        return result;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}

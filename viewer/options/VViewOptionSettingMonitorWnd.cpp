/*
 * Creates and paints a child window standing for one monitor, with a button above the monitor's
 * size and number. Creation makes the button first and then reads number and size from the monitor
 * manager into the window's fields. A click on the button comes back through the window procedure
 * and runs the size dialog; on OK the values go to the fields, then to the manager, then the
 * change handler runs and the window repaints. Painting takes number and size from the fields
 * alone, so a change in the manager shows only after they are read again and the window is
 * redrawn.
 */
#include "viewer/options/VViewOptionSettingMonitorWnd.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "Ylvane/XBufferDC.h"
#include "api/config/DemographicFontInfo.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "ui/Font.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/VDlgMonitorInfo.h"

#include <algorithm>
#include <cwchar>

namespace vviewoptionsettingmonitorwnd {

constexpr UINT kButtonText = 1133;
constexpr UINT kButtonTheme = 901000022;
constexpr COLORREF kFrame = RGB(69, 70, 89);
constexpr COLORREF kScreen = RGB(50, 50, 70);
constexpr UINT kFaceOption = 12120;

IXMonitorManager* Monitors()
{
    return GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
}

// The right and bottom edges are excluded, so a point on a shared edge belongs to one monitor: x =
// 1920 is outside 0 to 1920 but inside 1920 to 3840.
bool Holds(IXMonitor* monitor, POINT point)
{
    if (monitor == nullptr)
        return false;
    RECT rect{};
    monitor->GetMonitorRect(&rect);
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void BoldFont(CFont& font, int height, const CString& face)
{
    LOGFONTW lf{};
    // A negative height asks for the character height rather than the cell height. At least 1 is
    // kept because 0 would select a default size, and callers may compute a height below zero for
    // a small picture.
    lf.lfHeight = -std::max(height, 1);
    lf.lfWeight = FW_BOLD;
    // Copies at most 31 characters; the zeroed structure supplies the terminator for a longer face
    // name.
    std::wcsncpy(lf.lfFaceName, face.GetString(), LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
}

} // namespace vviewoptionsettingmonitorwnd

CVViewOptionSettingMonitorWnd::CVViewOptionSettingMonitorWnd(int position) : m_nPosition(position) {}

// Goes from the position to a rectangle, and from its centre back to a monitor: 1920 to 3840 by 0
// to 1080 gives the point (2880, 540). The lookup by index comes first, the lookup by point
// second, and either result counts only if its rectangle really holds the centre.
IXMonitor* CVViewOptionSettingMonitorWnd::MonitorAtCentre(IXMonitorManager* monitors, int position)
{
    namespace w = vviewoptionsettingmonitorwnd;
    IXMonitor* own = monitors != nullptr ? monitors->GetMonitor(position) : nullptr;
    if (own == nullptr)
        return nullptr;
    RECT rect{};
    own->GetMonitorRect(&rect);
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    IXMonitor* found = monitors->GetMonitor(monitors->GetMonitorIndexAtPoint(centre.x, centre.y, 0));
    if (w::Holds(found, centre))
        return found;
    found = monitors->GetMonitorAtPoint(centre.x, centre.y);
    return w::Holds(found, centre) ? found : nullptr;
}

CString CVViewOptionSettingMonitorWnd::SizeText(int widthMm, int heightMm)
{
    CString text;
    text.Format(L"X : %d mm, Y : %d mm", widthMm, heightMm);
    return text;
}

BOOL CVViewOptionSettingMonitorWnd::Create(CWnd* parent, UINT id)
{
    namespace w = vviewoptionsettingmonitorwnd;
    // The 10 by 10 size is a placeholder until the page's layout moves the window.
    if (!CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent->GetSafeHwnd(),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
        return FALSE;
    CRect rect;
    parent->GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    // The zoom never goes below 1, also without a resource manager, so the button is at least 100
    // by 25.
    const float zoom = std::max(resources != nullptr ? resources->GetZoom() : 1.0F, 1.0F);
    m_button.Create(CVViewerMLSupport::GetString(w::kButtonText), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                    CRect(0, 0, static_cast<int>(100 * zoom), static_cast<int>(25 * zoom)), this, kButtonId);
    if (resources != nullptr)
        m_button.SetTheme(resources->GetTheme(w::kButtonTheme));
    ReadMonitor();
    return TRUE;
}

// When no monitor is found the fields keep their earlier values; after creation these are zeros,
// which make the painting stop at the empty screen. Nothing is invalidated here, so the caller has
// to see to the redraw.
void CVViewOptionSettingMonitorWnd::ReadMonitor()
{
    IXMonitor* monitor = MonitorAtCentre(vviewoptionsettingmonitorwnd::Monitors(), m_nPosition);
    if (monitor == nullptr)
        return;
    m_nDisplayNumber = monitor->GetNumber();
    const SIZE size = monitor->GetPhysicalSize();
    m_nWidthMm = static_cast<int>(size.cx);
    m_nHeightMm = static_cast<int>(size.cy);
}

void CVViewOptionSettingMonitorWnd::RunSizeDialog()
{
    CVDlgMonitorInfo dialog(m_nPosition, this);
    if (DOMODAL(&dialog) != IDOK)
        return;
    m_nDisplayNumber = dialog.m_nMonitorNumber;
    m_nWidthMm = static_cast<int>(dialog.m_nWidth);
    m_nHeightMm = static_cast<int>(dialog.m_nHeight);
    // The manager gets the values before the handler runs, so a handler that rereads the pictures
    // finds the new ones. Both steps follow any OK, even one that changed nothing.
    if (IXMonitorManager* monitors = vviewoptionsettingmonitorwnd::Monitors())
        monitors->SetMonitorNumberAndSize(m_nPosition, m_nDisplayNumber, m_nWidthMm, m_nHeightMm);
    if (m_changed)
        m_changed();
    Invalidate();
}

void CVViewOptionSettingMonitorWnd::Paint()
{
    namespace w = vviewoptionsettingmonitorwnd;
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CXBufferDC dc(paint.GetSafeHdc(), client);
    dc.FillSolidRect(&client, w::kFrame);
    CRect inset = client;
    inset.DeflateRect(4, 4);
    dc.FillSolidRect(&inset, w::kScreen);
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* options = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    // The frame and screen are already filled, so without options, button or a known size the
    // picture stays a blank monitor.
    if (options == nullptr || m_button.GetSafeHwnd() == nullptr || m_nWidthMm <= 0 || m_nHeightMm <= 0)
        return;
    _DEMOGRAPHIC_FONTINFO record;
    options->GetProperty(w::kFaceOption, &record, nullptr);
    CRect button;
    m_button.GetWindowRect(&button);
    ScreenToClient(&button);
    dc.SetBkMode(TRANSPARENT);
    CFont sizeFont;
    w::BoldFont(sizeFont, 20, record.Face);
    {
        // The inner block puts the old font back before the number's font is selected into the
        // same device context.
        CSelectedObject selected(dc.GetSafeHdc(), sizeFont.GetSafeHandle());
        const int line = dc.GetTextExtent(L"X").cy;
        CRect band(inset.left, button.bottom, inset.right, button.bottom + line);
        dc.DrawText(SizeText(m_nWidthMm, m_nHeightMm), &band, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    CFont numberFont;
    // The number fills what is left under the button: in a client 200 high with the button ending
    // at 30, the height is 196 - 30 - 4 - 10 = 152.
    w::BoldFont(numberFont, inset.bottom - button.bottom - inset.top - 10, record.Face);
    CSelectedObject selected(dc.GetSafeHdc(), numberFont.GetSafeHandle());
    CRect below(inset.left, button.bottom, inset.right, inset.bottom);
    CString number;
    // Numbers are kept from 0 and shown from 1.
    number.Format(L"%d", m_nDisplayNumber + 1);
    dc.DrawText(number, &below, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

LRESULT CVViewOptionSettingMonitorWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The painting covers the whole client area through a buffer, so erasing first would only add
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE:
        // Sizing messages also arrive while the window is being created, before the button exists.
        if (m_button.GetSafeHwnd() != nullptr) {
            CRect button;
            m_button.GetWindowRect(&button);
            const int width = LOWORD(lParam);
            m_button.MoveWindow((width - button.Width()) / 2, 5, button.Width(), button.Height());
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
            RunSizeDialog();
            return 0;
        }
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

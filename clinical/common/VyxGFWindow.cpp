// Window, drawing and fitting helpers of VyxGF.
#include "common/VyxGF.h"

#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/GdiConst.h"
#include "ui/MessagePump.h"
#include "ui/User.h"

#include <algorithm>
#include <cmath>

namespace vyxgfwindow_detail {

int RoundHalfUp(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

int Component(int value)
{
    return std::clamp(value, 0, 255);
}

RECT Centred(const RECT& area, int width, int height)
{
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    return RECT{left, top, left + width, top + height};
}

} // namespace vyxgfwindow_detail

void VyxGF::PeekMsg(MSG& message)
{
    ::AfxPumpPendingMessages(&message);
}

void VyxGF::SetForegroundWindowEx(HWND window)
{
    // Raising the window is enough: no system setting (the foreground lock time-out) changes.
    if (window && ::IsWindow(window))
        ::SetForegroundWindow(window);
}

COLORREF VyxGF::GetColorDark(COLORREF color, int amount)
{
    namespace d = vyxgfwindow_detail;
    return RGB(static_cast<BYTE>(d::Component(GetRValue(color) - amount)),
               static_cast<BYTE>(d::Component(GetGValue(color) - amount)),
               static_cast<BYTE>(d::Component(GetBValue(color) - amount)));
}

COLORREF VyxGF::GetColorLight(COLORREF color, int amount)
{
    namespace d = vyxgfwindow_detail;
    return RGB(static_cast<BYTE>(d::Component(GetRValue(color) + amount)),
               static_cast<BYTE>(d::Component(GetGValue(color) + amount)),
               static_cast<BYTE>(d::Component(GetBValue(color) + amount)));
}

void VyxGF::Draw3DFrame(CDC* dc, RECT rect, int thin, int raised)
{
    if (!dc)
        return;
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_3DLIGHT);
    const COLORREF dark = ::GetSysColor(COLOR_3DDKSHADOW);
    dc->Draw3dRect(&rect, raised ? highlight : shadow, raised ? shadow : highlight);
    if (!thin) {
        ::InflateRect(&rect, -1, -1);
        dc->Draw3dRect(&rect, raised ? light : dark, raised ? dark : light);
    }
}

RECT VyxGF::GetDrawRect(const RECT& area, const SIZE& size, int noEnlarge)
{
    namespace d = vyxgfwindow_detail;
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    if (w <= 0 || h <= 0 || size.cx < 1 || size.cy < 1)
        return RECT{0, 0, 0, 0};
    int width = w;
    int height = h;
    if (static_cast<double>(w) / h < static_cast<double>(size.cx) / size.cy)
        height = d::RoundHalfUp(static_cast<double>(size.cy) * w / size.cx);
    else
        width = d::RoundHalfUp(static_cast<double>(size.cx) * h / size.cy);
    if (noEnlarge && width > size.cx) {
        width = size.cx;
        height = size.cy;
    }
    return d::Centred(area, width, height);
}

RECT VyxGF::CalcFitRect(const RECT& area, const RECT& item)
{
    const RECT a{std::min(area.left, area.right), std::min(area.top, area.bottom), std::max(area.left, area.right),
                 std::max(area.top, area.bottom)};
    int width = std::abs(item.right - item.left);
    int height = std::abs(item.bottom - item.top);
    CalcThumbnailSize(std::min(a.right - a.left, a.bottom - a.top), width, height);
    return vyxgfwindow_detail::Centred(a, width, height);
}

void VyxGF::CalcThumbnailSize(int maximum, int& width, int& height)
{
    namespace d = vyxgfwindow_detail;
    if (width <= height && height > maximum) {
        width = d::RoundHalfUp(static_cast<double>(width) * maximum / height);
        height = maximum;
    } else if (width > height && width > maximum) {
        height = d::RoundHalfUp(static_cast<double>(height) * maximum / width);
        width = maximum;
    }
}

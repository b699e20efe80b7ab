// Where the monitor settings page puts its pictures and boxes: the pictures in a row sized by
// the monitors' share of the whole screen, their boxes below, the fixed boxes at the bottom.
#include "viewer/options/VViewOptionSettingMonitor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/ClientDC.h"
#include "ui/SelectedObject.h"
#include "viewer/options/VViewOptionSettingMonitorWnd.h"

#include <algorithm>
#include <vector>

namespace vviewoptionsettingmonitorlayout {

// A missing manager or monitor leaves the rectangle at zero, so the result is 0 by 0 and adds
// nothing to the totals; a reversed rectangle is clamped to 0 too.
SIZE MonitorSize(IXMonitorManager* monitors, int k)
{
    RECT rect{0, 0, 0, 0};
    if (IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(k) : nullptr)
        monitor->GetMonitorRect(&rect);
    return SIZE{std::max<LONG>(0, rect.right - rect.left), std::max<LONG>(0, rect.bottom - rect.top)};
}

// A picture's size in the room (m wide, o high) by its monitor's share of the screens.
SIZE PictureSize(SIZE monitor, LONG totalWidth, LONG tallest, int m, int o)
{
    // Keeps the divisions below from a zero divisor. Such a monitor gets a 0 by 0 picture but
    // still takes a gap in the row.
    if (monitor.cx <= 0 || monitor.cy <= 0 || totalWidth <= 0 || tallest <= 0)
        return SIZE{0, 0};
    const double a = static_cast<double>(monitor.cx) / static_cast<double>(totalWidth);
    const double b = static_cast<double>(monitor.cy) / static_cast<double>(tallest);
    const double q = static_cast<double>(monitor.cy) / static_cast<double>(monitor.cx);
    SIZE size{};
    // The side with the smaller share leads and the other follows from the monitor's own aspect q,
    // so the picture keeps its shape apart from rounding. Two 1920 by 1080 monitors in a room of
    // 800 by 200 have a = 0.5 and b = 1: the width leads with 400 and gives a height of 225, which
    // is over 200, so the height becomes 200 and the width 355.
    if (b > a) {
        size.cx = static_cast<LONG>(a * m);
        size.cy = static_cast<LONG>(static_cast<double>(size.cx) * q);
        if (size.cy > o) {
            size.cy = o;
            size.cx = static_cast<LONG>(o / q);
        }
    } else {
        size.cy = static_cast<LONG>(b * o);
        size.cx = static_cast<LONG>(static_cast<double>(size.cy) / q);
    }
    return SIZE{std::max<LONG>(0, size.cx), std::max<LONG>(0, size.cy)};
}

void Place(CWnd* wnd, int x, int y, int width, int height)
{
    // Passing over null and windowless controls lets the layout run without a hint or before the
    // controls are created.
    if (wnd != nullptr && wnd->GetSafeHwnd() != nullptr)
        wnd->MoveWindow(x, y, std::max(width, 0), std::max(height, 0));
}

} // namespace vviewoptionsettingmonitorlayout

void CVViewOptionSettingMonitor::Layout(int width, int height)
{
    namespace l = vviewoptionsettingmonitorlayout;
    if (width <= 0 || height <= 0)
        return;
    const int n = GetPictureCount();
    CRect window;
    GetWindowRect(&window);
    const float r = GetResRatio(window.CenterPoint());
    CClientDC dc(this);
    CSelectedObject font(dc.GetSafeHdc(), GetFont() != nullptr ? GetFont()->GetSafeHandle() : nullptr);
    const int cw = static_cast<int>(static_cast<float>(dc.GetTextExtent(L"Show Monitor").cx) * r) + (n <= 4 ? 40 : 1);
    const int ch = static_cast<int>(25 * r);
    const int e = static_cast<int>(10 * r);
    CWnd* hint = GetDlgItem(kHint);
    CRect hintRect;
    if (hint != nullptr)
        hint->GetWindowRect(&hintRect);
    const int hintHeight = hintRect.Height();
    // Leaves room below for two rows of boxes and the fixed controls. At ratio 1, a height of 700
    // and a hint 20 high, the bottom is 700 - 305 = 395; a picture filling the area puts the boxes
    // at 415 and 457, the last ending at 482, just above the hint at 485.
    const CRect work(2 * e, 2 * e, width - 2 * e, height - (ch + 2 * (2 * e + 100 + hintHeight)));
    int m = work.Width() / 2;
    int o = work.Height() / 2;
    if (n > 1) {
        o = work.Height();
        // Whole-number division, at least 1 because n is 5 or more here: 5 to 7 pictures divide by
        // 1, 8 to 11 by 2.
        m = n <= 4 ? work.Width() - (n - 1) * e : work.Width() / (n / 4) - ((n - 1) * e) / (n / 4);
    }
    IXMonitorManager* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    LONG totalWidth = 0;
    LONG tallest = 0;
    // The totals must be complete before the first picture is sized. Widths add up whatever the
    // arrangement, so stacked monitors count as if side by side.
    for (int k = 0; k < n; ++k) {
        const SIZE s = l::MonitorSize(monitors, k);
        totalWidth += s.cx;
        tallest = std::max(tallest, s.cy);
    }
    std::vector<SIZE> sizes;
    int rowWidth = 0;
    int tallestPicture = 0;
    for (int k = 0; k < n; ++k) {
        sizes.push_back(l::PictureSize(l::MonitorSize(monitors, k), totalWidth, tallest, m, o));
        rowWidth += static_cast<int>(sizes.back().cx) + (k > 0 ? e : 0);
        tallestPicture = std::max(tallestPicture, static_cast<int>(sizes.back().cy));
    }
    int x = n <= 4 ? work.left + (work.Width() - rowWidth) / 2 : 0;
    const int top = work.top + (work.Height() - tallestPicture) / 2;
    for (int k = 0; k < n; ++k) {
        const SIZE s = sizes[static_cast<size_t>(k)];
        l::Place(GetPicture(k), x, top, static_cast<int>(s.cx), static_cast<int>(s.cy));
        // Measured from the tallest picture, not the entry's own, so that the boxes of all entries
        // line up.
        const int boxTop = top + tallestPicture + 2 * e;
        l::Place(GetShowBox(k), x, boxTop, cw, ch);
        l::Place(GetWorklistBox(k), x, boxTop + ch + e + 7, cw, ch);
        x += static_cast<int>(s.cx) + e;
    }
    const int y = work.bottom + 2 * (2 * e + ch);
    l::Place(hint, work.left, y, width, hintHeight);
    const int line = y + 2 * e + hintHeight;
    const int column = width / 3;
    l::Place(&m_taskbar, work.left, line, column - e, ch);
    l::Place(&m_displayNumber, work.left + column, line, column - e, ch);
    l::Place(&m_autoHide, work.left + 2 * column, line, column - e, ch);
    l::Place(&m_merge, work.left, line + ch + e, column - e, ch);
}

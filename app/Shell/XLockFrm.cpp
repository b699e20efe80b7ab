/*
 * Paints the whole client area black through an off-screen bitmap and, when the window is
 * destroyed, has the monitor manager drop its pointer to it.
 */
#include "Shell/XLockFrm.h"

#include "Shell/HostGlobals.h"
#include "Shell/XMonitorManager.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"

IMPLEMENT_DYNCREATE(CXLockFrm, CFrameWnd)

BEGIN_MESSAGE_MAP(CXLockFrm, CFrameWnd)
ON_MESSAGE(WM_PAINT, OnPaintLock)
ON_MESSAGE(WM_DESTROY, OnDestroyLock)
END_MESSAGE_MAP()

BOOL CXLockFrm::PreCreateWindow(CREATESTRUCT& cs)
{
    // Without a menu handle the frame gets no menu bar.
    cs.hMenu = nullptr;
    return CFrameWnd::PreCreateWindow(cs);
}

LRESULT CXLockFrm::OnPaintLock(WPARAM, LPARAM)
{
    // The paint context validates the update region; without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    // Declared after the bitmap, so this scope ends before the bitmap is destroyed.
    const CSelectedObject bitmapScope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
    CBrush black(RGB(0, 0, 0));
    const CSelectedObject brushScope(memory.GetSafeHdc(), black.GetSafeHandle());
    memory.PatBlt(0, 0, client.Width(), client.Height(), PATCOPY);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    return 0;
}

LRESULT CXLockFrm::OnDestroyLock(WPARAM, LPARAM)
{
    Default();
    // The global pointer is untyped, so the cast goes through the interface before reaching the
    // class.
    auto* manager = static_cast<CXMonitorManager*>(
        static_cast<IXMonitorManager*>(GetHostGlobalObjectFn(corbant::kGlobalMonitorManager)));
    if (manager != nullptr)
        manager->ForgetWindow(this);
    return 0;
}

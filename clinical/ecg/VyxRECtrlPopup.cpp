// The report control's popup menu, its commands, printing and pictures.
#include "ecg/VyxRECtrl.h"

#include "common/VyxLibRes.h"

#include "ui/Menu.h"
#include "ui/PopupMenu.h"

BEGIN_MESSAGE_MAP(VyxRECtrl, VyxBaseCtrlEx)
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_COMMAND(VYX_RE_POPUP_ZOOMIN, OnPopupZoomin)
    ON_COMMAND(VYX_RE_POPUP_ZOOMOUT, OnPopupZoomout)
    ON_COMMAND(VYX_RE_POPUP_FITWINDOW, OnPopupFitwindow)
    ON_COMMAND(VYX_RE_POPUP_GLASS, OnPopupGlass)
    ON_COMMAND(VYX_RE_POPUP_HORZMEASURE, OnPopupHorzmeasure)
    ON_COMMAND(VYX_RE_POPUP_VERTMEASURE, OnPopupVertmeasure)
    ON_COMMAND(VYX_RE_POPUP_SMARTMEASURE, OnPopupSmartmeasure)
    ON_COMMAND(VYX_RE_POPUP_CLEARMEASURE, OnPopupClearmeasure)
    ON_COMMAND(VYX_RE_POPUP_PRINT, OnPopupPrint)
END_MESSAGE_MAP()

void VyxRECtrl::OnPopup(UINT, CPoint point)
{
    CMenu menu;
    if (!VyxLibRes::LoadMenuW(VYX_RE_POPUP_MENU, menu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    popup->CheckMenuItem(VYX_RE_POPUP_GLASS,
                         MF_BYCOMMAND | (GetDragMode() == VYX_RE_DRAG_GLASS ? MF_CHECKED : MF_UNCHECKED));
    ClientToScreen(&point);
    popup->TrackPopupMenu(TPM_LEFTBUTTON, point.x, point.y, this);
}

void VyxRECtrl::OnDestroy()
{
    m_Document.PrintCancel();
    VyxBaseCtrlEx::OnDestroy();
}

void VyxRECtrl::OnPopupZoomin() { ZoomIn(m_nFreezeZoom); }

void VyxRECtrl::OnPopupZoomout() { ZoomOut(m_nFreezeZoom); }

void VyxRECtrl::OnPopupFitwindow() {}

void VyxRECtrl::OnPopupGlass() { SetDragMode(GetDragMode() == VYX_RE_DRAG_GLASS ? VYX_RE_DRAG_NONE : VYX_RE_DRAG_GLASS); }

void VyxRECtrl::OnPopupHorzmeasure() { SetDragMode(VYX_RE_DRAG_HORZ_MEASURE); }

void VyxRECtrl::OnPopupVertmeasure() { SetDragMode(VYX_RE_DRAG_VERT_MEASURE); }

void VyxRECtrl::OnPopupSmartmeasure() { SetDragMode(VYX_RE_DRAG_SMART_MEASURE); }

void VyxRECtrl::OnPopupClearmeasure() { ClearMeasure(1); }

void VyxRECtrl::OnPopupPrint() { PrintDialog(nullptr, 0, 0, nullptr); }

int VyxRECtrl::MakeImage(const wchar_t* path, CStringArray& files, TOLVASK_IMAGEFORMAT format, DWORD quality,
                         VyxCallBack* callback)
{
    return m_Document.MakeImage(path, files, format, quality, callback);
}

int VyxRECtrl::MakeImage(int vertical, float gap, const wchar_t* path, TOLVASK_IMAGEFORMAT format, DWORD quality,
                         VyxCallBack* callback)
{
    return m_Document.MakeImage(vertical, gap, path, format, quality, callback);
}

int VyxRECtrl::Print(HDC dc, int pageIndex, int extra, int copies, int deleteDC, VyxLog* log)
{
    return m_Document.Print(dc, pageIndex, extra, copies, deleteDC, log);
}

int VyxRECtrl::PrintDialog(CPrintDialog* dialog, int pageIndex, int extra, VyxLog* log)
{
    return m_Document.PrintDialog(dialog, pageIndex, extra, log);
}

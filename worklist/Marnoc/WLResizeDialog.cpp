#include "Marnoc/WLResizeDialog.h"

#include "api/host/ObjectIds.h"
#include "Marnoc/WLGlobalObject.h"
#include "api/host/IXSystemInfo.h"
#include "ui/User.h"

namespace wl_resize_dialog {
constexpr UINT kTempFolderKey = 10005;
} // namespace wl_resize_dialog

CWLResizeDialog::CWLResizeDialog(UINT templateId, CWnd* parent) : CEXDialog(templateId, parent), CXResize(this) {}

BOOL CWLResizeDialog::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    return TRUE;
}

CString CWLResizeDialog::PlacementFile()
{
    CString folder;
    if (auto* info = static_cast<IXSystemInfo*>(GetWLGlobalObject(corbant::kGlobalSystemInfo)))
        info->GetInfo(wl_resize_dialog::kTempFolderKey, &folder, nullptr);
    folder.TrimRight(L'/');
    return folder + L"/Placement.ini";
}

void CWLResizeDialog::LoadPlacement(const CString& key, const CString& file)
{
    AutoLoadPlacement(key, file.IsEmpty() ? PlacementFile() : file);
}

BOOL CWLResizeDialog::Create(UINT templateId, CWnd* parent) { return CEXDialog::Create(templateId, parent); }

LRESULT CWLResizeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE: Resize(); break;
    case WM_GETMINMAXINFO: GetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_LBUTTONDOWN: LbuttonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); break;
    case WM_DESTROY: SavePlacement(); break;
    default: break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}

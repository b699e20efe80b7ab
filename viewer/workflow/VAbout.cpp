/*
 * Fills an information dialog whose template is built in code rather than loaded. OnInitDialog
 * picks the theme and ground colour, asks the system information object for version and release,
 * and writes the text lines before loading the two bitmaps. The brush made there is handed out by
 * WindowProc for the icon's static and deleted once the base class has handled WM_DESTROY. Without
 * a theme or system information the box still opens, with a fixed colour or empty version and
 * release.
 */
#include "viewer/workflow/VAbout.h"

#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "ui/DialogTemplate.h"
#include "ui/ResourceModule.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"

namespace vabout {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kVersionWordText = 1265;
constexpr wchar_t kProgramName[] = L"Tessarin Pelidor";
constexpr wchar_t kLegalNotice[] = L"Copyright (C) 2025-2026 Tessarin. Licensed for viewing medical images.";
constexpr wchar_t kRightsNotice[] = L"All rights reserved.";
constexpr wchar_t kWebAddress[] = L"https://pelidor.tessarin.example";

// The static initialiser runs once, so opening the box again does not register the template a
// second time.
void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate box(L"Information", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 250, 112,
                            L"Tahoma", 9);
        box.Control(L"", CVAbout::kIcon, L"Static", SS_BITMAP | WS_VISIBLE, 8, 8, 21, 20);
        box.LText(L"", CVAbout::kVersionLine, 36, 8, 206, 10);
        box.LText(L"", CVAbout::kReleaseLine, 36, 20, 206, 10);
        box.LText(L"", CVAbout::kNoticeLine, 36, 36, 150, 20);
        box.LText(kRightsNotice, CVAbout::kRightsLine, 36, 58, 150, 10);
        box.LText(L"", CVAbout::kWebLine, 36, 70, 150, 10);
        // Not given WS_VISIBLE here; OnInitDialog shows it after loading its bitmap.
        box.Control(L"", CVAbout::kPicture, L"Static", SS_BITMAP, 190, 34, 52, 52);
        box.DefPushButton(L"OK", IDOK, 100, 92, 50, 14);
        AfxRegisterDialogTemplate(CVAbout::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

} // namespace vabout

// The comma expression registers the template before the base class receives its id.
CVAbout::CVAbout(CWnd* parent) : CEXDialog((vabout::RegisterTemplate(), kTemplateId), parent) {}

CString CVAbout::ComposeVersion(const CString& version)
{
    CString shown = version;
    int dot = -1;
    // Stops at the fourth dot or leaves dot at -1. "1.2.3" has two dots, so the third search fails
    // and the text stays as it is.
    for (int seen = 0; seen < 4; ++seen) {
        dot = shown.Find(L'.', dot + 1);
        if (dot < 0)
            break;
    }
    if (dot >= 0) {
        const CString build = shown.Mid(dot + 1);
        shown = shown.Left(dot) + L" BN" + (build.IsEmpty() ? CString(L"0") : build);
    }
    CString word;
    // The pointer size in bits: 8 bytes give " 64Bit", 4 bytes give " 32Bit".
    word.Format(L" %dBit", static_cast<int>(sizeof(void*) * 8));
    return shown + word;
}

BOOL CVAbout::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    // The ground used when no manager or no dialog theme is found.
    COLORREF ground = RGB(108, 111, 133);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint())))
        if (auto* theme = dynamic_cast<CEXDialogTheme*>(resources->GetTheme(vabout::kDialogTheme))) {
            SetTheme(theme);
            ground = theme->m_crBk;
        }
    m_background.CreateSolidBrush(ground);

    CString version;
    CString release;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(corbant::kSystemInfoVersion, &version, &release);
    CString line;
    line.Format(L"%s %s %s", vabout::kProgramName, CVViewerMLSupport::GetString(vabout::kVersionWordText).GetString(),
                ComposeVersion(version).GetString());
    SetDlgItemText(kVersionLine, line);
    SetDlgItemText(kReleaseLine, release);
    SetDlgItemText(kNoticeLine, vabout::kLegalNotice);
    SetDlgItemText(kWebLine, vabout::kWebAddress);
    ShowBitmap(kIcon, kIconBitmap, m_icon);
    ShowBitmap(kPicture, kPictureBitmap, m_picture);
    if (CWnd* picture = GetDlgItem(kPicture))
        picture->ShowWindow(SW_SHOW);
    CenterWindow();
    return TRUE;
}

void CVAbout::ShowBitmap(UINT control, UINT id, CBitmap& bitmap)
{
    CWnd* item = GetDlgItem(control);
    // A bitmap that is already held is not loaded again, since Attach must not replace a handle
    // the object owns.
    if (item == nullptr || bitmap.GetSafeHandle() != nullptr)
        return;
    // The static only borrows the handle; the CBitmap member stays its owner, so it has to live as
    // long as the control shows it.
    if (bitmap.Attach(::LoadBitmapW(AfxLoadResourceModule(L"Halvex.dll"), MAKEINTRESOURCEW(id))) != FALSE)
        item->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.GetSafeHandle()));
}

LRESULT CVAbout::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The icon stands on the dialog's own ground.
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, kIcon) &&
        m_background.GetSafeHandle() != nullptr) {
        ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        // The dialog keeps ownership of the brush, so the same handle can be returned at every
        // repaint.
        return reinterpret_cast<LRESULT>(m_background.GetSafeHandle());
    }
    if (message == WM_DESTROY) {
        // The base class goes first, so the brush still exists while it handles the message.
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        m_background.DeleteObject();
        return result;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}

#include "Wendril/SheetChrome.h"

#include "Wendril/EXButtonTheme.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXPropertyPage.h"
#include "Wendril/EXTabCtrlTheme.h"
#include "Wendril/MemoryCanvas.h"
#include "ui/PaintDC.h"
#include "ui/PropertySheet.h"

namespace sheet_chrome {

constexpr SSheetButton kButtons[CSheetChrome::BTN_COUNT] = {
    {ID_WIZBACK, L"Back"}, {ID_WIZNEXT, L"Next"},  {ID_WIZFINISH, L"Finish"}, {IDOK, L"OK"},
    {ID_APPLY_NOW, L"Apply"}, {IDCANCEL, L"Cancel"}, {IDHELP, L"Help"},
};

bool HasCaption(const CWnd& wnd) { return (wnd.GetStyle() & WS_CAPTION) == WS_CAPTION; }

} // namespace sheet_chrome

const SSheetButton& SheetButton(int index) { return sheet_chrome::kButtons[std::clamp(index, 0, CSheetChrome::BTN_COUNT - 1)]; }

CSheetChrome::CSheetChrome() = default;

CSheetChrome::~CSheetChrome() = default;

SNcFrameLook CSheetChrome::Look(const CEXDialogTheme& theme)
{
    SNcFrameLook look;
    look.frame = theme.m_pImageFrame;
    look.caption = theme.m_pImageCaption;
    look.sysButton = theme.m_pImageSysButton;
    look.icon = theme.m_pImageIcon;
    look.crCaption = theme.m_crCaption;
    look.crFrame = theme.m_crFrame;
    look.titleFonts = theme.m_pFontSetTitle;
    look.border = static_cast<int>(theme.m_nBorderWidth);
    look.captionHeight = static_cast<int>(theme.m_nCaptionHeight);
    look.gap = static_cast<int>(theme.m_nSysButtonGap);
    look.rightMargin = static_cast<int>(theme.m_nSysButtonRightMargin);
    look.titleUnderButtons = true;
    return look;
}

int CSheetChrome::SubClassTab(CPropertySheet& sheet, CEXTabCtrlTheme* theme)
{
    if (m_tab.m_hWnd) return 1;
    const auto strip = reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETTABCONTROL));
    if (!strip || CWnd::FromHandlePermanent(strip)) return 0;
    if (!m_tab.SubclassWindow(strip)) return 0;
    m_tab.UseItemEnable(FALSE);
    m_tab.SetTheme(theme);
    return 1;
}

void CSheetChrome::SubClassChildButton(CPropertySheet& sheet, CEXButton* button, UINT id, const CString& text, CEXButtonTheme* theme)
{
    if (!button || button->m_hWnd || !::GetDlgItem(sheet.m_hWnd, static_cast<int>(id))) return;
    if (CWnd::FromHandlePermanent(::GetDlgItem(sheet.m_hWnd, static_cast<int>(id)))) return;
    if (!button->SubclassDlgItem(id, &sheet)) return;
    button->SetTheme(theme);
    button->SetWindowText(text);
}

void CSheetChrome::SubClassButtons(CPropertySheet& sheet, CEXButtonTheme* theme)
{
    for (int i = 0; i < BTN_COUNT; ++i)
        SubClassChildButton(sheet, &m_buttons[i], static_cast<UINT>(SheetButton(i).id), SheetButton(i).text, theme);
}

CEXButton* CSheetChrome::AttachedButton(int id) const
{
    for (int i = 0; i < BTN_COUNT; ++i)
        if (SheetButton(i).id == id && m_buttons[i].m_hWnd) return const_cast<CEXButton*>(&m_buttons[i]);
    return nullptr;
}

CWnd* CSheetChrome::GetDlgItem(const CPropertySheet& sheet, int id) const
{
    if (CEXButton* button = AttachedButton(id)) return button;
    return sheet.CWnd::GetDlgItem(id);
}

void CSheetChrome::CalcElementPos(CPropertySheet& sheet, CEXDialogTheme* theme)
{
    if (theme) CNcFramePainter::CalcElements(sheet, Look(*theme), m_elements);
}

void CSheetChrome::DrawNc(CPropertySheet& sheet, CEXDialogTheme* theme)
{
    if (!sheet.IsWindowVisible()) return;
    if (!theme) {
        sheet.CWnd::WindowProc(WM_NCPAINT, 1, 0);
        return;
    }
    if (sheet_chrome::HasCaption(sheet)) CNcFramePainter::Draw(sheet, Look(*theme));
}

void CSheetChrome::DrawClient(CPropertySheet& sheet, CEXDialogTheme* theme)
{
    CPaintDC dc(&sheet);
    if (!theme) return;
    CRect client;
    sheet.GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CMemoryCanvas canvas(dc, client.Size());
    canvas.dc().FillSolidRect(&client, theme->m_crBk);
    canvas.CopyTo(dc, 0, 0);
}

void CSheetChrome::RegChildInfo(CPropertySheet& sheet) { m_records.Register(sheet.m_hWnd); }

void CSheetChrome::MoveChildByChildInfo(CPropertySheet& sheet, float zoom)
{
    m_records.Move(zoom, false);
    for (int i = sheet.GetPageCount() - 1; i >= 0; --i) {
        auto* page = dynamic_cast<CEXPropertyPage*>(sheet.GetPage(i));
        if (!page) continue;
        page->SetZoom(zoom);
        page->MoveChildByChildInfo(zoom);
    }
}

std::optional<LRESULT> CSheetChrome::FrameMessage(CPropertySheet& sheet, CEXDialogTheme* theme, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool framed = theme && sheet_chrome::HasCaption(sheet);
    switch (message) {
    case WM_NCPAINT: DrawNc(sheet, theme); return 0;
    case WM_NCCALCSIZE:
        if (framed && lParam)
            CNcFramePainter::AdjustClient(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0], sheet.GetStyle(), sheet.GetExStyle(),
                                          static_cast<int>(theme->m_nBorderWidth), static_cast<int>(theme->m_nCaptionHeight));
        return std::nullopt;
    case WM_NCHITTEST: {
        if (!theme) return std::nullopt;
        const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const LRESULT hit = CNcFramePainter::HitTest(m_elements, sheet.GetStyle(), point);
        if (hit >= 0) return hit;
        if (m_elements.client.PtInRect(point)) return HTCLIENT;
        return HTNOWHERE; // the themed border does not resize
    }
    case WM_PAINT: DrawClient(sheet, theme); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCACTIVATE: return 1;
    case WM_NCLBUTTONDOWN: {
        const HWND self = sheet.m_hWnd;
        if (!m_locked) m_locked = sheet.LockWindowUpdate() != FALSE;
        const LRESULT r = sheet.CWnd::WindowProc(message, wParam, lParam);
        // The move loop runs after this returns here, so nothing would unlock it.
        if (m_locked && ::IsWindow(self)) sheet.UnlockWindowUpdate();
        m_locked = false;
        return r;
    }
    case WM_WINDOWPOSCHANGING:
        if (m_locked) {
            sheet.UnlockWindowUpdate();
            m_locked = false;
        }
        return std::nullopt;
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE: CalcElementPos(sheet, theme); return std::nullopt;
    default: return std::nullopt;
    }
}

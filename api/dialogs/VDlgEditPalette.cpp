/*
 * Edits one palette of 256 colours, with an optional name, on a private copy. The constructor
 * copies the caller's buffer into m_copy, a click in the grid changes one entry of that copy
 * through the colour dialog, and OnOK copies everything back, so Cancel leaves the buffer as it
 * was. The caller's buffer therefore has to outlive the dialog. Painting and hit testing both
 * derive their cells from the rectangle of the hidden grid control.
 */
#include "api/dialogs/VDlgEditPalette.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VAPIMLSupport.h"
#include "ui/ColorDialog.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

#include <algorithm>

namespace vdlgeditpalette {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;

} // namespace vdlgeditpalette

CVDlgEditPalette::CVDlgEditPalette(CWnd* parent, bool nameEditable, const CString& name, RGBQUAD* entries)
    : m_template(MakeTemplate()), m_nameEditable(nameEditable), m_name(name), m_entries(entries)
{
    // A non-null buffer must hold 256 entries. With null, m_copy keeps its zero initialisation and
    // the grid starts black.
    if (entries != nullptr)
        std::copy(entries, entries + 256, m_copy.begin());
    InitModalIndirect(&m_template, parent);
}

CVDlgEditPalette::~CVDlgEditPalette() = default;

CDialogTemplate CVDlgEditPalette::MakeTemplate()
{
    CDialogTemplate d(L"Palette", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 180, 210);
    d.EditText(kNameEdit, 8, 6, 164, 12, ES_AUTOHSCROLL)
        .LText(L"", kGrid, 8, 24, 164, 160, SS_NOTIFY)
        .DefPushButton(L"OK", IDOK, 66, 190, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 122, 190, 50, 14);
    return d;
}

BOOL CVDlgEditPalette::OnInitDialog()
{
    namespace e = vdlgeditpalette;
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(77));
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    m_nameField.SubclassDlgItem(kNameEdit, this);
    m_ok.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    if (resources != nullptr) {
        SetTheme(resources->GetTheme(e::kDialogTheme));
        m_nameField.SetTheme(resources->GetTheme(e::kEditTheme));
        m_ok.SetTheme(resources->GetTheme(e::kButtonTheme));
        m_cancel.SetTheme(resources->GetTheme(e::kButtonTheme));
    }
    SetDlgItemText(kNameEdit, m_name);
    m_nameField.EnableWindow(m_nameEditable ? TRUE : FALSE);
    // The grid is drawn by the dialog itself, over the place of its control.
    if (CWnd* grid = GetDlgItem(kGrid))
        grid->ShowWindow(SW_HIDE);
    CenterWindow();
    return TRUE;
}

CRect CVDlgEditPalette::GridRect() const
{
    CWnd* grid = GetDlgItem(kGrid);
    if (grid == nullptr)
        return CRect();
    CRect rect;
    grid->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

// Entries run row by row: entry 37 is column 5 (37 % 16) of row 2 (37 / 16). The result is empty
// for an entry outside 0..255, for a missing grid control or for a grid under 16 pixels in either
// direction.
CRect CVDlgEditPalette::CellRect(int entry) const
{
    const CRect grid = GridRect();
    const int w = grid.Width() / 16;
    const int h = grid.Height() / 16;
    if (entry < 0 || entry > 255 || w <= 0 || h <= 0)
        return CRect();
    const int left = grid.left + (entry % 16) * w;
    const int top = grid.top + (entry / 16) * h;
    return CRect(left, top, left + w, top + h);
}

void CVDlgEditPalette::DrawDialog(CPaintDC* paint)
{
    CEXDialog::DrawDialog(paint);
    if (paint != nullptr)
        PaintGrid(*paint);
}

void CVDlgEditPalette::PaintGrid(CDC& dc)
{
    for (int k = 0; k < 256; ++k) {
        CRect cell = CellRect(k);
        if (cell.IsRectEmpty())
            return;
        // Leaves one pixel free at the right and bottom of each cell, which shows as the line
        // between neighbours.
        cell.DeflateRect(0, 0, 1, 1);
        const RGBQUAD& c = m_copy[static_cast<size_t>(k)];
        dc.FillSolidRect(&cell, RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
    }
}

// Inverts CellRect. Cell sizes are whole pixels, so a grid 330 wide has cells of 20 and its last
// 10 pixels belong to no cell; the bounds use 16 * w instead of the grid's right edge, or a click
// there would give column 16.
void CVDlgEditPalette::OnClick(CPoint point)
{
    const CRect grid = GridRect();
    const int w = grid.Width() / 16;
    const int h = grid.Height() / 16;
    if (w <= 0 || h <= 0 || point.x < grid.left || point.y < grid.top || point.x >= grid.left + 16 * w ||
        point.y >= grid.top + 16 * h)
        return;
    const int entry = (point.y - grid.top) / h * 16 + (point.x - grid.left) / w;
    RGBQUAD& c = m_copy[static_cast<size_t>(entry)];
    CColorDialog dialog(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue), CC_ANYCOLOR | CC_RGBINIT, this);
    if (dialog.DoModal() != IDOK)
        return;
    const COLORREF chosen = dialog.GetColor();
    // RGBQUAD stores blue first, then green and red, the reverse of the order in RGB().
    c = RGBQUAD{GetBValue(chosen), GetGValue(chosen), GetRValue(chosen), 0};
    const CRect cell = CellRect(entry);
    InvalidateRect(&cell, FALSE);
}

void CVDlgEditPalette::OnOK()
{
    // The name is read while the edit control still exists; a name that is not editable stays as
    // it was passed in.
    if (m_nameEditable)
        GetDlgItemText(kNameEdit, m_name);
    if (m_entries != nullptr)
        std::copy(m_copy.begin(), m_copy.end(), m_entries);
    EndDialog(IDOK);
}

LRESULT CVDlgEditPalette::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        // Without a theme the grid is painted here and the message ends. With one, the message
        // goes on to CEXDialog and the grid comes from the DrawDialog override.
        if (GetTheme() == nullptr) {
            CPaintDC dc(this);
            PaintGrid(dc);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        OnClick(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}

/*
 * Runs the dialog for editing display-set presets: a preset list, one cell editor per monitor, and
 * a list of function units. Monitors are added before the dialog opens, since OnInitDialog creates
 * the windows of the editors present at that time. It then applies themes, lays out the controls,
 * fills the lists and shows the first preset. Presets are edited as copies in m_working, matched
 * to list rows by name, and ShowSelectedPreset loads the selected one into the first editor.
 * m_mode decides which controls are enabled and whether a blank layout is shown.
 */
#include "viewer/layout/VDlgDSLayout.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/CommonControls.h"
#include "ui/DataExchange.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/layout/VDSLayoutWnd.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace vdlgdslayout {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kColumnHeading = 1137;
const wchar_t kNewLayout[] = L"New Layout";

// LayoutControls later moves the controls, so the positions here are provisional. Some sizes still
// count: the New button's size sets the row height and the size of OK and Cancel, and the labels
// keep their width and height.
CDialogTemplate MakeTemplate()
{
    using D = CVDlgDSLayout;
    const DWORD list = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
    const DWORD combo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    CDialogTemplate t(L"Display set layout", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 420, 220, L"Tahoma", 9);
    t.Control(L"", D::kPresets, L"SysListView32", list, 7, 7, 100, 160)
        .PushButton(L"New", D::kNew, 7, 172, 24, 14)
        .PushButton(L"Edit", D::kEdit, 33, 172, 24, 14)
        .PushButton(L"Save", D::kSave, 59, 172, 24, 14)
        .PushButton(L"Delete", D::kDelete, 85, 172, 24, 14)
        .LText(L"Display set name", D::kNameLabel, 114, 9, 60, 9)
        .EditText(D::kName, 176, 7, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
        .LText(L" Row", D::kRowLabel, 282, 9, 18, 9)
        .ComboBox(D::kRows, 302, 7, 30, 13, combo)
        .LText(L"Col", D::kColumnLabel, 336, 9, 14, 9)
        .ComboBox(D::kColumns, 352, 7, 30, 13, combo)
        .Control(L"", D::kUnits, L"SysListView32", list, 320, 26, 90, 160)
        .DefPushButton(L"OK", IDOK, 306, 200, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 362, 200, 50, 14);
    return t;
}

// One selected cell over the whole area, the starting point for a new layout and for an added
// monitor.
_DSLAYOUTINFO DefaultCell()
{
    _DSLAYOUTINFO cell;
    cell.Unit = RECT{0, 0, 100, 100};
    cell.Selected = 1;
    return cell;
}

} // namespace vdlgdslayout

CVDlgDSLayout::CVDlgDSLayout(CWnd* parent, CVParamLayout* parameters)
    : m_template(vdlgdslayout::MakeTemplate()), m_parameters(parameters)
{
    // The dialog is created from this template later, when it is run, so the template is a member
    // and lives as long as the dialog.
    InitModalIndirect(&m_template, parent);
}

CVDlgDSLayout::~CVDlgDSLayout()
{
    for (auto& editor : m_editors)
        if (editor && editor->GetSafeHwnd() != nullptr)
            editor->DestroyWindow();
    m_editors.clear();
    m_working.clear();
    m_removed.clear();
    if (m_dragImage && m_dragImage->GetSafeHwnd() != nullptr)
        m_dragImage->DestroyWindow();
}

// Parameters given to the constructor win; otherwise they come from the layout manager on each
// call. The result can be null, and callers must check it.
CVParamLayout* CVDlgDSLayout::Parameters() const
{
    if (m_parameters != nullptr)
        return m_parameters;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    return layout != nullptr ? layout->GetParamLayout() : nullptr;
}

// Adds to m_editors and m_monitorRects together, because LayoutControls reads both with the same
// index. The editor has no window until OnInitDialog.
void CVDlgDSLayout::AddMonitor(const RECT& rect)
{
    auto editor = std::make_unique<CVDSLayoutWnd>();
    editor->AddCell(vdlgdslayout::DefaultCell());
    m_editors.push_back(std::move(editor));
    m_monitorRects.push_back(rect);
}

CVDSLayoutWnd* CVDlgDSLayout::Editor(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_editors.size() ? m_editors[static_cast<size_t>(index)].get() : nullptr;
}

// Converts a coordinate to a whole percentage of a span, clamped to 0..100 and rounded to the
// nearest. With start 1920 and extent 1920, 2880 gives 50; with start 0 and extent 300, 200 gives
// 67. An extent of zero or less gives 0, which avoids the division.
LONG CVDlgDSLayout::ToPercent(LONG value, LONG start, LONG extent)
{
    if (extent <= 0 || value <= start)
        return 0;
    if (value >= start + extent)
        return 100;
    return static_cast<LONG>(std::floor((value - start) * 100.0 / extent + 0.5));
}

int CVDlgDSLayout::Ask(UINT text, int type)
{
    CXMsgBox box(CVViewerMLSupport::GetString(text), type, this);
    return static_cast<int>(box.DoModal());
}

void CVDlgDSLayout::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    const std::pair<CWnd*, UINT> controls[] = {
        {&m_presets, kPresets}, {&m_new, kNew}, {&m_edit, kEdit}, {&m_save, kSave}, {&m_delete, kDelete},
        {&m_nameLabel, kNameLabel}, {&m_name, kName}, {&m_rowLabel, kRowLabel}, {&m_rows, kRows},
        {&m_columnLabel, kColumnLabel}, {&m_columns, kColumns}, {&m_units, kUnits}, {&m_ok, IDOK}, {&m_cancel, IDCANCEL}};
    // Binds each member to its control. Until this has run, the members have no window to theme,
    // move or fill.
    for (const auto& [control, id] : controls)
        DDX_Control(dx, static_cast<int>(id), *control);
}

void CVDlgDSLayout::ApplyThemes()
{
    using namespace vdlgdslayout;
    CRect window;
    GetWindowRect(&window);
    // The ratio is set before the resource check, so LayoutControls has its scale even when no
    // themes are available.
    m_ratio = GetResRatio(window.CenterPoint());
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    if (resources == nullptr)
        return;
    if (ITheme* t = resources->GetTheme(kDialogTheme))
        SetTheme(t);
    if (ITheme* t = resources->GetTheme(kButtonTheme))
        for (CEXButton* b : {&m_new, &m_edit, &m_save, &m_delete, &m_ok, &m_cancel})
            b->SetTheme(t);
    if (ITheme* t = resources->GetTheme(kComboTheme)) {
        m_rows.SetTheme(t);
        m_columns.SetTheme(t);
    }
    if (ITheme* t = resources->GetTheme(kEditTheme))
        m_name.SetTheme(t);
    if (ITheme* t = resources->GetTheme(kStaticTheme))
        for (CEXStatic* s : {&m_nameLabel, &m_rowLabel, &m_columnLabel})
            s->SetTheme(t);
    if (ITheme* t = resources->GetTheme(kListTheme)) {
        m_presets.SetTheme(t);
        m_units.SetTheme(t);
    }
}

// Margin 12 and gap 5 (times the zoom) between neighbours: the preset list, the editing windows
// beside it (300 x 240 for a monitor of 100 x 100) and the function-unit list beside them.
void CVDlgDSLayout::LayoutControls()
{
    const int m = static_cast<int>(12 * m_ratio);
    const int g = static_cast<int>(5 * m_ratio);
    const int listHeight = static_cast<int>(240 * m_ratio);
    // The four buttons under the preset list share its width; a caption wider than its share
    // ("Delete" in the theme's font) widens them all, and the lists with them.
    int rowButton = (static_cast<int>(140 * m_ratio) - 3 * g) / 4;
    for (CEXButton* b : {&m_new, &m_edit, &m_save, &m_delete})
        rowButton = std::max(rowButton, b->GetPushWidthForCaption());
    const int listWidth = 4 * rowButton + 3 * g;
    CRect button;
    // Read before the loop below stretches this button to rowButton, so OK and Cancel get the
    // template's width.
    m_new.GetWindowRect(&button);
    const int bw = button.Width();
    const int bh = button.Height();
    m_presets.MoveWindow(m, m + bh + g, listWidth, listHeight, FALSE);
    int x = m;
    const int buttonsTop = m + bh + g + listHeight + g;
    for (CEXButton* b : {&m_new, &m_edit, &m_save, &m_delete}) {
        b->MoveWindow(x, buttonsTop, rowButton, bh, FALSE);
        x += rowButton + g;
    }
    const int left = m + listWidth + g;
    CRect label;
    m_nameLabel.GetWindowRect(&label);
    int cx = left;
    m_nameLabel.MoveWindow(cx, m + 2, label.Width(), label.Height(), FALSE);
    cx += label.Width() + g;
    m_name.MoveWindow(cx, m, static_cast<int>(120 * m_ratio), bh, FALSE);
    cx += static_cast<int>(120 * m_ratio) + g;
    for (std::pair<CWnd*, CWnd*> pair : {std::pair<CWnd*, CWnd*>{&m_rowLabel, &m_rows}, {&m_columnLabel, &m_columns}}) {
        CRect r;
        pair.first->GetWindowRect(&r);
        pair.first->MoveWindow(cx, m + 2, r.Width(), r.Height(), FALSE);
        cx += r.Width() + g;
        // The box keeps the row's height: the window layer drops its list below it as deep as
        // its items need, and a box as tall as the dropped list painted over the editing window.
        pair.second->MoveWindow(cx, m, static_cast<int>(40 * m_ratio), bh, FALSE);
        cx += static_cast<int>(40 * m_ratio) + g;
    }
    int ex = left;
    // Starts at the bottom of the lists, so OK and Cancel clear them even when the editors are
    // shorter or absent.
    int bottom = m + bh + g + listHeight;
    for (size_t i = 0; i < m_editors.size(); ++i) {
        const RECT& r = m_monitorRects[i];
        // Monitor sizes count as percentages, and a zero size as 100: a width of 50 at ratio 1
        // gives an editor 150 wide.
        const int mw = r.right - r.left == 0 ? 100 : r.right - r.left;
        const int mh = r.bottom - r.top == 0 ? 100 : r.bottom - r.top;
        const int w = static_cast<int>(300 * m_ratio * mw / 100.0);
        const int h = static_cast<int>(240 * m_ratio * mh / 100.0);
        // Resizing the editor sends it WM_SIZE, from which it recalculates its cells' pixels.
        if (m_editors[i]->GetSafeHwnd() != nullptr)
            m_editors[i]->MoveWindow(ex, m + bh + g, w, h, FALSE);
        ex += w + g;
        bottom = std::max(bottom, m + bh + g + h);
    }
    m_units.MoveWindow(ex, m + bh + g, listWidth, listHeight, FALSE);
    // Slightly narrower than the list, so the column fits inside the border.
    m_units.SetColumnWidth(0, listWidth - 4);
    m_presets.SetColumnWidth(0, listWidth - 4);
    const int width = ex + listWidth + m;
    const int okTop = std::max(bottom, buttonsTop + bh) + g;
    m_cancel.MoveWindow(width - m - bw, okTop, bw, bh, FALSE);
    m_ok.MoveWindow(width - m - 2 * bw - g, okTop, bw, bh, FALSE);
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // The layout gives the client size; the difference between window and client adds the caption
    // and frame.
    SetWindowPos(nullptr, 0, 0, width + window.Width() - client.Width(), okTop + bh + m + window.Height() - client.Height(),
                 SWP_NOMOVE | SWP_NOZORDER);
}

BOOL CVDlgDSLayout::OnInitDialog()
{
    // The base class runs the data exchange, so the controls are bound before the steps below use
    // them.
    CEXDialog::OnInitDialog();
    ApplyThemes();
    const CString heading = CVViewerMLSupport::GetString(vdlgdslayout::kColumnHeading);
    // The columns must exist before LayoutControls sets their widths; 120 is a provisional width.
    for (CEXListCtrl* list : {&m_presets, &m_units}) {
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, heading, LVCFMT_LEFT, 120);
    }
    // The id is also what the editor sends in WM_COMMAND after a left click, so it tells the
    // editors apart.
    for (size_t i = 0; i < m_editors.size(); ++i)
        m_editors[i]->CreateLayoutWnd(this, CRect(0, 0, 300, 240), kFirstEditor + static_cast<UINT>(i));
    LayoutControls();
    for (CEXComboBox* box : {&m_rows, &m_columns}) {
        for (const wchar_t* text : {L"1", L"2", L"3", L"4"})
            box->AddString(text);
        box->SetCurSel(0);
    }
    FillPresets();
    FillUnits();
    // The mode comes before ShowSelectedPreset, which reads it. With no presets, SelectRow(0)
    // selects nothing, m_selected becomes -1 and the editor is left empty.
    SetEditMode(kBrowsing);
    SelectRow(0);
    m_selected = SelectedRow();
    ShowSelectedPreset();
    ClearGridChoice();
    CenterWindow(GetParent());
    return TRUE;
}

// Rebuilds the working copies and the list together, which discards unsaved changes in m_working.
// Built-in presets come first in the parameters and are passed over: with 3 built in and 5 in
// total, indices 3 and 4 are read.
void CVDlgDSLayout::FillPresets()
{
    m_working.clear();
    m_presets.DeleteAllItems();
    const CVParamLayout* parameters = Parameters();
    for (int i = parameters != nullptr ? parameters->GetBuiltInDSPresetCount() : 0;
         parameters != nullptr && i < parameters->GetDSPresetCount(); ++i) {
        _DSPRESETINFO preset = parameters->GetDSPresetForModality(i, m_modality);
        // A preset without a name is left out of both, so row numbers match m_working but not the
        // index in the parameters.
        if (preset.Name.IsEmpty())
            continue;
        // The name goes into the list first, because the move below empties the preset.
        m_presets.InsertItem(m_presets.GetItemCount(), preset.Name, -1);
        m_working.push_back(std::move(preset));
    }
}

// Lists the named function units, then the additional ones, then those for the current modality,
// and selects the first row. Without a function-unit manager the list stays empty.
void CVDlgDSLayout::FillUnits()
{
    m_units.DeleteAllItems();
    auto* units = GetViewerObject<CVFUManager>(corbant::kViewerFUManager);
    if (units == nullptr)
        return;
    for (int i = 0; i < units->GetFUCount(); ++i)
        if (!units->GetFUEntityAt(i).name.IsEmpty())
            m_units.InsertItem(m_units.GetItemCount(), units->GetFUEntityAt(i).name, -1);
    for (int i = 0; i < units->GetAdditionalFUCount(); ++i)
        m_units.InsertItem(m_units.GetItemCount(), units->GetAdditionalFUEntityAt(i).name, -1);
    int count = 0;
    // The returned array belongs to the caller; the smart pointer frees it with delete[].
    const std::unique_ptr<CString[]> ofModality(units->GetFUNamesByModality(m_modality, count));
    for (int i = 0; ofModality && i < count; ++i)
        m_units.InsertItem(m_units.GetItemCount(), ofModality[static_cast<size_t>(i)], -1);
    if (m_units.GetItemCount() > 0)
        m_units.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Any mode but browsing counts as editing. The two groups are switched in opposite directions, so
// New, Edit and Delete are out of reach until editing ends.
void CVDlgDSLayout::SetEditMode(int mode)
{
    m_mode = mode;
    const BOOL editing = mode != kBrowsing ? TRUE : FALSE;
    for (CWnd* w : std::initializer_list<CWnd*>{&m_rows, &m_columns, &m_units, &m_name, &m_save})
        w->EnableWindow(editing);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_new, &m_edit, &m_delete})
        w->EnableWindow(editing ? FALSE : TRUE);
}

int CVDlgDSLayout::SelectedRow() const
{
    return m_presets.GetSafeHwnd() != nullptr ? m_presets.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Selects one row and clears the rest; a row out of range, such as -1, clears them all. Changing
// an item's state sends notifications at once, and m_selecting marks those as coming from here and
// not from the user.
void CVDlgDSLayout::SelectRow(int row)
{
    m_selecting = true;
    for (int i = 0; i < m_presets.GetItemCount(); ++i)
        m_presets.SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_selecting = false;
}

// Changes the list text alone. ShowSelectedPreset finds the preset by that text, so the name in
// m_working has to agree with it.
void CVDlgDSLayout::SetPresetText(int row, const CString& text)
{
    if (row >= 0 && row < m_presets.GetItemCount())
        m_presets.SetItemText(row, 0, text);
}

CString CVDlgDSLayout::NameField() const
{
    CString text;
    if (m_name.GetSafeHwnd() != nullptr)
        m_name.GetWindowText(text);
    return text;
}

// Ignores case, so names that differ only in case count as the same preset, and the first match
// wins. Returns -1 if there is none.
int CVDlgDSLayout::FindWorking(const CString& name) const
{
    for (size_t i = 0; i < m_working.size(); ++i)
        if (m_working[i].Name.CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return -1;
}

void CVDlgDSLayout::ClearGridChoice()
{
    m_rows.SetCurSel(-1);
    m_columns.SetCurSel(-1);
}

void CVDlgDSLayout::ShowSelectedPreset()
{
    CVDSLayoutWnd* editor = Editor(0);
    if (editor == nullptr)
        return;
    // Also resets the editor's frame, so the previous preset's extent does not affect this one.
    editor->ClearCells();
    const int row = SelectedRow();
    if (row < 0) {
        m_name.SetWindowText(CString());
    } else if (m_mode == kCreating) {
        editor->AddCell(vdlgdslayout::DefaultCell());
        m_name.SetWindowText(vdlgdslayout::kNewLayout);
    } else if (const int found = FindWorking(m_presets.GetItemText(row, 0)); found >= 0) {
        const _DSPRESETINFO& preset = m_working[static_cast<size_t>(found)];
        for (size_t k = 0; k < preset.Cells.size(); ++k) {
            _DSLAYOUTINFO cell;
            cell.Unit = preset.Cells[k];
            // There may be fewer names than cells; the cells beyond the last name stay unnamed.
            cell.Name = k < preset.CellFUNames.size() ? preset.CellFUNames[k] : CString();
            cell.Selected = k == 0 ? 1 : 0;
            editor->AddCell(cell);
        }
        m_name.SetWindowText(preset.Name);
    }
    // AddCell sets no pixel rectangles and does not repaint, so both steps are needed for the new
    // cells to appear.
    editor->RecalcCellRects();
    if (editor->GetSafeHwnd() != nullptr)
        editor->Invalidate(FALSE);
}

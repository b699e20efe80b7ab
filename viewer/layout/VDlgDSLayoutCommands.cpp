// The display-set layout dialog's commands: new, edit, save and delete of presets, changes of
// selection while editing, function units given to cells, and OK.
#include "viewer/layout/VDlgDSLayout.h"

#include "ui/CommonControls.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/layout/VDSLayoutWnd.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace vdlgdslayoutcommands {

constexpr UINT kMissing = 1062;
constexpr UINT kKeepChanges = 1064;
constexpr UINT kDeleteAsk = 1065;
constexpr UINT kNameTaken = 1082;
constexpr UINT kNameElsewhere = 1156;
const wchar_t kNewLayout[] = L"New Layout";

} // namespace vdlgdslayoutcommands

// The checks run from cheap to far: the name and the cells first, then the name against m_working,
// then against the layout parameter. Each failure shows its own message and returns false, so
// callers need only stop.
bool CVDlgDSLayout::ValidatePreset()
{
    using namespace vdlgdslayoutcommands;
    const CString name = NameField();
    bool complete = !name.IsEmpty();
    for (const auto& editor : m_editors)
        for (int i = 0; complete && i < editor->GetCellCount(); ++i)
            complete = !editor->GetCell(i).Name.IsEmpty();
    if (!complete) {
        Ask(kMissing, 2);
        return false;
    }
    // Editing skips the name checks, because OnEdit has already taken the original out of
    // m_working and its name may stay the same.
    if (m_mode != kCreating)
        return true;
    if (FindWorking(name) >= 0) {
        Ask(kNameTaken, 2);
        return false;
    }
    // Asked as well as m_working because deletions reach the parameter only in OnOK: a preset
    // deleted in this session still has its name taken here. An entry with an empty Name means
    // there is none.
    const CVParamLayout* parameters = Parameters();
    if (parameters != nullptr && !parameters->GetDSPresetByName(name).Name.IsEmpty()) {
        Ask(kNameElsewhere, 2);
        return false;
    }
    return true;
}

// Reads m_mode, the name field and the editors, so it must run before SetEditMode(kBrowsing) and
// before another preset is shown.
void CVDlgDSLayout::StoreEditedPreset()
{
    _DSPRESETINFO preset;
    preset.Name = NameField();
    for (const auto& editor : m_editors) {
        const RECT frame = editor->GetFrame();
        const LONG width = frame.right - frame.left;
        const LONG height = frame.bottom - frame.top;
        for (int i = 0; i < editor->GetCellCount(); ++i) {
            // Percentages are taken of the editor's own frame: with a frame from 10 to 210, a cell
            // edge at 110 is stored as 50. Cells and CellFUNames are filled in step, so one index
            // serves both.
            const RECT& u = editor->GetCell(i).Unit;
            preset.Cells.push_back(RECT{ToPercent(u.left, frame.left, width), ToPercent(u.top, frame.top, height),
                                        ToPercent(u.right, frame.left, width), ToPercent(u.bottom, frame.top, height)});
            preset.CellFUNames.push_back(editor->GetCell(i).Name);
        }
    }
    // An edit normally finds nothing here, as its original sits in m_removed, and is appended.
    // Only an edit whose name is still in m_working replaces that entry.
    const int found = FindWorking(preset.Name);
    if (found >= 0 && m_mode == kEditing)
        m_working[static_cast<size_t>(found)] = preset;
    else
        m_working.push_back(preset);
}

// m_removed serves twice: OnOK deletes every name in it, and OnSelectionChanged takes its last
// entry back when an edit is dropped. An unknown name changes nothing.
void CVDlgDSLayout::MoveToRemoved(const CString& name)
{
    const int found = FindWorking(name);
    if (found < 0)
        return;
    m_removed.push_back(m_working[static_cast<size_t>(found)]);
    m_working.erase(m_working.begin() + found);
}

void CVDlgDSLayout::OnNew()
{
    if (m_mode != kBrowsing)
        return;
    SetEditMode(kCreating);
    // The new row goes to the end, and OnSelectionChanged relies on that: while creating, it takes
    // the last row for the new preset.
    const int row = m_presets.InsertItem(m_presets.GetItemCount(), vdlgdslayoutcommands::kNewLayout, -1);
    SelectRow(row);
    m_selected = row;
    ShowSelectedPreset();
    // Index 0 stands for one row or one column, as OnGridChoice adds one to each index.
    m_rows.SetCurSel(0);
    m_columns.SetCurSel(0);
}

void CVDlgDSLayout::OnEdit()
{
    if (m_mode != kBrowsing || SelectedRow() < 0)
        return;
    SetEditMode(kEditing);
    // The original is found by the name field, which must still show the selected preset. If "A"
    // is renamed "B", OnOK then deletes "A" and saves "B".
    MoveToRemoved(NameField());
}

void CVDlgDSLayout::OnSave()
{
    if (m_mode == kBrowsing || !ValidatePreset())
        return;
    // Stored before the mode changes, since StoreEditedPreset tests for kEditing.
    StoreEditedPreset();
    SetEditMode(kBrowsing);
    SetPresetText(SelectedRow(), NameField());
}

void CVDlgDSLayout::OnDelete()
{
    // The question comes last in the condition, so it is asked only when there is a row to delete.
    if (m_mode != kBrowsing || SelectedRow() < 0 || Ask(vdlgdslayoutcommands::kDeleteAsk, 1) != IDOK)
        return;
    const int row = SelectedRow();
    MoveToRemoved(NameField());
    m_selected = -1;
    m_presets.DeleteItem(row);
    const int count = m_presets.GetItemCount();
    // The row that moves up is selected, or the new last one: deleting row 2 of three leaves two
    // rows and selects row 1. An empty list gives -1.
    SelectRow(count == 0 ? -1 : std::min(row, count - 1));
    m_selected = SelectedRow();
    ShowSelectedPreset();
}

void CVDlgDSLayout::OnGridChoice()
{
    const int rows = m_rows.GetCurSel();
    const int columns = m_columns.GetCurSel();
    if (rows < 0 || columns < 0)
        return;
    for (const auto& editor : m_editors)
        if (editor->HasSelectedCell()) {
            // MakeGrid takes columns first: row index 1 and column index 2 give MakeGrid(3, 2).
            // Only the first editor with a selected cell is divided.
            editor->MakeGrid(columns + 1, rows + 1);
            return;
        }
}

// Leaving a preset that is being created or edited first settles its changes. The list already has
// its new selection by then, while the name field and the editors must still hold the old preset,
// so ShowSelectedPreset comes after the storing.
void CVDlgDSLayout::OnSelectionChanged(int index)
{
    using namespace vdlgdslayoutcommands;
    const int last = m_presets.GetItemCount() - 1;
    // Choosing the last row while creating is choosing the new preset itself and does not end the
    // creation.
    if (m_mode == kEditing || (m_mode == kCreating && index != last)) {
        const int edited = m_mode == kCreating ? last : m_selected;
        // A refusal and a failed validation both leave stored false, and the changes are dropped.
        const bool stored = Ask(kKeepChanges, 0) == IDOK && ValidatePreset();
        if (stored) {
            StoreEditedPreset();
            SetPresetText(edited, NameField());
        } else if (m_mode == kCreating) {
            m_presets.DeleteItem(last);
        } else if (!m_removed.empty()) {
            // OnDelete works only while browsing, so nothing was added to m_removed since OnEdit
            // and its last entry is the original of this edit.
            m_working.push_back(m_removed.back());
            m_removed.pop_back();
        }
        SetEditMode(kBrowsing);
    }
    m_selected = SelectedRow();
    ShowSelectedPreset();
    ClearGridChoice();
}

// The row is selected first because OnSelectionChanged reads the new selection from the list; its
// argument serves only the test for the new row.
void CVDlgDSLayout::ChoosePreset(int row)
{
    SelectRow(row);
    OnSelectionChanged(row);
}

void CVDlgDSLayout::SetNameField(const CString& name)
{
    m_name.SetWindowText(name);
}

// A null point, from a double-click, means the first editor with a selected cell; a point, from a
// drop, means the editor window under it. A drop outside all of them ends without a change.
void CVDlgDSLayout::GiveUnitName(const CString& name, const CPoint* screenPoint)
{
    CVDSLayoutWnd* target = nullptr;
    CPoint client(0, 0);
    for (const auto& editor : m_editors) {
        if (screenPoint == nullptr) {
            if (editor->HasSelectedCell()) {
                target = editor.get();
                break;
            }
            continue;
        }
        CRect window;
        editor->GetWindowRect(&window);
        if (window.PtInRect(*screenPoint)) {
            target = editor.get();
            client = *screenPoint;
            editor->ScreenToClient(&client);
            break;
        }
    }
    if (target == nullptr || name.IsEmpty())
        return;
    // Tested before SelectCellAt, so a refused name leaves the selection as it was.
    if (target->IsNameUsed(name)) {
        Ask(vdlgdslayoutcommands::kNameTaken, 2);
        return;
    }
    if (screenPoint != nullptr)
        target->SelectCellAt(client.x, client.y);
    target->SetSelectedCellName(name);
}

// Clears the selection in the other editors, because OnGridChoice and GiveUnitName take the first
// editor that has one. A multiple selection leaves the others alone.
void CVDlgDSLayout::ClickedEditor(int editor)
{
    const CVDSLayoutWnd* clicked = Editor(editor);
    if (clicked == nullptr || clicked->HasMultipleSelection())
        return;
    for (size_t i = 0; i < m_editors.size(); ++i)
        if (static_cast<int>(i) != editor)
            m_editors[i]->SelectCell(-1);
}

void CVDlgDSLayout::OnOK()
{
    // A preset still open is validated and stored as OnSave would do it; if it fails, the dialog
    // stays open.
    if (m_mode != kBrowsing && !ValidatePreset())
        return;
    CVParamLayout* parameters = Parameters();
    if (m_mode != kBrowsing)
        StoreEditedPreset();
    if (m_working.empty() && m_removed.empty()) {
        EndDialog(IDCANCEL);
        return;
    }
    if (parameters != nullptr) {
        // Deletions come before saves: a preset edited under the same name is in both lists, and
        // the other order would delete what was just saved.
        for (const _DSPRESETINFO& preset : m_removed)
            parameters->DeleteDSPreset(preset.Name);
        for (const _DSPRESETINFO& preset : m_working)
            parameters->SaveDSPreset(preset);
    }
    m_chosenName = NameField();
    EndDialog(IDOK);
}

void CVDlgDSLayout::EndDrag(CPoint screen)
{
    // The drag is ended and the capture released before GiveUnitName, which may open a message box
    // that needs the mouse.
    m_dragging = false;
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_dragImage && m_dragImage->GetSafeHwnd() != nullptr)
        m_dragImage->ShowWindow(SW_HIDE);
    GiveUnitName(m_dragName, &screen);
}

std::vector<CString> CVDlgDSLayout::PresetTexts() const
{
    std::vector<CString> texts;
    for (int i = 0; i < m_presets.GetItemCount(); ++i)
        texts.push_back(m_presets.GetItemText(i, 0));
    return texts;
}

std::vector<CString> CVDlgDSLayout::UnitTexts() const
{
    std::vector<CString> texts;
    for (int i = 0; i < m_units.GetItemCount(); ++i)
        texts.push_back(m_units.GetItemText(i, 0));
    return texts;
}

BOOL CVDlgDSLayout::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Editors have consecutive ids from kFirstEditor: with three editors, 1002 is editor 2. This
    // test comes before the button cases because its code 0 equals BN_CLICKED.
    if (id >= kFirstEditor && id < kFirstEditor + m_editors.size() && code == 0) {
        ClickedEditor(static_cast<int>(id - kFirstEditor));
        return TRUE;
    }
    if ((id == kRows || id == kColumns) && code == CBN_SELCHANGE) {
        OnGridChoice();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CEXDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kNew: OnNew(); return TRUE;
    case kEdit: OnEdit(); return TRUE;
    case kSave: OnSave(); return TRUE;
    case kDelete: OnDelete(); return TRUE;
    default: return CEXDialog::OnCommand(wParam, lParam);
    }
}

BOOL CVDlgDSLayout::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr)
        return CEXDialog::OnNotify(wParam, lParam, result);
    if (wParam == kPresets && header->code == LVN_ITEMCHANGED && !m_selecting) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The list reports every change of state, focus and deselection included; only a row that
        // gains the selection counts. m_selecting mutes the whole branch.
        if ((change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0 && change->iItem != m_selected)
            OnSelectionChanged(change->iItem);
        return TRUE;
    }
    if (wParam == kPresets && header->code == NM_DBLCLK) {
        OnOK();
        return TRUE;
    }
    if (wParam == kUnits && header->code == NM_DBLCLK) {
        const int row = m_units.GetNextItem(-1, LVNI_SELECTED);
        if (row >= 0)
            GiveUnitName(m_units.GetItemText(row, 0), nullptr);
        return TRUE;
    }
    if (wParam == kUnits && header->code == LVN_BEGINDRAG) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        m_dragName = m_units.GetItemText(change->iItem, 0);
        m_dragging = !m_dragName.IsEmpty();
        if (m_dragging) {
            // The drag window is created once and reused. It has no WS_VISIBLE, so it first
            // appears when WindowProc moves it.
            if (!m_dragImage) {
                m_dragImage = std::make_unique<CWnd>();
                m_dragImage->CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), L"", WS_POPUP | WS_BORDER, CRect(0, 0, 80, 18), this, 0);
            }
            m_dragImage->SetWindowText(m_dragName);
            // With the capture, the dialog gets the mouse moves and the button release even over
            // its child windows.
            SetCapture();
        }
        return TRUE;
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}

LRESULT CVDlgDSLayout::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_dragging && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
        // The macros keep the sign: left of the dialog x may be -5, which LOWORD would turn into
        // 65531.
        CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ClientToScreen(&screen);
        if (message == WM_LBUTTONUP) {
            EndDrag(screen);
        } else if (m_dragImage && m_dragImage->GetSafeHwnd() != nullptr) {
            m_dragImage->SetWindowPos(nullptr, screen.x + 8, screen.y + 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        return 0;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}

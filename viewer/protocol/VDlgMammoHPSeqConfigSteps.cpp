// The palette, the preview strip with its CAD and QUD boxes, drops from the palette and drags of
// a step to the trash.
#include "viewer/protocol/VDlgMammoHPSeqConfig.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VGUIDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/VToolboxMorePage.h"

namespace vdlgmammoseqsteps {

constexpr UINT kButtonTheme = 901000022;

// Narrows a registry group to the tools that make sense as steps. The last line serves whatever
// group is neither "Mammo" nor "Common", which for CreatePalette is "Etc". In "Mammo" the gap
// between the ranges counts: 5099 and 5200 pass, 5150 does not.
bool Offered(const CString& group, UINT id)
{
    if (group == L"Mammo")
        return (id >= 5000 && id <= 5099) || (id >= 5200 && id <= 5299);
    if (group == L"Common")
        return id == 6029 || id == 6523;
    return id == 6524 || id == 6525;
}

} // namespace vdlgmammoseqsteps

// Fills the palette from the button registry. When the page can't be created m_palette is null
// again; without a registry the palette is shown empty.
void CVDlgMammoHPSeqConfig::CreatePalette()
{
    const int percent = static_cast<int>(m_scale * 100);
    m_palette = std::make_unique<CVToolboxMorePage>(percent, 0, &m_paletteGroup);
    if (!m_palette->CreatePage(&m_paletteGroup)) {
        m_palette.reset();
        return;
    }
    CRect area;
    m_paletteGroup.GetClientRect(&area);
    area.DeflateRect(static_cast<int>(5 * m_scale), static_cast<int>(20 * m_scale));
    m_palette->MoveWindow(&area, FALSE);
    const int side = static_cast<int>(40 * m_scale);
    // One column fewer than the width would hold: an area 330 wide with buttons of 40 gives 8 - 1
    // = 7. The inner max keeps a tiny scale from dividing by zero, the outer one keeps at least
    // one column.
    m_palette->SetColumns(std::max(1, area.Width() / std::max(1, side) - 1));
    if (auto* registry = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager)) {
        for (const wchar_t* name : {L"Mammo", L"Common", L"Etc"}) {
            CString group = name;
            const int count = registry->GetBtnCount(group);
            for (int i = 0; i < count; ++i) {
                // The registry takes the index by pointer, so it gets a copy and the loop counter
                // stays out of its reach.
                int index = i;
                _BUTTON_INFO* info = registry->GetBtnInfo(group, &index);
                if (info == nullptr || !vdlgmammoseqsteps::Offered(CString(name), info->CommandID))
                    continue;
                // The workflow tools of "Etc" are offered whatever their mark.
                if (CString(name) != L"Etc" && info->State == 0)
                    continue;
                m_palette->AddButton(toolbox::ModuleOfToolFile(info->moduleFileName), info->CommandID);
            }
        }
    }
    m_palette->RecalcLayout();
    m_palette->ShowWindow(SW_SHOW);
}

// Builds the empty strip that the steps are shown in. If its window can't be created m_preview is
// reset to null, the state that the other methods here test for before they touch the strip.
void CVDlgMammoHPSeqConfig::CreatePreview()
{
    const int percent = static_cast<int>(m_scale * 100);
    m_preview = std::make_unique<CVToolbox>(64, percent);
    // A child of its group box, in the box's coordinates, right of the upper "All" box.
    CRect area;
    m_previewGroup.GetClientRect(&area);
    area.DeflateRect(static_cast<int>(5 * m_scale), static_cast<int>(20 * m_scale));
    if (CWnd* box = GetDlgItem(kAllCAD)) {
        CRect all;
        box->GetWindowRect(&all);
        m_previewGroup.ScreenToClient(&all);
        area.left = all.right + 5;
    }
    if (!m_preview->CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, area,
                             &m_previewGroup, kPreview))
        m_preview.reset();
}

// Call this after the strip's buttons have changed. The order matters: LayoutCheckBoxes takes its
// positions from the button rectangles, which are right only once RecalcLayout has run.
void CVDlgMammoHPSeqConfig::LayoutPreview()
{
    if (m_preview == nullptr)
        return;
    m_preview->RecalcLayout();
    m_preview->Invalidate();
    LayoutCheckBoxes();
}

// Makes the CAD and QUD boxes of one step, or an empty pair while the strip has no window. They
// start one pixel large and wait for LayoutCheckBoxes to place them. Every pair carries the same
// two control ids, so a box is found by its index in m_boxes and not by its id. Whether it is
// enabled is settled here, from the mode at creation.
CVDlgMammoHPSeqConfig::Boxes CVDlgMammoHPSeqConfig::MakeBoxes()
{
    Boxes made;
    if (m_preview == nullptr || m_preview->GetSafeHwnd() == nullptr)
        return made;
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    ITheme* theme = resources != nullptr ? resources->GetTheme(vdlgmammoseqsteps::kButtonTheme) : nullptr;
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | (m_mode == kViewing ? WS_DISABLED : 0);
    made.cad = std::make_unique<CEXButton>();
    made.qud = std::make_unique<CEXButton>();
    made.cad->Create(L"CAD", style, CRect(0, 0, 1, 1), m_preview.get(), kCADBox);
    made.qud->Create(L"QUD", style, CRect(0, 0, 1, 1), m_preview.get(), kQUDBox);
    if (theme != nullptr) {
        made.cad->SetTheme(theme);
        made.qud->SetTheme(theme);
    }
    return made;
}

// Puts each step's boxes under its button, level with the two "All" boxes of the dialog. The
// column comes from the button, while the row and the size come from the "All" box, both converted
// from screen to strip coordinates. Button i and m_boxes[i] belong together, and the loop stops at
// the shorter of the two.
void CVDlgMammoHPSeqConfig::LayoutCheckBoxes()
{
    if (m_preview == nullptr)
        return;
    CRect cadRow;
    CRect qudRow;
    if (CWnd* box = GetDlgItem(kAllCAD))
        box->GetWindowRect(&cadRow);
    if (CWnd* box = GetDlgItem(kAllQUD))
        box->GetWindowRect(&qudRow);
    m_preview->ScreenToClient(&cadRow);
    m_preview->ScreenToClient(&qudRow);
    for (int i = 0; i < static_cast<int>(m_boxes.size()) && i < m_preview->GetButtonCount(); ++i) {
        HINSTANCE module = nullptr;
        UINT tool = 0;
        m_preview->GetButtonInfo(i, module, tool);
        Boxes& b = m_boxes[static_cast<size_t>(i)];
        if (IsWorkflowTool(tool)) {
            for (CEXButton* box : {b.cad.get(), b.qud.get()})
                if (box != nullptr && box->GetSafeHwnd() != nullptr)
                    box->ShowWindow(SW_HIDE);
            continue;
        }
        // A step that lacks either box gets a new pair, unticked.
        if (b.cad == nullptr || b.qud == nullptr)
            b = MakeBoxes();
        CRect button = m_preview->GetButtonRect(i);
        m_preview->ScreenToClient(&button);
        if (b.cad != nullptr && b.cad->GetSafeHwnd() != nullptr)
            b.cad->MoveWindow(button.left, cadRow.top, cadRow.Width(), cadRow.Height(), TRUE);
        if (b.qud != nullptr && b.qud->GetSafeHwnd() != nullptr)
            b.qud->MoveWindow(button.left, qudRow.top, qudRow.Width(), qudRow.Height(), TRUE);
    }
}

// Null for an index outside the strip and also for a workflow tool, whose pair is empty; callers
// have to test the result.
CWnd* CVDlgMammoHPSeqConfig::CADBox(int button) const
{
    return button >= 0 && button < static_cast<int>(m_boxes.size()) ? m_boxes[static_cast<size_t>(button)].cad.get()
                                                                    : nullptr;
}

CWnd* CVDlgMammoHPSeqConfig::QUDBox(int button) const
{
    return button >= 0 && button < static_cast<int>(m_boxes.size()) ? m_boxes[static_cast<size_t>(button)].qud.get()
                                                                    : nullptr;
}

// Adds a step and its boxes at the same index, which keeps m_boxes parallel to the buttons. An
// index that is negative or past the end appends: with 3 buttons, both -1 and 7 become 3. When the
// toolbox refuses the button the method leaves before m_boxes is touched, otherwise all later
// pairs would sit beside the wrong button.
void CVDlgMammoHPSeqConfig::InsertPreviewButton(int index, HINSTANCE module, UINT toolId, int cad, int qud)
{
    if (m_preview == nullptr)
        return;
    const int count = m_preview->GetButtonCount();
    index = index < 0 || index > count ? count : index;
    if ((index == count ? m_preview->AddButton(module, toolId) : m_preview->InsertButton(index, module, toolId)) == 0)
        return;
    Boxes made = IsWorkflowTool(toolId) ? Boxes{} : MakeBoxes();
    if (made.cad != nullptr)
        made.cad->SetCheck(cad != 0 ? BST_CHECKED : BST_UNCHECKED);
    if (made.qud != nullptr)
        made.qud->SetCheck(qud != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_boxes.insert(m_boxes.begin() + index, std::move(made));
}

// The counterpart of InsertPreviewButton: button and pair go together, so the later ones move down
// by one in both. The box windows are destroyed while their objects still exist, before the erase
// deletes them.
void CVDlgMammoHPSeqConfig::RemovePreviewButton(int index)
{
    if (m_preview == nullptr || index < 0 || index >= m_preview->GetButtonCount())
        return;
    m_preview->RemoveButton(index);
    if (index < static_cast<int>(m_boxes.size())) {
        for (CEXButton* box : {m_boxes[static_cast<size_t>(index)].cad.get(), m_boxes[static_cast<size_t>(index)].qud.get()})
            if (box != nullptr && box->GetSafeHwnd() != nullptr)
                box->DestroyWindow();
        m_boxes.erase(m_boxes.begin() + index);
    }
}

// Turns the strip into rows: one plain row for each button, then one more if CAD is ticked and one
// more if QUD is. The duplicate index counts the earlier buttons with the same tool and module. A
// strip of A with CAD ticked, B and A again gives A(0,0) dup 0, A(1,0) dup 0, B(0,0) dup 0 and
// A(0,0) dup 1. RebuildPreview reads the rows back the same way.
_MAMMO_HPSEQ_ITEMS CVDlgMammoHPSeqConfig::StepsFromPreview() const
{
    _MAMMO_HPSEQ_ITEMS steps;
    if (m_preview == nullptr)
        return steps;
    std::vector<std::pair<HINSTANCE, UINT>> seen;
    for (int j = 0; j < m_preview->GetButtonCount(); ++j) {
        HINSTANCE module = nullptr;
        UINT tool = 0;
        m_preview->GetButtonInfo(j, module, tool);
        unsigned int duplicate = 0;
        for (const auto& [m, t] : seen)
            duplicate += m == module && t == tool ? 1 : 0;
        seen.emplace_back(module, tool);
        steps.Add(tool, module, 0, 0, duplicate);
        CWnd* cad = CADBox(j);
        CWnd* qud = QUDBox(j);
        if (cad != nullptr && cad->GetSafeHwnd() != nullptr && static_cast<CButton*>(cad)->GetCheck() == BST_CHECKED)
            steps.Add(tool, module, 1, 0, duplicate);
        if (qud != nullptr && qud->GetSafeHwnd() != nullptr && static_cast<CButton*>(qud)->GetCheck() == BST_CHECKED)
            steps.Add(tool, module, 0, 1, duplicate);
    }
    return steps;
}

// Redraws the strip from the step list that the radio selects. With load set, the texts and both
// lists are first fetched for the selected row; without it the lists held in the dialog are used,
// so edits not yet stored stay.
void CVDlgMammoHPSeqConfig::RebuildPreview(bool load)
{
    const int row = SelectedRow();
    if (load) {
        SetDlgItemText(kName, row >= 0 ? m_list.GetItemText(row, 0) : CString());
        SetDlgItemText(kDesc, row >= 0 ? m_list.GetItemText(row, 1) : CString());
        if (row >= 0 && m_manager != nullptr) {
            m_current = m_manager->GetSequenceItems(row, 0);
            m_withPrior = m_manager->GetSequenceItems(row, 1);
        }
    }
    while (m_preview != nullptr && m_preview->GetButtonCount() > 0)
        RemovePreviewButton(m_preview->GetButtonCount() - 1);
    m_boxes.clear();
    const _MAMMO_HPSEQ_ITEMS& shown = ShownSteps();
    // Undoes StepsFromPreview. Rows A(0,0), A(1,0) and A(0,1), all with duplicate 0, become one
    // button with both boxes ticked; a following A with duplicate 1 starts a second button, which
    // is why the index is compared too.
    for (int i = 0; i < shown.GetCount();) {
        const size_t at = static_cast<size_t>(i);
        int cad = 0;
        int qud = 0;
        int k = i;
        // Consecutive rows of one tool, module and duplicate index make one step.
        while (k < shown.GetCount() && shown.ids[static_cast<size_t>(k)] == shown.ids[at] &&
               shown.modules[static_cast<size_t>(k)] == shown.modules[at] &&
               shown.dupIndex[static_cast<size_t>(k)] == shown.dupIndex[at]) {
            cad = cad != 0 || shown.cad[static_cast<size_t>(k)] == 1 ? 1 : 0;
            qud = qud != 0 || shown.quad[static_cast<size_t>(k)] == 1 ? 1 : 0;
            ++k;
        }
        InsertPreviewButton(-1, shown.modules[at], shown.ids[at], cad, qud);
        i = k;
    }
    // The layout comes once, after the last insertion, since InsertPreviewButton doesn't place
    // anything itself.
    LayoutPreview();
    CheckDlgButton(kAllCAD, BST_UNCHECKED);
    CheckDlgButton(kAllQUD, BST_UNCHECKED);
}

// Copies the state of the "All" box to the step boxes; workflow steps have none and are passed
// over. Only the windows change here, and StepsFromPreview is what turns ticks into rows.
void CVDlgMammoHPSeqConfig::OnAllCAD()
{
    const int state = IsDlgButtonChecked(kAllCAD);
    for (Boxes& b : m_boxes)
        if (b.cad != nullptr && b.cad->GetSafeHwnd() != nullptr)
            b.cad->SetCheck(state);
}

void CVDlgMammoHPSeqConfig::OnAllQUD()
{
    const int state = IsDlgButtonChecked(kAllQUD);
    for (Boxes& b : m_boxes)
        if (b.qud != nullptr && b.qud->GetSafeHwnd() != nullptr)
            b.qud->SetCheck(state);
}

// Takes screen coordinates and ignores a drop outside the strip. The answer is 0 on every path, so
// the caller can't tell from it whether a step was added.
int CVDlgMammoHPSeqConfig::DropButton(int x, int y, HINSTANCE module, UINT toolId)
{
    if (m_preview == nullptr || m_preview->GetSafeHwnd() == nullptr)
        return 0;
    CRect strip;
    m_preview->GetWindowRect(&strip);
    if (!strip.PtInRect(CPoint(x, y)))
        return 0;
    const int count = m_preview->GetButtonCount();
    // The strip holds one workflow tool at most, at its end. Dropping the one already there
    // changes nothing; dropping another replaces it.
    if (IsWorkflowTool(toolId)) {
        for (int i = 0; i < count; ++i) {
            HINSTANCE m = nullptr;
            UINT t = 0;
            m_preview->GetButtonInfo(i, m, t);
            if (t == toolId)
                return 0;
        }
        // Runs backwards because a removal shifts the later buttons down, and a forward loop would
        // skip the one after it.
        for (int i = m_preview->GetButtonCount() - 1; i >= 0; --i) {
            HINSTANCE m = nullptr;
            UINT t = 0;
            m_preview->GetButtonInfo(i, m, t);
            if (IsWorkflowTool(t))
                RemovePreviewButton(i);
        }
        InsertPreviewButton(-1, module, toolId, 0, 0);
        LayoutPreview();
        return 0;
    }
    // A drop on a button inserts the new step before that button.
    int at = m_preview->HitTestButton(x, y);
    if (at < 0) {
        HINSTANCE m = nullptr;
        UINT last = 0;
        if (count > 0)
            m_preview->GetButtonInfo(count - 1, m, last);
        // Beside the buttons the step goes to the end, but before a closing workflow tool: with 4
        // buttons of which the last is one, the index is 3, otherwise 4.
        at = count > 0 && IsWorkflowTool(last) ? count - 1 : count;
    }
    InsertPreviewButton(at, module, toolId, 0, 0);
    LayoutPreview();
    // The whole list is derived anew, because a step inserted before its twin changes the
    // duplicate index of that twin.
    ShownStepsRef() = StepsFromPreview();
    return 0;
}

void CVDlgMammoHPSeqConfig::TrashStep(int button)
{
    if (m_preview == nullptr || button < 0 || button >= m_preview->GetButtonCount())
        return;
    HINSTANCE module = nullptr;
    UINT tool = 0;
    m_preview->GetButtonInfo(button, module, tool);
    _MAMMO_HPSEQ_ITEMS& shown = ShownStepsRef();
    _MAMMO_HPSEQ_ITEMS kept;
    for (int i = 0; i < shown.GetCount(); ++i) {
        const size_t k = static_cast<size_t>(i);
        if (shown.ids[k] == tool && shown.modules[k] == module)
            continue;
        kept.ids.push_back(shown.ids[k]);
        kept.modules.push_back(shown.modules[k]);
        kept.cad.push_back(shown.cad[k]);
        kept.quad.push_back(shown.quad[k]);
        kept.quadrantCodes.push_back(shown.quadrantCodes[k]);
        kept.dupIndex.push_back(shown.dupIndex[k]);
        // The name column may be shorter than the others; an empty text fills the gap, so that the
        // columns of the copy stay equally long.
        kept.moduleNames.push_back(k < shown.moduleNames.size() ? shown.moduleNames[k] : CString());
    }
    shown = kept;
    RemovePreviewButton(button);
    LayoutPreview();
}

// Follows a drag through the messages before they reach the child windows, so a press on a preview
// button and a release over the trash are both seen here. The press records the step, the first
// move begins the drag, and release or Escape ends it.
BOOL CVDlgMammoHPSeqConfig::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr || m_preview == nullptr)
        return CEXDialog::PreTranslateMessage(msg);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    switch (msg->message) {
    case WM_LBUTTONDOWN:
        // Clears what a drag whose release never arrived may have left behind.
        ClearDragState();
        if (m_mode != kViewing) {
            m_dragIndex = m_preview->HitTestButton(cursor.x, cursor.y);
            m_dragPending = m_dragIndex >= 0 ? 1 : 0;
            if (m_dragIndex >= 0)
                MakeDragPicture(m_dragIndex);
        }
        break;
    case WM_MOUSEMOVE:
        if (m_dragPending != 0 && m_dragIndex >= 0) {
            // The notification goes out at the first move only. m_dragBegan is set whether or not
            // a picture appeared, so a step without a picture can still be dragged.
            if (m_dragBegan == 0) {
                NMHDR begin{GetSafeHwnd(), kDragSource, LVN_BEGINDRAG};
                SendMessage(WM_NOTIFY, kDragSource, reinterpret_cast<LPARAM>(&begin));
            }
            if (m_dragShown)
                ImageList_DragMove(cursor.x, cursor.y);
            m_dragBegan = 1;
        }
        break;
    case WM_KEYDOWN:
        // Escape gives the drag up and leaves the dialog open.
        if (msg->wParam == VK_ESCAPE && m_dragBegan != 0) {
            ClearDragState();
            return TRUE;
        }
        break;
    case WM_LBUTTONUP: {
        // Both values are saved before ClearDragState resets them. A press without a move leaves
        // m_dragBegan at 0, so a plain click on a step doesn't count as a drop.
        const bool dropped = m_dragBegan != 0 && m_dragIndex >= 0;
        const int index = m_dragIndex;
        ClearDragState();
        CRect trash;
        if (CWnd* group = GetDlgItem(kTrash))
            group->GetWindowRect(&trash);
        if (dropped && trash.PtInRect(cursor)) {
            TrashStep(index);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return CEXDialog::PreTranslateMessage(msg);
}

// The toolbox page's preview: its groups laid out in rows inside the preview box, tools dropped
// onto them from the tool tabs within the limits of a group and of a preset, buttons and groups
// dragged onto the trash box.
#include "viewer/options/VToolbarConfigPage.h"

#include "Wendril/RImage.h"
#include "Ylvane/XButtonBmp.h"
#include "Ylvane/XButtonTheme.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/config/ButtonInfo.h"
#include "api/config/ToolboxItem.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxData.h"
#include "api/host/ObjectIds.h"
#include "ui/Bitmap.h"
#include "ui/BitmapDC.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/ToolboxResources.h"
#include "viewer/toolbox/VToolbox.h"

#include <algorithm>

namespace toolbar_config_preview {

// With two buttons to a line a simple preset holds at most 60, and with four to a line an advanced
// one at most 56. Part-filled lines count whole, so several groups may reach the limit with fewer.
constexpr int kSimpleLines = 30;
constexpr int kAdvancedLines = 14;
constexpr UINT kTooManyLines = 1081;
constexpr UINT kDeleteGroup = 1189;
constexpr int kOkCancel = 0;
constexpr int kOkOnly = 2;

int PerLine(int kind)
{
    return kind == 2 ? 4 : 2;
}

// Gives the bare file name a toolbox item stores, which AddGroup later turns back into a module.
// "tools/bin/a.dll" gives "a.dll", and a name without a slash is kept whole. A tool unknown to the
// registry gives an empty string.
CString ModuleFileOf(HINSTANCE module, UINT toolId)
{
    auto* registry = static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
    _BUTTON_INFO* info = registry != nullptr ? registry->GetBtnInfo(module, toolId) : nullptr;
    if (info == nullptr)
        return CString();
    CString file = info->moduleFileName;
    // With one kind of slash left, a single search finds the last separator.
    file.Replace(L"\\", L"/");
    const int slash = file.ReverseFind(L'/');
    return slash >= 0 ? file.Mid(slash + 1) : file;
}

// A missing window gives an empty rectangle, which contains no point, so hit tests against it just
// miss.
CRect ScreenRectOf(const CWnd* window)
{
    CRect rect;
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->GetWindowRect(&rect);
    return rect;
}

// A picture drawn whole at the element's cell size, centred in the destination: one bitmap
// per zoom band stands for every state.
class ScaledPicture : public CRImage {
public:
    // The state arguments are ignored, as one bitmap serves them all. Returns 0 without drawing
    // when there is no DC or the bitmap does not load.
    int Draw(CDC* dc, CRect dest, int, int) override
    {
        CBitmap bitmap;
        if (dc == nullptr || !LoadElementBitmap(bitmap))
            return 0;
        BITMAP shape{};
        bitmap.GetBitmap(&shape);
        // Centred on the destination: a cell 48 wide in a destination from 0 to 100 runs from 26
        // to 74.
        const CRect target(CPoint(dest.CenterPoint().x - m_cell.cx / 2, dest.CenterPoint().y - m_cell.cy / 2), m_cell);
        CBitmapDC memory(*dc, bitmap);
        // Stretches the whole bitmap to the cell and leaves out pixels of the mask colour, so the
        // button's background shows through.
        dc->TransparentBlt(target.left, target.top, target.Width(), target.Height(), &memory.dc(), 0, 0, shape.bmWidth,
                           shape.bmHeight, m_maskColor);
        return 1;
    }
};

} // namespace toolbar_config_preview

bool CVToolbarConfigPage::TooManyLines(const std::vector<int>& buttonCounts, int kind, bool addingGroup)
{
    using namespace toolbar_config_preview;
    const int perLine = PerLine(kind);
    int lines = addingGroup ? 1 : 0;
    // Rounds each group up to whole lines: groups of 5 and 4 buttons take 3 + 2 = 5 lines in a
    // simple preset and 2 + 1 = 3 in an advanced one. An existing group without buttons takes
    // none.
    for (int count : buttonCounts)
        lines += (count + perLine - 1) / perLine;
    return lines > (kind == 2 ? kAdvancedLines : kSimpleLines);
}

// Null asks about a group yet to be added. Otherwise the pointer itself is not used: the counts
// come from the group windows, so a button just dropped is already included.
bool CVToolbarConfigPage::IsTooManyLines(const CVToolbox* group) const
{
    std::vector<int> counts;
    for (const auto& each : m_groups)
        counts.push_back(each->GetButtonCount());
    return TooManyLines(counts, m_kind, group == nullptr);
}

// Destroys the windows before their objects and empties the three parallel lists together. The
// drag is reset because its indices would refer to groups that are gone.
void CVToolbarConfigPage::ClearPreview()
{
    for (auto& group : m_groups)
        if (group->GetSafeHwnd() != nullptr)
            group->DestroyWindow();
    for (auto& handle : m_handles)
        if (handle->GetSafeHwnd() != nullptr)
            handle->DestroyWindow();
    m_groups.clear();
    m_handles.clear();
    m_toolboxes.clear();
    ResetDrag();
}

// Builds the group's window, its data and its handle, and adds them to the lists at the end, so a
// window that cannot be created leaves the lists equally long.
bool CVToolbarConfigPage::AddGroup(const CVToolboxData& data, UINT handleBitmap)
{
    const UINT id = kFirstGroup + static_cast<UINT>(m_groups.size());
    auto group = std::make_unique<CVToolbox>(m_kind, 1, m_sizePercent, 0);
    if (!group->CreateEx(0, AfxRegisterWndClass(0), data.GetCaption(), WS_CHILD | WS_VISIBLE, CRect(), this, id))
        return false;
    // A copy, because callers pass toolboxes that live no longer than their own call.
    auto copy = std::make_unique<CVToolboxData>();
    copy->SetCaption(data.GetCaption());
    copy->SetColCount(data.GetColCount());
    // Buttons and items are added in the same order, so a button's index is also its item's index.
    // DropTool and TrashButton depend on that.
    for (int i = 0; i < data.GetToolboxItemCount(); ++i)
        if (const _TOOLBOXITEM* item = data.GetToolboxItem(i)) {
            // A tool without button information keeps its place in the toolbox.
            group->AddButton(toolbox::ModuleOfToolFile(item->module), item->id);
            copy->AddToolboxItem(*item, copy->GetToolboxItemCount());
        }
    // Every handle takes its bitmap's id as control id; the picture's states lie stacked.
    auto handle = std::make_unique<CXButtonBmp>(-1);
    handle->Create(L"Tool box", WS_CHILD | WS_VISIBLE | BS_ICON | BS_VCENTER, CRect(), this, handleBitmap);
    const int side = toolbox::Scaled(40, m_sizePercent);
    handle->SetImgOrder(CXButtonBmp::IMG_STACKED);
    handle->LoadBitmaps(toolbox::ViewerResources(), handleBitmap, CSize(side, side), RGB(255, 0, 255), 0xFFFF);
    auto theme = std::make_unique<CXButtonTheme>();
    theme->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    handle->SetTheme(theme.release()); // the button takes its theme
    // A group without a caption, such as one OnAddGroup makes, gets no tip.
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr && !data.GetCaption().IsEmpty())
        m_tooltip->AddTool(handle.get(), data.GetCaption());
    m_groups.push_back(std::move(group));
    m_toolboxes.push_back(std::move(copy));
    m_handles.push_back(std::move(handle));
    return true;
}

// Places the groups from left to right, each below its handle, and starts a new row where one
// would cross the right edge.
void CVToolbarConfigPage::LayoutPreview(int redraw)
{
    if (m_previewBox.GetSafeHwnd() == nullptr)
        return;
    CRect area;
    m_previewBox.GetWindowRect(&area);
    ScreenToClient(&area);
    const int side = toolbox::Scaled(40, m_sizePercent);
    const int unit = toolbox::Scaled(2, m_sizePercent);
    // With a unit of 2 the first handle sits 6 right of and 20 below the box's corner, clear of
    // the frame and its caption. A group 80 wide then moves the next one 82 to the right.
    int x = area.left + 3 * unit;
    int y = area.top + 10 * unit;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        CVToolbox& group = *m_groups[i];
        CSize size = group.CalcGroupSize(m_sizePercent, -1, 0);
        // At least 40 wide, so a group with few or no buttons remains a target for drops. The
        // explicit LONG is needed because the two arguments differ in type.
        size.cx = std::max<LONG>(size.cx, 40);
        if (x + size.cx + unit > area.right) {
            x = area.left + 3 * unit;
            y += 3 * unit + side + size.cy;
        }
        m_handles[i]->MoveWindow(x, y, side, side, TRUE);
        const CRect target(x, y + 2 * unit + side, x + size.cx, y + 2 * unit + side + size.cy);
        CRect now;
        group.GetWindowRect(&now);
        ScreenToClient(&now);
        // Moving a window to the place it already has sends no size message, so its buttons would
        // not be arranged anew; the layout is then called directly.
        if (now == target)
            group.RecalcLayout();
        else
            group.MoveWindow(target.left, target.top, target.Width(), target.Height(), TRUE);
        group.RedrawWindow();
        x += size.cx + unit;
    }
    // Zero is the value that repaints the area as well. Callers that removed groups pass it, since
    // the groups that remain do not cover what the others left behind.
    if (redraw == 0)
        InvalidateRect(&area, TRUE);
}

// Points are in screen coordinates. A drop outside the preview box or between groups changes
// nothing and still answers kDropDone.
int CVToolbarConfigPage::DropTool(int x, int y, HINSTANCE module, UINT toolId)
{
    const CPoint point(x, y);
    if (!toolbar_config_preview::ScreenRectOf(&m_previewBox).PtInRect(point))
        return kDropDone;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        CVToolbox& group = *m_groups[i];
        if (!toolbar_config_preview::ScreenRectOf(&group).PtInRect(point))
            continue;
        CVToolboxData& data = *m_toolboxes[i];
        // Checked before anything changes: the 36th tool is taken, the next one refused.
        if (data.GetToolboxItemCount() >= kMaxTools)
            return kDropGroupFull;
        _TOOLBOXITEM item;
        item.id = toolId;
        item.module = toolbar_config_preview::ModuleFileOf(module, toolId);
        const int hit = group.HitTestButton(x, y);
        // A drop on a button takes its place and pushes it back; elsewhere in the group the tool
        // is appended. In a group of five, a hit on button 2 inserts at 2, a miss at 5.
        const int at = hit >= 0 ? hit : data.GetToolboxItemCount();
        item.index = at;
        // The data goes first, so when it refuses the item the window is still untouched and both
        // stay in step.
        if (data.AddToolboxItem(item, at) == 0)
            return kDropDone;
        if (hit >= 0)
            group.InsertButton(at, module, toolId);
        else
            group.AddButton(module, toolId);
        // Tested after the insertion, because the count is read from the windows, and undone if it
        // fails. In a simple preset of 30 lines a group of three can take a fourth button on its
        // half-filled line, but a group of four cannot take a fifth.
        if (IsTooManyLines(&group)) {
            data.DeleteToolboxItem(at);
            if (at < group.GetButtonCount())
                group.RemoveButton(at);
            group.RecalcLayout();
            return kDropTooManyLines;
        }
        LayoutPreview(1);
        return kDropDone;
    }
    return kDropDone;
}

void CVToolbarConfigPage::OnAddGroup()
{
    if (m_editState == kViewing)
        return;
    if (IsTooManyLines(nullptr)) {
        CXMsgBox box(CVViewerMLSupport::GetString(toolbar_config_preview::kTooManyLines),
                     toolbar_config_preview::kOkOnly, this);
        box.DoModal();
        return;
    }
    const UINT handle = m_sizePercent <= 100 ? 6063 : m_sizePercent < 160 ? 6314 : 6063;
    // The new group starts without caption or tools, and DropTool fills it.
    CVToolboxData empty;
    if (AddGroup(empty, handle))
        LayoutPreview(1);
}

// Turns an index that runs over all groups into a group and a button by subtracting each group's
// count. With counts 3, 0 and 4, index 5 becomes 2 and ends as group 2, button 2. A negative index
// answers false although the outputs are written, so callers must heed the result.
bool CVToolbarConfigPage::LocateButton(int index, int& group, int& button) const
{
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const int count = m_groups[g]->GetButtonCount();
        if (index < count) {
            group = static_cast<int>(g);
            button = index;
            return index >= 0;
        }
        index -= count;
    }
    return false;
}

void CVToolbarConfigPage::TrashGroup(int index)
{
    if (index < 0 || index >= GetGroupCount())
        return;
    CXMsgBox box(CVViewerMLSupport::GetString(toolbar_config_preview::kDeleteGroup), toolbar_config_preview::kOkCancel,
                 this);
    if (box.DoModal() != IDOK) {
        // The release that ended the drag is not passed on to the handle, so its pressed look has
        // to be taken back here.
        m_handles[static_cast<size_t>(index)]->SetState(FALSE);
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(index);
    m_groups[static_cast<size_t>(index)]->DestroyWindow();
    m_handles[static_cast<size_t>(index)]->DestroyWindow();
    // The same position leaves all three lists, or later indices would pair a group with another's
    // data.
    m_groups.erase(m_groups.begin() + at);
    m_handles.erase(m_handles.begin() + at);
    m_toolboxes.erase(m_toolboxes.begin() + at);
    LayoutPreview(0);
}

void CVToolbarConfigPage::TrashButton(int index)
{
    int g = -1;
    int b = -1;
    if (!LocateButton(index, g, b))
        return;
    const auto at = static_cast<size_t>(g);
    m_groups[at]->RemoveButton(b);
    m_toolboxes[at]->DeleteToolboxItem(b);
    // A group that loses its last button goes too, without the question TrashGroup asks.
    if (m_toolboxes[at]->GetToolboxItemCount() == 0) {
        m_groups[at]->DestroyWindow();
        m_handles[at]->DestroyWindow();
        m_groups.erase(m_groups.begin() + g);
        m_handles.erase(m_handles.begin() + g);
        m_toolboxes.erase(m_toolboxes.begin() + g);
    }
    LayoutPreview(0);
}

// Leaves the drag picture alone; BeginDragAt replaces it and OnDestroy frees it.
void CVToolbarConfigPage::ResetDrag()
{
    m_dragging = 0;
    m_moved = 0;
    m_draggedButton = -1;
    m_draggedGroup = -1;
}

bool CVToolbarConfigPage::OverTrash(CPoint screen) const
{
    const CWnd* trash = GetDlgItem(kTrash);
    return toolbar_config_preview::ScreenRectOf(trash).PtInRect(screen) != FALSE;
}

// Notes what lies under a press: a handle is known by its window, a button by the cursor position.
// Nothing moves yet, as a press may turn out to be a mere click.
void CVToolbarConfigPage::BeginDragAt(HWND window, POINT cursor)
{
    ResetDrag();
    m_dragImage.DeleteImageList();
    const int side = toolbox::Scaled(40, m_sizePercent);
    for (size_t g = 0; g < m_handles.size(); ++g)
        if (m_handles[g]->GetSafeHwnd() == window) {
            m_draggedGroup = static_cast<int>(g);
            // The group's picture is the first (normal) one of its handle's strip.
            toolbox::MakeStripDragImage(m_dragImage, static_cast<HBITMAP>(m_handles[g]->GetStrip().GetSafeHandle()),
                                        side);
        }
    // Counts the buttons of the groups passed over, so that the result is the running index
    // LocateButton takes apart: button 1 of the second group, after a first group of three, is 4.
    int before = 0;
    for (size_t g = 0; m_draggedGroup < 0 && g < m_groups.size(); ++g) {
        const int hit = m_groups[g]->HitTestButton(cursor.x, cursor.y);
        if (hit >= 0) {
            m_draggedButton = before + hit;
            break;
        }
        before += m_groups[g]->GetButtonCount();
    }
    m_dragging = m_draggedGroup >= 0 || m_draggedButton >= 0 ? 1 : 0;
    if (m_draggedButton < 0)
        return;
    int g = -1;
    int b = -1;
    HINSTANCE module = nullptr;
    UINT toolId = 0;
    auto* registry = static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
    if (LocateButton(m_draggedButton, g, b))
        m_groups[static_cast<size_t>(g)]->GetButtonInfo(b, module, toolId);
    // Without button information there is no picture, yet the drag still works, since
    // HandleDragMessage tests for the picture separately.
    if (_BUTTON_INFO* info = registry != nullptr ? registry->GetBtnInfo(module, toolId) : nullptr)
        toolbox::MakeToolDragImage(m_dragImage, *info, m_sizePercent, side);
}

void CVToolbarConfigPage::LoadTrashImage()
{
    // At 100 percent this picks 6382 drawn at 48, at 130 percent 6383 also at 48, and from 160
    // percent 6384 at 64.
    const UINT bitmap = m_sizePercent < 120 ? 6382 : m_sizePercent < 160 ? 6383 : 6384;
    const int side = m_sizePercent < 160 ? 48 : 64;
    m_trashImage = std::make_unique<toolbar_config_preview::ScaledPicture>();
    m_trashImage->SetResource(toolbox::ViewerLibraryFileName(), bitmap, CSize(side, side), 0, 0, MASK_MODE_COLOR,
                              RGB(255, 0, 255));
    toolbox::ViewerResources();
    // The button gets a bare pointer while m_trashImage keeps ownership. Index 6 is the trash
    // box's place in the list BindControls walks.
    m_buttons[6].SetIcon(m_trashImage.get());
    m_buttons[6].SetArrange(CEXButton::ARRANGE_ICON_TOP);
}

// Follows a drag from press to release. It answers true just for a release over the trash box, so
// other messages still reach their controls.
bool CVToolbarConfigPage::HandleDragMessage(MSG* msg)
{
    // Read in screen coordinates, as the message's own position is relative to whichever window
    // received it.
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    switch (msg->message) {
    case WM_LBUTTONDOWN:
        BeginDragAt(msg->hwnd, cursor);
        return false;
    case WM_MOUSEMOVE:
        if (m_dragging == 0)
            return false;
        // The picture appears with the first move, held at its middle: a side of 40 puts the hot
        // spot at 20.
        if (m_moved == 0 && m_dragImage.GetSafeHandle() != nullptr) {
            const int hot = toolbox::Scaled(40, m_sizePercent) / 2;
            ImageList_BeginDrag(m_dragImage, 0, hot, hot);
            ImageList_DragEnter(::GetDesktopWindow(), cursor.x, cursor.y);
        }
        // Set even without a picture, so that a drag that could show none still counts as one on
        // release.
        m_moved = 1;
        ImageList_DragMove(cursor.x, cursor.y);
        ImageList_DragShowNolock(TRUE);
        return false;
    case WM_LBUTTONUP: {
        if (m_dragging == 0 || m_moved == 0) {
            ResetDrag();
            return false;
        }
        // The drag picture is taken down before TrashGroup can open its question box.
        if (m_dragImage.GetSafeHandle() != nullptr) {
            ImageList_DragLeave(::GetDesktopWindow());
            ImageList_EndDrag();
        }
        // Copied before ResetDrag clears them, so the drag is already over when the question box
        // starts handling messages. As a drag starts with a group or a button, no group means the
        // button index is valid.
        const int group = m_draggedGroup;
        const int button = m_draggedButton;
        ResetDrag();
        if (!OverTrash(CPoint(cursor)))
            return false;
        if (group >= 0)
            TrashGroup(group);
        else
            TrashButton(button);
        return true;
    }
    default:
        return false;
    }
}

BOOL CVToolbarConfigPage::PreTranslateMessage(MSG* msg)
{
    // The tool tip has to see mouse messages before they are dispatched, whatever the edit state.
    if (m_tooltip != nullptr && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->RelayEvent(msg);
    // While viewing, the preview cannot be changed, so no drag is followed.
    if (m_editState != kViewing && HandleDragMessage(msg))
        return TRUE;
    return CXPropertyPage::PreTranslateMessage(msg);
}

/*
 * Paints a scaled preview of one monitor's image boxes and turns mouse input on it into changes of
 * the shared CVHPUIParam model. Painting runs from OnPaint through BuildLayout, which turns the
 * model's percentages into pixels, to PaintBox and then PaintFrames. A press selects a box, a move
 * with the button held starts a drag, and the release can exchange view types inside one image
 * set; the parent CVHPDlg is then called to follow the selection. Model events come back through
 * Observer, which invalidates the window, so the window keeps no layout of its own.
 */
#include "viewer/protocol/VHPMonitorWnd.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/toolbox/VFUManager.h"

#include <algorithm>

namespace vhpmonitorwnd {

constexpr UINT kMissingUnitText = 1084;
constexpr COLORREF kSelectedText = RGB(209, 211, 231);
constexpr COLORREF kNormalText = RGB(171, 173, 185);
constexpr int kFrameBorder = 4;

// Per cent of an extent in pixels, rounded.
int FromPercent(int extent, int percent)
{
    // Adding 0.5 before the truncating cast rounds values from zero up to the nearest pixel: 50
    // per cent of 333 is 166.5, which becomes 167.
    return static_cast<int>(extent * percent / 100.0 + 0.5);
}

} // namespace vhpmonitorwnd

BEGIN_MESSAGE_MAP(CVHPMonitorWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CVHPMonitorWnd::CVHPMonitorWnd(int monitorNo) : m_nMonitorNo(monitorNo) {}

CVHPMonitorWnd::~CVHPMonitorWnd()
{
    // The window is destroyed here and not left to the base destructor, so that messages sent
    // during destruction still find this class's members.
    EndDragPicture();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CVHPMonitorWnd::CreatePreview(CWnd* parent, const RECT& rect, UINT id)
{
    // The window class has no background brush and OnEraseBkgnd reports the erase as done, so the
    // paint methods must fill the whole client area themselves.
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(rect), parent, id);
}

void CVHPMonitorWnd::EnableButtons(int enable)
{
    // Both sides are reduced to truth values: a call with 5 while the field holds 1 is no change
    // and causes no repaint.
    if ((enable != 0) == (m_bEnabled != 0))
        return;
    m_bEnabled = enable != 0 ? 1 : 0;
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
}

COLORREF CVHPMonitorWnd::GetColor(int part, int state)
{
    static const COLORREF colours[3][4] = {
        {RGB(69, 70, 89), RGB(200, 200, 200), RGB(90, 90, 90), RGB(150, 150, 150)},
        {RGB(46, 47, 60), RGB(0, 0, 0), RGB(115, 115, 115), RGB(60, 60, 60)},
        {RGB(108, 111, 133), RGB(108, 111, 133), RGB(135, 135, 135), RGB(135, 135, 135)},
    };
    if (part < 0 || part > 2 || state < 0 || state > 3)
        return RGB(0, 0, 0);
    return colours[part][state];
}

// Boxes come out in the model's reading order. PaintLayout compares positions in this vector with
// GetSelectedRectIndexOnMonitor, so the order must stay as the model gives it. Without a model the
// list is empty.
std::vector<CVHPMonitorWnd::DrawnBox> CVHPMonitorWnd::BuildLayout(const RECT& client) const
{
    std::vector<DrawnBox> boxes;
    if (m_pModel == nullptr)
        return boxes;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int count = m_pModel->CountImageBoxesOnMonitor(m_nMonitorNo);
    for (int i = 0; i < count; ++i) {
        const _HPUIIBINFO* box = m_pModel->GetImageBoxOnMonitor(m_nMonitorNo, i);
        if (box == nullptr)
            continue;
        using vhpmonitorwnd::FromPercent;
        RECT r;
        r.left = client.left + FromPercent(width, box->Rect.left);
        r.top = client.top + FromPercent(height, box->Rect.top);
        // An edge at 100 takes the client's own edge. Inner edges meet without a gap because a box
        // ending at 33 and its neighbour starting at 33 go through the same rounding.
        r.right = box->Rect.right == 100 ? client.right : client.left + FromPercent(width, box->Rect.right);
        r.bottom = box->Rect.bottom == 100 ? client.bottom : client.top + FromPercent(height, box->Rect.bottom);
        // Rows and columns are raised to at least 1 because PaintBox divides by them. The image
        // set's index goes along so that PaintFrames can group the boxes.
        boxes.push_back({box->ViewType, r, m_pModel->FindVirtualMonitorOfRect(m_nMonitorNo, box->Rect),
                         std::max(1, box->ImageRows), std::max(1, box->ImageColumns)});
    }
    return boxes;
}

CString CVHPMonitorWnd::BoxLabel(const CString& viewType)
{
    if (viewType.IsEmpty())
        return L"Empty";
    // A unit is present when its library was loaded: the manager answers every other name too
    // (as "Undefined"), so its name lookup cannot tell.
    if (viewType == L"Empty" || CVFUManager::Instance().GetFUEntity(viewType).module != nullptr)
        return viewType;
    CString label;
    label.Format(L"%s(%s)", CVViewerMLSupport::GetString(vhpmonitorwnd::kMissingUnitText).GetString(),
                 viewType.GetString());
    return label;
}

void CVHPMonitorWnd::PaintBox(CDC& dc, const DrawnBox& box, bool selected, int state) const
{
    CRect area(box.rect);
    area.DeflateRect(2, 2);
    const bool disabled = state == 2;
    // Selection overrides the incoming state: a selected box uses colour column 1, or 3 while
    // disabled, and the others keep 0 or 2.
    const int fillState = selected ? (disabled ? 3 : 1) : state;
    dc.FillSolidRect(&area, GetColor(1, fillState));
    CPen grid(PS_DOT, 1, GetColor(0, fillState));
    CPen* old = dc.SelectObject(&grid);
    for (int r = 1; r < box.rows; ++r) {
        // Integer division leaves the remainder to the last row: an area 100 high with 3 rows gets
        // lines at 33 and 66, and the last row is 34 high. Columns work the same way.
        const int y = area.top + r * (area.Height() / box.rows);
        dc.MoveTo(area.left, y);
        dc.LineTo(area.right, y);
    }
    for (int c = 1; c < box.columns; ++c) {
        const int x = area.left + c * (area.Width() / box.columns);
        dc.MoveTo(x, area.top);
        dc.LineTo(x, area.bottom);
    }
    // The old pen goes back before grid is destroyed, since a pen must not be deleted while it is
    // selected.
    dc.SelectObject(old);
    const CString label = BoxLabel(box.viewType);
    const CSize size = dc.GetTextExtent(label);
    CRect text(0, 0, size.cx, size.cy);
    // A label wider than its box wraps over three lines.
    if (area.Width() < size.cx)
        text = CRect(0, 0, std::max(0, area.Width() - 10), 3 * size.cy);
    // The +10 and -5 cancel out, so the text is centred: a wrapped label in an area 80 wide is 70
    // wide and starts 5 pixels in.
    text.OffsetRect(area.left + (area.Width() - text.Width() + 10) / 2 - 5,
                    area.top + (area.Height() - text.Height()) / 2);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(selected ? vhpmonitorwnd::kSelectedText : vhpmonitorwnd::kNormalText);
    dc.DrawText(label, &text, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
}

void CVHPMonitorWnd::PaintFrames(CDC& dc, const std::vector<DrawnBox>& boxes) const
{
    const int selectedSet = m_pModel != nullptr ? m_pModel->GetSelectedVirtualMonitorIndex() : -1;
    // An image set gets one frame around the union of its boxes. The first box of a set draws it,
    // and this list makes the set's other boxes pass without drawing it again.
    std::vector<int> done;
    for (const DrawnBox& first : boxes) {
        if (std::find(done.begin(), done.end(), first.virtualMonitor) != done.end())
            continue;
        done.push_back(first.virtualMonitor);
        CRect frame(first.rect);
        for (const DrawnBox& box : boxes)
            if (box.virtualMonitor == first.virtualMonitor)
                frame.UnionRect(&frame, &box.rect);
        const int state = m_bEnabled != 0 ? 0 : 2;
        const bool selected = first.virtualMonitor == selectedSet;
        const COLORREF colour = GetColor(0, selected ? (m_bEnabled != 0 ? 1 : 3) : state);
        const int b = vhpmonitorwnd::kFrameBorder;
        dc.FillSolidRect(frame.left, frame.top, frame.Width(), b, colour);
        dc.FillSolidRect(frame.left, frame.bottom - b, frame.Width(), b, colour);
        dc.FillSolidRect(frame.left, frame.top, b, frame.Height(), colour);
        dc.FillSolidRect(frame.right - b, frame.top, b, frame.Height(), colour);
    }
}

void CVHPMonitorWnd::PaintWorklist(CDC& dc, const CRect& client) const
{
    const int state = m_bEnabled != 0 ? 0 : 2;
    dc.FillSolidRect(&client, GetColor(1, state));
    const int b = vhpmonitorwnd::kFrameBorder;
    const COLORREF border = GetColor(0, state);
    dc.FillSolidRect(client.left, client.top, client.Width(), b, border);
    dc.FillSolidRect(client.left, client.bottom - b, client.Width(), b, border);
    dc.FillSolidRect(client.left, client.top, b, client.Height(), border);
    dc.FillSolidRect(client.right - b, client.top, b, client.Height(), border);
    CRect text(client);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(vhpmonitorwnd::kNormalText);
    dc.DrawText(L"Worklist", &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CVHPMonitorWnd::OnPaint()
{
    // Constructing the paint DC validates the update region; without it Windows would keep sending
    // WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The model stores -1 when there is no worklist monitor, so the test for at least 0 keeps a
    // window numbered -1 from matching it.
    if (m_pModel != nullptr && m_nMonitorNo >= 0 && m_pModel->GetWorklistMonitor() == m_nMonitorNo) {
        PaintWorklist(dc, client);
        return;
    }
    PaintLayout(dc, client);
}

void CVHPMonitorWnd::PaintLayout(CDC& dc, const CRect& client) const
{
    const int state = m_bEnabled != 0 ? 0 : 2;
    dc.FillSolidRect(&client, GetColor(2, state));
    const std::vector<DrawnBox> boxes = BuildLayout(client);
    const int selected = m_pModel != nullptr ? m_pModel->GetSelectedRectIndexOnMonitor(m_nMonitorNo) : -1;
    for (size_t i = 0; i < boxes.size(); ++i)
        PaintBox(dc, boxes[i], static_cast<int>(i) == selected, state);
    // Frames come last because their bars overlap the edges that PaintBox has filled.
    PaintFrames(dc, boxes);
}

void CVHPMonitorWnd::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    // Only the editor is served here; another owner (the default-layout page) takes the
    // click before it is dispatched.
    auto* dialog = dynamic_cast<CVHPDlg*>(GetParent());
    if (dialog == nullptr || m_pModel == nullptr || m_bEnabled == 0)
        return;
    CRect client;
    GetClientRect(&client);
    // The model converts the pixel position to per cent itself, and a click that hits no box
    // clears the selection. The flag set next lets OnMouseMove start a drag.
    m_pModel->SelectImageBoxAt(m_nMonitorNo, client, point);
    m_bButtonDown = 1;
    // The preview's ids meet a combo box's in the dialog, so the dialog is called, not told.
    dialog->OnPreviewSelection();
}

// The view type's text on white, its top-left corner at the pointer, over every window until
// the drop.
bool CVHPMonitorWnd::BeginDragPicture(const CString& viewType, CPoint screen)
{
    EndDragPicture();
    CDC desktop;
    // This DC is borrowed from GetDC, so it is detached again for ReleaseDC; left attached, it
    // would be deleted by the CDC destructor instead.
    desktop.Attach(::GetDC(nullptr));
    CDC target;
    target.CreateCompatibleDC(&desktop);
    const CSize size = target.GetTextExtent(viewType);
    CBitmap picture;
    const bool made = size.cx > 0 && size.cy > 0 && picture.CreateCompatibleBitmap(&desktop, size.cx, size.cy) != FALSE;
    if (made) {
        // The inner scope must end before Add is called, because a bitmap still selected into a DC
        // cannot be added to an image list.
        const CSelectedObject scope(target.GetSafeHdc(), picture.GetSafeHandle());
        target.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
        target.SetBkMode(TRANSPARENT);
        target.SetTextColor(RGB(0, 0, 0));
        target.TextOut(0, 0, viewType);
    }
    ::ReleaseDC(nullptr, desktop.Detach());
    if (!made || m_dragImage.Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK, 0, 1) == FALSE)
        return false;
    if (m_dragImage.Add(&picture, RGB(0, 255, 0)) < 0) {
        m_dragImage.DeleteImageList();
        return false;
    }
    m_dragImage.SetBkColor(RGB(255, 255, 255));
    ImageList_BeginDrag(m_dragImage, 0, 0, 0);
    // Entering on the desktop window makes drag positions screen coordinates, which is why
    // OnMouseMove converts its point first.
    ImageList_DragEnter(::GetDesktopWindow(), screen.x, screen.y);
    return true;
}

void CVHPMonitorWnd::EndDragPicture()
{
    if (m_dragImage.GetSafeHandle() == nullptr)
        return;
    ImageList_DragLeave(::GetDesktopWindow());
    ImageList_EndDrag();
    m_dragImage.DeleteImageList();
}

void CVHPMonitorWnd::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_bDragging != 0) {
        if (m_dragImage.GetSafeHandle() != nullptr) {
            ImageList_DragMove(screen.x, screen.y);
            ImageList_DragShowNolock(TRUE);
        }
        return;
    }
    if (m_bButtonDown == 0 || m_bEnabled == 0 || m_pModel == nullptr || dynamic_cast<CVHPDlg*>(GetParent()) == nullptr)
        return;
    const _HPUIVMINFO* record = m_pModel->GetSelectedVirtualMonitor();
    const _HPUIIBINFO* box = m_pModel->GetSelectedImageBox();
    // Only a display set with a view type moves, and only within an image set of several.
    if (record == nullptr || record->Boxes.size() < 2 || box == nullptr || box->ViewType.IsEmpty())
        return;
    // The result is not used: if the picture cannot be made, the drag goes on without one.
    BeginDragPicture(box->ViewType, screen);
    m_bDragging = 1;
    // With the capture set, the moves and the release reach this window even when the pointer has
    // left it.
    SetCapture();
}

void CVHPMonitorWnd::OnLButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    m_bButtonDown = 0;
    if (m_bDragging == 0)
        return;
    m_bDragging = 0;
    EndDragPicture();
    ReleaseCapture();
    auto* dialog = dynamic_cast<CVHPDlg*>(GetParent());
    const _HPUIIBINFO* source = m_pModel != nullptr ? m_pModel->GetSelectedImageBox() : nullptr;
    if (dialog == nullptr || source == nullptr)
        return;
    // The view type, the set's index and the box pointer are noted now, because the calls below
    // move the selection to the drop point.
    const CString dragged = source->ViewType;
    const int fromSet = m_pModel->GetSelectedVirtualMonitorIndex();
    const _HPUIIBINFO* before = source;
    CRect client;
    GetClientRect(&client);
    if (m_pModel->GetMode() == 1) {
        m_pModel->AddVirtualMonitorAt(source->Monitor, client, point);
    } else {
        m_pModel->SetMode(0);
        m_pModel->SelectImageBoxAt(source->Monitor, client, point);
    }
    const _HPUIIBINFO* target = m_pModel->GetSelectedImageBox();
    // A drop on another image set's box changes only the selection.
    if (target != nullptr && target != before && m_pModel->GetSelectedVirtualMonitorIndex() == fromSet) {
        // The selection is now the target. An empty target cannot be named by its view type, so
        // the swap works from the selected box; otherwise the two types name the pair. Equal
        // types, ignoring case, leave nothing to exchange.
        if (target->ViewType.IsEmpty())
            m_pModel->SwapSelectedImageBox(dragged);
        else if (target->ViewType.CompareNoCase(dragged) != 0)
            m_pModel->SwapImageBoxesByViewType(dragged, target->ViewType);
    }
    dialog->OnPreviewSelection();
    Invalidate();
}

void CVHPMonitorWnd::OnRButtonDown(UINT flags, CPoint point)
{
    // A right click selects the box under it as a left click does, so the menu acts on it.
    OnLButtonDown(flags, point);
    m_rButtonPoint = point;
}

void CVHPMonitorWnd::OnRButtonUp(UINT flags, CPoint point)
{
    (void)flags;
    const bool samePoint = point == m_rButtonPoint;
    // Cleared so that a later release without a press on this window does not match the old point
    // and open the menu.
    m_rButtonPoint = CPoint(-1, -1);
    if (auto* dialog = dynamic_cast<CVHPDlg*>(GetParent()); dialog != nullptr && samePoint)
        dialog->ProcessContextMenu();
}

void CVHPMonitorWnd::AssignViewType(const CString& chosen)
{
    _HPUIVMINFO* record = m_pModel != nullptr ? m_pModel->GetSelectedVirtualMonitor() : nullptr;
    _HPUIIBINFO* box = m_pModel != nullptr ? m_pModel->GetSelectedImageBox() : nullptr;
    if (record == nullptr || box == nullptr)
        return;
    // The selected box is left out of the search, so choosing the type it already has just assigns
    // it again.
    const bool shown = std::any_of(record->Boxes.begin(), record->Boxes.end(), [&](const auto& other) {
        return other != nullptr && other.get() != box && other->ViewType.CompareNoCase(chosen) == 0;
    });
    if (shown) {
        m_pModel->SwapSelectedImageBox(chosen);
    } else {
        box->ViewType = chosen;
        // The properties are emptied with the change, so those of the former view type do not
        // carry over.
        box->FUProperty = _HPUIIBINFO::EmptyProperty();
    }
    m_pModel->Notify(CVHPUIParam::kViewTypeChanged);
    Invalidate();
}

void CVHPMonitorWnd::ReplaceViewType(const CString& current, const CString& chosen)
{
    _HPUIVMINFO* record = m_pModel != nullptr ? m_pModel->GetSelectedVirtualMonitor() : nullptr;
    if (record == nullptr)
        return;
    const auto has = [record](const CString& type) {
        return std::any_of(record->Boxes.begin(), record->Boxes.end(),
                           [&](const auto& b) { return b != nullptr && b->ViewType.CompareNoCase(type) == 0; });
    };
    // A swap needs both types in the image set. With boxes A and B, replacing A by B exchanges
    // them, while replacing A by an absent C overwrites the selected box.
    if (has(current) && has(chosen)) {
        m_pModel->SwapImageBoxesByViewType(current, chosen);
    } else if (_HPUIIBINFO* box = m_pModel->GetSelectedImageBox()) {
        box->ViewType = chosen;
        box->FUProperty = _HPUIIBINFO::EmptyProperty();
    }
    m_pModel->Notify(CVHPUIParam::kViewTypeChanged);
    Invalidate();
}

int CVHPMonitorWnd::Observer::Update(CVSubject* subject, std::uint64_t packedId)
{
    (void)subject;
    // An event with anything in its upper 32 bits is ignored, as is one that arrives while there
    // is no window to invalidate.
    if ((packedId >> 32) != 0 || m_owner.GetSafeHwnd() == nullptr)
        return 0;
    switch (static_cast<int>(packedId)) {
    case CVHPUIParam::kLayoutChanged:
    case CVHPUIParam::kVirtualMonitorMoved:
    case CVHPUIParam::kImageBoxSelected:
    case CVHPUIParam::kViewTypeChanged:
    case CVHPUIParam::kCouplingChanged:
    case CVHPUIParam::kWorklistChanged:
    case CVHPUIParam::kCellLayoutChanged:
        // kSelectionChanging is not among these cases: it is sent before the selection moves, and
        // kImageBoxSelected follows once there is something new to paint.
        m_owner.Invalidate(FALSE);
        break;
    default:
        break;
    }
    return 0;
}

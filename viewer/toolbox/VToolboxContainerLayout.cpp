// The toolbox window's geometry: the rectangle it takes from its frame and the places of its
// children for a vertical (left or right) or horizontal (top or bottom) toolbox. The advanced
// type uses the simple type's layouts with four tools per line.
#include "viewer/toolbox/VToolboxContainer.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Ylvane/XButtonBmp.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVLayoutManager.h"
#include "ui/WinMessages.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/VWndMammoHPSeq.h"
#include "viewer/module/VWndPatienInfo.h"
#include "viewer/toolbox/VToolbox.h"
#include "viewer/toolbox/VToolboxMore.h"
#include "viewer/toolbox/VToolsInfoWnd.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>
#include <vector>

// The zoom as the layouts use it: z the ratio, u its truncation.
struct CVToolboxContainer::Geometry {
    // z must stay declared before u, because u is computed from it. At 150 percent z is 1.5 and u
    // is 1; at 200 percent both are 2. Below 100 percent u is 0, and the gaps measured in u
    // disappear.
    explicit Geometry(int percent) : z(static_cast<float>(percent) / 100.0f), u(static_cast<int>(z)) {}
    int I(float value) const { return static_cast<int>(value); }
    float z;
    int u;
};

namespace vtoolboxcontainerlayout {

// Windows that don't exist are skipped, and negative sizes become 0, so the layouts can compute
// with rooms that turn out too small.
void Place(CWnd* window, int x, int y, int width, int height)
{
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->MoveWindow(x, y, std::max(0, width), std::max(0, height), TRUE);
}

// Shrinks the window to nothing and leaves its visible flag alone, so a later Place is enough to
// bring it back.
void Hide(CWnd* window)
{
    Place(window, 0, 0, 0, 0);
}

void SetListHeights(CEXComboBox* list, int height)
{
    if (list == nullptr || list->GetSafeHwnd() == nullptr)
        return;
    // Item -1 stands for the selection field of the combo box, whose height is set apart from that
    // of the entries in the list.
    list->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
    list->SetListItemHeight(0, height);
}

// The end buttons' captions are cleared in narrow places and their content right-aligned.
void ClearCaption(CEXButton* button)
{
    if (button == nullptr || button->GetSafeHwnd() == nullptr)
        return;
    button->SetWindowText(L"");
    button->SetHAlign(2);
}

// Undoes ClearCaption. The close button has a caption in the vertical layout and none in the
// horizontal one, and the exit button the reverse, so each layout must set both states itself.
void SetCaption(CEXButton* button, UINT textId)
{
    if (button == nullptr || button->GetSafeHwnd() == nullptr)
        return;
    CString text;
    text.Format(L" %s", static_cast<LPCWSTR>(CVViewerMLSupport::GetString(textId)));
    button->SetWindowText(text);
    button->SetHAlign(1);
}

// Gives the place in the parent's client coordinates, the same that MoveWindow takes for a child,
// so the two can be compared. A missing window gives an empty rectangle.
CRect RectOf(CWnd* window, CWnd* parent)
{
    CRect rect;
    if (window != nullptr && window->GetSafeHwnd() != nullptr) {
        window->GetWindowRect(&rect);
        parent->ScreenToClient(&rect);
    }
    return rect;
}

// Whether the active virtual monitor's pane shows a 3D unit, for the groups of volume tools.
bool ActivePaneShowsVolume()
{
    auto* layout =
        dynamic_cast<CVLayoutManager*>(static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
    CVVirtualMonitor* monitor = layout != nullptr ? layout->GetVirtualMonitor(layout->GetActiveIndex()) : nullptr;
    return monitor != nullptr && monitor->Has3DFU() != 0;
}

// A group left out of the layout: one of volume tools while the active pane shows no volume.
bool LeftOut(CVToolbox* group, bool volume)
{
    // Not a mere test: a group that is left out is also hidden here. For one that stays, the
    // caller still has to find a place.
    if (!group->IsVolumePanesOnly() || volume)
        return false;
    Hide(group);
    return true;
}

} // namespace vtoolboxcontainerlayout

// Cuts the toolbox's strip from frameRect and leaves the remainder in it, so both rectangles are
// changed. A position of -1 means the current one; a position outside 0 to 3 leaves both as they
// were.
void CVToolboxContainer::CalcToolboxRect(CRect& toolboxRect, CRect& frameRect, int position)
{
    if (position == -1)
        position = GetToolboxPos();
    const Geometry g(m_zoomPercent);
    const float k = static_cast<float>(GetColumnCount());
    // The inner part is truncated before the zoomed border is added. At 100 percent with two
    // columns the width is 80 + 4 + 14 = 98, plus 2, which is 100, and the height is 1 + 80 + 8 =
    // 89, plus 2, which is 91.
    const int w = g.I(2 * g.z + static_cast<float>(g.I(40 * k * g.z + 4 * (k * g.z - 1) + 14)));
    const int h = g.I(2 * g.z + static_cast<float>(g.I(k * g.z - 1 + 40 * k * g.z + 8)));
    CRect& f = frameRect;
    switch (position) {
    case 0:
        toolboxRect = CRect(f.left, f.top, f.left + w, f.bottom);
        f.left += w;
        break;
    case 1:
        toolboxRect = CRect(f.left, f.top, f.right, f.top + h);
        f.top += h;
        break;
    case 2:
        toolboxRect = CRect(f.right - w, f.top, f.right, f.bottom);
        f.right -= w;
        break;
    case 3: {
        const int gap = g.I(2 * g.z);
        toolboxRect = CRect(f.left, f.bottom - gap - h, f.right, f.bottom - gap);
        f.bottom -= h;
        break;
    }
    default:
        break;
    }
}

// Lays out the children for the present type and position. Positions 0 and 2 are vertical, 1 and 3
// horizontal. With another type or no window, nothing is moved or redrawn.
int CVToolboxContainer::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr)
        return 1;
    CRect client;
    GetClientRect(&client);
    const int type = GetToolboxType();
    const int position = GetToolboxPos();
    if (type != 1 && type != 2)
        return 1;
    if (position == 0 || position == 2)
        LayoutVertical(client.Width(), client.Height());
    else if (position == 1 || position == 3)
        LayoutHorizontal(client.Width(), client.Height());
    Invalidate(FALSE);
    return 1;
}

// Places the children from left to right: lists, exam rows, tool groups, the strip of m_more, and
// the end buttons. The strip and the end buttons are measured from the right edge, and the groups
// get what lies between.
void CVToolboxContainer::LayoutHorizontal(int width, int height)
{
    using namespace vtoolboxcontainerlayout;
    // A client area taller than wide doesn't suit this arrangement, so the children keep their
    // places until a fitting size comes.
    if (height > width)
        return;
    const Geometry g(m_zoomPercent);
    const int u = g.u;
    const float z = g.z;
    // The width of two tools whatever the column count, 98 at 100 percent. It is the unit for the
    // columns of this layout: the lists take one, the exam rows two.
    const int b = g.I(40 * 2 * z + 4 * (2 * z - 1) + 14);
    const int v = g.I(27 * z);
    const int n = g.I(24 * z);
    const int r = m_zoomPercent >= 120 ? 2 : 1;
    const bool mammo = m_dedicatedFunction == L"MAMMO";

    Place(m_layoutList.get(), 0, u + v, 0, 0);
    SetListHeights(m_layoutList.get(), v - 6);
    const int navY = g.I((static_cast<float>(v) - 24 * z) / 2 + 2 * z);
    Place(m_prevExam.get(), 3 * u + b + 1, navY, n, n);
    const int infoX = 4 * u + b + 1 + n;
    const int infoWidth = g.I(static_cast<float>(2 * b) - 48 * z - static_cast<float>(2 * u));
    Place(m_patientInfo.get(), infoX, g.I(2 * z * static_cast<float>(u)), infoWidth, v);
    Place(m_nextExam.get(), infoX + infoWidth - u, navY, n, n);

    const int y2 = g.I(static_cast<float>(u + v) + 3 * z * static_cast<float>(u));
    int e = v;
    CWnd* second = m_hpSwitch.get();
    // The sequence window and the switch share the second row, so one is hidden whenever the other
    // is placed. The row height e also changes with the choice, from 27 to 28 at 100 percent, and
    // the third row follows it.
    if (mammo) {
        Hide(m_hpSwitch.get());
        e = g.I(28 * z);
        second = m_mammo.get();
    } else {
        Hide(m_mammo.get());
    }
    Place(second, 4 * u + b, y2, 2 * b, e);
    const int y3 = g.I(static_cast<float>(y2 + e) + z * static_cast<float>(u));
    // Three buttons share the width 2 * b. At 100 percent that is 196 and p is 65 - 2 = 63. The
    // first starts at the left, the last ends at the right, and the middle one leaves gaps of 3
    // and 4.
    const int p = 2 * b / 3 - 2 * u;
    Place(m_worklist.get(), 4 * u + b, y3, p, e);
    Place(m_report.get(), 4 * u + b + p + (2 * b - 3 * p) / 2, y3, p, e);
    Place(m_closeExam.get(), 4 * u + b + 2 * b - p, y3, p, e);
    ClearCaption(m_closeExam.get());
    // The lists take the column left of the exam rows, level with the second and third rows.
    Place(m_hpList.get(), u, y2, b, e);
    SetListHeights(m_hpList.get(), v - 6);
    if (ShowsConfigurations()) {
        Place(m_configurationList.get(), u, y3, b, e);
        SetListHeights(m_configurationList.get(), v - 6);
    } else {
        Hide(m_configurationList.get());
    }

    const int k = GetColumnCount();
    const int strip = 44 * k * r + 10;
    const int x0 = 4 * u + b + 2 * b + 9 * u;
    // The left edge of the strip of m_more, and so the end of the room for groups. At 100 percent,
    // two columns and a width of 1920 it is 1920 - 8 - 98 - 98 = 1716.
    const int limit = width - 8 * u - b - strip;
    HideGroupsOfOtherType();
    PlaceGroupsHorizontal(x0, limit);
    Place(m_more.get(), limit, u, strip, height - 2 * u);
    Hide(m_infoWnd.get());
    Place(m_minimise.get(), width - b - u, height - 2 * (u + v), b / 2, v);
    Place(m_resizeMode.get(), width - b - u + b / 2, height - 2 * (u + v), b / 2, v);
    ClearCaption(m_minimise.get());
    ClearCaption(m_resizeMode.get());
    Place(m_exit.get(), width - b - u, height - (u + v), b, v);
    SetCaption(m_exit.get(), viewer_texts::kTextExit);
    // Groups scroll only in a vertical toolbox, so the scroll buttons left from one must go.
    Hide(m_groupsUp.get());
    Hide(m_groupsDown.get());
}

// Works from both ends. The rows at the top are chained, each starting from the one before, while
// the end buttons and the strip of m_more are measured up from the bottom. The tool groups are
// fitted between the two.
void CVToolboxContainer::LayoutVertical(int width, int height)
{
    using namespace vtoolboxcontainerlayout;
    if (width > height)
        return;
    const Geometry g(m_zoomPercent);
    const int u = g.u;
    const float z = g.z;
    const int m = u;
    const int o = width - u;
    const int n = g.I(24 * z);
    const int q = g.I(25 * z);
    const bool mammo = m_dedicatedFunction == L"MAMMO";

    // The header takes four hundredths of the height. With a height of 1081 and u at 1 that is 43,
    // and buttons 24 high start at 9 to stand in its middle.
    const int header = g.I(0.04f * static_cast<float>(height - u));
    const int navY = g.I((static_cast<float>(header) - 24 * z) / 2);
    Place(m_prevExam.get(), 3 * u, navY, n, n);
    Place(m_nextExam.get(), o - 2 * u - n, navY, n, n);
    const int infoWidth = (o - m) - 2 * (n + u);
    Place(m_patientInfo.get(), u + (o - infoWidth) / 2, u, infoWidth, header);

    // For "MAMMO" the sequence window stands where the switch would, int(28z) tall.
    const int y1 = header + 2 * u;
    const int first = mammo ? g.I(28 * z) : q;
    if (mammo) {
        Hide(m_hpSwitch.get());
        Place(m_mammo.get(), m + u, y1, o - m - 2 * u, first);
    } else {
        Hide(m_mammo.get());
        Place(m_hpSwitch.get(), m + u, y1, o - m - 2 * u, q);
    }
    const int listY = y1 + u + first;
    const int listHeight = mammo ? g.I(28 * z) : q;
    Place(m_layoutList.get(), m + u, listY, o - m - 2 * u, listHeight);
    SetListHeights(m_layoutList.get(), g.I(static_cast<float>(q) - 4 * z - 2));
    const int protocolsY = listY + listHeight + u;
    Place(m_hpList.get(), m + u, protocolsY, o - m - 2 * u, q);
    SetListHeights(m_hpList.get(), g.I(static_cast<float>(q) - 4 * z - 2));
    int toolsY = protocolsY + q + 2 * u;
    // The configuration list gets a row of its own only when there is a choice. At 100 percent the
    // buttons below then start 53 instead of 27 under the top of the protocol list, and everything
    // down to the groups moves with them.
    if (ShowsConfigurations()) {
        Place(m_configurationList.get(), m + u, toolsY - u, o - m - 2 * u, q);
        SetListHeights(m_configurationList.get(), g.I(static_cast<float>(q) - 4 * z - 2));
        toolsY += q + u;
    } else {
        Hide(m_configurationList.get());
    }
    const int half = (o - m) / 2 - 2 * u;
    Place(m_worklist.get(), m + u, toolsY, half, q);
    Place(m_report.get(), m + u + half + u, toolsY, half, q);
    const int closeY = toolsY + q + u;
    Place(m_closeExam.get(), m + u, closeY, o - m - 2 * u, q);
    SetCaption(m_closeExam.get(), viewer_texts::kTextCloseExam);

    const int stripHeight = g.I(40 * z + static_cast<float>(q + 4 * u));
    // Counted up from the bottom to leave room for the end buttons. At 100 percent the strip is 40
    // + 25 + 4 = 69 high and starts 95 above the lower edge.
    const int stripY = height - stripHeight - q - u;
    HideGroupsOfOtherType();
    PlaceScrolledGroupsVertical(closeY + q + 7 * u, stripY, width);
    Place(m_more.get(), m, stripY, o - m, stripHeight);
    Hide(m_infoWnd.get());
    // At width 100 and 100 percent this gives (98 - 2) / 3 - 1 = 31, so the three buttons start at
    // 2, 34 and 66.
    const int third = (o - m - 2 * u) / 3 - u;
    int x = m + u;
    for (CEXButton* button : {m_minimise.get(), m_resizeMode.get(), m_exit.get()}) {
        Place(button, x, height - q, third, q);
        ClearCaption(button);
        x += third + u;
    }
}

// The groups of both types exist as windows side by side. Without this, those of the type not in
// use would stay on screen among the placed ones.
void CVToolboxContainer::HideGroupsOfOtherType()
{
    const int type = GetToolboxType();
    for (int t = 1; t <= 2; ++t)
        if (t != type)
            for (const auto& group : *GetToolboxList(t))
                vtoolboxcontainerlayout::Hide(group.get());
}

// Makes sure the group's buttons are arranged anew even when its window doesn't change size.
// Windows sends no size message for a mere move or an unchanged rectangle, so RecalcLayout is
// called directly in those cases.
void CVToolboxContainer::PlaceGroup(CVToolbox* group, const CRect& rect)
{
    const CRect current = vtoolboxcontainerlayout::RectOf(group, this);
    if (current == rect) {
        group->RecalcLayout();
        return;
    }
    group->MoveWindow(&rect, TRUE);
    if (current.Size() == rect.Size())
        group->RecalcLayout();
}

void CVToolboxContainer::PlaceGroupsHorizontal(int x0, int limit)
{
    std::vector<std::unique_ptr<CVToolbox>>* groups = GetToolboxList(GetToolboxType());
    CRect client;
    GetClientRect(&client);
    int x = x0;
    const bool volume = vtoolboxcontainerlayout::ActivePaneShowsVolume();
    for (const auto& group : *groups) {
        if (group->GetSafeHwnd() == nullptr || vtoolboxcontainerlayout::LeftOut(group.get(), volume))
            continue;
        const CSize size = group->CalcGroupSize(m_zoomPercent, -1, 0);
        // The comparison is strict: a group that would end exactly at the limit goes to the
        // shrinking branch.
        if (x + size.cx < limit) {
            PlaceGroup(group.get(), CRect(CPoint(x, 0), size));
            x += size.cx;
        } else if (limit < x) {
            vtoolboxcontainerlayout::Hide(group.get());
            // The position moves on for a hidden group too, so x stays past the limit and the
            // groups after it are hidden as well.
            x += size.cx;
        } else {
            // The first group that doesn't fit whole is calculated for the length that remains and
            // given the full height of the toolbox.
            CSize shrunk = group->CalcGroupSizeForLength(m_zoomPercent, limit - x, 0);
            shrunk.cy = client.Height();
            PlaceGroup(group.get(), CRect(CPoint(x, 0), shrunk));
            x += shrunk.cx;
            if (m_displayList == 0)
                return;
        }
    }
}

// Decides whether the groups fit as they are or need the scroll row, and sets m_firstGroup and
// m_lastFirstGroup, on which ScrollGroups relies.
void CVToolboxContainer::PlaceScrolledGroupsVertical(int y0, int limit, int width)
{
    using namespace vtoolboxcontainerlayout;
    const bool volume = ActivePaneShowsVolume();
    // Filtered by the same tests as in PlaceGroupsVertical. This must stay so, because
    // m_firstGroup is an index into this list and is passed there as the number of groups to skip.
    std::vector<CVToolbox*> shown;
    for (const auto& group : *GetToolboxList(GetToolboxType()))
        if (group->GetSafeHwnd() != nullptr && !LeftOut(group.get(), volume))
            shown.push_back(group.get());
    std::vector<int> heights;
    int total = 0;
    for (CVToolbox* group : shown) {
        heights.push_back(group->CalcGroupSize(m_zoomPercent, -1, 1).cy);
        total += heights.back();
    }
    // As the groups are laid without scrolling, the last one is cut short to the rows that fit;
    // that layout holds while it keeps at least one row of the last group.
    const Geometry g(m_zoomPercent);
    const int butLast = total - (heights.empty() ? 0 : heights.back());
    // At 100 percent one row of the last group counts as 50. With heights 100, 100 and 150 and y0
    // at 200, 450 is needed: a limit of 500 does without scrolling, a limit of 440 does not.
    if (heights.empty() || y0 + butLast + g.I(40 * g.z + 10) <= limit) {
        m_firstGroup = m_lastFirstGroup = 0;
        Hide(m_groupsUp.get());
        Hide(m_groupsDown.get());
        PlaceGroupsVertical(y0, limit, width);
        return;
    }
    // Else the scroll row takes the foot of the group area; the last first group is the one
    // from which every later group fits, so that scrolled to the end no room stands empty.
    const int u = g.u;
    const int q = g.I(25 * g.z);
    const int rowY = limit - q - u;
    int rest = 0;
    // Counts back from the end while whole groups fit. In the example with limit 440 the row
    // stands at 414 and the groups end at 413. The last group fits with 350, the one before would
    // need 450, so the last first group is index 2.
    m_lastFirstGroup = static_cast<int>(shown.size());
    while (m_lastFirstGroup > 0 && y0 + rest + heights[m_lastFirstGroup - 1] < rowY - u) {
        --m_lastFirstGroup;
        rest += heights[m_lastFirstGroup];
    }
    // If not even the last group fits whole, the loop stops at once with the count of groups,
    // which is one past the last index.
    m_lastFirstGroup = std::min(m_lastFirstGroup, static_cast<int>(shown.size()) - 1);
    // The first group is kept from the layout before, and there may be fewer groups or more room
    // by now.
    m_firstGroup = std::clamp(m_firstGroup, 0, std::max(m_lastFirstGroup, 0));
    // PlaceGroupsVertical merely passes over the skipped groups, so they have to be hidden here or
    // they would stay at their old places.
    for (int i = 0; i < m_firstGroup; ++i)
        Hide(shown[i]);
    const int half = (width - 4 * u) / 2;
    Place(m_groupsUp.get(), 2 * u, rowY, half, q);
    Place(m_groupsDown.get(), 2 * u + half, rowY, half, q);
    m_groupsUp->EnableWindow(m_firstGroup > 0 ? TRUE : FALSE);
    m_groupsDown->EnableWindow(m_firstGroup < m_lastFirstGroup ? TRUE : FALSE);
    // Place gives the buttons a size but doesn't make them visible, so they are shown explicitly.
    m_groupsUp->ShowWindow(SW_SHOW);
    m_groupsDown->ShowWindow(SW_SHOW);
    PlaceGroupsVertical(y0, rowY - u, width, m_firstGroup);
}

// Moves the first group by one step within the range found by the last vertical layout and reports
// whether it changed. It places nothing itself; the caller must recalculate the layout. The
// position is tested because that range may still stand from an earlier vertical layout.
bool CVToolboxContainer::ScrollGroups(int step)
{
    const int position = GetToolboxPos();
    if ((position != 0 && position != 2) || m_lastFirstGroup == 0)
        return false;
    const int first = std::clamp(m_firstGroup + step, 0, m_lastFirstGroup);
    if (first == m_firstGroup)
        return false;
    m_firstGroup = first;
    return true;
}

// Stacks the groups downwards from y0. The first one that doesn't fit whole is cut to the room
// left, and the groups after it are hidden. skip is the number of groups scrolled out at the top.
void CVToolboxContainer::PlaceGroupsVertical(int y0, int limit, int width, int skip)
{
    std::vector<std::unique_ptr<CVToolbox>>* groups = GetToolboxList(GetToolboxType());
    int y = y0;
    bool ended = false;
    const bool volume = vtoolboxcontainerlayout::ActivePaneShowsVolume();
    for (const auto& group : *groups) {
        if (group->GetSafeHwnd() == nullptr || vtoolboxcontainerlayout::LeftOut(group.get(), volume))
            continue;
        // Counted after the test for left out groups, so a hidden group of volume tools does not
        // use up a step.
        if (skip > 0) {
            --skip;
            continue;
        }
        if (ended) {
            vtoolboxcontainerlayout::Hide(group.get());
            continue;
        }
        const CSize size = group->CalcGroupSize(m_zoomPercent, -1, 1);
        if (y + size.cy < limit) {
            PlaceGroup(group.get(), CRect(CPoint(0, y), size));
            y += size.cy;
            continue;
        }
        // The length passed is what remains above the limit, and the cut group is then widened to
        // the full toolbox.
        CSize shrunk = group->CalcGroupSizeForLength(m_zoomPercent, limit - y, 1);
        shrunk.cx = width;
        PlaceGroup(group.get(), CRect(CPoint(0, y), shrunk));
        ended = true;
    }
}

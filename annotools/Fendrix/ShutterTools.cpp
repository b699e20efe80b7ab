/*
 * Shutter components use these helpers to reach their surroundings and to hit-test, move and
 * outline a box. The first group climbs from a component to its root view and asks the viewer's
 * relation manager for the parameter or window tied to that view; nothing is cached, so each call
 * looks it up again. The second group is plain geometry on a RECT and shares one numbering of box
 * parts: the number a hit test returns is the one MoveBoxPart takes. A box of four -1 values
 * stands for no box, and the hit tests answer 0 for it.
 */
#include "Fendrix/ShutterTools.h"

#include "Fendrix/FendrixEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VUIComponent.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/DC.h"
#include "ui/Menu.h"
#include "ui/Pen.h"
#include "ui/PopupMenu.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <utility>

namespace fendrixshutter {

namespace {

constexpr UINT kOptionMenu = 1112;
constexpr UINT kApplyToWholeSeries = 32788;
constexpr unsigned short kMoveCursor = 319;

IVRelationManager* Relations()
{
    // The cast is unchecked and the result can be null, so callers test it before use.
    return static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
}

// The library's menu resource, or the same menu built in place where no resource holds it.
HMENU LoadOptionMenu()
{
    if (HMENU loaded = ::LoadMenuW(GetFendrixInstance(), MAKEINTRESOURCEW(kOptionMenu)))
        return loaded;
    // The built menu has the shape ShowOptionMenu expects, a bar whose first entry is the popup.
    // Appending the popup with MF_POPUP hands it to the bar, so destroying the bar frees both.
    HMENU bar = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuW(popup, MF_STRING, kApplyToWholeSeries, L"Apply to whole series");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"Option");
    return bar;
}

} // namespace

CVView* RootView(CVUIComponent* component)
{
    // The cast also gives null when the root is some other kind of component, so callers need only
    // one null test.
    return component != nullptr ? dynamic_cast<CVView*>(component->GetRoot()) : nullptr;
}

IVParameter* RootParam(CVUIComponent* component)
{
    IVRelationManager* relations = Relations();
    CVView* root = RootView(component);
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

CVWnd* RootWindow(CVUIComponent* component)
{
    IVRelationManager* relations = Relations();
    CVView* root = RootView(component);
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

int ImageIndex(CVUIComponent* component, IVParameter* param)
{
    // Both parts fall back to 0. With a first image of 4 and a parent cell id of 2 the result is
    // 6; without a parent it is 4.
    int first = 0;
    if (param != nullptr)
        param->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kView2DFirstImage, -1), &first, nullptr);
    CVComposite* parent = component != nullptr ? component->GetParent() : nullptr;
    return first + (parent != nullptr ? parent->GetComponentID() : 0);
}

DWORD ToolState(CVUIComponent* component)
{
    CVView* root = RootView(component);
    return root != nullptr ? root->GetToolAttribute() : 0;
}

int PresentationStateFlag(IVParameter* param, int imageIndex)
{
    int flag = 0;
    if (param != nullptr)
        param->GetParam(CVParamIDGen::GenID(CString(L"2D"), 0, corbant::kImage2DStateFlag, imageIndex), &flag,
                        nullptr);
    // Any nonzero value becomes 1, so callers may compare with 1.
    return flag != 0 ? 1 : 0;
}

CRect ParentRect(CVUIComponent* component)
{
    // The component itself must not be null here. A parent that is not a CVUIComponent counts as
    // no parent.
    auto* parent = dynamic_cast<CVUIComponent*>(component->GetParent());
    return parent != nullptr ? parent->GetPosition() : component->GetPosition();
}

void SetCursor(CVUIComponent* component, unsigned short cursor)
{
    CVView* root = RootView(component);
    CVWnd* window = RootWindow(component);
    if (root == nullptr)
        return;
    // The flag is set even when no window is found; without a root view nothing happens at all.
    root->SetCursorFlag(1);
    if (window != nullptr)
        window->ChangeMouseCursor(cursor, GetFendrixInstance());
}

void SetMoveCursor(CVUIComponent* component)
{
    SetCursor(component, kMoveCursor);
}

int ShowOptionMenu(CVUIComponent* component)
{
    CVView* root = RootView(component);
    CVWnd* window = RootWindow(component);
    HMENU menu = LoadOptionMenu();
    // TrackPopupMenu needs a popup, not a menu bar, hence the first submenu.
    HMENU popup = menu != nullptr ? ::GetSubMenu(menu, 0) : nullptr;
    if (popup != nullptr && root != nullptr && window != nullptr) {
        CVComposite* parent = component->GetParent();
        // The cell's id is stored before the menu opens, because TrackPopupMenu returns only once
        // the menu has closed. The choice is sent to the window as a command, not returned here.
        root->SetPopupComponentID(parent != nullptr ? parent->GetComponentID() : 0);
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr);
    }
    // Done even when nothing was shown, since the menu is attached to no window and would
    // otherwise leak.
    if (menu != nullptr)
        ::DestroyMenu(menu);
    return 2;
}

bool IsGeometryNotice(unsigned int id)
{
    static constexpr unsigned int kIds[] = {0,     1,     2,     10002, 10005, 10101, 10102,
                                            10106, 10107, 10116, 10420, 10421, 10460};
    for (unsigned int known : kIds)
        if (known == id)
            return true;
    return false;
}

namespace {

bool InBox(const RECT& rect, const POINT& point)
{
    // Left and top are inside, right and bottom are outside, so an empty or inverted box holds no
    // point.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

RECT Grown(const RECT& rect, int by)
{
    // A negative amount shrinks the box and can turn it inside out: a width of 8 shrunk by 5 gives
    // a right edge 2 below the left.
    return RECT{rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

bool InEllipse(const RECT& rect, const POINT& point)
{
    const double rx = (rect.right - rect.left) / 2.0;
    const double ry = (rect.bottom - rect.top) / 2.0;
    // Flat or inverted boxes hold no point, which also prevents a division by zero below.
    if (rx <= 0.0 || ry <= 0.0)
        return false;
    const double dx = (point.x - (rect.left + rect.right) / 2.0) / rx;
    const double dy = (point.y - (rect.top + rect.bottom) / 2.0) / ry;
    // Distances are scaled by the radii. In a box of 20 by 10 at the origin, (16, 8) gives 0.36 +
    // 0.36 = 0.72 and is inside, while (18, 9) gives 1.28 and is outside.
    return dx * dx + dy * dy <= 1.0;
}

constexpr int kRingHalfWidth = 5;
constexpr int kHandleHalfSide = 5;

} // namespace

void EdgeMidpoints(const RECT& box, POINT out[4])
{
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    // This order fixes the part numbers: index 0 to 3 becomes part 2 to 5 in HandleHit, and
    // MoveBoxPart moves the matching edge.
    out[0] = POINT{box.left, cy};
    out[1] = POINT{cx, box.top};
    out[2] = POINT{box.right, cy};
    out[3] = POINT{cx, box.bottom};
}

bool IsNoBox(const RECT& box)
{
    return box.left == -1 && box.top == -1 && box.right == -1 && box.bottom == -1;
}

RECT Normalised(const RECT& box)
{
    // Dragging one edge past its opposite leaves a box inverted. Sorting a copy lets the caller's
    // box keep its edges, so the part being dragged keeps its number.
    RECT out = box;
    if (out.left > out.right)
        std::swap(out.left, out.right);
    if (out.top > out.bottom)
        std::swap(out.top, out.bottom);
    return out;
}

int HandleHit(const RECT& box, const POINT& point)
{
    if (IsNoBox(box))
        return 0;
    POINT handles[4];
    EdgeMidpoints(box, handles);
    for (int i = 0; i < 4; ++i) {
        // A midpoint at x = 50 accepts 45 to 54. Where handles of a small box overlap, the first
        // in the order wins.
        const RECT hit{handles[i].x - kHandleHalfSide, handles[i].y - kHandleHalfSide,
                       handles[i].x + kHandleHalfSide, handles[i].y + kHandleHalfSide};
        if (InBox(hit, point))
            return 2 + i;
    }
    return 0;
}

int RingHit(const RECT& box, const POINT& point, bool ellipse)
{
    if (IsNoBox(box))
        return 0;
    const RECT edit = Normalised(box);
    // For edges at 100 and 200 the outer box spans 95 to 205 and the inner 105 to 195, so 97 hits
    // and 150 does not. The ring also covers the edge midpoints, so a caller that wants the
    // handles must ask HandleHit first.
    const RECT outer = Grown(edit, kRingHalfWidth);
    const RECT inner = Grown(edit, -kRingHalfWidth);
    if (ellipse)
        return InEllipse(outer, point) && !InEllipse(inner, point) ? 1 : 0;
    // A box too small to have an inner part is hit anywhere within the outer box. InEllipse gives
    // the same result for ellipses through its radius test.
    const bool innerHit = inner.left < inner.right && inner.top < inner.bottom && InBox(inner, point);
    return InBox(outer, point) && !innerHit ? 1 : 0;
}

void MoveBoxPart(RECT& box, int part, int dx, int dy)
{
    // Edges are not kept in order, so the box may come out inverted. Part 0, a miss, changes
    // nothing.
    switch (part) {
    case 1:
        box.left += dx;
        box.right += dx;
        box.top += dy;
        box.bottom += dy;
        break;
    case 2: box.left += dx; break;
    case 3: box.top += dy; break;
    case 4: box.right += dx; break;
    case 5: box.bottom += dy; break;
    default: break;
    }
}

void DrawDottedOutline(CDC* dc, const RECT& box, bool ellipse)
{
    // GDI draws dotted pens only at width 1. The background mode is left as the caller set it, and
    // that decides whether the gaps are painted.
    CPen dotted(PS_DOT, 1, RGB(255, 255, 255));
    const CSelectedObject pen(dc->GetSafeHdc(), dotted.m_hObject);
    const CSelectedObject brush(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    if (ellipse)
        dc->Ellipse(&box);
    else
        dc->Rectangle(&box);
}

std::uint64_t ShutterId(unsigned int id, int imageIndex)
{
    return CVParamIDGen::GenID(CString(), 0, id, imageIndex);
}

} // namespace fendrixshutter

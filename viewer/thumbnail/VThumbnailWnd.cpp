/*
 * Creates, sizes, tears down and paints the thumbnail window. Creation adds a child list control,
 * which the drag code later fills with the picture being dragged and which is emptied again on
 * destruction. Each usable size change turns the grid to suit the window's shape, takes the page
 * strip's width off the client area and hands the rest to the view. Painting goes through the base
 * class's buffered drawing once the window has an area and a view.
 */
#include "viewer/thumbnail/VThumbnailWnd.h"

#include "ui/DC.h"
#include "ui/ImageList.h"
#include "ui/ListCtrl.h"
#include "viewer/thumbnail/VThumbnailView.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CVThumbnailWnd, CVWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CVThumbnailWnd::CVThumbnailWnd() = default;

// Defined here because the header only forward-declares the list control and image list, and
// unique_ptr needs their full types to delete them.
CVThumbnailWnd::~CVThumbnailWnd() = default;

CRect CVThumbnailWnd::GetWindowRectInClient()
{
    CRect rect;
    GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

namespace {
// List-view styles the platform style table leaves out.
constexpr DWORD kListAutoArrange = 0x0100;
// With this style the control does not destroy its image list, which m_dragImages owns.
constexpr DWORD kListShareImageLists = 0x0040;
} // namespace

int CVThumbnailWnd::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_dragList = std::make_unique<CListCtrl>();
    m_dragList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | kListAutoArrange | kListShareImageLists | LVS_SHOWSELALWAYS,
                       CRect(0, 0, 0, 0), this, kDragListId);
    m_dragList->DeleteAllItems();
    return 0;
}

void CVThumbnailWnd::OnSize(UINT type, int cx, int cy)
{
    CVWnd::OnSize(type, cx, cy);
    // A minimised window reports no size; the view then keeps its last position and layout.
    if (cx < 1 || cy < 1)
        return;
    CRect client;
    GetClientRect(&client);
    SetPositionInfo(client, client);
    auto* view = dynamic_cast<CVThumbnailView*>(GetView());
    if (view == nullptr)
        return;
    // cx holds the rows and cy the columns. A 1 by 4 grid stays one row in a wide window and
    // becomes four rows of one column in a tall one.
    const CSize layout = view->GetViewLayout();
    const int larger = std::max<int>(layout.cx, layout.cy);
    const int smaller = std::min<int>(layout.cx, layout.cy);
    const bool wide = client.Width() >= client.Height();
    const int rows = wide ? smaller : larger;
    const int columns = wide ? larger : smaller;
    // Can be asked before the new layout is set, since swapping rows and columns leaves the cells
    // per page, and so the page count, unchanged.
    const int indicator = view->GetPageIndicatorWidth();
    if (indicator > 0) {
        if (wide)
            client.bottom -= indicator;
        else
            client.right -= indicator;
    }
    const CRect previous = view->GetPosition();
    // Compared before SetPosition replaces the old rectangle.
    const int flag = client.Width() == previous.Width() && client.Height() != 0 && previous.Height() != 0 ? 1 : 0;
    RECT position = client;
    view->SetPosition(&position, 0);
    view->SetViewLayout(rows, columns, flag);
}

void CVThumbnailWnd::OnDestroy()
{
    m_dragImages.reset();
    if (m_dragList && m_dragList->GetSafeHwnd() != nullptr)
        m_dragList->DeleteAllItems();
    CVWnd::OnDestroy();
}

int CVThumbnailWnd::DrawWindow(int index, CRect rect)
{
    CRect client;
    GetClientRect(&client);
    // Index -1 is accepted with an empty rectangle; any other index needs a real one.
    if (client.IsRectEmpty() || (index != -1 && rect.IsRectEmpty()) || GetIgnoreDrawFlag() != 0)
        return 0;
    if (GetView() == nullptr)
        return DrawErrorMessage(L"-- Empty Slot --");
    return DrawBuffered(index, rect, false);
}

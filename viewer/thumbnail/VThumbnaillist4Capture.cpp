/*
 * Shows the captures of one set by drawing them itself on each paint, not by the list control's
 * own drawing. OnPaint fetches the set by name from the capture manager, matches the list items to
 * its image list, computes a position for each item and then draws. Scrolling only moves
 * m_firstVisible and discards items and positions, which the next paint builds again. Drawing and
 * hit testing share m_positions, so a hit test is only as current as the last paint.
 */
#include "viewer/thumbnail/VThumbnaillist4Capture.h"

#include "api/video/VAVIFile.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVDataManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/render3d/VDataUnit.h"
#include "base/Guid.h"
#include "ui/DC.h"
#include "ui/GdiPlusImage.h"
#include "ui/ImageList.h"
#include "ui/PaintDC.h"
#include "viewer/loading/VDataManager.h"
#include "api/framework/StandInJournal.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The command range passes each id from kCmdDelete to kCmdSaveTiff to OnCaptureCommand, unassigned
// ones between them included. A new command outside these bounds would not arrive there.
BEGIN_MESSAGE_MAP(CVThumbnaillist4Capture, CListCtrl)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_MOUSEWHEEL()
    ON_WM_SIZE()
    ON_COMMAND_RANGE(CVThumbnaillist4Capture::kCmdDelete, CVThumbnaillist4Capture::kCmdSaveTiff, OnCaptureCommand)
END_MESSAGE_MAP()

namespace capturelist {

constexpr wchar_t kPresentation[] = L"Presentation";

} // namespace capturelist

// GDI+ has to be running before any of its functions is called; the token is kept because the
// shutdown in the destructor needs it.
CVThumbnaillist4Capture::CVThumbnaillist4Capture()
{
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
}

CVThumbnaillist4Capture::~CVThumbnaillist4Capture()
{
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    m_selection.clear();
}

IXCaptureManager* CVThumbnaillist4Capture::Manager() const
{
    return GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
}

// Looked up by name on each call and not kept, so a changed m_strCaptureSetName takes effect at
// the next call. Null without a manager.
IXCaptureSet* CVThumbnaillist4Capture::CaptureSet() const
{
    IXCaptureManager* manager = Manager();
    return manager != nullptr ? manager->GetCaptureSet(m_strCaptureSetName) : nullptr;
}

// 0 lays the captures out in a row or grid, 1 in a column. Other values are refused with 0;
// setting the current value again gives 1 without a repaint.
int CVThumbnaillist4Capture::SetOrientation(int orientation)
{
    if (orientation != 0 && orientation != 1)
        return 0;
    if (orientation != m_orientation) {
        m_orientation = orientation;
        if (GetSafeHwnd() != nullptr)
            Invalidate(TRUE);
    }
    return 1;
}

void CVThumbnaillist4Capture::ScrollUp(int count)
{
    const int items = GetSafeHwnd() != nullptr ? GetItemCount() : 0;
    if (count <= 0 || items == 0)
        return;
    // The early return for an empty list keeps the upper bound from falling below 0, which
    // std::clamp does not allow. From 3, a step of 5 ends at 0.
    m_firstVisible = std::clamp(m_firstVisible - count, 0, items - 1);
    DeleteAllItems();
    m_positions.clear();
}

void CVThumbnaillist4Capture::ScrollDown(int count)
{
    if (count <= 0)
        return;
    const int items = GetSafeHwnd() != nullptr ? GetItemCount() : 0;
    // The item count must be read before DeleteAllItems. With 12 items, a step of 10 from 8 stops
    // at 11; the inner maximum keeps an empty list at 0.
    m_firstVisible = std::min(m_firstVisible + count, std::max(items - 1, 0));
    DeleteAllItems();
    m_positions.clear();
    Invalidate();
}

int CVThumbnaillist4Capture::CanScroll(int direction)
{
    IXCaptureSet* set = CaptureSet();
    if (set == nullptr)
        return 0;
    // OnSize counts along one side only, so a grid needs its page size worked out from rows and
    // columns before the comparison.
    if (m_displayMode != 0)
        UpdateGridPageSize();
    // Asks the set and not the list control, whose items are gone between a scroll and the next
    // paint. With a page of 4 from index 0, a fifth capture is needed to go on.
    if (direction != 0)
        return set->GetCount() >= m_pageSize + m_firstVisible + 1 ? 1 : 0;
    return m_firstVisible > 0 ? 1 : 0;
}

void CVThumbnaillist4Capture::SetCurrentCapture(int index)
{
    const int items = GetSafeHwnd() != nullptr ? GetItemCount() : 0;
    // -1 means no current capture. An empty list makes both bounds -1, so any index ends there.
    m_currentCapture = std::clamp(index, -1, items - 1);
}

int CVThumbnaillist4Capture::ClearCaptures()
{
    // The sets stay with the capture manager until the viewer ends (see CloseStudy of the bar).
    m_selection.clear();
    return 1;
}

int CVThumbnaillist4Capture::RemoveCaptureSet(CString name)
{
    if (IXCaptureManager* manager = Manager())
        manager->RemoveCaptureSet(name);
    return 1;
}

// Gives the encoder's position in the GDI+ list, or -1 when the type is unknown or a call fails.
// Being static it does not start GDI+ itself, so GDI+ must already be running.
int CVThumbnaillist4Capture::GetEncoderClsid(const wchar_t* mime, GUID* clsid)
{
    UINT count = 0;
    UINT size = 0;
    if (mime == nullptr || Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return -1;
    // Sized by the byte count GDI+ reports and not by count times the structure size, because the
    // strings the entries point to lie in the same block.
    std::vector<unsigned char> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok)
        return -1;
    for (UINT i = 0; i < count; ++i)
        if (encoders[i].MimeType != nullptr && std::wcscmp(encoders[i].MimeType, mime) == 0) {
            // A null clsid is allowed for a caller that only wants to know whether the encoder
            // exists.
            if (clsid != nullptr)
                *clsid = encoders[i].Clsid;
            return static_cast<int>(i);
        }
    return -1;
}

int CVThumbnaillist4Capture::OnCreate(LPCREATESTRUCT cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    CRect rect;
    GetWindowRect(&rect);
    // The leading colons are needed: the class has a GetResRatio of its own without parameters,
    // which would hide the global function.
    m_resRatio = ::GetResRatio(rect.CenterPoint());
    // A ratio of 1.5 gives cells of 150 pixels. RebuildItems asks the set for images with the same
    // formula, so pictures and cells keep one size.
    m_itemWidth = static_cast<int>(m_resRatio * 100);
    m_itemHeight = static_cast<int>(m_resRatio * 100);
    return 0;
}

void CVThumbnaillist4Capture::OnSize(UINT type, int cx, int cy)
{
    CListCtrl::OnSize(type, cx, cy);
    // The page is counted along the longer side: a client width of 450 with cells of 100 gives 4.
    // A square client area keeps the previous value.
    if (cx > cy && m_itemWidth > 0)
        m_pageSize = cx / m_itemWidth;
    else if (cy > cx && m_itemHeight > 0)
        m_pageSize = cy / m_itemHeight;
}

BOOL CVThumbnaillist4Capture::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (dc != nullptr)
        dc->FillSolidRect(&client, RGB(0, 0, 0));
    return TRUE;
}

CPoint CVThumbnaillist4Capture::GetItemPosition(int index) const
{
    return index >= 0 && index < static_cast<int>(m_positions.size()) ? m_positions[static_cast<size_t>(index)]
                                                                       : CPoint(-2000, -2000);
}

int CVThumbnaillist4Capture::HitTestCapture(CPoint point) const
{
    for (size_t i = 0; i < m_positions.size(); ++i) {
        const CRect item(m_positions[i], CSize(m_itemWidth, m_itemHeight));
        // The bound drops items that are not on the page. At a ratio of 1.5 it is -1500, which
        // fails both for items before the page, at -1500, and for those after it, at -2000.
        if (m_positions[i].x > -1000 * m_resRatio && item.PtInRect(point))
            return static_cast<int>(i);
    }
    return -1;
}

void CVThumbnaillist4Capture::RebuildItems(IXCaptureSet* set)
{
    CImageList* list = set->GetImageList(static_cast<int>(m_resRatio * 100));
    // Another image list means other captures, so the view returns to the first one; the same list
    // keeps its scroll position.
    if (list != m_shownList) {
        SetImageList(list, LVSIL_NORMAL);
        m_shownList = list;
        m_firstVisible = 0;
    }
    const int images = list != nullptr ? list->GetImageCount() : 0;
    const int items = GetItemCount();
    // When exactly one capture was added, the view jumps to the page holding it: 4 items, 5 images
    // and a page of 4 give first index 4. After a scroll the list has no items, and a single image
    // never exceeds a page, so rebuilding then does not move the view.
    if (items + 1 == images && images > m_pageSize && m_pageSize > 0 &&
        m_firstVisible < m_pageSize * ((images - 1) / m_pageSize))
        m_firstVisible = m_pageSize * ((images - 1) / m_pageSize);
    // Item i shows image i, and OnPaint relies on this when it draws by item index.
    for (int i = items; i < images; ++i) {
        LVITEMW item{LVIF_TEXT | LVIF_IMAGE, i, 0, 0, 0, const_cast<LPWSTR>(L""), 0, i, 0, 0};
        InsertItem(&item);
    }
    // Deleted from the back, so that the indexes still to be visited stay valid.
    for (int i = GetItemCount() - 1; i >= images; --i)
        DeleteItem(i);
    m_positions.assign(static_cast<size_t>(GetItemCount()), CPoint(-2000, -2000));
}

void CVThumbnaillist4Capture::UpdateGridPageSize()
{
    CRect client;
    GetClientRect(&client);
    if (m_itemWidth > 0 && m_itemHeight > 0)
        m_pageSize = (client.Height() / m_itemHeight) * (client.Width() / m_itemWidth);
}

void CVThumbnaillist4Capture::PlaceBeforePage(int index)
{
    m_positions[static_cast<size_t>(index)] =
        CPoint(static_cast<int>(-1000 * m_resRatio), static_cast<int>(-1000 * m_resRatio));
}

int CVThumbnaillist4Capture::BeginLayout()
{
    if (m_firstVisible < 0)
        return -1;
    const int count = static_cast<int>(m_positions.size());
    // Can happen after captures were deleted; the view then starts again at the first one.
    if (m_firstVisible >= count)
        m_firstVisible = 0;
    std::fill(m_positions.begin(), m_positions.end(), CPoint(-2000, -2000));
    return count;
}

void CVThumbnaillist4Capture::LayoutRow()
{
    const int count = BeginLayout();
    if (count < 0)
        return;
    if (m_displayMode != 0)
        UpdateGridPageSize();
    CRect client;
    GetClientRect(&client);
    const int columns = m_itemWidth > 0 ? client.Width() / m_itemWidth : 0;
    const int limit = m_displayMode != 0 ? columns * (m_itemHeight > 0 ? client.Height() / m_itemHeight : 0) : columns;
    // Items before the page give a negative difference and pass the test, so they reach
    // PlaceBeforePage.
    for (int i = 0; i < count && i - m_firstVisible < limit; ++i) {
        if (i < m_firstVisible) {
            PlaceBeforePage(i);
        } else if (m_displayMode != 0) {
            // With no columns the limit is 0 and no item on the page gets here, so the divisions
            // below never divide by 0. With 4 columns, cells of 100 and first index 4, item 9 has
            // k = 5 and lies in the second column and row at (110, 110).
            const int k = i - m_firstVisible;
            m_positions[static_cast<size_t>(i)] =
                CPoint((k % columns) * (m_itemWidth + 5) + 5, (k / columns) * (m_itemHeight + 5) + 5);
        } else {
            m_positions[static_cast<size_t>(i)] =
                CPoint(m_itemWidth * (i - m_firstVisible) + 1, (client.bottom - m_itemHeight - client.top) / 2);
        }
    }
}

void CVThumbnaillist4Capture::LayoutColumn()
{
    const int count = BeginLayout();
    if (count < 0)
        return;
    CRect client;
    GetClientRect(&client);
    // The display mode is not consulted here, so a grid appears only with orientation 0. A height
    // of 350 with cells of 100 gives 3 rows, the third starting at 202.
    const int rows = m_itemHeight > 0 ? client.Height() / m_itemHeight : 0;
    for (int i = 0; i < count && i - m_firstVisible < rows; ++i) {
        if (i < m_firstVisible)
            PlaceBeforePage(i);
        else
            m_positions[static_cast<size_t>(i)] =
                CPoint((client.right - m_itemWidth - client.left) / 2, (i - m_firstVisible) * (m_itemHeight + 1));
    }
}

void CVThumbnaillist4Capture::OnPaint()
{
    // Created before the early return because its constructor validates the update region; without
    // that Windows would keep sending WM_PAINT for a list without a set.
    CPaintDC paint(this);
    IXCaptureSet* set = CaptureSet();
    if (set == nullptr)
        return;
    RebuildItems(set);
    if (m_orientation == 0)
        LayoutRow();
    else
        LayoutColumn();
    // m_selection is the master and the control's selected state a copy, cleared and set again on
    // each paint. Indexes beyond the current items are skipped.
    for (int i = 0; i < GetItemCount(); ++i)
        SetItemState(i, 0, LVIS_SELECTED);
    for (const int index : m_selection)
        if (index >= 0 && index < GetItemCount())
            SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
    // The list draws its own page: each visible capture's picture, framed when selected.
    CRect client;
    GetClientRect(&client);
    paint.FillSolidRect(&client, RGB(0, 0, 0));
    for (size_t i = 0; i < m_positions.size(); ++i) {
        const CPoint at = m_positions[i];
        if (at.x <= -1000 * m_resRatio || m_shownList == nullptr)
            continue;
        m_shownList->Draw(&paint, static_cast<int>(i), at, ILD_NORMAL);
        // Framed after the picture is drawn, as the picture would otherwise cover the frame.
        if ((GetItemState(static_cast<int>(i), LVIS_SELECTED) & LVIS_SELECTED) != 0) {
            CBrush frame(RGB(255, 200, 0));
            const CRect box(at, CSize(m_itemWidth, m_itemHeight));
            paint.FrameRect(&box, &frame);
        }
    }
}

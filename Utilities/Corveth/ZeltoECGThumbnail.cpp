/*
 * Keeps one entry per picture in a vector whose order is the order down the strip, and paints the
 * entries through a memory bitmap. Draw stores the rectangle of each cell it paints, and the
 * double-click handler tests the click against those rectangles, so the two share the layout
 * through the entries. The select functions set a flag without clearing the others, so
 * ClearSelection has to run first where a single frame is wanted. Adding, removing and selecting
 * by themselves repaint nothing; the double-click handler invalidates the window itself.
 */
#include "Corveth/ZeltoECGThumbnail.h"

#include "Corveth/CorvethIds.h"
#include "Corveth/KestrinApp.h"
#include "Corveth/PaintBuffer.h"

#include "gdi/Tolvask_Image.h"

#include "base/FileSystem.h"
#include "ui/Bitmap.h"
#include "ui/GdiPlus.h"
#include "ui/PaintDC.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

BEGIN_MESSAGE_MAP(ZeltoECGThumbnail, CWnd)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

ZeltoECGThumbnail::ZeltoECGThumbnail()
{
    if (m_folder.Path().IsEmpty())
        ::MessageBoxW(nullptr, L"Fail to create a thumbnail folder.", L"Corveth", MB_OK);
}

// The folder goes with its member: every picture, later pages' too, and the folder itself.
ZeltoECGThumbnail::~ZeltoECGThumbnail() = default;

BOOL ZeltoECGThumbnail::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(), parent, id);
}

void ZeltoECGThumbnail::PlaceInRect(const CRect& rect)
{
    MoveWindow(rect.left, rect.top, kWidth, rect.Height(), TRUE);
}

void ZeltoECGThumbnail::AddThumbnail(const CString& picture, const CString& name, const tagECG_RECORD* record,
                                     int position, int selected)
{
    auto thumbnail = std::make_unique<tagTHUMB_IMG>();
    thumbnail->picture = picture;
    thumbnail->name = name;
    thumbnail->record = record;
    thumbnail->position = position;
    thumbnail->selected = selected;
    m_thumbnails.push_back(std::move(thumbnail));
}

int ZeltoECGThumbnail::ClearSelection()
{
    for (auto& thumbnail : m_thumbnails)
        thumbnail->selected = 0;
    // The number returned is that of all thumbnails, not of those that were framed.
    return GetCount();
}

void ZeltoECGThumbnail::SelectByRecord(const tagECG_RECORD* record)
{
    for (auto& thumbnail : m_thumbnails)
        if (thumbnail->record == record) {
            thumbnail->selected = 1;
            return;
        }
}

void ZeltoECGThumbnail::SelectByName(const CString& name)
{
    for (auto& thumbnail : m_thumbnails)
        if (thumbnail->name.CompareNoCase(name) == 0) {
            thumbnail->selected = 1;
            return;
        }
}

// The file and the remembered record are dealt with before the erase, because the erase destroys
// the entry that holds the path and the pointer.
void ZeltoECGThumbnail::RemoveAt(size_t index)
{
    ::DeleteFile(m_thumbnails[index]->picture);
    if (m_pSelected == m_thumbnails[index]->record)
        m_pSelected = nullptr;
    m_thumbnails.erase(m_thumbnails.begin() + static_cast<std::ptrdiff_t>(index));
}

void ZeltoECGThumbnail::RemoveByRecord(const tagECG_RECORD* record)
{
    // Going backwards keeps the indexes still to be visited valid, since an erase moves only the
    // entries behind it. The test comes before the decrement, so an empty vector ends at once and
    // index 0 is still reached.
    for (size_t i = m_thumbnails.size(); i-- > 0;)
        if (m_thumbnails[i]->record == record)
            RemoveAt(i);
}

void ZeltoECGThumbnail::RemoveAll()
{
    for (size_t i = m_thumbnails.size(); i-- > 0;)
        RemoveAt(i);
}

void ZeltoECGThumbnail::OnDestroy()
{
    RemoveAll();
    CWnd::OnDestroy();
}

BOOL ZeltoECGThumbnail::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void ZeltoECGThumbnail::Draw(CDC& dc, const CRect& client)
{
    CRect area = client;
    dc.FillSolidRect(&area, kBackground);
    area.DeflateRect(2, 2);
    dc.FillSolidRect(&area, RGB(0, 0, 0));
    area.DeflateRect(10, 10);
    // In a strip 120 wide the two deflations of 2 and 10 leave cells from x 12 to 108; their tops
    // are 12, 97, 182 and so on.
    CRect cell(area.left, area.top, area.right, area.top + kCellHeight);
    int index = 0;
    // The pictures go through GDI+ onto the memory bitmap, filtered as they shrink.
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    graphics.SetPageUnit(Gdiplus::UnitPixel);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    for (auto& thumbnail : m_thumbnails) {
        if (thumbnail->selected) {
            CRect frame = cell;
            // The frame reaches 4 pixels beyond the cell, 2 of them green and 2 black, and stays
            // within the 5 pixels between two cells.
            frame.InflateRect(4, 4);
            dc.FillSolidRect(&frame, kFrame);
            frame.DeflateRect(2, 2);
            dc.FillSolidRect(&frame, RGB(0, 0, 0));
        }
        // Positions are numbered afresh at each painting, which closes the gaps that removals
        // leave.
        thumbnail->position = index++;
        thumbnail->cell = cell;
        Tolvask_Image picture;
        if (picture.FromFile(thumbnail->picture, 0) && picture.IsValid())
            picture.DrawImageEx2(&graphics, cell.left, cell.top, cell.Width(), cell.Height(), 0, 0,
                                 static_cast<int>(picture.GetImageWidth()), static_cast<int>(picture.GetImageHeight()),
                                 nullptr);
        cell.OffsetRect(0, kCellStep);
    }
}

void ZeltoECGThumbnail::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPaintBuffer buffer(dc, client);
    if (!buffer.IsReady())
        return;
    Draw(buffer.dc(), client);
}

void ZeltoECGThumbnail::OnLButtonDblClk(UINT flags, CPoint point)
{
    for (auto& thumbnail : m_thumbnails)
        if (thumbnail->cell.PtInRect(point)) {
            const tagECG_RECORD* record = thumbnail->record;
            ClearSelection();
            SelectByRecord(record);
            // Set before posting, because the message carries no record of its own.
            m_pSelected = record;
            PostToActiveView(corveth::WM_ECG_SELECT_THUMBNAIL, 0);
            InvalidateRect(nullptr, FALSE);
            break;
        }
    CWnd::OnLButtonDblClk(flags, point);
}

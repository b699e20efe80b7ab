/*
 * Implements image lists on Qt: handles stand for entries in one table, each entry holding equally
 * sized ARGB pictures and a background colour. Bitmaps come in as strips that Cut splits into
 * pictures, turning the mask or key colour into alpha, so drawing needs no separate mask later.
 * CImageList owns one handle and forwards to the ImageList_ functions. Dragging keeps a single
 * shared state: BeginDrag builds a small window from a picture, DragEnter places and shows it,
 * DragMove moves it and EndDrag destroys it.
 */
#include "ui/ImageList.h"

#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/detail/Application.h"
#include "ui/detail/GdiState.h"
#include "ui/detail/HandleTable.h"
#include "ui/User.h"

#include <QLabel>
#include <QPixmap>

#include <memory>

using namespace ui::detail;

namespace {

struct ImageListObj {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    // CLR_NONE means no backing: DrawEx fills nothing and a drag picture keeps its transparent
    // pixels.
    COLORREF bk = CLR_NONE;
    std::vector<QImage> images;  // ARGB32, alpha 0 where masked out
};

// The table is built on first use and shared by every function here.
HandleTable<ImageListObj, 3>& Lists()
{
    static HandleTable<ImageListObj, 3> table;
    return table;
}

ImageListObj* FindList(HIMAGELIST h) { return Lists().Find(h); }

// Cuts a strip into pictures; masked pixels get alpha 0.
std::vector<QImage> Cut(ImageListObj& l, HBITMAP image, HBITMAP mask, const COLORREF* key)
{
    // An empty result stands for failure; callers turn it into -1 or FALSE and leave the pictures
    // as they were.
    std::vector<QImage> out;
    BitmapObj* b = FindBitmap(image);
    if (!b || l.cx <= 0 || l.cy <= 0) return out;
    const QImage strip = b->Logical().convertToFormat(QImage::Format_ARGB32);
    QImage maskImg;
    if (BitmapObj* m = FindBitmap(mask)) maskImg = m->Logical().convertToFormat(QImage::Format_RGB32);
    const bool useMask = (l.flags & ILC_MASK) != 0;
    // Only whole pictures are cut: a strip 50 wide with cx 16 gives pictures at 0, 16 and 32, and
    // the last 2 columns are dropped.
    for (int x0 = 0; x0 + l.cx <= strip.width(); x0 += l.cx) {
        QImage pic = strip.copy(x0, 0, l.cx, l.cy);
        for (int y = 0; y < pic.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(pic.scanLine(y));
            for (int x = 0; x < pic.width(); ++x) {
                bool clear = false;
                // A key colour takes precedence over a mask bitmap, and neither counts without
                // ILC_MASK. The key goes through ToQColor because COLORREF keeps red in the low
                // byte and QRgb in the third: pure red is 0x0000FF in one, 0xFF0000 in the other.
                // Alpha is left out of the comparison.
                if (useMask && key) clear = (row[x] & 0xFFFFFF) == (ToQColor(*key).rgb() & 0xFFFFFF);
                else if (useMask && !maskImg.isNull() && maskImg.rect().contains(x0 + x, y))
                    clear = (maskImg.pixel(x0 + x, y) & 0xFFFFFF) != 0;
                // Kept pixels become fully opaque whatever alpha the bitmap had: 0x00102030 is
                // stored as 0xFF102030.
                row[x] = clear ? 0u : (row[x] | 0xFF000000u);
            }
        }
        out.push_back(pic);
    }
    return out;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0) return nullptr;
    auto l = std::make_unique<ImageListObj>();
    l->cx = cx;
    l->cy = cy;
    l->flags = flags;
    return static_cast<HIMAGELIST>(Lists().Add(std::move(l)));
}

BOOL ImageList_Destroy(HIMAGELIST list) { return Lists().Remove(list) ? TRUE : FALSE; }

// Returns the index of the first picture added: a strip of three put into a list of four gives 4,
// and the pictures get 4 to 6.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    ImageListObj* l = FindList(list);
    if (!l) return -1;
    std::vector<QImage> pics = Cut(*l, image, mask, nullptr);
    if (pics.empty()) return -1;
    const int first = static_cast<int>(l->images.size());
    for (QImage& p : pics) l->images.push_back(std::move(p));
    return first;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask)
{
    ImageListObj* l = FindList(list);
    if (!l) return -1;
    const UINT flags = l->flags;
    // Cut looks at the key only when ILC_MASK is set, so the flag must be on before the call. It
    // stays on afterwards, so later calls of ImageList_Add use their mask bitmaps and DrawEx may
    // fill the background.
    l->flags |= ILC_MASK;
    std::vector<QImage> pics = Cut(*l, image, nullptr, &mask);
    l->flags = flags | ILC_MASK;
    if (pics.empty()) return -1;
    const int first = static_cast<int>(l->images.size());
    for (QImage& p : pics) l->images.push_back(std::move(p));
    return first;
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask)
{
    ImageListObj* l = FindList(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    std::vector<QImage> pics = Cut(*l, image, mask, nullptr);
    if (pics.empty()) return FALSE;
    // Only the first picture of the strip is used, however wide the strip is.
    l->images[static_cast<std::size_t>(index)] = pics[0];
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    ImageListObj* l = FindList(list);
    if (!l) return FALSE;
    if (index == -1) {
        l->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    // Later pictures move down by one: after removing 1, the former 2 answers to 1, so indices
    // held elsewhere must be adjusted.
    l->images.erase(l->images.begin() + index);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    ImageListObj* l = FindList(list);
    return l ? static_cast<int>(l->images.size()) : 0;
}

namespace ui::detail {

// Gives other parts of the layer the picture with its alpha; an unknown list or an index out of
// range gives a null image.
QImage ImageListPicture(HIMAGELIST list, int index)
{
    ImageListObj* l = FindList(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return QImage();
    return l->images[static_cast<std::size_t>(index)];
}

}  // namespace ui::detail

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    ImageListObj* l = FindList(list);
    if (!l || !cx || !cy) return FALSE;
    *cx = l->cx;
    *cy = l->cy;
    return TRUE;
}

// Returns the previous colour. CLR_NONE may mean either that none was set or that the list is
// unknown.
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    ImageListObj* l = FindList(list);
    return l ? std::exchange(l->bk, color) : CLR_NONE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    ImageListObj* l = FindList(list);
    return l ? l->bk : CLR_NONE;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF,
                      UINT style)
{
    ImageListObj* l = FindList(list);
    DcObj* d = FindDc(dc);
    if (!l || !d || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    const QImage& pic = l->images[static_cast<std::size_t>(index)];
    // A width or height of zero or less selects the list's own size, which ImageList_Draw relies
    // on.
    const int w = dx > 0 ? dx : l->cx, h = dy > 0 ? dy : l->cy;
    DcPainter p(*d);
    if (!p.Ok()) return FALSE;
    const QRect target(x, y, w, h);
    // Source and target are equal in size, so a smaller dx crops instead of scaling: 8 on a list
    // 16 wide draws the left 8 columns.
    const QRect source(0, 0, w, h);
    const COLORREF back = bk == CLR_DEFAULT ? l->bk : bk;
    if (style & ILD_MASK) {
        // Works on a copy so that the stored picture keeps its colours. The mask is drawn black
        // where the picture is opaque and white where it is clear.
        QImage m = pic.copy();
        for (int yy = 0; yy < m.height(); ++yy) {
            auto* row = reinterpret_cast<QRgb*>(m.scanLine(yy));
            for (int xx = 0; xx < m.width(); ++xx) row[xx] = qAlpha(row[xx]) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
        p.P().setCompositionMode(QPainter::CompositionMode_Source);
        p.P().drawImage(target, m, source);
    } else {
        // The fill has to come before the picture, which then blends over it. A list without
        // ILC_MASK has only opaque pixels and needs no fill.
        if (!(style & ILD_TRANSPARENT) && back != CLR_NONE && (l->flags & ILC_MASK))
            p.P().fillRect(target, ToQColor(back));
        p.P().setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.P().drawImage(target, pic, source);
    }
    p.Touched(target);
    return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    return ImageList_DrawEx(list, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask)
{
    CBitmap bmp;
    if (!bmp.LoadBitmap(bitmapId)) return FALSE;
    BITMAP bm{};
    bmp.GetBitmap(&bm);
    // The bitmap's height becomes the picture height: a 64 by 16 bitmap with cx 16 gives four 16
    // by 16 pictures.
    if (!Create(cx, bm.bmHeight, ILC_COLOR32 | ILC_MASK, 0, 0)) return FALSE;
    return ImageList_AddMasked(m_hImageList, bmp, mask) >= 0;
}

// Takes ownership of the handle and destroys the one held before; a null handle changes nothing.
// The list passed must not be the one already held, since that is destroyed first.
BOOL CImageList::Attach(HIMAGELIST list)
{
    if (!list) return FALSE;
    DeleteImageList();
    m_hImageList = list;
    return TRUE;
}

HIMAGELIST CImageList::Detach() { return std::exchange(m_hImageList, nullptr); }

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) return FALSE;
    // Detach clears the member before the list goes, so a second call, or the destructor, finds
    // nothing to destroy.
    return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* image, CBitmap* mask)
{
    return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr,
                         mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::Add(CBitmap* image, COLORREF mask)
{
    return ImageList_AddMasked(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask);
}

BOOL CImageList::Replace(int index, CBitmap* image, CBitmap* mask)
{
    return ImageList_Replace(m_hImageList, index, image ? static_cast<HBITMAP>(*image) : nullptr,
                             mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT style)
{
    return dc && ImageList_Draw(m_hImageList, index, dc->m_hDC, pt.x, pt.y, style);
}

BOOL CImageList::DrawEx(CDC* dc, int index, POINT pt, SIZE sz, COLORREF bk, COLORREF fg, UINT style)
{
    return dc && ImageList_DrawEx(m_hImageList, index, dc->m_hDC, pt.x, pt.y, sz.cx, sz.cy, bk, fg, style);
}

namespace image_list_drag {

struct Drag {
    // A non-null window is what marks a drag as running; the other drag functions test it.
    std::unique_ptr<QLabel> window;
    HIMAGELIST list = nullptr;
    QPoint hotspot;
    QPoint origin;  // the lock window's top-left on the screen
    QPoint at;      // where the hot spot is, in the lock window's coordinates
};

Drag& Current()
{
    static Drag drag;
    return drag;
}

void Place(Drag& d)
{
    // With the lock window at (100, 50), the hot spot at (20, 30) in it and a hotspot of (8, 8),
    // the window goes to (112, 72).
    if (d.window)
        d.window->move(d.origin + d.at - d.hotspot);
}

} // namespace image_list_drag

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int dxHotspot, int dyHotspot)
{
    ImageListObj* l = FindList(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    // Qt needs its application object before any widget or pixmap is created.
    EnsureApplication();
    auto& d = image_list_drag::Current();
    QImage picture = l->images[static_cast<size_t>(index)];
    // With a background colour set, the picture is laid over it, so the dragged image has no
    // transparent pixels.
    if (l->bk != CLR_NONE) {
        QImage filled(picture.size(), QImage::Format_ARGB32);
        filled.fill(ToQColor(l->bk));
        QPainter p(&filled);
        p.drawImage(0, 0, picture);
        p.end();
        picture = filled;
    }
    // Replaces the window of a drag still running. The new one stays hidden until DragEnter, and
    // its input flags let the mouse reach the windows beneath it and leave the focus alone.
    d.window = std::make_unique<QLabel>();
    d.window->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                             Qt::WindowDoesNotAcceptFocus);
    d.window->setAttribute(Qt::WA_ShowWithoutActivating);
    d.window->setPixmap(QPixmap::fromImage(picture));
    d.window->resize(picture.size());
    d.list = list;
    d.hotspot = QPoint(dxHotspot, dyHotspot);
    return TRUE;
}

// Sets the origin that later DragMove calls build on; EndDrag does not reset it, so each drag
// should enter before it moves. A null lock leaves the origin at (0, 0), making x and y screen
// coordinates.
BOOL ImageList_DragEnter(HWND lock, int x, int y)
{
    auto& d = image_list_drag::Current();
    if (!d.window) return FALSE;
    RECT r{0, 0, 0, 0};
    if (lock) GetWindowRect(lock, &r);
    d.origin = QPoint(r.left, r.top);
    d.at = QPoint(x, y);
    // Placed before it is shown, so that it does not appear at an old position first.
    image_list_drag::Place(d);
    d.window->show();
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y)
{
    auto& d = image_list_drag::Current();
    if (!d.window) return FALSE;
    d.at = QPoint(x, y);
    image_list_drag::Place(d);
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show)
{
    auto& d = image_list_drag::Current();
    if (!d.window) return FALSE;
    d.window->setVisible(show != FALSE);
    return TRUE;
}

// Only hides the window; the drag goes on and DragEnter can show it again.
BOOL ImageList_DragLeave(HWND)
{
    auto& d = image_list_drag::Current();
    if (!d.window) return FALSE;
    d.window->hide();
    return TRUE;
}

// Ends the drag by destroying its window; the image list itself is untouched. Harmless when no
// drag runs.
void ImageList_EndDrag()
{
    auto& d = image_list_drag::Current();
    d.window.reset();
    d.list = nullptr;
}

HIMAGELIST ImageList_GetDragImage(POINT* at, POINT* hotspot)
{
    auto& d = image_list_drag::Current();
    if (!d.window) return nullptr;
    // This is the hot spot's point on the screen, (120, 80) for an origin of (100, 50) and a
    // position of (20, 30); the hotspot offset is not subtracted.
    if (at) *at = POINT{d.origin.x() + d.at.x(), d.origin.y() + d.at.y()};
    if (hotspot) *hotspot = POINT{d.hotspot.x(), d.hotspot.y()};
    return d.list;
}

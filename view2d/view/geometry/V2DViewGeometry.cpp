// Placement of the view and its cells in the pane, the page indicator, the image alone and the
// captures of what the view shows.
#include "view2d/V2DView.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/V2DUIDisplayDICOM.h"
#include "api/render2d/V2DUIDisplayImage.h"
#include "api/framework/VDib.h"
#include "api/render2d/VWnd.h"
#include "imaging/Resize.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/Wnd.h"
#include "view2d/V2DParamSet.h"
#include "view2d/VUIDisplayOutline.h"
#include "view2d/VUIScoutLine.h"
#include "Fendrix/VUISequenceCtrl.h"
#include "api/framework/WindowingParamIds.h"

#include <algorithm>
#include <vector>

namespace v2dviewgeometry {

// Fits the view into its pane, draws the page indicator and turns the view or its image into
// bitmaps. SetPosition takes the indicator's width off a root view, stores the rectangles in the
// shared state, and then either leaves several cells to a redraw or places the one cell and
// reports it to the root's parameter set. Captures and the pixel count go through that set as
// well: they change or lock parameters for a moment and put them back before returning, so their
// steps must stay in order.
constexpr COLORREF kTrackColour = 0x856F6C;
// Display switches and the capture options that replace them in an as-shown capture.
constexpr UINT kSwitches[5] = {31082, 31078, 31083, 31081, 31079};
// Paired by position with kSwitches: RenderCapture writes the value of option i over switch i, so
// an entry moved or added in one array has to move in the other too.
constexpr UINT kCaptureOptions[5] = {31085, 31084, 31088, 31087, 31076};

std::uint64_t Id2D(UINT param, int index)
{
    return CVParamIDGen::GenID(L"2D", 0, param, index);
}

std::uint64_t Own(UINT param)
{
    return CVParamIDGen::GenID(CString(), 0, param, -1);
}

} // namespace v2dviewgeometry

UINT CV2DViewGeometry::GeometryNotice() const
{
    const CV2DView& view = View();
    // The alternate flag is enough for 10008 by itself, even with the cine control hidden and the
    // sync flag off.
    return view.IsShowCineControl() != 0 || view.GetSyncAllFlag() != 0 || m_state.m_alternate != 0 ? 10008 : 10004;
}

void CV2DViewGeometry::HideView()
{
    View().Hide();
}

void CV2DViewGeometry::StopCineControl()
{
    View().PrepareCineControl(0, 0);
}

void CV2DViewGeometry::ShowCineControl(int show, int mode)
{
    View().PrepareCineControl(show, mode);
}

void CV2DViewGeometry::RefreshCine()
{
    View().RefreshCineControl(1);
}

int CV2DViewCore::CheckViewPrivilege(int code)
{
    return CheckPrivilege(code);
}

int CV2DViewGeometry::GetPageIndicatorWidth()
{
    // No strip is kept for a single page, nor for the answers 0 (no usable layout or no images)
    // and -1 (no parameter set).
    if (View().GetPageCount() <= 1)
        return 0;
    CVWnd* window = PaneWindow();
    const float ratio = window != nullptr ? window->GetResRatioOfWnd() : 0.0F;
    // The stored width is scaled up but not down: a width of 24 becomes 36 at ratio 1.5 and stays
    // 24 at ratio 0.8 or without a window.
    return ratio >= 1.0F ? static_cast<int>(m_state.m_pageIndicatorWidth * ratio) : m_state.m_pageIndicatorWidth;
}

CRect CV2DViewGeometry::CalRealViewRect(CRect rect)
{
    CVWnd* window = PaneWindow();
    if (View().GetParent() != nullptr || window == nullptr)
        return m_state.m_viewRect;
    // A rectangle with some width and height replaces the stored one, so this call changes state;
    // an empty one only asks for the stored rectangle. A child view or a missing window has
    // already returned above, with the argument ignored.
    if (rect.left != rect.right && rect.top != rect.bottom)
        m_state.m_viewRect = rect;
    CRect real = m_state.m_viewRect;
    CRect client;
    window->GetClientRect(&client);
    const int strip = static_cast<int>(window->GetResRatioOfWnd() * 20.0);
    // The result is widened only where the pane has room for the strip. At ratio 1.5 the strip is
    // 30: in a client area 1000 wide, a view of 960 grows to 990, while a view of 980 stays as it
    // is.
    if (client.Width() - real.Width() >= strip)
        real.right += strip;
    return real;
}

int CV2DViewGeometry::SetPosition(RECT* rect, int flag)
{
    if (rect == nullptr)
        return 0;
    CRect rc(*rect);
    const bool root = View().GetParent() == nullptr;
    if (root) {
        const int strip = View().GetPageIndicatorWidth();
        // Only a root view gives up width to the indicator, and a rectangle no wider than the
        // strip keeps all of its width rather than becoming empty.
        if (strip < rc.Width())
            rc.right -= strip;
    }
    CVWnd* window = PaneWindow();
    const int cineSpace =
        window != nullptr ? static_cast<int>(window->GetResRatioOfWnd() * 24.0) : View().GetCineSpace();
    if (root && View().IsShowCineControl() != 0 && View().m_cineBar != nullptr &&
        View().m_cineBar->GetSafeHwnd() != nullptr && window != nullptr) {
        const CRect strip(rc.left, rc.top, rc.right, rc.top + cineSpace);
        CRect now;
        View().m_cineBar->GetWindowRect(&now);
        // GetWindowRect answers in screen coordinates while the strip is in the pane's, so the
        // comparison below would always differ without this conversion unless the pane sat at the
        // screen's origin.
        window->ScreenToClient(&now);
        if (now != strip) {
            View().m_cineBar->MoveWindow(&strip, TRUE);
            if (m_state.m_bPageIndicatorChanged != 0)
                m_state.m_bPageIndicatorChanged = 0;
            else
                rc.bottom -= cineSpace;
        }
    }
    m_state.m_viewRect = rc;
    // The outer rectangle is the view rectangle, made taller by the cine height while the control
    // shows.
    m_state.m_outerRect2D = rc;
    if (View().IsShowCineControl() != 0)
        m_state.m_outerRect2D.bottom += cineSpace;
    // The base keeps the cell rectangle it draws the cells with and places the child views.
    View().CVView::SetPosition(&rc, flag);
    // The layout is a size with the rows in cx and the columns in cy, the reverse of what width
    // and height suggest.
    const CSize layout = View().GetViewLayout();
    const int rows = std::max(1, static_cast<int>(layout.cx));
    const int cols = std::max(1, static_cast<int>(layout.cy));
    // With several cells the redraw takes over; everything below is for a view with one cell.
    if (rows * cols > 1) {
        View().ReDrawView(-1);
        return 2;
    }
    // The images are fitted to this cell and mapped to and from the view's points through it;
    // whoever re-sends the cell later must send the same.
    const CRect cell = SingleCellRect(rc);
    View().SetCellRect(cell);
    const int start = View().GetSubViewStart();
    // Components before the sub-view start are the view's own. A negative start means there are no
    // sub-views, so the whole list is placed.
    const int own = start < 0 ? View().GetComponentCount() : start;
    for (int i = 0; i < own; ++i)
        if (CVUIComponent* component = View().GetUIComponent(i))
            component->SetPosition(&rc);
    if (root && m_state.m_pDisplayImage != nullptr) {
        // The image of a root view gets the cell inside the border, not the full rectangle the
        // components were just given. SetPosition is handed a copy, so the cell reported below
        // stays as computed.
        CRect inner = cell;
        m_state.m_pDisplayImage->SetPosition(&inner);
    }
    auto* rootView = dynamic_cast<CV2DView*>(View().GetRoot());
    // The report goes to the root's parameter set and is filed under the image's index: instance 3
    // on a page that starts at image 8 reports for image 11.
    if (CV2DParamSet* set = rootView != nullptr ? rootView->Geometry().GetRelatedParamSet() : nullptr) {
        RECT value = cell;
        set->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DViewRectChanged,
                                          View().GetInstanceIndex() + PageStart(set)),
                      &value, &flag);
    }
    return 2;
}

// The one cell of a root view lies inside the border, in the view's own coordinates; a cell of a
// layout is the whole of its sub-view.
CRect CV2DViewGeometry::SingleCellRect(const CRect& position)
{
    if (View().GetParent() != nullptr)
        return CRect(0, 0, position.Width(), position.Height());
    CRect inner = position;
    inner.DeflateRect(2, 2);
    // A position less than 4 wide or high turns inside out when 2 is taken off each side. A width
    // from 0 to 3 becomes 2 to 1, and this closes it to an empty 2 to 2.
    inner.right = std::max(inner.left, inner.right);
    inner.bottom = std::max(inner.top, inner.bottom);
    return inner;
}

// Draws the number in black four times, one pixel off to each side, and then in white on top,
// which gives it an outline that reads on light and dark ground alike.
void CV2DViewGeometry::DrawOutlinedNumber(CDC* dc, int number, CRect text, int unit)
{
    CString digits;
    digits.Format(L"%d", number);
    const int length = digits.GetLength();
    // Longer numbers get a smaller font so that they fit the same square: with a unit of 20 the
    // height is 20 for one digit, 16 for two and 12 for four or more.
    double scale = 1.0;
    if (length == 2)
        scale = 0.8;
    else if (length == 3)
        scale = 0.7;
    else if (length >= 4)
        scale = 0.6;
    CFont font;
    font.CreateFont(static_cast<int>(unit * scale), 0, 0, 0, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    // Declared after the font and so destroyed before it: the font is out of the device context by
    // the time it is deleted.
    const CSelectedObject fontScope(dc->GetSafeHdc(), font.GetSafeHandle());
    dc->SetBkMode(TRANSPARENT);
    constexpr UINT kFormat = 21; // centred both ways, word break
    dc->SetTextColor(RGB(0, 0, 0));
    const POINT shifts[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const POINT& shift : shifts) {
        CRect moved = text;
        moved.OffsetRect(shift.x, shift.y);
        dc->DrawText(digits, &moved, kFormat);
    }
    dc->SetTextColor(RGB(255, 255, 255));
    dc->DrawText(digits, &text, kFormat);
}

int CV2DViewGeometry::DrawPageIndicator(CDC* dc)
{
    // The indicator belongs to the root view alone; a cell of a layout draws none.
    if (dc == nullptr || View().GetParent() != nullptr)
        return 0;
    const CRect strip = View().GetPageIndicatorRect();
    if (strip.Width() <= 0 || strip.Height() <= 0)
        return 0;
    dc->FillSolidRect(&strip, RGB(0, 0, 0));
    const CRect track = View().GetPageIndicatorTrack();
    // A COLORREF keeps red in its lowest byte, so this colour is red 108, green 111, blue 133.
    dc->FillSolidRect(&track, v2dviewgeometry::kTrackColour);
    CPen pen(PS_SOLID, 1, v2dviewgeometry::kTrackColour);
    CBrush brush(v2dviewgeometry::kTrackColour);
    {
        // The inner block ends the selection of pen and brush while both objects still exist.
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        const CRect thumb = View().GetPageThumbRect();
        dc->Ellipse(&thumb);
    }
    const int unit = View().GetPageIndicatorUnit();
    // The page count stands in the lowest unit of the strip, which the track leaves free.
    DrawOutlinedNumber(dc, View().GetPageCount(), CRect(strip.left, strip.bottom - unit, strip.right, strip.bottom),
                       unit);
    return 0;
}

// Whether the cell's image may be shown: a hidden image only with privilege 302.
int CV2DViewGeometry::IsImageShowable()
{
    auto* root = dynamic_cast<CV2DView*>(View().GetRoot());
    CV2DParamSet* set = root != nullptr ? root->Geometry().GetRelatedParamSet() : nullptr;
    // Without a parameter set nothing can mark the image as hidden, so it counts as showable. A
    // hide parameter that writes nothing leaves 0, with the same result.
    if (set == nullptr)
        return 1;
    int hidden = 0;
    set->GetParam(v2dviewgeometry::Id2D(corbant::kImage2DHide, View().GetInstanceIndex() + PageStart(set)), &hidden,
                  nullptr);
    return hidden == 0 || View().CheckViewPrivilege(302) != 0 ? 1 : 0;
}

int CV2DViewGeometry::DrawImageOnly(CDC* dc)
{
    if (dc == nullptr || IsImageShowable() == 0)
        return 0;
    return m_state.m_pDisplayImage->Draw(dc);
}

// Renders the view into a memory context of its size; navigation hides the scout line, the
// sequence control and the outline when the next as-shown capture asks for it.
int CV2DViewGeometry::RenderCapture(WORD kind, bool navigation, CVDib* out)
{
    CVWnd* window = PaneWindow();
    const CRect position = View().GetPosition();
    // Here the caller's picture is left untouched, while the refusals below replace it with an
    // empty one.
    if (window == nullptr || out == nullptr)
        return 0;
    if ((kind != 10116 && kind != 10117) || position.Width() <= 0 || position.Height() <= 0) {
        *out = CVDib();
        return 0;
    }
    // A hidden image is captured as little as it is drawn alone.
    if (kind == 10116 && IsImageShowable() == 0) {
        *out = CVDib();
        return 0;
    }
    CDC* windowDC = window->GetDC();
    CDC memory;
    memory.CreateCompatibleDC(windowDC);
    CBitmap bitmap;
    // The bitmap is made from the window's context because a new memory context holds a one-pixel
    // monochrome bitmap, and a bitmap compatible with that would be monochrome too.
    bitmap.CreateCompatibleBitmap(windowDC, position.Width(), position.Height());
    {
        // The bitmap goes back out of the memory context before the picture is read from it.
        const CSelectedObject bitmapScope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        // Moves the view's corner to the bitmap's corner: a view at left 200, top 50 gets the
        // origin (-200, -50), so drawing in pane coordinates lands at (0, 0).
        const CPoint origin(-position.left, -position.top);
        memory.SetViewportOrg(origin.x, origin.y);
        if (kind == 10116) {
            // The order matters, as the second drawing lands on top of the image.
            m_state.m_pDisplayImage->Draw(&memory);
            m_state.m_pDisplayDICOM->Draw(&memory);
        } else {
            auto* root = dynamic_cast<CVView*>(View().GetRoot());
            CVView* flagged = root != nullptr ? root : &View();
            // Raised on the root, or on this view if there is no root, and lowered on the same
            // object after the drawing. A return added in between would leave it raised.
            flagged->SetCaptureFlag(1);
            CV2DParamSet* set = GetRelatedParamSet();
            int saved[5] = {};
            for (int i = 0; set != nullptr && i < 5; ++i) {
                int option = 0;
                // The switch is saved before its option overwrites it. The drawing has to lie
                // between this loop and the restoring one, or the screen would go on with the
                // capture's settings.
                set->GetParam(v2dviewgeometry::Own(v2dviewgeometry::kSwitches[i]), &saved[i], nullptr);
                set->GetParam(v2dviewgeometry::Own(v2dviewgeometry::kCaptureOptions[i]), &option, nullptr);
                set->SetParam(v2dviewgeometry::Own(v2dviewgeometry::kSwitches[i]), &option, nullptr);
            }
            const bool hide = navigation && m_state.m_bCaptureHideNavigation != 0;
            if (hide) {
                m_state.m_pScoutLine->Enable(0);
                m_state.m_pSequenceCtrl->Enable(0);
                m_state.m_pDisplayOutline->Enable(0);
            }
            View().Draw(&memory);
            for (int i = 0; set != nullptr && i < 5; ++i)
                set->SetParam(v2dviewgeometry::Own(v2dviewgeometry::kSwitches[i]), &saved[i], nullptr);
            if (hide) {
                m_state.m_pScoutLine->Enable(1);
                m_state.m_pSequenceCtrl->Enable(1);
                m_state.m_pDisplayOutline->Enable(1);
            }
            // The hide request serves one capture: a call with navigation clears it after drawing,
            // and a call without navigation neither obeys nor clears it.
            if (navigation)
                m_state.m_bCaptureHideNavigation = 0;
            flagged->SetCaptureFlag(0);
        }
        memory.SetViewportOrg(0, 0);
    }
    // The picture is built while the memory context still exists. The window's context was
    // borrowed with GetDC, so it is given back with ReleaseDC instead of being deleted.
    CVDib made(&memory, &bitmap, CSize(position.Width(), position.Height()), 0, 0);
    *out = made;
    memory.DeleteDC();
    window->ReleaseDC(windowDC);
    return 0;
}

int CV2DView::GetCaptureImage(WORD kind, CVDib* dib)
{
    // Asking with navigation on means that an as-shown capture made here uses up a pending hide
    // request.
    return Geometry().RenderCapture(kind, true, dib);
}

// Scales the as-shown capture to the given width and keeps its proportions. Except for a null dib,
// each refusal hands back an empty picture, so the caller must look at the picture and not at the
// answer, which is 0 in every case.
int CV2DView::GetScaledCaptureImage(WORD kind, int width, CVDib* dib)
{
    if (dib == nullptr)
        return 0;
    if (kind != 10117 || width <= 0) {
        *dib = CVDib();
        return 0;
    }
    CVDib shown;
    GetUnscaledCaptureImage(kind, &shown);
    const CSize size = shown.GetDimensions();
    // A negative height passes, since bitmaps use it for rows stored top down, and its size is
    // taken below. The depth must be 32 bits to match the target picture made for the resize.
    if (size.cx <= 0 || size.cy == 0 || shown.GetBitCount() != 32) {
        *dib = CVDib();
        return 0;
    }
    const int height = std::abs(static_cast<int>(size.cy));
    // A capture of 1024 by 768 scaled to width 512 gets 512 * 768 / 1024 = 384 rows. Width 1 would
    // get 0 rows and is refused below.
    const int scaledHeight =
        static_cast<int>(static_cast<unsigned>(width) * static_cast<unsigned>(height) / static_cast<unsigned>(size.cx));
    if (scaledHeight <= 0) {
        *dib = CVDib();
        return 0;
    }
    CVDib scaled(CSize(width, scaledHeight), 32);
    if (!imaging::ResizeLinear8u(shown.GetBMPImage(), size.cx, height, shown.Bpl(), scaled.GetBMPImage(), width,
                                 scaledHeight, scaled.Bpl(), 4)) {
        *dib = CVDib();
        return 0;
    }
    *dib = scaled;
    return 0;
}

// Counts the pixels whose value lies within lower to upper, both ends included (mode 1), or
// outside them (mode 2); another mode counts 0. The output pointers may be null. The answer is 1
// whenever there is a parameter set, even if no pixels could be read, and count then keeps its old
// value.
int CV2DViewGeometry::GetAreaCalculationFromPseudo(int* count, int* width, int* height, double* spacingX,
                                                   double* spacingY, int mode, int lower, int upper)
{
    CV2DParamSet* set = GetRelatedParamSet();
    if (set == nullptr)
        return 0;
    const int index = View().GetInstanceIndex() + PageStart(set);
    double spacing[2] = {0.0, 0.0};
    set->GetParam(v2dviewgeometry::Id2D(corbant::kImage2DPixelSpacing, index), spacing, nullptr);
    if (spacingX != nullptr)
        *spacingX = spacing[0];
    if (spacingY != nullptr)
        *spacingY = spacing[1];
    // The struct's address is passed as the parameter's value, so the order and types of its
    // members are part of the agreement with the parameter.
    struct Pixels {
        int bytesPerPixel = 0;
        const void* data = nullptr;
        int width = 0;
        int height = 0;
    };
    // The image parameter's locked pixels: bytes per pixel, pixels, width and height.
    Pixels pixels;
    const int lockAnswer = set->GetParam(v2dviewgeometry::Id2D(corbant::kImage2DPixelsLock, index), &pixels, nullptr);
    int offset = 0;
    set->GetParam(v2dviewgeometry::Id2D(corbant::kWindowTableSize, index), &offset, nullptr);
    const unsigned char* table = nullptr;
    set->GetParam(v2dviewgeometry::Id2D(corbant::kWindowTableAddress, index), &table, nullptr);
    if (width != nullptr)
        *width = pixels.width;
    if (height != nullptr)
        *height = pixels.height;
    if (lockAnswer == 2 && pixels.data != nullptr && count != nullptr && pixels.width > 0 && pixels.height > 0) {
        const long long total = static_cast<long long>(pixels.width) * pixels.height;
        int found = 0;
        for (long long i = 0; i < total; ++i) {
            // Two bytes per pixel are read as signed 16-bit values, anything else as unsigned
            // bytes.
            int value = pixels.bytesPerPixel == 2 ? static_cast<const short*>(pixels.data)[i]
                                                  : static_cast<const unsigned char*>(pixels.data)[i];
            value -= offset;
            // With a table the range is tested against the table's entry, not the pixel. At offset
            // 100 a pixel of 300 reads entry 200, and a pixel of 500 gives 400 and is held at
            // entry 255. Without a table the pixel less the offset is tested.
            if (table != nullptr)
                value = table[std::clamp(value, 0, 255)];
            const bool inside = value >= lower && value <= upper;
            if ((mode == 1 && inside) || (mode == 2 && !inside))
                ++found;
        }
        *count = found;
    }
    // Sent whatever the lock answered and whether or not anything was counted. A return added
    // between lock and release would skip it.
    set->SetParam(v2dviewgeometry::Id2D(corbant::kImage2DPixelsRelease, index), nullptr, nullptr);
    return 1;
}

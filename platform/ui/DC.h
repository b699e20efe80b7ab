// A device context with the class library's drawing operations.
#pragma once

#include "base/CString.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/Rect.h"
#include "ui/Rgn.h"
#include "ui/UiExport.h"
#include "ui/WorldTransform.h"

class CWnd;
// Declared by tag only, which is enough for the pointers StartDoc and ResetDC take and keeps the
// printing definitions out of this header.
struct _DOCINFOW;
struct _devicemodeW;

// Wraps one HDC. Most methods are inline and pass m_hDC to the GDI function of the same name,
// returning its result unchanged, so failures show up as GDI's own return values and nothing
// throws here. An object that got its handle through Attach or CreateCompatibleDC owns it and
// deletes it on destruction; call Detach first if the context must outlive the wrapper or has to
// be released in another way, such as with ReleaseDC.
class PLATFORM_UI_EXPORT CDC {
public:
    CDC() = default;
    virtual ~CDC();
    // Two copies would both delete the same handle.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Public, but assigning it directly bypasses the handle map: FromHandle would not find this
    // object, yet the destructor would still delete the handle.
    HDC m_hDC = nullptr;
    // Set and cleared together with m_hDC. The inline getters below query m_hDC, so giving this a
    // different handle does not change what they report.
    HDC m_hAttribDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    // Lets a CDC be passed straight to GDI functions; ownership stays with the object.
    operator HDC() const { return m_hDC; }
    // Takes ownership of the handle. A null handle returns FALSE and leaves the object as it was.
    BOOL Attach(HDC dc);
    // Gives up ownership and returns the handle, or null if there was none; the caller must then
    // dispose of it.
    HDC Detach();
    // Makes a memory context and attaches it; a null argument asks for one compatible with the
    // screen.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // Returns the attached object for the handle on this thread, or a temporary wrapper that lives
    // until AfxDeleteTempDcs. Null gives null.
    static CDC* FromHandle(HDC dc);

    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the value SaveDC returned, or a negative number counted back from the latest save: -1
    // undoes the last one. Restoring an older level drops the ones saved after it.
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // Selection.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Unlike the other overloads this gives back a region code, so the former clipping can't be
    // restored from the result; use SaveDC and RestoreDC for that.
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    // Works on raw handles and makes no wrapper. Keep the returned object and select it back
    // before deleting the one selected here.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP))); }

    // Attributes.
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int rop) { return ::SetROP2(m_hDC, rop); }
    int GetROP2() const { return ::GetROP2(m_hDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    int SetGraphicsMode(int mode) { return ::SetGraphicsMode(m_hDC, mode); }
    int GetGraphicsMode() const { return ::GetGraphicsMode(m_hDC); }
    // Win32 accepts a world transform only after SetGraphicsMode(GM_ADVANCED), and returning to
    // GM_COMPATIBLE needs the identity transform set first.
    BOOL SetWorldTransform(const XFORM* xform) { return ::SetWorldTransform(m_hDC, xform); }
    BOOL GetWorldTransform(XFORM* xform) const { return ::GetWorldTransform(m_hDC, xform); }
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    int SetTextCharacterExtra(int extra) { return ::SetTextCharacterExtra(m_hDC, extra); }
    COLORREF SetDCBrushColor(COLORREF c) { return ::SetDCBrushColor(m_hDC, c); }
    COLORREF SetDCPenColor(COLORREF c) { return ::SetDCPenColor(m_hDC, c); }
    // Returns the previous origin. The point starts zeroed, so a call that fails without writing
    // it yields (0,0); the other origin methods work the same way.
    CPoint SetViewportOrg(int x, int y) { POINT p{}; ::SetViewportOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    // Moves relative to the current origin and returns the one before the move: from (10,10), an
    // offset of (5,0) sets (15,10) and returns (10,10).
    CPoint OffsetViewportOrg(int dx, int dy) { POINT p{}; ::OffsetViewportOrgEx(m_hDC, dx, dy, &p); return p; }
    CPoint GetViewportOrg() const { POINT p{}; ::GetViewportOrgEx(m_hDC, &p); return p; }
    CPoint SetWindowOrg(int x, int y) { POINT p{}; ::SetWindowOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint OffsetWindowOrg(int dx, int dy) { POINT p{}; ::OffsetWindowOrgEx(m_hDC, dx, dy, &p); return p; }
    CPoint GetWindowOrg() const { POINT p{}; ::GetWindowOrgEx(m_hDC, &p); return p; }
    CPoint SetBrushOrg(int x, int y) { POINT p{}; ::SetBrushOrgEx(m_hDC, x, y, &p); return p; }
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hDC, points, count); }
    // A RECT is four LONGs in the order left, top, right, bottom, so it can be read as two points
    // and both corners are converted in one call. Mapping modes with an upward y axis can leave
    // top greater than bottom.
    void LPtoDP(LPRECT r) const { ::LPtoDP(m_hDC, reinterpret_cast<POINT*>(r), 2); }
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hDC, points, count); }
    void DPtoLP(LPRECT r) const { ::DPtoLP(m_hDC, reinterpret_cast<POINT*>(r), 2); }

    // Clipping.
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr); }
    // The mode is one of the RGN_ combine codes; a null region is only meaningful with RGN_COPY,
    // where it removes the clipping.
    int SelectClipRgn(CRgn* region, int mode)
    {
        return ::ExtSelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr, mode);
    }
    // Can only shrink the clip area. Widening it again takes a new SelectClipRgn or a RestoreDC to
    // a state saved before.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
    int GetClipBox(LPRECT out) const { return ::GetClipBox(m_hDC, out); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT p) const { return ::PtVisible(m_hDC, p.x, p.y); }
    BOOL RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }

    // Lines and shapes.
    CPoint MoveTo(int x, int y) { POINT p{}; ::MoveToEx(m_hDC, x, y, &p); return p; }
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // Draws from the current position up to but not including the end point, then moves the
    // position there: from (0,0) to (5,0) covers pixels 0 to 4 with a one-pixel pen.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { POINT p{}; ::GetCurrentPositionEx(m_hDC, &p); return p; }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    // Starts at the current position and leaves it at the last point, whereas Polyline neither
    // uses nor moves it.
    BOOL PolylineTo(const POINT* points, int count) { return ::PolylineTo(m_hDC, points, static_cast<DWORD>(count)); }
    // The points of the separate lines follow one another in one array; counts has n entries
    // saying how many belong to each, so counts {2, 3} reads five points.
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int n) { return ::PolyPolyline(m_hDC, points, counts, static_cast<DWORD>(n)); }
    // Closes the figure from the last point to the first, so the first need not be repeated.
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL PolyPolygon(const POINT* points, const INT* counts, int n) { return ::PolyPolygon(m_hDC, points, counts, n); }
    // Needs one start point plus three for each curve: 4 points for one curve, 7 for two.
    BOOL PolyBezier(const POINT* points, int count) { return ::PolyBezier(m_hDC, points, static_cast<DWORD>(count)); }
    // Outlines with the current pen and fills with the current brush; right and bottom are
    // exclusive in the default graphics mode.
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    // Here w and h are the full width and height of the corner ellipse, so the corner radius is
    // half of each.
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL RoundRect(LPCRECT r, POINT p) { return RoundRect(r->left, r->top, r->right, r->bottom, p.x, p.y); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    // The two points only give directions from the ellipse's centre and need not lie on the curve.
    // The arc runs from the first to the second, counterclockwise unless the context's arc
    // direction was changed.
    BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    BOOL Arc(LPCRECT r, POINT a, POINT b) { return Arc(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }
    // Angles are in degrees, counterclockwise from the x axis. A line joins the current position
    // to the start of the arc. The radius is cast to an unsigned type, so it must not be negative.
    BOOL AngleArc(int x, int y, int radius, float start, float sweep) { return ::AngleArc(m_hDC, x, y, static_cast<DWORD>(radius), start, sweep); }
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    BOOL Pie(LPCRECT r, POINT a, POINT b) { return Pie(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }
    BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Chord(m_hDC, l, t, r, b, x1, y1, x2, y2); }

    // Fills, frames and pixels.
    void FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
    void FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
    // Inverting the same rectangle twice restores the pixels.
    void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
    // Drawn by XOR, so a second call with the same rectangle erases the focus mark.
    void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
    // The rectangle is writable because BF_ADJUST shrinks it to the area inside the edge.
    BOOL DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
    // Fills with the colour; sets the background colour to it as a side effect, as MFC does.
    void FillSolidRect(LPCRECT r, COLORREF color);
    void FillSolidRect(int x, int y, int w, int h, COLORREF color);
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int w, int h, COLORREF topLeft, COLORREF bottomRight);
    // Region and brush are dereferenced here and must not be null, unlike the brush of FillRect;
    // the same holds for the pointers of the next three methods.
    BOOL FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, *region, *brush); }
    BOOL FrameRgn(CRgn* region, CBrush* brush, int w, int h) { return ::FrameRgn(m_hDC, *region, *brush, w, h); }
    BOOL InvertRgn(CRgn* region) { return ::InvertRgn(m_hDC, *region); }
    BOOL PaintRgn(CRgn* region) { return ::PaintRgn(m_hDC, *region); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
    // Reports only success or failure, not the colour actually set, which SetPixel returns.
    BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }
    // Gives CLR_INVALID for a point outside the clip area, so check for that before splitting the
    // value into channels.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }

    // Block transfers.
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // A null source suits raster operations that read none, such as PATCOPY or BLACKNESS.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
    }
    // Scales the source to the target size in the way SetStretchBltMode selected on this context,
    // the target.
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
    }
    // Source pixels equal to key are skipped and leave the target as it was.
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, UINT key)
    {
        return ::TransparentBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, key);
    }
    // With AC_SRC_ALPHA in the blend function the source's colour channels must already be
    // multiplied by their alpha.
    BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, BLENDFUNCTION bf)
    {
        return ::AlphaBlend(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, bf);
    }
    BOOL MaskBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, CBitmap& mask, int xm, int ym, DWORD rop)
    {
        return ::MaskBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, mask, xm, ym, rop);
    }

    // Text.
    BOOL TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    // The dx array gives the advance for each character; null uses the font's own spacing. With
    // ETO_OPAQUE the rectangle is filled in the background colour even when count is 0, which
    // FillSolidRect relies on.
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCWSTR text, UINT count, const INT* dx)
    {
        return ::ExtTextOutW(m_hDC, x, y, options, r, text, count, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, const CString& text, const INT* dx)
    {
        return ExtTextOut(x, y, options, r, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
    }
    // A count of -1 means the text ends at its null. With DT_CALCRECT nothing is drawn and the
    // rectangle is resized to fit the text.
    int DrawText(LPCWSTR text, int count, LPRECT r, UINT format) { return ::DrawTextW(m_hDC, text, count, r, format); }
    int DrawText(const CString& text, LPRECT r, UINT format) { return DrawText(text.GetString(), text.GetLength(), r, format); }
    CSize GetTextExtent(LPCWSTR text, int count) const { SIZE s{}; ::GetTextExtentPoint32W(m_hDC, text, count, &s); return s; }
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    // Same result as GetTextExtent, since both measure on m_hDC.
    CSize GetOutputTextExtent(LPCWSTR text, int count) const { return GetTextExtent(text, count); }
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    CSize GetTabbedTextExtent(const CString& text, int tabs, const INT* stops) const
    {
        const DWORD v = ::GetTabbedTextExtentW(m_hDC, text.GetString(), text.GetLength(), tabs, stops);
        // Width is in the low word and height in the high word: 0x00100064 means 100 wide and 16
        // high. Neither can exceed 65535.
        return CSize(LOWORD(v), HIWORD(v));
    }
    BOOL GetTextExtentExPoint(LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) const
    {
        return ::GetTextExtentExPointW(m_hDC, text, count, maxExtent, fit, dx, size);
    }
    BOOL GetTextMetrics(TEXTMETRICW* out) const { return ::GetTextMetricsW(m_hDC, out); }
    // The count is the buffer size in characters, including the terminating null.
    int GetTextFace(int count, LPWSTR out) const { return ::GetTextFaceW(m_hDC, count, out); }
    // The range includes both ends, so out needs last - first + 1 elements: 26 for 'A' to 'Z'.
    BOOL GetCharWidth(UINT first, UINT last, LPINT out) const { return ::GetCharWidth32W(m_hDC, first, last, out); }

    // The outline of a dragged rectangle: XORs the frame of thickness size with the brush (the
    // halftone brush when null), first taking away the one last drawn.
    void DrawDragRect(LPCRECT rect, SIZE size, LPCRECT last, SIZE sizeLast, CBrush* brush = nullptr,
                      CBrush* brushLast = nullptr);
    static CBrush* GetHalftoneBrush();

    // Device-independent bits.
    int StretchDIBits(int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                      const BITMAPINFO* bmi, UINT usage, DWORD rop)
    {
        return ::StretchDIBits(m_hDC, x, y, w, h, xs, ys, ws, hs, bits, bmi, usage, rop);
    }

    // Printing on a printer context (ui/PrinterDC.h).
    int StartDoc(const _DOCINFOW* info);
    int StartDoc(LPCWSTR docName);
    // Pages go between StartDoc and EndDoc, each enclosed by StartPage and EndPage.
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    BOOL ResetDC(const _devicemodeW* settings);
};

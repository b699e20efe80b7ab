// The drawing functions of the layer, with Windows' names, arguments and results.
// Device contexts draw into memory bitmaps or into a window's surface; coordinates are
// logical units (MM_TEXT: pixels, shifted by the window and viewport origins).
#pragma once

#include "ui/GdiConst.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

PLATFORM_UI_EXPORT_BEGIN

// Objects.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP pattern);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HBRUSH GetSysColorBrush(int index);
// A negative lfHeight asks for a character height and a positive one for a cell height;
// CFont::CreatePointFontIndirect passes negative ones.
HFONT CreateFontIndirectW(const LOGFONTW* lf);
// One callback per installed family (or only the named one); stops when the callback gives 0.
int EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW proc, LPARAM lParam);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Without a section handle, the bitmap owns the memory returned through bits: it goes with
// DeleteObject and is not freed separately. A negative biHeight makes the first row the top one.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* bmi, UINT usage);
constexpr DWORD CBM_INIT = 4;
HGDIOBJ GetStockObject(int index);
// Select the object out of its device context first; a pen, brush or font still in use there must
// not be deleted.
BOOL DeleteObject(HGDIOBJ object);
// size is the room at out in bytes, and the result is the number of bytes stored, 0 on failure, so
// a caller can also read it as success or failure.
int GetObjectW(HGDIOBJ object, int size, void* out);
DWORD GetObjectType(HGDIOBJ object);
// Gives back the object it replaces, which the caller keeps and selects again before deleting its
// own. For a region the result is a complexity code, not a handle.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
// With null bits only the header in bmi is filled in, which is how a caller learns the size before
// allocating.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi,
              UINT usage);
// Call it before touching a DIB section's memory directly, so that pending drawing has reached it.
BOOL GdiFlush();

// Device contexts.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int SaveDC(HDC dc);
// A positive saved is a level SaveDC returned, and later levels are dropped with it; a negative
// one counts back, -1 being the latest.
BOOL RestoreDC(HDC dc, int saved);
int GetDeviceCaps(HDC dc, int index);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* out);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old);
// Device x is logical x - window origin + viewport origin: with origins 10 and 100, logical 30
// lands on device 120.
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetWindowOrgEx(HDC dc, POINT* out);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old);
HWND WindowFromDC(HDC dc);

// Clipping (regions in device units).
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, RECT* out);
// out must be an existing region. The result is 1 when one was copied, 0 when there is no clip
// region and -1 on error.
int GetClipRgn(HDC dc, HRGN out);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);

// Regions.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// points runs on from polygon to polygon: counts {3, 4} takes points 0 to 2, then 3 to 6.
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);
// dest must already exist, and may be a or b itself; b is ignored for RGN_COPY.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* out);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int w, int h);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL PaintRgn(HDC dc, HRGN region);

// Lines, shapes and pixels.
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL LineTo(HDC dc, int x, int y);
BOOL GetCurrentPositionEx(HDC dc, POINT* out);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Starts at the current position and moves it to the last point; Polyline does neither.
BOOL PolylineTo(HDC dc, const POINT* points, DWORD count);
BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons);
int SetPolyFillMode(HDC dc, int mode);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL AngleArc(HDC dc, int x, int y, DWORD radius, float start, float sweep);
BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye);
// count is 1 plus 3 for each curve: 4 points for one, 7 for two.
BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);
// The right and bottom edges are left out: {0, 0, 10, 5} fills 10 x 5 pixels.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// Drawn by XOR, so a second call with the same rectangle removes it.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

// Block transfers.
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop);
BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                    UINT transparent);
// With AC_SRC_ALPHA the source colours must already be multiplied by their alpha: half-transparent
// pure red is stored as 128, not 255.
BOOL AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                BLENDFUNCTION blend);
BOOL MaskBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, HBITMAP mask, int xm,
             int ym, DWORD rop);
int StretchDIBits(HDC dc, int x, int y, int w, int h, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* bmi, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD w, DWORD h, int xs, int ys, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* bmi, UINT usage);

// Text.
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
// DT_CALCRECT resizes rect to fit the text and draws nothing; count -1 means the text is
// zero-terminated.
int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* out);
// dx[i] is the width of the text up to and including character i, and fit is how many characters
// stay within maxExtent.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, INT* fit, INT* dx, SIZE* out);
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* out);
int GetTextFaceW(HDC dc, int count, LPWSTR out);
int SetTextCharacterExtra(HDC dc, int extra);
DWORD GetTabbedTextExtentW(HDC dc, LPCWSTR text, int count, int tabs, const INT* tabStops);
// last is included, so out needs last - first + 1 entries: 26 for A to Z.
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* out);

// These macros replace the names everywhere after this header, class members too:
// CFont::CreateFont turns into CFont::CreateFontW. A class declaration and its callers must both
// see them, and CFont writes ::CreateFontW to reach the free function instead of its own member.
#define TextOut TextOutW
#define ExtTextOut ExtTextOutW
#define DrawText DrawTextW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentExPoint GetTextExtentExPointW
#define GetTextMetrics GetTextMetricsW
#define GetTextFace GetTextFaceW
#define CreateFont CreateFontW
#define CreateFontIndirect CreateFontIndirectW
#define EnumFontFamilies EnumFontFamiliesW
#define GetObject GetObjectW
#define GetCharWidth32 GetCharWidth32W

// System colours and metrics.
DWORD GetSysColor(int index);

PLATFORM_UI_EXPORT_END
